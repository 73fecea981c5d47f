// The selection rectangle, the deployment window and the narration, driven through the toolkit's
// own mouse dispatch: the rectangle's line moving inside its window, the deployment's question and
// its full plates, and the narration hiding under the mouse.
#include <gtest/gtest.h>

#include "battle/screen/deployment_win.h"
#include "battle/screen/narration_win.h"
#include "battle/screen/rect_line_win.h"
#include "battle/screen/war_view_settings.h"
#include "battle/tactic_fields.h"
#include "battle/war_field.h"
#include "battle/war_objects.h"
#include "app/frame.h"
#include "app/frame_stack.h"
#include "data/game.h"
#include "data/tactics.h"
#include "tests/support/war_mode_heap.h"
#include "tests/ui/toolkit_harness.h"
#include "ui/system/yes_no_box.h"
#include "ui/toolkit/view.h"

namespace zorel::test {
namespace {

// Adds the battle's own objects to the toolkit harness, so that the windows find their settings
// and the tests can send mouse passes through the normal dispatch.
class FieldHintWindowsTest : public ToolkitHarness {
protected:
    void SetUp() override {
        ToolkitHarness::SetUp();
        // The heap is a member and so exists before the set-up runs; it is checked first because
        // the war objects are created next.
        ASSERT_TRUE(heap_.Ok());
        CreateWarObjects();
        ASSERT_NE(GetWarViewSettings(), nullptr);
    }
    void TearDown() override {
        // The installed answer is global and would reach later tests. It is put back here and not
        // at the end of a test, because this also runs after a failed assertion.
        InstallYesNoBoxDouble(savedYesNo_);
        DestroyWarObjects();
        ToolkitHarness::TearDown();
    }
    void ClickAt(int x, int y) {
        // The first pass brings the mouse there with the button up, so that the second is seen as
        // a new press at that place; the third lets go and completes the click.
        for (const int b : {0, 1, 0}) (void)RunPass({x, y, b});
    }

    WarModeHeap heap_;
    // The standing answer, given back when the case ends.
    YesNoBoxDouble savedYesNo_ = GetYesNoBoxDouble();
};

TEST_F(FieldHintWindowsTest, RectLineMovesItsLineInsideTheWindowItOpenedWith) {
    CBattleRectLineWin win;
    EXPECT_FALSE(win.IsOpen());
    win.OpenRect(100, 120, 30, 40);
    EXPECT_TRUE(win.IsOpen());
    EXPECT_FALSE(win.IsActive()) << "the field below keeps the mouse";
    // The second corner lies left of the first, so the line's x becomes the smaller value, 60, and
    // its height is 300 - 120 = 180.
    win.line.SetCorners(100, 120, 60, 300);
    EXPECT_EQ(win.line.x, 60);
    EXPECT_EQ(win.line.height, 180);
    EXPECT_EQ(win.x, 100);
    EXPECT_EQ(win.width, 30) << "the window keeps its opening rectangle";
    win.Close();
    EXPECT_FALSE(win.IsOpen());
    // Closing empties the line too, so the next opening does not begin with the old drag.
    EXPECT_EQ(win.line.width, 0);
    EXPECT_EQ(win.line.height, 0);
}

TEST_F(FieldHintWindowsTest, DeploymentAsksBeforeItEndsAndShowsFullPlatesMeanwhile) {
    CWarViewSettings& settings = *GetWarViewSettings();
    // Starts from a style other than the forced one, so both the change on opening and the return
    // on closing can be seen.
    settings.plateStyle = 0;
    CBattleButaiSetWin win;
    win.Open();
    EXPECT_EQ(settings.plateStyle, 1) << "full plates during the deployment";
    // Without the sprite table the button takes no size from its picture.
    win.buttons.buttons[0].width = 124;
    win.buttons.buttons[0].height = 36;
    // Read after the size is set; ten pixels in from the corner is then well inside a button of
    // 124 by 36.
    const SViewPoint at = GetAbsolutePosition(win.buttons.buttons[0]);
    ASSERT_EQ(win.buttons.buttons[0].GetId(), kDeploymentEndButton);
    const int bx = at.x + 10;
    const int by = at.y + 10;

    // The double is a plain function pointer, so its lambda cannot capture and must count in a
    // static. A static keeps its value between runs of the test, hence the reset on the next line.
    static int asked = 0;
    asked = 0;
    InstallYesNoBoxDouble(+[](const char*) {
        ++asked;
        return false;
    });
    ClickAt(bx, by);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(win.answer, 0) << "cancelled: the window stays";
    EXPECT_TRUE(win.IsOpen());

    win.enabled = 0;
    ClickAt(bx, by);
    EXPECT_EQ(asked, 1) << "no question while units are picked";
    win.enabled = 1;

    InstallYesNoBoxDouble(+[](const char*) { return true; });
    // Agreeing sets the answer but does not restore the plates; the setting returns only with the
    // Close that follows.
    ClickAt(bx, by);
    EXPECT_EQ(win.answer, 1);
    win.Close();
    EXPECT_EQ(settings.plateStyle, 0) << "the player's setting returns";

    // A window closed without being opened leaves the setting alone.
    settings.plateStyle = 2;
    // The setting is saved on opening. If Close wrote it back regardless, this window would
    // replace the player's 2 with a value it never saved.
    CBattleButaiSetWin unopened;
    unopened.Close();
    EXPECT_EQ(settings.plateStyle, 2);
}

TEST_F(FieldHintWindowsTest, NarrationHidesUnderTheMouseButNeverWithAnEmptyPlate) {
    CBattleOneNarration win;
    // Opening does not size the plate; the first Draw does. Until then the plate is empty and the
    // mouse at 0, 0 must not count as being on it.
    win.OpenMessage(12000);
    ASSERT_TRUE(win.IsOpen());
    EXPECT_EQ(win.plate.width, 0);
    (void)RunPass({0, 0, 0});
    win.Input();
    EXPECT_EQ(win.hiddenByMouse, 0) << "an empty plate covers nothing";
    win.Draw();
    // The plate's far edges are exclusive: one 30 high at y 100 covers 100 to 129, so y plus
    // height is already outside and one less is its last row.
    const SViewRect plate = win.plate;
    ASSERT_GT(plate.width, 0);
    ASSERT_GT(plate.height, 0);
    (void)RunPass({plate.x + 1, plate.y + 1, 0});
    EXPECT_EQ(win.hiddenByMouse, 1);
    (void)RunPass({plate.x + 1, plate.y + plate.height, 0});
    EXPECT_EQ(win.hiddenByMouse, 0) << "moved away, shown again";
    (void)RunPass({plate.x + plate.width - 1, plate.y + plate.height - 1, 0});
    EXPECT_EQ(win.hiddenByMouse, 1) << "the plate's last pixel";
    win.Close();
    EXPECT_EQ(win.plate.width, 0);
}

TEST_F(FieldHintWindowsTest, TheGuideLineNamesWhatThePendingCommandWaitsFor) {
    SetWarFieldPresent(true);
    CWarField& root = *GetWarField();
    // A visible message window hides the narration, so it is put away before the hints are
    // checked.
    if (CFrame* frame = GetCurrentFrame()) frame->message.SetVisible(false);
    // Entry 5 is the tactic that the case with command 21 and parameter 5 refers to; with
    // parameter -1 the same command names no tactic and shows no hint.
    CTactics& tactic = GetGameData().tactics[5];
    tactic.param[tactic_field::kTargetKind] = 3;
    // A changed hint takes two calls: the first closes the old narration and the second opens the
    // new one.
    const auto settle = [&root] {
        root.ShowCommandGuide();
        root.ShowCommandGuide();
    };
    struct Case {
        int command;
        int param;
        int message;
    };
    for (const Case c : {Case{2, -1, 12928}, Case{7, -1, 12929}, Case{18, -1, 12935}, Case{19, -1, 12940},
                         Case{21, 5, 12938}, Case{21, -1, 0}, Case{-1, -1, 0}, Case{10, -1, 0}}) {
        root.command = c.command;
        root.commandParam = c.param;
        settle();
        EXPECT_EQ(root.narration.IsOpen(), c.message != 0) << c.command;
        if (c.message != 0) {
            EXPECT_EQ(root.narration.message, c.message) << c.command;
        }
        EXPECT_EQ(root.guideLineMessage, c.message) << c.command;
    }
    // A changed hint closes the old one first.
    root.command = 2;
    settle();
    root.command = 7;
    // A single call here stops halfway, with the old hint closed and the new one not yet open.
    root.ShowCommandGuide();
    EXPECT_FALSE(root.narration.IsOpen());
    root.ShowCommandGuide();
    EXPECT_EQ(root.narration.message, 12929);
    // A cut-in hides it without closing it.
    root.cutInShowing = 1;
    root.ShowCommandGuide();
    EXPECT_TRUE(root.narration.IsOpen());
    EXPECT_FALSE(root.narration.IsVisible());
    root.cutInShowing = 0;
    root.ShowCommandGuide();
    EXPECT_TRUE(root.narration.IsVisible());
    // So does the message window.
    if (CFrame* frame = GetCurrentFrame()) {
        frame->message.SetVisible(true);
        root.ShowCommandGuide();
        EXPECT_FALSE(root.narration.IsVisible());
        frame->message.SetVisible(false);
        root.ShowCommandGuide();
        EXPECT_TRUE(root.narration.IsVisible());
    }
    // The deployment's hint, by whether units are picked.
    root.command = -1;
    // No command is pending, so the hint now comes from the deployment alone. One unit in the box
    // list is enough to move it from 12926 to 12927.
    root.deployPhase = 1;
    root.deployMessageShown = 1;
    settle();
    EXPECT_EQ(root.narration.message, 12926);
    root.boxList[0] = &root.unitStore[0];
    settle();
    EXPECT_EQ(root.narration.message, 12927);
    root.narration.Close();
    // The game data is shared between tests, so the changed parameter is set back before the field
    // is removed.
    tactic.param[tactic_field::kTargetKind] = 0;
    SetWarFieldPresent(false);
}

}  // namespace
}  // namespace zorel::test
