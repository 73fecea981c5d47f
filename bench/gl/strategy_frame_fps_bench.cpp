// The whole strategy frame's frame rate on the software OpenGL of SDL's offscreen driver, at
// picture quality 0: start-up's render side (the render manager and its effect layers, the view
// set, the display lists, the stage render set, the camera modules), the frame's own set-up
// (shadow scene and shadow maps, post effects and height fog, unit figures, battle mode, the
// stage on scenario 1's whole map from the demo archive built beside the program), then per frame
// its Update, UpdateLate and Draw (display lists, shadow passes, the scene into the post effect,
// fog, effect layers, tone map) at 1280 x 720 while the land map's scripted camera pans and zooms.
// Each frame waits for the picture to be finished (one pixel read back). Reported as the land
// map's bench reports.
//
//   SDL_VIDEODRIVER=offscreen build/release/bin/gl_bench
#include <benchmark/benchmark.h>
#include <sys/mman.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "app/data_archive.h"
#include "bench/gl/gl_window_rig.h"
#include "bench/gl/pan_zoom_script.h"
#include "app/game_heap.h"
#include "app/graphics_services.h"
#include "app/main_frame.h"
#include "app/render_targets.h"
#include "app/screen_settings.h"
#include "data/game.h"
#include "data/scenario_load.h"
#include "engine/device/graphics_device.h"
#include "engine/device/texture.h"
#include "engine/shader/shader_state_manager.h"
#include "engine/system/system.h"
#include "platform/backend.h"
#include "platform/gfx/device.h"
#include "platform/process.h"
#include "platform/sdl/gfx_sdl.h"
#include "platform/window.h"
#include "render/display_list_mgr.h"
#include "render/render_manager.h"
#include "render/stage_render_set.h"
#include "render/view_module.h"
#include "render/view_set.h"
#include "rules/game_start.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/core/stage.h"
#include "stage/scenery/stage_environment.h"

namespace {

namespace gfx = platform::gfx;

using namespace pan_zoom;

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
        if (!InitStage() || !LoadScenarioData(kScenario) || !StartNewGame(kScenario)) return Fail(why, "no game");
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
        CStage::ResetForTests();
        ResetPlayRender();
        vhgl::ResetShaderStateManager();
        ResetGameData();
        ResetStageEnvironment();
        Close();
    }

    // One frame of the script: the camera placed, the stage's frame drawn and shown, and the
    // picture finished (a pixel read back).
    void Frame(int i) {
        CStage& stage = GetStage();
        CView& view = GetMainView();
        view.x = 0.0f;
        view.y = 0.0f;
        view.width = static_cast<float>(kWidth);
        view.height = static_cast<float>(kHeight);
        view.SetAspect(static_cast<float>(kWidth) / static_cast<float>(kHeight));
        vhgl::S_VECTOR4 at{};
        double distance = 0.0;
        PlaceCamera(i, &at, &distance);
        stage.cameraCtrl.MoveToNow(at, distance, 0.0);
        frame.Update();
        frame.UpdateLate();
        if (device->BeginScene(gfx::kClearTarget * 8 + vhgl::kClearDepth, 0xFF000000u, 1.0f, 0)) {
            frame.Draw();
            device->FlushPrimitiveBatch();
            device->EndScene();
        }
        PresentAndWait();
    }
};

void BM_StrategyFramePanAndZoom1280x720Quality0(benchmark::State& state) { RunPanAndZoom<GlStrategyFrame>(state, "strategy frame at quality 0"); }
BENCHMARK(BM_StrategyFramePanAndZoom1280x720Quality0)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
