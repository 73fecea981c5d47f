// The unit command menu and its balloons: where the menu and the balloons stand, the menu's height,
// the assist notice's checked format, the rows of a unit's menu and of the group menu, and which
// balloon the hovered row shows.
#include "battle/screen/unit_cmd_menu.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/screen_settings.h"
#include "battle/screen/command_balloons.h"
#include "battle/war_field.h"
#include "data/game.h"
#include "tests/battle/war_grid_fixture.h"
#include "text/big5_text.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace {

// Each row gives the mouse point, the menu's height, the screen size and the expected corner.
// Beside the panel, x = 1050 passes 1280 - 337 = 943 and is pulled back to 943. At the right edge
// the flipped 1582 is already one under 1920 - 337 = 1583. The 800 x 600 row must give 720 - 114 -
// 120 = 486, the same y as on a 1280 x 720 screen.
TEST(UnitCmdMenuTest, TheMenuKeepsAwayFromTheEdgesAndThePanel) {
    struct Case {
        const char* what;
        int a;
        int b;
        int height;
        int w;
        int s;
        int x;
        int y;
    } cases[] = {
        {"beside the mouse", 300, 300, 114, 1280, 720, 300, 300},
        {"flipped 178 to the left at the right edge", 1760, 300, 114, 1920, 1080, 1760 - 178, 300},
        {"ending 120 above the bottom", 300, 650, 114, 1280, 720, 300, 720 - 114 - 120},
        {"beside the right-hand panel", 1050, 300, 114, 1280, 720, 1280 - 337, 300},
        {"off the top left corner", 10, 50, 114, 1280, 720, 32, 101},
        {"a screen below the least counts as the least", 300, 650, 114, 800, 600, 300, 720 - 114 - 120},
    };
    for (const Case& c : cases) {
        const SViewPoint at = PlaceUnitCmdMenu(c.a, c.b, c.height, c.w, c.s);
        EXPECT_EQ(at.x, c.x) << c.what;
        EXPECT_EQ(at.y, c.y) << c.what;
    }
}

// An entry counts as a row even when its flag is false: three plain entries make 3 x 32 + 18 =
// 114, the height used in the placement cases. In the full list the tactics entry takes no row
// itself and its four tactics take one each, so 7 x 32 + 28 = 252.
TEST(UnitCmdMenuTest, TheHeightCountsRowsWithTheBottomRowAndTacticsInPlaceOfTheirKind) {
    const std::vector<SWarCommandEntry> plain{{2, true}, {7, true}, {10, false}};
    EXPECT_EQ(GetUnitCmdMenuHeight(plain, 0), 3 * 32 + 18);
    const std::vector<SWarCommandEntry> full{{2, true}, {7, true}, {17, true}, {21, true}};
    EXPECT_EQ(GetUnitCmdMenuHeight(full, 4), (3 + 4) * 32 + 28);
}

// A format is filled in only if its conversions are an integer, a string and an integer, in that
// order; widths, flags and %% are allowed. Anything else is shown as written, because printf would
// otherwise read arguments that were not passed (a third %d, the width of %*d) or write through
// one (%n).
TEST(UnitCmdMenuTest, TheAssistFormatIsUsedOnlyWhenItAsksForItsOwnArguments) {
    struct Case {
        const char* format;
        const char* shown;
    } cases[] = {
        {"%d %s +%d", "2 A +30"},
        {"%d%% %s %d", "2% A 30"},
        {"[%2d] %-3s|%d", "[ 2] A  |30"},
        {"%s %d %d", "%s %d %d"},
        {"%d %s", "%d %s"},
        {"%d %s %d %d", "%d %s %d %d"},
        {"%d %n %d", "%d %n %d"},
        {"%d %s %x", "%d %s %x"},
        {"%d %s %d%", "%d %s %d%"},
        {"%*d %s %d", "%*d %s %d"},
    };
    for (const Case& c : cases) {
        char out[129] = {};
        FormatAssistText(out, sizeof(out), c.format, 2, "A", 30);
        EXPECT_STREQ(out, c.shown) << c.format;
    }
    // Cut on a whole character: a double-byte text that does not fit is left out whole.
    char small[6] = {};
    // The full text needs six bytes and a terminator, one more than the buffer holds. A cut by
    // bytes would keep five and end on the lone lead byte of the second character, so the result
    // stops at four.
    FormatAssistText(small, sizeof(small), "%d %s %d", 2, "\xA4\xA4\xA4\xE5", 1);
    EXPECT_STREQ(small, "2 \xA4\xA4");
    EXPECT_EQ(GetWholeCharacterBytes(small, sizeof(small)), std::strlen(small));
}

// The battle root's menu and balloons over the fixture's units; the frame's hovered control stands
// in for the mouse.
class UnitCmdMenuRootTest : public WarGridTest {
protected:
    void SetUp() override {
        WarGridTest::SetUp();
        world_.SetPlayer(W::kXun);
        unit_ = &Unit(0, W::kXun, 0, 10000.0f, 10000.0f);
        root_ = GetWarField();
        ASSERT_NE(root_, nullptr);
        root_->tacticsBalloon.Open();
        root_->commandBalloon.Open();
    }
    // The hovered pointer is cleared first because a test may leave it on a control of its own
    // stack frame, which is gone by now, or on a row of the menu closed next.
    void TearDown() override {
        GetWindowLayers().hovered = nullptr;
        if (root_->unitCmdWin.IsOpen()) root_->unitCmdWin.Close();
        root_->tacticsBalloon.Close();
        root_->commandBalloon.Close();
        WarGridTest::TearDown();
    }

    // Both pointers are borrowed from the fixture and the battle, and are set anew for each test.
    CWarUnit* unit_ = nullptr;
    CWarField* root_ = nullptr;
};

TEST_F(UnitCmdMenuRootTest, AUnitsMenuHasARowPerListedKindAndTheGroupMenuTwo) {
    CBattleUnitCmdWindow& menu = root_->unitCmdWin;
    menu.OpenForUnit(unit_);
    ASSERT_TRUE(menu.IsOpen());
    EXPECT_FALSE(menu.IsGroupMenu());
    const CBattleUnitCmdListWindow& list = menu.list;
    int shown = 0;
    // The tactics kind is left out of the count because it gets no row of its own, and this unit
    // is expected to add no tactic rows.
    for (const SWarCommandEntry& e : list.commands) shown += e.kind != kUnitCmdTacticsKind ? 1 : 0;
    ASSERT_GT(shown, 0);
    EXPECT_EQ(list.rowCount, shown) << "no tactics: a row per listed kind";
    for (int r = 0; r < list.rowCount; ++r) {
        const CBattleCommandButton& row = list.rows[static_cast<std::size_t>(r)];
        // A row's id carries its command: the first row id plus the kind, so subtracting the base
        // gives the index of the name.
        EXPECT_GE(row.GetId(), kUnitCmdRowIdFirst);
        EXPECT_STREQ(row.GetText(), GetWarCommandName(row.GetId() - kUnitCmdRowIdFirst));
    }
    menu.Close();
    EXPECT_EQ(list.rowCount, 0);

    // Opened without a unit, the menu becomes the group menu, with the fixed kinds 2 and 7.
    menu.Open();
    EXPECT_TRUE(menu.IsGroupMenu());
    ASSERT_EQ(list.rowCount, 2);
    EXPECT_EQ(list.rows[0].GetId(), kUnitCmdRowIdFirst + 2);
    EXPECT_EQ(list.rows[1].GetId(), kUnitCmdRowIdFirst + 7);
    EXPECT_EQ(list.height, 72);
    EXPECT_EQ(list.rows[2].parent, nullptr) << "the rows beyond are detached";

    // The menu is disabled while still open, so this also checks that Close works on a disabled
    // menu; only the two ways of opening are refused.
    menu.enabled = 0;
    menu.Close();
    menu.Open();
    menu.OpenForUnit(unit_);
    EXPECT_FALSE(menu.IsOpen()) << "a disabled menu opens nothing";
}

TEST_F(UnitCmdMenuRootTest, TheHoveredRowShowsItsBalloonAndHidesTheOther) {
    CBattleUnitCmdWindow& menu = root_->unitCmdWin;
    menu.OpenForUnit(unit_);
    ASSERT_GT(menu.list.rowCount, 0);
    // A bare control is enough to stand for a tactic row, since the id alone tells the menu which
    // tactic is hovered: the base plus 5 means tactic 5.
    CCmnControl tacticRow;
    tacticRow.SetId(kUnitCmdTacticIdFirst + 5);
    tacticRow.x = 400;
    tacticRow.y = 200;
    GetWindowLayers().hovered = &tacticRow;
    menu.Step();
    EXPECT_TRUE(root_->tacticsBalloon.IsVisible());
    EXPECT_FALSE(root_->commandBalloon.IsVisible());
    EXPECT_EQ(root_->tacticsBalloon.tactic, 5);
    EXPECT_EQ(menu.HoveredTactic(), 5);

    CBattleCommandButton& row = menu.list.rows[0];
    GetWindowLayers().hovered = &row;
    menu.Step();
    EXPECT_FALSE(root_->tacticsBalloon.IsVisible()) << "hidden in the frame the command balloon shows";
    EXPECT_TRUE(root_->commandBalloon.IsVisible());
    EXPECT_EQ(root_->commandBalloon.command, row.GetId() - kUnitCmdRowIdFirst);
    EXPECT_EQ(menu.HoveredTactic(), -1);

    // With nothing hovered, the balloon left from the previous step must go too, not just stay
    // unchanged.
    GetWindowLayers().hovered = nullptr;
    menu.Step();
    EXPECT_FALSE(root_->tacticsBalloon.IsVisible());
    EXPECT_FALSE(root_->commandBalloon.IsVisible());
}

// The shown cost is a tenth of the stored one, rounded down and at most 20: 45 gives 4, 9 gives 0,
// and 255 gives 20 instead of 25.
TEST_F(UnitCmdMenuRootTest, CmdBalloonsShowTheCappedCostAndAnEmptyTroopName) {
    struct Case {
        int cost;
        const char* shown;
    } cases[] = {{255, "20"}, {200, "20"}, {9, "0"}, {45, "4"}};
    CBattleTacticsBalloonInfo& tactic = root_->tacticsBalloon;
    for (const Case& c : cases) {
        world_.Game().tactics[7].tacticCost = static_cast<std::uint8_t>(c.cost);
        tactic.tactic = 7;
        tactic.Refresh();
        EXPECT_STREQ(tactic.valueText.data(), c.shown) << c.cost;
    }
    // The last cost case left "4" in the text, so this shows that Refresh blanks it when no tactic
    // is set.
    tactic.tactic = -1;
    tactic.Refresh();
    EXPECT_STREQ(tactic.valueText.data(), "");

    // The message numbers are not one run: commands up to 16 follow 12829 + command, while 17 to
    // 20 follow 12831 + command. Commands outside the range give 0.
    struct MessageCase {
        int command;
        int message;
    } messages[] = {{0, 12829}, {16, 12845}, {17, 12848}, {20, 12851}, {21, 0}, {-1, 0}};
    for (const MessageCase& m : messages) EXPECT_EQ(GetCmdBalloonMessage(m.command), m.message) << m.command;

    CBattleCommandBalloonInfo& command = root_->commandBalloon;
    command.command = 10;
    command.unit = nullptr;
    command.Refresh();
    EXPECT_STREQ(command.title.label.text, GetWarCommandName(10));
    // A command past the known ones must clear the title that command 10 has just set.
    command.command = 30;
    command.Refresh();
    EXPECT_STREQ(command.description.label.text, "");
    EXPECT_STREQ(command.title.label.text, "");
}

// Expectations are built from the current screen size, so they hold at any resolution. On a 1280 x
// 720 screen the log bound is 607: a row at 606 puts the balloon at 736, one at 607 puts it at
// 291. A row at y = 635 keeps its height, as 635 + 84 is still below 720, while 636 lifts the
// balloon to 584.
TEST(CmdBalloonsTest, ABalloonGoesLeftNearTheLogAndLiftsAtTheBottom) {
    const int w = GetScreenWidth();
    const int h = GetScreenHeight();
    const SViewPoint right = PlaceCmdBalloon(200, 200);
    EXPECT_EQ(right.x, 330);
    EXPECT_EQ(right.y, 200);
    const int nearLog = w - 222 - 316 - 135;
    EXPECT_EQ(PlaceCmdBalloon(nearLog - 1, 200).x, nearLog - 1 + 130);
    EXPECT_EQ(PlaceCmdBalloon(nearLog, 200).x, nearLog - 316);
    EXPECT_EQ(PlaceCmdBalloon(200, h - 84).y, h - 84 + 32 - 84) << "its bottom 32 below the row's top";
    EXPECT_EQ(PlaceCmdBalloon(200, h - 85).y, h - 85);
}

}  // namespace
}  // namespace zorel::test
