// The day's invitation: who may come forward, on which days, and what a no does.
#include "turn/daily_invitation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/random.h"
#include "screens/strategy_screen.h"
#include "tests/turn/quest_world.h"

namespace {

using zorel::test::QuestWorldTest;

// The strategy window manager outlives a single test, so its three invitation fields go back to -1
// both before and after each one; a request left over from another test would otherwise make
// Invited() true without any invitation.
class DailyInvitationTest : public QuestWorldTest {
protected:
    void SetUp() override {
        QuestWorldTest::SetUp();
        GetStrategyWinMgr().lastInvitationOfficer = -1;
        GetStrategyWinMgr().pendingRequestKind = -1;
        GetStrategyWinMgr().pendingRequestOfficer = -1;
        // Bian of Xuchang knows the player's officer and is on warm terms with him.
        world.Officer(W::kBian).SetKnowsBushou(W::kXun, true);
        world.Game().player.dayStampA[W::kBian] = 60000;
    }
    void TearDown() override {
        GetStrategyWinMgr().lastInvitationOfficer = -1;
        GetStrategyWinMgr().pendingRequestKind = -1;
        GetStrategyWinMgr().pendingRequestOfficer = -1;
        QuestWorldTest::TearDown();
    }
    void SetDay(int day) { world.Game().state.dayCount = static_cast<std::uint16_t>(day); }
    // The first day from `from` on that is Bian's (id mod 3) and whose draw for the player is
    // below 40 (or, with `quiet`, 40 or more).
    int FindDay(int from, bool quiet) {
        // The search has no upper limit and ends only when both conditions meet. It also leaves
        // the day count on the day it returns.
        for (int day = from;; ++day) {
            // The draw takes no day among its arguments, so the day has to be in the game state
            // before drawing.
            SetDay(day);
            const bool inviting = SeededRandom(100, 1, W::kXun, 0, 0, 0, 0) < 40;
            // `inviting != quiet` serves both searches: with `quiet` false a draw of 39 is
            // accepted, with `quiet` true a draw of 40. Even a quiet day is one of Bian's, so the
            // draw alone keeps him away.
            if (day % 3 == W::kBian % 3 && inviting != quiet) return day;
        }
    }
    bool Invited() { return GetStrategyWinMgr().pendingRequestKind == 14; }
};

TEST_F(DailyInvitationTest, AYesLeavesAMeetingRequestForTheScreen) {
    SetDay(FindDay(100, false));
    RunDailyInvitation();
    EXPECT_TRUE(Invited());
    EXPECT_EQ(GetStrategyWinMgr().pendingRequestOfficer, W::kBian);
    EXPECT_EQ(TakeMessageLog().front(), "Speaker 974 M12564");
}

TEST_F(DailyInvitationTest, AQuietDayLooksAtNobody) {
    SetDay(FindDay(100, true));
    GetStrategyWinMgr().lastInvitationOfficer = W::kPi;
    RunDailyInvitation();
    EXPECT_FALSE(Invited());
    EXPECT_TRUE(TakeMessageLog().empty());
    EXPECT_EQ(GetDailyInvitation().excludedOfficer, W::kPi) << "the screen's officer is taken first";
    EXPECT_EQ(GetDailyInvitation().invitee, -1);
    EXPECT_EQ(GetStrategyWinMgr().lastInvitationOfficer, -1);
}

TEST_F(DailyInvitationTest, TheLastInvitedOfficerIsSkippedToday) {
    SetDay(FindDay(100, false));
    // The day suits Bian in every other respect, so only the exclusion can hold him back.
    GetStrategyWinMgr().lastInvitationOfficer = W::kBian;
    RunDailyInvitation();
    EXPECT_FALSE(Invited());
}

TEST_F(DailyInvitationTest, ANoKeepsEveryoneAwayForThirtyDays) {
    const int day = FindDay(100, false);
    SetDay(day);
    SetQuestionAnswers({false});
    RunDailyInvitation();
    EXPECT_FALSE(Invited());
    const std::vector<std::string> log = TakeMessageLog();
    EXPECT_NE(std::find(log.begin(), log.end(), "Speaker 974 M12565"), log.end());
    EXPECT_EQ(quest_fields::InvitationCooldownDay(world.Game().player), day + 30);
    // Bian's own days in this span are day + 3, day + 6 and so on up to day + 27; on these nine
    // the cooldown must refuse him, as the rule of three would let him through.
    for (int d = day + 1; d < day + 30; ++d) {
        SetDay(d);
        EXPECT_FALSE(IsInvitationCandidate(W::kBian)) << d;
    }
    SetDay(FindDay(day + 30, false));
    RunDailyInvitation();
    EXPECT_TRUE(Invited());
}

TEST_F(DailyInvitationTest, AnOfficerIsACandidateEveryThirdDay) {
    constexpr int kFive = 5;
    world.AddServing(kFive, W::kWeiMain, W::kXuchang);
    world.Officer(kFive).SetKnowsBushou(W::kXun, true);
    world.Game().player.dayStampA[kFive] = 60000;
    (void)PrepareInvitation();
    std::vector<int> days;
    // Nine days cover three full rounds. Officer 5 leaves remainder 2 when divided by 3, hence
    // days 2, 5 and 8.
    for (int day = 1; day <= 9; ++day) {
        SetDay(day);
        if (IsInvitationCandidate(kFive)) days.push_back(day);
    }
    EXPECT_EQ(days, (std::vector<int>{2, 5, 8}));
    // Officer 5 was added for this test alone, so he is cleared and the scenario rebuilt before
    // the base teardown runs.
    world.Officer(kFive).ClearWithId(kFive);
    world.BuildStandardScenario();
}

TEST_F(DailyInvitationTest, OnlyAcquaintedOfficersOnWarmTermsWhoGaveNoQuest) {
    SetDay(FindDay(100, false));
    (void)PrepareInvitation();
    EXPECT_TRUE(IsInvitationCandidate(W::kBian));
    EXPECT_FALSE(IsInvitationCandidate(W::kXun)) << "not the player's officer himself";
    world.Game().player.dayStampA[W::kBian] = 0;
    EXPECT_FALSE(IsInvitationCandidate(W::kBian)) << "no day stamp runs";
    // The stamp is put back so that the running quest is the only thing left to turn Bian away.
    world.Game().player.dayStampA[W::kBian] = 60000;
    MakeQuest(3, 0);
    RunQuest(3, 1, W::kBian, -1);
    EXPECT_FALSE(IsInvitationCandidate(W::kBian)) << "the giver of the running quest";
    world.Game().player.Clear();
    world.SetPlayer(W::kXun);
    world.Officer(W::kBian).SetKnowsBushou(W::kXun, false);
    EXPECT_FALSE(IsInvitationCandidate(W::kBian)) << "he does not know the player's officer";
}

}  // namespace
