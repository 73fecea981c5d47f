// The top-level flows: the opening and its films, the resume of a loaded game, the main flow's
// choice of what follows play, and the setup flow's stand-in.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/app_main.h"
#include "app/background_jobs.h"
#include "app/main_frame.h"
#include "app/run_frame.h"
#include "data/environment.h"
#include "data/save_stream.h"
#include "rules/player.h"
#include "platform/file.h"
#include "platform/film.h"
#include "stage/camera/map_focus.h"
#include "tests/app/play_fixture.h"
#include "screens/commands/new_game_opening.h"
#include "tests/support/archive_fixture.h"
#include "tests/support/manual_clock.h"

namespace {

using zorel::test::PlayFixture;
using zorel::test::ResetPlayState;
using zorel::test::ScriptStartMenu;

// The same figure sizes the heap block, the announced PendingLoadSize and the length given to
// SaveGameToBuffer. The size-0 failure case changes the announced size alone.
constexpr std::uint32_t kBodySize = 4193280;

// Film numbers in the order the player opened them. NoteFilm is a plain function pointer without a
// context argument, so its log and its trigger have to be globals.
std::vector<int> g_films;
// -1 matches none of the films the fixture lays out, so no quit is requested.
int g_quitAtFilm = -1;

// The film number of a picture file "M%02d..." opened by the null player.
void NoteFilm(const char* path) {
    // The step of 2 skips the slash and the letter before the digits, and atoi stops at the first
    // character that is no digit: ".../M34H.wmv" gives 34 and ".../M00L_01.wmv" gives 0. The H and
    // L files of a film therefore log the same number. A path without a slash gives -1.
    const char* name = std::strrchr(path, '/');
    const int film = name != nullptr ? std::atoi(name + 2) : -1;
    g_films.push_back(film);
    // The quit is asked for as the film opens, after its number is logged, so the film that
    // triggers it is still in the list.
    if (film == g_quitAtFilm) RequestQuit();
}

// The opening's films exist in the data folder; the null player plays each to its end.
class OpeningFlowTest : public zorel::test::ArchiveFixture {
protected:
    void SetUp() override {
        ArchiveFixture::SetUp();
        frame_services::ResetFrameServices();
        g_films.clear();
        g_quitAtFilm = -1;
        ASSERT_TRUE(platform::CreateFolders(ArchiveFolder() + "/movie"));
        // Each of the four film numbers gets an H and an L file. Four bytes of text will do as
        // content, because the null player stands in for real playback.
        for (const char* name : {"M00H_01", "M00L_01", "M34H", "M34L", "M01H_01", "M01L_01", "M02H", "M02L"}) {
            ASSERT_TRUE(platform::WriteFileAtomically(ArchiveFolder() + "/movie/" + name + ".wmv", "film", 4));
        }
        platform::NullFilmSettings settings;
        settings.onOpen = &NoteFilm;
        platform::SetNullFilmSettings(settings);
        GetEnvironment().playConfig[CEnvironment::kOpeningSeen] = 0;
    }
    // The film hook, the film mode and the seen flag outlive a test, so they are put back here
    // before the base fixture is torn down.
    void TearDown() override {
        platform::ResetNullFilm();
        GetEnvironment().Screen().filmMode = 0;
        GetEnvironment().playConfig[CEnvironment::kOpeningSeen] = 0;
        frame_services::ResetFrameServices();
        ArchiveFixture::TearDown();
    }
};

// Film modes 0 and 1 must play the same numbers in the same order, while mode 2 plays nothing yet
// still marks the opening as seen and goes on to the setup.
TEST_F(OpeningFlowTest, PlaysItsFilmsByTheFilmSettingAndGoesOnToTheSetup) {
    struct Case {
        int filmMode;
        int quitAtFilm;
        std::vector<int> films;
        int next;
    };
    const Case cases[] = {
        {0, -1, {0, 34, 1, 2}, kFlowSetup},
        {1, -1, {0, 34, 1, 2}, kFlowSetup},
        {2, -1, {}, kFlowSetup},
        // Quit during a film: the films keep their order and the run ends with quit.
        {0, 34, {0, 34, 1, 2}, kFlowQuit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filmMode);
        frame_services::ResetFrameServices();
        g_films.clear();
        g_quitAtFilm = c.quitAtFilm;
        GetEnvironment().Screen().filmMode = static_cast<std::uint8_t>(c.filmMode);
        // Cleared for each case, so that the 1 expected below can only come from this run and not
        // from the case before.
        GetEnvironment().playConfig[CEnvironment::kOpeningSeen] = 0;
        COpeningFlow flow;
        flow.Run();
        EXPECT_EQ(g_films, c.films);
        EXPECT_EQ(GetEnvironment().playConfig[CEnvironment::kOpeningSeen], 1) << "seen in every case";
        EXPECT_EQ(flow.NextFlow(), c.next);
    }
}

class ResumeFlowTest : public PlayFixture {
protected:
    // False sets play up without an archive, which is what makes a scenario 0 body impossible to
    // restore in the cases below.
    void SetUp() override { SetUpPlay(false); }

    // Sets the three globals a resume starts from. The block is always allocated and zeroed at
    // full size whatever size is announced, so a case can pair a real block with size 0. The flow
    // under test takes the block over and has to free it.
    static void PendBody(int scenario, bool withBuffer, std::uint32_t size) {
        PendingLoadBuffer = withBuffer ? GameHeapAlloc(16, kBodySize) : nullptr;
        if (PendingLoadBuffer != nullptr) std::memset(PendingLoadBuffer, 0, kBodySize);
        PendingLoadSize = size;
        PendingLoadScenario = scenario;
    }
};

TEST_F(ResumeFlowTest, EveryFailureIsReportedFreesTheBodyAndGoesBackToTheSetup) {
    struct Case {
        const char* what;
        int scenario;
        bool withBuffer;
        std::uint32_t size;
    };
    // Each row spoils one thing: a scenario number that cannot be resumed, an absent block, an
    // empty size, or contents that fail to restore. The first two rows carry a full-sized block,
    // so the number alone is at issue.
    const Case cases[] = {
        {"scenario 100 with a body", 100, true, kBodySize},
        {"scenario 255 with a body", 255, true, kBodySize},
        {"no body", 0, false, kBodySize},
        {"size 0", 0, true, 0},
        // Scenario 0's tables cannot be read without an archive: the body is refused.
        {"a body that does not restore", 0, true, kBodySize},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PendBody(c.scenario, c.withBuffer, c.size);
        // 55 and 9 are deliberately not the values expected afterwards. The checks for -1 and 14
        // would prove nothing if the globals already held them.
        SelectHeroScenario(55);
        LoadedSaveVersion = 9;
        StartMessageLog();
        CResumeFlow flow;
        flow.Run();
        EXPECT_EQ(flow.NextFlow(), kFlowSetup);
        EXPECT_EQ(PendingLoadBuffer, nullptr);
        EXPECT_EQ(PendingLoadSize, 0u);
        EXPECT_EQ(PendingLoadScenario, -1);
        EXPECT_EQ(LoadedSaveVersion, 14);
        EXPECT_EQ(GetSelectedHeroScenario(), -1);
        const std::vector<std::string> log = TakeMessageLog();
        // Exactly one message is shown and then closed. The rfind call with position 0 is a prefix
        // test, so the wording after "Message" is left open.
        ASSERT_EQ(log.size(), 2u);
        EXPECT_EQ(log[0].rfind("Message", 0), 0u);
        EXPECT_EQ(log[1], "Close");
        EXPECT_EQ(GetCurrentFrame(), nullptr) << "the plain frame is popped";
        // In the row without a block this checks that nothing else was left in the heap; in the
        // others it shows that the pending block was given back.
        EXPECT_EQ(GetGameHeap().FreeBytes(), startFree_) << "the body is freed";
    }
}

// Nothing is pending here, so the resume itself fails. The idle request must be there all the
// same, which ties the reset of the battle mode to the start of the flow and not to a successful
// restore.
TEST_F(ResumeFlowTest, ResetsARunningBattleModeBeforeRestoring) {
    CreateWarMode();
    GetWarMode()->state = kWarStateRun;
    GetWarMode()->active = 1;
    PendBody(0, false, 0);
    CResumeFlow flow;
    flow.Run();
    ASSERT_NE(GetWarMode(), nullptr);
    EXPECT_EQ(GetWarMode()->state, kWarStateRun) << "the state follows at the next update";
    // Only the request is visible, because no update runs in this test to carry nextState over
    // into state.
    EXPECT_EQ(GetWarMode()->nextState, kWarStateIdle);
}

class DemoFlowTest : public PlayFixture {
protected:
    // True supplies the demo data, so scenario 0 can be started and restored in these tests.
    void SetUp() override { SetUpPlay(true); }
};

TEST_F(DemoFlowTest, ASavedGameResumesIntoTheMainFlow) {
    ASSERT_TRUE(RunPlainNewGame());
    // A marker value: the game data is reset before the resume, so finding 45 again shows that it
    // came out of the saved body.
    GetGameData().state.dayCount = 45;
    PendingLoadBuffer = GameHeapAlloc(16, kBodySize);
    ASSERT_NE(PendingLoadBuffer, nullptr);
    ASSERT_TRUE(SaveGameToBuffer(PendingLoadBuffer, kBodySize));
    PendingLoadSize = kBodySize;
    PendingLoadScenario = 0;
    ResetGameData();
    LoadedSaveVersion = 9;

    CResumeFlow flow;
    flow.Run();
    EXPECT_EQ(flow.NextFlow(), kFlowMain);
    EXPECT_EQ(GetGameData().state.dayCount, 45);
    EXPECT_EQ(JustLoadedFlag, 1);
    // On success too the flow consumes the pending load, so the test must not free the block
    // itself.
    EXPECT_EQ(PendingLoadBuffer, nullptr);
    EXPECT_EQ(PendingLoadScenario, -1);
    EXPECT_EQ(LoadedSaveVersion, 14);
    EXPECT_EQ(GetSelectedHeroScenario(), -1) << "scenario 0 is no hero-story scenario";
}

// Enters play and runs frames until its set-up is done and one more frame has run.
bool EnterPlayAndSetUp(CMainFrame& frame) {
    // The frame is pushed by address, so it must outlive its time on the stack; callers pop it
    // before it goes out of scope.
    if (PushFrame(&frame) != kFrameRunning) return false;
    // The set-up runs on the loader: each frame hands it on and the wait lets the loader finish
    // it, so the frames it takes do not depend on how busy the machine is.
    for (int frames = 0; frames < 1000 && !IsStrategyFrameReady(); ++frames) {
        (void)RunFrame();
        WaitForBackgroundJob(&CMainFrame::BackgroundSetup);
    }
    // The loop also ends at its limit of 1000 frames, so a set-up that never finishes gives false
    // and not a hang. The conditions are tested left to right: the extra frame runs only once the
    // set-up is both ready and marked done with 1.
    return IsStrategyFrameReady() && StrategySetupDone == 1 && RunFrame() == kFrameRunning;
}

// A game saved while a city's close-up was shown (as when the player's officer sets out from his
// city) and resumed in the same run comes back with the clock mode it was saved with: the close-up
// of the game that was left went with its play and is not left again over the resumed game.
TEST_F(DemoFlowTest, AGameResumedAfterLeavingPlayKeepsTheClockModeItWasSavedWith) {
    ASSERT_TRUE(RunPlainNewGame());
    const int city = GetGameData().bushous[static_cast<std::size_t>(GetPlayerBushouId())].GetPresentCityId();
    ASSERT_GE(city, 0);
    {
        // The inner scope ends the first play completely, popped and destroyed, before the game is
        // saved and a second frame is made.
        CMainFrame frame;
        ASSERT_TRUE(EnterPlayAndSetUp(frame));
        ASSERT_TRUE(GetMapFocus().FocusCity(city, 0));
        EXPECT_EQ(RunFrame(), kFrameRunning);
        PopFrame(&frame);
    }
    ASSERT_EQ(GetGameData().state.sceneMode, 1) << "the close-up sets the clock's mode";
    EXPECT_FALSE(GetMapFocus().closeUpActive) << "the close-up went with the play it was shown in";
    EXPECT_EQ(GetMapFocus().closeUpCity, -1);
    // This copy stays outside the game heap, because the resume consumes the block it is given and
    // the bytes are needed again for the comparison at the end.
    std::vector<std::uint8_t> saved(kBodySize);
    ASSERT_TRUE(SaveGameToBuffer(saved.data(), kBodySize));

    PendingLoadBuffer = GameHeapAlloc(16, kBodySize);
    ASSERT_NE(PendingLoadBuffer, nullptr);
    std::memcpy(PendingLoadBuffer, saved.data(), kBodySize);
    PendingLoadSize = kBodySize;
    PendingLoadScenario = 0;
    ResetGameData();
    CResumeFlow flow;
    flow.Run();
    ASSERT_EQ(flow.NextFlow(), kFlowMain);
    CMainFrame frame;
    ASSERT_TRUE(EnterPlayAndSetUp(frame));
    EXPECT_EQ(GetGameData().state.sceneMode, 1) << "the resumed game's mode is kept";
    std::vector<std::uint8_t> again(kBodySize);
    ASSERT_TRUE(SaveGameToBuffer(again.data(), kBodySize));
    // The whole body is compared, not just the clock mode. Anything saved that entering play or
    // its frames altered, such as a moved clock, would fail here.
    EXPECT_TRUE(again == saved) << "saved again, the resumed game is the game that was saved";
    PopFrame(&frame);
}

TEST_F(DemoFlowTest, ThePlainSetupStartsScenarioZeroWithTheFirstOfficerInPlay) {
    ScriptStartMenu({kStartChoiceNewGame});
    CSetupFlow flow;
    flow.Run();
    EXPECT_EQ(flow.NextFlow(), kFlowMain);
    const CGame& game = GetGameData();
    EXPECT_EQ(game.state.scenarioNo, 0);
    const int player = GetPlayerBushouId();
    ASSERT_GE(player, 0);
    const int state = game.bushous[static_cast<std::size_t>(player)].GetState();
    EXPECT_TRUE(state == 2 || state == 3) << state;
    // Together with the check above, this pins the player to the lowest id whose state is 2 or 3.
    // For player 12, ids 0 to 11 must all be in other states; for player 0 there is nothing to
    // check.
    for (int id = 0; id < player; ++id) {
        const int before = game.bushous[static_cast<std::size_t>(id)].GetState();
        EXPECT_TRUE(before != 2 && before != 3) << "officer " << id << " comes first";
    }
}

TEST(NewGameKeyTest, IsTheLowSixteenBitsOfTheTicks) {
    zorel::test::ScopedManualClock clock(zorel::test::ManualClock::kDefaultFrequency, 0x7FFF1234);
    struct Case {
        std::int64_t advance;
        std::uint16_t key;
    };
    // The advances add up from 0x7FFF1234. One tick gives 0x1235, and 0xEDCA more gives 0x7FFFFFFF
    // with key 0xFFFF. The next tick reaches 0x80000000, where the key wraps to 0, and a further
    // 0x10000 changes only the high half, so the key stays 0.
    const Case cases[] = {{0, 0x1234}, {1, 0x1235}, {0xEDCA, 0xFFFF}, {1, 0x0000}, {0x10000, 0x0000}};
    for (const Case& c : cases) {
        clock->Advance(c.advance);
        EXPECT_EQ(DrawNewGameKey(), c.key) << "ticks " << clock->Counter();
    }
}

TEST_F(DemoFlowTest, ANewGameTakesItsKeyFromTheTicksUnlessOneIsChosen) {
    constexpr std::uint32_t kSeed = 12345;
    constexpr std::int64_t kTicks = 0x50000;
    // Takes an absolute moment and advances the clock by the difference, so the moments must rise
    // from call to call. The low 16 bits of kTicks are zero, so its multiples move time on without
    // touching the key. Seeding anew each time makes the generator's state comparable between
    // starts.
    const auto start = [this](std::int64_t ticks) {
        clock_->Advance(ticks - clock_->Counter());
        SetRandomSeed(kSeed);
        EXPECT_TRUE(RunPlainNewGame());
        return GetGameData().state.randomKey;
    };
    EXPECT_EQ(start(kTicks + 0x1234), 0x1234);
    const std::uint32_t seedAfterDraw = GetRandomSeed();
    EXPECT_EQ(start(kTicks * 2 + 0xBEEF), 0xBEEF) << "another moment, another key";

    ASSERT_TRUE(SetNewGameKey(7));
    // The low bits are 0x1234 as in the first start, so a drawn key would have been 0x1234;
    // getting 7 shows that the choice wins.
    EXPECT_EQ(start(kTicks * 3 + 0x1234), 7);
    EXPECT_EQ(GetRandomSeed(), seedAfterDraw) << "a chosen key leaves the shared generator as a drawn one does";
    // -1 withdraws the choice, and the next start draws from the ticks again.
    ASSERT_TRUE(SetNewGameKey(-1));
    EXPECT_EQ(start(kTicks * 4 + 0x4321), 0x4321);
}

TEST_F(DemoFlowTest, TheChosenScenarioIsTheOneTheSetupStarts) {
    // The demo data has no scenario 99: the new game fails as for any scenario it cannot read, and
    // the start menu comes back (here the frame ends there: the setup starts over).
    ASSERT_TRUE(SetSetupScenario(99));
    // Two answers are scripted because the menu is asked twice: once for the new game that fails
    // and once more when it returns.
    ScriptStartMenu({kStartChoiceNewGame, kStartChoiceEnded});
    CSetupFlow missing;
    missing.Run();
    EXPECT_EQ(missing.NextFlow(), kFlowSetup);

    // Without this the setup would still be asked for scenario 99. The defaults are scenario 0 and
    // key -1, meaning a drawn key.
    ResetNewGameSetup();
    EXPECT_EQ(GetSetupScenario(), 0);
    EXPECT_EQ(GetNewGameKey(), -1);
    ScriptStartMenu({kStartChoiceNewGame});
    CSetupFlow demo;
    demo.Run();
    EXPECT_EQ(demo.NextFlow(), kFlowMain);
    EXPECT_EQ(GetGameData().state.scenarioNo, 0);
}

TEST(SetupChoiceTest, RefusesValuesOutOfRangeAndKeepsTheChoice) {
    ResetNewGameSetup();
    ASSERT_TRUE(SetSetupScenario(5));
    ASSERT_TRUE(SetNewGameKey(0xFFFF));
    // These are the nearest values outside each range: scenarios run from 0 to 99 and keys from -1
    // to 0xFFFF. A refused call must leave the earlier choice of 5 and 0xFFFF standing.
    for (int scenario : {-1, 100}) EXPECT_FALSE(SetSetupScenario(scenario)) << scenario;
    for (int key : {-2, 0x10000}) EXPECT_FALSE(SetNewGameKey(key)) << key;
    EXPECT_EQ(GetSetupScenario(), 5);
    EXPECT_EQ(GetNewGameKey(), 0xFFFF);
    // The choices are global, so later tests would otherwise start from scenario 5 with a fixed
    // key.
    ResetNewGameSetup();
}

TEST_F(DemoFlowTest, TheFlowsPlayANewGameOfScenarioZeroUntilQuit) {
    ScriptStartMenu({kStartChoiceNewGame});
    GetStrategyLoopSettings().runClockAtSpeed = 2;
    // This is the end of the run: the loop asks to quit when day 3 begins, hence day 3, hour 0
    // below.
    GetStrategyLoopSettings().quitAtDay = 3;
    EXPECT_EQ(RunGameFlows(), 0);
    const CGame& game = GetGameData();
    EXPECT_EQ(game.GetDayCount(), 3);
    EXPECT_EQ(game.state.hour, 0);
    EXPECT_EQ(game.state.speed, 2);
    EXPECT_EQ(game.state.isPlaying, 0);
    EXPECT_GE(GetPlayerBushouId(), 0);
    EXPECT_EQ(office_.left, 1) << "the opening sent the serving officer to the office, left once";
    EXPECT_FALSE(IsPlayerOpeningPending()) << "the office's entry played the opening";
    EXPECT_EQ(GetCurrentFrame(), nullptr);
    EXPECT_EQ(GetShadowScene(), nullptr);
}

class SetupFlowTest : public PlayFixture {
protected:
    void SetUp() override { SetUpPlay(false); }
};

TEST_F(SetupFlowTest, QuitsWithoutTheSetupAtlasOrOnceQuitIsRequested) {
    // Without an archive there is no set-up atlas: the setup cannot show and the game quits.
    ScriptStartMenu({kStartChoiceNewGame});
    CSetupFlow first;
    first.Run();
    EXPECT_EQ(first.NextFlow(), kFlowQuit);

    RequestQuit();
    CSetupFlow quitting;
    quitting.Run();
    EXPECT_EQ(quitting.NextFlow(), kFlowQuit);
}

// ---------------------------------------------------------------------------------------------
// The main flow

int g_frameStateToSet = 0;

// Hour handler that ends play from within the running loop. With g_frameStateToSet at 0 it leaves
// the frame alone.
void SetFrameStateOnHour(int /*hour*/) {
    if (g_frameStateToSet != 0) GetActiveFrame().state = g_frameStateToSet;
}

class MainFlowTest : public PlayFixture {
protected:
    void SetUp() override {
        SetUpPlay(false);
        // The strategy frame's post effects are made on a device.
        StartHeadlessDevice();
        OpenStageArchive();
    }
};

TEST_F(MainFlowTest, TheFrameStateChoosesTheNextFlow) {
    struct Case {
        int frameState;
        bool pendingLoad;
        int next;
    };
    // State 2 is the one that depends on a pending load: resume with one, setup without. States 4
    // and 7 both lead to quit.
    const Case cases[] = {
        {1, false, kFlowOpening}, {3, false, kFlowOpening}, {2, false, kFlowSetup},
        {2, true, kFlowResume},   {4, false, kFlowQuit},    {7, false, kFlowQuit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frameState);
        ResetPlayState();
        // Each case needs a player officer, since the loop does not run without one and the hour
        // handler would never be called.
        MakePlayer(10);
        GetStrategyLoopSettings().runClockAtSpeed = 2;
        GetStrategyLoopSettings().onHour = &SetFrameStateOnHour;
        g_frameStateToSet = c.frameState;
        // Size and scenario are left unset, so the presence of a block alone must choose the
        // resume. 64 bytes suffice because no resume flow runs here to read it.
        if (c.pendingLoad) PendingLoadBuffer = GameHeapAlloc(16, 64);
        CMainFlow flow;
        flow.Run();
        EXPECT_EQ(flow.NextFlow(), c.next);
        EXPECT_EQ(GetCurrentFrame(), nullptr) << "the strategy frame is popped";
        EXPECT_EQ(GetShadowScene(), nullptr) << "and torn down";
        // The main flow only chooses the resume and does not consume the block, so the test has to
        // free it.
        ReleasePendingLoad();
    }
}

// What the game held at the handler of hour 0 of day 1 and at the end of that pass.
struct PassSnapshot {
    bool hourSeen = false;
    bool passSeen = false;
    std::uint32_t playTimeAtHour = 0;
    std::uint32_t playTime = 0;
    std::uint16_t day = 0;
    std::uint8_t hour = 0;
    std::uint16_t tick = 0;
};
PassSnapshot g_pass;

void NoteHourZeroOfDayOne(int hour) {
    const CGame& game = GetGameData();
    // Latches the first match, so the play time noted belongs to one known pass.
    if (hour != 0 || game.GetDayCount() != 1 || g_pass.hourSeen) return;
    g_pass.hourSeen = true;
    g_pass.playTimeAtHour = game.state.playTime;
}

void LeaveAfterThatPass() {
    // Waits for the hour handler, then records once. Should another pass run after the leave, the
    // snapshot keeps its old values and the test's comparison with the live game shows the
    // difference.
    if (!g_pass.hourSeen || g_pass.passSeen) return;
    g_pass.passSeen = true;
    const CGame& game = GetGameData();
    g_pass.playTime = game.state.playTime;
    g_pass.day = game.GetDayCount();
    g_pass.hour = game.state.hour;
    g_pass.tick = game.state.tick;
    // The loop mode stops the loop, while the frame's state decides which flow comes next; here
    // that is the setup.
    StrategyLoopMode = kLoopLeave;
    GetActiveFrame().state = kFrameLeavePlay;
}

TEST_F(MainFlowTest, TheEndOfAPassHasCountedItsFrameAndALeaveThereStopsTheClock) {
    MakePlayer(10);
    GetStrategyLoopSettings().runClockAtSpeed = 2;
    GetStrategyLoopSettings().onHour = &NoteHourZeroOfDayOne;
    GetStrategyLoopSettings().afterPass = &LeaveAfterThatPass;
    g_pass = PassSnapshot{};
    CMainFlow flow;
    flow.Run();
    EXPECT_EQ(flow.NextFlow(), kFlowSetup);
    ASSERT_TRUE(g_pass.passSeen);
    // The hour handler sees the play time before the pass adds its frame, and the end of the pass
    // sees it after, so they differ by exactly one frame's ticks.
    EXPECT_EQ(g_pass.playTime, g_pass.playTimeAtHour + GetFrameTicks()) << "the frame of the pass is counted";
    const CGame& game = GetGameData();
    EXPECT_EQ(game.GetDayCount(), g_pass.day);
    EXPECT_EQ(game.state.hour, g_pass.hour);
    EXPECT_EQ(game.state.tick, g_pass.tick) << "no pass runs after the leave";
    EXPECT_EQ(game.state.playTime, g_pass.playTime);
}

TEST_F(MainFlowTest, WithoutAPlayerOfficerTheLoopDoesNotRunAndTheFlowQuits) {
    CMainFlow flow;
    flow.Run();
    EXPECT_EQ(flow.NextFlow(), kFlowQuit) << "frame state 0";
    EXPECT_EQ(GetGameData().state.dayCount, 0);
    EXPECT_EQ(GetGameData().state.isPlaying, 1) << "the running flag stays set until the next start";
}

TEST_F(MainFlowTest, AFailedSetUpLeavesPlayForTheSetup) {
    MakePlayer(10);
    // A player is present, so the loop could otherwise run. The refusal makes the set-up fail, and
    // that leads to the setup, unlike the missing player above, which leads to quit.
    SetEventRunnerRefused(true);
    CMainFlow flow;
    flow.Run();
    EXPECT_EQ(flow.NextFlow(), kFlowSetup);
    EXPECT_EQ(GetGameData().state.isPlaying, 0) << "the loop never started";
}

TEST_F(MainFlowTest, QuitDuringPlayEndsTheFlowsWithQuit) {
    MakePlayer(10);
    GetStrategyLoopSettings().runClockAtSpeed = 2;
    GetStrategyLoopSettings().quitAtDay = 2;
    CMainFlow flow;
    flow.Run();
    EXPECT_EQ(flow.NextFlow(), kFlowQuit);
    // The quit takes effect at the very start of the day, before any of its hours has passed.
    EXPECT_EQ(GetGameData().state.dayCount, 2);
    EXPECT_EQ(GetGameData().state.hour, 0);
    EXPECT_EQ(GetGameData().state.isPlaying, 0);
}

}  // namespace
