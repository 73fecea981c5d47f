// The groups' plans at work: the order of the start and step tables, the first step each plan
// kind chooses, the end of a step by its kind, the interrupts, the lead's hand-over, the records'
// refresh, the guard pairs, the engage step's split, assignment and pairs, and the order reader
// with the 80-frame slots of its unit passes.
#include "battle/ai/war_group_plans.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>

#include "battle/ai/war_siege_steps.h"
#include "battle/ai/unit_ai.h"
#include "battle/ai/war_ai_objects.h"
#include "battle/ai/war_area_grid.h"
#include "battle/ai/war_plan_order.h"
#include "battle/ai/war_plan_reader.h"
#include "battle/ai/war_plan_records.h"
#include "battle/ai/war_planner.h"
#include "battle/battle_records.h"
#include "battle/order_queue.h"
#include "battle/unit_strength.h"
#include "battle/war_field.h"
#include "battle/war_field_grid.h"
#include "battle/war_unit.h"
#include "data/battle.h"
#include "data/formation.h"
#include "data/game.h"
#include "march/battle_record_fields.h"
#include "rules/random.h"
#include "tests/battle/battle_stage_fixture.h"
#include "tests/battle/war_grid_fixture.h"

namespace zorel::test {
namespace {

namespace bf = battle_field;

// Shared helpers for the tests below. A group lives in two places, the planner's SPlanGroup and
// the saved plan record in the battle, and Group() fills both so that they agree. Saved() and
// Order() hand out copies, so a change counts once Store() or SetWarPlanOrder() has written it
// back.
class WarGroupPlansTest : public WarGridTest {
protected:
    // The base set-up runs first because the planner is looked up right after it. The planner, the
    // area grid and the group paths are reached through global functions, so each is emptied here
    // and what one test left cannot steer the next.
    void SetUp() override {
        WarGridTest::SetUp();
        ASSERT_NE(GetWarPlanner(), nullptr);
        P().ResetTimers();
        P().Reset();
        GetWarAreaGrid()->Clear();
        ResetGroupPaths();
    }
    void TearDown() override {
        ResetGroupPaths();
        WarGridTest::TearDown();
    }
    static CWarPlanner& P() { return *GetWarPlanner(); }
    static CBattle& Battle() { return GetBattleRecord(); }
    static bf::SSavedPlanGroup Saved(int side, int group) { return bf::GetSavedPlanGroup(Battle(), side, static_cast<unsigned>(group)); }
    static void Store(int side, int group, const bf::SSavedPlanGroup& g) { bf::SetSavedPlanGroup(Battle(), side, static_cast<unsigned>(group), g); }
    // The members in the planner group and its saved record, and their group numbers.
    static void Group(int side, int group, std::initializer_list<int> units) {
        // Calling this again for the same group replaces its members. Units dropped that way keep
        // their old group number in their own record, because the number is written just for the
        // units in the new list; an empty list therefore empties the group without touching a
        // unit.
        SPlanGroup& g = *P().Group(side, group);
        g.units.fill(-1);
        g.count = 0;
        // Groups 0 to 5 have their own number as role and the higher ones share role 6: group 3
        // gets role 3, group 10 gets role 6.
        g.role = group < 6 ? group : 6;
        bf::SSavedPlanGroup saved = Saved(side, group);
        saved.units.fill(-1);
        for (const int u : units) {
            // Both lists use the same index, so the count may go up only in the second assignment.
            // With {0, 1} the units land in entries 0 and 1 of both lists, and entry 0 is the
            // lead.
            saved.units[static_cast<std::size_t>(g.count)] = u;
            g.units[static_cast<std::size_t>(g.count++)] = u;
            battle_butai_field::SetPlannerGroup(GetGameData().battleButais[static_cast<std::size_t>(u)], group);
        }
        // The record is stored and the troops are summed once the list is complete; a sum taken
        // earlier would miss the members still to come.
        Store(side, group, saved);
        P().SumGroupTroops(side, group);
    }
    // Gives a group a fresh plan with no step chosen yet. Since this wipes the step, a test that
    // wants both calls Plan() first and Step() second. A plan that needs a camp sets planCamp
    // afterwards, as it is reset to -1 here.
    static void Plan(int side, int group, int kind, int unit, int cell) {
        bf::SSavedPlanGroup g = Saved(side, group);
        g.planKind = kind;
        g.planUnit = unit;
        g.planCell = cell;
        g.planCamp = -1;
        g.stepKind = g.stepUnit = g.stepCamp = -1;
        // An empty unit, camp or kind is -1, but an empty cell is 0, which is why tests for a
        // chosen cell compare with 0.
        g.stepCell = 0;
        Store(side, group, g);
    }
    // Puts a group straight into a step and leaves its plan as it stands. The defaults mean no
    // unit, no camp, no cell and no weapon.
    static void Step(int side, int group, int kind, int unit = -1, int camp = -1, int cell = 0, int weapon = -1) {
        bf::SSavedPlanGroup g = Saved(side, group);
        g.stepKind = kind;
        g.stepUnit = unit;
        g.stepCamp = camp;
        g.stepCell = cell;
        g.stepWeapon = weapon;
        Store(side, group, g);
    }
    static SWarPlanOrder Order(int unit) { return GetWarPlanOrder(GetGameData().battleButais[static_cast<std::size_t>(unit)]); }
    // Changes the kind, target and partner and keeps the rest of the order: the cell, the resolved
    // cell and its mark, and the cool-down. A call without a partner also takes the unit out of
    // its side of a pair.
    static void SetOrder(int unit, int kind, int target, int partner = -1) {
        CBattleButai& r = GetGameData().battleButais[static_cast<std::size_t>(unit)];
        SWarPlanOrder o = GetWarPlanOrder(r);
        o.kind = kind;
        o.unit = target;
        o.partner = partner;
        SetWarPlanOrder(r, o);
    }
    // Turns grid coordinates into the single index that plans, steps and orders carry, by way of
    // the world position of the cell's centre.
    int Cell(int cx, int cz) const { return WorldToCellIndex(CentreX(cx), CentreZ(cz)); }
};

TEST_F(WarGroupPlansTest, TheTablesHoldTheHandlersInTheirOrder) {
    // Kinds 0 and 1 share a start handler, so twelve slots hold eleven different functions.
    const std::array<WarGroupHandler, kWarGroupPlanKinds> starts = {
        StartPlanAdvanceOnCamp, StartPlanAdvanceOnCamp,  StartPlanDefendCamp,         StartPlanAttackUnit, StartPlanHoldPosition, StartPlanAdvanceToCell,
        StartPlanSupportUnit,   StartPlanHoldWalls,      StartPlanFollowGroupForward, StartPlanBreachArea, StartPlanIntercept,    StartPlanGuardMainCamp,
    };
    const std::array<WarGroupHandler, kWarGroupStepKinds> steps = {
        StepPlanCloseUp, StepPlanChaseUnit, StepPlanMoveToCell, StepPlanTakeCamp, StepPlanEngage, StepPlanHoldWalls, StepPlanBreach, StepPlanPairGuards, StepPlanTakeWeapon,
    };
    // All handlers have the same type, so two swapped entries would still compile; comparing slot
    // by slot is what catches a wrong order.
    for (std::size_t k = 0; k < starts.size(); ++k) EXPECT_EQ(g_WarGroupStartHandlers[k], starts[k]) << "start slot " << k;
    for (std::size_t k = 0; k < steps.size(); ++k) EXPECT_EQ(g_WarGroupStepHandlers[k], steps[k]) << "step slot " << k;
}

TEST_F(WarGroupPlansTest, EachPlanKindChoosesItsFirstStep) {
    Build();
    struct Case {
        const char* what;
        int kind;
        int targetX;   // the attacked unit's cell x, or the plan cell's x
        int step;
        bool waypoint; // the step cell is a leg short of the target
    };
    // The lead stands at cell x 100, so targets at 100, 110 and 160 are 0, 10 and 60 cells away.
    // Ten cells count as in reach, sixty call for a waypoint.
    const Case cases[] = {
        {"an attack on a unit in the lead's own cell closes up", PLAN_ATTACK_UNIT, 100, STEP_CLOSE_UP, false},
        {"an attack on a unit in reach chases it", PLAN_ATTACK_UNIT, 110, STEP_CHASE_UNIT, false},
        {"an attack on a far unit marches a leg", PLAN_ATTACK_UNIT, 160, STEP_MOVE_TO_CELL, true},
        {"an advance to a cell in reach moves there", PLAN_ADVANCE_TO_CELL, 110, STEP_MOVE_TO_CELL, false},
        {"an advance to a far cell marches a leg", PLAN_ADVANCE_TO_CELL, 160, STEP_MOVE_TO_CELL, true},
        {"an advance to the lead's own cell finds no path and waits", PLAN_ADVANCE_TO_CELL, 100, -1, false},
        {"holding the position closes up", PLAN_HOLD_POSITION, 100, STEP_CLOSE_UP, false},
        {"holding the walls takes its step", PLAN_HOLD_WALLS, 100, STEP_HOLD_WALLS, false},
    };
    Join(0, W::kCao, 0, CentreX(100), CentreZ(100));
    Join(1, W::kXun, 1, CentreX(100), CentreZ(100));
    Group(0, 0, {0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one group, so the paths are dropped each time; a path found for the last
        // target must not serve the next one.
        ResetGroupPaths();
        battle_butai_field::SetPosition(GetGameData().battleButais[1], CentreX(c.targetX), 0.0f, CentreZ(100));
        const int target = Cell(c.targetX, 100);
        // A plan carries only the target its kind uses: unit 1 for an attack, the cell for an
        // advance, and neither for the holding plans, whose targetX has no bearing on the plan's
        // own fields.
        Plan(0, 0, c.kind, c.kind == PLAN_ATTACK_UNIT ? 1 : -1, c.kind == PLAN_ADVANCE_TO_CELL ? target : 0);
        StartGroupPlan(0, 0);
        const bf::SSavedPlanGroup g = Saved(0, 0);
        EXPECT_EQ(g.stepKind, c.step);
        if (c.step == STEP_MOVE_TO_CELL) {
            if (c.waypoint) {
                // Where the leg ends is left open. It is enough that the cell is neither the final
                // target nor 0, the value Plan() put there.
                EXPECT_NE(g.stepCell, target);
                EXPECT_NE(g.stepCell, 0);
            } else {
                EXPECT_EQ(g.stepCell, target);
            }
        }
        if (c.step == STEP_CHASE_UNIT) {
            EXPECT_EQ(g.stepUnit, 1) << "the plan's target copied";
        }
    }
    // Kind 12 is the first one past the twelve-entry table. Plan() has set the step to -1, so
    // finding -1 afterwards shows that no handler chose one.
    Plan(0, 0, 12, -1, 0);
    StartGroupPlan(0, 0);
    EXPECT_EQ(Saved(0, 0).stepKind, -1) << "a kind outside 0-11 does nothing";
}

TEST_F(WarGroupPlansTest, TheCampGuardAndSupportPlansChooseTheirFirstStepsAndACampPastTheSeventhSendsTheGroupBackToChoose) {
    Build();
    // Every cell of the central grid lies in area 0; the enemy stands there.
    CWarAreaGrid& areas = *GetWarAreaGrid();
    for (auto& row : areas.cells) {
        for (auto& cell : row) cell[0] = 0;
    }
    Join(0, W::kCao, 0, CentreX(100), CentreZ(100));
    Join(1, W::kXun, 1, CentreX(108), CentreZ(100));
    Group(0, 0, {0});
    struct Case {
        const char* what;
        int kind;
        int camp;
        int campX;
        int enemyStrength;
        int step;
        int stepCell;  // -1: a waypoint short of the camp
    };
    // In the stepCell column -1 stands for a waypoint and -2 for a value that is not compared: the
    // rows with -2 expect a take-camp or chase step, and the checks below look at the camp or the
    // unit there instead.
    const Case cases[] = {
        {"a camp under the lead finds no path and closes up", PLAN_TAKE_CAMP, 0, 100, 0, STEP_CLOSE_UP, 0},
        {"a camp in reach is taken", PLAN_MAN_CAMP, 0, 110, 0, STEP_TAKE_CAMP, -2},
        {"a far camp is marched to a leg at a time", PLAN_TAKE_CAMP, 0, 160, 0, STEP_MOVE_TO_CELL, -1},
        {"a camp with enemy troops in its area: the enemy is chased", PLAN_DEFEND_CAMP, 0, 110, 3000, STEP_CHASE_UNIT, -2},
        {"a camp with none goes straight to its cell", PLAN_DEFEND_CAMP, 0, 110, 0, STEP_MOVE_TO_CELL, Cell(110, 100)},
        {"a camp outside the areas counts no enemy troops", PLAN_DEFEND_CAMP, 0, 60, 3000, STEP_MOVE_TO_CELL, Cell(60, 100)},
        {"camp 8 for kind 0", PLAN_TAKE_CAMP, 8, 110, 0, -1, 0},
        {"camp 8 for kind 1", PLAN_MAN_CAMP, 8, 110, 0, -1, 0},
        {"camp 8 for kind 2", PLAN_DEFEND_CAMP, 8, 110, 3000, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetGroupPaths();
        // Camp 0 is the one that moves, also in the rows for camp 8. Those rows differ from the
        // others by the camp number in the plan, not by anything on the field.
        PlaceCamp(0, CentreX(c.campX), CentreZ(100));
        // Each area gets the same strength, so the row with the camp at x 60 is a real test: had
        // its cell been taken for some area or other, the 3000 would have been found and the step
        // would be a chase.
        for (int a = 0; a < kWarAreas; ++a) bf::SetAreaStrength(Battle(), 1, a, c.enemyStrength);
        Plan(0, 0, c.kind, -1, 0);
        // Plan() has just set the camp to -1, so the row's camp has to be written after it and
        // before the start.
        bf::SSavedPlanGroup g = Saved(0, 0);
        g.planCamp = c.camp;
        Store(0, 0, g);
        StartGroupPlan(0, 0);
        g = Saved(0, 0);
        EXPECT_EQ(g.stepKind, c.step);
        if (c.step == -1) {
            // Besides the missing step the plan kind itself goes back to -1. A step of -1 with the
            // plan still in place would be a group that waits.
            EXPECT_EQ(g.planKind, -1) << "the plan is dropped for the next choice";
        } else if (c.step == STEP_TAKE_CAMP) {
            EXPECT_EQ(g.stepCamp, 0) << "the plan's camp copied";
        } else if (c.step == STEP_CHASE_UNIT) {
            EXPECT_EQ(g.stepUnit, 1);
        } else if (c.stepCell == -1) {
            EXPECT_NE(g.stepCell, Cell(c.campX, 100));
            EXPECT_NE(g.stepCell, 0);
        } else {
            EXPECT_EQ(g.stepCell, c.stepCell);
        }
    }
    // Guarding the main camp: with an enemy in the camp's area the group makes for the camp.
    PlaceCamp(0, CentreX(110), CentreZ(100));
    // The last row left a strength of 3000 for side 1 in each area, and this part builds on it, as
    // unit 1 is still at x 108 too. A new last row with strength 0 would change the ground this
    // check stands on.
    Plan(0, 0, PLAN_GUARD_MAIN_CAMP, -1, 0);
    StartGroupPlan(0, 0);
    EXPECT_EQ(Saved(0, 0).stepKind, STEP_TAKE_CAMP);
    EXPECT_EQ(Saved(0, 0).stepCamp, 0) << "the side's main camp";
    EXPECT_EQ(Saved(0, 0).stepCell, Cell(110, 100));
    // Supporting a unit whose group is engaged: the group chases that group's enemy.
    Join(2, W::kXiahou, 0, CentreX(104), CentreZ(100));
    Group(0, 2, {2});
    // Unit 2 belongs to group 2, whose step is an engagement with unit 1. The supporting group has
    // to get from the unit to its group and from there to the step's target, which is how unit 1
    // ends up as its own target.
    Step(0, 2, STEP_ENGAGE, 1);
    Plan(0, 0, PLAN_SUPPORT_UNIT, 2, 0);
    StartGroupPlan(0, 0);
    EXPECT_EQ(Saved(0, 0).stepKind, STEP_CHASE_UNIT);
    EXPECT_EQ(Saved(0, 0).stepUnit, 1);
}

TEST_F(WarGroupPlansTest, AnInterceptChasesBelowTwentyAndMovesFromTwentyOn) {
    Join(0, W::kCao, 0, CentreX(100), CentreZ(100));
    CWarUnit& e = Join(1, W::kXun, 1, CentreX(104), CentreZ(100));
    Group(0, 10, {0});
    CWarUnit& lead = *GetWarUnitObject(0);
    // The two distances lie on either side of the limit, so the loop pins down which way 20 itself
    // falls.
    for (const float d : {19.0f, 20.0f}) {
        // The contact is written by hand, with d as its distance. The enemy's position stays at
        // cell 104 in both passes, so the differing steps can come only from the distance in the
        // contact.
        lead.contactRows[1][0] = SWarContact{&e, d, 0, 1, 1};
        lead.enemiesNear = {};
        // The near list points into the lead's own contact rows and holds no copy, so the row has
        // to be filled and stay in place while the list is used.
        lead.enemiesNear[0] = &lead.contactRows[1][0];
        Plan(0, 10, PLAN_INTERCEPT, -1, 0);
        // The handler is called directly, without the table, so the result depends on this one
        // function.
        StartPlanIntercept(0, 10);
        const bf::SSavedPlanGroup g = Saved(0, 10);
        if (d < 20.0f) {
            EXPECT_EQ(g.stepKind, STEP_CHASE_UNIT);
            EXPECT_EQ(g.stepUnit, 1);
        } else {
            EXPECT_EQ(g.stepKind, STEP_MOVE_TO_CELL) << "20 itself moves";
            EXPECT_EQ(g.stepCell, Cell(104, 100));
        }
    }
}

TEST_F(WarGroupPlansTest, EachStepKindEndsByItsOwnTest) {
    Join(0, W::kCao, 0, CentreX(100), CentreZ(100));
    Join(1, W::kXun, 1, CentreX(104), CentreZ(100));
    Join(2, W::kXiahou, 1, CentreX(180), CentreZ(100));
    Group(0, 0, {0});
    // The close-up's period is 10000 / trunc(0.1 x the lead's move step), at least 1.
    P().lastGroupStepClock = 100;
    // The lead's move step is small enough for the divisor to be 1, giving 10000 / 1 = 10000
    // frames. At clock 10000 only 9900 frames have passed since the group step at 100, yet the
    // step ends: the period runs on the battle clock, not from the last group step.
    bf::SetBattleTime(Battle(), 9999);
    Step(0, 0, STEP_CLOSE_UP);
    EXPECT_FALSE(IsGroupStepDone(0, 0)) << "a slow lead's period is 10000 frames";
    bf::SetBattleTime(Battle(), 10000);
    EXPECT_TRUE(IsGroupStepDone(0, 0));
    struct Case {
        int kind;
        int unit;
        int camp;
        int weapon;
        bool done;
        const char* what;
    };
    // Unit 1 stands 4 cells from the lead and unit 2 stands 80 cells away, which puts them on
    // either side of the engagement's limit. Unit 5 never joined the field, so its number is valid
    // but there is no unit behind it.
    const Case cases[] = {
        {STEP_CHASE_UNIT, 1, -1, -1, false, "a chased unit on the field"},
        {STEP_CHASE_UNIT, 5, -1, -1, true, "a chased unit not on the field"},
        {STEP_CHASE_UNIT, -1, -1, -1, true, "no chased unit"},
        {STEP_TAKE_CAMP, -1, -1, -1, true, "no camp to take"},
        {STEP_ENGAGE, 1, -1, -1, false, "an enemy near"},
        {STEP_ENGAGE, 2, -1, -1, true, "an enemy 5000 or more away"},
        {STEP_HOLD_WALLS, -1, -1, -1, false, "holding the walls never ends by itself"},
        {STEP_BREACH, -1, -1, -1, false, "the breach never ends by itself"},
        {STEP_PAIR_GUARDS, -1, -1, -1, true, "a group that cannot pair"},
        {STEP_TAKE_WEAPON, -1, -1, -1, true, "no weapon"},
    };
    for (const Case& c : cases) {
        Step(0, 0, c.kind, c.unit, c.camp, 0, c.weapon);
        EXPECT_EQ(IsGroupStepDone(0, 0), c.done) << c.what;
    }
    // Unit 7 has not joined the field. The walls step is used because it did not end in the loop
    // above, so the end seen here is due to the missing lead alone.
    Group(0, 0, {7});
    Step(0, 0, STEP_HOLD_WALLS);
    EXPECT_TRUE(IsGroupStepDone(0, 0)) << "a lead not on the field ends any step";
}

TEST_F(WarGroupPlansTest, AMoveEndsWhenTheMembersArrive) {
    Join(0, W::kCao, 0, CentreX(100), CentreZ(100));
    Join(1, W::kXun, 0, CentreX(130), CentreZ(100));
    Group(0, 0, {0, 1});
    bf::SetBattleTime(Battle(), 5);
    Step(0, 0, STEP_MOVE_TO_CELL, -1, -1, Cell(100, 100));
    // The step handler gives both members the group's cell in their orders. It is the first half
    // of a move; working out where each member really goes is the order reader's part.
    StepPlanMoveToCell(0, 0);
    for (const int u : {0, 1}) {
        CBattleButai& r = GetGameData().battleButais[static_cast<std::size_t>(u)];
        SWarPlanOrder o = GetWarPlanOrder(r);
        EXPECT_EQ(o.kind, ORDER_MOVE);
        EXPECT_EQ(o.cell, Cell(100, 100));
        // Stands in for the order reader, which is not run here: both members are told that their
        // resolved place is the cell itself, so arrival can be measured against it.
        o.resolvedCell = o.cell;
        SetWarPlanOrder(r, o);
    }
    EXPECT_FALSE(IsGroupStepDone(0, 0)) << "a member far from its cell, with no hold for its body";
    // Unit 0 has stood on the cell from the start, so the group was waiting for unit 1 alone. An
    // offset of 300 is inside the limit of 400, so a member need not reach the centre.
    battle_butai_field::SetPosition(GetGameData().battleButais[1], CentreX(100) + 300.0f, 0.0f, CentreZ(100));
    EXPECT_TRUE(IsGroupStepDone(0, 0)) << "within 400 of the cell";
}

TEST_F(WarGroupPlansTest, AFightingMemberTurnsTheGroupToEngageButNotAFollower) {
    Join(0, W::kCao, 0, CentreX(100), CentreZ(100));
    CWarUnit& m = Join(1, W::kXun, 0, CentreX(102), CentreZ(100));
    CWarUnit& e = Join(2, W::kXiahou, 1, CentreX(104), CentreZ(100));
    Group(0, 3, {0, 1});
    Plan(0, 3, PLAN_ATTACK_UNIT, 2, 0);
    Step(0, 3, STEP_MOVE_TO_CELL, -1, -1, Cell(120, 100));
    // The lead gets an order beforehand so that its clearing can be seen; without it the order
    // would be -1 either way.
    SetOrder(0, ORDER_MOVE, -1);
    // Only member 1 is striking an enemy; the lead itself strikes nobody. One fighting member is
    // thus enough to turn the whole group, while the target comes from the lead's nearest enemy.
    m.struckUnits[0] = &e;
    m.nearestEnemy = &e;
    GetWarUnitObject(0)->nearestEnemy = &e;
    CheckGroupInterrupts(0, 3);
    bf::SSavedPlanGroup g = Saved(0, 3);
    EXPECT_EQ(g.stepKind, STEP_ENGAGE);
    EXPECT_EQ(g.stepUnit, 2) << "the lead's nearest enemy";
    EXPECT_EQ(g.stepCell, 0);
    EXPECT_EQ(Order(0).kind, -1) << "the members' orders cleared";
    // The member is still striking, so the plan kind is the one difference from the check before.
    // Plan() wipes the step, hence the march is set again after it.
    Plan(0, 3, PLAN_FOLLOW_GROUP, -1, 0);
    Step(0, 3, STEP_MOVE_TO_CELL, -1, -1, Cell(120, 100));
    CheckGroupInterrupts(0, 3);
    EXPECT_EQ(Saved(0, 3).stepKind, STEP_MOVE_TO_CELL) << "a group following another is not interrupted";
    // Field state 3 marks the member as holding a camp. The plan is an attack again and the member
    // still strikes, so this state alone keeps the group marching.
    battle_butai_field::SetFieldState(*m.record, 3);
    Plan(0, 3, PLAN_ATTACK_UNIT, 2, 0);
    Step(0, 3, STEP_MOVE_TO_CELL, -1, -1, Cell(120, 100));
    CheckGroupInterrupts(0, 3);
    EXPECT_EQ(Saved(0, 3).stepKind, STEP_MOVE_TO_CELL) << "a member holding a camp does not turn the group";
    // The list holds plain pointers to units, so the entry is emptied before the field is taken
    // down.
    m.struckUnits[0] = nullptr;
}

TEST_F(WarGroupPlansTest, FireAtTheGroupComesBeforeTheFightAndAnOutweighedEnemyKeepsItEngaged) {
    Build();
    PlaceCamp(0, CentreX(100), CentreZ(110));
    Join(0, W::kCao, 0, CentreX(100), CentreZ(100));
    CWarUnit& m = Join(1, W::kXun, 0, CentreX(102), CentreZ(100));
    CWarUnit& e = Join(2, W::kXiahou, 1, CentreX(104), CentreZ(100));
    CWarUnit& d = Join(3, W::kDian, 1, CentreX(104), CentreZ(101));
    Group(0, 3, {0, 1});
    const int oldCell = Cell(130, 100);
    const int campCell = Cell(100, 110);
    // Puts exactly the given cells on fire. The area cleared first, x 95 to 110 and z 95 to 105,
    // covers the cells of all rows, so no fire is carried over from one row to the next.
    const auto burn = [this](std::initializer_list<std::array<int, 2>> cells) {
        for (int x = 95; x <= 110; ++x) {
            for (int z = 95; z <= 105; ++z) bf::SetCellMark(Battle(), Cell(x, z), 0);
        }
        for (const auto& c : cells) bf::SetCellMark(Battle(), Cell(c[0], c[1]), 2);
    };
    struct Case {
        const char* what;
        int step;
        std::initializer_list<std::array<int, 2>> burning;
        int expected;
        // The morale of the member, the enemy and the second enemy: below 1501 a unit on fire
        // weighs double.
        std::array<int, 3> morale{5000, 5000, 5000};
    };
    // The limit lies between 1500, which doubles a burning unit's weight, and 1501, which does
    // not. In both arrays two units stay just above it and one drops just below.
    const std::array<int, 3> ownWeak{1500, 1501, 1501};
    const std::array<int, 3> enemyWeak{1501, 1501, 1500};
    // Count a steady burning unit as 1. One member against one enemy is 1 to 1, and the tie sends
    // the group home; against two enemies it is 1 to 2 and the group stays. With ownWeak it is 2
    // to 2 and home again, with enemyWeak 1 to 1 + 2 = 3 and it stays.
    const Case cases[] = {
        {"a fight turns the march to engage", STEP_MOVE_TO_CELL, {}, STEP_ENGAGE},
        {"a member on fire turns the group home before the fight", STEP_MOVE_TO_CELL, {{102, 100}}, STEP_TAKE_CAMP},
        {"an engaged group on fire goes home when its side weighs as much", STEP_ENGAGE, {{102, 100}, {104, 100}}, STEP_TAKE_CAMP},
        {"an engaged group stays while the enemy weighs more on fire", STEP_ENGAGE, {{102, 100}, {104, 100}, {104, 101}}, STEP_ENGAGE},
        {"a shaken member weighs as much as two steady enemies", STEP_ENGAGE, {{102, 100}, {104, 100}, {104, 101}}, STEP_TAKE_CAMP, ownWeak},
        {"a shaken enemy weighs more still", STEP_ENGAGE, {{102, 100}, {104, 100}, {104, 101}}, STEP_ENGAGE, enemyWeak},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        burn(c.burning);
        const std::array<CWarUnit*, 3> weighed{&m, &e, &d};
        // Morale is set in two moves: take off more than any row uses, then add the row's value.
        // This counts on the subtraction stopping at zero; without it the values would add up from
        // row to row.
        for (std::size_t n = 0; n < weighed.size(); ++n) {
            (void)weighed[n]->record->SubThirdCount(20000);
            (void)weighed[n]->record->AddThirdCount(c.morale[n]);
        }
        // The check changes the step and clears orders, so each row builds the plan, the step and
        // the lead's order anew.
        Plan(0, 3, PLAN_ATTACK_UNIT, 2, 0);
        // An engaged row starts with unit 3 as its target although the lead's nearest enemy is
        // unit 2. That tells an engagement left alone, still on 3, from one chosen afresh, which
        // would be on 2.
        Step(0, 3, c.step, c.step == STEP_ENGAGE ? 3 : -1, -1, c.step == STEP_ENGAGE ? 0 : oldCell);
        SetOrder(0, ORDER_MOVE, -1);
        m.struckUnits[0] = &e;
        m.nearestEnemy = &e;
        GetWarUnitObject(0)->nearestEnemy = &e;
        CheckGroupInterrupts(0, 3);
        const bf::SSavedPlanGroup g = Saved(0, 3);
        EXPECT_EQ(g.stepKind, c.expected);
        if (c.expected == STEP_TAKE_CAMP) {
            EXPECT_EQ(g.stepCamp, 0) << "the side's main camp";
            EXPECT_EQ(g.stepCell, campCell);
            EXPECT_EQ(Order(0).kind, -1) << "the members' orders cleared";
        } else if (c.step == STEP_MOVE_TO_CELL) {
            EXPECT_EQ(g.stepUnit, 2) << "the lead's nearest enemy";
        } else {
            EXPECT_EQ(g.stepUnit, 3) << "the engagement goes on unchanged";
        }
    }
    // Puts out the fires and empties the pointer, so neither the marks nor the strike outlasts
    // this test.
    burn({});
    m.struckUnits[0] = nullptr;
}

TEST_F(WarGroupPlansTest, TheGroupStepHandsTheLeadOnAndClosesUpOnIt) {
    Build();
    // The lead joins with 0 troops, which is what makes it unfit to lead further on.
    Join(0, W::kCao, 0, CentreX(100), CentreZ(100), 0);
    Join(1, W::kXun, 0, CentreX(102), CentreZ(100));
    Join(2, W::kXiahou, 0, CentreX(104), CentreZ(100));
    Group(0, 3, {0, 1, 2});
    Plan(0, 3, PLAN_HOLD_POSITION, -1, 0);
    // One call does the whole chain for the group: it hands on the lead, chooses the step for the
    // plan and runs that step's handler, which is why orders can be checked right after it.
    StepGroupPlans();
    const bf::SSavedPlanGroup g = Saved(0, 3);
    EXPECT_EQ(g.units[0], 1) << "the first member with a unit takes the lead";
    EXPECT_EQ(g.units[1], -1) << "its old entry is empty";
    EXPECT_EQ(P().Group(0, 3)->units[0], 1);
    EXPECT_EQ(g.stepKind, STEP_CLOSE_UP);
    EXPECT_EQ(Order(2).kind, ORDER_MOVE) << "the step handler runs in the same group step";
    EXPECT_EQ(Order(2).cell, Cell(102, 100)) << "on the new lead's cell";
    EXPECT_EQ(Order(0).kind, -1) << "a member without troops keeps its order";
    // In the main body a lead that stands in another member's joint formation hands the lead to
    // that formation's leader.
    Group(0, 0, {1, 2});
    Plan(0, 0, PLAN_HOLD_POSITION, -1, 0);
    // Unit 1 leads group 0 but now counts unit 2 as its formation's leader. The two swap places
    // here, so unit 1 stays in the list as entry 1, unlike the old lead above, which dropped out.
    battle_butai_field::SetFormationLeader(GetGameData().battleButais[1], 2);
    StepGroupPlans();
    EXPECT_EQ(Saved(0, 0).units[0], 2);
    EXPECT_EQ(Saved(0, 0).units[1], 1);
    EXPECT_EQ(P().Group(0, 0)->units[0], 2);
}

TEST_F(WarGroupPlansTest, AHoldingMainBodyOnTheMoveHandsTheLeadOnWhileItsLeadFights) {
    Build();
    Join(0, W::kCao, 0, CentreX(100), CentreZ(100));
    Join(1, W::kXun, 0, CentreX(102), CentreZ(100));
    Join(2, W::kXiahou, 0, CentreX(104), CentreZ(100));
    // The members move: their troop kind has a pace and the field steps a frame.
    GetWarField()->frameElapsed = 1;
    // Units 1 and 2 need a pace of their own to count as being on the move. The assertion below
    // checks this first, so a failing first row points to the hand-over and not to a set-up in
    // which nobody moves.
    for (const int u : {1, 2}) GetGameData().heikas[static_cast<std::size_t>(GetGameData().battleButais[static_cast<std::size_t>(u)].GetHeikaId())].codeD = 40;
    ASSERT_GT(GetWarUnitMoveDistance(GetWarUnitObject(1)), 0.0f);
    struct Case {
        const char* what;
        int group;
        int objective;
        int step;
        bool fighting;
        int lead;
    };
    // The first row meets all the conditions and each later row breaks exactly one: the fight, the
    // objective, the step, and last the group number.
    const Case cases[] = {
        {"the fighting lead of a holding main body on the move gives way", 0, HOLD, STEP_MOVE_TO_CELL, true, 1},
        {"a lead that does not fight keeps the lead", 0, HOLD, STEP_MOVE_TO_CELL, false, 0},
        {"a main body that does not hold keeps its lead", 0, TAKE_CAMP, STEP_MOVE_TO_CELL, true, 0},
        {"a main body closing up keeps its lead", 0, HOLD, STEP_CLOSE_UP, true, 0},
        {"only the main body hands on", 3, HOLD, STEP_MOVE_TO_CELL, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        P().Reset();
        // The rows use the same three units in group 0 or in group 3. Emptying groups 0 to 4 in
        // both the planner and the saved records keeps a unit from being listed twice when the
        // group changes.
        for (int g = 0; g < 5; ++g) Group(0, g, {});
        Group(0, c.group, {0, 1, 2});
        Plan(0, c.group, PLAN_ADVANCE_TO_CELL, -1, Cell(160, 100));
        Step(0, c.group, c.step, -1, -1, Cell(160, 100));
        bf::SSideObjective o;
        o.kindA = c.objective;
        bf::SetSideObjective(Battle(), 0, o);
        // Sets the last group step to the present clock, so that no frames lie between it and this
        // call.
        P().lastGroupStepClock = bf::GetBattleTime(Battle());
        GetWarUnitObject(0)->inCombat = c.fighting ? 1 : 0;
        StepGroupPlans();
        // The saved record and the planner group have to agree on the lead, so both are read.
        EXPECT_EQ(Saved(0, c.group).units[0], c.lead);
        EXPECT_EQ(P().Group(0, c.group)->units[0], c.lead);
    }
    GetWarUnitObject(0)->inCombat = 0;
}

TEST_F(WarGroupPlansTest, TheRefreshClearsEmptyPlansAndGivesMembersKindZero) {
    Join(0, W::kCao, 0, CentreX(100), CentreZ(100));
    Join(1, W::kXun, 0, CentreX(102), CentreZ(100));
    Join(2, W::kXiahou, 0, CentreX(104), CentreZ(100));
    Group(0, 3, {0, 1});
    Plan(0, 3, -1, -1, 0);
    Group(0, 7, {5});
    Plan(0, 7, PLAN_ATTACK_UNIT, 2, 0);
    // Unit 1 moved to group 2 meanwhile; unit 2 joined group 3.
    battle_butai_field::SetPlannerGroup(GetGameData().battleButais[1], 2);
    // Only the units' own group numbers are changed, while the lists still show the old members:
    // unit 1 in group 3 and unit 5 in group 7. The refresh has to bring the lists in line with the
    // numbers.
    battle_butai_field::SetPlannerGroup(GetGameData().battleButais[2], 3);
    battle_butai_field::SetPlannerGroup(GetGameData().battleButais[5], -1);
    RefreshGroupRecords();
    const bf::SSavedPlanGroup g3 = Saved(0, 3);
    EXPECT_EQ(g3.planKind, PLAN_TAKE_CAMP) << "members and no plan: kind 0";
    EXPECT_EQ(g3.formation, 0);
    // Members that stay keep their entries. Unit 0 remains the lead in entry 0, unit 1 leaves
    // entry 1 free and unit 2 moves into that gap, so a refresh does not reshuffle the group.
    EXPECT_EQ(g3.units[0], 0);
    EXPECT_EQ(g3.units[1], 2) << "the newcomer takes the freed entry";
    EXPECT_EQ(g3.units[2], -1);
    const bf::SSavedPlanGroup g7 = Saved(0, 7);
    EXPECT_EQ(g7.planKind, -1) << "no members: the plan goes";
    EXPECT_EQ(g7.units[0], -1);
    EXPECT_EQ(P().Group(0, 7)->count, 0);
    // Group 2 was not set up by this test at all; it gets its member from the number in unit 1's
    // record.
    EXPECT_EQ(Saved(0, 2).units[0], 1);
}

TEST_F(WarGroupPlansTest, GuardsPairFromBothEndsButNeverOntoAnActiveFormationMember) {
    Join(0, W::kCao, 0, CentreX(100), CentreZ(100));
    Join(1, W::kXun, 0, CentreX(101), CentreZ(100));
    Join(2, W::kXiahou, 0, CentreX(110), CentreZ(100));
    Group(0, 10, {0, 1, 2});
    // The members are taken in turn. Unit 0 finds unit 1, a cell away, and both orders are written
    // at once, so unit 1 is already provided for at its turn and unit 2 is left without a partner.
    StepPlanPairGuards(0, 10);
    EXPECT_EQ(Order(0).kind, ORDER_GUARD);
    EXPECT_EQ(Order(0).unit, 1) << "the nearest of the class";
    EXPECT_EQ(Order(1).kind, ORDER_GUARD) << "written from both ends";
    EXPECT_EQ(Order(1).unit, 0);
    EXPECT_EQ(Order(2).kind, -1) << "the third finds everyone of its class guarding already";
    // Unit 1 stands in a joint formation: unit 0 still guards it, but it does not guard back.
    for (const int u : {0, 1, 2}) SetOrder(u, -1, -1);
    // The flag stops others from writing an order onto unit 1, not unit 1 from choosing. Unit 0
    // guards it one-sidedly; at its own turn unit 1 still has no order, passes over the busy unit
    // 0 and pairs with unit 2, which is written from both ends.
    battle_butai_field::SetFormationFlag(GetGameData().battleButais[1], 1);
    StepPlanPairGuards(0, 10);
    EXPECT_EQ(Order(0).kind, ORDER_GUARD);
    EXPECT_EQ(Order(0).unit, 1);
    EXPECT_NE(Order(1).unit, 0) << "never written onto an active formation member";
    EXPECT_EQ(Order(1).unit, 2) << "it picks the next free one itself";
    EXPECT_EQ(Order(2).unit, 1);
}

TEST_F(WarGroupPlansTest, TheEngageStepSplitsAssignsAndPairs) {
    // The lead at (100,100) faces the target at (110,100); the line runs along x.
    Join(0, W::kCao, 0, CentreX(100), CentreZ(100));
    Join(1, W::kXun, 0, CentreX(102), CentreZ(100));    // on the line: side A
    Join(2, W::kXiahou, 0, CentreX(102), CentreZ(96));  // s < 0: side B
    Join(3, W::kDian, 1, CentreX(110), CentreZ(100));   // the target
    Join(4, W::kLiu, 1, CentreX(106), CentreZ(100)); // on the line: side A
    Join(5, W::kGuan, 1, CentreX(106), CentreZ(97));  // concealed, side B
    battle_butai_field::SetFieldState(GetGameData().battleButais[5], 1);
    Group(0, 0, {0, 1, 2});
    Step(0, 0, STEP_ENGAGE, 3);
    // Marks the contact lists as not built, so that the step works with lists made for the
    // positions and field states set above.
    for (const int u : {0, 1, 2}) GetWarUnitObject(u)->contactListsBuilt = 0;
    StepPlanEngage(0, 0);
    EXPECT_EQ(Order(1).unit, 4) << "the side-A member takes the side-A enemy on the line";
    EXPECT_NE(Order(2).unit, 5) << "a concealed enemy is not assigned";
    // The lead may end up attacking alone or as the head of a pair, depending on what the others
    // were given, so both kinds pass. The target is what matters here.
    EXPECT_TRUE(Order(0).kind == ORDER_ATTACK || Order(0).kind == ORDER_ATTACK_PAIRED);
    EXPECT_EQ(Order(0).unit, 3) << "the lead attacks the target";
    // A member with no order and an attack on the target pairs with the lead: the lead becomes the
    // pair's leader in the same call.
    SetOrder(1, ORDER_ATTACK, 3);
    SetOrder(2, -1, -1);
    StepPlanEngage(0, 0);
    // Both orders are read after the same call because a pair is valid only if it is written on
    // both sides: unit 1 names unit 0 as partner and unit 0 names unit 1.
    const SWarPlanOrder lead = Order(0);
    const SWarPlanOrder m = Order(1);
    EXPECT_EQ(m.kind, ORDER_JOIN_ATTACK) << "two members on one enemy pair up";
    EXPECT_EQ(m.partner, 0);
    EXPECT_EQ(lead.kind, ORDER_ATTACK_PAIRED);
    EXPECT_EQ(lead.partner, 1);
    // A target holding a camp gets no pair.
    battle_butai_field::SetFieldState(GetGameData().battleButais[3], 3);
    // Writing plain attacks without a partner undoes the pair from the last call; otherwise an old
    // pairing could be mistaken for a new one.
    SetOrder(0, ORDER_ATTACK, 3);
    SetOrder(1, ORDER_ATTACK, 3);
    StepPlanEngage(0, 0);
    EXPECT_EQ(Order(1).kind, ORDER_ATTACK);
    EXPECT_EQ(Order(1).partner, -1);
    // Without a target 0-19 nothing changes.
    Step(0, 0, STEP_ENGAGE, -1);
    // A move is an order the engage step would have replaced had it handed out targets, so finding
    // it untouched shows that the step did nothing.
    SetOrder(1, ORDER_MOVE, -1);
    StepPlanEngage(0, 0);
    EXPECT_EQ(Order(1).kind, ORDER_MOVE);
}

TEST_F(WarGroupPlansTest, TheEngageStepBreaksAFightersPairAndRepairsAttacksOneCallInSixty) {
    Join(0, W::kCao, 0, CentreX(100), CentreZ(100));
    Join(1, W::kXun, 0, CentreX(102), CentreZ(100));
    Join(2, W::kXiahou, 0, CentreX(102), CentreZ(101));
    Join(3, W::kDian, 1, CentreX(110), CentreZ(100));
    Join(4, W::kLiu, 1, CentreX(106), CentreZ(100));
    // Changes the cool-down alone. SetOrder() leaves that field as it is, so the two can be called
    // in either order.
    const auto cooldown = [](int unit, int frames) {
        CBattleButai& r = GetGameData().battleButais[static_cast<std::size_t>(unit)];
        SWarPlanOrder o = GetWarPlanOrder(r);
        o.cooldown = frames;
        SetWarPlanOrder(r, o);
    };
    // Unit 1 leads a pair on unit 4 with unit 2, which waits out its cool-down; the lead too, so
    // nobody can take unit 1 up again once it has let go.
    Group(0, 0, {0, 1, 2});
    Step(0, 0, STEP_ENGAGE, 3);
    // Both passes rebuild the same pair and differ only in whether unit 1 is in combat, so the
    // first pass shows that a pair holds as long as its leader is not fighting.
    for (const bool fighting : {false, true}) {
        SCOPED_TRACE(fighting ? "fighting" : "not fighting");
        SetOrder(1, ORDER_ATTACK_PAIRED, 4, 2);
        SetOrder(2, ORDER_JOIN_ATTACK, 4, 1);
        cooldown(0, 5);
        cooldown(2, 5);
        GetWarUnitObject(1)->inCombat = fighting ? 1 : 0;
        StepPlanEngage(0, 0);
        EXPECT_EQ(Order(1).kind, fighting ? ORDER_ATTACK : ORDER_ATTACK_PAIRED);
        EXPECT_EQ(Order(1).partner, fighting ? -1 : 2);
        // Letting go of the partner does not end the attack; unit 1 goes on against unit 4 by
        // itself.
        EXPECT_EQ(Order(1).unit, 4);
    }
    GetWarUnitObject(1)->inCombat = 0;
    // Alone on unit 4, unit 1 keeps its attack but at the calls where its roll of sixty, or the
    // lead's, comes up 0: then the two pair up.
    Group(0, 0, {0, 1});
    int repaired = 0;
    for (int clock = 0; clock < 600; ++clock) {
        bf::SetBattleTime(Battle(), clock);
        // The call before may have paired unit 1, so its lone attack is restored for each clock.
        // The lead's cool-down is set to 0 as well, which leaves it free to roll each time.
        SetOrder(1, ORDER_ATTACK, 4);
        cooldown(0, 0);
        StepPlanEngage(0, 0);
        // The lead rolls first: it then joins unit 1's attack.
        const bool leadRolled = SeededRandom(60, 1, clock, 5, 0, 0, 0) == 0;
        // The same arguments give the same roll, so the test can work out beforehand what the step
        // will do. The two rolls differ only in the fifth argument, 0 for the lead and 1 for unit
        // 1; if both come up 0 the lead's counts, since it goes first.
        const bool rolled = SeededRandom(60, 1, clock, 5, 1, 0, 0) == 0;
        const int kind = leadRolled ? ORDER_ATTACK_PAIRED : rolled ? ORDER_JOIN_ATTACK : ORDER_ATTACK;
        EXPECT_EQ(Order(1).kind, kind) << "clock " << clock;
        EXPECT_EQ(Order(1).partner, kind == ORDER_ATTACK ? -1 : 0) << "clock " << clock;
        repaired += kind == ORDER_ATTACK ? 0 : 1;
    }
    EXPECT_GT(repaired, 0);
    // Two rolls of one in sixty over 600 clocks give about 20 repairs. The limit of 60 leaves
    // ample room and still fails if the step repairs at each call, which would give 600.
    EXPECT_LT(repaired, 60) << "one call in sixty for each, not every call";
}

TEST_F(WarGroupPlansTest, EachUnitRenewsItsOrderInItsOwnSlotOfEightyFrames) {
    // The slots count from the unit's offset on; the first, at the offset itself, is the set-up's.
    for (int clock = 0; clock < 400; ++clock) {
        // Each index shifts the slot by 8 frames. Index 13 gives 13 x 8 = 104, which is 24 within
        // the round of 80; clock 24 itself is left out, so the first due clock is 104 and the next
        // 184.
        EXPECT_EQ(IsPlannerOrderSlotDue(13, clock, 1), clock % 80 == 24 && clock > 24) << "index 13 at clock " << clock;
        EXPECT_EQ(IsPlannerOrderSlotDue(0, clock, 1), clock % 80 == 0 && clock > 0) << "index 0 at clock " << clock;
    }
    // The slot began at 104. Looking back 16 frames from 110 reaches it, while 5 frames go back
    // only to 106 or so and miss it.
    EXPECT_TRUE(IsPlannerOrderSlotDue(13, 110, 16)) << "a slot that began within the elapsed frames";
    EXPECT_FALSE(IsPlannerOrderSlotDue(13, 110, 5));
    // As index -1 the offset is -8, so the slot falls at -8 + 80 = 72.
    EXPECT_TRUE(IsPlannerOrderSlotDue(-1, 72, 1)) << "an index outside 0-19 counts as -1: 8 frames early";
}

TEST_F(WarGroupPlansTest, TheReaderSendsTheLeadToTheCellAndTheMembersToTheirPlaces) {
    Paint(112, 100, BattleTerrain::kWall);
    Build();
    Join(0, W::kCao, 0, CentreX(100), CentreZ(100));
    Join(1, W::kXun, 0, CentreX(100), CentreZ(104));
    Join(2, W::kXiahou, 0, CentreX(100), CentreZ(108));
    Group(0, 0, {0, 1, 2});
    bf::SSavedPlanGroup g = Saved(0, 0);
    g.formation = 0;
    Store(0, 0, g);
    // Places 1 and 2 stand 2 x 500 and 4 x 500 along x from the cell (the lead faces +z).
    CFormation& f = GetGameData().formations[0];
    f.value.fill(0);
    f.value[1] = 2;
    // The table holds bytes, so -4 is stored as 252 and has to be read as a signed value. Its sign
    // puts member 2 on the low-x side of the cell, where the wall is.
    f.value[2] = static_cast<std::uint8_t>(static_cast<std::int8_t>(-4));
    const int cell = Cell(120, 100);
    for (const int u : {0, 1, 2}) SetOrder(u, ORDER_MOVE, -1);
    for (const int u : {0, 1, 2}) {
        CBattleButai& r = GetGameData().battleButais[static_cast<std::size_t>(u)];
        SWarPlanOrder o = GetWarPlanOrder(r);
        o.cell = cell;
        // A resolved mark of 0 means the place is still to be worked out. The reader sets it to 1
        // when it has a place and to 2 when it had to fall back on the order's own cell.
        o.resolved = 0;
        SetWarPlanOrder(r, o);
    }
    ApplyUnitPlanOrder(GetWarUnitObject(0));
    EXPECT_EQ(Order(0).resolvedCell, cell) << "the lead goes to the cell itself";
    EXPECT_EQ(Order(0).resolved, 1);
    EXPECT_EQ(GetOrderKind(GetWarUnitObject(0), 0), kAiMove) << "the move command is carried out";
    EXPECT_EQ(GetCurrentOrderCellIndex(GetWarUnitObject(0)), cell);
    ApplyUnitPlanOrder(GetWarUnitObject(1));
    const int place = Order(1).resolvedCell;
    EXPECT_NE(place, cell) << "a member goes to its place";
    EXPECT_EQ(Order(1).resolved, 1);
    // A place read again is not worked out anew, even when the formation changed.
    f.value[1] = 6;
    // Worked out anew, the place would now be 6 x 500 = 3000 from the cell instead of 1000.
    // Keeping the first result saves a marching member from having its goal moved on the way.
    ApplyUnitPlanOrder(GetWarUnitObject(1));
    EXPECT_EQ(Order(1).resolvedCell, place);
    EXPECT_EQ(GetCurrentOrderCellIndex(GetWarUnitObject(1)), place);
    // The place of member 2 falls on the wall: the order's cell instead, marked as arrived there.
    const SWarVec4 c = CellIndexToWorld(cell);
    const SWarVec4 wall = CellIndexToWorld(Cell(112, 100));
    // Guards the set-up: 4 x 500 = 2000 back from cell 120 has to come out at the painted cell
    // 112. If the cell size or the spacing changed, the fallback would no longer be tested, and
    // this says so.
    ASSERT_NEAR(c.x - 4 * 500.0f, wall.x, 300.0f) << "the test's wall lies on place 2";
    ApplyUnitPlanOrder(GetWarUnitObject(2));
    EXPECT_EQ(Order(2).resolvedCell, cell);
    EXPECT_EQ(Order(2).resolved, 2);
    // A move to the cell the unit stands on becomes a stop.
    SetOrder(0, ORDER_MOVE, -1);
    {
        CBattleButai& r = GetGameData().battleButais[0];
        SWarPlanOrder o = GetWarPlanOrder(r);
        // With the mark already at 1 the reader takes the resolved cell as it stands, so the
        // unit's own cell reaches it unchanged.
        o.resolved = 1;
        o.resolvedCell = Cell(100, 100);
        SetWarPlanOrder(r, o);
    }
    ApplyUnitPlanOrder(GetWarUnitObject(0));
    EXPECT_EQ(GetOrderKind(GetWarUnitObject(0), 0), kAiIdle) << "the stop leaves the unit standing by";
    // The stop takes the place of the earlier move command; were it queued behind it, two orders
    // would be counted.
    EXPECT_EQ(CountOrders(&GetGameData().battleButais[0]), 1);
}

TEST_F(WarGroupPlansTest, TheReaderLeavesThePlayersUnitsAloneAndEndsOrdersWhoseTargetIsGone) {
    // Units 0 and 1 are on the same side and only unit 1 is led by the player's person, so the
    // checks below show that control is decided for the unit and not for the side.
    world_.SetPlayer(W::kXun);
    Join(0, W::kCao, 0, CentreX(100), CentreZ(100));
    Join(1, W::kXun, 0, CentreX(102), CentreZ(100));
    Join(2, W::kXiahou, 1, CentreX(104), CentreZ(100), 0);
    EXPECT_TRUE(IsPlannerUnitPlayerControlled(GetWarUnitObject(1)));
    EXPECT_FALSE(IsPlannerUnitPlayerControlled(GetWarUnitObject(0)));
    SetOrder(1, ORDER_ATTACK, 2);
    const int before = GetOrderKind(GetWarUnitObject(1), 0);
    ApplyUnitPlanOrder(GetWarUnitObject(1));
    EXPECT_EQ(GetOrderKind(GetWarUnitObject(1), 0), before) << "the player's unit is never read";
    // The comparison before this would also hold if the unit had been attacking from the start, so
    // the kind is checked by itself as well.
    EXPECT_NE(GetOrderKind(GetWarUnitObject(1), 0), kAiAttack);
    SetOrder(0, ORDER_ATTACK, 2);
    ValidateUnitPlanOrder(GetWarUnitObject(0));
    EXPECT_EQ(Order(0).kind, -1) << "an attack on a unit without troops ends";
    SetOrder(0, ORDER_MOVE, -1);
    // A move has -1 as its unit, so there is no target that could be gone, and the order has to
    // come through the check.
    ValidateUnitPlanOrder(GetWarUnitObject(0));
    EXPECT_EQ(Order(0).kind, ORDER_MOVE) << "a move is kept";
    // Unit 1 has troops, unlike unit 2, so this attack passes and is turned into a command for the
    // unit, with the order's target carried over.
    SetOrder(0, ORDER_ATTACK, 1);
    ApplyUnitPlanOrder(GetWarUnitObject(0));
    EXPECT_EQ(GetOrderKind(GetWarUnitObject(0), 0), kAiAttack) << "the attack command is carried out";
    EXPECT_EQ(GetCurrentOrderTargetIndex(GetWarUnitObject(0)), 1);
}

}  // namespace
}  // namespace zorel::test
