// The kept days between the cities' nodes answer as fresh searches do (days and whether a route
// was found), on the demo's road graph and after the graph is read again.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "data/game.h"
#include "march/path_finder.h"
#include "march/road_graph.h"
#include "stage/core/node_file.h"
#include "stage/core/stage.h"
#include "stage/routes/city_route_table.h"
#include "stage/routes/map_routes.h"
#include "tests/stage/stage_fixture.h"
#include "tests/support/demo_archive.h"
#include "tests/support/road_graph_fixture.h"

namespace zorel::test {
namespace {

// Each test starts from a fresh copy of the demo archive with the stage set up and the places
// bound. The kept route days outlive a single test, so they are forgotten both before the stage is
// set up and after the test; otherwise a test could be answered from another test's graph.
class CityRouteTableTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        std::string error;
        ASSERT_TRUE(CopyDemoArchive(folder_, &error)) << error;
        ASSERT_TRUE(InitDataArchive());
        ForgetCityRouteDays();
        ASSERT_TRUE(InitStage());
        BindStagePlaces();
        // The tests use node numbers 0 to 59 as cities, so a graph with too few nodes stops here
        // instead of failing pair by pair.
        ASSERT_GT(GetNodeManager().GetElementCount(), 60u);
    }
    void TearDown() override {
        ForgetCityRouteDays();
        CStage::ResetForTests();
        ResetGameData();
        StageFixture::TearDown();
    }
};

TEST_F(CityRouteTableTest, EveryPairAnswersAsAFreshSearchAskedTwice) {
    int routes = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (int a = 0; a < 60; ++a) {
            for (int b = 0; b < 60; ++b) {
                const int kept = GetRouteLengthBetweenCities(a, b);
                // The found flag belongs to the latest query, so it is read before the fresh
                // search on the next line replaces it.
                const bool keptFound = IsRouteFound();
                ASSERT_EQ(kept, GetRouteLengthBetweenNodes(a, b, INT_MAX)) << "pass " << pass << ", " << a << " to " << b;
                ASSERT_EQ(keptFound, IsRouteFound()) << "pass " << pass << ", " << a << " to " << b;
                // Counting in the first pass alone keeps the total within 60 x 60 = 3,600 ordered
                // pairs.
                if (pass == 0 && kept > 0) ++routes;
            }
        }
    }
    // The demo's roads join most cities: the table was not answering 0 throughout.
    EXPECT_GT(routes, 1000);
}

TEST_F(CityRouteTableTest, APairWithoutARoadStaysNotFoundAndACityToItselfFound) {
    // One road joins 0 and 1, and node 2 stands alone. Both 0 to 2 and 0 to 0 give a length of 0,
    // so only the found flag tells them apart.
    ASSERT_TRUE(LoadRoadGraph(RoadMapSource({{0, {0, 0}}, {1, {9000, 0}}, {2, {40000, 40000}}}, {{0, 1}},
                                            [](int n) { return n; })));
    // The second pass repeats pairs already asked. Since the expected flag changes from one query
    // to the next, a kept answer that left the flag untouched would show the previous pair's
    // result.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_EQ(GetRouteLengthBetweenCities(0, 2), 0);
        EXPECT_FALSE(IsRouteFound());
        EXPECT_EQ(GetRouteLengthBetweenCities(0, 0), 0);
        EXPECT_TRUE(IsRouteFound());
        EXPECT_GT(GetRouteLengthBetweenCities(0, 1), 0);
        EXPECT_TRUE(IsRouteFound());
    }
    ClearRoadGraph();
}

TEST_F(CityRouteTableTest, ASpeedLeftForTheNextSearchIsUsedAndUsedUp) {
    int a = 0;
    int b = 1;
    while (b < 60 && GetRouteLengthBetweenNodes(a, b, INT_MAX) < 4) ++b;
    // The pair is at least 4 days apart, long enough for half the speed to change a count in whole
    // days.
    ASSERT_LT(b, 60);
    const int normal = GetRouteLengthBetweenCities(a, b);
    // The speed serves one search: 5000 must lengthen the route, after which the value is back at
    // 10000. The last check shows that the slow answer was not kept in place of the normal one.
    ConstructNodePathFinder().SetCallerSpeed(5000);
    const int slow = GetRouteLengthBetweenCities(a, b);
    EXPECT_GT(slow, normal);
    EXPECT_EQ(ConstructNodePathFinder().CallerSpeed(), 10000);
    EXPECT_EQ(GetRouteLengthBetweenCities(a, b), normal);
}

TEST_F(CityRouteTableTest, AGraphReadAgainIsSearchedAgain) {
    int b = 1;
    while (b < 60 && GetRouteLengthBetweenCities(0, b) == 0) ++b;
    ASSERT_LT(b, 60);
    // Without a graph no city has a road; read back, the roads are there again.
    ReleaseStageNodeFile();
    // City b was chosen for having a route of more than 0 days, so a 0 here cannot come from the
    // days kept earlier.
    EXPECT_EQ(GetRouteLengthBetweenCities(0, b), 0);
    CStage::ResetForTests();
    ASSERT_TRUE(InitStage());
    BindStagePlaces();
    EXPECT_EQ(GetRouteLengthBetweenCities(0, b), GetRouteLengthBetweenNodes(0, b, INT_MAX));
    // Rules out the equality above holding merely because both sides are 0.
    EXPECT_GT(GetRouteLengthBetweenCities(0, b), 0);
}

}  // namespace
}  // namespace zorel::test
