// Quick clicks on the headless back ends: a press and its release that reach the window between
// two frames (a tap shorter than a frame) are one click, at the title, in the start menu and on
// a button of the map screen, as a click held over several frames is.
#include <gtest/gtest.h>

#include <string>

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
#include "tests/support/menu_player.h"
#include "tests/support/shown_controls.h"
#include "tests/ui/bare_stations.h"
#include "ui/system/game_end_confirm.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace quick_click_flow_test {

class QuickClickFlowTest : public PlayFixture {
protected:
    void SetUp() override {
        SetUpPlay(true);
        ASSERT_TRUE(window_.Open("quick click"));
        g_player = MenuPlayer{};
        g_player.mouse.window = window_.Get();
        frame_services::FrameServices services = frame_services::GetFrameServices();
        services.updateSound = &StepMenuPlayer;
        frame_services::InstallFrameServices(services);
    }
    void TearDown() override {
        g_player = MenuPlayer{};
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
                g_player.mouse.TapAt(640, 360);
                step = kQuit;
                return;
            }
            case kQuit:
                if (!MenuSettled()) return;
                g_player.mouse.TapOn(*MenuButton(kStartChoiceQuit));
                step = kYes;
                return;
            case kYes: {
                CGameEndConfirm* box = FindShown<CGameEndConfirm>();
                if (box == nullptr || !box->IsActive() || !box->yesButton.IsVisible()) return;
                if (GetParam() == Answer::kClickYes) {
                    g_player.mouse.TapOn(box->yesButton);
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
    EXPECT_LT(g_player.frames, MenuPlayer::kFrameLimit) << "the answer was lost: the box waited until the test gave up";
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
                g_player.mouse.TapAt(r.x + r.width / 2, r.y + r.height / 2);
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

}  // namespace quick_click_flow_test
}  // namespace zorel::test
