// A battle unit's start place from its plan order, its appearance on the field, its detail level
// by the camera's distance and its fade in and out of view.
#include "battle/war_unit.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "battle/ai/war_plan_order.h"
#include "battle/battle_camps.h"
#include "battle/order_queue.h"
#include "battle/war_field_grid.h"
#include "data/battle.h"
#include "render/view_set.h"
#include "tests/battle/war_grid_fixture.h"
#include "tests/support/posed_view_module.h"

namespace zorel::test {
namespace {

// Puts a unit through the calls that place it, make it appear, choose its detail level and
// formation, fade it and release it, and reads the outcome from the unit and its record. For the
// start place, Order writes a plan order into the record and PlaceAtStart then acts on it. The
// detail level depends on the eye of the main view, which all tests share, so the fixture keeps
// the eye and puts it back. Many tests run a table of cases over one unit and must reset whatever
// the case before has changed.
class UnitStateTest : public WarGridTest {
protected:
    void TearDown() override {
        GetMainView().eye = eye_;
        WarGridTest::TearDown();
    }
    CWarUnit& Unit(int index, int side, float x, float z) {
        CWarUnit& unit = Join(index, index == 0 ? W::kCao : W::kLiu, side, x, z);
        // Starts the unit with no orders in its record, so that a path found later comes from what
        // the test itself pushed.
        ClearWarUnitOrders(unit.record);
        return unit;
    }
    // Writes a whole order each time: the fields not passed in go back to their defaults instead
    // of keeping what an earlier call stored.
    static void Order(CWarUnit& unit, int cell, int target, int camp, int weapon) {
        SWarPlanOrder o;
        o.cell = cell;
        o.unit = target;
        o.camp = camp;
        o.weapon = weapon;
        SetWarPlanOrder(*unit.record, o);
    }
    static std::array<float, 3> At(const CWarUnit& unit) {
        std::array<float, 3> p{};
        GetWarUnitRecordPosition(&unit, p.data());
        return p;
    }

    // Taken when the fixture is constructed, before SetUp and the test body can move the eye.
    vhgl::S_VECTOR4 eye_ = GetMainView().eye;
};

TEST_F(UnitStateTest, AClearedRecordHoldsNoPlanOrderAndAnOrderReadsBackWithinItsWidths) {
    CBattleButai record;
    record.Clear();
    const SWarPlanOrder none = GetWarPlanOrder(record);
    EXPECT_EQ(none.kind, -1);
    EXPECT_EQ(none.unit, -1);
    // A cell of 0 stands for no cell, while the other fields use -1. The start place cases below
    // pass 0 to get to the next rule.
    EXPECT_EQ(none.cell, 0);
    EXPECT_EQ(none.camp, -1);
    EXPECT_EQ(none.partner, -1);
    EXPECT_EQ(none.weapon, -1);
    // Partner 0 is a real unit index and has to read back as 0, apart from the -1 that means none.
    SWarPlanOrder o{9, 19, 65535, 11, 0, 24, 3, 1234, 2};
    SetWarPlanOrder(record, o);
    const SWarPlanOrder back = GetWarPlanOrder(record);
    EXPECT_EQ(back.kind, 9);
    EXPECT_EQ(back.unit, 19);
    EXPECT_EQ(back.cell, 65535);
    EXPECT_EQ(back.camp, 11);
    EXPECT_EQ(back.partner, 0);
    EXPECT_EQ(back.weapon, 24);
    EXPECT_EQ(back.cooldown, 3);
    EXPECT_EQ(back.resolvedCell, 1234);
    EXPECT_EQ(back.resolved, 2);
    o.cell = 70000;
    o.weapon = 127;
    SetWarPlanOrder(record, o);
    // Too large a value is held at the limit and does not wrap: 70000 cut to 16 bits would have
    // read 4464. The weapon likewise stops at 126.
    EXPECT_EQ(GetWarPlanOrder(record).cell, 65535);
    EXPECT_EQ(GetWarPlanOrder(record).weapon, 126);
}

TEST_F(UnitStateTest, TheStartPlaceIsTheFirstRuleOfThePlanOrderThatApplies) {
    Build();
    PlaceCamp(3, 20000.0f, 30000.0f, 1);
    SWarVec4 camp3;
    ASSERT_TRUE(GetBattleCampPosition(3, &camp3));
    float weapon7[4];
    world_.Game().battle.SetWarGroupPosition(7, 12000.0f, 0.0f, 14000.0f);
    GetWarGroupPosition(7, weapon7);
    ASSERT_EQ(weapon7[0], 12000.0f);
    const SWarVec4 cell = CellIndexToWorld(CellIndexOf(40, 50));
    const float sx = 5000.0f;
    const float sz = 6000.0f;
    // The rows leave the later rules filled in where they can, so the place reached shows which
    // rule won. The first row names a cell, unit 1, camp 3 and weapon 7 together, and the cell is
    // taken.
    const struct {
        const char* name;
        int cell;
        int unit;
        int camp;
        int weapon;
        float x;
        float z;
    } cases[] = {
        {"a cell comes first", CellIndexOf(40, 50), 1, 3, 7, cell.x, cell.z},
        {"then a unit", 0, 1, 3, 7, 9000.0f, 9500.0f},
        {"a unit index of 20 or more is none", 0, 20, 3, 7, camp3.x, camp3.z},
        {"then a siege weapon's place for a camp above 11", 0, -1, 12, 7, weapon7[0], weapon7[2]},
        {"no weapon: the unit stays", 0, -1, 12, -1, sx, sz},
        {"a weapon beyond the table: the unit stays", 0, -1, 12, 30, sx, sz},
        {"then a camp", 0, -1, 3, 7, camp3.x, camp3.z},
        {"a camp without a place: the unit stays", 0, -1, 5, 7, sx, sz},
        {"no camp: the unit stays", 0, -1, -1, 7, sx, sz},
    };
    // The unit that the second row names has to be on the field before the loop runs; its position
    // is the expected place.
    Unit(1, 1, 9000.0f, 9500.0f);
    CWarUnit& unit = Unit(0, 0, sx, sz);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Sets the unit back first, as otherwise a row that expects it to stay would find it at
        // the place of the row before.
        battle_butai_field::SetPosition(*unit.record, sx, 0.0f, sz);
        Order(unit, c.cell, c.unit, c.camp, c.weapon);
        unit.PlaceAtStart();
        EXPECT_FLOAT_EQ(At(unit)[0], c.x);
        EXPECT_FLOAT_EQ(At(unit)[2], c.z);
    }
    // The unit plans its way from there.
    PushCellOrder(&unit, kOrderKindCell, 60, 60);
    Order(unit, CellIndexOf(40, 50), -1, -1, -1);
    unit.PlaceAtStart();
    ASSERT_NE(unit.path.cells.Last(), nullptr);
    EXPECT_EQ(unit.path.cells.Last()->cell->cx, 60);
    // The path begins at the cell of the plan order, not where the unit stood before, so the move
    // has to come ahead of the path search.
    EXPECT_EQ(unit.path.cells.First()->cell->cx, 40);
}

TEST_F(UnitStateTest, AtAGatePartTheAttackerStandsInFrontAndTheDefenderBehindWithoutAPath) {
    Build();
    CWarGateManager* gates = GetWarGateManager();
    ASSERT_NE(gates, nullptr);
    gates->parts[2].active = 1;
    gates->parts[2].position = {10000.0f, 0.0f, 20000.0f, 1.0f};
    gates->parts[2].facing = {0.0f, 0.0f, 1.0f, 0.0f};
    // The part faces +z from z 20000. Side 1 is set 1000 in front, at 21000, and side 0 is set
    // 2000 behind, at 18000.
    const struct {
        int side;
        float z;
    } cases[] = {{1, 21000.0f}, {0, 18000.0f}};
    CWarUnit& unit = Unit(0, 0, 3000.0f, 3000.0f);
    for (const auto& c : cases) {
        SCOPED_TRACE("side " + std::to_string(c.side));
        battle_butai_field::SetPosition(*unit.record, 3000.0f, 0.0f, 3000.0f);
        ClearWarUnitOrders(unit.record);
        unit.side = c.side;
        // Gives the unit somewhere to go, so that the empty path and null waypoint below show the
        // gate placement dropping it.
        PushCellOrder(&unit, kOrderKindCell, 60, 60);
        // Camp numbers from 8 reach the gate parts here: 8 + 2 is part 2, and the 10 used further
        // down is the same part.
        Order(unit, 0, -1, 8 + 2, -1);
        unit.PlaceAtStart();
        EXPECT_FLOAT_EQ(At(unit)[0], 10000.0f);
        EXPECT_FLOAT_EQ(At(unit)[2], c.z);
        EXPECT_EQ(unit.path.cells.count, 0);
        EXPECT_EQ(unit.waypoint, nullptr);
        EXPECT_EQ(battle_butai_field::GetFieldState(*unit.record), kGarrisonedState);
    }
    // A part that is not there leaves the unit where it stands.
    gates->parts[2].active = 0;
    // The loop left the unit at z 18000; from 3000 again, an unwanted move would show.
    battle_butai_field::SetPosition(*unit.record, 3000.0f, 0.0f, 3000.0f);
    Order(unit, 0, -1, 10, -1);
    unit.PlaceAtStart();
    EXPECT_FLOAT_EQ(At(unit)[2], 3000.0f);
    // The gate manager is reached through a global getter, so the part is emptied again when the
    // test is done with it.
    gates->parts[2] = {};
}

TEST_F(UnitStateTest, TheDetailLevelFollowsTheCameraDistanceAndTheFreeCamera) {
    CWarUnit& unit = Unit(0, 0, 0.0f, 0.0f);
    const struct {
        float distance;
        // Each limit belongs to the farther level: 2999 is still level 0 and 3000 is already 1.
        int level;
    } cases[] = {{0.0f, 0}, {2999.0f, 0}, {3000.0f, 1}, {9999.0f, 1}, {10000.0f, 2}, {29999.0f, 2}, {30000.0f, 3}, {90000.0f, 3}};
    // The unit is at the origin, so the eye's own coordinates give the distance. For 3000 the eye
    // is at x 1800 and height 2400, and by x alone the level would be 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.distance));
        // Along a slant, so that the height counts too.
        GetMainView().eye = {c.distance * 0.6f, c.distance * 0.8f, 0.0f, 1.0f};
        EXPECT_TRUE(unit.UpdateDetailAndSpawn());
        EXPECT_EQ(unit.detailLevel, c.level);
    }
    // A camera module that is not the free camera leaves the distance in charge.
    ScopedPosedViewModule camera;
    (void)unit.UpdateDetailAndSpawn();
    // The eye is still 90000 away from the last case, which by distance is level 3.
    EXPECT_EQ(unit.detailLevel, 3);
    ScopedPosedViewModule::Pose({.freeCamera = true});
    (void)unit.UpdateDetailAndSpawn();
    // Level 4 is not reached by distance in the table above; the free camera gives it whatever the
    // eye's place.
    EXPECT_EQ(unit.detailLevel, 4);
}

TEST_F(UnitStateTest, AUnitWithTroopsAppearsOnceOnTheGroundAndOneWithoutNever) {
    CWarUnit& unit = Unit(0, 0, 2000.0f, 2000.0f);
    // A height that is plainly not the ground's, so the 0 read below can only come from the unit
    // being set down.
    battle_butai_field::SetPosition(*unit.record, 2000.0f, 777.0f, 2000.0f);
    EXPECT_EQ(unit.subUnitCount, 0);
    (void)unit.UpdateDetailAndSpawn();
    EXPECT_GT(unit.subUnitCount, 0);
    EXPECT_FLOAT_EQ(At(unit)[1], 0.0f) << "set down on the flat ground";
    EXPECT_FLOAT_EQ(unit.groundHeight, 0.0f);
    // Once it is on the field its height is the movement's.
    battle_butai_field::SetPosition(*unit.record, 2000.0f, 50.0f, 2000.0f);
    (void)unit.UpdateDetailAndSpawn();
    EXPECT_FLOAT_EQ(At(unit)[1], 50.0f);
    CWarUnit& empty = Unit(1, 1, 4000.0f, 4000.0f);
    empty.record->GetButai()->troops = 0;
    // The call returns true for a unit without troops too, so its result does not tell whether the
    // unit has appeared.
    for (int n = 0; n < 3; ++n) EXPECT_TRUE(empty.UpdateDetailAndSpawn());
    EXPECT_EQ(empty.subUnitCount, 0);
}

TEST_F(UnitStateTest, AReleasedUnitLetsGoOfItsRecordItsSideItsFacingAndWhoBeatItDown) {
    CWarUnit& unit = Unit(0, 1, 2000.0f, 2000.0f);
    CWarUnit& other = Unit(1, 0, 2800.0f, 2000.0f);
    ASSERT_TRUE(unit.Setup(unit.record, 1));
    EXPECT_FLOAT_EQ(unit.facing, 3.14159265f) << "side 1 starts facing pi";
    // Gives the fields something to lose; left at their empty values they would pass the checks
    // below even if Release did not touch them.
    unit.lastAttacker = &other;
    unit.struckFollowTarget = 1;
    unit.Release();
    EXPECT_EQ(unit.record, nullptr);
    EXPECT_EQ(unit.side, SWarUnitState::kSideNone);
    EXPECT_FLOAT_EQ(unit.facing, 0.0f);
    EXPECT_FLOAT_EQ(unit.heading, 0.0f);
    EXPECT_EQ(unit.lastAttacker, nullptr);
    EXPECT_EQ(unit.struckFollowTarget, 0);
    EXPECT_EQ(unit.waypoint, nullptr);
}

TEST_F(UnitStateTest, TheShipKindGivesTheFormationOnlyOnABattleOfShips) {
    CWarUnit& unit = Unit(0, 0, 2000.0f, 2000.0f);
    // 21 and 26 lie just outside the kinds that have a formation, and 24 and 25 share one. As 26
    // comes right after 25, its 0 shows that the old formation 5 is overwritten.
    const struct {
        int kind;
        int formation;
    } cases[] = {{21, 0}, {22, 3}, {23, 4}, {24, 5}, {25, 5}, {26, 0}};
    for (const bool ships : {true, false}) {
        UseStage(ships ? BattleStages::kKind27 : BattleStages::kField);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(c.kind) + (ships ? " ships" : " field"));
            unit.record->GetButai()->kindId3 = static_cast<std::uint8_t>(c.kind);
            unit.UpdateFormationKind();
            EXPECT_EQ(unit.formationKind, ships ? c.formation : 0);
        }
    }
}

TEST_F(UnitStateTest, TheFadeTakesSixtyFramesAndFollowsTheViewPlanes) {
    CWarUnit& unit = Unit(0, 0, 1000.0f, 0.0f);
    unit.radius = 400.0f;
    // Every plane faces +x through x = 0, so a unit is outside when x < -radius.
    FrustumPlanes planes{};
    // With these planes the signed distance is simply x, so the unit at 1000 is well inside.
    for (vhgl::S_PLANE& p : planes) p = {1.0f, 0.0f, 0.0f, 0.0f};
    for (int n = 1; n <= 60; ++n) {
        unit.UpdateViewFade(&planes);
        EXPECT_EQ(unit.inView, 1);
        if (n == 59) {
            // After 59 steps of 1/60 the fade is about 0.983, below the limit of about 0.992, so
            // it has not filled a step early.
            EXPECT_LT(unit.viewFade, 1.0f - 1.0f / 120.0f);
        }
    }
    // Sixty additions of 1/60 carry rounding, hence the tolerance; the next call is held at
    // exactly 1.
    EXPECT_NEAR(unit.viewFade, 1.0f, 1e-5f);
    unit.UpdateViewFade(&planes);
    EXPECT_EQ(unit.viewFade, 1.0f) << "never above 1";
    const struct {
        const char* name;
        float x;
        int plane;
        int inView;
    } cases[] = {
        {"the circle still touches the left plane", -399.0f, 0, 1},
        {"beyond the left plane", -401.0f, 0, 0},
        {"beyond the right plane", -401.0f, 1, 0},
        {"the top plane is not tested", -5000.0f, 2, 1},
        {"nor the bottom", -5000.0f, 3, 1},
        {"beyond the near plane", -401.0f, 4, 0},
        {"beyond the far plane", -401.0f, 5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FrustumPlanes one{};
        // A plane of (0, 0, 0, 1) gives distance 1 everywhere and shuts nothing out, which leaves
        // the one plane set below to decide the case.
        for (vhgl::S_PLANE& p : one) p = {0.0f, 0.0f, 0.0f, 1.0f};
        one[static_cast<std::size_t>(c.plane)] = {1.0f, 0.0f, 0.0f, 0.0f};
        battle_butai_field::SetPosition(*unit.record, c.x, 0.0f, 0.0f);
        // Half way, so that a step up to about 0.517 and a step down to about 0.483 both show
        // without meeting a limit.
        unit.viewFade = 0.5f;
        unit.UpdateViewFade(&one);
        EXPECT_EQ(unit.inView, c.inView);
        EXPECT_FLOAT_EQ(unit.viewFade, c.inView != 0 ? 0.5f + 1.0f / 60.0f : 0.5f - 1.0f / 60.0f);
    }
    // Out of view it fades to nothing in sixty frames; without planes it is in view.
    battle_butai_field::SetPosition(*unit.record, -5000.0f, 0.0f, 0.0f);
    unit.viewFade = 1.0f;
    // One call more than sixty, so that a remainder left by rounding is also taken away and the
    // fade ends at exactly 0.
    for (int n = 0; n < 61; ++n) unit.UpdateViewFade(&planes);
    EXPECT_EQ(unit.viewFade, 0.0f);
    unit.UpdateViewFade(nullptr);
    // The unit still stands at x -5000, where the planes had put it out of view, so the null
    // planes alone bring it back.
    EXPECT_EQ(unit.inView, 1);
}

}  // namespace
}  // namespace zorel::test
