// The information dialog: each button's result, the close button and the cancels, a greyed-out
// button that does not end the dialog, the row states from the map's display switches and
// camera, a choice on a row that moves only that row, and the filter left up after buttons 1-8.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/input.h"
#include "screens/strategy_screen.h"
#include "stage/core/play_services.h"
#include "tests/support/map_camera.h"
#include "tests/ui/settings_harness.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/system/cs_info_dlg.h"
#include "ui/system/filter_win_mgr.h"
#include "tests/support/map_screen_reset.h"

namespace {

using zorel::test::MapCamera;
using zorel::test::PopupPass;

// Indexed like the buttons, so a label's place is also the result its button gives.
const char* const kLabels[kCsInfoButtons] = {"ties", "forces", "b2", "b3", "b4", "b5", "b6", "b7", "b8"};

// The map's camera and the strategy windows outlive a test. Setup resets the map screen and saves
// the camera distance before choosing the first zoom level, and teardown puts the distance back.
class CsInfoDlgTest : public zorel::test::SettingsHarness {
protected:
    void SetUp() override {
        SettingsHarness::SetUp();
        ResetMapScreen();
        savedDistance_ = MapCamera().distance;
        MapCamera().distance = kZoomDistances[0];
    }
    // Every switch of the map's system buttons on, the town button usable.
    static void AllSwitchesOn(CStrategyWinMgr& s) {
        CSystemButtonWinBase& b = s.m_SystemButtonWin;
        b.stageSwitch = b.switch276 = b.townSwitch = b.switch273 = b.closeViewSwitch = 1;
        b.townUsable = 1;
        b.forcedDisplay = 0;
    }
    void TearDown() override {
        MapCamera().distance = savedDistance_;
        SettingsHarness::TearDown();
    }
    // Clicks are computed from the dialog's anchor, so the helpers below use offsets from its
    // upper left corner.
    static SAnchor At() { return GetDialogAnchor(kCsInfoWidth, kCsInfoHeight); }
    // Buttons 0 to 4 form the left column and 5 to 8 the right one, 40 units apart. Button 6 lies
    // at x = 180, y = 30 + 40 = 70, and the click lands 20 by 10 inside it.
    static std::vector<PopupPass> ClickButton(int i) {
        const int x = i < 5 ? 30 : 180;
        const int y = 30 + 40 * (i < 5 ? i : i - 5);
        return LeftClick(At().x + x + 20, At().y + y + 10);
    }
    // The choices are 90 apart across and the rows 40 apart down. Choice 1 of row 2 is clicked at
    // 250, 328 from the corner.
    static std::vector<PopupPass> ClickChoice(int row, int choice) {
        return LeftClick(At().x + 140 + 90 * choice + 20, At().y + 238 + 40 * row + 10);
    }
    static std::vector<PopupPass> ClickClose() { return LeftClick(At().x + 105 + 8 + 10, At().y + 462 + 8 + 10); }

    float savedDistance_ = 0.0f;
};

TEST_F(CsInfoDlgTest, EachButtonGivesItsIndexAndTheCloseButtonFourteen) {
    for (int i = 0; i < kCsInfoButtons; ++i) {
        SCOPED_TRACE(i);
        // The script has to be queued first, because the dialog runs modally and returns only when
        // a pass ends it. The null flags leave all the buttons usable.
        Script(ClickButton(i));
        EXPECT_EQ(RunCsInfoDlg(kLabels, 0, nullptr), i);
    }
    struct Case {
        const char* what;
        std::vector<PopupPass> script;
    };
    for (const Case& c : {Case{"close button", ClickClose()}, Case{"right click", RightClick()},
                          Case{"Escape", Keys({platform::kKeyEscape})}}) {
        SCOPED_TRACE(c.what);
        Script(c.script);
        EXPECT_EQ(RunCsInfoDlg(kLabels, 0, nullptr), kCsInfoCancel);
    }
    // No key or mouse button is involved here; the flag on the pass alone ends the dialog, with
    // the same result as the cancels.
    Script({{{5, 5, 0}, true}});
    EXPECT_EQ(RunCsInfoDlg(kLabels, 0, nullptr), kCsInfoCancel);
}

TEST_F(CsInfoDlgTest, AGreyedOutButtonDoesNotEndTheDialog) {
    std::array<std::uint8_t, kCsInfoEnableBytes> flags{};
    flags.fill(1);
    flags[3] = 0;
    // The click on the greyed-out button 3 must be ignored for the second click to count. If it
    // ended the dialog, the result would be 3 and part of the script would be left over.
    Script(Then(ClickButton(3), ClickButton(6)));
    EXPECT_EQ(RunCsInfoDlg(kLabels, 0, flags.data()), 6);
    EXPECT_TRUE(ScriptDone());
}

TEST_F(CsInfoDlgTest, TheRowsShowTheMapsDisplaySwitches) {
    struct Case {
        const char* what;
        std::function<void(CStrategyWinMgr&)> arrange;
        // True where the row stands on its first choice.
        std::array<bool, kCsInfoRows> first;
    };
    // Each arrangement changes only what differs from all switches on at the nearest zoom index.
    // With the forced display, row 3 stays on its first choice although the town switch is 0. The
    // two zoom cases mark the limit for row 1: level 3 still gives the first choice, level 4 the
    // second.
    const std::vector<Case> cases = {
        {"everything on", [](CStrategyWinMgr&) {}, {true, true, true, true, true}},
        {"everything off",
         [](CStrategyWinMgr& s) {
             CSystemButtonWinBase& b = s.m_SystemButtonWin;
             b.stageSwitch = b.switch276 = b.townSwitch = b.switch273 = b.closeViewSwitch = 0;
         },
         {false, false, false, false, false}},
        {"the forced display", [](CStrategyWinMgr& s) {
             s.m_SystemButtonWin.switch276 = s.m_SystemButtonWin.townSwitch = 0;
             s.m_SystemButtonWin.forcedDisplay = 1;
         },
         {false, false, true, true, true}},
        {"the town button unusable", [](CStrategyWinMgr& s) { s.m_SystemButtonWin.townUsable = 0; },
         {true, true, true, false, true}},
        {"zoom level 4", [](CStrategyWinMgr&) { MapCamera().distance = kZoomDistances[4]; },
         {true, false, true, true, true}},
        {"zoom level 3", [](CStrategyWinMgr&) { MapCamera().distance = kZoomDistances[3]; },
         {true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reset for every case, as the arrangements change the shared map windows and would
        // otherwise add up.
        ResetMapScreen();
        MapCamera().distance = kZoomDistances[0];
        AllSwitchesOn(GetStrategyWinMgr());
        c.arrange(GetStrategyWinMgr());
        bool first[kCsInfoRows] = {};
        GetCsInfoRowStates(first);
        EXPECT_EQ((std::array<bool, kCsInfoRows>{first[0], first[1], first[2], first[3], first[4]}), c.first);
    }
}

TEST_F(CsInfoDlgTest, AChoiceOnARowMovesThatRowAlone) {
    AllSwitchesOn(GetStrategyWinMgr());
    // Driven directly instead of through RunCsInfoDlg, so the rows can still be read after the
    // modal run.
    CCsInfoDlg dialog;
    dialog.labels = kLabels;
    dialog.Open();
    // Both choices of a row share one id: the selected button tells them apart.
    const auto choice = [&dialog](int r) {
        CConfigSwitchControl& row = dialog.rows[r];
        return row.selected == row.GetButton(0) ? 0 : row.selected == row.GetButton(1) ? 1 : -1;
    };
    for (int r = 0; r < kCsInfoRows; ++r) EXPECT_EQ(choice(r), 0) << r;
    // A choice does not end the dialog, so button 4 is clicked after it to finish the run.
    Script(Then(ClickChoice(2, 1), ClickButton(4)));
    (void)dialog.RunModalKeepFilter();
    EXPECT_EQ(dialog.result, 4);
    for (int r = 0; r < kCsInfoRows; ++r) EXPECT_EQ(choice(r), r == 2 ? 1 : 0) << r;
    // The display switch the row shows stays as it was.
    EXPECT_EQ(GetStrategyWinMgr().m_SystemButtonWin.stageSwitch, 1);
    dialog.Close();
}

TEST_F(CsInfoDlgTest, TheDialogOpensOnTheSecondChoiceWhereTheSwitchIsOff) {
    AllSwitchesOn(GetStrategyWinMgr());
    // Two separate causes: the stage switch puts row 2 on its second choice, and the zoom level
    // set next does the same for row 1.
    GetStrategyWinMgr().m_SystemButtonWin.stageSwitch = 0;
    MapCamera().distance = kZoomDistances[4];
    CCsInfoDlg dialog;
    dialog.labels = kLabels;
    dialog.Open();
    for (int r = 0; r < kCsInfoRows; ++r) {
        CConfigSwitchControl& row = dialog.rows[r];
        EXPECT_EQ(row.selected, row.GetButton(r == 1 || r == 2 ? 1 : 0)) << r;
    }
    dialog.Close();
}

TEST_F(CsInfoDlgTest, ButtonZeroTakesTheFilterDownAndTheOthersLeaveItUp) {
    // The filter is left standing by this first run, so the run with button 0 starts with it up
    // and must take it down.
    Script(ClickButton(5));
    EXPECT_EQ(RunCsInfoDlg(kLabels, 0, nullptr), 5);
    EXPECT_TRUE(GetFilterWinMgr()->IsVisible());
    // The filter stays up; the dialog's end took its guide down, as every command dialog's does.
    EXPECT_EQ(GetFilterWinMgr()->Caption().captionImage, -1);
    Script(ClickButton(0));
    EXPECT_EQ(RunCsInfoDlg(kLabels, 0, nullptr), 0);
    EXPECT_FALSE(GetFilterWinMgr()->IsVisible());
    EXPECT_EQ(GetFilterWinMgr()->Caption().captionImage, -1);
}

}  // namespace
