/*
 * Lays one heap over a single arena block and carves two bump areas from it, with heapBase_
 * telling Init and ReleaseHeap whether the block is held, so that either can be repeated.
 */
#include "stage/core/stage_allocator.h"

#include "app/game_heap.h"
#include "app/work_arena.h"

namespace {

CStageAllocator* g_stageAllocator = nullptr;

void CarveScratch(vhgl::CMemoryAllocator& heap, SStageScratch& scratch, std::uint32_t size) {
    scratch.base = static_cast<std::uint8_t*>(heap.Alloc(static_cast<std::int32_t>(size), kStageTag));
    scratch.used = 0;
    scratch.capacity = scratch.base != nullptr ? size : 0;
}

}  // namespace

void* SStageScratch::Take(std::uint32_t n) {
    // Comparing with the remainder keeps used + n from wrapping: with 1048000 of 1048576 bytes
    // used, 576 more fit and 577 do not.
    if (base == nullptr || n > capacity - used) return nullptr;
    void* p = base + used;
    used += n;
    return p;
}

CStageAllocator::CStageAllocator() { g_stageAllocator = this; }

CStageAllocator::~CStageAllocator() {
    if (g_stageAllocator == this) g_stageAllocator = nullptr;
    heap_.DetachHeap();
}

void CStageAllocator::Init() { Init(GetGameHeap()); }

void CStageAllocator::Init(CWorkArena& arena) {
    if (heapBase_ != nullptr) return;
    if (arena.FreeBytes() >= kArenaBlockSize) {
        heapBase_ = static_cast<std::uint8_t*>(arena.ArenaAllocAligned(16, kHeapSize));
    }
    if (heapBase_ == nullptr || !heap_.InitHeap(heapBase_, kHeapSize, 4, 4, 16)) {
        // The block goes back and heapBase_ returns to null, so a later Init can try again.
        if (heapBase_ != nullptr) arena.ArenaFree(heapBase_);
        heapBase_ = nullptr;
        scratchA = {};
        scratchB = {};
        return;
    }
    arena_ = &arena;
    CarveScratch(heap_, scratchA, kScratchASize);
    CarveScratch(heap_, scratchB, kScratchBSize);
}

void CStageAllocator::ReleaseHeap() {
    if (heapBase_ == nullptr) return;
    // heap_ lies over the block, so it lets go before the arena takes the block back.
    heap_.DetachHeap();
    arena_->ArenaFree(heapBase_);
    heapBase_ = nullptr;
    arena_ = nullptr;
    scratchA = {};
    scratchB = {};
}

CStageAllocator* GetStageAllocator() { return g_stageAllocator; }
