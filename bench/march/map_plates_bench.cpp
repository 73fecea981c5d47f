// The map screen's plates per frame, headless: 1000 armies of 20 forces spread over the screen
// (as many with figures as the figure manager's 700 formations allow), every city, town and gate
// place standing in view, under a flat view of one pixel to 32 world units.
//   BM_MapPlatesUpdate: the plates' placement at zoom level 3 (places, army entries, stacks).
//   BM_MapPlatesSpread: the city labels' spreading at zoom level 5 over 60 labels heaped in one
//   corner, put back where they started before each frame.
// Each prints the median and the worst frame as ratios to the 33 ms frame and to the map's 2 ms
// of CPU a frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/march/map_plates_rig.h"

namespace {

using namespace map_plates_rig;

void MpReport(benchmark::State& state, std::vector<double> times) {
    if (times.empty()) return;
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    const double worst = times.back();
    state.counters["median_ms"] = median;
    state.counters["worst_ms"] = worst;
    state.counters["median_per_frame"] = median / kMpFrameMs;
    state.counters["worst_per_frame"] = worst / kMpFrameMs;
    state.counters["median_per_map_budget"] = median / kMpMapBudgetMs;
    state.counters["worst_per_map_budget"] = worst / kMpMapBudgetMs;
}

void BM_MapPlatesUpdate(benchmark::State& state) {
    MpRig rig;
    GetStage().cameraCtrl.distance = GetZoomLevelDistance(3);
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    std::vector<double> times;
    times.reserve(kMpFrames);
    for (auto _ : state) {
        const auto a = MpClock::now();
        screen.UpdateOnMapInfoWins();
        const auto b = MpClock::now();
        const double seconds = std::chrono::duration<double>(b - a).count();
        state.SetIterationTime(seconds);
        times.push_back(seconds * 1000.0);
    }
    state.counters["armies"] = kMpArmies;
    state.counters["formations"] = GetGunzeiManager().FormationCount();
    state.counters["army_plates"] = screen.m_ShownGunzeiCount;
    state.counters["place_plates"] = screen.m_ShownCityCount + screen.m_ShownTownCount + screen.m_ShownGateCount;
    MpReport(state, std::move(times));
}
BENCHMARK(BM_MapPlatesUpdate)->Unit(benchmark::kMillisecond)->Iterations(kMpFrames)->UseManualTime();

void BM_MapPlatesSpread(benchmark::State& state) {
    MpRig rig;
    GetStage().cameraCtrl.distance = GetZoomLevelDistance(5);
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    std::vector<COnMapCityInfoWinBase*> plates;
    for (auto& plate : screen.m_CityInfoWins) plates.push_back(&plate);
    std::vector<double> times;
    times.reserve(kMpFrames);
    int moves = 0;
    for (auto _ : state) {
        // Heaped in a corner, four to a spot.
        for (std::size_t i = 0; i < plates.size(); ++i) {
            plates[i]->x = 200 + static_cast<int>(i % 15) * 6;
            plates[i]->y = 300 + static_cast<int>(i / 15) * 5;
        }
        const auto a = MpClock::now();
        screen.SpreadCityLabels(plates.data(), static_cast<int>(plates.size()));
        const auto b = MpClock::now();
        const double seconds = std::chrono::duration<double>(b - a).count();
        state.SetIterationTime(seconds);
        times.push_back(seconds * 1000.0);
        moves = GetLastSpreadMoveCount();
    }
    state.counters["labels"] = static_cast<double>(plates.size());
    state.counters["moves"] = moves;
    MpReport(state, std::move(times));
}
BENCHMARK(BM_MapPlatesSpread)->Unit(benchmark::kMillisecond)->Iterations(kMpFrames)->UseManualTime();

}  // namespace
