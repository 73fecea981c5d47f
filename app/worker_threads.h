// The worker-thread object on which every long-lived worker of the game is built: a library
// thread that runs one job each time its owner signals it, and a done flag that tells the owner
// when the job has finished.
//
// Hand-shake: the owner signals only an idle worker (IsWorkerDone); the thread runs the job,
// sets done and sleeps on its automatic-reset start event; the owner polls IsWorkerDone once per
// frame or sleeps in WaitForWorker until the thread sets done. Done is cleared before the event is
// set, so a signal is never lost and a job never runs twice for one signal.
//
// The done and quit flags are shared between the worker's thread and its owner and are read and
// written only under the worker's lock: its own critical section, or the library's global
// resource lock when it has none. Jobs run without that lock and take the locks of whatever
// they touch.
#pragma once

#include <array>
#include <cstdint>

#include "platform/sync.h"

namespace vhgl {
class CDX9SimpleThread;
class CDX9CriticalSection;
}  // namespace vhgl

// The function a worker runs each time it is signalled.
using WorkerJob = void (*)();

// The game's workers, in the order of the table below.
enum class WorkerKind : std::uint8_t {
    BackRead,             // background jobs
    FileReader,           // the file layer's reading requests
    FileWriter,           // the file layer's writing requests
    PlayStartMain,        // starts requested music tracks
    ThreadStageBackRead,  // stage data
    ThreadUpdateStream,   // streamed road vertex buffers
};

// What a worker's thread is created with. The priority index selects from the library's table
// {-15, -2, -1, 0, 1, 2, 15}: 2 is below normal, 4 above normal.
struct WorkerSettings {
    const char* name;
    std::uint32_t stackSize;
    int priorityIndex;
};

inline constexpr std::array<WorkerSettings, 6> kWorkerSettings = {{
    {"BackRead", 0x10000, 2},
    {"FileReader", 0x8000, 4},
    {"FileWriter", 0x8000, 4},
    {"PlayStartMain", 0x4000, 2},
    {"ThreadStageBackRead", 0x10000, 4},
    {"ThreadUpdateStream", 0x10000, 4},
}};

[[nodiscard]] const WorkerSettings& GetWorkerSettings(WorkerKind kind);

// Idle (done, waiting on its event), busy (done false, job running) or stopped (thread joined).
// Embedded in its owner, usually a static; destroying it stops it. Not copyable.
class CWorkerThread {
public:
    CWorkerThread() = default;
    ~CWorkerThread();
    CWorkerThread(const CWorkerThread&) = delete;
    CWorkerThread& operator=(const CWorkerThread&) = delete;

    [[nodiscard]] bool HasThread() const { return thread_ != nullptr; }
    [[nodiscard]] vhgl::CDX9SimpleThread* Thread() const { return thread_; }
    // Null when the worker uses the global resource lock.
    [[nodiscard]] vhgl::CDX9CriticalSection* OwnLock() const { return lock_; }
    // Gives the worker a lock of its own (the worker takes over the caller's reference). Only
    // while the worker is idle or not started.
    void AdoptLock(vhgl::CDX9CriticalSection* lock);
    [[nodiscard]] WorkerJob Job() const { return job_; }

private:
    friend bool StartWorker(CWorkerThread& worker, const WorkerSettings& settings, WorkerJob job);
    friend std::uint32_t WorkerThreadMain(vhgl::CDX9SimpleThread* thread, void* worker);
    friend void SignalWorker(CWorkerThread& worker);
    friend bool IsWorkerDone(CWorkerThread& worker);
    friend void WaitForWorker(CWorkerThread& worker);
    friend void StopWorker(CWorkerThread& worker);
    friend platform::CriticalSection& WorkerLock(CWorkerThread& worker);

    vhgl::CDX9SimpleThread* thread_ = nullptr;
    vhgl::CDX9CriticalSection* lock_ = nullptr;
    WorkerJob job_ = nullptr;
    bool done_ = true;   // guarded by the worker's lock
    bool quit_ = false;  // guarded by the worker's lock
    // Set while done is, changed with it under the worker's lock: what WaitForWorker sleeps on.
    platform::Event idle_{platform::ResetMode::Manual, true};
};

// Starts a worker through the library's system object: the thread (WorkerThreadMain with the
// worker as parameter, the settings' stack size, priority index and name), then a critical section
// of its own (without one it uses the global resource lock). The worker starts idle; its thread
// waits for the first SignalWorker before the job runs. False, with nothing started, without a
// system object, when the thread cannot be made, or when the worker already has a thread.
[[nodiscard]] bool StartWorker(CWorkerThread& worker, const WorkerSettings& settings, WorkerJob job);
[[nodiscard]] bool StartWorker(CWorkerThread& worker, WorkerKind kind, WorkerJob job);

// The thread's function, called once the thread has been signalled for the first time: unless
// quit is already set, it runs the job, sets done and waits for the start event, until quit is
// found set after a wake-up; it ends with done set. Returns 0.
std::uint32_t WorkerThreadMain(vhgl::CDX9SimpleThread* thread, void* worker);

// Clears done, then sets the start event: the thread runs the job once more. Call it only on an
// idle worker. Does nothing for a worker without a thread.
void SignalWorker(CWorkerThread& worker);
// Done, read under the worker's lock.
[[nodiscard]] bool IsWorkerDone(CWorkerThread& worker);
// Returns once done is true, sleeping until the thread sets it (at once for an idle worker).
void WaitForWorker(CWorkerThread& worker);
// With a thread: waits for a running job, sets quit, wakes the thread, joins it and drops the
// thread's reference. Then drops the reference to the worker's own lock. Safe to call again.
void StopWorker(CWorkerThread& worker);

// The lock that guards the worker's flags: its own, else the global resource lock.
[[nodiscard]] platform::CriticalSection& WorkerLock(CWorkerThread& worker);
