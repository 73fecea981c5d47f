/*
 * Checks how a council's candidate settles its gathering time, its mode, and the corps, city and
 * seat it proposes. Tests fill in an actor and perhaps a corps, a city or participants, call
 * ComputeDays or Refresh, and read back the fields the call has set. The result depends on who the
 * player is and on the world's day, so those are set before the call. Corps, force and city
 * councils have parameter types of their own, and most cases go through the corps one.
 */
#include "command/council_candidates.h"

#include <gtest/gtest.h>

#include "rules/force_members.h"
#include "tests/rules/test_world.h"

namespace zorel::test {
namespace {

using W = World;

class CouncilCandidatesTest : public RulesWorldTest {
protected:
    void SetUp() override {
        RulesWorldTest::SetUp();
        // The corps offered to the ruler are checked against this list, so it must match the
        // world's corps; a test that adds a corps rebuilds it.
        RebuildForceGundanList(&world.Force(W::kWei));
    }
};

TEST_F(CouncilCandidatesTest, TheGatheringTakesTheLongestRoutePlusTen) {
    world.SetPlayer(W::kZhang);
    struct Case {
        std::vector<int> participants;
        std::vector<int> routes;
        int days;
    };
    // Routes of 5 and 12 give 12 + 10 = 22 days. A route of -1 beats 12 and counts as 360, hence
    // 370. When the longest route is 0 no ten is added, unless the player's officer takes part:
    // Zhang at 0 gives 10, Xun at 0 gives 0.
    const Case cases[] = {
        {{W::kXun, W::kXiahou, W::kDian}, {5, 12, -1}, 370},
        {{W::kXun, W::kXiahou}, {5, 12}, 22},
        {{W::kXun, W::kXiahou}, {3, 25}, 35},
        {{W::kZhang}, {0}, 10},
        {{W::kZhang}, {3}, 13},
        {{W::kXun}, {0}, 0},
        {{W::kXun}, {1}, 11},
        {{}, {}, 0},
    };
    for (const Case& c : cases) {
        CCmdHyoujouGundanParam param;
        param.actorId = W::kCao;
        for (std::size_t i = 0; i < c.participants.size(); ++i) {
            param.participants.push_back(Rec(c.participants[i]));
            // Routes are indexed by officer id, not by place in the participant list.
            param.routeDays[static_cast<std::size_t>(c.participants[i])] = c.routes[i];
        }
        param.ComputeDays();
        EXPECT_EQ(param.days, c.days) << c.participants.size();
    }
    // No participants are listed, so the 370 can come only from the caller's own route.
    CCmdHyoujouSeiryokuParam own;
    own.actorId = W::kZhang;
    own.routeDays[W::kZhang] = -1;
    own.ComputeDays();
    EXPECT_EQ(own.days, 370) << "the player's own route counts when he calls it";
}

TEST_F(CouncilCandidatesTest, TheModeTellsTheDriverHowToProceed) {
    world.SetPlayer(W::kXiahou);
    struct Case {
        int actor, corps;
        std::vector<int> participants;
        int mode;
    };
    // The actor is not the player in these rows. The player among the participants gives
    // kPlayerSummoned, others alone kComputer, an empty list kNobody; corps 120 or actor 1300
    // resets the candidate.
    const Case cases[] = {
        {W::kCao, W::kWeiEast, {W::kXun, W::kXiahou}, hyoujou_mode::kPlayerSummoned},
        {W::kCao, W::kWeiEast, {W::kXun}, hyoujou_mode::kComputer},
        {W::kCao, W::kWeiEast, {}, hyoujou_mode::kNobody},
        {W::kCao, 120, {W::kXun}, hyoujou_mode::kReset},
        {1300, W::kWeiEast, {W::kXun}, hyoujou_mode::kReset},
    };
    for (const Case& c : cases) {
        CCmdHyoujouGundanParam param;
        param.actorId = c.actor;
        param.gundanId = c.corps;
        for (int id : c.participants) param.participants.push_back(Rec(id));
        param.Refresh();
        EXPECT_EQ(param.mode, c.mode) << c.actor << " " << c.corps << " " << c.participants.size();
        if (c.mode == hyoujou_mode::kReset) {
            EXPECT_EQ(param.gundanId, -1);
            EXPECT_TRUE(param.participants.empty());
            continue;
        }
        EXPECT_EQ(param.cityId, W::kPuyang) << "the corps leader's present city";
        EXPECT_EQ(param.seatValid, 1);
        EXPECT_EQ(param.eligible.size(), c.participants.size());
    }
    world.SetPlayer(W::kCao);
    // No corps is named here: with a single one left to offer, Refresh picks it and its city
    // itself.
    CCmdHyoujouGundanParam mine;
    mine.actorId = W::kCao;
    mine.Refresh();
    EXPECT_EQ(mine.mode, hyoujou_mode::kPlayerOrders);
    ASSERT_EQ(mine.gundanList.size(), 1u) << "the ruler's own corps is left out";
    EXPECT_EQ(mine.gundanId, W::kWeiEast);
    EXPECT_EQ(mine.cityId, W::kPuyang);
    EXPECT_EQ(mine.seatValid, 1);

    CCmdHyoujouSeiryokuParam force;
    force.actorId = W::kLiu;
    force.cityId = 60;
    force.participants = {Rec(W::kGuan)};
    force.Refresh();
    EXPECT_EQ(force.mode, hyoujou_mode::kReset) << "a computer force council needs its seat";
    CCmdHyoujouToshiParam city;
    city.actorId = W::kLiu;
    city.cityId = W::kXinye;
    city.participants = {Rec(W::kGuan)};
    city.Refresh();
    EXPECT_EQ(city.mode, hyoujou_mode::kComputer);
    EXPECT_EQ(city.seatValid, 1);
}

TEST_F(CouncilCandidatesTest, TwoCorpsLeaveTheSeatToBeChosen) {
    world.SetPlayer(W::kCao);
    world.AddCorps(3, W::kWei);
    world.AddCity(5, 3);
    world.AddServing(50, 3, 5);
    world.MakeGundanLeader(3, 50);
    // Comes after corps 3 has its city and leader, so that the list takes it in beside Wei East.
    RebuildForceGundanList(&world.Force(W::kWei));
    CCmdHyoujouGundanParam param;
    param.actorId = W::kCao;
    param.Refresh();
    EXPECT_EQ(param.gundanList.size(), 2u);
    ASSERT_EQ(param.cityList.size(), 2u);
    EXPECT_EQ(param.cityList[1]->id, 5);
    EXPECT_EQ(param.gundanId, -1);
    EXPECT_EQ(param.cityId, -1);
    EXPECT_EQ(param.seatValid, 0);
}

TEST_F(CouncilCandidatesTest, ACorpsNotYetDueIsOfferedOnlyUnderARulerLeader) {
    world.SetPlayer(W::kCao);
    world.SetDay(40);
    // Due on day 41 and today is 40, one day short. Below, a ruler as leader lifts that bar with
    // the due day unchanged, and a due day equal to today passes under Xiahou.
    world.Corps(W::kWeiEast).policyDueDay = 41;
    CCmdHyoujouGundanParam param;
    param.actorId = W::kCao;
    param.Refresh();
    EXPECT_TRUE(param.gundanList.empty());
    world.Corps(W::kWeiEast).leaderId = W::kCao;
    param.Refresh();
    EXPECT_EQ(param.gundanList.size(), 1u);
    world.Corps(W::kWeiEast).leaderId = W::kXiahou;
    world.Corps(W::kWeiEast).policyDueDay = 40;
    param.Refresh();
    EXPECT_EQ(param.gundanList.size(), 1u) << "due today";
}

}  // namespace
}  // namespace zorel::test
