// The battle's fixed pointer tables: filling, removal that keeps order, and counting that stops
// at the first gap; the pool arrays and the alpha and wiggle items of the battle's timelines.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>

#include "battle/battle_tables.h"
#include "battle/war_field.h"
#include "engine/system/allocator.h"
#include "ui/instances/animators.h"

namespace {

// The tables hold bare pointers and are compared by address, so what an item contains plays no
// part in these tests.
struct Item {
    int n = 0;
};

// The add returns the index it filled, so a return equal to the capacity means the table refused.
// The array has 21 places for a table of 20: the last one is the terminator that an add must not
// touch.
TEST(BattleTables, AddFillsTheFirstGapAndAFullTableRefuses) {
    std::array<Item, 21> items{};
    std::array<Item*, 21> table{};
    for (int i = 0; i < 20; ++i) EXPECT_EQ(AddToTable20(table.data(), &items[static_cast<std::size_t>(i)]), i);
    EXPECT_EQ(AddToTable20(table.data(), &items[20]), 20) << "full";
    EXPECT_EQ(table[20], nullptr) << "the terminator stays empty";
    // A hole in the middle of a full table makes room again: places 0 to 4 are taken, so the item
    // refused a moment ago now lands in 5.
    table[5] = nullptr;
    EXPECT_EQ(AddToTable20(table.data(), &items[20]), 5) << "the first gap";

    // This array has no spare place, so a refused eleventh add must not write beyond index 9.
    // Filling it with one pointer ten times also shows that a duplicate is not turned away.
    std::array<Item*, 10> small{};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(AddToTable10(small.data(), &items[0]), i);
    EXPECT_EQ(AddToTable10(small.data(), &items[1]), 10);
}

TEST(BattleTables, RemovingKeepsTheOrderAndLeavesAnEmptyLastPlace) {
    // Taking the first of three shifts the other two down by one, which keeps their order and
    // leaves no gap at which a later count would stop early.
    std::array<Item, 3> items{};
    std::array<Item*, 21> table{&items[0], &items[1], &items[2]};
    EXPECT_TRUE(RemoveFromTable20(table.data(), &items[0]));
    EXPECT_EQ(table[0], &items[1]);
    EXPECT_EQ(table[1], &items[2]);
    EXPECT_EQ(table[2], nullptr);
    EXPECT_FALSE(RemoveFromTable20(table.data(), &items[0])) << "absent: nothing happens";
    EXPECT_EQ(CountLeadingEntries20(table.data()), 2);

    // A full table: the last entry moves down and the terminator fills the last place.
    std::array<Item, 20> many{};
    // The empty braces matter: the loop fills places 0 to 19, and place 20 must already be null
    // because that null is what moves into place 19 on removal.
    std::array<Item*, 21> full{};
    for (std::size_t i = 0; i < 20; ++i) full[i] = &many[i];
    EXPECT_TRUE(RemoveFromTable20(full.data(), &many[0]));
    EXPECT_EQ(full[18], &many[19]);
    EXPECT_EQ(full[19], nullptr);
}

TEST(BattleTables, CountingStopsAtTheFirstGap) {
    Item a;
    // Three places are set, but the entry behind the gap is not reached, so the count is 2.
    std::array<Item*, 21> table{&a, &a, nullptr, &a};
    EXPECT_EQ(CountLeadingEntries20(table.data()), 2);
    // The fill overwrites the terminator place as well, so the count has to end by its own limit
    // and not by finding a null.
    table.fill(&a);
    EXPECT_EQ(CountLeadingEntries20(table.data()), 20) << "at most 20";
    std::array<Item*, 301> tactics{};
    tactics.fill(&a);
    EXPECT_EQ(CountLeadingEntries300(tactics.data()), 300);
    tactics[150] = nullptr;
    EXPECT_EQ(CountLeadingEntries300(tactics.data()), 150);
}

}  // namespace

// ---- the pool arrays of the battle core ----

TEST(BattleTables, APoolArrayTakesCountPlusOneAndDropsWhatDoesNotFit) {
    // The heap hands out memory from this block, so it must outlive both heap and pool; static
    // storage does that and keeps 64 KiB off the stack.
    alignas(64) static unsigned char block[1 << 16];
    vhgl::CMemoryAllocator heap;
    ASSERT_TRUE(heap.InitHeap(block, sizeof block, 4, 4, 16));
    struct Entry {
        int a = 0;
        float b = 0.0f;
    };
    // Declared after the heap, so the pool is destroyed while the heap it borrows from still
    // exists.
    CBattlePoolArray<Entry> pool;
    EXPECT_FALSE(pool.Setup(nullptr, 3));
    ASSERT_TRUE(pool.Setup(&heap, 3));
    // A count of 3 must reserve room for 4 entries, yet the appends below stop at 3: the extra
    // entry is not usable capacity.
    EXPECT_EQ(heap.GetBlockSize(pool.Data()) >= static_cast<std::int32_t>(4 * sizeof(Entry)), true);
    EXPECT_EQ(heap.GetTaggedSize(44) > 0, true) << "category 44";
    // Entries 0, 1 and 2 stay while 3 and 4 are dropped. Reading 2 back from the last place shows
    // that a late append does not overwrite it.
    for (int i = 0; i < 5; ++i) pool.Append(Entry{i, 0.5f});
    EXPECT_EQ(pool.Size(), 3) << "a full array drops the rest";
    EXPECT_EQ(pool.Data()[2].a, 2);
    // Taken while the first array is held: if a second setup did not return that array, the count
    // would rise by one.
    const std::int32_t blocks = heap.GetUsedBlockCount();
    ASSERT_TRUE(pool.Setup(&heap, 10));
    EXPECT_EQ(heap.GetUsedBlockCount(), blocks) << "the old array went back first";
    EXPECT_EQ(pool.Size(), 0);
    pool.Release();
    EXPECT_EQ(heap.GetTaggedSize(44), 0);
}

// ---- the animators of the battle's timelines ----

TEST(BattleTables, AnAlphaItemStartsAtItsStartAlphaAndLandsOnEachStepsEnd) {
    CPrimFont font;
    font.alpha = 7;
    CAnimatorAlpha<CPrimFont> item;
    // Half of 255 is 127.5 and the item keeps 127, so the fraction is cut off and not rounded.
    item.Setup(0.5f, 12, 10, 1.0f);
    EXPECT_EQ(item.lastValue, 127);
    EXPECT_EQ(item.startTime, 12);
    EXPECT_EQ(font.alpha, 7) << "the prim waits for the first application";
    // The same item is set up afresh from alpha 0. Its first application already gives 51 and not
    // 0, because an item shows the value at the end of its step.
    item.Setup(0.0f, 0, 10, 1.0f);
    item.Apply(&font);
    EXPECT_EQ(font.alpha, 51) << "0.2 x 255 at counter 0";
    item.elapsed = 20;
    item.Apply(&font);
    EXPECT_EQ(font.alpha, 255) << "clamped";
    item.duration = 0;
    // A value that no earlier step produced, so an untouched prim can be told from one set to 255
    // again.
    font.alpha = 9;
    item.Apply(&font);
    EXPECT_EQ(font.alpha, 9) << "no duration, no change";
}

TEST(BattleTables, AWiggleOfFactorTwoTurnsEveryThirtyStepsAndSwingsAboutItsStart) {
    CPrimSprt sprite;
    sprite.SetBox({100.0f, 50.0f}, {10.0f, 10.0f});
    CAnimatorWiggle<CPrimSprt> item;
    item.duration = 600;
    item.amplitude = 8.0f;
    item.factor = 2.0f;
    // Ninety steps hold exactly three turns of thirty. The distance is measured from the place
    // where the sprite began: if a turn swung about the sprite's current place, the swings could
    // add up and leave the radius of 8.
    for (int step = 0; step < 90; ++step) {
        item.elapsed = step;
        item.Apply(&sprite);
        SPrimPoint at;
        sprite.GetPosition(&at.x, &at.y);
        const float dx = at.x - 100.0f;
        const float dy = at.y - 50.0f;
        ASSERT_LE(std::sqrt(dx * dx + dy * dy), 8.0f + 0.001f) << step;
    }
    EXPECT_EQ(item.turns, 3) << "steps 0, 30 and 60";
    // Nothing here sets the start position, so the item must have taken it from the sprite when it
    // was applied.
    EXPECT_FLOAT_EQ(item.startX, 100.0f);

    CAnimatorWiggle<CPrimSprt> still;
    still.duration = 600;
    still.amplitude = 8.0f;
    still.factor = 0.0f;
    still.Apply(&sprite);
    EXPECT_EQ(still.turns, 0) << "a factor of 0 does nothing";
}

// ---- the battle root's animated windows ----

TEST(BattleTables, TheFixedWindowsSlideFiftyPixelsFromTheirSidesOnLayerSeven) {
    // The root must be present before the next line dereferences it.
    SetWarFieldPresent(true);
    CWarField& root = *GetWarField();
    // One window is stored under two base types, because the layer is read from the view and the
    // slide values from the animation state.
    struct Case {
        const char* name;
        const CCmnView* window;
        const CAnimeWindowState* state;
        float x;
        float y;
    };
    // The sign gives the side: a negative x starts left of the final place, a positive x right of
    // it, and a negative y above it.
    const Case cases[] = {
        {"header", &root.headerWin, &root.headerWin, -50.0f, 0.0f},
        {"army", &root.gunzeiInfoWin, &root.gunzeiInfoWin, 0.0f, -50.0f},
        {"user units", &root.userButaiInfoWin, &root.userButaiInfoWin, -50.0f, 0.0f},
        {"minimap", &root.minimapWin, &root.minimapWin, 50.0f, 0.0f},
        {"missions", &root.ninmuInfo, &root.ninmuInfo, -50.0f, 0.0f},
        {"key guide", &root.keyGuideWin, &root.keyGuideWin, 50.0f, 0.0f},
        {"event log", &root.jishouLogWin, &root.jishouLogWin, 50.0f, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.window->layer, 7) << c.name;
        EXPECT_EQ(c.state->openDuration, 15) << c.name;
        EXPECT_EQ(c.state->closeDuration, 15) << c.name;
        // A start scale of 1 means that the windows slide in at full size and do not grow.
        EXPECT_FLOAT_EQ(c.state->startScale, 1.0f) << c.name;
        EXPECT_FLOAT_EQ(c.state->startOffsetX, c.x) << c.name;
        EXPECT_FLOAT_EQ(c.state->startOffsetY, c.y) << c.name;
    }
    SetWarFieldPresent(false);
}
