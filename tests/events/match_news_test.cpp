// The news of a won match: its level from the loser's standing, who witnessed it, and that it is
// told only of the player's officer's wins over officers of the ordinary kinds.
#include "events/match/match_news.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "rules/bushou_values.h"
#include "tests/events/match_world.h"
#include "tests/support/social_wnd_script.h"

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

// Cao, the player's officer, beats Xun in Xuchang before the officers who stand there; Li, in
// Chenliu, saw nothing. Every witness would send word at the renown code's full chance.
class MatchNewsTest : public zorel::test::MatchWorldTest {
protected:
    static constexpr int kFirstOnlooker = 50;
    static constexpr int kOnlookers = 12;
    void SetUp() override {
        MatchWorldTest::SetUp();
        world.AddServing(W::kDian, W::kWeiMain, W::kXuchang);
        for (int n = 0; n < kOnlookers; ++n) world.AddServing(kFirstOnlooker + n, W::kWeiMain, W::kXuchang);
        world.AddCity(W::kChenliu, W::kWeiMain);
        world.AddServing(W::kLi, W::kWeiMain, W::kChenliu);
        for (CBushou& o : world.Game().bushous) o.reputeCode[1] = 4;
        world.Game().player.bushouId = W::kCao;
        world.Officer(W::kXun).repute[1] = 3000;
        world.Officer(W::kXun).ability[1] = 95;
        world.SetDay(10);
    }
    // The officers who sent the player's officer word (their day stamp D set), the stamps
    // cleared again.
    std::vector<int> TakeWordSent() {
        std::vector<int> sent;
        for (auto& stamp : world.Game().player.dayStampD) {
            const int id = static_cast<int>(&stamp - world.Game().player.dayStampD.data());
            if (stamp != 0) sent.push_back(id);
            stamp = 0;
        }
        return sent;
    }
    zorel::test::ScopedSocialWndScript screen_;
};

TEST_F(MatchNewsTest, TheWitnessesAreTheOthersInTheWinnersCity) {
    std::vector<int> expected{W::kDian};
    for (int n = 0; n < kOnlookers; ++n) expected.push_back(kFirstOnlooker + n);
    EXPECT_EQ(MatchNewsWitnesses(W::kCao, W::kXun, -1), expected);
}

TEST_F(MatchNewsTest, OnlyThePlayersWinOverAnOrdinaryOfficerIsTold) {
    SpreadMatchNews(W::kCao, W::kXun, true, 1, -1);
    const std::vector<int> sent = TakeWordSent();
    const std::vector<int> witnesses = MatchNewsWitnesses(W::kCao, W::kXun, -1);
    EXPECT_FALSE(sent.empty()) << "some witnesses send word";
    EXPECT_LT(sent.size(), witnesses.size()) << "not every one of them";
    for (const int id : sent) {
        EXPECT_NE(std::find(witnesses.begin(), witnesses.end(), id), witnesses.end()) << id << " saw nothing";
        EXPECT_TRUE(IsBushouMarkedByPlayer(id)) << id;
    }
    // Another's win, a loser of kind 6 to 9, or a loser of too little note tell nothing.
    SpreadMatchNews(W::kXun, W::kCao, true, 1, -1);
    EXPECT_TRUE(TakeWordSent().empty());
    world.Officer(W::kXun).kind = 6;
    SpreadMatchNews(W::kCao, W::kXun, true, 1, -1);
    EXPECT_TRUE(TakeWordSent().empty());
    world.Officer(W::kXun).kind = 0;
    world.Officer(W::kXun).repute[1] = 500;
    SpreadMatchNews(W::kCao, W::kXun, true, 1, -1);
    EXPECT_TRUE(TakeWordSent().empty());
}

}  // namespace
