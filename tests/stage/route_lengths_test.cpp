// The route queries of the map over a small road map: days rounded up at the normal and the fast
// rate and at a speed of the caller's, no route against a route of no length, the day budget's
// straight-line refusal and the troop-speed bound, the avoid list, the plain lookups, and which
// armies stand on the roads out of a city.
#include "stage/routes/map_routes.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <list>
#include <vector>

#include "data/game.h"
#include "march/gunzei_func.h"
#include "march/node_path.h"
#include "march/path_finder.h"
#include "march/road_graph.h"
#include "march/target_func.h"
#include "march/target_ref.h"
#include "stage/routes/city_distance.h"
#include "tests/march/march_fixture.h"

namespace zorel::test {
namespace {

// Cities 0-5, town 61 and gate 360, each road with a road point in its middle:
//
//        2
//        |  (10000)
//        61 -------------------.
//        |  (10000)   (21660)   |
//        0 --- 360 ------------ 1 ----- 3          4 (no road)
//        |   (9600)   (9610)     (10000)
//        5  (14400)
//
// City 5 is next to city 0; city 1 lies past the gate and past the town; city 3 only past city 1.
constexpr const char* kRoadMap =
    "target 0 0 0\ntarget 360 9600 0\ntarget 1 19210 0\ntarget 3 29210 0\n"
    "target 5 0 -14400\ntarget 61 0 10000\ntarget 2 0 20000\ntarget 4 50000 50000\n"
    "city 0 0\ncity 1 1\ncity 2 2\ncity 3 3\ncity 4 4\ncity 5 5\n"
    "point g0 4800 0\npoint g1 14405 0\npoint c13 24210 0\npoint c05 0 -7200\n"
    "point t0 0 5000\npoint t2 0 15000\npoint t1 9605 5000\n"
    "road 0 g0 360\nroad 360 g1 1\nroad 1 c13 3\nroad 0 c05 5\n"
    "road 0 t0 61\nroad 61 t2 2\nroad 61 t1 1\n";

// Each test gets the road map built afresh and the path finder back at speed 10000. The finder is
// reached through ConstructNodePathFinder and keeps its caller speed between queries, so a test
// that leaves another speed behind would change the day counts of the next one.
class RouteLengthsTest : public MarchTest {
protected:
    void SetUp() override {
        Build(kRoadMap);
        // The road map text sets up the nodes only as far as the graph goes; the ids of the six
        // city records are filled in here to match their indexes.
        for (std::uint8_t c = 0; c < 6; ++c) GetGameData().cities[c].id = c;
        ConstructNodePathFinder().SetCallerSpeed(10000);
    }
    void TearDown() override {
        // Repeated here because an ASSERT that ends a test early skips the test's own resetting
        // lines, while TearDown still runs.
        ConstructNodePathFinder().SetCallerSpeed(10000);
        MarchTest::TearDown();
    }

    static STargetRef NodeAt(std::uint32_t id) { return STargetRef::Node(GetNode(id)); }
    // Finds a road point by its exact map coordinates, so the numbers passed in must match a
    // "point" line of kRoadMap. A miss marks the test as failed but does not end it, and the
    // caller gets nullptr.
    static CNode* PointAt(std::int32_t x, std::int32_t z) {
        const CNodeManager& graph = GetNodeManager();
        for (std::uint32_t i = 0; i < graph.GetPointCount(); ++i) {
            CNode* p = graph.GetPointAt(i);
            if (p->x == x && p->z == z) return p;
        }
        ADD_FAILURE() << "no road point at " << x << ", " << z;
        return nullptr;
    }
    // Moves the army onto a node (a target node or a road point).
    static void Put(CGunzeiFunc* army, CNode* node) { army->PlaceAt({node->x, node->z}, {1, 0}, node, nullptr); }
    // Reduces a path to the ids of its target nodes in marching order, skipping the road points
    // between them, so that a route can be compared as a short list such as 0, 360, 1.
    static std::vector<std::uint16_t> TargetIds(const CNodePath& path) {
        std::vector<std::uint16_t> ids;
        for (std::uint32_t i = 0; i < path.Count(); ++i)
            if (path.At(i)->IsTargetNode()) ids.push_back(path.At(i)->id);
        return ids;
    }
};

TEST_F(RouteLengthsTest, DaysBetweenNodesRoundUpAtEachRate) {
    // A day is 24 hours of 200 units (4800) at speed 10000, 280 units an hour at the fast rate
    // (6720, what INT_MAX asks for); 5000 is half the normal speed (2400 a day).
    struct Case {
        int from;
        int to;
        int speed;
        int days;
        // Needed beside the days, since 0 days stands both for a route of no length and for no
        // route.
        bool found;
        const char* what;
    };
    const Case cases[] = {
        {0, 360, 10000, 2, true, "9600 units: exactly two days"},
        {0, 5, 10000, 3, true, "14400 units: exactly three"},
        {0, 1, 10000, 5, true, "19210 units: a part of a fifth day counts whole"},
        {0, 1, INT_MAX, 3, true, "fast: 19210 / 6720"},
        {0, 360, INT_MAX, 2, true, "fast: 9600 / 6720"},
        {0, 1, 5000, 9, true, "half speed: 19210 / 2400"},
        {0, 360, 5000, 4, true, "half speed: 9600 / 2400"},
        {1, 1, INT_MAX, 0, true, "the same node: a route of no length"},
        {0, 4, INT_MAX, 0, false, "no road leads to city 4"},
        {0, 4, 5000, 0, false, "no route at a speed either"},
        {0, 2500, INT_MAX, 0, false, "no node 2500"},
        {-1, 1, INT_MAX, 0, false, "no node -1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetRouteLengthBetweenNodes(c.from, c.to, c.speed), c.days) << c.what;
        // IsRouteFound tells of the latest query, so it has to be read before the next one is
        // made.
        EXPECT_EQ(IsRouteFound(), c.found) << c.what;
        EXPECT_EQ(ConstructNodePathFinder().CallerSpeed(), 10000) << c.what << ": the speed was for that search only";
    }
    // At the normal rate the same road would take 5 days (19210 / 4800), so 3 can only come from
    // the fast one.
    EXPECT_EQ(GetRouteLengthBetweenCities(0, 1), 3) << "cities march at the fast rate";
    EXPECT_EQ(GetRouteLengthBetweenCities(0, 60), 0);
    EXPECT_FALSE(IsRouteFound());
}

TEST_F(RouteLengthsTest, ASpeedIsTakenByItsOwnSearch) {
    CNodePathFinder& finder = ConstructNodePathFinder();
    // Fatal on failure, because the next check means something only if a search at 5000 has just
    // run.
    ASSERT_EQ(GetRouteLengthBetweenNodes(0, 1, 5000), 9);
    EXPECT_EQ(GetRouteLengthBetweenNodes(0, 1, INT_MAX), 3) << "INT_MAX after 5000 marches at normal speed again";
    // INT_MAX sets no speed: one already set is left for the search to take.
    finder.SetCallerSpeed(5000);
    EXPECT_EQ(GetRouteLengthBetweenNodes(0, 2500, INT_MAX), 0);
    EXPECT_EQ(finder.CallerSpeed(), 5000) << "a query refused for its arguments runs no search";
    // No search has taken the 5000, so it is put back by hand.
    finder.SetCallerSpeed(10000);
    // Towards a road point the search runs leg by leg; the speed holds for every leg.
    CGunzeiFunc* army = Launch(7, 1, 1, NodeAt(1));
    // The army now stands halfway along the road from the town to city 1, at a point and not at a
    // target node.
    Put(army, PointAt(9605, 5000));
    // 20828 / 4800 is 4.3, so 5 days. Coming by the gate and city 1 would be 19210 + 10828 units,
    // which is 7 days.
    EXPECT_EQ(GetRouteLengthFromCityToArmy(0, 7, 10000), 5) << "10000 + 10828 units";
    // 20828 / 2400 is 8.7, so 9 days. If either of the two stretches were walked at normal speed,
    // the total would come to only 7.
    EXPECT_EQ(GetRouteLengthFromCityToArmy(0, 7, 5000), 9);
    EXPECT_EQ(finder.CallerSpeed(), 10000);
}

TEST_F(RouteLengthsTest, DaysFromAnArmyAtItsOwnSpeedAndRate) {
    CGunzeiFunc* army = Launch(3, 0, 0, NodeAt(1));
    // Set outright so that the expected days do not depend on the speed an army is launched with.
    army->speed = 10000;
    EXPECT_EQ(GetRouteLengthFromArmy(3, 1), 5);
    EXPECT_TRUE(IsRouteFound());
    EXPECT_EQ(GetRouteLengthFromArmyToCity(3, 1), 5);
    army->speed = 5000;
    EXPECT_EQ(GetRouteLengthFromArmy(3, 1), 9);
    army->speed = 10000;
    // The mode sits in the army's record and the speed in the army object; this query depends on
    // both.
    army->GetRecord()->mode = 1;  // a travelling party marches at the fast rate
    EXPECT_EQ(GetRouteLengthFromArmy(3, 1), 3);
    army->GetRecord()->mode = 0;
    EXPECT_EQ(GetRouteLengthFromArmy(3, 4), 0);
    EXPECT_FALSE(IsRouteFound());
    // The same 0 as for city 4 above, but this time with a route found.
    EXPECT_EQ(GetRouteLengthFromArmy(3, 0), 0);
    EXPECT_TRUE(IsRouteFound()) << "the army stands at node 0";
    EXPECT_EQ(GetRouteLengthFromArmy(1000, 1), 0);
    EXPECT_FALSE(IsRouteFound());

    CGunzeiFunc* other = Launch(4, 1, 3, NodeAt(3));
    other->speed = 10000;
    EXPECT_EQ(GetRouteLengthBetweenArmies(3, 4), 7) << "19210 + 10000 units";
    EXPECT_EQ(GetRouteLengthFromCityToArmy(0, 4, 10000), 7);
}

// The query reads the target from the state on top of the army's stack, so the test writes it
// there directly instead of giving orders.
TEST_F(RouteLengthsTest, DaysToTheTargetOfTheArmysState) {
    CGunzeiFunc* army = Launch(3, 0, 0, NodeAt(0));
    army->speed = 10000;
    army->StateStack().Top()->target = NodeAt(1);
    EXPECT_EQ(GetRouteLengthToArmyTarget(3), 5);
    EXPECT_TRUE(IsRouteFound());
    army->StateStack().Top()->target.Clear();
    EXPECT_EQ(GetRouteLengthToArmyTarget(3), 0) << "no target";
    EXPECT_FALSE(IsRouteFound());

    CGunzeiFunc* target = Launch(4, 1, 3, NodeAt(3));
    // A target that is itself an army is resolved to where that army stands, here city 3.
    army->StateStack().Top()->target = STargetRef::Army(target);
    EXPECT_EQ(GetRouteLengthToArmyTarget(3), 7) << "to the army's node 3: 29210 units";
    target->flags |= gunzei_flag::kMerged;
    EXPECT_EQ(GetRouteLengthToArmyTarget(3), 0) << "a merged army is no target";
    EXPECT_FALSE(IsRouteFound());
    // The flag is taken off again so that the next refusal can come from the mode alone.
    target->flags &= ~gunzei_flag::kMerged;
    target->GetRecord()->mode = 1;
    EXPECT_EQ(GetRouteLengthToArmyTarget(3), 0) << "nor is a travelling party";
    EXPECT_EQ(GetRouteLengthToArmyTarget(1000), 0);
}

TEST_F(RouteLengthsTest, TheDayBudgetRefusesBeforeAnySearch) {
    CNodePathFinder& finder = ConstructNodePathFinder();
    // City 2 lies 20000 units from city 0 in a straight line, 20000 by road through the town.
    EXPECT_TRUE(IsTargetBeyondDays(NodeAt(0), NodeAt(2), 4)) << "20000 > 4 x 4800";
    // Five days allow 24000 units, more than the 20000 of the straight line.
    EXPECT_FALSE(IsTargetBeyondDays(NodeAt(0), NodeAt(2), 5));
    EXPECT_FALSE(IsTargetBeyondDays(NodeAt(0), STargetRef(), 0)) << "no position: never beyond";
    // 7000 serves as a marker: a search would take it and leave 10000 behind, so finding it
    // unchanged proves that none ran.
    finder.SetCallerSpeed(7000);
    // Three days reach 14400 units, short of the 20000 in a straight line.
    EXPECT_EQ(FindRouteCost(NodeAt(0), NodeAt(2), 3, 0, nullptr, nullptr), -1);
    EXPECT_EQ(finder.CallerSpeed(), 7000) << "refused on the straight line: no search took the speed";
    finder.SetCallerSpeed(10000);

    // The bound: days x 4800 x 10000 / (troop type 0's speed x 200) units of road.
    GetGameData().heikas[0].codeC = 50;  // 4800 units a day
    // The bound is 5 x 4800 x 10000 / (50 x 200) = 24000 units, which the 20000 of road fit into.
    // The result is in days: 20000 / 4800 rounded up.
    EXPECT_EQ(FindRouteCost(NodeAt(0), NodeAt(2), 5, 0, nullptr, nullptr), 5);
    GetGameData().heikas[0].codeC = 100;  // 2400 units a day: 12000 of road in five days
    CNodePath path;
    // Five days still pass the straight-line test, so this refusal comes from the troop-speed
    // bound.
    EXPECT_EQ(FindRouteCost(NodeAt(0), NodeAt(2), 5, 0, nullptr, &path), -1);
    EXPECT_TRUE(path.IsEmpty()) << "a route beyond the bound is not handed out";
    // With 100 days both limits lie far above the 70710 units to city 4, which leaves the missing
    // road as the only reason.
    EXPECT_EQ(FindRouteCost(NodeAt(0), NodeAt(4), 100, 0, nullptr, nullptr), -1) << "no road at all";
    // A speed byte above 250 counts as 250: 960 units a day, so the 20000 of road take 21 days.
    GetGameData().heikas[0].codeC = 255;
    // 21 x 960 is 20160, just enough. Taken as it stands, 255 would allow only about 19764 units
    // and the route would be refused.
    EXPECT_NE(FindRouteCost(NodeAt(0), NodeAt(2), 21, 0, nullptr, nullptr), -1);
    // 20 x 960 is 19200, below the 20000 of road.
    EXPECT_EQ(FindRouteCost(NodeAt(0), NodeAt(2), 20, 0, nullptr, nullptr), -1);
}

TEST_F(RouteLengthsTest, TheAvoidListSteersRoundANode) {
    // Ten days at this speed allow 48000 units, so even the detour of 31657 stays within the bound
    // and only the avoid list decides the route.
    GetGameData().heikas[0].codeC = 50;
    CNodePath path;
    EXPECT_EQ(FindRouteCost(NodeAt(0), NodeAt(1), 10, 0, nullptr, &path), 5);
    EXPECT_EQ(TargetIds(path), (std::vector<std::uint16_t>{0, 360, 1}));
    EXPECT_GT(path.Count(), 3u) << "the route comes with its road points";
    const std::list<STargetRef> avoid{NodeAt(360)};
    EXPECT_EQ(FindRouteCost(NodeAt(0), NodeAt(1), 10, 0, &avoid, &path), 7) << "10000 + 21657 units round the gate";
    // The same path object is used again, so this also shows that the new route replaces the old
    // one instead of being added to it.
    EXPECT_EQ(TargetIds(path), (std::vector<std::uint16_t>{0, 61, 1}));
    // The gate and the town are the only ways from city 0 to city 1, so avoiding both leaves no
    // route.
    const std::list<STargetRef> both{NodeAt(360), NodeAt(61)};
    EXPECT_EQ(FindRouteCost(NodeAt(0), NodeAt(1), 10, 0, &both, &path), -1);
    const std::list<STargetRef> goal{NodeAt(1)};
    EXPECT_EQ(FindRouteCost(NodeAt(0), NodeAt(1), 10, 0, &goal, nullptr), 5) << "the goal is never avoided";
}

TEST_F(RouteLengthsTest, RoadDistanceCitiesOnTheWayAndStraightDistance) {
    EXPECT_EQ(GetRoadDistanceBetweenNodes(0, 1), 19210);
    EXPECT_EQ(GetRoadDistanceBetweenNodes(0, 3), 29210);
    EXPECT_EQ(GetRoadDistanceBetweenNodes(2, 2), 0);
    // Unlike the day queries checked with IsRouteFound, the distance alone does not tell "no road"
    // from "same node".
    EXPECT_EQ(GetRoadDistanceBetweenNodes(0, 4), 0);
    EXPECT_EQ(CountCitiesOnRoute(0, 3), 2) << "cities 1 and 3, not 0 itself";
    EXPECT_EQ(CountCitiesOnRoute(360, 2), 2) << "through city 0 and the town to city 2";
    // The town is the goal but no city, and the start is not counted.
    EXPECT_EQ(CountCitiesOnRoute(0, 61), 0);
    EXPECT_EQ(CountCitiesOnRoute(0, 4), 0);
    EXPECT_EQ(GetNodeStraightDistance(0, 2), 20000);
    // The root of 50000² + 50000² is 70710.7; the fraction is dropped.
    EXPECT_EQ(GetNodeStraightDistance(0, 4), 70710);
    EXPECT_EQ(GetNodeStraightDistance(0, 2500), 0);
    EXPECT_EQ(GetNodeStraightDistance(0, 59), 0) << "no node 59";
    EXPECT_EQ(GetCityMapDistance(2, 0), 20000);
    // For a number that is no city this lookup gives -1, where GetNodeStraightDistance gives 0 for
    // a missing node.
    EXPECT_EQ(GetCityMapDistance(0, 60), -1);
    EXPECT_EQ(GetCityOfPlace(5), 5);
    EXPECT_EQ(GetCityOfPlace(2500), -1);

    std::int32_t x = 0;
    std::int32_t z = 0;
    EXPECT_TRUE(GetTargetGridPosition(NodeAt(1), &x, &z));
    EXPECT_EQ(x, 19210);
    EXPECT_EQ(z, 0);
    // A force has no place on the map, so there is no position to give.
    EXPECT_FALSE(GetTargetGridPosition(STargetRef::Force(1), &x, &z));
}

// One army is moved from place to place and the same question asked each time. The search out of
// city 0 goes on through gates and towns but stops at the first city on each way.
TEST_F(RouteLengthsTest, ArmiesOnTheRoadsOutOfACity) {
    CGunzeiFunc* army = Launch(9, 1, 0, NodeAt(0));
    struct Case {
        CNode* at;
        bool counts;
        const char* what;
    };
    const Case cases[] = {
        {GetNode(0), true, "at the city itself"},
        {PointAt(0, -7200), true, "on the road to the next city"},
        {GetNode(5), false, "at the next city: not entered"},
        {PointAt(4800, 0), true, "on the road to the gate"},
        {GetNode(360), true, "at the gate"},
        {PointAt(14405, 0), true, "past the gate: gates pass the search on"},
        {GetNode(1), true, "at a city further out: looked at"},
        {PointAt(24210, 0), false, "past that city: it is not passed"},
        {GetNode(3), false, "at the city beyond it"},
        {GetNode(61), true, "at the town"},
        {PointAt(9605, 5000), true, "on from the town"},
        {GetNode(2), true, "at the city past the town"},
        {GetNode(4), false, "at a city without roads"},
    };
    for (const Case& c : cases) {
        // Put reads through the node, so a point that was not found must end the test here.
        ASSERT_NE(c.at, nullptr) << c.what;
        Put(army, c.at);
        EXPECT_EQ(IsArmyOnRoadsFromCity(0, 9), c.counts) << c.what;
    }
    EXPECT_FALSE(IsArmyOnRoadsFromCity(60, 9));
    EXPECT_FALSE(IsArmyOnRoadsFromCity(0, 1000));
    EXPECT_FALSE(IsArmyOnRoadsFromCity(0, 8)) << "an army out of play";

    // The middle of the road between cities 0 and 5, which counts as a road of both its ends.
    Put(army, PointAt(0, -7200));
    EXPECT_TRUE(IsArmyOnRoadOfCity(0, 9));
    EXPECT_TRUE(IsArmyOnRoadOfCity(5, 9));
    EXPECT_FALSE(IsArmyOnRoadOfCity(1, 9));
    Put(army, GetNode(0));
    // IsArmyOnRoadsFromCity accepts an army at the city's own node; this narrower query does not.
    EXPECT_FALSE(IsArmyOnRoadOfCity(0, 9)) << "at the node, on no road";
}

TEST_F(RouteLengthsTest, ArmiesLinkedThroughTheirContacts) {
    CGunzeiFunc* a = Launch(1, 0, 0, NodeAt(0));
    CGunzeiFunc* b = Launch(2, 1, 1, NodeAt(1));
    Launch(3, 1, 1, NodeAt(1));
    EXPECT_FALSE(AreArmiesLinked(1, 2));
    // Contacts are entered by hand, so no armies have to meet on the map.
    a->friendlyContacts.push_back(b);
    EXPECT_TRUE(AreArmiesLinked(1, 2));
    EXPECT_FALSE(AreArmiesLinked(2, 1)) << "only A's lists are read";
    // Emptied so that the next link can come from the hostile list alone.
    a->friendlyContacts.clear();
    a->hostileContacts.push_back(GetGunzeiFunc(3));
    EXPECT_TRUE(AreArmiesLinked(1, 3));
    EXPECT_FALSE(AreArmiesLinked(1, 1000));
}

TEST_F(RouteLengthsTest, AnArmyIsAtAPlaceOnlyStandingByThere) {
    // Launched at city 0 toward city 1: standing by at its node until the march starts.
    CGunzeiFunc* army = Launch(1, 0, 0, NodeAt(1));
    // An empty state stack is what standing by means here; the march pushed at the end of the test
    // undoes it.
    army->StateStack().Reset();
    army->currentTarget = NodeAt(0);
    // The road left to walk is kept in the game data's army entry, not in the army object, and
    // must be empty for the army to count as arrived.
    GetGameData().gunzeis[1].path.Release();
    EXPECT_TRUE(IsArmyAtPlace(1, 0));
    EXPECT_FALSE(IsArmyAtPlace(1, 1)) << "another node";
    // 3000 is no node number here: it asks about the army's currentTarget instead.
    EXPECT_TRUE(IsArmyAtPlace(1, 3000)) << "its own target, reached";
    army->currentTarget = NodeAt(1);
    EXPECT_FALSE(IsArmyAtPlace(1, 3000)) << "its own target lies elsewhere";
    // The army is made its own target, so its position matches for certain and the refusal can
    // only come from the kind of target.
    army->currentTarget = STargetRef::Army(army);
    EXPECT_FALSE(IsArmyAtPlace(1, 3000)) << "an army is no place to be at";
    army->currentTarget = NodeAt(0);
    ASSERT_TRUE(GetGameData().gunzeis[1].path.Append(GetNode(1)));
    EXPECT_FALSE(IsArmyAtPlace(1, 3000)) << "road left to walk";
    EXPECT_TRUE(IsArmyAtPlace(1, 0)) << "a node asked by number does not look at the road left";
    // On the march it only passes through.
    (void)army->StateStack().Push(kStateMarch, army, nullptr, 0);
    // The same question was true just before the push, so the march state alone makes the
    // difference.
    EXPECT_FALSE(IsArmyAtPlace(1, 0));
    EXPECT_FALSE(IsArmyAtPlace(1000, 0));
}

}  // namespace
}  // namespace zorel::test
