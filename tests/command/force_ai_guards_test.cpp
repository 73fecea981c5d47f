// The road guards' and sallies' questions over the standard world: whether the player commands a
// city, which nodes guard a city, what a node's threat reads without a road graph, and that the
// handlers leave cities without danger alone.

#include <gtest/gtest.h>

#include <vector>

#include "command/force_ai.h"
#include "command/force_ai_military_rules.h"
#include "command/sortie_exec.h"
#include "rules/city_lists.h"
#include "rules/command_state.h"
#include "rules/diplomacy_records.h"
#include "tests/command/force_ai_fixture.h"

namespace zorel::test {
namespace {

// Checks the answers that the guard and sally handlers build on, mostly by calling free functions
// straight on the world's records. Each test writes the records it needs, such as a city's node
// list or a force's two support fields, and reads the answer back. Refused input has its own
// answer: -1 for ids and threats, false for the command question, an empty list for nodes. The
// last test alone goes through Run, which selects Wei before the handler works.
class ForceAiGuardsTest : public ForceAiHandlerTest {};

TEST_F(ForceAiGuardsTest, ACityIsUnderThePlayersCommandThroughSlotsZeroAndTwoOnEachLevel) {
    // kPuyang: governor kXiahou, who also leads corps kWeiEast (key retainer kDian in slot 0);
    // kChenliu: governor kCaoRen (key retainer kLi in slot 0) in corps kWeiMain led by the ruler
    // kCao; force key retainer kXun.
    constexpr int kThird = 50;
    world.AddServing(kThird, World::kWeiMain, World::kChenliu);
    // Chenliu now has key retainers in slots 0 and 2, so both slots can be tried on one city.
    world.MakeCityJuushin(World::kChenliu, 2, kThird);
    struct Case {
        const char* name;
        int player;
        int city;
        bool expect;
    };
    const Case cases[] = {
        {"no player", TestWorld::kNone, World::kChenliu, false},
        {"the governor", World::kCaoRen, World::kChenliu, true},
        {"the city's key retainer of slot 0", World::kLi, World::kChenliu, true},
        {"the city's key retainer of slot 2", kThird, World::kChenliu, true},
        {"the corps leader", World::kXiahou, World::kPuyang, true},
        {"the corps' key retainer of slot 0", World::kDian, World::kPuyang, true},
        {"the ruler over his own corps", World::kCao, World::kChenliu, true},
        {"the force's key retainer under the ruler's corps", World::kXun, World::kChenliu, true},
        {"the force's key retainer under another corps", World::kXun, World::kPuyang, false},
        {"the ruler under another leader's corps", World::kCao, World::kPuyang, false},
        {"an officer of another force", World::kGuan, World::kChenliu, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The player set by one case would otherwise carry over into the next.
        world.Game().player.Clear();
        if (c.player != TestWorld::kNone) world.SetPlayer(c.player);
        EXPECT_EQ(IsCityUnderPlayerCommand(&world.City(c.city)), c.expect);
    }
    EXPECT_FALSE(IsCityUnderPlayerCommand(nullptr));
}

TEST_F(ForceAiGuardsTest, TheGuardNodesJoinTheCityAndItsNeighboursOnceEachInOrder) {
    CCity& city = world.City(World::kXuchang);
    CCity& near = world.City(World::kChenliu);
    city.officerLists[kCityAreaPlaceList].Clear();
    near.officerLists[kCityAreaPlaceList].Clear();
    // Id 12 stands in both lists and comes out once; 2600 is not below 2500 and is left out, so
    // five entries give 7, 12 and 400 in ascending order.
    for (const std::uint16_t id : {400, 12, 2600}) (void)city.officerLists[kCityAreaPlaceList].Add(id);
    for (const std::uint16_t id : {12, 7}) (void)near.officerLists[kCityAreaPlaceList].Add(id);
    city.officerLists[kCityRinsetsuList].Clear();
    (void)city.officerLists[kCityRinsetsuList].Add(World::kChenliu);
    // The 99 shows that the call replaces the list's contents and does not add to them.
    std::vector<int> nodes = {99};
    ListCityGuardNodes(&city, &nodes);
    EXPECT_EQ(nodes, (std::vector<int>{7, 12, 400}));
    ListCityGuardNodes(nullptr, &nodes);
    EXPECT_TRUE(nodes.empty());
}

TEST_F(ForceAiGuardsTest, ANodeThreatNeedsAForceAndANodeIndexBelow2500) {
    EXPECT_EQ(GetNodeThreat(nullptr, 10), -1);
    // -1 is kept apart from 0: index 2500 is refused, while 2499 is accepted and simply has no
    // threat.
    EXPECT_EQ(GetNodeThreat(&world.Force(World::kWei), 2500), -1);
    EXPECT_EQ(GetNodeThreat(&world.Force(World::kWei), 2499), 0) << "nobody near a node no graph has";
}

TEST_F(ForceAiGuardsTest, TheSupportedForceAndItsDefendedCityAreNamedTogether) {
    CForce& wei = world.Force(World::kWei);
    SetYouseiPartner(wei, World::kShu);
    // Each getter also looks at the other's field: a partner without a defended city gives -1, and
    // so does a city without a partner.
    SetYouseiSecondTarget(wei, 0xFF);
    EXPECT_EQ(GetSupportedForceId(wei), -1) << "no defended city";
    SetYouseiSecondTarget(wei, World::kXinye);
    EXPECT_EQ(GetSupportedForceId(wei), World::kShu);
    EXPECT_EQ(GetDefendedCityId(wei), World::kXinye);
    SetYouseiPartner(wei, 0xFF);
    EXPECT_EQ(GetDefendedCityId(wei), -1) << "no supported force";
}

TEST_F(ForceAiGuardsTest, CitiesWithoutDangerNeitherGuardNorSally) {
    // Plenty of soldiers and food, so that a lack of means can't be the reason why nobody marches.
    for (const int c : {World::kXuchang, World::kChenliu, World::kPuyang}) {
        world.City(c).heiJinkou = 20000;
        world.City(c).hyourou = 100000;
    }
    Run(&CForceAi::PlanSortieB);
    Run(&CForceAi::PlanSortieC);
    EXPECT_EQ(GetCurrentSortie(), nullptr);
    for (const CGunzei& army : world.Game().gunzeis) EXPECT_FALSE(army.IsValid());
}

}  // namespace
}  // namespace zorel::test
