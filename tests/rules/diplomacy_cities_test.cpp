// Cities near other cities on the map, and the cities one force may ask another to attack or to
// defend with a reinforcement, with the reason that keeps each other city off the list.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/city.h"
#include "data/gunzei.h"
#include "rules/diplomacy_checks.h"
#include "rules/diplomacy_records.h"
#include "tests/rules/command_fixture.h"
#include "tests/support/demo_folder.h"
#include "tests/support/road_graph_fixture.h"

namespace zorel::test {
namespace {

using W = World;

// One step of nearness reaches 4096 map units: 25 steps are 102400.
constexpr int kReach = 102400;

std::vector<int> Ids(const std::vector<CCity*>& cities) {
    std::vector<int> ids;
    for (const CCity* c : cities) ids.push_back(c->id);
    return ids;
}

class DiplomacyCitiesTest : public CommandRulesTest {
protected:
    void TearDown() override {
        ClearRoadGraph();
        CommandRulesTest::TearDown();
    }

    // Cities 70000 apart on a line, Puyang and city 5 at exactly 25 steps from Xinye, city 6
    // one unit farther, cities 7-11 far away; cities 12 and up have no place on the map.
    static void LoadLine() {
        std::string source = "target 0 0 0\ntarget 1 70000 0\ntarget 2 140000 -" + std::to_string(kReach) +
                             "\ntarget 3 140000 0\ntarget 4 210000 0\ntarget 5 140000 " + std::to_string(kReach) +
                             "\ntarget 6 140000 " + std::to_string(kReach + 1) + "\n";
        for (int c = 7; c <= 11; ++c) source += "target " + std::to_string(c) + " 900000 " + std::to_string(c) + "0000\n";
        for (int c = 0; c <= 11; ++c) source += "city " + std::to_string(c) + " " + std::to_string(c) + "\n";
        ASSERT_TRUE(LoadRoadGraph(source));
    }

    std::vector<CCity*> List(std::initializer_list<int> ids) {
        std::vector<CCity*> list;
        for (int id : ids) list.push_back(&world.City(id));
        return list;
    }
};

TEST_F(DiplomacyCitiesTest, NearCitiesAreListedOncePerCityOfTheListTheyAreNear) {
    LoadLine();
    struct Case {
        std::vector<CCity*> list;
        int distance;
        std::vector<int> near;
    };
    const Case cases[] = {
        {List({W::kXinye}), 25, {1, 2, 3, 4, 5}},               // 6 lies one unit beyond the reach
        {List({W::kXinye, W::kChenliu}), 25, {0, 1, 1, 2, 3, 3, 4, 5}},
        {List({W::kXinye}), 0, {3}},                            // only the city itself
        {List({12}), 25, {}},                                   // a city off the map is near nothing
        {List({}), 25, {}},
    };
    for (const Case& c : cases) {
        std::vector<CCity*> list = c.list;
        std::vector<CCity*> out;
        ListCitiesNearCities(out, list, c.distance);
        EXPECT_EQ(Ids(out), c.near) << c.list.size() << " cities at " << c.distance;
        EXPECT_TRUE(list.empty()) << "the list is consumed";
    }
}

TEST_F(DiplomacyCitiesTest, OnTheDemoMapTwentyFiveStepsReachTheNeighbours) {
    std::ifstream file(DemoFolder() + "/stage/node.txt");
    ASSERT_TRUE(file.good());
    std::stringstream source;
    source << file.rdbuf();
    ASSERT_TRUE(LoadRoadGraph(source.str()));
    struct Case {
        int city;
        std::vector<int> near;
    };
    // The reach is a straight distance: from city 0, at the group's eastern corner, only its near
    // neighbours 1 and 11 lie within it; from the group's middle every city but those of the far
    // corner does (city 0 from cities 4 and 10, cities 8 and 9 from city 11).
    const Case cases[] = {
        {0, {0, 1, 11}},
        {4, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {11, {0, 1, 2, 3, 4, 5, 6, 7, 10, 11}},
    };
    for (const Case& c : cases) {
        std::vector<CCity*> list = List({c.city});
        std::vector<CCity*> out;
        ListCitiesNearCities(out, list, 25);
        EXPECT_EQ(Ids(out), c.near) << "city " << c.city;
    }
}

// Wei asks Shu. Shu's Xinye borders Chenliu and the cities of forces 2, 3 and 4 listed below.
TEST_F(DiplomacyCitiesTest, ReinforcementTargetsCarryAReasonPerCity) {
    LoadLine();
    world.AddForce(2);
    world.AddCorps(5, 2);
    world.AddServing(50, 5, W::kLuoyang);
    world.MakeRuler(2, 50);
    world.AddForce(3);
    world.AddCorps(6, 3);
    world.AddForce(4);
    world.AddCorps(7, 4);
    for (int c : {4, 5, 6, 10, 11}) world.AddCity(c, 5);
    world.AddCity(8, 6);
    world.AddCity(9, 7);
    world.City(7).gundanId = 0xFF;
    CCity& xinye = world.City(W::kXinye);
    xinye.neighbourCityId = {W::kChenliu, W::kLuoyang, 8, 9, 10, 11, 0xFF};
    world.Force(W::kShu).diploValue1[3] = 6;  // Shu's ally
    world.Force(W::kWei).diploValue2[4] = 6;  // in truce with Wei
    SetYouseiSecondTarget(world.Force(W::kShu), 10);
    SetYouseiFirstTarget(world.Force(W::kWei), 11);
    // A friend of Shu aims its reinforcement at Xuchang, and an army of Shu marches on Puyang.
    world.AddForce(5);
    world.AddCorps(8, 5);
    world.AddCity(13, 8);
    world.AddServing(51, 8, 13);
    world.MakeRuler(5, 51);
    world.Force(5).diploValue1[W::kShu] = 6;
    SetYouseiPartner(world.Force(5), W::kShu);
    SetYouseiFirstTarget(world.Force(5), W::kXuchang);
    CGunzei& army = world.Game().gunzeis[7];
    army.id = 7;
    army.Clear();
    army.leaderId = W::kGuan;
    army.placeIndex = W::kPuyang;

    struct Case {
        int city;
        int attack;   // mode 1
        int defence;  // mode 0
    };
    const Case cases[] = {
        {W::kXuchang, 1, 7}, {W::kChenliu, 1, -1}, {W::kPuyang, 1, 8}, {W::kXinye, 0, 0},
        {W::kLuoyang, -1, 2}, {5, 4, 2}, {6, 3, 2}, {7, 11, 11}, {8, 9, 2}, {9, 10, 2},
        {10, 5, 2}, {11, 6, 2}, {12, 11, 11},
    };
    std::array<int, 60> attack{};
    std::array<int, 60> defence{};
    std::vector<CCity*> attackList = List({0});
    std::vector<CCity*> defenceList;
    ListYouseiTargetCities(attackList, attack, W::kWei, W::kShu, 1);
    ListYouseiTargetCities(defenceList, defence, W::kWei, W::kShu, 0);
    for (const Case& c : cases) {
        EXPECT_EQ(attack[static_cast<std::size_t>(c.city)], c.attack) << "attack " << c.city;
        EXPECT_EQ(defence[static_cast<std::size_t>(c.city)], c.defence) << "defence " << c.city;
    }
    EXPECT_EQ(Ids(attackList), std::vector<int>{W::kLuoyang}) << "emptied first, then the passing cities";
    EXPECT_EQ(Ids(defenceList), std::vector<int>{W::kChenliu});

    // Without the army and the friend's aim, Puyang lies within reach of Xinye but no road leads
    // there; Xuchang is out of reach.
    army.Clear();
    army.id = 0xFFFF;
    SetYouseiFirstTarget(world.Force(5), 0xFF);
    std::array<int, 60> byOfficer{};
    std::vector<CCity*> officerList;
    ListYouseiTargetCitiesForBushou(officerList, byOfficer, W::kCao, W::kShu, 0);
    EXPECT_EQ(byOfficer[W::kPuyang], 4);
    EXPECT_EQ(byOfficer[W::kXuchang], 3);
    EXPECT_EQ(Ids(officerList), std::vector<int>{W::kChenliu});
}

}  // namespace
}  // namespace zorel::test
