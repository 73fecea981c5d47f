// The result cut-ins: when a click may end them, that the winner's line never outlives the run
// however it ends, the officers that show nothing, and the winner's glow that keeps pulsing.
#include "events/match/result_cut_ins.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/frame_services.h"
#include "app/frame_stack.h"
#include "sound/sound_entry.h"
#include "tests/events/match_world.h"
#include "tests/support/manual_clock.h"
#include "ui/system/message_win.h"
#include "ui/toolkit/window_layers.h"

namespace {

using W = zorel::test::World;
using event_match::CResultEvenCutIn;
using event_match::CResultLoseCutIn;
using event_match::CResultWinCutIn;

int g_resultTestClickFrom = 0;

bool ResultTestClick(int tick) { return tick >= g_resultTestClickFrom; }

class MatchSceneResultTest : public zorel::test::MatchWorldTest {
protected:
    void SetUp() override {
        MatchWorldTest::SetUp();
        StartSoundLog();
        saved_ = event_match::GetResultCutInClickDouble();
        event_match::InstallResultCutInClickDouble(&ResultTestClick);
    }
    void TearDown() override {
        event_match::InstallResultCutInClickDouble(saved_);
        frame_services::ClearQuitRequest();
        // The quit also ended the frame the run went on: the next case's runs need it running.
        ResetFrameStack();
        StopSoundLog();
    }
    [[nodiscard]] static bool OnLayer(const CCmnControl* control) {
        const std::vector<CCmnControl*>& list = GetWindowLayers().Layer(15);
        return std::find(list.begin(), list.end(), control) != list.end();
    }
    zorel::test::ScopedManualClock clock_;
    event_match::ResultCutInClickDouble saved_ = nullptr;
};

// A click before tick 30 waits for it (the run ends after the frame of the first click it takes); one after the line has opened at 90 (and before the window
// may be clicked at 120) still closes the line's window.
TEST_F(MatchSceneResultTest, AClickAfterTickThirtyEndsTheRunAndClosesTheLine) {
    struct Case {
        int clickFrom;
        int endTick;
        bool lineSpoken;
    };
    for (const Case c : {Case{0, 34, false}, Case{20, 34, false}, Case{100, 102, true}, Case{118, 120, true}}) {
        SCOPED_TRACE(c.clickFrom);
        g_resultTestClickFrom = c.clickFrom;
        CResultWinCutIn win;
        win.Run(W::kCao, 21);
        EXPECT_EQ(win.tick, c.endTick);
        EXPECT_FALSE(win.lineOpen);
        if (c.lineSpoken) {
            EXPECT_FALSE(GetMessageWin().IsActive());
        }
        EXPECT_FALSE(OnLayer(&win));
        EXPECT_FALSE(OnLayer(&win.still));

        CResultLoseCutIn lose;
        lose.Run(W::kXun, 22);
        EXPECT_EQ(lose.tick, c.endTick);
        EXPECT_FALSE(lose.lineOpen);
        if (c.lineSpoken) {
            EXPECT_FALSE(GetMessageWin().IsActive());
        }
    }
}

TEST_F(MatchSceneResultTest, AQuitEndsTheRunWithTheLineClosedAndTheVoiceStopped) {
    g_resultTestClickFrom = 1000000;
    CResultWinCutIn win;
    // The line is up with its voice on channel 1 when the game quits.
    win.officer = W::kCao;
    win.lineOpen = true;
    win.voice = 1;
    GetMessageWin().OpenMessage(false, false, false);
    (void)TakeSoundLog();
    win.EndLine();
    const std::vector<std::string> log = TakeSoundLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), std::string("StopVoice 2 100")), 1);
    EXPECT_FALSE(GetMessageWin().IsActive());
    EXPECT_EQ(win.voice, -1);

    frame_services::RequestQuit();
    CResultLoseCutIn lose;
    lose.Run(W::kXun, 22);
    EXPECT_LE(lose.tick, 2);
    EXPECT_FALSE(OnLayer(&lose.still));
}

TEST_F(MatchSceneResultTest, AnOfficerBeyondTheRecordsShowsNothing) {
    g_resultTestClickFrom = 0;
    CResultWinCutIn win;
    win.Run(1300, 21);
    EXPECT_EQ(win.tick, 0);
    EXPECT_FALSE(win.running);
    CResultLoseCutIn lose;
    lose.Run(1300, 22);
    EXPECT_EQ(lose.tick, 0);
}

TEST_F(MatchSceneResultTest, TheEvenBannerIgnoresClicksUntilTickSixtyOne) {
    g_resultTestClickFrom = 0;
    CResultEvenCutIn even;
    even.Run();
    EXPECT_EQ(even.tick, 64);
    EXPECT_FALSE(OnLayer(&even));
    EXPECT_FALSE(OnLayer(&even.still));
}

TEST_F(MatchSceneResultTest, TheWinnersThirdGlowKeepsPulsing) {
    event_match::CResultWinStill still;
    still.Setup(W::kCao);
    for (int step = 0; step < 300; ++step) still.Update();
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(still.sequences[i].running, 0) << i;
    EXPECT_EQ(still.sequences[6].running, 1);
    EXPECT_LT(still.sequences[6].time, 120 + 2);
    still.Finish();
}

}  // namespace
