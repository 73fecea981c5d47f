/*
 * Reserves the run's memory as one mapping, lays the game heap over its last block and builds a
 * locked block allocator whose own object lives in that heap. The order of calls follows from
 * this: ReserveMemoryBlocks comes before InitBlockAllocators, and ReleaseBlockAllocators before
 * FreeMemoryBlocks. The records behind these functions are function-local statics, so all callers
 * share one set of blocks and one allocator. Repeated calls of the set-up functions leave what
 * already stands as it is.
 */
#include "app/memory_blocks.h"

#include <sys/mman.h>

#include <new>

#include "app/game_heap.h"
#include "engine/system/allocator.h"
#include "engine/system/system.h"

#if defined(ZOREL_SANITIZE) && defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace {

// A failed mmap returns MAP_FAILED, which is not null, so it is translated for callers that test
// for null. MAP_NORESERVE keeps the large range from being charged against swap in advance.
void* ReserveBlock(std::size_t size) {
    void* block = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    return block == MAP_FAILED ? nullptr : block;
}

void ReleaseBlock(void* block, std::size_t size) {
#if defined(ZOREL_SANITIZE) && defined(__SANITIZE_ADDRESS__)
    // Whatever was poisoned inside must not outlive the pages.
    ASAN_UNPOISON_MEMORY_REGION(block, size);
#endif
    (void)::munmap(block, size);
}

// The block allocator and the two critical sections that InitBlockAllocators made.
struct BlockAllocatorState {
    vhgl::CExclusiveSafeMemoryAllocator* allocator = nullptr;
    vhgl::CDX9CriticalSection* section = nullptr;
};

BlockAllocatorState& BlockAllocators() {
    static BlockAllocatorState state;
    return state;
}

}  // namespace

// These tie the hand-written offsets to the sizes: 0x7800000 + 0x100000 = 0x7900000, and so on to
// a total of 0x1DC00000, which is 476 MiB. A changed size that is not carried through stops the
// build.
static_assert(kMemoryBlockOffsets[1] == kMemoryBlockOffsets[0] + kMemoryBlockSizes[0]);
static_assert(kMemoryBlockOffsets[2] == kMemoryBlockOffsets[1] + kMemoryBlockSizes[1]);
static_assert(kMemoryBlockOffsets[3] == kMemoryBlockOffsets[2] + kMemoryBlockSizes[2]);
static_assert(kMemoryBlocksTotal == kMemoryBlockOffsets[3] + kMemoryBlockSizes[3]);
static_assert(kMemoryBlocksTotal < (std::size_t{1} << 31), "the blocks must lie within one 2 GiB range");

bool MemoryBlocks::Reserve() {
    if (mapping == nullptr) {
        mapping = ReserveBlock(kMemoryBlocksTotal);
        if (mapping == nullptr) return false;
    }
    for (int i = 0; i < kMemoryBlockCount; ++i) {
        if (blocks[i] == nullptr) blocks[i] = static_cast<char*>(mapping) + kMemoryBlockOffsets[i];
    }
    lastSize = kMemoryBlockSizes[kMemoryBlockCount - 1];
    return true;
}

// Every pointer into any block is dead after this, since the whole range is unmapped at once.
void MemoryBlocks::Free() {
    if (mapping != nullptr) ReleaseBlock(mapping, kMemoryBlocksTotal);
    mapping = nullptr;
    blocks = {};
    lastSize = 0;
}

bool MemoryBlocks::IsComplete() const {
    for (void* block : blocks) {
        if (block == nullptr) return false;
    }
    return true;
}

MemoryBlocks& GetMemoryBlocks() {
    static MemoryBlocks blocks;
    return blocks;
}

bool ReserveMemoryBlocks() {
    MemoryBlocks& blocks = GetMemoryBlocks();
    if (!blocks.Reserve()) return false;
    CWorkArena& heap = GetGameHeap();
    // A second call must not lay the heap out again, as that would discard what is allocated in
    // it.
    if (heap.HasRegion() && heap.Base() == blocks.blocks[3]) return true;
    // Fresh pages read as zero; filling them would commit all 340 MiB.
    return heap.Init(blocks.blocks[3], blocks.lastSize, true);
}

void FreeMemoryBlocks() {
    MemoryBlocks& blocks = GetMemoryBlocks();
    CWorkArena& heap = GetGameHeap();
    // A heap that lies over some other region is left attached.
    if (heap.HasRegion() && heap.Base() == blocks.blocks[3]) heap.Detach();
    blocks.Free();
}

bool InitBlockAllocators(void* block, std::size_t size) {
    BlockAllocatorState& state = BlockAllocators();
    if (state.allocator != nullptr) return true;
    vhgl::CDX9System* system = vhgl::GetSystem();
    if (system == nullptr || block == nullptr) return false;

    // Both locks first: once the library's threads run, the game heap must not be without one.
    CWorkArena& heap = GetGameHeap();
    vhgl::CDX9CriticalSection* heapLock = nullptr;
    if (!heap.HasLock()) {
        heapLock = system->CreateCriticalSection();
        if (heapLock == nullptr) return false;
    }
    vhgl::CDX9CriticalSection* section = system->CreateCriticalSection();
    // The object is placed in the game heap, which must therefore have its region already.
    void* memory = section != nullptr ? GameHeapAlloc(16, sizeof(vhgl::CExclusiveSafeMemoryAllocator)) : nullptr;
    vhgl::CExclusiveSafeMemoryAllocator* allocator = nullptr;
    if (memory != nullptr) {
        allocator = ::new (memory) vhgl::CExclusiveSafeMemoryAllocator(section);
        if (!allocator->InitHeap(block, size, 4, 4, 16)) {
            allocator->~CExclusiveSafeMemoryAllocator();
            GameHeapFree(memory);
            allocator = nullptr;
        }
    }
    // Shared way out for every failure after the first lock: both sections are given back, and
    // nothing has been stored in the record or the heap yet.
    if (allocator == nullptr) {
        if (section != nullptr) section->Release();
        if (heapLock != nullptr) heapLock->Release();
        return false;
    }
    state.allocator = allocator;
    state.section = section;
    // If the heap does not take the lock, it is still ours to release.
    if (heapLock != nullptr && !heap.AdoptLock(heapLock)) heapLock->Release();
    return true;
}

// The heap's lock goes first, so the GameHeapFree below runs without one: no other thread may be
// using the game heap by then. The section goes last, because the allocator was built on it.
void ReleaseBlockAllocators() {
    GetGameHeap().DropLock();
    BlockAllocatorState& state = BlockAllocators();
    if (state.allocator != nullptr) {
        state.allocator->Reset();
        state.allocator->~CExclusiveSafeMemoryAllocator();
        GameHeapFree(state.allocator);
        state.allocator = nullptr;
    }
    if (state.section != nullptr) {
        state.section->Release();
        state.section = nullptr;
    }
}

vhgl::CExclusiveSafeMemoryAllocator* GetBlockAllocator() { return BlockAllocators().allocator; }
