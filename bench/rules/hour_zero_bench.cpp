// One hour 0 of a full-size world: 1300 serving officers in 60 cities of ten forces, all 3160
// mission letters in use (the kinds with daily checks, in turn) and 1000 scheduled actions, each
// led by the holder of a city-work letter. The hour runs the day's processing (the letters'
// checks, the actions' pass and due dispatch, the bond roll and the help marks) and the rest of
// the hour-0 handler. Each iteration builds the world anew; the median and the worst hour are
// reported with their share of a 33 ms frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/hour_handlers.h"
#include "data/game.h"
#include "rules/city_lists.h"

namespace hour_zero_bench {

constexpr int kForces = 10;
constexpr int kCities = 60;
constexpr int kActions = 1000;
constexpr int kDay = 7;  // no month begins
constexpr double kFrameUs = 33000.0;
constexpr std::array<int, 17> kLetterKinds = {0, 1, 2, 11, 12, 21, 22, 23, 25, 30, 31, 32, 33, 34, 35, 0, 1};
// The action kind that carries each city-work letter kind out.
int WorkOf(int letterKind) { return letterKind == 11 ? 4 : letterKind == 12 ? 3 : letterKind; }

void BuildWorld() {
    ResetGameData();
    CGame& game = GetGameData();
    game.state.dayCount = kDay;
    for (int f = 0; f < kForces; ++f) {
        CForce& force = game.forces[static_cast<std::size_t>(f)];
        force.id = static_cast<std::uint8_t>(f);
        force.colorId = static_cast<std::uint8_t>(f);
        force.rulerId = static_cast<std::uint16_t>(f);
        CGundan& corps = game.gundans[static_cast<std::size_t>(f)];
        corps.id = static_cast<std::uint8_t>(f);
        corps.forceId = static_cast<std::uint8_t>(f);
        corps.leaderId = static_cast<std::uint16_t>(f);
    }
    for (int c = 0; c < kCities; ++c) {
        CCity& city = game.cities[static_cast<std::size_t>(c)];
        city.id = static_cast<std::uint8_t>(c);
        city.gundanId = static_cast<std::uint8_t>(c % kForces);
        city.hanei = 1;
        city.shougyou = 500;
        city.nougyou = 500;
        city.bunka = 500;
        city.minshin = 500;
        city.kin = 3000;
        city.hyourou = 10000;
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
        officer.baseAbility.fill(50);
        officer.ability.fill(50);
        const int city = n % kCities;
        officer.cityId = static_cast<std::uint8_t>(city);
        officer.presentCityId = static_cast<std::uint8_t>(city);
        officer.locationKind = 0;
        officer.gundanId = game.cities[static_cast<std::size_t>(city)].gundanId;
        officer.kizunaPartnerId.fill(-1);
        officer.kizunaId.fill(0xFF);
        officer.missionValue = {-1, 0, -1, 0, 0, 0, 0, 0};
    }
    game.player.bushouId = 100;
    for (int l = 0; l < CNinmujou::kCount; ++l) {
        CNinmujou& letter = game.ninmujous[static_cast<std::size_t>(l)];
        letter.id = static_cast<std::uint16_t>(l);
        letter.Clear();
        // The first 1000 letters are city works carried out by the actions below.
        const int kind = l < kActions ? kLetterKinds[static_cast<std::size_t>(l % 5)] : kLetterKinds[static_cast<std::size_t>(l % 17)];
        const int holder = l % CBushou::kCount;
        letter.letterKind = static_cast<std::uint8_t>(kind);
        letter.bushouId.fill(-1);
        letter.bushouId[0] = static_cast<std::int16_t>(holder);
        letter.letterWordB = static_cast<std::int16_t>(holder % kForces);
        letter.goalWord[0] = 1000;
        const int city = holder % kCities;
        letter.targetWord = {static_cast<std::int16_t>(kind >= 30 ? (city + 1) % kForces : kind >= 21 ? (holder + 7) % 1300 : 0),
                             static_cast<std::int16_t>(city), 0, 10};
        if (l < CBushou::kCount) game.bushous[static_cast<std::size_t>(holder)].ninmujouId = static_cast<std::int16_t>(l);
    }
    for (int a = 0; a < kActions; ++a) {
        CBushouBehavior& action = game.bushouBehaviors[static_cast<std::size_t>(a)];
        action.id = static_cast<std::uint16_t>(a);
        action.Clear();
        action.kind = static_cast<std::uint8_t>(WorkOf(game.ninmujous[static_cast<std::size_t>(a)].letterKind));
        action.startDay = 0;
        action.dueDay = static_cast<std::uint16_t>(kDay + 20 + a % 10);
        action.bushouId[0] = static_cast<std::int16_t>(a);
        game.bushous[static_cast<std::size_t>(a)].behaviorId = static_cast<std::int16_t>(a);
    }
    RebuildAllCityLists();
}

void BM_HourZeroOfAFullWorld(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> hours;
    for (auto _ : state) {
        state.PauseTiming();
        BuildWorld();
        state.ResumeTiming();
        const Clock::time_point start = Clock::now();
        RunClockHour(0);
        hours.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    ResetGameData();
    if (hours.empty()) return;
    const auto middle = hours.begin() + static_cast<std::ptrdiff_t>(hours.size() / 2);
    std::nth_element(hours.begin(), middle, hours.end());
    const double worst = *std::max_element(hours.begin(), hours.end());
    state.counters["hour0_median_us"] = *middle;
    state.counters["hour0_worst_us"] = worst;
    state.counters["median_per_frame"] = *middle / kFrameUs;
    state.counters["worst_per_frame"] = worst / kFrameUs;
}

BENCHMARK(BM_HourZeroOfAFullWorld)->Iterations(30)->Unit(benchmark::kMicrosecond);

}  // namespace hour_zero_bench
