// What the command dialogs use of their neighbours: the one-line hint at the cursor that shows
// only in the frame that asked for it, the button sets handed to the event layer, and the officer
// list that asks the open dialog for its columns.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/frame.h"
#include "app/frame_stack.h"
#include "app/run_frame.h"
#include "dialogs/cmd_dlg_base.h"
#include "library/narration_win.h"
#include "tests/support/officer_list_player.h"
#include "tests/app/frame_test_support.h"
#include "tests/rules/test_world.h"
#include "ui/system/frame_hint.h"
#include "ui/toolkit/button_sets.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace {

using W = World;

// Asks for its hint again on each update, as a dialog under the pointer would, and asks for
// nothing while the pointer is null.
class HintFrame : public CPlainFrame {
public:
    void Update() override {
        if (hint != nullptr) SetFrameHintText(hint);
    }
    const char* hint = nullptr;
};

class DialogServicesTest : public FrameFixture {
protected:
    ScopedOfficerListPlayer officerList_;
    void SetUp() override {
        FrameFixture::SetUp();
        ASSERT_EQ(PushFrame(&frame), 0);
        // A command dialog left on top by another test would answer for the list columns, so the
        // top is cleared before and after.
        g_CmdDlgTop = nullptr;
    }
    void TearDown() override {
        g_CmdDlgTop = nullptr;
        PopFrame(&frame);
        FrameFixture::TearDown();
    }
    HintFrame frame;
};

TEST_F(DialogServicesTest, TheHintShowsOnlyInTheFrameThatAskedForIt) {
    COneNarrationWin& hint = frame.narration;
    frame.hint = "over the OK button";
    (void)RunFrame();
    EXPECT_TRUE(hint.IsVisible());
    EXPECT_STREQ(hint.line.GetText(), "over the OK button");
    // The request lasts one frame although the line still shows: drawing and asking are kept
    // apart, and the next frame hides the line unless it is asked for again.
    EXPECT_FALSE(frame.narration.IsRequested()) << "the request is cleared with the frame";
    frame.hint = nullptr;
    (void)RunFrame();
    EXPECT_FALSE(hint.IsVisible()) << "not asked again: gone";
    frame.hint = "";
    (void)RunFrame();
    EXPECT_FALSE(hint.IsVisible()) << "an empty line asks for nothing";
}

TEST_F(DialogServicesTest, RegisteredButtonSetsStandOnTheirLayerUntilUnregistered) {
    CCmnButtonSet set;
    set.layer = 13;
    set.Setup(1000, 0, 1, 10, 10);
    // The set and its buttons each carry a layer of their own, and all must name 13 to be found
    // together below.
    for (CDlgButton& button : set.buttons) button.layer = 13;
    RegisterDialogButtons(set);
    const std::vector<CCmnControl*>& list = GetWindowLayers().Layer(13);
    EXPECT_NE(std::find(list.begin(), list.end(), &set), list.end());
    EXPECT_NE(std::find(list.begin(), list.end(), &set.buttons[0]), list.end());
    EXPECT_NE(std::find(list.begin(), list.end(), &set.buttons[1]), list.end());
    UnregisterDialogButtons(set);
    // Nothing else stands on this layer, so an empty list proves that the set and its buttons all
    // left.
    EXPECT_TRUE(GetWindowLayers().Layer(13).empty());
}

// Answers each column with its number and the officer's id, so a cell tells which question it came
// from. The text is kept in a member because the caller gets a bare pointer, which stays good
// until the next call.
class ColumnDialog : public CCmdDlgBase {
public:
    const char* GetParamText(int column, const CBushou* officer, int* key) override {
        if (key != nullptr) *key = column;
        text = std::to_string(column) + ":" + std::to_string(officer->id);
        return text.c_str();
    }
    std::string text;
};

TEST_F(DialogServicesTest, TheOfficerListAsksTheOpenDialogForItsColumns) {
    TestWorld world;
    world.BuildStandardScenario();
    const std::vector<CBushou*> rows = {&world.Officer(W::kGuan), &world.Officer(W::kZhang)};
    officerList_.runs.clear();
    officerList_.Choose({1});
    EXPECT_EQ(RunBushouListChoice({.officers = rows, .cellText = &GetTopDlgParamText}), W::kZhang);
    ASSERT_EQ(officerList_.runs.size(), 1u);
    // Two officers with nine columns each make 18 cells, laid out row by row, so cell 8 is the
    // last of the first row and cell 9 the first of the second.
    EXPECT_EQ(officerList_.runs[0].cells, std::vector<std::string>(18, "")) << "no dialog open: empty cells";
    ColumnDialog dialog;
    // Opening makes this the top command dialog, and the same callback now finds someone to ask.
    dialog.Open();
    officerList_.Choose({0});
    EXPECT_EQ(RunBushouListChoice({.officers = rows, .cellText = &GetTopDlgParamText}), W::kGuan);
    ASSERT_EQ(officerList_.runs.size(), 2u);
    const std::vector<std::string>& cells = officerList_.runs[1].cells;
    ASSERT_EQ(cells.size(), 18u);
    EXPECT_EQ(cells[0], "148:" + std::to_string(W::kGuan));
    EXPECT_EQ(cells[8], "179:" + std::to_string(W::kGuan));
    EXPECT_EQ(cells[9], "148:" + std::to_string(W::kZhang));
    dialog.Close();
}

}  // namespace
}  // namespace zorel::test
