// The completion of a new game's officers before the player's choice over 1300 officers: every
// ordered pair's relation (about 1.7 million updates), the lists, the acquaintances of the
// forces and the families. It runs under the loading notice; its budget is 2 s.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/game.h"
#include "setup/new_game_setup.h"

namespace {

constexpr double kBudgetMs = 2000.0;
constexpr std::size_t kServing = 1000;

// Every officer in play, 1000 of them serving 60 forces of two corps each, with reputations,
// compatibilities, families and a few bonds spread out.
void BuildWorld() {
    CGame& game = GetGameData();
    for (std::size_t n = 0; n < CBushou::kCount; ++n) {
        CBushou& officer = game.bushous[n];
        officer.id = static_cast<std::uint16_t>(n);
        officer.kind = 0;
        officer.state = n < kServing ? 3 : 2;
        officer.compatibility = static_cast<std::uint8_t>(n % 150);
        officer.repute = {static_cast<std::int16_t>(n % 5000), static_cast<std::int16_t>(-(n % 700)), 100};
        officer.reputeCode = {static_cast<std::uint8_t>(n % 5), 1, 2};
        officer.fatherId = n >= 10 && n % 7 == 0 ? static_cast<std::int16_t>(n - 10) : -1;
        officer.swornGroupId = n % 50 == 0 ? static_cast<std::int16_t>(n) : -1;
        officer.cityId = static_cast<std::uint8_t>(n % CCity::kCount);
        officer.gundanId = n < kServing ? static_cast<std::uint8_t>(n % (2 * CForce::kCount)) : kNoId8;
        if (n % 13 == 0) {
            officer.kizunaPartnerId[0] = static_cast<std::int16_t>((n + 1) % CBushou::kCount);
            officer.kizunaId[0] = 7;
        }
    }
    for (std::size_t f = 0; f < CForce::kCount; ++f) {
        game.forces[f].id = static_cast<std::uint8_t>(f);
        game.forces[f].rulerId = static_cast<std::uint16_t>(f);
    }
    for (std::size_t c = 0; c < 2 * CForce::kCount; ++c) {
        game.gundans[c].id = static_cast<std::uint8_t>(c);
        game.gundans[c].forceId = static_cast<std::uint8_t>(c % CForce::kCount);
    }
}

void BM_CompleteNewGameOfficers1300(benchmark::State& state) {
    std::vector<double> runs;
    for (auto _ : state) {
        state.PauseTiming();
        BuildWorld();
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
    state.counters["pairs"] = static_cast<double>(CBushou::kCount) * (CBushou::kCount - 1);
}
BENCHMARK(BM_CompleteNewGameOfficers1300)->Unit(benchmark::kMillisecond);

}  // namespace
