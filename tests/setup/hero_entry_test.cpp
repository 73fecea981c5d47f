// What the confirmed cards of the hero-story chart do over the demo data: a story told over its
// still with the back button hidden, marked cleared once; the fades around it; a play entry's new
// game, and none while the game quits.
#include "setup/hero_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_main.h"
#include "app/data_archive.h"
#include "app/frame_services.h"
#include "app/frame_stack.h"
#include "data/game.h"
#include "data/system_data.h"
#include "platform/folders.h"
#include "rules/player.h"
#include "setup/hero_chart_win.h"
#include "setup/hero_story.h"
#include "sound/sound_entry.h"
#include "tests/support/demo_game_fixture.h"
#include "tests/support/scoped_doubles.h"
#include "tests/support/system_data_file.h"
#include "tests/support/manual_clock.h"
#include "text/message_manager.h"
#include "tools/databuild/scenario_headers.h"
#include "tools/databuild/zp_writer.h"
#include "ui/system/message_win.h"

namespace zorel::test {
namespace {

// What the player saw: each line of the message window, with whether the back button showed.
std::vector<std::string> g_lines;
// NoteLine pushes to this and to g_lines in the same call, so index i of both speaks of the same
// line.
std::vector<bool> g_backShown;
int g_frames = 0;

// The button is read at the moment the line arrives, because the chart brings it back once the
// story is over and a later look would miss that it was down. Without a current chart the button
// counts as hidden.
void NoteLine(const std::string& line) {
    g_lines.push_back(line);
    g_backShown.push_back(CurrentHeroChart != nullptr && CurrentHeroChart->back.IsVisible());
}

const SMessageWinDouble kReader{&NoteLine, [] { return true; }};

// Stands for the chart's drawing, which moves its three fades a step each frame.
void StepChartFades() {
    // Counted before the chart is looked up, so a frame with no chart counts too.
    ++g_frames;
    if (CHeroChartWin* win = CurrentHeroChart) {
        win->bodyFade.Step();
        win->frameFade.Step();
        win->coverFade.Step();
    }
}

// SetUp writes a scenario of its own and hooks the fades into the frames; Ready then puts a chart
// into the state in which a player could confirm a card.
class HeroEntryTest : public DemoGameFixture {
protected:
    // As a member it is in place before SetUp runs and goes after TearDown, so both run with the
    // double installed.
    const ScopedMessageWinDouble reader_{&kReader};

    void SetUp() override {
        DemoGameFixture::SetUp();
        // Story 68 (an additional-content scenario, its header a loose entry 1238 + n) leads on to
        // 69 and, while flag 0 is set, 70.
        std::string row;
        std::string header;
        std::string why;
        ASSERT_TRUE(databuild::ScenarioHeaderRowFromSource(
            "header 68 id=68 codeA=2 codeC=1 startYear=194 startMonth=5 valueC=10 valueD=10 codeF=6 codeG=69 codeH=70\n",
            68, &row, &why))
            << why;
        ASSERT_TRUE(databuild::ScenarioHeaderImage(row, &header));
        // The loose entry for story 68 has number 1238 + 68 = 1306.
        ASSERT_TRUE(databuild::WriteZpFile(LooseEntryPath(1238 + 68), header, {}));
        ASSERT_TRUE(platform::CreateUserFolders());
        ResetSystemData();
        (void)InitHeroStoryProgress();
        // Removed last, so that a file found later was written by the test and not by the set-up.
        RemoveSystemDataFile();
        frame_services::FrameServices services = frame_services::DefaultFrameServices();
        // The default services are kept but for this one member. It steps the fades once a frame,
        // which the count of 12 in the fade test depends on.
        services.handleOneWindowMessage = &StepChartFades;
        frame_services::InstallFrameServices(services);
        // These globals outlive a test, so what an earlier one recorded must go first.
        g_lines.clear();
        g_backShown.clear();
        g_frames = 0;
        StartSoundLog();
    }
    void TearDown() override {
        StopSoundLog();
        frame_services::ResetFrameServices();
        GetActiveFrame().state = 0;
        (void)InitHeroStoryProgress();
        ResetSystemData();
        DemoGameFixture::TearDown();
    }
    // A chart that stands interactive with its back button up.
    static void Ready(CHeroChartWin& win) {
        win.chartState = 2;
        win.previousState = 2;
        win.back.SetVisible(true);
        win.SetActive(true);
        StartHeroChartFade(win.bodyFade, true);
        StartHeroChartFade(win.frameFade, true);
        // At 1/12 a step, twelve steps bring both alphas to 1. Stepping them here and not through
        // StepChartFades leaves g_frames at 0 for the tests that count frames.
        for (int i = 0; i < 12; ++i) {
            win.bodyFade.Step();
            win.frameFade.Step();
        }
    }
    // rfind with position 0 matches at the start of a line and nowhere else, so a prefix such as
    // "Se 129" finds its lines whatever follows it.
    static std::vector<std::string> SoundsLike(const std::string& prefix) {
        std::vector<std::string> found;
        for (const std::string& line : TakeSoundLog())
            if (line.rfind(prefix, 0) == 0) found.push_back(line);
        return found;
    }

    // Paced frames do not wait.
    ScopedManualClock clock_;
};

TEST_F(HeroEntryTest, StoryIsToldOverItsStillAndOpensWhatFollows) {
    CHeroChartWin win;
    Ready(win);
    // Set so that the check for nullptr below shows the entry dropping the choice.
    win.chosen = &win.buttons[0];
    // False means that no game was started, so the chart goes on; a play entry gives true.
    EXPECT_FALSE(StartHeroEntry(68));
    const std::vector<std::string> pages = {
        std::string("Still 141 ") + GetMessage(32002),
        std::string("Still 141 ") + GetMessage(32003),
        std::string("Still 141 ") + GetMessage(32004),
        "Close",
    };
    EXPECT_EQ(g_lines, pages);
    EXPECT_EQ(g_backShown, (std::vector<bool>{false, false, false, false})) << "the back button is down while it is told";
    EXPECT_TRUE(win.back.IsVisible());
    EXPECT_EQ(win.chosen, nullptr);
    EXPECT_TRUE(IsHeroScenarioCleared(68));
    EXPECT_TRUE(HasHeroClearedMark(68));
    EXPECT_TRUE(IsHeroScenarioOpened(69, false));
    EXPECT_TRUE(HasHeroOpenedMark(69));
    EXPECT_FALSE(IsHeroScenarioOpened(70, false)) << "the second follow-up needs flag 0";
    EXPECT_TRUE(SystemDataFileWritten());
    // The chart faded out under the cover and back in, and shows what changed next.
    EXPECT_EQ(win.chartState, 5);
    EXPECT_GT(g_frames, 0);
    EXPECT_NEAR(win.bodyFade.alpha, 1.0f, 1e-4f);
    EXPECT_NEAR(win.frameFade.alpha, 1.0f, 1e-4f);
    EXPECT_NEAR(win.coverFade.alpha, 0.0f, 1e-4f);
    EXPECT_EQ(win.coverFade.state, CPrimTransparencyAnime::kIdle);
    // Without music and voices nothing of either is asked for.
    EXPECT_TRUE(SoundsLike("Bgm").empty());
    EXPECT_TRUE(SoundsLike("RequestVoice").empty());
}

TEST_F(HeroEntryTest, AStoryToldAgainSavesNothingButTheChartStillShowsItsChanges) {
    CHeroChartWin win;
    Ready(win);
    (void)StartHeroEntry(68);
    // The marks and the file left by the first telling are taken away, so anything found after the
    // second telling would be its own work.
    ClearHeroClearedMarks();
    ClearHeroOpenedMarks();
    RemoveSystemDataFile();
    g_lines.clear();
    (void)StartHeroEntry(68);
    // Three pages and the closing, as in the first telling.
    EXPECT_EQ(g_lines.size(), 4u) << "told again";
    EXPECT_FALSE(SystemDataFileWritten());
    EXPECT_FALSE(HasHeroClearedMark(68));
    EXPECT_FALSE(HasHeroOpenedMark(69));
    ASSERT_EQ(win.chartState, 5);
    std::vector<int> states;
    // With no marks left to show, each Update moves one state on: from 5 to 6, 7, 8 and back to
    // the interactive 2.
    for (int i = 0; i < 4; ++i) {
        win.Update();
        states.push_back(win.chartState);
    }
    EXPECT_EQ(states, (std::vector<int>{6, 7, 8, 2}));
}

TEST_F(HeroEntryTest, FadesRunOutUnderTheCoverAndBackIn) {
    CHeroChartWin win;
    Ready(win);
    LeaveChartForEntry();
    EXPECT_EQ(win.chartState, 3);
    EXPECT_NEAR(win.bodyFade.alpha, 0.0f, 1e-4f);
    EXPECT_NEAR(win.frameFade.alpha, 0.0f, 1e-4f);
    EXPECT_NEAR(win.coverFade.alpha, 1.0f, 1e-4f);
    // Kept because g_frames runs on through the return, whose own frames are then the difference.
    const int out = g_frames;
    EXPECT_EQ(out, 12) << "a fade of 1/24 moves 1/12 a frame";
    ReturnChartFromEntry();
    EXPECT_EQ(win.chartState, 2);
    EXPECT_EQ(g_frames - out, 12);
    EXPECT_NEAR(win.bodyFade.alpha, 1.0f, 1e-4f);
    EXPECT_NEAR(win.coverFade.alpha, 0.0f, 1e-4f);
}

TEST_F(HeroEntryTest, OnlyHeroStoryNumbersWithAnEntryDoAnything) {
    CHeroChartWin win;
    Ready(win);
    // Hero-story numbers run from 50 to 95, so 49 and 96 lie just outside. A refused number must
    // leave the chart interactive and active.
    for (int n : {-1, 49, 96, 120}) {
        EXPECT_FALSE(StartHeroEntry(n)) << n;
        EXPECT_EQ(win.chartState, 2) << n;
        EXPECT_TRUE(win.IsActive()) << n;
    }
    // Each function gets a number of another kind: 50 is a play entry and 63 a story, so neither
    // shows a line nor marks a clear.
    ShowHeroStoryEntry(50);
    ShowHeroFilmEntry(63);
    EXPECT_TRUE(g_lines.empty());
    EXPECT_FALSE(IsHeroScenarioCleared(50));
    EXPECT_FALSE(IsHeroScenarioCleared(63));
    // A film that cannot be played still clears its entry.
    MarkHeroScenarioOpened(60);
    ShowHeroFilmEntry(60);
    EXPECT_TRUE(IsHeroScenarioCleared(60));
    EXPECT_TRUE(win.back.IsVisible());
}

TEST_F(HeroEntryTest, APlayEntryStartsItsGameForItsOfficerUnlessTheGameQuits) {
    struct Case {
        const char* what;
        bool quitting;
        bool started;
    };
    const Case cases[] = {{"played", false, true}, {"quitting", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case begins on the default services, so the fade hook from SetUp is no longer in
        // place here.
        frame_services::ResetFrameServices();
        if (c.quitting) frame_services::RequestQuit();
        CHeroChartWin win;
        Ready(win);
        (void)TakeSoundLog();
        EXPECT_EQ(StartHeroEntry(50), c.started);
        EXPECT_EQ(win.result, c.started);
        EXPECT_EQ(SoundsLike("Se 129").size(), c.started ? 1u : 0u);
        // The quitting case has no game whose data could be checked.
        if (!c.started) continue;
        EXPECT_FALSE(win.IsActive()) << "the chart ends";
        const CGame& game = GetGameData();
        // Number, year, month and officer are those of the demo header of scenario 50.
        EXPECT_EQ(game.state.scenarioNo, 50);
        EXPECT_EQ(game.GetYear(), 184);
        EXPECT_EQ(game.GetMonth(), 2);
        EXPECT_EQ(GetSelectedHeroScenario(), 50);
        EXPECT_EQ(GetPlayerBushouId(), 20);
        // The selection outlives the chart, so it is taken back by hand.
        SelectHeroScenario(-1);
    }
    frame_services::ResetFrameServices();
}

}  // namespace
}  // namespace zorel::test
