// The information menus: the entries by click, a greyed-out entry that does not end the menu,
// the three ways to close with their sound, the guide left up with the filter after a choice, the
// caller's animate-in byte that lets only the first of a loop of runs animate, and the master-list
// menu that opens without animation and leaves the filter alone.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/input.h"
#include "tests/ui/settings_harness.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/system/info_menu.h"

namespace {

using zorel::test::PopupPass;
using Strings = std::vector<std::string>;

class InfoMenuTest : public zorel::test::SettingsHarness {
protected:
    void FillTexts(zorel::test::SettingsTexts& texts) override {
        texts.system[517] = "forces";
        texts.system[1123] = "whole land";
        texts.system[1124] = "own force";
        texts.system[572] = "troop kinds";
    }
    static std::vector<PopupPass> Click(int x, int y) { return Then(LeftClick(x, y), {{{x, y, 0}}}); }
    // A point inside an entry of the information menu.
    static std::vector<PopupPass> ClickEntry(int entry) {
        const SAnchor at = GetDialogAnchor(kInfoMenuWidth, kInfoMenuHeight);
        int x = 50;
        int y = 29;
        if (entry >= 1 && entry <= 14) {
            x = entry <= 7 ? 50 : 180;
            y = 117 + 40 * ((entry - 1) % 7);
        } else if (entry >= 15) {
            y = 409 + 40 * (entry - 15);
        }
        return LeftClick(at.x + x + 20, at.y + y + 10);
    }
    static std::vector<PopupPass> ClickOther(int entry) {
        const SAnchor at = GetDialogAnchor(kInfoMenuWidth, kInfoOtherMenuHeight);
        return LeftClick(at.x + 70, at.y + 30 + 40 * entry + 10);
    }
    static std::vector<PopupPass> ClickClose(int height, int closeY) {
        const SAnchor at = GetDialogAnchor(kInfoMenuWidth, height);
        return Click(at.x + 105 + 8 + 10, at.y + closeY + 8 + 10);
    }
};

TEST_F(InfoMenuTest, EachEntryReturnsItsIndex) {
    for (int entry : {0, 1, 7, 8, 9, 14, 15, 16}) {
        SCOPED_TRACE(entry);
        Script(ClickEntry(entry));
        std::uint8_t animate = 1;
        EXPECT_EQ(RunInfoMenu(nullptr, 0, &animate), entry);
        EXPECT_TRUE(ScriptDone());
    }
}

TEST_F(InfoMenuTest, CloseRightClickAndEscapeGiveTheCountWithTheCancelSound) {
    struct Case {
        const char* what;
        std::vector<PopupPass> script;
    };
    const std::vector<Case> cases = {
        {"close button", ClickClose(kInfoMenuHeight, 509)},
        {"right click", RightClick()},
        {"Escape", Keys({platform::kKeyEscape})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Script(c.script);
        (void)TakeSoundLog();
        std::uint8_t animate = 1;
        EXPECT_EQ(RunInfoMenu(nullptr, 0, &animate), kInfoMenuEntries);
        EXPECT_EQ(Sounds(), Strings{"Se 2"});
        EXPECT_TRUE(ScriptDone());
    }
    // The frame loop ending the menu counts as closing it.
    Script({{{5, 5, 0}, true}});
    std::uint8_t animate = 1;
    EXPECT_EQ(RunInfoMenu(nullptr, 0, &animate), kInfoMenuEntries);
}

TEST_F(InfoMenuTest, AGreyedOutEntryCannotBeChosen) {
    std::array<std::uint8_t, kInfoMenuEntries> flags{};
    flags.fill(1);
    flags[9] = 0;
    Script(Then(ClickEntry(9), ClickEntry(3)));
    std::uint8_t animate = 1;
    EXPECT_EQ(RunInfoMenu(flags.data(), 0, &animate), 3);
    EXPECT_TRUE(ScriptDone());
}

TEST_F(InfoMenuTest, TheGuideStaysUpWithTheFilterAfterAChoiceAndGoesWithAClose) {
    std::uint8_t animate = 1;
    Script(ClickEntry(4));
    EXPECT_EQ(RunInfoMenu(nullptr, 0, &animate), 4);
    EXPECT_TRUE(GetFilterWinMgr()->IsVisible());
    EXPECT_EQ(GetFilterWinMgr()->Caption().captionImage, kInfoMenuGuide);
    EXPECT_EQ(GetFilterWinMgr()->Caption().caption[0], '\0');
    // A run that animates in takes the filter it found up down with a close.
    animate = 1;
    Script(RightClick());
    EXPECT_EQ(RunInfoMenu(nullptr, 0, &animate), kInfoMenuEntries);
    EXPECT_FALSE(GetFilterWinMgr()->IsVisible());
    EXPECT_EQ(GetFilterWinMgr()->Caption().captionImage, -1);
}

TEST_F(InfoMenuTest, OnlyTheFirstRunThroughOneByteAnimates) {
    std::uint8_t animate = 1;
    Script(ClickEntry(2));
    int before = popup_.frames;
    EXPECT_EQ(RunInfoMenu(nullptr, 0, &animate), 2);
    const int first = popup_.frames - before;
    EXPECT_EQ(animate, 0);
    Script(ClickEntry(2));
    before = popup_.frames;
    EXPECT_EQ(RunInfoMenu(nullptr, 0, &animate), 2);
    const int second = popup_.frames - before;
    EXPECT_EQ(animate, 0);
    // The opening animation is 15 steps of 2: eight frames that the second run does not spend.
    EXPECT_GE(first - second, 8);
}

TEST_F(InfoMenuTest, TheMasterListMenuChoosesClosesAndLeavesTheFilterAlone) {
    for (int entry = 0; entry < kInfoOtherMenuEntries; ++entry) {
        SCOPED_TRACE(entry);
        Script(ClickOther(entry));
        EXPECT_EQ(RunInfoOtherMenu(nullptr, 0), entry);
        EXPECT_FALSE(GetFilterWinMgr()->IsVisible());
    }
    struct Case {
        const char* what;
        std::vector<PopupPass> script;
    };
    for (const Case& c : {Case{"close button", ClickClose(kInfoOtherMenuHeight, 290)}, Case{"right click", RightClick()},
                          Case{"Escape", Keys({platform::kKeyEscape})}}) {
        SCOPED_TRACE(c.what);
        Script(c.script);
        (void)TakeSoundLog();
        EXPECT_EQ(RunInfoOtherMenu(nullptr, 0), kInfoOtherMenuEntries);
        EXPECT_EQ(Sounds(), Strings{"Se 2"});
    }
    const std::array<std::uint8_t, kInfoOtherMenuEntries> flags{1, 0, 1, 1, 1, 1};
    Script(Then(ClickOther(1), ClickOther(5)));
    EXPECT_EQ(RunInfoOtherMenu(flags.data(), 0), 5);
}

}  // namespace
