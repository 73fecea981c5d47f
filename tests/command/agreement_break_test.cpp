/*
 * Breaks the alliance and truce between Wei and Shu through the command's candidate and its
 * executor, and checks who hears of it. A case sets the player, builds an executor with Menu or by
 * hand, puts a double in place of the dialog or the city choice, and calls Run. The outcome is
 * read from Wei's diplomacy values, the message and sound logs and the history entries. Reading a
 * log empties it, so cases that loop see only what their current round produced, and the order of
 * the reads matters.
 */
#include "command/agreement_break.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/call_log.h"
#include "command/command_frame.h"
#include "data/jishou.h"
#include "dialogs/envoy_dlg.h"
#include "rules/command_state.h"
#include "sound/sound_entry.h"
#include "tests/rules/command_fixture.h"
#include "ui/system/message_win.h"

namespace zorel::test {
namespace {

using W = World;

// Wei holds an alliance and a truce with Shu.
class AgreementBreakTest : public CommandRulesTest {
protected:
    void SetUp() override {
        CommandRulesTest::SetUp();
        // Each text is "M" and its own id, so an expected line such as "YesNo M11133" shows which
        // message was chosen. The range has to reach 11141, the text HistoryCount looks for.
        std::map<std::uint32_t, std::string> messages = {{12528, "LOCKED"}, {10650, "M10650"}};
        for (int id = 11130; id <= 11141; ++id) messages[static_cast<std::uint32_t>(id)] = "M" + std::to_string(id);
        LoadMessages(messages);
        world.SetDay(100);
        Bind(W::kShu, true, true);
        StartCallLog();
        StartSoundLog();
        ResetCommandLayerCounts();
        // The privilege is zeroed here and again in TearDown, so the case that grants one cannot
        // pass it on to the next.
        SetPlayerPrivilege(0);
    }
    // The doubles go before the world does. Some of them hold references to a test's local
    // variables, so one left installed would point at dead objects when the next case opened a
    // dialog.
    void TearDown() override {
        StopSoundLog();
        StopCallLog();
        InstallEnvoyDialogDouble(nullptr);
        InstallOrderCityChoiceDouble(nullptr);
        SetQuestionAnswers({});
        SetPlayerPrivilege(0);
        CommandRulesTest::TearDown();
    }
    // Writes both values each time, 6 for held and 0 for not held, so Bind(force, false, false)
    // releases a force and a repeated call replaces the earlier state.
    void Bind(int force, bool alliance, bool truce) {
        world.SetAgreement(W::kWei, force, alliance ? 6 : 0, truce ? 6 : 0);
    }
    // Two more forces bound to Wei, each with a ruler in a city of its own.
    void AddTwoBoundForces() {
        for (int n = 0; n < 2; ++n) {
            // The first round makes force 2 with corps 3, city 5 and ruler 60, the second force 3
            // with corps 4, city 6 and ruler 61. Force, corps, city and officer are added before
            // the posts that link them.
            const int force = 2 + n;
            const int corps = 3 + n;
            const int city = 5 + n;
            const int ruler = 60 + n;
            world.AddForce(force);
            world.AddCorps(corps, force);
            world.AddCity(city, corps);
            world.AddServing(ruler, corps, city);
            world.MakeRuler(force, ruler);
            world.MakeGundanLeader(corps, ruler);
            world.MakeTaishu(city, ruler);
            Bind(force, true, false);
        }
    }
    // Goes the way of a menu choice: Refresh derives the mode and superior from the actor, the
    // executor copies the candidate, and Init comes last. The agreements must be bound before this
    // call, since the cases read the target lists straight after it.
    CCmdHakiExec Menu(int actor, bool privilege = false) {
        CCmdHakiParam param;
        param.actorId = actor;
        param.missionCommand = privilege ? 1 : 0;
        param.Refresh();
        CCmdHakiExec exec;
        exec.CopyFrom(param);
        exec.Init();
        return exec;
    }
    // One value other than zero is enough to count as bound, so a false answer proves that the
    // alliance and the truce are both gone.
    bool Bound(int force) { return world.Force(W::kWei).diploValue1[static_cast<std::size_t>(force)] != 0 ||
                                   world.Force(W::kWei).diploValue2[static_cast<std::size_t>(force)] != 0; }
    // Takes the whole log and leaves out the "Close" lines, which carry no text. A second call
    // returns only what was said after the first.
    std::vector<std::string> Said() {
        std::vector<std::string> out;
        for (const std::string& line : TakeMessageLog())
            if (line != "Close") out.push_back(line);
        return out;
    }
    // The whole sound log is taken before the search, so asking about a second sound of the same
    // run would find nothing. Ask once per run.
    bool Played(int se) {
        for (const std::string& line : TakeSoundLog())
            if (line == "Se " + std::to_string(se)) return true;
        return false;
    }
    // The history entries that tell of a broken agreement.
    int HistoryCount() {
        // Counts over the whole history, including entries of earlier rounds, so callers compare
        // with a count taken before the run instead of expecting a fixed number.
        int n = 0;
        for (const CJishou& entry : world.Game().jishous)
            if (std::string_view(entry.text.data()) == "M11141") ++n;
        return n;
    }
};

// The truce decides the kind: 2 together with an alliance, 1 alone. An alliance without a truce
// gives 0, the same as no agreement, so 0 must not be read as unbound. Ids that name no force, 60
// and -1, give 0 too.
TEST_F(AgreementBreakTest, AgreementKinds) {
    struct Case {
        bool alliance, truce;
        int kind;
    };
    for (const Case c : {Case{true, true, 2}, Case{false, true, 1}, Case{true, false, 0}, Case{false, false, 0}}) {
        Bind(W::kShu, c.alliance, c.truce);
        EXPECT_EQ(GetAgreementKind(W::kWei, W::kShu), c.kind) << c.alliance << c.truce;
    }
    EXPECT_EQ(GetAgreementKind(W::kWei, 60), 0);
    EXPECT_EQ(GetAgreementKind(-1, W::kShu), 0);
}

TEST_F(AgreementBreakTest, TheAvailabilityTest) {
    char reason[kCommandReasonSize];
    EXPECT_TRUE(CCmdHakiExec::CanExecute(W::kCao, reason));
    SetCommandLock(command_lock::kBreakAgreement, true);
    EXPECT_FALSE(CCmdHakiExec::CanExecute(W::kCao, reason));
    EXPECT_STREQ(reason, "LOCKED");
    // The lock is lifted before the agreements are removed, so the second refusal can only come
    // from having nobody to break with, and its text proves it.
    SetCommandLock(command_lock::kBreakAgreement, false);
    Bind(W::kShu, false, false);
    EXPECT_FALSE(CCmdHakiExec::CanExecute(W::kCao, reason));
    EXPECT_STREQ(reason, "M11130");
}

// Mode 0 is the player's ruler acting himself, 1 the player's officer who must ask his ruler, 2 an
// actor who is not the player's officer, also when there is no player at all (-1). The superior is
// Cao in each row, even when Cao is the actor.
TEST_F(AgreementBreakTest, ModesOfTheCandidate) {
    struct Case {
        int player, actor, mode;
    };
    for (const Case c : {Case{W::kCao, W::kCao, 0}, Case{W::kXun, W::kXun, 1}, Case{W::kCao, W::kXun, 2},
                         Case{-1, W::kCao, 2}}) {
        world.SetPlayer(c.player);
        CCmdHakiParam param;
        param.actorId = c.actor;
        param.Refresh();
        EXPECT_EQ(param.mode, c.mode) << c.player << " " << c.actor;
        EXPECT_EQ(param.superiorId, W::kCao);
    }
    CCmdHakiParam param;
    // An actor id that Refresh does not accept also clears the target: Shu was set beforehand and
    // comes back as -1, so a stale target cannot survive beside mode -1.
    param.actorId = 1300;
    param.targetForceId = W::kShu;
    param.Refresh();
    EXPECT_EQ(param.targetForceId, -1);
    EXPECT_EQ(param.mode, -1);
}

// The ruler breaks with Shu: the map choice, the question, the sound, the notice and the history.
TEST_F(AgreementBreakTest, TheRulerBreaksAtOnce) {
    world.SetPlayer(W::kCao);
    CCmdHakiExec exec = Menu(W::kCao);
    ASSERT_EQ(exec.mode, 0);
    ASSERT_EQ(exec.forceList.size(), 1u);
    ASSERT_EQ(exec.cityList.size(), 1u);
    // The dialog hands over its candidate as an untyped pointer, and the cast relies on it being a
    // CCmdHakiParam. Writing the target and returning true amounts to choosing Shu and pressing
    // OK.
    InstallEnvoyDialogDouble([](std::string_view, void* c) {
        static_cast<CCmdHakiParam*>(c)->targetForceId = W::kShu;
        return true;
    });
    const int entries = HistoryCount();
    EXPECT_TRUE(exec.Run());
    EXPECT_FALSE(Bound(W::kShu));
    EXPECT_EQ(exec.dialogResult, 1);
    // Last, the player hears how Shu's ruler now feels about his own.
    EXPECT_EQ(Said(), (std::vector<std::string>{"YesNo M11133", "Message M11140", "Speaker 20 "}));
    EXPECT_TRUE(Played(131));
    EXPECT_EQ(HistoryCount(), entries + 1);
    // The counts were reset in SetUp, so one hide and one show mean the command layer is visible
    // again when the command ends.
    EXPECT_EQ(GetCommandLayerCounts().hides, 1);
    EXPECT_EQ(GetCommandLayerCounts().shows, 1);
}

// The dialog itself: the map offers the bound forces' cities in the breaking's screen mode, and
// a city picked names its force; a cancelled choice ends the command.
TEST_F(AgreementBreakTest, TheDialogIsTheMapsChoiceOfACity) {
    world.SetPlayer(W::kCao);
    for (const bool pick : {true, false}) {
        SCOPED_TRACE(pick ? "picked" : "cancelled");
        CCmdHakiExec exec = Menu(W::kCao);
        std::vector<int> kinds;
        std::vector<std::size_t> offered;
        // Returns the id of the city picked, or -1 for a cancelled choice. The calls are collected
        // in vectors, so comparing with a single element also proves that the map opened exactly
        // once.
        InstallOrderCityChoiceDouble([&](const std::vector<CCity*>& cities, int current, int kind, int, int) {
            kinds.push_back(kind);
            offered.push_back(cities.size());
            EXPECT_EQ(current, -1) << "no city preselected";
            return pick ? W::kXinye : -1;
        });
        // A yes is ready in both rounds, so the cancelled round fails because of the choice and
        // not because of a refused question.
        SetQuestionAnswers({true});
        EXPECT_EQ(exec.Run(), pick);
        EXPECT_EQ(kinds, std::vector<int>{18});
        EXPECT_EQ(offered, std::vector<std::size_t>{1});
        EXPECT_EQ(Bound(W::kShu), !pick);
        EXPECT_EQ(exec.dialogResult, pick ? 1 : 0);
        // The picked round has dissolved the agreement. Without binding Shu again the next Menu
        // would have no target to offer.
        Bind(W::kShu, true, true);
        (void)TakeMessageLog();
    }
}

TEST_F(AgreementBreakTest, NoWithOneTargetEndsNoWithThreeReopens) {
    // The single target has to come first, because the two forces added for the second round stay
    // in the world.
    for (const bool three : {false, true}) {
        SCOPED_TRACE(three ? "three targets" : "one target");
        world.SetPlayer(W::kCao);
        if (three) AddTwoBoundForces();
        CCmdHakiExec exec = Menu(W::kCao);
        ASSERT_EQ(exec.forceList.size(), three ? 3u : 1u);
        std::vector<int> seen;
        InstallEnvoyDialogDouble([&seen](std::string_view, void* c) {
            auto* candidate = static_cast<CCmdHakiParam*>(c);
            seen.push_back(candidate->targetForceId);
            candidate->targetForceId = W::kShu;
            return true;
        });
        SetQuestionAnswers({false, false});
        // The second refusal leaves the dialog to be cancelled.
        if (three) {
            // Replaces the double above. Calls one and two pick Shu and are refused by the two
            // answers; the third finds three entries in seen and cancels, which ends the command.
            InstallEnvoyDialogDouble([&seen](std::string_view, void* c) {
                auto* candidate = static_cast<CCmdHakiParam*>(c);
                seen.push_back(candidate->targetForceId);
                if (seen.size() > 2) return false;
                candidate->targetForceId = W::kShu;
                return true;
            });
        }
        EXPECT_FALSE(exec.Run());
        EXPECT_TRUE(Bound(W::kShu)) << "nothing is broken";
        // Each opening receives -1 although the one before had picked Shu, so a refused target is
        // cleared before the dialog comes back.
        EXPECT_EQ(seen, three ? (std::vector<int>{-1, -1, -1}) : (std::vector<int>{-1}));
        EXPECT_FALSE(Played(131));
        (void)TakeMessageLog();
    }
}

// A retainer as the player's officer asks his ruler, who is elsewhere: the messenger carries the
// consent; the privilege speaks first and is spent.
TEST_F(AgreementBreakTest, TheRulersConsentThroughTheMessenger) {
    world.SetPlayer(W::kLi);
    // One privilege is granted and the candidate is marked as using it. It has to be back at 0
    // after the run.
    SetPlayerPrivilege(1);
    CCmdHakiExec exec = Menu(W::kLi, true);
    ASSERT_EQ(exec.mode, 1);
    InstallEnvoyDialogDouble([](std::string_view, void* c) {
        static_cast<CCmdHakiParam*>(c)->targetForceId = W::kShu;
        return true;
    });
    EXPECT_TRUE(exec.Run());
    // The ruler in Xuchang answers through the messenger; the player hears how the ruler now
    // feels about him, then the notice.
    EXPECT_EQ(Said(), (std::vector<std::string>{"YesNo M11132", "Speaker 15 M10650", "Speaker 971 M11137",
                                                "Speaker 10 ", "Message M11140"}));
    EXPECT_TRUE(Played(kSeApproval));
    EXPECT_FALSE(Bound(W::kShu));
    EXPECT_EQ(GetPlayerPrivilege(), 0);
}

// A computer ruler breaking with the player's force is heard of; with another force it is not.
TEST_F(AgreementBreakTest, AComputerBreakIsHeardOnlyByItsTarget) {
    for (const bool playerIsTarget : {true, false}) {
        SCOPED_TRACE(playerIsTarget ? "the player's force" : "another force");
        Bind(W::kShu, true, true);
        world.SetPlayer(playerIsTarget ? W::kGuan : W::kWander);
        // Built by hand and without a double, since a computer's command arrives with its target
        // already chosen. Refresh must run before Init here as well, to derive mode 2.
        CCmdHakiExec exec;
        exec.actorId = W::kCao;
        exec.targetForceId = W::kShu;
        exec.Refresh();
        exec.Init();
        ASSERT_EQ(exec.mode, 2);
        const int entries = HistoryCount();
        EXPECT_TRUE(exec.Run());
        // The agreement ends in both rounds. Only the sound, the notice and the history entry
        // depend on whether the player belongs to the force that was left.
        EXPECT_FALSE(Bound(W::kShu));
        EXPECT_EQ(Played(131), playerIsTarget);
        EXPECT_EQ(HistoryCount(), entries + (playerIsTarget ? 1 : 0));
        EXPECT_EQ(Said(), playerIsTarget ? std::vector<std::string>{"Message M11140"} : std::vector<std::string>{});
        EXPECT_TRUE(TakeCallLog().empty()) << "no dialog";
    }
}

}  // namespace
}  // namespace zorel::test
