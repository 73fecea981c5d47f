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

#include "bench/gl/strategy_frame_rig.h"
#include "bench/support/gl_window_rig.h"

namespace {

void BM_StrategyFramePanAndZoom1280x720Quality0(benchmark::State& state) { RunPanAndZoom<GlStrategyFrame>(state, "strategy frame at quality 0"); }
BENCHMARK(BM_StrategyFramePanAndZoom1280x720Quality0)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
