// The availability checks of the command drivers for a ruler of 30 cities and 300 officers, as
// the sub-command menus ask them when they build their buttons: one iteration is one full set
// (the menus' budget is 2 ms a set). Only the last city has room, and its officers are away on
// letters, so each check walks all 30 cities and ends with no officer to employ.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>

#include "command/command_frame.h"
#include "command/development_commands.h"
#include "command/training_commands.h"
#include "data/game.h"

namespace {

constexpr int kRuler = 0;
constexpr std::size_t kCities = 30;
constexpr std::size_t kOfficers = 300;

void BuildLand() {
    CGame& game = GetGameData();
    CForce& force = game.forces[0];
    force.id = 0;
    force.rulerId = kRuler;
    CGundan& corps = game.gundans[0];
    corps.id = 0;
    corps.forceId = 0;
    corps.leaderId = kRuler;
    for (std::size_t c = 0; c < kCities; ++c) {
        CCity& city = game.cities[c];
        city.id = static_cast<std::uint8_t>(c);
        city.gundanId = 0;
        city.kin = 5000;
        const bool full = c + 1 < kCities;
        city.yariJukuren = city.kibaJukuren = city.yumiJukuren = full ? 3000 : 0;
        city.shougyou = city.nougyou = city.bunka = full ? 9999 : 0;
        city.minshin = full ? 5000 : 0;
        city.taishuId = kRuler;
        for (auto& list : city.officerLists) list.Clear();
    }
    for (std::size_t n = 0; n < kOfficers; ++n) {
        CBushou& officer = game.bushous[n];
        officer.id = static_cast<std::uint16_t>(n);
        officer.kind = 0;
        officer.state = 3;
        officer.post = n == kRuler ? 0 : 12;
        officer.gundanId = 0;
        officer.cityId = static_cast<std::uint8_t>(n % kCities);
        officer.SetPresentCityId(static_cast<int>(n % kCities));
        officer.locationKind = 1;
        officer.ninmujouId = n == kRuler ? -1 : static_cast<std::int16_t>(CNinmujou::kFreeBlockStart + n);
        (void)game.cities[n % kCities].officerLists[CCity::kServingOfficers].Add(officer.id);
    }
}

void BM_CanExecuteFullSet(benchmark::State& state) {
    BuildLand();
    char reason[kCommandReasonSize];
    int available = 0;
    for (auto _ : state) {
        available = 0;
        available += CCmdShougyouExec::CanExecute(kRuler, reason) ? 1 : 0;
        available += CCmdNougyouExec::CanExecute(kRuler, reason) ? 1 : 0;
        available += CCmdBunkaExec::CanExecute(kRuler, reason) ? 1 : 0;
        available += CCmdMinshinExec::CanExecute(kRuler, reason) ? 1 : 0;
        available += CCmdKunrenExec::CanExecute(kRuler, reason) ? 1 : 0;
        benchmark::DoNotOptimize(reason);
    }
    state.counters["available"] = available;
}
BENCHMARK(BM_CanExecuteFullSet)->Unit(benchmark::kMicrosecond);

}  // namespace
