// Moving officers into and out of corps: the post each kind of move gives, the letters given
// back by their block, leaving every corps, the loyalty on joining a force and the player's
// message of his new force.
#include "tests/app/call_log_fixture.h"
#include "rules/bushou_gundan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/game.h"
#include "rules/bushou_post.h"
#include "rules/command_state.h"
#include "rules/ninmujou_rules.h"
#include "tests/rules/rules_message_fixture.h"

namespace zorel::test {
namespace {

using W = World;

constexpr int kNoCorps = 200;

class GundanTest : public RulesMessageTest {
protected:
    CBushou& O(int id) { return world.Officer(id); }
    // Hands the officer a letter of kind 50 (no handler here) in the given record.
    void GiveLetter(int officerId, int letterId) {
        CNinmujou& n = world.Game().ninmujous[static_cast<std::size_t>(letterId)];
        n.id = static_cast<std::uint16_t>(letterId);
        n.Clear();
        n.letterKind = 50;
        SetBushouNinmujou(&O(officerId), letterId, false, false, false);
        ASSERT_EQ(O(officerId).GetNinmujouId(), letterId);
    }
};

TEST_F(GundanTest, ThePostFollowsTheKindAndTheCity) {
    struct Case {
        int officer;
        int corps;
        int city;
        int kind;
        int post;
        int state;
    };
    const Case cases[] = {
        {W::kXiahou, W::kWeiMain, W::kPuyang, 3, 8, 3},     // a corps leader staying in his city governs it
        {W::kCaoRen, W::kWeiEast, W::kChenliu, 3, 8, 3},    // a governor keeps his post
        {W::kLi, W::kWeiEast, W::kChenliu, 3, 9, 3},        // so does a city key retainer
        {W::kXun, W::kWeiEast, W::kXuchang, 3, 12, 3},      // any other post becomes 12
        {W::kLi, W::kWeiEast, W::kPuyang, 3, 12, 3},        // another city: always 12
        {W::kXiahou, W::kWeiMain, W::kXuchang, 3, 12, 3},
        {W::kZhang, kNoCorps, W::kXinye, 2, 14, 2},          // free
        {W::kZhang, W::kWeiMain, W::kXuchang, 4, 13, 4},     // captive of Wei
        {W::kZhang, kNoCorps, W::kXinye, 1, 15, 1},
    };
    for (const Case& c : cases) {
        world.BuildStandardScenario();
        MoveBushouToGundan(c.officer, c.corps, c.city, c.kind, false, true, false, false);
        EXPECT_EQ(int{O(c.officer).post}, c.post) << c.officer << " kind " << c.kind << " to " << c.city;
        EXPECT_EQ(int{O(c.officer).state}, c.state) << c.officer;
        EXPECT_EQ(int{O(c.officer).cityId}, c.city) << c.officer;
        EXPECT_EQ(O(c.officer).GetGundanId(), c.corps == kNoCorps ? -1 : c.corps) << c.officer;
        EXPECT_TRUE(WorldIsConsistent(world.Game())) << c.officer << " kind " << c.kind;
    }
}

TEST_F(GundanTest, LettersAreGivenBackByTheirBlock) {
    struct Case {
        int letter;
        int corps;
        int city;
        bool back;
    };
    // Li of Chenliu moves within the city to another corps, to another city, or to Shu.
    const Case cases[] = {
        {9, W::kWeiEast, W::kChenliu, false},   {9, W::kWeiEast, W::kPuyang, true},
        {545, W::kWeiEast, W::kPuyang, false},  {545, W::kShuMain, W::kXinye, true},
        {1085, W::kWeiEast, W::kChenliu, true}, {2165, W::kShuMain, W::kXinye, false},
    };
    for (const Case& c : cases) {
        world.BuildStandardScenario();
        GiveLetter(W::kLi, c.letter);
        MoveBushouToGundan(W::kLi, c.corps, c.city, 3, false, true, false, false);
        EXPECT_EQ(O(W::kLi).GetNinmujouId() < 0, c.back) << c.letter << " to " << c.city;
        EXPECT_TRUE(WorldIsConsistent(world.Game())) << c.letter;
    }
}

TEST_F(GundanTest, LeavingEveryCorps) {
    O(W::kZhang).gauge = 80;
    O(W::kZhang).rankId = 5;
    O(W::kZhang).merit2 = 300;
    O(W::kZhang).serviceStartYear = 190;
    world.SetPlayer(W::kZhang);
    MoveBushouToGundan(W::kZhang, kNoCorps, W::kXinye, 2, false, true, false, true);
    EXPECT_EQ(int{O(W::kZhang).gauge}, 0);
    EXPECT_EQ(int{O(W::kZhang).gundanId}, 0xFF);
    EXPECT_EQ(int{O(W::kZhang).rankId}, 0xFF);
    EXPECT_EQ(O(W::kZhang).merit2, 0);
    EXPECT_EQ(O(W::kZhang).serviceStartYear, world.Game().GetYear());
    EXPECT_EQ(GetPlayerForceState(W::kShu), 0) << "the player's officer no longer serves Shu";
    EXPECT_TRUE(TakeMessageLog().empty()) << "no message without a corps";
}

TEST_F(GundanTest, AMoveWithinTheForceAndCityKeepsHisStanding) {
    O(W::kXun).gauge = 70;
    O(W::kXun).rankId = 5;
    O(W::kXun).merit = 1234;
    O(W::kXun).merit2 = 300;
    O(W::kXun).serviceStartYear = 190;
    MoveBushouToGundan(W::kXun, W::kWeiEast, W::kXuchang, 99, false, true, false, true);  // keeps his post
    EXPECT_EQ(int{O(W::kXun).gauge}, 70);
    EXPECT_EQ(int{O(W::kXun).rankId}, 5);
    EXPECT_EQ(O(W::kXun).merit, 1234);
    EXPECT_EQ(O(W::kXun).merit2, 300);
    EXPECT_EQ(O(W::kXun).serviceStartYear, 190);
    EXPECT_EQ(O(W::kXun).GetGundanId(), W::kWeiEast);
}

TEST_F(GundanTest, JoiningLoyalty) {
    struct Case {
        int compatibility;  // Zhang's; Cao's is 0
        int loyalty;
        int expected;
    };
    // a = 75 + (75 - d) / 3, b = 50 + (loyalty + 1) / 2, the larger.
    const Case cases[] = {{0, 0, 100}, {74, 100, 100}, {74, 0, 75}, {30, 60, 90}, {30, 99, 100}, {30, 250, 100}};
    O(W::kCao).compatibility = 0;
    for (const Case& c : cases) {
        O(W::kZhang).compatibility = static_cast<std::uint8_t>(c.compatibility);
        O(W::kZhang).gauge = static_cast<std::uint8_t>(c.loyalty);
        EXPECT_EQ(GetBushouJoiningLoyalty(W::kZhang, W::kWeiMain), c.expected) << c.compatibility << " " << c.loyalty;
    }
    world.Marry(W::kZhang, W::kCao);  // relation 7 or more
    O(W::kZhang).compatibility = 74;
    O(W::kZhang).gauge = 0;
    EXPECT_EQ(GetBushouJoiningLoyalty(W::kZhang, W::kWeiMain), 100);
    EXPECT_EQ(GetBushouJoiningLoyalty(W::kCao, W::kWeiEast), 0) << "the ruler himself";
    EXPECT_EQ(GetBushouJoiningLoyalty(1300, W::kWeiMain), 0);
    // Joining Wei, Zhang takes that loyalty and the merit of a newcomer from another force.
    world.SetSwornGroup(W::kZhang, -1);
    O(W::kZhang).merit = 900;
    MoveBushouToGundan(W::kZhang, W::kWeiMain, W::kXuchang, 3, false, true, false, false);
    EXPECT_EQ(int{O(W::kZhang).gauge}, 100);
    EXPECT_EQ(O(W::kZhang).merit, 900) << "he served a force and was not its ruler";
    EXPECT_EQ(O(W::kZhang).partnerId, W::kLiu) << "his former lord";
    EXPECT_TRUE(O(W::kZhang).KnowsBushou(W::kCao));
    EXPECT_TRUE(O(W::kCao).KnowsBushou(W::kZhang));
}

TEST_F(GundanTest, TheNewForceIsToldOnlyToThePlayersOfficerWithACorpsAndTheFlag) {
    LoadMessages({{kMsgJoinedForce, "joined"}});
    struct Case {
        int player;
        int corps;
        int kind;
        bool tell;
        bool shown;
    };
    const Case cases[] = {
        {W::kZhang, W::kWeiMain, 3, true, true},
        {W::kZhang, W::kWeiMain, 3, false, false},
        {W::kWander, W::kWeiMain, 3, true, false},   // another officer moves
        {W::kZhang, kNoCorps, 2, true, false},       // no corps
        {W::kZhang, W::kShuMain, 3, true, false},    // no change of force
    };
    for (const Case& c : cases) {
        world.BuildStandardScenario();
        world.SetPlayer(c.player);
        (void)TakeMessageLog();
        const int city = c.corps == W::kWeiMain ? W::kXuchang : W::kXinye;
        MoveBushouToGundan(W::kZhang, c.corps, city, c.kind, false, true, false, c.tell);
        bool shown = false;
        for (const std::string& line : TakeMessageLog()) shown = shown || line.rfind("Wait", 0) == 0;
        EXPECT_EQ(shown, c.shown) << c.player << " " << c.corps << " " << c.tell;
    }
}

TEST_F(GundanTest, LettersAimedAtHimRunTheirHoldersHandlerOnce) {
    // Guan carries a letter of kind 22 aimed at Zhang.
    CNinmujou& n = world.Game().ninmujous[100];
    n.id = 100;
    n.Clear();
    n.letterKind = 22;
    n.SetTargetWord(0, W::kZhang);
    SetBushouNinmujou(&O(W::kGuan), 100, false, false, false);
    SetBushouPost(&O(W::kZhang), 14, 60, false, false);
    StartCallLog();
    UpdateBushouGundan(W::kZhang, kNoCorps, false);
    EXPECT_EQ(zorel::test::TakeLetterChecks(), std::vector<int>{100});
    StopCallLog();
}

}  // namespace
}  // namespace zorel::test
