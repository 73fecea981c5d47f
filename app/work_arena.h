// The work arena: a first-fit heap over one caller region, with a 16-byte header at the start of
// every block, used or free. The game heap is one of these over the largest memory block.
//
// Block header, four 32-bit words (kept as offsets from the region's base, so a header stays 16
// bytes on a 64-bit build; kNoBlock stands for "none"):
//   1. offset of the previous header (kNoBlock for the first);
//   2. offset of the next header (kNoBlock for the last);
//   3. offset of the address handed out while the block is in use; 0 while it is free (a payload
//      never starts at offset 0, which is the first header);
//   4. block size: the distance from this header to the next one, header included.
//
// The headers form one list in address order; after a free no two free blocks are neighbours;
// the first header starts at the base with size (region size - 16), so the list always ends 16
// bytes before the end of the region, and the highest header ("last") is always the free
// remainder at the top.
//
// Sanitizer builds (ZOREL_SANITIZE) keep every byte of the region poisoned except the payloads
// handed out, exactly as long as they were asked for, so overruns, reads of headers and uses
// after free inside the arena are caught like those of the run time's own heap.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace vhgl {
class CDX9CriticalSection;
}

class CWorkArena {
public:
    static constexpr std::uint32_t kHeaderSize = 16;
    static constexpr std::uint32_t kNoBlock = 0xFFFFFFFFu;
    // The largest region the 32-bit header words can describe.
    static constexpr std::size_t kMaxRegionSize = 0xFFFFFFF0u;

    // No region: every allocation fails.
    CWorkArena() = default;
    // Drops the lock reference; the region is the caller's and is left alone.
    ~CWorkArena();
    CWorkArena(const CWorkArena&) = delete;
    CWorkArena& operator=(const CWorkArena&) = delete;

    // Lays the arena over [region, region + size): the region is filled with zeros (skipped when
    // the caller vouches that it already reads as zero, such as fresh pages from the system, so
    // they stay uncommitted until touched), one free block covers it, rover and last are that
    // block. A size that is not a multiple of 16 is rounded down. False, and no region
    // afterwards, for a region that is null or not 16-byte aligned, or a size below 32 bytes or
    // above kMaxRegionSize.
    [[nodiscard]] bool Init(void* region, std::size_t size, bool regionIsZero = false);
    // Forgets the region (its contents are left as they are); later allocations return null.
    void Detach();
    [[nodiscard]] bool HasRegion() const { return base_ != nullptr; }

    // The lock: the arena takes over the caller's reference to a counted critical section, which
    // every later operation holds while it works. A second lock is refused (false; the caller
    // keeps its reference). DropLock releases the arena's reference and clears it. Both only
    // while no other thread uses the arena.
    [[nodiscard]] bool AdoptLock(vhgl::CDX9CriticalSection* lock);
    void DropLock();
    [[nodiscard]] bool HasLock() const { return lock_.load(std::memory_order_acquire) != nullptr; }

    // The splitter, for a caller that holds the lock: n counts the header and any alignment
    // slack and is a multiple of 16. Searches from the rover for the first free block larger
    // than n + 16, then once more from the base up to the rover; splits it and returns the offset
    // of its header (now in use, handing out header + 16), or kNoBlock when nothing fits.
    [[nodiscard]] std::uint32_t ArenaAlloc(std::uint32_t n);
    // A block for size bytes whose address is a multiple of alignment (a power of two), under the
    // lock. Null for size 0, an alignment that is not a power of two, or when nothing fits.
    [[nodiscard]] void* ArenaAllocAligned(std::size_t alignment, std::size_t size);
    // Frees a block handed out by this arena, merging it with free neighbours, under the lock.
    // Null, or an address that is not a live block of this arena, does nothing.
    void ArenaFree(void* address);

    // Inspection (tests and diagnostics); offsets are from the base.
    struct BlockView {
        std::uint32_t offset = 0;
        std::uint32_t previous = kNoBlock;
        std::uint32_t next = kNoBlock;
        std::uint32_t handedOut = 0;  // offset of the address handed out, 0 while free
        std::uint32_t size = 0;
        [[nodiscard]] bool IsFree() const { return handedOut == 0; }
    };
    // Reads the header at offset; false without a region or outside it.
    [[nodiscard]] bool InspectBlock(std::uint32_t offset, BlockView* view) const;
    // The header of the block in use that handed out address; kNoBlock when there is none.
    [[nodiscard]] std::uint32_t FindBlock(const void* address) const;
    // Walks the whole list and checks every invariant above, and that the free blocks add up to
    // the free bytes. True for an arena without a region.
    [[nodiscard]] bool CheckConsistency() const;

    // Base and size change only in Init and Detach; the others are read under the lock.
    [[nodiscard]] std::uint8_t* Base() const { return base_; }
    [[nodiscard]] std::size_t Size() const { return size_; }
    [[nodiscard]] std::uint32_t Rover() const;
    [[nodiscard]] std::uint32_t Last() const;
    // The sizes of all free blocks, headers included.
    [[nodiscard]] std::size_t FreeBytes() const;

private:
    class Guard;

    [[nodiscard]] std::uint32_t FirstFit(std::uint32_t from, std::uint32_t to, std::uint32_t n) const;

    std::atomic<vhgl::CDX9CriticalSection*> lock_{nullptr};
    std::uint8_t* base_ = nullptr;
    std::size_t size_ = 0;
    std::uint32_t rover_ = kNoBlock;
    std::uint32_t last_ = kNoBlock;
    std::size_t freeBytes_ = 0;
};
