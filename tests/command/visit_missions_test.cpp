// The mission work of a visit: recruitment, investigation, the invitation and persuasion for a
// diplomatic letter, decided at once with the player's officer taking part and continued as a
// scheduled action between two computer-run officers.
#include "command/visit_missions.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "command/visit_actions.h"
#include "rules/bushou_recruit.h"
#include "rules/command_state.h"
#include "rules/officer_meetings.h"
#include "rules/random.h"
#include "tests/command/message_log.h"
#include "tests/rules/command_fixture.h"
#include "turn/bushou_behavior.h"
#include "turn/persuasion_figures.h"

namespace zorel::test {
namespace {

using W = World;

// Index of the record that Letter hands out in every test here; the diplomacy loop clears the same
// record through this index between its cases.
constexpr int kMissionLetter = 100;
// The kind expected on the visitor's action once a busy target has turned him away.
constexpr int kMeetingDayKind = 29;

class VisitMissionsTest : public CommandRulesTest {
protected:
    // Each message text is "M" plus its id, so a test can tell which message was shown by
    // searching the shown text for that id. 12528, the reason given for a locked recruitment, lies
    // outside the range and is added by itself. The log is emptied last, so that a test reads
    // nothing the set-up wrote.
    void SetUp() override {
        CommandRulesTest::SetUp();
        std::map<std::uint32_t, std::string> messages;
        for (int id = 12009; id <= 12213; ++id) messages[static_cast<std::uint32_t>(id)] = "M" + std::to_string(id);
        messages[12528] = "M12528";
        LoadMessages(messages);
        world.AddReservedSpeakers();
        world.SetDay(40);
        (void)TakeMessageLog();
    }
    // The scripted answers and the persuasion figures are set through free functions and not
    // through the world, so they are reset here; otherwise one test's figures or leftover answers
    // could reach the next.
    void TearDown() override {
        SetQuestionAnswers({});
        ResetPersuasionFigures();
        CommandRulesTest::TearDown();
    }

    SHoumonActionArgs ArgsOf(int visitor, int target) {
        SHoumonActionArgs args;
        args.Fill(visitor, target);
        return args;
    }
    // The visitor's letter of the kind about the target, not yet visited (stage -1), with its
    // stored chance.
    CNinmujou& Letter(int visitor, int kind, int target, int stored) {
        // All mission values go back to -1 on each call, so a test that wants another stage has to
        // write it after calling this. The stored chance goes into a signed byte and must fit one:
        // -1 is a usable value, 200 would not be.
        CNinmujou& n = world.GiveLetter(kMissionLetter, kind, {visitor});
        n.SetTargetWord(0, target);
        n.letterByte = static_cast<std::int8_t>(stored);
        n.letterValue = 400;
        world.Officer(visitor).missionValue.fill(-1);
        return n;
    }
    // Returns null for an officer without an action. Otherwise the pointer leads into the world's
    // own array, so clearing the records changes what it shows; fetch it anew for each case.
    const CBushouBehavior* ActionOf(int id) {
        const int record = world.Officer(id).behaviorId;
        return record < 0 ? nullptr : &world.Game().bushouBehaviors[static_cast<std::size_t>(record)];
    }
    // Clears both sides of the link. Emptying the records alone would leave officers holding the
    // index of a blank action.
    void ClearActions() {
        for (CBushouBehavior& b : world.Game().bushouBehaviors) b.Clear();
        for (CBushou& o : world.Game().bushous) o.behaviorId = -1;
    }
    // Drops the reason and keeps the figure, for tests that need the chance itself or have to know
    // that it is above zero.
    int Chance(int v, int t) {
        int reason = -1;
        return GetTouyouChance(&reason, v, t);
    }
};

TEST_F(VisitMissionsTest, ThePlayersRecruitmentOfHisLettersTargetUsesTheStoredChance) {
    world.SetPlayer(W::kCao);
    // The agreed case rests on this: its stored 0 counts as a success because it lies below a
    // chance of at least 1. With a chance of 0 the case would prove nothing.
    ASSERT_GT(Chance(W::kCao, W::kWander), 0) << "the fixture needs a chance to win him over";
    struct Case {
        int stored;
        int stage;  // the visitor's mission stage before the visit
        bool agreed;
    };
    for (const Case c : {Case{0, -1, true}, Case{-1, -1, false}}) {
        SCOPED_TRACE(c.stored);
        Letter(W::kCao, 21, W::kWander, c.stored);
        // Has to follow Letter, which resets the stage. Both cases use -1, so the stored chance is
        // what separates them.
        world.Officer(W::kCao).missionValue[0] = static_cast<std::int16_t>(c.stage);
        SetQuestionAnswers({true});
        // Acquaintance is removed in both directions first; the later check that the two know each
        // other then shows that this run brought it about.
        world.Officer(W::kCao).SetKnowsBushou(W::kWander, false);
        world.Officer(W::kWander).SetKnowsBushou(W::kCao, false);
        SHoumonActionArgs args = ArgsOf(W::kCao, W::kWander);
        HoumonTouyouAction action;
        ASSERT_TRUE(action.Run(args));
        const std::string shown = TakeShownMessages();
        EXPECT_NE(shown.find("M12014"), std::string::npos);
        if (c.agreed) {
            EXPECT_EQ(action.outcome, houmon_outcome::kAgreed);
            EXPECT_EQ(GetBushouVisitMissionStage(W::kCao), 1);
            EXPECT_EQ(GetBushouVisitMissionProgress(W::kCao), GetBushouVisitWorth(W::kWander));
            EXPECT_NE(shown.find("M12015"), std::string::npos);
            EXPECT_TRUE(world.Officer(W::kWander).KnowsBushou(W::kCao) && world.Officer(W::kCao).KnowsBushou(W::kWander))
                << "the recruit meets him";
            EXPECT_EQ(world.Officer(W::kWander).GetPresentCityId(), W::kXuchang) << "the recruit comes to his city";
        } else {
            // A stored -1 never lies below the chance, and a computed reason is no refusal: the
            // work goes on as a ten-day visit.
            EXPECT_NE(action.outcome, houmon_outcome::kAgreed);
            const CBushouBehavior* record = ActionOf(W::kCao);
            ASSERT_NE(record, nullptr);
            // Any outcome other than agreement passes as long as the visitor has an action. The
            // ten days and the shared record are held against outcome 4 alone.
            if (action.outcome == 4) {
                EXPECT_EQ(record->kind, 20);
                EXPECT_EQ(record->dueDay - record->startDay, 10);
                EXPECT_EQ(world.Officer(W::kWander).behaviorId, world.Officer(W::kCao).behaviorId);
            }
        }
        // The second case needs both officers as they were: the action is ended through the rules
        // by its id, and the recruit, whom the agreed case brought to Xuchang, is put back in
        // Luoyang.
        if (const CBushouBehavior* r = ActionOf(W::kCao)) EndBushouBehavior(r->id);
        world.Officer(W::kWander).SetPresentCityId(W::kLuoyang);
    }
}

TEST_F(VisitMissionsTest, TheKeptOutOfficerIsAlwaysInvestigatedAsAScheduledAction) {
    world.SetPlayer(W::kCao);
    ASSERT_GT(Chance(W::kCao, W::kWander), 0);
    // The figures pair the running scenario with the officer. This entry is what turns a visit
    // that would succeed at once into a scheduled one, so it must be in place before the action
    // runs.
    SetPersuasionFigures({world.Game().state.scenarioNo, W::kWander});
    Letter(W::kCao, 22, W::kWander, 0);  // the draw would succeed
    SetQuestionAnswers({true});
    SHoumonActionArgs args = ArgsOf(W::kCao, W::kWander);
    HoumonChousaAction action;
    ASSERT_TRUE(action.Run(args));
    EXPECT_EQ(action.outcome, 4);
    const CBushouBehavior* record = ActionOf(W::kCao);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->kind, 23);
    // The length is worked out from the same chance the rules use, so the test follows the
    // fixture's officers instead of fixing a number of days.
    EXPECT_EQ(record->dueDay - record->startDay, GetTouyouDays(true, Chance(W::kCao, W::kWander)));
    EXPECT_NE(TakeShownMessages().find("M12041"), std::string::npos);
}

// Two computer-run officers: a busy target turns the visitor away, an idle one starts the work's
// scheduled action.
TEST_F(VisitMissionsTest, BetweenComputerOfficersTheWorkGoesOnOrABusyTargetRefuses) {
    // One row for each action class. busyOutcome is the outcome when the target is occupied, which
    // is 0 for the invitation and 1 for the other three; kind is the scheduled action that starts
    // when he is idle.
    struct Case {
        int button;
        int letterKind;
        int busyOutcome;
        int kind;
    };
    const Case cases[] = {{houmon_button::kTouyou, 21, 1, 20},
                          {houmon_button::kChousa, 22, 1, 23},
                          {houmon_button::kKanyuu, 21, 0, 24},
                          {houmon_button::kGaikou, 31, 1, 33}};
    for (const Case& c : cases) {
        for (const bool busy : {true, false}) {
            SCOPED_TRACE(std::to_string(c.button) + (busy ? " busy" : " idle"));
            // Eight runs share one world. Without this the action left by the run before would
            // keep the visitor or the target occupied and blur the busy and idle halves.
            ClearActions();
            const int v = W::kLiu;
            const int t = c.button == houmon_button::kGaikou ? W::kXun : W::kWander;
            // For diplomacy the letter names a force, Wei, while the officer called on is Xun; in
            // the other rows the letter names the visited officer himself.
            Letter(v, c.letterKind, c.button == houmon_button::kGaikou ? W::kWei : t, 50);
            if (c.button == houmon_button::kGaikou) {
                world.Officer(v).missionValue.fill(-1);
                world.Officer(v).missionValue[1] = 0;
                world.SetIntimacyMark(t, v, 60);  // fond enough of the envoy to be lobbied
            }
            // The first argument is the record's index, so the target sits on record 3 before the
            // visitor calls. That is all that separates the busy run from the idle one.
            if (busy) world.AddAction(3, 0, 0, 80, {t});
            SHoumonActionArgs args = ArgsOf(v, t);
            int outcome = -1;
            bool ran = false;
            // The four actions are separate classes, so each branch copies the result and the
            // outcome out before its local action goes out of scope.
            switch (c.button) {
            case houmon_button::kTouyou: { HoumonTouyouAction a; ran = a.Run(args); outcome = a.outcome; break; }
            case houmon_button::kChousa: { HoumonChousaAction a; ran = a.Run(args); outcome = a.outcome; break; }
            case houmon_button::kKanyuu: { HoumonKanyuuAction a; ran = a.Run(args); outcome = a.outcome; break; }
            default: { HoumonGaikouAction a; ran = a.Run(args); outcome = a.outcome; break; }
            }
            // A refusal by a busy target still counts as a completed run; the outcome and the
            // record that follows tell the two halves apart.
            EXPECT_TRUE(ran);
            EXPECT_TRUE(TakeShownMessages().empty()) << "no messages between computer officers";
            const CBushouBehavior* record = ActionOf(v);
            ASSERT_NE(record, nullptr);
            if (busy) {
                EXPECT_EQ(outcome, c.busyOutcome);
                EXPECT_EQ(record->kind, kMeetingDayKind) << "he goes home after the refusal";
            } else {
                EXPECT_EQ(record->kind, c.kind);
                // Visitor and target hold the same record index: the work is one action with two
                // participants, not one action each.
                EXPECT_EQ(world.Officer(t).behaviorId, world.Officer(v).behaviorId) << "both take part";
                // Kind 24 is held to an exact length, the others to a range, so a change in the
                // days of kinds 20, 23 or 33 shows up here once it leaves its bounds.
                const int days = record->dueDay - record->startDay;
                if (c.kind == 24) {
                    EXPECT_EQ(days, 10);
                }
                if (c.kind == 33) {
                    EXPECT_GE(days, 1);
                    EXPECT_LE(days, 5);
                }
                if (c.kind == 20 || c.kind == 23) {
                    EXPECT_GE(days, 3);
                    EXPECT_LE(days, 10);
                }
            }
            EXPECT_TRUE(WorldIsConsistent(world.Game()));
        }
    }
}

// The envoy's persuasion goes no further when the lobbying test turns the officer down for a grudge
// against the envoy's ruler or for too little closeness; the player's envoy is told why.
TEST_F(VisitMissionsTest, ADiplomaticPersuasionStopsWhereTheLobbyingTestRefuses) {
    struct Case {
        const char* what;
        int envoy;
        int closeness;  // of the target toward the envoy
        bool grudgeAgainstRuler;
        const char* told;
    };
    // Each row fails for one reason. Liu has no grudge against him but stands at 39; Guan stands
    // at 60, the mark that lets an envoy through in the test between computer officers, so the
    // grudge against Liu is what stops him.
    const Case cases[] = {
        {"too little closeness", W::kLiu, 39, false, "M12190"},
        {"a grudge against the envoy's ruler", W::kGuan, 60, true, "M12189"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearActions();
        world.SetPlayer(c.envoy);
        Letter(c.envoy, 31, W::kWei, 50);
        world.Officer(c.envoy).missionValue[1] = 0;
        world.SetIntimacyMark(W::kXun, c.envoy, c.closeness);
        // Writing -1 takes the grudge away, so the first row does not depend on what the fixture
        // set.
        world.SetGrudge(W::kXun, c.grudgeAgainstRuler ? W::kLiu : -1);
        SHoumonActionArgs args = ArgsOf(c.envoy, W::kXun);
        HoumonGaikouAction action;
        // Here the run itself returns false, unlike a refusal by a busy target, which returns true
        // and sends the visitor home on an action of his own.
        EXPECT_FALSE(action.Run(args));
        EXPECT_NE(TakeShownMessages().find(c.told), std::string::npos);
        EXPECT_EQ(ActionOf(c.envoy), nullptr) << "no persuasion visit starts";
        // The next case gives the same record to another envoy, so the first one lets go of it and
        // the record is blanked.
        world.Officer(c.envoy).ninmujouId = -1;
        world.Game().ninmujous[kMissionLetter].Clear();
    }
}

TEST_F(VisitMissionsTest, WithNoFreeRecordNothingStartsAndNothingChanges) {
    Letter(W::kLiu, 21, W::kWander, 50);
    // Every record gets an id and a kind, so a search for a free one finds none.
    for (int r = 0; r < CBushouBehavior::kCount; ++r) {
        CBushouBehavior& b = world.Game().bushouBehaviors[static_cast<std::size_t>(r)];
        b.id = static_cast<std::uint16_t>(r);
        b.kind = 45;
    }
    // Must come after the loop, which would otherwise overwrite the id and kind of record 3. Liu
    // now has an action to lose if the refused start were to touch him.
    world.AddAction(3, 0, 0, 80, {W::kLiu});
    SHoumonActionArgs args = ArgsOf(W::kLiu, W::kWander);
    HoumonKanyuuAction action;
    (void)action.Run(args);
    EXPECT_EQ(world.Officer(W::kLiu).behaviorId, 3) << "he keeps what he was doing";
    EXPECT_EQ(world.Officer(W::kWander).behaviorId, -1);
    for (auto& b : world.Game().bushouBehaviors) b.Clear();
    world.Officer(W::kLiu).behaviorId = -1;
}

// Each check writes its message id into reason when it returns false, so the value is read
// straight after a refusal. The supporters set along the way stay in place for the later checks.
TEST_F(VisitMissionsTest, TheAvailabilityTestsAndTheirReasons) {
    world.SetPlayer(W::kCao);
    Letter(W::kCao, 31, W::kShu, 50);
    SHoumonActionArgs args = ArgsOf(W::kCao, W::kGuan);
    int reason = -1;
    EXPECT_TRUE(HoumonGaikouAction::CanExecute(args, &reason)) << reason;
    SetBushouSupporterId(world.Officer(W::kCao), 0, W::kGuan);
    EXPECT_FALSE(HoumonGaikouAction::CanExecute(args, &reason));
    EXPECT_EQ(reason, 12186);
    // Slot 0 gets kLiu + 2 and slot n gets kLiu + 100 + n, so slot 1 holds kLiu + 101. Guan is no
    // longer among them but no slot is free, and the reason moves from 12186 to 12187.
    for (int n = 0; n < kSupporterSlots; ++n) SetBushouSupporterId(world.Officer(W::kCao), n, W::kLiu + (n == 0 ? 2 : 100 + n));
    EXPECT_FALSE(HoumonGaikouAction::CanExecute(args, &reason));
    EXPECT_EQ(reason, 12187);
    // The supporter slots are still full, yet a ruler gives 12184 and Xun gives 12185: these
    // reasons are reported ahead of the missing slot.
    SHoumonActionArgs ruler = ArgsOf(W::kCao, W::kLiu);
    EXPECT_FALSE(HoumonGaikouAction::CanExecute(ruler, &reason));
    EXPECT_EQ(reason, 12184);
    EXPECT_FALSE(HoumonGaikouAction::CanExecute(ArgsOf(W::kCao, W::kXun), &reason));
    EXPECT_EQ(reason, 12185);

    EXPECT_FALSE(HoumonKanyuuAction::CanExecute(ruler, &reason));
    EXPECT_EQ(reason, 12043);
    EXPECT_FALSE(HoumonKanyuuAction::CanExecute(ArgsOf(W::kCao, W::kXun), &reason));
    EXPECT_EQ(reason, 12044);
    // With the flag set, recruitment and investigation both refuse, each with its own message.
    args.done = 1;
    EXPECT_FALSE(HoumonTouyouAction::CanExecute(args, &reason));
    EXPECT_EQ(reason, 12009);
    EXPECT_FALSE(HoumonChousaAction::CanExecute(args, &reason));
    EXPECT_EQ(reason, 12030);
    args.done = 0;
    // The lock is number 62, seven groups of eight plus six. It closes recruitment and leaves
    // investigation open, even though the letter held is still of kind 31; done is put back to 0
    // first so that it cannot be the cause.
    world.SetLock(7 * 8 + 6, true);
    EXPECT_FALSE(HoumonTouyouAction::CanExecute(args, &reason));
    EXPECT_EQ(reason, 12528);
    EXPECT_TRUE(HoumonChousaAction::CanExecute(args, &reason));
}

}  // namespace
}  // namespace zorel::test
