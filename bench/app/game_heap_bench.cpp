// The game heap's allocate-free pair against malloc/free, over the request sizes the driver's run
// asks of the game heap (file images, tables, pages and a few small objects), weighted by how often
// each is asked. The heap is the real one: laid over its memory block, with the lock the running
// game gives it. Every step frees what a slot held (if anything) and puts a new block into it; the
// argument is the number of slots, so the number of blocks alive at once (the run keeps about a
// dozen; the larger counts show how the pair holds up as the heap fills and fragments). Both sides
// run the same precomputed sequence in the same iteration, after one untimed pass each.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "app/game_heap.h"
#include "app/memory_blocks.h"
#include "engine/system/system.h"

namespace {

constexpr std::size_t kPairs = 200'000;

// Request size and how many times the driver's 60-day run asked for it.
struct Request {
    std::uint32_t size;
    std::uint32_t weight;
};
constexpr Request kRunSizes[] = {
    {1, 1},        {80, 3},       {360, 1},      {1024, 2},     {4096, 2},      {13456, 1},
    {38624, 1},    {71199, 1},    {71211, 1},    {112876, 1},   {131526, 1},    {258064, 1},
    {262144, 2},   {638423, 3},   {3035200, 1},  {4193280, 3},  {4194304, 2},   {7103344, 1},
};

struct Step {
    std::uint32_t slot;
    std::uint32_t size;
};

std::vector<Step> MakeSequence(std::uint32_t slots) {
    std::vector<std::uint32_t> pool;
    for (const Request& r : kRunSizes) pool.insert(pool.end(), r.weight, r.size);
    std::mt19937 random(0x6A11u);
    std::vector<Step> steps(kPairs);
    for (Step& s : steps) {
        s.slot = static_cast<std::uint32_t>(random() % slots);
        s.size = pool[random() % pool.size()];
    }
    return steps;
}

// The game heap over its block with its lock, as the running game has it; all given back after.
class GameHeapWorld {
public:
    GameHeapWorld() = default;
    GameHeapWorld(const GameHeapWorld&) = delete;
    GameHeapWorld& operator=(const GameHeapWorld&) = delete;
    ~GameHeapWorld() {
        ReleaseBlockAllocators();
        if (system_ != nullptr) system_->Release();
        FreeMemoryBlocks();
    }
    bool Build() {
        if (!ReserveMemoryBlocks()) return false;
        vhgl::S_SYSTEM_PARAMS params;
        params.fileSystem = {{0, 0, 0, 0, 0, 0}};
        system_ = vhgl::CreateSystem(GetMemoryBlocks().blocks[0], kMemoryBlockSizes[0], &params);
        return system_ != nullptr && InitBlockAllocators(GetMemoryBlocks().blocks[2]) && GetGameHeap().HasLock();
    }

private:
    vhgl::CDX9System* system_ = nullptr;
};

void BM_GameHeapVsMalloc(benchmark::State& state) {
    const auto slotCount = static_cast<std::uint32_t>(state.range(0));
    const std::vector<Step> steps = MakeSequence(slotCount);
    GameHeapWorld world;
    if (!world.Build()) {
        state.SkipWithError("the game heap could not be set up");
        return;
    }
    CWorkArena& heap = GetGameHeap();
    const std::size_t empty = heap.FreeBytes();
    std::vector<void*> slots(slotCount, nullptr);

    std::size_t failed = 0;
    auto runOurs = [&] {
        for (const Step& s : steps) {
            void*& slot = slots[s.slot];
            GameHeapFree(slot);
            slot = GameHeapAlloc(16, s.size);
            if (slot == nullptr) {
                ++failed;
            } else {
                *static_cast<volatile std::uint8_t*>(slot) = 1;
            }
        }
        for (void*& slot : slots) {
            GameHeapFree(slot);
            slot = nullptr;
        }
    };
    auto runTheirs = [&] {
        for (const Step& s : steps) {
            void*& slot = slots[s.slot];
            std::free(slot);
            slot = std::malloc(s.size);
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
    };
    // One untimed pass of each first: the pages either side touches for the first time are paid
    // once in a run, not with every pair.
    runOurs();
    runTheirs();

    using Clock = std::chrono::steady_clock;
    Clock::duration oursTime{};
    Clock::duration theirsTime{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        runOurs();
        const Clock::time_point middle = Clock::now();
        runTheirs();
        const Clock::time_point end = Clock::now();
        oursTime += middle - start;
        theirsTime += end - middle;
        if (failed != 0 || heap.FreeBytes() != empty) {
            state.SkipWithError("an allocation failed or the heap did not empty");
            return;
        }
    }
    const double oursSeconds = std::chrono::duration<double>(oursTime).count();
    const double theirsSeconds = std::chrono::duration<double>(theirsTime).count();
    const double pairs = static_cast<double>(kPairs) * static_cast<double>(state.iterations());
    state.counters["heap_vs_malloc"] = theirsSeconds > 0 ? oursSeconds / theirsSeconds : 0.0;
    state.counters["heap_ns_per_pair"] = oursSeconds * 1e9 / pairs;
    state.counters["malloc_ns_per_pair"] = theirsSeconds * 1e9 / pairs;
}

BENCHMARK(BM_GameHeapVsMalloc)->Arg(12)->Arg(48)->Arg(128)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
