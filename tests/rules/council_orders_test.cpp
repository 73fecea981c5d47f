/*
 * Checks how council orders of a city, a corps and a force end, and what each ending does to the
 * people behind them. The fixture staffs Chenliu and Wei with key retainers and puts all officers
 * on the same merit, renown and gauge, so that the tests can read rewards as plain differences. An
 * order is written into the policy fields of its owner and then ended by a Finish call, by a
 * change of post or by an alliance. The later tests follow the sounds, stills and unlocks the
 * player gets, and the shortfalls against an order's targets. Several of them depend on the city
 * and corps lists being rebuilt before the call.
 */
#include "rules/council_orders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/game.h"
#include "data/play_record.h"
#include "data/system_data.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_post.h"
#include "rules/city_values.h"
#include "rules/force_members.h"
#include "rules/gundan_rules.h"
#include "sound/sound_entry.h"
#include "tests/rules/test_world.h"
#include "tests/support/still_watch.h"

namespace {

using zorel::test::RulesWorldTest;
using zorel::test::World;
using W = World;

constexpr int kK3 = 50;  // Chenliu's third key retainer: the helper of orders other than development
constexpr int kK2 = 51;  // its second: the helper of a development order

// Chenliu's order is worked by its governor Cao Ren, the first key retainer Li and one further
// helper. Which helper depends on the order kind, so both are staffed and the idle one can be
// checked for gaining nothing.
class CouncilOrdersTest : public RulesWorldTest {
protected:
    void SetUp() override {
        RulesWorldTest::SetUp();
        world.AddServing(kK3, W::kWeiMain, W::kChenliu);
        world.AddServing(kK2, W::kWeiMain, W::kChenliu);
        world.MakeCityJuushin(W::kChenliu, 2, kK3);
        world.MakeCityJuushin(W::kChenliu, 1, kK2);
        world.AddServing(52, W::kWeiMain, W::kXuchang);
        world.MakeForceJuushin(W::kWei, 2, 52);
        // This runs after the officers above have been added, so they get the same start values.
        // An officer added later by a test must be given his merit there.
        for (CBushou& o : world.Game().bushous) {
            o.merit = 9000;  // class 3, whose floor of 7000 is out of reach
            o.repute = {0, 0, 0};
            o.SetGauge(0);
        }
        GetPlayRecord().Clear();
    }
    // The sound log and the play record are global, so both are reset here; otherwise sounds or
    // unlocks could leak into the next case.
    void TearDown() override {
        StopSoundLog();
        GetPlayRecord().Clear();
        RulesWorldTest::TearDown();
    }

    // The level goes into policySubKind and picks the row of the reward table, 0 to 4. The default
    // target is Xinye, a city of Shu.
    void GiveCityOrder(int kind, int level) {
        CCity& c = world.City(W::kChenliu);
        c.policyKind = static_cast<std::uint8_t>(kind);
        c.policyTarget = {W::kXinye, -1, -1, -1, -1};
        c.policyAmount = 300;
        c.policySubKind = static_cast<std::uint8_t>(level);
        c.policyDueDay = 120;
    }
    void GiveForceOrder(int kind, int level, int target = W::kXinye) {
        CForce& f = world.Force(W::kWei);
        f.policyKind = static_cast<std::uint8_t>(kind);
        f.policyTarget = {target, -1, -1, -1, -1};
        f.policyAmount = 300;
        f.policySubKind = static_cast<std::uint8_t>(level);
        f.policyDueDay = 120;
    }
    // Measured from the 9000 given in SetUp, so a loss shows as a negative number.
    int Merit(int id) { return world.Officer(id).GetMerit() - 9000; }
    int Renown(int id, int kind) { return world.Officer(id).repute[static_cast<std::size_t>(kind)]; }
    // Watches the stills for as long as the fixture object exists; TakeStillWatch hands out what
    // has been shown.
    zorel::test::ScopedStillWatch stillWatch;
};

TEST_F(CouncilOrdersTest, RewardsByLevelResultAndRole) {
    for (int level = 0; level < 5; ++level) {
        for (int result : {kOrderFailed, kOrderAchieved}) {
            for (int kind : {1, 2}) {
                // Rewards would pile up over the 20 combinations, so each one gets a fresh world
                // here and is closed with TearDown at the end of the loop.
                SetUp();
                const CouncilOrderReward& r = kCouncilOrderRewards[level];
                const bool won = result == kOrderAchieved;
                const int m = won ? r.meritAchieved : r.meritFailed;
                const int n = won ? r.renownAchieved : r.renownFailed;
                // Kind 2 is the development order: it pays renown 2 and is helped by the second
                // key retainer. Kind 1 pays renown 1 and is helped by the third.
                const int renownKind = kind == 2 ? 2 : 1;
                const int helper = kind == 2 ? kK2 : kK3;
                const int idle = kind == 2 ? kK3 : kK2;
                const std::string at = std::to_string(level) + " " + std::to_string(result) + " " + std::to_string(kind);

                GiveCityOrder(kind, level);
                FinishCityOrderById(W::kChenliu, result, false);
                EXPECT_EQ(world.City(W::kChenliu).policyKind, 0) << at;
                EXPECT_EQ(Merit(W::kCaoRen), m) << at;
                EXPECT_EQ(Renown(W::kCaoRen, renownKind), n) << at;
                for (int k : {W::kLi, helper}) {
                    // Helpers get three quarters of the head's reward or penalty, with the
                    // fraction dropped towards zero.
                    EXPECT_EQ(Merit(k), m * 75 / 100) << at;
                    EXPECT_EQ(Renown(k, renownKind), n * 75 / 100) << at;
                }
                EXPECT_EQ(Merit(idle), 0) << at;

                GiveForceOrder(kind, level);
                // The ruler's merit is read just before his own order ends, so only the effect of
                // the force order is compared.
                const int caoMerit = Merit(W::kCao);
                FinishForceOrderById(W::kWei, result, false);
                EXPECT_EQ(world.Force(W::kWei).policyKind, 0) << at;
                EXPECT_EQ(Merit(W::kCao), caoMerit) << "the ruler gains no merit " << at;
                EXPECT_EQ(Renown(W::kCao, renownKind), n) << at;
                EXPECT_EQ(Merit(W::kXun), m * 75 / 100) << at;
                // At force level the key retainer's merit is cut to three quarters, but his renown
                // is the full amount, unlike in a city.
                EXPECT_EQ(Renown(W::kXun, renownKind), n) << at;
                // The gauge rises only on success, and for officers across the whole force: Dian
                // serves in another corps and still gains, while Guan belongs to Shu and does not.
                const int gauge = won ? r.gaugeAchieved : 0;
                EXPECT_EQ(world.Officer(W::kCao).GetGauge(), gauge) << at;
                EXPECT_EQ(world.Officer(W::kDian).GetGauge(), gauge) << at;
                EXPECT_EQ(world.Officer(W::kGuan).GetGauge(), 0) << at;
                TearDown();
            }
        }
    }
}

TEST_F(CouncilOrdersTest, RewardTableIsPinned) {
    const int gauges[5] = {0, 0, 1, 3, 5};
    for (int level = 0; level < 5; ++level) EXPECT_EQ(kCouncilOrderRewards[level].gaugeAchieved, gauges[level]);
    // Division drops the fraction towards zero, also for penalties: -50 x 75 / 100 is -37.5 and
    // becomes -37, not -38.
    EXPECT_EQ(kCouncilOrderRewards[3].renownFailed * kCouncilOrderHelperShare / 100, -37);
    EXPECT_EQ(kCouncilOrderRewards[3].meritFailed * kCouncilOrderHelperShare / 100, -375);
}

TEST_F(CouncilOrdersTest, WithdrawalOnlyClears) {
    // The governor is the player, so the round with notification really has someone to tell; it
    // must not change the outcome.
    world.SetPlayer(W::kCaoRen);
    for (bool notify : {false, true}) {
        GiveCityOrder(1, 3);
        GiveForceOrder(1, 3);
        FinishCityOrderById(W::kChenliu, kOrderWithdrawn, notify);
        FinishForceOrderById(W::kWei, kOrderWithdrawn, notify);
        // Clearing an order resets the target to -1 as well as the kind.
        EXPECT_EQ(world.City(W::kChenliu).policyTarget[0], -1);
        EXPECT_EQ(world.Force(W::kWei).policyKind, 0);
        for (int id : {W::kCaoRen, W::kLi, kK3, W::kCao, W::kXun}) {
            EXPECT_EQ(Merit(id), 0) << id;
            EXPECT_EQ(Renown(id, 1), 0) << id;
        }
        EXPECT_EQ(world.Officer(W::kCao).GetGauge(), 0);
    }
}

TEST_F(CouncilOrdersTest, EmptyHeadSlots) {
    // No governor: the city order is cleared without a word or a reward.
    world.City(W::kChenliu).taishuId = -1;
    // The post is taken away together with the city's governor id, so the officer and the city
    // agree that there is no governor.
    world.Officer(W::kCaoRen).post = kPostServing;
    // The player is one of the city's key retainers and would hear any news of its order, so the
    // empty sound log means that none was given.
    world.SetPlayer(W::kLi);
    StartSoundLog();
    GiveCityOrder(1, 4);
    FinishCityOrderById(W::kChenliu, kOrderAchieved, true);
    EXPECT_EQ(world.City(W::kChenliu).policyKind, 0);
    EXPECT_EQ(Merit(W::kLi), 0);
    EXPECT_TRUE(TakeSoundLog().empty());
    // No ruler: the force order stays as it is.
    GiveForceOrder(1, 4);
    const std::uint16_t ruler = world.Force(W::kWei).rulerId;
    world.Force(W::kWei).rulerId = 0xFFFF;
    FinishForceOrderById(W::kWei, kOrderAchieved, true);
    // This differs from the city case above: without a ruler the call leaves at once, and the
    // order keeps its kind.
    EXPECT_EQ(world.Force(W::kWei).policyKind, 1);
    EXPECT_EQ(Merit(W::kXun), 0);
    world.Force(W::kWei).rulerId = ruler;
    world.City(W::kChenliu).taishuId = W::kCaoRen;
    world.Officer(W::kCaoRen).post = kPostTaishu;
}

TEST_F(CouncilOrdersTest, ThePlayerHearsWithSoundsAndUnlocks) {
    struct Case {
        int result;
        const char* sound;
        bool still;
    };
    const Case cases[] = {{kOrderFailed, "Se 10", false}, {kOrderAchieved, "Se 713", true}, {kOrderWithdrawn, "Se 6", false}};
    world.SetPlayer(W::kCaoRen);  // Chenliu's governor works under its order
    for (const Case& c : cases) {
        (void)TakeStillWatch();
        // The logs are started afresh in each round, so the first entry belongs to the order ended
        // in that round.
        StartSoundLog();
        GiveCityOrder(1, 4);
        const int entries = world.Game().state.jishouCount;
        FinishCityOrderById(W::kChenliu, c.result, true);
        const std::vector<std::string> sounds = TakeSoundLog();
        ASSERT_FALSE(sounds.empty()) << c.result;
        EXPECT_EQ(sounds.front(), c.sound);
        const std::vector<std::string> stills = TakeStillWatch();
        // Only an achieved order shows this still, and it has to come first. The other two results
        // may show something else, but not this.
        EXPECT_EQ(!stills.empty() && stills.front() == "still 37 x2", c.still)
            << "the news over its own still, " << c.result;
        EXPECT_GT(world.Game().state.jishouCount, entries) << c.result;  // merit may add its own
    }
    // Unlock 16 belongs to an achieved city order of the highest level, 4. The corps order has 15
    // and the force order 14.
    EXPECT_EQ(GetPlayRecord().GetUnlocked(16), 1);

    // Another city's order is not his business; a level-3 force order gives no unlock.
    StartSoundLog();
    // Puyang lies in another corps, so its success must stay silent for Chenliu's governor even at
    // level 4.
    world.City(W::kPuyang).policyKind = 1;
    world.City(W::kPuyang).policySubKind = 4;
    FinishCityOrderById(W::kPuyang, kOrderAchieved, true);
    EXPECT_TRUE(TakeSoundLog().empty());

    world.SetPlayer(W::kCao);
    // Level 3 is one below the highest and is tried first, because an unlock once given would hide
    // a wrong one.
    GiveForceOrder(1, 3);
    FinishForceOrderById(W::kWei, kOrderAchieved, true);
    EXPECT_EQ(GetPlayRecord().GetUnlocked(14), 0);
    StartSoundLog();
    GiveForceOrder(1, 4);
    FinishForceOrderById(W::kWei, kOrderAchieved, true);
    EXPECT_EQ(TakeSoundLog().front(), "Se 713");
    EXPECT_EQ(GetPlayRecord().GetUnlocked(14), 1);
}

TEST_F(CouncilOrdersTest, APostChangeWithdrawsTheOldHeadsOrder) {
    GiveCityOrder(1, 0);
    // Li replaces Cao Ren as governor, and the order given under the old head ends as withdrawn. A
    // failed level-0 order would have cost Cao Ren 2000 merit, so a difference of 0 tells the two
    // endings apart.
    SetBushouPost(Rec(W::kLi), kPostTaishu, W::kChenliu, false, false);
    EXPECT_EQ(world.City(W::kChenliu).policyKind, 0);
    EXPECT_EQ(Merit(W::kCaoRen), 0);
    EXPECT_EQ(world.City(W::kChenliu).GetTaishuId(), W::kLi);
}

TEST_F(CouncilOrdersTest, AnAllianceWithdrawsOrders) {
    GiveForceOrder(1, 2, W::kLuoyang);  // aims at nobody's city
    GiveCityOrder(3, 2);
    world.Corps(W::kWeiEast).policyKind = 2;
    // The withdrawal also reaches the orders of the force's corps, so the force's corps list is
    // brought up to date first.
    RebuildForceGundanList(&world.Force(W::kWei));
    EXPECT_FALSE(IsForceOrderTargetHeldByById(W::kWei, W::kShu));
    // The force order aims at a city that Shu does not hold and survives. The city order against
    // Xinye and the corps order are dropped.
    WithdrawOrdersOnAlliance(W::kWei, W::kShu);
    EXPECT_EQ(world.Force(W::kWei).policyKind, 1);
    EXPECT_EQ(world.City(W::kChenliu).policyKind, 0);
    EXPECT_EQ(world.Corps(W::kWeiEast).policyKind, 0);

    GiveForceOrder(1, 2, W::kXinye);
    EXPECT_TRUE(IsForceOrderTargetHeldByById(W::kWei, W::kShu));
    // A force number that does not exist holds no city, so the answer is no.
    EXPECT_FALSE(IsForceOrderTargetHeldByById(W::kWei, 60));
    WithdrawOrdersOnAlliance(W::kWei, W::kShu);
    EXPECT_EQ(world.Force(W::kWei).policyKind, 0);
    EXPECT_EQ(Merit(W::kXun), 0);
}

TEST_F(CouncilOrdersTest, Shortfalls) {
    CCity& c = world.City(W::kChenliu);
    // Each item has its own target slot: slot 0 is unused, and slot 1 asks for 5000 agriculture.
    c.policyTarget = {-1, 5000, -1, -1, -1};
    c.yariJukuren = 100;
    EXPECT_EQ(GetDevelopOrderShortfall(0, 0, W::kChenliu), 0) << "a target of -1";
    EXPECT_EQ(GetDevelopOrderShortfall(1, 0, W::kChenliu), 5000 - GetCityNougyouById(W::kChenliu));
    EXPECT_EQ(GetDevelopOrderShortfall(3, 0, W::kChenliu), 0) << "no such item";
    EXPECT_EQ(GetDevelopOrderShortfall(1, 3, W::kChenliu), 0) << "no such level";
    EXPECT_EQ(GetDevelopOrderShortfall(1, 0, 60), 0);

    // Training is capped for each city before it is added up, so one city cannot cover for the
    // others.
    world.City(W::kXuchang).yariJukuren = 3500;  // counts as 3000
    // The sums go over the corps' city lists and the force's corps list, so these must match the
    // world. They hold cities and not values, which is why Puyang's training can still be set
    // after the rebuild.
    RebuildGundanCityList(&world.Corps(W::kWeiMain));
    RebuildGundanCityList(&world.Corps(W::kWeiEast));
    RebuildForceGundanList(&world.Force(W::kWei));
    world.City(W::kPuyang).yariJukuren = 50;
    world.Corps(W::kWeiMain).policyTarget = {4000, -1, -1, -1, -1};
    world.Force(W::kWei).policyTarget = {4000, -1, -1, -1, -1};
    // The corps has Chenliu's 100 and Xuchang's 3000, so 900 are missing. The force adds Puyang's
    // 50 and lacks 850.
    EXPECT_EQ(GetMilitaryOrderShortfall(0, 1, W::kWeiMain), 4000 - 3100);
    EXPECT_EQ(GetMilitaryOrderShortfall(0, 2, W::kWei), 4000 - 3150);
    // The 3150 at hand exceed this target, and the shortfall stops at 0 instead of going to -150.
    world.Force(W::kWei).policyTarget[0] = 3000;
    EXPECT_EQ(GetMilitaryOrderShortfall(0, 2, W::kWei), 0);
}

}  // namespace

namespace {

TEST_F(CouncilOrdersTest, CorpsOrders) {
    world.AddServing(53, W::kWeiEast, W::kPuyang);
    world.MakeGundanJuushin(W::kWeiEast, 2, 53);
    // Officer 53 joined after SetUp had levelled the merits, so he needs the same 9000 for Merit
    // to be right.
    world.Officer(53).merit = 9000;
    CGundan& k = world.Corps(W::kWeiEast);
    const auto give = [&k](int level) {
        k.policyKind = 1;
        k.policyTarget = {W::kXinye, -1, -1, -1, -1};
        k.policySubKind = static_cast<std::uint8_t>(level);
        // A value other than 0, so that the withdrawal can be seen to clear this field together
        // with the order.
        k.miscCode = 3;
    };
    give(0);
    FinishGundanOrderById(W::kWeiEast, kOrderWithdrawn, true);
    EXPECT_EQ(k.policyKind, 0);
    EXPECT_EQ(k.miscCode, 0);
    EXPECT_EQ(Merit(W::kXiahou), 0);

    give(0);
    FinishGundanOrderById(W::kWeiEast, kOrderFailed, false);
    EXPECT_EQ(Merit(W::kXiahou), -2000);
    EXPECT_EQ(Renown(W::kXiahou, 1), -300);
    // The corps helpers lose three quarters of what the leader loses: 2000 becomes 1500 and 300
    // becomes 225.
    for (int id : {W::kDian, 53}) {
        EXPECT_EQ(Merit(id), -1500) << id;
        EXPECT_EQ(Renown(id, 1), -225) << id;
    }

    // The leader becomes the player only now, after the failed order was ended without
    // notification.
    world.SetPlayer(W::kXiahou);
    StartSoundLog();
    give(4);
    FinishGundanOrderById(W::kWeiEast, kOrderAchieved, true);
    EXPECT_EQ(TakeSoundLog().front(), "Se 713");
    EXPECT_EQ(GetPlayRecord().GetUnlocked(15), 1);

    // A new leader withdraws the old one's order.
    give(2);
    // The helper takes over the corps himself. The order must go while the old leader is replaced,
    // so that the new one does not inherit it.
    SetBushouPost(Rec(53), kPostGundanLeader, W::kPuyang, false, false);
    EXPECT_EQ(k.policyKind, 0);
    EXPECT_EQ(k.GetLeaderId(), 53);
}

}  // namespace
