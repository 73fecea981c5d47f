// The game map as the game map benches draw it: the strategy frame's rig
// (bench/gl/strategy_frame_rig.h: scenario 1's whole map), the 2-D side and the sprite stations,
// 60 armies launched along the roads round the middle of the map (bench/support/map_armies.h),
// and the strategic-map screen open over the map with its on-map plates shown. Per frame, as the
// game's frame runs it: the frame's Update and UpdateLate, the window layers' update (the map
// screen's plates), the frame's Draw, the layers' draw and the 2-D list, shown and finished. The
// camera keeps the armies in view: it looks at the middle node while its distance goes from zoom
// level 5's down to level 1's and out again, as the pan-and-zoom script's does; the march moves
// the armies an hour every 30 frames.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/ui_colors.h"
#include "bench/gl/pan_zoom_script.h"
#include "bench/gl/strategy_frame_rig.h"
#include "bench/support/map_armies.h"
#include "march/march_hour.h"
#include "screens/strategy_screen.h"
#include "stage/core/stage_position.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/rsc_station.h"
#include "ui/toolkit/window_layers.h"

inline constexpr std::uint32_t kGfArmies = 60;
inline constexpr std::uint16_t kGfTroops = 20000;
inline constexpr std::size_t kGfNearNodes = 12;
inline constexpr int kGfFramesPerHour = 30;

struct GlGameMap : GlStrategyFrame {
    vhgl::S_VECTOR4 middle{};
    bool twoD = false;
    bool screenOpen = false;
    int frames = 0;

    bool Start(std::string* why) {
        if (!GlStrategyFrame::Start(why)) return false;
        if (!CreatePrim2DContext() || !CreateRscStations()) return Fail(why, "no 2-D side for the map screen");
        twoD = true;
        BuildUiColorTable();
        const std::vector<CNode*> nodes = bench::NodesFromTheMiddle();
        if (bench::LaunchArmiesAmong(nodes, kGfArmies, kGfNearNodes, [](std::uint32_t) { return kGfTroops; }) == 0)
            return Fail(why, "no army could be launched");
        GridToWorldPosition(&middle, SGridPoint{nodes[0]->x, nodes[0]->z});
        CStrategyWinMgr& screen = GetStrategyWinMgr();
        screen.Init();
        screen.Open();
        screen.SetMapHudShown(true);
        screen.ShowOnMapInfoWins(true);
        screenOpen = true;
        return true;
    }

    void Stop() {
        if (screenOpen) {
            CStrategyWinMgr& screen = GetStrategyWinMgr();
            screen.Close();
            screen.Clear();
        }
        if (twoD) {
            if (g_Prim2DContext != nullptr) g_Prim2DContext->EmptyDrawList();
            ReleaseRscStations();
            ReleasePrim2DContext();
        }
        GlStrategyFrame::Stop();
    }

    void Frame(int i) {
        if (frames++ % kGfFramesPerHour == 0) UpdateMapArmiesHourly();
        const vhgl::S_VECTOR4 look{middle.x, 0.0f, middle.z, 1.0f};
        (void)PlaceScriptCamera(i, &look);
        frame.Update();
        frame.UpdateLate();
        GetWindowLayers().UpdateViews();
        if (device->BeginScene(platform::gfx::kClearTarget * 8 + vhgl::kClearDepth, 0xFF000000u, 1.0f, 0)) {
            frame.Draw();
            GetWindowLayers().DrawViews();
            FlushFrameDrawList();
            device->FlushPrimitiveBatch();
            device->EndScene();
        }
        PresentAndWait();
    }
};
