// The worker-thread object: start, the hand-shake between owner and thread, stopping.
#include "app/worker_threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/shared_services.h"
#include "engine/system/system.h"
#include "platform/kernel.h"
#include "stage/core/stage.h"
#include "tests/support/manual_clock.h"
#include "tests/support/thread_state.h"

namespace worker_threads_test {

// A job that counts its runs and then waits at a gate the test opens and closes.
struct GatedJobProbe {
    std::atomic<int> runs{0};
    platform::Event gate{platform::ResetMode::Manual, true};
};
GatedJobProbe* g_probe = nullptr;

void GatedJob() {
    g_probe->runs.fetch_add(1);
    (void)g_probe->gate.Wait(platform::kInfinite);
}

// Polls until the condition holds, giving the processor away between looks: a loaded machine
// makes it longer, never wrong.
void Eventually(const std::function<bool()>& condition) {
    while (!condition()) std::this_thread::yield();
}

// Waits until every other thread sleeps: whatever the worker would do on its own it has done, so
// what has not happened by then will not happen until the test acts.
void Settle() { zorel::test::WaitUntilOthersAsleep(); }

// A library system object over a block of its own (no file system), and one worker whose job is
// the gated job. Every worker is stopped before the system goes.
class WorkerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(vhgl::GetSystem(), nullptr);
        block_ = static_cast<std::uint8_t*>(std::aligned_alloc(64, kBlockSize));
        ASSERT_NE(block_, nullptr);
        vhgl::S_SYSTEM_PARAMS params;
        params.fileSystem = {{0, 0, 0, 0, 0, 0}};
        system_ = vhgl::CreateSystem(block_, kBlockSize, &params);
        ASSERT_NE(system_, nullptr);
        probe_ = std::make_unique<GatedJobProbe>();
        g_probe = probe_.get();
    }
    void TearDown() override {
        probe_->gate.Set();
        StopWorker(worker_);
        CStage::ResetForTests();
        if (system_ != nullptr) {
            EXPECT_EQ(system_->GetCurrentAllocator()->GetUsedBlockCount(), 0) << "a thread or lock was left";
            EXPECT_EQ(system_->Release(), 0);
        }
        g_probe = nullptr;
        std::free(block_);
    }
    [[nodiscard]] int Runs() const { return probe_->runs.load(); }

    static constexpr std::size_t kBlockSize = 1 << 20;
    std::uint8_t* block_ = nullptr;
    vhgl::CDX9System* system_ = nullptr;
    std::unique_ptr<GatedJobProbe> probe_;
    CWorkerThread worker_;
};

// ---------------------------------------------------------------------------------------------
// The table of workers and starting

TEST(WorkerSettingsTest, TableHoldsEveryWorkerInOrder) {
    struct Row {
        WorkerKind kind;
        const char* name;
        std::uint32_t stack;
        int priority;
    };
    const Row rows[] = {
        {WorkerKind::BackRead, "BackRead", 0x10000, 2},
        {WorkerKind::FileReader, "FileReader", 0x8000, 4},
        {WorkerKind::FileWriter, "FileWriter", 0x8000, 4},
        {WorkerKind::PlayStartMain, "PlayStartMain", 0x4000, 2},
        {WorkerKind::ThreadStageBackRead, "ThreadStageBackRead", 0x10000, 4},
        {WorkerKind::ThreadUpdateStream, "ThreadUpdateStream", 0x10000, 4},
    };
    ASSERT_EQ(kWorkerSettings.size(), std::size(rows));
    for (const Row& row : rows) {
        const WorkerSettings& settings = GetWorkerSettings(row.kind);
        ASSERT_NE(settings.name, nullptr);
        EXPECT_STREQ(settings.name, row.name);
        EXPECT_EQ(settings.stackSize, row.stack) << row.name;
        EXPECT_EQ(settings.priorityIndex, row.priority) << row.name;
    }
}

TEST(WorkerStartTest, RefusedWithoutASystemObject) {
    ASSERT_EQ(vhgl::GetSystem(), nullptr);
    CWorkerThread worker;
    EXPECT_FALSE(StartWorker(worker, WorkerKind::BackRead, &GatedJob));
    EXPECT_FALSE(worker.HasThread());
    EXPECT_TRUE(IsWorkerDone(worker));
    SignalWorker(worker);  // no thread: nothing to wake, and the owner's wait must not hang
    WaitForWorker(worker);
}

TEST_F(WorkerTest, EachWorkerStartsWithItsNameAndPriorityAndALockOfItsOwn) {
    for (std::size_t i = 0; i < kWorkerSettings.size(); ++i) {
        const auto kind = static_cast<WorkerKind>(i);
        CWorkerThread worker;
        ASSERT_TRUE(StartWorker(worker, kind, &GatedJob)) << i;
        ASSERT_TRUE(worker.HasThread());
        EXPECT_STREQ(worker.Thread()->GetName(), GetWorkerSettings(kind).name);
        EXPECT_EQ(worker.Thread()->GetPriorityIndex(), GetWorkerSettings(kind).priorityIndex);
        EXPECT_EQ(worker.Thread()->GetParameter(), &worker);
        ASSERT_NE(worker.OwnLock(), nullptr);
        EXPECT_EQ(&WorkerLock(worker), &worker.OwnLock()->Section());
        EXPECT_EQ(worker.Job(), &GatedJob);
        EXPECT_TRUE(IsWorkerDone(worker));
    }  // each destructor stops its worker
    EXPECT_EQ(Runs(), 0);
}

TEST_F(WorkerTest, SecondStartAndAFullHeapAreRefused) {
    ASSERT_TRUE(StartWorker(worker_, WorkerKind::FileReader, &GatedJob));
    vhgl::CDX9SimpleThread* first = worker_.Thread();
    EXPECT_FALSE(StartWorker(worker_, WorkerKind::FileWriter, &GatedJob));
    EXPECT_EQ(worker_.Thread(), first);
    SignalWorker(worker_);
    WaitForWorker(worker_);
    EXPECT_EQ(Runs(), 1) << "the first thread still serves the worker";

    vhgl::IMemoryAllocator* allocator = system_->GetCurrentAllocator();
    void* rest = allocator->Alloc(allocator->GetLargestFreeSize(), {44, 0});
    ASSERT_NE(rest, nullptr);
    CWorkerThread starved;
    EXPECT_FALSE(StartWorker(starved, WorkerKind::BackRead, &GatedJob));
    EXPECT_FALSE(starved.HasThread());
    EXPECT_EQ(starved.OwnLock(), nullptr);
    allocator->Free(rest);
}

// ---------------------------------------------------------------------------------------------
// The hand-shake

TEST_F(WorkerTest, HandShakeRunsTheJobOnceForEverySignal) {
    ASSERT_TRUE(StartWorker(worker_, WorkerKind::BackRead, &GatedJob));
    Settle();
    EXPECT_EQ(Runs(), 0) << "the job waits for the first signal";
    EXPECT_TRUE(IsWorkerDone(worker_));

    probe_->gate.Reset();
    SignalWorker(worker_);
    EXPECT_FALSE(IsWorkerDone(worker_)) << "not done from the signal on";
    Eventually([&] { return Runs() == 1; });
    Settle();
    EXPECT_FALSE(IsWorkerDone(worker_)) << "not done while the job runs";
    probe_->gate.Set();
    WaitForWorker(worker_);
    EXPECT_TRUE(IsWorkerDone(worker_));
    EXPECT_EQ(Runs(), 1);

    // Signals that follow each other as closely as the protocol allows are neither lost nor
    // doubled.
    for (int round = 2; round <= 200; ++round) {
        SignalWorker(worker_);
        WaitForWorker(worker_);
        ASSERT_EQ(Runs(), round);
    }
    Settle();
    EXPECT_EQ(Runs(), 200) << "no run without a signal";

    StopWorker(worker_);
    EXPECT_FALSE(worker_.HasThread());
    EXPECT_EQ(worker_.OwnLock(), nullptr);
    EXPECT_EQ(Runs(), 200) << "stopping does not run the job";
}

TEST_F(WorkerTest, DoneIsWrittenUnderTheWorkersLock) {
    for (const bool ownLock : {true, false}) {
        SCOPED_TRACE(ownLock ? "own lock" : "global resource lock");
        CWorkerThread worker;
        probe_->runs = 0;
        ASSERT_TRUE(StartWorker(worker, WorkerKind::BackRead, &GatedJob));
        if (!ownLock) worker.AdoptLock(nullptr);
        platform::CriticalSection& lock = WorkerLock(worker);
        EXPECT_EQ(&lock == &vhgl::GetGlobalResourceLock(), !ownLock);

        // The job is held at its gate; the owner takes the lock and lets the job end.
        probe_->gate.Reset();
        SignalWorker(worker);
        Eventually([&] { return Runs() == 1; });
        lock.Enter();
        probe_->gate.Set();
        Settle();
        EXPECT_FALSE(IsWorkerDone(worker)) << "the thread marked the job done without the lock";
        lock.Leave();
        WaitForWorker(worker);
        EXPECT_EQ(Runs(), 1);
    }
}

// ---------------------------------------------------------------------------------------------
// Stopping

TEST_F(WorkerTest, StoppedBeforeTheFirstSignalTheJobNeverRuns) {
    ASSERT_TRUE(StartWorker(worker_, WorkerKind::ThreadUpdateStream, &GatedJob));
    StopWorker(worker_);
    EXPECT_FALSE(worker_.HasThread());
    EXPECT_EQ(Runs(), 0);
}

TEST_F(WorkerTest, StopWaitsForTheRunningJobToEnd) {
    ASSERT_TRUE(StartWorker(worker_, WorkerKind::BackRead, &GatedJob));
    probe_->gate.Reset();
    SignalWorker(worker_);
    Eventually([&] { return Runs() == 1; });

    // The stop sleeps until the job has ended (the job's thread sleeps at its gate, the stopper in
    // its wait): it neither returns early nor spins.
    zorel::test::ScopedManualClock clock;
    std::atomic<bool> stopped{false};
    std::thread stopper([&] {
        StopWorker(worker_);
        stopped = true;
    });
    while (platform::BlockedThreadCount() < 2 && clock->SleepCalls() < 2) std::this_thread::yield();
    for (int turn = 0; turn < 1000; ++turn) std::this_thread::yield();
    EXPECT_FALSE(stopped.load()) << "stop returned while the job was still running";
    EXPECT_EQ(clock->SleepCalls(), 0) << "the stop gave its time slice away in a loop instead of sleeping";
    probe_->gate.Set();
    stopper.join();
    EXPECT_TRUE(stopped.load());
    EXPECT_FALSE(worker_.HasThread());
    EXPECT_EQ(Runs(), 1);
}

TEST_F(WorkerTest, AWorkerThatNeverStartedOnlyDropsItsLock) {
    vhgl::CDX9CriticalSection* lock = system_->CreateCriticalSection();
    ASSERT_NE(lock, nullptr);
    lock->AddRef();  // the test's own reference, to watch the worker's go
    {
        CWorkerThread worker;
        worker.AdoptLock(lock);
        EXPECT_EQ(&WorkerLock(worker), &lock->Section());
        StopWorker(worker);
        EXPECT_EQ(lock->GetRefCount(), 1);
        EXPECT_EQ(worker.OwnLock(), nullptr);
        StopWorker(worker);  // again: nothing left to drop
        worker.AdoptLock(lock);
        lock->AddRef();
    }  // the destructor stops it the same way
    EXPECT_EQ(lock->GetRefCount(), 1);
    EXPECT_EQ(lock->Release(), 0);
}

TEST_F(WorkerTest, AStoppedWorkerCanBeStartedAgain) {
    ASSERT_TRUE(StartWorker(worker_, WorkerKind::FileWriter, &GatedJob));
    SignalWorker(worker_);
    WaitForWorker(worker_);
    StopWorker(worker_);
    ASSERT_TRUE(StartWorker(worker_, WorkerKind::FileWriter, &GatedJob));
    Settle();
    EXPECT_EQ(Runs(), 1) << "the new thread waits for its own first signal";
    SignalWorker(worker_);
    WaitForWorker(worker_);
    EXPECT_EQ(Runs(), 2);
}

// ---------------------------------------------------------------------------------------------
// The stage's background reader

TEST_F(WorkerTest, TheStageReaderIsBusyWhileItsWorkerIsNotDone) {
    CWorkerThread& reader = GetStage().backgroundWorker;
    EXPECT_FALSE(IsStageReaderBusy()) << "a reader that never started is idle";
    ASSERT_TRUE(StartWorker(reader, WorkerKind::ThreadStageBackRead, &GatedJob));
    probe_->gate.Reset();
    SignalWorker(reader);
    EXPECT_TRUE(IsStageReaderBusy());
    probe_->gate.Set();
    WaitForWorker(reader);
    EXPECT_FALSE(IsStageReaderBusy());
}

}  // namespace worker_threads_test
