// The headless programs' frame clock: moved to a target at once and never back, the main thread's
// sleeps on its counter and the other threads' off it, and who installs it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>
#include <thread>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/headless/frame_clock.h"
#include "tests/support/manual_clock.h"

namespace {

using platform::FrameClock;
using platform::MainThreadSleep;
using Wall = std::chrono::steady_clock;

constexpr std::int64_t kCountsPerMs = platform::kMonotonicFrequency / 1000;

std::chrono::milliseconds WallMsOf(Wall::time_point since) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Wall::now() - since);
}

TEST(FrameClock, MovesToATargetAtOnceAndNeverBack) {
    FrameClock clock(MainThreadSleep::Whole, 1'000);
    EXPECT_EQ(clock.Counter(), 1'000);
    EXPECT_EQ(clock.Frequency(), platform::kMonotonicFrequency);

    const zorel::test::ScopedClockSource installed(&clock);
    // An hour ahead, as a frame's target is moved to: a clock that waited for it would hold the
    // test for an hour.
    EXPECT_TRUE(platform::AdvanceClockTo(1'000 + 3600 * platform::kMonotonicFrequency));
    EXPECT_EQ(platform::PerformanceCounter(), 1'000 + 3600 * platform::kMonotonicFrequency);
    EXPECT_TRUE(platform::AdvanceClockTo(5'000));
    EXPECT_EQ(platform::PerformanceCounter(), 1'000 + 3600 * platform::kMonotonicFrequency) << "never back";
}

struct SleepCase {
    const char* name;
    friend void PrintTo(const SleepCase& c, std::ostream* os) { *os << c.name; }
    MainThreadSleep mainSleep;
    std::uint32_t ms;
    // Whether the main thread's sleep takes its time on the wall clock too (at least its length).
    // One that does not is a day long: were it to wait, it would hold the test for a day.
    bool wallTime;
};

class FrameClockSleepTest : public ::testing::TestWithParam<SleepCase> {};

TEST_P(FrameClockSleepTest, TheMainThreadsSleepsPassOnTheCounterAndTheOtherThreadsDoNot) {
    const SleepCase& c = GetParam();
    FrameClock clock(c.mainSleep, 0);
    const zorel::test::ScopedClockSource installed(&clock);

    Wall::time_point wallStart = Wall::now();
    platform::SleepMs(c.ms);
    EXPECT_EQ(platform::PerformanceCounter(), c.ms * kCountsPerMs);
    if (c.wallTime) {
        EXPECT_GE(WallMsOf(wallStart), std::chrono::milliseconds(c.ms));
    }
    platform::SleepMs(0);
    EXPECT_EQ(platform::PerformanceCounter(), c.ms * kCountsPerMs);

    // Another thread really sleeps, whatever the main thread does, and the counter stays.
    std::chrono::milliseconds workerSlept{};
    std::thread worker([&] {
        const Wall::time_point since = Wall::now();
        platform::SleepMs(30);
        workerSlept = WallMsOf(since);
    });
    worker.join();
    EXPECT_GE(workerSlept, std::chrono::milliseconds(30));
    EXPECT_EQ(platform::PerformanceCounter(), c.ms * kCountsPerMs);

    // The thread that takes the clock is its main thread from then on.
    std::thread taker([&] {
        clock.TakeMainThread(c.mainSleep);
        platform::SleepMs(7);
    });
    taker.join();
    EXPECT_EQ(platform::PerformanceCounter(), (c.ms + 7) * kCountsPerMs);
    wallStart = Wall::now();
    platform::SleepMs(30);
    EXPECT_GE(WallMsOf(wallStart), std::chrono::milliseconds(30)) << "no longer the main thread: a real sleep";
    EXPECT_EQ(platform::PerformanceCounter(), (c.ms + 7) * kCountsPerMs);
}

INSTANTIATE_TEST_SUITE_P(Sleeps, FrameClockSleepTest,
                         ::testing::Values(SleepCase{"TestsSleepTheWholeTime", MainThreadSleep::Whole, 40, true},
                                           SleepCase{"ProgramsYieldTheProcessor", MainThreadSleep::Yield, 86'400'000, false}),
                         [](const ::testing::TestParamInfo<SleepCase>& info) { return std::string(info.param.name); });

TEST(FrameClockInstall, TheHeadlessStartUpInstallsItWhereNoClockWasChosen) {
    // The tests keep the real clock; a clock a program chose before StartUp stays.
    ASSERT_EQ(platform::InstalledClockSource(), nullptr);
    {
        zorel::test::ScopedManualClock manual;
        ASSERT_TRUE(platform::StartUp());
        EXPECT_EQ(platform::InstalledClockSource(), &manual.Clock()) << "a clock chosen before stays";
        platform::ShutDown();
        EXPECT_EQ(platform::InstalledClockSource(), &manual.Clock());
    }
    EXPECT_EQ(platform::InstalledClockSource(), nullptr);

    // A program that chose none: StartUp installs it and ShutDown takes it away again.
    ASSERT_TRUE(platform::StartUp());
    EXPECT_EQ(platform::InstalledClockSource(), &platform::GetFrameClock());
    const std::int64_t before = platform::PerformanceCounter();
    platform::SleepMs(60'000);
    EXPECT_EQ(platform::PerformanceCounter(), before + 60'000 * kCountsPerMs) << "the program's main thread";
    platform::ShutDown();
    EXPECT_EQ(platform::InstalledClockSource(), nullptr);
}

}  // namespace
