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
#include "bench/gl/strategy_frame_rig.h"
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

void BM_StrategyFramePanAndZoom1280x720Quality0(benchmark::State& state) { RunPanAndZoom<GlStrategyFrame>(state, "strategy frame at quality 0"); }
BENCHMARK(BM_StrategyFramePanAndZoom1280x720Quality0)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
