/*
 * Runs single passes of the frame step and checks what each pass did: the order of its steps, the
 * clear values and viewport, the pacing, the result after a quit, the play time and the reduced
 * step. Most tests push a LoggingFrame, call Calls() to empty the log of service calls, run a
 * pass, and compare what Calls() returns next. The services write to that log and to one global
 * fake device, while hand-driven clocks stand in for real time, so waits are measured in counts
 * and not in seconds of testing. The last group runs the same steps over the graphics device of
 * the device fixture and reads the calls recorded there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "app/run_frame.h"
#include "app/screen_settings.h"
#include "data/game.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/headless/frame_clock.h"
#include "platform/sync.h"
#include "tests/app/frame_test_support.h"
#include "tests/engine/graphics_device_fixture.h"
#include "tests/support/manual_clock.h"

namespace zorel::test {
namespace run_frame_test {

using Strings = std::vector<std::string>;

// The device as the frame step sees it: whether a scene begins, and what it was given.
struct FakeDevice {
    // The answer of the deviceExists service; clearing it in mid-test makes the reduced step
    // present without beginning a scene.
    bool exists = true;
    bool sceneBegins = true;
    int scenes = 0;
    std::uint32_t flags = 0;
    std::uint32_t color = 0;
    float depth = 0.0f;
    // Starts at a value that no test expects, so that an expected 0 proves the step passed a
    // stencil value. The -1 depths of the viewport below serve the same end against the expected 0
    // and 1.
    std::uint32_t stencil = 99;
    std::uint32_t viewport[4] = {};
    float minZ = -1.0f;
    float maxZ = -1.0f;
};

// The service handlers capture nothing, so they and the tests meet in this global.
FakeDevice g_device;

// Its clock moves only when a test advances it or a pass sleeps on it.
class FrameStepTest : public FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        // The global outlives each test; without this reset the scene count and the flags of one
        // test would leak into the next.
        g_device = FakeDevice{};
        // Three entries of the default set are replaced in a local copy, which takes effect only
        // once it is installed at the end.
        frame_services::FrameServices s = frame_services::DefaultFrameServices();
        s.deviceExists = [] { return g_device.exists; };
        s.beginScene = [](std::uint32_t flags, std::uint32_t color, float depth, std::uint32_t stencil) {
            frame_services::RecordFrameCall("begin scene");
            g_device.flags = flags;
            g_device.color = color;
            g_device.depth = depth;
            g_device.stencil = stencil;
            // The log notes every attempt to begin a scene, but this counts only those that
            // succeed, so a lost scene shows in the log and not in the count.
            if (g_device.sceneBegins) ++g_device.scenes;
            return g_device.sceneBegins;
        };
        s.setViewport = [](std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h, float minZ,
                           float maxZ) {
            frame_services::RecordFrameCall("viewport");
            g_device.viewport[0] = x;
            g_device.viewport[1] = y;
            g_device.viewport[2] = w;
            g_device.viewport[3] = h;
            g_device.minZ = minZ;
            g_device.maxZ = maxZ;
        };
        frame_services::InstallFrameServices(s);
    }

    ScopedManualClock clock_{ManualClock::kDefaultFrequency, 1'000'000};
};

// A frame with clear values of its own that checks that it draws under the graphics lock.
class ClearFrame : public LoggingFrame {
public:
    ClearFrame() : LoggingFrame("frame") {}
    // These four values all differ from those a plain frame gives (0x3f, black, 1.0 and 0), so a
    // step that ignored the frame's own values would be caught.
    [[nodiscard]] std::uint32_t GetClearFlags() const override { return 0x07; }
    [[nodiscard]] std::uint32_t GetClearColor() const override { return 0xff204060; }
    [[nodiscard]] float GetClearDepth() const override { return 0.5f; }
    [[nodiscard]] std::uint32_t GetClearStencil() const override { return 3; }
    void Draw() override {
        LoggingFrame::Draw();
        // Asks about the calling thread, so a lock held by some other thread would not count.
        // Without a lock set the result is false.
        drewUnderLock = lock != nullptr && lock->IsHeldByCurrentThread();
    }
    platform::CriticalSection* lock = nullptr;
    // Starts false, so the test's check also fails when Draw is never reached.
    bool drewUnderLock = false;
};

// Writes nothing to the log, so a registered job shows up there by its callback alone.
void JobNeverRuns() {}
void NoteJobCallback(int, int) { frame_services::RecordFrameCall("job callback"); }

TEST_F(FrameStepTest, RunsItsStepsInOrder) {
    // Declared before the frame and handed over by address, so it must stay alive for the whole
    // pass.
    platform::CriticalSection lock;
    graphics_services::InstallGraphicsServices(graphics_services::GraphicsServices{&lock, nullptr});
    ASSERT_TRUE(RegisterBackgroundJob(JobNeverRuns, NoteJobCallback));
    ClearFrame frame;
    frame.lock = &lock;
    ASSERT_EQ(PushFrame(&frame), 0);
    // Throws away what the set-up and the push logged, so that the comparison below starts with
    // the pass itself.
    Calls();

    EXPECT_EQ(RunFrame(), 0);
    const Strings expected = {
        // input, glyph lists, jobs, one message
        "keyboard state", "mouse state", "reset glyph lists", "poll jobs", "job callback", "window message",
        // the first update half
        "portrait loads", "item picture loads", "help picture loads", "reset glyph lists", "poll glyph load",
        "frame update", "views update", "pending achievement",
        // the second update half
        "frame late update", "views late update",
        // sound, screen mode, the scene under the lock
        "sound", "screen mode", "lock", "begin scene", "viewport", "frame draw", "views draw", "flush 2-D list",
        "end scene", "unlock",
        // present, pacing, the 2-D context for the next frame
        "present", "pace", "reset 2-D context"};
    // Compares the whole list, so an added, missing or repeated step fails as surely as a swapped
    // one. "reset glyph lists" belongs there twice: once after the input and once before the glyph
    // poll.
    EXPECT_EQ(Calls(), expected);

    EXPECT_TRUE(frame.drewUnderLock);
    // The unlock in the log is matched by the real state of the lock: the pass must not return
    // while still holding it.
    EXPECT_FALSE(lock.IsHeldByCurrentThread());
    EXPECT_EQ(g_device.flags, 0x07u);
    EXPECT_EQ(g_device.color, 0xff204060u);
    EXPECT_EQ(g_device.depth, 0.5f);
    EXPECT_EQ(g_device.stencil, 3u);
    EXPECT_EQ(g_device.viewport[0], 0u);
    EXPECT_EQ(g_device.viewport[1], 0u);
    EXPECT_EQ(g_device.viewport[2], static_cast<std::uint32_t>(GetScreenWidth()));
    EXPECT_EQ(g_device.viewport[3], static_cast<std::uint32_t>(GetScreenHeight()));
    EXPECT_EQ(g_device.minZ, 0.0f);
    EXPECT_EQ(g_device.maxZ, 1.0f);
}

// Nothing is pushed here, yet the pass must still read input, poll jobs, present and pace, taking
// its clear values from the plain frame.
TEST_F(FrameStepTest, WithoutAFrameRunsOverTheDefaultFrame) {
    SetPlainFrameClearColor(0xff0a0b0c);
    EXPECT_EQ(RunFrame(), 0);
    const Strings calls = Calls();
    for (const char* step : {"keyboard state", "mouse state", "poll jobs", "window message", "present", "pace"}) {
        EXPECT_NE(std::find(calls.begin(), calls.end(), step), calls.end()) << step;
    }
    // The plain frame's drawing is the whole 2-D list, before the frame step's own flush.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "flush 2-D list"), 2);
    EXPECT_EQ(g_device.flags, 0x3fu);
    EXPECT_EQ(g_device.color, 0xff0a0b0cu);
    EXPECT_EQ(g_device.depth, 1.0f);
    EXPECT_EQ(g_device.stencil, 0u);
    // The colour is a setting shared by all plain frames, so it goes back to black for the tests
    // that follow.
    SetPlainFrameClearColor(kFrameClearBlack);
}

TEST_F(FrameStepTest, MissingServicesAreSkipped) {
    frame_services::FrameServices s = frame_services::GetFrameServices();
    s.handleOneWindowMessage = nullptr;
    frame_services::InstallFrameServices(s);
    LoggingFrame frame("frame");
    ASSERT_EQ(PushFrame(&frame), 0);
    Calls();
    EXPECT_EQ(RunFrame(), 0);
    const Strings calls = Calls();
    // Guards the fixed indexes below. Entries 0 and 1 are the keyboard and the mouse; with no job
    // registered, "portrait loads" follows "poll jobs" directly at index 4, where the window
    // message would otherwise stand.
    ASSERT_GE(calls.size(), 5u);
    EXPECT_EQ(calls[2], "reset glyph lists");
    EXPECT_EQ(calls[3], "poll jobs");
    EXPECT_EQ(calls[4], "portrait loads");
    EXPECT_EQ(std::find(calls.begin(), calls.end(), "window message"), calls.end());
}

// A scene that cannot begin skips the drawing; the late update then waits for a drawn frame.
TEST_F(FrameStepTest, LostSceneSkipsDrawingAndHoldsTheLateUpdate) {
    LoggingFrame frame("frame");
    ASSERT_EQ(PushFrame(&frame), 0);
    const bool begins[] = {false, false, true, true};
    // The late update comes before the drawing within a pass. Pass 0 runs it and then loses the
    // scene, so the count is 1. Pass 1 holds it back, and so does pass 2, which only draws
    // afterwards. Pass 3 is the first to follow a drawn frame and brings the count to 2.
    const int lateUpdatesAfter[] = {1, 1, 1, 2};
    for (int pass = 0; pass < 4; ++pass) {
        g_device.sceneBegins = begins[pass];
        Calls();
        EXPECT_EQ(RunFrame(), 0);
        const Strings calls = Calls();
        const bool drew = std::find(calls.begin(), calls.end(), "frame draw") != calls.end();
        EXPECT_EQ(drew, begins[pass]) << "pass " << pass;
        EXPECT_EQ(std::find(calls.begin(), calls.end(), "end scene") != calls.end(), begins[pass]);
        // A lost scene drops only the drawing; the pass still presents and still paces, so the
        // loop does not spin.
        EXPECT_NE(std::find(calls.begin(), calls.end(), "present"), calls.end());
        EXPECT_NE(std::find(calls.begin(), calls.end(), "pace"), calls.end());
        EXPECT_EQ(frame.lateUpdates, lateUpdatesAfter[pass]) << "pass " << pass;
    }
}

// Unseen frames update as ever, and every pass's late update runs, with no scene or present.
TEST_F(FrameStepTest, UnseenFramesUpdateEveryPassWithoutAScene) {
    LoggingFrame frame("frame");
    ASSERT_EQ(PushFrame(&frame), 0);
    SetFramesUnseen(true);
    for (int pass = 1; pass <= 3; ++pass) {
        Calls();
        EXPECT_EQ(RunFrame(), 0);
        const Strings calls = Calls();
        for (const char* step : {"frame update", "frame late update", "views late update", "sound", "pace"})
            EXPECT_NE(std::find(calls.begin(), calls.end(), step), calls.end()) << step << ", pass " << pass;
        for (const char* step : {"begin scene", "frame draw", "views draw", "end scene", "present"})
            EXPECT_EQ(std::find(calls.begin(), calls.end(), step), calls.end()) << step << ", pass " << pass;
        // Unlike a lost scene, an unseen pass does not hold the next late update back, so the
        // count keeps step with the passes.
        EXPECT_EQ(frame.lateUpdates, pass);
    }
    SetFramesUnseen(false);
    Calls();
    EXPECT_EQ(RunFrame(), 0);
    const Strings calls = Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "frame draw"), calls.end());
    // The three unseen passes began no scene, so the one counted here belongs to the pass after
    // the switch back.
    EXPECT_EQ(g_device.scenes, 1);
}

// ---------------------------------------------------------------------------------------------
// Pacing

struct PacingCase {
    const char* name;
    // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its
    // raw bytes.
    friend void PrintTo(const PacingCase& c, std::ostream* os) { *os << c.name; }
    // Counts per second, followed by the counter value at which the clock starts.
    std::int64_t frequency;
    std::int64_t start;
};

// Builds on the plain fixture because each case installs a clock of its own frequency.
class PacingTest : public FrameFixture, public ::testing::WithParamInterface<PacingCase> {};

TEST_P(PacingTest, FramesLastAtLeastTwoSixtiethsAndAPushIsNotDelayed) {
    const PacingCase& c = GetParam();
    ScopedManualClock clock(c.frequency, c.start);
    // Two sixtieths of a second in counts, with the fraction cut off: 333,333 at ten megahertz and
    // 33 on the millisecond clock.
    const auto frameCounts = static_cast<std::int64_t>(static_cast<double>(c.frequency) * 2 / 60.0);
    // Sleeps are asked for in whole milliseconds, so a wait may overshoot its target by up to this
    // much.
    const std::int64_t millisecond = clock->CountsForMs(1);
    LoggingFrame frame("frame");
    ASSERT_EQ(PushFrame(&frame), 0);

    // The first pass after a push does not wait.
    EXPECT_EQ(RunFrame(), 0);
    EXPECT_EQ(clock->SleepCalls(), 0);
    // The next frame is measured from the end of this pass, so the counter is read after RunFrame
    // returns.
    std::int64_t ended = clock.Clock().Counter();

    // The next waits until two sixtieths after the first ended, within a millisecond.
    clock->AdvanceMs(10);
    // The 10 ms already gone count towards the frame, which leaves about 23.3 ms to sleep.
    EXPECT_EQ(RunFrame(), 0);
    EXPECT_GE(clock.Clock().Counter(), ended + frameCounts);
    EXPECT_LE(clock.Clock().Counter(), ended + frameCounts + millisecond);
    EXPECT_GT(clock->SleepCalls(), 0);
    ended = clock.Clock().Counter();

    // A late frame does not wait, and the next one counts from where it ended, not its target.
    clock->AdvanceMs(50);
    // 50 ms is more than the 33.3 ms of a frame, so the total slept must not change in the next
    // pass.
    const std::int64_t sleptBefore = clock->SleptMs();
    EXPECT_EQ(RunFrame(), 0);
    EXPECT_EQ(clock->SleptMs(), sleptBefore);
    ended = clock.Clock().Counter();
    EXPECT_EQ(RunFrame(), 0);
    // Counting from the missed target would leave a wait of only about 16.7 ms here; a full frame
    // must pass after the late one ended.
    EXPECT_GE(clock.Clock().Counter(), ended + frameCounts);
    EXPECT_LE(clock.Clock().Counter(), ended + frameCounts + millisecond);

    // A push starts the pacing afresh, for the pushed frame and for nothing else.
    LoggingFrame nested("nested");
    ASSERT_EQ(PushFrame(&nested), 0);
    // The clock has not moved since the last pass, so pacing carried over from the outer frame
    // would have to sleep a whole frame now.
    const std::int64_t sleptAtPush = clock->SleptMs();
    EXPECT_EQ(RunFrame(), 0);
    EXPECT_EQ(clock->SleptMs(), sleptAtPush);
    // Pacing is kept in each frame, so running the nested one leaves the outer frame's record in
    // place.
    EXPECT_TRUE(frame.pacing.paced);
    // Off the stack before it goes: the other frame's message window leaves through the current one.
    PopFrame(&nested);
}

// The cases range from a clock whose single count is a whole millisecond to one that starts 5,000
// seconds in, so neither rounding nor a large starting value may upset the wait.
INSTANTIATE_TEST_SUITE_P(Clocks, PacingTest,
                         ::testing::Values(PacingCase{"TenMegahertzFromZero", 10'000'000, 0},
                                           PacingCase{"NanosecondsLate", 1'000'000'000, 5'000'000'000'000},
                                           PacingCase{"Milliseconds", 1000, 77}),
                         [](const ::testing::TestParamInfo<PacingCase>& info) { return std::string(info.param.name); });

// A frame paced on one clock and run next on a clock that stands behind it does not wait for the
// first clock's time to come round.
TEST_F(FrameStepTest, AFrameRunOnAClockBehindTheLastOneDoesNotWaitForIt) {
    LoggingFrame frame("frame");
    ASSERT_EQ(PushFrame(&frame), 0);
    {
        // Two passes are run on this clock because the first after a push does not wait; the
        // second is paced and leaves a time near 5,000 seconds in the frame.
        ScopedManualClock late(1'000'000'000, 5'000'000'000'000);
        EXPECT_EQ(RunFrame(), 0);
        EXPECT_EQ(RunFrame(), 0);
    }
    // Starts at one millisecond, far behind the time the frame remembers.
    ScopedManualClock early(1'000'000'000, 1'000'000);
    EXPECT_EQ(RunFrame(), 0);
    // A frame lasts 33.3 ms, which whole-millisecond sleeps round up to 34.
    EXPECT_LE(early->SleptMs(), 34) << "at most one frame's wait, not the hours between the two clocks";
    EXPECT_EQ(RunFrame(), 0);
    EXPECT_GT(early->SleptMs(), 0) << "and the frames after it are paced on the new clock";
    PopFrame(&frame);
}

// On the headless programs' frame clock a paced frame moves the clock by exactly its ticks instead
// of sleeping: ten seconds of frames never sleep at all.
class FrameClockPacingTest : public FrameFixture {};

// The frame clock, counting the sleeps asked of it.
class CountingFrameClock final : public platform::ClockSource {
public:
    [[nodiscard]] std::int64_t Counter() const override { return clock_.Counter(); }
    [[nodiscard]] std::int64_t Frequency() const override { return clock_.Frequency(); }
    // Counts every sleep that reaches the clock, whether from the pacing or from the test, so
    // tests compare the count before and after.
    void Sleep(std::uint32_t milliseconds) override {
        ++sleeps_;
        clock_.Sleep(milliseconds);
    }
    // Passed through uncounted, so a frame paced by moving the clock leaves the number of sleeps
    // as it was.
    [[nodiscard]] bool AdvanceTo(std::int64_t counter) override { return clock_.AdvanceTo(counter); }
    [[nodiscard]] int Sleeps() const { return sleeps_; }

private:
    platform::FrameClock clock_{platform::MainThreadSleep::Whole};
    int sleeps_ = 0;
};

TEST_F(FrameClockPacingTest, FramesMoveTheClockByTheirTicksWithoutWaiting) {
    CountingFrameClock clock;
    // Holds a pointer to the clock and is declared after it, so it is destroyed first and the
    // clock is never gone while installed.
    const ScopedClockSource installed(&clock);
    const auto frameCounts = static_cast<std::int64_t>(static_cast<double>(platform::kMonotonicFrequency) * 2 / 60.0);
    LoggingFrame frame("frame");
    ASSERT_EQ(PushFrame(&frame), 0);
    EXPECT_EQ(RunFrame(), 0);
    std::int64_t ended = clock.Counter();
    // Taken after the first pass, so only the 300 paced frames are judged.
    const int sleepsBefore = clock.Sleeps();
    for (int i = 1; i <= 300; ++i) {
        ASSERT_EQ(RunFrame(), 0);
        // An exact match against the first end, not against the previous frame, so even one count
        // of drift per frame would show. 300 frames of two sixtieths make the ten seconds.
        ASSERT_EQ(clock.Counter(), ended + i * frameCounts) << "frame " << i;
    }
    EXPECT_EQ(clock.Sleeps(), sleepsBefore) << "a paced frame moves the clock instead of sleeping";

    // A frame that a wait on the main thread made late does not wait; the next counts from its end.
    ended = clock.Counter();
    platform::SleepMs(50);
    EXPECT_EQ(RunFrame(), 0);
    // Only the 50 ms wait shows on the clock: the late pass itself adds nothing.
    EXPECT_EQ(clock.Counter(), ended + 50 * platform::kMonotonicFrequency / 1000);
    EXPECT_EQ(RunFrame(), 0);
    EXPECT_EQ(clock.Counter(), ended + 50 * platform::kMonotonicFrequency / 1000 + frameCounts);
}

// ---------------------------------------------------------------------------------------------
// Quit and play time

TEST_F(FrameStepTest, QuitTurnsIntoFrameStateFour) {
    LoggingFrame frame("frame");
    ASSERT_EQ(PushFrame(&frame), 0);
    GameStateBlock& state = GetGameData().state;
    state.isPlaying = 1;
    state.playTime = 100;
    EXPECT_EQ(RunFrame(), 0);
    // Asked for between two passes, the quit is picked up by the next one, which returns 4 and
    // stores it in the frame as well. Play time goes from 100 to 102 in the pass before and stays
    // there.
    frame_services::RequestQuit();
    EXPECT_EQ(RunFrame(), 4);
    EXPECT_EQ(frame.state, 4);
    EXPECT_TRUE(frame.HasEnded());
    // The quitting pass counts no play time.
    EXPECT_EQ(state.playTime, 102u);
    // The game data is global, so the play time and the playing flag must not reach the next test.
    ResetGameData();
}

struct PlayTimeCase {
    const char* name;
    friend void PrintTo(const PlayTimeCase& c, std::ostream* os) { *os << c.name; }
    // Unsigned and 32 bits wide, so a case can start far above the limit.
    std::uint32_t before;
    bool loopRunning;
    // Put into the frame before the passes; RunFrame is expected to hand the same value back each
    // time.
    int frameState;
    int passes;
    std::uint32_t after;
};

class PlayTimeTest : public FrameFixture, public ::testing::WithParamInterface<PlayTimeCase> {};

TEST_P(PlayTimeTest, CountsTwoPerPassUpToTheLimit) {
    const PlayTimeCase& c = GetParam();
    ScopedManualClock clock;
    LoggingFrame frame("frame");
    ASSERT_EQ(PushFrame(&frame), 0);
    frame.state = c.frameState;
    GameStateBlock& state = GetGameData().state;
    state.isPlaying = c.loopRunning ? 1 : 0;
    state.playTime = c.before;
    for (int i = 0; i < c.passes; ++i) EXPECT_EQ(RunFrame(), c.frameState);
    EXPECT_EQ(state.playTime, c.after);
    ResetGameData();
}

// Each counted pass adds two, so three passes give 6. From 215999990 ten passes would add 20, but
// the count stops at the limit. 0xFFFFFFF0 is brought down to the limit in one pass instead of
// creeping on towards a wrap. The value 500 stays put when the playing flag is 0, and also when
// the frame's state is 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayTimeTest,
    ::testing::Values(PlayTimeCase{"Counts", 0, true, 0, 3, 6},
                      PlayTimeCase{"StopsAtTheLimit", 215999990, true, 0, 10, kMaxPlayTime},
                      PlayTimeCase{"OneBelowTheLimit", 215999998, true, 0, 1, kMaxPlayTime},
                      PlayTimeCase{"AboveTheLimitComesBack", 0xFFFFFFF0u, true, 0, 1, kMaxPlayTime},
                      PlayTimeCase{"StillOutsideTheStrategyLoop", 500, false, 0, 3, 500},
                      PlayTimeCase{"StillWhileTheFrameHasEnded", 500, true, 2, 3, 500}),
    [](const ::testing::TestParamInfo<PlayTimeCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// The reduced step

TEST_F(FrameStepTest, LightStepPresentsEmptyScenesOnly) {
    platform::CriticalSection lock;
    graphics_services::InstallGraphicsServices(graphics_services::GraphicsServices{&lock, nullptr});
    LoggingFrame frame("frame");
    ASSERT_EQ(PushFrame(&frame), 0);
    Calls();
    // The argument is the number of repetitions, and 1 is the result when they all run.
    EXPECT_EQ(RunFrameLight(2), 1);
    // Here the screen mode is applied after the present and still under the lock, while the full
    // step applies it before taking the lock. The pushed frame is neither updated nor drawn.
    const Strings pass = {"lock", "begin scene", "end scene", "present", "screen mode", "unlock"};
    // The opening present and screen mode happen once, before the repetitions and outside the
    // lock.
    Strings expected = {"present", "screen mode"};
    expected.insert(expected.end(), pass.begin(), pass.end());
    expected.insert(expected.end(), pass.begin(), pass.end());
    EXPECT_EQ(Calls(), expected);
    EXPECT_EQ(g_device.flags, 0x3fu);
    EXPECT_EQ(g_device.color, 0xff000000u);
    EXPECT_EQ(g_device.depth, 1.0f);
    EXPECT_EQ(g_device.stencil, 0u);
    // The reduced step does no pacing, so the clock is never asked to sleep.
    EXPECT_EQ(clock_->SleepCalls(), 0);

    // Without a device no scene is begun; the passes still present.
    g_device.exists = false;
    EXPECT_EQ(RunFrameLight(1), 1);
    EXPECT_EQ(Calls(), (Strings{"present", "screen mode", "lock", "present", "screen mode", "unlock"}));
}

// Global because the handler that counts with it captures nothing.
int g_screenModeCalls = 0;

TEST_F(FrameStepTest, LightStepReturnsFourAtTheNextRepetitionAfterQuit) {
    frame_services::FrameServices s = frame_services::GetFrameServices();
    g_screenModeCalls = 0;
    // Quit is requested during the first repetition.
    s.applyPendingScreenMode = [] {
        // Call 1 is the opening one and call 2 ends the first repetition. The quit therefore lands
        // after one scene, and the other four repetitions are skipped.
        if (++g_screenModeCalls == 2) frame_services::RequestQuit();
    };
    frame_services::InstallFrameServices(s);
    EXPECT_EQ(RunFrameLight(5), 4);
    EXPECT_EQ(g_device.scenes, 1);
    EXPECT_EQ(g_screenModeCalls, 2);

    // Already requested: nothing but the opening present.
    g_device.scenes = 0;
    Calls();
    // The request is still pending from the first run, so this call returns before it applies the
    // screen mode or takes the lock.
    EXPECT_EQ(RunFrameLight(3), 4);
    EXPECT_EQ(g_device.scenes, 0);
    EXPECT_EQ(Calls(), (Strings{"present"}));
}

// ---------------------------------------------------------------------------------------------
// Over the real device

class RealDeviceFrameTest : public GraphicsDeviceTest {
protected:
    void SetUp() override {
        // The program brings its platform back end up before it makes its devices.
        ASSERT_TRUE(platform::StartUp());
        GraphicsDeviceTest::SetUp();
        MakeDevice();
        // This fixture does not build on FrameFixture, so it clears the frame state itself, here
        // and again before the device goes.
        ResetFrameState();
    }
    void TearDown() override {
        // Undoes the set-up in reverse: frame state first, then the device, and the platform back
        // end last because the device was made on top of it.
        ResetFrameState();
        GraphicsDeviceTest::TearDown();
        platform::ShutDown();
    }

    // Calls() is the device's record here, not the service log. Reading it does not empty it, so a
    // test may go through it several times; hl::ClearCalls starts it afresh.
    [[nodiscard]] std::vector<hl::CallKind> SceneCalls() const {
        std::vector<hl::CallKind> kinds;
        for (const hl::CallRecord& call : Calls()) {
            // Other device calls are left out, so that the first and last entries speak only of
            // the scene and its present.
            if (call.kind == hl::CallKind::BeginScene || call.kind == hl::CallKind::SetViewport ||
                call.kind == hl::CallKind::EndScene || call.kind == hl::CallKind::Present) {
                kinds.push_back(call.kind);
            }
        }
        return kinds;
    }
};

TEST_F(RealDeviceFrameTest, DrawsAndPresentsThroughTheDevice) {
    LoggingFrame frame("frame");
    ASSERT_EQ(PushFrame(&frame), 0);
    EXPECT_EQ(RunFrame(), 0);
    // A scene left open would also spoil the reduced step run further down, which begins one of
    // its own.
    EXPECT_FALSE(device_->IsInScene());
    const std::vector<hl::CallKind> sceneCalls = SceneCalls();
    ASSERT_FALSE(sceneCalls.empty());
    EXPECT_EQ(sceneCalls.front(), hl::CallKind::BeginScene);
    EXPECT_EQ(sceneCalls.back(), hl::CallKind::Present);
    EXPECT_EQ(CallCount(hl::CallKind::BeginScene), 1u);
    EXPECT_EQ(CallCount(hl::CallKind::EndScene), 1u);
    EXPECT_EQ(CallCount(hl::CallKind::Present), 1u);
    // The frame's viewport is the whole screen in effect.
    bool screenViewport = false;
    for (const hl::CallRecord& call : Calls()) {
        if (call.kind != hl::CallKind::SetViewport) continue;
        // More than one viewport may be set during a pass, so it is enough that one of them covers
        // the whole screen.
        screenViewport = screenViewport || (call.args[0] == 0 && call.args[1] == 0 &&
                                            call.args[2] == static_cast<std::uint32_t>(GetScreenWidth()) &&
                                            call.args[3] == static_cast<std::uint32_t>(GetScreenHeight()));
    }
    EXPECT_TRUE(screenViewport);

    // The reduced step begins and ends an empty scene and presents.
    hl::ClearCalls(PlatformDevice());
    EXPECT_EQ(RunFrameLight(1), 1);
    EXPECT_EQ(CallCount(hl::CallKind::BeginScene), 1u);
    EXPECT_EQ(CallCount(hl::CallKind::EndScene), 1u);
    // One present opens the reduced step and one ends its single repetition.
    EXPECT_EQ(CallCount(hl::CallKind::Present), 2u);
}

}  // namespace run_frame_test
}  // namespace zorel::test
