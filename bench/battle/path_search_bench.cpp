// The field's path search on a 256 x 256 battle stage: corner to corner over an open field and
// through a maze of walls, and toward a goal walled in all round (the search opens every cell it
// can reach before it gives up). The counters median_vs_frame and worst_vs_frame give the
// median and the worst CPU time of one search as a ratio to the 1/30 s frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/game_heap.h"
#include "battle/ai/war_path_search.h"
#include "battle/war_objects.h"
#include "bench/support/thread_cpu.h"
#include "data/game.h"
#include "march/battle_record_fields.h"
#include "tests/support/test_terrain.h"
#include "tests/support/war_mode_heap.h"

namespace {

// One routine prepares the stage, paints the walls the chosen field asks for, builds the grid and
// then repeats a single search from near one corner toward a goal. The three benchmarks differ
// only in the SearchField they pass. Walls are painted before the grid is built, and each search's
// path is cleared before the next begins. Timing uses the thread's processor clock, so time spent
// switched out is not counted.
constexpr double kSearchFrameSeconds = 1.0 / 30.0;
constexpr int kSearchStage = 68;
constexpr float kSearchCell = 250.0f;
constexpr int kSearchWall = 1;

enum class SearchField { kOpen, kMaze, kUnreachable };

// Gives the centre of a cell in world units: cell 2 becomes 2.5 * 250 = 625 and cell 253 becomes
// 63375. The result is whole for any cell, so the cast loses nothing.
std::int32_t SearchAt(int c) { return static_cast<std::int32_t>((static_cast<float>(c) + 0.5f) * kSearchCell); }

// Both ends are inclusive, so equal coordinates paint a line one cell thick.
void SearchPaint(zorel::test::TestTerrain& terrain, int x0, int z0, int x1, int z1) {
    for (int x = x0; x <= x1; ++x) {
        for (int z = z0; z <= z1; ++z) terrain.Cell(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(z)).kind = kSearchWall;
    }
}

void RunSearchBench(benchmark::State& state, SearchField field) {
    zorel::test::WarModeHeap heap;
    zorel::test::TestTerrain terrain(256, 256, 0, true);
    CGame& game = GetGameData();
    ResetGameData();
    for (std::uint8_t k = 0; k < CChikei::kCount; ++k) game.chikeis[k].id = k;
    CBattleStage& stage = game.battleStages[kSearchStage];
    stage.id = kSearchStage;
    stage.stageByte[0] = 16;
    stage.stageWord = {256, 256};
    battle_field::SetStageId(game.battle, kSearchStage);
    if (field == SearchField::kMaze) {
        // Twenty walls, two cells thick, stand at x = 10, 22, up to 238. Even ones leave z 248 to
        // 255 open and odd ones z 0 to 7, so the route must cross nearly the whole field between
        // one gap and the next.
        for (int x = 10; x < 250; x += 12) {
            const bool top = (x / 12) % 2 == 0;
            SearchPaint(terrain, x, top ? 0 : 8, x + 1, top ? 247 : 255);
        }
    } else if (field == SearchField::kUnreachable) {
        // Four one-cell walls close a ring from 240 to 250 on both axes, leaving a 9 x 9 room with
        // the goal cell 245 at its centre.
        SearchPaint(terrain, 240, 240, 250, 240);
        SearchPaint(terrain, 240, 250, 250, 250);
        SearchPaint(terrain, 240, 240, 240, 250);
        SearchPaint(terrain, 250, 240, 250, 250);
    }
    CreateWarObjects();
    CWarGrid* grid = GetWarGrid();
    if (grid == nullptr || !grid->Build(&GetGameHeap())) {
        state.SkipWithError("no grid");
        return;
    }
    // Cell 253 lies two cells from the far edges, as the start cell 2 does from the near ones.
    const int goal = field == SearchField::kUnreachable ? 245 : 253;
    std::vector<double> searches;
    CWarPath path;
    std::int64_t cells = 0;
    for (auto _ : state) {
        const double start = bench::ThreadCpuSeconds();
        const bool found = grid->SearchPath(path, SearchAt(2), SearchAt(2), SearchAt(goal), SearchAt(goal), nullptr,
                                            war_search::kUnitPath, nullptr);
        searches.push_back(bench::ThreadCpuSeconds() - start);
        // The length is taken before ClearAll empties the path; both stay outside the timed
        // stretch.
        cells = path.cells.count;
        benchmark::DoNotOptimize(found);
        path.ClearAll();
    }
    if (!searches.empty()) {
        std::sort(searches.begin(), searches.end());
        state.counters["median_vs_frame"] = searches[searches.size() / 2] / kSearchFrameSeconds;
        state.counters["worst_vs_frame"] = searches.back() / kSearchFrameSeconds;
    }
    state.counters["path_cells"] = static_cast<double>(cells);
    grid->Release();
    DestroyWarObjects();
    ResetGameData();
}

void BM_PathSearchOpenField(benchmark::State& state) { RunSearchBench(state, SearchField::kOpen); }
void BM_PathSearchMaze(benchmark::State& state) { RunSearchBench(state, SearchField::kMaze); }
void BM_PathSearchUnreachable(benchmark::State& state) { RunSearchBench(state, SearchField::kUnreachable); }

// With no fixed iteration count the library may call the routine several times with growing
// counts, so each call sets up and tears down its own field.
BENCHMARK(BM_PathSearchOpenField)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PathSearchMaze)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PathSearchUnreachable)->Unit(benchmark::kMicrosecond);

}  // namespace
