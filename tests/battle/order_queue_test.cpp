// A battle unit's order queue: pushing, putting first, removing, resetting and advancing, and the
// queries over its entries.
#include "battle/order_queue.h"

#include <gtest/gtest.h>

#include <vector>

#include "battle/war_field_grid.h"
#include "march/battle_record_fields.h"
#include "tests/battle/battle_stage_fixture.h"
#include "tests/battle/test_path_cells.h"

namespace zorel::test {
namespace {

namespace bof = battle_order_field;

// Drives one unit's order queue of twelve slots and checks what pushes, inserts, removals, resets
// and advances leave in it. SetUp keeps two ways into that queue, the unit object and its record,
// because some of the tested functions take the one and some the other. Fill loads recognisable
// kinds, Kinds reads all slots back from the front, and Entry reaches the stored fields of a
// single slot. An empty slot reads as kind 0, so comparing whole lists also shows where the free
// slots lie.
class OrderQueueTest : public BattleStageTest {
protected:
    void SetUp() override {
        BattleStageTest::SetUp();
        unit = &Join(2, W::kCao, 0, CentreX(40), CentreZ(40));
        record = unit->record;
    }
    // The kinds of the queue's entries, front first.
    std::vector<int> Kinds() const {
        std::vector<int> kinds;
        for (int n = 0; n < kOrderQueueLength; ++n) kinds.push_back(GetOrderKind(unit, n));
        return kinds;
    }
    const BattleButaiTrack& Entry(int n) const { return *battle_butai_field::GetOrder(*record, static_cast<unsigned>(n)); }
    // On an empty queue entry n gets kind n + 2 and cell (n, n + 1), so Fill(12) gives kinds 2 to
    // 13. Nothing is cleared first: on a part-filled queue the new orders follow the old ones.
    void Fill(int count) {
        for (int n = 0; n < count; ++n) PushCellOrder(unit, n + 2, n, n + 1);
    }

    CWarUnit* unit = nullptr;
    CBattleButai* record = nullptr;
};

TEST_F(OrderQueueTest, PushingFillsFromTheFrontAndAFullQueueDropsThePush) {
    Fill(kOrderQueueLength);
    const std::vector<int> full = Kinds();
    EXPECT_EQ(full.front(), 2);
    EXPECT_EQ(full.back(), 13);
    // Kinds 25 and 26 and the cell (99, 99) occur nowhere in the filled queue, so a push that
    // overwrote a slot would show in the kinds or in the front's cell (0, 1).
    PushOrder(record, 25);
    PushCellOrder(unit, 26, 99, 99);
    EXPECT_EQ(Kinds(), full) << "the order being carried out keeps its kind";
    EXPECT_EQ(bof::GetCellX(Entry(0)), 0);
    EXPECT_EQ(bof::GetCellZ(Entry(0)), 1);
    EXPECT_EQ(CountOrders(record), kOrderQueueLength);
}

TEST_F(OrderQueueTest, InsertingFirstDropsTheLastOrder) {
    Fill(kOrderQueueLength);
    InsertCellOrder(unit, CellIndexOf(7, 9));
    const std::vector<int> kinds = Kinds();
    EXPECT_EQ(kinds[0], kOrderKindCell);
    EXPECT_EQ(kinds[1], 2);
    EXPECT_EQ(kinds[11], 12) << "kind 13 fell off the end";
    EXPECT_EQ(GetCurrentOrderCellIndex(unit), CellIndexOf(7, 9));
}

TEST_F(OrderQueueTest, PopAndRemoveCloseTheGapAndEmptyTheLastEntry) {
    Fill(kOrderQueueLength);
    PopFrontOrder(record);
    EXPECT_EQ(GetOrderKind(unit, 0), 3);
    EXPECT_EQ(GetOrderKind(unit, 11), 0);
    EXPECT_EQ(GetOrderCellIndex(unit, 11), -1) << "an emptied entry names no cell";
    Fill(1);
    RemoveOrderAt(record, 4);
    // After the pop the queue reads 3 to 13, then 0, and Fill(1) puts kind 2 in that last slot.
    // Slot 4 holds 7; removing it moves 8 to 13 and 2 forward by one and leaves 0 at the end.
    const std::vector<int> expected = {3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 2, 0};
    EXPECT_EQ(Kinds(), expected);
    RemoveOrderAt(record, 12);
    EXPECT_EQ(Kinds(), expected) << "a slot past the queue removes nothing";
}

// Removing from one unit's queue never touches another unit's record.
TEST_F(OrderQueueTest, RemovingEmptiesTheLastEntryOfTheSameRecord) {
    CWarUnit& other = Join(3, W::kLiu, 1, CentreX(60), CentreZ(60));
    for (int n = 0; n < kOrderQueueLength; ++n) PushOrder(other.record, 5);
    Fill(3);
    RemoveOrderAt(record, 0);
    EXPECT_EQ(CountOrders(other.record), kOrderQueueLength);
    EXPECT_EQ(CountOrders(record), 2);
}

TEST_F(OrderQueueTest, AResetKeepsTheRagingUnitsTarget) {
    Fill(2);
    PushUnitOrder(unit, kOrderKindRampage, 7, nullptr);
    PushUnitOrder(unit, kOrderKindRampage, 9, nullptr);
    ResetOrdersKeepingKind24(record);
    EXPECT_EQ(CountOrders(record), 0) << "without the rampage flag every order goes";
    Fill(2);
    PushUnitOrder(unit, kOrderKindRampage, 7, nullptr);
    PushUnitOrder(unit, kOrderKindRampage, 9, nullptr);
    // The flag is the one difference from the first half. The queue holds 2, 3 and two rampage
    // orders; the reset keeps the one aimed at 7 and moves it from slot 2 to the front.
    battle_butai_field::SetRampage(*record, 1);
    ResetOrdersKeepingKind24(record);
    EXPECT_EQ(CountOrders(record), 1);
    EXPECT_EQ(GetOrderKind(unit, 0), kOrderKindRampage);
    EXPECT_EQ(GetOrderTargetIndex(unit, 0), 7) << "the first such order";
}

TEST_F(OrderQueueTest, AdvancingDropsAFinishedIdleOrderAndRefillsAnEmptyQueue) {
    // The result is the kind found before the refill: 0 here, although the same call leaves the
    // idle order in slot 0.
    EXPECT_EQ(AdvanceOrders(unit), 0);
    EXPECT_EQ(Kinds()[0], kOrderKindIdle) << "an empty queue gets the idle order";
    EXPECT_EQ(AdvanceOrders(unit), kOrderKindIdle) << "the idle order alone stays";
    EXPECT_EQ(CountOrders(record), 1);
    PushCellIndexOrder(unit, kOrderKindCell, CellIndexOf(3, 4));
    (void)AdvanceOrders(unit);
    EXPECT_EQ(GetOrderKind(unit, 0), kOrderKindCell) << "the idle order in front of a real one goes";
    EXPECT_EQ(CountOrders(record), 1);
    const TestPathCells path(*unit, {{3, 3}, {3, 4}});
    PopFrontOrder(record);
    (void)AdvanceOrders(unit);
    EXPECT_EQ(unit->path.cells.count, 0) << "a unit left without orders stops";
    EXPECT_EQ(unit->waypoint, nullptr);
}

// Each row stores camp 2 and target 6 in the same entry, so a -1 means the query does not answer
// for that kind, not that the value is absent. The two target queries accept different kinds: for
// 12 only GetOrderTargetIndex gives 6, for 19 only GetCurrentOrderTargetIndex does.
TEST_F(OrderQueueTest, TheQueriesReadTheirKindsOnly) {
    const struct {
        int kind;
        int targetIndex;    // GetCurrentOrderTargetIndex
        int camp;           // GetCurrentOrderCamp
        int slotTarget;     // GetOrderTargetIndex
        // True for kind 7 but false for 9, so this is not a plain range check.
        bool kind7To10;
        bool siege;
    } cases[] = {
        {3, 6, -1, 6, false, false},  {7, 6, -1, 6, true, false},   {9, -1, 2, -1, false, false},
        {12, -1, 2, 6, false, false}, {16, -1, 2, -1, false, true}, {19, 6, 2, -1, false, true},
        {24, 6, 2, 6, false, false},  {27, 6, 2, -1, false, false},
    };
    Join(6, W::kLiu, 1, CentreX(80), CentreZ(80));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // Pushes go to the back and the queries read the front; without clearing, the first row's
        // kind 3 would answer for every later row.
        ClearWarUnitOrders(record);
        PushCampOrder(unit, c.kind, 2);
        bof::SetTargetUnit(*battle_butai_field::GetOrder(*record, 0), 6);
        EXPECT_EQ(GetCurrentOrderTargetIndex(unit), c.targetIndex);
        EXPECT_EQ(GetCurrentOrderTargetUnit(unit), c.targetIndex >= 0 ? GetWarUnitObject(6) : nullptr);
        EXPECT_EQ(GetCurrentOrderCamp(unit), c.camp);
        EXPECT_EQ(GetOrderTargetIndex(unit, 0), c.slotTarget);
        EXPECT_EQ(IsCurrentOrderKind7To10(unit), c.kind7To10);
        EXPECT_EQ(IsOperatingSiegeWeapon(unit), c.siege);
    }
    EXPECT_EQ(GetOrderKind(unit, 40), GetOrderKind(unit, 0)) << "a slot past the queue reads the first";
    EXPECT_EQ(GetOrderKind(nullptr, 0), 0);
    EXPECT_EQ(FindOrderOfKind14(nullptr), -1);
}

TEST_F(OrderQueueTest, AUnitOrderIsInsertedOnceAndAWeaponGivesItsTroopKind) {
    // The repeat has the same kind 8 and target 5 and adds nothing. Target 6 differs, so that
    // order goes in at slot 0, the earlier one moves to slot 1, and kind 14 lands in slot 2.
    InsertUnitOrder(unit, 8, 5);
    InsertUnitOrder(unit, 8, 5);
    EXPECT_EQ(CountOrders(record), 1);
    const float value = 2.5f;
    InsertUnitOrderWithValue(unit, 8, 6, &value);
    EXPECT_EQ(CountOrders(record), 2);
    EXPECT_FLOAT_EQ(bof::GetValue(Entry(0)), 2.5f);
    PushOrder(record, 14);
    EXPECT_EQ(FindOrderOfKind14(record), 2);

    world_.Game().butais[102].heikaId = 1;
    world_.Game().butais[102].kindId3 = 3;
    // Orders 17 to 22 each give a troop kind of their own; 5, 16 and 23 lie outside that range and
    // fall back to the heikaId of 1 set above.
    const struct {
        int order;
        int kind;
    } weapons[] = {{5, 1}, {16, 1}, {17, 19}, {18, 20}, {19, 21}, {20, 26}, {21, 27}, {22, 28}, {23, 1}};
    for (const auto& w : weapons) {
        SCOPED_TRACE(w.order);
        ClearWarUnitOrders(record);
        PushOrder(record, w.order);
        EXPECT_EQ(GetWarUnitTroopKind(unit), w.kind);
    }
    ClearWarUnitOrders(record);
    UseStage(BattleStages::kKind27);
    EXPECT_EQ(GetWarUnitTroopKind(unit), 3) << "the third troop kind on a hill stage";
    EXPECT_EQ(GetWarUnitTroopKind(nullptr), -1);
}

}  // namespace
}  // namespace zorel::test
