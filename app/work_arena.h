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
// Beside the region, in pages of its own that are committed as they are touched, the arena keeps an
// index: the free blocks in address order, each with its size and the largest size in its
// subtree, so that the first fit is found without walking the headers; and one bit per 16 bytes
// marking the header of every block in use, so that a free finds its block without a walk and
// never trusts bytes inside a payload. The index changes no placement: blocks go exactly where
// the walk over the headers would put them.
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
    // above kMaxRegionSize, or when the system gives no address space for the index.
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
    // Walks the whole list and checks every invariant above, that the free blocks add up to the
    // free bytes, and that the index holds exactly the free blocks with their sizes and marks
    // exactly the blocks in use. True for an arena without a region.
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

    // A free block in the index: a node of a tree ordered by offset whose shape follows a fixed
    // hash of the node's number, so that it stays balanced whatever the order of the blocks.
    struct FreeNode {
        std::uint32_t offset;
        std::uint32_t size;
        std::uint32_t largest;  // the largest size in this node's subtree
        std::uint32_t left;     // node numbers; 0 is "none"
        std::uint32_t right;
    };

    [[nodiscard]] bool MapIndex();
    void UnmapIndex();
    [[nodiscard]] std::uint32_t NewNode(std::uint32_t offset, std::uint32_t size);
    void Refresh(std::uint32_t node);
    [[nodiscard]] std::uint32_t MergeTrees(std::uint32_t low, std::uint32_t high);
    void IndexInsert(std::uint32_t offset, std::uint32_t size);
    [[nodiscard]] std::uint32_t InsertIn(std::uint32_t tree, std::uint32_t node);
    // Takes the free block at offset out; its size.
    std::uint32_t IndexErase(std::uint32_t offset);
    [[nodiscard]] std::uint32_t EraseIn(std::uint32_t tree, std::uint32_t offset, std::uint32_t* size);
    // Moves the free block at offset to newOffset and changes its size by change; its new size.
    // No other free block may lie between the two offsets.
    std::uint32_t IndexMove(std::uint32_t offset, std::uint32_t newOffset, std::int64_t change);
    std::uint32_t MoveIn(std::uint32_t tree, std::uint32_t offset, std::uint32_t newOffset, std::int64_t change);
    // The node of the lowest-addressed free block at or above from that is larger than need; 0 if
    // none.
    [[nodiscard]] std::uint32_t IndexFirstFit(std::uint32_t from, std::uint64_t need) const;
    [[nodiscard]] std::uint32_t FirstFitIn(std::uint32_t tree, std::uint32_t from, std::uint64_t need) const;
    [[nodiscard]] std::uint32_t IndexSizeOf(std::uint32_t offset) const;
    [[nodiscard]] bool InUse(std::uint32_t offset) const;
    void MarkInUse(std::uint32_t offset, bool inUse);
    // The header of the block in use that handed out target, found through the marks.
    [[nodiscard]] std::uint32_t LiveBlockOf(std::uint32_t target) const;

    std::atomic<vhgl::CDX9CriticalSection*> lock_{nullptr};
    std::uint8_t* base_ = nullptr;
    std::size_t size_ = 0;
    std::uint32_t rover_ = kNoBlock;
    std::uint32_t last_ = kNoBlock;
    std::size_t freeBytes_ = 0;

    void* index_ = nullptr;
    std::size_t indexBytes_ = 0;
    FreeNode* nodes_ = nullptr;       // node 0 stands for the empty tree (largest 0)
    std::uint64_t* inUse_ = nullptr;  // bit k: a block in use has its header at offset 16 k
    std::uint32_t nodeCapacity_ = 0;
    std::uint32_t nodeTop_ = 1;       // nodes below this have been handed out at least once
    std::uint32_t spareNode_ = 0;     // a chain of nodes given back, linked through left
    std::uint32_t root_ = 0;
    std::uint32_t freeCount_ = 0;
};
