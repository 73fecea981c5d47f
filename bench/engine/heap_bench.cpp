// The library's heap against malloc/free: one million allocate/free pairs of mixed
// sizes over a 120 MiB heap, with a ring of live blocks so that the heap fragments and merges as
// it does in play. Both run the same precomputed sequence.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "engine/system/allocator.h"

namespace heap_bench {

// 120u << 20 is 125,829,120 bytes, a multiple of 64, as std::aligned_alloc expects of a size asked
// for with 64-byte alignment.
constexpr std::size_t kHeapBytes = 120u << 20;
constexpr std::size_t kPairs = 1'000'000;
// At most this many blocks live at once. With the size mix below a block averages about 2,380
// bytes, so a full ring holds near 9.3 MiB. That average keeps it inside the heap: 4096 blocks of
// the largest size would not fit.
constexpr std::size_t kLiveSlots = 4096;

struct Step {
    std::uint32_t slot;
    std::int32_t size;
};

// Mostly small objects, some medium, a few large; every step frees what a slot held (if
// anything) and allocates a new block into it.
std::vector<Step> MakeSequence() {
    // The fixed seed gives the same steps in every run, so results can be compared. Each step
    // draws three numbers in the order kind, size, slot; another order changes the whole sequence.
    std::mt19937 random(0x4EA9u);
    std::vector<Step> steps(kPairs);
    for (Step& s : steps) {
        const std::uint32_t kind = random() % 100;
        std::uint32_t size;
        // The ranges meet without overlap: 16 to 255 bytes for kinds 0 to 69, 256 to 4095 for 70
        // to 94, and 4096 to 65535 for 95 to 99.
        if (kind < 70) {
            size = 16 + random() % 240;
        } else if (kind < 95) {
            size = 256 + random() % 3840;
        } else {
            size = 4096 + random() % 61440;
        }
        s.slot = static_cast<std::uint32_t>(random() % kLiveSlots);
        s.size = static_cast<std::int32_t>(size);
    }
    return steps;
}

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};

void BM_HeapVsMalloc(benchmark::State& state) {
    const std::vector<Step> steps = MakeSequence();
    // Declared before the heap that is laid over it, so it is destroyed after the heap.
    std::unique_ptr<void, FreeDeleter> block(std::aligned_alloc(64, kHeapBytes));
    if (block == nullptr) {
        state.SkipWithError("no 120 MiB block");
        return;
    }
    std::memset(block.get(), 0, kHeapBytes);  // touch the pages before timing
    vhgl::CMemoryAllocator heap;
    if (!heap.InitHeap(block.get(), kHeapBytes, 4, 4, 16)) {
        state.SkipWithError("InitHeap refused the block");
        return;
    }
    std::vector<void*> slots(kLiveSlots, nullptr);
    constexpr vhgl::S_ALLOC_TAG kTag{44, 0};

    using Clock = std::chrono::steady_clock;
    Clock::duration oursTime{};
    Clock::duration theirsTime{};
    for (auto _ : state) {
        std::size_t failed = 0;
        const Clock::time_point start = Clock::now();
        for (const Step& s : steps) {
            void*& slot = slots[s.slot];
            // The slots start as null, so the first visit to a slot passes null to Free. A failed
            // allocation leaves null there as well, and the run goes on to the next step.
            heap.Free(slot);
            slot = heap.Alloc(s.size, kTag);
            if (slot == nullptr) {
                ++failed;
            } else {
                *static_cast<volatile std::uint8_t*>(slot) = 1;
            }
        }
        // Emptying the ring belongs to the timed part: it gives every allocation its free, which
        // makes the count exactly kPairs. It also resets the slots to null, so no pointer of this
        // heap reaches std::free in the second half.
        for (void*& slot : slots) {
            heap.Free(slot);
            slot = nullptr;
        }
        const Clock::time_point middle = Clock::now();
        for (const Step& s : steps) {
            void*& slot = slots[s.slot];
            std::free(slot);
            slot = std::malloc(static_cast<std::size_t>(s.size));
            if (slot == nullptr) {
                ++failed;
            } else {
                *static_cast<volatile std::uint8_t*>(slot) = 1;
            }
        }
        for (void*& slot : slots) {
            std::free(slot);
            slot = nullptr;
        }
        const Clock::time_point end = Clock::now();
        oursTime += middle - start;
        theirsTime += end - middle;
        // One count covers failures of both allocators. After the ring is emptied the heap must
        // report zero bytes and zero blocks, or the times are not reported.
        if (failed != 0 || heap.GetUsedSize() != 0 || heap.GetUsedBlockCount() != 0) {
            state.SkipWithError("an allocation failed or the heap did not empty");
            return;
        }
    }
    const double oursSeconds = std::chrono::duration<double>(oursTime).count();
    const double theirsSeconds = std::chrono::duration<double>(theirsTime).count();
    // Above 1 the heap is slower than malloc: 60 ms against 40 ms gives 1.5.
    state.counters["heap_vs_malloc"] = theirsSeconds > 0 ? oursSeconds / theirsSeconds : 0.0;
    state.counters["heap_ns_per_pair"] =
        oursSeconds * 1e9 / (static_cast<double>(kPairs) * static_cast<double>(state.iterations()));
    state.counters["malloc_ns_per_pair"] =
        theirsSeconds * 1e9 / (static_cast<double>(kPairs) * static_cast<double>(state.iterations()));
    state.counters["heap_peak_MiB"] = static_cast<double>(heap.GetPeakSize()) / (1 << 20);
}

BENCHMARK(BM_HeapVsMalloc)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace heap_bench
