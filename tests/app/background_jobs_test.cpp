// The background job table and its "BackRead" worker.
#include "app/background_jobs.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include "app/run_frame.h"
#include "engine/system/system.h"
#include "platform/headless/frame_clock.h"
#include "platform/kernel.h"
#include "tests/support/manual_clock.h"

namespace {

constexpr int kJobs = 10;

enum class Mode { Gated, StopsOnCancel };

struct JobState {
    platform::Event gate{platform::ResetMode::Manual};
    Mode mode = Mode::Gated;
    std::atomic<int> started{0};
    std::atomic<int> finished{0};
    // Main thread only (callbacks run there).
    std::vector<std::pair<int, int>> calls;
    std::function<void(int state, int count)> onCall;
};

std::array<JobState, kJobs> g_jobs;

template <int N>
void Job() {
    JobState& job = g_jobs[N];
    job.started.fetch_add(1);
    if (job.mode == Mode::Gated) {
        (void)job.gate.Wait(platform::kInfinite);
    } else {
        while (!IsBackgroundJobCancelled()) {
            if (job.gate.Wait(1) == platform::WaitResult::Signalled) break;
        }
    }
    job.finished.fetch_add(1);
}

template <int N>
void Callback(int state, int count) {
    g_jobs[N].calls.emplace_back(state, count);
    if (g_jobs[N].onCall) g_jobs[N].onCall(state, count);
}

constexpr std::array<BackgroundJob, kJobs> kJob = {&Job<0>, &Job<1>, &Job<2>, &Job<3>, &Job<4>,
                                                   &Job<5>, &Job<6>, &Job<7>, &Job<8>, &Job<9>};
constexpr std::array<BackgroundJobCallback, kJobs> kCallback = {
    &Callback<0>, &Callback<1>, &Callback<2>, &Callback<3>, &Callback<4>,
    &Callback<5>, &Callback<6>, &Callback<7>, &Callback<8>, &Callback<9>};

using Calls = std::vector<std::pair<int, int>>;

// Polls until the condition holds, giving the processor away between looks: a loaded machine
// makes it longer, never wrong.
void Eventually(const std::function<bool()>& condition) {
    while (!condition()) platform::YieldThread();
}

// A clock that only counts the main thread's sleeps (each a yield of the processor): a count
// above nought shows that the main thread waits.
class MainThreadSleeps final : public platform::ClockSource {
public:
    [[nodiscard]] std::int64_t Counter() const override { return 0; }
    [[nodiscard]] std::int64_t Frequency() const override { return 1000; }
    void Sleep(std::uint32_t) override {
        if (std::this_thread::get_id() == main_) sleeps_.fetch_add(1);
        platform::YieldThread();
    }
    [[nodiscard]] int Sleeps() const { return sleeps_.load(); }

private:
    const std::thread::id main_ = std::this_thread::get_id();
    std::atomic<int> sleeps_{0};
};

// A system object for the worker's thread and a started, empty table.
class BackgroundJobsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (JobState& job : g_jobs) {
            job.gate.Reset();
            job.mode = Mode::Gated;
            job.started = 0;
            job.finished = 0;
            job.calls.clear();
            job.onCall = nullptr;
        }
        block_ = std::aligned_alloc(64, kBlock);
        ASSERT_NE(block_, nullptr);
        vhgl::S_SYSTEM_PARAMS params;
        params.fileSystem = {{0, 0, 0, 0, 0, 0}};
        system_ = vhgl::CreateSystem(block_, kBlock, &params);
        ASSERT_NE(system_, nullptr);
        ASSERT_TRUE(StartBackgroundReader());
    }
    void TearDown() override {
        for (JobState& job : g_jobs) job.gate.Set();
        ResetBackgroundJobTable();
        for (JobState& job : g_jobs) job.onCall = nullptr;
        if (system_ != nullptr) system_->Release();
        std::free(block_);
    }
    // Opens the job's gate and waits until its function has returned and the worker is idle.
    static void Finish(int n) {
        g_jobs[n].gate.Set();
        Eventually([n] { return g_jobs[n].finished.load() > 0 && IsBackgroundReaderIdle(); });
    }
    static void Register(int n, bool withCallback = true) {
        ASSERT_TRUE(RegisterBackgroundJob(kJob[n], withCallback ? kCallback[n] : nullptr)) << n;
    }

    static constexpr std::size_t kBlock = 4 << 20;
    void* block_ = nullptr;
    vhgl::CDX9System* system_ = nullptr;
};

TEST_F(BackgroundJobsTest, RegistrationKeepsOneSlotPerJobAndRefusesANinth) {
    Register(0);
    ASSERT_TRUE(RegisterBackgroundJob(kJob[0], kCallback[1]));  // again while it waits: nothing added
    EXPECT_EQ(CountBackgroundJobs(), 1);
    EXPECT_EQ(GetBackgroundJobState(kJob[0]), kJobWaiting);
    const BackgroundJobSlot first = GetBackgroundJobSlot(0);
    EXPECT_EQ(first.job, kJob[0]);
    EXPECT_EQ(first.callback, kCallback[0]) << "the first registration's callback stays";
    EXPECT_EQ(first.key, kJobKeyRegistered);

    for (int n = 1; n < 8; ++n) Register(n);
    EXPECT_EQ(CountBackgroundJobs(), 8);
    EXPECT_FALSE(RegisterBackgroundJob(kJob[8], kCallback[8]));
    EXPECT_FALSE(IsBackgroundJobRegistered(kJob[8]));
    EXPECT_EQ(GetBackgroundJobState(kJob[8]), kJobFree);
    EXPECT_FALSE(RegisterBackgroundJob(nullptr, kCallback[8]));
    // Waiting jobs keep the order they came in.
    for (int n = 0; n < 8; ++n) EXPECT_EQ(GetBackgroundJobSlot(n).job, kJob[n]) << n;

    RemoveBackgroundJob(kJob[3]);
    EXPECT_FALSE(IsBackgroundJobRegistered(kJob[3]));
    EXPECT_EQ(GetBackgroundJobSlot(3).job, kJob[4]);
    EXPECT_EQ(GetBackgroundJobSlot(7).state, kJobFree);
    EXPECT_EQ(GetBackgroundJobSlot(7).key, kJobKeyFree);
    Register(8);
    EXPECT_EQ(GetBackgroundJobSlot(7).job, kJob[8]);
    EXPECT_EQ(GetBackgroundJobSlot(-1).job, nullptr);
    EXPECT_EQ(GetBackgroundJobSlot(8).job, nullptr);
}

TEST_F(BackgroundJobsTest, JobsRunOneAtATimeAndCallbacksFollowTheirSlots) {
    Register(0);
    Register(1);
    EXPECT_EQ(g_jobs[0].started.load(), 0) << "nothing starts before a poll";

    PollBackgroundJobs();
    EXPECT_TRUE(IsBackgroundJobRunning());
    EXPECT_EQ(GetBackgroundJobState(kJob[0]), kJobRunning);
    Eventually([] { return g_jobs[0].started.load() == 1; });
    PollBackgroundJobs();
    EXPECT_EQ(g_jobs[1].started.load(), 0) << "the second waits while the first runs";
    EXPECT_EQ(GetBackgroundJobState(kJob[1]), kJobWaiting);

    Finish(0);
    EXPECT_TRUE(IsBackgroundJobRunning()) << "until a poll notices the end";
    PollBackgroundJobs();  // the first is done, the second starts in the same poll
    EXPECT_EQ(GetBackgroundJobState(kJob[0]), kJobDone);
    EXPECT_EQ(GetBackgroundJobState(kJob[1]), kJobRunning);
    EXPECT_EQ(GetBackgroundJobSlot(0).job, kJob[1]);
    EXPECT_EQ(GetBackgroundJobSlot(7).job, kJob[0]) << "done slots come after the free ones";
    Eventually([] { return g_jobs[1].started.load() == 1; });

    RemoveBackgroundJob(kJob[1]);  // running: stays
    EXPECT_TRUE(IsBackgroundJobRegistered(kJob[1]));
    Finish(1);
    PollBackgroundJobs();
    EXPECT_FALSE(IsBackgroundJobRunning());
    EXPECT_EQ(CountBackgroundJobs(), 2) << "done jobs stay until their owners remove them";
    RemoveBackgroundJob(kJob[0]);
    RemoveBackgroundJob(kJob[1]);
    EXPECT_EQ(CountBackgroundJobs(), 0);
    PollBackgroundJobs();

    // Counts run while waiting, start again at the start and stop once done.
    EXPECT_EQ(g_jobs[0].calls, (Calls{{2, 1}, {2, 2}, {3, 2}, {3, 2}}));
    EXPECT_EQ(g_jobs[1].calls, (Calls{{1, 1}, {1, 2}, {2, 1}, {3, 1}}));
    EXPECT_EQ(g_jobs[0].started.load(), 1);
    EXPECT_EQ(g_jobs[1].started.load(), 1);
}

TEST_F(BackgroundJobsTest, CancelTellsEveryOwnerOnceAndHoldsTheNextStart) {
    g_jobs[0].mode = Mode::StopsOnCancel;
    Register(0);
    Register(1);
    Register(2, false);
    PollBackgroundJobs();
    Eventually([] { return g_jobs[0].started.load() == 1; });
    PollBackgroundJobs();

    CancelBackgroundJobs();
    EXPECT_EQ(CountBackgroundJobs(), 0);
    EXPECT_TRUE(IsBackgroundJobCancelled());
    EXPECT_TRUE(IsBackgroundJobHeld());
    EXPECT_TRUE(IsBackgroundJobRunning()) << "the job is still on the thread";
    EXPECT_EQ(g_jobs[0].calls.back(), std::make_pair(kJobCancelled, 2));
    EXPECT_EQ(g_jobs[1].calls.back(), std::make_pair(kJobCancelled, 2));

    // The cancel flag ends the job early; its end is noticed, its result dropped, nothing starts.
    WaitForBackgroundJob(kJob[0]);
    EXPECT_EQ(g_jobs[0].finished.load(), 1);
    Eventually(IsBackgroundReaderIdle);
    PollBackgroundJobs();
    EXPECT_FALSE(IsBackgroundJobRunning());
    EXPECT_FALSE(IsBackgroundJobCancelled());
    EXPECT_TRUE(IsBackgroundJobHeld());
    EXPECT_EQ(g_jobs[0].calls.size(), 3u);
    EXPECT_EQ(g_jobs[1].calls.size(), 3u);

    // The next registration lifts the hold.
    Register(3);
    EXPECT_FALSE(IsBackgroundJobHeld());
    PollBackgroundJobs();
    EXPECT_EQ(GetBackgroundJobState(kJob[3]), kJobRunning);
    Finish(3);
    PollBackgroundJobs();
    EXPECT_EQ(g_jobs[3].calls, (Calls{{2, 1}, {3, 1}}));
    EXPECT_EQ(g_jobs[0].calls.size(), 3u) << "a cancelled owner hears nothing more";
    EXPECT_EQ(g_jobs[2].started.load(), 0);
}

TEST_F(BackgroundJobsTest, CancelWithNothingRunningOnlyEmptiesTheTable) {
    Register(0);
    Register(1);
    CancelBackgroundJobs();
    EXPECT_EQ(CountBackgroundJobs(), 0);
    EXPECT_FALSE(IsBackgroundJobCancelled());
    EXPECT_FALSE(IsBackgroundJobHeld());
    EXPECT_EQ(g_jobs[0].calls, (Calls{{kJobCancelled, 0}}));
    EXPECT_EQ(g_jobs[1].calls, (Calls{{kJobCancelled, 0}}));
    PollBackgroundJobs();
    EXPECT_FALSE(IsBackgroundJobRunning());
    EXPECT_EQ(g_jobs[0].started.load(), 0);
}

TEST_F(BackgroundJobsTest, OwnerWaitsForItsCancelledJobBeforeFreeing) {
    // This job ignores the cancel flag, like one busy outside the file layer.
    Register(0);
    PollBackgroundJobs();
    Eventually([] { return g_jobs[0].started.load() == 1; });
    CancelBackgroundJobs();

    std::atomic<bool> entered{false};
    std::atomic<bool> waited{false};
    std::atomic<int> finishedWhenWaited{-1};
    std::thread owner([&] {
        entered = true;
        WaitForBackgroundJob(kJob[0]);
        finishedWhenWaited = g_jobs[0].finished.load();
        waited = true;
    });
    // The owner's wait looks at the job between turns of the processor: it is given a thousand
    // turns to end too early in.
    Eventually([&] { return entered.load(); });
    for (int turn = 0; turn < 1000; ++turn) platform::YieldThread();
    EXPECT_FALSE(waited.load()) << "the wait ended while the job still ran";
    g_jobs[0].gate.Set();
    owner.join();
    EXPECT_EQ(finishedWhenWaited.load(), 1);

    // Waiting for a job that is not on the thread returns at once.
    WaitForBackgroundJob(kJob[1]);
    WaitForBackgroundJob(nullptr);
}

// A frame with nothing to do until a job ends sleeps on the job: the wait ends when the job's
// function has returned and the worker is idle, so that the next poll sees the job done.
TEST_F(BackgroundJobsTest, AWaitForAJobsEndSleepsUntilTheJobHasReturned) {
    EXPECT_TRUE(WaitForBackgroundJobEnd(kJob[0], platform::kInfinite)) << "not on the thread: at once";
    EXPECT_TRUE(WaitForBackgroundJobEnd(nullptr, platform::kInfinite));
    Register(0);
    PollBackgroundJobs();
    Eventually([] { return g_jobs[0].started.load() == 1; });
    EXPECT_FALSE(WaitForBackgroundJobEnd(kJob[0], 1)) << "the time runs out while the job still runs";
    EXPECT_TRUE(WaitForBackgroundJobEnd(kJob[1], platform::kInfinite)) << "another job is not waited for";

    std::atomic<bool> waiting{false};
    std::thread opener([&] {
        Eventually([&] { return waiting.load(); });
        for (int turn = 0; turn < 1000; ++turn) platform::YieldThread();
        g_jobs[0].gate.Set();
    });
    waiting = true;
    EXPECT_TRUE(WaitForBackgroundJobEnd(kJob[0], platform::kInfinite));
    EXPECT_EQ(g_jobs[0].finished.load(), 1);
    EXPECT_TRUE(IsBackgroundReaderIdle());
    opener.join();
    PollBackgroundJobs();
    EXPECT_EQ(GetBackgroundJobState(kJob[0]), kJobDone);
}

// On the headless frame clock a frame that waits for a job which outlasts it still ends, and
// moves the clock by its own ticks as any frame does.
TEST_F(BackgroundJobsTest, AFrameAwaitingAJobOnTheFrameClockEndsAfterItsTicks) {
    platform::FrameClock clock{platform::MainThreadSleep::Whole};
    const zorel::test::ScopedClockSource installed(&clock);
    const auto frameCounts = static_cast<std::int64_t>(static_cast<double>(platform::kMonotonicFrequency) * 2 / 60.0);
    FramePacing pacing;
    PaceFrame(pacing, GetFrameTicks());
    const std::int64_t start = clock.Counter();
    Register(0);
    PollBackgroundJobs();
    Eventually([] { return g_jobs[0].started.load() == 1; });
    AwaitBackgroundJobThisFrame(kJob[0]);
    PaceFrame(pacing, GetFrameTicks());
    EXPECT_EQ(clock.Counter(), start + frameCounts);
    EXPECT_EQ(g_jobs[0].finished.load(), 0);
    // The wait is for that frame only.
    PaceFrame(pacing, GetFrameTicks());
    EXPECT_EQ(clock.Counter(), start + 2 * frameCounts);
    Finish(0);
}

TEST_F(BackgroundJobsTest, CallbacksMayChangeTheTableAndRunFrames) {
    Register(0);
    Register(1);
    Register(2);
    // The first owner runs a frame of its own (which polls) on its first call, and cancels
    // everything on its second.
    int depth = 0;
    g_jobs[0].onCall = [&depth](int state, int) {
        if (depth > 0 || state != kJobRunning) return;
        ++depth;
        if (g_jobs[0].calls.size() == 1) PollBackgroundJobs();
        else CancelBackgroundJobs();
        --depth;
    };
    PollBackgroundJobs();
    // Outer poll: 0 running (count 1), then the nested poll counts everyone once more; the outer
    // walk then goes on with the slots as they are.
    EXPECT_EQ(g_jobs[0].calls, (Calls{{2, 1}, {2, 2}}));
    EXPECT_EQ(g_jobs[1].calls, (Calls{{1, 2}, {1, 2}}));
    EXPECT_EQ(g_jobs[2].calls, (Calls{{1, 2}, {1, 2}}));

    PollBackgroundJobs();
    // The cancel inside the first callback: the later owners hear only the cancellation.
    EXPECT_EQ(g_jobs[1].calls.back(), std::make_pair(kJobCancelled, 3));
    EXPECT_EQ(g_jobs[2].calls.back(), std::make_pair(kJobCancelled, 3));
    EXPECT_EQ(g_jobs[1].calls.size(), 3u);
    EXPECT_EQ(g_jobs[2].calls.size(), 3u);
    EXPECT_EQ(CountBackgroundJobs(), 0);
    g_jobs[0].onCall = nullptr;
}

TEST_F(BackgroundJobsTest, StoppingTheReaderWaitsForTheJobOnIt) {
    Register(0);
    PollBackgroundJobs();
    Eventually([] { return g_jobs[0].started.load() == 1; });
    // The gate opens once the stop sleeps in its wait for the job (the job sleeps at its gate).
    MainThreadSleeps clock;
    const zorel::test::ScopedClockSource installed(&clock);
    std::atomic<bool> stopped{false};
    std::thread opener([&] {
        Eventually([&] { return platform::BlockedThreadCount() >= 2 || clock.Sleeps() > 0 || stopped.load(); });
        g_jobs[0].gate.Set();
    });
    StopBackgroundReader();
    stopped = true;
    EXPECT_EQ(g_jobs[0].finished.load(), 1);
    opener.join();
    EXPECT_FALSE(IsBackgroundJobRunning());

    // Without the worker nothing starts; a new start clears the table.
    Register(1);
    PollBackgroundJobs();
    EXPECT_EQ(GetBackgroundJobState(kJob[1]), kJobWaiting);
    ASSERT_TRUE(StartBackgroundReader());
    EXPECT_EQ(CountBackgroundJobs(), 0);
}

}  // namespace
