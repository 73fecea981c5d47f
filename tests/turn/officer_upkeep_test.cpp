// The month steps of the officers' own counters: the rank snapshot, the discontent of officers
// held under post 13 and the pledges given to another force.
#include "turn/officer_upkeep.h"

#include <gtest/gtest.h>

#include "data/game.h"
#include "rules/command_state.h"
#include "rules/officer_meetings.h"
#include "tests/rules/test_world.h"
#include "ui/system/message_win.h"

namespace {

using zorel::test::TestWorld;
using zorel::test::World;
using zorel::test::WorldIsConsistent;

// Calls the three monthly steps for officers directly on a freshly built scenario. The discontent
// step depends on the date, so its test sets the day before every call. A pledge instead counts
// down by one with each call of ResolveBushouPledges, whatever the day, and at zero it either
// moves the officer to the main corps of the promised force or lapses. When the officer is the
// player, the outcome hangs on the answer queued with SetQuestionAnswers before the step.
class OfficerUpkeepTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.BuildStandardScenario();
    }

    TestWorld world;
};

TEST_F(OfficerUpkeepTest, TheSnapshotKeepsEveryRankAndNoneForABadOne) {
    world.Officer(World::kLi).rankId = 5;
    // Rank 200 is no valid rank, and the 7 stored next would survive if the snapshot merely
    // skipped such an officer; it must become 255, which stands for none.
    world.Officer(World::kPi).rankId = 200;
    world.Officer(World::kPi).lastRankId = 7;
    SnapshotBushouRanks();
    EXPECT_EQ(world.Officer(World::kLi).lastRankId, 5);
    EXPECT_EQ(world.Officer(World::kPi).lastRankId, 255);
}

TEST_F(OfficerUpkeepTest, PostThirteenLosesGaugeByDistanceEveryOtherMonth) {
    // Officers 50-53 (even and odd) serve Wei under post 13; Cao's compatibility is 0.
    struct Case {
        // The valuation goes into the officer's reputeCode[0] and the distance into his
        // compatibility.
        int valuation;
        int distance;
        int loss;
    };
    // The loss starts as the distance divided by 18 in whole numbers, so 74 gives 4 and 40 gives
    // 2. Valuation 3 takes 1 off and valuation 4 takes 2 off, but at valuation 4 at least 1 is
    // lost.
    const Case cases[] = {
        {4, 0, 1},   // 0 - 2 raised to 1
        {0, 74, 4},  // 74 / 18
        {3, 40, 1},  // 2 - 1
        {2, 0, 0},   // close and not the most valued: nothing
        {4, 74, 2},  // 4 - 2
    };
    // With the ruler at 0, an officer's own compatibility is his distance from the ruler.
    world.Officer(World::kCao).compatibility = 0;
    for (const Case& c : cases) {
        // One even and one odd id get the same values, so that they differ in nothing but the
        // month that reaches them. The gauge is put back to 100 for every case.
        for (int id : {50, 51}) {
            CBushou& o = world.AddServing(id, World::kWeiMain, World::kXuchang);
            o.post = 13;
            o.reputeCode[0] = static_cast<std::uint8_t>(c.valuation);
            o.compatibility = static_cast<std::uint8_t>(c.distance);
            o.gauge = 100;
        }
        world.SetDay(30);  // month 2: the even ids
        ApplyMonthlyDiscontent();
        EXPECT_EQ(world.Officer(50).gauge, 100 - c.loss) << c.valuation << " " << c.distance;
        EXPECT_EQ(world.Officer(51).gauge, 100) << "odd ids wait a month";
        // Day 60 opens month 3, the turn of the odd ids; officer 50 must not lose a second time.
        world.SetDay(60);
        ApplyMonthlyDiscontent();
        EXPECT_EQ(world.Officer(50).gauge, 100 - c.loss);
        EXPECT_EQ(world.Officer(51).gauge, 100 - c.loss);
    }
    // A bond with his ruler keeps him content; so does serving without post 13.
    world.SetBond(50, 0, World::kCao, 10);
    world.Officer(50).gauge = 100;
    // Valuation 4 costs an officer under post 13 a point even at distance 0, so Li's unchanged
    // gauge is due to his not holding that post.
    world.Officer(World::kLi).reputeCode[0] = 4;
    const int liGauge = world.Officer(World::kLi).gauge;
    world.SetDay(90);
    ApplyMonthlyDiscontent();
    EXPECT_EQ(world.Officer(World::kLi).gauge, liGauge);
}

TEST_F(OfficerUpkeepTest, ATwelveMonthPledgeResolvesInItsTwelfthStep) {
    // The acquaintance is cleared in both directions, so that finding it afterwards proves the
    // pledge brought the two together.
    world.Officer(World::kZhang).SetKnowsBushou(World::kCao, false);
    world.Officer(World::kCao).SetKnowsBushou(World::kZhang, false);
    SetBushouPledge(world.Officer(World::kZhang), World::kWei, 12);
    // Eleven steps take the count from 12 to 1, and he must still be in his old corps; the twelfth
    // step moves him.
    for (int step = 1; step < 12; ++step) ResolveBushouPledges();
    EXPECT_EQ(GetBushouPledgeMonths(world.Officer(World::kZhang)), 1);
    EXPECT_EQ(world.Officer(World::kZhang).gundanId, World::kShuMain) << "not yet";
    ResolveBushouPledges();
    EXPECT_TRUE(world.Officer(World::kZhang).KnowsBushou(World::kCao) && world.Officer(World::kCao).KnowsBushou(World::kZhang))
        << "the ruler meets him";
    EXPECT_EQ(GetBushouPledgeForceId(world.Officer(World::kZhang)), -1);
    EXPECT_EQ(GetBushouPledgeMonths(world.Officer(World::kZhang)), 0);
    EXPECT_EQ(world.Officer(World::kZhang).gundanId, World::kWeiMain);
    EXPECT_TRUE(WorldIsConsistent(world.Game()));
}

TEST_F(OfficerUpkeepTest, APledgeToARulerlessOrHisOwnForceRunsOut) {
    // Three pledges come due in one step, each with its own reason to lapse: a force without a
    // ruler, the officer's own force, and a pledge made by a ruler. The months still run down to 0
    // for all of them.
    world.AddForce(5);  // no ruler
    SetBushouPledge(world.Officer(World::kZhang), 5, 1);
    SetBushouPledge(world.Officer(World::kGuan), World::kShu, 1);
    SetBushouPledge(world.Officer(World::kLiu), World::kWei, 1);  // a ruler never goes
    ResolveBushouPledges();
    for (int id : {World::kZhang, World::kGuan, World::kLiu}) EXPECT_EQ(GetBushouPledgeMonths(world.Officer(id)), 0) << id;
    EXPECT_EQ(world.Officer(World::kZhang).gundanId, World::kShuMain);
}

TEST_F(OfficerUpkeepTest, ThePlayerIsAskedAndRefusingCostsRenownAndStanding) {
    world.SetPlayer(World::kZhang);
    CBushou& zhang = world.Officer(World::kZhang);
    // Refusing costs 500 renown, so 800 leaves 300.
    zhang.repute[0] = 800;
    // A known starting value lets the test see the ruler's liking for him fall after the refusal.
    world.Officer(World::kCao).intimacy[World::kZhang] = 50;
    SetBushouPledge(zhang, World::kWei, 1);
    // The answer must be queued before the step, because the question comes up while the pledge is
    // being resolved.
    SetQuestionAnswers({false});
    ResolveBushouPledges();
    EXPECT_EQ(zhang.gundanId, World::kShuMain) << "he stays";
    EXPECT_EQ(zhang.repute[0], 300);
    EXPECT_EQ(zhang.partnerId, World::kCao);
    EXPECT_EQ(GetPlayerForceState(World::kWei), 2);
    EXPECT_LT(world.Officer(World::kCao).intimacy[World::kZhang], 50);
    EXPECT_EQ(GetBushouPledgeForceId(zhang), -1);
    EXPECT_EQ(GetBushouPledgeMonths(zhang), 0);
    // Saying yes takes him over.
    SetBushouPledge(zhang, World::kWei, 1);
    SetQuestionAnswers({true});
    ResolveBushouPledges();
    // Renown is still at the 300 left by the refusal, so keeping the pledge costs none.
    EXPECT_EQ(zhang.repute[0], 300);
    EXPECT_EQ(zhang.gundanId, World::kWeiMain);
}

}  // namespace
