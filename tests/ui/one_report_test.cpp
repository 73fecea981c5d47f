// The report window: its ring of six lines, their time and sounds, the open that keeps waiting
// lines while the one-time tips flag is set, and the window given to nobody while leaving.
#include <gtest/gtest.h>

#include <string>

#include "app/field_operate.h"
#include "app/frame_services.h"
#include "sound/sound_entry.h"
#include "ui/system/one_report_win.h"

namespace {

// Feeds the report window through AddReport and steps it with Update, which moves the timer two
// ticks. Lines go into a ring of six, with one position for writing and one for reading, and the
// tests read both. The window, the loop mode and the tips flag are global, so SetUp and TearDown
// both reset the window and the mode. Win() reaches the window directly, while GetOneReportWin may
// answer with nullptr.
class OneReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame_services::ResetFrameServices();
        StrategyLoopMode = 0;
        ResetOneReportWin();
    }
    void TearDown() override {
        ResetOneReportWin();
        StrategyLoopMode = 0;
        frame_services::ResetFrameServices();
    }
    static COneReportWin& Win() { return OneReportWindow(); }
    static std::string Entry(int i) { return Win().entries[static_cast<std::size_t>(i)].data(); }
};

TEST_F(OneReportTest, SevenLinesKeepTheLastSixAndTheSecondShowsFirstWithItsSound) {
    COneReportWin* win = GetOneReportWin();
    ASSERT_NE(win, nullptr);
    for (int i = 1; i <= 7; ++i) win->AddReport(("line " + std::to_string(i)).c_str(), i == 2 ? 1 : 0);
    EXPECT_EQ(Entry(0), "line 7");
    EXPECT_EQ(Entry(5), "line 6");
    EXPECT_EQ(win->readPosition, 1);
    EXPECT_EQ(Entry(win->readPosition), "line 2");
    EXPECT_TRUE(win->visible);
    StartSoundLog();
    win->Update();
    EXPECT_EQ(TakeSoundLog().size(), 1u);
    EXPECT_EQ(win->sounds[1], 1);  // sound effect 8
    // Each line shows for 180 ticks, 90 updates; the last one hides the window.
    int updates = 1;
    while (win->IsShowingLine() && updates < 2000) {
        win->Update();
        ++updates;
    }
    // Six lines take 540 updates, and one more ends the last line and hides the window.
    EXPECT_EQ(updates, 6 * 90 + 1);
    EXPECT_FALSE(win->visible);
    StopSoundLog();
}

TEST_F(OneReportTest, LinesAreCutAndSoundsPickedByValue) {
    COneReportWin* win = GetOneReportWin();
    ASSERT_NE(win, nullptr);
    // A double-byte character across byte 63 goes whole.
    std::string longLine(62, 'x');
    // The character's first byte falls on place 63 and its second on 64. Cutting at 63 would leave
    // half a character, so the text ends at 62.
    longLine += "\xA4\x40tail";
    win->AddReport(longLine.c_str(), 2);
    EXPECT_EQ(Entry(0), std::string(62, 'x'));
    win->AddReport(std::string(80, 'y').c_str(), 0);
    EXPECT_EQ(Entry(1).size(), kOneReportLineBytes);
    StartSoundLog();
    win->Update();  // value 2: no sound
    EXPECT_TRUE(TakeSoundLog().empty());
    StopSoundLog();
}

TEST_F(OneReportTest, ALineAddedWhileNothingShowsAppearsAtOnce) {
    COneReportWin& win = Win();
    win.Open();
    EXPECT_FALSE(win.visible);
    // Open leaves the flag set, even with nothing waiting.
    EXPECT_TRUE(OneTimeTipsFlag());
    win.AddReport("now", 0);
    EXPECT_TRUE(win.visible);
    EXPECT_TRUE(win.IsShowingLine());
    win.Close();
}

TEST_F(OneReportTest, AnOpenKeepsTheWaitingLinesOnlyWhileTheTipsFlagIsSet) {
    for (const bool flag : {true, false}) {
        ResetOneReportWin();
        COneReportWin& win = Win();
        win.AddReport("one", 0);
        win.AddReport("two", 0);
        win.Update();
        // Each Open sets the flag again, so both rounds give it their own value just before
        // opening.
        OneTimeTipsFlag() = flag;
        win.Open();
        EXPECT_EQ(win.IsShowingLine(), flag);
        // The write position names the last line written, so two lines leave it at 1. The timer's
        // 2 comes from the single Update above; without the flag both go back to 0.
        EXPECT_EQ(win.writePosition, flag ? 1 : 0);
        EXPECT_EQ(win.timer, flag ? 2 : 0);
        EXPECT_EQ(win.id, -1);
        EXPECT_TRUE(OneTimeTipsFlag());
        win.Close();
    }
    EXPECT_EQ(Win().startOffsetX, -50.0f);
}

TEST_F(OneReportTest, NobodyGetsTheWindowWhileQuittingOrLeaving) {
    EXPECT_NE(GetOneReportWin(), nullptr);
    StrategyLoopMode = kLoopLeave;
    EXPECT_EQ(GetOneReportWin(), nullptr);
    StrategyLoopMode = kLoopEnd;
    EXPECT_NE(GetOneReportWin(), nullptr);
    // The mode is still kLoopEnd, which does give the window, so nullptr here comes from the quit
    // request alone.
    frame_services::RequestQuit();
    EXPECT_EQ(GetOneReportWin(), nullptr);
}

}  // namespace
