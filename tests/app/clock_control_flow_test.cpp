// The demo game on the headless back ends with the clock running at speed 2: clicks fed through
// the headless input reach the map screen's clock control, stop and restart the clock and change
// its speed.
#include <gtest/gtest.h>

#include <memory>

#include "app/app_main.h"
#include "app/field_operate.h"
#include "app/frame_services.h"
#include "app/screen_settings.h"
#include "data/game.h"
#include "platform/headless/input_feed.h"
#include "platform/headless/window_headless.h"
#include "platform/input.h"
#include "platform/window.h"
#include "screens/strategy_screen.h"
#include "tests/app/headless_input_window.h"
#include "tests/app/play_fixture.h"
#include "tests/ui/bare_stations.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace {

// The steps of the script, run once per frame from the frame's sound step.
enum class Step { kWaitForTheMap, kStop, kStopped, kRestart, kRunning, kSlower, kFaster, kDone };

struct Script {
    platform::Window* window = nullptr;
    Step step = Step::kWaitForTheMap;
    int frame = 0;       // frames within the step
    int runFrames = 0;   // frames of the running clock seen before the first click
    bool clicked = false;
    int hour = -1;
    int tick = -1;
    int day = -1;
    int pausedFrames = 0;
    bool clockMovedWhileStopped = false;
    bool restarted = false;
    int speedAfterSlower = -1;
    int speedAfterFaster = -1;
};
Script g_script;

// A click on the control, three frames apart: over it, down, up (input fed now is read by the
// next frame, and the loop's dispatch follows that frame).
bool Click(const CCmnControl& control) {
    const SViewRect r = control.GetAbsoluteRect();
    const int f = g_script.frame++;
    if (f == 0) platform::WindowFeed::MouseMoved(*g_script.window, r.x + r.width / 2, r.y + r.height / 2);
    if (f == 3) platform::HeadlessInput::PushMouseButton(0, true);
    if (f == 6) platform::HeadlessInput::PushMouseButton(0, false);
    if (f < 12) return false;
    g_script.frame = 0;
    return true;
}

void RunScriptStep() {
    Script& s = g_script;
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    CTimeControl& clock = screen.m_HeaderWin.timeControl;
    const GameStateBlock& state = GetGameData().state;
    switch (s.step) {
        case Step::kWaitForTheMap:
            if (StrategyLoopMode == kLoopRun && screen.IsVisible() && ++s.runFrames > 20) s.step = Step::kStop;
            break;
        case Step::kStop:
            if (!Click(clock.button)) break;
            s.hour = state.hour;
            s.tick = state.tick;
            s.day = state.dayCount;
            s.step = Step::kStopped;
            break;
        case Step::kStopped:
            if (state.hour != s.hour || state.tick != s.tick || state.dayCount != s.day ||
                StrategyLoopMode != kLoopPaused) {
                s.clockMovedWhileStopped = true;
            }
            if (++s.pausedFrames >= 300) s.step = Step::kRestart;
            break;
        case Step::kRestart:
            if (Click(clock.button)) s.step = Step::kRunning;
            break;
        case Step::kRunning:
            if (state.hour != s.hour || state.tick != s.tick || state.dayCount != s.day) {
                s.restarted = StrategyLoopMode == kLoopRun;
                s.step = Step::kSlower;
            }
            break;
        case Step::kSlower:
            if (!Click(clock.speedButtons[0])) break;
            s.speedAfterSlower = state.speed;
            s.step = Step::kFaster;
            break;
        case Step::kFaster:
            if (!Click(clock.speedButtons[1])) break;
            s.speedAfterFaster = state.speed;
            s.step = Step::kDone;
            RequestQuit();
            break;
        case Step::kDone:
            break;
    }
}

class ClockControlFlowTest : public PlayFixture {
protected:
    void SetUp() override {
        SetUpPlay(true);
        ASSERT_TRUE(window_.Open("clock"));
        g_script = Script{};
        g_script.window = window_.Get();
        frame_services::FrameServices services = frame_services::GetFrameServices();
        services.updateSound = &RunScriptStep;
        frame_services::InstallFrameServices(services);
    }
    void TearDown() override {
        window_.Close();
        PlayFixture::TearDown();
    }

private:
    HeadlessInputWindow window_;
    ScopedBareStations stations_;  // the buttons take their sizes from their sprites
};

TEST_F(ClockControlFlowTest, ClicksOnTheClockStopAndRestartItAndChangeItsSpeed) {
    ScriptStartMenu({kStartChoiceNewGame});
    GetStrategyLoopSettings().runClockAtSpeed = 2;
    GetStrategyLoopSettings().quitAtDay = 60;  // a stop for a script that goes wrong
    EXPECT_EQ(RunGameFlows(), 0);
    const Script& s = g_script;
    ASSERT_EQ(s.step, Step::kDone) << "stopped at step " << static_cast<int>(s.step);
    EXPECT_EQ(s.pausedFrames, 300);
    EXPECT_FALSE(s.clockMovedWhileStopped);
    EXPECT_TRUE(s.restarted);
    EXPECT_EQ(s.speedAfterSlower, 1);
    EXPECT_EQ(s.speedAfterFaster, 2);
}

// The game pauses the clock by itself (as a letter for the player does) once the map runs; the
// script counts the paused frames until the clock runs again, or gives up after 120.
struct SelfPause {
    int runFrames = 0;
    bool paused = false;
    int pausedFrames = 0;
    bool ranAgain = false;
    int speedAfter = -1;
};
SelfPause g_selfPause;

void RunSelfPauseStep() {
    SelfPause& s = g_selfPause;
    if (!s.paused) {
        if (StrategyLoopMode == kLoopRun && GetStrategyWinMgr().IsVisible() && ++s.runFrames > 20) {
            StrategyLoopMode = kLoopPaused;
            s.paused = true;
        }
        return;
    }
    if (StrategyLoopMode == kLoopRun) {
        s.ranAgain = true;
        s.speedAfter = GetGameData().state.speed;
        RequestQuit();
    } else if (++s.pausedFrames >= 120) {
        RequestQuit();
    }
}

// Plays a new game with the step in place of the fixture's frame step, the clock running at speed
// 1 and the loop told whether to run a clock the game paused again.
void PlayWithStep(void (*step)(), bool resume) {
    frame_services::FrameServices services = frame_services::GetFrameServices();
    services.updateSound = step;
    frame_services::InstallFrameServices(services);
    ScriptStartMenu({kStartChoiceNewGame});
    StrategyLoopSettings& loop = GetStrategyLoopSettings();
    loop.runClockAtSpeed = 1;
    loop.quitAtDay = 60;  // a stop for a script that goes wrong
    loop.resumePausedClock = resume;
    EXPECT_EQ(RunGameFlows(), 0);
}

// Plays to the self-pause and on.
void PlaySelfPause(bool resume) {
    g_selfPause = SelfPause{};
    PlayWithStep(&RunSelfPauseStep, resume);
}

TEST_F(ClockControlFlowTest, AClockTheGamePausedRunsOnAtTheLoopsSpeedWhenTheLoopIsToldTo) {
    PlaySelfPause(true);
    ASSERT_TRUE(g_selfPause.paused);
    EXPECT_TRUE(g_selfPause.ranAgain);
    EXPECT_LE(g_selfPause.pausedFrames, 2);
    EXPECT_EQ(g_selfPause.speedAfter, 1);
}

TEST_F(ClockControlFlowTest, AClockTheGamePausedStaysPausedForThePlayerByDefault) {
    PlaySelfPause(false);
    ASSERT_TRUE(g_selfPause.paused);
    EXPECT_FALSE(g_selfPause.ranAgain);
    EXPECT_EQ(g_selfPause.pausedFrames, 120);
}

// The game pauses itself as a letter for the player does; the clock then shows it stopped, and one
// click on it runs the game again.
struct OneClick {
    int runFrames = 0;
    bool paused = false;
    int waited = 0;
    bool lookStopped = false;
    bool clicked = false;
    int afterClick = 0;
    bool ranAgain = false;
};
OneClick g_oneClick;

void RunOneClickStep() {
    OneClick& s = g_oneClick;
    const CTimeControl& clock = GetStrategyWinMgr().m_HeaderWin.timeControl;
    if (!s.paused) {
        if (StrategyLoopMode == kLoopRun && GetStrategyWinMgr().IsVisible() && ++s.runFrames > 20) {
            StrategyLoopMode = kLoopPaused;
            s.paused = true;
        }
        return;
    }
    if (s.waited < 10) {
        if (++s.waited == 10) s.lookStopped = GetStrategyWinMgr().m_HeaderWin.IsClockPaused();
        return;
    }
    if (!s.clicked) {
        s.clicked = Click(clock.button);
        return;
    }
    if (StrategyLoopMode == kLoopRun) {
        s.ranAgain = true;
        RequestQuit();
    } else if (++s.afterClick >= 60) {
        RequestQuit();
    }
}

TEST_F(ClockControlFlowTest, AClockTheGamePausedShowsItStoppedAndOneClickRunsItAgain) {
    g_oneClick = OneClick{};
    PlayWithStep(&RunOneClickStep, false);
    ASSERT_TRUE(g_oneClick.paused);
    EXPECT_TRUE(g_oneClick.lookStopped) << "the clock shows a paused game running";
    ASSERT_TRUE(g_oneClick.clicked);
    EXPECT_TRUE(g_oneClick.ranAgain) << "one click did not run the game again";
}

}  // namespace
}  // namespace zorel::test
