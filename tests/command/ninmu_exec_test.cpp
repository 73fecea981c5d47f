// The mission evaluation over the standard world: the rewards from the rate table, the results
// by kind (with the -1 counters of officers holding no letter), the merit with its difficulty
// bonus, the issuer's share, the gift to the player's officer as head, the same-day draws, and
// the letter taken back so that a second evaluation finds nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/force_ai.h"
#include "command/ninmu_exec.h"
#include "data/game.h"
#include "rules/bushou_actions.h"
#include "rules/city_values.h"
#include "rules/ninmu_reward_rates.h"
#include "rules/random.h"
#include "tests/command/message_log.h"
#include "tests/rules/command_fixture.h"

namespace zorel::test {
namespace {

// Evaluates mission letters from start to finish. Give writes a letter and the counters of the
// officers who hold it, and Evaluate refreshes a parameter that derives assignee, punctuality,
// result and rewards. CCmdNinmuExec is built from that parameter and pays out merit, gifts and
// gold. The letter slot is reused, so each case writes it anew. A finished evaluation unlinks
// letter and officer, which leaves a second one without an assignee.
constexpr int kNinmuLetter = 5;

class NinmuExecTest : public CommandRulesTest {
protected:
    void SetUp() override {
        CommandRulesTest::SetUp();
        LoadMessages({{11689, "GIFT"}, {11685, "SUCCESS"}, {11715, "DONE"}});
        // Deadlines are measured against day 100: the letter value 200 written by Give is
        // therefore still ahead.
        world.SetDay(100);
    }
    // A letter of the kind held by the officers, with its counters: outcome, progress, merit base.
    CNinmujou& Give(int kind, std::initializer_list<int> officers, int outcome, int progress, int base, int goal = 100) {
        // The reference is returned so that a test can change single fields, such as the target or
        // deadline, before it evaluates.
        CNinmujou& n = world.GiveLetter(kNinmuLetter, kind, officers);
        n.goalWord[0] = static_cast<std::int16_t>(goal);
        n.goalWord[1] = 0;
        n.letterValue = 200;
        // Cao is the issuer unless a test replaces him.
        n.letterWordB = World::kCao;
        for (const int id : officers) {
            CBushou& o = world.Officer(id);
            // Outcome, progress and merit base sit in separate fields of the officer, not of the
            // letter, and which of them counts depends on the letter's kind.
            o.missionValue[0] = static_cast<std::int16_t>(outcome);
            o.missionValue[1] = static_cast<std::int16_t>(progress);
            o.missionProgress = static_cast<std::uint16_t>(base);
            // 1 marks the officer as on time; a test sets it to 0 afterwards to make him late.
            o.missionByte[0] = 1;
        }
        return n;
    }
    CCmdNinmuParam Evaluate() {
        CCmdNinmuParam c;
        c.Reset();
        c.letter = kNinmuLetter;
        // The letter number has to be set between Reset and Refresh, because Refresh derives
        // everything else from it.
        c.Refresh();
        return c;
    }
};

TEST(NinmuRewardRateTable, KeepsTheRatesTheRulesRead) {
    int rate = 0;
    EXPECT_TRUE(GetNinmuRewardRate(0, 2, 0, &rate));
    EXPECT_EQ(rate, 60);
    // The return value tells whether a rate exists. The number alone could not, since a penalty
    // such as -30 is a valid rate.
    EXPECT_FALSE(GetNinmuRewardRate(0, 0, 1, &rate));
    EXPECT_TRUE(GetNinmuRewardRate(20, 0, 3, &rate));
    EXPECT_EQ(rate, -30);
    EXPECT_FALSE(GetNinmuRewardRate(20, 1, 0, &rate));
    EXPECT_TRUE(GetNinmuRewardRate(35, 0, 1, &rate));
    EXPECT_EQ(rate, 2000);
    EXPECT_FALSE(GetNinmuRewardRate(40, 0, 0, &rate));
    EXPECT_FALSE(GetNinmuRewardRate(60, 0, 0, &rate));
    EXPECT_EQ(GetNinmujouKindRewardRate(11), 60);
    // The rate by kind has no such flag and gives -1 for a kind without one.
    EXPECT_EQ(GetNinmujouKindRewardRate(50), -1);
    EXPECT_EQ(GetNinmujouKindReward(31, 1), 1300);
    EXPECT_EQ(GetNinmujouKindReward(2, 1), 0);
}

TEST_F(NinmuExecTest, TheRewardFollowsKindGradeRowAndTime) {
    struct Case {
        const char* name;
        int kind;
        int outcome;
        int progress;
        int base;
        bool late;
        int reward;
    };
    // Late work keeps 1320 x 60 / 100 = 792, and a late penalty grows to -66 x 140 / 100 = -92.4,
    // cut to -92. In the last case 600 x 2000 x 2000 is 2,400,000,000, beyond the 2,147,483,647 of
    // a 32-bit int, so the product needs a wider type before it is divided by 10000 and taken x 11
    // / 100 to give 26400.
    const Case cases[] = {
        {"work on the merit base", 0, 0, 150, 1000, false, 1320},
        {"late work keeps 60 percent", 0, 0, 150, 1000, true, 792},
        {"a failed officer task on its progress", 21, 0, 100, 0, false, -66},
        {"late, a penalty grows by 40 percent", 21, 0, 100, 0, true, -92},
        {"kind 20 rates the rating, outcome 0 on the penalty row", 20, 0, 0, 0, false, -66},
        {"kind 23 outside rows 0-3 has no rate", 23, 5, 50, 500, false, 0},
        {"merit base 600 at rate 2000 does not overflow", 32, 1, 0, 600, false, 26400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Give(c.kind, {World::kXun}, c.outcome, c.progress, c.base);
        if (c.late) world.Officer(World::kXun).missionByte[0] = 0;
        // This is the rating that kind 20 is rewarded on; its progress and merit base are 0 in the
        // table.
        world.Officer(World::kXun).missionValue[2] = 100;
        const CCmdNinmuParam e = Evaluate();
        EXPECT_EQ(e.assignee, World::kXun);
        EXPECT_EQ(e.rewards[0], c.reward);
    }
}

TEST_F(NinmuExecTest, ThePlayersDeadlineDecidesHisTimeAndNoDeadlineIsOnTime) {
    world.SetPlayer(World::kXun);
    struct Case {
        int deadline;
        bool onTime;
    };
    for (const Case c : {Case{100, true}, Case{99, false}, Case{-1, true}}) {
        SCOPED_TRACE(c.deadline);
        // The player's officer holds the second slot, yet he becomes the assignee. The deadline
        // day itself is still on time, the day after is late, and -1 sets no limit.
        Give(0, {World::kCaoRen, World::kXun}, 0, 150, 1000).letterValue = c.deadline;
        // The flag says late in all three cases, so an on-time result can only come from the
        // deadline.
        world.Officer(World::kXun).missionByte[0] = 0;
        world.Officer(World::kXun).missionByte[1] = 1;
        const CCmdNinmuParam e = Evaluate();
        EXPECT_EQ(e.assignee, World::kXun) << "the player's officer reports from any slot";
        EXPECT_EQ(e.onTime, c.onTime);
        // Being late also lowers the result: 150 percent counts as 2 on time but just 1
        // afterwards.
        EXPECT_EQ(e.result, c.onTime ? 2 : 1);
        EXPECT_EQ(e.playerReward, c.onTime ? 1320 : 792) << "grade 2 in a later slot";
        EXPECT_EQ(e.rewards[1], e.playerReward);
    }
}

TEST_F(NinmuExecTest, TheResultByKindCountsNegativeSumsAsNone) {
    const int city = World::kXuchang;
    struct Case {
        const char* name;
        int kind;
        int outcome;
        int progress;
        int result;
    };
    // Work compares progress with the goal of 100, officer tasks need an outcome of 1, and
    // diplomacy needs 2. A counter of -1 adds nothing to the sum and must not pull it below zero.
    const Case cases[] = {
        {"work at 150 percent on time", 1, 0, 150, 2},
        {"work at the goal", 1, 0, 100, 1},
        {"work short of the goal", 1, 0, 99, 0},
        {"officer task with no outcome", 22, -1, -1, 0},
        {"officer task done", 22, 1, 0, 1},
        {"town with no progress counter", 25, 0, -1, 0},
        {"diplomacy outcome 1 fails", 31, 1, 0, 0},
        {"diplomacy outcome 2 succeeds", 31, 2, 0, 1},
        {"diplomacy with no outcome", 31, -1, 0, 0},
        {"a kind the evaluation does not know", 40, 5, 500, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Give(c.kind, {World::kXun}, c.outcome, c.progress, 100).SetTargetWord(1, city);
        EXPECT_EQ(Evaluate().result, c.result);
    }
    // Short of the goal, commerce reaching its ceiling with the progress is a success.
    Give(0, {World::kXun}, 0, 50, 100).SetTargetWord(1, city);
    // The progress of 50 misses the goal of 100, but it fills the gap to the ceiling exactly. With
    // a gap of 51 it ends one short and the letter fails. The letter is not written again, so the
    // city's value alone changes the result.
    world.City(city).shougyou = static_cast<std::uint16_t>(GetCityShougyouLimitById(city) - 50);
    EXPECT_EQ(Evaluate().result, 1);
    world.City(city).shougyou = static_cast<std::uint16_t>(GetCityShougyouLimitById(city) - 51);
    EXPECT_EQ(Evaluate().result, 0);
}

TEST_F(NinmuExecTest, MeritGetsTheDifficultyBonusOfWorkOnly) {
    struct Case {
        int kind;
        int outcome;
        int merit;
    };
    // 1320 for the work letter; 100 x 300 x 2000 / 10000 x 11 / 100 = 660 on the progress for kind 21.
    for (const Case c : {Case{11, 0, 1716}, Case{21, 1, 660}}) {
        SCOPED_TRACE(c.kind);
        world.Officer(World::kXun).merit = 0;
        CNinmujou& n = Give(c.kind, {World::kXun}, c.outcome, 100, 1000);
        // Difficulty 3 adds 30 percent to work: 1320 x 130 / 100 = 1716. Kind 21 has the same
        // difficulty and stays at 660.
        n.goalWord[1] = 3;
        CCmdNinmuExec exec(Evaluate());
        exec.GrantMerit();
        EXPECT_EQ(exec.firstMerit, c.merit);
        EXPECT_EQ(world.Officer(World::kXun).merit, c.merit);
    }
}

TEST_F(NinmuExecTest, TheIssuerGetsHalfUnlessHeRules) {
    struct Case {
        const char* name;
        int issuer;
        int result;
        int gain;
    };
    // Half of 301 is cut to 150. The ruler gets nothing even for the best result, and a failed
    // letter pays no issuer.
    const Case cases[] = {
        {"a corps leader", World::kXiahou, 1, 150},
        {"a ruler", World::kCao, 2, 0},
        {"a failed letter", World::kXiahou, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Give(0, {World::kDian}, 0, 0, 0).letterWordB = static_cast<std::int16_t>(c.issuer);
        world.Officer(c.issuer).merit = 1000;
        GiveNinmuIssuerShare(kNinmuLetter, c.result, 301);
        EXPECT_EQ(world.Officer(c.issuer).merit, 1000 + c.gain);
    }
}

TEST_F(NinmuExecTest, TheHeadReceivesAGiftAndHisGiftLevelRises) {
    world.SetPlayer(World::kCao);
    CItem& item = world.Game().items[7];
    item.id = 7;
    item.itemKind = 1;
    // State 0 puts the treasure on the market, where the gift can be drawn from.
    item.holdState = 0;
    item.codeH = 1;
    world.City(World::kXuchang).shougyou = 500;
    world.Game().player.workValueA = 300;
    CNinmujou& n = Give(0, {World::kCaoRen}, 0, 100, 100);
    n.SetTargetWord(1, World::kXuchang);
    world.Officer(World::kCaoRen).presentCityId = World::kChenliu;
    (void)TakeShownMessages();
    CCmdNinmuExec exec(Evaluate());
    // The player is not the assignee here: Cao Ren did the work, and the gift reaches Cao as his
    // superior.
    ASSERT_EQ(exec.superior, World::kCao);
    EXPECT_TRUE(exec.Run());
    EXPECT_NE(TakeShownMessages().find("GIFT"), std::string::npos);
    EXPECT_EQ(exec.giftItem, 7);
    EXPECT_EQ(item.ownerId, World::kCao);
    EXPECT_EQ(world.Game().player.workValueA, 900);
}

TEST_F(NinmuExecTest, TheDrawsOfOneDayAgree) {
    world.SetPlayer(World::kXun);
    CCity& home = world.City(World::kXuchang);
    // One piece below 100, so the home city cannot pay a gold reward.
    home.kin = 99;
    Give(0, {World::kXun}, 0, 150, 100);
    CCmdNinmuExec a(Evaluate());
    ASSERT_EQ(a.result, 2);
    ASSERT_TRUE(a.ChooseExtraRewards());
    EXPECT_EQ(a.rewardGold, 0) << "a home city with 99 gold pays nothing";
    CCmdNinmuExec b(Evaluate());
    ASSERT_TRUE(b.ChooseExtraRewards());
    EXPECT_EQ(b.rewardGold, a.rewardGold);
    // Equal arguments give an equal draw, whatever was drawn in between, so evaluating again on
    // the same day cannot change a reward.
    EXPECT_EQ(SeededRandom(100, 1, World::kXun, 0, 0, 0, 0), SeededRandom(100, 1, World::kXun, 0, 0, 0, 0));
}

TEST_F(NinmuExecTest, AnAchievedFarmingOrderIsEvaluatedOnceAndItsLetterFreed) {
    world.SetPlayer(World::kCao);
    Give(1, {World::kXun}, 0, 100, 1000).SetTargetWord(1, World::kXuchang);
    world.Officer(World::kXun).merit = 0;
    // Progress 100 meets the goal of 100, so this call evaluates the letter, grants the merit and
    // frees the letter in one go.
    ASSERT_TRUE(CompleteNinmujouIfAchieved(&world.Officer(World::kXun)));
    EXPECT_EQ(world.Officer(World::kXun).merit, 1320);
    // The link is cut on both sides: the officer forgets the letter, and the letter's slot forgets
    // the officer.
    EXPECT_EQ(world.Officer(World::kXun).ninmujouId, -1);
    EXPECT_EQ(world.Game().ninmujous[kNinmuLetter].GetBushouId(0), -1);
    // The freed letter has nobody left to evaluate: nothing more is granted.
    CCmdNinmuExec again(Evaluate());
    EXPECT_EQ(again.assignee, -1);
    // With no assignee the run still succeeds but grants nothing, so the merit stays at 1320.
    EXPECT_TRUE(again.Run());
    EXPECT_EQ(world.Officer(World::kXun).merit, 1320);
}

}  // namespace
}  // namespace zorel::test
