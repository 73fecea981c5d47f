// The battle commanding scene without a window: the same new game played onto the map on the
// headless back end, the same march of the player's officer and his companion, and the same hand
// (tests/screens/battle/battle_command_script.h) given as the headless input's mouse and keyboard,
// one move a frame. Where the scene on SDL's offscreen driver reads the menu's rows, the arrows'
// orange and the balloon from its frames, the twin reads what the frames handed the device: the
// 2-D ranges drawn with the group menu open and with the balloon shown, against the frame before
// the order. The lines the steps leave, the battle record's orders among them, must be those the
// scene notes.
//
// The case runs the whole game once: a process of its own (as ctest runs it).
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <optional>

#include "app/app_main.h"
#include "app/frame_services.h"
#include "app/run_frame.h"
#include "app/static_init.h"
#include "data/environment.h"
#include "platform/backend.h"
#include "platform/headless/input_feed.h"
#include "platform/window.h"
#include "setup/start_menu.h"
#include "tests/screens/battle/battle_command_script.h"
#include "tests/screens/battle/new_game_start.h"
#include "tests/support/golden_file.h"
#include "tools/driver/flow_player.h"
#include "ui/prims/draw_context.h"
#include "ui/toolkit/input_state.h"

namespace zorel::test::battle_command_twin {
namespace {

constexpr int kTwinPassLimit = 20000;
// The left Ctrl in the keyboard's code set.
constexpr std::uint8_t kTwinControlKey = 29;
using Scene = CBattleCommandScene;

struct TwinHand {
    std::deque<SHandMove> moves;
    frame_services::FrameServices saved;
    bool installed = false;
    int passes = 0;
    // The 2-D ranges drawn in the frames the probes looked at.
    std::uint64_t menuRanges = 0;
    std::uint64_t beforeRanges = 0;
    std::uint64_t tacticRanges = 0;
};
TwinHand g_hand;
std::optional<Scene> g_scene;

void TwinGive(const SHandMove& move) {
    switch (move.kind) {
    case SHandMove::Kind::Frame: return;
    case SHandMove::Kind::Move:
        if (platform::Window* window = GetInputHostWindow()) {
            if (!window->IsActive()) platform::WindowFeed::Activated(*window, true);
            platform::WindowFeed::MouseMoved(*window, move.x, move.y);
        }
        return;
    case SHandMove::Kind::Button: platform::HeadlessInput::PushMouseButton(move.button, move.down); return;
    case SHandMove::Kind::Control: platform::HeadlessInput::PushKey(kTwinControlKey, move.down); return;
    }
}

// A move a frame, before the frame's window messages, as the windowed player gives them.
void TwinStepHand() {
    if (g_hand.saved.handleOneWindowMessage != nullptr) g_hand.saved.handleOneWindowMessage();
    if (g_hand.moves.empty()) return;
    TwinGive(g_hand.moves.front());
    g_hand.moves.pop_front();
}

void TwinInstallHand() {
    frame_services::FrameServices services = frame_services::GetFrameServices();
    g_hand.saved = services;
    services.handleOneWindowMessage = &TwinStepHand;
    frame_services::InstallFrameServices(services);
    g_hand.installed = true;
}

void TwinUninstallHand() {
    if (!g_hand.installed) return;
    frame_services::InstallFrameServices(g_hand.saved);
    g_hand.installed = false;
}

// The frames, then one more whose 2-D ranges are counted.
std::uint64_t g_lastRanges = 0;
bool TwinSettle(int frames) {
    for (int i = 0; i < frames; ++i)
        if (RunFrame() != 0) return false;
    if (g_Prim2DContext != nullptr) g_Prim2DContext->ResetStatistics();
    if (RunFrame() != 0) return false;
    g_lastRanges = g_Prim2DContext != nullptr ? g_Prim2DContext->DrawnRanges() : 0;
    return true;
}

void TwinAfterPass() {
    if (++g_hand.passes > kTwinPassLimit) return g_scene->run.Fail("the scene did not come to its end");
    g_scene->AfterPass();
}
void TwinOnHour(int hour) { g_scene->OnHour(hour); }

class BattleCommandTwinTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_hand = TwinHand{};
        SBattleHandPort port;
        port.queue = [](const SHandMove& move) { g_hand.moves.push_back(move); };
        port.idle = [] { return g_hand.moves.empty(); };
        port.settle = &TwinSettle;
        Scene::SProbes probes;
        probes.groupMenu = [] { g_hand.menuRanges = g_lastRanges; };
        probes.beforeOrder = [] { g_hand.beforeRanges = g_lastRanges; };
        probes.tactic = [] { g_hand.tacticRanges = g_lastRanges; };
        g_scene.emplace(std::move(port), std::move(probes));
        NewGameStartOptions options;
        options.home = "battle_command_twin_home";
        options.afterPass = &TwinAfterPass;
        options.onHour = &TwinOnHour;
        ASSERT_TRUE(start_.Begin(options));
        ASSERT_TRUE(platform::StartUp());
        started_ = true;
        platform::HeadlessInput::Reset();
    }
    void TearDown() override {
        TwinUninstallHand();
        StopSetupPlayer();
        start_.End();
        if (started_) platform::ShutDown();
        g_scene.reset();
    }
    NewGameStart start_;
    bool started_ = false;
};

TEST_F(BattleCommandTwinTest, TheScenesHandLeavesWhatTheSceneSeesAndTheOrdersInTheRecord) {
    {
        CStaticObjectsScope staticObjects;
        GetEnvironment().Screen().filmMode = 0;
        StartSetupPlayer(kStartChoiceNewGame);
        TwinInstallHand();
        (void)AppMain();
        TwinUninstallHand();
        StopSetupPlayer();
    }
    const Scene& scene = *g_scene;
    ASSERT_NE(scene.run.phase, CBattleFromMap::Phase::ToMap) << "the new game never reached the map";
    ASSERT_TRUE(scene.run.failure.empty()) << scene.run.failure;
    EXPECT_EQ(scene.unitsOrdered, 2) << "both units hold the move in the battle record:" << scene.orders;
    // The open group menu and the balloon draw ranges of their own over the plain battle frame.
    EXPECT_GT(g_hand.menuRanges, g_hand.beforeRanges) << "the group menu drew nothing of its own";
    EXPECT_GT(g_hand.tacticRanges, g_hand.beforeRanges) << "the command list and its balloon drew nothing of their own";
    ExpectMatchesGolden(scene.seen, kBattleCommandStepsGolden);
}

}  // namespace
}  // namespace zorel::test::battle_command_twin
