/*
 * Drives the frame stack through pushes, pops and a direct leave, and checks the current frame,
 * the saved and entered counts and the order of the logged steps. LoggingFrame and the fixture
 * write step names to one log, which Calls() returns and empties. A bare Calls() therefore
 * discards the setup's entries, so the next check sees only the action under test. The
 * parameterized half pops a frame while a background job may still be registered and measures the
 * sleep on a manual clock.
 */
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "tests/app/frame_test_support.h"
#include "ui/pictures/portrait_cache.h"
#include "tests/support/manual_clock.h"

namespace zorel::test {
namespace {

using Strings = std::vector<std::string>;

class FrameStackTest : public FrameFixture {};

TEST_F(FrameStackTest, PushingNullIsRefusedAndChangesNothing) {
    LoggingFrame a("A");
    ASSERT_EQ(PushFrame(&a), 0);
    Calls();
    EXPECT_EQ(PushFrame(nullptr), 4);
    EXPECT_EQ(GetCurrentFrame(), &a);
    // The current frame counts as entered but not as saved, so one pushed frame gives 0 here and 1
    // below.
    EXPECT_EQ(GetSavedFrameCount(), 0);
    EXPECT_EQ(GetEnteredFrameCount(), 1);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(FrameStackTest, EnterAndLeaveRunTheirStepsInOrder) {
    LoggingFrame a("A");
    LoggingFrame b("B");
    ASSERT_EQ(PushFrame(&a), 0);
    EXPECT_EQ(Calls(), (Strings{"attach frame windows", "A enter", "still backgrounds attach", "filter open"}));

    // A nested frame moves the filter windows over instead of opening them afresh.
    ASSERT_EQ(PushFrame(&b), 0);
    EXPECT_EQ(Calls(), (Strings{"attach frame windows", "B enter", "still backgrounds attach", "filter move"}));

    // A is still underneath, so the filter windows only leave B. They are closed altogether when
    // the last frame goes, as the pop of A shows.
    PopFrame(&b);
    EXPECT_EQ(Calls(), (Strings{"B leave", "filter leave", "still backgrounds detach", "detach frame windows",
                                "clear layers"}));
    // The restored frame is not entered again.
    EXPECT_EQ(GetCurrentFrame(), &a);
    EXPECT_EQ(a.enters, 1);

    PopFrame(&a);
    EXPECT_EQ(Calls(), (Strings{"A leave", "filter close all", "still backgrounds detach", "detach frame windows",
                                "clear layers"}));
    EXPECT_EQ(GetCurrentFrame(), nullptr);
    // With nothing on the stack the current frame is null, but the active frame falls back to the
    // default one. Comparing addresses proves it is that same object.
    EXPECT_EQ(&GetActiveFrame(), &GetDefaultFrame());
}

TEST_F(FrameStackTest, EnteringStartsTheFrameAfresh) {
    LoggingFrame a("A");
    CCmnControl control;
    // Everything from here to the push is set to a value that differs from the one expected
    // afterwards, so a member that PushFrame failed to reset would show up.
    a.state = 7;
    a.layers.cursorKind = 2;
    a.layers.defaultCursorKind = 3;
    a.layers.hovered = &control;
    a.layers.pressed = &control;
    a.layers.activated = &control;
    a.layers.blocked = true;
    a.layers.SetLayerState(5, 3);
    const SLayerSwitch off{18, false, false};
    a.layers.SetLayersActive(&off, 1, false, false);
    a.pacing = FramePacing{12345, true};

    EXPECT_EQ(PushFrame(&a), 0);
    EXPECT_EQ(a.state, 0);
    EXPECT_EQ(a.layers.cursorKind, kCursorKindNone);
    EXPECT_EQ(a.layers.defaultCursorKind, 0);
    EXPECT_EQ(a.layers.hovered, nullptr);
    EXPECT_EQ(a.layers.pressed, nullptr);
    EXPECT_EQ(a.layers.activated, nullptr);
    EXPECT_FALSE(a.layers.blocked);
    // Goes over all layers, not just those touched above; the streamed index names the layer that
    // fails.
    for (int layer = 0; layer < kWindowLayerCount; ++layer) {
        EXPECT_EQ(a.layers.LayerState(layer), 0) << layer;
        EXPECT_EQ(a.layers.DisableCounter(layer), 0) << layer;
    }
    EXPECT_FALSE(a.pacing.paced);
}

TEST_F(FrameStackTest, FifthPushDropsTheFourthFrameAfterLeavingIt) {
    std::array<LoggingFrame, 5> frames = {LoggingFrame("A"), LoggingFrame("B"), LoggingFrame("C"),
                                          LoggingFrame("D"), LoggingFrame("E")};
    for (int i = 0; i < 4; ++i) ASSERT_EQ(PushFrame(&frames[i]), 0);
    EXPECT_EQ(GetSavedFrameCount(), 3);
    EXPECT_EQ(GetEnteredFrameCount(), 4);
    Calls();

    // The stack holds three saved frames plus the current one. A, B and C fill the saved slots, so
    // D, the current frame, has no slot to go to and is dropped.
    ASSERT_EQ(PushFrame(&frames[4]), 0);
    // D is left (its own leave runs, the filter windows come off it) before E is entered.
    EXPECT_EQ(Calls(), (Strings{"D leave", "filter leave", "still backgrounds detach", "detach frame windows",
                                "clear layers", "attach frame windows", "E enter", "still backgrounds attach",
                                "filter move"}));
    EXPECT_EQ(frames[3].leaves, 1);
    EXPECT_EQ(GetCurrentFrame(), &frames[4]);
    EXPECT_EQ(GetSavedFrameCount(), 3);
    EXPECT_EQ(GetSavedFrame(0), &frames[0]);
    EXPECT_EQ(GetSavedFrame(1), &frames[1]);
    EXPECT_EQ(GetSavedFrame(2), &frames[2]);
    // Leaving D takes the count from 4 to 3 and entering E brings it back to 4.
    EXPECT_EQ(GetEnteredFrameCount(), 4);

    // Four pops bring back C, B, A and then nothing; D never returns.
    const std::array<CFrame*, 4> expected = {&frames[2], &frames[1], &frames[0], nullptr};
    CFrame* popping = &frames[4];
    for (int i = 0; i < 4; ++i) {
        PopFrame(popping);
        EXPECT_EQ(GetCurrentFrame(), expected[i]) << "after pop " << i + 1;
        EXPECT_EQ(GetEnteredFrameCount(), 3 - i);
        // PopFrame ignores a frame that is not current, so the next target must be read back after
        // each pop: E, C, B, then A.
        popping = GetCurrentFrame();
    }
    EXPECT_EQ(GetSavedFrameCount(), 0);
    EXPECT_EQ(&GetActiveFrame(), &GetDefaultFrame());
    // D's single leave came from the fifth push, the other four from the pops.
    for (const LoggingFrame& frame : frames) {
        EXPECT_EQ(frame.enters, 1);
        EXPECT_EQ(frame.leaves, 1);
    }
    // The last pop closed the filter windows.
    const Strings calls = Calls();
    // Stops the test before end() - 5 could reach in front of the first entry.
    ASSERT_GE(calls.size(), 5u);
    EXPECT_EQ(Strings(calls.end() - 5, calls.end()),
              (Strings{"A leave", "filter close all", "still backgrounds detach", "detach frame windows",
                       "clear layers"}));
}

TEST_F(FrameStackTest, PoppingAFrameThatIsNotCurrentDoesNothing) {
    LoggingFrame a("A");
    LoggingFrame b("B");
    ASSERT_EQ(PushFrame(&a), 0);
    ASSERT_EQ(PushFrame(&b), 0);
    Calls();
    // A is on the stack but saved beneath B, which is not enough for it to be popped.
    PopFrame(&a);
    PopFrame(nullptr);
    EXPECT_EQ(GetCurrentFrame(), &b);
    EXPECT_EQ(GetSavedFrameCount(), 1);
    EXPECT_EQ(a.leaves, 0);
    EXPECT_TRUE(Calls().empty());
    // Off the stack before it goes: the other frame's message window leaves through the current one.
    PopFrame(&b);
}

// Calls the leave step directly, without a push. The leave steps still run in full, as for a last
// frame, but the entered count stays at 0 instead of dropping to -1.
TEST_F(FrameStackTest, LeavingAFrameNeverEnteredKeepsTheCountAtZero) {
    LoggingFrame a("A");
    LeaveCurrentFrame(a);
    EXPECT_EQ(GetEnteredFrameCount(), 0);
    EXPECT_EQ(Calls(), (Strings{"A leave", "filter close all", "still backgrounds detach", "detach frame windows",
                                "clear layers"}));
}

// ---------------------------------------------------------------------------------------------
// The wait for the loading jobs when a frame is left

// The portrait cache's own loader: the table's worker is not started, so it never runs.
constexpr BackgroundJob PortraitLoader = &LoadPortraitJob;
void OtherJob() {}

// Shared with CountPolls through globals because it is registered as a plain function and cannot
// capture the test's parameters.
int g_pollsBeforeDone = 0;
int g_polls = 0;

void CountPolls(int, int) {
    ++g_polls;
    // With 3, polls 1 and 2 leave the job in place and poll 3 removes it. With 0 the first
    // condition fails, so the job stays registered.
    if (g_pollsBeforeDone > 0 && g_polls >= g_pollsBeforeDone) RemoveBackgroundJob(PortraitLoader);
}

struct LoadWaitCase {
    const char* name;
    // GoogleTest finds this by argument-dependent lookup and prints the case name instead of the
    // raw bytes.
    friend void PrintTo(const LoadWaitCase& c, std::ostream* os) { *os << c.name; }
    BackgroundJob registered;  // the job in the table while the frame is left (null: none)
    int pollsBeforeDone;       // the job leaves the table at this poll (0: never)
    bool quit;
    std::int64_t expectedSleptMs;
};

// FrameFixture already brings in ::testing::Test, so only the parameter interface is added;
// TestWithParam would add a second Test base.
class LoadWaitTest : public FrameFixture, public ::testing::WithParamInterface<LoadWaitCase> {};

TEST_P(LoadWaitTest, WaitsForTheLoadingJobsOnly) {
    const LoadWaitCase& c = GetParam();
    ScopedManualClock clock;
    if (c.quit) frame_services::RequestQuit();
    // Globals outlive a case, so both are set again before the job can be polled.
    g_polls = 0;
    g_pollsBeforeDone = c.pollsBeforeDone;
    if (c.registered != nullptr) {
        ASSERT_TRUE(RegisterBackgroundJob(c.registered, CountPolls));
    }

    LoggingFrame a("A");
    ASSERT_EQ(PushFrame(&a), 0);
    Calls();
    PopFrame(&a);

    EXPECT_EQ(clock->SleptMs(), c.expectedSleptMs);
    if (c.expectedSleptMs > 0) {
        // Each wait step polls the jobs, lets the caches and the glyph job finish, then sleeps.
        const Strings calls = Calls();
        const Strings step = {"portrait loads", "item picture loads", "help picture loads", "poll glyph load"};
        ASSERT_GE(calls.size(), 5 + step.size());
        // The first five entries are the leave steps of a lone frame, so the wait begins at index
        // 5, after the layers are cleared. Only its first round is compared.
        EXPECT_EQ(Strings(calls.begin() + 5, calls.begin() + 5 + static_cast<long>(step.size())), step);
    }
}

// Each poll is followed by a 10 ms sleep: 3 polls give 30 and 2 give 20, with or without quit. A
// job that never goes away is abandoned after 5000 ms once quit is requested. The lambda turns the
// case name into the test name, so names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadWaitTest,
    ::testing::Values(LoadWaitCase{"NoJob", nullptr, 0, false, 0},
                      LoadWaitCase{"OtherJobIsNotWaitedFor", OtherJob, 0, false, 0},
                      LoadWaitCase{"UntilTheJobIsGone", PortraitLoader, 3, false, 30},
                      LoadWaitCase{"GivesUpAfterFiveSecondsOnQuit", PortraitLoader, 0, true, 5000},
                      LoadWaitCase{"QuitDoesNotCutAShortWait", PortraitLoader, 2, true, 20}),
    [](const ::testing::TestParamInfo<LoadWaitCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorel::test
