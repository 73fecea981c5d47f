// The player's hand of the battle scenes' headless twins: the scripts' window-system moves given
// as the headless back end's mouse and keyboard, one a frame before the frame's window messages
// (as the windowed scenes' player gives them), and the frames a probe looks at with the 2-D
// ranges the last of them drew. One hand at a time, installed into the frame services for the
// length of a game run; and the run of a new game on the headless back end that the twins share.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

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
#include "tools/driver/flow_player.h"
#include "ui/prims/draw_context.h"
#include "ui/toolkit/input_state.h"

namespace zorel::test {

class CHeadlessHand {
public:
    // The left Ctrl in the keyboard's code set, and a wheel notch as the window system counts it.
    static constexpr std::uint8_t kControlKey = 29;
    static constexpr int kWheelStep = 120;

    static CHeadlessHand& Get() {
        static CHeadlessHand hand;
        return hand;
    }

    void Install() {
        frame_services::FrameServices services = frame_services::GetFrameServices();
        saved_ = services;
        services.handleOneWindowMessage = &Step;
        frame_services::InstallFrameServices(services);
        installed_ = true;
    }
    void Uninstall() {
        if (installed_) frame_services::InstallFrameServices(saved_);
        installed_ = false;
        moves_.clear();
        lastRanges = 0;
        everyFrame = nullptr;
    }

    [[nodiscard]] SBattleHandPort Port() {
        SBattleHandPort port;
        port.queue = [this](const SHandMove& move) { moves_.push_back(move); };
        port.idle = [this] { return moves_.empty(); };
        port.settle = [this](int frames) { return Settle(frames); };
        return port;
    }

    // The frames, then one more whose 2-D ranges are counted into lastRanges.
    bool Settle(int frames) {
        for (int i = 0; i < frames; ++i)
            if (RunFrame() != 0) return false;
        if (g_Prim2DContext != nullptr) g_Prim2DContext->ResetStatistics();
        if (RunFrame() != 0) return false;
        lastRanges = g_Prim2DContext != nullptr ? g_Prim2DContext->DrawnRanges() : 0;
        return true;
    }

    std::uint64_t lastRanges = 0;
    // Runs every frame before the hand's move, the presentations' own loops included.
    std::function<void()> everyFrame;

private:
    static void Give(const SHandMove& move) {
        switch (move.kind) {
        case SHandMove::Kind::Frame: return;
        case SHandMove::Kind::Move:
            if (platform::Window* window = GetInputHostWindow()) {
                if (!window->IsActive()) platform::WindowFeed::Activated(*window, true);
                platform::WindowFeed::MouseMoved(*window, move.x, move.y);
            }
            return;
        case SHandMove::Kind::Button: platform::HeadlessInput::PushMouseButton(move.button, move.down); return;
        case SHandMove::Kind::Control: platform::HeadlessInput::PushKey(kControlKey, move.down); return;
        case SHandMove::Kind::Wheel: platform::HeadlessInput::PushMouseWheel(move.x * kWheelStep); return;
        }
    }
    static void Step() {
        CHeadlessHand& hand = Get();
        if (hand.saved_.handleOneWindowMessage != nullptr) hand.saved_.handleOneWindowMessage();
        if (hand.everyFrame) hand.everyFrame();
        if (hand.moves_.empty()) return;
        Give(hand.moves_.front());
        hand.moves_.pop_front();
    }

    std::deque<SHandMove> moves_;
    frame_services::FrameServices saved_;
    bool installed_ = false;
};

// A game on the headless back end, played from its title (no opening film) until it quits: the
// setup player answers the title and the start menu, the hand gives the script's moves.
class CHeadlessGameRun {
public:
    // False when the start or the platform fails.
    [[nodiscard]] bool Start(const NewGameStartOptions& options) {
        if (!start_.Begin(options) || !platform::StartUp()) return false;
        started_ = true;
        platform::HeadlessInput::Reset();
        return true;
    }
    void Stop() {
        CHeadlessHand::Get().Uninstall();
        StopSetupPlayer();
        start_.End();
        if (started_) platform::ShutDown();
        started_ = false;
    }
    // The hand runs `everyFrame` each frame, when given; the setup player picks the start menu's
    // choice (a new game unless told otherwise).
    static void Play(std::function<void()> everyFrame = nullptr, int startChoice = kStartChoiceNewGame) {
        CStaticObjectsScope staticObjects;
        GetEnvironment().Screen().filmMode = 0;
        StartSetupPlayer(startChoice);
        CHeadlessHand& hand = CHeadlessHand::Get();
        hand.Install();
        hand.everyFrame = std::move(everyFrame);
        (void)AppMain();
        // The game's quit ends this run only: left standing, it would cut the next run's reads
        // short as the file layer stops for a quit.
        frame_services::ClearQuitRequest();
        hand.Uninstall();
        StopSetupPlayer();
    }

private:
    NewGameStart start_;
    bool started_ = false;
};

}  // namespace zorel::test
