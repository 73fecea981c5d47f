// Winning officers over: the recruiting chance and its reasons, the loyalty limit, the days of a
// recruit action, the persuasion chance and the chance that a visited officer takes up a proposal.
#include "rules/bushou_recruit.h"

#include <gtest/gtest.h>

#include "data/game.h"
#include "rules/bushou_lookups.h"
#include "rules/command_state.h"
#include "rules/random.h"
#include "tests/rules/test_world.h"

namespace zorel::test {
namespace {

using W = World;

class RecruitTest : public RulesWorldTest {
protected:
    CBushou& O(int id) { return world.Officer(id); }
};

TEST_F(RecruitTest, RecruitingChance) {
    int reason = 9;
    // The captive Lu, free of any force, by Xun of 50 without skill 8 at relation 4 to both.
    EXPECT_EQ(GetTouyouChance(&reason, W::kXun, W::kLu), 75);
    EXPECT_EQ(reason, kTouyouComputed);
    world.SetIntimacyMark(W::kLu, W::kXun, 20);  // level 5: 9 more
    EXPECT_EQ(GetTouyouChance(&reason, W::kXun, W::kLu), 84);
    world.Marry(W::kLu, W::kXun);  // level 9 toward the recruiter
    EXPECT_EQ(GetTouyouChance(&reason, W::kXun, W::kLu), 100);
    EXPECT_EQ(reason, -1) << "a certain recruit";
    SetBushouNotRecruitable(O(W::kLu), true);
    EXPECT_EQ(GetTouyouChance(&reason, W::kXun, W::kLu), 0);
    EXPECT_EQ(reason, kTouyouBadTarget);
    EXPECT_EQ(GetTouyouChance(&reason, W::kXun, 1300), 0);
    EXPECT_EQ(reason, kTouyouBadTarget);
}

TEST_F(RecruitTest, TheLoyaltyLimitGoesWithTheTrait) {
    struct Case {
        int trait;
        int loyalty;
        bool open;
    } cases[] = {{0, 100, false}, {0, 99, true}, {4, 96, false}, {4, 95, true}, {9, 100, true}};
    for (const int id : {W::kZhang, W::kGuan, W::kLiu}) world.SetSwornGroup(id, -1);
    for (const Case& c : cases) {
        O(W::kZhang).profileCodeA = static_cast<std::uint8_t>(c.trait);
        O(W::kZhang).gauge = static_cast<std::uint8_t>(c.loyalty);
        int reason = -1;
        (void)GetTouyouChance(&reason, W::kXun, W::kZhang);
        EXPECT_EQ(reason != kTouyouTooLoyal, c.open) << c.trait << " " << c.loyalty;
    }
    EXPECT_EQ(GetTouyouLoyaltyLimit(W::kZhang), 101) << "a trait outside 0-4 counts as -1";
    EXPECT_EQ(GetTouyouLoyaltyLimit(1300), 0);
}

TEST_F(RecruitTest, DaysOfARecruitAction) {
    EXPECT_EQ(GetTouyouDays(false, 90), 10);
    EXPECT_EQ(GetTouyouDays(true, 90), std::max(3, 3 - SeededRandom(4, 1, 90, 0, 0, 0, 0)));
    EXPECT_EQ(GetTouyouDays(true, 100), 3) << "never below 3";
    EXPECT_EQ(GetTouyouDays(true, 10), 10 - SeededRandom(4, 1, 10, 0, 0, 0, 0));
}

TEST_F(RecruitTest, PersuasionChance) {
    int reason = 0;
    // Cao persuades Zhang, who serves Shu; both of ability 50, Zhang's trait 2.
    O(W::kZhang).profileCodeA = 2;
    O(W::kZhang).gauge = 50;
    EXPECT_EQ(GetBushouPersuasionChance(&reason, W::kCao, W::kZhang), 0);
    EXPECT_EQ(reason, kTouyouTooLoyal) << "sworn with his ruler";
    for (const int id : {W::kZhang, W::kGuan, W::kLiu}) world.SetSwornGroup(id, -1);
    EXPECT_EQ(GetBushouPersuasionChance(&reason, W::kCao, W::kZhang), 0);
    EXPECT_EQ(reason, kTouyouComputed);
    O(W::kZhang).profileCodeA = 0;
    EXPECT_EQ(GetBushouPersuasionChance(&reason, W::kCao, W::kZhang), 20) << "trait 0 raises by 20";
    O(W::kZhang).profileCodeA = 4;
    O(W::kCao).ability[2] = 100;
    EXPECT_EQ(GetBushouPersuasionChance(&reason, W::kCao, W::kZhang), 0) << "10 less 20 for trait 4";
    O(W::kZhang).gauge = 100;
    EXPECT_EQ(GetBushouPersuasionChance(&reason, W::kCao, W::kZhang), 0);
    EXPECT_EQ(reason, kTouyouTooLoyal);
    // The player's officer with all four timers running and favour weight 2: 260 more.
    O(W::kZhang).gauge = 50;
    O(W::kZhang).profileCodeA = 2;
    O(W::kCao).ability[2] = 50;
    O(W::kZhang).profileCodeI = 2;
    world.SetPlayer(W::kCao);
    CPlayer& player = world.Game().player;
    player.dayStampA[W::kZhang] = player.dayStampB[W::kZhang] = 100;
    player.dayStampC[W::kZhang] = player.dayStampD[W::kZhang] = 100;
    EXPECT_EQ(GetBushouPersuasionChance(&reason, W::kCao, W::kZhang), 260);
}

TEST_F(RecruitTest, AVisitNotReceivedStillLeavesAChanceOtherRefusalsNone) {
    for (const int id : {W::kZhang, W::kGuan, W::kLiu}) world.SetSwornGroup(id, -1);
    O(W::kZhang).profileCodeA = 0;
    O(W::kZhang).gauge = 50;
    world.SetPlayer(W::kCao);
    // Zhang does not know the player's officer, who has no introduction: not received.
    int code = -1;
    ASSERT_FALSE(CanVisitBushou(&code, W::kCao, W::kZhang));
    ASSERT_EQ(code, kVisitReasonNotReceived);
    int reason = -1;
    EXPECT_EQ(GetBushouPersuasionChance(&reason, W::kCao, W::kZhang), 20);
    EXPECT_EQ(reason, kTouyouComputed);
    // Linked to the visitor: another refusal, and no chance.
    O(W::kZhang).linkedId4 = W::kCao;
    ASSERT_FALSE(CanVisitBushou(&code, W::kCao, W::kZhang));
    ASSERT_NE(code, kVisitReasonNotReceived);
    EXPECT_EQ(GetBushouPersuasionChance(&reason, W::kCao, W::kZhang), 0);
    EXPECT_EQ(reason, kTouyouNoVisit);
}

TEST_F(RecruitTest, VisitProposalChance) {
    for (const int id : {W::kZhang, W::kGuan, W::kLiu}) world.SetSwornGroup(id, -1);
    O(W::kZhang).gauge = 50;
    O(W::kZhang).profileCodeA = 2;
    // A visitor of another force gets the recruiting chance.
    int reason = -1;
    EXPECT_EQ(GetVisitProposalChance(W::kCao, W::kZhang), GetTouyouChance(&reason, W::kCao, W::kZhang));
    // Guan of his own force: 0 + 0 + 0 - 75 - 20, held at 0; as a spouse, 100.
    EXPECT_EQ(GetVisitProposalChance(W::kGuan, W::kZhang), 0);
    world.Marry(W::kZhang, W::kGuan);
    EXPECT_EQ(GetVisitProposalChance(W::kGuan, W::kZhang), 100);
    O(W::kZhang).gauge = 100;
    EXPECT_EQ(GetVisitProposalChance(W::kGuan, W::kZhang), 0) << "the loyalty gate comes first";
    EXPECT_EQ(GetVisitProposalChance(W::kGuan, W::kWander), 0) << "no force";
}

}  // namespace
}  // namespace zorel::test
