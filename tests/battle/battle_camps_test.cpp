// Camps and the battle base of the running battle: none values without a base, who may take a
// camp, camp areas against circles, garrisons, the exit of a garrisoned unit and durability.
#include "battle/battle_camps.h"

#include <gtest/gtest.h>

#include <array>

#include "battle/order_queue.h"
#include "battle/side_score.h"
#include "battle/war_field_grid.h"
#include "march/battle_record_fields.h"
#include "tests/battle/battle_stage_fixture.h"
#include "tests/battle/test_path_cells.h"

namespace zorel::test {
namespace {

namespace cbf = battle_base_field;

// Checks the camp rules by writing straight into the battle base, the house kinds and the unit
// records, then asking the free camp functions what they make of them. Those stored fields are the
// only link between a test's setup and its answers, so a changed state or order shows at the next
// query. Units enter through Join and camps through PlaceCamp. The garrison tests need both before
// GarrisonWarUnit or a garrisoned state means anything.
class BattleCampsTest : public BattleStageTest {
protected:
    // The base stage comes first, because the lines after it write into its world and its battle
    // base.
    void SetUp() override {
        BattleStageTest::SetUp();
        CGame& game = world_.Game();
        // The durability test leans on this value as a ceiling: 3900 raised by 500 stops at 4000
        // instead of 4400.
        game.battleHouseKinds[0].value = 4000;
        game.battleHouseKinds[0].level = 4;  // main camps: 4 x 4 cells
        game.battleHouseKinds[1].value = 1500;
        // Level 2 gives the 2-cell square that the area tests measure against.
        game.battleHouseKinds[1].level = 2;
        Base().code.fill(0);
    }
    // Camp centre of camp 2 at cell (100, 100)'s corner: (25000, 25000) with a 2-cell square.
    static constexpr float kCampX = 25000.0f;
    // A centre at 25000 for cell 100 means 250 units a cell. The 2-cell square therefore runs from
    // 24750 to 25250 on both axes and covers cells 99 and 100, which makes 101 the first cell
    // outside.
    static constexpr float kCampZ = 25000.0f;
};

// The none values differ by query: -1, 0, false or 100000, so a caller can't test for one common
// value.
TEST_F(BattleCampsTest, WithoutABattleBaseEveryQueryIsNone) {
    PlaceCamp(2, kCampX, kCampZ, 1);
    CWarUnit& unit = Join(0, W::kCao, 0, kCampX, kCampZ);
    // The camp and the unit are already in place, so the answers below come from the base id alone
    // and not from an empty field.
    battle_field::SetBattleBaseId(world_.Game().battle, -1);
    SWarVec4 p;
    // Starts at a value other than -1, so the check after the failed search proves that the out
    // parameter was written.
    int camp = 5;
    EXPECT_EQ(GetCampState(2), -1);
    EXPECT_FALSE(GetBattleCampPosition(2, &p));
    EXPECT_FALSE(FindCampAt(kCampX, kCampZ, &camp));
    EXPECT_EQ(camp, -1);
    EXPECT_EQ(GetBattleSideCommander(0), -1);
    EXPECT_EQ(CountSideOuterCamps(0), -1);
    EXPECT_EQ(GetBattleBaseSideValue(0), 100000);
    EXPECT_EQ(GetWarUnitMorale(&unit), 0);
    EXPECT_EQ(GetSideMainCamp(0), -1);
    EXPECT_FALSE(IsMainCamp(0, 500));
    // No base is set for either call, so the second argument alone decides: 500 is refused and 3
    // is accepted.
    EXPECT_TRUE(IsMainCamp(0, 3)) << "a named base";
    EXPECT_EQ(GetCampDurability(0), 0);
    EXPECT_FALSE(AreGateFlagsClear());
    EXPECT_FALSE(IsBattleStageKind16To26());
}

// States 1 and 2 mark a camp held by side 0 and side 1: a side is refused its own and may take the
// other's. State 0 depends on the neutral argument, state 3 is refused even with it, and side 3
// gets nothing.
TEST_F(BattleCampsTest, WhoMayTakeACamp) {
    CWarUnit& own = Join(0, W::kCao, 0, 1000.0f, 1000.0f);
    const struct {
        int state;
        int side;
        bool neutral;
        bool take;
    } cases[] = {
        {0, 0, true, true},  {0, 0, false, false}, {1, 0, true, false}, {2, 0, false, true},
        {1, 1, false, true}, {2, 1, true, false},  {3, 0, true, false}, {4, 0, false, true},
        {0, 3, true, false}, {2, 3, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " side " << c.side << " neutral " << c.neutral);
        // Only the state of camp 4 is set here and the camp is given no place, so the answer
        // doesn't rest on where the unit stands.
        cbf::SetCampState(Base(), 4, c.state);
        own.side = c.side;
        EXPECT_EQ(CanTakeCamp(&own, c.neutral, 4), c.take);
    }
    EXPECT_FALSE(CanTakeCamp(nullptr, true, 4));
}

// The gap is measured from the circle's centre to the nearest point of the square, and the radius
// must exceed it. At 350 along x the gap is 350 - 250 = 100, so 100 misses and 101 meets. At 350
// on both axes it is the diagonal of 100 by 100.
TEST_F(BattleCampsTest, ACircleMeetsTheCampSquareAtItsEdgesAndCorners) {
    PlaceCamp(2, kCampX, kCampZ, 0);  // 2 cells: x and z within 250 of the centre
    const struct {
        float x;
        float z;
        float r;
        bool overlaps;
    } cases[] = {
        {kCampX, kCampZ, 0.0f, true},                 // inside
        {kCampX + 250.0f, kCampZ, 0.001f, true},      // on an edge
        {kCampX + 350.0f, kCampZ, 100.0f, false},     // exactly the gap away
        {kCampX + 350.0f, kCampZ, 101.0f, true},
        {kCampX, kCampZ - 400.0f, 151.0f, true},
        {kCampX + 350.0f, kCampZ + 350.0f, 141.0f, false},  // the corner is 141.4 away
        {kCampX + 350.0f, kCampZ + 350.0f, 142.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.z << " " << c.r);
        EXPECT_EQ(CircleOverlapsCamp(2, c.r, c.x, c.z), c.overlaps);
    }
    EXPECT_TRUE(IsPointInCamp(2, kCampX - 250.0f, kCampZ + 250.0f)) << "edges count";
    EXPECT_FALSE(IsPointInCamp(2, kCampX - 251.0f, kCampZ));
    // Only the state changes and the stored position stays, yet a circle of 1000 around the very
    // centre no longer meets the camp.
    cbf::SetCampState(Base(), 2, 3);
    EXPECT_FALSE(CircleOverlapsCamp(2, 1000.0f, kCampX, kCampZ)) << "a fallen camp has no place";
}

TEST_F(BattleCampsTest, GarrisonsDefendTheirCampAndLeaveWhenOrderedOut) {
    PlaceCamp(2, kCampX, kCampZ, 1);
    // Joined 100 off the centre, still inside the square, so that the position check after
    // garrisoning can tell that the unit was moved.
    CWarUnit& unit = Join(0, W::kCao, 0, kCampX + 100.0f, kCampZ, 20000);
    // Unit 0 of the stage keeps its troops in butai 100. A third count of 20000 stays above the
    // side score, so the score sets the strength.
    world_.Game().butais[100].thirdCount = 20000;
    world_.Game().butais[100].counter = 30;  // fed: the side score is 10000
    EXPECT_EQ(GetCampGarrisonBonus(2), 100) << "an empty camp";
    PushOrder(unit.record, kOrderKindIdle);
    EXPECT_EQ(GetCampToGarrison(&unit), 2);
    GarrisonWarUnit(&unit, 2);
    float p[3];
    GetWarUnitRecordPosition(&unit, p);
    EXPECT_FLOAT_EQ(p[0], kCampX) << "moved to the camp's centre";
    EXPECT_EQ(GetCampToGarrison(&unit), -1) << "already garrisoned";
    EXPECT_TRUE(HasGarrisonInCamp(2));
    EXPECT_EQ(GetCampGarrisonStrength(2), ScoreWarUnit(&unit) / 100);
    // A strength of 100 or more earns at least the first step above the plain 100.
    EXPECT_GE(GetCampGarrisonBonus(2), 115);
    EXPECT_FALSE(IsGarrisonLeaving(&unit));
    // Cell (10, 10) is far from the camp's cells 99 and 100. Under the idle order the same query
    // said the unit was staying.
    PushCellOrder(&unit, kOrderKindCell, 10, 10);
    EXPECT_TRUE(IsGarrisonLeaving(&unit)) << "the order's cell lies outside the camp";
    // State 2 is the other side's hold. The unit's own record is left alone, so the garrison stops
    // counting through the camp's state.
    cbf::SetCampState(Base(), 2, 2);
    EXPECT_FALSE(HasGarrisonInCamp(2)) << "the camp no longer held by its side";
}

// The garrison's bonus steps by each hundred of its strength: a unit's share is the lower of its
// third count and its side score, in hundreds.
TEST_F(BattleCampsTest, TheGarrisonBonusStepsByEachHundredOfStrength) {
    PlaceCamp(2, kCampX, kCampZ, 1);
    // The steps are 115 from 100, 130 from 200 and 140 from 300. In the last row each third count
    // of 20000 is held to the side score of 10000, so three units give 3 x 100 = 300.
    const struct {
        std::array<int, 3> thirds;  // 0: no such unit
        int strength;
        int bonus;
    } cases[] = {{{9999, 0, 0}, 99, 100},
                 {{10000, 0, 0}, 100, 115},
                 {{10000, 9999, 0}, 199, 115},
                 {{10000, 10000, 0}, 200, 130},
                 {{10000, 10000, 10000}, 300, 140},
                 {{20000, 20000, 20000}, 300, 140}};
    static constexpr int kOfficers[] = {W::kCao, W::kXun, W::kXiahou};
    // The three units join and garrison once; the cases below then change only their third counts
    // and states.
    for (int n = 0; n < 3; ++n) {
        CWarUnit& unit = Join(n, kOfficers[n], 0, kCampX, kCampZ, 20000);
        world_.Game().butais[static_cast<std::size_t>(100 + n)].counter = 30;  // fed: the side score is 10000
        GarrisonWarUnit(&unit, 2);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.strength);
        for (int n = 0; n < 3; ++n) {
            CWarUnit* unit = GetWarUnitObject(n);
            world_.Game().butais[static_cast<std::size_t>(100 + n)].thirdCount = static_cast<std::uint16_t>(c.thirds[static_cast<std::size_t>(n)]);
            // A unit with no third count also loses its garrisoned state, and a later row gives it
            // back, so the order of the rows doesn't matter.
            battle_butai_field::SetFieldState(*unit->record, c.thirds[static_cast<std::size_t>(n)] > 0 ? kGarrisonedState : 0);
        }
        EXPECT_EQ(GetCampGarrisonStrength(2), c.strength);
        EXPECT_EQ(GetCampGarrisonBonus(2), c.bonus);
    }
}

TEST_F(BattleCampsTest, TheExitRingSearchSkipsBlockedCells) {
    PlaceCamp(2, kCampX, kCampZ, 1);
    CWarUnit& unit = Join(0, W::kCao, 0, kCampX, kCampZ);
    // The state is set directly, without GarrisonWarUnit, as the unit already stands at the camp's
    // centre.
    battle_butai_field::SetFieldState(*unit.record, kGarrisonedState);
    SWarVec4 out;
    EXPECT_FALSE(FindCampExitPoint(&unit, &out)) << "no way out on its path";
    // The path leaves the camp eastwards at cell (101, 100), inside the ring around it.
    const TestPathCells path(unit, {{100, 100}, {101, 100}});
    ASSERT_TRUE(FindCampExitPoint(&unit, &out));
    const SWarCellXZ first = WorldToCell(out.x, out.z);
    EXPECT_FALSE(IsCellBlocked(first.x, first.z));
    // With the ring cell it found blocked, the search moves on to a neighbour on the ring.
    Paint(first.x, first.z, BattleTerrain::kWall);
    // The new wall is the only change since the last search, so a different cell must come from
    // it.
    ASSERT_TRUE(FindCampExitPoint(&unit, &out));
    const SWarCellXZ next = WorldToCell(out.x, out.z);
    EXPECT_FALSE(next.x == first.x && next.z == first.z);
    // A step along one side of the ring changes the sum by 1 and a step round a corner by 2.
    EXPECT_LE(std::abs(next.x - first.x) + std::abs(next.z - first.z), 2);
    CWarUnit& outside = Join(1, W::kLiu, 1, 1000.0f, 1000.0f);
    ASSERT_TRUE(FindCampExitPoint(&outside, &out));
    EXPECT_FLOAT_EQ(out.x, 1000.0f) << "a unit in no camp is already out";
}

TEST_F(BattleCampsTest, MoraleAndDurabilityKeepTheirLimits) {
    CWarUnit& unit = Join(0, W::kCao, 0, 1000.0f, 1000.0f);
    // Morale is stored for the side, and the unit reads it from there: 30 lowered by 50 ends at 0,
    // not at -20.
    cbf::SetSideMorale(Base(), 0, 30);
    EXPECT_EQ(GetWarUnitMorale(&unit), 30);
    LowerWarUnitMorale(&unit, 50);
    EXPECT_EQ(GetWarUnitMorale(&unit), 0);
    Base().SetTaikyuu(0, 3900);
    RaiseCampDurability(0, 500);
    EXPECT_EQ(GetCampDurability(0), 4000) << "the main camp kind's maximum";
    // The call returns the durability after the loss, floored at 0.
    EXPECT_EQ(LowerCampDurability(0, 5000), 0);
    // Camp 3 takes its ceiling from the second house kind: 1400 + 500 = 1900 is cut to 1500.
    Base().SetTaikyuu(3, 1400);
    RaiseCampDurability(3, 500);
    EXPECT_EQ(GetCampDurability(3), 1500);
}

}  // namespace
}  // namespace zorel::test
