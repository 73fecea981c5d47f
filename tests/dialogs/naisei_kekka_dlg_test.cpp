// The work-result dialog's modal wait: what closes it, what its reset does, and the voice it must
// not leave playing.
#include "dialogs/naisei_kekka_dlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/call_log.h"
#include "app/frame.h"
#include "app/frame_services.h"
#include "app/frame_stack.h"
#include "sound/sound_entry.h"
#include "tests/app/frame_test_support.h"
#include "tests/support/recording_view_module.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace {

// A frame whose update runs the test's step, counting the frames.
class StepFrame : public CPlainFrame {
public:
    // Counts before the step runs, so the step sees 1 on the first pass.
    void Update() override {
        ++frames;
        if (step) step(frames);
    }
    int frames = 0;
    std::function<void(int)> step;
};

class NaiseiKekkaDlgTest : public FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        // A filter left visible by an earlier test would pass for a caller's, and the dialog would
        // then skip its display reset.
        ResetFilterWinMgr();
        ASSERT_EQ(PushFrame(&frame), 0);
        StartSoundLog();
        StartCallLog();
        closer.id = kNaiseiKekkaCloseId;
        dialog.data.actor = 7;
    }
    void TearDown() override {
        StopCallLog();
        StopSoundLog();
        // The pressed pointer and the step both refer to members of this fixture, so both are
        // cleared before those members go.
        GetWindowLayers().pressed = nullptr;
        frame.step = nullptr;
        PopFrame(&frame);
        FrameFixture::TearDown();
    }
    // From the frame on, the press lands on the control; the voice runs on channel 1 meanwhile.
    void PressAt(int at, CCmnControl* control) {
        // Frame number and control are captured by value, because the step runs after PressAt has
        // returned.
        frame.step = [this, at, control](int n) {
            // Set again on each frame so that a voice is live whenever the wait ends; 2 is the
            // handle Stopped looks for.
            dialog.voiceHandle = 2;
            // The press is repeated on each later frame, so a dialog that ignores it while busy is
            // offered it again.
            if (n >= at) GetWindowLayers().pressed = control;
            // A wait that the press does not end stops at frame 20 instead of hanging the test.
            if (n >= 20) frame_services::RequestQuit();
        };
    }
    static bool Stopped() {
        const std::vector<std::string> log = TakeSoundLog();
        return std::find(log.begin(), log.end(), "StopVoice 2 0") != log.end();
    }

    StepFrame frame;
    CNaiseiKekkaDlgBase dialog;
    CCmnControl closer;
};

TEST_F(NaiseiKekkaDlgTest, AClickOnTheDialogClosesItAndResetsItsDisplay) {
    ScopedRecordingViewModules modules;
    ScopedRecordingViewModules::BuildCurrent();
    PressAt(3, &dialog);
    EXPECT_FALSE(dialog.RunModal());
    EXPECT_EQ(frame.frames, 3);
    EXPECT_EQ(RecordedViewModule().Count("HandleInput"), 3) << "the camera keeps answering, once a pass";
    EXPECT_EQ(dialog.resetLog, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(dialog.animScale, 100.0f);
    EXPECT_EQ(dialog.animA, (std::array<int, 4>{1, 0, 30, 0}));
    EXPECT_EQ(dialog.animB, (std::array<int, 3>{0, 0, 6}));
    EXPECT_EQ(dialog.voiceHandle, 0);
    EXPECT_TRUE(Stopped());
    EXPECT_FALSE(GetFilterWinMgr()->IsVisible()) << "the filter it showed goes again";
}

TEST_F(NaiseiKekkaDlgTest, TheCloseButtonWaitsForTheEntranceAnimation) {
    struct Case {
        const char* name;
        int busy;
        int frames;  // 20: only the quit ended the wait
    };
    for (const Case& c : {Case{"animating", 1, 20}, Case{"at rest", 0, 4}}) {
        SCOPED_TRACE(c.name);
        // The first case ends by a quit request, which would end the second case's wait at once if
        // it stayed set.
        frame_services::ResetFrameServices();
        frame.frames = 0;
        frame.state = kFrameRunning;
        // The first case leaves the press on the closer, and the second must not see it before
        // frame 4.
        GetWindowLayers().pressed = nullptr;
        dialog.busy = c.busy;
        PressAt(4, &closer);
        (void)dialog.RunModal();
        EXPECT_EQ(frame.frames, c.frames);
    }
}

TEST_F(NaiseiKekkaDlgTest, UnderACallersFilterTheDisplayStaysButTheVoiceStops) {
    // A filter visible before the wait starts counts as the caller's, which keeps the display
    // reset from running.
    GetFilterWinMgr()->SetVisible(true);
    PressAt(2, &dialog);
    (void)dialog.RunModal();
    EXPECT_TRUE(dialog.resetLog.empty());
    EXPECT_TRUE(GetFilterWinMgr()->IsVisible());
    EXPECT_TRUE(TakeCallLog().empty()) << "the filter is left as the caller had it";
    EXPECT_EQ(dialog.voiceHandle, 0);
    EXPECT_TRUE(Stopped()) << "the voice does not outlive the dialog";
}

TEST_F(NaiseiKekkaDlgTest, QuittingEndsTheWaitAtOnce) {
    // No step is set here, so no press or frame limit can end the wait; the quit alone has to.
    frame_services::RequestQuit();
    (void)dialog.RunModal();
    EXPECT_LE(frame.frames, 1);
}

}  // namespace
}  // namespace zorel::test
