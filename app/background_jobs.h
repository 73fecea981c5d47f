// Background jobs: long loads (a frame's set-up, pictures, glyph pages, voices) run one at a time
// on the "BackRead" worker while the main thread keeps drawing frames. The table holds up to
// eight jobs; the main thread polls it once per frame, which notices a finished job, starts the
// next one and calls every job's per-frame callback.
//
// A job is a function without arguments; it is also the key by which its owner finds it. Its
// callback receives the slot's state and frame count on every poll while the slot holds the
// job, and kJobCancelled once when the table is cancelled.
//
// Threads: registration, removal, polling and cancellation belong to the main thread, under the
// table's lock, which its owner may enter again (a callback may run frames, and so polls, of its
// own). The job runs on "BackRead" without that lock and takes the locks of what it touches.
// A cancelled job keeps running until its function returns: an owner that frees what its job
// uses first waits for it with WaitForBackgroundJob.
#pragma once

#include <cstdint>

// The function run on the "BackRead" thread.
using BackgroundJob = void (*)();
// The owner's per-poll callback: the slot's state and its frame count.
using BackgroundJobCallback = void (*)(int state, int frameCount);

inline constexpr int kJobFree = 0;
inline constexpr int kJobWaiting = 1;
inline constexpr int kJobRunning = 2;
inline constexpr int kJobDone = 3;
// Given to callbacks on cancellation; never stored in a slot.
inline constexpr int kJobCancelled = 4;

inline constexpr int kBackgroundJobSlots = 8;
// Ordering keys: lower keys run first.
inline constexpr int kJobKeyRegistered = 32;
inline constexpr int kJobKeyFree = 256;

struct BackgroundJobSlot {
    int state = kJobFree;
    BackgroundJob job = nullptr;
    BackgroundJobCallback callback = nullptr;
    int key = kJobKeyFree;
    int frameCount = 0;
};

// Clears the slots and the flags and starts the "BackRead" worker (idle until the first job).
// Needs the graphics library's system object; false without it or when the thread cannot be
// made. A second call while the worker runs changes nothing and answers true.
[[nodiscard]] bool StartBackgroundReader();
// Stops the worker, waiting for a job still on it to return first. The slots stay as they are.
void StopBackgroundReader();
// For tests: StopBackgroundReader, then every slot and flag back to the start.
void ResetBackgroundJobTable();

// Adds the job as waiting, unless a slot already holds it; clears the cancel and hold flags
// either way. False (nothing added) for a null job or when all eight slots are taken.
[[nodiscard]] bool RegisterBackgroundJob(BackgroundJob job, BackgroundJobCallback callback);
// Frees the first slot holding the job unless it is running.
void RemoveBackgroundJob(BackgroundJob job);
// Empties the table: every slot holding a job has its callback called with kJobCancelled and its
// frame count. When a job is on the thread, the cancel flag (which makes the file layer's loads
// inside it give up) and the hold flag (no new job starts until the next registration) are set.
void CancelBackgroundJobs();
// Once per frame on the main thread: notices the end of the job on the thread, starts the next
// waiting one, then calls in slot order the callback of every slot that holds a job at that
// point, with its state and frame count (one that another callback has meanwhile removed or
// cancelled is skipped).
void PollBackgroundJobs();

[[nodiscard]] bool IsBackgroundJobRegistered(BackgroundJob job);
// The state of the first slot holding the job, kJobFree when none does.
[[nodiscard]] int GetBackgroundJobState(BackgroundJob job);
// Slots holding a job, done ones included.
[[nodiscard]] int CountBackgroundJobs();
// A copy of one slot (0-7, the table's order); a free slot for an index out of range.
[[nodiscard]] BackgroundJobSlot GetBackgroundJobSlot(int index);

// A job is on the thread (a close of the window is refused meanwhile). Set when a poll starts a
// job, cleared by the first poll after it has returned, even when it was cancelled.
[[nodiscard]] bool IsBackgroundJobRunning();
// The job on the thread is to stop early.
[[nodiscard]] bool IsBackgroundJobCancelled();
// Called from inside a job: that job is to stop early (read by the file layer's read loops, so a
// cancelled job's hanging read ends while the main thread's reads go on).
[[nodiscard]] bool IsCurrentBackgroundJobCancelled();
// No new job starts until the next registration.
[[nodiscard]] bool IsBackgroundJobHeld();
// The "BackRead" worker's thread runs (StartBackgroundReader and no stop since). Main thread.
[[nodiscard]] bool IsBackgroundReaderStarted();
// The "BackRead" worker has no job in hand (true when it is not started).
[[nodiscard]] bool IsBackgroundReaderIdle();

// Returns once the job is neither handed to the thread nor running there (at once when it is
// not). The owner of a cancelled or running job calls it before it frees what the job uses.
// Not from the job itself, and not while holding a lock the job takes.
void WaitForBackgroundJob(BackgroundJob job);

// Sleeps until the job is neither handed to the thread nor running there, or until the
// milliseconds have passed as the kernel's waits measure them (real time, the headless frame
// clock's included, since the frames move that one themselves): true once
// the job has ended (at once when it is not on the thread), false when the time ran out first.
// For a frame of the main thread that has nothing to do until the job ends; not from the job.
[[nodiscard]] bool WaitForBackgroundJobEnd(BackgroundJob job, std::uint32_t milliseconds);

// The "BackRead" worker's job: runs the job handed to it, unless a cancellation took it back
// before it began.
void RunBackgroundJob();
