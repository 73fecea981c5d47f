// A successful recruitment: the news by case, the report to the partner, the silent screen, the
// renown and the old ruler's falling-out, and the move into the recruiter's corps.
#include <gtest/gtest.h>

#include "rules/bushou_recruit.h"
#include "rules/command_state.h"
#include "screens/strategy_screen.h"
#include "tests/rules/officer_life_fixture.h"

namespace zorel::test {
namespace {

using W = World;
using Log = std::vector<std::string>;

// Gives every recruitment message the same argument-printing text, so the tests can compare whole
// log lines: the message id, then up to four officer ids and two numbers, with -1 for an unused
// argument.
class TouyouResultTest : public OfficerLifeTest {
protected:
    void SetUp() override {
        OfficerLifeTest::SetUp();
        std::map<int, std::string> formats;
        for (int id = 13000; id <= 13022; ++id) formats[id] = "o0 o1 o2 o3 i0 i1";
        Load(formats);
        // The window manager outlives a single test, so its message state is set before each test
        // and put back afterwards; otherwise the silent state 2 used below would mute later tests.
        GetStrategyWinMgr().messageState = 0;
    }
    void TearDown() override {
        GetStrategyWinMgr().messageState = 0;
        OfficerLifeTest::TearDown();
    }
};

TEST_F(TouyouResultTest, AFreeOfficerJoinsTheRulersForceAndReportsToHim) {
    world.SetPlayer(W::kCao);  // the recruiter's ruler, in the recruiter's city
    // The arguments are the recruited officer, the recruiter, whether it happens in the monthly
    // run, and whether it is by order.
    ApplyTouyouResult(W::kWander, W::kXun, false, false);
    // The news 13010 names Wander (30) and Xun (11); after it closes, Wander himself speaks 13007
    // to Cao (10).
    EXPECT_EQ(TakeMessageLog(), (Log{"Message 13010 30 11 -1 -1 -1 -1", "Close", "Speaker 30 13007 30 10 -1 -1 -1 -1", "Close"}));
    EXPECT_EQ(TakeSoundLog(), (Log{"Se 8", "Voice 127 30 10"}));
    // The history has a message id of its own, 13011, beside the 13010 shown on screen.
    EXPECT_EQ(History(), (Log{"13011 30 11 -1 -1 -1 -1"}));
    // Wander takes over Xun's corps and city, not just his force.
    EXPECT_EQ(world.Officer(W::kWander).GetGundanId(), W::kWeiMain);
    EXPECT_EQ(world.Officer(W::kWander).GetCityId(), W::kXuchang);
    EXPECT_TRUE(world.Officer(W::kCao).KnowsBushou(W::kWander));
    EXPECT_TRUE(WorldIsConsistent(world.Game()));
}

TEST_F(TouyouResultTest, NewsByCase) {
    struct Row {
        const char* what;
        int recruited;
        bool monthly;
        bool order;
        int shown;    // -1 none
        int history;
    };
    // An order decides the message before the officer's origin does: Zhang of Shu and the free
    // Wander both give 13020 and 13021.
    const std::vector<Row> rows = {
        {"from another force", W::kZhang, false, false, 13014, 13015},
        {"from another force, monthly", W::kZhang, true, false, 13016, 13017},
        {"by order", W::kZhang, false, true, 13020, 13021},
        {"a free officer by order", W::kWander, false, true, 13020, 13021},
    };
    for (const Row& row : rows) {
        // This world works on the same game data as the fixture's own world, so building it resets
        // everything the previous row changed.
        TestWorld fresh;
        fresh.BuildStandardScenario();
        fresh.SetPlayer(W::kCao);
        ApplyTouyouResult(row.recruited, W::kXun, row.monthly, row.order);
        const Log messages = TakeMessageLog();
        ASSERT_FALSE(messages.empty()) << row.what;
        // Thirteen characters are the eight of "Message " plus a five-digit id, so the arguments
        // are not compared in this test.
        EXPECT_EQ(messages.front().substr(0, 13), "Message " + std::to_string(row.shown)) << row.what;
        EXPECT_EQ(History().back().substr(0, 5), std::to_string(row.history)) << row.what;
        EXPECT_TRUE(WorldIsConsistent(fresh.Game())) << row.what;
        (void)TakeSoundLog();
    }
    // The destructor of the last row's world has cleared the shared game data, so the standard
    // scenario is laid out again for the fixture's world.
    world.BuildStandardScenario();
}

TEST_F(TouyouResultTest, TheSilentScreenWritesOnlyHistory) {
    world.SetPlayer(W::kCao);
    // State 2 keeps the messages off the screen, but the history entry must be the same as in the
    // visible case.
    GetStrategyWinMgr().messageState = 2;
    ApplyTouyouResult(W::kWander, W::kXun, false, false);
    EXPECT_TRUE(TakeMessageLog().empty());
    EXPECT_EQ(History(), (Log{"13011 30 11 -1 -1 -1 -1"}));
}

TEST_F(TouyouResultTest, TheOldRulerFallsOutWithTheNewOne) {
    world.SetPlayer(W::kCao);
    // Liu starts five above the floor, so a larger fall is cut short and the history can report
    // -30 as the new value and -5 as the change.
    world.Officer(W::kLiu).intimacy[W::kCao] = -25;
    world.Force(W::kWei).diploValue3[W::kShu] = 1;
    ApplyTouyouResult(W::kZhang, W::kXun, true, false);
    EXPECT_EQ(world.Officer(W::kLiu).GetIntimacyRaw(W::kCao), -30) << "the fall stops at -30";
    EXPECT_EQ(world.Officer(W::kZhang).repute[0], -1000);
    const Log history = History();
    ASSERT_GE(history.size(), 2u);
    // Officers 20 and 10 are Liu and Cao; the entry comes last because the falling-out follows the
    // news of the recruitment.
    EXPECT_EQ(history.back(), "13000 20 10 -1 -1 -30 -5");
    EXPECT_EQ(TakeMessageLog().back(), "Close");
    const Log sound = TakeSoundLog();
    EXPECT_EQ(sound.back(), "Se 10");
    // Already at the floor: no fall, no falling-out.
    world.Officer(W::kGuan).state = 3;
    // Liu is now at -30, so recruiting Guan can add one entry only, the news.
    const std::size_t entries = History().size();
    ApplyTouyouResult(W::kGuan, W::kXun, true, false);
    EXPECT_EQ(world.Officer(W::kLiu).GetIntimacyRaw(W::kCao), -30);
    EXPECT_EQ(History().size(), entries + 1) << "only the news";
}

TEST_F(TouyouResultTest, ThePlayersOfficerLeavesHisForce) {
    world.SetPlayer(W::kZhang);
    ApplyTouyouResult(W::kZhang, W::kXun, false, false);
    // The player's officer is the one who changes sides here, and the force he left, Shu, is the
    // one whose state is set.
    EXPECT_EQ(GetPlayerForceState(W::kShu), 2);
    EXPECT_EQ(TakeStillWatch(), (Log{"still 29 x2", "none x3"}));
    // The still picture shown for his departure must not stay behind as the scene background.
    EXPECT_FALSE(GetStillBgWinMgr()->HasSceneBackground());
    EXPECT_EQ(world.Officer(W::kZhang).GetGundanId(), W::kWeiMain);
    EXPECT_TRUE(WorldIsConsistent(world.Game()));
}

}  // namespace
}  // namespace zorel::test
