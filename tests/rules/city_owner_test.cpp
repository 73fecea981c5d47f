// The change of a city's owner, step by step, with the world consistent after each step.
#include "rules/city_owner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "app/call_log.h"
#include "app/field_operate.h"
#include "command/force_ai.h"
#include "data/city_taikyuu.h"
#include "data/game.h"
#include "rules/city_lists.h"
#include "rules/city_values.h"
#include "rules/history.h"
#include "rules/record_ids.h"
#include "tests/rules/rules_message_fixture.h"
#include "tests/rules/test_world.h"

namespace {

using zorel::test::RulesMessageTest;
using zorel::test::WorldIsConsistent;
using W = zorel::test::World;

class CityOwnerTest : public RulesMessageTest {
protected:
    void SetUp() override {
        RulesMessageTest::SetUp();
        // The forces' runtime corps lists, which the corps rules keep.
        for (int corps : {W::kWeiMain, W::kWeiEast}) (void)world.Force(W::kWei).gundanList.Add(static_cast<std::uint16_t>(corps));
        (void)world.Force(W::kShu).gundanList.Add(W::kShuMain);
    }
    CGame& Game() { return world.Game(); }
    CCity& City(int id) { return world.City(id); }
};

TEST_F(CityOwnerTest, AnArmyTakesAForcesLastCity) {
    // Shu's army from Xinye takes Puyang, then Chenliu and Xuchang pass to Shu: the last one ends
    // Wei.
    world.AddArmy(3, W::kZhang);
    Game().butais[3].cityId = W::kXinye;
    CCity& xinye = City(W::kXinye);
    xinye.policyKind = 1;
    xinye.policyTarget = {W::kPuyang, -1, -1, -1, -1};
    CGundan& shu = world.Corps(W::kShuMain);
    shu.policyKind = 1;
    shu.policyTarget = {W::kPuyang, W::kChenliu, -1, -1, -1};
    CForce& shuForce = world.Force(W::kShu);
    shuForce.policyKind = 1;
    shuForce.policyTarget = {W::kPuyang, -1, -1, -1, -1};
    CCity& puyang = City(W::kPuyang);
    puyang.SetTaikyuu(0, 40);

    // Puyang is the only city of kWeiEast, led by Xiahou, not the ruler: the corps is merged away.
    TransferCityToGundan(&puyang, W::kShuMain, 3, 0, 0, false);
    ASSERT_TRUE(WorldIsConsistent(Game()));
    EXPECT_EQ(GetCityForceIdById(W::kPuyang), W::kShu);
    EXPECT_EQ(world.Corps(W::kWeiEast).forceId, 0xFF) << "the corps went with its last city";
    EXPECT_EQ(xinye.policyKind, 0) << "the sending city's conquest order is achieved";
    EXPECT_EQ(shuForce.policyKind, 0) << "the force's conquest order is achieved";
    EXPECT_EQ(shu.policyKind, 1) << "the corps still aims at Chenliu";
    EXPECT_EQ(shu.policyTarget[0], -1);
    if (GetCityTaikyuuCount(&puyang) > 0) {
        EXPECT_GE(puyang.GetTaikyuu(0), 100) << "walls raised";
    }
    EXPECT_NE(ReadBushouId(puyang.taishuId), W::kXiahou);
    EXPECT_TRUE(world.Force(W::kWei).HasRuler()) << "Wei still holds two cities";

    TransferCityToGundanById(W::kChenliu, W::kShuMain, 0, 0, false);
    ASSERT_TRUE(WorldIsConsistent(Game()));
    EXPECT_EQ(shu.policyKind, 0) << "its last target taken, the corps' order is achieved";
    TransferCityToGundanById(W::kXuchang, W::kShuMain, 0, 0, false);
    // Wei's last city gone, Wei falls: its people are free, its record is empty, and Shu, holding
    // every owned city, has won the game.
    const CForce& wei = world.Force(W::kWei);
    EXPECT_EQ(wei.rulerId, 0xFFFF);
    EXPECT_EQ(wei.titleCode, 0xFF);
    EXPECT_TRUE(wei.gundanList.Empty());
    for (int id : {W::kCao, W::kXun, W::kXiahou, W::kCaoRen}) {
        EXPECT_EQ(world.Officer(id).state, 2) << id;
        EXPECT_EQ(world.Officer(id).gundanId, 0xFF) << id;
    }
    EXPECT_EQ(world.Corps(W::kWeiMain).forceId, 0xFF);
    EXPECT_EQ(StrategyLoopMode, kLoopEnd);
    StrategyLoopMode = kLoopPaused;
    EXPECT_TRUE(WorldIsConsistent(Game()));
}

TEST_F(CityOwnerTest, TownsStayWithTheOldForceOnlyNearAnotherOfItsCities) {
    CGame& game = Game();
    // Town 0 lies between Puyang (its owner) and Chenliu, town 1 near Puyang alone; Wei holds both.
    for (int t : {0, 1}) {
        CTown& town = game.towns[static_cast<std::size_t>(t)];
        town.id = static_cast<std::uint16_t>(t);
        town.scenarioCityId = {W::kPuyang, static_cast<std::uint8_t>(t == 0 ? W::kChenliu : 0xFF), 0xFF, 0xFF};
        town.shareCityId = {W::kWei, 0xFF, 0xFF, 0xFF};
        town.share = {100, 0, 0, 0};
        town.cityId = W::kPuyang;
    }
    for (int c : {W::kPuyang, W::kChenliu}) RebuildCityNearTownList(&City(c));
    TransferCityToGundanById(W::kPuyang, W::kShuMain, 0, 0, false);
    EXPECT_TRUE(WorldIsConsistent(game));
    const CTown& kept = game.towns[0];
    EXPECT_EQ(kept.cityId, W::kChenliu) << "the town moves to the old force's other city";
    EXPECT_EQ(kept.shareCityId[0], W::kWei);
    EXPECT_EQ(kept.share[0], 100);
    EXPECT_EQ(kept.shareCityId[1], W::kShu) << "the new force takes an empty slot";
    EXPECT_EQ(kept.share[1], 0);
    const CTown& lost = game.towns[1];
    for (std::size_t n = 0; n < 4; ++n) EXPECT_NE(lost.shareCityId[n], W::kWei) << n;
    EXPECT_EQ(lost.shareCityId[0] == W::kShu || lost.shareCityId[1] == W::kShu, true);
}

TEST_F(CityOwnerTest, TheKeyOfficersFateWhenHisCityFalls) {
    LoadMessages({{13337, "DOOMED"}, {13338, "H-DOOMED"}, {13339, "SPARED"}, {13340, "H-SPARED"}});
    struct Case {
        const char* what;
        int rulerRank;
        const char* shown;
        bool lost;
    };
    for (const Case& c : {Case{"spared", 255, "Message SPARED", false}, Case{"doomed: the ruler's rank is 0", 0, "Message DOOMED", true}}) {
        world.BuildStandardScenario();
        Game().state.specialOfficerId = W::kWander;
        world.Officer(W::kLiu).rankId = static_cast<std::uint8_t>(c.rulerRank);
        (void)TakeMessageLog();
        StartCallLog();
        // Luoyang held nobody: taking it ends no force.
        TransferCityToGundanById(W::kLuoyang, W::kShuMain, 0, 0, false);
        EXPECT_EQ(TakeMessageLog(), (std::vector<std::string>{c.shown, "Close"})) << c.what;
        const std::vector<std::string> calls = TakeCallLog();
        StopCallLog();
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "ShowHelpOnce 26"), c.lost ? 0 : 1) << c.what;
        EXPECT_EQ(Game().state.specialOfficerId, c.lost ? kNoId16 : W::kWander) << c.what;
        EXPECT_EQ(world.Officer(W::kWander).state, c.lost ? 5 : 2) << c.what;
        EXPECT_TRUE(world.Force(W::kShu).HasRuler()) << c.what;
        EXPECT_TRUE(WorldIsConsistent(Game())) << c.what;
    }
}

TEST_F(CityOwnerTest, AskedForItTheStaffingOfBothOwnersRunsAtOnce) {
    GetForceAi().StartTrace();
    TransferCityToGundanById(W::kChenliu, W::kShuMain, 4, 7, true);
    std::vector<std::pair<int, int>> ran;
    std::vector<int> values;
    for (const SForceAiStep& step : GetForceAi().TakeTrace()) {
        ran.emplace_back(step.force, step.handler);
        values.push_back(step.value);
    }
    GetForceAi().StopTrace();
    EXPECT_EQ(ran, (std::vector<std::pair<int, int>>{{W::kWei, 13}, {W::kShu, 13}})) << "the old owner first";
    EXPECT_EQ(values, (std::vector<int>{7, 4})) << "the old owner with e, the new one with d";
    EXPECT_TRUE(WorldIsConsistent(Game()));
}

// Every wall and gate part under 100, the first included, is raised to 100; stronger ones stay.
TEST_F(CityOwnerTest, TheNewOwnerFindsEveryWallPartAtAHundredAtLeast) {
    CCity& chenliu = City(W::kChenliu);
    chenliu.battleStageId = 1;  // a castle stage with three wall and gate parts
    chenliu.extraWord = 1000;   // their ceiling
    Game().battleStages[chenliu.battleStageId].stageByte[2] = 3;
    ASSERT_EQ(GetCityTaikyuuCount(&chenliu), 3);
    const int before[] = {40, 99, 250};
    for (unsigned n = 0; n < 3; ++n) chenliu.SetTaikyuu(n, before[n]);
    TransferCityToGundanById(W::kChenliu, W::kShuMain, 0, 0, false);
    const int after[] = {100, 100, 250};
    for (unsigned n = 0; n < 3; ++n) EXPECT_EQ(chenliu.GetTaikyuu(n), after[n]) << "part " << n;
}

TEST_F(CityOwnerTest, ACorpsChangeInsideOneForceRunsNoForceChange) {
    CCity& chenliu = City(W::kChenliu);
    chenliu.policyKind = 2;
    GetForceAi().StartTrace();
    TransferCityToGundanById(W::kChenliu, W::kWeiEast, 0, 0, true);
    EXPECT_TRUE(WorldIsConsistent(Game()));
    EXPECT_EQ(ReadGundanId(chenliu.gundanId), W::kWeiEast);
    EXPECT_EQ(chenliu.policyKind, 2) << "the city's order stays";
    EXPECT_TRUE(GetForceAi().TakeTrace().empty()) << "no staffing inside one force";
    GetForceAi().StopTrace();
    EXPECT_TRUE(world.Corps(W::kWeiEast).cityList.Contains(W::kChenliu));
    EXPECT_FALSE(world.Corps(W::kWeiMain).cityList.Contains(W::kChenliu));
}

TEST_F(CityOwnerTest, ReleasingAWholeForceKeepsOnlyTheRulersCity) {
    std::vector<CCity*> cities;
    for (int id : {W::kXuchang, W::kChenliu, W::kPuyang}) cities.push_back(&City(id));
    ReleaseCities(cities);
    EXPECT_TRUE(WorldIsConsistent(Game()));
    EXPECT_EQ(GetCityForceIdById(W::kXuchang), W::kWei);
    EXPECT_EQ(GetCityForceIdById(W::kChenliu), -1);
    EXPECT_EQ(GetCityForceIdById(W::kPuyang), -1);
    EXPECT_EQ(City(W::kPuyang).taishuId, -1);
}

// A governor leaving his city: the seat is emptied and the leader of the city's corps takes the
// city himself, dismissing its key retainers; the one who leaves keeps his post byte (his own
// change is under way) and gives up a key retainer's seat of the city as well.
TEST_F(CityOwnerTest, AGovernorWhoLeavesHandsTheCityToTheLeaderOfItsCorps) {
    struct Case {
        const char* what;
        bool corpsHasLeader;
        int governorAfter;
    };
    for (const Case& c : {Case{"the ruler leads the corps", true, W::kCao}, Case{"a corps without a leader", false, -1}}) {
        SCOPED_TRACE(c.what);
        world.BuildStandardScenario();
        CCity& chenliu = City(W::kChenliu);
        chenliu.juushinId[2] = static_cast<std::int16_t>(W::kCaoRen);
        if (!c.corpsHasLeader) world.Corps(W::kWeiMain).leaderId = 0xFFFF;
        VacateCityTaishu(W::kChenliu, false);
        EXPECT_EQ(ReadBushouId(chenliu.taishuId), c.governorAfter);
        EXPECT_EQ(world.Officer(W::kCaoRen).GetPost(), 8);
        EXPECT_EQ(chenliu.GetJuushinId(2), -1);
        EXPECT_EQ(chenliu.GetJuushinId(0), c.corpsHasLeader ? -1 : W::kLi);
        EXPECT_EQ(world.Officer(W::kLi).GetPost(), c.corpsHasLeader ? 12 : 9);
        EXPECT_EQ(world.Officer(W::kCao).GetPost(), 0);
    }
    VacateCityTaishu(60, false);  // no city: nothing
}

TEST_F(CityOwnerTest, TheNewGovernorsReportIsCutWholeTo62Bytes) {
    // 40 double-byte characters: 80 bytes, of which 31 characters (62 bytes) are kept.
    std::string text;
    for (int n = 0; n < 40; ++n) text += "\u4e00";
    LoadMessages({{13037, text}});
    world.SetPlayer(W::kDian);
    CCity& puyang = City(W::kPuyang);
    puyang.taishuId = -1;
    AppointCityTaishu(&puyang, W::kXiahou, true, false);
    const int newest = GetJishouIndex(0);
    ASSERT_GE(newest, 0);
    EXPECT_EQ(std::strlen(Game().jishous[static_cast<std::size_t>(newest)].text.data()), 62u);
    EXPECT_EQ(ReadBushouId(puyang.taishuId), W::kXiahou);
}

}  // namespace
