// The depth sort of one view: 2000 nodes of 4 primitives each (3 opaque, 1 translucent) over 8
// shaders, spread across the buckets, collected and sorted, then drawn through the headless
// device with shaders and models that only count. Reported against the 2 ms map budget, with the
// allocations seen inside the measured passes (heap and the sort's allocator), which must be 0.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "bench/support/frame_report.h"
#include "bench/support/headless_device_rig.h"
#include "engine/scene/depth_sort_buckets.h"
#include "tests/engine/depth_sort_fixture.h"

namespace {

std::atomic<std::uint64_t> g_depthSortHeapTakes{0};

}  // namespace

// Every heap allocation of the program is counted, so that a pass can show it makes none. The
// replacement pair is malloc and free, which the compiler cannot see across.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t bytes) {
    g_depthSortHeapTakes.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(bytes == 0 ? 1 : bytes)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr std::uint32_t kDepthSortBenchNodes = 2000;
constexpr std::uint32_t kDepthSortBenchPrimitives = 4;

// The view's 2000 sets, with keys and buckets spread as a scene's would be.
struct DepthSortView {
    explicit DepthSortView(zorel::test::DepthSortRig& rig) {
        for (std::uint32_t i = 0; i < kDepthSortBenchNodes; ++i) {
            const auto k = static_cast<std::int16_t>(i % zorel::test::DepthSortRig::kShaders);
            std::vector<std::int16_t> opaque;
            for (std::uint32_t p = 0; p + 1 < kDepthSortBenchPrimitives; ++p) {
                opaque.push_back(static_cast<std::int16_t>((k + p) % zorel::test::DepthSortRig::kShaders));
            }
            sets.push_back(&rig.MakeSet("n", opaque, {k}, 0, false));
            buckets.push_back((i * 7919u) % vhgl::kSortBucketCount);
        }
    }
    std::vector<zorel::test::LoggingPrimset*> sets;
    std::vector<std::uint32_t> buckets;
};

bool CollectAndSort(vhgl::DepthSortBuckets& sort, zorel::test::DepthSortRig& rig, const DepthSortView& view) {
    rig.arena.Clear();
    if (!sort.Reset(rig.arena)) return false;
    for (std::uint32_t i = 0; i < kDepthSortBenchNodes; ++i) {
        (void)sort.AddNodeAt(*view.sets[i], 0, view.buckets[i], vhgl::kPassSplit, nullptr);
    }
    sort.Sort();
    return sort.Dropped() == 0;
}

std::uint64_t Allocations(const zorel::test::DepthSortRig& rig) {
    return g_depthSortHeapTakes.load(std::memory_order_relaxed) + rig.allocator.allocations;
}

enum class DepthSortStep { Sort, Draw };

void RunDepthSortBench(benchmark::State& state, DepthSortStep step) {
    zorel::bench::HeadlessDeviceRig device(8u << 20);
    zorel::test::DepthSortRig rig(kDepthSortBenchNodes * sizeof(vhgl::DrawNode) + 4096);
    vhgl::DepthSortBuckets sort;
    if (device.Device() == nullptr || rig.scene == nullptr ||
        !sort.Init(&rig.allocator, kDepthSortBenchNodes * kDepthSortBenchPrimitives, kDepthSortBenchNodes)) {
        state.SkipWithError("no headless device or sort buffer");
        return;
    }
    rig.scene->device = device.Device();
    for (zorel::test::LoggingShader& shader : rig.shaders) shader.log = nullptr;
    const DepthSortView view(rig);
    std::vector<double> passes;
    passes.reserve(1 << 16);
    std::uint64_t allocations = 0;
    bool whole = CollectAndSort(sort, rig, view);
    for (auto _ : state) {
        if (step == DepthSortStep::Draw) {
            const std::uint64_t before = Allocations(rig);
            const auto start = std::chrono::steady_clock::now();
            sort.Draw(rig.context);
            const auto end = std::chrono::steady_clock::now();
            allocations += Allocations(rig) - before;
            passes.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        } else {
            const std::uint64_t before = Allocations(rig);
            const auto start = std::chrono::steady_clock::now();
            whole = CollectAndSort(sort, rig, view) && whole;
            const auto end = std::chrono::steady_clock::now();
            allocations += Allocations(rig) - before;
            passes.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        }
        benchmark::DoNotOptimize(sort.OpaqueRun());
    }
    if (!whole) state.SkipWithError("a node was dropped");
    state.counters["pairs"] = sort.OpaqueTotal() + sort.TranslucentTotal();
    state.counters["allocations_in_frame"] = static_cast<double>(allocations);
    (void)bench::ReportPasses(state, passes, "map_budget", bench::kReportMapBudgetMs);
    rig.scene->device = nullptr;
}

void BM_DepthSortCollectAndSort(benchmark::State& state) { RunDepthSortBench(state, DepthSortStep::Sort); }
void BM_DepthSortDraw(benchmark::State& state) { RunDepthSortBench(state, DepthSortStep::Draw); }

BENCHMARK(BM_DepthSortCollectAndSort)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DepthSortDraw)->Unit(benchmark::kMicrosecond);

}  // namespace
