// Secession: who follows the rebel, whether the break succeeds, the new force with the cities that
// go (a corps losing its last city merged first, refusers moved to a city that stays), the
// failure branch, the plot's partners and the order of a refuser's destinations.
#include "rules/secession.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "app/call_log.h"
#include "rules/bushou_getters.h"
#include "rules/city_values.h"
#include "rules/command_state.h"
#include "rules/force_members.h"
#include "rules/force_payments.h"
#include "tests/rules/officer_life_fixture.h"
#include "ui/system/message_win.h"

namespace zorel::test {
namespace secession_test {

using W = World;
using Log = std::vector<std::string>;

constexpr int kO = 60;        // the officer under test, in Puyang
constexpr int kBond = 30;     // kind 0, level 2
constexpr int kOwnCorps = 3;  // a corps holding Chenliu alone

class SecessionTest : public OfficerLifeTest {
protected:
    void SetUp() override {
        OfficerLifeTest::SetUp();
        world.Game().kizunas[kBond].bondState = 0;
        world.Game().kizunas[kBond].bondGrade = 2;
        Load({{13063, "o0"}, {13067, "o0 o2"}, {13064, "o0 o1"}});
        StartCallLog();
    }
    void TearDown() override {
        StopCallLog();
        OfficerLifeTest::TearDown();
    }
    // Every officer of the scenario loyal but not beyond reach, of trait 2.
    static void Loyalties(TestWorld& w, int loyalty) {
        for (CBushou& o : w.Game().bushous) {
            o.gauge = static_cast<std::uint8_t>(loyalty);
            o.profileCodeA = 2;
        }
    }
    bool FollowsIn(TestWorld& w, int id) {
        std::vector<CCity*> territory;
        ListSecessionTerritory(&territory, &w.Officer(W::kXiahou));
        std::vector<CBushou*> followers;
        std::vector<CBushou*> refusers;
        SplitSecessionFollowers(&followers, &refusers, &w.Officer(W::kXiahou), territory, {});
        EXPECT_EQ(followers.front(), &w.Officer(W::kXiahou));
        return std::find(followers.begin(), followers.end(), &w.Officer(id)) != followers.end();
    }
    // Forces 50-59 each ruled from a city of their own.
    static void TakeEveryFreeForce(TestWorld& w) {
        for (int n = 0; n < 10; ++n) {
            w.AddForce(50 + n);
            w.AddCorps(20 + n, 50 + n);
            w.AddCity(20 + n, 20 + n);
            w.AddServing(200 + n, 20 + n, 20 + n);
            w.MakeRuler(50 + n, 200 + n);
        }
    }
};

TEST_F(SecessionTest, WhoFollowsByRule) {
    struct Row {
        const char* what;
        std::function<void(TestWorld&)> setup;
        bool follows;
    };
    const std::vector<Row> rows = {
        {"a higher post refuses whatever his bonds", [](TestWorld& w) {
             w.MakeForceJuushin(W::kWei, 1, kO);
             w.SetBond(kO, 0, W::kXiahou, kBond);
             w.Officer(kO).gauge = 10;
         }, false},
        {"bonded to the ruler only refuses", [](TestWorld& w) {
             w.SetBond(kO, 0, W::kCao, kBond);
             w.Officer(kO).gauge = 10;
         }, false},
        {"bonded to the rebel and disloyal follows", [](TestWorld& w) { w.SetBond(kO, 0, W::kXiahou, kBond); }, true},
        {"bonded to the rebel but loyal beyond reach refuses", [](TestWorld& w) {
             w.SetBond(kO, 0, W::kXiahou, kBond);
             w.Officer(kO).gauge = 98;
         }, false},
        {"loyalty 30 follows", [](TestWorld& w) { w.Officer(kO).gauge = 30; }, true},
        {"score 51 follows", [](TestWorld& w) {
             w.Officer(kO).profileCodeA = 0;
             w.Officer(kO).gauge = 49;
         }, true},
        {"score 50 refuses", [](TestWorld& w) {
             w.Officer(kO).profileCodeA = 0;
             w.Officer(kO).gauge = 50;
         }, false},
    };
    for (const Row& row : rows) {
        TestWorld fresh;
        fresh.BuildStandardScenario();
        Loyalties(fresh, 60);
        fresh.AddServing(kO, W::kWeiEast, W::kPuyang);
        fresh.Officer(kO).gauge = 60;
        fresh.Officer(kO).profileCodeA = 2;
        row.setup(fresh);
        EXPECT_EQ(FollowsIn(fresh, kO), row.follows) << row.what;
    }
    world.BuildStandardScenario();
}

TEST_F(SecessionTest, SuccessNeedsAFreeIdAndAnotherHomeCity) {
    Loyalties(world, 60);
    std::vector<CBushou*> followers = {Rec(W::kXiahou)};
    EXPECT_TRUE(IsSecessionSuccessful(Rec(W::kXiahou), followers, {Rec(W::kDian)}, 0, -1)) << "a corps leader";
    EXPECT_TRUE(IsSecessionSuccessful(Rec(W::kCaoRen), {Rec(W::kCaoRen)}, {Rec(W::kLi)}, 0, -1)) << "a governor";
    EXPECT_FALSE(IsSecessionSuccessful(Rec(W::kXun), {Rec(W::kXun)}, {}, 0, -1)) << "the ruler's home city";
    // A plain officer by ability 1 against the refusers of his home city, who need 120 %.
    world.Officer(W::kLi).ability[1] = 60;
    world.Officer(W::kCaoRen).ability[1] = 50;
    EXPECT_FALSE(IsSecessionSuccessful(Rec(W::kLi), {Rec(W::kLi)}, {Rec(W::kCaoRen)}, 0, -1));
    EXPECT_TRUE(IsSecessionSuccessful(Rec(W::kLi), {Rec(W::kLi)}, {Rec(W::kCaoRen)}, 1, -1));
    TakeEveryFreeForce(world);
    EXPECT_EQ(FindFreeForceId(), -1);
    EXPECT_FALSE(IsSecessionSuccessful(Rec(W::kXiahou), followers, {}, 0, -1));
}

// Xiahou, a force key retainer who leads the eastern corps, breaks away with every Wei city but
// the capital; Chenliu's corps holds it alone and is merged into the ruler's corps first.
TEST_F(SecessionTest, TheNewForceTakesTheCitiesThatGo) {
    Loyalties(world, 20);
    world.MakeForceJuushin(W::kWei, 1, W::kXiahou);
    world.AddCorps(kOwnCorps, W::kWei);
    world.AddCity(W::kChenliu, kOwnCorps);
    for (int id : {W::kCaoRen, W::kLi}) world.Officer(id).gundanId = kOwnCorps;
    // Wei's runtime corps list, which the corps rules keep: the merged corps is not its last.
    for (int corps : {W::kWeiMain, W::kWeiEast, kOwnCorps}) (void)world.Force(W::kWei).gundanList.Add(static_cast<std::uint16_t>(corps));
    world.MakeTaishu(W::kChenliu, W::kCaoRen);
    world.MakeCityJuushin(W::kChenliu, 0, W::kLi);
    world.AddServing(kO, kOwnCorps, W::kChenliu);
    world.SetBond(kO, 0, W::kCao, kBond);  // a refuser in a city that goes
    ASSERT_TRUE(WorldIsConsistent(world.Game()));
    EXPECT_TRUE(RunBushouSecession(Rec(W::kXiahou), {}, 0));
    EXPECT_EQ(world.Force(50).GetRulerId(), W::kXiahou);
    for (int id : {W::kXiahou, W::kDian, W::kCaoRen, W::kLi}) EXPECT_EQ(GetBushouForceId(Rec(id)), 50) << id;
    for (int id : {W::kCao, W::kXun}) EXPECT_EQ(GetBushouForceId(Rec(id)), W::kWei) << id;
    EXPECT_EQ(GetCityForceIdById(W::kPuyang), 50);
    EXPECT_EQ(GetCityForceIdById(W::kChenliu), 50);
    EXPECT_EQ(GetCityForceIdById(W::kXuchang), W::kWei);
    EXPECT_EQ(world.Officer(kO).GetCityId(), W::kXuchang) << "the refuser moves to the city that stays";
    EXPECT_EQ(GetBushouForceId(Rec(kO)), W::kWei);
    EXPECT_EQ(world.Corps(kOwnCorps).forceId, 0xFF) << "merged into the ruler's corps first";
    (void)TakeCallLog();
    EXPECT_EQ(world.City(W::kChenliu).gundanId, Rec(W::kXiahou)->GetGundanId()) << "the city went over to his corps";
    EXPECT_TRUE(world.Force(W::kWei).HasRuler()) << "the old force keeps a city";
    EXPECT_EQ(world.Officer(W::kDian).repute[0], -1000);
    EXPECT_EQ(History(), (Log{"13063 12"}));
    EXPECT_TRUE(WorldIsConsistent(world.Game()));
}

TEST_F(SecessionTest, WithoutAFreeIdTheFollowersLeaveTheirForce) {
    Loyalties(world, 20);
    TakeEveryFreeForce(world);
    world.SetPlayer(W::kDian);  // asked, and he says yes
    EXPECT_FALSE(RunBushouSecession(Rec(W::kXiahou), {}, 0));
    for (int id : {W::kXiahou, W::kDian}) {
        EXPECT_EQ(world.Officer(id).GetState(), 2) << id;
        EXPECT_EQ(world.Officer(id).condition, 2) << id;
        EXPECT_EQ(world.Officer(id).partnerId, W::kCao) << "their former lord";
    }
    EXPECT_EQ(GetPlayerForceState(W::kWei), 2);
    EXPECT_EQ(History(), (Log{"13067 12 10"}));
    EXPECT_TRUE(WorldIsConsistent(world.Game()));
}

// With the forces' corps lists built as a started game builds them, a corps that loses its only
// city to the rebel leaves its force standing; the player who rules that force is not asked to
// follow a rebel against himself.
class SecessionOldForceTest : public SecessionTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(SecessionOldForceTest, TheOldForceKeepsItsRuler) {
    const auto [rebel, player] = GetParam();
    for (int force : {W::kWei, W::kShu}) RebuildForceGundanList(&world.Force(force));
    Load({{13059, "o0"}, {13063, "o0"}, {13067, "o0 o2"}});
    Loyalties(world, 90);
    world.SetPlayer(player);
    (void)TakeMessageLog();
    (void)RunBushouSecession(Rec(rebel), {}, 0);
    EXPECT_EQ(world.Force(W::kWei).GetRulerId(), W::kCao);
    EXPECT_EQ(world.Officer(W::kCao).GetState(), 3);
    for (const std::string& line : TakeMessageLog()) EXPECT_EQ(line.find("13059"), std::string::npos) << line;
    EXPECT_TRUE(WorldIsConsistent(world.Game()));
}

// The eastern corps' leader rising alone; a force key retainer rising while the player rules.
INSTANTIATE_TEST_SUITE_P(Rebels, SecessionOldForceTest,
                         ::testing::Values(std::pair{W::kXiahou, TestWorld::kNone}, std::pair{W::kXun, W::kCao}));

TEST_F(SecessionTest, PartnersOfAPlot) {
    Loyalties(world, 60);
    world.AddFree(kO, W::kPuyang);
    world.SetBond(kO, 0, W::kXiahou, kBond);
    world.SetBond(W::kXiahou, 0, kO, kBond);
    world.SetBond(W::kLi, 0, W::kXiahou, kBond);
    world.SetBond(W::kXiahou, 1, W::kLi, kBond);
    world.Officer(W::kLi).gauge = 99;
    std::vector<CBushou*> agreeing;
    std::vector<CBushou*> refusing;
    ListSecessionPartners(&agreeing, &refusing, Rec(W::kXiahou), {}, {Rec(W::kZhang)});
    EXPECT_EQ(agreeing, (std::vector<CBushou*>{Rec(W::kZhang), Rec(W::kCaoRen), Rec(kO)}))
        << "the chosen first, then his brother and a bonded free officer";
    EXPECT_EQ(refusing, (std::vector<CBushou*>{Rec(W::kLi)})) << "too loyal";
    EXPECT_TRUE(RejectsSecessionPartner(Rec(W::kXiahou), Rec(W::kLi)));
    EXPECT_TRUE(AcceptsSecessionPartnerByBond(Rec(W::kXiahou), Rec(kO)));
    EXPECT_FALSE(AcceptsSecessionPartnerByScore(Rec(W::kXiahou), Rec(W::kDian)));
}

TEST_F(SecessionTest, RelocationPrefersTheReferencesCorpsThenDistanceThenId) {
    EXPECT_TRUE(CompareCityForRelocation(W::kChenliu, W::kXuchang, W::kPuyang)) << "Xuchang shares Chenliu's corps";
    EXPECT_FALSE(CompareCityForRelocation(W::kChenliu, W::kPuyang, W::kXuchang));
    EXPECT_TRUE(CompareCityForRelocation(W::kXinye, W::kXuchang, W::kPuyang)) << "equal distance: the lower id";
    EXPECT_FALSE(CompareCityForRelocation(W::kXinye, W::kPuyang, W::kXuchang));
}

}  // namespace secession_test
}  // namespace zorel::test
