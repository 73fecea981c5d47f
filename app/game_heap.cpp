#include "app/game_heap.h"

CWorkArena& GetGameHeap() {
    static CWorkArena heap;
    return heap;
}

void* GameHeapAlloc(std::size_t alignment, std::size_t size) { return GetGameHeap().ArenaAllocAligned(alignment, size); }

void GameHeapFree(void* address) { GetGameHeap().ArenaFree(address); }

void SafeDelete(void* address) {
    if (address != nullptr) GameHeapFree(address);
}
