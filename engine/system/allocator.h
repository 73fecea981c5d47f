// Memory allocators: the allocator interface, the segregated free-list heap over a
// caller block, and the two locking wrappers. Nothing here takes memory from the operating system.
//
// Heap layout. A heap over a block starts with its free-list table (4 bytes x class count at the
// block's base), then, from the first block (base + table, rounded up to the alignment) to the
// end, blocks lie back to back. Each block starts with a header of four 32-bit words, padded to
// the header size (16 rounded up to the alignment), and its payload follows:
//   1. offset of the physically preceding block's header (kNullOffset for the first block);
//   2. payload size: positive when free, negated while in use;
//   3. free: offset of the previous block in its class list (kNullOffset at the head);
//      in use: tag word 1;
//   4. free: offset of the next block in its class list (kNullOffset at the tail);
//      in use: tag word 2.
// Every "address" stored inside the heap is kept as a 32-bit offset from the heap base,
// so headers stay 16 bytes on a 64-bit build. Offset 0 is the table's own place and never a block
// header, so 0 serves as null. The free-list table holds one such offset per class.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vhgl {

class CMemoryAllocator;
class CDX9CriticalSection;

// The allocation tag: two 32-bit words stored in every block in use. The low 16 bits of the first
// word are the category that GetTaggedSize sums by; the second is carried and not interpreted.
struct S_ALLOC_TAG {
    std::uint32_t category = 0;
    std::uint32_t extra = 0;
};
static_assert(sizeof(S_ALLOC_TAG) == 8);

// Categories in use by the library (Overview, Conventions).
inline constexpr std::uint32_t kAllocCategorySystem = 2;       // threads, critical sections, file system
inline constexpr std::uint32_t kAllocCategoryInput = 3;        // keyboard and mouse objects
inline constexpr std::uint32_t kAllocCategoryDevice = 5;       // device objects
inline constexpr std::uint32_t kAllocCategoryScene = 7;        // scene and model objects
inline constexpr std::uint32_t kAllocCategoryCloth = 8;        // cloth objects and their scratch
inline constexpr std::uint32_t kAllocCategoryEffect = 9;       // effects and their particle blocks
inline constexpr std::uint32_t kAllocCategoryChannel = 12;     // worker channels
inline constexpr std::uint32_t kAllocCategoryDebug = 13;       // debug figures
inline constexpr std::uint32_t kAllocCategoryPostEffect = 25;  // post effects
inline constexpr std::uint32_t kAllocCategoryEnvironment = 27; // environment objects

inline constexpr S_ALLOC_TAG kSystemTag{kAllocCategorySystem, 0};
inline constexpr S_ALLOC_TAG kInputTag{kAllocCategoryInput, 0};
inline constexpr S_ALLOC_TAG kClothTag{kAllocCategoryCloth, 0};
inline constexpr S_ALLOC_TAG kEffectTag{kAllocCategoryEffect, 0};
inline constexpr S_ALLOC_TAG kChannelTag{kAllocCategoryChannel, 0};
inline constexpr S_ALLOC_TAG kPostEffectTag{kAllocCategoryPostEffect, 0};

// The allocator interface. Sizes are signed 32-bit byte counts (a negative size is refused with
// null); pointers are to the first usable byte of a block. Virtual operations in slot order.
class IMemoryAllocator {
public:
    IMemoryAllocator() = default;
    IMemoryAllocator(const IMemoryAllocator&) = delete;
    IMemoryAllocator& operator=(const IMemoryAllocator&) = delete;

    // Slot 0.
    virtual ~IMemoryAllocator();
    // Slot 1: the largest free payload (see CMemoryAllocator).
    [[nodiscard]] virtual std::int32_t GetLargestFreeSize() const = 0;
    // Slot 2: bytes in use under the category (low 16 bits compared).
    [[nodiscard]] virtual std::int32_t GetTaggedSize(std::uint32_t category) const = 0;
    // Slot 3: bytes in use (payloads of blocks in use).
    [[nodiscard]] virtual std::int32_t GetUsedSize() const = 0;
    // Slot 4: size of the managed heap.
    [[nodiscard]] virtual std::int32_t GetHeapSize() const = 0;
    // Slot 5: a block of at least size bytes, or null.
    [[nodiscard]] virtual void* Alloc(std::int32_t size, S_ALLOC_TAG tag) = 0;
    // Slot 6: Alloc, then the first size bytes set to 0 (implemented here over slot 5).
    [[nodiscard]] virtual void* AllocZero(std::int32_t size, S_ALLOC_TAG tag);
    // Slot 7: a block whose first byte is a multiple of alignment (a power of two), or null.
    [[nodiscard]] virtual void* AllocAligned(std::int32_t size, std::int32_t alignment, S_ALLOC_TAG tag) = 0;
    // Slot 8: AllocAligned, then the first size bytes set to 0 (implemented here over slot 7).
    [[nodiscard]] virtual void* AllocAlignedZero(std::int32_t size, std::int32_t alignment, S_ALLOC_TAG tag);
    // Slot 9: grows a block (never shrinks it); null leaves the old block valid.
    [[nodiscard]] virtual void* Realloc(void* pointer, std::int32_t size, S_ALLOC_TAG tag) = 0;
    // Slot 10: as Realloc, keeping or reaching the alignment.
    [[nodiscard]] virtual void* ReallocAligned(void* pointer, std::int32_t size, std::int32_t alignment,
                                               S_ALLOC_TAG tag) = 0;
    // Slot 11: null does nothing.
    virtual void Free(void* pointer) = 0;
    // Slot 12: blocks in use; -1 without a heap.
    [[nodiscard]] virtual std::int32_t GetUsedBlockCount() const = 0;
    // Slot 13: the highest bytes-in-use seen.
    [[nodiscard]] virtual std::int32_t GetPeakSize() const = 0;
    // Slot 14: peak := bytes in use.
    virtual void ResetPeakSize() = 0;
    // Slot 15: payload size of a block in use of this heap (not checked).
    [[nodiscard]] virtual std::int32_t GetBlockSize(const void* pointer) const = 0;
    // Slot 16.
    [[nodiscard]] virtual bool IsThreadSafe() const = 0;
    // Slot 17: the block's two tag words (a block in use of this heap; not checked).
    [[nodiscard]] virtual S_ALLOC_TAG* GetBlockTag(const void* pointer) const = 0;
    // Slot 18: the heap that does the work; the interface's default answers null.
    [[nodiscard]] virtual CMemoryAllocator* GetHeapAllocator();
};

// The heap: segregated free lists with boundary headers and immediate coalescing over a caller
// block. No lock; its owner serialises use.
class CMemoryAllocator final : public IMemoryAllocator {
public:
    // The null offset inside the heap (the place of the free-list table, never a block).
    static constexpr std::uint32_t kNullOffset = 0;
    // The bytes of the four header words.
    static constexpr std::int32_t kHeaderWords = 16;
    // Accepted shifts and class counts (InitHeap refuses others).
    static constexpr int kMinAlignmentShift = 2;
    static constexpr int kMaxAlignmentShift = 16;
    static constexpr int kMaxClassShift = 30;
    static constexpr int kMaxClassCount = 1024;

    // No heap (base null).
    CMemoryAllocator() = default;
    ~CMemoryAllocator() override;

    // Lays a heap over [base, base + size): alignment 1 << alignmentShift, classes of
    // 1 << max(minimumClassShift, alignmentShift) bytes, classCount lists. Refuses (false, no
    // heap afterwards) a null base, shifts or counts outside the accepted ranges, a heap larger
    // than the 32-bit sizes can describe, and a block too small to hold the free-list table, the
    // alignment padding and one block header. The system object uses (.., 4, 4, 16).
    [[nodiscard]] bool InitHeap(void* base, std::size_t size, int alignmentShift, int minimumClassShift,
                                int classCount);
    // Whether InitHeap would accept a block (the same checks, nothing changed).
    [[nodiscard]] static bool CanHoldHeap(const void* base, std::size_t size, int alignmentShift,
                                          int minimumClassShift, int classCount);
    // The whole heap becomes one free block; statistics 0. Without a heap does nothing.
    void Reset();
    // Forgets the heap; its contents are left as they are. Later allocations return null.
    void DetachHeap();
    [[nodiscard]] bool HasHeap() const { return base_ != nullptr; }

    [[nodiscard]] std::int32_t GetLargestFreeSize() const override;
    [[nodiscard]] std::int32_t GetTaggedSize(std::uint32_t category) const override;
    [[nodiscard]] std::int32_t GetUsedSize() const override;
    [[nodiscard]] std::int32_t GetHeapSize() const override;
    [[nodiscard]] void* Alloc(std::int32_t size, S_ALLOC_TAG tag) override;
    [[nodiscard]] void* AllocAligned(std::int32_t size, std::int32_t alignment, S_ALLOC_TAG tag) override;
    [[nodiscard]] void* Realloc(void* pointer, std::int32_t size, S_ALLOC_TAG tag) override;
    [[nodiscard]] void* ReallocAligned(void* pointer, std::int32_t size, std::int32_t alignment,
                                       S_ALLOC_TAG tag) override;
    void Free(void* pointer) override;
    [[nodiscard]] std::int32_t GetUsedBlockCount() const override;
    [[nodiscard]] std::int32_t GetPeakSize() const override;
    void ResetPeakSize() override;
    [[nodiscard]] std::int32_t GetBlockSize(const void* pointer) const override;
    [[nodiscard]] bool IsThreadSafe() const override;
    [[nodiscard]] S_ALLOC_TAG* GetBlockTag(const void* pointer) const override;
    [[nodiscard]] CMemoryAllocator* GetHeapAllocator() override;

    // Inspection (tests, diagnostics). Offsets are from the heap base.
    [[nodiscard]] std::int32_t GetAlignment() const { return alignment_; }
    [[nodiscard]] std::int32_t GetHeaderSize() const { return headerSize_; }
    [[nodiscard]] int GetClassShift() const { return classShift_; }
    [[nodiscard]] int GetClassCount() const { return classCount_; }
    // Where searches start; every class above it is empty.
    [[nodiscard]] int GetHighestClass() const { return highestClass_; }
    [[nodiscard]] void* GetBase() const { return base_; }
    [[nodiscard]] std::uint32_t GetFirstBlockOffset() const { return firstOffset_; }
    [[nodiscard]] std::uint32_t GetEndOffset() const { return endOffset_; }
    // The class of a free block with this payload: (n >> shift) + 1 clamped to 1..count, minus 1.
    [[nodiscard]] int ClassOfPayload(std::int32_t payload) const;
    // Head of a class list (kNullOffset when empty or out of range, or without a heap).
    [[nodiscard]] std::uint32_t GetFreeListHead(int cls) const;

    // One block header as stored.
    struct S_BLOCK_VIEW {
        std::uint32_t offset = 0;    // of the header
        std::uint32_t previous = 0;  // word 1
        std::int32_t payload = 0;    // word 2 (negated while in use)
        std::uint32_t word3 = 0;     // list previous / tag word 1
        std::uint32_t word4 = 0;     // list next / tag word 2
    };
    // Reads the header at offset; false without a heap or when the offset lies outside the blocks.
    [[nodiscard]] bool InspectBlock(std::uint32_t offset, S_BLOCK_VIEW* view) const;

private:
    // Header words of the block at offset.
    [[nodiscard]] std::uint32_t Word(std::uint32_t offset, int index) const;
    void SetWord(std::uint32_t offset, int index, std::uint32_t value);
    [[nodiscard]] std::int32_t PayloadField(std::uint32_t offset) const;
    void SetPayloadField(std::uint32_t offset, std::int32_t value);
    [[nodiscard]] std::uint32_t ListHead(int cls) const;
    void SetListHead(int cls, std::uint32_t offset);
    void LinkFree(std::uint32_t offset);
    void UnlinkFree(std::uint32_t offset, std::int32_t payload);
    // The header offset of a payload pointer, kNullOffset when it is not inside the blocks.
    [[nodiscard]] std::uint32_t HeaderOf(const void* pointer) const;
    [[nodiscard]] std::uint32_t SuccessorOf(std::uint32_t offset, std::int32_t payload) const;
    // Lowers the highest class to the first non-empty list; false (highest class 0) when all are empty.
    bool SettleHighestClass();
    // Splits off the tail beyond need, marks the block in use, counts and tags it.
    void* TakeBlock(std::uint32_t offset, std::int32_t rounded, std::int32_t need, S_ALLOC_TAG tag);
    [[nodiscard]] static bool Layout(const void* base, std::size_t size, int alignmentShift, int classCount,
                                     std::uint32_t* firstOffset, std::uint32_t* heapSize, std::int32_t* headerSize);

    std::int32_t alignment_ = 0;
    std::int32_t heapSize_ = 0;
    std::int32_t headerSize_ = 0;
    std::uint8_t* base_ = nullptr;
    std::uint32_t firstOffset_ = 0;  // first block (base + table, aligned)
    std::uint32_t endOffset_ = 0;    // first block + heap size
    int classShift_ = 0;
    int classCount_ = 0;
    int highestClass_ = 0;
    std::uint32_t peak_ = 0;
    std::uint32_t used_ = 0;
};

// A heap whose every operation takes the system allocator lock of the process-wide system object
// (the system object); all instances share that one lock. Before any system object exists (and after
// the last one is gone) a process-wide stand-in lock serves, so the wrapper is always locked.
class CSafeMemoryAllocator final : public IMemoryAllocator {
public:
    CSafeMemoryAllocator() = default;
    ~CSafeMemoryAllocator() override;

    // The heap's operations under the lock.
    [[nodiscard]] bool InitHeap(void* base, std::size_t size, int alignmentShift, int minimumClassShift,
                                int classCount);
    void Reset();
    void DetachHeap();

    [[nodiscard]] std::int32_t GetLargestFreeSize() const override;
    [[nodiscard]] std::int32_t GetTaggedSize(std::uint32_t category) const override;
    [[nodiscard]] std::int32_t GetUsedSize() const override;
    [[nodiscard]] std::int32_t GetHeapSize() const override;
    [[nodiscard]] void* Alloc(std::int32_t size, S_ALLOC_TAG tag) override;
    [[nodiscard]] void* AllocZero(std::int32_t size, S_ALLOC_TAG tag) override;
    [[nodiscard]] void* AllocAligned(std::int32_t size, std::int32_t alignment, S_ALLOC_TAG tag) override;
    [[nodiscard]] void* AllocAlignedZero(std::int32_t size, std::int32_t alignment, S_ALLOC_TAG tag) override;
    [[nodiscard]] void* Realloc(void* pointer, std::int32_t size, S_ALLOC_TAG tag) override;
    [[nodiscard]] void* ReallocAligned(void* pointer, std::int32_t size, std::int32_t alignment,
                                       S_ALLOC_TAG tag) override;
    void Free(void* pointer) override;
    [[nodiscard]] std::int32_t GetUsedBlockCount() const override;
    [[nodiscard]] std::int32_t GetPeakSize() const override;
    void ResetPeakSize() override;
    [[nodiscard]] std::int32_t GetBlockSize(const void* pointer) const override;
    [[nodiscard]] bool IsThreadSafe() const override;
    [[nodiscard]] S_ALLOC_TAG* GetBlockTag(const void* pointer) const override;
    [[nodiscard]] CMemoryAllocator* GetHeapAllocator() override;

private:
    CMemoryAllocator heap_;
};

// A heap whose every operation takes a shared, counted critical-section object of its own.
// Several exclusive allocators may share one section.
class CExclusiveSafeMemoryAllocator final : public IMemoryAllocator {
public:
    // Keeps the section (not null) and raises its count by one under the global resource lock.
    explicit CExclusiveSafeMemoryAllocator(CDX9CriticalSection* section);
    // Destroys the heap object, then drops one count of the section under the global resource
    // lock; at 0 the section's OnLastRelease runs.
    ~CExclusiveSafeMemoryAllocator() override;

    // The heap's operations under the section.
    [[nodiscard]] bool InitHeap(void* base, std::size_t size, int alignmentShift, int minimumClassShift,
                                int classCount);
    void Reset();
    void DetachHeap();
    [[nodiscard]] CDX9CriticalSection* GetCriticalSection() const { return section_; }

    [[nodiscard]] std::int32_t GetLargestFreeSize() const override;
    [[nodiscard]] std::int32_t GetTaggedSize(std::uint32_t category) const override;
    [[nodiscard]] std::int32_t GetUsedSize() const override;
    [[nodiscard]] std::int32_t GetHeapSize() const override;
    [[nodiscard]] void* Alloc(std::int32_t size, S_ALLOC_TAG tag) override;
    [[nodiscard]] void* AllocZero(std::int32_t size, S_ALLOC_TAG tag) override;
    [[nodiscard]] void* AllocAligned(std::int32_t size, std::int32_t alignment, S_ALLOC_TAG tag) override;
    [[nodiscard]] void* AllocAlignedZero(std::int32_t size, std::int32_t alignment, S_ALLOC_TAG tag) override;
    [[nodiscard]] void* Realloc(void* pointer, std::int32_t size, S_ALLOC_TAG tag) override;
    [[nodiscard]] void* ReallocAligned(void* pointer, std::int32_t size, std::int32_t alignment,
                                       S_ALLOC_TAG tag) override;
    void Free(void* pointer) override;
    [[nodiscard]] std::int32_t GetUsedBlockCount() const override;
    [[nodiscard]] std::int32_t GetPeakSize() const override;
    void ResetPeakSize() override;
    [[nodiscard]] std::int32_t GetBlockSize(const void* pointer) const override;
    [[nodiscard]] bool IsThreadSafe() const override;
    [[nodiscard]] S_ALLOC_TAG* GetBlockTag(const void* pointer) const override;
    [[nodiscard]] CMemoryAllocator* GetHeapAllocator() override;

private:
    CMemoryAllocator heap_;
    CDX9CriticalSection* section_;
};

}  // namespace vhgl
