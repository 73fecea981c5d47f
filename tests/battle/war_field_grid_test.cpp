// The battle field's grid: conversions, terrain and passability, angles and the searches, on the
// synthetic stage with its origin at 0 and away from it.
#include "battle/war_field_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "tests/battle/battle_stage_fixture.h"

namespace zorel::test {
namespace war_field_grid_test {

constexpr float kPi = std::numbers::pi_v<float>;

// Runs each test on a synthetic stage whose origin is the parameter in x and half of it in z, so
// that a mix-up of the two axes or a forgotten origin shows up. Tests give places relative to the
// grid and add Ox and Oz, or use CentreX and CentreZ, while cell numbers stay the same for each
// origin.
class WarFieldGridTest : public BattleStageTest, public ::testing::WithParamInterface<float> {
protected:
    void SetUp() override {
        BattleStageTest::SetUp();
        UseStage(BattleStages::kField, GetParam(), GetParam() * 0.5f);
    }
    [[nodiscard]] float Ox() const { return GetParam(); }
    [[nodiscard]] float Oz() const { return GetParam() * 0.5f; }
};

TEST_P(WarFieldGridTest, WorldToCellClampsToTheLastCell) {
    // Positions are relative to the origin. A cell is 250 wide, so z 7 * 250 + 249 = 1999 is still
    // in cell 7. The far edge, 256 * 250 = 64000, would divide to 256 and is held to 255.
    const struct {
        const char* name;
        float x;
        float z;
        int cx;
        int cz;
    } cases[] = {
        {"the origin", 0.0f, 0.0f, 0, 0},
        {"before the origin", -10.0f, -3000.0f, 0, 0},
        {"inside cell (3, 7)", 3 * kCell + 1.0f, 7 * kCell + 249.0f, 3, 7},
        {"the last cell", 255 * kCell + 10.0f, 255 * kCell + 10.0f, 255, 255},
        {"the far edge", 256 * kCell, 256 * kCell, 255, 255},
        {"past the far edge", 300 * kCell, 1e9f, 255, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SWarCellXZ cell = WorldToCell(c.x + Ox(), c.z + Oz());
        EXPECT_EQ(cell.x, c.cx);
        EXPECT_EQ(cell.z, c.cz);
        // The index runs along x first: cell (3, 7) is 3 + 7 * 256 = 1795.
        EXPECT_EQ(WorldToCellIndex(c.x + Ox(), c.z + Oz()), c.cx + c.cz * kCells);
        EXPECT_LT(WorldToCellIndex(c.x + Ox(), c.z + Oz()), kCells * kCells) << "never one past the grid";
    }
    // Cells and indexes round trip; centres come back to their cell.
    for (const int index : {0, 1, 255, 256, 33 * 256 + 200, 65535}) {
        const SWarCellXZ cell = CellIndexToCell(index);
        EXPECT_EQ(CellIndexOf(cell.x, cell.z), index);
        // The centre is used because a corner lies on the border between cells, where rounding
        // could tip it into the neighbour.
        const SWarVec4 centre = CellToWorldFlat(cell.x, cell.z);
        EXPECT_EQ(WorldToCellIndex(centre.x, centre.z), index);
        EXPECT_EQ(centre.y, 0.0f);
        EXPECT_EQ(centre.w, 1.0f);
    }
    // Each axis is checked for itself. The x off the grid becomes a plain 0, without the origin
    // added, while z still gives the centre of cell 5.
    const SWarVec4 off = CellToWorld(-1, 5);
    EXPECT_EQ(off.x, 0.0f) << "an axis off the grid reads 0";
    EXPECT_FLOAT_EQ(off.z, 5.5f * kCell + Oz());
    EXPECT_EQ(CellToWorldFlat(256, 0).x, 0.0f);
}

TEST_P(WarFieldGridTest, TerrainOfCellsAndPositions) {
    Paint(10, 20, BattleTerrain::kMarsh);
    Paint(11, 20, BattleTerrain::kGround2);
    Paint(12, 20, 45);  // no such terrain kind: reads as kind 0
    // Looked up by world position, where the checks below go by cell index. Both must lead to the
    // same painted cell.
    EXPECT_EQ(GetTerrainMoveCostAt(CentreX(10), CentreZ(20)), 50);
    EXPECT_EQ(GetTerrainId(CellIndexOf(10, 20)), BattleTerrain::kMarsh);
    EXPECT_EQ(GetGroundClass(CellIndexOf(11, 20)), 2);
    EXPECT_EQ(GetGroundClassAt(CentreX(11), CentreZ(20)), 2);
    // The footing class is a separate scale from the ground class: this terrain has ground class 2
    // and footing class 1.
    EXPECT_EQ(GetFootingClass(CellIndexOf(11, 20)), 1);
    EXPECT_EQ(GetTerrainId(CellIndexOf(12, 20)), 0);
    // A cell that was not painted has class 0, which other tests here rely on.
    EXPECT_EQ(GetGroundClass(CellIndexOf(0, 1)), 0);
    Paint(0, 1, BattleTerrain::kWater);
    EXPECT_EQ(GetGroundClass(CellIndexOf(0, 1)), -1) << "a class of 3 or more";
}

TEST_P(WarFieldGridTest, TheBattleAreaAndBlockedCells) {
    // The area is centred with the start at (256 - size) / 2: 100 gives 78 and 60 gives 98. The
    // last cell is start + size - 1, so 177 and 157.
    SetArea(100, 60);  // x 78-177, z 98-157
    const struct {
        const char* name;
        int cx;
        int cz;
        bool inArea;
    } cases[] = {
        {"the first cell", 78, 98, true},
        {"the last cell", 177, 157, true},
        {"left of it", 77, 100, false},
        {"right of it", 178, 100, false},
        {"below it", 100, 97, false},
        {"above it", 100, 158, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsCellInBattleArea(c.cx, c.cz), c.inArea);
        // A cell outside the area counts as blocked whatever its terrain. The ones inside are open
        // ground here, so blocked is exactly the opposite of in the area.
        EXPECT_EQ(IsCellBlocked(c.cx, c.cz), !c.inArea);
    }
    // With a depth of 1 the start is (256 - 1) / 2, rounded down to 127, so row 127 is the only
    // one left.
    SetArea(300, 0);  // read as 256 and 1
    EXPECT_TRUE(IsCellInBattleArea(0, 127));
    EXPECT_FALSE(IsCellInBattleArea(0, 128));
    // The area covers the whole grid again, so the cells below are blocked only because they lie
    // off the grid.
    SetArea(256, 256);
    EXPECT_TRUE(IsCellBlocked(-1, 0));
    EXPECT_TRUE(IsCellBlocked(0, 256));
    battle_field::SetStageId(world_.Game().battle, 90);
    EXPECT_FALSE(IsCellInBattleArea(100, 100)) << "no stage";
}

TEST_P(WarFieldGridTest, KindTwentySevenFreesItsOwnTerrain) {
    // The three cells are painted once and looked at under each stage, so the stage's kind is the
    // only thing that changes between the cases.
    Paint(30, 30, BattleTerrain::kFreeOn27);
    Paint(31, 30, BattleTerrain::kForest);
    Paint(32, 30, BattleTerrain::kOpen);
    const struct {
        const char* name;
        int stage;
        bool free15;
        bool forest;
    } cases[] = {
        {"a field stage: the blocked byte", BattleStages::kField, false, true},
        {"a city stage", BattleStages::kCity, false, true},
        {"kind 27: terrain 15 is free", BattleStages::kKind27, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UseStage(c.stage, Ox(), Oz());
        EXPECT_EQ(IsCellBlocked(30, 30), !c.free15);
        // Forest is blocked in all three cases, which shows that kind 27 frees its one terrain and
        // not blocked terrain in general.
        EXPECT_EQ(IsCellBlocked(31, 30), c.forest);
        EXPECT_FALSE(IsCellBlocked(32, 30));
        EXPECT_EQ(IsBlockedAt(CentreX(30), CentreZ(30)), !c.free15);
        EXPECT_EQ(IsCellIndexBlocked(CellIndexOf(31, 30)), c.forest);
    }
}

TEST_P(WarFieldGridTest, CellMarks) {
    battle_field::SetCellMark(world_.Game().battle, CellIndexOf(40, 40), 2);
    EXPECT_EQ(GetCellMark(40, 40), 2);
    EXPECT_EQ(GetCellMarkByIndex(CellIndexOf(40, 40)), 2);
    EXPECT_TRUE(IsCellMarkedAt(CentreX(40), CentreZ(40)));
    // Off the grid there is no mark to read, and the lookup answers 0 instead of reaching past the
    // table.
    EXPECT_EQ(GetCellMark(-1, 40), 0);
    EXPECT_EQ(GetCellMark(256, 40), 0);
    EXPECT_EQ(GetCellMarkByIndex(-1), 0);
    EXPECT_EQ(GetCellMarkByIndex(65536), 0);
    EXPECT_TRUE(HasMarkedCellNear(300.0f, CentreX(41), CentreZ(40)));
    EXPECT_FALSE(HasMarkedCellNear(200.0f, CentreX(41), CentreZ(40))) << "the centre lies 250 away";
    // The point is the centre of the marked cell itself. A test on the squared radius alone would
    // turn -1 into 1 and find it, so the sign has to count.
    EXPECT_FALSE(HasMarkedCellNear(-1.0f, CentreX(40), CentreZ(40)));
}

TEST_P(WarFieldGridTest, TheAngleConventions) {
    // The angle is measured from +z and grows toward +x, so +x is a quarter turn and -x a negative
    // one. A direction without length has no angle and gives 0.
    const struct {
        const char* name;
        float dx;
        float dz;
        float angle;
    } cases[] = {
        {"no length", 0.0f, 0.0f, 0.0f},
        {"+z", 0.0f, 5.0f, 0.0f},
        {"+x", 1.0f, 0.0f, kPi / 2},
        {"-x", -1.0f, 0.0f, -kPi / 2},
        {"-z", 0.0f, -2.0f, kPi},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(GetDirectionAngle(c.dx, c.dz), c.angle, 1e-5f);
    }
    const SWarVec4 from{100.0f, 0.0f, 100.0f, 1.0f};
    // A unit facing 0 looks along +z.
    EXPECT_NEAR(GetAngleToTarget(0.0f, from, {100.0f, 0.0f, 500.0f, 1.0f}), 0.0f, 1e-3f);
    // The target is 10 aside at a distance of 400, about 0.025 radians. To the right that is the
    // result, and to the left it wraps to 2 pi - 0.025 because the angle to a target is not
    // negative.
    const float right = GetAngleToTarget(0.0f, from, {110.0f, 0.0f, 500.0f, 1.0f});
    const float left = GetAngleToTarget(0.0f, from, {90.0f, 0.0f, 500.0f, 1.0f});
    EXPECT_GT(right, 0.0f);
    EXPECT_LT(right, 0.1f);
    EXPECT_GT(left, 2 * kPi - 0.1f);
    // Facing +x, straight ahead: 0 or, by the rounding of cos(pi / 2), a hair below 360.
    const float ahead = GetAngleToTargetDeg(kPi / 2, from, {500.0f, 0.0f, 100.0f, 1.0f});
    // The smaller of the angle and its rest to 360 treats 359.999 and 0.001 alike.
    EXPECT_NEAR(std::min(ahead, 360.0f - ahead), 0.0f, 1e-2f) << "facing +x";
    EXPECT_NEAR(GetAngleToTargetDeg(kPi / 2, from, {100.0f, 0.0f, 0.0f, 1.0f}), 90.0f, 1e-2f) << "-z is a quarter on";
    EXPECT_TRUE(IsInFrontOf(0.0f, from, {100.0f, 0.0f, 101.0f, 1.0f}));
    EXPECT_FALSE(IsInFrontOf(0.0f, from, {100.0f, 0.0f, 99.0f, 1.0f}));
    EXPECT_NEAR(GetAngleBetweenDeg(from, {100.0f, 0.0f, 200.0f, 1.0f}, {200.0f, 0.0f, 100.0f, 1.0f}), 90.0f, 1e-2f);
    // The same two points in the other order give the rest of the full turn, 360 - 90 = 270, so
    // the order of the arguments matters.
    EXPECT_NEAR(GetAngleBetweenDeg(from, {200.0f, 0.0f, 100.0f, 1.0f}, {100.0f, 0.0f, 200.0f, 1.0f}), 270.0f, 1e-2f);
    // The first arm has no length, which gives 0 and not a division by zero.
    EXPECT_EQ(GetAngleBetween(from, from, {1.0f, 0.0f, 1.0f, 1.0f}), 0.0f);
    EXPECT_FLOAT_EQ(GetGroundDistance(0.0f, 0.0f, 3.0f, 4.0f), 5.0f);
}

TEST_P(WarFieldGridTest, FreeSpotsRingByRing) {
    CWarUnit& unit = Join(0, W::kCao, 0, CentreX(100), CentreZ(100));
    unit.radius = 100.0f;
    SWarVec4 spot;
    // The unit stands on the very spot asked for. Passing it in leaves it out of the check.
    ASSERT_TRUE(FindFreeSpotNear(CentreX(100), CentreZ(100), &unit, &spot));
    EXPECT_FLOAT_EQ(spot.x, CentreX(100)) << "its own footprint does not count";
    EXPECT_FLOAT_EQ(spot.z, CentreZ(100));
    // Another unit covers the start cell: ring 1, the lowest x first, then the lowest z.
    CWarUnit& other = Join(1, W::kLiu, 1, CentreX(50), CentreZ(50));
    other.radius = 100.0f;
    // The search is made for the first unit around the second one's cell. Cell (49, 49) is about
    // 354 from its centre, more than the two radii of 100 together.
    ASSERT_TRUE(FindFreeSpotNear(CentreX(50), CentreZ(50), &unit, &spot));
    EXPECT_EQ(WorldToCell(spot.x, spot.z).x, 49);
    EXPECT_EQ(WorldToCell(spot.x, spot.z).z, 49);
    // Every cell within ring 18 blocked: the spot is on ring 19; ring 19 blocked too: none.
    for (int x = 100 - 18; x <= 100 + 18; ++x)
        for (int z = 100 - 18; z <= 100 + 18; ++z) Paint(x, z, BattleTerrain::kForest);
    // Cells 82 to 118 are blocked on both axes, so the first cell tried on ring 19 is its corner,
    // 100 - 19 = 81.
    ASSERT_TRUE(FindFreeSpotNear(CentreX(100), CentreZ(100), &unit, &spot));
    EXPECT_EQ(WorldToCell(spot.x, spot.z).x, 81);
    EXPECT_EQ(WorldToCell(spot.x, spot.z).z, 81);
    for (int x = 100 - 19; x <= 100 + 19; ++x)
        for (int z = 100 - 19; z <= 100 + 19; ++z) Paint(x, z, BattleTerrain::kForest);
    EXPECT_FALSE(FindFreeSpotNear(CentreX(100), CentreZ(100), &unit, &spot)) << "never past ring 19";
    // Without a unit to place, the search gives no spot.
    EXPECT_FALSE(FindFreeSpotNear(0.0f, 0.0f, nullptr, &spot));
}

TEST_P(WarFieldGridTest, SpotsFreeOfOtherUnits) {
    CWarUnit& unit = Join(0, W::kCao, 0, CentreX(10), CentreZ(10));
    CWarUnit& friendUnit = Join(1, W::kXiahou, 0, CentreX(20), CentreZ(20));
    CWarUnit& follower = Join(2, W::kCaoRen, 0, CentreX(30), CentreZ(30));
    // The follower's record names unit 1 as its leader, which ties it to friendUnit in the checks
    // on the ignored unit.
    battle_butai_field::SetFormationLeader(*follower.record, 1);
    friendUnit.radius = 200.0f;
    follower.radius = 200.0f;
    // A spot is taken when it is closer than both radii together, 200 + 100 = 300. So 250 is too
    // near, and 350 in the next check is free.
    EXPECT_FALSE(IsSpotFreeOfUnits(CentreX(20) + 250.0f, CentreZ(20), &unit, -1, 100.0f)) << "a unit of the same side counts";
    EXPECT_TRUE(IsSpotFreeOfUnits(CentreX(20) + 350.0f, CentreZ(20), &unit, -1, 100.0f));
    EXPECT_TRUE(IsSpotFreeOfUnits(CentreX(20), CentreZ(20), &unit, 1, 0.0f)) << "the ignored unit";
    EXPECT_TRUE(IsSpotFreeOfUnits(CentreX(30), CentreZ(30), &unit, 1, 0.0f)) << "and those it leads";
    EXPECT_FALSE(IsSpotFreeOfUnits(CentreX(30), CentreZ(30), &unit, -1, 0.0f));
    // No unit stands near this cell, so the terrain alone makes the spot unusable.
    Paint(60, 60, BattleTerrain::kWall);
    EXPECT_FALSE(IsSpotFreeOfUnits(CentreX(60), CentreZ(60), &unit, -1, 0.0f));
    EXPECT_FALSE(IsSpotFreeOfUnits(CentreX(70), CentreZ(70), nullptr, -1, 0.0f));
}

TEST_P(WarFieldGridTest, CellsWithinTheFixedRadiusOfAPoint) {
    // The corner points within 875 of a cell corner: the origin is taken off first, so the same
    // cells come back wherever the grid lies.
    std::vector<int> cells;
    const int n = CollectCellsInRadius(&cells, 40 * kCell + Ox(), 60 * kCell + Oz());
    EXPECT_EQ(n, static_cast<int>(cells.size()));
    ASSERT_GT(n, 0);
    for (const int index : cells) {
        const SWarCellXZ c = CellIndexToCell(index);
        // Both points are counted from the grid's corner, so the origin drops out. The distance
        // goes to the cell's corner and not to its centre.
        const float ex = 40 * kCell - c.x * kCell;
        const float ez = 60 * kCell - c.z * kCell;
        EXPECT_LT(ex * ex + ez * ez, 875.0f * 875.0f) << c.x << ", " << c.z;
    }
    EXPECT_NE(std::find(cells.begin(), cells.end(), CellIndexOf(40, 60)), cells.end());
    // Three cells away is 750 and inside 875, and the four cells of the next check are 1000 and
    // outside.
    EXPECT_NE(std::find(cells.begin(), cells.end(), CellIndexOf(37, 60)), cells.end());
    EXPECT_EQ(std::find(cells.begin(), cells.end(), CellIndexOf(44, 60)), cells.end());
    // The class-0 test over them.
    EXPECT_FALSE(IsClearOfGroundClass0(40, 60));
    // Unpainted ground is class 0, so the cells around have to be painted before the test can come
    // out clear.
    for (const int index : cells) {
        const SWarCellXZ c = CellIndexToCell(index);
        Paint(c.x, c.z, BattleTerrain::kGround1);
    }
    // Measured from the cell's centre the circle takes in other cells. Cell (43, 62) is about 901
    // from the corner point but only about 729 from the centre, so this second set is painted too.
    std::vector<int> around;
    CollectCellsInRadius(&around, CellToWorld(40, 60).x, CellToWorld(40, 60).z);
    for (const int index : around) {
        const SWarCellXZ c = CellIndexToCell(index);
        Paint(c.x, c.z, BattleTerrain::kGround1);
    }
    EXPECT_TRUE(IsClearOfGroundClass0(40, 60));
    EXPECT_TRUE(IsClearOfGroundClass0At(CentreX(40), CentreZ(60)));
}

TEST_P(WarFieldGridTest, SideStartPoints) {
    SWarVec4 start;
    // No start terrain has been painted yet, so the search fails.
    EXPECT_FALSE(FindSideStartPoint(0, &start));
    // The far cell is painted first, so the answer depends on the order of the scan and not on
    // that of the painting.
    Paint(9, 200, BattleTerrain::kStart0);
    Paint(9, 3, BattleTerrain::kStart0);
    Paint(200, 1, BattleTerrain::kStart1);
    ASSERT_TRUE(FindSideStartPoint(0, &start));
    EXPECT_FLOAT_EQ(start.z, CentreZ(3)) << "column by column, the lowest z first";
    ASSERT_TRUE(FindSideStartPoint(1, &start));
    EXPECT_FLOAT_EQ(start.x, CentreX(200));
    EXPECT_FALSE(FindSideStartPoint(2, &start));
}

TEST_P(WarFieldGridTest, TheCameraFloorOverWater) {
    // The water level is set for the whole field, but it counts only near water cells. The first
    // check finds none and goes by the ground.
    GetWarField()->waterLevel = 500.0f;
    EXPECT_FLOAT_EQ(GetBattleCameraFloor(CentreX(100), CentreZ(100)), 100.0f) << "the ground + 100";
    Paint(100, 100, BattleTerrain::kWater);
    EXPECT_FLOAT_EQ(GetBattleCameraFloor(CentreX(100), CentreZ(100)), 600.0f) << "over water: the water + 100";
    // Water three cells to the +x side: the point's distance to that cell's near edge, measured
    // inside the grid whatever its origin, is 2.5 cells = 625; 625 - 400 = 225 below the water.
    EXPECT_FLOAT_EQ(GetBattleCameraFloor(CentreX(97), CentreZ(100)), 600.0f - 225.0f);
    // The same drop from the other side: the centre of cell 103 is 2.5 cells from the water cell's
    // near edge at 101, so 600 - (625 - 400) = 375.
    EXPECT_FLOAT_EQ(GetBattleCameraFloor(CentreX(103), CentreZ(100)), 600.0f - 225.0f);
}

// The second origin is 50 whole cells off in x and, halved, 25 in z. The names are written out
// because a test name may hold only letters, digits and underscores, which a printed float would
// break.
INSTANTIATE_TEST_SUITE_P(Origins, WarFieldGridTest, ::testing::Values(0.0f, 12500.0f), [](const auto& info) {
    return info.param == 0.0f ? std::string("OriginZero") : std::string("OriginAway");
});

}  // namespace war_field_grid_test
}  // namespace zorel::test
