// The fixed memory blocks of the run. They are reserved once at start and given back at the
// end; the game does not take memory from the system heap during play:
//   block 0, 120 MiB: the graphics library's system object and its default allocator;
//   block 1,   1 MiB: reserved and freed with the others;
//   block 2,  15 MiB: the block allocator for long-lived loaded data images (text tables, glyph
//                     pages, item pictures, the stage's streamed data);
//   block 3, 340 MiB: the game heap.
// Each block is address space whose pages are committed when first touched.
#pragma once

#include <array>
#include <cstddef>

namespace vhgl {
class CExclusiveSafeMemoryAllocator;
}

inline constexpr int kMemoryBlockCount = 4;
inline constexpr std::array<std::size_t, kMemoryBlockCount> kMemoryBlockSizes = {
    0x7800000, 0x100000, 0xF00000, 0x15400000};

struct MemoryBlocks {
    std::array<void*, kMemoryBlockCount> blocks{};
    // The size of block 3 as reserved (0 while it is missing).
    std::size_t lastSize = 0;

    // Reserves every block still missing, in the order 0, 1, 2, 3, and records block 3's size.
    // False when a block cannot be reserved (the blocks reserved so far are kept).
    [[nodiscard]] bool Reserve();
    // Gives back block 3, 2, 1, then 0, each when present, and clears the pointers.
    void Free();
    [[nodiscard]] bool IsComplete() const;
};

// The one record, empty until reserved.
[[nodiscard]] MemoryBlocks& GetMemoryBlocks();

// Reserves the blocks and lays the game heap over block 3 (its pages stay untouched). False when
// a block is missing; the game heap is then left without a region.
[[nodiscard]] bool ReserveMemoryBlocks();
// Takes the game heap off block 3 (anything still allocated there vanishes with it), then gives
// every block back.
void FreeMemoryBlocks();

// Builds the block allocator over block (the whole size, 16-byte alignment) with a critical
// section of its own from the graphics library's system object, its object allocated from the
// game heap; then gives the game heap a lock of the same kind when it has none. Needs the system
// object. True when the block allocator stands afterwards (a second call changes nothing); false,
// with nothing built, when the system object is missing or a step fails.
[[nodiscard]] bool InitBlockAllocators(void* block, std::size_t size = kMemoryBlockSizes[2]);
// Drops the game heap's lock, then empties and destroys the block allocator, gives its object
// back to the game heap and drops its critical section. Does nothing for what is not built.
void ReleaseBlockAllocators();

// The block allocator; null before InitBlockAllocators and after ReleaseBlockAllocators.
[[nodiscard]] vhgl::CExclusiveSafeMemoryAllocator* GetBlockAllocator();
