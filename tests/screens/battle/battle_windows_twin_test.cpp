// The battle screen's fixed-window scene without a window: the same new game played onto the map
// through its title and start menu on the headless back end, the same march onto the battle and
// the same clicks (tests/screens/battle/battle_windows_script.h), given as the headless input's
// mouse. Where the scene on SDL's offscreen driver reads the pixels inside each window's box,
// the twin reads what the frame handed the device: the 2-D ranges drawn in a frame with the fixed
// windows and in one with them closed. The lines the clicks leave must be those the scene notes.
//
// The case runs the whole game once: a process of its own (as ctest runs it).
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "app/app_main.h"
#include "app/run_frame.h"
#include "app/static_init.h"
#include "battle/screen/battle_sys_buttons.h"
#include "battle/war_field.h"
#include "data/environment.h"
#include "platform/backend.h"
#include "platform/headless/input_feed.h"
#include "platform/window.h"
#include "setup/start_menu.h"
#include "tests/screens/battle/battle_windows_script.h"
#include "tests/screens/battle/new_game_start.h"
#include "tests/support/golden_file.h"
#include "tools/driver/flow_player.h"
#include "ui/prims/draw_context.h"
#include "ui/toolkit/input_state.h"

namespace zorel::test::battle_windows_twin {
namespace {

constexpr int kTwinPassLimit = 20000;
constexpr int kTwinSettleFrames = 4;

struct TwinScene {
    CBattleFromMap run;
    SBattleWindowsScript script;
    // The headless mouse's moves, one a pass.
    std::deque<std::function<void()>> hand;
    int passes = 0;
    bool looked = false;
    std::uint64_t withWindows = 0;
    std::uint64_t withoutWindows = 0;
};
TwinScene g_twin;

// The 2-D ranges one frame draws.
bool TwinRangesOfAFrame(std::uint64_t* ranges) {
    if (g_Prim2DContext == nullptr) return false;
    g_Prim2DContext->ResetStatistics();
    if (RunFrame() != 0) return false;
    *ranges = g_Prim2DContext->DrawnRanges();
    return true;
}

// The frame with the windows and the frame after they closed, and the windows back.
void TwinLookAtTheWindows() {
    CWarField* root = GetWarField();
    if (root == nullptr) return;
    CBattleSystemButtonWin* buttons = FindBattleSystemButtons();
    if (!TwinRangesOfAFrame(&g_twin.withWindows)) return;
    root->CloseBattleWindows();
    if (buttons != nullptr) buttons->Close();
    bool running = true;
    for (int i = 0; i < kTwinSettleFrames && running; ++i) running = RunFrame() == 0;
    if (running) (void)TwinRangesOfAFrame(&g_twin.withoutWindows);
    root->OpenBattleWindows();
    if (buttons != nullptr) buttons->Open();
}

// A left click at (x, y) as the headless input gives it: the move, then the press and the
// release a pass apart.
void TwinClickAt(int x, int y) {
    g_twin.hand.emplace_back([x, y] {
        if (platform::Window* window = GetInputHostWindow()) {
            if (!window->IsActive()) platform::WindowFeed::Activated(*window, true);
            platform::WindowFeed::MouseMoved(*window, x, y);
        }
    });
    g_twin.hand.emplace_back([] { platform::HeadlessInput::PushMouseButton(0, true); });
    g_twin.hand.emplace_back([] { platform::HeadlessInput::PushMouseButton(0, false); });
}

void TwinAfterPass() {
    if (++g_twin.passes > kTwinPassLimit) return g_twin.run.Fail("the scene did not come to its end");
    if (!g_twin.hand.empty()) {
        g_twin.hand.front()();
        g_twin.hand.pop_front();
    }
    if (!g_twin.run.AfterPass() || g_twin.run.battlePasses < SBattleWindowsScript::kWarmUpPasses) return;
    if (!g_twin.looked) {
        g_twin.looked = true;
        TwinLookAtTheWindows();
        g_twin.script.NoteWindows();
        return;
    }
    if (g_twin.script.Pass(&TwinClickAt)) g_twin.run.End();
}

void TwinOnHour(int hour) { g_twin.run.OnHour(hour); }

class BattleWindowsTwinTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_twin = TwinScene{};
        NewGameStartOptions options;
        options.home = "battle_windows_twin_home";
        options.afterPass = &TwinAfterPass;
        options.onHour = &TwinOnHour;
        ASSERT_TRUE(start_.Begin(options));
        ASSERT_TRUE(platform::StartUp());
        started_ = true;
        platform::HeadlessInput::Reset();
    }
    void TearDown() override {
        StopSetupPlayer();
        start_.End();
        if (started_) platform::ShutDown();
    }
    NewGameStart start_;
    bool started_ = false;
};

TEST_F(BattleWindowsTwinTest, TheScenesClicksLeaveWhatTheSceneSees) {
    {
        CStaticObjectsScope staticObjects;
        // No opening film: the title comes first, and the player answers it and the start menu.
        GetEnvironment().Screen().filmMode = 0;
        StartSetupPlayer(kStartChoiceNewGame);
        (void)AppMain();
        StopSetupPlayer();
    }
    ASSERT_NE(g_twin.run.phase, CBattleFromMap::Phase::ToMap) << "the new game never reached the map";
    ASSERT_TRUE(g_twin.run.failure.empty()) << g_twin.run.failure;
    ASSERT_TRUE(g_twin.looked);
    EXPECT_GT(g_twin.withWindows, g_twin.withoutWindows) << "the fixed windows drew nothing of their own";
    EXPECT_TRUE(g_twin.script.Finished()) << "the clicks stopped at step " << g_twin.script.step;
    ExpectMatchesGolden(g_twin.script.seen, kBattleWindowsClicksGolden);
}

}  // namespace
}  // namespace zorel::test::battle_windows_twin
