/*
 * Runs a job on a separate thread once per signal and lets the owner wait for it or shut it down.
 * StartWorker creates the thread, SignalWorker clears the done flag and wakes it, and
 * WorkerThreadMain runs the job and sets the flag again. StopWorker uses the same wake-up signal
 * with the quit flag set, so one event serves both purposes.
 */
#include "app/worker_threads.h"

#include "engine/system/system.h"
#include "platform/kernel.h"

// The kind is the row number, unchecked: FileWriter is 2 and gets the third row.
const WorkerSettings& GetWorkerSettings(WorkerKind kind) { return kWorkerSettings[static_cast<std::size_t>(kind)]; }

CWorkerThread::~CWorkerThread() { StopWorker(*this); }

void CWorkerThread::AdoptLock(vhgl::CDX9CriticalSection* lock) {
    if (lock_ == lock) return;
    if (lock_ != nullptr) lock_->Release();
    lock_ = lock;
}

platform::CriticalSection& WorkerLock(CWorkerThread& worker) {
    return worker.lock_ != nullptr ? worker.lock_->Section() : vhgl::GetGlobalResourceLock();
}

bool StartWorker(CWorkerThread& worker, const WorkerSettings& settings, WorkerJob job) {
    vhgl::CDX9System* system = vhgl::GetSystem();
    if (system == nullptr || worker.thread_ != nullptr) return false;
    {
        platform::CriticalSectionGuard guard(WorkerLock(worker));
        // Starting as done lets StopWorker return from its wait even if no job was ever signalled;
        // clearing quit allows a restart after a stop.
        worker.done_ = true;
        worker.idle_.Set();
        worker.quit_ = false;
    }
    worker.job_ = job;
    // The thread waits for its start event before it reads anything of the worker, and the
    // first signal comes after the lock is in place.
    worker.thread_ = system->CreateThread(&WorkerThreadMain, &worker, settings.stackSize, settings.priorityIndex, 0,
                                          settings.name);
    if (worker.thread_ == nullptr) return false;
    if (worker.lock_ == nullptr) worker.lock_ = system->CreateCriticalSection();
    return true;
}

bool StartWorker(CWorkerThread& worker, WorkerKind kind, WorkerJob job) {
    return StartWorker(worker, GetWorkerSettings(kind), job);
}

std::uint32_t WorkerThreadMain(vhgl::CDX9SimpleThread* thread, void* parameter) {
    auto& worker = *static_cast<CWorkerThread*>(parameter);
    const auto quitSet = [&worker] {
        platform::CriticalSectionGuard guard(WorkerLock(worker));
        return worker.quit_;
    };
    const auto setDone = [&worker] {
        platform::CriticalSectionGuard guard(WorkerLock(worker));
        worker.done_ = true;
        worker.idle_.Set();
    };
    // A worker stopped before its first signal wakes here with quit set, so its job never runs.
    if (!quitSet()) {
        for (;;) {
            if (worker.job_ != nullptr) worker.job_();
            setDone();
            // A wait that fails can never be woken again: the thread ends as if told to quit.
            if (thread->WaitForSignal(platform::kInfinite) != platform::WaitResult::Signalled) break;
            if (quitSet()) break;
        }
    }
    // Also covers a failed wait: a signal may have cleared done meanwhile, and WaitForWorker would
    // otherwise sleep forever.
    setDone();
    return 0;
}

void SignalWorker(CWorkerThread& worker) {
    if (worker.thread_ == nullptr) return;
    {
        platform::CriticalSectionGuard guard(WorkerLock(worker));
        worker.done_ = false;
        worker.idle_.Reset();
    }
    worker.thread_->Signal();
}

bool IsWorkerDone(CWorkerThread& worker) {
    platform::CriticalSectionGuard guard(WorkerLock(worker));
    return worker.done_;
}

void WaitForWorker(CWorkerThread& worker) {
    while (!IsWorkerDone(worker)) (void)worker.idle_.Wait(platform::kInfinite);
}

void StopWorker(CWorkerThread& worker) {
    if (worker.thread_ != nullptr) {
        // Waiting first matters because quit set too early could make the thread skip a job
        // already signalled.
        WaitForWorker(worker);
        {
            platform::CriticalSectionGuard guard(WorkerLock(worker));
            worker.quit_ = true;
        }
        worker.thread_->Signal();
        (void)worker.thread_->Join();
        worker.thread_->Release();
        worker.thread_ = nullptr;
    }
    // Comes after the join, since the thread takes this lock in its final setDone.
    worker.AdoptLock(nullptr);
}

