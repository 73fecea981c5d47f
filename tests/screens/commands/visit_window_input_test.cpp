// The visit window under the player's mouse: a right click anywhere takes leave with the cancel
// sound, whatever the visit offers.
#include "screens/commands/visit_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/call_log.h"
#include "tests/support/map_screen_reset.h"
#include "tests/ui/popup_harness.h"

namespace zorel::test {
namespace {

// Runs the visit window's own loop with a single scripted right click, on a freshly reset map
// screen, and then reads from the sound and call logs what the click set off.
class VisitWindowInputTest : public PopupHarness {
protected:
    void SetUp() override {
        PopupHarness::SetUp();
        ResetMapScreen();
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp, so the screen is reset while the harness still
        // stands.
        ResetMapScreen();
        PopupHarness::TearDown();
    }
};

TEST_F(VisitWindowInputTest, ARightClickTakesLeaveWithTheCancelSound) {
    // Logging must be on before Run, because the button press is checked only through its entry in
    // the log.
    StartCallLog();
    Script(RightClick());
    CHoumonMainWin window;
    window.record.visitor = -1;
    window.record.target = 11;
    EXPECT_FALSE(window.Run());
    EXPECT_TRUE(ScriptDone());
    const std::vector<std::string> sounds = Sounds();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "Se 2"), sounds.end());
    const std::vector<std::string> calls = TakeCallLog();
    StopCallLog();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "VisitButton 298"), calls.end()) << "the leave-taking was pressed";
    EXPECT_EQ(popup_.state, kFrameRunning) << "the visit ended, not the frame";
}

}  // namespace
}  // namespace zorel::test
