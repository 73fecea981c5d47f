// The campaign handler over the standard world on a small road map: its days and start gates,
// the order of its targets, the provisions and strength it asks for, the officers who lead the
// sorties and the grace the player's force gets after an attack.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "command/force_ai.h"
#include "command/force_ai_campaign.h"
#include "data/gunzei.h"
#include "data/ninmujou.h"
#include "march/gunzei_fields.h"
#include "rules/command_state.h"
#include "rules/diplomacy_records.h"
#include "rules/force_judgements.h"
#include "rules/force_command_open.h"
#include "rules/random.h"
#include "tests/command/force_ai_fixture.h"
#include "tests/rules/city_links.h"
#include "tests/support/road_graph_fixture.h"

namespace zorel::test {
namespace {

using W = World;

// Xuchang (0) with Chenliu (1), Xinye (3) and Luoyang (4) around it; Chenliu also reaches
// Luoyang, Puyang (2) reaches Xinye. Every road has a plain point in its middle.
std::string Roads() {
    return RoadMapSource({{0, {1000, 1000}}, {1, {400, 1000}}, {2, {1000, 1600}}, {3, {1800, 1000}}, {4, {1000, 400}}},
                         {{1, 0}, {0, 3}, {2, 3}, {0, 4}, {1, 4}}, [](int) { return 65535; });
}

// 134 is even like the force's id, and the day is also late enough for the start gate to be open
// at level 2.
constexpr int kCampaignDay = 402;  // force 0 acts: 402 / 3 = 134

// Gives Wei three well-stocked cities around targets it can reach by road. A test changes one
// condition, runs PlanCampaign and reads the armies formed through LaunchedTargets.
class ForceAiCampaignTest : public ForceAiHandlerTest {
protected:
    void SetUp() override {
        ForceAiHandlerTest::SetUp();
        // The road graph is loaded outside the world object, so TearDown has to clear it again. A
        // failed load stops the setup, as route days could not be worked out without it.
        ASSERT_TRUE(LoadRoadGraph(Roads()));
        LinkCities(world.City(W::kXuchang), world.City(W::kLuoyang));
        LinkCities(world.City(W::kChenliu), world.City(W::kLuoyang));
        LinkCities(world.City(W::kXuchang), world.City(W::kXinye));
        // The stocks are ample, so food does not hold back a campaign unless a test lowers it:
        // 20000 troops need 33450, and each city has 200000.
        for (const int c : {W::kXuchang, W::kChenliu, W::kPuyang}) {
            world.City(c).heiJinkou = 20000;
            world.City(c).hyourou = 200000;
            world.City(c).kin = 100000;
        }
        // Level 2 is the top level: it has the earliest start day and gives the player's force no
        // grace after an attack.
        world.Game().state.option[0] = 2;
        world.SetDay(kCampaignDay);
    }
    void TearDown() override {
        ClearRoadGraph();
        ForceAiHandlerTest::TearDown();
    }
    // The target place of every army formed, in army order.
    std::vector<int> LaunchedTargets() {
        // Army slots not in use are skipped. A target is listed once for each army sent against
        // it, so the exact comparisons below also check the number of armies.
        std::vector<int> out;
        for (const CGunzei& a : world.Game().gunzeis)
            if (a.IsValid()) out.push_back(GunzeiTargetPlace(a));
        return out;
    }
    // Shu and Wei allied: Xinye is no target.
    void SpareXinye() { world.SetAgreement(W::kWei, W::kShu, 10, 0); }
};

TEST_F(ForceAiCampaignTest, AForceCampaignsOnEveryOtherThreeDays) {
    struct Case {
        int force;
        int day;
        bool acts;
    };
    // The day divided by 3, without remainder, must be even for an even force and odd for an odd
    // one. Day 5 gives 1, so force 1 acts; day 6 gives 2, so it rests and force 2 acts.
    const Case cases[] = {{1, 2, false}, {1, 3, true}, {1, 5, true}, {1, 6, false}, {1, 9, true}, {1, 11, true},
                          {2, 0, true},  {2, 2, true}, {2, 3, false}, {2, 6, true}, {2, 8, true}, {2, 9, false}};
    for (const Case& c : cases) EXPECT_EQ(IsCampaignDay(c.force, c.day), c.acts) << c.force << " " << c.day;
}

TEST_F(ForceAiCampaignTest, TheStartDayFollowsLevelAndStanding) {
    // The draw depends on its arguments alone, so the test repeats the call with Wei's id and gets
    // the same offset that the rule adds to the start day.
    const int offset = SeededRandom(30, 65535, W::kWei, 0, 0, 0, 0);
    struct Case {
        const char* name;
        int level;
        bool thirdForce;  // with three forces the ruler's own standing 0 counts
        int start;
    };
    // The base is 90, 180 or 270 days for levels 2, 1 and 0, and standing 0 adds another 90. The
    // case with the third force must stay last, because the force it adds remains in the world.
    const Case cases[] = {
        {"level 2, standing 3", 2, false, 90},
        {"level 1, standing 3", 1, false, 180},
        {"level 0, standing 0", 0, true, 270 + 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.Game().state.option[0] = static_cast<std::uint8_t>(c.level);
        if (c.thirdForce) {
            world.AddForce(5);
            world.AddCorps(5, 5);
            world.AddCity(5, 5);
            world.AddServing(60, 5, 5);
            world.MakeRuler(5, 60);
            world.Officer(W::kCao).profileCodeE = 0;
            // Makes sure that the ruler's changed profile really gives standing 0; otherwise the
            // 90 extra days would be expected for the wrong reason.
            ASSERT_EQ(GetForceThreatClass(&world.Force(W::kWei)), 0);
        }
        int left = -1;
        // One day before the start the command is closed with 1 day left, and on the start day
        // itself it is open with 0 left. For level 0 and standing 0 the opening day is 360 plus
        // the offset.
        world.SetDay(c.start + offset - 1);
        EXPECT_FALSE(IsForceCommandOpen(W::kWei, kCampaignCommandKind, &left));
        EXPECT_EQ(left, 1);
        world.SetDay(c.start + offset);
        EXPECT_TRUE(IsForceCommandOpen(W::kWei, kCampaignCommandKind, &left));
        EXPECT_EQ(left, 0);
    }
    // Null is accepted where the caller does not want the days left. A force without a ruler is
    // refused even for this kind, which has no start day.
    EXPECT_TRUE(IsForceCommandOpen(W::kWei, 3, nullptr)) << "another kind is always open";
    EXPECT_FALSE(IsForceCommandOpen(40, 3, nullptr)) << "no ruler";
}

TEST_F(ForceAiCampaignTest, SeveralTargetsAreAttackedInOneCallEachByItsOwnSources) {
    Run(&CForceAi::PlanCampaign);
    // The order is that of the armies, not of the ids: city 4 comes before city 3.
    EXPECT_EQ(LaunchedTargets(), (std::vector<int>{W::kLuoyang, W::kXinye}));
}

TEST_F(ForceAiCampaignTest, NothingOnAnOffDayOrBeforeTheStartDay) {
    // 405 / 3 = 135 is odd, so force 0 rests although the start day has passed.
    world.SetDay(kCampaignDay + 3);
    Run(&CForceAi::PlanCampaign);
    EXPECT_TRUE(LaunchedTargets().empty()) << "an off day";
    // 30 / 3 = 10 is even, so this is a campaign day and the start day, at least 90 at level 2, is
    // what holds the force back.
    world.SetDay(30);
    Run(&CForceAi::PlanCampaign);
    EXPECT_TRUE(LaunchedTargets().empty()) << "before the start day";
    SetAiSwitchBit(kCampaignSwitchBit, true);
    // Back on a day when both day gates are open, so that the switch alone explains the empty
    // result.
    world.SetDay(kCampaignDay);
    Run(&CForceAi::PlanCampaign);
    EXPECT_TRUE(LaunchedTargets().empty()) << "switched off";
    // The switch is not part of the fixture's world object, so it is turned off here by hand to
    // keep it from reaching later tests.
    SetAiSwitchBit(kCampaignSwitchBit, false);
}

// A reinforcement request about the city held by one of the force's officers ends the call,
// unless the city has no owner.
TEST_F(ForceAiCampaignTest, AnUnownedTargetSkipsTheTestsOfAnOwnedOne) {
    // With Xinye spared by the alliance, the unowned Luoyang is the one target left, and its army
    // shows that the letter was passed over.
    SpareXinye();
    CNinmujou& letter = world.GiveLetter(20, 33, {W::kDian});
    // In a request letter word 2 names the city to be attacked; word 1 carries the favour offered.
    letter.targetWord[2] = W::kLuoyang;
    Run(&CForceAi::PlanCampaign);
    EXPECT_EQ(LaunchedTargets(), (std::vector<int>{W::kLuoyang}));
}

// Shu's weak Luoyang beside Xuchang and Chenliu, its strong Xinye; Shu's garrisons count whole
// while the player rules it.
void GiveLuoyangToShu(TestWorld& world) {
    world.SetPlayer(W::kLiu);
    world.AddCorps(5, W::kShu);
    world.AddCity(W::kLuoyang, 5);
    LinkCities(world.City(W::kXuchang), world.City(W::kLuoyang));
    LinkCities(world.City(W::kChenliu), world.City(W::kLuoyang));
    // 100000 is more than the 60000 troops of Wei's three cities together, so Xinye stays out of
    // reach while Luoyang, with 100, is an easy target.
    world.City(W::kXinye).heiJinkou = 100000;
    world.City(W::kLuoyang).heiJinkou = 100;
}

TEST_F(ForceAiCampaignTest, AWeakOwnedTargetIsAttacked) {
    GiveLuoyangToShu(world);
    Run(&CForceAi::PlanCampaign);
    EXPECT_EQ(LaunchedTargets(), (std::vector<int>{W::kLuoyang}));
}

TEST_F(ForceAiCampaignTest, ARequestLetterAboutAnOwnedTargetEndsTheCall) {
    GiveLuoyangToShu(world);
    // The letter is the only change from the test before, so it alone accounts for the missing
    // attack on Luoyang.
    CNinmujou& letter = world.GiveLetter(20, 33, {W::kDian});
    letter.targetWord[2] = W::kLuoyang;
    Run(&CForceAi::PlanCampaign);
    EXPECT_TRUE(LaunchedTargets().empty());
}

TEST_F(ForceAiCampaignTest, AnOwnedTargetTooStrongIsLeftAlone) {
    world.SetPlayer(W::kLiu);
    world.City(W::kXinye).heiJinkou = 100000;
    Run(&CForceAi::PlanCampaign);
    // Being too strong removes only that target: the army against the unowned Luoyang still forms.
    EXPECT_EQ(LaunchedTargets(), (std::vector<int>{W::kLuoyang}));
}

TEST_F(ForceAiCampaignTest, OneSourceShortOfFoodStopsEveryCampaign) {
    world.City(W::kPuyang).heiJinkou = 0;  // two sources: Xuchang and Chenliu
    // 20000 troops make (20000 + 89) / 90 = 223 units, rounded up from 222.2, at 150 food each:
    // 33450 in all. The city gets 33449, one short.
    world.City(W::kChenliu).hyourou = 150 * ((20000 + 89) / 90) - 1;
    Run(&CForceAi::PlanCampaign);
    EXPECT_TRUE(LaunchedTargets().empty()) << "Xinye, which Puyang alone could not reach, is not tried either";
    std::vector<CCity*> both = {&world.City(W::kXuchang), &world.City(W::kChenliu)};
    // Each source must feed its own troops: Xuchang's 200000 do not make up for the one unit that
    // Chenliu lacks.
    EXPECT_FALSE(HaveCampaignProvisions(both));
    world.City(W::kChenliu).hyourou = 200000;
    EXPECT_TRUE(HaveCampaignProvisions(both));
}

// The player's force (Shu) is attacked at Xinye at the level, with the grace day before.
class CampaignGraceTest : public ForceAiCampaignTest, public ::testing::WithParamInterface<std::tuple<int, int, bool, int>> {};

TEST_P(CampaignGraceTest, AnAttackOnThePlayersForceGivesItGraceBelowTheTopLevel) {
    const auto [level, before, attacked, after] = GetParam();
    world.SetPlayer(W::kLiu);
    world.City(W::kXinye).heiJinkou = 100;
    world.Game().state.option[0] = static_cast<std::uint8_t>(level);
    SetPlayerGraceDay(before);
    Run(&CForceAi::PlanCampaign);
    const std::vector<int> targets = LaunchedTargets();
    // Only armies against Xinye are counted, because Luoyang has no owner and may be attacked in
    // the same run without touching the player's grace.
    EXPECT_EQ(std::count(targets.begin(), targets.end(), W::kXinye) > 0, attacked);
    const int draw = SeededRandom(30, 1, 0, 0, 0, 0, 0);
    // At level 1 the new day is 402 + 180 = 582 plus the draw. In the other cases the day set
    // before the run must be unchanged.
    EXPECT_EQ(GetPlayerGraceDay(), after < 0 ? kCampaignDay + 180 + draw : after);
}

INSTANTIATE_TEST_SUITE_P(Levels, CampaignGraceTest,
                         ::testing::Values(std::make_tuple(1, 0, true, -1),  // 180 days and the draw ahead
                                           std::make_tuple(2, 0, true, 0),   // none at the top level
                                           std::make_tuple(1, kCampaignDay + 1, false, kCampaignDay + 1)));

TEST_F(ForceAiCampaignTest, TheGraceDayLiesFurtherAtTheLowestLevel) {
    const int draw = SeededRandom(30, 1, 0, 0, 0, 0, 0);
    EXPECT_EQ(NextPlayerGraceDay(100, 0), 100 + 360 + draw);
    EXPECT_EQ(NextPlayerGraceDay(100, 1), 100 + 180 + draw);
    // 65500 + 180 is 65680 even before the draw, so the result is held at 65535 and does not wrap
    // round to an early day, which would end the grace at once.
    EXPECT_EQ(NextPlayerGraceDay(65500, 1), 65535) << "stored within 16 bits";
}

TEST_F(ForceAiCampaignTest, TheStrengthAskedForFollowsStandingGarrisonsAndObjectives) {
    CForce& wei = world.Force(W::kWei);
    CCity& xinye = world.City(W::kXinye);
    std::vector<CCity*> sources = {&world.City(W::kXuchang)};
    SCampaignLists lists;
    // Two forces: both stand at 3.
    EXPECT_EQ(GetCampaignStrengthPercent(wei, xinye, lists, sources), 130);
    EXPECT_EQ(GetCampaignStrengthPercent(wei, world.City(W::kLuoyang), lists, sources), 100) << "no owner: no standing";
    lists.lists[4] = {W::kXinye};
    EXPECT_EQ(GetCampaignStrengthPercent(wei, xinye, lists, sources), 110) << "an objective";
    // The full garrison is the troops present plus the pool: 20000 of 22300 is 89.7 percent. The
    // shortfall takes away the reduction that the objective gave.
    world.City(W::kXuchang).troopPool[0] = 2300;  // 20000 of 22300 is below 90 %
    EXPECT_EQ(GetCampaignStrengthPercent(wei, xinye, lists, sources), 130) << "a source below its full garrison";
    // Support brings the figure down to 60 even though the source is still below its full
    // garrison.
    lists.supported = {W::kXinye};
    EXPECT_EQ(GetCampaignStrengthPercent(wei, xinye, lists, sources), 60) << "a supported attack";
    // The supported list is emptied first, so that the next 60 can come only from the algorithm's
    // parameter.
    lists.supported.clear();
    SetForceAlgoType(wei, 1);
    world.Game().algoTypes[1].valueA = 2;
    EXPECT_EQ(GetCampaignStrengthPercent(wei, xinye, lists, sources), 60) << "algorithm parameter A 2";
}

TEST_F(ForceAiCampaignTest, TheSortiesAreGroupedByTheLeadersRank) {
    // kCao rules, kXun holds the force's slot 0; kXiahou leads a corps, kCaoRen governs.
    constexpr int kSlot1 = 50;
    constexpr int kSlot2 = 51;
    world.AddServing(kSlot1, W::kWeiMain, W::kXuchang);
    world.AddServing(kSlot2, W::kWeiMain, W::kXuchang);
    world.MakeForceJuushin(W::kWei, 1, kSlot1);
    world.MakeForceJuushin(W::kWei, 2, kSlot2);
    world.MakeForceJuushin(W::kWei, 0, W::kXun);
    // All six cities belong to the ruler's own corps, so the grouping has to come from the officer
    // assigned to each city. City 13 counts as a corps leader's because Xiahou is assigned to it.
    for (int c = 10; c < 16; ++c) world.AddCity(c, W::kWeiMain);
    std::vector<CCity*> sources;
    for (int c = 10; c < 16; ++c) sources.push_back(&world.City(c));
    // Maps each source city to its officer. The ranks do not follow the city ids, so groups built
    // in plain id order would fail.
    const std::map<int, int> officers = {{10, W::kCaoRen}, {11, kSlot1}, {12, kSlot2},
                                         {13, W::kXiahou}, {14, W::kXun}, {15, W::kCao}};
    const auto groups = GroupCampaignSources(sources, officers);
    auto ids = [](const std::vector<CCity*>& g) {
        std::vector<int> out;
        for (const CCity* c : g) out.push_back(c->id);
        return out;
    };
    EXPECT_EQ(ids(groups[0]), (std::vector<int>{15}));
    EXPECT_EQ(ids(groups[1]), (std::vector<int>{14}));
    EXPECT_EQ(ids(groups[2]), (std::vector<int>{12}));
    EXPECT_EQ(ids(groups[3]), (std::vector<int>{13}));
    EXPECT_EQ(ids(groups[4]), (std::vector<int>{10}));
    // City 11, under the key retainer of slot 1, sends nothing.
}

TEST_F(ForceAiCampaignTest, TargetsComeInTheOrderOfTheirLists) {
    auto target = [](int id, std::initializer_list<int> lists, int neighbours, double days) {
        SCampaignTarget t;
        t.id = id;
        for (const int l : lists) t.listed[static_cast<std::size_t>(l)] = true;
        t.ownNeighbours = neighbours;
        t.meanDays = days;
        return t;
    };
    struct Case {
        const char* name;
        SCampaignTarget first;
        SCampaignTarget second;
    };
    // In each pair the second target is as good or better on the later keys, so only the key named
    // can put the first one ahead. In the days case, cutting 2.4 and 2.6 to whole days would tie
    // them at 2 and let id 1 win.
    const Case cases[] = {
        {"the requested city first", target(9, {0}, 0, 50), target(1, {1, 2, 3, 4, 5, 6}, 7, 1)},
        {"the coalition before the objectives", target(9, {1}, 0, 50), target(1, {2, 3, 4, 5, 6}, 7, 1)},
        {"a city objective before a corps one", target(9, {2}, 0, 50), target(1, {3}, 7, 1)},
        {"the last list before none", target(9, {6}, 0, 50), target(1, {}, 7, 1)},
        {"more own neighbours", target(9, {}, 3, 50), target(1, {}, 2, 1)},
        {"fewer mean days", target(9, {}, 3, 2.4), target(1, {}, 3, 2.6)},
        {"the lower id", target(1, {}, 3, 2.5), target(9, {}, 3, 2.5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(CForceAi::CompareCampaignTargets(c.first, c.second));
        // The reversed call must be false for every pair, since the sort needs one definite order.
        EXPECT_FALSE(CForceAi::CompareCampaignTargets(c.second, c.first));
    }
}

TEST_F(ForceAiCampaignTest, ASourceWithoutARoadTakesNoPartInTheMeanDays) {
    CCity& target = world.City(W::kLuoyang);
    std::vector<CCity*> sources{&world.City(W::kXuchang), &world.City(W::kChenliu)};
    const double reachable = GetMeanSourceRouteDays(target, sources);
    ASSERT_GT(reachable, 0);
    // The road map has nodes 0 to 4 only. The record is not set up by the fixture, so its id is
    // filled in by hand.
    CCity& roadless = world.Game().cities[5];  // no node of the road map
    roadless.id = 5;
    sources.push_back(&roadless);
    // The roadless city must be left out of the divisor as well: counted as 0 days among three
    // sources, it would cut the mean to two thirds.
    EXPECT_EQ(GetMeanSourceRouteDays(target, sources), reachable) << "its 0 days would bring the city nearer";
    // With sources but no road the mean is a huge value, which sorts the target behind reachable
    // ones, while an empty source list gives plain 0.
    EXPECT_GT(GetMeanSourceRouteDays(target, {&roadless}), 1e6) << "a city no source reaches comes last";
    EXPECT_EQ(GetMeanSourceRouteDays(target, {}), 0);
}

TEST_F(ForceAiCampaignTest, TheListsNameTheRequestTheCoalitionAndTheObjectives) {
    CForce& wei = world.Force(W::kWei);
    SetYouseiPartner(wei, W::kShu);
    SetYouseiFirstTarget(wei, W::kLuoyang);
    world.City(W::kChenliu).policyKind = 1;
    // Kind 1 names cities directly. The entries of -1 are empty, and 70 is dropped because it is
    // not a city id below 60.
    world.City(W::kChenliu).policyTarget = {W::kXinye, -1, 70, -1, -1};
    // Kind 4 names a force, so Shu's id is turned into the cities it holds, here Xinye alone.
    world.Corps(W::kWeiEast).policyKind = 4;
    world.Corps(W::kWeiEast).policyTarget = {W::kShu, -1, -1, -1, -1};
    wei.policyKind = 1;
    wei.policyTarget = {W::kLuoyang, W::kXinye, -1, -1, -1};
    std::vector<CCity*> cities = {&world.City(W::kXuchang), &world.City(W::kChenliu), &world.City(W::kPuyang)};
    std::vector<CGundan*> corps = {&world.Corps(W::kWeiMain), &world.Corps(W::kWeiEast)};
    SCampaignLists lists = BuildCampaignLists(wei, cities, corps);
    EXPECT_EQ(lists.requested, W::kLuoyang);
    EXPECT_EQ(lists.lists[1], (std::vector<int>{W::kXinye})) << "city objectives, ids below 60 only";
    EXPECT_TRUE(lists.lists[2].empty());
    EXPECT_EQ(lists.lists[3], (std::vector<int>{W::kXinye})) << "the cities of the force named";
    EXPECT_EQ(lists.lists[4], (std::vector<int>{W::kLuoyang, W::kXinye}));
    EXPECT_TRUE(lists.lists[kCampaignCoalitionList].empty());
    // Partner and first target are still set, so this mark alone makes the request disappear from
    // the lists.
    wei.miscCodeF = 1;
    EXPECT_EQ(BuildCampaignLists(wei, cities, corps).requested, -1) << "the request was answered";
}

}  // namespace
}  // namespace zorel::test
