// Battle units on the move: the neighbour lists, a walk to a cell along the path to its end, the
// stalled unit re-anchored, the garrison that stays, the pushes, and the battle of ships' leftward
// step.
#include "battle/ai/unit_movement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "battle/ai/joint_formations.h"
#include "battle/ai/unit_ai.h"
#include "battle/ai/unit_containment.h"
#include "battle/ai/unit_contacts.h"
#include "battle/ai/unit_paths.h"
#include "battle/ai/unit_separation.h"
#include "battle/battle_camps.h"
#include "battle/order_queue.h"
#include "battle/tactic_fields.h"
#include "battle/tactic_use.h"
#include "battle/unit_passes.h"
#include "battle/unit_strength.h"
#include "battle/war_field.h"
#include "battle/war_field_grid.h"
#include "data/chikei.h"
#include "data/heika.h"
#include "march/battle_record_fields.h"
#include "stage/terrain/stage_desc.h"
#include "tests/battle/named_tactics.h"
#include "tests/battle/siege_fixture.h"
#include "tests/battle/test_path_cells.h"
#include "tests/battle/war_grid_fixture.h"

namespace zorel::test {
namespace {

class UnitMovementTest : public WarGridTest {
protected:
    void SetUp() override {
        WarGridTest::SetUp();
        for (CHeika& h : world_.Game().heikas) h.codeD = 100;
        GetWarField()->frameElapsed = 1;
    }
    CWarUnit& Unit(int index, int side, float x, float z) {
        CWarUnit& unit = Join(index, index % 2 == 0 ? W::kCao : W::kLiu, side, x, z);
        ClearWarUnitOrders(unit.record);
        unit.radius = 450.0f;
        // On the field: a unit moves only once its soldiers have appeared.
        unit.subUnitCount = 1;
        return unit;
    }
    static std::array<float, 3> At(const CWarUnit& unit) {
        std::array<float, 3> p{};
        GetWarUnitRecordPosition(&unit, p.data());
        return p;
    }
    void Frame() {
        StepWarUnitsAi(1);
        StepUnitMotion(1);
    }
};

TEST_F(UnitMovementTest, NeighboursTouchBelowTheRadiiAndTheEleventhIsDropped) {
    Build();
    CWarUnit& unit = Unit(0, 0, 0.0f, 10000.0f);
    const struct {
        const char* name;
        float dx;
        bool touching;
    } cases[] = {
        {"at the radii's sum and 0.01", 900.01f, false},
        {"just inside", 900.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CWarUnit& other = *GetWarUnitObject(1);
        if (other.record == nullptr) (void)Unit(1, 1, 0.0f, 0.0f);
        battle_butai_field::SetPosition(*other.record, c.dx, 0.0f, 10000.0f);
        other.radius = 450.0f;
        ClearWarUnitContacts(&unit);
        BuildWarUnitContacts(&unit);
        ASSERT_NE(unit.enemiesNear[0], nullptr);
        EXPECT_EQ(unit.enemiesNear[0]->unit, &other);
        EXPECT_EQ(unit.enemiesTouching[0] != nullptr, c.touching);
        EXPECT_EQ(unit.nearestEnemy, &other);
    }
    // Eleven more enemies near: ten are listed.
    for (int i = 2; i < 13; ++i) (void)Unit(i, 1, 20000.0f + 100.0f * static_cast<float>(i), 20000.0f);
    ClearWarUnitContacts(&unit);
    BuildWarUnitContacts(&unit);
    int listed = 0;
    for (const SWarContact* e : unit.enemiesNear) listed += e != nullptr ? 1 : 0;
    EXPECT_EQ(listed, CWarUnit::kContacts);
    EXPECT_EQ(unit.enemiesNear[CWarUnit::kContacts], nullptr);
    WarUnitList within{};
    ListEnemiesWithin(&unit, 5000.0f, within);
    EXPECT_EQ(within[0], GetWarUnitObject(1));
    EXPECT_EQ(within[1], nullptr) << "only the one close by";
    // Nobody within reach: no target, though enemies are near.
    battle_butai_field::SetPosition(*GetWarUnitObject(1)->record, 15000.0f, 0.0f, 10000.0f);
    ClearWarUnitContacts(&unit);
    BuildWarUnitContacts(&unit);
    EXPECT_NE(unit.enemiesNear[0], nullptr);
    EXPECT_EQ(FindWeakestEnemyInReach(&unit), nullptr);
}

TEST_F(UnitMovementTest, AWalkToACellFollowsThePathRoundAWallAndEnds) {
    PaintBlock(40, 20, 40, 60, BattleTerrain::kWall);
    Build();
    CWarUnit& unit = Unit(0, 0, CentreX(30), CentreZ(40));
    PushCellOrder(&unit, kOrderKindCell, 50, 40);
    ASSERT_EQ(AdvanceOrders(&unit), 1) << "the walk starts with its path";
    ASSERT_NE(unit.waypoint, nullptr);
    EXPECT_EQ(GetAiMoveMode(&unit), 1);
    float crossedZ = 0.0f;
    int frames = 0;
    for (; frames < 4000 && GetOrderKind(&unit, 0) == kOrderKindCell; ++frames) {
        Frame();
        const std::array<float, 3> p = At(unit);
        ASSERT_FALSE(IsBlockedAt(p[0], p[2])) << "frame " << frames;
        if (std::fabs(p[0] - CentreX(40)) < 125.0f) crossedZ = p[2];
    }
    EXPECT_LT(frames, 4000) << "it arrives";
    EXPECT_EQ(GetOrderKind(&unit, 0), kOrderKindIdle) << "the walk ended";
    const std::array<float, 3> p = At(unit);
    EXPECT_LT(GetGroundDistance(p[0], p[2], CentreX(50), CentreZ(40)), 300.0f);
    EXPECT_TRUE(crossedZ < CentreZ(20) || crossedZ > CentreZ(60)) << "round the wall's end, not through it";
    EXPECT_EQ(unit.waypoint, nullptr);
}

TEST_F(UnitMovementTest, AStalledUnitHeadsForTheNodeOfItsOwnCellAndAGarrisonStays) {
    Build();
    CWarUnit& unit = Unit(0, 0, CentreX(20), CentreZ(20));
    PushCellOrder(&unit, kOrderKindCell, 23, 20);
    TestPathCells path(unit, {{19, 20}, {20, 20}, {21, 20}, {22, 20}, {23, 20}});
    unit.waypoint = unit.path.cells.Last();
    const std::array<float, 3> p = At(unit);
    unit.positionAverage = {p[0], p[1], p[2], 1.0f};
    StepWarUnitMovement(&unit, 1);
    ASSERT_NE(unit.waypoint, nullptr);
    EXPECT_EQ(unit.waypoint->cell->cx, 20) << "re-anchored to its own cell";
    ASSERT_NE(unit.lookaheadWaypoint, nullptr);
    EXPECT_EQ(unit.lookaheadWaypoint->cell->cx, 21);
    EXPECT_GT(At(unit)[0], p[0]) << "and steps on toward the next";
    EXPECT_EQ(unit.movingFrames, 1u);
    // A garrison holding its camp never moves and counts no moving frames.
    battle_butai_field::SetFieldState(*unit.record, kGarrisonedState);
    const std::array<float, 3> held = At(unit);
    StepWarUnitMovement(&unit, 1);
    EXPECT_EQ(At(unit), held);
    EXPECT_EQ(unit.movingFrames, 0u);
}

// A unit pushed off its path onto the cell at the end of a moat, where the straight way to its
// waypoint cuts the water's corner: stalled there, it heads back for the nearest node of its path
// and walks on to the path's end (left heading for the waypoint, its every step into the water
// was undone and it stood at the corner for good).
TEST_F(UnitMovementTest, AUnitStalledOffItsPathGoesBackToItsNearestNodeAndArrives) {
    PaintBlock(60, 60, 60, 75, BattleTerrain::kWater);
    Build();
    CWarUnit& unit = Unit(0, 0, (60.0f + 0.62f) * kCell, (59.0f + 0.89f) * kCell);
    PushCellOrder(&unit, kOrderKindCell, 61, 66);
    TestPathCells path(unit, {{58, 57}, {59, 57}, {60, 58}, {61, 59}, {61, 60}, {61, 61}, {61, 62}, {61, 63}, {61, 64}, {61, 65}, {61, 66}});
    unit.waypoint = unit.path.cells.First();
    for (int k = 0; k < 4; ++k) unit.waypoint = unit.waypoint->next;
    unit.lookaheadWaypoint = unit.waypoint;
    const std::array<float, 3> p = At(unit);
    unit.positionAverage = {p[0], p[1], p[2], 1.0f};
    StepWarUnitMovement(&unit, 1);
    ASSERT_NE(unit.waypoint, nullptr);
    EXPECT_EQ(unit.waypoint->cell->cx, 61);
    EXPECT_EQ(unit.waypoint->cell->cz, 59) << "the nearest node, not the one past the corner";
    EXPECT_EQ(unit.lookaheadWaypoint, unit.waypoint);
    int frames = 0;
    for (; frames < 2000 && GetOrderKind(&unit, 0) == kOrderKindCell; ++frames) {
        Frame();
        const std::array<float, 3> at = At(unit);
        const SWarCellXZ c = WorldToCell(at[0], at[2]);
        ASSERT_FALSE(c.x == 60 && c.z >= 60 && c.z <= 75) << "never in the water, frame " << frames;
    }
    EXPECT_LT(frames, 2000) << "it arrives";
    EXPECT_EQ(GetOrderKind(&unit, 0), kOrderKindIdle);
}

// A castle's western front in small: a wall down column 80 with gate part 0 (z 120-121) and part 1
// (z 122-123), and a moat (water, four levels up) down column 78 from z 95 to 150. A unit west of
// the moat sent behind the wall goes round the moat's northern end, down the strip between moat
// and wall and in through a gate part that is down; the moat's level keeps its straight look
// ahead off the water (seen as level ground, the unit cut across the moat's corner and stood at
// its edge for good). A standing part keeps an attacker out, not a defender.
TEST_F(UnitMovementTest, AUnitSentBehindTheWallGoesRoundTheMoatAndInThroughAPartThatIsDown) {
    PaintBlock(80, 0, 80, 119, BattleTerrain::kWall);
    PaintBlock(80, 124, 80, 255, BattleTerrain::kWall);
    PaintBlock(80, 120, 80, 121, BattleTerrain::kGate0);
    PaintBlock(80, 122, 80, 123, BattleTerrain::kGate0 + 1);
    PaintBlock(78, 95, 78, 150, BattleTerrain::kWater);
    Build();
    CWarGateManager* gates = GetWarGateManager();
    ASSERT_NE(gates, nullptr);
    UseGateCity(world_.Game(), *gates, 3, BattleStages::kCity);
    const float face = CentreX(80);
    gates->parts[0] = {80, 120, 80, 121, {face, 0.0f, CentreZ(120) + 0.5f * kCell, 1.0f}, {-1.0f, 0.0f, 0.0f, 0.0f}, 1};
    gates->parts[1] = {80, 122, 80, 123, {face, 0.0f, CentreZ(122) + 0.5f * kCell, 1.0f}, {-1.0f, 0.0f, 0.0f, 0.0f}, 1};
    const struct {
        const char* name;
        int side;
        int part0;  // durability
        int part1;
        bool arrives;
        int inAt;  // the first gate cell (z) of the part it comes in by
    } cases[] = {
        {"both parts stand: the attacker strikes the gate", 1, 3000, 3000, false, 0},
        {"part 0 down", 1, 0, 3000, true, 120},
        // The strip between moat and wall is rough ground (16 a step): the way on to part 1 costs
        // more than the 8 of standing part 0, so the first search goes through part 0.
        {"part 1 down, part 0 nearer", 1, 3000, 0, false, 0},
        {"both down", 1, 0, 0, true, 120},
        {"a defender walks in through its standing gate", 0, 3000, 3000, true, 120},
    };
    CWarUnit& unit = Unit(0, 1, CentreX(75), CentreZ(97));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetGateDurability(world_.Game(), *gates, 0, c.part0);
        SetGateDurability(world_.Game(), *gates, 1, c.part1);
        unit.side = c.side;
        battle_butai_field::SetPosition(*unit.record, CentreX(75), 0.0f, CentreZ(97));
        unit.positionAverage = {};
        ClearWarUnitOrders(unit.record);
        PushCellOrder(&unit, kOrderKindCell, 90, 110);
        ASSERT_EQ(AdvanceOrders(&unit), 1) << "the walk starts with its path";
        int frames = 0;
        float crossedZ = -1.0f;
        for (; frames < 6000 && GetOrderKind(&unit, 0) == kOrderKindCell; ++frames) {
            const float before = At(unit)[0];
            Frame();
            const std::array<float, 3> at = At(unit);
            const SWarCellXZ cell = WorldToCell(at[0], at[2]);
            ASSERT_FALSE(cell.x == 78 && cell.z >= 95 && cell.z <= 150) << "never in the moat, frame " << frames;
            if (before < face && at[0] >= face) crossedZ = at[2];
        }
        ASSERT_LT(frames, 6000);
        if (!c.arrives) {
            // Kept outside, the attacker meets the standing part 0 face on and strikes it.
            EXPECT_EQ(GetOrderKind(&unit, 0), kAiAssaultPlace);
            EXPECT_EQ(GetCurrentOrderCamp(&unit), 8);
            EXPECT_LT(At(unit)[0], face) << "kept outside the gate";
            EXPECT_GT(At(unit)[0], CentreX(78)) << "at the gate, past the moat";
            // The strikes go on while the part stands, and end with it.
            EXPECT_FALSE(AiEndAssaultPlace(&unit));
            SetGateDurability(world_.Game(), *gates, 0, 0);
            EXPECT_TRUE(AiEndAssaultPlace(&unit));
            EXPECT_EQ(GetOrderKind(&unit, 0), kOrderKindCell) << "back on its walk";
            continue;
        }
        EXPECT_EQ(GetOrderKind(&unit, 0), kOrderKindIdle);
        EXPECT_LT(GetGroundDistance(At(unit)[0], At(unit)[2], CentreX(90), CentreZ(110)), 300.0f);
        const SWarCellXZ in = WorldToCell(face, crossedZ);
        EXPECT_TRUE(in.z == c.inAt || in.z == c.inAt + 1) << "came in at z cell " << in.z;
    }
}

TEST_F(UnitMovementTest, FriendsPushAsideAndEnemiesOnlyBackTheWayItCame) {
    Build();
    CWarUnit& unit = Unit(0, 0, 1000.0f, 1000.0f);
    BeginWarUnitMovePass(&unit);
    unit.pushVector = {30.0f, 0.0f, 40.0f};
    unit.pushCount = 2;
    ApplyWarUnitPushes(&unit, true, false);
    // The average push (15, 20) and half of it across: (20, -15) x 25 x 0.5 / 25.
    EXPECT_NEAR(At(unit)[0], 1000.0f + 15.0f + 10.0f, 1e-3f);
    EXPECT_NEAR(At(unit)[2], 1000.0f + 20.0f - 7.5f, 1e-3f);
    // Stepped 100 to +x this frame: an enemy's push back along it is cut to the step.
    BeginWarUnitMovePass(&unit);
    battle_butai_field::SetPosition(*unit.record, At(unit)[0] + 100.0f, 0.0f, At(unit)[2]);
    unit.pullSum = {-500.0f, 0.0f, 300.0f};
    unit.pullCount = 1;
    const float before = At(unit)[0];
    ApplyWarUnitPushes(&unit, false, true);
    EXPECT_NEAR(At(unit)[0], before - 100.0f, 1e-3f);
    EXPECT_NEAR(At(unit)[2], unit.frameStartPosition[2], 1e-3f) << "nothing sideways";
}

TEST_F(UnitMovementTest, TheTerrainsMoveCostTakesItsShareOfThePaceAndNoMore) {
    CWarUnit& unit = Unit(0, 0, CentreX(100), CentreZ(100));
    CChikei& open = world_.Game().chikeis[BattleTerrain::kOpen];
    open.terrainValue[3] = 0;
    const float whole = GetWarUnitMoveDistance(&unit);
    ASSERT_GT(whole, 0.0f);
    const struct {
        int cost;
        float share;
    } cases[] = {{40, 0.6f}, {100, 0.0f}, {101, 0.0f}, {255, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cost);
        open.terrainValue[3] = static_cast<std::uint8_t>(c.cost);
        EXPECT_NEAR(GetWarUnitMoveDistance(&unit), whole * c.share, 1e-3f);
    }
    open.terrainValue[3] = 0;
}

// A flag-A effect slows a unit to a fifth while it touches an enemy, whether the enemy carries
// the effect or the unit itself; an enemy that does not touch it leaves its pace.
TEST_F(UnitMovementTest, AFlagAEffectOnEitherOfTwoTouchingUnitsSlowsTheUnitToAFifth) {
    constexpr int kSnare = 41;
    CTactics& snare = world_.Game().tactics[kSnare];
    snare.id = kSnare;
    snare.param[tactic_field::kFlagA] = 1;
    CWarUnit& unit = Unit(0, 0, CentreX(100), CentreZ(100));
    CWarUnit& other = Unit(1, 1, CentreX(100), CentreZ(100));
    unit.radius = other.radius = 400.0f;
    const struct {
        float apart;
        float share;
    } cases[] = {{799.0f, 0.2f}, {801.0f, 1.0f}};
    for (CWarUnit* carrier : {&other, &unit}) {
        SCOPED_TRACE(carrier == &unit ? "the unit carries it" : "the enemy carries it");
        for (const auto& c : cases) {
            SCOPED_TRACE(c.apart);
            battle_butai_field::SetPosition(*other.record, CentreX(100) + c.apart, 0.0f, CentreZ(100));
            ClearWarUnitContacts(&unit);
            BuildWarUnitContacts(&unit);
            battle_butai_field::SetTactic(*carrier->record, 0, -1, 0);
            const float whole = GetWarUnitMoveDistance(&unit);
            battle_butai_field::SetTactic(*carrier->record, 0, kSnare, 1);
            ASSERT_GT(whole, 0.0f);
            EXPECT_NEAR(GetWarUnitMoveDistance(&unit), whole * c.share, 1e-3f);
        }
        battle_butai_field::SetTactic(*carrier->record, 0, -1, 0);
    }
    snare.param[tactic_field::kFlagA] = 0;
}

TEST_F(UnitMovementTest, OnABattleOfShipsALeftwardStepIsCutWithoutTheSkill) {
    UseStage(BattleStages::kKind27);
    Build();
    CWarUnit& unit = Unit(0, 0, CentreX(100), CentreZ(100));
    PushCellOrder(&unit, kOrderKindCell, 90, 100);
    TestPathCells path(unit, {{100, 100}, {99, 100}, {98, 100}});
    unit.facing = -1.5707964f;  // moving along its heading, toward -x
    const std::array<float, 3> p = At(unit);
    StepWarUnitMovement(&unit, 1);
    const float step = GetWarUnitMoveDistance(&unit);
    EXPECT_NEAR(p[0] - At(unit)[0], step * 0.79999995f, 0.05f);
    EXPECT_NEAR(At(unit)[2], p[2], 0.05f);
    unit.facing = 1.5707964f;
    const std::array<float, 3> q = At(unit);
    StepWarUnitMovement(&unit, 1);
    EXPECT_NEAR(At(unit)[0] - q[0], step, 0.05f) << "toward +x the step is whole";
    // Standing on a siege weapon of its side the unit moves a tenth of its step.
    unit.onWeaponCell = 1;
    const std::array<float, 3> w = At(unit);
    StepWarUnitMovement(&unit, 1);
    EXPECT_NEAR(At(unit)[0] - w[0], step * 0.1f, 0.05f);
    unit.onWeaponCell = 0;
}

// A unit's soldiers speed up over their first 60 frames on the march and slow down when the
// goal is less than 60 frames' steps away.
TEST_F(UnitMovementTest, TheSoldiersSpeedUpOnSettingOffAndSlowDownSixtyStepsBeforeTheGoal) {
    Build();
    CWarUnit& unit = Unit(0, 0, CentreX(100), CentreZ(40));
    PushCellOrder(&unit, kOrderKindCell, 100, 120);
    TestPathCells path(unit, {{100, 40}, {100, 80}, {100, 120}});
    unit.waypoint = path.Node(2);
    const float step = GetWarUnitMoveDistance(&unit);
    ASSERT_GT(step, 1.0f);
    const float goalZ = CentreZ(120);
    const struct {
        const char* name;
        std::uint32_t movingBefore;
        float stepsLeftAfter;
        int mode;
    } cases[] = {
        {"the first frame", 0, 200.0f, 4},
        {"the 59th frame", 58, 200.0f, 4},
        {"the 60th frame", 59, 200.0f, 0},
        {"59.5 steps before the goal", 500, 59.5f, 5},
        {"60.5 steps before the goal", 500, 60.5f, 0},
        {"slowing wins over speeding up", 0, 59.5f, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        battle_butai_field::SetPosition(*unit.record, CentreX(100), 0.0f, goalZ - (c.stepsLeftAfter + 1.0f) * step);
        unit.positionAverage = {};
        unit.lookaheadWaypoint = nullptr;
        unit.movingFrames = c.movingBefore;
        unit.subUnits[0].motionMode = 0;
        unit.leaderFigure.motionMode = 0;
        for (SWarSubUnit& e : unit.extraFigures) e.motionMode = 0;
        StepWarUnitMovement(&unit, 1);
        ASSERT_NEAR(unit.stepDistance, step, 0.01f);
        EXPECT_EQ(unit.subUnits[0].motionMode, c.mode);
        EXPECT_EQ(unit.leaderFigure.motionMode, c.mode);
        EXPECT_EQ(unit.extraFigures[3].motionMode, c.mode);
    }
    // A unit whose soldiers have not appeared does not move.
    unit.subUnitCount = 0;
    const std::array<float, 3> before = At(unit);
    StepWarUnitMovement(&unit, 1);
    EXPECT_EQ(At(unit), before);
    EXPECT_EQ(unit.movingFrames, 0u);
}

// A fighting unit with a friend already striking beside it steps round its target: the detour
// point lies on the target's circle 15 degrees on from where the unit stands, on the first side
// that is free.
TEST_F(UnitMovementTest, AUnitBehindAFightingFriendTakesADetourPointFifteenDegreesRound) {
    Build();
    CWarUnit& unit = Unit(0, 0, 10000.0f, 10000.0f);
    CWarUnit& target = Unit(1, 1, 10000.0f, 10900.0f);
    CWarUnit& friendly = Unit(2, 0, 10880.0f, 10000.0f);
    PushUnitOrder(&unit, kAiEngage, 1, &target);
    friendly.struckUnits[0] = &target;
    friendly.engagedTicks = 3;
    unit.engagedTicks = 3;
    ClearWarUnitContacts(&unit);
    BuildWarUnitContacts(&unit);
    BeginWarUnitMovePass(&unit);
    ASSERT_EQ(unit.detourActive, 1);
    // The offset (0, -900) from the target turned by +15 degrees (the side away from the friend).
    const float a = 15.0f / 57.29578f;
    EXPECT_NEAR(unit.detourPoint[0], 10000.0f - 900.0f * std::sin(a), 0.5f);
    EXPECT_NEAR(unit.detourPoint[2], 10900.0f - 900.0f * std::cos(a), 0.5f);
    // A unit that has fought longer than its friend keeps to its place.
    unit.engagedTicks = 4;
    BeginWarUnitMovePass(&unit);
    EXPECT_EQ(unit.detourActive, 0) << "the stored point is free: the detour ends";
    BeginWarUnitMovePass(&unit);
    EXPECT_EQ(unit.detourActive, 0);
}

// An engaging unit far from its target makes for its approach angle straight when it stands
// within 0.7953982 radians of it round the target, and for a flank point 45 degrees off beyond.
TEST_F(UnitMovementTest, AnApproachGoesStraightForItsAngleOnlyWithinItsThreshold) {
    Build();
    CWarUnit& unit = Unit(0, 0, 0.0f, 0.0f);
    CWarUnit& target = Unit(1, 1, 20000.0f, 20000.0f);
    const float theta = 0.01f;
    const float c = unit.radius + target.radius;
    for (const float off : {0.7953982f - 0.004f, 0.7953982f + 0.004f}) {
        SCOPED_TRACE(off);
        ClearWarUnitOrders(unit.record);
        PushUnitOrder(&unit, kAiEngage, 1, &target);
        battle_order_field::SetValue(*battle_butai_field::GetOrder(*unit.record, 0), theta);
        const float a = theta + off;
        const float from[2] = {20000.0f + 6000.0f * std::sin(a), 20000.0f + 6000.0f * std::cos(a)};
        battle_butai_field::SetPosition(*unit.record, from[0], 0.0f, from[1]);
        StepWarUnitMovement(&unit, 1);
        const std::array<float, 3> p = At(unit);
        const float step[2] = {p[0] - from[0], p[2] - from[1]};
        // The straight point lies on the target's circle at theta; the flank ones 1.5 C out at
        // theta +- 45 degrees (the nearer of the two).
        const bool straight = off < 0.7953982f;
        const float goalAngle = straight ? theta : theta + 0.7853982f;
        const float r = straight ? c : 1.5f * c;
        const float goal[2] = {20000.0f + r * std::sin(goalAngle), 20000.0f + r * std::cos(goalAngle)};
        const float want = std::atan2(goal[0] - from[0], goal[1] - from[1]);
        EXPECT_NEAR(std::atan2(step[0], step[1]), want, 0.002f);
    }
}

// A unit on its way that touches an enemy on its flank steps away from it while the enemy lies
// less than 90 degrees off its way, and walks on past one just behind that.
TEST_F(UnitMovementTest, AnEnemyTouchingTheFlankTurnsTheStepOnlyWithinNinetyDegreesOfTheWay) {
    Build();
    CWarUnit& unit = Unit(0, 0, CentreX(100), CentreZ(60));
    CWarUnit& enemy = Unit(1, 1, 0.0f, 0.0f);
    PushCellOrder(&unit, kOrderKindCell, 100, 120);
    TestPathCells path(unit, {{100, 60}, {100, 90}, {100, 120}});
    for (const float degrees : {89.0f, 91.0f}) {
        SCOPED_TRACE(degrees);
        battle_butai_field::SetPosition(*unit.record, CentreX(100), 0.0f, CentreZ(60));
        const float a = degrees / 57.29578f;
        battle_butai_field::SetPosition(*enemy.record, CentreX(100) + 880.0f * std::sin(a), 0.0f, CentreZ(60) + 880.0f * std::cos(a));
        unit.heading = 0.0f;
        unit.waypoint = path.Node(1);
        unit.lookaheadWaypoint = nullptr;
        unit.positionAverage = {};
        ClearWarUnitContacts(&unit);
        BuildWarUnitContacts(&unit);
        StepWarUnitMovement(&unit, 1);
        const float dx = At(unit)[0] - CentreX(100);
        if (degrees < 90.0f) {
            EXPECT_LT(dx, -0.5f * unit.stepDistance) << "away from the enemy at +x";
        } else {
            EXPECT_NEAR(dx, 0.0f, 0.01f) << "straight on";
        }
    }
}

}  // namespace
}  // namespace zorel::test

namespace zorel::test {
namespace {

class UnitContainmentTest : public UnitMovementTest, public ::testing::WithParamInterface<float> {
protected:
    void SetUp() override {
        UnitMovementTest::SetUp();
        UseStage(BattleStages::kField, GetParam(), -GetParam());
    }
    // The unit moved this frame from (x0, z0) to (x1, z1).
    CWarUnit& Moved(float x0, float z0, float x1, float z1) {
        CWarUnit& unit = *GetWarUnitObject(0);
        if (unit.record == nullptr) (void)Unit(0, 0, x0, z0);
        battle_butai_field::SetPosition(*unit.record, x0, 0.0f, z0);
        BeginWarUnitMovePass(&unit);
        battle_butai_field::SetPosition(*unit.record, x1, 0.0f, z1);
        unit.frameStep = {x1 - x0, 0.0f, z1 - z0, 0.0f};
        return unit;
    }
};

TEST_P(UnitContainmentTest, AStepIntoAWallSlidesAlongItTenShortOfTheEdge) {
    PaintBlock(51, 0, 51, 255, BattleTerrain::kWall);  // a wall along z at x 51
    Build();
    // From inside cell 50 toward +x and +z, ending in the wall: x is clipped, z goes on.
    const float x0 = CentreX(50);
    const float z0 = CentreZ(100);
    CWarUnit& unit = Moved(x0, z0, x0 + 200.0f, z0 + 100.0f);
    EXPECT_TRUE(ContainWarUnitOnField(&unit));
    const std::array<float, 3> p = At(unit);
    const float edge = GetStageDesc().originX + 51.0f * kCell - 10.0f;
    EXPECT_NEAR(p[0], x0 + 200.0f * ((edge - x0) / 200.0f - 0.0001f), 1e-2f);
    EXPECT_NEAR(p[2], z0 + 100.0f, 1e-2f);
    EXPECT_NEAR(unit.frameStep[2], 100.0f, 1e-3f) << "the step is the clipped one";
}

TEST_P(UnitContainmentTest, AUnitWalledInEscapesToTheNearestFreeCellOrItsMainCamp) {
    PaintBlock(90, 90, 92, 110, BattleTerrain::kWall);
    Build();
    // In cell (91, 100), near its +x edge: the free cell (93, 100) two rings out.
    CWarUnit& unit = Moved(CentreX(91) + 100.0f, CentreZ(100), CentreX(91) + 100.0f, CentreZ(100));
    EXPECT_TRUE(ContainWarUnitOnField(&unit));
    const std::array<float, 3> p = At(unit);
    EXPECT_EQ(WorldToCell(p[0], p[2]).x, 93);
    EXPECT_NEAR(p[0], GetStageDesc().originX + 93.0f * kCell + 0.5f * unit.radius + 10.0f, 1e-2f);
    EXPECT_EQ(unit.frameStep, (std::array<float, 4>{})) << "a correction clears the step";
    // No free cell within five rings: to the main camp of its side, and without one it stays.
    PaintBlock(80, 80, 120, 120, BattleTerrain::kWall);
    Build();
    CWarUnit& stuck = Moved(CentreX(100), CentreZ(100), CentreX(100), CentreZ(100));
    EXPECT_FALSE(ContainWarUnitOnField(&stuck));
    PlaceCamp(0, CentreX(10), CentreZ(10), 1);
    (void)Moved(CentreX(100), CentreZ(100), CentreX(100), CentreZ(100));
    EXPECT_TRUE(ContainWarUnitOnField(&stuck));
    EXPECT_NEAR(At(stuck)[0], CentreX(10), 1e-2f);
}

TEST_P(UnitContainmentTest, AClimbOfThreeLevelsIsUndone) {
    Paint(61, 60, BattleTerrain::kWater);  // level 4 beside level 0
    Paint(71, 60, 9);                      // level 2
    Build();
    CWarUnit& unit = Moved(CentreX(60), CentreZ(60), CentreX(61), CentreZ(60));
    PushCellOrder(&unit, kOrderKindCell, 70, 60);
    battle_order_field::SetValue(*battle_butai_field::GetOrder(*unit.record, 0), 2.0f);
    EXPECT_TRUE(ContainWarUnitOnField(&unit));
    EXPECT_NEAR(At(unit)[0], CentreX(60), 1e-3f);
    EXPECT_EQ(battle_order_field::GetValue(*battle_butai_field::GetOrder(*unit.record, 0)), -1.0f) << "the approach ends";
    CWarUnit& small = Moved(CentreX(70), CentreZ(60), CentreX(71), CentreZ(60));
    EXPECT_FALSE(ContainWarUnitOnField(&small)) << "two levels are climbed";
}

TEST_P(UnitContainmentTest, AChargeThatIsUndoneEndsAndTheUnitStandsBy) {
    ScopedNamedTactics tactics(world_.Game());
    constexpr int kCharge = 40;
    constexpr int kOther = 41;
    world_.Game().tactics[kCharge].param[tactic_field::kFacingFlag] = 1;
    Paint(61, 60, BattleTerrain::kWater);  // level 4 beside level 0
    Build();
    const struct {
        const char* name;
        float x1;  // where the step ends: across the climb, or on the same level
        bool corrected;
    } cases[] = {{"undone", CentreX(61), true}, {"not undone", CentreX(60) + 100.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CWarUnit& unit = Moved(CentreX(60), CentreZ(60), c.x1, CentreZ(60));
        ClearWarUnitOrders(unit.record);
        PushOrder(unit.record, kAiTacticWait);
        battle_butai_field::SetTactic(*unit.record, 0, kCharge, 0);
        battle_butai_field::SetTacticRemaining(*unit.record, 0, 50);
        battle_butai_field::SetTactic(*unit.record, 1, kOther, 0);
        battle_butai_field::SetTacticRemaining(*unit.record, 1, 50);
        unit.record->facing = 1.5f;
        EXPECT_EQ(ContainWarUnitOnField(&unit), c.corrected);
        EXPECT_EQ(IsUnderMovingTactic(&unit), !c.corrected);
        EXPECT_EQ(battle_butai_field::GetTacticId(*unit.record, 1), kOther) << "another status stays";
        EXPECT_EQ(GetWarUnitForcedHeading(&unit), c.corrected ? kWarNoForcedHeading : 1.5f);
        EXPECT_EQ(GetOrderKind(&unit, 0), c.corrected ? kAiIdle : kAiTacticWait);
    }
}

TEST_P(UnitContainmentTest, AStandingGateStopsTheAttackersAndLetsItsDefendersThrough) {
    Build();
    // Gate part 1 spans cells x 100-101, z 95-105, its face between its two columns, facing -x.
    CWarGateManager* gates = GetWarGateManager();
    ASSERT_NE(gates, nullptr);
    const float face = GetStageDesc().originX + 101.0f * kCell;
    UseGateCity(world_.Game(), *gates, 3, BattleStages::kCity);
    gates->parts[1] = {100, 95, 101, 105, {face, 0.0f, CentreZ(100), 1.0f}, {-1.0f, 0.0f, 0.0f, 0.0f}, 1};
    const struct {
        const char* name;
        int side;
        int durability;
        float x0;
        float x1;
        bool stopped;
        float x;  // where a stopped unit stands
    } cases[] = {
        {"an attacker walking in goes back", 1, 3000, face - 260.0f, face + 50.0f, true, face - 260.0f},
        {"a defender walks on", 0, 3000, face - 260.0f, face + 50.0f, false, face + 50.0f},
        {"a broken gate lets the attacker in", 1, 0, face - 260.0f, face + 50.0f, false, face + 50.0f},
        {"started in the gate: set a radius before its face", 1, 3000, face - 50.0f, face + 50.0f, true, face - 400.0f},
        {"within the gate, not through its face", 1, 3000, face - 200.0f, face - 100.0f, false, face - 100.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetGateDurability(world_.Game(), *gates, 1, c.durability);
        CWarUnit& unit = Moved(c.x0, CentreZ(100), c.x1, CentreZ(100));
        unit.side = c.side;
        unit.radius = 400.0f;
        EXPECT_EQ(ContainWarUnitOnField(&unit), c.stopped);
        EXPECT_NEAR(At(unit)[0], c.x, 1e-2f);
    }
    gates->parts[1] = {};
}

INSTANTIATE_TEST_SUITE_P(Origins, UnitContainmentTest, ::testing::Values(0.0f, 3000.0f));

}  // namespace
}  // namespace zorel::test

namespace zorel::test {
namespace {

TEST_F(UnitMovementTest, OverlappingUnitsArePushedApart) {
    Paint(40, 40, 9);  // level 2
    Build();
    CWarUnit& unit = Unit(0, 0, CentreX(20), CentreZ(20));
    CWarUnit& friendUnit = Unit(2, 0, CentreX(20), CentreZ(20));
    // In one spot, neither moving: only the unit whose pass runs is pushed, along +x for index 0.
    SeparateWarUnitFromNeighbours(&unit, true, true);
    EXPECT_EQ(unit.pushCount, 1);
    EXPECT_GT(unit.pushVector[0], 0.0f);
    EXPECT_NEAR(unit.pushVector[2], 0.0f, 1e-4f);
    EXPECT_NEAR(unit.pushVector[0], 20.0f, 1e-4f) << "capped at 20";
    EXPECT_EQ(friendUnit.pushCount, 0);
    EXPECT_EQ(unit.pullCount, 0) << "no enemy push between friends";
    const struct {
        const char* name;
        float apart;
        bool onWeapon;
        int param;  // the order's value, -1 none
        bool level2;
        int pushes;
    } cases[] = {
        {"friends within 0.7 of the radii", 600.0f, false, -1, false, 1},
        {"friends beyond 0.7 of the radii", 640.0f, false, -1, false, 0},
        {"on a weapon cell, 0.21 of the radii", 180.0f, true, -1, false, 1},
        {"on a weapon cell beyond it", 200.0f, true, -1, false, 0},
        {"an approach in use", 100.0f, false, 0, false, 0},
        {"friends off level 0", 100.0f, false, -1, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int cx = c.level2 ? 40 : 20;
        battle_butai_field::SetPosition(*unit.record, CentreX(cx), 0.0f, CentreZ(cx));
        battle_butai_field::SetPosition(*friendUnit.record, CentreX(cx) + c.apart, 0.0f, CentreZ(cx));
        ClearWarUnitOrders(unit.record);
        PushCellOrder(&unit, kOrderKindCell, 30, 30);
        battle_order_field::SetValue(*battle_butai_field::GetOrder(*unit.record, 0), static_cast<float>(c.param));
        unit.onWeaponCell = c.onWeapon ? 1 : 0;
        unit.pushVector = {};
        unit.pushCount = 0;
        SeparateWarUnitFromNeighbours(&unit, true, false);
        EXPECT_EQ(unit.pushCount, c.pushes);
        if (c.pushes > 0) {
            EXPECT_LT(unit.pushVector[0], 0.0f) << "away from the friend at +x";
        }
    }
    unit.onWeaponCell = 0;
}

// On a battle of ships the members of one joint formation, its leader among them, never push
// each other apart; a ship of no formation, or of another, does.
TEST_F(UnitMovementTest, OnABattleOfShipsAFormationsShipsDoNotPushEachOther) {
    UseStage(BattleStages::kKind27);
    Build();
    CWarUnit& leader = Unit(0, 0, CentreX(100), CentreZ(100));
    CWarUnit& member = Unit(2, 0, CentreX(100) + 300.0f, CentreZ(100));
    const struct {
        const char* name;
        int leaderOfLeader;  // formation leader indexes, -1 none
        int leaderOfMember;
        int pushes;
    } cases[] = {
        {"no formation", -1, -1, 1},
        {"the leader and its member", 0, 0, 0},
        {"two members of another leader's formation", 4, 4, 0},
        {"the member of another formation", -1, 4, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        battle_butai_field::SetFormationLeader(*leader.record, c.leaderOfLeader);
        battle_butai_field::SetFormationLeader(*member.record, c.leaderOfMember);
        for (CWarUnit* u : {&leader, &member}) {
            u->pushVector = {};
            u->pushCount = 0;
        }
        SeparateWarUnitFromNeighbours(&leader, true, false);
        SeparateWarUnitFromNeighbours(&member, true, false);
        EXPECT_EQ(leader.pushCount + member.pushCount, 2 * c.pushes);
    }
    battle_butai_field::SetFormationLeader(*leader.record, -1);
    battle_butai_field::SetFormationLeader(*member.record, -1);
}

}  // namespace
}  // namespace zorel::test

namespace zorel::test {
namespace {

TEST_F(UnitMovementTest, JoinedUnitsStandAbreastAndAreCalledUpWhenTheyTrail) {
    Build();
    CWarUnit& leader = Unit(0, 0, CentreX(100), CentreZ(100));
    CWarUnit& member = Unit(2, 0, CentreX(120), CentreZ(90));
    battle_butai_field::SetFormationLeader(*leader.record, 0);
    battle_butai_field::SetFormationLeader(*member.record, 0);
    battle_butai_field::SetFormationNext(*member.record, 0);
    battle_butai_field::SetFormationSlot(*member.record, 1);
    leader.facing = 0.0f;
    member.facing = 2.0f;
    PlaceInJointFormation(&member);
    EXPECT_NEAR(At(member)[0], CentreX(100) + kJointSlotSpacing, 1e-2f) << "one slot abreast, to +x of a leader facing +z";
    EXPECT_NEAR(At(member)[2], CentreZ(100), 1e-2f);
    EXPECT_FLOAT_EQ(member.facing, 0.0f);
    EXPECT_FLOAT_EQ(member.previousPosition[0], At(member)[0]);
    PlaceInJointFormation(&leader);
    EXPECT_NEAR(At(leader)[0], CentreX(100), 1e-3f) << "the centre stays";
    // A joined member more than 1760 away is put 1600 behind the unit it follows.
    battle_butai_field::SetFormationFlag(*member.record, 1);
    const struct {
        const char* name;
        float behind;
        float after;  // the member's distance behind afterwards
    } cases[] = {{"1761 away", 1761.0f, kJointSlotSpacing}, {"1760 away", 1760.0f, 1760.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        battle_butai_field::SetPosition(*member.record, CentreX(100), 0.0f, CentreZ(100) - c.behind);
        KeepJointFormationTrail(&leader);
        EXPECT_NEAR(At(member)[0], CentreX(100), 1e-2f);
        EXPECT_NEAR(CentreZ(100) - At(member)[2], c.after, 1e-2f);
    }
}

}  // namespace
}  // namespace zorel::test
