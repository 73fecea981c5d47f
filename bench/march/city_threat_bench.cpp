// The threat value of a city (its defence plus the soldiers each other city of its force could
// send, a route search each) against its defence strength alone, for the 60 cities of a full
// world on the full-size map: three forces of twenty cities, two officers in each city, the
// strongest option and most aggressive rulers (the longest march bound, so the searches run). The
// counter threat_vs_defence is the threat value's time over the defence strength's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "bench/march/full_size_map.h"
#include "data/game.h"
#include "march/road_graph.h"
#include "rules/city_front.h"
#include "rules/city_lists.h"
#include "rules/force_members.h"
#include "rules/gundan_rules.h"

namespace {

constexpr int kColumns = 23;  // the full-size map's grid
constexpr int kForces = 3;
constexpr int kCitiesPerForce = 20;

void BuildFullWorld() {
    CGame& game = GetGameData();
    game.Clear();
    for (int f = 0; f < kForces; ++f) {
        game.forces[f].id = static_cast<std::uint8_t>(f);
        game.gundans[f].id = static_cast<std::uint8_t>(f);
        game.gundans[f].forceId = static_cast<std::uint8_t>(f);
    }
    for (int c = 0; c < CCity::kCount; ++c) {
        CCity& city = game.cities[c];
        city.id = static_cast<std::uint8_t>(c);
        city.gundanId = static_cast<std::uint8_t>(c / kCitiesPerForce);
        city.heiJinkou = 20000;
        city.hyourou = 200000;
        city.kin = 50000;
        LinkGridNeighbours(city, kColumns);
        for (int k = 0; k < 2; ++k) {
            CBushou& b = game.bushous[static_cast<std::size_t>(100 + 2 * c + k)];
            b.ClearWithId(100 + 2 * c + k);
            b.state = 3;
            b.post = 12;
            b.gundanId = city.gundanId;
            b.cityId = city.id;
            b.presentCityId = city.id;
            // Without the text tables no record reads as named, so the list is filled here.
            (void)city.officerLists[CCity::kServingOfficers].Add(b.id);
        }
    }
    for (int f = 0; f < kForces; ++f) {
        const int ruler = 100 + 2 * kCitiesPerForce * f;
        game.forces[f].rulerId = static_cast<std::uint16_t>(ruler);
        game.gundans[f].leaderId = static_cast<std::uint16_t>(ruler);
        game.bushous[static_cast<std::size_t>(ruler)].post = 0;
        game.bushous[static_cast<std::size_t>(ruler)].profileCodeE = 3;  // the longest march bound
        RebuildForceGundanList(&game.forces[f]);
        RebuildGundanCityList(&game.gundans[f]);
    }
    game.state.option[0] = 2;
    for (CCity& c : game.cities) RebuildCityRinsetsuList(&c);
}

void BM_CityThreatAgainstDefence(benchmark::State& state) {
    if (!LoadNodeSource(FullSizeMapSource())) {
        state.SkipWithError("the full-size map was refused");
        return;
    }
    BuildFullWorld();
    using Clock = std::chrono::steady_clock;
    Clock::duration threatTime{};
    Clock::duration defenceTime{};
    long long sum = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        for (const CCity& c : GetGameData().cities) sum += GetCityThreatValue(&c, false);
        const Clock::time_point middle = Clock::now();
        for (const CCity& c : GetGameData().cities) sum += GetCityDefenceStrength(&c, true);
        const Clock::time_point end = Clock::now();
        threatTime += middle - start;
        defenceTime += end - middle;
    }
    benchmark::DoNotOptimize(sum);
    const double threat = std::chrono::duration<double>(threatTime).count();
    const double defence = std::chrono::duration<double>(defenceTime).count();
    state.counters["threat_vs_defence"] = defence > 0 ? threat / defence : 0.0;
    state.counters["cities"] = CCity::kCount;
    // The reinforcement the threat values count over the defence: the searches found routes.
    long long support = 0;
    for (const CCity& c : GetGameData().cities) support += GetCityThreatValue(&c, false) - GetCityDefenceStrength(&c, true);
    state.counters["support"] = static_cast<double>(support);
    GetGameData().Clear();
}

}  // namespace

BENCHMARK(BM_CityThreatAgainstDefence)->Unit(benchmark::kMillisecond);
