// The whole game map's frame rate on the software OpenGL of SDL's offscreen driver, at picture
// quality 0: the game map of bench/gl/game_map_rig.h (60 armies round the middle of scenario 1's
// whole map, the strategic-map screen open over it) drawn as the game's frame draws it. Reported
// as the other frame-rate benches report, against the 30 frames a second (the 33 ms frame).
//
//   SDL_VIDEODRIVER=offscreen build/release/bin/gl_bench --benchmark_filter=GameMap
#include <benchmark/benchmark.h>

#include "bench/gl/game_map_rig.h"

namespace {

void BM_GameMapZoom1280x720Quality0(benchmark::State& state) {
    RunPanAndZoom<GlGameMap>(state, "game map with 60 armies and the map screen at quality 0");
}
BENCHMARK(BM_GameMapZoom1280x720Quality0)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
