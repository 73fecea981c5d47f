// The running quest: the daily failure rules in their order, the report, the steps and the
// request that announces every action.
#include "turn/officer_action.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/bushou_behavior.h"
#include "data/item.h"
#include "rules/random.h"
#include "tests/turn/quest_world.h"

namespace {

using zorel::test::QuestWorldTest;
namespace qf = quest_fields;

constexpr int kQuest = 7;

class QuestProgressTest : public QuestWorldTest {
protected:
    // The outcome the end of the quest told (-1: the quest still runs).
    int Outcome() {
        // A running quest is reported before the log is touched. Past this point the log is taken
        // and emptied, so a second call could not find the outcome again.
        if (QuestRuns()) return -1;
        const std::vector<std::string> log = TakeMessageLog();
        for (int outcome = 2; outcome <= 6; ++outcome) {
            // The table is indexed by outcome. The first two places are fillers, because the loop
            // starts at 2. The numbers do not simply rise: outcome 2 is 10213 and outcome 3 is
            // 10212.
            static constexpr int kSpoken[7] = {0, 0, 10213, 10212, 10214, 10215, 10216};
            // The speaker is the player's officer as he is now, which matters because some cases
            // replace him during their setup.
            const std::string line = "Speaker " + std::to_string(world.Game().player.bushouId) + " M" + std::to_string(kSpoken[outcome]);
            for (const std::string& l : log)
                if (l == line) return outcome;
        }
        // Outcome 1 is told by a plain message without a speaker, so the table cannot hold it.
        for (const std::string& l : log)
            if (l == "Message M10217") return 1;
        // The quest ended but no known line was found. No case expects 0, so this shows up as a
        // failed comparison.
        return 0;
    }
};

TEST_F(QuestProgressTest, TheFailureRulesApplyInTheirOrder) {
    // The setup runs after the quest has been started, so it can change both the world and the
    // quest's own fields. An outcome of -1 means that the quest must go on.
    struct Case {
        const char* what;
        int quest;
        int state;
        std::function<void(zorel::test::TestWorld&, CQuest&)> setUp;
        int outcome;
    };
    // Three cases share this setup and differ only in the state or the number of the quest, so the
    // difference in outcome comes from that alone.
    const auto ownerIsShu = [](zorel::test::TestWorld& w, CQuest& q) {
        q.bytesE[1] = 1;                         // the target must be the player's
        w.SetPlayer(W::kZhang);            // of Shu, while the first city is Wei's
        w.Game().player.bushouId = W::kZhang;
    };
    // The order shows where two rules apply at once: a dead giver alone gives outcome 4, but with
    // the quest already in state 3 the outcome is 2.
    const Case cases[] = {
        {"nothing lost", kQuest, 1, [](auto&, auto&) {}, -1},
        {"a failed quest ends before anything else", kQuest, 3,
         [](zorel::test::TestWorld& w, CQuest&) { w.Officer(W::kCao).state = 5; }, 2},
        {"a dead giver", kQuest, 1, [](zorel::test::TestWorld& w, CQuest&) { w.Officer(W::kCao).state = 5; }, 4},
        {"a giver who holds a grudge against the player's officer", kQuest, 1,
         [](zorel::test::TestWorld& w, CQuest&) { w.SetGrudge(W::kCao, W::kXun); }, 5},
        {"the first city's owner is tested", kQuest, 1, ownerIsShu, 6},
        {"not while the report is due", kQuest, 4, ownerIsShu, -1},
        {"never for quest 33", 33, 1, ownerIsShu, -1},
        {"a hostile target taken by the player's force", kQuest, 1,
         [](zorel::test::TestWorld&, CQuest& q) { q.bytesE[2] = 1; }, 6},
        {"the quest item held by another officer", kQuest, 1,
         [](zorel::test::TestWorld& w, CQuest&) {
             // The item's own number has to agree with its place in the list, and the player's
             // record names it as the quest item. Its holder is Liu, who is neither the player's
             // officer nor the giver.
             CItem& item = w.Game().items[5];
             item.id = 5;
             item.ownerId = W::kLiu;
             qf::QuestItem(w.Game().player) = 5;
         },
         2},
        {"a giver who left the player's force", kQuest, 1,
         [](zorel::test::TestWorld& w, CQuest& q) {
             // Only the player's officer changes sides here: Zhang is of Shu, while the giver Cao
             // stays with Wei.
             q.bytesD[10] = 1;
             w.Game().player.bushouId = W::kZhang;
         },
         1},
        {"a giver who must serve and does not", kQuest, 1,
         [](zorel::test::TestWorld& w, CQuest& q) {
             q.bytesD[11] = 0;
             w.Officer(W::kCao).state = 2;
         },
         1},
        {"the player's officer above his post range", kQuest, 1,
         [](zorel::test::TestWorld& w, CQuest& q) {
             q.bytesB[2] = 5;  // at most post 5
             w.Officer(W::kXun).post = 12;
         },
         1},
        {"no post test while the report is due", kQuest, 4,
         [](zorel::test::TestWorld& w, CQuest& q) {
             // The same bound and post as in the case before, but in state 4, which shows that the
             // state alone switches the post test off.
             q.bytesB[2] = 5;
             w.Officer(W::kXun).post = 12;
         },
         -1},
        {"the ranges in their own order fail", kQuest, 1,
         [](zorel::test::TestWorld& w, CQuest& q) {
             // Both officers miss their own range: the player's post 1 is below 10, and the
             // giver's post 12 is above 3.
             q.bytesB[3] = 10;  // the player from post 10
             q.bytesD[8] = 3;   // the giver up to post 3
             w.Officer(W::kXun).post = 1;
             w.Officer(W::kCao).post = 12;
         },
         1},
        {"either order lets each officer take either range", kQuest, 1,
         [](zorel::test::TestWorld& w, CQuest& q) {
             // The posts are as before, but the ranges may now be exchanged. The player's post 1
             // fits the giver's limit of 3, and the giver's post 12 fits the lower bound of 10.
             q.bytesB[0] = 1;
             q.bytesB[3] = 10;
             q.bytesD[8] = 3;
             w.Officer(W::kXun).post = 1;
             w.Officer(W::kCao).post = 12;
         },
         -1},
        {"an officer without a post fails a lower bound", kQuest, 1,
         [](zorel::test::TestWorld& w, CQuest& q) {
             // As a number 25 is above the bound of 0, yet the test fails, because 25 means no
             // post at all.
             q.bytesB[3] = 0;
             w.Officer(W::kXun).post = 25;
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The setups change states, posts, grudges and the player, so each case begins with a
        // newly built world.
        world.BuildStandardScenario();
        world.SetPlayer(W::kXun);
        CQuest& q = MakeQuest(c.quest, 0);
        RunQuest(c.quest, c.state, W::kCao, W::kXuchang);
        c.setUp(world, q);
        (void)TakeMessageLog();
        // The check returns true exactly when it has ended the quest.
        EXPECT_EQ(CheckQuestFailure(), c.outcome >= 0);
        EXPECT_EQ(Outcome(), c.outcome);
        if (c.outcome >= 0) {
            EXPECT_TRUE(qf::IsQuestFinished(world.Game().player, c.quest));
            // The day is 100, so the next quest may come 30 days after this one ended.
            EXPECT_EQ(qf::NextQuestDay(world.Game().player), 130);
        }
        // The finished mark and the next quest day are kept with the player and would otherwise
        // carry over into the next case.
        world.Game().player.Clear();
        world.Game().items[5].Clear();
    }
    world.BuildStandardScenario();
}

TEST_F(QuestProgressTest, TheDayAnnouncesItsTurnOnlyWhileAQuestRuns) {
    // Without a quest the daily check does not even submit a request, so the log stays empty.
    RunDailyQuestCheck();
    EXPECT_TRUE(GetOfficerActionLog().empty());
    MakeQuest(kQuest, 0);
    RunQuest(kQuest, 1, W::kCao, W::kXuchang);
    RunDailyQuestCheck();
    // The numbers are the action, the actor, the index, the arranged meeting, the player's visit,
    // the need to qualify and the chance. The day's turn is action 0 and has neither actor nor
    // index.
    EXPECT_EQ(GetOfficerActionLog(), std::vector<std::string>{"OfficerAction 0 -1 -1 0 1 0 100"});
    // Kind 0's second step needs nothing: the day's turn runs it.
    EXPECT_EQ(Events(), std::vector<std::string>{"Event 130 10 -1"});
}

TEST_F(QuestProgressTest, AFirstStepIsFollowedAtOnceByASecondStepTry) {
    MakeQuest(kQuest, 0);
    RunQuest(kQuest, 0, W::kCao, -1, W::kBian);  // reach Bian, who is in Xuchang as the player is
    // Event 129 is the first step. The script does what the event would do to the quest and moves
    // it from state 0 to state 1.
    SetEventScript([this](int n) {
        if (n == 129) qf::QuestState(world.Game().player) = 1;
    });
    EXPECT_FALSE(SubmitOfficerAction(8, W::kPi, -1, 0, 1, 0, 100)) << "meeting somebody else";
    EXPECT_TRUE(Events().empty());
    EXPECT_TRUE(SubmitOfficerAction(8, W::kBian, -1, 0, 1, 0, 100));
    // One request ran both steps: the state changed during the first event, so the second step was
    // tried at once.
    EXPECT_EQ(Events(), (std::vector<std::string>{"Event 129 10 16", "Event 130 10 16"}));
    // Without the state change there is no second step.
    Events().clear();
    SetEventScript(nullptr);
    // The first half left the quest in state 1, so it is put back to the state before the first
    // step.
    qf::QuestState(world.Game().player) = 0;
    EXPECT_TRUE(SubmitOfficerAction(8, W::kBian, -1, 0, 1, 0, 100));
    EXPECT_EQ(Events(), std::vector<std::string>{"Event 129 10 16"});
}

TEST_F(QuestProgressTest, TheGiverTakesTheReportWhileActiveAndTheDayOnceHeIsGone) {
    MakeQuest(kQuest, 0);
    RunQuest(kQuest, 4, W::kCao, W::kXuchang);
    EXPECT_FALSE(IsQuestReportDue(0)) << "the day's turn waits for the giver";
    EXPECT_FALSE(IsQuestReportDue(8) && GetOfficerActionRequest().actor == W::kCao);
    // Meeting the giver in person makes the report, event 131, and this ends the quest as
    // finished.
    EXPECT_TRUE(SubmitOfficerAction(8, W::kCao, -1, 0, 1, 0, 100));
    EXPECT_EQ(Events(), std::vector<std::string>{"Event 131 10 -1"});
    EXPECT_FALSE(QuestRuns());
    EXPECT_TRUE(qf::IsQuestFinished(world.Game().player, kQuest));

    // Gone from play (waiting unseen): the report is made at the origin on the day's turn.
    Events().clear();
    // Clearing the player removes the finished mark, so the same quest can run again. It also
    // removes his officer, who therefore has to be set anew before the quest starts.
    world.Game().player.Clear();
    world.SetPlayer(W::kXun);
    RunQuest(kQuest, 4, W::kCao, W::kXuchang);
    // With the giver in state 1 the two ways change places: meeting him no longer does anything,
    // and the day's turn makes the report.
    world.Officer(W::kCao).state = 1;
    EXPECT_FALSE(SubmitOfficerAction(8, W::kCao, -1, 0, 1, 0, 100));
    EXPECT_TRUE(Events().empty());
    EXPECT_TRUE(SubmitOfficerAction(0, -1, -1, 0, 1, 0, 100));
    EXPECT_EQ(Events(), std::vector<std::string>{"Event 131 10 -1"});
    EXPECT_FALSE(QuestRuns());
    world.Officer(W::kCao).state = 3;
}

TEST_F(QuestProgressTest, AReportWithoutAGiverFailsTheQuest) {
    MakeQuest(kQuest, 0);
    RunQuest(kQuest, 4, -1, W::kXuchang);
    // This is more than a question. When there is no giver it also puts the quest in state 3, and
    // the failure check below then ends it.
    EXPECT_FALSE(CanReportQuest());
    EXPECT_EQ(State(), 3);
    EXPECT_TRUE(CheckQuestFailure());
}

TEST_F(QuestProgressTest, ArrivingAtATownTargetCountsInAnyCity) {
    MakeQuest(kQuest, 0);
    struct Case {
        int place;
        bool arrived;
    };
    // The player's officer is in Xuchang. A town target and no place at all (-1) both count as
    // reached there, but another city such as Xinye does not.
    for (const Case c : {Case{60 + 5, true}, Case{-1, true}, Case{W::kXinye, false}, Case{W::kXuchang, true}}) {
        SCOPED_TRACE(c.place);
        RunQuest(kQuest, 0, W::kCao, c.place);
        EXPECT_EQ(ArrivedAtTarget(8), c.arrived);
        EXPECT_FALSE(ArrivedAtTarget(0)) << "only a meeting";
    }
    // The request's override wins over the quest's place.
    RunQuest(kQuest, 0, W::kCao, W::kXinye);
    // The quest itself aims at Xinye, where the player is not, so only the override can make this
    // an arrival.
    GetOfficerActionRequest().placeOverride = W::kXuchang;
    EXPECT_TRUE(ArrivedAtTarget(8));
}

TEST_F(QuestProgressTest, TheSearchStepWaitsForTheSearchToComeDue) {
    CQuest& q = MakeQuest(kQuest, 1);
    RunQuest(kQuest, 1, W::kCao, W::kXuchang);
    EXPECT_FALSE(ScheduledActionDue(0)) << "no scheduled action";
    // The record and the officer have to point at each other: the record names Xun, and his
    // behaviorId names record 3.
    CBushouBehavior& action = world.Game().bushouBehaviors[3];
    action.id = 3;
    action.kind = 10;
    // Today is day 100, so a due day of 101 leaves one day.
    action.dueDay = 101;
    action.bushouId[0] = W::kXun;
    world.Officer(W::kXun).behaviorId = 3;
    EXPECT_FALSE(ScheduledActionDue(7)) << "only the day's turn";
    EXPECT_TRUE(ScheduledActionDue(0)) << "due tomorrow";
    action.dueDay = 104;
    EXPECT_FALSE(ScheduledActionDue(0)) << "giver mode 2 waits for the last day";
    // In mode 0 the step may come before the last day, with a chance that falls as more days are
    // left: 100 at four days, 40 at eight and none at twelve.
    q.bytesA[0] = 0;
    EXPECT_TRUE(ScheduledActionDue(0)) << "four days left: 100 per cent";
    action.dueDay = 112;
    EXPECT_FALSE(ScheduledActionDue(0)) << "twelve days left: no chance";
    action.dueDay = 108;  // 40 per cent by the quest's own draw
    // The test repeats the same seeded draw instead of fixing the result, so it holds whichever
    // way the draw falls.
    EXPECT_EQ(ScheduledActionDue(0), SeededRandom(100, 1, kQuest, 0, 0, 0, 0) < 40);
    // Kind 10 is the search. When the officer's record holds another kind, asking whether it is
    // due also moves the quest to state 3.
    action.kind = 0;
    EXPECT_FALSE(ScheduledActionDue(0));
    EXPECT_EQ(State(), 3) << "another action fails the quest";
    action.Clear();
    world.Officer(W::kXun).behaviorId = -1;
}

TEST_F(QuestProgressTest, TheRequestKeepsOnlyItsEventValue) {
    SOfficerActionRequest& r = GetOfficerActionRequest();
    // All three fields are filled beforehand to show which of them a new request clears: the
    // override returns to -1 and the flag to 0, but the event value stays.
    r.eventValue = 17;
    r.kindOverride = 3;
    r.eventFlag = 1;
    (void)SubmitOfficerAction(5, W::kLiu, 4, 1, 0, 0, 100);
    EXPECT_EQ(r.eventValue, 17);
    EXPECT_EQ(r.kindOverride, -1);
    EXPECT_EQ(r.eventFlag, 0);
    EXPECT_EQ(r.actor, W::kLiu);
    EXPECT_EQ(r.arrangeMeeting, 1);
    EXPECT_EQ(r.playerVisits, 0);
    // An index out of range never qualifies; a must-qualify request then stops.
    EXPECT_FALSE(SubmitOfficerAction(5, W::kLiu, 12, 0, 1, 1, 100));
    EXPECT_EQ(r.qualified, 0);
    EXPECT_EQ(r.qualifyingIndex, -1);
    // The full reset clears the event value too, which a new request leaves alone.
    EXPECT_EQ(ResetOfficerActionRequest().eventValue, -1);
}

}  // namespace
