// The mission command window: which families stand in the column for whom, where the column
// stands, the locks that disable a family, and the column's modal run (a family run, a switch to
// another family, a cancel).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "rules/command_state.h"
#include "screens/commands/force_menu_classes.h"
#include "screens/mission_cmd_win.h"
#include "screens/strategy_screen.h"
#include "tests/screens/mission_fixture.h"
#include "tests/support/map_screen_reset.h"
#include "tests/ui/popup_harness.h"

namespace zorel::test {
namespace {

using M = Mission;

std::vector<int> ShownFamilies(const CNinmujouSeichouMainWinBase& window) {
    std::vector<int> out;
    for (const SMissionFamily& f : GetMissionFamilies())
        if (window.IsFamilyShown(f.id)) out.push_back(f.id);
    return out;
}

class MissionCmdTest : public MissionFixture {};

TEST_F(MissionCmdTest, FamiliesShownByPostAndPrivilege) {
    struct Case {
        const char* who;
        int player;
        bool tenth;
        std::vector<int> families;
    };
    for (const Case& c : {
             Case{"privileged retainer", M::kCityPlayer, true, {218, 221}},
             Case{"privileged third force retainer", M::kForceRetainerD, true, {221}},
             Case{"ruler in his own slot", World::kCao, false, {215, 216, 217, 219, 220, 221}},
             Case{"first force retainer", M::kForcePlayer, false, {216, 217, 219, 220, 221}},
             Case{"corps leader", World::kXiahou, false, {215, 216, 217, 219, 220}},
             Case{"post 12", World::kPi, false, {216, 217}},
             Case{"no player", -1, false, {}},
         }) {
        Play(c.player);
        CNinmujouSeichouMainWinBase window;
        window.tenthSlot = c.tenth ? 1 : 0;
        EXPECT_EQ(ShownFamilies(window), c.families) << c.who;
    }
}

TEST_F(MissionCmdTest, AFamilyIsDisabledOnlyWhenAllItsLockBitsAreSet) {
    CNinmujouSeichouMainWinBase window;
    for (const SMissionFamily& family : GetMissionFamilies()) {
        for (int i = 0; i < family.lockCount; ++i) {
            const auto& lock = family.locks[static_cast<std::size_t>(i)];
            world.SetLock(lock[0] * 8 + lock[1], true);
        }
        window.UpdateFamilyLocks();
        const std::size_t index = static_cast<std::size_t>(family.id - kMissionFamilyFirstId);
        EXPECT_FALSE(window.families[index].IsEnabled()) << family.id;
        // One bit short of all: enabled again.
        const auto& first = family.locks[0];
        world.SetLock(first[0] * 8 + first[1], false);
        window.UpdateFamilyLocks();
        EXPECT_TRUE(window.families[index].IsEnabled() || family.lockCount == 1) << family.id;
        for (int i = 0; i < family.lockCount; ++i) {
            const auto& lock = family.locks[static_cast<std::size_t>(i)];
            world.SetLock(lock[0] * 8 + lock[1], false);
        }
    }
}

// The column over a popup frame, for the player of the mission world.
class MissionCmdRunTest : public PopupHarness {
protected:
    void SetUp() override {
        PopupHarness::SetUp();
        world.BuildStandardScenario();
        BuildMissionWorld(world);
    }
    // Opens the column at the anchor for the player; the first shown button's top left corner.
    void OpenAt(int player, bool tenth, float ax, float ay) {
        world.SetPlayer(player);
        column.anchorX = ax;
        column.anchorY = ay;
        column.tenthSlot = tenth ? 1 : 0;
        column.Open();
    }
    [[nodiscard]] const CMainCmdButton& Family(int id) const {
        return column.families[static_cast<std::size_t>(id - kMissionFamilyFirstId)];
    }
    // Runs the column as the player clicks the first family, then, while its menu stands, the
    // second, then empty space.
    void RunClickingFamilies(int first, int second) {
        const CMainCmdButton& a = Family(first);
        const CMainCmdButton& b = Family(second);
        const int cx = a.x + a.width / 2;
        const std::vector<PopupPass> pause = {{{cx, 5, 0}}, {{cx, 5, 0}}};
        Script(Watched(Then(Then(Then(LeftClick(cx, a.y + a.height / 2), pause), LeftClick(cx, b.y + b.height / 2)),
                            Then(pause, LeftClick(5, 5)))));
        (void)column.RunModal(true);
        column.Close();
    }
    // The passes with a look, as each is fed, at the family menu standing on the window layers:
    // its family, its parent and how many entries it shows, noted once for a run of passes.
    std::vector<PopupPass> Watched(std::vector<PopupPass> passes) {
        for (PopupPass& pass : passes) pass.action = [this] { NoteMenus(); };
        return passes;
    }
    void NoteMenus() {
        const CBtnSubCmdForce* open = nullptr;
        const CWindowLayerSet& layers = GetWindowLayers();
        for (int layer = 0; layer < kWindowLayerCount; ++layer)
            for (const CCmnControl* control : layers.Layer(layer))
                if (const auto* menu = dynamic_cast<const CBtnSubCmdForce*>(control); menu != nullptr) open = menu;
        if (open == nullptr) {
            lastMenu = nullptr;
            return;
        }
        if (open == lastMenu && !menus.empty() && menus.back().family == open->Family()) return;
        lastMenu = open;
        SeenMenu seen;
        seen.family = open->Family();
        seen.parent = open->parent;
        seen.shown = open->shownCount;
        seen.at = GetAbsolutePosition(*open);
        menus.push_back(seen);
    }
    struct SeenMenu {
        EForceFamily family = EForceFamily::kNaisei;
        const void* parent = nullptr;
        int shown = 0;
        SViewPoint at{};
    };
    std::vector<SeenMenu> menus;
    const CBtnSubCmdForce* lastMenu = nullptr;

    TestWorld world;
    CNinmujouSeichouMainWin column;
};

// The column's open and close take 24 counter units each; it opens from nothing seen at its full
// size, 10 pixels below its place, as the transform's start opacity and start scale give it.
TEST_F(MissionCmdRunTest, TheColumnFadesInAtItsFullSizeAsItRisesTenPixels) {
    EXPECT_EQ(column.openDuration, 24);
    EXPECT_EQ(column.closeDuration, 24);
    EXPECT_FLOAT_EQ(column.startAlpha, 0.0f);
    EXPECT_FLOAT_EQ(column.startScale, 1.0f);
    EXPECT_FLOAT_EQ(column.startOffsetX, 0.0f);
    EXPECT_FLOAT_EQ(column.startOffsetY, 10.0f);
}

TEST_F(MissionCmdRunTest, TheColumnStandsBesideTheAnchorByItsFamilyCount) {
    // Three families come only from a corps leader whose post byte reads 12.
    world.Officer(World::kPi).gundanId = static_cast<std::uint8_t>(World::kWeiEast);
    world.Corps(World::kWeiEast).leaderId = static_cast<std::uint16_t>(World::kPi);
    struct Case {
        int player;
        bool tenth;
        int families;
        int rise;  // the first button's top above the anchor: (n - 3) x 36 + 120
    };
    for (const Case& c : {Case{M::kForceRetainerD, true, 1, 48}, Case{M::kCityPlayer, true, 2, 84},
                          Case{World::kPi, false, 3, 120}, Case{M::kCityPlayer, false, 4, 156},
                          Case{World::kCao, false, 6, 228}}) {
        OpenAt(c.player, c.tenth, 100.5f, 500.0f);
        EXPECT_EQ(column.CountShownFamilies(), c.families) << c.player;
        int y = 500 - c.rise;
        for (const SMissionFamily& f : GetMissionFamilies()) {
            if (!column.IsFamilyShown(f.id)) {
                EXPECT_FALSE(Family(f.id).IsVisible()) << f.id;
                continue;
            }
            EXPECT_TRUE(Family(f.id).IsVisible()) << f.id;
            EXPECT_EQ(Family(f.id).x, 129) << f.id;
            EXPECT_EQ(Family(f.id).y, y) << c.player << " " << f.id;
            y += kMissionFamilySpacing;
        }
        column.Close();
    }
}

TEST_F(MissionCmdRunTest, ARightClickOrAClickOnEmptySpaceCloses) {
    for (const auto& script : {RightClick(), LeftClick(5, 5)}) {
        OpenAt(M::kCityPlayer, false, 300.0f, 600.0f);
        Script(Watched(script));
        (void)column.RunModal(true);
        column.Close();
        EXPECT_TRUE(menus.empty());
    }
}

TEST_F(MissionCmdRunTest, AFamilyRunsItsWindowAndAnotherFamilySwitchesAtOnce) {
    OpenAt(M::kCityPlayer, false, 300.0f, 600.0f);
    const CMainCmdButton& domestic = Family(216);
    const CMainCmdButton& military = Family(217);
    ASSERT_GT(domestic.width, 0) << "the family buttons take their size from their image";
    RunClickingFamilies(216, 217);
    // The government office's own menus of the two families, each with its commands, over the
    // column; the click on the second family closed the first menu and opened the second.
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_EQ(menus[0].family, EForceFamily::kNaisei);
    EXPECT_EQ(menus[1].family, EForceFamily::kGunji);
    for (const SeenMenu& menu : menus) {
        EXPECT_EQ(menu.parent, static_cast<const void*>(&column));
        EXPECT_GT(menu.shown, 0);
    }
    // Each menu stands 124 to the right of its family's button, level with it.
    const SViewPoint domesticAt = GetAbsolutePosition(domestic);
    const SViewPoint militaryAt = GetAbsolutePosition(military);
    EXPECT_EQ(menus[0].at.x, domesticAt.x + 124);
    EXPECT_EQ(menus[0].at.y, domesticAt.y);
    EXPECT_EQ(menus[1].at.x, militaryAt.x + 124);
    EXPECT_EQ(menus[1].at.y, militaryAt.y);
    EXPECT_FALSE(domestic.IsLatched());
}

// With the stop byte set, a click on another family while a family's menu is up ends the run
// instead of switching to it.
TEST_F(MissionCmdRunTest, TheStopByteEndsTheRunInsteadOfSwitching) {
    OpenAt(M::kCityPlayer, false, 300.0f, 600.0f);
    column.stop = 1;
    RunClickingFamilies(216, 217);
    column.stop = 0;
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus[0].family, EForceFamily::kNaisei);
    EXPECT_FALSE(Family(216).IsLatched());
}

TEST_F(MissionCmdRunTest, ALockedFamilyStaysVisibleAndRunsNothing) {
    for (const int bit : {0, 1, 2}) world.SetLock(bit, true);
    OpenAt(M::kCityPlayer, false, 300.0f, 600.0f);
    const CMainCmdButton& domestic = Family(216);
    EXPECT_TRUE(domestic.IsVisible());
    EXPECT_FALSE(domestic.IsEnabled());
    Script(Watched(Then(LeftClick(domestic.x + domestic.width / 2, domestic.y + domestic.height / 2), RightClick())));
    (void)column.RunModal(true);
    column.Close();
    EXPECT_TRUE(menus.empty());
}

TEST_F(MissionCmdRunTest, TheMinimapTakesNoMouseWhileTheColumnIsUp) {
    ResetMapScreen();
    g_StrategyScreen = &GetStrategyWinMgr();
    CCmnWindow& minimap = g_StrategyScreen->m_MinimapWin;
    CCmnControl map;
    map.SetId(289);
    minimap.AddChild(&map, 8);
    OpenAt(M::kCityPlayer, false, 300.0f, 600.0f);
    EXPECT_TRUE(minimap.IgnoresMouse());
    EXPECT_TRUE(map.IgnoresMouse());
    column.Close();
    EXPECT_FALSE(minimap.IgnoresMouse());
    EXPECT_FALSE(map.IgnoresMouse());
    minimap.RemoveChild(&map);
    ResetMapScreen();
}

}  // namespace
}  // namespace zorel::test
