// The sub-command menu frame: where a menu opens near the bottom and right edges, the shared
// slide, and its modal loop (a right click or a click beside it cancels, a click on another
// window's command control does not, an office family button ends it with that id).
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "screens/commands/command_ids.h"
#include "screens/commands/gov_office_win.h"
#include "screens/commands/sub_menu_frame.h"
#include "screens/strategy_screen.h"
#include "tests/support/map_screen_reset.h"
#include "tests/ui/popup_harness.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace {

constexpr int kEntrySize = 30;

// A menu of a few entries (ids 235 on) that records the activated ids its command step sees and
// ends like the force-command menus: on an office family button, or when told to.
class TestMenu : public CBtnSubCmdBase {
public:
    int BuildMenu() override {
        for (int k = 0; k < count; ++k) {
            CSubCmdButton& b = buttons[static_cast<std::size_t>(k)];
            b.Setup(cmdid::kPlaceEntryFirst + k, 100, kSubMenuButtonX, kSubMenuButtonY + kSubMenuButtonStep * k, 1.0f);
            b.width = kEntrySize;
            b.height = kEntrySize;
            AddChild(&b, layer);
        }
        return count;
    }
    void RemoveButtons() override {
        for (CSubCmdButton& b : buttons) RemoveChild(&b);
    }
    bool RunCommand() override {
        const int id = GetWindowLayers().GetActivatedControlId();
        if (id >= 0 && id != GetId()) seen.push_back(id);
        return FinishCommandStep(id != endOn);
    }

    int count = 2;
    int endOn = -2;
    std::array<CSubCmdButton, 6> buttons{};
    std::vector<int> seen;
};

class SubMenuTest : public PopupHarness {
protected:
    void SetUp() override {
        PopupHarness::SetUp();
        ResetMapScreen();
    }
    void TearDown() override {
        PopupHarness::TearDown();
        ResetMapScreen();
    }
    // A control of another window on the layer, at (x, y).
    void AddOther(CCmnButton& control, int id, int layer, int px, int py) {
        control.id = id;
        control.x = px;
        control.y = py;
        control.width = 40;
        control.height = 40;
        control.layer = layer;
        Layers().AddView(&control);
    }
    static int Limit() { return GetBottomLeftWinAnchor(64).y; }
};

TEST_F(SubMenuTest, AMenuNearTheBottomMovesUpInWholeButtonSteps) {
    struct Case {
        const char* what;
        int count;
        int below;  // how far the bottom edge asked for lies below the limit
        bool guidance;
        int rise;   // how far the menu moves up
    };
    for (const Case& c : {Case{"on the limit", 3, 0, false, 0}, Case{"one unit below", 3, 1, false, 32},
                          Case{"a step below", 3, 32, false, 32}, Case{"a step and one", 3, 33, false, 64},
                          Case{"above it", 2, -50, false, 0}, Case{"the guidance shown", 3, 0, true, 64},
                          Case{"on the guided limit", 3, -40, true, 0}, Case{"one below the guided limit", 3, -39, true, 32},
                          Case{"no entries", 0, 10, false, 32}}) {
        GetStrategyWinMgr().m_LineNaviWin.SetVisible(c.guidance);
        TestMenu menu;
        menu.count = c.count;
        const int y = Limit() - 2 - kSubMenuButtonStep * c.count + c.below;
        menu.SetIdAndRect(-1, SViewRect{100, y, 0, 0});
        menu.Open();
        EXPECT_EQ(menu.y, y - c.rise) << c.what;
        EXPECT_EQ(menu.shownCount, c.count) << c.what;
        EXPECT_EQ(menu.x, 100) << c.what;
        menu.Close();
    }
    GetStrategyWinMgr().m_LineNaviWin.SetVisible(false);
}

TEST_F(SubMenuTest, AMenuNearTheRightHandWindowsOpensToTheLeftAndSlidesInFromTheRight) {
    const int edge = GetMainInfoWinAnchor().x;
    struct Case {
        int px;
        bool left;
    };
    for (const Case& c : {Case{edge - 152, false}, Case{edge - 151, true}, Case{edge - 400, false}}) {
        TestMenu menu;
        menu.SetIdAndRect(-1, SViewRect{c.px, 100, 0, 0});
        menu.Open();
        EXPECT_EQ(menu.opensLeft != 0, c.left) << c.px;
        EXPECT_EQ(menu.x, c.left ? c.px - 186 : c.px) << c.px;
        EXPECT_FLOAT_EQ(menu.startOffsetX, c.left ? 50.0f : -50.0f) << c.px;
        EXPECT_EQ(menu.openDuration, 15);
        EXPECT_EQ(menu.closeDuration, 15);
        // Opened again, the menu keeps its side and moves no further.
        const int x = menu.x;
        menu.Close();
        menu.SetIdAndRect(-1, SViewRect{x, 100, 0, 0});
        menu.Open();
        EXPECT_EQ(menu.x, x) << c.px;
        menu.Close();
    }
}

TEST_F(SubMenuTest, ARightClickOrAClickBesideTheMenuCancels) {
    for (const auto& script : {RightClick(), LeftClick(700, 5)}) {
        TestMenu menu;
        Script(script);
        int ended = 0;
        EXPECT_FALSE(RunSubCommandMenu(menu, nullptr, 300, 200, true, &ended));
        EXPECT_TRUE(menu.seen.empty());
        EXPECT_TRUE(ScriptDone());
        EXPECT_EQ(Layers().Layer(kSubMenuLayer).size(), 0u) << "the menu, its entries and its controls are off";
    }
}

TEST_F(SubMenuTest, AClickOnAnotherWindowCancelsOnlyOnAControlOf3222OrAbove) {
    CCmnButton below;
    CCmnButton above;
    AddOther(below, 500, 3, 600, 400);
    AddOther(above, cmdid::kFirstNonCommandId, 3, 700, 400);
    TestMenu menu;
    Script(Then(LeftClick(610, 410), LeftClick(710, 410)));
    EXPECT_FALSE(RunSubCommandMenu(menu, nullptr, 300, 200, false));
    EXPECT_EQ(menu.seen, std::vector<int>{500}) << "the first click reached the menu's step and kept it";
    Layers().RemoveView(&below);
    Layers().RemoveView(&above);
}

TEST_F(SubMenuTest, AFamilyButtonOfTheOfficeEndsTheMenuWithItsId) {
    for (int id = cmdid::kOfficeFamilyFirst; id <= cmdid::kMissionFamilyLast + 1; ++id) {
        if (id > cmdid::kOfficeFamilyLast && id < cmdid::kMissionFamilyFirst) continue;
        CCmnButton family;
        AddOther(family, id, 8, 600, 400);
        TestMenu menu;
        const bool ends = id <= cmdid::kMissionFamilyLast;
        Script(ends ? LeftClick(610, 410) : Then(LeftClick(610, 410), RightClick()));
        int ended = -1;
        EXPECT_EQ(RunSubCommandMenu(menu, nullptr, 300, 200, true, &ended), ends) << id;
        if (ends) {
            EXPECT_EQ(ended, id);
        }
        Layers().RemoveView(&family);
    }
}

TEST_F(SubMenuTest, AnEntryThatEndsTheMenuGivesTrue) {
    TestMenu menu;
    menu.endOn = cmdid::kPlaceEntryFirst + 1;
    // The second entry, at (21, 34) inside the menu.
    Script(LeftClick(300 + kSubMenuButtonX + 5, 200 + kSubMenuButtonY + kSubMenuButtonStep + 5));
    int ended = -1;
    EXPECT_TRUE(RunSubCommandMenu(menu, nullptr, 300, 200, true, &ended));
    EXPECT_EQ(ended, menu.endOn);
}

TEST_F(SubMenuTest, AHiddenMenuTheScreenBeingLeftOrTheOfficeBeingLeftEndsTheLoop) {
    {
        TestMenu menu;
        Script({{{5, 5, 0}, false, [&menu] { menu.SetVisible(false); }}});
        EXPECT_FALSE(RunSubCommandMenu(menu, nullptr, 300, 200, false));
    }
    {
        TestMenu menu;
        Script({{{5, 5, 0}, false, [] { GetStrategyWinMgr().m_Leaving = true; }}});
        EXPECT_FALSE(RunSubCommandMenu(menu, nullptr, 300, 200, false));
        GetStrategyWinMgr().m_Leaving = false;
    }
    {
        // The office asked to be left while it is open: the menu ends with true.
        TestMenu menu;
        Script({{{5, 5, 0}, false, [] {
                     g_OfficeOpen = 1;
                     g_OfficeLeaveRequest = 1;
                 }}});
        EXPECT_TRUE(RunSubCommandMenu(menu, nullptr, 300, 200, false));
        g_OfficeOpen = 0;
        g_OfficeLeaveRequest = 0;
    }
}

}  // namespace
}  // namespace zorel::test
