// One intimacy change between two officers, a relation pass that brings every officer's marks
// toward every other officer up to date pair by pair (1300 x 1300 updates), the same pass over
// the whole set at once and over its facts one pair after another, and the rebuild of the
// officer data at the start of a game, whose relation pass takes every ordered pair of the 1300
// (about 1.7 million pairs).
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/game.h"
#include "rules/bushou_intimacy.h"
#include "rules/game_start.h"

namespace bushou_intimacy_bench {

// Every officer serving, with reputations and compatibilities spread out and a few bonds.
void BuildWorld() {
    CGame& game = GetGameData();
    for (std::size_t n = 0; n < CBushou::kCount; ++n) {
        CBushou& officer = game.bushous[n];
        officer.id = static_cast<std::uint16_t>(n);
        officer.kind = 0;
        officer.state = 2;
        officer.compatibility = static_cast<std::uint8_t>(n % 150);
        officer.repute = {static_cast<std::int16_t>(n % 5000), static_cast<std::int16_t>(-(n % 700)), 100};
        officer.reputeCode = {static_cast<std::uint8_t>(n % 5), 1, 2};
        if (n % 13 == 0) {
            officer.kizunaPartnerId[0] = static_cast<std::int16_t>((n + 1) % CBushou::kCount);
            officer.kizunaId[0] = 7;
        }
    }
}

void BM_ChangeBushouIntimacy(benchmark::State& state) {
    BuildWorld();
    CGame& game = GetGameData();
    CBushou* a = &game.bushous[120];
    CBushou* b = &game.bushous[480];
    for (auto _ : state) {
        ChangeBushouIntimacy(a, b, kIntimacyRise5, true, false, kIntimacyBonusRise, 0, false);
        benchmark::DoNotOptimize(a->intimacyTotal);
    }
}
BENCHMARK(BM_ChangeBushouIntimacy);

void BM_RelationPassOverAllOfficers(benchmark::State& state) {
    BuildWorld();
    CGame& game = GetGameData();
    for (auto _ : state) {
        for (CBushou& p : game.bushous)
            for (const CBushou& q : game.bushous) UpdateBushouRelationEvents(&p, &q, false, 0, 0, false);
        benchmark::DoNotOptimize(game.bushous[7].intimacyMark.Read()[9]);
    }
    state.SetItemsProcessed(state.iterations() * CBushou::kCount * CBushou::kCount);
}
BENCHMARK(BM_RelationPassOverAllOfficers)->Unit(benchmark::kMillisecond);

void BM_RelationPassAmongAllOfficers(benchmark::State& state) {
    BuildWorld();
    CGame& game = GetGameData();
    std::vector<CBushou*> all;
    for (CBushou& p : game.bushous) all.push_back(&p);
    for (auto _ : state) {
        UpdateRelationMarksAmong(all);
        benchmark::DoNotOptimize(game.bushous[7].intimacyMark.Read()[9]);
    }
    state.SetItemsProcessed(state.iterations() * CBushou::kCount * CBushou::kCount);
}
BENCHMARK(BM_RelationPassAmongAllOfficers)->Unit(benchmark::kMillisecond);

void BM_RelationPassPairByPairAmongAllOfficers(benchmark::State& state) {
    BuildWorld();
    CGame& game = GetGameData();
    std::vector<CBushou*> all;
    for (CBushou& p : game.bushous) all.push_back(&p);
    for (auto _ : state) {
        UpdateRelationMarksPairByPair(all);
        benchmark::DoNotOptimize(game.bushous[7].intimacyMark.Read()[9]);
    }
    state.SetItemsProcessed(state.iterations() * CBushou::kCount * CBushou::kCount);
}
BENCHMARK(BM_RelationPassPairByPairAmongAllOfficers)->Unit(benchmark::kMillisecond);

void BM_RebuildBushouLists(benchmark::State& state) {
    BuildWorld();
    CGame& game = GetGameData();
    for (auto _ : state) {
        RebuildBushouLists();
        benchmark::DoNotOptimize(game.bushous[7].intimacyMark.Read()[9]);
    }
    state.SetItemsProcessed(state.iterations() * CBushou::kCount * (CBushou::kCount - 1));
}
BENCHMARK(BM_RebuildBushouLists)->Unit(benchmark::kMillisecond);

// The world above with 60 forces of two corps each: 1000 officers serve them, the others are free.
void BuildForcesWorld() {
    BuildWorld();
    CGame& game = GetGameData();
    for (std::size_t f = 0; f < CForce::kCount; ++f) {
        game.forces[f].id = static_cast<std::uint8_t>(f);
        game.forces[f].rulerId = static_cast<std::uint16_t>(f);
    }
    for (std::size_t c = 0; c < 2 * CForce::kCount; ++c) {
        game.gundans[c].id = static_cast<std::uint8_t>(c);
        game.gundans[c].forceId = static_cast<std::uint8_t>(c % CForce::kCount);
    }
    for (std::size_t n = 0; n < 1000; ++n) {
        CBushou& officer = game.bushous[n];
        officer.state = 3;
        officer.gundanId = static_cast<std::uint8_t>(n % (2 * CForce::kCount));
        officer.cityId = static_cast<std::uint8_t>(n % CCity::kCount);
    }
}

void BM_SetupNewGameWithForces(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        BuildForcesWorld();
        state.ResumeTiming();
        SetupNewGame();
        benchmark::DoNotOptimize(GetGameData().bushous[7].intimacyMark.Read()[9]);
    }
}
BENCHMARK(BM_SetupNewGameWithForces)->Unit(benchmark::kMillisecond);

}  // namespace bushou_intimacy_bench
