// The city steps of a quarter's month driver on a full-size world: 1300 serving officers in 60
// cities of ten forces, each city with its four facility groups and twelve technologies to
// gain, values past their steps and gold near the cap in every tenth city. The steps: gold income
// and pay, food, population, facilities, technologies and prosperity. Each iteration builds the
// world anew; the median and the worst pass are reported with their share of a 33 ms frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/game.h"
#include "rules/city_lists.h"
#include "turn/city_facilities.h"
#include "turn/city_prosperity.h"
#include "turn/city_quarter.h"
#include "turn/city_tech.h"

namespace city_quarter_bench {

constexpr int kForces = 10;
constexpr int kCities = 60;
// The 33 ms frame in microseconds, the unit the passes are recorded in.
constexpr double kFrameUs = 33000.0;

// Starts from a reset, so every pass gets the same input whatever the pass before changed. The
// order inside matters: officers copy their corps from their city, so cities are filled first, and
// the city lists are rebuilt last, once every officer is placed.
void BuildWorld() {
    ResetGameData();
    CGame& game = GetGameData();
    for (int t = 0; t < CCityTech::kCount; ++t) {
        CCityTech& tech = game.cityTechs[static_cast<std::size_t>(t)];
        tech.id = static_cast<std::uint8_t>(t);
        // Kinds 12, 14 and 2 take turns, and the value differs for each record: technology 4 gets
        // kind 14 and value 104.
        tech.effectKind = static_cast<std::uint8_t>(t % 3 == 0 ? 12 : t % 3 == 1 ? 14 : 2);
        tech.effectValue = static_cast<std::uint16_t>(100 + t);
    }
    for (int f = 0; f < kForces; ++f) {
        CForce& force = game.forces[static_cast<std::size_t>(f)];
        force.id = static_cast<std::uint8_t>(f);
        force.colorId = static_cast<std::uint8_t>(f);
        // Force, corps and ruler share one number, so officer f both rules force f and leads corps
        // f. The officer loop below must give post 0 to these same ids.
        force.rulerId = static_cast<std::uint16_t>(f);
        CGundan& corps = game.gundans[static_cast<std::size_t>(f)];
        corps.id = static_cast<std::uint8_t>(f);
        corps.forceId = static_cast<std::uint8_t>(f);
        corps.leaderId = static_cast<std::uint16_t>(f);
    }
    for (int c = 0; c < kCities; ++c) {
        CCity& city = game.cities[static_cast<std::size_t>(c)];
        city.id = static_cast<std::uint8_t>(c);
        // Cities are dealt out in turn, six to a force: force 3 holds 3, 13, 23, 33, 43 and 53.
        city.gundanId = static_cast<std::uint8_t>(c % kForces);
        city.hanei = static_cast<std::uint8_t>(c % 4);
        city.shougyou = city.nougyou = static_cast<std::uint16_t>(2500 + 100 * (c % 20));
        city.bunka = static_cast<std::uint16_t>(1000 + 150 * c);
        city.minshin = static_cast<std::uint16_t>(500 + 70 * c);
        // Cities 0, 10, 20, 30, 40 and 50 get the large sum; by the deal above they all belong to
        // force 0.
        city.kin = c % 10 == 0 ? 999500 : 3000;
        city.hyourou = 10000;
        city.tamiJinkou = 100000 + 15000 * c;
        city.heiJinkou = 5000 + 500 * c;
        city.yariJukuren = 2500;
        city.kibaJukuren = 1200;
        city.yumiJukuren = 500;
        city.shougyouHouseId = {0, 1, 2, 3};
        city.nougyouHouseId = {7, 8, 9, 10};
        city.bunkaHouseId = {14, 15, 16, 18};
        city.extraHouseId = {22, 24, 25, 27};
        for (std::size_t s = 0; s < CCity::kTechSlots; ++s) city.techId[s] = static_cast<std::uint8_t>((c + 7 * s) % CCityTech::kCount);
        // Unused entries hold 0xFF. The two used ones join the cities in a ring, and adding
        // kCities before taking 1 away keeps the result in range: city 0 gets 1 and 59, not -1.
        city.neighbourCityId.fill(0xFF);
        city.neighbourCityId[0] = static_cast<std::uint8_t>((c + 1) % kCities);
        city.neighbourCityId[1] = static_cast<std::uint8_t>((c + kCities - 1) % kCities);
    }
    for (int n = 0; n < CBushou::kCount; ++n) {
        CBushou& officer = game.bushous[static_cast<std::size_t>(n)];
        officer.ClearWithId(n);
        officer.kind = 0;
        officer.state = 3;
        officer.post = n < kForces ? 0 : 12;
        officer.gauge = static_cast<std::uint8_t>(n % 101);
        // Spreads merit over 0 to 19999: officer 540 gets 19980, and officer 541 wraps round to
        // 17.
        officer.merit = static_cast<std::uint16_t>((n * 37) % 20000);
        officer.reputeCode[0] = static_cast<std::uint8_t>(n % 5);
        const int city = n % kCities;
        officer.cityId = static_cast<std::uint8_t>(city);
        officer.presentCityId = static_cast<std::uint8_t>(city);
        officer.locationKind = 0;
        officer.gundanId = game.cities[static_cast<std::size_t>(city)].gundanId;
    }
    RebuildAllCityLists();
}

// The steps take no arguments and work on the shared game data, so their order here is part of
// what is measured. They are timed as one sum, with no figure for a single step.
void RunCitySteps() {
    CollectQuarterKin();
    CollectQuarterHyourou();
    UpdateCityPopulation();
    ProgressCityFacilities();
    ProgressCityTech();
    RaiseCityProsperity();
}

void BM_CityStepsOfAQuarter(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> passes;
    for (auto _ : state) {
        state.PauseTiming();
        BuildWorld();
        state.ResumeTiming();
        const Clock::time_point start = Clock::now();
        RunCitySteps();
        // The duration is worked out before push_back runs, so growth of the vector is not in the
        // recorded pass, though it does count in the library's own time.
        passes.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    ResetGameData();
    // With no passes, middle would equal end() and could not be read.
    if (passes.empty()) return;
    const auto middle = passes.begin() + static_cast<std::ptrdiff_t>(passes.size() / 2);
    // Only the middle element is put in place, the rest stay unsorted, so the worst needs its own
    // search. With 30 passes the median is the 16th smallest, the upper of the two middle ones.
    std::nth_element(passes.begin(), middle, passes.end());
    const double worst = *std::max_element(passes.begin(), passes.end());
    state.counters["quarter_median_us"] = *middle;
    state.counters["quarter_worst_us"] = worst;
    // A share of 1.0 fills the whole frame; a median of 3300 us gives 0.1.
    state.counters["median_per_frame"] = *middle / kFrameUs;
    state.counters["worst_per_frame"] = worst / kFrameUs;
}

// The fixed count gives the median and the worst the same 30 samples in every run, instead of a
// number the library picks.
BENCHMARK(BM_CityStepsOfAQuarter)->Iterations(30)->Unit(benchmark::kMicrosecond);

}  // namespace city_quarter_bench
