// The order arrows built from the units of a running battle: which units get an arrow, the route
// through their queued orders and its leg cache, the geometry of a group, the faint and full
// colours, and the boundary band of the battle area.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "battle/ai/war_ai_objects.h"
#include "battle/order_queue.h"
#include "battle/screen/arrow_marker_buffer.h"
#include "battle/screen/battle_area_lines.h"
#include "battle/screen/order_arrows.h"
#include "battle/war_field.h"
#include "data/battle_butai.h"
#include "march/battle_record_fields.h"
#include "tests/battle/war_grid_fixture.h"

namespace zorel::test {
namespace {

constexpr SArrowRenderSettings kTestArrowSettings{12};

// Builds arrows from units on the war grid and reads the result back from the marker's groups and
// counters and from the vertices in the marker buffer.
class OrderArrowsBuildTest : public WarGridTest {
protected:
    void SetUp() override {
        WarGridTest::SetUp();
        (void)CreateArrowMarkerBuffer();
        world_.SetPlayer(W::kCao);
        (void)Build();
        marker().SetRenderSettings(&kTestArrowSettings);
        // The tests count path searches, so no leg from an earlier build may be left in the cache.
        marker().legs.Reset();
    }
    void TearDown() override {
        // The marker buffer is made by this fixture and not by its base, so it is deleted here
        // before the base takes its own world down.
        DeleteArrowMarkerBuffer();
        WarGridTest::TearDown();
    }
    static CBattleArrowMarker& marker() { return GetWarField()->arrowMarker; }
    // The player's unit at cell (10, 10), standing still.
    CWarUnit& Own() { return Unit(0, W::kCao, 0, CentreX(10), CentreZ(10)); }
    // A move order for slot 0 (the unit's state) and one queued after it.
    static void QueueMoves(CWarUnit& unit, int cx, int cz) {
        // Both orders name the same cell, so a route through them has one leg to search and ends
        // at that cell.
        PushCellOrder(&unit, 2, cx, cz);
        PushCellOrder(&unit, 2, cx, cz);
    }
    static const SMarkerVertex* Quads(int set) {
        return GetArrowMarkerBuffer()->Copy(static_cast<std::uint32_t>(set), EMarkerPrimitive::Quads);
    }
    // Three vertices make a head: the tip first, then the two corners of its base.
    static const SMarkerVertex* Heads() { return GetArrowMarkerBuffer()->Copy(0, EMarkerPrimitive::Triangles); }
    // Counts the searches of the latest build alone; a build that finds its legs in the cache
    // brings it back to 0.
    static int Searches() { return marker().SearchesThisBuild(); }
};

TEST_F(OrderArrowsBuildTest, AStillUnitGetsNoArrowAndAQueuedMoveARouteFromItsPosition) {
    CWarUnit& unit = Own();
    // The unit exists and belongs to the player, but has nowhere to go. This shows that the group
    // found below comes from the orders.
    marker().BuildArrows();
    EXPECT_EQ(marker().GroupCount(), 0) << "no path and no queued order";

    QueueMoves(unit, 20, 10);
    marker().BuildArrows();
    ASSERT_EQ(marker().GroupCount(), 1);
    EXPECT_GT(marker().Counters()[CBattleArrowMarker::kQuads1], 0u);
    EXPECT_EQ(marker().Counters()[CBattleArrowMarker::kHeads1], 1u);
    // The band starts where the unit stands (shifted by its kind) and the head points along +x.
    const SMarkerVertex* q = Quads(0);
    // The first two vertices are the two sides of the band at its start, so their mean lies on the
    // centre line. The tolerance of two cells leaves room for the shift.
    const float startX = (q[0].x + q[1].x) / 2.0f;
    EXPECT_NEAR(startX, CentreX(10), 2.0f * kCell);
    const SMarkerVertex* h = Heads();
    EXPECT_GT(h[0].x, h[1].x) << "the tip lies ahead of the base";
}

TEST_F(OrderArrowsBuildTest, AHeldUnitGetsNoRouteFromTheFirstOrLastList) {
    CWarUnit& unit = Own();
    QueueMoves(unit, 20, 10);
    // The orders are the same as those that give a route in the test above. The facing set here is
    // what makes the unit count as held.
    unit.record->facing = 1.5f;
    for (const bool selected : {false, true}) {
        // Selection decides the list, the first for a selected unit and the last for the others,
        // so the loop covers both.
        unit.selected = selected ? 1 : 0;
        marker().BuildArrows();
        EXPECT_EQ(marker().GroupCount(), 0) << selected;
        EXPECT_EQ(marker().List(selected ? 0 : 2)[0], &unit) << "the unit is still listed";
    }
}

// On a battle of kind 27 a unit that follows another's line takes no arrow of its own, selected
// or not; the line's leader, linked to itself, and a unit of no line keep theirs.
TEST_F(OrderArrowsBuildTest, OnAKind27BattleAUnitInAnotherUnitsLineGetsNoArrow) {
    UseStage(BattleStages::kKind27);
    CWarUnit& leader = Own();
    CWarUnit& member = Unit(1, W::kCao, 0, CentreX(12), CentreZ(10));
    // Both units have orders that would give them a route, so a missing arrow can only come from
    // the line.
    for (CWarUnit* u : {&leader, &member}) QueueMoves(*u, 20, 14);
    // The value is the slot of the leader. Unit 0 names itself and unit 1 names unit 0, so a link
    // alone does not take the arrow away; it has to point to another unit.
    battle_butai_field::SetFormationLeader(*leader.record, 0);
    battle_butai_field::SetFormationLeader(*member.record, 0);
    for (const bool selected : {false, true}) {
        leader.selected = member.selected = selected ? 1 : 0;
        marker().BuildArrows();
        EXPECT_EQ(marker().GroupCount(), 1) << "the leader's route alone, selected " << selected;
    }
    // -1 stands for no line. The orders are left as they were, so the member's route comes back
    // with the next build.
    battle_butai_field::SetFormationLeader(*member.record, -1);
    marker().BuildArrows();
    EXPECT_EQ(marker().GroupCount(), 2) << "out of the line the unit has its own route";
}

// Feeds points straight to the group builder, between BeginBuild and EndBuild, with no units or
// path search involved.
TEST_F(OrderArrowsBuildTest, TwoPointsGiveASegmentAndAHeadOnePointAnEmptyGroup) {
    marker().BeginBuild();
    EXPECT_TRUE(marker().EmitArrowGroup({{1000, 1000}, {3000, 1000}}, 0, false));
    // A single point is not a failure: the call returns true and the group is still counted, but
    // its start and end are equal.
    EXPECT_TRUE(marker().EmitArrowGroup({{5000, 5000}}, 0, false));
    marker().EndBuild();
    ASSERT_EQ(marker().GroupCount(), 2);
    const auto& first = marker().Group(0);
    // The start is inclusive and the end exclusive, so their difference is the number of quads or
    // heads in the group.
    EXPECT_EQ(first.end[CBattleArrowMarker::kQuads1] - first.start[CBattleArrowMarker::kQuads1], 1u);
    EXPECT_EQ(first.end[CBattleArrowMarker::kHeads1] - first.start[CBattleArrowMarker::kHeads1], 1u);
    const auto& second = marker().Group(1);
    EXPECT_EQ(second.start, second.end) << "a single point has no geometry";
    // The head's base is centred on the last point, its tip 1.7071 of its size ahead.
    const SMarkerVertex* h = Heads();
    // Every vertex is shifted by this much in both x and z, so the expected positions carry it
    // too.
    const float o = -0.3f;
    EXPECT_NEAR((h[1].x + h[2].x) / 2.0f, 3000.0f + o, 0.01f);
    EXPECT_NEAR((h[1].z + h[2].z) / 2.0f, 1000.0f + o, 0.01f);
    // The base corners lie at 135 degrees to either side of the tip, on a circle of radius size.
    // Half the base is therefore size * sin(135°), or 0.7071 of it, and dividing gives the size
    // back. The tip is one size ahead of the circle's centre and the base 0.7071 behind it, which
    // makes 1.7071.
    const float size = std::fabs(h[1].z - h[2].z) / 2.0f / std::sin(0.75f * 3.14159265f);
    EXPECT_NEAR(h[0].x - (3000.0f + o), 1.7071f * size, 0.01f * size);
}

TEST_F(OrderArrowsBuildTest, AFullBatchPairEndsTheGroupWithoutAHead) {
    marker().BeginBuild();
    std::vector<SArrowPoint> line;
    // z runs 0, 2757, 2514 and on down by 243 a step, then jumps up again each time it would fall
    // below zero, while x grows evenly by 300. The jumps keep the line from being straightened
    // into a few long segments.
    for (int k = 0; k < 1000; ++k) line.push_back({300 * k, (k * 7919 % 1000) * 3});
    // Turns of unequal angles are kept; the points fill both batches.
    for (int g = 0; g < 3; ++g) (void)marker().EmitArrowGroup(line, 0, true);
    marker().EndBuild();
    // Both batches stop exactly at their limit: when the first is full the quads go on into the
    // second, and what is left after that is dropped.
    EXPECT_EQ(marker().Counters()[CBattleArrowMarker::kQuads1], CBattleArrowMarker::kBatchQuads);
    EXPECT_EQ(marker().Counters()[CBattleArrowMarker::kQuads2], CBattleArrowMarker::kBatchQuads);
    EXPECT_FALSE(marker().EmitArrowGroup({{0, 0}, {100, 0}}, 0, true)) << "nothing fits any more";
}

TEST_F(OrderArrowsBuildTest, HoveringAnEnemyTurnsItsFaintRedFullAndSelectingItOrange) {
    // The player's own unit stands still and gets no arrow, so the only group in each case is the
    // enemy's.
    Own();
    CWarUnit& enemy = Unit(3, W::kLiu, 1, CentreX(40), CentreZ(40));
    QueueMoves(enemy, 50, 40);
    struct Case {
        bool hovered;
        bool selected;
        std::uint32_t red;
        std::uint32_t alpha;
    };
    // Hovering leaves the red at 196 and only lifts the alpha from 40 to 255. Selecting changes
    // the colour itself as well.
    for (const Case c : {Case{false, false, 196, 40}, Case{true, false, 196, 255}, Case{false, true, 222, 255}}) {
        enemy.hovered = c.hovered ? 1 : 0;
        enemy.selected = c.selected ? 1 : 0;
        marker().BuildArrows();
        ASSERT_EQ(marker().GroupCount(), 1) << c.hovered << c.selected;
        // Red is in the lowest byte and alpha in the highest.
        const std::uint32_t colour = Quads(0)[0].colour;
        EXPECT_EQ(colour & 0xFFu, c.red);
        EXPECT_EQ(colour >> 24, c.alpha);
    }
}

TEST_F(OrderArrowsBuildTest, ACachedLegSearchesNoPathAndAMovedTargetSearchesAnew) {
    CWarUnit& unit = Own();
    QueueMoves(unit, 20, 10);
    marker().BuildArrows();
    EXPECT_EQ(Searches(), 1) << "the first frame searches the leg";
    // The grid's own stamp is compared as well as the marker's count, so a search that the marker
    // failed to count would still show.
    const std::uint32_t stamp = GetWarGrid()->searchStamp;
    marker().BuildArrows();
    EXPECT_EQ(Searches(), 0);
    EXPECT_EQ(GetWarGrid()->searchStamp, stamp) << "the grid ran no search";
    // The queued order moves: its leg is searched again, the old one let go.
    ClearWarUnitOrders(unit.record);
    QueueMoves(unit, 10, 30);
    marker().BuildArrows();
    EXPECT_EQ(Searches(), 1);
    // The old route ended in row 10 and the new one ends in row 30. A tip beyond row 25 can
    // therefore not come from the cached leg.
    const float tipZ = Heads()[0].z;
    EXPECT_GT(tipZ, CentreZ(25)) << "the arrow follows the new target";
}

TEST_F(OrderArrowsBuildTest, NothingIsBuiltWhileACutInPlaysOrWithoutRenderSettings) {
    CWarUnit& unit = Own();
    QueueMoves(unit, 20, 10);
    // Each obstacle is set and lifted on its own with the orders unchanged, so the last build
    // shows that nothing else was holding the arrow back.
    GetWarField()->cutInShowing = 1;
    marker().BuildArrows();
    EXPECT_EQ(marker().GroupCount(), 0);
    GetWarField()->cutInShowing = 0;
    marker().SetRenderSettings(nullptr);
    marker().BuildArrows();
    EXPECT_EQ(marker().GroupCount(), 0);
    marker().SetRenderSettings(&kTestArrowSettings);
    marker().BuildArrows();
    EXPECT_EQ(marker().GroupCount(), 1);
}

TEST_F(OrderArrowsBuildTest, TheAreaLinesRunRoundTheCentredAreaEveryQuarterCell) {
    struct Case {
        int width;
        int depth;
        int cellsX;
        int cellsZ;
    };
    // The sizes are cut to 1 to 256 cells, so width 0 becomes 1 and 300 becomes 256. The odd sizes
    // test the centring: for one cell (256 - 1) / 2 gives 127 whole cells before the area, leaving
    // 128 after it.
    for (const Case c : {Case{0, 10, 1, 10}, Case{300, 20, 256, 20}, Case{100, 101, 100, 101}}) {
        SetArea(c.width, c.depth);
        CBattleAreaLineManager lines;
        lines.Update();
        ASSERT_TRUE(lines.IsBuilt()) << c.width;
        EXPECT_EQ(lines.Edge(0).samples.size(), static_cast<std::size_t>(4 * c.cellsX)) << c.width;
        EXPECT_EQ(lines.Edge(2).samples.size(), static_cast<std::size_t>(4 * c.cellsZ)) << c.width;
        EXPECT_FLOAT_EQ(lines.Area().minX, static_cast<float>((256 - c.cellsX) / 2) * kCell) << c.width;
        EXPECT_FLOAT_EQ(lines.Area().maxZ - lines.Area().minZ, static_cast<float>(c.cellsZ) * kCell) << c.width;
        // Two edges run along x and two along z with four samples a cell, so 1 by 10 cells give 8
        // * 11 = 88 quads.
        EXPECT_EQ(lines.Batch().QuadCount(), 8 * (c.cellsX + c.cellsZ)) << "one quad a sample";
        // The inner side is the fainter.
        const CArrowLine::Point& inner = lines.Batch().points[0];
        // The points alternate between the two sides of the band, 64 apart, with the inner one
        // first.
        const CArrowLine::Point& outer = lines.Batch().points[1];
        EXPECT_EQ(inner.colour, CBattleAreaLineManager::kInnerColour);
        EXPECT_EQ(outer.colour, CBattleAreaLineManager::kOuterColour);
        EXPECT_GT(inner.z, outer.z) << "the near z edge's inside lies toward +z";
        EXPECT_FLOAT_EQ(inner.z - outer.z, 64.0f);
    }
}

TEST_F(OrderArrowsBuildTest, AStageBeyondTheTableBuildsNoAreaLines) {
    // With no entry for the stage there is no area size to work from, so Update leaves the manager
    // unbuilt and its batch empty.
    battle_field::SetStageId(world_.Game().battle, 95);
    CBattleAreaLineManager lines;
    lines.Update();
    EXPECT_FALSE(lines.IsBuilt());
    EXPECT_TRUE(lines.Batch().points.empty());
}

}  // namespace
}  // namespace zorel::test
