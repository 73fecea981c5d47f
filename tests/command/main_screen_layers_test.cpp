/*
 * Checks how the main screen's window layers are hidden and shown, and what goes along with that:
 * holding a running battle, the stack of still backgrounds and the fade-out. Hides and shows are
 * counted per layer, so a layer is visible again only when its counter is back at 0. A battle
 * keeps its own hold counter and flag, which the same calls change while it is in the run state.
 * This state is global, so the fixture cleans it before and after each test.
 */
#include "command/main_screen_layers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_main.h"
#include "app/call_log.h"
#include "app/field_operate.h"
#include "app/frame_services.h"
#include "battle/war_mode.h"
#include "tests/support/still_watch.h"
#include "ui/system/still_bg_win_mgr.h"
#include "ui/system/fade_filter.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kMainLayers[] = {7, 8, 3, 2, 1};

class MainScreenLayersTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clean();
        zorel::test::BeginStillWatchCase();
    }
    void TearDown() override {
        zorel::test::EndStillWatchCase();
        Clean();
    }
    static void Clean() {
        GetWindowLayers().Init();
        ResetWarModeState();
        frame_services::ResetFrameServices();
        StrategyLoopMode = kLoopPaused;
        StopCallLog();
    }
    // The run state matters: a hide leaves a battle that is still in its start state alone.
    static CWarMode& StartBattle() {
        CreateWarMode();
        GetWarMode()->state = kWarStateRun;
        return *GetWarMode();
    }
};

TEST_F(MainScreenLayersTest, NestedHidesNeedAsManyShows) {
    ShowMainScreenLayers(false, false);
    ShowMainScreenLayers(false, false);
    ShowMainScreenLayers(true, false);
    // Two hides less one show leave 1, so the layers are still hidden.
    for (int layer : kMainLayers) EXPECT_EQ(GetWindowLayers().DisableCounter(layer), 1) << "layer " << layer;
    EXPECT_EQ(GetWindowLayers().DisableCounter(4), 0) << "a layer of its own stays untouched";
    ShowMainScreenLayers(true, false);
    for (int layer : kMainLayers) EXPECT_EQ(GetWindowLayers().DisableCounter(layer), 0) << "layer " << layer;
}

TEST_F(MainScreenLayersTest, AHideDuringABattleHoldsItsInterfaceUntilTheShow) {
    CWarMode& battle = StartBattle();
    // The balloons belong to the battle's root, so it must exist before they can be opened and
    // then closed by the hide.
    SetWarFieldPresent(true);
    CWarField& root = *GetWarField();
    root.jinBalloon.target = 2;
    root.jinBalloon.Open();
    root.butaiBalloon.target = 1;
    root.butaiBalloon.Open();
    ShowMainScreenLayers(false, false);
    EXPECT_EQ(battle.holdCounter, 1);
    EXPECT_EQ(battle.holdFlag, 1);
    EXPECT_FALSE(root.jinBalloon.IsOpen()) << "the battle's balloons close";
    EXPECT_EQ(root.jinBalloon.target, -1);
    EXPECT_FALSE(root.butaiBalloon.IsOpen());
    EXPECT_EQ(root.butaiBalloon.target, -1);

    // The show takes one off the counter, from 2 to 1, but drops the flag at once, without waiting
    // for 0.
    battle.holdCounter = 2;  // the battle screen's own hide on top
    ShowMainScreenLayers(true, false);
    EXPECT_EQ(battle.holdFlag, 0);
    EXPECT_EQ(battle.holdCounter, 1);

    battle.holdCounter = 0;
    battle.holdFlag = 1;
    ShowMainScreenLayers(true, false);
    EXPECT_EQ(battle.holdCounter, 0) << "a show without a hide never goes below 0";
    EXPECT_EQ(battle.holdFlag, 0);
}

TEST_F(MainScreenLayersTest, NoRunningBattleAndNoRootLeaveTheBattleAlone) {
    CreateWarMode();
    GetWarMode()->state = kWarStateStart;
    ShowMainScreenLayers(false, false);
    EXPECT_EQ(GetWarMode()->holdCounter, 0);
    EXPECT_EQ(GetWarMode()->holdFlag, 0);

    GetWarMode()->state = kWarStateRun;
    // The battle is running now, so it is held and counted, but with no root there is nothing to
    // close and no call is logged.
    StartCallLog();
    ShowMainScreenLayers(false, false);
    EXPECT_EQ(GetWarMode()->holdCounter, 1);
    EXPECT_TRUE(TakeCallLog().empty()) << "no battle root: no windows to close";
}

TEST_F(MainScreenLayersTest, StillBackgroundPushesUpTo32AndPopsOtherwise) {
    // Static, because the hooks are plain function pointers and their lambdas cannot capture a
    // local. It outlives the test, hence the clear.
    static std::vector<int> hooked;
    hooked.clear();
    const std::vector<SStillBgEntry>& stack = GetStillBgWinMgr()->stack;
    SwitchStillBackground(5, nullptr);
    // The hook receives the id on a push and on a pop alike, which is why 32 and -1 are both
    // recorded at the end.
    SwitchStillBackground(32, [](int id) { hooked.push_back(id); });
    ASSERT_EQ(stack.size(), 2u);
    EXPECT_EQ(stack.back().id, 32);
    SwitchStillBackground(33, nullptr);
    ASSERT_EQ(stack.size(), 1u) << "33 pops";
    EXPECT_EQ(stack.back().id, 5);
    SwitchStillBackground(-1, [](int id) { hooked.push_back(id); });
    EXPECT_TRUE(stack.empty()) << "so does -1";
    SwitchStillBackground(0, nullptr);
    ASSERT_EQ(stack.size(), 1u);
    EXPECT_EQ(stack.back().id, 0);
    EXPECT_EQ(hooked, (std::vector<int>{32, -1}));
}

TEST_F(MainScreenLayersTest, TheHideHookHidesTheLayers) {
    // The layer callbacks have the shape of a hook, so they can be passed to the switch directly;
    // the id they receive makes no difference to the counters here.
    SwitchStillBackground(5, &HideMainScreenLayersCallback);
    for (int layer : kMainLayers) EXPECT_EQ(GetWindowLayers().DisableCounter(layer), 1);
    ShowMainScreenLayersCallback(0);
    for (int layer : kMainLayers) EXPECT_EQ(GetWindowLayers().DisableCounter(layer), 0);
}

TEST_F(MainScreenLayersTest, FadesAreSkippedWhileQuittingOrLeaving) {
    // A fade-out that really started would turn the direction round, so finding it unchanged
    // proves the early return.
    GetCurrentFade().direction = CFade::kFadeIn;
    RequestQuit();
    FadeOutMainScreen();
    EXPECT_EQ(GetCurrentFade().direction, CFade::kFadeIn) << "quitting: returns at once";
    // Takes back the quit request, so that the loop mode alone must stop the second fade.
    frame_services::ResetFrameServices();
    StrategyLoopMode = kLoopLeave;
    FadeOutMainScreen();
    EXPECT_EQ(GetCurrentFade().direction, CFade::kFadeIn) << "leaving the loop: returns at once";
}

}  // namespace
