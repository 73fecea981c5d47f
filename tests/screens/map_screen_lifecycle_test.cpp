// The map screen's set-up, clearing, opening and closing.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "screens/strategy_screen.h"
#include "tests/app/frame_test_support.h"
#include "tests/support/map_screen_reset.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/window_layers.h"

namespace {

// Runs the one shared screen from GetStrategyWinMgr through Init, Open, Close and Clear and reads
// the outcome from its public members and from g_StrategyScreen, the global pointer to the current
// screen. Both outlive a test, so the fixture resets the frame state and the screen beforehand and
// the screen again afterwards. A plain frame is pushed before any test touches the screen. Each
// test calls Init itself, then sets the state it wants to see changed, then calls the step under
// test.
class MapScreenLifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        zorel::test::ResetFrameState();
        ResetMapScreen();
        // A failed push is fatal here, so the test body is skipped, while TearDown still runs.
        ASSERT_EQ(PushFrame(&frame_), 0);
    }
    void TearDown() override {
        // The screen is cleared while its frame is still pushed; the frame goes last because
        // frame_ is a member and dies with the fixture.
        GetStrategyWinMgr().Clear();
        frame_.layers.Clear();
        PopFrame(&frame_);
        ResetMapScreen();
    }
    CPlainFrame frame_;
};

TEST_F(MapScreenLifecycle, InitStoresTheFirstScreenAndClearForgetsIt) {
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    screen.Init();
    ASSERT_EQ(g_StrategyScreen, &screen);
    auto second = std::make_unique<CStrategyWinMgr>();
    second->Init();
    EXPECT_EQ(g_StrategyScreen, &screen) << "a second screen never becomes the current one";
    second->Clear();
    EXPECT_EQ(g_StrategyScreen, nullptr) << "clearing any screen nulls the pointer";
    // The first screen was never cleared itself, yet it needs another Init: the pointer went to
    // null and was not handed back to it.
    screen.Init();
    EXPECT_EQ(g_StrategyScreen, &screen);
    // -1 is the empty value for both; figure slots start at 0, so a 0 would name a real figure.
    EXPECT_EQ(screen.m_SavedClockCode, -1);
    EXPECT_EQ(screen.m_MusterFigure, -1);
}

TEST_F(MapScreenLifecycle, ClearLeavesNoInformationOrCommandWindowOpen) {
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    screen.Init();
    screen.Open();
    screen.m_CityInfoWin.SetVisible(true);
    screen.m_GunzeiInfoWin.Open();
    screen.m_CitySonotaCmdWin.Open();
    screen.m_PlayerCmdWin.Open();
    screen.m_SubWinOpen = true;
    // No Close comes before this, so Clear alone has to hide what Open and the lines above have
    // shown.
    screen.Clear();
    EXPECT_EQ(g_StrategyScreen, nullptr);
    EXPECT_FALSE(screen.m_CityInfoWin.IsVisible());
    EXPECT_FALSE(screen.m_GunzeiInfoWin.IsVisible());
    // Taking the windows from CommandWindows keeps the check in step with that list when it
    // changes.
    for (const COnMapCommandWinBase* window : screen.CommandWindows()) EXPECT_FALSE(window->IsVisible());
    EXPECT_FALSE(screen.m_SubWinOpen);
}

// The animated windows the screen sets up keep the two controls of their fade on their own
// layer, the one that starts it before the one that ends it: a start on another layer would fade
// out whatever that layer draws after it (the system menu over a shown city window).
TEST_F(MapScreenLifecycle, EveryAnimatedWindowsFadeStartsAndEndsOnItsOwnLayer) {
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    screen.Init();
    screen.Open();
    struct Row {
        const char* name;
        const CCmnView* window;
        const CAnimeWindowState* state;
    };
    // Each window appears twice because a row reads it through two bases: the view for its layer,
    // the animation state for the two fade controls.
    const std::vector<Row> rows = {
        {"event log", &screen.m_JishouLogWin, &screen.m_JishouLogWin},
        {"guidance", &screen.m_LineNaviWin, &screen.m_LineNaviWin},
        {"army list", &screen.m_GunzeiListWin, &screen.m_GunzeiListWin},
        {"city information", &screen.m_CityInfoWin, &screen.m_CityInfoWin},
    };
    const CWindowLayerSet& layers = GetWindowLayers();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const CCmnControl* start = &row.state->setTransform;
        const CCmnControl* end = &row.state->resetTransform;
        EXPECT_EQ(start->layer, row.window->layer);
        EXPECT_EQ(end->layer, row.window->layer);
        // The layer number indexes the set below, so one out of range skips only the order check;
        // the two layer comparisons have already run.
        if (row.window->layer < 0 || row.window->layer >= kWindowLayerCount) continue;
        const std::vector<CCmnControl*>& list = layers.Layer(row.window->layer);
        const auto at = [&list](const CCmnControl* control) { return std::find(list.begin(), list.end(), control); };
        // Both controls must be found before their positions are compared: a missing end control
        // would give list.end(), which lies after every entry, and the order check would pass
        // wrongly.
        ASSERT_NE(at(start), list.end());
        ASSERT_NE(at(end), list.end());
        EXPECT_LT(at(start), at(end));
    }
}

// Which windows the screen's open shows, on the ordinary map and for the debate scene.
TEST_F(MapScreenLifecycle, TheDebateOpensAndClosesOnlyItsReducedSet) {
    struct Row {
        const char* name;
        const CCmnView* window;
        bool inDebate;
    };
    for (const bool debate : {false, true}) {
        ResetMapScreen();
        CStrategyWinMgr& fresh = GetStrategyWinMgr();
        fresh.Init();
        // Open picks its windows by this flag, so it has to be set beforehand.
        fresh.m_DebateMode = debate;
        fresh.Open();
        const std::vector<Row> freshRows = {
            {"header", &fresh.m_HeaderWin, false},          {"system buttons", &fresh.m_SystemButtonWin, true},
            {"command bar", &fresh.m_MainCmdWin, false},    {"mission letters", &fresh.m_NinmujouWin, false},
            {"minimap", &fresh.m_MinimapWin, true},         {"event log", &fresh.m_JishouLogWin, false},
            {"guidance", &fresh.m_LineNaviWin, false},      {"key guide", &fresh.m_KeyGuideWin, true},
            {"army list", &fresh.m_GunzeiListWin, false},   {"army information", &fresh.m_GunzeiInfoWin, true},
        };
        for (const Row& row : freshRows) {
            // Outside the debate all ten rows expect a shown window. In it the header (false) must
            // be hidden and the minimap (true) shown, leaving four of the ten.
            EXPECT_EQ(row.window->IsVisible(), !debate || row.inDebate) << row.name << (debate ? " in the debate" : "");
        }
        EXPECT_EQ(fresh.m_CityCmdWin.debateFormOpen, debate);
        EXPECT_EQ(fresh.m_GunzeiCmdWin.debateFormOpen, debate);
        EXPECT_TRUE(fresh.IsVisible());
        fresh.Close();
        for (const Row& row : freshRows) EXPECT_FALSE(row.window->IsVisible()) << row.name << " after the close";
        EXPECT_FALSE(fresh.m_CityCmdWin.debateFormOpen);
        EXPECT_FALSE(fresh.m_GunzeiCmdWin.debateFormOpen);
        // TearDown clears the same screen again after the last pass, so Clear has to stand a
        // repeated call.
        fresh.Clear();
    }
}

TEST_F(MapScreenLifecycle, OpenResetsTheSharedState) {
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    screen.Init();
    // Every value set from here to the Open call differs from the one expected after it, so a
    // field that Open left alone would fail.
    screen.m_ScreenMode = 15;
    screen.m_ClickMode = screen.m_NextClickMode = 2;
    screen.m_InfoPending = screen.m_TargetPickActive = screen.m_CityFocusOn = true;
    screen.m_RightPressX = 5;
    screen.m_SubCmdMenuFlags = {1, 1};
    // The city focus is kept twice, in this global and in the screen's m_CityFocusOn, and Open has
    // to reset both.
    g_CityFocusOn = 1;
    screen.Open();
    EXPECT_EQ(screen.m_ScreenMode, 0);
    EXPECT_EQ(screen.m_ClickMode, 0);
    EXPECT_EQ(screen.m_NextClickMode, 0);
    EXPECT_FALSE(screen.m_InfoPending || screen.m_TargetPickActive || screen.m_CityFocusOn);
    EXPECT_TRUE(screen.m_OnMapInfoShown && screen.m_HudShownA && screen.m_HudShownB && screen.m_HudShownC);
    EXPECT_EQ(screen.m_RightPressX, -1);
    EXPECT_EQ(g_CityFocusOn, 0);
    EXPECT_EQ(screen.m_SubCmdMenuFlags, (std::array<std::uint8_t, 2>{0, 0}));
    EXPECT_EQ(screen.layer, 1);
}

}  // namespace
