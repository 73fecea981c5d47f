// The terrain pick's worst walk: over the land map's 1440 x 1120-cell grid at height 0, a ray
// down the grid's diagonal from its corner that stays above the ground for more than the walk's
// 1024 cells, so that every cell is visited and both of its triangles tested before the walk
// gives up (1024 cells). Printed: the walk (pick_ns, the benchmark's own time per iteration) and
// the walk as a ratio to a 33 ms frame (pick_per_frame) and to the strategic map's
// 2 ms of CPU a frame (pick_per_map_budget).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>

#include "render/picking.h"
#include "stage/terrain/stage_desc.h"
#include "tests/support/test_terrain.h"

namespace picking_bench {

constexpr double kFrameSeconds = 0.033;
constexpr double kMapBudgetSeconds = 0.002;

void BM_PickTerrainWorstDiagonal(benchmark::State& state) {
    zorel::test::TestTerrain terrain(CStageDesc::kLandCellsX, CStageDesc::kLandCellsZ);
    // Just off the diagonal, so that each step crosses into two cells; it comes down 1100 cells
    // along either axis away, past the walk's limit.
    const float run = 1100.0f * CStageDesc::kCellSize;
    const vhgl::S_VECTOR4 origin{10.0f, 5000.0f, 0.0f, 1.0f};
    const float length = std::sqrt(2.0f * run * run + 5000.0f * 5000.0f);
    const vhgl::S_VECTOR4 direction{run / length, -5000.0f / length, run / length, 0.0f};
    vhgl::S_VECTOR4 hit{};
    bool hits = false;
    double seconds = 0.0;
    for (auto _ : state) {
        const auto a = std::chrono::steady_clock::now();
        hits = PickTerrainAlongPickRay(&hit, false, origin, direction);
        benchmark::DoNotOptimize(hits);
        benchmark::DoNotOptimize(hit);
        const auto b = std::chrono::steady_clock::now();
        seconds += std::chrono::duration<double>(b - a).count();
    }
    const double each = seconds / static_cast<double>(state.iterations());
    state.counters["hits"] = hits ? 1.0 : 0.0;
    state.counters["pick_ns"] = each * 1e9;
    state.counters["pick_per_frame"] = each / kFrameSeconds;
    state.counters["pick_per_map_budget"] = each / kMapBudgetSeconds;
}

BENCHMARK(BM_PickTerrainWorstDiagonal)->Unit(benchmark::kMicrosecond);

}  // namespace picking_bench
