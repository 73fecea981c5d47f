#include "app/background_jobs.h"

#include <algorithm>
#include <array>
#include <atomic>

#include "app/worker_threads.h"
#include "platform/kernel.h"

namespace {

struct JobTable {
    // Guards the slots and the current job; entered again by callbacks that run frames.
    platform::CriticalSection lock;
    std::array<BackgroundJobSlot, kBackgroundJobSlots> slots{};
    // The job handed to the thread, until a poll notices its end or a cancellation forgets it.
    BackgroundJob current = nullptr;
    // Written under the lock, read without it by the file layer.
    std::atomic<bool> running{false};
    std::atomic<bool> cancel{false};
    std::atomic<bool> hold{false};

    // Which job is waiting for the thread to take it and which one it runs; their own lock,
    // never held while anything waits, so the thread can always take its job.
    platform::CriticalSection claimLock;
    BackgroundJob handed = nullptr;
    BackgroundJob onThread = nullptr;
    // Set while no job is handed over or on the thread, under the claim lock, so that the main
    // thread can sleep until the job it waits for has ended.
    platform::Event threadFree{platform::ResetMode::Manual, true};

    CWorkerThread worker;
};

// Set on the thread that runs a job while the job's function runs.
thread_local bool t_insideJob = false;

JobTable& Table() {
    static JobTable table;
    return table;
}

void ClearSlot(BackgroundJobSlot& slot) { slot = BackgroundJobSlot{}; }

// Running first, then waiting by ascending key (equal keys keep their order), then free, then done.
int Rank(const BackgroundJobSlot& slot) {
    switch (slot.state) {
        case kJobRunning: return 0;
        case kJobWaiting: return 1;
        case kJobFree: return 2;
        default: return 3;
    }
}

void ReorderBackgroundJobs(JobTable& table) {
    std::stable_sort(table.slots.begin(), table.slots.end(), [](const BackgroundJobSlot& a, const BackgroundJobSlot& b) {
        const int ra = Rank(a);
        const int rb = Rank(b);
        if (ra != rb) return ra < rb;
        return ra == 1 && a.key < b.key;
    });
}

BackgroundJobSlot* FindSlot(JobTable& table, BackgroundJob job) {
    for (BackgroundJobSlot& slot : table.slots) {
        if (job != nullptr && slot.job == job) return &slot;
    }
    return nullptr;
}

void Hand(JobTable& table, BackgroundJob job) {
    platform::CriticalSectionGuard guard(table.claimLock);
    table.handed = job;
    if (job != nullptr) {
        table.threadFree.Reset();
    } else if (table.onThread == nullptr) {
        table.threadFree.Set();
    }
}

// Whether the job is handed over to the thread or running there.
bool IsOnThread(JobTable& table, BackgroundJob job) {
    platform::CriticalSectionGuard guard(table.claimLock);
    return table.handed == job || table.onThread == job;
}

// The slots holding a job and a callback, as they are now.
struct CallbackEntry {
    int index;
    BackgroundJob job;
    BackgroundJobCallback callback;
    int frameCount;
};
struct CallbackList {
    std::array<CallbackEntry, kBackgroundJobSlots> entries{};
    int count = 0;
};

void ResetState(JobTable& table) {
    platform::CriticalSectionGuard guard(table.lock);
    for (BackgroundJobSlot& slot : table.slots) ClearSlot(slot);
    table.current = nullptr;
    table.running = false;
    table.cancel = false;
    table.hold = false;
    Hand(table, nullptr);
}

}  // namespace

bool StartBackgroundReader() {
    JobTable& table = Table();
    if (table.worker.HasThread()) return true;
    ResetState(table);
    return StartWorker(table.worker, WorkerKind::BackRead, &RunBackgroundJob);
}

void StopBackgroundReader() {
    JobTable& table = Table();
    StopWorker(table.worker);
    platform::CriticalSectionGuard guard(table.lock);
    table.running = false;
    table.cancel = false;
    Hand(table, nullptr);
}

void ResetBackgroundJobTable() {
    StopBackgroundReader();
    ResetState(Table());
}

bool RegisterBackgroundJob(BackgroundJob job, BackgroundJobCallback callback) {
    if (job == nullptr) return false;
    JobTable& table = Table();
    platform::CriticalSectionGuard guard(table.lock);
    table.cancel = false;
    table.hold = false;
    for (BackgroundJobSlot& slot : table.slots) {
        if (slot.job == job) return true;
        if (slot.state == kJobFree) {
            slot.state = kJobWaiting;
            slot.job = job;
            slot.callback = callback;
            slot.key = kJobKeyRegistered;
            slot.frameCount = 0;
            ReorderBackgroundJobs(table);
            return true;
        }
    }
    return false;
}

void RemoveBackgroundJob(BackgroundJob job) {
    JobTable& table = Table();
    platform::CriticalSectionGuard guard(table.lock);
    BackgroundJobSlot* slot = FindSlot(table, job);
    if (slot == nullptr || slot->state == kJobRunning) return;
    ClearSlot(*slot);
    ReorderBackgroundJobs(table);
}

void CancelBackgroundJobs() {
    JobTable& table = Table();
    platform::CriticalSectionGuard guard(table.lock);
    if (table.running) {
        table.cancel = true;
        table.hold = true;
    }
    table.current = nullptr;
    // A job handed over but not yet begun is taken back; one already begun runs to its end.
    Hand(table, nullptr);
    // The table is emptied before the owners hear of it, so a callback that runs frames (and
    // polls) sees it empty and may register afresh.
    CallbackList list;
    for (int i = 0; i < kBackgroundJobSlots; ++i) {
        BackgroundJobSlot& slot = table.slots[i];
        if (slot.job != nullptr && slot.callback != nullptr) {
            list.entries[list.count++] = CallbackEntry{i, slot.job, slot.callback, slot.frameCount};
        }
        ClearSlot(slot);
    }
    for (int i = 0; i < list.count; ++i) list.entries[i].callback(kJobCancelled, list.entries[i].frameCount);
}

void PollBackgroundJobs() {
    JobTable& table = Table();
    platform::CriticalSectionGuard guard(table.lock);
    bool mayStart = true;
    if (table.running) {
        if (IsWorkerDone(table.worker)) {
            table.running = false;
            table.cancel = false;
        } else {
            mayStart = false;
        }
    }
    if (mayStart && !table.hold) {
        if (table.current != nullptr) {
            if (BackgroundJobSlot* slot = FindSlot(table, table.current); slot != nullptr) slot->state = kJobDone;
            ReorderBackgroundJobs(table);
            table.current = nullptr;
        }
        BackgroundJobSlot& next = table.slots[0];
        if (next.state == kJobWaiting && table.worker.HasThread()) {
            table.running = true;
            table.cancel = false;
            table.hold = false;
            table.current = next.job;
            Hand(table, next.job);
            SignalWorker(table.worker);
            next.state = kJobRunning;
            next.frameCount = 0;
        }
    }

    // The callbacks see the slots as they are now; one that changes the table (or polls again
    // while it runs frames) does not disturb this walk.
    CallbackList list;
    for (int i = 0; i < kBackgroundJobSlots; ++i) {
        BackgroundJobSlot& slot = table.slots[i];
        if (slot.job == nullptr || slot.callback == nullptr) continue;
        if (slot.state == kJobWaiting || slot.state == kJobRunning) ++slot.frameCount;
        list.entries[list.count++] = CallbackEntry{i, slot.job, slot.callback, slot.frameCount};
    }
    for (int i = 0; i < list.count; ++i) {
        const CallbackEntry& entry = list.entries[i];
        // By the time its turn comes a job may have been removed, cancelled or moved.
        const BackgroundJobSlot* slot = &table.slots[entry.index];
        if (slot->job != entry.job || slot->callback != entry.callback) {
            slot = FindSlot(table, entry.job);
            if (slot == nullptr || slot->callback != entry.callback) continue;
        }
        entry.callback(slot->state, slot->frameCount);
    }
}

bool IsBackgroundJobRegistered(BackgroundJob job) {
    JobTable& table = Table();
    platform::CriticalSectionGuard guard(table.lock);
    return FindSlot(table, job) != nullptr;
}

int GetBackgroundJobState(BackgroundJob job) {
    JobTable& table = Table();
    platform::CriticalSectionGuard guard(table.lock);
    const BackgroundJobSlot* slot = FindSlot(table, job);
    return slot != nullptr ? slot->state : kJobFree;
}

int CountBackgroundJobs() {
    JobTable& table = Table();
    platform::CriticalSectionGuard guard(table.lock);
    return static_cast<int>(std::count_if(table.slots.begin(), table.slots.end(),
                                          [](const BackgroundJobSlot& slot) { return slot.job != nullptr; }));
}

BackgroundJobSlot GetBackgroundJobSlot(int index) {
    if (index < 0 || index >= kBackgroundJobSlots) return BackgroundJobSlot{};
    JobTable& table = Table();
    platform::CriticalSectionGuard guard(table.lock);
    return table.slots[index];
}

bool IsBackgroundJobRunning() { return Table().running.load(); }
bool IsBackgroundJobCancelled() { return Table().cancel.load(); }
bool IsCurrentBackgroundJobCancelled() { return t_insideJob && Table().cancel.load(); }
bool IsBackgroundJobHeld() { return Table().hold.load(); }
bool IsBackgroundReaderStarted() { return Table().worker.HasThread(); }

bool IsBackgroundReaderIdle() { return IsWorkerDone(Table().worker); }

bool WaitForBackgroundJobEnd(BackgroundJob job, std::uint32_t milliseconds) {
    JobTable& table = Table();
    if (job == nullptr || !IsOnThread(table, job)) return true;
    (void)table.threadFree.Wait(milliseconds);
    if (IsOnThread(table, job)) return false;
    // The worker marks itself done a moment after the job has returned: the next poll is to see
    // the end.
    if (table.running.load() && table.worker.HasThread()) WaitForWorker(table.worker);
    return true;
}

void WaitForBackgroundJob(BackgroundJob job) {
    if (job == nullptr) return;
    JobTable& table = Table();
    for (;;) {
        {
            platform::CriticalSectionGuard guard(table.claimLock);
            if (table.handed != job && table.onThread != job) break;
        }
        platform::YieldThread();
    }
    // The worker marks itself done only after the job has returned: wait for that too, so that
    // the next poll sees the job ended and runs its completion, as the caller expects.
    if (table.running.load() && table.worker.HasThread()) WaitForWorker(table.worker);
}

void RunBackgroundJob() {
    JobTable& table = Table();
    BackgroundJob job = nullptr;
    {
        platform::CriticalSectionGuard guard(table.claimLock);
        job = table.handed;
        table.handed = nullptr;
        table.onThread = job;
        if (job == nullptr) table.threadFree.Set();
    }
    if (job == nullptr) return;
    t_insideJob = true;
    job();
    t_insideJob = false;
    platform::CriticalSectionGuard guard(table.claimLock);
    table.onThread = nullptr;
    if (table.handed == nullptr) table.threadFree.Set();
}
