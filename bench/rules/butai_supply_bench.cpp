// The units' daily food step over 1000 armies of ten units each, every army in use and on the
// march. The game has 1000 unit records, so the armies share them (each unit eats ten times a
// pass). Each pass is timed on its own; median_pass_vs_frame and worst_pass_vs_frame give the
// median and the worst pass over the 1/30 s frame the hour-4 step must fit in.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "data/game.h"
#include "rules/butai_defeat.h"
#include "tests/support/march_armies.h"

namespace butai_supply_bench {

constexpr int kArmies = 1000;
constexpr double kFrameSeconds = 1.0 / 30.0;

void MakeArmies() {
    CGame& game = GetGameData();
    game.Clear();
    zorel::test::ClearMarchRecords();
    game.forces[0].id = 0;
    game.forces[0].rulerId = 0;
    game.gundans[0].id = 0;
    game.gundans[0].forceId = 0;
    game.cities[0].id = 0;
    game.cities[0].gundanId = 0;
    for (int a = 0; a < kArmies; ++a) {
        const auto army = static_cast<std::uint16_t>(a);
        for (unsigned n = 0; n < 10; ++n) {
            const auto unit = static_cast<std::uint16_t>((a * 10 + static_cast<int>(n)) % 1000);
            (void)zorel::test::FormMarchArmy(army, army, unit, 0, 5000);
            game.gunzeis[army].butaiId[n] = unit;
        }
        game.gunzeis[army].butaiId[0] = army;
    }
    for (CButai& unit : game.butais) {
        unit.cityId = 0;
        unit.counter = CButai::kCounterMax;
    }
}

void BM_StepButaiHourly1000Armies(benchmark::State& state) {
    std::vector<double> passes;
    MakeArmies();
    for (auto _ : state) {
        state.PauseTiming();
        for (CButai& unit : GetGameData().butais) unit.counter = CButai::kCounterMax;
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        StepButaiHourly();
        passes.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    int meals = 0;
    for (const CButai& unit : GetGameData().butais) meals += CButai::kCounterMax - unit.counter;
    state.counters["days_of_food_eaten_a_pass"] = meals;
    GetGameData().Clear();
    zorel::test::ClearMarchRecords();
    if (passes.empty()) return;
    std::sort(passes.begin(), passes.end());
    state.counters["median_pass_vs_frame"] = passes[passes.size() / 2] / kFrameSeconds;
    state.counters["worst_pass_vs_frame"] = passes.back() / kFrameSeconds;
}

BENCHMARK(BM_StepButaiHourly1000Armies)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace butai_supply_bench
