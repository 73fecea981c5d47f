// The start of a new game of the full-size scenario 1 (1300 officers), the rebuild of the officer
// data over it on its own and the daily relation pass, beside the pair-by-pair relation passes over
// the same world.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/support/archive_world.h"
#include "data/game.h"
#include "rules/bushou_intimacy.h"
#include "rules/game_start.h"
#include "tests/support/demo_folder.h"
#include "text/text_tables.h"
#include "tools/databuild/archive_writer.h"

namespace scenario_start_bench {

constexpr std::size_t kHeapRegion = 64u << 20;
constexpr int kFullScenario = 1;

// The demo archive opened with its texts and a new game of scenario 1 on it; everything is
// given back when the world goes.
class FullScenarioWorld {
public:
    FullScenarioWorld() = default;
    FullScenarioWorld(const FullScenarioWorld&) = delete;
    FullScenarioWorld& operator=(const FullScenarioWorld&) = delete;
    ~FullScenarioWorld() {
        ResetGameData();
        ReleaseTextTables();
    }

    bool Build(std::string* error) {
        if (!world_.Build(kHeapRegion)) return false;
        return databuild::BuildDemoArchive(zorel::test::DemoFolder(), world_.Folder(), error) &&
               world_.OpenArchive() && LoadTextTables() && StartNewGame(kFullScenario);
    }

private:
    bench::ArchiveWorld world_;
};

void BM_StartNewGameOfScenario1(benchmark::State& state) {
    FullScenarioWorld world;
    std::string error;
    if (!world.Build(&error)) {
        state.SkipWithError(("scenario 1 does not start: " + error).c_str());
        return;
    }
    for (auto _ : state) {
        if (!StartNewGame(kFullScenario)) {
            state.SkipWithError("scenario 1 does not start again");
            return;
        }
    }
}
BENCHMARK(BM_StartNewGameOfScenario1)->Unit(benchmark::kMillisecond);

// A pass over the whole started scenario 1, again and again.
void RunOverScenario1(benchmark::State& state, void (*pass)()) {
    FullScenarioWorld world;
    std::string error;
    if (!world.Build(&error)) {
        state.SkipWithError(("scenario 1 does not start: " + error).c_str());
        return;
    }
    for (auto _ : state) {
        pass();
        benchmark::DoNotOptimize(GetGameData().bushous[7].intimacyMark.Read()[9]);
    }
}

void BM_RebuildBushouListsOfScenario1(benchmark::State& state) { RunOverScenario1(state, &RebuildBushouLists); }
BENCHMARK(BM_RebuildBushouListsOfScenario1)->Unit(benchmark::kMillisecond);

// The daily pass at hour 0: every mark and standing total worked out afresh, as a load finds them.
void BM_SettleUnsavedRelationMarksOfScenario1(benchmark::State& state) {
    RunOverScenario1(state, &SettleUnsavedRelationMarks);
}
BENCHMARK(BM_SettleUnsavedRelationMarksOfScenario1)->Unit(benchmark::kMillisecond);

// The same over the pair-by-pair pass that the daily one must equal.
void BM_SettleUnsavedRelationMarksPairByPairOfScenario1(benchmark::State& state) {
    RunOverScenario1(state, &SettleUnsavedRelationMarksPairByPair);
}
BENCHMARK(BM_SettleUnsavedRelationMarksPairByPairOfScenario1)->Unit(benchmark::kMillisecond);

// The reference: every ordered pair of the scenario's officers through the one-pair update.
void BM_PairByPairRelationPassOfScenario1(benchmark::State& state) {
    FullScenarioWorld world;
    std::string error;
    if (!world.Build(&error)) {
        state.SkipWithError(("scenario 1 does not start: " + error).c_str());
        return;
    }
    CGame& game = GetGameData();
    std::vector<CBushou*> officers;
    for (CBushou& p : game.bushous) {
        if (p.IsValid()) officers.push_back(&p);
    }
    for (auto _ : state) {
        for (CBushou* p : officers) {
            for (const CBushou* q : officers)
                if (p != q) UpdateBushouRelationEvents(p, q, false, 0, 0, false);
        }
        benchmark::DoNotOptimize(game.bushous[7].intimacyMark.Read()[9]);
    }
}
BENCHMARK(BM_PairByPairRelationPassOfScenario1)->Unit(benchmark::kMillisecond);

}  // namespace scenario_start_bench
