// The stratagem family's menu as the office asks it every frame while it is open, and the rumour
// dialog's work when the player picks a target with 300 envoys to send, over two forces of 15
// cities and 150 officers each, their cities side by side on a grid. BM_StratagemMenuChecks: recruiting's,
// rumour's and scouting's availability (the recruiting targets walked city by city), the
// surrender advice's (its target forces) and winning over towns' (two towns near each of the
// ruler's cities, one free and one held by the facing city of the other force; counter available:
// how many of the five the ruler may give). BM_RumourTargetChange: the
// adviser's forecast of the 300 envoys against the new target, their order, and the days of each
// card. Counter frame_share: the time over the 33 ms frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstdint>

#include "command/command_frame.h"
#include "command/envoy_commands.h"
#include "command/kaijuu_command.h"
#include "command/officer_actions.h"
#include "command/stratagem_candidates.h"
#include "bench/march/full_size_map.h"
#include "data/game.h"
#include "rules/city_lists.h"
#include "rules/gundan_rules.h"

namespace {

constexpr double kStratagemFrame = 0.033;
constexpr std::size_t kStratagemForces = 2;
constexpr std::size_t kStratagemCitiesEach = 15;
constexpr std::size_t kStratagemOfficers = 300;
constexpr int kStratagemGridColumns = 6;

int StratagemRuler(std::size_t force) { return static_cast<int>(force * (kStratagemOfficers / kStratagemForces)); }

void BuildStratagemLand() {
    CGame& game = GetGameData();
    for (std::size_t f = 0; f < kStratagemForces; ++f) {
        CForce& force = game.forces[f];
        force.id = static_cast<std::uint8_t>(f);
        force.rulerId = static_cast<std::uint16_t>(StratagemRuler(f));
        force.gundanList.Clear();
        (void)force.gundanList.Add(static_cast<int>(f));
        CGundan& corps = game.gundans[f];
        corps.id = static_cast<std::uint8_t>(f);
        corps.forceId = static_cast<std::uint8_t>(f);
        corps.leaderId = static_cast<std::uint16_t>(StratagemRuler(f));
    }
    for (std::size_t c = 0; c < kStratagemForces * kStratagemCitiesEach; ++c) {
        CCity& city = game.cities[c];
        const std::size_t f = c / kStratagemCitiesEach;
        city.id = static_cast<std::uint8_t>(c);
        city.gundanId = static_cast<std::uint8_t>(f);
        city.taishuId = static_cast<std::uint16_t>(StratagemRuler(f));
        city.kin = 50000;
        for (auto& list : city.officerLists) list.Clear();
    }
    for (std::size_t n = 0; n < kStratagemOfficers; ++n) {
        CBushou& officer = game.bushous[n];
        const std::size_t f = n / (kStratagemOfficers / kStratagemForces);
        const std::size_t c = f * kStratagemCitiesEach + n % kStratagemCitiesEach;
        officer.id = static_cast<std::uint16_t>(n);
        officer.kind = 0;
        officer.state = 3;
        officer.post = static_cast<int>(n) == StratagemRuler(f) ? 0 : 12;
        officer.gundanId = static_cast<std::uint8_t>(f);
        officer.cityId = static_cast<std::uint8_t>(c);
        officer.SetPresentCityId(static_cast<int>(c));
        officer.locationKind = 1;
        (void)game.cities[c].officerLists[CCity::kServingOfficers].Add(officer.id);
    }
    // Two towns near each of the first force's cities: one free, one held by the city facing it.
    for (std::size_t c = 0; c < kStratagemCitiesEach; ++c) {
        for (std::size_t k = 0; k < 2; ++k) {
            CTown& town = game.towns[2 * c + k];
            town.id = static_cast<std::uint16_t>(2 * c + k);
            town.townCode = 1;
            town.townValue = 0;
            town.cityId = k == 0 ? kNoId8 : static_cast<std::uint8_t>(c + kStratagemCitiesEach);
            (void)game.cities[c].officerLists[kCityNearTownList].Add(town.id);
        }
    }
    // The cities on a grid of six a row, the two forces meeting along the middle row; the roads
    // of the march benchmarks' full-size map.
    static const bool roads = LoadNodeSource(FullSizeMapSource());
    (void)roads;
    for (std::size_t c = 0; c < kStratagemForces * kStratagemCitiesEach; ++c)
        LinkGridNeighbours(game.cities[c], kStratagemGridColumns);
    for (std::size_t f = 0; f < kStratagemForces; ++f) RebuildGundanCityList(&game.gundans[f]);
    game.player.bushouId = static_cast<std::uint16_t>(StratagemRuler(0));
}

void BM_StratagemMenuChecks(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    BuildStratagemLand();
    const int ruler = StratagemRuler(0);
    char reason[kCommandReasonSize];
    double spent = 0.0;
    int available = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        available = CCmdForceTouyouExec::CanExecute(ruler, reason) ? 1 : 0;
        available += CCmdForceRyuugenExec::CanExecute(ruler, reason) ? 1 : 0;
        available += CCmdForceSakutekiExec::CanExecute(ruler, reason) ? 1 : 0;
        available += CCmdKankokuExec::CanExecute(ruler, reason) ? 1 : 0;
        available += CCmdKaijuuExec::CanExecute(ruler, reason) ? 1 : 0;
        spent += std::chrono::duration<double>(Clock::now() - start).count();
        benchmark::DoNotOptimize(reason);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["frame_share"] = n > 0.0 ? spent / n / kStratagemFrame : 0.0;
    state.counters["available"] = available;
}
BENCHMARK(BM_StratagemMenuChecks)->Unit(benchmark::kMicrosecond);

void BM_RumourTargetChange(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    BuildStratagemLand();
    CCmdForceOfficerParam candidate;
    candidate.actorId = StratagemRuler(0);
    candidate.superiorId = StratagemRuler(0);
    candidate.advisorId = StratagemRuler(0);
    CGame& game = GetGameData();
    for (std::size_t n = 0; n < kStratagemOfficers; ++n) (void)candidate.envoyList.push_back(&game.bushous[n]);
    const int targets[2] = {StratagemRuler(1) + 1, StratagemRuler(1) + 2};
    double spent = 0.0;
    int turn = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        candidate.targetBushouId = targets[turn++ % 2];
        candidate.PredictRyuugenEnvoys();
        candidate.SortEnvoys();
        int days = 0;
        for (const CBushou* envoy : candidate.envoyList)
            days += GetStratagemRouteLength(candidate.targetBushouId, envoy->id);
        benchmark::DoNotOptimize(days);
        spent += std::chrono::duration<double>(Clock::now() - start).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["frame_share"] = n > 0.0 ? spent / n / kStratagemFrame : 0.0;
}
BENCHMARK(BM_RumourTargetChange)->Unit(benchmark::kMicrosecond);

}  // namespace
