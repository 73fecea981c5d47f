// The map's route queries on the full-size map (460 target nodes, 2000 road points): 10,000 day
// queries between random node pairs, each against one FindNodePath over the same pair (the
// counter query_vs_search is a query's time over a search's), and the route queries of the
// busiest hour of the computer forces' play, timed together against the frame's 2 ms (the
// counter frame_share).
#include <benchmark/benchmark.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "bench/march/full_size_map.h"
#include "march/node_path.h"
#include "march/path_finder.h"
#include "march/road_graph.h"
#include "march/target_ref.h"
#include "stage/core/node_file.h"
#include "stage/routes/city_route_table.h"
#include "stage/routes/map_routes.h"

namespace {

constexpr int kQueries = 10000;
// The most route queries of one game hour in a driver run of 120 days on the demo game (key
// 15470): 165, every one of them a day query without bound from the computer forces' walk, and
// every one found (hour 5 of every sixth day); an hour of that run asks 1.4 on the mean.
constexpr int kBusiestHourQueries = 165;
constexpr double kFrameBudgetSeconds = 0.002;

std::vector<std::pair<int, int>> RandomPairs(int count) {
    std::vector<std::pair<int, int>> pairs;
    std::uint32_t seed = 777;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % 460);
    };
    for (int i = 0; i < count; ++i) pairs.emplace_back(next(), next());
    return pairs;
}

bool LoadFullSizeMap(benchmark::State& state) {
    if (!LoadNodeSource(FullSizeMapSource()) || GetNodeManager().GetTargetCount() != 460) {
        state.SkipWithError("cannot build the full-size map");
        return false;
    }
    return true;
}

void BM_RouteLengthQueriesFullSizeMap(benchmark::State& state) {
    if (!LoadFullSizeMap(state)) return;
    using Clock = std::chrono::steady_clock;
    const std::vector<std::pair<int, int>> pairs = RandomPairs(kQueries);
    Clock::duration queryTime{};
    Clock::duration searchTime{};
    std::int64_t days = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        for (const auto& [a, b] : pairs) days += GetRouteLengthBetweenNodes(a, b, INT_MAX);
        const Clock::time_point middle = Clock::now();
        std::int64_t searched = 0;
        for (const auto& [a, b] : pairs) {
            CNodePath path;
            searched += std::max(FindNodePath(&path, STargetRef::Node(GetNode(static_cast<std::uint32_t>(a))),
                                              STargetRef::Node(GetNode(static_cast<std::uint32_t>(b))), false, 0, nullptr,
                                              true, true),
                                 0);
        }
        const Clock::time_point end = Clock::now();
        queryTime += middle - start;
        searchTime += end - middle;
        benchmark::DoNotOptimize(searched);
    }
    benchmark::DoNotOptimize(days);
    const double runs = static_cast<double>(state.iterations());
    const double querySeconds = std::chrono::duration<double>(queryTime).count();
    const double searchSeconds = std::chrono::duration<double>(searchTime).count();
    state.counters["us_per_query"] = querySeconds / runs / kQueries * 1e6;
    state.counters["us_per_search"] = searchSeconds / runs / kQueries * 1e6;
    state.counters["query_vs_search"] = searchSeconds > 0 ? querySeconds / searchSeconds : 0.0;
    ReleaseStageNodeFile();
}

void BM_BusiestHourOfRouteQueries(benchmark::State& state) {
    if (!LoadFullSizeMap(state)) return;
    const std::vector<std::pair<int, int>> pairs = RandomPairs(kBusiestHourQueries);
    std::int64_t days = 0;
    using Clock = std::chrono::steady_clock;
    Clock::duration hourTime{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        for (const auto& [a, b] : pairs) days += GetRouteLengthBetweenNodes(a, b, INT_MAX);
        hourTime += Clock::now() - start;
    }
    benchmark::DoNotOptimize(days);
    const double seconds = std::chrono::duration<double>(hourTime).count() / static_cast<double>(state.iterations());
    state.counters["queries"] = kBusiestHourQueries;
    state.counters["ms_per_hour"] = seconds * 1e3;
    state.counters["frame_share"] = seconds / kFrameBudgetSeconds;
    ReleaseStageNodeFile();
}

// The same hour asked as the walk asks it, between cities: the first time every pair is searched,
// and in a later hour the kept days answer (counters cold_ms and kept_ms, each against the frame).
void BM_BusiestHourOfCityRouteQueries(benchmark::State& state) {
    if (!LoadFullSizeMap(state)) return;
    std::vector<std::pair<int, int>> pairs = RandomPairs(kBusiestHourQueries);
    for (auto& [a, b] : pairs) {
        a %= 60;
        b %= 60;
    }
    std::int64_t days = 0;
    using Clock = std::chrono::steady_clock;
    Clock::duration cold{};
    Clock::duration kept{};
    for (auto _ : state) {
        ForgetCityRouteDays();
        const Clock::time_point start = Clock::now();
        for (const auto& [a, b] : pairs) days += GetRouteLengthBetweenCities(a, b);
        const Clock::time_point middle = Clock::now();
        for (const auto& [a, b] : pairs) days += GetRouteLengthBetweenCities(a, b);
        const Clock::time_point end = Clock::now();
        cold += middle - start;
        kept += end - middle;
    }
    benchmark::DoNotOptimize(days);
    const double runs = static_cast<double>(state.iterations());
    const double coldSeconds = std::chrono::duration<double>(cold).count() / runs;
    const double keptSeconds = std::chrono::duration<double>(kept).count() / runs;
    state.counters["cold_ms"] = coldSeconds * 1e3;
    state.counters["kept_ms"] = keptSeconds * 1e3;
    state.counters["cold_frame_share"] = coldSeconds / kFrameBudgetSeconds;
    state.counters["kept_frame_share"] = keptSeconds / kFrameBudgetSeconds;
    ForgetCityRouteDays();
    ReleaseStageNodeFile();
}

BENCHMARK(BM_RouteLengthQueriesFullSizeMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusiestHourOfRouteQueries)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusiestHourOfCityRouteQueries)->Unit(benchmark::kMillisecond);

}  // namespace
