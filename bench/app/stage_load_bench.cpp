// The stage's start over the full demo map: the static data of start-up (the road graph and the
// environment) and the land map's ground, against a plain loop that loads the same entries and
// sums their bytes. Both times are printed with their ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "app/data_archive.h"
#include "app/game_heap.h"
#include "bench/support/archive_world.h"
#include "stage/core/stage.h"

namespace stage_load_bench {

// The stage's heap, its terrain arena and the loads' buffers.
constexpr std::size_t kHeapRegion = std::size_t{256} << 20;
constexpr int kEnvironmentEntry = 314;
constexpr int kEntries[] = {kStageNodeEntry, kEnvironmentEntry, kStageGroundEntry};

std::uint64_t SumEntries() {
    std::uint64_t sum = 0;
    for (int entry : kEntries) {
        const std::uint32_t size = GetArchiveEntrySize(entry);
        auto* bytes = static_cast<const std::uint8_t*>(LoadArchiveEntry(entry, nullptr, 0, 0));
        if (bytes == nullptr) return 0;
        for (std::uint32_t i = 0; i < size; ++i) sum += bytes[i];
        GameHeapFree(const_cast<std::uint8_t*>(bytes));
    }
    return sum;
}

bool StartStage() {
    CStage::ResetForTests();
    if (!InitStage()) return false;
    CStage& stage = GetStage();
    stage.stageData.Allocate();
    return stage.LoadGround();
}

void BM_StageStartAgainstPlainRead(benchmark::State& state) {
    bench::ArchiveWorld world;
    std::string error;
    if (!world.BuildWithDemoArchive(kHeapRegion, &error)) {
        state.SkipWithError(("no demo archive: " + error).c_str());
        return;
    }
    if (!StartStage()) {
        state.SkipWithError("the stage does not start on the demo data");
        CStage::ResetForTests();
        return;
    }
    using Clock = std::chrono::steady_clock;
    double stageSeconds = 0.0;
    double plainSeconds = 0.0;
    for (auto _ : state) {
        const Clock::time_point a = Clock::now();
        const bool started = StartStage();
        const Clock::time_point b = Clock::now();
        benchmark::DoNotOptimize(SumEntries());
        const Clock::time_point c = Clock::now();
        if (!started) {
            state.SkipWithError("the stage does not start again");
            break;
        }
        stageSeconds += std::chrono::duration<double>(b - a).count();
        plainSeconds += std::chrono::duration<double>(c - b).count();
    }
    CStage::ResetForTests();
    const auto n = static_cast<double>(state.iterations());
    if (n > 0 && plainSeconds > 0.0) {
        state.counters["stage_ms"] = stageSeconds / n * 1000.0;
        state.counters["plain_ms"] = plainSeconds / n * 1000.0;
        state.counters["ratio"] = stageSeconds / plainSeconds;
    }
}
BENCHMARK(BM_StageStartAgainstPlainRead)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace stage_load_bench
