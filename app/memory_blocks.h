// The fixed memory blocks of the run. They are reserved once at start and given back at the
// end; the game does not take memory from the system heap during play:
//   block 0, 120 MiB: the graphics library's system object and its default allocator;
//   block 1,   1 MiB: reserved and freed with the others;
//   block 2,  15 MiB: the block allocator for long-lived loaded data images (text tables, glyph
//                     pages, item pictures, the stage's streamed data);
//   block 3, 340 MiB: the game heap.
// The four lie back to back, in this order, inside one reservation of address space whose pages
// are committed when first touched, so that any two addresses of the engine's allocators lie
// well within 2 GiB of each other (the effects keep 32-bit self-relative offsets between them).
#pragma once

#include <array>
#include <cstddef>

namespace vhgl {
class CExclusiveSafeMemoryAllocator;
}

inline constexpr int kMemoryBlockCount = 4;
inline constexpr std::array<std::size_t, kMemoryBlockCount> kMemoryBlockSizes = {
    0x7800000, 0x100000, 0xF00000, 0x15400000};

// Where each block starts inside the reservation, and the reservation's size.
inline constexpr std::array<std::size_t, kMemoryBlockCount> kMemoryBlockOffsets = {
    0, 0x7800000, 0x7900000, 0x8800000};
inline constexpr std::size_t kMemoryBlocksTotal = 0x8800000 + 0x15400000;

struct MemoryBlocks {
    std::array<void*, kMemoryBlockCount> blocks{};
    // The one reservation that holds the blocks (null while there is none).
    void* mapping = nullptr;
    // The size of block 3 as reserved (0 while it is missing).
    std::size_t lastSize = 0;

    // Makes the reservation when there is none, points every missing block at its place in it and
    // records block 3's size. False, with nothing reserved, when the reservation cannot be made.
    [[nodiscard]] bool Reserve();
    // Gives the reservation back as one and clears the pointers.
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
