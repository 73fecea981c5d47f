// The computer forces' hourly slice in a full-size world: 60 forces, one city each on the
// full-size map, twenty officers in every city, a three-day cycle of 72 hourly slices starting on
// the first day of April (so the redistribution handler has its day). Each slice is timed alone.
// Counters: the median and the worst slice in milliseconds, and each as a share of a 33 ms frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "bench/march/full_size_map.h"
#include "command/force_ai.h"
#include "data/game.h"
#include "rules/city_lists.h"
#include "rules/force_members.h"
#include "rules/gundan_rules.h"

namespace force_walk_bench {

// Times the computer forces' hourly work by replaying three game days on a world built afresh for
// each iteration. BuildWorld fills the shared game record, then the timed loop sets day and hour
// there and lets the force AI take one step per hour, after ordering the forces at hour 0. The
// AI's trace counts the handler steps, so a cycle that left work out is reported as an error
// instead of as a fast result.
constexpr int kColumns = 23;  // the full-size map's grid
constexpr int kOfficersPerCity = 20;
constexpr int kFirstOfApril = 90;
constexpr double kFrameMs = 33.0;

// Each city owns a block of twenty consecutive officer ids, so no two cities share one: city 3, k
// 4 gives 64. The k = 0 officer is the ruler.
int OfficerOf(int city, int k) { return city * kOfficersPerCity + k; }

void BuildWorld() {
    CGame& game = GetGameData();
    game.Clear();
    for (int c = 0; c < CCity::kCount; ++c) {
        CForce& force = game.forces[static_cast<std::size_t>(c)];
        force.id = static_cast<std::uint8_t>(c);
        CGundan& corps = game.gundans[static_cast<std::size_t>(c)];
        corps.id = static_cast<std::uint8_t>(c);
        corps.forceId = static_cast<std::uint8_t>(c);
        CCity& city = game.cities[static_cast<std::size_t>(c)];
        city.id = static_cast<std::uint8_t>(c);
        city.gundanId = static_cast<std::uint8_t>(c);
        // Troops and gold vary with different periods so the forces don't all face the same
        // choices: city 8 gets 10500 troops and 9000 gold, city 5 gets 12500 and none.
        city.heiJinkou = 10000 + 500 * (c % 7);
        city.kin = 3000 * (c % 5);
        city.hyourou = 20000;
        // 255 is no city's id, so slots that get no neighbour below stay recognisably empty.
        city.neighbourCityId.fill(255);
        LinkGridNeighbours(city, kColumns);
        for (int k = 0; k < kOfficersPerCity; ++k) {
            CBushou& b = game.bushous[static_cast<std::size_t>(OfficerOf(c, k))];
            b.ClearWithId(OfficerOf(c, k));
            b.state = 3;
            b.post = k == 0 ? 0 : 12;
            b.gundanId = city.gundanId;
            b.cityId = city.id;
            b.presentCityId = city.id;
            b.locationKind = 0;
            (void)city.officerLists[CCity::kServingOfficers].Add(b.id);
        }
        force.rulerId = static_cast<std::uint16_t>(OfficerOf(c, 0));
        corps.leaderId = force.rulerId;
    }
    // The derived lists come last, once every city, corps and force has its owner set.
    for (CForce& f : game.forces) RebuildForceGundanList(&f);
    for (CGundan& g : game.gundans)
        if (g.forceId < CForce::kCount) RebuildGundanCityList(&g);
    for (CCity& c : game.cities) RebuildCityRinsetsuList(&c);
}

void BM_ForceWalkHourlySlice(benchmark::State& state) {
    if (!LoadNodeSource(FullSizeMapSource())) {
        state.SkipWithError("the full-size map was refused");
        return;
    }
    using Clock = std::chrono::steady_clock;
    std::vector<double> slices;
    int steps = 0;
    for (auto _ : state) {
        // Building the world and resetting the AI stay out of the benchmark's own time.
        state.PauseTiming();
        BuildWorld();
        GetForceAi().Reset();
        GetForceAi().StartTrace();
        state.ResumeTiming();
        CGame& game = GetGameData();
        for (int day = kFirstOfApril; day < kFirstOfApril + 3; ++day) {
            for (int hour = 0; hour < 24; ++hour) {
                game.state.dayCount = static_cast<std::uint16_t>(day);
                game.state.hour = static_cast<std::uint8_t>(hour);
                const Clock::time_point start = Clock::now();
                // The ordering falls inside the timed slice, so the hour 0 slices carry its cost
                // too.
                if (hour == 0) GetForceAi().BuildForceOrder();
                GetForceAi().StepForces();
                // The clock is read before the vector can grow, so its reallocation is not
                // counted.
                slices.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            }
        }
        steps = static_cast<int>(GetForceAi().TakeTrace().size());
    }
    GetForceAi().StopTrace();
    if (steps != CForce::kCount * kForceAiHandlerCount) state.SkipWithError("the cycle did not walk every handler of 60 forces");
    std::sort(slices.begin(), slices.end());
    // The upper middle value: of 72 sorted slices, index 36.
    const double median = slices.empty() ? 0.0 : slices[slices.size() / 2];
    const double worst = slices.empty() ? 0.0 : slices.back();
    state.counters["slice_median_ms"] = median;
    state.counters["slice_worst_ms"] = worst;
    state.counters["median_vs_frame"] = median / kFrameMs;
    state.counters["worst_vs_frame"] = worst / kFrameMs;
    state.counters["steps_per_cycle"] = steps;
    GetGameData().Clear();
    GetForceAi().Reset();
}

BENCHMARK(BM_ForceWalkHourlySlice)->Unit(benchmark::kMillisecond);

}  // namespace force_walk_bench
