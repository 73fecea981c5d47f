// The small shared routines of the battle: whole-number cells, the empty small records, contact
// lists and figure counts.
#include "battle/war_helpers.h"

#include <gtest/gtest.h>

#include "tests/battle/battle_stage_fixture.h"

namespace zorel::test {
namespace {

class WarHelpersTest : public BattleStageTest {};

TEST_F(WarHelpersTest, WholeNumberCellsStayOnTheGrid) {
    // Run at both origins because a conversion that forgot the origin would still pass at 0 and
    // show only at 5000.
    for (const float origin : {0.0f, 5000.0f}) {
        SCOPED_TRACE(origin);
        UseStage(BattleStages::kField, origin, origin);
        const int o = static_cast<int>(origin);
        const struct {
            const char* name;
            int x;
            // Expected cell on both axes. A cell is 250 wide and the result is held to 0..255: at
            // origin 5000, 6753 lies 1753 past the origin, and 1753 / 250 gives cell 7 with 3 left
            // over.
            int cx;
        } cases[] = {
            {"before the origin", o - 10, 0},
            {"the origin", o, 0},
            {"inside cell 7", o + 7 * 250 + 3, 7},
            {"the last cell", o + 255 * 250 + 249, 255},
            {"the far edge", o + 256 * 250, 255},
            {"past it", o + 900 * 250, 255},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(WorldToCellInt({c.x, c.x}).x, c.cx);
            EXPECT_EQ(WorldToCellInt({c.x, c.x}).z, c.cx);
        }
        // The way back yields the middle of the cell, not its corner, hence the 125: cell 7 at
        // origin 5000 gives 6875.
        EXPECT_EQ(CellToWorldInt({7, 0}).x, o + 7 * 250 + 125);
        // An off-grid cell gives plain 0, without the origin added. The clamping variant below
        // instead pulls 300 to cell 255 and -5 to cell 0 and returns their middles.
        EXPECT_EQ(CellToWorldInt({256, 0}).x, 0) << "off the grid";
        EXPECT_EQ(CellToWorldInt({-1, 0}).x, 0);
        EXPECT_EQ(CellClampToWorldInt({300, -5}).x, o + 255 * 250 + 125);
        EXPECT_EQ(CellClampToWorldInt({300, -5}).z, o + 125);
    }
    // In fixed point a cell measures 51200. The same limits hold: -4 gives cell 0, and 1 << 30,
    // far past the last cell, gives 255.
    EXPECT_EQ(GetWarGridCellOfFixedPoint(3 * 51200 + 10, -4).x, 3);
    EXPECT_EQ(GetWarGridCellOfFixedPoint(3 * 51200 + 10, -4).z, 0);
    EXPECT_EQ(GetWarGridCellOfFixedPoint(1 << 30, 0).x, 255);
}

TEST_F(WarHelpersTest, TheSmallRecordsEmpty) {
    SWarGroupOrder order;
    order.kind = 4;
    order.values[8] = 3;
    order.flag = 1;
    SWarGroupOrder copy;
    copy.CopyFrom(order);
    EXPECT_EQ(copy.values[8], 3);
    EXPECT_EQ(copy.flag, 1);
    SWarGroupOrder pair[2] = {order, order};
    // Both orders hold other values beforehand, so a field the reset passed over would show.
    ResetWarGroupOrderPair(pair);
    for (const SWarGroupOrder& o : pair) {
        EXPECT_EQ(o.kind, -1);
        EXPECT_EQ(o.step, 0);
        EXPECT_EQ(o.values[8], -1);
        EXPECT_EQ(o.flag, 0);
    }
    SWarPlanSlot slot;
    slot.values.fill(9);
    slot.Reset();
    for (int i = 0; i < 30; ++i) {
        SCOPED_TRACE(i);
        const int expected = i == 4 || i == 18 ? 0 : i == 14 ? 9 : i == 29 ? 11 : -1;
        EXPECT_EQ(slot.values[static_cast<std::size_t>(i)], expected);
    }
    SWarFigureMarker marker;
    marker.values.fill(5);
    marker.Reset();
    EXPECT_EQ(marker.values, (std::array<std::int32_t, 8>{-1, 0, 0, 0, -1, 0, 0, 0}));
    SWarPathList list;
    SWarPathNode node;
    // The node is a local variable, so the list only borrows it: the reset has to drop the pointer
    // and the count without freeing the node.
    list.lists[0].front = &node;
    list.lists[0].count = 1;
    EXPECT_EQ(GetWarPathListHead(list), &node);
    ResetWarPathList(list);
    EXPECT_EQ(GetWarPathListHead(list), nullptr);
    EXPECT_EQ(list.lists[0].count, 0);
}

TEST_F(WarHelpersTest, ContactListsAndFigures) {
    CWarUnit& a = Join(0, W::kCao, 0, 0.0f, 0.0f);
    CWarUnit& b = Join(1, W::kLiu, 1, 0.0f, 0.0f);
    CWarUnit& c = Join(2, W::kGuan, 1, 0.0f, 0.0f);
    EXPECT_FALSE(HasWarUnitContacts(&a));
    // The contact is written into a's list alone, and the checks ask from a's side.
    a.contacts[0] = &b;
    EXPECT_TRUE(HasWarUnitContacts(&a));
    EXPECT_TRUE(IsWarUnitInContact(&a, &b));
    EXPECT_FALSE(IsWarUnitInContact(&a, &c));
    EXPECT_FALSE(IsWarUnitInContact(nullptr, &b));
    // The kind 0 rows fit one figure per 48, rounded down: 480 gives 10, 95 gives 1 and 96 gives
    // 2. At 480, kind 22 gives 24 and kinds 23 and 25 give 32. Zero still gives 1.
    const struct {
        int figures;
        int kind;
        int count;
    } cases[] = {{480, 0, 10}, {480, 22, 24}, {480, 23, 32}, {480, 25, 32}, {60, 0, 1}, {0, 22, 1}, {95, 0, 1}, {96, 0, 2}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.figures);
        EXPECT_EQ(GetWarUnitFigureCount(k.figures, k.kind), k.count);
    }
}

}  // namespace
}  // namespace zorel::test
