// The house-gain dialog run by scripted input through RunHouseGainDialog: Chenliu's commerce
// group (facilities 1, 8, 9 and 18, the first built) chosen by its governor, the head of the force
// and its key retainer, with the confirmations answered in turn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/environment.h"
#include "dialogs/house_gain.h"
#include "dialogs/house_gain_dlg.h"
#include "rules/record_ids.h"
#include "tests/dialogs/force_dlg_fixture.h"
#include "ui/system/yes_no_box.h"

namespace zorel::test {
namespace {

using W = World;

// The box double is a plain function and cannot carry fixture state, so its queue of answers lives
// in a function static. It outlives a single test, which is why SetUp empties it.
std::vector<bool>& HouseAnswers() {
    static std::vector<bool> answers;
    return answers;
}
std::vector<std::string>& HouseAsked() {
    static std::vector<std::string> asked;
    return asked;
}
// Logs the text before it answers, a null text as an empty string, then takes answers from the
// front of the queue. An empty queue answers no, so a confirmation a test did not plan for is
// declined but still shows up in HouseAsked.
bool AnswerHouseBox(const char* text) {
    HouseAsked().emplace_back(text != nullptr ? text : "");
    if (HouseAnswers().empty()) return false;
    // Read into a bool before the erase, because front() of a vector<bool> is a proxy into the
    // storage that erase shifts.
    const bool a = HouseAnswers().front();
    HouseAnswers().erase(HouseAnswers().begin());
    return a;
}

class HouseGainDlg : public ForceDlgRunTest {
protected:
    HouseGainDlg() : ForceDlgRunTest({{13247, 13261}}) {}

    void SetUp() override {
        ForceDlgRunTest::SetUp();
        // Slot 0 (facility 1) is built, which leaves 8, 9 and 18 as candidates. With no neighbours
        // and option 0, whether someone is asked cannot depend on a hostile city next door.
        CCity& c = world.City(W::kChenliu);
        c.shougyouHouseId = {1, 8, 9, 18};
        c.shougyouHouseLevel = {1, 0, 0, 0};
        c.neighbourCityId.fill(0xFF);
        GetEnvironment().playConfig[CEnvironment::kHouseChoiceMode] = 0;
        // Taken before the install below; the other way round it would hold this file's own
        // double, and TearDown could not put the earlier one back.
        saved_ = GetYesNoBoxDouble();
        InstallYesNoBoxDouble(&AnswerHouseBox);
        HouseAnswers().clear();
        HouseAsked().clear();
    }
    void TearDown() override {
        InstallYesNoBoxDouble(saved_);
        GetEnvironment().playConfig[CEnvironment::kHouseChoiceMode] = 0;
        ForceDlgRunTest::TearDown();
    }

    // Where slot i's button stands, from a dialog opened and closed over the same slots.
    std::vector<PopupPass> SlotClick(int slot) {
        // The script needs button positions before the real dialog exists, so a probe with the
        // same slots is opened to lay them out. It is set up in head mode whoever the test's
        // player is, and closed again so that it is not left open under the dialog being tested.
        SHouseGainChoice choice;
        choice.SetUp(W::kChenliu, 0, SHouseGainChoice::kHead, ListHouseGainCandidates(W::kChenliu, 0));
        CCmnAnimeWindowWithFilter<CHouseGainDlgBase> probe;
        probe.SetUp(choice);
        probe.Open();
        std::vector<PopupPass> passes = ClickOn(probe.slotButtons[static_cast<std::size_t>(slot)]);
        probe.Close();
        return passes;
    }
    static std::vector<std::string> Voices() {
        std::vector<std::string> out;
        // rfind with position 0 can match only at the start of the line, so this keeps the lines
        // that begin with "Voice".
        for (std::string& line : TakeSoundLog())
            if (line.rfind("Voice", 0) == 0) out.push_back(std::move(line));
        return out;
    }

    YesNoBoxDouble saved_ = nullptr;
};

TEST_F(HouseGainDlg, TheGovernorMustChooseAndConfirms) {
    world.SetPlayer(W::kCaoRen);
    // One answer is enough only if the right click asks nothing. Had it raised a confirmation, it
    // would have used up this yes and added a text to HouseAsked.
    HouseAnswers() = {true};
    (void)TakeSoundLog();
    // A right click first: the governor cannot leave the choice, so it does nothing.
    Script(Then(RightClick(), SlotClick(1)));
    // Slot 1 holds facility 8, and the result is the facility number, not the slot.
    EXPECT_EQ(RunHouseGainDialog(W::kChenliu, 0), 8);
    EXPECT_EQ(HouseAsked(), std::vector<std::string>{"M13260"}) << "only the choice was confirmed";
    const std::vector<std::string> voices = Voices();
    ASSERT_FALSE(voices.empty());
    EXPECT_EQ(voices.back().rfind("Voice 46 " + std::to_string(W::kCaoRen), 0), 0u) << voices.back();
    // After the run no command dialog may remain on top, or the next one would open over a dead
    // one.
    EXPECT_EQ(g_CmdDlgTop, nullptr);
}

TEST_F(HouseGainDlg, ANoKeepsTheDialogOpenForTheHead) {
    world.SetPlayer(W::kCao);
    // The no sends the player back to the choice, so the script clicks slot 2 twice and the second
    // confirmation ends the dialog with facility 9.
    HouseAnswers() = {false, true};
    Script(Then(SlotClick(2), SlotClick(2)));
    EXPECT_EQ(RunHouseGainDialog(W::kChenliu, 0), 9);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(HouseAsked(), (std::vector<std::string>{"M13260", "M13260"}));
}

TEST_F(HouseGainDlg, TheKeyRetainerLeavesItAndTheBuiltRuleChooses) {
    world.SetPlayer(W::kLi);
    HouseAnswers() = {true};
    Script(RightClick());
    const int expected = PickHouseGainAuto(ListHouseGainCandidates(W::kChenliu, 0));
    EXPECT_EQ(RunHouseGainDialog(W::kChenliu, 0), expected);
    // Pins the value itself. The comparison above would still hold if the automatic rule and the
    // dialog changed together.
    EXPECT_EQ(expected, 8);
    EXPECT_EQ(HouseAsked(), std::vector<std::string>{"M13261"});
}

TEST_F(HouseGainDlg, ABuiltSlotIsMarkedAndItsButtonOff) {
    SHouseGainChoice choice;
    choice.SetUp(W::kChenliu, 0, SHouseGainChoice::kHead, ListHouseGainCandidates(W::kChenliu, 0));
    // Opened directly, without the frame loop, so the marks and buttons can be read while the
    // dialog stands.
    CCmnAnimeWindowWithFilter<CHouseGainDlgBase> dialog;
    dialog.SetUp(choice);
    dialog.Open();
    EXPECT_TRUE(dialog.builtMarks[0].visible);
    EXPECT_FALSE(dialog.builtMarks[1].visible);
    EXPECT_FALSE(dialog.slotButtons[0].IsEnabled());
    EXPECT_TRUE(dialog.slotButtons[1].IsEnabled());
    EXPECT_TRUE(dialog.leaveButton.visible) << "the head may leave it";
    // No mouse pass runs here, so the hover is set by hand. The built slot's button is disabled
    // and must still give its hint.
    GetWindowLayers().hovered = &dialog.slotButtons[0];
    dialog.Update();
    EXPECT_EQ(dialog.HintMessage(), 13256);
    // Cleared while the dialog still exists, since the layers would otherwise keep a pointer to a
    // button of a destroyed local.
    GetWindowLayers().hovered = nullptr;
    dialog.Close();
}

TEST_F(HouseGainDlg, TheConditionRowShowsTheFacilitysFacts) {
    CHouse& house = world.Game().houses[8];
    house.id = 8;
    // The row finds this record through its kind, 8. Here attr[0] = 3 picks the category caption,
    // attr[2] = 0 gives the bare "0" and attr[3] = 5 gives "+5".
    house.attr = {3, 2, 0, 5, 0};
    CHouseConditionWin row;
    row.kind = 8;
    row.city = W::kChenliu;
    row.Refresh();
    EXPECT_STREQ(row.captionStrings[2].GetText(), "g863") << "category 3";
    EXPECT_STREQ(row.valueStrings[1].GetText(), "0") << "no bonus: a bare 0";
    EXPECT_EQ(row.valueStrings[1].label.colourSlot, 9);
    EXPECT_STREQ(row.valueStrings[2].GetText(), "+5");
    EXPECT_EQ(row.valueStrings[2].label.colourSlot, 1);
    // The same row is refreshed with other facts, so texts from the first pass must be replaced.
    // 255 in attr[1] stands for no required class, and attr[2] = 10 now earns a plus sign.
    house.attr = {0, 255, 10, 0, 0};
    row.Refresh();
    EXPECT_STREQ(row.captionStrings[2].GetText(), "g866");
    EXPECT_STREQ(row.valueStrings[0].GetText(), "g710") << "no rank class needed";
    EXPECT_EQ(row.valueStrings[1].GetText()[0], '+');
}

}  // namespace
}  // namespace zorel::test
