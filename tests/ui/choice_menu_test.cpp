// The choice windows and the menu selection windows driven through their real loops.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input.h"
#include "tests/ui/popup_harness.h"
#include "ui/system/choice_box.h"
#include "ui/system/menu_select.h"

namespace {

using zorel::test::PopupPass;

// The tests queue their input with Script before the blocking call, because that call runs its own
// loop and returns only when the window is finished.
class ChoiceBoxTest : public zorel::test::PopupHarness {};

// One array serves both windows: the two-answer calls read the first two entries.
const char* const kAnswers[3] = {"first", "second", "third"};

TEST_F(ChoiceBoxTest, ReturnsTheAnswerClicked) {
    // The three-answer window at (399, 237); the second answer's rectangle is (17, 146, 448, 36).
    Script(LeftClick(399 + 17 + 30, 237 + 146 + 10));
    // The result is the zero-based index of the answer. The click lands at (446, 393), inside the
    // second rectangle, so it is 1.
    EXPECT_EQ(RunChoiceBox("which?", 3, kAnswers), 1);
    // The two-answer window stands 20 lower, at y 257, and the click at y 363 falls on its first
    // answer.
    Script(LeftClick(399 + 17 + 30, 257 + 96 + 10));
    EXPECT_EQ(RunChoiceBox("which?", 2, kAnswers), 0);
    // A window left behind would still be on layer 16.
    EXPECT_TRUE(Layers().Layer(16).empty());
}

TEST_F(ChoiceBoxTest, KeysDoNotEndItAndTheFrameEndLeavesNoAnswer) {
    std::vector<PopupPass> script = Then(Keys({platform::kKeyEscape}), RightClick());
    // The end is put on the last pass, so the Escape key and the right click are both played
    // before the loop is told to stop.
    script.back().endFrame = true;
    Script(script);
    EXPECT_EQ(RunChoiceBox("which?", 2, kAnswers), kChoiceNoAnswer);
    // If the key or the click had ended the window, part of the script would be left over.
    EXPECT_TRUE(ScriptDone());
}

TEST_F(ChoiceBoxTest, AnOtherKindShowsNothing) {
    const int frames = popup_.frames;
    // The array has three entries, so a count of 4 has to be turned down before the answers are
    // read. The unchanged frame count shows that no loop was started.
    EXPECT_EQ(RunChoiceBox("which?", 4, kAnswers), -1);
    EXPECT_EQ(popup_.frames, frames);
}

TEST_F(ChoiceBoxTest, PlacesBothWindowsAndCutsTheAnswers) {
    CEventSelect2ChoiceWinBase two;
    // The 80 characters are cut to 64. The null question and the null second answer must be
    // accepted as well.
    const std::string longAnswer(80, 'x');
    const char* const answers[2] = {longAnswer.c_str(), nullptr};
    two.SetTexts(nullptr, answers);
    EXPECT_EQ(std::string(two.buttons[0].GetText()).size(), 64u);
    two.Open();
    EXPECT_EQ(two.x, 399);
    EXPECT_EQ(two.y, 257);
    two.Close();
    CEventSelect3ChoiceWinBase three;
    three.Open();
    EXPECT_EQ(three.x, 399);
    EXPECT_EQ(three.y, 237);
    EXPECT_EQ(three.buttons[2].GetId(), 138);
    three.Close();
}

class MenuSelectTest : public zorel::test::PopupHarness {
protected:
    // The returned pointers refer to the static strings, so they hold until the next call, which
    // clears and refills the list. Use one result before asking for another.
    static std::vector<const char*> Entries(int n) {
        static std::vector<std::string> names;
        names.clear();
        for (int i = 0; i < n; ++i) names.push_back("entry " + std::to_string(i));
        std::vector<const char*> out;
        // Pointers are taken after the last push_back, because a growing vector moves its strings
        // and would leave earlier pointers dangling.
        for (const std::string& name : names) out.push_back(name.c_str());
        return out;
    }
};

TEST_F(MenuSelectTest, ScrollsAndReturnsTheEntryUnderTheRow) {
    const std::vector<const char*> entries = Entries(20);
    CMenuSelectWinBase menu;
    menu.SetEntries(20, entries.data(), true);
    menu.Open();
    EXPECT_EQ(menu.visibleRows, 16);
    EXPECT_EQ(menu.hasScrollBar, 1);
    EXPECT_EQ(menu.height, 16 * 28 + 32);
    // Of 20 entries 16 are shown from position 3 on, so the click on the top row means entry 0 + 3
    // = 3.
    menu.scrollBar.SetRange(20, 16, 3);
    Script(LeftClick(menu.x + 16 + 20, menu.y + 16 + 10));
    EXPECT_TRUE(menu.RunLoop());
    EXPECT_EQ(menu.result, 3);
    EXPECT_STREQ(menu.rows[0].GetText(), "entry 3");
    menu.Close();
}

TEST_F(MenuSelectTest, CancelsOnlyWhenCancellable) {
    const std::vector<const char*> entries = Entries(5);
    Script(RightClick());
    // A cancel returns the entry count, here 5, which is one past the last valid index.
    EXPECT_EQ(RunMenuSelect(5, entries.data(), true), 5);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"Se 2"});
    // Not cancellable: the right click does nothing, a row click decides.
    Script(Then(RightClick(), LeftClick((1280 - 192) / 2 + 16 + 20, (720 - 172) / 2 + 16 + 28 + 10)));
    // The window of 5 rows is 5 * 28 + 32 = 172 high and centred. The click is one row height
    // below the first row, so entry 1 is chosen.
    EXPECT_EQ(RunMenuSelect(5, entries.data(), false), 1);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"Se 0"});
}

// The plain menu shows at most 16 rows and the story one 14. A longer list gets a scroll bar,
// which widens the window from 192 to 212 while the rows stay 160 wide.
TEST_F(MenuSelectTest, SizesFollowTheEntries) {
    struct Case {
        int count;
        bool story;
        int rows;
        int width;
        int height;
        bool bar;
    };
    const std::vector<Case> cases = {
        {5, false, 5, 192, 172, false},
        {20, false, 16, 212, 16 * 28 + 32, true},
        {15, true, 14, 212, 14 * 28 + 32, true},
        {14, true, 14, 192, 14 * 28 + 32, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        const std::vector<const char*> entries = Entries(c.count);
        // A generic lambda, since the two menu classes go through the same checks and differ just
        // in their limits, layer and cancelling.
        auto check = [&](auto& menu) {
            menu.SetEntries(c.count, entries.data(), true);
            EXPECT_EQ(menu.RowWidth(), 160);
            menu.Open();
            EXPECT_EQ(menu.visibleRows, c.rows);
            EXPECT_EQ(menu.width, c.width);
            EXPECT_EQ(menu.height, c.height);
            EXPECT_EQ(menu.hasScrollBar != 0, c.bar);
            menu.Close();
        };
        if (c.story) {
            CTkMenuSelectWin menu;
            check(menu);
            // The check passed true to SetEntries, yet this menu still ends up not cancellable.
            EXPECT_EQ(menu.cancellable, 0);
            EXPECT_EQ(menu.layer, 16);
        } else {
            CMenuSelectWinBase menu;
            check(menu);
            EXPECT_EQ(menu.layer, 15);
        }
    }
}

TEST_F(MenuSelectTest, AnEmptyMenuThatCannotBeCancelledEndsAtOnce) {
    const int frames = popup_.frames;
    // With no row to click and no way to cancel, a loop could not end, so both calls return 0
    // without running a frame.
    EXPECT_EQ(RunMenuSelect(0, nullptr, false), 0);
    EXPECT_EQ(RunTkMenuSelect(0, nullptr), 0);
    EXPECT_EQ(popup_.frames, frames);
    Script(Keys({platform::kKeyEscape}));
    // The result is 0 here too, as a cancel gives the count and the count is 0. A caller cannot
    // tell it from a choice of entry 0 without looking at the count.
    EXPECT_EQ(RunMenuSelect(0, nullptr, true), 0);
}

TEST_F(MenuSelectTest, TheFrameEndGivesCount) {
    const std::vector<const char*> entries = Entries(3);
    // One pass with the mouse at (5, 5), no button down and the frame end set. It gives the same
    // value as a cancel: the count, 3.
    std::vector<PopupPass> script = {{{5, 5, 0}, true}};
    Script(script);
    EXPECT_EQ(RunTkMenuSelect(3, entries.data()), 3);
}

}  // namespace
