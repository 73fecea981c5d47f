// The effects' buddy pool, their particle pages with the record lists, and the pointer table.
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "engine/effect/block_pool.h"
#include "engine/effect/self_offset.h"
#include "engine/system/allocator.h"
#include "tests/engine/effect/effect_fixture.h"

namespace {

using vhgl::S_EFFECT_BLOCK;
using vhgl::S_PAGE_RECORD;
using vhgl::S_PARTICLE_PAGE;

// Drives the buddy pool, pages and pointer table through their public calls and checks the
// addresses, counts and links they leave. A pool's root is split by AllocBlock, InitPoolPage lays
// records in a block, and TakeRecord and ReturnRecord move them between a page's two lists.
// FreePageChain then hands the blocks back, and the root must be whole again before
// DestroyBlockPool. Pages can also come straight from the arena, where the used block count shows
// whether anything was left behind. Positions are compared as integers, as offsets from the root
// or from the record before.
std::uintptr_t Address(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

class BlockPoolTest : public zorel::test::EffectArenaTest {
protected:
    // Runs after a failed ASSERT too, so the description goes back to the arena however the test
    // ended. It must go before the base class finishes its own teardown.
    void TearDown() override {
        if (description_ != nullptr) Arena()->Free(description_);
        EffectArenaTest::TearDown();
    }
    // An element description whose record template (through byte 20) gives the record size and
    // a recognisable head.
    void* Description(std::uint32_t recordSize) {
        // Allocated on the first call only. A later call rewrites the same block, so a test has
        // one description at a time.
        if (description_ == nullptr) {
            description_ = static_cast<std::uint8_t*>(Arena()->AllocZero(128, vhgl::S_ALLOC_TAG{9, 0}));
        }
        // The template takes the upper 64 of the 128 bytes, enough for the 48 and 64 byte records
        // used here.
        std::uint8_t* templ = description_ + 64;
        std::memcpy(templ, &recordSize, 4);
        // Two marks in otherwise zeroed bytes, one right after the size and one at byte 28, so a
        // copy that stops early shows up in a new page's records.
        templ[4] = 0xAB;
        templ[28] = 0xCD;
        vhgl::StoreOffset(*reinterpret_cast<std::int32_t*>(description_ + 20), templ);
        return description_;
    }
    std::uint8_t* description_ = nullptr;
};

TEST_F(BlockPoolTest, PoolOrdersAndTheFirstHalvesOfAFreshPool) {
    // 1000 is no power of two, so the pool is rounded up to 1024, which is 2 to the 10th: the
    // order is the size's base-two logarithm.
    S_EFFECT_BLOCK* small = vhgl::CreateBlockPool(nullptr, 1000);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->order, 10);
    EXPECT_EQ(small->size, 1024u);
    vhgl::DestroyBlockPool(small);

    S_EFFECT_BLOCK* root = vhgl::CreateBlockPool(nullptr, 0x200000);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->order, 21);
    EXPECT_EQ(root->blockFlags, vhgl::kBlockRoot);
    EXPECT_EQ(root->freeBytes, 0x200000u);
    EXPECT_EQ(vhgl::PoolHeaderOf(root)->hasLock, 1u);

    // Splitting leaves the lower half at the root's own address, so the first block handed out is
    // the root pointer itself, now with one split counted.
    S_EFFECT_BLOCK* first = vhgl::AllocBlock(root, 20);
    EXPECT_EQ(first, root);
    EXPECT_EQ(root->splits, 1);
    S_EFFECT_BLOCK* second = vhgl::AllocBlock(root, 20);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Address(second) - Address(root), 0x100000u);
    // Both halves are out, and a full pool answers null.
    EXPECT_EQ(vhgl::AllocBlock(root, 20), nullptr);
    EXPECT_EQ(vhgl::RootOf(second), root);
    // Free bytes count whole blocks, headers included: two of 0x100000 use up all 0x200000.
    EXPECT_EQ(root->freeBytes, 0u);

    // Either order of freeing restores the whole root.
    for (const bool rootFirst : {true, false}) {
        SCOPED_TRACE(rootFirst ? "root first" : "buddy first");
        // The first pass frees the two blocks taken above; the second has to take them again,
        // which also shows that the merged root splits as a fresh one does.
        if (second == nullptr) {
            ASSERT_EQ(vhgl::AllocBlock(root, 20), root);
            second = vhgl::AllocBlock(root, 20);
            ASSERT_NE(second, nullptr);
        }
        // The two halves can merge only at the second call, when neither is in use any more.
        vhgl::FreeBlock(rootFirst ? root : second);
        vhgl::FreeBlock(rootFirst ? second : root);
        second = nullptr;
        EXPECT_EQ(root->splits, 0);
        EXPECT_EQ(root->freeBytes, 0x200000u);
        EXPECT_EQ(root->blockFlags, vhgl::kBlockRoot);
    }
    vhgl::DestroyBlockPool(root);
}

// A random run against a plain model of the pool: a map of 1 KiB units. Every block handed out is
// aligned to its size, overlaps nothing in use, and a refusal means no aligned free run of that
// size exists; the root's free count always matches, and freeing everything restores the root.
TEST_F(BlockPoolTest, RandomRunAgreesWithAModelOfTheBuddyTree) {
    constexpr int kRootOrder = 16;
    // 64 units of 1 KiB, the smallest block asked for below.
    constexpr int kUnits = 1 << (kRootOrder - 10);
    S_EFFECT_BLOCK* root = vhgl::CreateBlockPool(nullptr, 1u << kRootOrder);
    ASSERT_NE(root, nullptr);
    struct Held {
        S_EFFECT_BLOCK* block;
        int unit;
        int units;
    };
    std::vector<Held> held;
    bool used[kUnits] = {};
    std::uint32_t usedBytes = 0;
    // A fixed seed gives the same sequence on every run, so a failing step number can be
    // reproduced.
    std::mt19937 random(20261217);
    for (int step = 0; step < 20000; ++step) {
        // Slightly more allocations than frees push the pool towards full, where refusals happen.
        // An empty list forces an allocation, which also keeps the modulo by held.size() below
        // from dividing by zero.
        const bool allocate = held.empty() || random() % 100 < 55;
        if (allocate) {
            // Orders 10 to 14, that is 1 to 16 units.
            const int order = 10 + static_cast<int>(random() % 5);
            const int units = 1 << (order - 10);
            S_EFFECT_BLOCK* block = vhgl::AllocBlock(root, order);
            if (block == nullptr) {
                // Only starts aligned to the size count. For order 12 the step is 4 units, so a
                // free run over units 2 to 5 does not make the refusal wrong.
                for (int u = 0; u < kUnits; u += units) {
                    bool free = true;
                    for (int k = 0; k < units; ++k) free = free && !used[u + k];
                    ASSERT_FALSE(free) << "step " << step << ": order " << order << " refused with unit " << u << " free";
                }
                continue;
            }
            // Alignment is measured from the root, not from address zero.
            const std::uintptr_t offset = Address(block) - Address(root);
            ASSERT_EQ(offset % (1u << order), 0u) << step;
            const int unit = static_cast<int>(offset >> 10);
            for (int k = 0; k < units; ++k) {
                ASSERT_FALSE(used[unit + k]) << step;
                used[unit + k] = true;
            }
            held.push_back({block, unit, units});
            usedBytes += 1u << order;
        } else {
            const std::size_t i = random() % held.size();
            vhgl::FreeBlock(held[i].block);
            for (int k = 0; k < held[i].units; ++k) used[held[i].unit + k] = false;
            usedBytes -= static_cast<std::uint32_t>(held[i].units) << 10;
            // The last entry fills the gap, as the order of held blocks does not matter. The
            // entry's unit and size must be read before this overwrites them.
            held[i] = held.back();
            held.pop_back();
        }
        ASSERT_EQ(root->freeBytes, (1u << kRootOrder) - usedBytes) << step;
    }
    while (!held.empty()) {
        vhgl::FreeBlock(held.back().block);
        held.pop_back();
    }
    EXPECT_EQ(root->splits, 0);
    EXPECT_EQ(root->freeBytes, 1u << kRootOrder);
    vhgl::DestroyBlockPool(root);
}

TEST_F(BlockPoolTest, APageOnItsOwnIsOneAllocationFreedWhole) {
    void* description = Description(48);
    const std::int32_t before = Arena()->GetUsedBlockCount();
    // With no pool given, the page is an allocation of its own in the arena, hence exactly one
    // more used block.
    S_PARTICLE_PAGE* page = vhgl::CreatePage(nullptr, description, 40);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Arena()->GetUsedBlockCount(), before + 1);
    EXPECT_EQ(page->order, 11);  // 40 x 48 = 1920 bytes
    EXPECT_EQ(page->blockFlags, 7);
    // The size is exact, 1920 bytes of records and a 32 byte header, though the order is that of
    // the next power of two, 2048.
    EXPECT_EQ(page->size, 40u * 48u + 32u);
    EXPECT_EQ(page->capacity, 40);
    EXPECT_EQ(page->liveCount, 0);
    EXPECT_EQ(page->LiveHead(), nullptr);
    // Every record has the template's head, chained free in order.
    S_PAGE_RECORD* r = page->FreeHead();
    ASSERT_EQ(static_cast<void*>(r), static_cast<void*>(page->Records()));
    // Walks the free list by its next links: 40 records 48 bytes apart, with prev pointing back,
    // and null after the last.
    for (int i = 0; i < 40; ++i) {
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->head[4], 0xAB);
        EXPECT_EQ(reinterpret_cast<std::uint8_t*>(r)[28], 0xCD);
        if (r->next != nullptr) {
            EXPECT_EQ(Address(r->next) - Address(r), 48u);
            EXPECT_EQ(r->next->prev, r);
        }
        r = r->next;
    }
    EXPECT_EQ(r, nullptr);
    vhgl::FreePageChain(page);
    EXPECT_EQ(Arena()->GetUsedBlockCount(), before);

    // A page for no records is still a valid page; taking from it gives null and does not add
    // another page.
    S_PARTICLE_PAGE* empty = vhgl::CreatePage(nullptr, description, 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->FreeHead(), nullptr);
    S_PARTICLE_PAGE* from = nullptr;
    EXPECT_EQ(vhgl::TakeRecord(empty, &from), nullptr);
    vhgl::FreeBlock(empty);
    EXPECT_EQ(Arena()->GetUsedBlockCount(), before);
}

TEST_F(BlockPoolTest, RecordsMoveBetweenTheFreeAndLiveListsAcrossAChain) {
    S_EFFECT_BLOCK* root = vhgl::CreateBlockPool(nullptr, 1u << 14);
    ASSERT_NE(root, nullptr);
    void* description = Description(64);
    // A page lies over the block it was made from, so the block pointer is also the page pointer.
    auto* first = reinterpret_cast<S_PARTICLE_PAGE*>(vhgl::AllocBlock(root, 10));
    auto* second = reinterpret_cast<S_PARTICLE_PAGE*>(vhgl::AllocBlock(root, 10));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(vhgl::InitPoolPage(first, description));
    ASSERT_TRUE(vhgl::InitPoolPage(second, description));
    // A 1 KiB part of a pool block: (1024 - 32) / 64 records.
    EXPECT_EQ(first->capacity, 15);
    // Linked both ways by hand. Taking, resetting and freeing below start at the first page and
    // reach the second through this link.
    first->SetNextPage(second);
    second->SetPrevPage(first);

    // Receives the page that supplied the record. ReturnRecord has to be given that same page,
    // which need not be the one the search began at.
    S_PARTICLE_PAGE* from = nullptr;
    std::vector<S_PAGE_RECORD*> taken;
    for (int i = 0; i < 15; ++i) {
        taken.push_back(vhgl::TakeRecord(first, &from));
        ASSERT_EQ(from, first);
    }
    EXPECT_EQ(first->liveCount, 15);
    // The first page is full: the next record comes from the second.
    S_PAGE_RECORD* a = vhgl::TakeRecord(first, &from);
    EXPECT_EQ(from, second);
    S_PAGE_RECORD* b = vhgl::TakeRecord(first, &from);
    S_PAGE_RECORD* c = vhgl::TakeRecord(first, &from);
    EXPECT_EQ(c->state, vhgl::kRecordLive);
    EXPECT_EQ(second->liveCount, 3);
    // Returning the middle one leaves the other two, most recent first.
    vhgl::ReturnRecord(second, b);
    EXPECT_EQ(second->LiveHead(), c);
    EXPECT_EQ(c->prev, nullptr);
    EXPECT_EQ(c->next, a);
    EXPECT_EQ(a->prev, c);
    EXPECT_EQ(a->next, nullptr);
    // A returned record goes to the head of the free list, ahead of those never used.
    EXPECT_EQ(second->FreeHead(), b);
    EXPECT_EQ(b->state, vhgl::kRecordFree);
    EXPECT_EQ(b->prev, nullptr);
    EXPECT_EQ(second->liveCount, 2);
    // Returning the head moves the head on.
    vhgl::ReturnRecord(second, c);
    EXPECT_EQ(second->LiveHead(), a);
    EXPECT_EQ(a->prev, nullptr);
    EXPECT_EQ(second->FreeHead(), c);

    // One call resets the whole chain, records still live included. The free list starts at the
    // first record again, not at c, which was returned last.
    vhgl::ResetPageChain(first, 64);
    EXPECT_EQ(first->liveCount, 0);
    EXPECT_EQ(second->liveCount, 0);
    EXPECT_EQ(static_cast<void*>(second->FreeHead()), static_cast<void*>(second->Records()));
    EXPECT_EQ(second->LiveHead(), nullptr);

    vhgl::FreePageChain(first);
    EXPECT_EQ(root->splits, 0);
    EXPECT_EQ(root->freeBytes, 1u << 14);
    vhgl::DestroyBlockPool(root);
}

TEST_F(BlockPoolTest, PointerTableSlots) {
    vhgl::CPointerTable* table = vhgl::GetRegistrationTable();
    ASSERT_NE(table, nullptr);
    // The table is shared: a second call returns the same one.
    EXPECT_EQ(vhgl::GetRegistrationTable(), table);
    // Only the addresses serve as keys; the values are never read.
    int things[300];
    EXPECT_EQ(vhgl::RegisterPointer(table, &things[0]), 0);
    EXPECT_EQ(vhgl::RegisterPointer(table, &things[1]), 1);
    // A pointer already in the table keeps its slot and takes no second one.
    EXPECT_EQ(vhgl::RegisterPointer(table, &things[0]), 0);
    vhgl::UnregisterPointer(table, &things[0]);
    EXPECT_EQ(table->slots[0], nullptr);
    EXPECT_EQ(vhgl::RegisterPointer(table, &things[2]), 0);
    // things[2] took the slot freed by things[0], so things[i] lands in slot i - 1: 3 goes to 2
    // and 256 to 255, the last of 256 slots.
    for (int i = 3; i < 257; ++i) EXPECT_EQ(vhgl::RegisterPointer(table, &things[i]), i - 1);
    EXPECT_EQ(vhgl::RegisterPointer(table, &things[257]), -1);
    vhgl::UnregisterPointer(table, &things[299]);  // not there: nothing changes
    // A full table still finds a pointer it already holds.
    EXPECT_EQ(vhgl::RegisterPointer(table, &things[1]), 1);
    vhgl::ReleaseRegistrationTable();
}

}  // namespace
