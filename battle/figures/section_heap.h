// A heap of one of the figures' sections: a block of the work arena a little larger than the heap
// (its alignment slack), with an allocator over it. The section takes it at its load and gives it
// back at its release, with everything allocated in it. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/system/allocator.h"

class CWorkArena;

class CFigureSectionHeap {
public:
    // The bytes beyond the heap the section's block takes.
    static constexpr std::size_t kBlockSlack = 32;

    CFigureSectionHeap() = default;
    // Leaves the block alone: only Release gives it back (the sections release their heaps with
    // their own release, and an arena may be gone before a section left to the end of the
    // program).
    ~CFigureSectionHeap() = default;
    CFigureSectionHeap(const CFigureSectionHeap&) = delete;
    CFigureSectionHeap& operator=(const CFigureSectionHeap&) = delete;

    // The block of bytes + kBlockSlack from the arena and the allocator over bytes of it
    // (16-byte aligned); true at once when it has its block. False when the arena has no room.
    [[nodiscard]] bool Create(CWorkArena& arena, std::size_t bytes);
    // The allocator let go and the block back to its arena.
    void Release();
    [[nodiscard]] bool HasBlock() const { return block_ != nullptr; }
    // The allocator while the block is held; null otherwise.
    [[nodiscard]] vhgl::IMemoryAllocator* Allocator() { return block_ != nullptr ? &heap_ : nullptr; }
    // What is allocated in it (0 without the block).
    [[nodiscard]] std::int32_t UsedBlocks() const { return block_ != nullptr ? heap_.GetUsedBlockCount() : 0; }
    [[nodiscard]] std::int32_t UsedBytes() const { return block_ != nullptr ? heap_.GetUsedSize() : 0; }
    [[nodiscard]] std::int32_t PeakBytes() const { return block_ != nullptr ? heap_.GetPeakSize() : 0; }
    // Whether an address lies in the heap's block.
    [[nodiscard]] bool Holds(const void* address) const;

private:
    void* block_ = nullptr;
    CWorkArena* arena_ = nullptr;
    std::size_t bytes_ = 0;
    vhgl::CMemoryAllocator heap_;
};
