// The transfer order's availability as the personnel menu asks it every frame: the candidate is
// built and refreshed, which builds the map screen's transfer plan over the ruler's 30 cities and
// 300 officers. Counters: vs_development (its time over the development orders' full check, timed
// in the same loop) and frame_share (its time over a 1/60 s frame).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstdint>

#include "command/command_frame.h"
#include "command/development_commands.h"
#include "command/transfer_commands.h"
#include "data/game.h"

namespace {

// Times the transfer order's check against four development checks run straight after it on the
// same land. BuildPersonnelLand fills the shared game record once, before the loop, and the
// benchmark sums the two spans separately with its own clock. The time the library reports covers
// both spans, so the transfer's own cost is read from the counters.
constexpr int kPersonnelRuler = 0;
constexpr std::size_t kPersonnelCities = 30;
constexpr std::size_t kPersonnelOfficers = 300;

// The record isn't cleared as a whole: fields not set here keep their values. The lists are
// emptied before they are filled, so a second call, as when the library reruns the benchmark to
// settle its iteration count, adds no officer twice.
void BuildPersonnelLand() {
    CGame& game = GetGameData();
    CForce& force = game.forces[0];
    force.id = 0;
    force.rulerId = kPersonnelRuler;
    force.gundanList.Clear();
    (void)force.gundanList.Add(0);
    CGundan& corps = game.gundans[0];
    corps.id = 0;
    corps.forceId = 0;
    corps.leaderId = kPersonnelRuler;
    for (std::size_t c = 0; c < kPersonnelCities; ++c) {
        CCity& city = game.cities[c];
        city.id = static_cast<std::uint8_t>(c);
        city.gundanId = 0;
        city.taishuId = kPersonnelRuler;
        for (auto& list : city.officerLists) list.Clear();
    }
    for (std::size_t n = 0; n < kPersonnelOfficers; ++n) {
        CBushou& officer = game.bushous[n];
        officer.id = static_cast<std::uint16_t>(n);
        officer.kind = 0;
        officer.state = 3;
        officer.post = n == kPersonnelRuler ? 0 : 12;
        officer.gundanId = 0;
        // Officers are dealt round the cities, ten to each: officer 31 serves in city 1. The
        // ruler, officer 0, sits in city 0.
        officer.cityId = static_cast<std::uint8_t>(n % kPersonnelCities);
        officer.SetPresentCityId(static_cast<int>(n % kPersonnelCities));
        officer.locationKind = 1;
        (void)game.cities[n % kPersonnelCities].officerLists[CCity::kServingOfficers].Add(officer.id);
    }
}

void BM_TransferOrderCanExecute(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    BuildPersonnelLand();
    char reason[kCommandReasonSize];
    double transfer = 0.0;
    double development = 0.0;
    int available = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        available = CCmdIdouMeireiExec::CanExecute(kPersonnelRuler, reason) ? 1 : 0;
        // One reading ends the transfer span and starts the development span, so nothing falls
        // between them.
        const auto middle = Clock::now();
        (void)CCmdShougyouExec::CanExecute(kPersonnelRuler, reason);
        (void)CCmdNougyouExec::CanExecute(kPersonnelRuler, reason);
        (void)CCmdBunkaExec::CanExecute(kPersonnelRuler, reason);
        (void)CCmdMinshinExec::CanExecute(kPersonnelRuler, reason);
        const auto end = Clock::now();
        transfer += std::chrono::duration<double>(middle - start).count();
        development += std::chrono::duration<double>(end - middle).count();
        benchmark::DoNotOptimize(reason);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["available"] = available;
    // Both sums cover the same iterations, so their ratio needs no division by the count.
    state.counters["vs_development"] = development > 0.0 ? transfer / development : 0.0;
    // Mean seconds per call times 60 is the share of a 1/60 s frame: 0.5 ms gives 0.0005 * 60 =
    // 0.03, or 3%.
    state.counters["frame_share"] = n > 0.0 ? transfer / n * 60.0 : 0.0;
}
BENCHMARK(BM_TransferOrderCanExecute)->Unit(benchmark::kMicrosecond);

}  // namespace
