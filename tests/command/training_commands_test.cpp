/*
 * Runs the training command from candidate to result, with a double giving the dialog's answer. A
 * CCmdKunrenParam is filled and refreshed, which settles its mode from the parts the player, the
 * actor and the trainer have; a CCmdKunrenExec copies it and runs. What is then checked is the
 * dialog, the lines spoken, the letter written and the gold paid. The table's cases share one
 * world and its logs, so each has to put back what it changed before the next begins. Two shorter
 * tests cover when the command is available and the figures a candidate derives.
 */
#include "command/training_commands.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/call_log.h"
#include "command/command_frame.h"
#include "dialogs/kunren_dlg.h"
#include "rules/command_state.h"
#include "rules/ninmujou_posts.h"
#include "tests/rules/command_fixture.h"

namespace zorel::test {
namespace {

using W = World;

// Training spear in Chenliu: its governor Cao Ren is the head, Li its first key retainer.
class TrainingOrderTest : public CommandRulesTest {
protected:
    void SetUp() override {
        CommandRulesTest::SetUp();
        std::map<std::uint32_t, std::string> messages = {{12528, "LOCKED"}, {10530, "BUSY"}, {10529, "NOLETTER"},
                                                         {10711, "NOCITY"}};
        // Each text is its own number, so the lines a case expects name the exact message spoken.
        for (int id = 10723; id <= 10748; ++id) messages[static_cast<std::uint32_t>(id)] = "M" + std::to_string(id);
        LoadMessages(messages);
        for (int c : {W::kXuchang, W::kChenliu, W::kPuyang}) world.City(c).kin = 5000;
        world.SetDay(100);
        // Chenliu's third key retainer, the seat that answers for training: consulted as such
        // when he is the player's officer.
        world.AddServing(kRetainer, W::kWeiMain, W::kChenliu);
        // Seats count from 0, so 2 is the third.
        world.MakeCityJuushin(W::kChenliu, 2, kRetainer);
        StartCallLog();
        ResetCommandLayerCounts();
    }
    void TearDown() override {
        StopCallLog();
        InstallTrainingDialogDouble(nullptr);
        CommandRulesTest::TearDown();
    }
    static constexpr int kRetainer = 50;

    // The menu's candidate for the player, the computer's for anyone else.
    CCmdKunrenParam Candidate(int actor, int trainer) {
        CCmdKunrenParam param;
        param.actor = actor;
        param.city = W::kChenliu;
        param.cities.push_back(&world.City(W::kChenliu));
        param.officer = trainer;
        param.troopKind = 0;
        param.targetIndex = 1;
        param.Refresh();
        // Refresh works out trainer and amount for itself, so the case's own values are set after
        // it; this is also how a trainer of -1 reaches the run.
        param.officer = trainer;
        param.amount = 40;
        // Comes last because the mode depends on the trainer: with Cao Ren as player and actor, Li
        // gives 6, Cao Ren himself 7 and nobody 8.
        param.RefreshMode();
        return param;
    }
    std::vector<std::string> Speakers() {
        std::vector<std::string> out;
        // "Speaker " is 8 characters long, so what remains is "15 M10723": the officer's id, then
        // the text. Here 14 is Cao Ren and 15 is Li.
        for (const std::string& line : TakeMessageLog())
            if (line.rfind("Speaker", 0) == 0) out.push_back(line.substr(8));
        return out;
    }
};

// Every involvement kind. A trailing "<speaker> " line is the intimacy
// notice that the player hears.
TEST_F(TrainingOrderTest, EveryInvolvementKind) {
    struct Case {
        const char* what;
        int player, actor, trainer;
        bool answer;
        int kind;
        bool dialog;
        std::vector<std::string> said;
        bool letter;
    };
    // The same order changes kind with the player's part in it. Cao Ren ordering Li is 0 when the
    // player is the consulted retainer, 4 when he is Li, 5 when there is no player's officer and 6
    // when he is Cao Ren.
    const Case cases[] = {
        {"the player is the consulted key retainer", kRetainer, W::kCaoRen, W::kLi, true, 0, false, {}, true},
        {"the player approves as head", W::kCaoRen, W::kLi, W::kLi, true, 1, true,
         {"15 M10723", "14 M10727", "15 "}, true},
        {"the player refuses as head", W::kCaoRen, W::kLi, W::kLi, false, 1, true, {"15 M10723", "14 M10729"}, false},
        {"no player's officer", -1, W::kLi, W::kLi, true, 2, false, {}, true},
        {"the player proposes, approved by the flag", W::kLi, W::kLi, W::kLi, true, 3, true,
         {"15 M10731", "14 M10732", "14 "}, true},
        {"the player proposes and cancels", W::kLi, W::kLi, W::kLi, false, 3, true, {}, false},
        {"the player trains and accepts", W::kLi, W::kCaoRen, W::kLi, true, 4, true, {"14 M10725", "15 M10736"}, true},
        {"the player trains and refuses", W::kLi, W::kCaoRen, W::kLi, false, 4, true,
         {"14 M10725", "15 M10738", "14 M10740", "14 "}, false},
        {"a computer head orders a computer trainer", -1, W::kCaoRen, W::kLi, true, 5, false, {}, true},
        {"the player orders as head", W::kCaoRen, W::kCaoRen, W::kLi, true, 6, true, {"14 M10741", "15 M10742"},
         true},
        {"the player as head trains himself", W::kCaoRen, W::kCaoRen, W::kCaoRen, true, 7, true, {"14 M10747"}, true},
        {"the player as head declines to train", W::kCaoRen, W::kCaoRen, W::kCaoRen, false, 7, true, {"14 M10748"},
         false},
        {"the player as head with nobody to train", W::kCaoRen, W::kCaoRen, -1, true, 8, true, {}, false},
    };
    // Fixes the computer head's reply to a proposal by the player, so the kind 3 row does not hang
    // on his judgement. It is switched off again after the loop.
    SetPlayerProposalApprovalOn(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.SetPlayer(c.player);
        // Looked up before the run, because the order is expected to be written into this very
        // record, which is read back afterwards.
        const int letter = FindBushouNinmujou(c.actor);
        ASSERT_GE(letter, 0);
        // Installed for the kinds without a dialog too; whether it was opened is told by the call
        // log, not by the answer.
        InstallTrainingDialogDouble([answer = c.answer](CCmdKunrenParam&) { return answer; });
        CCmdKunrenParam param = Candidate(c.actor, c.trainer);
        EXPECT_EQ(param.mode, c.kind);
        CCmdKunrenExec copy;
        copy.CopyFrom(param);
        const int gold = world.City(W::kChenliu).kin;
        // Without a dialog the run reports true. With one it hands back the answer, even in the
        // last row, where a yes with nobody to train writes no letter.
        EXPECT_EQ(copy.Run(), c.dialog ? c.answer : true);
        const std::vector<std::string> calls = TakeCallLog();
        // The test for an empty log must come first, as front() on an empty vector is undefined.
        // The dialog has to be the first call made.
        EXPECT_EQ(!calls.empty() && calls.front() == "Dialog CCmdKunrenDlgBase", c.dialog);
        EXPECT_EQ(Speakers(), c.said);
        // One hide is matched by one show after a refusal as well, so a cancelled dialog does not
        // leave the layer hidden.
        EXPECT_EQ(GetCommandLayerCounts().hides, c.dialog ? 1 : 0);
        EXPECT_EQ(GetCommandLayerCounts().shows, c.dialog ? 1 : 0);
        const CNinmujou& l = world.Game().ninmujous[static_cast<std::size_t>(letter)];
        // Kind 11 is the training letter; a refused order must not leave one in the record.
        EXPECT_EQ(l.letterKind == 11, c.letter);
        EXPECT_EQ(world.City(W::kChenliu).kin < gold, c.letter) << "paid only for a letter";
        (void)TakeSoundLog();
        // Back to the start for the next case.
        for (int id : {W::kLi, W::kCaoRen}) world.Officer(id).ninmujouId = -1;
        (void)TakeMessageLog();
        world.Game().ninmujous[static_cast<std::size_t>(letter)].Clear();
        // A record's id equals its index, so it is written again after Clear.
        world.Game().ninmujous[static_cast<std::size_t>(letter)].id = static_cast<std::uint16_t>(letter);
        world.City(W::kChenliu).kin = 5000;
        world.Game().player.money = 0;
        SetPlayerNextMissionDay(0);
        // The days noted for the player's next mission and for the four seats' next letters go
        // back to 0, so that one row's letter cannot affect the next row.
        for (int seat = 0; seat < 4; ++seat) SetPlayerNextLetterDay(seat, 0);
        ResetCommandLayerCounts();
    }
    SetPlayerProposalApprovalOn(false);
}

TEST_F(TrainingOrderTest, TheAvailabilityTest) {
    char reason[kCommandReasonSize];
    world.SetPlayer(W::kCaoRen);
    EXPECT_TRUE(CCmdKunrenExec::CanExecute(W::kCaoRen, reason)) << reason;
    SetCommandLock(command_lock::kTraining, true);
    EXPECT_FALSE(CCmdKunrenExec::CanExecute(W::kCaoRen, reason));
    EXPECT_STREQ(reason, "LOCKED");
    SetCommandLock(command_lock::kTraining, false);
    // Training costs 100 gold a unit (4500 for 45 in the next test), so 99 is one short of the
    // smallest order.
    for (int c : {W::kXuchang, W::kChenliu, W::kPuyang, W::kXinye, W::kLuoyang}) world.City(c).kin = 99;
    EXPECT_FALSE(CCmdKunrenExec::CanExecute(W::kCaoRen, reason));
    EXPECT_STREQ(reason, "NOCITY") << "99 gold everywhere";
    for (int c : {W::kXuchang, W::kChenliu, W::kPuyang, W::kXinye, W::kLuoyang}) {
        CCity& city = world.City(c);
        // The gold is restored first, so that only the full training can be the reason this time.
        // All three kinds are raised, since one below 3000 would still leave something to train.
        city.kin = 5000;
        city.yariJukuren = city.kibaJukuren = city.yumiJukuren = 3000;
    }
    EXPECT_FALSE(CCmdKunrenExec::CanExecute(W::kCaoRen, reason));
    EXPECT_STREQ(reason, "NOCITY") << "every kind trained to 3000";
}

TEST_F(TrainingOrderTest, TheCandidatesDerivedValues) {
    CCmdKunrenParam param;
    param.amount = 45;
    EXPECT_EQ(param.GetUnits(), 45) << "no officer: a gain of 1";
    EXPECT_EQ(param.GetCost(), 4500);
    // 45 * 20 + 30 = 930 days.
    EXPECT_EQ(param.GetDays(), 45 * 20 + 30);
    // An id that names no officer here: Refresh falls back to its defaults, with troop kind 3
    // where 0 is the spear.
    param.actor = 1300;
    param.Refresh();
    EXPECT_EQ(param.troopKind, 3) << "reset";
    // The computer path without a trainer resets rather than divide.
    param.actor = W::kCaoRen;
    param.city = W::kChenliu;
    param.officer = -1;
    param.targetIndex = 0;
    param.Refresh();
    EXPECT_EQ(param.actor, -1);
    // The amount was still 45 from the top of the test, so the 0 comes from the reset.
    EXPECT_EQ(param.amount, 0);
    // Room is 3000 less the training.
    world.City(W::kChenliu).yariJukuren = 2990;
    // The reset has wiped the actor, so the inputs are given anew.
    param.actor = W::kCaoRen;
    param.city = W::kChenliu;
    param.officer = W::kLi;
    param.troopKind = 0;
    param.targetIndex = 4;
    param.Refresh();
    // 3000 - 2990 = 10: the amount is what the city can still take, while the step follows the
    // targetIndex of 4.
    EXPECT_EQ(param.amount, 10);
    EXPECT_EQ(param.step, 4);
    EXPECT_EQ(param.fixed, 1);
}

}  // namespace
}  // namespace zorel::test
