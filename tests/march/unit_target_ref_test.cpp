/*
 * Checks which target references count as units and that the route table is one shared object
 * whose links lead back to their indices. The fixture loads a small road graph before its test and
 * clears it afterwards; the route table test runs without that graph.
 */
#include "march/unit_target_ref.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "march/road_graph.h"
#include "march/route.h"
#include "march/target_func.h"
#include "march/target_ref.h"
#include "tests/support/road_graph_fixture.h"

namespace {

class UnitTargetRefTest : public ::testing::Test {
protected:
    // The graph node case looks its node up in this graph, so the graph must be loaded before the
    // case table is built.
    void SetUp() override { ASSERT_TRUE(zorel::test::LoadRoadGraph("target 0 0 0\ntarget 1 1000 0\npoint p 500 0\nroad 0 p 1\n")); }
    void TearDown() override { zorel::test::ClearRoadGraph(); }
};

TEST_F(UnitTargetRefTest, AnObjectNumberedAsAUnitThatIsNoPlace) {
    const struct {
        const char* name;
        STargetRef ref;
        bool unit;
    } cases[] = {
        {"none", STargetRef(), false},
        {"army 0", STargetRef::Army(GetGunzeiFunc(0)), true},
        {"army 999", STargetRef::Army(GetGunzeiFunc(999)), true},
        {"army past the table", STargetRef(TargetKind::Army, 1000), false},
        {"army numbered -1", STargetRef(TargetKind::Army, 0xFFFF), false},
        // A place is never one, even numbered as a unit.
        {"place 5", STargetRef::Place(GetPlaceFunc(5)), false},
        {"place 1500", STargetRef::Place(GetPlaceFunc(1500)), false},
        {"officer 5", STargetRef::Officer(5), true},
        {"officer 1000", STargetRef::Officer(1000), false},
        {"force 10", STargetRef::Force(10), true},
        {"graph node", STargetRef::Node(FindNodeByElementIndex(2)), true},
        {"road link 3", STargetRef::RoadLink(GetRouteAll().At(3)), true},
        {"road link 2249", STargetRef::RoadLink(GetRouteAll().At(2249)), false},
    };
    // Army numbers pass up to 999 and fail from 1000; 0xFFFF, the 16 bits of -1, fails too.
    for (const auto& c : cases) EXPECT_EQ(IsUnitTargetRef(c.ref), c.unit) << c.name;
}

TEST(RouteTable, OneTableOfEveryLinkBuiltOnFirstUse) {
    CRouteAll& table = GetRouteAll();
    EXPECT_EQ(&GetRouteAll(), &table);
    // The last link answers 2249, so kCount is 2250, the first number for which At gives null.
    ASSERT_NE(table.At(CRouteAll::kCount - 1), nullptr);
    EXPECT_EQ(table.At(CRouteAll::kCount), nullptr);
    EXPECT_EQ(GetRouteIndex(table.At(CRouteAll::kCount - 1)), 2249);
    EXPECT_EQ(GetRouteIndex(nullptr), -1);
}

}  // namespace
