// The automatic sortie plan and the dialog's lists: the meeting node on a small road graph, the
// plan left alone without base cities, and the army filters of the target list.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "command/sortie_plan.h"
#include "data/gunzei.h"
#include "tests/rules/command_fixture.h"
#include "tests/support/road_graph_fixture.h"
#include "text/message_manager.h"
#include "march/road_graph.h"

namespace zorel::test {
namespace {

// Xuchang (0) lies between Chenliu (1) and Xinye (3); Puyang (2) reaches Xinye by the junction
// 400, away from Xuchang; Luoyang (4) has no road; town 0 (60) hangs off Chenliu. Every road
// has a point in its middle.
std::string Roads() {
    const std::map<int, std::pair<int, int>> at = {{0, {1000, 1000}}, {1, {400, 1000}},   {2, {1000, 1600}},
                                                   {3, {1800, 1000}}, {4, {3000, 3000}}, {400, {1400, 1400}},
                                                   {60, {400, 400}}};
    std::string source;
    for (const auto& [n, xz] : at) {
        source += "target " + std::to_string(n) + " " + std::to_string(xz.first) + " " + std::to_string(xz.second) + "\n";
        source += "city " + std::to_string(n) + " 65535\n";
    }
    // Roads go into a string of their own and are joined on last, so each road line follows the
    // target and point lines it names. Building one string in loop order would mix points and
    // roads.
    std::string roads;
    // The middle point is the mean of the two ends: the pair 1, 0 gives point p1_0 at (700, 1000)
    // and the line "road 1 p1_0 0". Node 4 stands in no pair, which is what leaves Luoyang cut
    // off.
    for (const auto& [a, b] : std::vector<std::pair<int, int>>{{1, 0}, {0, 3}, {2, 400}, {400, 3}, {1, 60}}) {
        const std::string point = "p" + std::to_string(a) + "_" + std::to_string(b);
        source += "point " + point + " " + std::to_string((at.at(a).first + at.at(b).first) / 2) + " " +
                  std::to_string((at.at(a).second + at.at(b).second) / 2) + "\n";
        roads += "road " + std::to_string(a) + " " + point + " " + std::to_string(b) + "\n";
    }
    return source + roads;
}

// The standard command world plus the small road graph and one message text. The graph is loaded
// and cleared through free functions rather than held by the fixture, so TearDown has to clear it
// or it would outlast the test.
class SortieRoutesTest : public CommandRulesTest {
protected:
    void SetUp() override {
        CommandRulesTest::SetUp();
        // A fatal failure here also keeps the test body from running, so no route is judged on a
        // graph that failed to load.
        ASSERT_TRUE(LoadRoadGraph(Roads()));
        LoadMessages({{10709, "NOCITY"}});
    }
    void TearDown() override {
        ClearRoadGraph();
        CommandRulesTest::TearDown();
    }
    CCmdShutsujinParam PlanAgainstXinye(std::initializer_list<int> bases) {
        CCmdShutsujinParam plan;
        plan.actingOfficer = World::kCao;
        plan.target.SetCity(&world.City(World::kXinye));
        int k = 0;
        for (const int city : bases) plan.armies[static_cast<std::size_t>(k++)].baseCity = city;
        return plan;
    }
};

TEST_F(SortieRoutesTest, MeetingNodeIsABaseCityEveryRoutePasses) {
    struct Case {
        const char* name;
        std::vector<int> bases;
        int node;
    };
    // Chenliu's route is 1, 0, 3 and so passes Xuchang's own node 0, in whichever army slot each
    // base stands. Puyang's route is 2, 400, 3 and shares with Xuchang's just the target, which is
    // nobody's base, hence -1.
    const Case cases[] = {
        {"Chenliu's road runs through Xuchang", {World::kChenliu, World::kXuchang}, World::kXuchang},
        {"the base city passes its own node", {World::kXuchang, World::kChenliu}, World::kXuchang},
        {"no shared node", {World::kXuchang, World::kPuyang}, -1},
        {"no road at all", {World::kChenliu, World::kLuoyang}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new plan for each case, so that no base city of an earlier case is left in an army
        // slot.
        CCmdShutsujinParam plan;
        plan.actingOfficer = World::kCao;
        plan.target.SetCity(&world.City(World::kXinye));
        for (std::size_t k = 0; k < c.bases.size(); ++k) plan.armies[k].baseCity = c.bases[k];
        EXPECT_EQ(plan.FindMeetingNode(), c.node);
    }
}

TEST_F(SortieRoutesTest, PlanWithoutBaseCitiesTellsThePlayerAndChangesNothing) {
    world.SetPlayer(World::kCao);
    CCmdShutsujinParam plan;
    plan.actingOfficer = World::kCao;
    plan.decider = World::kCao;
    // An arbitrary mark: if it is still 33 after the call, the planner did not write provisions
    // for this army.
    plan.armies[0].provisionsDays = 33;
    (void)TakeMessageLog();
    plan.PlanSortie(false);
    EXPECT_EQ(plan.armies[0].provisionsDays, 33);
    EXPECT_EQ(plan.meetingNode, -1);
    const std::vector<std::string> log = TakeMessageLog();
    // Fatal, because front() on an empty vector is undefined.
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.front().find("NOCITY"), std::string::npos);
    // Without an acting officer nothing at all happens.
    plan.actingOfficer = -1;
    // The log was taken just above, so an empty log now means that this second call added no
    // message of its own.
    plan.PlanSortie(false);
    EXPECT_TRUE(TakeMessageLog().empty());
}

TEST_F(SortieRoutesTest, TargetListArmiesAndTowns) {
    // Force 47 falls in the range 44-49. Its corps 10 and its ruler 50 are named again by the
    // calls below, and officer 50 leads army 3, so these ids must be changed together.
    world.AddForce(47);
    world.AddCorps(10, 47);
    world.AddCity(10, 10);
    world.AddServing(50, 10, 10);
    world.MakeRuler(47, 50);
    world.AddArmy(1, World::kXiahou);  // own force: joined
    world.AddArmy(2, World::kLiu);     // hostile: attacked
    world.AddArmy(3, 50);              // forces 44-49: always listed
    // These are the same agreement values that later take Shu's army off the list. Army 3 staying
    // on it shows that the force's number decides, not hostility.
    world.SetAgreement(World::kWei, 47, 10, 0);
    CCmdShutsujinParam plan;
    plan.actingOfficer = World::kCao;
    std::vector<int> armies;
    plan.BuildTargetList();
    for (const STargetRef& ref : GetSortieTargetList())
        if (ref.Kind() == TargetKind::Army) armies.push_back(ref.Index());
    EXPECT_EQ(armies, (std::vector<int>{1, 2, 3}));
    // An ally is no target.
    world.SetAgreement(World::kWei, World::kShu, 10, 0);
    // The loop appends, so the earlier result has to go first. The target list itself needs no
    // clearing: an appending BuildTargetList would give 1, 2, 3, 1, 3 below.
    armies.clear();
    plan.BuildTargetList();
    for (const STargetRef& ref : GetSortieTargetList())
        if (ref.Kind() == TargetKind::Army) armies.push_back(ref.Index());
    EXPECT_EQ(armies, (std::vector<int>{1, 3}));

    // Town 0 (place 60) of another kind is offered as its graph node, of kind 1 as its place.
    auto townKind = [] {
        // Town 0 can appear in two forms, as a graph node matched by its pointer or as a place
        // matched by index 60. The first match is returned, and None means that the town was not
        // offered.
        for (const STargetRef& ref : GetSortieTargetList())
            if ((ref.Kind() == TargetKind::GraphNode && ref.GetNodePtr() == GetNode(60)) ||
                (ref.Kind() == TargetKind::Place && ref.Index() == 60))
                return ref.Kind();
        return TargetKind::None;
    };
    world.Game().towns[0].townCode = 2;
    plan.BuildTargetList();
    EXPECT_EQ(townKind(), TargetKind::GraphNode);
    world.Game().towns[0].townCode = 1;
    plan.BuildTargetList();
    EXPECT_EQ(townKind(), TargetKind::Place);
    // The place list keeps even references that name nothing.
    EXPECT_EQ(BuildSortiePlaceList(), 2500);
}

}  // namespace
}  // namespace zorel::test

namespace zorel::test {
namespace {

TEST_F(SortieRoutesTest, ComposeArmyFillsThePlanFromItsBaseCity) {
    CCity& city = world.City(World::kXuchang);
    city.heiJinkou = 20000;
    city.hyourou = 100000;
    city.kin = 100000;
    CCmdShutsujinParam plan;
    plan.actingOfficer = World::kCao;
    plan.target.SetCity(&world.City(World::kXinye));
    // The first call runs with the base city still unset and must leave the army empty. The same
    // plan is then used again, so the second call differs just by the base city.
    plan.ComposeArmy(0);
    EXPECT_EQ(plan.armies[0].unitCount, 0u) << "no base city, nothing composed";
    plan.armies[0].baseCity = World::kXuchang;
    plan.ComposeArmy(0);
    const CCmdShutsujinArmy& army = plan.armies[0];
    // Without at least one unit the loop below would check nothing and still pass.
    ASSERT_GT(army.unitCount, 0u);
    // Unit ids count up from 0 in slot order, and each unit carries the base city of its army.
    for (unsigned i = 0; i < army.unitCount; ++i) {
        EXPECT_EQ(army.units[i].id, i);
        EXPECT_EQ(army.units[i].cityId, World::kXuchang);
    }
    // Just the bounds are fixed here, 0 and 180 included. The exact number of days is left open.
    EXPECT_GE(army.provisionsDays, 0);
    EXPECT_LE(army.provisionsDays, 180);
    EXPECT_EQ(plan.sortieKind, 51) << "the candidate is refreshed";
    EXPECT_NE(army.commander, -1);
}

}  // namespace
}  // namespace zorel::test
