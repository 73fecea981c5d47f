// The rank and city lists' sorts as shares of the 33 ms frame: the rank list sorted by its
// forces column (13), which walks the officers for every key, over 82 ranks held across 60
// forces of 1300 officers, once with each row's key worked out once per sort (the list's own
// sort) and once asking the column for both keys of every comparison (the reference); and the
// city list sorted by every one of its 66 columns over the 60 cities (worst and median).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "data/bushou.h"
#include "data/city.h"
#include "data/game.h"
#include "data/rank.h"
#include "lists/city_list.h"
#include "lists/rank_list.h"
#include "rules/list_sort.h"
#include "tests/rules/test_world.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr double kRlsFrameMicros = 33000.0;
constexpr int kRlsForces = 60;
constexpr int kRlsForcesColumn = 13;

// 60 forces, each with a corps and a city; 1300 officers spread over them, officer f ruling
// force f, officer n holding rank n mod 82.
void RlsBuildWorld(zorel::test::TestWorld& world) {
    for (int f = 0; f < kRlsForces; ++f) {
        world.AddForce(f);
        world.AddCorps(f, f);
        world.AddCity(f, f);
    }
    for (int id = 0; id < CBushou::kCount; ++id) world.AddServing(id, id % kRlsForces, id % kRlsForces).rankId = static_cast<std::uint8_t>(id % CRank::kCount);
    for (int f = 0; f < kRlsForces; ++f) world.MakeRuler(f, f);
    CGame& game = world.Game();
    game.officerList.Clear();
    for (int id = 0; id < CBushou::kCount; ++id) (void)game.officerList.Add(static_cast<std::uint16_t>(id));
    for (std::size_t n = 0; n < CRank::kCount; ++n) game.ranks[n].id = static_cast<std::uint8_t>(n);
    for (int c = 0; c < CCity::kCount; ++c) {
        CCity& city = game.cities[static_cast<std::size_t>(c)];
        city.kin = (c * 7919) % 100000;
        city.hyourou = (c * 104729) % 100000;
    }
}

double RlsMicrosSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

void BM_RankListSortByForces(benchmark::State& state) {
    zorel::test::TestWorld world;
    RlsBuildWorld(world);
    std::vector<CRank*> ranks;
    for (CRank& rank : world.Game().ranks) ranks.push_back(&rank);
    CIchiranRankList list;
    list.switchesLayers = false;
    list.Open();
    list.SetRows(ranks);
    list.SetMode(kIchiranModeView);
    list.SetTabs(0, false);
    CWindowLayerSet& layers = GetWindowLayers();
    double own = 0.0;
    double reference = 0.0;
    for (auto _ : state) {
        list.sortColumn = kRankListNoSort;
        list.visibleColumnIds[0] = kRlsForcesColumn;
        layers.activated = &list.columnButtons[0];
        auto start = std::chrono::steady_clock::now();
        list.SortByColumn();
        own = std::max(own, RlsMicrosSince(start));
        layers.activated = nullptr;
        std::vector<CRank*> copy = ranks;
        start = std::chrono::steady_clock::now();
        SRankListTraits::SetSortState(kRlsForcesColumn, 0, -1);
        SortRecordList(copy, CompareRankByColumn);
        reference = std::max(reference, RlsMicrosSince(start));
        benchmark::DoNotOptimize(copy.data());
    }
    state.counters["keyed_once_of_frame"] = own / kRlsFrameMicros;
    state.counters["per_compare_of_frame"] = reference / kRlsFrameMicros;
    list.Close();
}
BENCHMARK(BM_RankListSortByForces)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CityListSortEveryColumn(benchmark::State& state) {
    zorel::test::TestWorld world;
    RlsBuildWorld(world);
    std::vector<CCity*> cities;
    for (CCity& city : world.Game().cities) cities.push_back(&city);
    CIchiranCityList list;
    list.switchesLayers = false;
    list.mapPickEnabled = false;
    list.Open();
    list.SetRows(cities);
    list.SetMode(kIchiranModeSingle);
    list.SetTabs();
    CWindowLayerSet& layers = GetWindowLayers();
    std::vector<double> micros;
    for (auto _ : state) {
        micros.clear();
        for (int column = 0; column < kCityListNoSort; ++column) {
            list.sortColumn = kCityListNoSort;
            list.visibleColumnIds[0] = column;
            layers.activated = &list.columnButtons[0];
            const auto start = std::chrono::steady_clock::now();
            list.SortByColumn();
            micros.push_back(RlsMicrosSince(start));
            layers.activated = nullptr;
        }
        benchmark::DoNotOptimize(list.rows.data());
    }
    std::sort(micros.begin(), micros.end());
    state.counters["worst_of_frame"] = micros.back() / kRlsFrameMicros;
    state.counters["median_of_frame"] = micros[micros.size() / 2] / kRlsFrameMicros;
    list.Close();
}
BENCHMARK(BM_CityListSortEveryColumn)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
