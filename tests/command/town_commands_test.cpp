// The town commands of the player's officer and of the computer-run officers: what bars them, the
// question and its yes, what they pay and book, the due day of the debate, and a start that
// cannot get a record or finds the officer busy; the choice the player's party is given when it
// reaches the town.
#include "command/town_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "command/command_frame.h"
#include "screens/commands/player_dispatch.h"
#include "data/bushou_behavior.h"
#include "data/ninmujou.h"
#include "tests/rules/town_fixture.h"
#include "tests/rules/command_fixture.h"
#include "tests/support/scoped_doubles.h"
#include "turn/officer_action.h"
#include "ui/system/choice_box.h"
#include "ui/system/yes_no_box.h"

namespace zorel::test {
namespace {

using W = World;
using personal_cmd::CCmdKaijuuPersuasionExec;
using personal_cmd::CCmdKaijuuWorkExec;

constexpr int kTown = 7;
// Letters sit at this base plus the officer's id, so Cao (10) holds record 110 and LetterOf can
// reach any letter without following ninmujouId.
constexpr int kLetter = 100;
constexpr int kToday = 300;
constexpr int kFree = 255;

// At namespace scope so that the double's captureless lambda can read it at the moment of the
// question; a test may change the answer halfway.
bool g_answer = true;

class TownCommandsTest : public CommandRulesTest {
protected:
    const ScopedYesNoBoxDouble answer_{[](const char*) { return g_answer; }};

    void SetUp() override {
        CommandRulesTest::SetUp();
        LoadMessages({{12528, "LOCKED"}, {12148, "WM{i0}"}, {12154, "SK{s0}"}, {12155, "PM{i0}"},
                      {12149, "WA{i0} {i1}"}, {12156, "PA{i0}"}, {12089, "ASK"}, {12090, "WORK"},
                      {12091, "PERSUADE"}, {12092, "NEITHER"}});
        PlaceTestTown(world.Game(), kTown, W::kXuchang, W::kLuoyang, W::kLuoyang, {{W::kWei, 60}});
        world.SetPlayer(W::kCao);
        world.Game().player.money = 1000;
        world.SetDay(kToday);
        // Target word 0 names the town and word 2 is the budget. Its 200 is less than either
        // command costs, so each start has to stop it at 0.
        for (const int id : {W::kCao, W::kXun}) {
            CNinmujou& letter = world.GiveLetter(kLetter + id, 25, {id});
            letter.SetTargetWord(0, kTown);
            letter.SetTargetWord(2, 200);
        }
        // This outlives a single test, so a no left behind by one must not answer for the next.
        g_answer = true;
    }
    CNinmujou& LetterOf(int id) { return world.Game().ninmujous[static_cast<std::size_t>(kLetter + id)]; }
    // Null when the officer has no action; otherwise the record his behaviorId points at, still
    // linked to the world and not a copy.
    CBushouBehavior* ActionOf(int id) {
        const int r = world.Officer(id).behaviorId;
        return r < 0 ? nullptr : &world.Game().bushouBehaviors[static_cast<std::size_t>(r)];
    }
    // The space after the number keeps kinds apart: asking for 1 looks for "OfficerAction 1 " and
    // does not match a line that begins "OfficerAction 12 ".
    static bool Requested(int kind) {
        const std::string head = "OfficerAction " + std::to_string(kind) + " ";
        const auto& log = GetOfficerActionLog();
        return std::any_of(log.begin(), log.end(), [&head](const std::string& l) { return l.rfind(head, 0) == 0; });
    }
};

TEST_F(TownCommandsTest, AvailabilityRefusesInItsOrder) {
    struct Case {
        int type;
        bool locked;
        int money;
        int skill5;
        const char* reason;  // null: available
    };
    // The locked 225 row also lacks the skill and the money, and it still answers LOCKED, which
    // shows the lock is tested first. The 299/300 and 499/500 pairs pin the prices: the exact sum
    // is enough.
    const Case cases[] = {
        {224, true, 1000, 0, "LOCKED"}, {224, false, 299, 0, "WM300"}, {224, false, 300, 0, nullptr},
        {225, true, 0, 0, "LOCKED"},    {225, false, 1000, 0, "SKg15662"}, {225, false, 499, 1, "PM500"},
        {225, false, 500, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.money));
        // The lock numbers are 69 for the town work and 70 for the persuasion.
        const int lock = c.type == 224 ? 8 * 8 + 5 : 8 * 8 + 6;
        world.SetLock(lock, c.locked);
        world.Game().player.money = c.money;
        world.Officer(W::kCao).skillLevel[5] = static_cast<std::uint8_t>(c.skill5);
        // Filled beforehand so that an available command is seen to empty the buffer and not
        // merely to leave it alone.
        char reason[kCommandReasonSize] = "stale";
        const bool ok = c.type == 224 ? CCmdKaijuuWorkExec{}.CanExecute(reason, sizeof reason)
                                      : CCmdKaijuuPersuasionExec{}.CanExecute(reason, sizeof reason);
        EXPECT_EQ(ok, c.reason == nullptr);
        EXPECT_STREQ(reason, c.reason == nullptr ? "" : c.reason);
        world.SetLock(lock, false);
    }
    world.SetPlayer(TestWorld::kNone);
    char reason[kCommandReasonSize] = "stale";
    EXPECT_FALSE(CCmdKaijuuWorkExec{}.CanExecute(reason, sizeof reason));
    EXPECT_STREQ(reason, "") << "no player's officer: nothing to say";
}

TEST_F(TownCommandsTest, ThePlayersTownWorkPaysAndTakesTheBudgetDownToZero) {
    // The result is false when the yes starts the work and true when the no further down stops it.
    EXPECT_FALSE(RunPlayerCommand(224));
    // 1000 - 300 = 700: he pays the full price himself, and the 200 in the letter takes nothing
    // off it.
    EXPECT_EQ(world.Game().player.money, 700);
    EXPECT_EQ(LetterOf(W::kCao).GetTargetWord(2), 0) << "a budget of 200 goes to 0, not below";
    const CBushouBehavior* action = ActionOf(W::kCao);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->kind, 40);
    EXPECT_EQ(action->startDay, kToday);
    EXPECT_EQ(action->dueDay, kToday + 20);
    EXPECT_EQ(action->GetBushouId(0), W::kCao);
    EXPECT_TRUE(Requested(12)) << "the quests hear of the town command after the yes";
    const std::vector<std::string> sounds = TakeSoundLog();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "VoiceKind 43 10 -1"), sounds.end());

    // A no changes nothing.
    world.Officer(W::kCao).behaviorId = -1;
    // Both ends of the link are undone. With behaviorId left as it was, ActionOf would still find
    // a record after the no and the last check would fail.
    world.Game().bushouBehaviors[action->id].Clear();
    g_answer = false;
    EXPECT_TRUE(RunPlayerCommand(224));
    EXPECT_EQ(world.Game().player.money, 700);
    EXPECT_EQ(ActionOf(W::kCao), nullptr);
}

TEST_F(TownCommandsTest, NoTownNoCommand) {
    CCmdKaijuuWorkExec work;
    // The letter still holds the town in word 0; only its kind has changed from 25, and that alone
    // must leave the command without a town.
    LetterOf(W::kXun).letterKind = 20;
    work.Init(W::kXun);
    EXPECT_EQ(work.town, -1);
    EXPECT_FALSE(work.Confirm()) << "a letter of another kind names no town";
    world.Officer(W::kXun).ninmujouId = -1;
    LetterOf(W::kXun).Clear();
    // The same object is used again, so Init has to work out the town afresh from the officer's
    // present state.
    work.Init(W::kXun);
    EXPECT_FALSE(work.Confirm()) << "no letter";
    EXPECT_EQ(ActionOf(W::kXun), nullptr);
}

// The number of days must depend on the officer and the block of days alone, so that asking again
// gives the same answer. The two ends of the block, days 300 and 329, are compared for each
// officer.
TEST_F(TownCommandsTest, ADebateFallsDueTwentyToTwentyNineDaysOnTheSameDrawWithinThirtyDays) {
    for (const int id : {W::kCao, W::kXun, W::kDian, W::kLiu}) {
        world.SetDay(kToday);
        const int first = CCmdKaijuuPersuasionExec::GetDebateDays(id);
        EXPECT_GE(first, 20);
        EXPECT_LE(first, 29);
        world.SetDay(kToday + 29);
        EXPECT_EQ(CCmdKaijuuPersuasionExec::GetDebateDays(id), first) << "days 300-329 are one block";
    }
    // The computer-run officer is neither asked nor checked, and pays from the budget alone.
    world.SetDay(kToday);
    const int money = world.Game().player.money;
    // Emptied first, so that the check after the run speaks of this command only.
    GetOfficerActionLog().clear();
    EXPECT_TRUE(personal_cmd::RunKaijuuCommand(225, W::kXun));
    EXPECT_TRUE(GetOfficerActionLog().empty());
    EXPECT_EQ(world.Game().player.money, money);
    // The debate starts although the 200 is short of the 500 the player would need; what is
    // missing is not taken from anyone.
    EXPECT_EQ(LetterOf(W::kXun).GetTargetWord(2), 0);
    const CBushouBehavior* action = ActionOf(W::kXun);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->kind, 41);
    // The day is still 300, so this second call repeats the draw the command used for its due day.
    EXPECT_EQ(action->dueDay, kToday + CCmdKaijuuPersuasionExec::GetDebateDays(W::kXun));
}

TEST_F(TownCommandsTest, AStartWithoutARecordChangesNothingAndABusyOfficerLeavesHisAction) {
    // Every record in use: nothing is paid and the letter keeps its budget.
    for (CBushouBehavior& b : world.Game().bushouBehaviors) b.kind = 0;
    CCmdKaijuuWorkExec work;
    // -1 stands for the player's officer, as the next check confirms.
    work.Init(-1);
    ASSERT_EQ(work.officer, W::kCao);
    EXPECT_FALSE(work.Apply());
    EXPECT_EQ(world.Game().player.money, 1000);
    EXPECT_EQ(LetterOf(W::kCao).GetTargetWord(2), 200);
    // 255 marks a record as free. Without this the second start would find no record either.
    for (CBushouBehavior& b : world.Game().bushouBehaviors) b.kind = kFree;

    // Busy helping Xun with a work: he leaves it (Xun stays at it) and the new one ends at the
    // last day the clock can hold.
    world.AddAction(5, 0, kToday - 5, kToday + 10, {W::kXun, W::kCao});
    world.SetDay(65530);
    work.Init(-1);
    EXPECT_TRUE(work.Apply());
    const CBushouBehavior* action = ActionOf(W::kCao);
    ASSERT_NE(action, nullptr);
    // Record 5 still belongs to Xun, so Cao's new work has to take another one.
    EXPECT_NE(action->id, 5);
    // 65530 + 20 = 65550 does not fit in 16 bits; wrapped round it would be day 14, long past, so
    // it is held at 65535.
    EXPECT_EQ(action->dueDay, 65535);
    EXPECT_EQ(world.Officer(W::kXun).behaviorId, 5);
}

TEST_F(TownCommandsTest, ThePartyReachingItsTownIsOfferedTheCommandsThatAreOpen) {
    // Static, so that the lambda below can use both without a capture.
    static std::vector<std::string> shown;
    static int answer = 0;
    InstallChoiceBoxDouble([](const char* question, int kind, const char* const* answers) {
        shown.assign(1, question);
        // The box's kind serves here as the number of answers, so the list shows exactly what was
        // offered, in its order.
        for (int i = 0; i < kind; ++i) shown.emplace_back(answers[i]);
        return answer;
    });
    struct Case {
        const char* what;
        void (*setUp)(TestWorld&);
        int leader;
        // An index into the answers shown, not a command number: 1 is the persuasion when both
        // commands are open, but NEITHER when the persuasion is locked.
        int pick;
        std::vector<std::string> asked;  // empty: nothing is asked
        int startedKind;                 // -1: no action
    };
    const auto none = [](TestWorld&) {};
    const Case cases[] = {
        {"the town work", none, W::kCao, 0, {"ASK", "WORK", "PERSUADE", "NEITHER"}, 40},
        {"the persuasion", none, W::kCao, 1, {"ASK", "WORK", "PERSUADE", "NEITHER"}, 41},
        {"neither", none, W::kCao, 2, {"ASK", "WORK", "PERSUADE", "NEITHER"}, -1},
        {"the persuasion locked", [](TestWorld& w) { w.SetLock(8 * 8 + 6, true); }, W::kCao, 1,
         {"ASK", "WORK", "NEITHER"}, -1},
        {"no persuasion for a town of his own force",
         [](TestWorld& w) { w.Game().towns[kTown].cityId = static_cast<std::uint8_t>(W::kXuchang); }, W::kCao, 0,
         {"ASK", "WORK", "NEITHER"}, 40},
        {"nothing open: nothing asked", [](TestWorld& w) { w.Game().player.money = 0; }, W::kCao, 0, {}, -1},
        {"the town all his force's", [](TestWorld& w) { w.Game().towns[kTown].share[0] = 100; }, W::kCao, 0, {}, -1},
        {"a busy officer", [](TestWorld& w) { w.Officer(W::kCao).behaviorId = 5; }, W::kCao, 0, {}, -1},
        {"a letter for another town", [](TestWorld& w) { w.Game().ninmujous[kLetter + W::kCao].SetTargetWord(0, kTown + 1); },
         W::kCao, 0, {}, -1},
        {"not the player's party", none, W::kXun, 0, {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With the skill, the money and a goal of 100 above the share of 60, both commands are
        // open unless the case's own setUp closes one.
        world.Officer(W::kCao).skillLevel[5] = 1;
        world.Game().player.money = 1000;
        LetterOf(W::kCao).goalWord[0] = 100;  // not won over yet
        // Runs after the defaults; before them, a case's money of 0 would be overwritten with
        // 1000.
        c.setUp(world);
        shown.clear();
        answer = c.pick;
        RunTownArrivalChoiceFor(c.leader, kTown);
        EXPECT_EQ(shown, c.asked);
        const int record = world.Officer(c.leader).behaviorId;
        // Record 5 is the one the busy case plants itself, so it does not count as a start and is
        // not cleared below.
        const bool started = record >= 0 && record != 5;
        EXPECT_EQ(started ? ActionOf(c.leader)->kind : -1, c.startedKind);
        // Back to the start for the next case.
        if (started) world.Game().bushouBehaviors[static_cast<std::size_t>(record)].Clear();
        world.Officer(W::kCao).behaviorId = -1;
        world.SetLock(8 * 8 + 6, false);
        world.Game().towns[kTown].cityId = static_cast<std::uint8_t>(W::kLuoyang);
        world.Game().towns[kTown].share[0] = 60;
        LetterOf(W::kCao).SetTargetWord(0, kTown);
        // A started command has taken the budget to 0, so it is filled again for the next case.
        LetterOf(W::kCao).SetTargetWord(2, 200);
    }
    // The double is not tied to the fixture and would stay in place for later tests. The checks
    // above are all EXPECTs, so a failed one does not skip this line.
    InstallChoiceBoxDouble(nullptr);
}

}  // namespace
}  // namespace zorel::test
