/*
 * Carves a caller-supplied memory range into blocks and keeps its bookkeeping inside that range: a
 * table of free-list heads first, then blocks lying end to end, each behind a small header.
 * Offsets from base_ link the blocks both by physical position and, while free, by size class.
 * Allocation takes a free block off its list and splits it, and Free merges a block with its free
 * neighbours and lists the result. InitHeap must succeed before the heap serves requests. Two
 * wrapper classes run the same heap operations under a lock, one shared with the system allocator,
 * the other supplied by the owner.
 */
#include "engine/system/allocator.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <limits>

#include "engine/system/system.h"

namespace vhgl {
namespace {

// Header word indexes. A block is free when its payload field is not negative: a block in use
// holds at least one alignment unit, and a free block may have payload 0 (the gap before an
// aligned block can be exactly one header).
constexpr int kPrevious = 0;  // physically preceding block
constexpr int kPayload = 1;   // payload size, negated while in use
constexpr int kListPrev = 2;  // free: previous in the class list; in use: tag word 1
constexpr int kListNext = 3;  // free: next in the class list; in use: tag word 2

// Payload sizes are stored signed and negated while in use, so a heap within this limit keeps both
// signs of any payload representable.
constexpr std::int64_t kMaxHeapSize = std::numeric_limits<std::int32_t>::max();

// Zero and negative values are rejected before the bit test, which would otherwise accept 0.
bool IsPowerOfTwo(std::int64_t value) { return value > 0 && (value & (value - 1)) == 0; }

// The mask only works for a power-of-two alignment: 13 with alignment 8 gives (13 + 7) & ~7 = 16.
// The sum can wrap near the top of the address range, which Layout rules out before it calls this
// on an address.
std::uintptr_t AlignUp(std::uintptr_t value, std::uintptr_t alignment) {
    return (value + alignment - 1) & ~(alignment - 1);
}

// A request rounded up to the alignment; a size of 0 takes one unit. -1 for a negative size.
std::int64_t RoundedSize(std::int32_t size, std::int32_t alignment) {
    // A negative size maps to -1 so that the allocation calls can refuse it with one test.
    if (size < 0) return -1;
    if (size == 0) return alignment;
    const std::int64_t a = alignment;
    // The sum is made in 64 bits because a size near the 32-bit maximum would overflow once the
    // alignment is added. With alignment 16, a size of 20 becomes 35 & ~15 = 32.
    return (static_cast<std::int64_t>(size) + a - 1) & ~(a - 1);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// IMemoryAllocator

IMemoryAllocator::~IMemoryAllocator() = default;

// Clears only the bytes asked for, not the rounded payload. A size of 0 still yields a block of
// one alignment unit, whose contents are left as they were.
void* IMemoryAllocator::AllocZero(std::int32_t size, S_ALLOC_TAG tag) {
    void* pointer = Alloc(size, tag);
    if (pointer != nullptr && size > 0) std::memset(pointer, 0, static_cast<std::size_t>(size));
    return pointer;
}

// As with AllocZero, just the requested size is cleared, and a failed allocation passes through as
// null.
void* IMemoryAllocator::AllocAlignedZero(std::int32_t size, std::int32_t alignment, S_ALLOC_TAG tag) {
    void* pointer = AllocAligned(size, alignment, tag);
    if (pointer != nullptr && size > 0) std::memset(pointer, 0, static_cast<std::size_t>(size));
    return pointer;
}

// The default for allocators without a heap behind them; the heap and its wrappers return a real
// one.
CMemoryAllocator* IMemoryAllocator::GetHeapAllocator() { return nullptr; }

// ---------------------------------------------------------------------------------------------
// CMemoryAllocator: layout and header access

CMemoryAllocator::~CMemoryAllocator() = default;

// Works out where the first block starts and how many bytes the blocks may span, without touching
// the memory. CanHoldHeap and InitHeap share it, so the two agree on the geometry. The outputs are
// written only on success.
bool CMemoryAllocator::Layout(const void* base, std::size_t size, int alignmentShift, int classCount,
                              std::uint32_t* firstOffset, std::uint32_t* heapSize, std::int32_t* headerSize) {
    if (base == nullptr) return false;
    if (alignmentShift < kMinAlignmentShift || alignmentShift > kMaxAlignmentShift) return false;
    if (classCount < 1 || classCount > kMaxClassCount) return false;
    const std::uintptr_t alignment = std::uintptr_t{1} << alignmentShift;
    // The header is rounded up to the alignment so that a payload, which starts right after it, is
    // aligned whenever its header is.
    const auto header = static_cast<std::int32_t>(AlignUp(kHeaderWords, alignment));
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(base);
    const std::uintptr_t tableBytes = 4u * static_cast<std::uintptr_t>(classCount);
    // Rejects a range so close to the top of the address space that the rounding below would wrap.
    if (start > std::numeric_limits<std::uintptr_t>::max() - tableBytes - alignment) return false;
    // The address is aligned, not the offset, so the result depends on where the memory lies. At
    // address 0x1004 with 3 classes and alignment 16, the 12-byte table ends at 0x1010, already
    // aligned, and the first offset is 12.
    const std::uintptr_t first = AlignUp(start + tableBytes, alignment) - start;
    if (first > size) return false;
    // Trailing bytes that do not fill an alignment unit are dropped, which keeps the end of the
    // heap, and so the block sizes, on alignment multiples. With 100 bytes in the example above,
    // 88 remain and 80 are used.
    std::size_t bytes = (size - static_cast<std::size_t>(first)) & ~static_cast<std::size_t>(alignment - 1);
    // The table, the padding and one block header must fit: a smaller block has no room for the
    // first block's header, and the heap would write past its end.
    if (bytes < static_cast<std::size_t>(header)) return false;
    // Offsets and sizes are 32-bit: the heap must be describable by a signed payload size.
    if (bytes > static_cast<std::size_t>(kMaxHeapSize)) return false;
    *firstOffset = static_cast<std::uint32_t>(first);
    *heapSize = static_cast<std::uint32_t>(bytes);
    *headerSize = header;
    return true;
}

// A dry run of InitHeap's checks: it gives the same verdict but changes neither the heap object
// nor the memory.
bool CMemoryAllocator::CanHoldHeap(const void* base, std::size_t size, int alignmentShift, int minimumClassShift,
                                   int classCount) {
    if (minimumClassShift < 0 || minimumClassShift > kMaxClassShift) return false;
    std::uint32_t first = 0;
    std::uint32_t bytes = 0;
    std::int32_t header = 0;
    return Layout(base, size, alignmentShift, classCount, &first, &bytes, &header);
}

// Takes over the memory and makes it one big free block. The memory stays the caller's and must
// outlive the use of the heap.
bool CMemoryAllocator::InitHeap(void* base, std::size_t size, int alignmentShift, int minimumClassShift,
                                int classCount) {
    std::uint32_t first = 0;
    std::uint32_t bytes = 0;
    std::int32_t header = 0;
    if (minimumClassShift < 0 || minimumClassShift > kMaxClassShift ||
        !Layout(base, size, alignmentShift, classCount, &first, &bytes, &header)) {
        // A failed call also detaches a heap that was attached earlier; with base_ null the
        // allocation calls return null and Free does nothing.
        base_ = nullptr;
        return false;
    }
    alignment_ = std::int32_t{1} << alignmentShift;
    headerSize_ = header;
    // Block payloads are multiples of the alignment, so size classes narrower than that would
    // leave some lists that can never be filled.
    classShift_ = std::max(minimumClassShift, alignmentShift);
    classCount_ = classCount;
    base_ = static_cast<std::uint8_t*>(base);
    firstOffset_ = first;
    heapSize_ = static_cast<std::int32_t>(bytes);
    endOffset_ = first + bytes;
    used_ = 0;
    peak_ = 0;
    // Reset writes the table and the first header through base_ and the sizes set above, so it has
    // to come last.
    Reset();
    return true;
}

// Headers are read and written by memcpy as plain 32-bit words, so no object types have to exist
// in the raw memory. Offsets are not checked here; callers pass only valid header offsets.
std::uint32_t CMemoryAllocator::Word(std::uint32_t offset, int index) const {
    std::uint32_t value;
    std::memcpy(&value, base_ + offset + 4u * static_cast<std::uint32_t>(index), 4);
    return value;
}

void CMemoryAllocator::SetWord(std::uint32_t offset, int index, std::uint32_t value) {
    std::memcpy(base_ + offset + 4u * static_cast<std::uint32_t>(index), &value, 4);
}

std::int32_t CMemoryAllocator::PayloadField(std::uint32_t offset) const {
    return static_cast<std::int32_t>(Word(offset, kPayload));
}

void CMemoryAllocator::SetPayloadField(std::uint32_t offset, std::int32_t value) {
    SetWord(offset, kPayload, static_cast<std::uint32_t>(value));
}

// The table of list heads occupies the very start of the heap memory, one 32-bit offset per class,
// ahead of firstOffset_.
std::uint32_t CMemoryAllocator::ListHead(int cls) const {
    std::uint32_t value;
    std::memcpy(&value, base_ + 4u * static_cast<std::uint32_t>(cls), 4);
    return value;
}

void CMemoryAllocator::SetListHead(int cls, std::uint32_t offset) {
    std::memcpy(base_ + 4u * static_cast<std::uint32_t>(cls), &offset, 4);
}

// Classes are equal steps of 1 << classShift_ bytes, with the last one taking everything larger.
// With a shift of 5 and 4 classes, payload 31 falls in class 0, 32 in class 1, 95 in class 2 and
// 1000 in class 3. A larger payload never lands in a lower class, which the searches and
// GetLargestFreeSize rely on.
int CMemoryAllocator::ClassOfPayload(std::int32_t payload) const {
    if (classCount_ <= 0) return 0;
    const std::int64_t n = std::max<std::int32_t>(payload, 0);
    const std::int64_t cls = std::clamp<std::int64_t>((n >> classShift_) + 1, 1, classCount_) - 1;
    return static_cast<int>(cls);
}

// The bounds test makes this usable from outside for walking the lists; an empty class and a bad
// index both give kNullOffset.
std::uint32_t CMemoryAllocator::GetFreeListHead(int cls) const {
    if (base_ == nullptr || cls < 0 || cls >= classCount_) return kNullOffset;
    return ListHead(cls);
}

// Copies a header out for inspection. Only the range is checked, so the caller must pass the
// offset of a real block, reached from a list head or from a neighbour. A negative payload in the
// view means the block is in use, and then words 3 and 4 hold its tag.
bool CMemoryAllocator::InspectBlock(std::uint32_t offset, S_BLOCK_VIEW* view) const {
    if (base_ == nullptr || view == nullptr) return false;
    if (offset < firstOffset_ || offset > endOffset_ - static_cast<std::uint32_t>(headerSize_)) return false;
    view->offset = offset;
    view->previous = Word(offset, kPrevious);
    view->payload = PayloadField(offset);
    view->word3 = Word(offset, kListPrev);
    view->word4 = Word(offset, kListNext);
    return true;
}

// Newest first: the block goes to the head of the list of its class.
void CMemoryAllocator::LinkFree(std::uint32_t offset) {
    // The class comes from the header, so the final payload must be written before a block is
    // linked.
    const int cls = ClassOfPayload(PayloadField(offset));
    const std::uint32_t head = ListHead(cls);
    SetWord(offset, kListPrev, kNullOffset);
    SetWord(offset, kListNext, head);
    if (head != kNullOffset) SetWord(head, kListPrev, offset);
    SetListHead(cls, offset);
}

// The payload passed must be the one the block was linked under: if the block is the head of its
// list, it selects the table entry to update. Callers therefore unlink first and resize
// afterwards.
void CMemoryAllocator::UnlinkFree(std::uint32_t offset, std::int32_t payload) {
    const std::uint32_t previous = Word(offset, kListPrev);
    const std::uint32_t next = Word(offset, kListNext);
    if (previous != kNullOffset) {
        SetWord(previous, kListNext, next);
    } else {
        SetListHead(ClassOfPayload(payload), next);
    }
    if (next != kNullOffset) SetWord(next, kListPrev, previous);
}

// Turns a payload pointer back into its header's offset, or kNullOffset for null, an address
// outside the blocks or one off the alignment grid. It does not prove that a block begins there:
// an aligned address in the middle of a payload passes, so callers must hand in pointers this heap
// returned.
std::uint32_t CMemoryAllocator::HeaderOf(const void* pointer) const {
    if (base_ == nullptr || pointer == nullptr) return kNullOffset;
    const auto at = reinterpret_cast<std::uintptr_t>(pointer);
    const auto base = reinterpret_cast<std::uintptr_t>(base_);
    const std::uintptr_t lowest = base + firstOffset_ + static_cast<std::uintptr_t>(headerSize_);
    if (at < lowest || at >= base + endOffset_) return kNullOffset;
    if (((at - lowest) & static_cast<std::uintptr_t>(alignment_ - 1)) != 0) return kNullOffset;
    return static_cast<std::uint32_t>(at - base) - static_cast<std::uint32_t>(headerSize_);
}

// Finds the physically next block from the payload field as stored, in use or free. With a 16-byte
// header, offset 32 and payload -64, the next block is at 32 + 16 + 64 = 112. The 64-bit sum
// cannot wrap, and a block ending exactly at endOffset_ is the last one, giving kNullOffset.
std::uint32_t CMemoryAllocator::SuccessorOf(std::uint32_t offset, std::int32_t payload) const {
    const std::uint64_t next = static_cast<std::uint64_t>(offset) + static_cast<std::uint64_t>(headerSize_) +
                               static_cast<std::uint64_t>(payload < 0 ? -static_cast<std::int64_t>(payload) : payload);
    return next < endOffset_ ? static_cast<std::uint32_t>(next) : kNullOffset;
}

// ---------------------------------------------------------------------------------------------
// CMemoryAllocator: operations

void CMemoryAllocator::Reset() {
    // Forgets all blocks at once, so pointers handed out earlier become invalid. The table is
    // emptied before the single free block spanning the heap is linked, since LinkFree reads the
    // old list head.
    if (base_ == nullptr) return;
    used_ = 0;
    peak_ = 0;
    for (int cls = 0; cls < classCount_; ++cls) SetListHead(cls, kNullOffset);
    SetWord(firstOffset_, kPrevious, kNullOffset);
    SetPayloadField(firstOffset_, heapSize_ - headerSize_);
    LinkFree(firstOffset_);
    highestClass_ = ClassOfPayload(heapSize_ - headerSize_);
}

// Lets go of the memory without writing to it; blocks still in use there are simply no longer
// tracked.
void CMemoryAllocator::DetachHeap() { base_ = nullptr; }

// highestClass_ is an upper bound: no class above it has a free block. Allocations may leave it
// too high, and it is lowered here, just before a search; Free raises it again. When all lists are
// empty it goes back to 0, a valid index, and the result is false.
bool CMemoryAllocator::SettleHighestClass() {
    while (highestClass_ >= 0 && ListHead(highestClass_) == kNullOffset) --highestClass_;
    if (highestClass_ < 0) {
        highestClass_ = 0;
        return false;
    }
    return true;
}

// Marks a block as used and returns its payload, giving back what the request does not need. Both
// Alloc and AllocAligned end here. The remainder is smaller than the block it came from, so
// linking it cannot break the bound in highestClass_.
void* CMemoryAllocator::TakeBlock(std::uint32_t offset, std::int32_t rounded, std::int32_t need, S_ALLOC_TAG tag) {
    // The block has left its list already.
    std::int32_t payload = PayloadField(offset);
    // With a 16-byte header, a payload of 200 and a rounded size of 64, need is 80: the rest
    // starts 80 bytes on with payload 200 - 80 = 120. The comparison is strict, so at a payload of
    // exactly 80 nothing is split off and the caller gets all 80 bytes.
    if (need < payload) {
        const std::uint32_t rest = offset + static_cast<std::uint32_t>(need);
        SetWord(rest, kPrevious, offset);
        SetPayloadField(rest, payload - need);
        const std::uint32_t after = SuccessorOf(rest, payload - need);
        // The block after the remainder still names the old block as its predecessor; unless it is
        // redirected, a later Free would merge with the wrong header.
        if (after != kNullOffset) SetWord(after, kPrevious, rest);
        LinkFree(rest);
        payload = rounded;
    }
    SetPayloadField(offset, -payload);
    // Usage counts whole payloads, including unsplit slack, but not headers. Free subtracts the
    // same stored figure, so the total stays balanced.
    used_ += static_cast<std::uint32_t>(payload);
    if (used_ > peak_) peak_ = used_;
    // The tag overwrites the two list links, which is possible only because the block has already
    // been unlinked.
    SetWord(offset, kListPrev, tag.category);
    SetWord(offset, kListNext, tag.extra);
    return base_ + offset + headerSize_;
}

void* CMemoryAllocator::Alloc(std::int32_t size, S_ALLOC_TAG tag) {
    if (base_ == nullptr) return nullptr;
    const std::int64_t rounded = RoundedSize(size, alignment_);
    if (rounded < 0) return nullptr;
    const std::int64_t need = headerSize_ + rounded;
    if (!SettleHighestClass()) return nullptr;
    // First fit in the highest non-empty class; only when that list has no fit, first fit in the
    // lower classes, from the highest down, so a request fails only when no free block can hold it.
    for (int cls = highestClass_; cls >= 0; --cls) {
        for (std::uint32_t block = ListHead(cls); block != kNullOffset; block = Word(block, kListNext)) {
            const std::int32_t payload = PayloadField(block);
            // This test also makes the casts below lossless: a payload is at most heapSize_ minus
            // one header, so both the rounded size and that size plus a header fit in 32 bits.
            if (payload >= rounded) {
                UnlinkFree(block, payload);
                return TakeBlock(block, static_cast<std::int32_t>(rounded), static_cast<std::int32_t>(need), tag);
            }
        }
    }
    return nullptr;
}

// Follows Alloc's search, but has to place the payload at a stricter boundary inside a free block.
// Alignments the heap already guarantees go straight to Alloc, and one that is not a power of two
// yields null.
void* CMemoryAllocator::AllocAligned(std::int32_t size, std::int32_t alignment, S_ALLOC_TAG tag) {
    if (base_ == nullptr) return nullptr;
    if (!IsPowerOfTwo(alignment)) return nullptr;
    if (alignment <= alignment_) return Alloc(size, tag);
    const std::int64_t rounded = RoundedSize(size, alignment_);
    if (rounded < 0) return nullptr;
    const std::int64_t need = headerSize_ + rounded;
    if (!SettleHighestClass()) return nullptr;
    const auto header = static_cast<std::uintptr_t>(headerSize_);
    const auto align = static_cast<std::uintptr_t>(alignment);
    for (int cls = highestClass_; cls >= 0; --cls) {
        for (std::uint32_t block = ListHead(cls); block != kNullOffset; block = Word(block, kListNext)) {
            const std::int32_t payload = PayloadField(block);
            if (payload < rounded) continue;
            const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(base_ + block) + header;
            std::uintptr_t aligned = AlignUp(start, align);
            std::uintptr_t gap = aligned - start;
            // Space skipped before the aligned block must hold at least a header, because it
            // becomes a free block. With a 16-byte header and alignment 64, a payload start of
            // 0x1038 would leave a gap of 8, so the search moves on from 0x1048 to 0x1080, a gap
            // of 72. A start of 0x1010 keeps 0x1040, with a gap of 48.
            if (gap > 0 && gap < header) {
                aligned = AlignUp(start + header, align);
                gap = aligned - start;
            }
            // What remains after the gap has to cover the rounded size plus a header, even when
            // the gap is 0; otherwise the search goes on to the next block.
            if (need > static_cast<std::int64_t>(payload) - static_cast<std::int64_t>(gap)) continue;
            // Unlinking uses the block's full payload and must happen before the header is
            // rewritten below.
            UnlinkFree(block, payload);
            if (gap > 0) {
                // The gap stays a free block of its own; the aligned block continues.
                const auto gapBytes = static_cast<std::int32_t>(gap);
                // The new header lies gap bytes after the old one, which puts its payload exactly
                // on the aligned address. The total span is unchanged: the gap's header and
                // payload take gap bytes, and the moved block keeps payload - gap.
                const std::uint32_t moved = block + static_cast<std::uint32_t>(gapBytes);
                SetWord(moved, kPrevious, block);
                SetPayloadField(moved, payload - gapBytes);
                const std::uint32_t after = SuccessorOf(moved, payload - gapBytes);
                if (after != kNullOffset) SetWord(after, kPrevious, moved);
                // A gap of exactly one header leaves a free block with payload 0. It cannot serve
                // a request, but merges back when a neighbour is freed.
                SetPayloadField(block, gapBytes - headerSize_);
                LinkFree(block);
                block = moved;
            }
            return TakeBlock(block, static_cast<std::int32_t>(rounded), static_cast<std::int32_t>(need), tag);
        }
    }
    return nullptr;
}

// Merges the block with the free block before it, then with the one after it, and links the result
// once. This keeps two free blocks from ever lying side by side, so one look in each direction is
// enough. Null and pointers HeaderOf rejects are ignored.
void CMemoryAllocator::Free(void* pointer) {
    std::uint32_t block = HeaderOf(pointer);
    if (block == kNullOffset) return;
    std::int32_t payload = PayloadField(block);
    // A block that is not in use (freed twice) is left alone: relinking it would break the lists.
    if (payload >= 0) return;
    payload = -payload;
    // Subtracted before merging, while the payload is still the block's own and not the merged
    // size.
    used_ -= static_cast<std::uint32_t>(payload);

    const std::uint32_t previous = Word(block, kPrevious);
    if (previous != kNullOffset && PayloadField(previous) >= 0) {
        const std::int32_t previousPayload = PayloadField(previous);
        UnlinkFree(previous, previousPayload);
        // The successor has to be found from the block's own offset and size, before payload takes
        // on the merged value.
        const std::uint32_t after = SuccessorOf(block, payload);
        // The freed block's header turns into payload too. With 16-byte headers, a free 32 before
        // a freed 64 gives 32 + 64 + 16 = 112, and a free 16 after it then gives 112 + 16 + 16 =
        // 144.
        payload = previousPayload + payload + headerSize_;
        SetPayloadField(previous, payload);
        if (after != kNullOffset) SetWord(after, kPrevious, previous);
        block = previous;
    } else {
        SetPayloadField(block, payload);
    }

    const std::uint32_t next = SuccessorOf(block, payload);
    if (next != kNullOffset && PayloadField(next) >= 0) {
        const std::int32_t nextPayload = PayloadField(next);
        UnlinkFree(next, nextPayload);
        payload += nextPayload + headerSize_;
        SetPayloadField(block, payload);
        const std::uint32_t after = SuccessorOf(block, payload);
        // The second block past the merge still names the absorbed one as its predecessor, so it
        // is pointed at the merged header.
        if (after != kNullOffset) SetWord(after, kPrevious, block);
    }

    LinkFree(block);
    const int cls = ClassOfPayload(payload);
    // Merging can create a block of a higher class than any listed so far; without raising the
    // bound, the searches would never look at it.
    if (cls > highestClass_) highestClass_ = cls;
}

// Null acts as Alloc, while a negative size, an unknown pointer or a free block gives null. Size 0
// does not free: the block stays as it is. When null is returned for a block in use, that block
// remains valid and still belongs to the caller.
void* CMemoryAllocator::Realloc(void* pointer, std::int32_t size, S_ALLOC_TAG tag) {
    if (base_ == nullptr || size < 0) return nullptr;
    if (pointer == nullptr) return Alloc(size, tag);
    const std::uint32_t block = HeaderOf(pointer);
    if (block == kNullOffset || PayloadField(block) >= 0) return nullptr;
    const std::int32_t payload = -PayloadField(block);
    // A block that is already big enough stays in place with its full payload; shrinking returns
    // no memory and only replaces the tag.
    if (payload >= size) {
        SetWord(block, kListPrev, tag.category);
        SetWord(block, kListNext, tag.extra);
        return pointer;
    }
    void* moved = Alloc(size, tag);
    if (moved == nullptr) return nullptr;
    // The whole old payload can be copied because this point is reached only when the new size is
    // larger. The old block is freed after the copy, since Free and its merging write into the
    // heap.
    std::memcpy(moved, pointer, static_cast<std::size_t>(payload));
    Free(pointer);
    return moved;
}

void* CMemoryAllocator::ReallocAligned(void* pointer, std::int32_t size, std::int32_t alignment, S_ALLOC_TAG tag) {
    if (base_ == nullptr || size < 0 || !IsPowerOfTwo(alignment)) return nullptr;
    if (pointer == nullptr) return AllocAligned(size, alignment, tag);
    const std::uint32_t block = HeaderOf(pointer);
    if (block == kNullOffset || PayloadField(block) >= 0) return nullptr;
    const std::int32_t payload = -PayloadField(block);
    // The test is on the pointer's actual address, so a block that happens to lie on the wanted
    // boundary can stay, however it was allocated.
    const bool aligned = (reinterpret_cast<std::uintptr_t>(pointer) & static_cast<std::uintptr_t>(alignment - 1)) == 0;
    if (aligned && payload >= size) {
        SetWord(block, kListPrev, tag.category);
        SetWord(block, kListNext, tag.extra);
        return pointer;
    }
    void* moved = AllocAligned(size, alignment, tag);
    if (moved == nullptr) return nullptr;
    // Unlike in Realloc, a move may be caused by alignment alone and go to a smaller block, so the
    // copy stops at the lesser size: payload 64 with size 40 copies 40 bytes.
    std::memcpy(moved, pointer, static_cast<std::size_t>(std::min(payload, size)));
    Free(pointer);
    return moved;
}

// ---------------------------------------------------------------------------------------------
// CMemoryAllocator: statistics

std::int32_t CMemoryAllocator::GetLargestFreeSize() const {
    if (base_ == nullptr) return 0;
    // The first non-empty class from the top must contain the largest block, since classes rise
    // with size. Its list is ordered by age, not size, so the whole list is scanned. The result is
    // a payload size and can be 0 even when a free block exists.
    for (int cls = highestClass_; cls >= 0; --cls) {
        std::uint32_t block = ListHead(cls);
        if (block == kNullOffset) continue;
        std::int32_t largest = 0;
        for (; block != kNullOffset; block = Word(block, kListNext)) largest = std::max(largest, PayloadField(block));
        return largest;
    }
    return 0;
}

// Walks the blocks in physical order and adds up the payloads in use whose tag matches. Only the
// low 16 bits of the category count, so 0x10005 and 0x20005 are the same category here.
std::int32_t CMemoryAllocator::GetTaggedSize(std::uint32_t category) const {
    if (base_ == nullptr) return 0;
    std::uint32_t sum = 0;
    for (std::uint32_t block = firstOffset_; block != kNullOffset;) {
        const std::int32_t payload = PayloadField(block);
        // The sign is tested first because in a free block this word is a list link, not a tag.
        if (payload < 0 && (Word(block, kListPrev) & 0xFFFFu) == (category & 0xFFFFu)) {
            sum += static_cast<std::uint32_t>(-payload);
        }
        block = SuccessorOf(block, payload);
    }
    return static_cast<std::int32_t>(sum);
}

// Counts by walking the headers, so the cost grows with the number of blocks, free ones included.
// Without a heap it returns -1, which tells that case apart from an empty heap's 0.
std::int32_t CMemoryAllocator::GetUsedBlockCount() const {
    if (base_ == nullptr) return -1;
    std::int32_t count = 0;
    for (std::uint32_t block = firstOffset_; block != kNullOffset;) {
        const std::int32_t payload = PayloadField(block);
        if (payload < 0) ++count;
        block = SuccessorOf(block, payload);
    }
    return count;
}

std::int32_t CMemoryAllocator::GetUsedSize() const { return base_ != nullptr ? static_cast<std::int32_t>(used_) : 0; }

std::int32_t CMemoryAllocator::GetHeapSize() const { return base_ != nullptr ? heapSize_ : 0; }

// Does not look at base_, so the last peak can still be read after the heap is detached, when the
// used size already reads 0.
std::int32_t CMemoryAllocator::GetPeakSize() const { return static_cast<std::int32_t>(peak_); }

// Starts a new measurement from the current usage rather than from 0, which keeps the peak from
// falling below what is in use.
void CMemoryAllocator::ResetPeakSize() {
    if (base_ != nullptr) peak_ = used_;
}

// Gives the payload actually held, which can exceed the size asked for through rounding or an
// unsplit remainder. It is meant for blocks in use, whose stored payload is negative; pointers
// HeaderOf rejects give 0.
std::int32_t CMemoryAllocator::GetBlockSize(const void* pointer) const {
    const std::uint32_t block = HeaderOf(pointer);
    if (block == kNullOffset) return 0;
    return -PayloadField(block);
}

bool CMemoryAllocator::IsThreadSafe() const { return false; }

// Returns a pointer into the header itself, so writing through it changes what GetTaggedSize
// counts. It holds a tag only while the block is in use; once freed, the same words are list
// links.
S_ALLOC_TAG* CMemoryAllocator::GetBlockTag(const void* pointer) const {
    const std::uint32_t block = HeaderOf(pointer);
    if (block == kNullOffset) return nullptr;
    // Header addresses are multiples of the alignment (at least 4), so the tag words are aligned.
    return reinterpret_cast<S_ALLOC_TAG*>(base_ + block + 4u * kListPrev);
}

CMemoryAllocator* CMemoryAllocator::GetHeapAllocator() { return this; }

// ---------------------------------------------------------------------------------------------
// The wrappers: one heap operation under one lock.

#define VHGL_WRAPPED_SLOTS(Class, LOCK)                                                                      \
    std::int32_t Class::GetLargestFreeSize() const {                                                         \
        platform::CriticalSectionGuard guard(LOCK);                                                          \
        return heap_.GetLargestFreeSize();                                                                   \
    }                                                                                                        \
    std::int32_t Class::GetTaggedSize(std::uint32_t category) const {                                        \
        platform::CriticalSectionGuard guard(LOCK);                                                          \
        return heap_.GetTaggedSize(category);                                                                \
    }                                                                                                        \
    std::int32_t Class::GetUsedSize() const {                                                                \
        platform::CriticalSectionGuard guard(LOCK);                                                          \
        return heap_.GetUsedSize();                                                                          \
    }                                                                                                        \
    std::int32_t Class::GetHeapSize() const {                                                                \
        platform::CriticalSectionGuard guard(LOCK);                                                          \
        return heap_.GetHeapSize();                                                                          \
    }                                                                                                        \
    void* Class::Alloc(std::int32_t size, S_ALLOC_TAG tag) {                                                 \
        platform::CriticalSectionGuard guard(LOCK);                                                          \
        return heap_.Alloc(size, tag);                                                                       \
    }                                                                                                        \
    void* Class::AllocZero(std::int32_t size, S_ALLOC_TAG tag) {                                             \
        platform::CriticalSectionGuard guard(LOCK);                                                          \
        return heap_.AllocZero(size, tag);                                                                   \
    }                                                                                                        \
    void* Class::AllocAligned(std::int32_t size, std::int32_t alignment, S_ALLOC_TAG tag) {                  \
        platform::CriticalSectionGuard guard(LOCK);                                                          \
        return heap_.AllocAligned(size, alignment, tag);                                                     \
    }                                                                                                        \
    void* Class::AllocAlignedZero(std::int32_t size, std::int32_t alignment, S_ALLOC_TAG tag) {              \
        platform::CriticalSectionGuard guard(LOCK);                                                          \
        return heap_.AllocAlignedZero(size, alignment, tag);                                                 \
    }                                                                                                        \
    void* Class::Realloc(void* pointer, std::int32_t size, S_ALLOC_TAG tag) {                                \
        platform::CriticalSectionGuard guard(LOCK);                                                          \
        return heap_.Realloc(pointer, size, tag);                                                            \
    }                                                                                                        \
    void* Class::ReallocAligned(void* pointer, std::int32_t size, std::int32_t alignment, S_ALLOC_TAG tag) { \
        platform::CriticalSectionGuard guard(LOCK);                                                          \
        return heap_.ReallocAligned(pointer, size, alignment, tag);                                          \
    }                                                                                                        \
    void Class::Free(void* pointer) {                                                                        \
        platform::CriticalSectionGuard guard(LOCK);                                                          \
        heap_.Free(pointer);                                                                                 \
    }                                                                                                        \
    std::int32_t Class::GetUsedBlockCount() const {                                                          \
        platform::CriticalSectionGuard guard(LOCK);                                                          \
        return heap_.GetUsedBlockCount();                                                                    \
    }                                                                                                        \
    std::int32_t Class::GetPeakSize() const {                                                                \
        platform::CriticalSectionGuard guard(LOCK);                                                          \
        return heap_.GetPeakSize();                                                                          \
    }                                                                                                        \
    void Class::ResetPeakSize() {                                                                            \
        platform::CriticalSectionGuard guard(LOCK);                                                          \
        heap_.ResetPeakSize();                                                                               \
    }                                                                                                        \
    std::int32_t Class::GetBlockSize(const void* pointer) const {                                            \
        platform::CriticalSectionGuard guard(LOCK);                                                          \
        return heap_.GetBlockSize(pointer);                                                                  \
    }                                                                                                        \
    S_ALLOC_TAG* Class::GetBlockTag(const void* pointer) const {                                             \
        platform::CriticalSectionGuard guard(LOCK);                                                          \
        return heap_.GetBlockTag(pointer);                                                                   \
    }                                                                                                        \
    bool Class::InitHeap(void* base, std::size_t size, int alignmentShift, int minimumClassShift,            \
                         int classCount) {                                                                   \
        platform::CriticalSectionGuard guard(LOCK);                                                          \
        return heap_.InitHeap(base, size, alignmentShift, minimumClassShift, classCount);                    \
    }                                                                                                        \
    void Class::Reset() {                                                                                    \
        platform::CriticalSectionGuard guard(LOCK);                                                          \
        heap_.Reset();                                                                                       \
    }                                                                                                        \
    void Class::DetachHeap() {                                                                               \
        platform::CriticalSectionGuard guard(LOCK);                                                          \
        heap_.DetachHeap();                                                                                  \
    }                                                                                                        \
    bool Class::IsThreadSafe() const { return true; }                                                        \
    CMemoryAllocator* Class::GetHeapAllocator() { return &heap_; }

CSafeMemoryAllocator::~CSafeMemoryAllocator() = default;

// Zeroing and reallocation run as a single heap call under the lock, so no other locked call can
// come between their steps. GetHeapAllocator hands out the inner heap itself, and calls made
// through that pointer do not take the lock. The pointer from GetBlockTag is likewise used after
// the lock is released.
VHGL_WRAPPED_SLOTS(CSafeMemoryAllocator, GetSystemAllocatorLock())

namespace {

// The exclusive allocator's lock: its section (the system allocator lock stands in should a
// section be missing, which the constructor's contract forbids).
platform::CriticalSection& SectionOf(CDX9CriticalSection* section) {
    return section != nullptr ? section->Section() : GetSystemAllocatorLock();
}

}  // namespace

// Holds a reference for the allocator's lifetime, so the lock stays alive even if the creator
// releases its own. Allocators given the same section exclude one another.
CExclusiveSafeMemoryAllocator::CExclusiveSafeMemoryAllocator(CDX9CriticalSection* section) : section_(section) {
    assert(section != nullptr);
    if (section_ != nullptr) section_->AddRef();
}

// Gives back the constructor's reference. The heap memory is not released here; it belongs to
// whoever passed it to InitHeap.
CExclusiveSafeMemoryAllocator::~CExclusiveSafeMemoryAllocator() {
    if (section_ != nullptr) section_->Release();
}

// The lock expression is evaluated in each call, so section_ has to stay unchanged while calls are
// running.
VHGL_WRAPPED_SLOTS(CExclusiveSafeMemoryAllocator, SectionOf(section_))

#undef VHGL_WRAPPED_SLOTS

}  // namespace vhgl
