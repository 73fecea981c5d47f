/*
 * Tests the candidates behind the alliance, truce and goodwill proposals. A test sets the player's
 * officer, fills a candidate with actor, envoy, target and lists, calls a refresh, and reads mode,
 * step, ids and lists back from the same object. The player has to be set first, because the mode
 * depends on who he is as well as on actor and envoy. Alliance and truce share one type with a
 * refresh method each, while goodwill has its own type. Further tests cover the envoys' order, the
 * mission days with and without roads, the limit on favours, and copying.
 */
#include "command/diplomacy_candidates.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "data/bushou.h"
#include "data/city.h"
#include "data/force.h"
#include "rules/bushou_getters.h"
#include "rules/diplomacy_missions.h"
#include "rules/record_ids.h"
#include "stage/routes/map_routes.h"
#include "tests/support/road_graph_fixture.h"
#include "tests/rules/test_world.h"

namespace zorel::test {
namespace diplomacy_candidates_test {

using W = World;
constexpr int kNone = -1;

class DiplomacyCandidateTest : public RulesWorldTest {
protected:
    // A proposal to Shu by the actor with the envoy, refreshed.
    template <class Candidate>
    static Candidate Proposal(int actor, int envoy, void (Candidate::*refresh)()) {
        // The ids must be in place before the refresh runs, since it works out mode, superior and
        // target ruler from them. The refresh is passed as a member pointer so that one helper
        // serves all three commands.
        Candidate c;
        c.actorId = actor;
        c.envoyId = envoy;
        c.targetForceId = W::kShu;
        (c.*refresh)();
        return c;
    }
    // Keeps the order of the list, so a comparison with the result checks the sorting as well as
    // the members.
    std::vector<int> EnvoyIds(const CCmdGaikouParam& c) {
        std::vector<int> ids;
        for (const CBushou* b : c.envoyList) ids.push_back(ReadBushouId(b->id));
        return ids;
    }
};

// The rows vary actor, envoy and player, and all three commands must agree on the mode. When Cao
// is both actor and player, the envoy alone decides: none gives 8, Cao himself 7, another officer
// 6. When Li acts, the player decides: his ruler Cao gives 1, Li himself 3, the outsider Guan 2.
TEST_F(DiplomacyCandidateTest, DecisionModesOverActorSuperiorEnvoyAndPlayer) {
    struct Case {
        const char* what;
        int actor, envoy, player, mode;
    };
    const Case cases[] = {
        {"the ruler acts and the player is his first key retainer at home", W::kCao, W::kDian, W::kXun, 0},
        {"another acts and the player is the envoy", W::kCao, W::kDian, W::kDian, 4},
        {"an officer proposes to the player as his ruler", W::kLi, W::kXiahou, W::kCao, 1},
        {"the player without a head post chooses and proposes", W::kLi, W::kBian, W::kLi, 3},
        {"neither the officer nor his ruler is the player", W::kLi, W::kBian, W::kGuan, 2},
        {"the player heads and has no envoy yet", W::kCao, kNone, W::kCao, 8},
        {"the player heads and goes himself", W::kCao, W::kCao, W::kCao, 7},
        {"a corps leader acts under the player as ruler", W::kXiahou, W::kDian, W::kCao, 7},
        {"the player heads and sends another", W::kCao, W::kXun, W::kCao, 6},
        {"a head outside the player's force sends an envoy", W::kXiahou, W::kDian, W::kGuan, 5},
    };
    for (const Case& c : cases) {
        world.SetPlayer(c.player);
        const auto alliance = Proposal<CCmdGaikouParam>(c.actor, c.envoy, &CCmdGaikouParam::RefreshDoumei);
        EXPECT_EQ(alliance.mode, c.mode) << c.what;
        // Cao is the superior in every row, also where he is the actor himself.
        EXPECT_EQ(alliance.superiorId, W::kCao) << c.what;
        EXPECT_EQ(alliance.targetRulerId, W::kLiu) << c.what;
        // A proposal by the player's own officer starts at step 0. Otherwise the alliance starts
        // at step 3 and the goodwill, checked below, at step 2.
        EXPECT_EQ(alliance.step, c.actor == c.player ? 0 : 3) << c.what;
        const auto truce = Proposal<CCmdGaikouParam>(c.actor, c.envoy, &CCmdGaikouParam::RefreshTeisen);
        EXPECT_EQ(truce.mode, c.mode) << c.what;
        const auto goodwill = Proposal<CCmdShinzenParam>(c.actor, c.envoy, &CCmdShinzenParam::RefreshShinzen);
        EXPECT_EQ(goodwill.mode, c.mode) << c.what;
        EXPECT_EQ(goodwill.step, c.actor == c.player ? 0 : 2) << c.what;
    }
}

// An approving mode rules on a proposal already made, so its lists shrink to the envoy, force and
// city proposed. A choosing mode leaves the lists as they were filled, for the player to pick
// from.
TEST_F(DiplomacyCandidateTest, ApprovingModesNarrowTheListsChoosingModesKeepThem) {
    struct Case {
        int actor, envoy, player, mode;
    };
    for (const Case c : {Case{W::kLi, W::kXiahou, W::kCao, 1}, Case{W::kCao, W::kDian, W::kDian, 4},
                         Case{W::kCao, W::kXun, W::kCao, 6}, Case{W::kLi, W::kBian, W::kLi, 3}}) {
        world.SetPlayer(c.player);
        CCmdShinzenParam goodwill;
        goodwill.actorId = c.actor;
        goodwill.envoyId = c.envoy;
        goodwill.targetForceId = W::kShu;
        // None of these three is the envoy of any row, and Xuchang is not the city expected later.
        // A list that ends with the right single entry must therefore have been rebuilt, not just
        // filtered.
        for (int id : {W::kPi, W::kQing, W::kRui}) goodwill.envoyList.push_back(Rec(id));
        goodwill.forceList.push_back(&world.Force(W::kWei));
        goodwill.forceList.push_back(&world.Force(W::kShu));
        goodwill.cityList.push_back(&world.City(W::kXuchang));
        goodwill.RefreshShinzen();
        ASSERT_EQ(goodwill.mode, c.mode);
        if (IsDiplomacyApprovingMode(c.mode)) {
            // The size is asserted, not just expected, because the next line reads the first entry
            // and an empty list would make that read invalid.
            ASSERT_EQ(goodwill.envoyList.size(), 1u) << c.mode;
            EXPECT_EQ(goodwill.envoyList[0], Rec(c.envoy));
            ASSERT_EQ(goodwill.forceList.size(), 1u);
            EXPECT_EQ(goodwill.forceList[0], &world.Force(W::kShu));
            ASSERT_EQ(goodwill.cityList.size(), 1u);
            EXPECT_EQ(goodwill.cityList[0], &world.City(W::kXinye));
            EXPECT_EQ(goodwill.forceCount, 1);
            EXPECT_EQ(goodwill.cityCount, 1);
        } else {
            EXPECT_EQ(goodwill.envoyList.size(), 3u) << c.mode;
            // The counts follow the lists: two forces and one city were put in, and two and one
            // are reported.
            EXPECT_EQ(goodwill.forceCount, 2) << c.mode;
            EXPECT_EQ(goodwill.cityCount, 1) << c.mode;
        }
    }
}

// Bian is both player and actor and names no envoy. The refresh enters him as the envoy, marks the
// choice as fixed, and replaces the two officers offered with him alone.
TEST_F(DiplomacyCandidateTest, APlainPlayerOfficerInAChoosingModeGoesHimself) {
    world.SetPlayer(W::kBian);
    CCmdGaikouParam alliance;
    alliance.actorId = W::kBian;
    for (int id : {W::kPi, W::kQing}) alliance.envoyList.push_back(Rec(id));
    alliance.RefreshDoumei();
    ASSERT_TRUE(IsDiplomacyChoosingMode(alliance.mode)) << alliance.mode;
    EXPECT_EQ(alliance.envoyFixed, 1);
    EXPECT_EQ(alliance.envoyId, W::kBian);
    EXPECT_EQ(EnvoyIds(alliance), std::vector<int>{W::kBian});
}

// The player is Guan, so Cao's candidate is not the player's. The first pass lacks only the envoy,
// the second has an envoy but a target of 60; either gap alone is enough for the reset.
TEST_F(DiplomacyCandidateTest, AComputerCandidateWithoutEnvoyOrTargetIsReset) {
    world.SetPlayer(W::kGuan);
    for (int envoy : {kNone, W::kXun}) {
        CCmdGaikouParam alliance;
        alliance.actorId = W::kCao;
        alliance.envoyId = envoy;
        alliance.targetForceId = envoy == kNone ? W::kShu : 60;
        // The favours and the force list start out filled, so that the reset has something to
        // clear and can be seen.
        alliance.ongiUsed = 3;
        alliance.forceList.push_back(&world.Force(W::kShu));
        alliance.RefreshDoumei();
        EXPECT_EQ(alliance.actorId, -1) << envoy;
        EXPECT_EQ(alliance.mode, -1);
        EXPECT_EQ(alliance.ongiUsed, 0u);
        EXPECT_TRUE(alliance.forceList.empty());
    }
}

// Higher ability[2] comes first. Pi and Rui both have 60 and stay in the order they were added, so
// 60, 80, 60, 90 becomes Bian, Qing, Pi, Rui.
TEST_F(DiplomacyCandidateTest, EnvoysGoByAbilityTwoThenKeepTheirOrder) {
    const int abilities[] = {60, 80, 60, 90};
    const int ids[] = {W::kPi, W::kQing, W::kRui, W::kBian};
    CCmdGaikouParam alliance;
    for (int i = 0; i < 4; ++i) {
        Rec(ids[i])->ability[2] = static_cast<std::uint8_t>(abilities[i]);
        alliance.envoyList.push_back(Rec(ids[i]));
    }
    alliance.SortEnvoys();
    const std::vector<int> sorted{W::kBian, W::kQing, W::kPi, W::kRui};
    EXPECT_EQ(EnvoyIds(alliance), sorted);
    // Sorting a sorted list must change nothing; a sort that swapped equal envoys would show here.
    alliance.SortEnvoys();
    EXPECT_EQ(EnvoyIds(alliance), sorted);
}

// No road graph is loaded, so the route length is 0 and only the fixed part of the days remains:
// 30 for alliance and truce, 60 for goodwill.
TEST_F(DiplomacyCandidateTest, MissionDaysWithoutARouteAre30And60) {
    world.SetPlayer(W::kCao);
    CCmdGaikouParam alliance;
    alliance.actorId = W::kCao;
    SetDiplomacyTarget(alliance, W::kShu);
    EXPECT_EQ(alliance.GetEnvoyRouteLength(-1), 0);
    EXPECT_EQ(alliance.GetDoumeiDays(-1), 30);
    EXPECT_EQ(alliance.GetTeisenDays(-1), 30);
    // An envoy adds the extra days of each command's own mission.
    alliance.ongiUsed = 2;
    // The first argument tells the commands apart, 32 for the alliance and 34 for the truce. The 2
    // is the number of favours set above, which goes into the estimate.
    EXPECT_EQ(alliance.GetDoumeiDays(W::kXun), 30 + EstimateGaikouMissionDays(32, W::kXun, W::kShu, 2, -1, -1));
    EXPECT_EQ(alliance.GetTeisenDays(W::kXun), 30 + EstimateGaikouMissionDays(34, W::kXun, W::kShu, 2, -1, -1));
    // With a target of 60 and no ruler the envoy's extra days fall away, and the 30 remain
    // although Xun is still named.
    alliance.targetForceId = 60;
    alliance.targetRulerId = -1;
    EXPECT_EQ(alliance.GetDoumeiDays(W::kXun), 30);

    CCmdShinzenParam goodwill;
    goodwill.actorId = W::kCao;
    SetDiplomacyTarget(goodwill, W::kShu);
    // For goodwill the envoy adds no days of his own; Xun and no envoy both give 60.
    EXPECT_EQ(goodwill.GetShinzenDays(W::kXun), 60);
    EXPECT_EQ(goodwill.GetShinzenDays(-1), 60);
    EXPECT_EQ(goodwill.GetEnvoyRouteLength(W::kXun), 0);
}

// While the target ruler marches in an army, the alliance's road ends at the army's place and the
// goodwill's at his home city.
TEST_F(DiplomacyCandidateTest, TheGoodwillRoadEndsAtTheMarchingRulersHomeTheAlliancesAtHisArmy) {
    world.SetPlayer(W::kCao);
    // A failed assertion leaves the test at once, but this destructor still runs. Without it the
    // loaded roads would stay for later tests, which count on a route length of 0.
    struct Roads {
        ~Roads() { ClearRoadGraph(); }
    } roads;
    // The roads join all five targets into one tree: 0, 1 and 2 in a row, 3 hanging on 0 and 4 on
    // 1. There is thus just one way between two cities, and its length is unambiguous.
    ASSERT_TRUE(LoadRoadGraph(
        "target 0 0 0\ntarget 1 4800 0\ntarget 2 9600 0\ntarget 3 0 9600\ntarget 4 4800 4800\n"
        "point a 2400 0\npoint b 7200 0\npoint c 0 4800\npoint d 4800 2400\n"
        "road 0 a 1\nroad 1 b 2\nroad 0 c 3\nroad 1 d 4\n"));
    const int from = GetBushouCurrentCityIdById(W::kDian);
    const int home = world.Officer(W::kLiu).GetCityId();
    const int road = GetRouteLengthBetweenNodes(from, home, INT_MAX);
    ASSERT_GT(road, 0) << "Dian's city and Liu's home are joined by road";
    CCmdGaikouParam alliance;
    alliance.actorId = W::kCao;
    SetDiplomacyTarget(alliance, W::kShu);
    CCmdShinzenParam goodwill;
    goodwill.actorId = W::kCao;
    SetDiplomacyTarget(goodwill, W::kShu);
    // Measured before the army sets out, this shows that the difference found later comes from the
    // march alone.
    EXPECT_EQ(alliance.GetEnvoyRouteLength(W::kDian), road) << "at home both roads end there";
    EXPECT_EQ(goodwill.GetEnvoyRouteLength(W::kDian), road);

    world.AddArmy(41, W::kLiu);
    ASSERT_NE(world.LaunchArmy(41, 5000, 7000), nullptr);
    const int camp = GetBushouLocationCityIdById(W::kLiu, false);
    const int toCamp = GetRouteLengthBetweenNodes(from, camp, INT_MAX);
    // Both conditions are needed for the test to mean anything. If the army's place were the home
    // city, or lay equally far away, the two commands would give the same length whichever end
    // they used.
    ASSERT_NE(camp, home);
    ASSERT_NE(toCamp, road) << "the army's place lies at another distance";
    EXPECT_EQ(alliance.GetEnvoyRouteLength(W::kDian), toCamp) << "the alliance goes to his army's place";
    EXPECT_EQ(goodwill.GetEnvoyRouteLength(W::kDian), road) << "the goodwill goes to his home city";
    // The road counts twice, on top of the 60 days that apply without any road.
    EXPECT_EQ(goodwill.GetShinzenDays(W::kDian), 2 * road + 60);
}

// The limit is the stock, but at most 10. Favours above it are set to 0, not cut down to it: with
// a stock of 12, 10 favours stay and 11 become 0.
TEST_F(DiplomacyCandidateTest, SetTargetForceHoldsTheFavoursToTheStock) {
    struct Case {
        const char* what;
        int actor, envoy, force, stock;
        unsigned ongi, ongiAfter;
        int rulerAfter;
    };
    const Case cases[] = {
        {"favours equal to the stock stay", W::kXun, kNone, W::kShu, 4, 4, 4, W::kLiu},
        {"favours above the stock become 0", W::kXun, kNone, W::kShu, 4, 5, 0, W::kLiu},
        {"a stock above 10 counts as 10", W::kXun, kNone, W::kShu, 12, 10, 10, W::kLiu},
        {"favours above 10 never fit", W::kXun, kNone, W::kShu, 12, 11, 0, W::kLiu},
        {"the envoy's force without an actor", kNone, W::kGuan, W::kWei, 2, 3, 0, W::kCao},
        {"a force of 60 clears favours and ruler", W::kXun, kNone, 60, 10, 5, 0, -1},
        {"no force clears them too", W::kXun, kNone, kNone, 10, 5, 0, -1},
        {"without actor or envoy nothing but the force changes", kNone, kNone, W::kShu, 0, 5, 5, 99},
    };
    for (const Case& c : cases) {
        // The stock is set in both directions because the side that asks changes: Xun's rows go
        // from Wei to Shu, while Guan's row goes from Shu to Wei.
        world.SetFavourStock(W::kWei, W::kShu, c.stock);
        world.SetFavourStock(W::kShu, W::kWei, c.stock);
        CCmdGaikouParam alliance;
        alliance.actorId = c.actor;
        alliance.envoyId = c.envoy;
        alliance.ongiUsed = c.ongi;
        // 99 is a mark that no lookup here gives. It survives only in the last row, where neither
        // actor nor envoy tells whose stock to use, so ruler and favours are left alone.
        alliance.targetRulerId = 99;
        alliance.SetTargetForce(c.force);
        EXPECT_EQ(alliance.targetForceId, c.force) << c.what;
        EXPECT_EQ(alliance.ongiUsed, c.ongiAfter) << c.what;
        EXPECT_EQ(alliance.targetRulerId, c.rulerAfter) << c.what;
    }
}

TEST_F(DiplomacyCandidateTest, CopyKeepsTheDialogResult) {
    world.SetPlayer(W::kCao);
    CCmdGaikouParam first;
    first.actorId = W::kCao;
    first.envoyId = W::kXun;
    // The actor is set before this call, since the target ruler is only filled in when an actor or
    // envoy is known.
    first.SetTargetForce(W::kShu);
    first.forceList.push_back(&world.Force(W::kShu));
    first.RefreshDoumei();
    first.dialogResult = 1;
    CCmdGaikouParam second;
    second.CopyFrom(first);
    // The source holds 1, yet the copy ends with 0: the answer given in a dialog does not travel
    // with the candidate, while envoy, mode and lists do.
    EXPECT_EQ(second.dialogResult, 0);
    EXPECT_EQ(second.envoyId, W::kXun);
    EXPECT_EQ(second.mode, first.mode);
    EXPECT_EQ(second.forceCount, 1);
    // The copied list points to the same force record; the force itself is not duplicated.
    EXPECT_EQ(second.forceList.front(), &world.Force(W::kShu));
}

}  // namespace diplomacy_candidates_test
}  // namespace zorel::test
