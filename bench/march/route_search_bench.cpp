// Route searches of the node path finder between target nodes, against a uniform-cost search
// with a binary heap written here over the same edges (the next targets and their route
// lengths, closed links left out): every city pair of the demo map, and random pairs on a
// generated map of full size (460 target nodes, 2000 road points). The lengths must agree; the
// counter finder_vs_heap is the finder's time over the heap search's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <queue>
#include <string>
#include <utility>
#include <vector>

#include "bench/march/full_size_map.h"
#include "march/path_finder.h"
#include "march/road_graph.h"
#include "march/route.h"
#include "platform/file.h"
#include "stage/core/node_file.h"
#include "tests/support/demo_folder.h"

namespace {

// The reference: uniform cost over the target nodes with a binary heap.
std::int64_t HeapSearch(const CNode* from, const CNode* to) {
    CNodeManager& graph = GetNodeManager();
    const std::uint32_t n = graph.GetTargetCount();
    // The vector is static so that its storage is kept from one search to the next. assign still
    // resets the entry of every target node, so no cost of an earlier pair leaks into this one.
    static std::vector<std::int64_t> best;
    best.assign(n, std::numeric_limits<std::int64_t>::max());
    using Entry = std::pair<std::int64_t, std::uint32_t>;
    // std::greater turns the queue into a min-heap. Pairs compare by cost first, and equal costs
    // leave in order of node index.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    const std::uint32_t start = graph.GetElementIndex(from);
    const std::uint32_t goal = graph.GetElementIndex(to);
    best[start] = 0;
    open.emplace(0, start);
    while (!open.empty()) {
        // The binding holds a copy of the top entry, so cost and i stay valid after the pop.
        const auto [cost, i] = open.top();
        open.pop();
        // The goal is tested when it leaves the heap, not when it is first reached: a dearer route
        // may reach it first, and with no negative lengths the first pop carries the least cost.
        if (i == goal) return cost;
        // Entries are not lowered in place. A node pushed at 50 and then at 30 is in the heap
        // twice; when the 50 comes out, best is already 30 and the entry is dropped.
        if (cost > best[i]) continue;
        const CTargetNode* node = graph.GetTargetNodeAt(i);
        for (unsigned d = 0; d < node->neighbourCount; ++d) {
            const CTargetNode* next = node->GetNextTarget(d);
            if (next == nullptr) continue;
            const CRouteData* link = node->GetRoute(next);
            if (link == nullptr || (link->Flags() & CRouteData::kClosed) != 0) continue;
            const std::uint32_t j = graph.GetElementIndex(next);
            // The factor 10 puts the sum on the scale of the finder's result, since RunPairs
            // compares the two for equality: a route length of 7 adds 70.
            const std::int64_t through = cost + 10 * static_cast<std::int64_t>(node->GetRouteLength(d));
            if (through < best[j]) {
                best[j] = through;
                open.emplace(through, j);
            }
        }
    }
    // The heap ran empty without the goal. RunPairs compares this value too, so the finder has to
    // answer -1 for an unreachable pair as well.
    return -1;
}

void RunPairs(benchmark::State& state, const std::vector<std::pair<std::uint32_t, std::uint32_t>>& pairs) {
    using Clock = std::chrono::steady_clock;
    Clock::duration finderTime{};
    Clock::duration heapTime{};
    CNodePathFinder& finder = ConstructNodePathFinder();
    CNodePath path;
    for (auto _ : state) {
        for (const auto& [a, b] : pairs) {
            const CNode* from = GetNode(a);
            const CNode* to = GetNode(b);
            // The node lookups are done before the clock starts. The middle reading both ends the
            // finder's time and begins the heap search's, and setting the options counts as the
            // finder's work.
            const Clock::time_point start = Clock::now();
            finder.SetOptions(kPathKeepTargets, nullptr, nullptr, 0);
            const std::int32_t ours = finder.FindPath(from, to, &path);
            const Clock::time_point middle = Clock::now();
            const std::int64_t theirs = HeapSearch(from, to);
            const Clock::time_point end = Clock::now();
            finderTime += middle - start;
            heapTime += end - middle;
            if (ours != theirs) {
                state.SkipWithError(("lengths differ between " + std::to_string(a) + " and " + std::to_string(b)).c_str());
                return;
            }
        }
    }
    path.Release();
    const double finderSeconds = std::chrono::duration<double>(finderTime).count();
    const double heapSeconds = std::chrono::duration<double>(heapTime).count();
    // A value below 1 means the finder is the faster of the two.
    state.counters["finder_vs_heap"] = heapSeconds > 0 ? finderSeconds / heapSeconds : 0.0;
    state.counters["searches"] = static_cast<double>(pairs.size());
}

void BM_RouteSearchDemoCityPairs(benchmark::State& state) {
    std::string source;
    if (!platform::ReadWholeFile(zorel::test::DemoFolder() + "/stage/node.txt", source) || !LoadNodeSource(source)) {
        state.SkipWithError("cannot load the demo node file");
        return;
    }
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
    // Both directions of a pair are searched, which makes 12 * 12 - 12 = 132 searches an
    // iteration.
    for (std::uint32_t a = 0; a < 12; ++a) {
        for (std::uint32_t b = 0; b < 12; ++b) {
            if (a != b) pairs.emplace_back(a, b);
        }
    }
    RunPairs(state, pairs);
    ReleaseStageNodeFile();
}

void BM_RouteSearchFullSizeMap(benchmark::State& state) {
    // The counts are checked because the generator below draws its indices from a fixed 460.
    if (!LoadNodeSource(FullSizeMapSource()) || GetNodeManager().GetTargetCount() != 460 || GetNodeManager().GetPointCount() != 2000) {
        state.SkipWithError("cannot build the full-size map");
        return;
    }
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
    std::uint32_t seed = 12345;
    // The fixed seed gives the same sequence on each run, with the product wrapping at 32 bits.
    // The shift drops the low bits, which repeat soonest in such a generator.
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % 460;
    };
    // Unlike the demo pairs, these may name one node twice; the heap search then returns 0 at its
    // first pop.
    for (int i = 0; i < 200; ++i) pairs.emplace_back(next(), next());
    RunPairs(state, pairs);
    // RunPairs returns here after a mismatch too, so the map is released either way.
    ReleaseStageNodeFile();
}

BENCHMARK(BM_RouteSearchDemoCityPairs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RouteSearchFullSizeMap)->Unit(benchmark::kMillisecond);

}  // namespace
