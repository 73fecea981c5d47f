// The yes/no and confirmation boxes driven through their real modal runs, and the quit
// confirmation with what it does on each answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "app/call_log.h"
#include "app/frame_services.h"
#include "platform/input.h"
#include "platform/process.h"
#include "tests/ui/popup_harness.h"
#include "ui/system/game_end_confirm.h"
#include "ui/system/yes_no_box.h"

namespace {

using zorel::test::PopupPass;
using Strings = std::vector<std::string>;

// Each test scripts its input passes first and then calls the blocking box function, which uses
// them up while its loop runs.
class YesNoBoxTest : public zorel::test::PopupHarness {};

// The buttons' points at 1280 x 720: the box at (416, 270), yes at (86, 128), no at (218, 128),
// OK at (162, 128).
constexpr int kYesX = 416 + 86 + 10;
// The added 10 moves the point inwards from the button's corner. The centres of the clicks come to
// x 512 for yes, 644 for no and 588 for OK, all at y 408.
constexpr int kNoX = 416 + 218 + 10;
constexpr int kOkX = 416 + 162 + 10;
constexpr int kButtonY = 270 + 128 + 10;

// Two rows carry the precedence: Y beats N when both keys are down, and a right click beats Y. In
// the latter the second pass lets go of the right button and presses Y at once, so both answers
// are on offer in the same pass.
TEST_F(YesNoBoxTest, AnswersByPrecedenceWithTheirSounds) {
    struct Case {
        const char* name;
        std::vector<PopupPass> script;
        EBoxAnswer answer;
        Strings sounds;
    };
    const std::vector<Case> cases = {
        {"Y", Keys({platform::kKeyY}), EBoxAnswer::kYes, {"Se 0"}},
        {"N", Keys({platform::kKeyN}), EBoxAnswer::kNo, {"Se 2"}},
        {"Escape", Keys({platform::kKeyEscape}), EBoxAnswer::kNo, {"Se 2"}},
        {"right click", RightClick(), EBoxAnswer::kNo, {"Se 2"}},
        {"Y with N", Keys({platform::kKeyY, platform::kKeyN}), EBoxAnswer::kYes, {"Se 0"}},
        {"right click with Y",
         {{{5, 5, kMouseRight}}, {{5, 5, 0, {{platform::kKeyY, true}}}}, {{5, 5, 0, {{platform::kKeyY, false}}}}},
         EBoxAnswer::kNo,
         {"Se 2"}},
        {"click yes", LeftClick(kYesX, kButtonY), EBoxAnswer::kYes, {"Se 0"}},
        {"click no", LeftClick(kNoX, kButtonY), EBoxAnswer::kNo, {"Se 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Script(c.script);
        (void)TakeSoundLog();
        EXPECT_EQ(AskYesNoBox("question"), c.answer);
        // Exactly one sound is expected, so the input that loses must stay silent too.
        EXPECT_EQ(Sounds(), c.sounds);
        // The run has to take the box off its layer before it returns, whatever the answer; the
        // next case starts from an empty layer.
        EXPECT_TRUE(Layers().Layer(16).empty());
    }
}

TEST_F(YesNoBoxTest, AFrameEndAfterTheDecisionLeavesNoAnswer) {
    // The key goes down, is read in the next pass, and the pass after the decision ends the frame.
    std::vector<PopupPass> script = Keys({platform::kKeyY});
    script[2].endFrame = true;
    Script(script);
    // Y was already decided, yet the caller gets kNoAnswer and not kYes: a frame that ends
    // outranks the decision.
    EXPECT_EQ(AskYesNoBox("question"), EBoxAnswer::kNoAnswer);
    // The first run left the frame ended. Without setting it back to running, the second run would
    // not get to read its script.
    popup_.state = kFrameRunning;
    script[2].endFrame = true;
    Script(script);
    // The boolean form has no third value, so a lost answer comes back as false, the same as a no.
    EXPECT_FALSE(RunYesNoBox("question", true));
}

TEST_F(YesNoBoxTest, TheConfirmationBoxIgnoresKeysAndTheRightButton) {
    // The click on OK comes last. Had a key or the right button closed the box, passes would be
    // left over and ScriptDone would be false.
    Script(Then(Then(Keys({platform::kKeyY, platform::kKeyEscape}), RightClick()), LeftClick(kOkX, kButtonY)));
    EXPECT_TRUE(RunConfirmBox("told"));
    EXPECT_TRUE(ScriptDone());
}

TEST_F(YesNoBoxTest, CutsItsTextAndCentresOnTheScreen) {
    CCmnYesNoWinBase box;
    // One byte more than the box keeps: 2048 characters go in and 2047 come out.
    const std::string text(2048, 'a');
    box.SetText(text.c_str());
    EXPECT_EQ(std::string(box.text).size(), 2047u);
    box.SetText(nullptr);
    EXPECT_STREQ(box.text, "");
    box.Open();
    // Centred at 1280 x 720: margins of 416 left and right and 270 above and below leave 448 x 180
    // for the box.
    EXPECT_EQ(box.x, 416);
    EXPECT_EQ(box.y, 270);
    EXPECT_EQ(box.layer, 16);
    EXPECT_EQ(Layers().Layer(16).size(), 3u);
    box.Close();
    EXPECT_TRUE(Layers().Layer(16).empty());
}

// The fixture sets the close permission anew for each test, since a confirmed quit leaves it off.
// Installed frame services are global, so TearDown puts the defaults back before the base class
// cleans up.
class QuitConfirmTest : public zorel::test::PopupHarness {
protected:
    void SetUp() override {
        PopupHarness::SetUp();
        SetCloseAllowed(true);
        StartTraceLog();
    }
    void TearDown() override {
        StopTraceLog();
        frame_services::ResetFrameServices();
        PopupHarness::TearDown();
    }
};

TEST_F(QuitConfirmTest, YesBlacksOutStopsTheSoundAndRequestsQuit) {
    // Works on a copy of the current services, so that only present is replaced and the others go
    // on as before.
    frame_services::FrameServices services = frame_services::GetFrameServices();
    services.present = [] { TraceLine("present"); };
    frame_services::InstallFrameServices(services);
    bool closeAllowedWhileUp = true;
    // The capture copies the previous callback before the assignment replaces it, and calling it
    // at the end keeps the harness's own update running. The flag starts as true, so the check
    // below also fails if the box was never seen open.
    popup_.onUpdate = [&, step = popup_.onUpdate] {
        if (IsQuitConfirmOpen()) closeAllowedWhileUp = IsCloseAllowed();
        step();
    };
    Script(Keys({platform::kKeyY}));
    EXPECT_TRUE(QuitConfirm());
    EXPECT_FALSE(closeAllowedWhileUp);
    EXPECT_TRUE(IsQuitRequested());
    EXPECT_TRUE(GetCurrentFade().IsBlack());
    // After a yes the permission stays off, whereas a no or an ended frame gives it back.
    EXPECT_FALSE(IsCloseAllowed());
    // From the decision on: the light frames (one present before the count), the sound stopped,
    // three more.
    Strings trace = TakeTraceLog();
    auto first = std::find(trace.begin(), trace.end(), "StopBgm 0");
    ASSERT_NE(first, trace.end());
    // The trace is split at the music stop. The tail is compared whole, so nothing may follow the
    // fourth present. The head also holds the frames drawn while the box was up, so only its last
    // four entries are compared.
    Strings tail(first, trace.end());
    Strings want{"StopBgm 0"};
    for (int c = 0; c < 10; ++c) want.push_back("StopSeCategory " + std::to_string(c) + " 0 0");
    want.push_back("StopVoices 100");
    for (int i = 0; i < 4; ++i) want.push_back("present");
    EXPECT_EQ(tail, want);
    const Strings head(trace.begin(), first);
    // Guards the iterator arithmetic below: with fewer than four entries, end() - 4 would lie
    // before the beginning.
    ASSERT_GE(head.size(), 4u);
    EXPECT_EQ(Strings(head.end() - 4, head.end()), Strings(4, "present"));
}

TEST_F(QuitConfirmTest, NoAndTheFrameEndLeaveTheGameRunning) {
    struct Case {
        const char* name;
        std::vector<PopupPass> script;
    };
    std::vector<PopupPass> ended = Keys({platform::kKeyY});
    ended[2].endFrame = true;
    const std::vector<Case> cases = {
        {"N", Keys({platform::kKeyN})},
        {"right click over yes",
         {{{kYesX, kButtonY, kMouseRight}}, {{kYesX, kButtonY, 0}}, {{kYesX, kButtonY, 0}}}},
        {"a yes that meets the frame's end", ended},
    };
    // All three cases must leave the same state behind: permission restored, no quit requested, no
    // black fade and an empty layer. The right click lies on the yes button on purpose, to show
    // that position alone does not make a yes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        popup_.state = kFrameRunning;
        SetCloseAllowed(true);
        Script(c.script);
        EXPECT_FALSE(QuitConfirm());
        EXPECT_FALSE(IsQuitRequested());
        EXPECT_TRUE(IsCloseAllowed());
        EXPECT_FALSE(IsQuitConfirmOpen());
        EXPECT_FALSE(GetCurrentFade().IsBlack());
        EXPECT_TRUE(Layers().Layer(18).empty());
    }
}

// The system's end signals are never held off by the box that asks about quitting: the box's loop
// ends with the frame and the game is quit without an answer.
TEST_F(QuitConfirmTest, AnEndSignalEndsTheBoxAndQuits) {
    // The handlers go in first, and then a signal still noted from earlier is taken, so that the
    // first round sees only its own.
    platform::InstallEndSignalHandlers();
    (void)platform::TakeEndSignal();
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        // Back to the defaults before copying, so that the second round does not build on the
        // services of the first.
        frame_services::ResetFrameServices();
        frame_services::FrameServices services = frame_services::GetFrameServices();
        // As the window's pump does each frame.
        services.handleOneWindowMessage = [] { PollEndRequests(); };
        frame_services::InstallFrameServices(services);
        popup_.state = kFrameRunning;
        SetCloseAllowed(true);
        // raise returns only after the handler has run, so the signal is noted within this pass
        // and the next poll finds it. The pointer at (5, 5) is clear of the buttons, so no click
        // can end the box instead.
        Script({{{5, 5, 0}, false, [signal] { std::raise(signal); }}});
        EXPECT_FALSE(QuitConfirm());
        EXPECT_TRUE(IsQuitRequested());
        EXPECT_FALSE(IsQuitConfirmOpen());
        // The request has to be used up by the quit; left pending, it would end the next round's
        // box as well.
        EXPECT_FALSE(IsEndRequestPending());
        EXPECT_TRUE(Layers().Layer(18).empty());
    }
    platform::RemoveEndSignalHandlers();
}

}  // namespace
