// Route searches over small road graphs: ties, the start as goal, a full path pool, the
// hostile-place and hostile-army modes at a gate, the march time in days and a long path saved
// and read back.
#include "march/path_finder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/archive.h"
#include "data/game.h"
#include "march/map_math.h"
#include "march/road_graph.h"
#include "march/target_func.h"
#include "tests/support/road_graph_fixture.h"

namespace {

using zorel::test::ClearRoadGraph;
using zorel::test::LoadRoadGraph;

// Reads the path from start to goal, so comparing two id lists checks the order of the nodes as
// well as which ones were passed.
std::vector<std::uint16_t> Ids(const CNodePath& path) {
    std::vector<std::uint16_t> ids;
    for (std::uint32_t i = 0; i < path.Count(); ++i) ids.push_back(path.At(i)->id);
    return ids;
}

// Each case loads its own road graph, so SetUp clears only the game data. Armies placed by a case
// point at nodes of its graph, so TearDown resets the map targets while that graph is still loaded
// and drops the graph last.
class PathFinderTest : public ::testing::Test {
protected:
    void SetUp() override { GetGameData().Clear(); }
    void TearDown() override {
        GetGameData().Clear();
        ResetMapTargets();
        ClearRoadGraph();
    }

    // Forces 0-3 with rulers, at war unless made allies.
    static void MakeForces() {
        CGame& game = GetGameData();
        for (std::uint8_t f = 0; f < 4; ++f) {
            game.forces[f].id = f;
            game.forces[f].rulerId = f;
        }
    }
    // The value goes into both forces' tables, so the pair are allies whichever side is asked.
    static void Ally(int a, int b) {
        GetGameData().forces[static_cast<std::size_t>(a)].diploValue1[static_cast<std::size_t>(b)] = 5;
        GetGameData().forces[static_cast<std::size_t>(b)].diploValue1[static_cast<std::size_t>(a)] = 5;
    }
    // Army i of a force standing on a node.
    static CGunzeiFunc* Army(std::uint16_t i, std::uint8_t force, std::uint32_t node) {
        // The army gets no officers or units, so its force is given through rememberedForce. Only
        // the army's own node is set here: a case that needs it in the node's army list adds it
        // there itself.
        GetGameData().gunzeis[i].id = i;
        CGunzeiFunc* army = GetGunzeiFunc(i);
        army->flags |= gunzei_flag::kActive;
        army->rememberedForce = force;
        army->SetCurrentNode(GetNode(node));
        return army;
    }
};

// A diamond: two roads of equal length from 0 to 3, through 1 (listed first) and through 2.
constexpr const char* kDiamond =
    "target 0 0 0\ntarget 1 1000 1000\ntarget 2 1000 -1000\ntarget 3 2000 0\n"
    "point a 500 500\npoint b 500 -500\npoint c 1500 500\npoint d 1500 -500\n"
    "road 0 a 1\nroad 0 b 2\nroad 1 c 3\nroad 2 d 3\n";

TEST_F(PathFinderTest, TiesStartAsGoalAndAFullPool) {
    ASSERT_TRUE(LoadRoadGraph(kDiamond));
    CNodePathFinder& finder = ConstructNodePathFinder();
    // With options 0 the search measures from target node to target node and rounds each road to
    // tens.
    finder.SetOptions(0, nullptr, nullptr, 0);
    CNodePath path;
    const std::int32_t length = finder.FindPath(GetNode(0), GetNode(3), &path);
    EXPECT_EQ(length, 2 * 1410) << "two roads of 1414, each rounded to tens";
    // The four targets take elements 0 to 3 and the points follow in the order of the text, so 4
    // is point a and 6 is point c.
    EXPECT_EQ(Ids(path), (std::vector<std::uint16_t>{0, FindNodeByElementIndex(4)->id, 1, FindNodeByElementIndex(6)->id, 3}))
        << "the tie goes to the road whose node came first";
    // This length adds up the legs between neighbouring nodes without rounding to tens: each leg
    // of 500 by 500 counts 707, giving 2828 where the search answered 2820.
    EXPECT_EQ(GetPathLength(path), 4 * 707);

    std::vector<CNode*> targets;
    ListPathTargetNodes(path, &targets);
    EXPECT_EQ(targets, (std::vector<CNode*>{GetNode(0), GetNode(1), GetNode(3)}));
    // A path that stops on a road point: what lies further along that road is behind it.
    CNodePath part;
    ASSERT_TRUE(part.Append(GetNode(0)) && part.Append(FindNodeByElementIndex(4)));
    EXPECT_TRUE(IsOnPathOrBehind(part, GetNode(1)));
    EXPECT_FALSE(IsOnPathOrBehind(part, GetNode(2)));
    GetGameData().gunzeis[8].id = 8;
    CGunzeiFunc* army = GetGunzeiFunc(8);
    army->SetCurrentNode(GetNode(3));
    EXPECT_TRUE(PathMeetsArmy(path, army, false));
    EXPECT_FALSE(PathMeetsArmy(path, army, true)) << "only up to the first target node";
    army->SetCurrentNode(nullptr);
    // Gives the list id back. The full pool below needs every id, so a path still holding one
    // would make the last Append there fail.
    part.Release();

    // The path still holds the five nodes of the first search. A new search replaces them, and a
    // start that is also the goal leaves that one node with length 0.
    EXPECT_EQ(finder.FindPath(GetNode(2), GetNode(2), &path), 0);
    EXPECT_EQ(Ids(path), (std::vector<std::uint16_t>{2}));

    // Every list id taken: the route cannot be stored, so the search answers -1.
    path.Release();
    // One path for each list of the pool, each with one node so that it really takes an id.
    std::vector<CNodePath> held(kNodePathLists);
    for (CNodePath& p : held) ASSERT_TRUE(p.Append(GetNode(0)));
    CNodePath none;
    EXPECT_EQ(finder.FindPath(GetNode(0), GetNode(3), &none), -1);
    EXPECT_EQ(none.Count(), 0u);
}

// A goal is reached through whichever of its roads is open, and not at all when every road into
// it is closed; the same finder follows each graph loaded in turn.
TEST_F(PathFinderTest, AGoalIsReachedOnlyThroughAnOpenRoad) {
    struct Case {
        const char* roads;
        std::uint16_t through;  // the target passed, 0 where the goal cannot be reached
    };
    // flags=16 closes a road. Row 2 shuts the way that wins the tie, so the route moves to target
    // 2. In row 4 each way has one open road and one closed, so neither leads through. 0 can mark
    // "no route" because target 0 is the start and is not a target passed on the way.
    const Case cases[] = {
        {"road 0 a 1\nroad 0 b 2\nroad 1 c 3\nroad 2 d 3\n", 1},
        {"road 0 a 1\nroad 0 b 2\nroad 1 c 3 flags=16\nroad 2 d 3\n", 2},
        {"road 0 a 1\nroad 0 b 2\nroad 1 c 3 flags=16\nroad 2 d 3 flags=16\n", 0},
        {"road 0 a 1 flags=16\nroad 0 b 2\nroad 1 c 3\nroad 2 d 3 flags=16\n", 0},
        {"road 0 a 1\nroad 0 b 2\nroad 1 c 3\nroad 2 d 3 flags=16\n", 1},
    };
    for (const Case& c : cases) {
        // Targets and points are the same in each case and only the roads differ, so an open route
        // has the same length through 1 or through 2.
        ASSERT_TRUE(LoadRoadGraph(std::string("target 0 0 0\ntarget 1 1000 1000\ntarget 2 1000 -1000\ntarget 3 2000 0\n"
                                              "point a 500 500\npoint b 500 -500\npoint c 1500 500\npoint d 1500 -500\n") +
                                  c.roads));
        CNodePathFinder& finder = ConstructNodePathFinder();
        // Both ways of measuring must pass the same targets; only the length differs, 2820 against
        // 2828.
        for (const std::uint32_t options : {0u, kPathTargetsFromStart}) {
            finder.SetOptions(options, nullptr, nullptr, 0);
            CNodePath path;
            // Two roads of 1414 each: rounded to tens over the target nodes, else point by point.
            const std::int32_t length = c.through == 0 ? -1 : (options == 0 ? 2 * 1410 : 4 * 707);
            EXPECT_EQ(finder.FindPath(GetNode(0), GetNode(3), &path), length) << c.roads << options;
            std::vector<CNode*> targets;
            // After a failed search the path must be empty, so the expected list is empty too.
            ListPathTargetNodes(path, &targets);
            const std::vector<CNode*> expected =
                c.through != 0 ? std::vector<CNode*>{GetNode(0), GetNode(c.through), GetNode(3)} : std::vector<CNode*>{};
            EXPECT_EQ(targets, expected) << c.roads << options;
        }
        // The other way round, a closed road closes the way out of the start as well.
        finder.SetOptions(0, nullptr, nullptr, 0);
        CNodePath back;
        // Only the sign is checked: a found route has a length of 0 or more, a missing one gives
        // -1.
        EXPECT_EQ(finder.FindPath(GetNode(3), GetNode(0), &back) >= 0, c.through != 0) << c.roads;
        ClearRoadGraph();
    }
}

TEST_F(PathFinderTest, HostilePlacesAndArmiesAtAGate) {
    // City 0 to city 1 through gate 360 (short) or through city 2 (long).
    ASSERT_TRUE(LoadRoadGraph(
        "target 0 0 0\ntarget 360 5000 0\ntarget 1 10000 0\ntarget 2 5000 8000\n"
        "point a 2500 0\npoint b 7500 0\npoint c 2500 4000\npoint d 7500 4000\n"
        "road 0 a 360\nroad 360 b 1\nroad 0 c 2\nroad 2 d 1\n"));
    // Without allies all four forces are at war, so a gate held by force 1 is hostile to the army
    // of force 0.
    MakeForces();
    CGame& game = GetGameData();
    game.gates[0].id = 0;
    game.gates[0].forceId = 1;
    CGunzeiFunc* army = Army(5, 0, 0);
    // Returns the target nodes passed from the army's node to the goal. The days are ignored: the
    // short way is 10000 long and the long one about 18870, so the targets alone tell which was
    // taken.
    auto route = [&](int mode, bool armies, std::uint32_t goal = 1) {
        SRouteOptions options;
        options.placeMode = mode;
        options.avoidArmies = armies;
        options.expand = true;
        CNodePath path;
        (void)GetRouteDaysTo(&path, STargetRef::Army(army), STargetRef::Node(GetNode(goal)), options);
        std::vector<std::uint16_t> targets;
        for (std::uint32_t i = 0; i < path.Count(); ++i) {
            if (path.At(i)->IsTargetNode()) targets.push_back(path.At(i)->id);
        }
        return targets;
    };
    EXPECT_EQ(route(0, false), (std::vector<std::uint16_t>{0, 360, 1}));
    EXPECT_EQ(route(2, false), (std::vector<std::uint16_t>{0, 360, 1})) << "mode 2 counts cities only";
    EXPECT_EQ(route(1, false), (std::vector<std::uint16_t>{0, 2, 1})) << "mode 1 avoids the hostile gate";
    EXPECT_EQ(route(1, false, 360), (std::vector<std::uint16_t>{0, 360})) << "the goal itself is never avoided";

    // The gate now belongs to the army's own force, so only the enemy army standing on it can turn
    // the route away.
    game.gates[0].forceId = 0;
    CGunzeiFunc* enemy = Army(6, 1, 360);
    CNodeManager& graph = GetNodeManager();
    // Army() set only the enemy's own node; this enters it in the army list of the gate's element.
    ASSERT_TRUE(graph.ArmiesPerElement().AddTail(graph.GetElementIndex(GetNode(360)), enemy));
    EXPECT_EQ(route(0, false), (std::vector<std::uint16_t>{0, 360, 1}));
    EXPECT_EQ(route(0, true), (std::vector<std::uint16_t>{0, 2, 1})) << "around the hostile army";
    Ally(0, 1);
    EXPECT_EQ(route(0, true), (std::vector<std::uint16_t>{0, 360, 1})) << "an ally's army does not block";
    // The entry was made by hand, so it is taken out by hand before the army and the graph are
    // reset.
    graph.ArmiesPerElement().Empty(graph.GetElementIndex(GetNode(360)));
}

TEST_F(PathFinderTest, MarchDays) {
    // A day is 24 steps: at 200 a step that is 4800, and one unit more starts a second day.
    EXPECT_EQ(RouteLengthToDays(4800, 200), 1);
    EXPECT_EQ(RouteLengthToDays(4801, 200), 2);
    EXPECT_EQ(RouteLengthToDays(0, 200), 0);
    // With the step raised to 1 a day covers 24, and 4800 / 24 is 200 days.
    EXPECT_EQ(RouteLengthToDays(4800, 0), 200) << "a slow army's step is at least 1";
    ASSERT_TRUE(LoadRoadGraph("target 0 0 0\ntarget 1 4800 0\ntarget 2 4810 3000\npoint a 2400 0\npoint b 4805 1500\n"
                              "road 0 a 1\nroad 1 b 2\n"));
    CNodePath path;
    EXPECT_EQ(GetRouteDaysTo(&path, STargetRef::Node(GetNode(0)), STargetRef::Node(GetNode(1))), 1);
    // The second road adds about 3000, so the route is about 7800 long: more than one day of 4800,
    // less than two.
    EXPECT_EQ(GetRouteDaysTo(&path, STargetRef::Node(GetNode(0)), STargetRef::Node(GetNode(2))), 2);
    EXPECT_EQ(GetRouteDaysTo(&path, STargetRef::Node(GetNode(0)), STargetRef::Node(GetNode(7))), -1) << "no such node";
}

TEST_F(PathFinderTest, ALongPathIsSavedCompactAndComesBackExpanded) {
    // 21 target nodes in a row, 9 road points between each pair: 201 elements.
    std::string source;
    // Roads are gathered apart and appended last, so each target and point is declared before a
    // road names it.
    std::string roads;
    // Target ids run from 0 to 11 and go on at 472 up to 480. The road ends below follow the same
    // rule, so the road of t = 11 joins 11 to 472.
    for (int t = 0; t <= 20; ++t) source += "target " + std::to_string(t < 12 ? t : 460 + t) + " " + std::to_string(1000 * t) + " 0\n";
    for (int t = 0; t < 20; ++t) {
        std::string road = "road " + std::to_string(t < 12 ? t : 460 + t);
        for (int p = 1; p <= 9; ++p) {
            const std::string name = "p" + std::to_string(t) + "_" + std::to_string(p);
            source += "point " + name + " " + std::to_string(1000 * t + 100 * p) + " 0\n";
            road += " " + name;
        }
        roads += road + " " + std::to_string(t + 1 < 12 ? t + 1 : 461 + t) + "\n";
    }
    ASSERT_TRUE(LoadRoadGraph(source + roads));
    CNodePathFinder& finder = ConstructNodePathFinder();
    finder.SetOptions(0, nullptr, nullptr, 0);
    CNodePath path;
    // Twenty roads of 1000 each, already whole tens, so rounding changes nothing.
    ASSERT_EQ(finder.FindPath(GetNode(0), GetNode(480), &path), 20000);
    ASSERT_EQ(path.Count(), 201u);

    std::string bytes(4096, '\0');
    CArchive out;
    ASSERT_TRUE(out.Open(ArchiveMode::Write, static_cast<std::uint32_t>(bytes.size()), bytes.data()));
    ASSERT_TRUE(path.Serialize(out));
    // 8 fixed bytes and 4 for each of the 21 target nodes make 92. At 4 bytes each, all 201
    // elements would take 812.
    EXPECT_EQ(out.Position(), 8u + 4 * 21) << "the target nodes only";
    // 39 is the 21 target nodes and 18 road points, as many as two roads have. Saving therefore
    // changes the path in memory, and code that walks it must not count on the 201 elements from
    // before.
    EXPECT_EQ(path.Count(), 39u) << "the live path is restored too";

    CNodePath back;
    CArchive in;
    // The archive ends where the writing stopped, so a read past the saved path has no spare bytes
    // to use.
    ASSERT_TRUE(in.OpenReadOnly(ArchiveMode::Read, out.Position(), bytes.data()));
    ASSERT_TRUE(back.Serialize(in));
    EXPECT_EQ(Ids(back), Ids(path));
    EXPECT_EQ(CountPathTargetNodes(back), 21u);
    // The length holds although most road points are gone: they lie on a straight line, so a road
    // without them still measures 1000.
    EXPECT_EQ(GetPathLength(back), 20000);
    // The targets take elements 0 to 20, so 21 is the first road point, at x = 100.
    EXPECT_EQ(back.At(1), FindNodeByElementIndex(21)) << "the first leg walks its road points again";

    // A count the bytes cannot hold fails before anything is read.
    const std::string damaged = std::string("\x07\0\0\0\x80\0\0\0", 8);
    CNodePath refused;
    CArchive bad;
    ASSERT_TRUE(bad.OpenReadOnly(ArchiveMode::Read, 8, damaged.data()));
    EXPECT_FALSE(refused.Serialize(bad));
    EXPECT_EQ(refused.Count(), 0u);
}

TEST_F(PathFinderTest, CityHopsAndReachInTargetSteps) {
    ASSERT_TRUE(LoadRoadGraph(kDiamond));
    CGame& game = GetGameData();
    for (std::uint8_t c = 0; c < 5; ++c) {
        game.cities[c].id = c;
        // 0 is a valid city id, so unused neighbour slots must hold 0xFF instead.
        game.cities[c].neighbourCityId.fill(0xFF);
    }
    // A line of cities 0 - 1 - 2 - 3.
    for (std::uint8_t c = 0; c < 4; ++c) {
        // Each link is written from both of its cities, so the line can be walked either way.
        if (c > 0) game.cities[c].neighbourCityId[0] = static_cast<std::uint8_t>(c - 1);
        if (c < 3) game.cities[c].neighbourCityId[1] = static_cast<std::uint8_t>(c + 1);
    }
    // The tables are built once the neighbours are set. Hops follow these neighbours and not the
    // roads: the diamond joins 0 and 2 directly, yet they are two hops apart.
    BuildCityHopTables();
    EXPECT_EQ(GetCityHops(&game.cities[0], &game.cities[2]), 2);
    EXPECT_EQ(GetCityHops(&game.cities[0], &game.cities[3]), 0x7FFFFFFF) << "three hops away";
    EXPECT_EQ(GetCityHops(&game.cities[1], &game.cities[1]), 0);
    CityList path;
    // The path search still reaches the city the hop table gives as out of range. Its list counts
    // both ends, so three hops make four cities.
    EXPECT_EQ(GetCityPathFinder().FindCityPath(&game.cities[0], &game.cities[3], &path), 3);
    EXPECT_EQ(path.size(), 4u);
    // Here the roads count: 0 to 1 to 3 is two steps, so a limit of 2 is enough and a limit of 1
    // is not.
    EXPECT_TRUE(IsWithinTargetSteps(GetNode(0), GetNode(3), 2, nullptr));
    EXPECT_FALSE(IsWithinTargetSteps(GetNode(0), GetNode(3), 1, nullptr));
}

}  // namespace
