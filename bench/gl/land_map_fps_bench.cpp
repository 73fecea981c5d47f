// The land map's frame rate on the software OpenGL of SDL's offscreen driver: the real stage set
// up on scenario 1's whole map from the demo archive built beside the program, with its placed
// objects, rivers and roads, drawn at 1280 x 720
// through its own frame (Update, PrepareDraw, Draw) while a scripted camera pans across the land
// from the west to the east and zooms from the whole map's height down to the near ground and out
// again. Each frame waits for the picture to be finished (one pixel read back) before the next
// starts. Reported as frames per second and the slowest frame, against the 30 frames a second
// the map must hold, and a frame's processor time on the drawing thread (which runs the vertex
// stage and sorts the triangles into the screen's tiles) and on the rasterizer's threads
// together (the pixels): on a machine shared with other work these two say where a frame goes
// when the frame rate alone moves with the load.
//
//   SDL_VIDEODRIVER=offscreen build/release/bin/gl_bench
#include <benchmark/benchmark.h>

#include <string>

#include "bench/gl/pan_zoom_script.h"
#include "bench/support/gl_window_rig.h"
#include "engine/device/graphics_device.h"
#include "platform/gfx/device.h"
#include "render/view_set.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/core/stage.h"
#include "stage/scenery/stage_environment.h"

namespace {

namespace gfx = platform::gfx;

using namespace pan_zoom;

struct GlStage : GlWindowRig {

    // The window, the engine and its OpenGL device at 1280 x 720 with an sRGB display, the game
    // heap and the demo archive, scenario 1 started and the stage set up with its ground.
    bool Start(std::string* why) {
        if (!Open(why, "land map")) return false;
        CStage::ResetForTests();
        ResetStageEnvironment();
        if (!StartScenario(why)) return false;
        CStage& stage = GetStage();
        if (!stage.Setup() || !stage.LoadGround()) return Fail(why, "the stage does not set up");
        // The scenery as the strategy frame's set-up job reads it.
        if (!stage.LoadObjects() || !stage.LoadRivers()) return Fail(why, "the stage's objects or rivers do not read");
        stage.roadRender.InitialBuild();
        return true;
    }

    void Stop() {
        ResetGame();
        Close();
    }

    // One frame of the script: the camera placed, the stage's frame drawn and shown, and the
    // picture finished (a pixel read back).
    void Frame(int i) {
        CStage& stage = GetStage();
        CView& view = PlaceScriptCamera(i);
        (void)stage.cameraCtrl.Update(view);
        view.UpdateMatrices();
        stage.Update();
        stage.PrepareDraw();
        if (device->BeginScene(gfx::kClearTarget * 8 + vhgl::kClearDepth, 0xFFE6B48Cu, 1.0f, 0)) {
            (void)stage.Draw();
            device->FlushPrimitiveBatch();
            device->EndScene();
        }
        PresentAndWait();
    }
};

void BM_LandMapPanAndZoom1280x720(benchmark::State& state) { RunPanAndZoom<GlStage>(state, "land map"); }
BENCHMARK(BM_LandMapPanAndZoom1280x720)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
