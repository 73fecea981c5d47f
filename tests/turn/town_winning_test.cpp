// The due days of winning a town over: what the town work books, who defends the town in the
// debate (the elder of a town whose city nobody holds, the holding force's best debater, the
// second best when the player's officer declines), and what a won debate gives.
#include "turn/town_winning.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/field_operate.h"
#include "data/bushou_behavior.h"
#include "data/ninmujou.h"
#include "tests/support/match_outcome.h"
#include "tests/support/officer_list_player.h"
#include "tests/rules/town_fixture.h"
#include "rules/town.h"
#include "tests/rules/command_fixture.h"
#include "turn/bushou_behavior.h"
#include "ui/system/message_win.h"

namespace zorel::test {
namespace {

using W = World;

constexpr int kWinningTown = 7;
// The slot of the action record that Start fills; the tests look at the same slot to see that the
// finished action gave it back.
constexpr int kRecord = 50;
constexpr int kWinningLetter = 100;
// The kind a record carries once it is released; the tests compare the record's kind with it after
// the action ends.
constexpr int kFree = 255;
// The due day of the actions under test. Start counts both the action's first day and the letter's
// term from it.
constexpr int kToday = 300;

// Xun of Wei works on a town between Xuchang and Xinye (or Luoyang) in which Wei holds 60.
class TownWinningTest : public CommandRulesTest {
protected:
    // Stands in for the player at the officer list: it picks the rows given to Choose and keeps
    // the rows it was shown.
    ScopedOfficerListPlayer officerList_;
    void SetUp() override {
        CommandRulesTest::SetUp();
        std::map<std::uint32_t, std::string> messages;
        // Each text is just its own number, so a test can tell from the log which message was
        // shown without depending on the wording. Number 12150 also gets a placeholder, which lets
        // a test read the value passed with it.
        for (int id = 12150; id <= 12174; ++id) messages[static_cast<std::uint32_t>(id)] = "M" + std::to_string(id);
        messages[12150] = "M12150 {i0}";
        LoadMessages(messages);
        world.AddReservedSpeakers();
        world.SetDay(kToday);
        // The loop mode is a global that outlives the fixture, so it is kept here and put back in
        // TearDown.
        savedLoopMode_ = StrategyLoopMode;
        StrategyLoopMode = 0;
        ClearMatchRequests();
        // Matches, list runs and messages are recorded outside the single test. They are emptied
        // last, so that each test sees only what its own due day produced.
        officerList_.runs.clear();
        (void)TakeMessageLog();
    }
    void TearDown() override {
        // Prepared answers and choices would otherwise be used up by the next test that asks a
        // question or shows a list.
        SetQuestionAnswers({});
        ClearMatchRequests();
        officerList_.Choose({});
        StrategyLoopMode = savedLoopMode_;
        CommandRulesTest::TearDown();
    }
    CTown& Town() { return world.Game().towns[kWinningTown]; }
    // Only Wei gets a share; at 60 there are 40 left to win. The owner is the city the town
    // belongs to, and it may be either of the two neighbours, which is what the cases vary.
    void MakeTown(int otherCity, int owner, int weiShare) {
        PlaceTestTown(world.Game(), kWinningTown, W::kXuchang, otherCity, owner, {{W::kWei, weiShare}});
    }
    // Xun's letter and his action of the kind, due today.
    SBushouBehaviorContext Start(int kind) {
        // Prepares everything a due handler reads: the letter with its town and goal, and an
        // action record that began 20 days ago and is due today. A test that needs another goal or
        // letter kind changes it after this call, because the call writes both anew.
        CNinmujou& n = world.GiveLetter(kWinningLetter, 25, {W::kXun});
        n.SetTargetWord(0, kWinningTown);
        n.letterValue = kToday + 100;
        n.goalWord[0] = 40;
        n.letterWordB = W::kCao;
        // Filled with -1 so that a booked 0, such as a failed result, can be told from a value
        // nobody wrote.
        world.Officer(W::kXun).missionValue.fill(-1);
        return SBushouBehaviorContext{&world.AddAction(kRecord, kind, kToday - 20, kToday, {W::kXun})};
    }
    // Slot 0 of the mission values: 1 after a success, 0 after a failure, still -1 when nothing
    // was booked.
    int Result() { return world.Officer(W::kXun).missionValue[0]; }
    // Slot 1 holds the share gained, not the share reached: going from 60 to 70 books 10.
    int Progress() { return world.Officer(W::kXun).missionValue[1]; }
    int savedLoopMode_ = 0;
};

// The gain in share and the success are booked separately. Both cases move Wei from 60 to 70 and
// book a progress of 10, but the result is 1 only when the town belongs to Xuchang; with Luoyang
// as owner it is 0.
TEST_F(TownWinningTest, TheWorkBooksSuccessOnlyInATownOfTheForcesOwnCity) {
    struct Case {
        int owner;
        int result;
    };
    SetAbilities(W::kXun, 50, 50, 20, 50);  // a gain of 10
    for (const Case c : {Case{W::kLuoyang, 0}, Case{W::kXuchang, 1}}) {
        SCOPED_TRACE(c.owner);
        MakeTown(W::kLuoyang, c.owner, 60);
        SBushouBehaviorContext context = Start(40);
        FinishKaijuuWork(context);
        EXPECT_EQ(GetTownForceShare(&Town(), W::kWei), 70);
        EXPECT_EQ(Result(), c.result);
        EXPECT_EQ(Progress(), 10);
        EXPECT_EQ(world.Game().bushouBehaviors[kRecord].kind, kFree);
        EXPECT_EQ(world.Officer(W::kXun).behaviorId, -1);
        EXPECT_TRUE(TakeMessageLog().empty()) << "the computer's work is not shown";
        // The officer lets go of the letter and the letter is emptied, since the next case hands
        // out the same letter number again.
        world.Officer(W::kXun).ninmujouId = -1;
        world.Game().ninmujous[kWinningLetter].Clear();
    }
}

TEST_F(TownWinningTest, ALetterThatNamesNoTownEndsTheActionAndNothingElse) {
    MakeTown(W::kLuoyang, W::kLuoyang, 60);
    SBushouBehaviorContext context = Start(40);
    // The kind is changed only after Start, so the action is a proper town work whose letter no
    // longer fits. The handler has to go by the letter's kind: the target word still holds 7, but
    // it may not be read as a town.
    world.Game().ninmujous[kWinningLetter].letterKind = 1;  // a farming letter: its first target is a city
    world.Game().ninmujous[kWinningLetter].SetTargetWord(0, kWinningTown);
    FinishKaijuuWork(context);
    EXPECT_EQ(world.Game().bushouBehaviors[kRecord].kind, kFree);
    EXPECT_EQ(GetTownForceShare(&Town(), W::kWei), 60);
    // Still the -1 from Start: no progress was booked, not even 0.
    EXPECT_EQ(Progress(), -1);
}

TEST_F(TownWinningTest, ThePlayersWorkIsToldWithTheShareItReaches) {
    world.SetPlayer(W::kXun);
    // The third ability drives the gain: 20 gave 10 in the test above, and 100 gives 40 here. With
    // 60 already held, the share ends at exactly 100, the number the message must carry.
    SetAbilities(W::kXun, 50, 50, 100, 50);  // a gain of 40, all that is left
    MakeTown(W::kLuoyang, W::kLuoyang, 60);
    SBushouBehaviorContext context = Start(40);
    (void)TakeSoundLog();
    FinishKaijuuWork(context);
    const std::vector<std::string> shown = TakeMessageLog();
    // The log holds the finished text, so this line proves both the message number and the share
    // filled into its placeholder. The search allows other messages around it.
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Message M12150 100"), shown.end()) << ::testing::PrintToString(shown);
    const std::vector<std::string> sounds = TakeSoundLog();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "Se 7"), sounds.end());
}

TEST_F(TownWinningTest, TheElderDefendsATownOfAnUnheldCityWithoutAsking) {
    MakeTown(W::kLuoyang, W::kLuoyang, 60);
    SBushouBehaviorContext context = Start(41);
    world.Game().ninmujous[kWinningLetter].goalWord[0] = 100;  // not achieved yet: the letter stays
    // MakeMatchAble settles the outcome beforehand: the able side wins, so the test does not hang
    // on the officers' abilities or on chance.
    MakeMatchAble(world.Officer(W::kXun), true);
    MakeMatchAble(world.Officer(983), false);
    FinishKaijuuDebate(context);
    // Result 0 means the first debater of the request won, here Xun; the tests where he is made
    // unable to win expect 1.
    EXPECT_EQ(DebateMatchResult().result, 0);
    EXPECT_EQ(g_CurrentDebateRequest.first, W::kXun);
    EXPECT_EQ(g_CurrentDebateRequest.second, 983);
    // With no list and no message, neither the player's choice nor any question came into the
    // fight over this town.
    EXPECT_TRUE(officerList_.Shown().empty());
    EXPECT_TRUE(TakeMessageLog().empty());
    EXPECT_EQ(GetTownForceShare(&Town(), W::kWei), 100) << "the won debate gives the rest of the town";
    EXPECT_EQ(Result(), 1);
    // The share rose from 60 to 100, so 40 is booked. That is short of the goal of 100 set above,
    // yet the debate itself counts as a success.
    EXPECT_EQ(Progress(), 40);
}

// Control passes through three steps here: the best debater is found, he is asked because he is
// the player's officer, and his refusal sends the handler on to the second best.
TEST_F(TownWinningTest, ThePlayersOfficerAskedToDefendDeclinesAndTheSecondBestGoes) {
    // Shu holds Xinye; Zhang, the player's officer without a post, is its best debater, Guan the
    // second; Liu, their ruler, stands with Zhang and asks him.
    MakeTown(W::kXinye, W::kXinye, 60);
    world.SetPlayer(W::kZhang);
    SetAbilities(W::kZhang, 50, 50, 90, 50);
    SetAbilities(W::kGuan, 50, 50, 80, 50);
    SetAbilities(W::kLiu, 50, 50, 10, 50);
    // The ranking is checked on its own first. With third abilities of 90, 80 and 10 Zhang leads
    // and Guan follows; should that change, the test stops here and not at a puzzling debate
    // partner further down.
    const SKaijuuDefenders defenders = FindKaijuuDefenders(kWinningTown, W::kShu);
    ASSERT_EQ(defenders.best, W::kZhang);
    ASSERT_EQ(defenders.second, W::kGuan);
    // Read before the due day runs, since refusing the ruler lowers this value and only the drop
    // is tested, not its size.
    const int before = world.Officer(W::kLiu).GetIntimacyRaw(W::kZhang);
    SBushouBehaviorContext context = Start(41);
    // A single prepared answer, no, for the one question put to Zhang.
    SetQuestionAnswers({false});
    MakeMatchAble(world.Officer(W::kXun), false);
    FinishKaijuuDebate(context);
    EXPECT_EQ(g_CurrentDebateRequest.second, W::kGuan);
    EXPECT_TRUE(world.Officer(W::kGuan).KnowsBushou(W::kXun)) << "Guan met him in the debate";
    EXPECT_EQ(DebateMatchResult().result, 1);
    EXPECT_LT(world.Officer(W::kLiu).GetIntimacyRaw(W::kZhang), before) << "the ruler thinks less of him";
    const std::vector<std::string> shown = TakeMessageLog();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Speaker 20 M12160"), shown.end()) << ::testing::PrintToString(shown);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Speaker 22 M12163"), shown.end());
    EXPECT_EQ(GetTownForceShare(&Town(), W::kWei), 60) << "a lost debate moves nothing";
    // A lost debate is booked as 0, which differs from the -1 that Start left there.
    EXPECT_EQ(Result(), 0);
}

TEST_F(TownWinningTest, ThePlayerWhoSpeaksForTheCityPicksTheDefenderAndHearsHowItWent) {
    MakeTown(W::kXinye, W::kXinye, 60);
    world.SetPlayer(W::kLiu);  // Shu's ruler
    SetAbilities(W::kGuan, 50, 50, 10, 50);
    SetAbilities(W::kZhang, 50, 50, 90, 50);
    SBushouBehaviorContext context = Start(41);
    // Rows count from 0, so this picks the second officer on the list.
    officerList_.Choose({1});
    MakeMatchAble(world.Officer(W::kXun), false);
    FinishKaijuuDebate(context);
    // Exactly one list may appear; the size check that follows makes sure a second row exists
    // before it is read.
    ASSERT_EQ(officerList_.Shown().size(), 1u);
    const std::vector<int> rows = officerList_.Shown()[0];
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(g_CurrentDebateRequest.second, rows[1]) << "the one he picked, not the best debater";
    EXPECT_EQ(g_CurrentDebateRequest.advantage, 9);
    const std::vector<std::string> shown = TakeMessageLog();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Speaker 971 M12157"), shown.end()) << ::testing::PrintToString(shown);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Speaker 971 M12172"), shown.end()) << "the town stays: he hears of it";
    EXPECT_EQ(GetTownForceShare(&Town(), W::kWei), 60);
}

// The debate gives 100 minus the share held: 40 from a share of 60 and 0 from a full one. Both
// count as a success, so a gain of 0 must not be taken for a failure.
TEST_F(TownWinningTest, AWonDebateGivesWhatIsLeftOfTheTown) {
    struct Case {
        int share;
        int gain;
    };
    // The player's officer, whose letter stays with him when achieved.
    world.SetPlayer(W::kXun);
    for (const Case c : {Case{60, 40}, Case{100, 0}}) {
        SCOPED_TRACE(c.share);
        MakeTown(W::kLuoyang, W::kLuoyang, c.share);
        SBushouBehaviorContext context = Start(41);
        // A letter already achieved keeps its town on the list at a full share.
        world.Officer(W::kXun).missionValue[1] = 0;
        // The full town needs a goal already met: progress 0 against goal 0. In the other case the
        // goal of 40 is reached only through the debate's own gain of 40. The progress above is
        // set after Start, which had filled it with -1.
        world.Game().ninmujous[kWinningLetter].goalWord[0] = static_cast<std::int16_t>(c.share == 100 ? 0 : 40);
        MakeMatchAble(world.Officer(W::kXun), true);
        MakeMatchAble(world.Officer(983), false);
        FinishKaijuuDebate(context);
        EXPECT_EQ(GetTownForceShare(&Town(), W::kWei), 100);
        EXPECT_EQ(Progress(), c.gain);
        EXPECT_EQ(Result(), 1);
        // Needed here as well, as both cases use the one letter.
        world.Officer(W::kXun).ninmujouId = -1;
        world.Game().ninmujous[kWinningLetter].Clear();
    }
}

}  // namespace
}  // namespace zorel::test
