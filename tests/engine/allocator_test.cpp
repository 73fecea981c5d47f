// The heap, its edge cases, a randomised run against a reference model, and the
// locking wrappers.
#include "engine/system/allocator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/system/system.h"
#include "tests/support/thread_state.h"

namespace {

using vhgl::CExclusiveSafeMemoryAllocator;
using vhgl::CMemoryAllocator;
using vhgl::CSafeMemoryAllocator;
using vhgl::S_ALLOC_TAG;

// Reads the heap's raw bytes beside its getters, so that a broken link or a wrong total shows even
// when the calls seem to work. Walk follows the blocks by their stored sizes, and CheckStructure
// compares that walk with the free lists and the counters. RandomRun keeps its own map of live
// blocks and compares it with the walk after each step. The wrapper tests hold a lock, start a
// Blocker that needs it on another thread, and see it wait until the lock is left.
constexpr S_ALLOC_TAG kTag{44, 0};

// A caller block aligned to 64 bytes, so block addresses are predictable modulo 64.
struct Block {
    // aligned_alloc is given a multiple of the alignment, so 100 bytes become 128. The whole
    // rounded size is filled with 0xCD, which lets a test see whether anything was written.
    explicit Block(std::size_t bytes) : size(bytes), data(static_cast<std::uint8_t*>(std::aligned_alloc(64, Round(bytes)))) {
        std::memset(data, 0xCD, Round(bytes));
    }
    ~Block() { std::free(data); }
    // A copy would hold the same pointer, and the memory would be freed twice.
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;
    static std::size_t Round(std::size_t bytes) { return (bytes + 63) / 64 * 64; }
    std::size_t size;
    std::uint8_t* data;
};

// The system's heap shape over a block.
struct Heap {
    // The defaults give 16-byte alignment and 16 classes that are 16 bytes wide. The heap is told
    // the size asked for, not the rounded one.
    explicit Heap(std::size_t bytes, int alignmentShift = 4, int classShift = 4, int classes = 16) : block(bytes) {
        ok = heap.InitHeap(block.data, bytes, alignmentShift, classShift, classes);
    }
    // Declared before the heap, so it is destroyed after it: the heap works inside this memory.
    Block block;
    CMemoryAllocator heap;
    bool ok = false;
    // The block starts on a multiple of 64, so an offset modulo 64 equals the address modulo 64.
    [[nodiscard]] std::uintptr_t Offset(const void* p) const {
        return reinterpret_cast<std::uintptr_t>(p) - reinterpret_cast<std::uintptr_t>(block.data);
    }
};

// Reads the index-th 4-byte word of the block at the offset. The copy through memcpy asks nothing
// of the alignment or the type of the bytes.
std::uint32_t Word(const std::uint8_t* base, std::uint32_t offset, int index) {
    std::uint32_t value;
    std::memcpy(&value, base + offset + 4 * index, 4);
    return value;
}

// A block as found by walking the raw heap memory.
struct RawBlock {
    std::uint32_t offset;
    // The offset of the block just before this one in memory; 0 for the first block.
    std::uint32_t previous;
    // Negative while the block is in use: -112 is a used block of 112 bytes, and 112 is a free one
    // of the same size.
    std::int32_t payload;  // as stored
    // This word and the next have two uses. In a used block they hold the tag's category and extra
    // value; in a free block, the offsets of the previous and the next block in its class list.
    std::uint32_t word3;
    std::uint32_t word4;
    [[nodiscard]] bool Free() const { return payload >= 0; }
    [[nodiscard]] std::int32_t Size() const { return payload < 0 ? -payload : payload; }
};

// Walks the heap from the raw bytes of the caller's block; fails the test on a broken chain.
std::vector<RawBlock> Walk(const CMemoryAllocator& heap) {
    std::vector<RawBlock> blocks;
    const auto* base = static_cast<const std::uint8_t*>(heap.GetBase());
    std::uint32_t at = heap.GetFirstBlockOffset();
    std::uint32_t previous = 0;
    while (at < heap.GetEndOffset()) {
        RawBlock b{at, Word(base, at, 0), static_cast<std::int32_t>(Word(base, at, 1)), Word(base, at, 2),
                   Word(base, at, 3)};
        EXPECT_EQ(b.previous, previous) << "block at " << at;
        blocks.push_back(b);
        previous = at;
        // The next block follows straight after the payload: one at 64 with a 16-byte header and
        // 112 bytes puts the next at 192.
        at += static_cast<std::uint32_t>(heap.GetHeaderSize() + b.Size());
        // A cap on the number of blocks, so that damaged sizes cannot keep the walk going without
        // end.
        if (blocks.size() > 10'000'000) break;
    }
    EXPECT_EQ(at, heap.GetEndOffset()) << "the chain must end exactly at the end";
    return blocks;
}

// Everything the reference model checks about the heap's own structure. Returns the walk.
std::vector<RawBlock> CheckStructure(const CMemoryAllocator& heap) {
    const std::vector<RawBlock> blocks = Walk(heap);
    const auto* base = static_cast<const std::uint8_t*>(heap.GetBase());
    std::set<std::uint32_t> freeBlocks;
    std::uint32_t used = 0;
    std::int32_t inUse = 0;
    std::int32_t largestFree = 0;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (blocks[i].Free()) {
            freeBlocks.insert(blocks[i].offset);
            largestFree = std::max(largestFree, blocks[i].payload);
            if (i + 1 < blocks.size()) {
                // Free must merge neighbours, so two free blocks in a row mean that a merge was
                // missed.
                EXPECT_FALSE(blocks[i + 1].Free()) << "adjacent free blocks at " << blocks[i].offset;
            }
        } else {
            used += static_cast<std::uint32_t>(blocks[i].Size());
            ++inUse;
        }
    }
    // Every free block is in the list of its class exactly once, lists are doubly linked.
    std::set<std::uint32_t> listed;
    for (int cls = 0; cls < heap.GetClassCount(); ++cls) {
        std::uint32_t head;
        std::memcpy(&head, base + 4 * cls, 4);  // the table at the heap base, 4 bytes per class
        EXPECT_EQ(head, heap.GetFreeListHead(cls));
        std::uint32_t previous = 0;
        // Offset 0 ends a list. The class table lies there, so it can never be the offset of a
        // block.
        for (std::uint32_t at = head; at != 0; at = Word(base, at, 3)) {
            EXPECT_TRUE(freeBlocks.count(at) == 1) << "listed block " << at << " is not a free block";
            // Leaves at once, because in a used block the words read as links are its tag, and
            // following them would lead anywhere.
            if (freeBlocks.count(at) == 0) return blocks;
            EXPECT_TRUE(listed.insert(at).second) << "block listed twice " << at;
            EXPECT_EQ(Word(base, at, 2), previous);
            EXPECT_EQ(heap.ClassOfPayload(static_cast<std::int32_t>(Word(base, at, 1))), cls);
            // Only one direction is checked: a list above the highest class must be empty, but the
            // highest class may be empty too.
            if (cls > heap.GetHighestClass()) ADD_FAILURE() << "class " << cls << " above the highest class";
            previous = at;
        }
    }
    // The loop showed that each listed block is free; equal sets also show that no free block is
    // missing from the lists.
    EXPECT_EQ(listed, freeBlocks);
    EXPECT_EQ(static_cast<std::uint32_t>(heap.GetUsedSize()), used);
    EXPECT_EQ(heap.GetUsedBlockCount(), inUse);
    // The peak may lie above the present use, since freeing does not lower it.
    EXPECT_GE(static_cast<std::uint32_t>(heap.GetPeakSize()), used);
    EXPECT_EQ(heap.GetLargestFreeSize(), largestFree);
    return blocks;
}

// Whether a free block of the walk could serve an aligned request by the heap's fit rule: the
// payload must hold a header and the rounded size after the gap up to the alignment.
bool AlignedFits(const CMemoryAllocator& heap, const RawBlock& b, std::int64_t rounded, std::int64_t alignment) {
    if (!b.Free() || b.payload < rounded) return false;
    const auto header = static_cast<std::uintptr_t>(heap.GetHeaderSize());
    // Works on the address, not the offset, because the alignment asked for is that of the
    // address.
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(heap.GetBase()) + b.offset + header;
    const auto a = static_cast<std::uintptr_t>(alignment);
    std::uintptr_t aligned = (start + a - 1) & ~(a - 1);
    std::uintptr_t gap = aligned - start;
    // A gap smaller than a header cannot become a free block, so the next aligned address at least
    // a header further on is taken. From 120 with an alignment of 32, 128 leaves only 8, so 136 is
    // rounded up to 160 and the gap is 40.
    if (gap > 0 && gap < header) gap = ((start + header + a - 1) & ~(a - 1)) - start;
    // The extra header is asked for even when the gap is 0, so 16 bytes then need a payload of at
    // least 32.
    return heap.GetHeaderSize() + rounded <= static_cast<std::int64_t>(b.payload) - static_cast<std::int64_t>(gap);
}

// A size of 0 still takes one unit; with 16, sizes 1 and 16 give 16, and 17 gives 32. The sum is
// made in 64 bits, so a size near the 32-bit limit does not overflow.
std::int64_t Rounded(std::int32_t size, std::int32_t alignment) {
    return size == 0 ? alignment : (static_cast<std::int64_t>(size) + alignment - 1) / alignment * alignment;
}

// Fills the heap's remaining free block (the last one) and returns it.
void* TakeRest(CMemoryAllocator& heap) { return heap.Alloc(heap.GetLargestFreeSize(), kTag); }

// ---------------------------------------------------------------------------------------------
// The heap's edge cases, as one table.

struct EdgeCase {
    const char* name;
    // Returns void, as the ASSERT macros need. A fatal failure therefore ends this case alone, and
    // the table goes on with the next.
    std::function<void()> run;
};

const std::vector<EdgeCase>& EdgeCases() {
    static const std::vector<EdgeCase> cases = {
        {"Alloc(0) returns a block of one alignment unit",
         [] {
             Heap h(4096);
             ASSERT_TRUE(h.ok);
             void* p = h.heap.Alloc(0, kTag);
             ASSERT_NE(p, nullptr);
             EXPECT_EQ(h.heap.GetBlockSize(p), 16);
             EXPECT_EQ(h.heap.GetUsedSize(), 16);
             CheckStructure(h.heap);
         }},
        {"a free block whose payload equals need exactly is taken whole",
         [] {
             Heap h(4096);
             ASSERT_TRUE(h.ok);
             void* a = h.heap.Alloc(32, kTag);
             void* b = h.heap.Alloc(64, kTag);
             // Together with the block before b, this one keeps b from merging with a neighbour
             // once it is freed.
             void* c = h.heap.Alloc(32, kTag);
             // Uses up the tail of the heap, so that the freed block is the only one a later
             // request can take.
             ASSERT_NE(TakeRest(h.heap), nullptr);
             h.heap.Free(b);  // the only free block: payload 64
             ASSERT_EQ(h.heap.GetLargestFreeSize(), 64);
             // The remainder would be 64 - 48 = 16 bytes, just a header with no payload, so the
             // block is not split.
             void* p = h.heap.Alloc(48, kTag);  // rounded 48, need 64
             EXPECT_EQ(p, b);
             EXPECT_EQ(h.heap.GetBlockSize(p), 64) << "a header's worth more than asked";
             EXPECT_EQ(h.heap.GetLargestFreeSize(), 0);
             const auto blocks = CheckStructure(h.heap);
             EXPECT_TRUE(std::none_of(blocks.begin(), blocks.end(), [](const RawBlock& x) { return x.Free(); }));
             (void)a;
             (void)c;
         }},
        {"a block with a larger payload is split; the smallest remainder stays free",
         [] {
             Heap h(4096);
             ASSERT_TRUE(h.ok);
             (void)h.heap.Alloc(32, kTag);
             void* b = h.heap.Alloc(80, kTag);
             (void)h.heap.Alloc(32, kTag);
             ASSERT_NE(TakeRest(h.heap), nullptr);
             h.heap.Free(b);                     // payload 80
             void* p = h.heap.Alloc(48, kTag);  // need 64 < 80: split, remainder payload 16
             EXPECT_EQ(p, b);
             EXPECT_EQ(h.heap.GetBlockSize(p), 48);
             const auto blocks = CheckStructure(h.heap);
             const auto rest = std::find_if(blocks.begin(), blocks.end(), [](const RawBlock& x) { return x.Free(); });
             ASSERT_NE(rest, blocks.end());
             // Offset(p) - 16 is p's header. One header and 48 bytes on from there stands the
             // header of the remainder, whose payload is 80 - 48 - 16 = 16.
             EXPECT_EQ(rest->offset, h.Offset(p) - 16 + 16 + 48);
             EXPECT_EQ(rest->payload, 16);
         }},
        {"a request that fits only a free block in a lower class than the highest non-empty one "
         "succeeds",
         [] {
             // Payload starts modulo 64: H at 16 (payload 64, class 4), L at 0 (payload 48, class 3).
             Heap h(4096);
             ASSERT_TRUE(h.ok);
             // The first header is at 64, so this payload starts at 80. With its 64 bytes and the
             // small block after it, the next header falls at 176 and low's payload at 192, a
             // multiple of 64.
             void* high = h.heap.Alloc(64, kTag);
             (void)h.heap.Alloc(16, kTag);
             void* low = h.heap.Alloc(48, kTag);
             (void)h.heap.Alloc(16, kTag);
             ASSERT_NE(TakeRest(h.heap), nullptr);
             ASSERT_EQ(h.Offset(high) % 64, 16u);
             ASSERT_EQ(h.Offset(low) % 64, 0u);
             h.heap.Free(high);
             h.heap.Free(low);
             ASSERT_GE(h.heap.GetHighestClass(), 4);
             // 64-aligned, 16 bytes: the class-4 block's gap leaves 16 < need 32; the class-3 one fits.
             void* p = h.heap.AllocAligned(16, 64, kTag);
             // low is already aligned, so its gap is 0 and its 48 bytes cover the 32 needed. The
             // search had to go on below class 4 to find it.
             EXPECT_EQ(p, low);
             EXPECT_EQ(h.heap.GetHighestClass(), 4) << "the highest class is not changed by the search";
             CheckStructure(h.heap);
         }},
        {"freeing three adjacent blocks in any order ends with one free block covering all three",
         [] {
             std::array<int, 3> order = {0, 1, 2};
             // The order starts sorted, so next_permutation runs through all six orders. Each gets
             // a new heap, with a used block on either side of the three.
             do {
                 Heap h(4096);
                 ASSERT_TRUE(h.ok);
                 (void)h.heap.Alloc(16, kTag);
                 std::array<void*, 3> p = {h.heap.Alloc(32, kTag), h.heap.Alloc(48, kTag), h.heap.Alloc(64, kTag)};
                 (void)h.heap.Alloc(16, kTag);
                 ASSERT_NE(TakeRest(h.heap), nullptr);
                 for (int i : order) h.heap.Free(p[static_cast<std::size_t>(i)]);
                 const auto blocks = CheckStructure(h.heap);
                 std::vector<RawBlock> free;
                 std::copy_if(blocks.begin(), blocks.end(), std::back_inserter(free), [](const RawBlock& x) { return x.Free(); });
                 ASSERT_EQ(free.size(), 1u) << order[0] << order[1] << order[2];
                 EXPECT_EQ(free[0].offset, h.Offset(p[0]) - 16);
                 // The merged payload also takes in the two headers that stood between the blocks:
                 // 144 + 32 = 176. The header of the first block remains as that of the whole.
                 EXPECT_EQ(free[0].payload, 32 + 48 + 64 + 2 * 16);
             } while (std::next_permutation(order.begin(), order.end()));
         }},
        {"AllocAligned(64) in a 16-byte heap returns a multiple of 64; the gap stays a free block",
         [] {
             Heap h(4096);
             ASSERT_TRUE(h.ok);
             void* p = h.heap.AllocAligned(100, 64, kTag);
             ASSERT_NE(p, nullptr);
             EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 64, 0u);
             EXPECT_EQ(h.Offset(p), 128u);  // first payload at 80: gap 48
             const auto blocks = CheckStructure(h.heap);
             // The gap, the aligned block and the rest of the heap.
             ASSERT_GE(blocks.size(), 3u);
             EXPECT_TRUE(blocks[0].Free());
             // The gap of 48 from 80 to 128 has to hold the block's own header as well, which
             // leaves 32 bytes free.
             EXPECT_EQ(blocks[0].payload, 48 - 16);
             EXPECT_FALSE(blocks[1].Free());
             EXPECT_EQ(blocks[1].Size(), 112);
         }},
        {"AllocAligned with a positive gap smaller than a header moves to the next aligned address",
         [] {
             Heap h(4096, 2, 4, 16);  // 4-byte alignment, 16-byte headers
             ASSERT_TRUE(h.ok);
             (void)h.heap.Alloc(4, kTag);  // next payload starts at 64 + 20 + 16 = 100
             void* p = h.heap.AllocAligned(8, 32, kTag);
             // The free block made from this gap has 28 - 16 = 12 bytes.
             EXPECT_EQ(h.Offset(p), 128u) << "a gap of 28 is at least a header: kept";
             CheckStructure(h.heap);
             Heap g(4096, 2, 4, 16);
             ASSERT_TRUE(g.ok);
             (void)g.heap.Alloc(24, kTag);  // next payload starts at 64 + 40 + 16 = 120: gap 8 < 16
             void* q = g.heap.AllocAligned(8, 32, kTag);
             ASSERT_NE(q, nullptr);
             EXPECT_EQ(g.Offset(q), 160u) << "120 + 16 rounded up to 32";
             const auto blocks = CheckStructure(g.heap);
             ASSERT_GE(blocks.size(), 3u);
             // Block 0 is the 24-byte one allocated first, so the gap is block 1. It runs from 120
             // to 160, and a header comes off its 40 bytes.
             EXPECT_TRUE(blocks[1].Free());
             EXPECT_EQ(blocks[1].payload, 40 - 16);
         }},
        {"after DetachHeap GetUsedBlockCount is -1 and Alloc returns null",
         [] {
             Heap h(4096);
             ASSERT_TRUE(h.ok);
             void* p = h.heap.Alloc(100, kTag);
             ASSERT_NE(p, nullptr);
             const std::int32_t peak = h.heap.GetPeakSize();
             h.heap.DetachHeap();
             EXPECT_FALSE(h.heap.HasHeap());
             EXPECT_EQ(h.heap.GetUsedBlockCount(), -1);
             EXPECT_EQ(h.heap.Alloc(16, kTag), nullptr);
             EXPECT_EQ(h.heap.AllocAligned(16, 64, kTag), nullptr);
             EXPECT_EQ(h.heap.Realloc(p, 200, kTag), nullptr);
             h.heap.Free(p);  // nothing
             EXPECT_EQ(h.heap.GetUsedSize(), 0);
             EXPECT_EQ(h.heap.GetHeapSize(), 0);
             EXPECT_EQ(h.heap.GetLargestFreeSize(), 0);
             EXPECT_EQ(h.heap.GetTaggedSize(44), 0);
             EXPECT_EQ(h.heap.GetPeakSize(), peak) << "the peak keeps its last value";
             // Word 1 of the first block, at offset 64, is its stored size: 100 rounded up to 112,
             // still negative because the block was in use.
             EXPECT_EQ(Word(h.block.data, 64, 1), static_cast<std::uint32_t>(-112)) << "contents left as they are";
         }},
        {"GetTaggedSize counts only blocks in use, by the low 16 bits of the category",
         [] {
             Heap h(4096);
             ASSERT_TRUE(h.ok);
             void* a = h.heap.Alloc(16, {0x10002, 7});
             void* b = h.heap.Alloc(32, {2, 0});
             void* c = h.heap.Alloc(48, {3, 0});
             ASSERT_TRUE(a && b && c);
             // 0x10002 and 2 share the low half, so their blocks add up to 16 + 32 = 48. The upper
             // half is ignored in the question as well, as the next check shows.
             EXPECT_EQ(h.heap.GetTaggedSize(2), 48);
             EXPECT_EQ(h.heap.GetTaggedSize(0x20002), 48);
             EXPECT_EQ(h.heap.GetTaggedSize(3), 48);
             // The block itself keeps the full category; only the sum looks at the low half.
             EXPECT_EQ(h.heap.GetBlockTag(a)->category, 0x10002u);
             EXPECT_EQ(h.heap.GetBlockTag(a)->extra, 7u);
             h.heap.Free(b);
             EXPECT_EQ(h.heap.GetTaggedSize(2), 16);
             EXPECT_EQ(h.heap.GetTaggedSize(4), 0);
         }},
        {"an allocation that finds no block changes nothing but an all-empty highest class (to 0)",
         [] {
             Heap h(4096);
             ASSERT_TRUE(h.ok);
             ASSERT_NE(TakeRest(h.heap), nullptr);
             EXPECT_EQ(h.heap.Alloc(16, kTag), nullptr);
             // No list holds a block any more, so the failed search comes down through all the
             // classes and leaves the highest one at 0.
             EXPECT_EQ(h.heap.GetHighestClass(), 0);
             EXPECT_EQ(h.heap.AllocAligned(16, 64, kTag), nullptr);
             CheckStructure(h.heap);
         }},
        {"a negative size is refused; a double free is ignored",
         [] {
             Heap h(4096);
             ASSERT_TRUE(h.ok);
             EXPECT_EQ(h.heap.Alloc(-1, kTag), nullptr);
             EXPECT_EQ(h.heap.AllocAligned(-16, 64, kTag), nullptr);
             EXPECT_EQ(h.heap.AllocAligned(16, 48, kTag), nullptr) << "not a power of two";
             void* a = h.heap.Alloc(32, kTag);
             void* b = h.heap.Alloc(32, kTag);
             h.heap.Free(a);
             h.heap.Free(a);
             h.heap.Free(nullptr);
             CheckStructure(h.heap);
             // Only b is counted: the second Free of a must not take its 32 bytes off again.
             EXPECT_EQ(h.heap.GetUsedSize(), 32);
             (void)b;
         }},
        {"InitHeap refuses a block too small for the table and one header",
         [] {
             // 16 classes: table 64 bytes at a 64-aligned base, then one 16-byte header.
             Block block(256);
             CMemoryAllocator heap;
             // The least is 64 for the table and 16 for one header, so 79 is one byte short.
             EXPECT_FALSE(heap.InitHeap(block.data, 64 + 15, 4, 4, 16));
             EXPECT_FALSE(heap.HasHeap());
             EXPECT_EQ(heap.Alloc(0, kTag), nullptr);
             EXPECT_FALSE(heap.InitHeap(block.data, 0, 4, 4, 16));
             EXPECT_FALSE(heap.InitHeap(nullptr, 4096, 4, 4, 16));
             EXPECT_FALSE(heap.InitHeap(block.data, 256, 4, 4, 0));
             EXPECT_FALSE(heap.InitHeap(block.data, 256, 1, 4, 16));
             // Rests on the 0xCD fill of Block: the refusals above must leave all 256 bytes as
             // they were.
             EXPECT_EQ(std::memcmp(block.data, std::string(256, '\xCD').data(), 256), 0) << "nothing written";
             // Misaligned base: the table is 64 bytes, the first block rounded up to 16.
             EXPECT_FALSE(heap.InitHeap(block.data + 4, 4 + 64 + 8 + 15, 4, 4, 16));
             // The table ends 68 bytes from the aligned base and the first header must stand at
             // 80, which is 76 bytes into the memory given. With the header that makes 92, and 91
             // is refused.
             EXPECT_TRUE(heap.InitHeap(block.data + 4, 76 + 16, 4, 4, 16));
             EXPECT_EQ(heap.GetHeapSize(), 16);
             // The heap consists of one header with no payload, so even a request of 0 bytes,
             // which needs 16, fails.
             EXPECT_EQ(heap.GetLargestFreeSize(), 0);
             EXPECT_EQ(heap.Alloc(0, kTag), nullptr);
             EXPECT_TRUE(heap.InitHeap(block.data, 64 + 32 + 15, 4, 4, 16));
             EXPECT_EQ(heap.GetHeapSize(), 32) << "rounded down to the alignment";
             // 32 bytes are a header and one unit, just enough for the smallest block.
             EXPECT_NE(heap.Alloc(0, kTag), nullptr);
         }},
    };
    return cases;
}

TEST(AllocatorEdgeCases, Table) {
    for (const EdgeCase& c : EdgeCases()) {
        // Adds the case's name to each failure inside it, since all the cases run in one test.
        SCOPED_TRACE(c.name);
        c.run();
    }
}

// ---------------------------------------------------------------------------------------------

TEST(Allocator, InitHeapShapeAndReset) {
    Heap h(1 << 16);
    ASSERT_TRUE(h.ok);
    EXPECT_EQ(h.heap.GetAlignment(), 16);
    EXPECT_EQ(h.heap.GetHeaderSize(), 16);
    EXPECT_EQ(h.heap.GetClassShift(), 4);
    EXPECT_EQ(h.heap.GetClassCount(), 16);
    EXPECT_EQ(h.heap.GetFirstBlockOffset(), 64u);
    EXPECT_EQ(h.heap.GetHeapSize(), (1 << 16) - 64);
    EXPECT_EQ(h.heap.GetEndOffset(), 1u << 16);
    EXPECT_EQ(h.heap.GetHighestClass(), 15);
    EXPECT_EQ(h.heap.GetLargestFreeSize(), (1 << 16) - 64 - 16);
    EXPECT_FALSE(h.heap.IsThreadSafe());
    EXPECT_EQ(h.heap.GetHeapAllocator(), &h.heap);
    EXPECT_EQ(h.heap.ClassOfPayload(0), 0);
    EXPECT_EQ(h.heap.ClassOfPayload(16), 1);
    // 239 / 16 is 14 and 240 / 16 is 15. Class 15 is the last, so it also takes everything larger.
    EXPECT_EQ(h.heap.ClassOfPayload(239), 14);
    EXPECT_EQ(h.heap.ClassOfPayload(240), 15);
    EXPECT_EQ(h.heap.ClassOfPayload(1 << 20), 15);
    // Larger alignment: header rounded up; class shift at least the alignment shift.
    Heap wide(1 << 16, 6, 4, 8);
    ASSERT_TRUE(wide.ok);
    EXPECT_EQ(wide.heap.GetHeaderSize(), 64);
    EXPECT_EQ(wide.heap.GetClassShift(), 6);
    // The table of 8 classes needs only 32 bytes, but the first block starts at the next multiple
    // of 64.
    EXPECT_EQ(wide.heap.GetFirstBlockOffset(), 64u);

    void* a = h.heap.Alloc(1000, kTag);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(h.heap.GetPeakSize(), 1008);
    h.heap.Free(a);
    EXPECT_EQ(h.heap.GetPeakSize(), 1008);
    h.heap.ResetPeakSize();
    EXPECT_EQ(h.heap.GetPeakSize(), 0);
    (void)h.heap.Alloc(10, kTag);
    // The block of 10 bytes is still in use here; Reset drops it without a Free and gives back one
    // whole free block.
    h.heap.Reset();
    EXPECT_EQ(h.heap.GetUsedBlockCount(), 0);
    EXPECT_EQ(h.heap.GetUsedSize(), 0);
    EXPECT_EQ(h.heap.GetLargestFreeSize(), (1 << 16) - 64 - 16);
    CheckStructure(h.heap);
}

TEST(Allocator, AllocZeroAndAllocAlignedZero) {
    Heap h(1 << 14);
    ASSERT_TRUE(h.ok);
    std::vector<void*> dirty;
    for (int i = 0; i < 8; ++i) {
        void* p = h.heap.Alloc(200, kTag);
        // Leaves 0xAB in the memory that is freed below, so zeroes found later have to come from
        // the zeroing calls and not from fresh memory.
        std::memset(p, 0xAB, 200);
        dirty.push_back(p);
    }
    for (void* p : dirty) h.heap.Free(p);
    auto* z = static_cast<std::uint8_t*>(h.heap.AllocZero(300, kTag));
    ASSERT_NE(z, nullptr);
    EXPECT_TRUE(std::all_of(z, z + 300, [](std::uint8_t b) { return b == 0; }));
    auto* za = static_cast<std::uint8_t*>(h.heap.AllocAlignedZero(300, 256, kTag));
    ASSERT_NE(za, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(za) % 256, 0u);
    EXPECT_TRUE(std::all_of(za, za + 300, [](std::uint8_t b) { return b == 0; }));
    CheckStructure(h.heap);
}

TEST(Allocator, AllocAlignedAlignments) {
    Heap h(1 << 16);
    ASSERT_TRUE(h.ok);
    for (std::int32_t alignment : {1, 2, 8, 16, 32, 64, 128, 256, 1024, 4096}) {
        void* p = h.heap.AllocAligned(40, alignment, kTag);
        ASSERT_NE(p, nullptr) << alignment;
        // An alignment below 16 still yields the heap's own 16.
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % static_cast<std::uintptr_t>(std::max(alignment, 16)), 0u);
        EXPECT_GE(h.heap.GetBlockSize(p), 48);
        CheckStructure(h.heap);
    }
    EXPECT_EQ(h.heap.AllocAligned(40, 0, kTag), nullptr);
    EXPECT_EQ(h.heap.AllocAligned(40, -64, kTag), nullptr);
}

TEST(Allocator, ReallocKeepsAndMoves) {
    Heap h(1 << 14);
    ASSERT_TRUE(h.ok);
    // A null pointer is Alloc.
    auto* p = static_cast<std::uint8_t*>(h.heap.Realloc(nullptr, 40, {5, 1}));
    ASSERT_NE(p, nullptr);
    // 40 is rounded up to 48, which is why the next call can ask for 48 bytes and stay in place.
    EXPECT_EQ(h.heap.GetBlockSize(p), 48);
    for (int i = 0; i < 40; ++i) p[i] = static_cast<std::uint8_t>(i);
    // Fits the payload: same block, tag replaced, never shrunk.
    EXPECT_EQ(h.heap.Realloc(p, 48, {6, 2}), p);
    EXPECT_EQ(h.heap.GetBlockTag(p)->category, 6u);
    EXPECT_EQ(h.heap.GetBlockTag(p)->extra, 2u);
    EXPECT_EQ(h.heap.Realloc(p, 8, {7, 0}), p);
    EXPECT_EQ(h.heap.GetBlockSize(p), 48);
    // Keep a neighbour so the block cannot grow in place; growing moves and copies.
    void* neighbour = h.heap.Alloc(16, kTag);
    auto* q = static_cast<std::uint8_t*>(h.heap.Realloc(p, 500, {8, 0}));
    ASSERT_NE(q, nullptr);
    EXPECT_NE(q, p);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(q[i], i);
    EXPECT_EQ(h.heap.GetBlockTag(q)->category, 8u);
    // The neighbour and the moved block: the old one must be gone after the copy.
    EXPECT_EQ(h.heap.GetUsedBlockCount(), 2);
    EXPECT_EQ(h.heap.GetTaggedSize(7), 0) << "the old block was freed";
    // No room: null, the old block untouched.
    const std::int32_t used = h.heap.GetUsedSize();
    // More than the whole heap, so the move cannot succeed and q must keep its place, its contents
    // and its accounting.
    EXPECT_EQ(h.heap.Realloc(q, 1 << 20, kTag), nullptr);
    EXPECT_EQ(h.heap.GetUsedSize(), used);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(q[i], i);
    EXPECT_EQ(h.heap.Realloc(q, -1, kTag), nullptr);
    // ReallocAligned: an aligned block that fits stays; a misaligned one moves.
    void* a = h.heap.AllocAligned(64, 64, kTag);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(h.heap.ReallocAligned(a, 64, 64, {9, 0}), a);
    EXPECT_EQ(h.heap.GetBlockTag(a)->category, 9u);
    void* moved = h.heap.ReallocAligned(a, 64, 512, kTag);
    ASSERT_NE(moved, nullptr);
    // The block only has to be on a multiple of 64 and may happen to lie on one of 512 too; then
    // it may stay, so a move is expected only otherwise.
    if (reinterpret_cast<std::uintptr_t>(a) % 512 != 0) {
        EXPECT_NE(moved, a);
    }
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(moved) % 512, 0u);
    auto* r = static_cast<std::uint8_t*>(h.heap.ReallocAligned(q, 16, 128, kTag));  // copies min(payload, size)
    ASSERT_NE(r, nullptr);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(r[i], i);
    EXPECT_NE(h.heap.ReallocAligned(nullptr, 32, 256, kTag), nullptr);
    CheckStructure(h.heap);
    (void)neighbour;
}

// ---------------------------------------------------------------------------------------------
// A randomised run against a reference model.

struct Live {
    // The size asked for, not the rounded one. The contents are written and compared only within
    // it.
    std::int32_t requested;
    S_ALLOC_TAG tag;
    // The first byte of the pattern: byte i holds fill + i, wrapping at 256, so a shifted or
    // foreign block is noticed.
    std::uint8_t fill;
};

// Draws 12000 or so operations from a fixed seed, so a failure can be repeated, and judges each by
// the model and the raw walk. The heap has to be small enough that requests fail at times and
// large enough that many succeed; the last two checks hold the sizes to that.
void RandomRun(int alignmentShift, int classShift, int classes, std::size_t heapBytes, std::uint32_t seed, int steps) {
    Heap h(heapBytes, alignmentShift, classShift, classes);
    ASSERT_TRUE(h.ok);
    CMemoryAllocator& heap = h.heap;
    const std::int32_t unit = heap.GetAlignment();
    std::mt19937 random(seed);
    std::map<std::uint8_t*, Live> live;
    // The model's own peak, raised after each step and also during a moving Realloc.
    std::uint32_t peak = 0;
    const auto usedOf = [](const std::vector<RawBlock>& blocks) {
        std::uint32_t sum = 0;
        for (const RawBlock& b : blocks) sum += b.Free() ? 0u : static_cast<std::uint32_t>(b.Size());
        return sum;
    };
    int failures = 0;
    int successes = 0;

    const auto sizeDraw = [&random]() -> std::int32_t {
        // Of 100 draws about 5 ask for 0 bytes, 55 for fewer than 64, 30 for fewer than 512 and 10
        // for up to 5999, so small blocks prevail and large ones still test the last class.
        const std::uint32_t r = random() % 100;
        if (r < 5) return 0;
        if (r < 60) return static_cast<std::int32_t>(random() % 64);
        if (r < 90) return static_cast<std::int32_t>(random() % 512);
        return static_cast<std::int32_t>(random() % 6000);
    };
    const auto check = [&](std::uint8_t* p, const Live& l) {
        const auto n = static_cast<std::size_t>(l.requested);
        for (std::size_t i = 0; i < n; ++i) {
            if (p[i] != static_cast<std::uint8_t>(l.fill + i)) {
                ADD_FAILURE() << "contents of a live block changed";
                return;
            }
        }
    };
    const auto fill = [&](std::uint8_t* p, Live& l) {
        l.fill = static_cast<std::uint8_t>(random());
        for (std::int32_t i = 0; i < l.requested; ++i) p[i] = static_cast<std::uint8_t>(l.fill + i);
    };
    const auto pick = [&]() {
        auto it = live.begin();
        // Needs at least one live block, since the modulo would otherwise divide by zero; the
        // callers see to that.
        std::advance(it, static_cast<long>(random() % live.size()));
        return it;
    };

    for (int step = 0; step < steps; ++step) {
        const std::uint32_t op = random() % 100;
        // The free blocks before the operation, to judge a failure.
        std::vector<RawBlock> before;
        // Only the operations that may allocate need the earlier state, so the walk is left out
        // for a Free.
        if (op < 70) before = Walk(heap);
        // Roughly 40 in 100 steps allocate, 15 allocate aligned, 15 reallocate and 30 free. With
        // nothing live, the draws from 40 to 69 allocate here too, so the Realloc branch can count
        // on a block to pick.
        if (op < 40 || (op < 70 && live.empty())) {
            const std::int32_t size = sizeDraw();
            const S_ALLOC_TAG tag{static_cast<std::uint32_t>(random() % 5), static_cast<std::uint32_t>(random())};
            auto* p = static_cast<std::uint8_t*>(heap.Alloc(size, tag));
            if (p == nullptr) {
                ++failures;
                for (const RawBlock& b : before) {
                    EXPECT_FALSE(b.Free() && b.payload >= Rounded(size, unit)) << "Alloc failed with a fitting block";
                }
            } else {
                ++successes;
                EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % static_cast<std::uintptr_t>(unit), 0u);
                const std::int32_t payload = heap.GetBlockSize(p);
                EXPECT_GE(payload, Rounded(size, unit));
                // At most a header's worth too much: with more than that left over, the block must
                // have been split.
                EXPECT_LE(payload, Rounded(size, unit) + heap.GetHeaderSize());
                Live l{size, tag, 0};
                fill(p, l);
                // The map is keyed by address, so a failed insertion means the heap gave out an
                // address that is still live.
                EXPECT_TRUE(live.emplace(p, l).second);
            }
        } else if (op < 55) {
            const std::int32_t size = sizeDraw();
            // Powers of two from 4 to 512, below and above the heap's own unit.
            const std::int32_t alignment = std::int32_t{1} << (2 + random() % 8);
            const S_ALLOC_TAG tag{static_cast<std::uint32_t>(random() % 5), 0};
            auto* p = static_cast<std::uint8_t*>(heap.AllocAligned(size, alignment, tag));
            if (p == nullptr) {
                ++failures;
                for (const RawBlock& b : before) {
                    // Every block already meets an alignment up to the unit, so the plain size
                    // rule applies; above it the gap and the extra header count as well.
                    if (alignment <= unit) {
                        EXPECT_FALSE(b.Free() && b.payload >= Rounded(size, unit));
                    } else {
                        EXPECT_FALSE(AlignedFits(heap, b, Rounded(size, unit), alignment))
                            << "AllocAligned failed with a fitting block";
                    }
                }
            } else {
                ++successes;
                EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % static_cast<std::uintptr_t>(std::max(alignment, unit)), 0u);
                EXPECT_GE(heap.GetBlockSize(p), Rounded(size, unit));
                Live l{size, tag, 0};
                fill(p, l);
                EXPECT_TRUE(live.emplace(p, l).second);
            }
        } else if (op < 70) {
            auto it = pick();
            std::uint8_t* old = it->first;
            Live l = it->second;
            // Checked before the call, so that earlier damage is not blamed on Realloc.
            check(old, l);
            const std::int32_t size = sizeDraw();
            const std::int32_t oldPayload = heap.GetBlockSize(old);
            const S_ALLOC_TAG tag{static_cast<std::uint32_t>(random() % 5), 1};
            auto* p = static_cast<std::uint8_t*>(heap.Realloc(old, size, tag));
            if (p == nullptr) {
                // Shrinking or staying within the payload needs no new block, so only growth may
                // fail, and then the old contents must still be there.
                EXPECT_GT(size, oldPayload);
                check(old, l);
            } else {
                if (size <= oldPayload) {
                    EXPECT_EQ(p, old);
                }
                // A move holds both blocks for a moment: the peak sees the new one on top.
                if (p != old) peak = std::max(peak, usedOf(before) + static_cast<std::uint32_t>(heap.GetBlockSize(p)));
                // Only the shorter of the two sizes is carried over; the bytes after it have no
                // defined value.
                const std::int32_t kept = std::min(l.requested, size);
                for (std::int32_t i = 0; i < kept; ++i) {
                    if (p[i] != static_cast<std::uint8_t>(l.fill + i)) {
                        ADD_FAILURE() << "Realloc lost contents";
                        break;
                    }
                }
                // Erased before the new entry goes in: when the block stayed where it was, the key
                // is the same and the insertion would fail.
                live.erase(it);
                Live n{size, tag, 0};
                fill(p, n);
                EXPECT_TRUE(live.emplace(p, n).second);
            }
        } else if (!live.empty()) {
            auto it = pick();
            check(it->first, it->second);
            heap.Free(it->first);
            live.erase(it);
        }

        // The reference model's checks after every step.
        const std::vector<RawBlock> blocks = CheckStructure(heap);
        std::map<std::uint32_t, std::uint32_t> tagged;
        std::uint32_t used = 0;
        std::size_t inUse = 0;
        for (const RawBlock& b : blocks) {
            if (b.Free()) continue;
            ++inUse;
            used += static_cast<std::uint32_t>(b.Size());
            // Grouped by the low 16 bits, as GetTaggedSize does it.
            tagged[b.word3 & 0xFFFF] += static_cast<std::uint32_t>(b.Size());
            auto* payload = h.block.data + b.offset + heap.GetHeaderSize();
            auto found = live.find(payload);
            EXPECT_NE(found, live.end()) << "a block in use that the model does not know";
            if (found != live.end()) {
                EXPECT_EQ(b.word3, found->second.tag.category);
                EXPECT_EQ(b.word4, found->second.tag.extra);
            }
        }
        // Each used block was looked up in the model above; equal counts also rule out a live
        // block that the heap has lost.
        EXPECT_EQ(inUse, live.size());
        peak = std::max(peak, used);
        EXPECT_EQ(static_cast<std::uint32_t>(heap.GetPeakSize()), peak);
        for (std::uint32_t category = 0; category < 5; ++category) {
            EXPECT_EQ(static_cast<std::uint32_t>(heap.GetTaggedSize(category)), tagged[category]);
        }
        // Stops at the first bad step, since later steps on a damaged heap would only add messages
        // that say nothing new.
        if (::testing::Test::HasFailure()) {
            ADD_FAILURE() << "stopped at step " << step;
            return;
        }
    }
    // Freeing everything gives back one free block.
    for (auto& [p, l] : live) heap.Free(p);
    const auto blocks = CheckStructure(heap);
    // With all blocks freed and merged, one free block must cover the heap.
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(heap.GetUsedSize(), 0);
    EXPECT_GT(failures, 0) << "the run should reach a full heap";
    EXPECT_GT(successes, steps / 4);
}

TEST(AllocatorRandom, SystemShapeAgainstReferenceModel) { RandomRun(4, 4, 16, 48 << 10, 0x5EED0001u, 12000); }

// Units of 4 are smaller than the 16-byte header, so an aligned request can meet a gap that holds
// no header. With units of 16 a gap is 0 or at least 16, and that path is not reached.
TEST(AllocatorRandom, NarrowAlignmentWideClassesAgainstReferenceModel) { RandomRun(2, 6, 8, 40 << 10, 0x5EED0002u, 12000); }

// ---------------------------------------------------------------------------------------------
// The wrappers take their locks.

// Runs f on another thread; returns whether it was still blocked after a while, then lets the
// caller unblock it and waits for the end.
class Blocker {
public:
    explicit Blocker(std::function<void()> f)
        : thread_([this, f = std::move(f)] {
              id_.store(zorel::test::KernelThreadId());
              f();
              done_.store(true);
          }) {}
    ~Blocker() {
        // A thread that is still joinable when destroyed ends the program. After Finish there is
        // nothing left to join.
        if (thread_.joinable()) thread_.join();
    }
    // Once the thread sleeps in a wait: whether it has not got through.
    [[nodiscard]] bool StillBlocked() {
        while (id_.load() == 0) std::this_thread::yield();
        // Without this wait a thread that had not reached the lock yet would also count as not
        // done, and the check would prove nothing.
        zorel::test::WaitUntilAsleepInWait(id_.load());
        return !done_.load();
    }
    // The lock must have been left before this call, or the join never returns.
    void Finish() { thread_.join(); }
    [[nodiscard]] bool Done() const { return done_.load(); }

private:
    // 0 means that the thread has not started; StillBlocked waits for it to change.
    std::atomic<long> id_{0};
    std::atomic<bool> done_{false};
    // Declared last because the thread starts during construction and uses id_ and done_, which
    // must exist by then.
    std::thread thread_;
};

struct SystemBlock {
    explicit SystemBlock(std::size_t bytes = 1 << 20) : block(bytes) {}
    Block block;
};

vhgl::S_SYSTEM_PARAMS NoFileSystem() {
    vhgl::S_SYSTEM_PARAMS params;
    params.fileSystem = {{0, 0, 0, 0, 0, 0}};
    return params;
}

TEST(AllocatorWrappers, SafeAllocatorTakesTheSystemAllocatorLock) {
    SystemBlock memory;
    const vhgl::S_SYSTEM_PARAMS params = NoFileSystem();
    vhgl::CDX9System* system = vhgl::CreateSystem(memory.block.data, memory.block.size, &params);
    ASSERT_NE(system, nullptr);
    vhgl::IMemoryAllocator* allocator = system->GetCurrentAllocator();
    ASSERT_EQ(allocator, &system->GetSystemAllocator());
    EXPECT_TRUE(allocator->IsThreadSafe());
    ASSERT_NE(allocator->GetHeapAllocator(), nullptr);
    // The wrapper and the heap inside it are two objects. The casts to void* compare plain
    // addresses across the two types.
    EXPECT_NE(static_cast<void*>(allocator->GetHeapAllocator()), static_cast<void*>(allocator));
    EXPECT_FALSE(allocator->GetHeapAllocator()->IsThreadSafe());

    // A second, separate safe allocator shares the same lock.
    Block other(1 << 14);
    CSafeMemoryAllocator second;
    ASSERT_TRUE(second.InitHeap(other.data, other.size, 4, 4, 16));

    void* got = nullptr;
    void* gotSecond = nullptr;
    {
        // Held by the test's thread while both Blockers run, so one lock has to stop two separate
        // allocators.
        system->GetAllocatorLock().Enter();
        Blocker first([&] { got = allocator->Alloc(64, kTag); });
        Blocker again([&] { gotSecond = second.Alloc(64, kTag); });
        EXPECT_TRUE(first.StillBlocked());
        EXPECT_TRUE(again.StillBlocked());
        // The heap inside is not locked: the holder of the lock may use it.
        EXPECT_EQ(allocator->GetHeapAllocator()->GetUsedBlockCount(), 0);
        system->GetAllocatorLock().Leave();
        first.Finish();
        again.Finish();
    }
    EXPECT_NE(got, nullptr);
    EXPECT_NE(gotSecond, nullptr);
    EXPECT_EQ(allocator->GetTaggedSize(44), 64);
    allocator->Free(got);
    second.Free(gotSecond);
    // Detached by hand, so that the count of -1 can be seen while the object still exists.
    second.DetachHeap();
    EXPECT_EQ(second.GetUsedBlockCount(), -1);
    // 0 means that this was the last count, after which no system may be found.
    EXPECT_EQ(system->Release(), 0);
    EXPECT_EQ(vhgl::GetSystem(), nullptr);
}

TEST(AllocatorWrappers, SafeAllocatorWithoutASystemStillLocks) {
    // A system left over from another test would make this one check the wrong case.
    ASSERT_EQ(vhgl::GetSystem(), nullptr);
    Block block(1 << 14);
    CSafeMemoryAllocator safe;
    ASSERT_TRUE(safe.InitHeap(block.data, block.size, 4, 4, 16));
    void* got = nullptr;
    {
        // The lock is reached without a system here, and the allocator must wait for this same
        // one.
        vhgl::GetSystemAllocatorLock().Enter();
        Blocker b([&] { got = safe.Alloc(10, kTag); });
        EXPECT_TRUE(b.StillBlocked());
        vhgl::GetSystemAllocatorLock().Leave();
        b.Finish();
    }
    EXPECT_NE(got, nullptr);
    safe.Reset();
    EXPECT_EQ(safe.GetUsedBlockCount(), 0);
}

TEST(AllocatorWrappers, ExclusiveAllocatorsShareTheirCountedSection) {
    SystemBlock memory;
    const vhgl::S_SYSTEM_PARAMS params = NoFileSystem();
    vhgl::CDX9System* system = vhgl::CreateSystem(memory.block.data, memory.block.size, &params);
    ASSERT_NE(system, nullptr);
    vhgl::IMemoryAllocator* sysAlloc = system->GetCurrentAllocator();
    vhgl::CDX9CriticalSection* section = system->CreateCriticalSection();
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->GetRefCount(), 1);
    // Kept as the measure for later: the figure must be the same while the section lives and 0
    // once it is destroyed.
    const std::int32_t sectionBytes = sysAlloc->GetTaggedSize(vhgl::kAllocCategorySystem);
    EXPECT_GE(sectionBytes, static_cast<std::int32_t>(sizeof(vhgl::CDX9CriticalSection)));

    Block poolA(1 << 14);
    Block poolB(1 << 14);
    {
        CExclusiveSafeMemoryAllocator a(section);
        CExclusiveSafeMemoryAllocator b(section);
        // One count from the creation and one for each of the two allocators.
        EXPECT_EQ(section->GetRefCount(), 3);
        EXPECT_EQ(a.GetCriticalSection(), section);
        EXPECT_TRUE(a.IsThreadSafe());
        EXPECT_NE(a.GetHeapAllocator(), nullptr);
        ASSERT_TRUE(a.InitHeap(poolA.data, poolA.size, 4, 4, 16));
        ASSERT_TRUE(b.InitHeap(poolB.data, poolB.size, 4, 4, 16));
        void* got = nullptr;
        bool sysDone = false;
        section->Enter();
        {
            Blocker blocked([&] { got = b.Alloc(32, kTag); });
            // The system allocator does not use this section.
            Blocker sysUser([&] {
                void* p = sysAlloc->Alloc(16, kTag);
                sysAlloc->Free(p);
                sysDone = true;
            });
            // Returns although the section is still held; if the system allocator used it, this
            // join would wait for ever.
            sysUser.Finish();
            EXPECT_TRUE(sysDone);
            EXPECT_TRUE(blocked.StillBlocked());
            section->Leave();
            blocked.Finish();
        }
        EXPECT_NE(got, nullptr);
        EXPECT_EQ(b.GetUsedSize(), 32);
        EXPECT_EQ(a.GetUsedSize(), 0);
        b.Free(got);

        // The count changes under the global resource lock.
        platform::CriticalSection& global = vhgl::GetGlobalResourceLock();
        global.Enter();
        std::unique_ptr<CExclusiveSafeMemoryAllocator> c;
        {
            Blocker construct([&] { c = std::make_unique<CExclusiveSafeMemoryAllocator>(section); });
            // The constructor has to raise the section's count, which it can do only under the
            // global lock held here.
            EXPECT_TRUE(construct.StillBlocked());
            global.Leave();
            construct.Finish();
        }
        EXPECT_EQ(section->GetRefCount(), 4);
        c.reset();
        EXPECT_EQ(section->GetRefCount(), 3);
        a.DetachHeap();
        EXPECT_EQ(a.Alloc(16, kTag), nullptr);
    }
    // The allocators have given back their counts on leaving the scope, a as well, although its
    // heap was detached before.
    EXPECT_EQ(section->GetRefCount(), 1);
    EXPECT_EQ(sysAlloc->GetTaggedSize(vhgl::kAllocCategorySystem), sectionBytes);
    {
        // The last count dropped by an allocator destroys the section.
        auto* last = new (std::nothrow) CExclusiveSafeMemoryAllocator(section);
        // The allocator made above holds the second count, so giving up the test's own leaves 1
        // and the section lives on until the delete.
        EXPECT_EQ(section->Release(), 1);
        delete last;
    }
    EXPECT_EQ(sysAlloc->GetTaggedSize(vhgl::kAllocCategorySystem), 0);
    EXPECT_EQ(system->Release(), 0);
}

TEST(AllocatorWrappers, ConcurrentUseOfTheSystemAllocator) {
    SystemBlock memory(4 << 20);
    const vhgl::S_SYSTEM_PARAMS params = NoFileSystem();
    vhgl::CDX9System* system = vhgl::CreateSystem(memory.block.data, memory.block.size, &params);
    ASSERT_NE(system, nullptr);
    vhgl::IMemoryAllocator* allocator = system->GetCurrentAllocator();
    std::vector<std::thread> threads;
    std::atomic<int> bad{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            // A fixed seed for each thread makes its draws repeatable, though the order in which
            // the threads interleave is not.
            std::mt19937 random(100u + static_cast<unsigned>(t));
            std::vector<std::pair<std::uint8_t*, std::uint8_t>> mine;
            for (int i = 0; i < 20000; ++i) {
                if (mine.size() < 50 && random() % 3 != 0) {
                    // The size may be 0, but such a block still has one unit, so the byte written
                    // below lies inside it.
                    auto* p = static_cast<std::uint8_t*>(allocator->Alloc(static_cast<std::int32_t>(random() % 300), kTag));
                    if (p == nullptr) continue;
                    // At most 49 blocks are held at this point, so thread 0 writes 0 to 49, thread
                    // 1 writes 50 to 99 and so on up to 199. A block handed to two threads then
                    // shows a foreign value.
                    const auto v = static_cast<std::uint8_t>(t * 50 + mine.size());
                    *p = v;
                    mine.emplace_back(p, v);
                } else if (!mine.empty()) {
                    const std::size_t k = random() % mine.size();
                    if (*mine[k].first != mine[k].second) bad.fetch_add(1);
                    allocator->Free(mine[k].first);
                    mine.erase(mine.begin() + static_cast<long>(k));
                }
            }
            for (auto& [p, v] : mine) allocator->Free(p);
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(bad.load(), 0);
    EXPECT_EQ(allocator->GetUsedSize(), 0);
    EXPECT_EQ(allocator->GetUsedBlockCount(), 0);
    // Reads the inner heap without the lock, which is possible only because all the threads have
    // been joined.
    CheckStructure(*allocator->GetHeapAllocator());
    EXPECT_EQ(system->Release(), 0);
}

}  // namespace
