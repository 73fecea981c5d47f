// The news of a won match: its level from the loser's standing, who witnessed it, and that it is
// told only of the player's officer's wins over officers of the ordinary kinds.
#include "events/match/match_news.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/call_log.h"
#include "tests/events/match_world.h"

namespace {

using W = zorel::test::World;

TEST(MatchNewsLevelTest, TheLevelFollowsStandingRenownAndAbility) {
    struct Case {
        bool prominent;
        int renown;
        int ability;
        int level;
    };
    for (const Case c : {Case{false, 3000, 95, 2}, Case{false, 2999, 95, 1}, Case{false, 2000, 90, 1}, Case{false, 2000, 89, 0},
                         Case{false, 1000, 85, 0}, Case{false, 999, 100, -1}, Case{true, 0, 95, 2}, Case{true, 0, 84, -1}}) {
        SCOPED_TRACE(std::to_string(c.renown) + " " + std::to_string(c.ability));
        EXPECT_EQ(MatchNewsLevel(c.prominent, c.renown, c.ability), c.level);
    }
}

class MatchNewsTest : public zorel::test::MatchWorldTest {
protected:
    void SetUp() override {
        MatchWorldTest::SetUp();
        world.AddServing(W::kDian, W::kWeiMain, W::kXuchang);
        world.AddCity(W::kChenliu, W::kWeiMain);
        world.AddServing(W::kLi, W::kWeiMain, W::kChenliu);
        world.Game().player.bushouId = W::kCao;
        world.Officer(W::kXun).repute[1] = 3000;
        world.Officer(W::kXun).ability[1] = 95;
        StartCallLog();
    }
    void TearDown() override { StopCallLog(); }
    static int FameNotes() {
        int n = 0;
        for (const std::string& line : TakeCallLog()) n += line.rfind("SpreadPlayerFame", 0) == 0 ? 1 : 0;
        return n;
    }
};

TEST_F(MatchNewsTest, TheWitnessesAreTheOthersInTheWinnersCity) {
    EXPECT_EQ(MatchNewsWitnesses(W::kCao, W::kXun, -1), std::vector<int>{W::kDian});
}

TEST_F(MatchNewsTest, OnlyThePlayersWinOverAnOrdinaryOfficerIsTold) {
    SpreadMatchNews(W::kCao, W::kXun, true, 1, -1);
    const std::vector<std::string> log = TakeCallLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "SpreadPlayerFame 10 2 1 1"), 1);
    // Another's win, a loser of kind 6 to 9, or a loser of too little note tell nothing.
    SpreadMatchNews(W::kXun, W::kCao, true, 1, -1);
    EXPECT_EQ(FameNotes(), 0);
    world.Officer(W::kXun).kind = 6;
    SpreadMatchNews(W::kCao, W::kXun, true, 1, -1);
    EXPECT_EQ(FameNotes(), 0);
    world.Officer(W::kXun).kind = 0;
    world.Officer(W::kXun).repute[1] = 500;
    SpreadMatchNews(W::kCao, W::kXun, true, 1, -1);
    EXPECT_EQ(FameNotes(), 0);
}

}  // namespace
