// The completion of a new game's officers before the player's choice, over the full-size
// scenario 1 (1300 officers): every ordered pair's relation (about 1.7 million updates), the
// lists, the acquaintances of the forces and the families. It runs under the loading notice;
// its budget is 2 s.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "bench/support/archive_world.h"
#include "data/game.h"
#include "rules/game_start.h"
#include "setup/new_game_setup.h"
#include "tests/support/demo_folder.h"
#include "text/text_tables.h"
#include "tools/databuild/archive_writer.h"

namespace {

constexpr std::size_t kHeapRegion = 64u << 20;
constexpr int kFullScenario = 1;
constexpr double kBudgetMs = 2000.0;

void BM_CompleteNewGameOfficersOfScenario1(benchmark::State& state) {
    bench::ArchiveWorld world;
    std::string error;
    if (!world.Build(kHeapRegion) || !databuild::BuildDemoArchive(zorel::test::DemoFolder(), world.Folder(), &error) ||
        !world.OpenArchive() || !LoadTextTables()) {
        state.SkipWithError(("the demo archive does not open: " + error).c_str());
        return;
    }
    std::vector<double> runs;
    int officers = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!StartNewGame(kFullScenario)) {
            state.SkipWithError("scenario 1 does not start");
            break;
        }
        officers = 0;
        for (const CBushou& o : GetGameData().bushous) officers += o.IsValid() ? 1 : 0;
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        CompleteNewGameOfficersJob();
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(GetGameData().bushous[7].intimacyMark[9]);
        runs.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    std::sort(runs.begin(), runs.end());
    const double median = runs.empty() ? 0.0 : runs[runs.size() / 2];
    state.counters["median_ms"] = median;
    state.counters["median_of_budget"] = median / kBudgetMs;
    state.counters["officers"] = officers;
    ResetGameData();
    ReleaseTextTables();
}
BENCHMARK(BM_CompleteNewGameOfficersOfScenario1)->Unit(benchmark::kMillisecond);

}  // namespace
