/*
 * Routes the game's allocations and frees through one arena built on first use, and keeps the
 * largest requested size in an atomic beside it.
 */
#include "app/game_heap.h"

#include <atomic>

CWorkArena& GetGameHeap() {
    static CWorkArena heap;
    return heap;
}

namespace {

std::atomic<std::size_t>& LargestRequest() {
    static std::atomic<std::size_t> largest{0};
    return largest;
}

}  // namespace

void* GameHeapAlloc(std::size_t alignment, std::size_t size) {
    std::atomic<std::size_t>& largest = LargestRequest();
    std::size_t seen = largest.load(std::memory_order_relaxed);
    // A failed exchange reloads seen, so the loop ends once the stored size is at least this one:
    // with 64 stored, a request for 48 writes nothing.
    while (size > seen && !largest.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
    }
    return GetGameHeap().ArenaAllocAligned(alignment, size);
}

std::size_t GameHeapLargestRequest() { return LargestRequest().load(std::memory_order_relaxed); }

void ResetGameHeapLargestRequest() { LargestRequest().store(0, std::memory_order_relaxed); }

void GameHeapFree(void* address) { GetGameHeap().ArenaFree(address); }

void SafeDelete(void* address) {
    if (address != nullptr) GameHeapFree(address);
}
