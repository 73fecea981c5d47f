// Contact, reach and the line tests over the field's cells, on the synthetic stage with its
// origin at 0 and away from it.
#include "battle/war_reach.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "battle/ai/war_ai_objects.h"
#include "battle/ai/war_grid.h"
#include "battle/war_objects.h"
#include "tests/battle/battle_stage_fixture.h"
#include "tests/support/war_mode_heap.h"

namespace zorel::test {
namespace {

class WarReachTest : public BattleStageTest, public ::testing::WithParamInterface<float> {
protected:
    void SetUp() override {
        BattleStageTest::SetUp();
        UseStage(BattleStages::kField, GetParam(), GetParam());
        ASSERT_TRUE(heap_.Ok());
        CreateWarObjects();
        ASSERT_NE(GetWarGrid(), nullptr);
    }
    void TearDown() override {
        DestroyWarObjects();
        BattleStageTest::TearDown();
    }
    // The height level of a cell of the field grid, as the stage's load would give it.
    static void SetLevel(int cx, int cz, int level) { GetWarGrid()->Cell(cx, cz).level = level; }
    static void ResetLevels() {
        for (SWarGridCell& cell : GetWarGrid()->cells) cell.level = 0;
    }
    // The battle objects, the field grid among them, live on a game heap of their own.
    WarModeHeap heap_;
    [[nodiscard]] SWarVec4 At(int cx, int cz, float y = 0.0f) const { return {CentreX(cx), y, CentreZ(cz), 1.0f}; }
};

TEST_P(WarReachTest, LinesOverWaterGatesAndSlopes) {
    // Row 50: the line runs from cell 10 to cell 14 (1000 units); what stands between or at its
    // end decides.
    const float range = 1800.0f;  // half the range: 900
    const struct {
        const char* name;
        int start;
        int middle;
        int end;
        bool startInWater;
        bool endBlockedAllowed;
        bool waterEndFails;
        float endY;
        float length;  // in cells
        bool ok;
    } cases[] = {
        {"open ground", BattleTerrain::kOpen, BattleTerrain::kOpen, BattleTerrain::kOpen, false, false, false, 0, 4, true},
        {"a wall between", BattleTerrain::kOpen, BattleTerrain::kWall, BattleTerrain::kOpen, false, false, false, 0, 4, false},
        {"from water, startInWaterPasses: anything between", BattleTerrain::kWater, BattleTerrain::kWall, BattleTerrain::kGate0, true, false, false, 0, 4, true},
        {"from water, not passing: the wall holds", BattleTerrain::kWater, BattleTerrain::kWall, BattleTerrain::kOpen, false, false, false, 0, 4, false},
        {"to water at half the range", BattleTerrain::kOpen, BattleTerrain::kOpen, BattleTerrain::kWater, false, false, false, 0, 4, false},
        {"to water below half the range", BattleTerrain::kOpen, BattleTerrain::kOpen, BattleTerrain::kWater, false, false, false, 0, 3, true},
        {"to water when water ends fail", BattleTerrain::kOpen, BattleTerrain::kOpen, BattleTerrain::kWater, false, false, true, 0, 3, false},
        {"water to water", BattleTerrain::kShallows, BattleTerrain::kOpen, BattleTerrain::kWater, false, false, true, 0, 4, true},
        {"over water to open ground", BattleTerrain::kOpen, BattleTerrain::kWater, BattleTerrain::kOpen, false, false, false, 0, 4, false},
        {"into a gate", BattleTerrain::kOpen, BattleTerrain::kOpen, BattleTerrain::kGate0 + 2, false, false, false, 0, 4, false},
        {"into a gate, blocked end allowed", BattleTerrain::kOpen, BattleTerrain::kOpen, BattleTerrain::kGate0 + 2, false, true, false, 0, 4, true},
        {"through a gate", BattleTerrain::kOpen, BattleTerrain::kGate0 + 1, BattleTerrain::kOpen, false, true, false, 0, 4, false},
        {"from a gate", BattleTerrain::kGate0, BattleTerrain::kOpen, BattleTerrain::kOpen, false, true, false, 0, 4, false},
        {"uphill over a slope at half the range", BattleTerrain::kOpen, BattleTerrain::kSlope, BattleTerrain::kOpen, false, false, false, 50, 4, false},
        {"uphill over a slope below it", BattleTerrain::kOpen, BattleTerrain::kSlope, BattleTerrain::kOpen, false, false, false, 50, 3, true},
        {"downhill over a slope", BattleTerrain::kOpen, BattleTerrain::kSlope, BattleTerrain::kOpen, false, false, false, -50, 4, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int endCell = 10 + static_cast<int>(c.length);
        PaintRow(50, 0, 40, BattleTerrain::kOpen);
        Paint(10, 50, c.start);
        Paint(12, 50, c.middle);
        Paint(endCell, 50, c.end);
        EXPECT_EQ(CanCrossLine(c.startInWater, c.endBlockedAllowed, At(10, 50), At(endCell, 50, c.endY), c.waterEndFails, range), c.ok);
    }
    // Two points in one cell visit no cell between: a wall cell standing nowhere between them.
    Paint(20, 60, BattleTerrain::kOpen);
    std::vector<int> visited;
    VisitWarLineCells(CentreX(20) - 100.0f, CentreZ(60) - 100.0f, CentreX(20) + 100.0f, CentreZ(60) + 90.0f, false,
                      [&visited](int x, int z) {
                          visited.push_back(x + z * 256);
                          return true;
                      });
    EXPECT_TRUE(visited.empty());
}

TEST_P(WarReachTest, SlantedLinesVisitTheCellsTheyCross) {
    // From cell (10, 10) to (14, 12): the cells between run through columns 10-14; the end cells
    // are not among them.
    std::vector<std::pair<int, int>> cells;
    VisitWarLineCells(CentreX(10), CentreZ(10), CentreX(14), CentreZ(12), false, [&cells](int x, int z) {
        cells.emplace_back(x, z);
        return true;
    });
    const std::vector<std::pair<int, int>> expected = {{11, 10}, {11, 11}, {12, 11}, {13, 11}, {13, 12}};
    EXPECT_EQ(cells, expected);
    // A wall on the way blocks the slanted line, wherever the grid's origin lies.
    Paint(12, 11, BattleTerrain::kWall);
    EXPECT_FALSE(CanCrossLine(false, false, At(10, 10), At(14, 12), false, 5000.0f));
    Paint(12, 11, BattleTerrain::kOpen);
    EXPECT_TRUE(CanCrossLine(false, false, At(10, 10), At(14, 12), false, 5000.0f));
}

TEST_P(WarReachTest, EngagingAUnit) {
    CWarUnit& a = Join(0, W::kCao, 0, CentreX(100), CentreZ(100));
    CWarUnit& b = Join(1, W::kLiu, 1, CentreX(100) + 1000.0f, CentreZ(100));
    CWarUnit& ally = Join(2, W::kXiahou, 0, CentreX(100) + 300.0f, CentreZ(100));
    const struct {
        const char* name;
        const CWarUnit* attacker;
        const CWarUnit* target;
        bool contactOnly;
        float range;
        bool engaged;
    } cases[] = {
        {"out of contact", &a, &b, true, 450.0f, false},
        {"within a ranged reach", &a, &b, false, 1000.0f, true},
        {"a range equal to the radius: contact only", &a, &b, false, 450.0f, false},
        {"contact only ignores the range", &a, &b, true, 1000.0f, false},
        {"the same side, touching", &a, &ally, true, 450.0f, false},
        {"the same side within range", &a, &ally, false, 3000.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CanEngageUnit(c.attacker, c.target, c.contactOnly, c.range), c.engaged);
    }
    // A unit struck from within reach this tick fights in close combat and shoots no further; a
    // far strike leaves it free to.
    a.attackers[0] = {&ally, 10, 0};
    EXPECT_TRUE(CanEngageUnit(&a, &b, false, 1000.0f));
    a.attackers[1] = {&ally, 10, 1};
    EXPECT_FALSE(CanEngageUnit(&a, &b, false, 1000.0f)) << "a close attacker";
    a.attackers = {};
    // Touching: within the two radii + 0.01, and on reachable heights.
    battle_butai_field::SetPosition(*b.record, CentreX(100) + 800.0f, 0.0f, CentreZ(100));
    EXPECT_TRUE(AreUnitsTouching(&a, &ally));
    EXPECT_TRUE(AreUnitsTouching(&a, &b));
    EXPECT_TRUE(CanEngageUnit(&a, &b, true, 450.0f)) << "800 apart, two radii of 450";
    b.radius = 300.0f;
    EXPECT_FALSE(AreUnitsTouching(&a, &b));
    EXPECT_TRUE(AreUnitsNear(&a, &b)) << "within the radii + 200";
    // Three height levels up: out of reach, unless one of them leaves the field.
    SetLevel(103, 100, 3);
    b.radius = 450.0f;
    EXPECT_FALSE(AreUnitsTouching(&a, &b));
    EXPECT_FALSE(CanEngageUnit(&a, &b, true, 450.0f));
    b.leaving = 1;
    EXPECT_TRUE(AreUnitsTouching(&a, &b));
    EXPECT_FALSE(CanEngageUnit(nullptr, &b, true, 450.0f));
    world_.Game().butais[101].troops = 0;
    EXPECT_FALSE(CanEngageUnit(&a, &b, false, 1000.0f)) << "a target without troops";
}

TEST_P(WarReachTest, RangedAimOverWaterAndUphill) {
    // A ranged attacker sees its target over a line: water at the target's cell counts only
    // within half the range.
    CWarUnit& archer = Join(0, W::kCao, 0, CentreX(100), CentreZ(100));
    CWarUnit& target = Join(1, W::kLiu, 1, CentreX(108), CentreZ(100));
    Paint(108, 100, BattleTerrain::kWater);
    EXPECT_FALSE(CanEngageUnit(&archer, &target, false, 3000.0f)) << "2000 away, half of 3450 is less";
    EXPECT_TRUE(CanEngageUnit(&archer, &target, false, 4000.0f));
    EXPECT_TRUE(CanSeeUnit(&archer, &target, 4450.0f));
    Paint(108, 100, BattleTerrain::kOpen);
    // A slope between and the target higher: uphill the reach is half the range.
    Paint(104, 100, BattleTerrain::kSlope);
    battle_butai_field::SetPosition(*target.record, CentreX(108), 80.0f, CentreZ(100));
    EXPECT_FALSE(CanEngageUnit(&archer, &target, false, 3000.0f));
    EXPECT_TRUE(CanEngageUnit(&archer, &target, false, 4000.0f));
    EXPECT_TRUE(LineCrossesSlope(&archer, &target));
    battle_butai_field::SetPosition(*target.record, CentreX(108), -80.0f, CentreZ(100));
    EXPECT_TRUE(CanEngageUnit(&archer, &target, false, 3000.0f)) << "downhill";
    Paint(104, 100, BattleTerrain::kOpen);
    EXPECT_FALSE(LineCrossesSlope(&archer, &target));
    // On a kind-27 stage a ranged attacker aims only in front of it (within 120 degrees).
    UseStage(BattleStages::kKind27, GetParam(), GetParam());
    archer.facing = 0.0f;  // +z; the target lies along +x, 90 degrees off
    EXPECT_TRUE(CanEngageUnit(&archer, &target, false, 3000.0f));
    archer.facing = -2.5f;
    EXPECT_FALSE(CanEngageUnit(&archer, &target, false, 3000.0f));
}

TEST_P(WarReachTest, HeightReach) {
    CWarUnit& unit = Join(0, W::kCao, 0, CentreX(60), CentreZ(60));
    SetLevel(61, 60, 2);
    SetLevel(62, 60, 3);
    EXPECT_TRUE(IsHeightReachableFrom(CentreX(61), CentreZ(60), &unit));
    EXPECT_FALSE(IsHeightReachableFrom(CentreX(62), CentreZ(60), &unit));
    EXPECT_TRUE(IsHeightReachable(At(60, 60), At(62, 60), false, true));
    unit.leaving = 1;
    EXPECT_TRUE(IsHeightReachableFrom(CentreX(62), CentreZ(60), &unit));
    unit.record = nullptr;
    EXPECT_FALSE(IsHeightReachableFrom(CentreX(60), CentreZ(60), &unit));
    EXPECT_FALSE(IsHeightReachableFrom(0.0f, 0.0f, nullptr));
}

TEST_P(WarReachTest, WalkingStraight) {
    // Along a row, along a column and slanted: a blocked cell or a height step of two on the way
    // stops the walk; the end cell counts.
    EXPECT_TRUE(CanWalkStraight(CentreX(10), CentreZ(10), CentreX(30), CentreZ(10)));
    EXPECT_TRUE(CanWalkStraight(CentreX(10), CentreZ(10), CentreX(10), CentreZ(30)));
    EXPECT_TRUE(CanWalkStraightToCell(CentreX(10), CentreZ(10), 20, 15));
    Paint(30, 10, BattleTerrain::kForest);
    EXPECT_FALSE(CanWalkStraight(CentreX(10), CentreZ(10), CentreX(30), CentreZ(10))) << "the end is blocked";
    Paint(30, 10, BattleTerrain::kOpen);
    Paint(15, 12, BattleTerrain::kWall);
    EXPECT_FALSE(CanWalkStraightToCell(CentreX(10), CentreZ(10), 20, 15));
    Paint(15, 12, BattleTerrain::kOpen);
    SetLevel(20, 10, 1);
    EXPECT_TRUE(CanWalkStraight(CentreX(10), CentreZ(10), CentreX(30), CentreZ(10))) << "one step";
    SetLevel(21, 10, 2);
    EXPECT_FALSE(CanWalkStraight(CentreX(10), CentreZ(10), CentreX(30), CentreZ(10)));
    EXPECT_TRUE(CanWalkStraight(CentreX(21), CentreZ(10), CentreX(20), CentreZ(10))) << "measured from the start's level";
    EXPECT_FALSE(CanWalkStraight(CentreX(21), CentreZ(10), CentreX(22), CentreZ(10)));
    ResetLevels();
    // A standing camp on the way stops the walk, the camp the walk ends in does not.
    CGame& game = world_.Game();
    game.battleHouseKinds[1].value = 1500;
    game.battleHouseKinds[1].level = 2;
    PlaceCamp(3, CentreX(40), CentreZ(40));
    Base().SetTaikyuu(3, 1000);
    EXPECT_FALSE(CanWalkStraight(CentreX(30), CentreZ(40), CentreX(50), CentreZ(40)));
    EXPECT_TRUE(CanWalkStraight(CentreX(30), CentreZ(40), CentreX(40), CentreZ(40)));
    Base().SetTaikyuu(3, 0);
    EXPECT_TRUE(CanWalkStraight(CentreX(30), CentreZ(40), CentreX(50), CentreZ(40))) << "a fallen camp does not stand";
}

TEST_P(WarReachTest, CampsWithinReachAndTheUnitsHeadingForThem) {
    CGame& game = world_.Game();
    game.battleHouseKinds[1].value = 1500;
    game.battleHouseKinds[1].level = 2;
    PlaceCamp(4, CentreX(80), CentreZ(80));
    Base().SetTaikyuu(4, 1000);
    CWarUnit& near = Join(0, W::kCao, 0, CentreX(80) + 400.0f, CentreZ(80));
    CWarUnit& far = Join(1, W::kXiahou, 0, CentreX(80) + 3000.0f, CentreZ(80));
    Join(2, W::kLiu, 1, CentreX(80) + 100.0f, CentreZ(80));
    EXPECT_TRUE(CanReachCamp(&near, 4)) << "its footprint overlaps the camp";
    EXPECT_FALSE(CanReachCamp(&far, 4));
    EXPECT_FALSE(CanReachCamp(&near, 5)) << "no such camp";
    battle_base_field::SetCampState(Base(), 4, 3);
    EXPECT_FALSE(CanReachCamp(&near, 4)) << "a camp gone has no position";
    battle_base_field::SetCampState(Base(), 4, 1);
    near.targetCamp = 4;
    far.targetCamp = 4;
    EXPECT_EQ(FindNearestWarUnitAtCamp(4, 0), &near);
    near.targetCamp = CWarUnit::kNoCamp;
    EXPECT_EQ(FindNearestWarUnitAtCamp(4, 0), &far);
    EXPECT_EQ(FindNearestWarUnitAtCamp(4, 1), nullptr) << "side 1 heads elsewhere";
    EXPECT_EQ(FindNearestWarUnitAtCamp(9, 0), nullptr) << "no gate manager";
    EXPECT_FALSE(CanReachGatePart(&near, 1));
    EXPECT_FALSE(CanReachSiegeWeapon(&near, 3));
}

INSTANTIATE_TEST_SUITE_P(Origins, WarReachTest, ::testing::Values(0.0f, -7000.0f), [](const auto& info) {
    return info.param == 0.0f ? std::string("OriginZero") : std::string("OriginAway");
});

}  // namespace
}  // namespace zorel::test
