// The march object pools: the reset at start-up and the release of an object by its index onto
// the pool's free list.
#include <gtest/gtest.h>

#include <cstdint>

#include "stage/routes/march_pools.h"

namespace zorel::test {
namespace {

// Eight indices in use: index i in block 11 + i, holding object i + 1 of size 10 x (i + 1).
SMarchPool FilledPool() {
    // The three numberings are kept apart so that a mix-up shows: index 3 has block 14 and object
    // 4, and that object's link sits at links[3], since links are looked up by object minus one.
    // The sizes 10 to 80 add up to 360.
    SMarchPool pool;
    pool.leading = {7, 8};
    pool.middle = 9;
    pool.trailing = {1, 2, 3, 4, 5, 6};
    pool.slotCount = 8;
    for (std::uint32_t i = 0; i < pool.slotCount; ++i) {
        pool.slots.push_back(11 + i);
        pool.objects.push_back(i + 1);
        pool.sizes.push_back(10 * (i + 1));
        pool.links.push_back(0);
        pool.totalSize += 10 * (i + 1);
    }
    return pool;
}

TEST(MarchPoolsTest, ReleasingPutsTheBlockAtTheHeadOfTheFreeList) {
    SMarchPool pool = FilledPool();
    // Releasing index 3 stores the empty head 0 in its object's link and makes block 14 the head.
    // Releasing index 5 then stores 14 in links[5] and makes block 16 the head, so the block
    // released last comes first.
    ReleaseMarchPoolIndex(pool, 3);
    ReleaseMarchPoolIndex(pool, 5);
    EXPECT_EQ(pool.freeHead, 16u) << "the block of index 5";
    EXPECT_EQ(pool.links[6 - 1], 14u) << "index 5's object links the block of index 3";
    EXPECT_EQ(pool.links[4 - 1], 0u) << "index 3's object took the empty head";
    for (const std::uint32_t i : {3u, 5u}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pool.slots[i], 0u);
        EXPECT_EQ(pool.objects[i], 0u);
        EXPECT_EQ(pool.sizes[i], 0u);
    }
    EXPECT_EQ(pool.totalSize, 360u - 40u - 60u);
    EXPECT_EQ(pool.slots[4], 15u) << "the indices between keep their blocks";
}

TEST(MarchPoolsTest, AReleaseThatFindsNothingToFreeChangesNothing) {
    // In the last case object 40 would need links[39], but there are eight links, so the release
    // has to give up before it changes a slot or the total.
    const struct {
        const char* name;
        void (*prepare)(SMarchPool&);
        std::uint32_t index;
    } cases[] = {
        {"an index already free", [](SMarchPool& p) { ReleaseMarchPoolIndex(p, 2); }, 2},
        {"the slot count", [](SMarchPool&) {}, 8},
        {"beyond the slot count", [](SMarchPool&) {}, 0xFFFFFFFFu},
        {"an index in the table but not counted", [](SMarchPool& p) { p.slotCount = 4; }, 5},
        {"no slot table", [](SMarchPool& p) { (void)ResetMarchPool(p); }, 1},
        {"an object without a link field", [](SMarchPool& p) { p.objects[1] = 40; }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SMarchPool pool = FilledPool();
        c.prepare(pool);
        // Copied after prepare has run, so the comparison sees the tested release alone and not
        // the release, reset or edit that set up the case.
        const SMarchPool before = pool;
        ReleaseMarchPoolIndex(pool, c.index);
        EXPECT_EQ(pool, before);
    }
}

TEST(MarchPoolsTest, TheResetKeepsOnlyTheTotalSizeAndTheSlotCount) {
    SMarchPool& a = GetMarchPoolA();
    a = FilledPool();
    a.freeHead = 12;
    SMarchPool& reset = ResetPoolA();
    EXPECT_EQ(&reset, &a);
    SMarchPool expected;
    expected.totalSize = 360;
    expected.slotCount = 8;
    EXPECT_EQ(a, expected);
    ReleasePoolA(0);
    EXPECT_EQ(a, expected) << "no slot table after the reset";

    GetMarchPoolB() = FilledPool();
    ReleasePoolB(0);
    EXPECT_EQ(GetMarchPoolB().freeHead, 11u);
    EXPECT_EQ(GetMarchPoolA(), expected) << "the pools are apart";
    // Both pools outlive the test, so they are left empty for whatever runs next in the same
    // process.
    GetMarchPoolA() = SMarchPool{};
    GetMarchPoolB() = SMarchPool{};
}

}  // namespace
}  // namespace zorel::test
