// The headless programs' frame clock: moved to a target at once and never back, the main thread's
// sleeps on its counter and the other threads' off it, a settling clock's moves after the other
// threads' work, and who installs it.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/headless/frame_clock.h"
#include "platform/kernel.h"
#include "platform/sync.h"
#include "tests/support/manual_clock.h"

namespace {

using platform::FrameClock;
using platform::MainThreadSleep;

constexpr std::int64_t kCountsPerMs = platform::kMonotonicFrequency / 1000;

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

// The real sleeps a frame clock asks for, each with the thread that asked.
struct RealSleeps {
    struct Sleep {
        std::thread::id thread;
        std::uint32_t ms;
        bool operator==(const Sleep&) const = default;
    };
    static std::mutex mutex;
    static std::vector<Sleep> taken;
    static void Record(std::uint32_t ms) {
        const std::lock_guard<std::mutex> lock(mutex);
        taken.push_back({std::this_thread::get_id(), ms});
    }
    static std::vector<Sleep> Take() {
        const std::lock_guard<std::mutex> lock(mutex);
        return std::exchange(taken, {});
    }
};
std::mutex RealSleeps::mutex;
std::vector<RealSleeps::Sleep> RealSleeps::taken;

struct SleepCase {
    const char* name;
    friend void PrintTo(const SleepCase& c, std::ostream* os) { *os << c.name; }
    MainThreadSleep mainSleep;
    std::uint32_t ms;
    // What the main thread's sleep takes in real time: its whole length, or a yield (0).
    std::uint32_t realMs;
};

class FrameClockSleepTest : public ::testing::TestWithParam<SleepCase> {
protected:
    void SetUp() override { (void)RealSleeps::Take(); }
    void TearDown() override { (void)RealSleeps::Take(); }
};

TEST_P(FrameClockSleepTest, TheMainThreadsSleepsPassOnTheCounterAndTheOtherThreadsDoNot) {
    const SleepCase& c = GetParam();
    FrameClock clock(c.mainSleep, 0, &RealSleeps::Record);
    const zorel::test::ScopedClockSource installed(&clock);
    const std::thread::id main = std::this_thread::get_id();

    platform::SleepMs(c.ms);
    EXPECT_EQ(platform::PerformanceCounter(), c.ms * kCountsPerMs);
    platform::SleepMs(0);
    EXPECT_EQ(platform::PerformanceCounter(), c.ms * kCountsPerMs);
    EXPECT_EQ(RealSleeps::Take(), (std::vector<RealSleeps::Sleep>{{main, c.realMs}, {main, 0}}));

    // Another thread really sleeps its whole length, whatever the main thread does, and the
    // counter stays.
    std::thread::id workerId;
    std::thread worker([&] {
        workerId = std::this_thread::get_id();
        platform::SleepMs(30);
    });
    worker.join();
    EXPECT_EQ(RealSleeps::Take(), (std::vector<RealSleeps::Sleep>{{workerId, 30}}));
    EXPECT_EQ(platform::PerformanceCounter(), c.ms * kCountsPerMs);

    // The thread that takes the clock is its main thread from then on.
    std::thread::id takerId;
    std::thread taker([&] {
        takerId = std::this_thread::get_id();
        clock.TakeMainThread(c.mainSleep);
        platform::SleepMs(7);
    });
    taker.join();
    EXPECT_EQ(platform::PerformanceCounter(), (c.ms + 7) * kCountsPerMs);
    platform::SleepMs(30);
    EXPECT_EQ(RealSleeps::Take(), (std::vector<RealSleeps::Sleep>{{takerId, c.mainSleep == MainThreadSleep::Whole ? 7u : 0u},
                                                                  {main, 30}}))
        << "no longer the main thread: a real sleep";
    EXPECT_EQ(platform::PerformanceCounter(), (c.ms + 7) * kCountsPerMs);
}

// The real clock behind it: a sleep of any thread returns, and the counter stays.
TEST(FrameClock, ItsRealSleepsReturn) {
    FrameClock clock(MainThreadSleep::Whole, 0);
    const zorel::test::ScopedClockSource installed(&clock);
    std::thread worker([] { platform::SleepMs(1); });
    worker.join();
    EXPECT_EQ(platform::PerformanceCounter(), 0);
    platform::SleepMs(1);
    EXPECT_EQ(platform::PerformanceCounter(), kCountsPerMs);
}

// A worker woken for a job: it works through its steps, then sleeps until it is let go.
struct SettleWorker {
    static constexpr int kSteps = 20'000;
    platform::Event go{platform::ResetMode::Auto};
    platform::Event end{platform::ResetMode::Manual};
    std::atomic<int> steps{0};
    static std::uint32_t Run(void* argument) {
        auto* w = static_cast<SettleWorker*>(argument);
        if (w->go.Wait(platform::kInfinite) != platform::WaitResult::Signalled) return 1;
        for (int i = 0; i < kSteps; ++i) {
            w->steps.fetch_add(1);
            platform::YieldThread();
        }
        return w->end.Wait(platform::kInfinite) == platform::WaitResult::Signalled ? 0 : 1;
    }
};

// The main thread's move waits until the worker it woke sleeps again, its job done, whatever
// share of the processor the worker got.
TEST(FrameClock, ASettlingClockMovesOnceTheOtherThreadsSleep) {
    FrameClock clock(MainThreadSleep::Whole, 0);
    clock.SetSettling(true);
    SettleWorker worker;
    platform::Thread thread;
    ASSERT_TRUE(thread.Create(&SettleWorker::Run, &worker, 0, "settle worker"));
    ASSERT_TRUE(thread.Start());
    ASSERT_TRUE(platform::WaitUntilThreadsBlocked(0, platform::kInfinite));

    worker.go.Set();
    EXPECT_TRUE(clock.AdvanceTo(5 * kCountsPerMs));
    EXPECT_EQ(worker.steps.load(), SettleWorker::kSteps) << "the move came before the worker's job was done";
    EXPECT_EQ(clock.Counter(), 5 * kCountsPerMs);

    worker.end.Set();
    EXPECT_EQ(thread.Join(platform::kInfinite), platform::WaitResult::Signalled);
    EXPECT_EQ(thread.ExitCode(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Sleeps, FrameClockSleepTest,
                         ::testing::Values(SleepCase{"TestsSleepTheWholeTime", MainThreadSleep::Whole, 40, 40},
                                           SleepCase{"ProgramsYieldTheProcessor", MainThreadSleep::Yield, 86'400'000, 0}),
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
