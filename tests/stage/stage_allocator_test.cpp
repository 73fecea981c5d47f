// The stage allocator over a work arena: its heap block, its two scratch areas and the current
// stage allocator.
#include "stage/core/stage_allocator.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstdint>

#include "app/work_arena.h"
#include "stage/core/stage.h"
#include "tests/stage/stage_fixture.h"

namespace zorel::test {
namespace {

// An arena over pages that stay untouched until used.
class ArenaRegion {
public:
    // The mapping reserves address space without committing memory, so a region of 100 MiB costs
    // the pages the test touches. Ok() is true when both the mapping and the arena's Init
    // succeeded; tests assert it before using the arena.
    explicit ArenaRegion(std::size_t size) : size_(size) {
        region_ = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        ok_ = region_ != MAP_FAILED && arena.Init(region_, size, true);
    }
    // The arena is detached while its pages are still mapped; unmapping first would leave it
    // attached to memory that is gone.
    ~ArenaRegion() {
        arena.Detach();
        if (region_ != MAP_FAILED) ::munmap(region_, size_);
    }
    // The object owns its mapping, and a copy would unmap the same pages a second time.
    ArenaRegion(const ArenaRegion&) = delete;
    ArenaRegion& operator=(const ArenaRegion&) = delete;
    [[nodiscard]] bool Ok() const { return ok_; }
    CWorkArena arena;

private:
    // mmap reports failure with MAP_FAILED and not with null, so this is also the value that means
    // nothing to unmap.
    void* region_ = MAP_FAILED;
    std::size_t size_ = 0;
    bool ok_ = false;
};

bool Aligned16(const void* p) { return reinterpret_cast<std::uintptr_t>(p) % 16 == 0; }

TEST(StageAllocatorTest, TheHeapAndItsScratchAreasComeAlignedFromTheArena) {
    ArenaRegion region(std::size_t{100} << 20);
    ASSERT_TRUE(region.Ok());
    // A block in front, so that the heap's block does not start at the arena's own alignment.
    void* before = region.arena.ArenaAllocAligned(16, 40);
    ASSERT_NE(before, nullptr);
    // Measured after the front block was taken, so the comparison after ReleaseHeap can be exact:
    // the allocator alone accounts for the difference.
    const std::size_t freeBefore = region.arena.FreeBytes();
    {
        // The inner scope ends the allocator's life before the arena is checked, which lets the
        // test see the current stage allocator go back to null.
        CStageAllocator allocator;
        EXPECT_EQ(GetStageAllocator(), &allocator);
        EXPECT_EQ(allocator.Alloc(16), nullptr) << "no heap before Init";
        allocator.Init(region.arena);
        ASSERT_NE(allocator.HeapBase(), nullptr);
        EXPECT_TRUE(Aligned16(allocator.HeapBase()));
        EXPECT_EQ(allocator.scratchA.capacity, CStageAllocator::kScratchASize);
        EXPECT_EQ(allocator.scratchB.capacity, CStageAllocator::kScratchBSize);
        EXPECT_TRUE(Aligned16(allocator.scratchA.base));
        EXPECT_TRUE(Aligned16(allocator.scratchB.base));
        // A lower bound, because alignment and bookkeeping may take more than the heap's own size.
        EXPECT_GE(freeBefore - region.arena.FreeBytes(), std::size_t{CStageAllocator::kHeapSize});
        void* block = allocator.Alloc(100);
        ASSERT_NE(block, nullptr);
        EXPECT_TRUE(Aligned16(block));
        EXPECT_EQ(allocator.Heap().GetBlockTag(block)->category, kAllocCategoryStage);
        allocator.Free(block);

        const std::uint8_t* heapBase = allocator.HeapBase();
        // Init on an allocator that already has a heap must not take a second block: the first
        // would be lost to ReleaseHeap and the free bytes below would not match.
        allocator.Init(region.arena);
        EXPECT_EQ(allocator.HeapBase(), heapBase) << "a second Init keeps the heap";
        allocator.ReleaseHeap();
        EXPECT_EQ(allocator.HeapBase(), nullptr);
        EXPECT_EQ(region.arena.FreeBytes(), freeBefore) << "the block goes back";
    }
    EXPECT_EQ(GetStageAllocator(), nullptr) << "cleared with the allocator";
    region.arena.ArenaFree(before);
    EXPECT_TRUE(region.arena.CheckConsistency());
}

TEST(StageAllocatorTest, AnArenaWithoutRoomLeavesTheHeapAndTheScratchEmpty) {
    // 64 MiB is too little for the heap's block. Init then takes nothing at all, and the scratch
    // areas stay at capacity 0, so even a request for one byte gives null.
    ArenaRegion region(std::size_t{64} << 20);
    ASSERT_TRUE(region.Ok());
    const std::size_t freeBefore = region.arena.FreeBytes();
    CStageAllocator allocator;
    allocator.Init(region.arena);
    EXPECT_EQ(allocator.HeapBase(), nullptr);
    EXPECT_EQ(allocator.Alloc(16), nullptr);
    EXPECT_EQ(allocator.scratchA.capacity, 0u);
    EXPECT_EQ(allocator.scratchA.Take(1), nullptr);
    EXPECT_EQ(region.arena.FreeBytes(), freeBefore) << "nothing taken";
}

TEST(StageAllocatorTest, AScratchGrantsExactlyWhatIsLeftAndNothingMore) {
    alignas(16) std::uint8_t bytes[64];
    SStageScratch scratch{bytes, 0, sizeof bytes};
    EXPECT_EQ(scratch.Take(40), bytes);
    // 40 + 25 = 65 is over the 64 bytes. A refused request leaves the used count as it was, so the
    // smaller request after it still gets the bytes from offset 40.
    EXPECT_EQ(scratch.Take(25), nullptr) << "one byte more than is left";
    EXPECT_EQ(scratch.used, 40u) << "and nothing changed";
    EXPECT_EQ(scratch.Take(24), bytes + 40) << "exactly what is left";
    EXPECT_EQ(scratch.Left(), 0u);
    EXPECT_EQ(scratch.Take(1), nullptr);
    EXPECT_EQ(scratch.used, 64u);
    // Rewinding sets the used count back and keeps the memory, so the whole 64 bytes are granted
    // again from the same base.
    scratch.Rewind();
    EXPECT_EQ(scratch.Take(64), bytes);
}

class StageScratchFrameTest : public StageFixture {};

TEST_F(StageScratchFrameTest, ScratchBIsRewoundEveryFrameAndAtReleaseScratchAOnlyAtRelease) {
    alignas(16) std::uint8_t a[32];
    alignas(16) std::uint8_t b[32];
    CStage& stage = GetStage();
    // The stage's scratch areas are lent small local arrays; the three values are base, bytes used
    // and capacity.
    stage.allocator.scratchA = {a, 0, sizeof a};
    stage.allocator.scratchB = {b, 0, sizeof b};
    ASSERT_NE(stage.allocator.scratchA.Take(8), nullptr);
    ASSERT_NE(stage.allocator.scratchB.Take(8), nullptr);
    stage.Update();
    EXPECT_EQ(stage.allocator.scratchB.used, 0u) << "a frame rewinds scratch B";
    EXPECT_EQ(stage.allocator.scratchA.used, 8u) << "and leaves scratch A to its builder";
    // Taken again because the frame has just emptied scratch B; without it the check after Release
    // would pass on a count that was already 0.
    ASSERT_NE(stage.allocator.scratchB.Take(8), nullptr);
    stage.Release();
    EXPECT_EQ(stage.allocator.scratchA.used, 0u);
    EXPECT_EQ(stage.allocator.scratchB.used, 0u);
    // The arrays end with this test while the stage lives on, so its scratch areas must let go of
    // them here.
    stage.allocator.scratchA = {};
    stage.allocator.scratchB = {};
}

}  // namespace
}  // namespace zorel::test
