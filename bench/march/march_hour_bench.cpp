// The hourly march update with a thousand armies of ten forces marching on the full-size map,
// each launched at a random target node toward another. Every hour is timed on its own; the
// counters median_hour_vs_frame and worst_hour_vs_frame give the median and the worst hour over
// the 1/30 s frame an hour must fit in; first_hour_vs_frame the first hour, which plans every
// army's route. The threat of all 60 cities with the same armies marching is timed as well:
// threat_all_cities_vs_frame, the median of the passes over the frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "bench/march/full_size_map.h"
#include "data/city.h"
#include "data/game.h"
#include "engine/system/allocator.h"
#include "march/army_launch.h"
#include "march/army_tree.h"
#include "march/map_army_index.h"
#include "march/march_hour.h"
#include "march/march_save.h"
#include "march/road_graph.h"
#include "march/target_func.h"
#include "rules/city_threat.h"
#include "stage/core/node_file.h"
#include "tests/support/march_armies.h"

namespace march_hour_bench {

constexpr int kArmies = 1000;
constexpr int kForces = 10;
constexpr int kHours = 48;
constexpr double kFrameSeconds = 1.0 / 30.0;

// Forces 0-9 with a corps each, army n led by officer 100 + n with unit n.
void MakeArmies() {
    CGame& game = GetGameData();
    for (std::uint8_t f = 0; f < kForces; ++f) {
        game.forces[f].id = f;
        game.forces[f].rulerId = f;
        game.gundans[f].id = f;
        game.gundans[f].forceId = f;
    }
    game.heikas[0].id = 0;
    game.heikas[0].codeC = 100;
    std::uint32_t seed = 2024;
    auto next = [&](std::uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    const std::uint32_t targets = GetNodeManager().GetTargetCount();
    for (int n = 0; n < kArmies; ++n) {
        const auto army = static_cast<std::uint16_t>(n);
        CGunzei& record = zorel::test::FormMarchArmy(army, static_cast<std::uint16_t>(100 + n), army,
                                                     static_cast<std::uint8_t>(n % kForces));
        const std::uint32_t from = next(targets);
        std::uint32_t to = next(targets);
        if (to == from) to = (to + 1) % targets;
        (void)LaunchGunzeiAtNode(&record, GetNodeElementIndex(GetNode(from)), STargetRef::Node(GetNode(to)));
    }
}

// The 60 cities held by the ten forces, each army's goal its target node and its leader a home
// city, so that the armies are the computer's and bound for the cities round their goals.
void MakeCitiesAndGoals() {
    CGame& game = GetGameData();
    for (std::uint8_t c = 0; c < 60; ++c) {
        game.cities[c].id = c;
        game.cities[c].gundanId = static_cast<std::uint8_t>(c % kForces);
        game.cities[c].heiJinkou = 20000;
    }
    for (int n = 0; n < kArmies; ++n) {
        CGunzei& record = game.gunzeis[static_cast<std::size_t>(n)];
        game.bushous[static_cast<std::size_t>(100 + n)].cityId = static_cast<std::uint8_t>(n % 60);
        if (const CGunzeiFunc* army = GetGunzeiFunc(static_cast<std::uint32_t>(n))) record.target = army->currentTarget;
    }
}

// The index and the tree over a heap of their own; false when they cannot be set up.
bool SetUpArmyIndex(std::vector<std::uint8_t>* block, vhgl::CMemoryAllocator* allocator) {
    return allocator->InitHeap(block->data(), static_cast<std::uint32_t>(block->size()), 4, 4, 16) &&
           GetGunzeiMapIndex().Init(allocator) && GetGunzeiTreeManager().Init(allocator);
}

void ReleaseArmyIndex(vhgl::CMemoryAllocator* allocator) {
    RebuildMarchState();
    ReleaseStageNodeFile();
    BindStagePlaces();
    zorel::test::ClearMarchRecords();
    GetGunzeiTreeManager().Release();
    GetGunzeiMapIndex().Release();
    allocator->DetachHeap();
}

void BM_MarchHourThousandArmies(benchmark::State& state) {
    std::vector<std::uint8_t> block(16u << 20);
    vhgl::CMemoryAllocator allocator;
    if (!SetUpArmyIndex(&block, &allocator)) {
        state.SkipWithError("cannot set up the army index");
        return;
    }
    std::vector<double> hours;
    double first = 0;
    int marching = 0;
    for (auto _ : state) {
        state.PauseTiming();
        GetGameData().Clear();
        zorel::test::ClearMarchRecords();
        RebuildMarchState();
        if (!LoadNodeSource(FullSizeMapSource())) {
            state.SkipWithError("cannot build the full-size map");
            break;
        }
        MakeArmies();
        marching = static_cast<int>(GunzeiInPlay().size());
        state.ResumeTiming();
        for (int h = 0; h < kHours; ++h) {
            const auto start = std::chrono::steady_clock::now();
            UpdateMapArmiesHourly();
            hours.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            if (h == 0) first = std::max(first, hours.back());
        }
    }
    ReleaseArmyIndex(&allocator);
    if (hours.empty()) return;
    std::sort(hours.begin(), hours.end());
    state.counters["armies"] = marching;
    state.counters["median_hour_vs_frame"] = hours[hours.size() / 2] / kFrameSeconds;
    state.counters["worst_hour_vs_frame"] = hours.back() / kFrameSeconds;
    state.counters["first_hour_vs_frame"] = first / kFrameSeconds;
}

BENCHMARK(BM_MarchHourThousandArmies)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CityThreatAllCities(benchmark::State& state) {
    std::vector<std::uint8_t> block(16u << 20);
    vhgl::CMemoryAllocator allocator;
    if (!SetUpArmyIndex(&block, &allocator)) {
        state.SkipWithError("cannot set up the army index");
        return;
    }
    GetGameData().Clear();
    zorel::test::ClearMarchRecords();
    RebuildMarchState();
    if (!LoadNodeSource(FullSizeMapSource())) {
        state.SkipWithError("cannot build the full-size map");
        ReleaseArmyIndex(&allocator);
        return;
    }
    MakeArmies();
    MakeCitiesAndGoals();
    for (int h = 0; h < 6; ++h) UpdateMapArmiesHourly();
    std::vector<double> passes;
    int threatened = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        threatened = 0;
        for (const CCity& city : GetGameData().cities) threatened += GetCityThreatLevel(&city, nullptr) > 0 ? 1 : 0;
        passes.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    ReleaseArmyIndex(&allocator);
    std::sort(passes.begin(), passes.end());
    state.counters["threatened_cities"] = threatened;
    state.counters["threat_all_cities_vs_frame"] = passes[passes.size() / 2] / kFrameSeconds;
}

BENCHMARK(BM_CityThreatAllCities)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace march_hour_bench
