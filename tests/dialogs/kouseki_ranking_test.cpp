// The quarter's merit ranking: the order of a ranking list, the force and city award tables, who
// is ranked where, and the player's own award, given exactly once on every path.
#include "dialogs/kouseki_ranking.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/war_mode.h"
#include "data/game.h"
#include "data/play_record.h"
#include "data/system_data.h"
#include "dialogs/kouseki_ranking_dlg.h"
#include "rules/achievement.h"
#include "tests/rules/test_world.h"

namespace {

using zorel::test::TestWorld;
using zorel::test::World;
using zorel::test::WorldIsConsistent;

class KousekiRankingTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.BuildStandardScenario();
        // The first place's record starts locked: an earlier case may have unlocked it.
        GetPlayRecord().Clear();
        // The dialog's modal run notes what it would show; all around it runs as in the game.
        InstallKousekiRankingDialogDouble([this](const SKousekiRankingData& d) {
            std::string line = "Ranking " + std::to_string(d.forceId) + " " + std::to_string(d.cityId) + " speaker " +
                               std::to_string(d.speaker) + " list";
            for (const CBushou* o : d.list) line += " " + std::to_string(o != nullptr ? o->id : -1);
            log_.push_back(line);
        });
        for (CBushou& o : world.Game().bushous) o.merit = 0;
    }
    void TearDown() override {
        InstallKousekiRankingDialogDouble(nullptr);
        ResetWarModeState();
        GetPlayRecord().Clear();
        EXPECT_TRUE(WorldIsConsistent(world.Game()));
    }

    void Quarter(int id, int quarterMerit, int merit = 0) {
        world.Officer(id).merit2 = static_cast<std::uint16_t>(quarterMerit);
        world.Officer(id).merit = static_cast<std::uint16_t>(merit);
    }
    // Shu, one city, gets four more officers without posts.
    void FillShu() {
        for (int id : {50, 51, 52, 53}) world.AddServing(id, World::kShuMain, World::kXinye);
    }
    std::vector<std::string>& Log() { return log_; }

    TestWorld world;
    std::vector<std::string> log_;
};

TEST_F(KousekiRankingTest, EqualsRankByLowerIdAndThePlayerAfterHisEquals) {
    world.SetPlayer(World::kLi);
    Quarter(World::kPi, 400, 100);
    Quarter(World::kQing, 400, 100);
    Quarter(World::kRui, 400, 900);
    Quarter(World::kBian, 500, 0);
    Quarter(World::kLi, 400, 5000);
    std::vector<CBushou*> list;
    for (int id : {World::kLi, World::kQing, World::kPi, World::kRui, World::kBian}) list.push_back(&world.Officer(id));
    SortKousekiRankingList(list);
    std::vector<int> ids;
    for (const CBushou* o : list) ids.push_back(o->id);
    EXPECT_EQ(ids, (std::vector<int>{World::kBian, World::kRui, World::kPi, World::kQing, World::kLi}));
}

TEST_F(KousekiRankingTest, TheForceTableDownToThreeHundred) {
    FillShu();
    struct Case {
        int quarter[4];
        int gain[4];
    };
    const Case cases[] = {
        {{600, 500, 400, 350}, {500, 400, 300, 0}},
        {{600, 299, 400, 0}, {500, 0, 400, 0}},  // the third place, below 300, stops the awards
        {{299, 0, 0, 0}, {0, 0, 0, 0}},          // a first place of 299 gets nothing
    };
    for (const Case& c : cases) {
        for (int n = 0; n < 4; ++n) Quarter(50 + n, c.quarter[n]);
        AwardForceKousekiRanking(&world.Force(World::kShu));
        for (int n = 0; n < 4; ++n) EXPECT_EQ(world.Officer(50 + n).merit, c.gain[n]) << c.quarter[0] << " place " << n;
    }
    EXPECT_TRUE(Log().empty()) << "no player, nothing shown";
}

TEST_F(KousekiRankingTest, TheCityTableAndOnlyPostsNineToTwelve) {
    Quarter(World::kBian, 900);  // Xuchang, post 12: first of the force and of his city
    Quarter(World::kPi, 800);
    Quarter(World::kQing, 700);
    Quarter(World::kRui, 600);
    Quarter(World::kLi, 300);      // Chenliu's first key retainer
    Quarter(World::kCaoRen, 5000);  // governor: in no ranking
    Quarter(World::kXiahou, 5000);  // corps leader: in no ranking
    Quarter(World::kDian, 5000);    // post 5: the force's first, no city's
    AwardForceKousekiRanking(&world.Force(World::kWei));
    EXPECT_EQ(world.Officer(World::kDian).merit, 500);
    EXPECT_EQ(world.Officer(World::kBian).merit, 400 + 200);
    EXPECT_EQ(world.Officer(World::kPi).merit, 300 + 100);
    EXPECT_EQ(world.Officer(World::kQing).merit, 50);
    EXPECT_EQ(world.Officer(World::kRui).merit, 0);
    EXPECT_EQ(world.Officer(World::kLi).merit, 200);
    EXPECT_EQ(world.Officer(World::kCaoRen).merit, 0);
    EXPECT_EQ(world.Officer(World::kXiahou).merit, 0);
}

TEST_F(KousekiRankingTest, ThePlayerIsAwardedOnceWhetherTheRankingIsShownOrNot) {
    FillShu();
    Quarter(50, 600);
    Quarter(51, 500);
    Quarter(52, 100);
    struct Case {
        int player;
        bool battle;
        bool shown;
        int merit;
        int gold;
    };
    const Case cases[] = {
        {51, false, true, 400, 500},   // a one-city force shows the player anywhere in its list
        {52, false, true, 0, 0},       // shown, below 300: nothing
        {51, true, false, 400, 500},   // during a battle: nothing shown, the award all the same
    };
    for (const Case& c : cases) {
        Log().clear();
        world.SetPlayer(c.player);
        CWarMode* war = nullptr;
        if (c.battle) {
            CreateWarMode();
            war = GetWarMode();
            war->state = kWarStateRun;
        }
        for (int id : {50, 51, 52}) world.Officer(id).merit = 0;
        world.Game().player.money = 1000;
        AwardForceKousekiRanking(&world.Force(World::kShu));
        EXPECT_EQ(Log().size(), c.shown ? 1u : 0u) << c.player;
        if (c.shown) {
            EXPECT_EQ(Log()[0], "Ranking 1 -1 speaker 20 list 50 51 52 22 53");
        }
        EXPECT_EQ(world.Officer(c.player).merit, c.merit) << c.player;
        EXPECT_EQ(world.Game().player.money, 1000 + c.gold) << c.player;
        if (war != nullptr) ResetWarModeState();
    }
    // A one-city force never unlocks the record of the force's first place.
    world.SetPlayer(50);
    AwardForceKousekiRanking(&world.Force(World::kShu));
    EXPECT_FALSE(SetPlayRecordUnlock(kKousekiTopRecord));
}

TEST_F(KousekiRankingTest, TheCityRankingOfThePlayersHomeAndTheRecordOfTheFirstPlace) {
    world.SetPlayer(World::kPi);  // post 12 in Xuchang, fourth in the force: the city ranking shows
    Quarter(World::kXun, 900);
    Quarter(World::kDian, 800);
    Quarter(World::kLi, 700);
    Quarter(World::kPi, 600);
    world.Game().player.money = 0;
    AwardForceKousekiRanking(&world.Force(World::kWei));
    ASSERT_EQ(Log().size(), 1u);
    EXPECT_EQ(Log()[0], "Ranking -1 0 speaker 10 list 17 16 18 19");
    EXPECT_EQ(world.Officer(World::kPi).merit, 200);
    EXPECT_EQ(world.Game().player.money, 200);
    // The player on top of a force of several cities unlocks the record.
    world.SetPlayer(World::kXun);
    Quarter(World::kXun, 900);
    Quarter(World::kDian, 800);
    Quarter(World::kLi, 700);
    Quarter(World::kPi, 600);
    Log().clear();
    AwardForceKousekiRanking(&world.Force(World::kWei));
    ASSERT_EQ(Log().size(), 1u) << "the force ranking only: a shown force ranking shows no city's";
    EXPECT_EQ(Log()[0].rfind("Ranking 0 -1 speaker ", 0), 0u);
    EXPECT_NE(Log()[0].find(" list 11 13 15 17 16 18 19"), std::string::npos) << Log()[0];
    EXPECT_TRUE(SetPlayRecordUnlock(kKousekiTopRecord));
}

TEST_F(KousekiRankingTest, ACityWithoutAGovernorStillPaysThePlayer) {
    world.SetPlayer(World::kPi);
    Quarter(World::kPi, 600);
    for (int id : {World::kXun, World::kDian, World::kLi}) Quarter(id, 900);
    world.City(World::kXuchang).taishuId = -1;
    world.Officer(World::kCao).post = 0;  // still the ruler
    world.Game().player.money = 0;
    AwardForceKousekiRanking(&world.Force(World::kWei));
    EXPECT_TRUE(Log().empty()) << "no head, no dialog";
    EXPECT_EQ(world.Officer(World::kPi).merit, 200);
    EXPECT_EQ(world.Game().player.money, 200);
    world.City(World::kXuchang).taishuId = World::kCao;
}

TEST_F(KousekiRankingTest, NothingWhileTheRankingIsOff) {
    FillShu();
    Quarter(50, 600);
    SetKousekiRankingOff(true);
    AwardForceKousekiRanking(&world.Force(World::kShu));
    EXPECT_EQ(world.Officer(50).merit, 0);
    SetKousekiRankingOff(false);
    AwardForceKousekiRanking(nullptr);
}

}  // namespace
