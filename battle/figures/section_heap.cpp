/*
 * Takes a block from the work arena, runs an allocator over it and hands both back together. The
 * arena pointer is recorded once both steps succeed, so Release always returns the block to the
 * arena that gave it.
 */
#include "battle/figures/section_heap.h"

#include "app/work_arena.h"

bool CFigureSectionHeap::Create(CWorkArena& arena, std::size_t bytes) {
    if (block_ != nullptr) return true;
    block_ = arena.ArenaAllocAligned(16, bytes + kBlockSlack);
    if (block_ == nullptr) return false;
    // The heap gets only the requested bytes; the slack stays outside it, though Holds counts it
    // as part of the block.
    if (!heap_.InitHeap(block_, bytes, 4, 4, 16)) {
        arena.ArenaFree(block_);
        block_ = nullptr;
        return false;
    }
    arena_ = &arena;
    bytes_ = bytes;
    return true;
}

void CFigureSectionHeap::Release() {
    if (block_ == nullptr) return;
    heap_.DetachHeap();
    arena_->ArenaFree(block_);
    block_ = nullptr;
    arena_ = nullptr;
    bytes_ = 0;
}

bool CFigureSectionHeap::Holds(const void* address) const {
    const auto* at = static_cast<const std::uint8_t*>(address);
    const auto* base = static_cast<const std::uint8_t*>(block_);
    return block_ != nullptr && at >= base && at < base + bytes_ + kBlockSlack;
}
