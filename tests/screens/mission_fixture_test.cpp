// The mission world itself: each player stands at the level the bar's tests take him for, his
// block is the one they read, and the world keeps its agreements.
#include <gtest/gtest.h>

#include "rules/ninmujou_goal.h"
#include "rules/ninmujou_posts.h"
#include "tests/screens/mission_fixture.h"

namespace zorel::test {
namespace {

using M = Mission;

TEST_F(MissionFixture, EachPlayerReadsTheBlockOfHisLevel) {
    struct Case {
        int player;
        int level;
        int block;
    };
    for (const Case& c : {Case{M::kCityPlayer, kCommandLevelCity, M::kCityBlock},
                          Case{M::kCorpsPlayer, kCommandLevelGundan, M::kCorpsBlock},
                          Case{M::kForcePlayer, kCommandLevelForce, M::kForceBlock}}) {
        Play(c.player);
        EXPECT_EQ(GetBushouCommandLevel(c.player), c.level) << c.player;
        for (int k = 0; k < 9; ++k) EXPECT_EQ(GetBushouNinmujouSlot(c.player, k), c.block + k) << c.player;
    }
}

TEST_F(MissionFixture, LettersStandAsDescribed) {
    EXPECT_TRUE(IsNinmujouAchievedById(M::kAchievedLetter));
    EXPECT_TRUE(IsNinmujouAchievedById(M::kGoalZeroLetter));
    EXPECT_FALSE(IsNinmujouAchievedById(M::kWorkLetter));
    EXPECT_EQ(MissionAssignee(M::kJoinedLetter), M::kCityAssignees + 5);
    EXPECT_EQ(Letter(M::kCityBlock + 4).letterKind, 0xFF);
}

}  // namespace
}  // namespace zorel::test
