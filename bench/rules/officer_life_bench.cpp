// The death of a ruler bound to 40 officers in a world of 1300 officers (his avengers turn on a
// killer of another force, and every officer's regard for the dead is weighed), and a change of
// the player's officer's first reputation, after which every officer in a post weighs him anew.
// The reference is one relation pass of the ruler toward every officer.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>

#include "data/game.h"
#include "rules/bushou_death.h"
#include "rules/bushou_intimacy.h"
#include "rules/bushou_proposals.h"
#include "rules/city_lists.h"

namespace officer_life_bench {

constexpr int kCities = 20;
constexpr int kRuler = 0;
constexpr int kKiller = 1299;
constexpr int kBound = 40;

// Force 0 holds cities 0-19 through corps 0-9 and every officer but the last, who serves force 1
// in city 20. The ruler leads corps 0 and governs city 0; officers 1-40 are bound to him.
void BuildWorld() {
    ResetGameData();
    CGame& game = GetGameData();
    for (std::size_t f = 0; f < 2; ++f) {
        game.forces[f].id = static_cast<std::uint8_t>(f);
        game.forces[f].colorId = static_cast<std::uint8_t>(f);
    }
    for (std::size_t c = 0; c < 11; ++c) {
        game.gundans[c].id = static_cast<std::uint8_t>(c);
        game.gundans[c].forceId = c < 10 ? 0 : 1;
    }
    for (std::size_t c = 0; c <= kCities; ++c) {
        game.cities[c].id = static_cast<std::uint8_t>(c);
        game.cities[c].gundanId = static_cast<std::uint8_t>(c < kCities ? c / 2 : 10);
    }
    for (std::size_t n = 0; n < CBushou::kCount; ++n) {
        CBushou& officer = game.bushous[n];
        officer.ClearWithId(static_cast<int>(n));
        officer.kind = 0;
        officer.state = 3;
        officer.post = 12;
        officer.birthYear = static_cast<std::uint16_t>(150 + n % 40);
        officer.baseAbility.fill(50);
        officer.ability.fill(50);
        officer.compatibility = static_cast<std::uint8_t>(n % 150);
        officer.repute = {static_cast<std::int16_t>(n % 5000), 0, 100};
        officer.reputeCode = {static_cast<std::uint8_t>(n % 5), 1, 2};
        const std::size_t city = n == kKiller ? kCities : n % kCities;
        officer.cityId = static_cast<std::uint8_t>(city);
        officer.presentCityId = static_cast<std::uint8_t>(city);
        officer.locationKind = 0;
        officer.gundanId = game.cities[city].gundanId;
        officer.kizunaPartnerId.fill(-1);
        officer.kizunaId.fill(0xFF);
        if (n < CBushou::kRelationCount) officer.intimacy[kRuler] = static_cast<std::int8_t>(n % 3 == 0 ? 60 : 10);
        if (n >= 1 && n <= kBound) {
            officer.kizunaPartnerId[0] = kRuler;
            officer.kizunaId[0] = 30;
        }
    }
    game.kizunas[30].bondGrade = 2;
    game.forces[0].rulerId = kRuler;
    game.gundans[0].leaderId = kRuler;
    game.cities[0].taishuId = kRuler;
    game.bushous[kRuler].post = 0;
    game.forces[1].rulerId = kKiller;
    game.gundans[10].leaderId = kKiller;
    game.bushous[kKiller].post = 0;
    for (std::size_t c = 0; c <= kCities; ++c) RebuildCityLists(&game.cities[c]);
}

void BM_RelationPassOfTheRuler(benchmark::State& state) {
    BuildWorld();
    CGame& game = GetGameData();
    CBushou* ruler = &game.bushous[kRuler];
    for (auto _ : state) {
        for (const CBushou& q : game.bushous) UpdateBushouRelationEvents(ruler, &q, false, 0, 0, false);
        benchmark::DoNotOptimize(ruler->intimacyMark.Read()[9]);
    }
}
BENCHMARK(BM_RelationPassOfTheRuler)->Unit(benchmark::kMicrosecond);

void BM_ProcessBushouDeathOfABoundRuler(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        BuildWorld();
        CGame& game = GetGameData();
        state.ResumeTiming();
        ProcessBushouDeath(&game.bushous[kRuler], kKiller, 0, false, true, -1, kDeathInBattle, false);
        benchmark::DoNotOptimize(game.bushous[1].linkedId4);
    }
    int avengers = 0;
    for (const CBushou& officer : GetGameData().bushous)
        if (officer.linkedId4 == kKiller) ++avengers;
    state.counters["avengers"] = avengers;
}
BENCHMARK(BM_ProcessBushouDeathOfABoundRuler)->Unit(benchmark::kMicrosecond);

void BM_AddBushouReputeOfThePlayersOfficer(benchmark::State& state) {
    BuildWorld();
    CGame& game = GetGameData();
    game.player.bushouId = 5;
    CBushou* player = &game.bushous[5];
    int delta = 1;
    for (auto _ : state) {
        AddBushouRepute(player, delta);
        delta = -delta;
        benchmark::DoNotOptimize(game.bushous[9].intimacyMark.Read()[5]);
    }
}
BENCHMARK(BM_AddBushouReputeOfThePlayersOfficer)->Unit(benchmark::kMicrosecond);

}  // namespace officer_life_bench
