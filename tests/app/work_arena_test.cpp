// The work arena, the game heap over the memory blocks, and the block allocators.
#include "app/work_arena.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <thread>
#include <unistd.h>
#include <vector>

#include "app/game_heap.h"
#include "app/memory_blocks.h"
#include "engine/system/allocator.h"
#include "engine/system/system.h"

#if defined(ZOREL_SANITIZE) && defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define ZOREL_TEST_ARENA_POISONING 1
#endif

namespace {

constexpr std::uint32_t kNone = CWorkArena::kNoBlock;

// The request size that makes a 16-aligned allocation take a block of exactly n bytes.
constexpr std::size_t SizeForBlock(std::uint32_t n) { return n - 32; }

// An arena over a buffer of its own. The arena lets go of the buffer before it is freed.
class ArenaTest : public ::testing::Test {
protected:
    static constexpr std::size_t kRegion = 4096;

    void SetUp() override { InitArena(kRegion); }
    void TearDown() override {
        EXPECT_TRUE(arena_.CheckConsistency());
        arena_.Detach();
        std::free(buffer_);
    }
    void InitArena(std::size_t bytes) {
        arena_.Detach();
        std::free(buffer_);
        buffer_ = static_cast<std::uint8_t*>(std::aligned_alloc(4096, bytes));
        ASSERT_NE(buffer_, nullptr);
        std::memset(buffer_, 0xA5, bytes);
        ASSERT_TRUE(arena_.Init(buffer_, bytes));
    }
    [[nodiscard]] std::uint32_t Offset(const void* address) const {
        return static_cast<std::uint32_t>(static_cast<const std::uint8_t*>(address) - buffer_);
    }
    [[nodiscard]] CWorkArena::BlockView Block(std::uint32_t offset) const {
        CWorkArena::BlockView view;
        EXPECT_TRUE(arena_.InspectBlock(offset, &view)) << offset;
        return view;
    }
    [[nodiscard]] CWorkArena::BlockView BlockOf(const void* address) const {
        const std::uint32_t at = arena_.FindBlock(address);
        EXPECT_NE(at, kNone);
        return Block(at);
    }
    // The block list as (offset, size, free) from the base up.
    [[nodiscard]] std::vector<CWorkArena::BlockView> List() const {
        std::vector<CWorkArena::BlockView> list;
        for (std::uint32_t at = 0; at != kNone; at = list.back().next) list.push_back(Block(at));
        return list;
    }
    // A 16-aligned allocation that takes a block of exactly n bytes.
    void* TakeBlock(std::uint32_t n) {
        void* p = arena_.ArenaAllocAligned(16, SizeForBlock(n));
        EXPECT_NE(p, nullptr) << n;
        if (p != nullptr) {
            EXPECT_EQ(BlockOf(p).size, n);
        }
        return p;
    }

    std::uint8_t* buffer_ = nullptr;
    CWorkArena arena_;
};

TEST_F(ArenaTest, FreshArenaIsOneFreeBlockEndingSixteenBytesBeforeTheEnd) {
    EXPECT_EQ(arena_.FreeBytes(), kRegion - 16);
    const auto list = List();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].offset, 0u);
    EXPECT_EQ(list[0].previous, kNone);
    EXPECT_EQ(list[0].size, kRegion - 16);
    EXPECT_TRUE(list[0].IsFree());
    EXPECT_EQ(arena_.Rover(), 0u);
    EXPECT_EQ(arena_.Last(), 0u);
#ifndef ZOREL_TEST_ARENA_POISONING
    // The region was filled with zeros, whatever it held (sanitizer builds keep it unreadable).
    EXPECT_TRUE(std::all_of(buffer_ + 16, buffer_ + kRegion, [](std::uint8_t b) { return b == 0; }));
#endif
}

TEST_F(ArenaTest, InitRefusesRegionsItCannotDescribe) {
    struct Case {
        const char* name;
        std::size_t offset;
        std::size_t size;
        bool accepted;
        std::size_t freeBytes;
    };
    const Case cases[] = {
        {"smallest", 0, 32, true, 16},
        {"size rounded down to 16", 0, 1000, true, 992 - 16},
        {"too small", 0, 31, false, 0},
        {"base not 16-aligned", 8, 1024, false, 0},
    };
    auto* other = static_cast<std::uint8_t*>(std::aligned_alloc(64, 2048));
    ASSERT_NE(other, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CWorkArena arena;
        EXPECT_EQ(arena.Init(other + c.offset, c.size), c.accepted);
        EXPECT_EQ(arena.HasRegion(), c.accepted);
        EXPECT_EQ(arena.FreeBytes(), c.freeBytes);
        EXPECT_TRUE(arena.CheckConsistency());
        arena.Detach();
    }
    std::free(other);
    CWorkArena arena;
    EXPECT_FALSE(arena.Init(nullptr, 4096));
    EXPECT_EQ(arena.ArenaAllocAligned(16, 1), nullptr);
    arena.ArenaFree(buffer_ + 16);  // nothing to free without a region
    EXPECT_TRUE(arena.CheckConsistency());
}

TEST_F(ArenaTest, RequestSizesAndAlignmentsGiveBlocksThatHoldThem) {
    struct Case {
        std::size_t alignment;
        std::size_t size;
        std::uint32_t block;  // (size + alignment + 30) rounded down to 16
    };
    const Case cases[] = {
        {16, 100, 144}, {16, 1, 32},  {16, 16, 48},  {16, 17, 48},   {16, 18, 64},
        {64, 100, 192}, {64, 1, 80},  {8, 100, 128}, {1, 3, 32},     {4096, 10, 4128},
        {32, 64, 112},  {2, 200, 224},
    };
    InitArena(1 << 16);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "alignment " << c.alignment << ", size " << c.size);
        const std::size_t before = arena_.FreeBytes();
        auto* p = static_cast<std::uint8_t*>(arena_.ArenaAllocAligned(c.alignment, c.size));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % std::max<std::size_t>(c.alignment, 16), 0u);
        const auto view = BlockOf(p);
        EXPECT_EQ(view.size, c.block);
        EXPECT_EQ(view.handedOut, Offset(p));
        EXPECT_EQ(before - arena_.FreeBytes(), c.block);
        // The data lies behind the header and inside the block.
        EXPECT_GE(Offset(p), view.offset + 16);
        EXPECT_LE(Offset(p) + c.size, view.offset + view.size);
        std::memset(p, 0x5A, c.size);
        EXPECT_TRUE(arena_.CheckConsistency());
    }
}

TEST_F(ArenaTest, FirstAllocationFollowsTheFirstHeader) {
    auto* p = static_cast<std::uint8_t*>(arena_.ArenaAllocAligned(16, 100));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p, buffer_ + 16);
    EXPECT_EQ(arena_.FreeBytes(), kRegion - 16 - 144);
    const auto list = List();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].size, 144u);
    EXPECT_FALSE(list[0].IsFree());
    EXPECT_EQ(list[1].offset, 144u);
    EXPECT_EQ(list[1].previous, 0u);
    EXPECT_EQ(list[1].size, kRegion - 16 - 144);
    EXPECT_TRUE(list[1].IsFree());
    EXPECT_EQ(arena_.Rover(), 144u);
    EXPECT_EQ(arena_.Last(), 144u);
}

TEST_F(ArenaTest, RefusedRequestsChangeNothing) {
    struct Case {
        const char* name;
        std::size_t alignment;
        std::size_t size;
    };
    // The fresh block is 4080 bytes and must be larger than the request's block + 16.
    const Case cases[] = {
        {"size 0", 16, 0},
        {"alignment 0", 0, 16},
        {"alignment 48", 48, 16},
        {"block + 16 equals the free block", 16, SizeForBlock(4064)},
        {"more than the free bytes", 16, 5000},
        {"larger than any region", 16, ~std::size_t{0} - 8},
        {"alignment larger than the region", std::size_t{1} << 40, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(arena_.ArenaAllocAligned(c.alignment, c.size), nullptr);
        EXPECT_EQ(arena_.FreeBytes(), kRegion - 16);
        EXPECT_EQ(List().size(), 1u);
    }
    // One step below the edge fits and leaves the smallest remainder.
    EXPECT_NE(arena_.ArenaAllocAligned(16, SizeForBlock(4048)), nullptr);
    EXPECT_EQ(arena_.FreeBytes(), 32u);
    EXPECT_EQ(arena_.ArenaAllocAligned(16, 1), nullptr);
}

TEST_F(ArenaTest, FreeMovesTheRoverDownSoTheFreedBlockIsUsedAgain) {
    void* a = arena_.ArenaAllocAligned(16, 200);
    void* b = arena_.ArenaAllocAligned(16, 200);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    const std::uint32_t aBlock = arena_.FindBlock(a);
    const std::uint32_t bBlock = arena_.FindBlock(b);
    const std::size_t freeBefore = arena_.FreeBytes();
    arena_.ArenaFree(a);
    EXPECT_EQ(arena_.Rover(), aBlock);
    EXPECT_EQ(arena_.FreeBytes(), freeBefore + Block(aBlock).size);
    // Smaller than A's block: placed there, not above B.
    void* c = arena_.ArenaAllocAligned(16, 100);
    EXPECT_EQ(c, a);
    EXPECT_LT(arena_.FindBlock(c), bBlock);
    // The rest of A's old block is the rover now, still below B.
    EXPECT_LT(arena_.Rover(), bBlock);
    EXPECT_TRUE(Block(arena_.Rover()).IsFree());
}

TEST_F(ArenaTest, ThreeNeighboursMergeIntoOneBlockInAnyOrder) {
    std::array<int, 3> order = {0, 1, 2};
    do {
        SCOPED_TRACE(::testing::Message() << order[0] << order[1] << order[2]);
        InitArena(kRegion);
        const std::array<std::uint32_t, 3> sizes = {256, 512, 128};
        std::array<void*, 3> p{};
        for (int i = 0; i < 3; ++i) p[i] = TakeBlock(sizes[i]);
        void* guard = TakeBlock(64);  // keeps the third from merging with the top remainder
        const std::size_t freeBefore = arena_.FreeBytes();
        for (int i : order) arena_.ArenaFree(p[i]);
        const auto list = List();
        ASSERT_EQ(list.size(), 3u);
        EXPECT_TRUE(list[0].IsFree());
        EXPECT_EQ(list[0].size, 256u + 512u + 128u);
        EXPECT_EQ(list[1].handedOut, Offset(guard));
        EXPECT_EQ(list[1].previous, 0u);
        EXPECT_EQ(arena_.FreeBytes(), freeBefore + 896);
        EXPECT_EQ(arena_.Rover(), 0u);
        EXPECT_TRUE(arena_.CheckConsistency());
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(ArenaTest, FreeingTheBlockBelowTheTopMergesIntoTheTopRemainder) {
    void* a = TakeBlock(256);
    void* b = TakeBlock(256);
    arena_.ArenaFree(b);
    EXPECT_EQ(arena_.Last(), 256u);
    EXPECT_EQ(List().size(), 2u);
    arena_.ArenaFree(a);
    EXPECT_EQ(arena_.Last(), 0u);
    EXPECT_EQ(List().size(), 1u);
    EXPECT_EQ(arena_.FreeBytes(), kRegion - 16);
}

TEST_F(ArenaTest, SearchWrapsToTheBaseBeforeFailing) {
    void* a = TakeBlock(512);
    void* b = TakeBlock(2048);
    ASSERT_NE(b, nullptr);
    arena_.ArenaFree(a);  // the rover comes down to A
    // Too big for A: taken from the top, and the rover climbs above A.
    void* c = TakeBlock(1024);
    EXPECT_EQ(Offset(c), 2560u + 16);
    EXPECT_EQ(arena_.Rover(), 3584u);
    EXPECT_EQ(Block(3584).size, 496u);
    // Fits the top as well as A: the search starts at the rover, so it stays at the top.
    void* d = TakeBlock(64);
    EXPECT_EQ(Offset(d), 3584u + 16);
    arena_.ArenaFree(d);  // the top remainder is 496 bytes again; the rover stays above A
    EXPECT_EQ(arena_.Rover(), 3584u);
    // Fits only A, which lies below the rover.
    void* e = TakeBlock(480);
    EXPECT_EQ(e, a);
    EXPECT_EQ(arena_.Rover(), 480u);
    // Nothing fits anywhere: null after one round, nothing changed.
    const auto before = List();
    const std::size_t freeBefore = arena_.FreeBytes();
    EXPECT_EQ(arena_.ArenaAllocAligned(16, SizeForBlock(512)), nullptr);
    EXPECT_EQ(arena_.FreeBytes(), freeBefore);
    EXPECT_EQ(List().size(), before.size());
}

TEST_F(ArenaTest, FreeingWhatTheArenaDidNotHandOutDoesNothing) {
    auto* p = static_cast<std::uint8_t*>(arena_.ArenaAllocAligned(64, 100));
    ASSERT_NE(p, nullptr);
    std::uint8_t outside[32] = {};
    // Data that reads as a header handing out the address behind it.
    const std::uint32_t forged[4] = {arena_.FindBlock(p), kNone, Offset(p) + 16, 64};
    std::memcpy(p, forged, sizeof forged);
    const std::size_t freeBytes = arena_.FreeBytes();
    struct Case {
        const char* name;
        void* address;
    };
    const Case cases[] = {
        {"null", nullptr},
        {"inside the data, behind bytes that read as a header", p + 16},
        {"the block's header", buffer_ + arena_.FindBlock(p)},
        {"the unmoved address", buffer_ + arena_.FindBlock(p) + 16},
        {"the region's base", buffer_},
        {"past the region", buffer_ + kRegion},
        {"outside", outside},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        arena_.ArenaFree(c.address);
        EXPECT_EQ(arena_.FreeBytes(), freeBytes);
        EXPECT_NE(arena_.FindBlock(p), kNone);
    }
    arena_.ArenaFree(p);  // the moved address is the one that frees
    EXPECT_EQ(arena_.FreeBytes(), kRegion - 16);
    arena_.ArenaFree(p);  // twice: already free
    EXPECT_EQ(arena_.FreeBytes(), kRegion - 16);
}

// Random allocations and frees: the list stays consistent, blocks never overlap and keep their
// contents, and everything freed gives the whole region back.
TEST_F(ArenaTest, RandomUseKeepsTheListSoundAndTheDataIntact) {
    InitArena(1 << 18);
    std::mt19937 random(12345);
    struct Live {
        std::uint8_t* p;
        std::size_t size;
        std::uint8_t fill;
    };
    std::vector<Live> live;
    int refused = 0;
    for (int step = 0; step < 4000; ++step) {
        if (live.empty() || random() % 3 != 0) {
            const std::size_t size = 1 + random() % 3000;
            const std::size_t alignment = std::size_t{1} << (random() % 8);
            auto* p = static_cast<std::uint8_t*>(arena_.ArenaAllocAligned(alignment, size));
            if (p == nullptr) {
                ++refused;
                continue;
            }
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(p) % alignment, 0u);
            const auto fill = static_cast<std::uint8_t>(step);
            std::memset(p, fill, size);
            live.push_back({p, size, fill});
        } else {
            const std::size_t i = random() % live.size();
            const Live block = live[i];
            for (std::size_t k = 0; k < block.size; ++k) ASSERT_EQ(block.p[k], block.fill) << "step " << step;
            arena_.ArenaFree(block.p);
            live.erase(live.begin() + static_cast<std::ptrdiff_t>(i));
        }
        if (step % 97 == 0) {
            ASSERT_TRUE(arena_.CheckConsistency()) << "step " << step;
        }
    }
    EXPECT_GT(refused, 0) << "the arena never filled up";
    std::shuffle(live.begin(), live.end(), random);
    for (const Live& block : live) arena_.ArenaFree(block.p);
    EXPECT_EQ(arena_.FreeBytes(), (1u << 18) - 16);
    EXPECT_EQ(List().size(), 1u);
}

// A plain model of the placement: the block list as a vector in address order, searched block by
// block from the rover up and then from the base, split and merged by the rules in the header.
class FirstFitModel {
public:
    struct Block {
        std::uint32_t offset;
        std::uint32_t size;
        std::uint32_t handedOut;  // 0 while free
    };

    explicit FirstFitModel(std::size_t region) {
        blocks_.push_back({0, static_cast<std::uint32_t>(region - 16), 0});
        freeBytes_ = region - 16;
    }

    // The offset handed out for the request, or 0 when it is refused. The region's base is
    // 4096-aligned, so an offset's alignment is the address's for the alignments used here.
    std::uint32_t Alloc(std::uint32_t alignment, std::uint32_t size) {
        const std::uint32_t n = (size + alignment + 30) & ~15u;
        if (freeBytes_ < n) return 0;
        std::size_t pick = Find(rover_, ~0u, n);
        if (pick == blocks_.size()) pick = Find(0, rover_, n);
        if (pick == blocks_.size()) return 0;
        Block& block = blocks_[pick];
        const Block rest{block.offset + n, block.size - n, 0};
        block.size = n;
        block.handedOut = (block.offset + 16 + alignment - 1) & ~(alignment - 1);
        const std::uint32_t handedOut = block.handedOut;
        blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(pick) + 1, rest);
        rover_ = rest.offset;
        freeBytes_ -= n;
        return handedOut;
    }

    void Free(std::uint32_t handedOut) {
        auto it = std::find_if(blocks_.begin(), blocks_.end(),
                               [handedOut](const Block& b) { return b.handedOut == handedOut; });
        if (handedOut == 0 || it == blocks_.end()) return;
        it->handedOut = 0;
        freeBytes_ += it->size;
        if (it + 1 != blocks_.end() && (it + 1)->handedOut == 0) {
            it->size += (it + 1)->size;
            blocks_.erase(it + 1);
        }
        if (it != blocks_.begin() && (it - 1)->handedOut == 0) {
            (it - 1)->size += it->size;
            it = blocks_.erase(it) - 1;
        }
        rover_ = std::min(rover_, it->offset);
    }

    [[nodiscard]] const std::vector<Block>& Blocks() const { return blocks_; }
    [[nodiscard]] std::uint32_t Rover() const { return rover_; }
    [[nodiscard]] std::size_t FreeBytes() const { return freeBytes_; }

private:
    [[nodiscard]] std::size_t Find(std::uint32_t from, std::uint32_t to, std::uint32_t n) const {
        for (std::size_t i = 0; i < blocks_.size(); ++i) {
            const Block& b = blocks_[i];
            if (b.offset >= from && b.offset < to && b.handedOut == 0 && b.size > n + 16) return i;
        }
        return blocks_.size();
    }

    std::vector<Block> blocks_;
    std::uint32_t rover_ = 0;
    std::size_t freeBytes_ = 0;
};

// One step of a pattern: an allocation into a slot (freeing what it held first), or a free of
// what a slot holds.
struct Step {
    bool alloc;
    std::uint32_t slot;
    std::uint32_t alignment;
    std::uint32_t size;
};

// count allocations into slots from first on, of size, size + stride, size + 2 stride and so on.
std::vector<Step> Allocs(std::uint32_t first, std::uint32_t count, std::uint32_t size, std::int32_t stride = 0) {
    std::vector<Step> steps;
    for (std::uint32_t i = 0; i < count; ++i) {
        steps.push_back({true, first + i, 16, static_cast<std::uint32_t>(static_cast<std::int32_t>(size) + static_cast<std::int32_t>(i) * stride)});
    }
    return steps;
}

// Frees of the slots from first on, every one or every other.
std::vector<Step> Frees(std::uint32_t first, std::uint32_t count, std::uint32_t every = 1) {
    std::vector<Step> steps;
    for (std::uint32_t i = 0; i < count; i += every) steps.push_back({false, first + i, 16, 0});
    return steps;
}

std::vector<Step> Join(std::initializer_list<std::vector<Step>> parts) {
    std::vector<Step> steps;
    for (const auto& part : parts) steps.insert(steps.end(), part.begin(), part.end());
    return steps;
}

std::vector<Step> RandomSteps(unsigned seed, std::uint32_t count, std::uint32_t slots, std::uint32_t maxSize,
                              bool aligned) {
    std::mt19937 random(seed);
    std::vector<Step> steps;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t alignment = aligned ? 1u << (random() % 9) : 16;
        steps.push_back({random() % 3 != 0, static_cast<std::uint32_t>(random() % slots), alignment,
                         1 + static_cast<std::uint32_t>(random() % maxSize)});
    }
    return steps;
}

// Patterns of allocations and frees: every address the arena hands out, and its whole block list
// and rover after every step, are the model's.
TEST_F(ArenaTest, PlacementIsTheFirstFitOfThePlainModel) {
    struct Case {
        const char* name;
        std::size_t region;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"fill, free every other, fill the holes", 1 << 16,
         Join({Allocs(0, 100, 200), Frees(0, 100, 2), Allocs(100, 60, 100)})},
        // Holes that grow towards the top: a request goes to the lowest hole that holds it, not
        // the one that fits it best.
        {"growing holes, growing requests", 1 << 18,
         Join({Allocs(0, 40, 64, 64), Frees(0, 40, 2), Allocs(40, 20, 40, 128)})},
        {"shrinking holes, growing requests", 1 << 18,
         Join({Allocs(0, 40, 2600, -64), Frees(0, 40, 2), Allocs(40, 20, 40, 128)})},
        {"free from the top down, then refill", 1 << 16,
         Join({Allocs(0, 50, 300), Frees(0, 50), Allocs(50, 50, 300)})},
        {"requests only the holes below the rover hold", 1 << 14,
         Join({Allocs(0, 8, 1000), Frees(1, 1), Frees(5, 1), Allocs(8, 2, 900), Allocs(10, 3, 500)})},
        // 4080 free bytes: 4064 + 16 does not fit, 4048 + 16 does, and leaves the smallest block.
        {"edges of fitting", 4096,
         Join({Allocs(0, 1, 4064 - 32), Allocs(1, 1, 4048 - 32), Allocs(2, 1, 1), Frees(1, 1),
               Allocs(3, 1, 4048 - 32)})},
        {"fill until refused, then empty", 1 << 15, Join({Allocs(0, 200, 500), Frees(0, 200)})},
        {"random small blocks, one slot in three freed", 1 << 18, RandomSteps(7, 3000, 300, 700, false)},
        {"random aligned blocks", 1 << 18, RandomSteps(8, 3000, 200, 2000, true)},
        {"random large blocks in a crowded region", 1 << 20, RandomSteps(9, 2000, 64, 40000, false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InitArena(c.region);
        FirstFitModel model(c.region);
        std::vector<std::uint8_t*> slots(1000, nullptr);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            SCOPED_TRACE(::testing::Message() << "step " << i);
            if (slots[s.slot] != nullptr) {
                model.Free(Offset(slots[s.slot]));
                arena_.ArenaFree(slots[s.slot]);
                slots[s.slot] = nullptr;
            }
            if (s.alloc) {
                const std::uint32_t expected = model.Alloc(s.alignment, s.size);
                auto* p = static_cast<std::uint8_t*>(arena_.ArenaAllocAligned(s.alignment, s.size));
                ASSERT_EQ(p == nullptr ? 0u : Offset(p), expected);
                slots[s.slot] = p;
            }
            ASSERT_EQ(arena_.Rover(), model.Rover());
            ASSERT_EQ(arena_.FreeBytes(), model.FreeBytes());
            const auto list = List();
            ASSERT_EQ(list.size(), model.Blocks().size());
            for (std::size_t k = 0; k < list.size(); ++k) {
                const auto& want = model.Blocks()[k];
                ASSERT_EQ(list[k].offset, want.offset) << "block " << k;
                ASSERT_EQ(list[k].size, want.size) << "block " << k;
                ASSERT_EQ(list[k].handedOut, want.handedOut) << "block " << k;
            }
            ASSERT_TRUE(arena_.CheckConsistency());
        }
        for (std::uint8_t* p : slots) arena_.ArenaFree(p);
        EXPECT_EQ(arena_.FreeBytes(), c.region - 16);
        EXPECT_EQ(List().size(), 1u);
    }
}

#ifdef ZOREL_TEST_ARENA_POISONING
// Sanitizer builds: exactly the bytes asked for are addressable.
TEST_F(ArenaTest, OnlyTheDataHandedOutIsAddressable) {
    auto* p = static_cast<std::uint8_t*>(arena_.ArenaAllocAligned(64, 100));
    ASSERT_NE(p, nullptr);
    std::uint8_t* header = buffer_ + arena_.FindBlock(p);
    struct Case {
        const char* name;
        const std::uint8_t* address;
        bool poisoned;
    };
    const Case cases[] = {
        {"first byte", p, false},
        {"last byte", p + 99, false},
        {"one past the end", p + 100, true},
        {"the alignment slack", p - 1, true},
        {"the header", header, true},
        {"the free remainder", buffer_ + arena_.Rover() + 32, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(__asan_address_is_poisoned(c.address) != 0, c.poisoned) << c.name;
    }
    arena_.ArenaFree(p);
    EXPECT_TRUE(__asan_address_is_poisoned(p)) << "freed data";
}

TEST_F(ArenaTest, OverrunInsideTheArenaIsCaught) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto* p = static_cast<std::uint8_t*>(arena_.ArenaAllocAligned(16, 100));
    ASSERT_NE(p, nullptr);
    volatile std::uint8_t* q = p;
    EXPECT_DEATH(q[100] = 1, "use-after-poison");
    arena_.ArenaFree(p);
    EXPECT_DEATH((void)q[0], "use-after-poison");
}
#endif

// ---------------------------------------------------------------------------------------------
// The game heap over the memory blocks, and the block allocators

long ResidentBytes() {
    std::ifstream in("/proc/self/statm");
    long total = 0;
    long resident = 0;
    in >> total >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
}

// Each test reserves what it needs; the blocks, the block allocators and the system object are
// all gone afterwards.
class ArenaGameHeapTest : public ::testing::Test {
protected:
    void TearDown() override {
        ReleaseBlockAllocators();
        if (system_ != nullptr) system_->Release();
        FreeMemoryBlocks();
        EXPECT_FALSE(GetGameHeap().HasRegion());
        EXPECT_EQ(vhgl::GetSystem(), nullptr);
    }
    // The graphics library's system object in block 0, without its file system.
    void CreateSystem() {
        vhgl::S_SYSTEM_PARAMS params;
        params.fileSystem = {{0, 0, 0, 0, 0, 0}};
        system_ = vhgl::CreateSystem(GetMemoryBlocks().blocks[0], kMemoryBlockSizes[0], &params);
        ASSERT_NE(system_, nullptr);
    }
    vhgl::CDX9System* system_ = nullptr;
};

TEST_F(ArenaGameHeapTest, ReservingLaysTheGameHeapOverBlockThreeWithoutCommittingIt) {
    EXPECT_EQ(GameHeapAlloc(16, 100), nullptr) << "no heap before the blocks";
    const long before = ResidentBytes();
    ASSERT_TRUE(ReserveMemoryBlocks());
    const MemoryBlocks& blocks = GetMemoryBlocks();
    for (int i = 0; i < kMemoryBlockCount; ++i) ASSERT_NE(blocks.blocks[i], nullptr) << i;
    EXPECT_EQ(blocks.lastSize, 0x15400000u);
    // Far less than the 476 MiB of the blocks (sanitizer builds pay for the heap's shadow).
    EXPECT_LT(ResidentBytes() - before, 96L << 20);

    CWorkArena& heap = GetGameHeap();
    EXPECT_EQ(heap.Base(), blocks.blocks[3]);
    EXPECT_EQ(heap.FreeBytes(), 0x15400000u - 16);
    void* p = GameHeapAlloc(16, 100);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u);
    EXPECT_EQ(heap.FreeBytes(), 0x15400000u - 16 - 144);
    GameHeapFree(p);
    SafeDelete(nullptr);
    EXPECT_EQ(heap.FreeBytes(), 0x15400000u - 16);

    // Every block is usable to its last byte; a second reservation keeps the same blocks.
    const auto first = blocks.blocks;
    for (int i = 0; i < 3; ++i) {
        auto* bytes = static_cast<std::uint8_t*>(blocks.blocks[i]);
        bytes[0] = 1;
        bytes[kMemoryBlockSizes[i] - 1] = 2;
    }
    ASSERT_TRUE(ReserveMemoryBlocks());
    EXPECT_EQ(blocks.blocks, first);
    EXPECT_EQ(heap.FreeBytes(), 0x15400000u - 16);

    FreeMemoryBlocks();
    for (void* block : blocks.blocks) EXPECT_EQ(block, nullptr);
    EXPECT_EQ(GameHeapAlloc(16, 100), nullptr) << "the heap left with its block";
}

TEST_F(ArenaGameHeapTest, TheFourBlocksLieInOneReservationWithinThirtyTwoBitOffsets) {
    ASSERT_TRUE(ReserveMemoryBlocks());
    const MemoryBlocks& blocks = GetMemoryBlocks();
    ASSERT_NE(blocks.mapping, nullptr);
    const auto base = reinterpret_cast<std::uintptr_t>(blocks.mapping);
    for (int i = 0; i < kMemoryBlockCount; ++i) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(blocks.blocks[i]), base + kMemoryBlockOffsets[i]) << i;
    }
    // From the first byte of any block to the last byte of any other, the distance fits a signed
    // 32-bit offset.
    for (int i = 0; i < kMemoryBlockCount; ++i) {
        for (int j = 0; j < kMemoryBlockCount; ++j) {
            const auto from = static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(blocks.blocks[i]));
            const auto to = static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(blocks.blocks[j]) +
                                                      kMemoryBlockSizes[j] - 1);
            EXPECT_LE(std::abs(to - from), std::int64_t{INT32_MAX}) << i << " " << j;
        }
    }
    FreeMemoryBlocks();
    EXPECT_EQ(blocks.mapping, nullptr);
}

struct Counted {
    static inline int constructed = 0;
    static inline int destroyed = 0;
    explicit Counted(int v) : value(v) { ++constructed; }
    ~Counted() { ++destroyed; }
    int value;
};

struct alignas(64) Wide {
    std::uint8_t bytes[200];
};

struct BaseA {
    virtual ~BaseA() = default;
    int a = 1;
};
struct BaseB {
    virtual ~BaseB() = default;
    int b = 2;
};
struct Both final : BaseA, BaseB {
    static inline int destroyed = 0;
    ~Both() override { ++destroyed; }
    std::uint8_t more[40] = {};
};

TEST_F(ArenaGameHeapTest, GameNewConstructsOnlyWhenTheHeapHasRoom) {
    Counted::constructed = 0;
    Counted::destroyed = 0;
    Both::destroyed = 0;
    EXPECT_EQ(GameNew<Counted>(1), nullptr);
    EXPECT_EQ(Counted::constructed, 0);

    ASSERT_TRUE(ReserveMemoryBlocks());
    const std::size_t empty = GetGameHeap().FreeBytes();
    Counted* c = GameNew<Counted>(7);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->value, 7);
    EXPECT_EQ(Counted::constructed, 1);
    Wide* w = GameNew<Wide>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(w) % 64, 0u);
    // Deleting through the second base gives back the whole object's block.
    BaseB* both = GameNew<Both>();
    ASSERT_NE(both, nullptr);
    EXPECT_NE(static_cast<void*>(both), static_cast<void*>(static_cast<Both*>(both)));
    GameDelete(both);
    EXPECT_EQ(Both::destroyed, 1);
    GameDelete(w);
    GameDelete(c);
    GameDelete<Counted>(nullptr);
    EXPECT_EQ(Counted::destroyed, 1);
    EXPECT_EQ(GetGameHeap().FreeBytes(), empty);
}

TEST_F(ArenaGameHeapTest, BlockAllocatorsNeedTheSystemObject) {
    ASSERT_TRUE(ReserveMemoryBlocks());
    EXPECT_FALSE(InitBlockAllocators(GetMemoryBlocks().blocks[2]));
    EXPECT_EQ(GetBlockAllocator(), nullptr);
    EXPECT_FALSE(GetGameHeap().HasLock());
    EXPECT_EQ(GetGameHeap().FreeBytes(), 0x15400000u - 16);
}

TEST_F(ArenaGameHeapTest, BlockAllocatorsStandInBlockTwoAndLockTheGameHeap) {
    ASSERT_TRUE(ReserveMemoryBlocks());
    CreateSystem();
    const MemoryBlocks& blocks = GetMemoryBlocks();
    CWorkArena& heap = GetGameHeap();
    const std::size_t empty = heap.FreeBytes();
    ASSERT_TRUE(InitBlockAllocators(blocks.blocks[2]));
    vhgl::CExclusiveSafeMemoryAllocator* allocator = GetBlockAllocator();
    ASSERT_NE(allocator, nullptr);
    EXPECT_TRUE(heap.HasLock());
    EXPECT_NE(heap.FindBlock(allocator), CWorkArena::kNoBlock) << "its object lives in the game heap";
    EXPECT_TRUE(InitBlockAllocators(blocks.blocks[2]));
    EXPECT_EQ(GetBlockAllocator(), allocator);

    auto* image = static_cast<std::uint8_t*>(allocator->Alloc(100000, vhgl::S_ALLOC_TAG{44, 0}));
    ASSERT_NE(image, nullptr);
    auto* block2 = static_cast<std::uint8_t*>(blocks.blocks[2]);
    EXPECT_GE(image, block2);
    EXPECT_LE(image + 100000, block2 + kMemoryBlockSizes[2]);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(image) % 16, 0u);
    allocator->Free(image);

    // Two threads at once on the locked heap.
    std::atomic<bool> failed{false};
    auto work = [&failed](unsigned seed) {
        std::mt19937 random(seed);
        std::vector<std::uint8_t*> mine;
        for (int i = 0; i < 3000; ++i) {
            if (mine.size() < 50 && random() % 2 == 0) {
                const std::size_t size = 1 + random() % 500;
                auto* p = static_cast<std::uint8_t*>(GameHeapAlloc(16, size));
                if (p == nullptr) {
                    failed = true;
                    return;
                }
                p[0] = static_cast<std::uint8_t>(seed);
                mine.push_back(p);
            } else if (!mine.empty()) {
                if (mine.back()[0] != static_cast<std::uint8_t>(seed)) failed = true;
                GameHeapFree(mine.back());
                mine.pop_back();
            }
        }
        for (std::uint8_t* p : mine) GameHeapFree(p);
    };
    std::thread one(work, 1u);
    std::thread two(work, 2u);
    one.join();
    two.join();
    EXPECT_FALSE(failed.load());
    EXPECT_TRUE(heap.CheckConsistency());

    ReleaseBlockAllocators();
    EXPECT_EQ(GetBlockAllocator(), nullptr);
    EXPECT_FALSE(heap.HasLock());
    EXPECT_EQ(heap.FreeBytes(), empty);
    ReleaseBlockAllocators();  // nothing left to release
}

}  // namespace
