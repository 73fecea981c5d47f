// A unit's path from its order, its waypoint and its turn toward the next node, and the heading
// step: at once toward a struck place or unit, gradually along the path.
#include "battle/ai/unit_paths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "battle/ai/unit_ai.h"
#include "battle/order_queue.h"
#include "tests/battle/test_path_cells.h"
#include "tests/battle/war_grid_fixture.h"

namespace zorel::test {
namespace {

constexpr float kPathsPi = std::numbers::pi_v<float>;
// Multiplying degrees by this gives radians, and dividing radians by it gives degrees, so the
// tables below can state turns in degrees while the units hold radians.
constexpr float kPathsDegree = kPathsPi / 180.0f;

class UnitPathsTest : public WarGridTest {
protected:
    // Joins a unit at the centre of a cell and empties its order queue, so each test plans only
    // from the orders it pushes itself. Index 0 is always kCao and any other index kLiu.
    CWarUnit& Unit(int cx, int cz, int index = 0, int side = 0) {
        CWarUnit& unit = Join(index, index == 0 ? W::kCao : W::kLiu, side, CentreX(cx), CentreZ(cz));
        ClearWarUnitOrders(unit.record);
        return unit;
    }
    // The cell where the planned path ends. An empty path gives {-1, -1}, which matches no real
    // cell, so a missing path fails the comparison instead of dereferencing null.
    static std::pair<int, int> LastCell(const CWarUnit& unit) {
        const SWarGridNode* last = unit.path.cells.Last();
        return last != nullptr ? std::pair<int, int>{last->cell->cx, last->cell->cz} : std::pair<int, int>{-1, -1};
    }
};

TEST_F(UnitPathsTest, ThePathLeadsToTheOrdersCellOrUnit) {
    Build();
    CWarUnit& unit = Unit(10, 10);
    PushOrder(unit.record, kAiIdle);
    EXPECT_FALSE(ReplanWarUnitPath(&unit)) << "an idle unit gets no path";
    EXPECT_EQ(unit.waypoint, nullptr);
    // The queue is emptied before each new order, so the plan that follows can only come from the
    // order pushed last.
    ClearWarUnitOrders(unit.record);
    PushCellOrder(&unit, kAiGotoCell, -1, -1);
    EXPECT_FALSE(ReplanWarUnitPath(&unit)) << "no target cell";
    ClearWarUnitOrders(unit.record);
    PushCellOrder(&unit, kAiGotoCell, 30, 12);
    ASSERT_TRUE(ReplanWarUnitPath(&unit));
    EXPECT_EQ(LastCell(unit), (std::pair<int, int>{30, 12}));
    ASSERT_NE(unit.waypoint, nullptr);
    EXPECT_EQ(unit.waypoint, unit.path.cells.First()->next) << "standing in the first cell, it heads for the second";
    EXPECT_EQ(unit.path.searchFlags, war_search::kUnitPath);
    // An order that follows a unit leads to that unit's position, and needs it.
    CWarUnit& foe = Unit(40, 60, 1, 1);
    ClearWarUnitOrders(unit.record);
    PushUnitOrder(&unit, kAiAttack, 1, &foe);
    ASSERT_TRUE(ReplanWarUnitPath(&unit));
    EXPECT_EQ(LastCell(unit), (std::pair<int, int>{40, 60}));
    ClearWarUnitOrders(unit.record);
    PushUnitOrder(&unit, kAiChase, 7, nullptr);
    EXPECT_FALSE(ReplanWarUnitPath(&unit)) << "no unit 7";
    // The failed plan must also drop the route to (40, 60) found just before, or the unit would
    // keep walking toward the old target.
    EXPECT_EQ(unit.path.cells.count, 0);
}

TEST_F(UnitPathsTest, AGoalWalledInIsTriedAgainFurtherAlongX) {
    // The goal (100, 100) stands in a walled box whose inside runs `inside` cells to +x.
    const struct {
        const char* name;
        int startX;
        int inside;
        int shift;  // the move of the goal that found a way; -1 none
    } cases[] = {
        {"from +x, one cell over lands on the wall and falls back outside", 120, 1, 250},
        {"from -x, one cell over falls back inside; two cells over is outside", 80, 1, 500},
        {"a longer box needs three cells", 80, 2, 750},
        {"longer still: no way", 80, 3, -1},
    };
    CWarUnit& unit = Unit(0, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Later paint covers earlier paint: the whole map is opened, a solid block laid, then its
        // middle row hollowed out. With inside 2 the block spans columns 99 to 102 and the hollow
        // is cells 100 and 101.
        PaintBlock(0, 0, 255, 255, BattleTerrain::kOpen);
        PaintBlock(99, 99, 100 + c.inside, 101, BattleTerrain::kWall);
        PaintBlock(100, 100, 99 + c.inside, 100, BattleTerrain::kOpen);
        Build();
        battle_butai_field::SetPosition(*unit.record, CentreX(c.startX), 0.0f, CentreZ(100));
        ClearWarUnitOrders(unit.record);
        PushCellOrder(&unit, kAiGotoCell, 100, 100);
        EXPECT_EQ(ReplanWarUnitPath(&unit), c.shift >= 0);
        if (c.shift >= 0) {
            // The leg keeps the goal as it was moved, in world units, so its distance from the
            // centre of cell 100 tells which try found the way.
            EXPECT_EQ(unit.path.legGoals[0].x, static_cast<int>(CentreX(100)) + c.shift);
            // A way found by moving the goal carries kUnitPathGates, whereas the direct plan in
            // the test above carries kUnitPath.
            EXPECT_EQ(unit.path.searchFlags, war_search::kUnitPathGates);
        } else {
            EXPECT_EQ(unit.path.cells.count, 0);
        }
        ClearWarUnitPath(&unit);
    }
}

TEST_F(UnitPathsTest, FacingTheNextWaypoint) {
    Build();
    CWarUnit& unit = Unit(50, 50);
    const struct {
        const char* name;
        std::pair<int, int> next;
        // Headings are radians from +z, growing toward +x, as atan2(dx, dz) gives them. The step
        // from (50, 50) to (49, 50) has dx -1 and dz 0, hence -pi / 2. Straight along -z the
        // expected value is +pi, not -pi.
        float heading;
    } cases[] = {
        {"along -x", {49, 50}, -kPathsPi / 2.0f},
        {"along +z", {50, 51}, 0.0f},
        {"along +x", {51, 50}, kPathsPi / 2.0f},
        {"along -z", {50, 49}, kPathsPi},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestPathCells path(unit, {{50, 50}, c.next});
        unit.FaceNextWaypoint();
        EXPECT_NEAR(unit.heading, c.heading, 1e-5f);
        EXPECT_NEAR(unit.moveHeading, c.heading, 1e-5f);
        EXPECT_NEAR(unit.facing, c.heading, 1e-5f);
    }
}

TEST_F(UnitPathsTest, TheHeadingTurnsHalfADegreeAFrameTheShortWay) {
    Build();
    CWarUnit& unit = Unit(50, 50);
    TestPathCells path(unit, {{50, 50}, {51, 50}});  // the path goes +x: heading pi / 2
    const struct {
        const char* name;
        float from;
        unsigned elapsed;
        float after;
    } cases[] = {
        {"one frame", 0.0f, 1, 0.5f},
        {"whatever the frames", 0.0f, 7, 0.5f},
        {"within half a degree it snaps", 89.6f, 1, 90.0f},
        {"turning down toward it", 120.0f, 1, 119.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        unit.facing = c.from * kPathsDegree;
        unit.StepHeading(c.elapsed);
        EXPECT_NEAR(unit.facing / kPathsDegree, c.after, 1e-3f);
        // Only the facing turns gradually; the heading of movement is already that of the path
        // after a single step.
        EXPECT_NEAR(unit.moveHeading, kPathsPi / 2.0f, 1e-5f);
    }
    // On a battle of ships it turns five eighths of a degree per elapsed frame.
    UseStage(BattleStages::kKind27);
    path.Set({{50, 50}, {51, 50}});
    unit.waypoint = unit.path.cells.Last();
    unit.facing = 0.0f;
    unit.StepHeading(4);
    // Here the elapsed frames count: 4 times 0.625 is 2.5 degrees, where the field stage above
    // turns 0.5 even for 7 frames.
    EXPECT_NEAR(unit.facing / kPathsDegree, 2.5f, 1e-3f);
    // A ship of a joint formation turns a fifth as fast: an eighth of a degree per frame.
    battle_butai_field::SetFormationFlag(*unit.record, 1);
    battle_butai_field::SetFormationWait(*unit.record, 0);
    unit.facing = 0.0f;
    unit.StepHeading(4);
    EXPECT_NEAR(unit.facing / kPathsDegree, 0.5f, 1e-3f);
    // Flag and stage go back so that the loop below turns half a degree per call again.
    battle_butai_field::SetFormationFlag(*unit.record, 0);
    UseStage(BattleStages::kField);
    // Toward a heading just past -179 degrees from its mirror just short of 179 it turns through
    // pi, the short way.
    path.Set({{50, 50}, {49, 0}});
    // The step to (49, 0) has dx -1 and dz -50, a heading of about -178.85 degrees. Starting from
    // +178.85 leaves a gap of about 2.29 degrees through pi, which five calls cover: four full
    // half degrees and a last one of about 0.29.
    const float wanted = -std::atan2(1.0f, -50.0f);
    unit.facing = -wanted;
    float moved = 0.0f;
    for (int frame = 0; frame < 5; ++frame) {
        const float before = unit.facing;
        unit.StepHeading(1);
        float step = unit.facing - before;
        // When the facing passes pi its sign flips and the raw difference is close to -2 pi;
        // adding a full turn recovers the small step really made.
        if (step < -kPathsPi) step += 2.0f * kPathsPi;
        moved += std::fabs(step);
        EXPECT_GT(std::fabs(unit.facing), 178.0f * kPathsDegree) << "never back through 0, frame " << frame;
    }
    EXPECT_NEAR(unit.facing, wanted, 1e-5f);
    // The summed steps must equal the short gap, which also rules out overshooting and swinging
    // back.
    EXPECT_NEAR(moved, 2.0f * (kPathsPi - std::fabs(wanted)), 1e-4f);
}

TEST_F(UnitPathsTest, AStruckPlaceOrUnitIsFacedAtOnce) {
    Build();
    CWarUnit& unit = Unit(50, 50);
    TestPathCells path(unit, {{50, 50}, {51, 50}});
    PlaceCamp(3, CentreX(50), CentreZ(80));
    // The unit starts out facing along its path, so a step that ignored the struck place would
    // leave it at pi / 2 and fail. Camp 3 has dx 0 and dz +30, hence heading 0, reached in one
    // call.
    unit.facing = kPathsPi / 2.0f;
    unit.lastStruckPlace = 3;
    unit.StepHeading(1);
    EXPECT_NEAR(unit.facing, 0.0f, 1e-3f) << "camp 3 lies to +z, whatever the path";
    EXPECT_NEAR(unit.heading, unit.facing, 1e-6f);
    // The place mark is removed first, so only the struck unit can decide the next heading.
    unit.lastStruckPlace = -1;
    CWarUnit& foe = Unit(30, 50, 1, 1);
    unit.struckUnits[0] = &foe;
    unit.StepHeading(1);
    EXPECT_NEAR(unit.facing, -kPathsPi / 2.0f, 1e-3f) << "the struck unit lies to -x";
    unit.struckUnits[0] = nullptr;
    // After a unit command the strike marks go and the path is planned again.
    unit.lastStruckPlace = 5;
    unit.struckUnits[0] = &foe;
    PushCellOrder(&unit, kAiGotoCell, 60, 50);
    unit.StopAndReplan(2, 2, -1);
    EXPECT_EQ(unit.lastStruckPlace, -1);
    EXPECT_EQ(unit.struckUnits[0], nullptr);
    // The path now ends at the ordered cell rather than at (51, 50), where the path laid by hand
    // ended.
    EXPECT_EQ(LastCell(unit), (std::pair<int, int>{60, 50}));
    ClearWarUnitPath(&unit);
}

}  // namespace
}  // namespace zorel::test

namespace zorel::test {
namespace {

// Setup must wipe what an earlier use left behind and make sure the queue holds an order: an empty
// one gains an idle order, while a queued walk is kept with nothing added.
TEST_F(WarGridTest, ASetUpUnitFacesItsSideAndHoldsAnOrder) {
    Build();
    CWarUnit& unit = Join(0, W::kCao, 0, CentreX(20), CentreZ(20));
    const struct {
        const char* name;
        int side;
        int firstKind;  // 0 none
        float facing;
        int orders;
        int kindAfter;
    } cases[] = {
        {"side 0, an empty queue", 0, 0, 0.0f, 1, kAiIdle},
        {"side 1, an empty queue", 1, 0, std::numbers::pi_v<float>, 1, kAiIdle},
        {"a walk already queued stays alone", 0, kAiGotoCell, 0.0f, 1, kAiGotoCell},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearWarUnitOrders(unit.record);
        if (c.firstKind != 0) PushCellOrder(&unit, c.firstKind, 30, 30);
        // The facing, strike mark and path are all spoiled before Setup. A facing of 1.0 matches
        // neither expected value, 0 nor pi, so the check passes only if Setup writes it.
        unit.facing = 1.0f;
        unit.lastStruckPlace = 4;
        const TestPathCells path(unit, {{20, 20}, {21, 20}});
        ASSERT_TRUE(unit.Setup(unit.record, c.side));
        EXPECT_EQ(unit.path.cells.count, 0);
        EXPECT_EQ(unit.waypoint, nullptr);
        EXPECT_FLOAT_EQ(unit.facing, c.facing);
        EXPECT_EQ(unit.side, c.side);
        EXPECT_EQ(unit.lastStruckPlace, -1);
        EXPECT_EQ(CountOrders(unit.record), c.orders);
        EXPECT_EQ(GetOrderKind(&unit, 0), c.kindAfter);
    }
    // Release nulls the unit's record pointer, so it is saved here and put back afterwards
    // together with side 0, leaving the unit joined as it was before.
    CBattleButai* record = unit.record;
    unit.Release();
    EXPECT_EQ(unit.record, nullptr);
    EXPECT_EQ(unit.side, CWarUnit::kSideNone);
    unit.record = record;
    unit.side = 0;
}

}  // namespace
}  // namespace zorel::test
