// The candidate lists over a whole land: one force holding all 60 cities with 1300 officers
// serving it, its ruler listing the cities of his scope and the officers he may employ in all
// of them, each timed in the same run as a plain pass over the same records (the cities' owners,
// and each city's serving officers with the fields the employment test reads).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/game.h"
#include "rules/candidate_lists.h"

namespace {

constexpr int kRuler = 0;

void BuildLand() {
    CGame& game = GetGameData();
    CForce& force = game.forces[0];
    force.id = 0;
    force.rulerId = kRuler;
    CGundan& corps = game.gundans[0];
    corps.id = 0;
    corps.forceId = 0;
    corps.leaderId = kRuler;
    for (std::size_t c = 0; c < CCity::kCount; ++c) {
        CCity& city = game.cities[c];
        city.id = static_cast<std::uint8_t>(c);
        city.gundanId = 0;
        for (auto& list : city.officerLists) list.Clear();
    }
    for (std::size_t n = 0; n < CBushou::kCount; ++n) {
        CBushou& officer = game.bushous[n];
        officer.id = static_cast<std::uint16_t>(n);
        officer.kind = 0;
        officer.state = 3;
        officer.post = n == kRuler ? 0 : 12;
        officer.gundanId = 0;
        officer.cityId = static_cast<std::uint8_t>(n % CCity::kCount);
        officer.ninmujouId = n % 7 == 0 ? static_cast<std::int16_t>(n) : -1;
        (void)game.cities[n % CCity::kCount].officerLists[CCity::kServingOfficers].Add(officer.id);
    }
    game.cities[0].taishuId = kRuler;
}

// The plain pass: each city's owner through its corps, and each serving officer's state, kind,
// force and letter, the officers without a letter collected.
std::size_t PlainPass(std::vector<CCity*>& cities, std::vector<CBushou*>& officers) {
    CGame& game = GetGameData();
    cities.clear();
    officers.clear();
    for (CCity& city : game.cities) {
        if (city.gundanId < CGundan::kCount && game.gundans[city.gundanId].forceId == 0) cities.push_back(&city);
    }
    for (CCity* city : cities) {
        for (const std::uint16_t id : city->officerLists[CCity::kServingOfficers]) {
            CBushou& o = game.bushous[id];
            if (o.state == 6 || o.state == 7 || (o.kind >= 6 && o.kind <= 10)) continue;
            if (o.gundanId >= CGundan::kCount || game.gundans[o.gundanId].forceId != 0) continue;
            if (static_cast<std::uint16_t>(o.ninmujouId) < CNinmujou::kCount) continue;
            officers.push_back(&o);
        }
    }
    return cities.size() + officers.size();
}

void BM_ScopeCitiesAndEmploymentVsPlainPass(benchmark::State& state) {
    BuildLand();
    std::vector<CCity*> cities;
    std::vector<CBushou*> officers;
    std::vector<CCity*> plainCities;
    std::vector<CBushou*> plainOfficers;
    using Clock = std::chrono::steady_clock;
    Clock::duration oursTime{};
    Clock::duration plainTime{};
    std::size_t listed = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        ListBushouScopeCities(cities, kRuler, 0, false);
        ListEligibleBushouInCities(kRuler, officers, cities, 0, false);
        const Clock::time_point middle = Clock::now();
        listed = PlainPass(plainCities, plainOfficers);
        const Clock::time_point end = Clock::now();
        oursTime += middle - start;
        plainTime += end - middle;
        benchmark::DoNotOptimize(officers.data());
        benchmark::DoNotOptimize(plainOfficers.data());
    }
    if (cities.size() != plainCities.size() || officers.size() != plainOfficers.size()) {
        state.SkipWithError("the lists and the plain pass disagree");
        return;
    }
    const double ours = std::chrono::duration<double>(oursTime).count();
    const double plain = std::chrono::duration<double>(plainTime).count();
    state.counters["lists_vs_plain_pass"] = plain > 0 ? ours / plain : 0.0;
    state.counters["officers_listed"] = static_cast<double>(officers.size());
    state.counters["records_plain"] = static_cast<double>(listed);
}
BENCHMARK(BM_ScopeCitiesAndEmploymentVsPlainPass)->Unit(benchmark::kMicrosecond);

}  // namespace
