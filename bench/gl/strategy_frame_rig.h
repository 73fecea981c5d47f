// The whole strategy frame on the software OpenGL of SDL's offscreen driver, as the frame-rate
// benches draw it: the window rig at 1280 x 720, start-up's render side (the render manager and its
// effect layers, the view set, the display lists, the stage render set, the camera modules) at
// picture quality 0, scenario 1 started and the frame's own set-up (shadow scene and shadow maps,
// post effects and height fog, unit figures, battle mode, the stage on the scenario's whole map),
// then per frame of the pan-and-zoom script its Update, UpdateLate and Draw, shown and finished.
#pragma once

#include <string>

#include "app/graphics_services.h"
#include "app/main_frame.h"
#include "app/render_targets.h"
#include "app/screen_settings.h"
#include "bench/gl/pan_zoom_script.h"
#include "bench/support/gl_window_rig.h"
#include "engine/device/graphics_device.h"
#include "engine/device/texture.h"
#include "platform/gfx/device.h"
#include "render/display_list_mgr.h"
#include "render/render_manager.h"
#include "render/stage_render_set.h"
#include "render/view_module.h"
#include "stage/core/stage.h"

struct GlStrategyFrame : GlWindowRig {
    CMainFrame frame;
    bool entered = false;

    // The window, the engine and its OpenGL device at 1280 x 720 with an sRGB display, the game
    // heap and the demo archive, scenario 1 started and the stage set up with its ground.
    bool Start(std::string* why) {
        if (!Open(why, "strategy frame")) return false;
        graphics_services::GraphicsServices services;
        services.createRenderTexture = [](std::uint32_t width, std::uint32_t height, std::uint32_t formatKind,
                                          std::uint32_t usage) -> vhgl::CResource* {
            vhgl::CDX9GraphicsDevice* current = vhgl::GetGraphicsDevice();
            return current != nullptr ? current->CreateTextureWithSurfaces(width, height, 1, formatKind, 0, usage)
                                      : nullptr;
        };
        graphics_services::InstallGraphicsServices(services);
        GetScreenSettings().cgQuality = 0;
        CStage::ResetForTests();
        ResetStageEnvironment();
        // Start-up's render side, in its order.
        if (!InitRenderTargetSet()) return Fail(why, "no render targets");
        CRenderManager* effects = CreateRenderManager();
        if (effects == nullptr || effects->Init() != 0) return Fail(why, "the render manager does not set up");
        CreateViewSet();
        if (!InitViewSet()) return Fail(why, "no view set");
        RegisterViewTechniques(*GetViewSet().scene);
        if (!CreateDisplayListMgr() || !GetDisplayListMgr()->Init()) return Fail(why, "no display lists");
        if (!CreateStageRenderSet()) return Fail(why, "no stage render set");
        GetStageRenderSet()->Init();
        if (!CreateViewModuleSlot() || !GetViewModuleSlot()->AllocStorage()) return Fail(why, "no camera modules");
        if (!StartScenario(why)) return false;
        // The frame's set-up job, run here on the device's thread.
        StrategySetupDone = 0;
        entered = true;
        CMainFrame::BackgroundSetup();
        if (StrategySetupDone == 0) return Fail(why, "the strategy frame does not set up");
        return true;
    }

    void Stop() {
        if (entered) frame.Leave();
        ReleaseViewModuleSlot();
        DestroyStageRenderSet();
        ReleaseDisplayListMgr();
        GetViewSet().Release();
        ReleaseRenderManager();
        DestroyRenderManager();
        DestroyRenderTargetSet();
        graphics_services::ResetGraphicsServices();
        ResetGame();
        Close();
    }

    // One frame of the script: the camera placed, the stage's frame drawn and shown, and the
    // picture finished (a pixel read back).
    void Frame(int i) {
        (void)PlaceScriptCamera(i);
        DrawFrame();
    }
    // The frame's Update, UpdateLate and Draw where the camera stands, shown and finished.
    void DrawFrame() {
        frame.Update();
        frame.UpdateLate();
        if (device->BeginScene(platform::gfx::kClearTarget * 8 + vhgl::kClearDepth, 0xFF000000u, 1.0f, 0)) {
            frame.Draw();
            device->FlushPrimitiveBatch();
            device->EndScene();
        }
        PresentAndWait();
    }
};

