// Quick clicks on the headless back ends: a press and its release that reach the window between
// two frames (a tap shorter than a frame) are one click, at the title, in the start menu and on
// a button of the map screen, as a click held over several frames is.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "app/app_main.h"
#include "app/background_jobs.h"
#include "app/field_operate.h"
#include "app/frame_services.h"
#include "data/environment.h"
#include "platform/headless/input_feed.h"
#include "platform/input.h"
#include "platform/window.h"
#include "screens/strategy_screen.h"
#include "screens/system_button_win.h"
#include "setup/setup_frame.h"
#include "setup/start_menu.h"
#include "tests/app/headless_input_window.h"
#include "tests/app/play_fixture.h"
#include "tests/ui/bare_stations.h"
#include "ui/system/game_end_confirm.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace {

constexpr int kFrameLimit = 20000;
constexpr int kHoverWait = 600;

// The hand: it moves onto a point, waits there until the control under it lights up, and then
// presses and releases the left button inside one frame. Input fed now is read by the next frame.
struct Hand {
    platform::Window* window = nullptr;
    const CCmnControl* target = nullptr;
    int x = 0;
    int y = 0;
    int phase = -1;  // -1 idle
    int waited = 0;

    [[nodiscard]] bool Busy() const { return phase >= 0; }
    void TapAt(int px, int py, const CCmnControl* over = nullptr) {
        x = px;
        y = py;
        target = over;
        phase = 0;
        waited = 0;
    }
    void TapOn(const CCmnControl& control) {
        const SViewRect r = control.GetAbsoluteRect();
        TapAt(r.x + r.width / 2, r.y + r.height / 2, &control);
    }
    void Step() {
        if (phase == 0) platform::WindowFeed::MouseMoved(*window, x, y);
        if (phase == 2 && target != nullptr && GetWindowLayers().hovered != target) {
            if (++waited > kHoverWait) phase = -1;
            return;
        }
        if (phase == 2) {
            platform::HeadlessInput::PushMouseButton(0, true);
            platform::HeadlessInput::PushMouseButton(0, false);
        }
        phase = phase >= 6 ? -1 : phase + 1;
    }
};

struct Player {
    Hand hand;
    int frames = 0;
    std::function<void()> script;
};
Player g_player;

void StepPlayer() {
    // Unpaced frames under the test clock: a job on the worker gets the time a paced frame would.
    if (CountBackgroundJobs() > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return;
    }
    if (++g_player.frames > kFrameLimit) {
        RequestQuit();
        return;
    }
    if (g_player.hand.Busy()) {
        g_player.hand.Step();
        return;
    }
    if (g_player.script) g_player.script();
}

template <class T>
T* FindShown() {
    const CWindowLayerSet& layers = GetWindowLayers();
    for (int layer = 0; layer < kWindowLayerCount; ++layer) {
        for (CCmnControl* control : layers.Layer(layer)) {
            if (auto* found = dynamic_cast<T*>(control); found != nullptr && found->IsVisible()) return found;
        }
    }
    return nullptr;
}

CStartMenuButton* MenuButton(int choice) {
    const CWindowLayerSet& layers = GetWindowLayers();
    for (int layer = 0; layer < kWindowLayerCount; ++layer) {
        for (CCmnControl* control : layers.Layer(layer)) {
            auto* button = dynamic_cast<CStartMenuButton*>(control);
            if (button != nullptr && button->id == kStartMenuFirstId + choice) return button;
        }
    }
    return nullptr;
}

// The menu takes clicks once its last button has slid in and no box stands over it.
bool MenuSettled() {
    const CStartMenuButton* last = MenuButton(kStartMenuButtons - 1);
    return last != nullptr && last->alpha == 255 && last->x == 128 && FindShown<CGameEndConfirm>() == nullptr;
}

class QuickClickFlowTest : public PlayFixture {
protected:
    void SetUp() override {
        SetUpPlay(true);
        ASSERT_TRUE(window_.Open("quick click"));
        g_player = Player{};
        g_player.hand.window = window_.Get();
        frame_services::FrameServices services = frame_services::GetFrameServices();
        services.updateSound = &StepPlayer;
        frame_services::InstallFrameServices(services);
    }
    void TearDown() override {
        g_player = Player{};
        TitlePending = false;
        SetCloseAllowed(true);  // a quit answered yes leaves the game unclosable on its way out
        window_.Close();
        PlayFixture::TearDown();
    }

private:
    HeadlessInputWindow window_;
    ScopedBareStations stations_;  // the buttons take their sizes from their sprites
};

// The title and the start menu's "quit", each a tap inside one frame, and the box's question
// answered with a tap on "yes" or on the Y key inside one frame.
enum class Answer { kClickYes, kKeyY };

class QuickTapAnswerTest : public QuickClickFlowTest, public ::testing::WithParamInterface<Answer> {};

TEST_P(QuickTapAnswerTest, TapsPassTheTitleAndQuitFromTheStartMenu) {
    GetEnvironment().playConfig[kFirstStartByte] = 1;  // not a first start: no notice
    enum { kTitle, kQuit, kYes, kDone } step = kTitle;
    g_player.script = [&] {
        switch (step) {
            case kTitle: {
                const CTitleControl* title = FindShown<CTitleControl>();
                if (title == nullptr || title->titleState != 4) return;
                g_player.hand.TapAt(640, 360);
                step = kQuit;
                return;
            }
            case kQuit:
                if (!MenuSettled()) return;
                g_player.hand.TapOn(*MenuButton(kStartChoiceQuit));
                step = kYes;
                return;
            case kYes: {
                CGameEndConfirm* box = FindShown<CGameEndConfirm>();
                if (box == nullptr || !box->IsActive() || !box->yesButton.IsVisible()) return;
                if (GetParam() == Answer::kClickYes) {
                    g_player.hand.TapOn(box->yesButton);
                } else {
                    platform::HeadlessInput::TapKey(platform::kKeyY);
                }
                step = kDone;
                return;
            }
            default: return;
        }
    };
    TitlePending = true;
    TitleCoverBlack = true;
    CSetupFlow flow;
    flow.Run();
    EXPECT_EQ(step, kDone) << "the script stopped after " << g_player.frames << " frames";
    EXPECT_LT(g_player.frames, kFrameLimit) << "the answer was lost: the box waited until the test gave up";
    EXPECT_EQ(flow.NextFlow(), kFlowQuit);
}

INSTANTIATE_TEST_SUITE_P(Answers, QuickTapAnswerTest, ::testing::Values(Answer::kClickYes, Answer::kKeyY),
                         [](const ::testing::TestParamInfo<Answer>& info) {
                             return std::string(info.param == Answer::kClickYes ? "ClickOnYes" : "KeyY");
                         });

// On the map, a tap on the system buttons' town switch turns the towns off.
TEST_F(QuickClickFlowTest, ATapOnAMapScreenButtonSwitchesIt) {
    enum { kWaitForTheMap, kTap, kLook, kDone } step = kWaitForTheMap;
    int mapFrames = 0;
    int townsBefore = -1;
    int townsAfter = -1;
    g_player.script = [&] {
        CStrategyWinMgr& screen = GetStrategyWinMgr();
        CSystemButtonWinBase& buttons = screen.m_SystemButtonWin;
        switch (step) {
            case kWaitForTheMap:
                if (StrategyLoopMode == kLoopRun && screen.IsVisible() && ++mapFrames > 20) step = kTap;
                return;
            case kTap: {
                // The map's own buttons do not light up as the menus' do: the hand taps once the
                // pointer has rested on the button for two frames.
                const SViewRect r = buttons.Button(272).GetAbsoluteRect();
                townsBefore = buttons.townSwitch;
                g_player.hand.TapAt(r.x + r.width / 2, r.y + r.height / 2);
                step = kLook;
                return;
            }
            case kLook:
                townsAfter = buttons.townSwitch;
                step = kDone;
                RequestQuit();
                return;
            default: return;
        }
    };
    ScriptStartMenu({kStartChoiceNewGame});
    GetStrategyLoopSettings().runClockAtSpeed = 2;
    GetStrategyLoopSettings().quitAtDay = 60;  // a stop for a script that goes wrong
    EXPECT_EQ(RunGameFlows(), 0);
    ASSERT_EQ(step, kDone) << "the script stopped after " << g_player.frames << " frames";
    EXPECT_EQ(townsBefore, 1);
    EXPECT_EQ(townsAfter, 0) << "the tap on the town switch was lost";
}

}  // namespace
}  // namespace zorel::test
