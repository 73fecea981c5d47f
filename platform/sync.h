// Waitable kernel objects: auto- and manual-reset events and counting semaphores, a wait for
// any of several of them, and recursive critical sections. One of the kernel stand-in's
// headers (platform/kernel.h includes it).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <mutex>
#include <span>
#include <thread>

namespace platform {

// A time-out that never expires (waits and joins).
inline constexpr std::uint32_t kInfinite = 0xFFFFFFFFu;
// The most objects one WaitForAny call accepts.
inline constexpr std::size_t kMaxWaitObjects = 64;

enum class WaitResult : std::uint8_t {
    Signalled,  // the object was signalled (and, for an auto-reset event or a semaphore, taken)
    TimedOut,   // the time-out passed first
    Failed,     // the call was wrong (no thread, an empty or null object list)
};

struct WaitAnyResult {
    WaitResult result = WaitResult::Failed;
    std::size_t index = 0;  // the object that was taken, when result is Signalled
};

struct WaitNode;  // one waiting thread's place in an object's queue (kernel_sync.cpp)

// What events and semaphores share: a count (an event's is 0 or 1), whether a wait takes one
// from it, and a first-come queue of waiting threads. Time-outs are real (monotonic) time,
// unless the installed clock source times waits (ClockSource::TimesWaits): then they pass only
// as its counter moves. Destroying an object that threads still wait on is a programmer error.
class Waitable {
public:
    Waitable(const Waitable&) = delete;
    Waitable& operator=(const Waitable&) = delete;

    // Waits until the object is signalled (and takes it) or the time-out passes. 0 only tests.
    [[nodiscard]] WaitResult Wait(std::uint32_t timeoutMs);
    // Whether a wait would succeed now; takes nothing.
    [[nodiscard]] bool IsSignalled() const;
    // How many waits are queued on the object now (for tests and diagnostics; a WaitForAny that
    // another object has already satisfied may still count for a moment).
    [[nodiscard]] std::size_t WaiterCount() const;

protected:
    Waitable(std::int32_t count, bool waitTakes) : count_(count), waitTakes_(waitTakes) {}
    ~Waitable();

    // With the lock held: hands the count to queued waiters while it lasts.
    void ReleaseWaitersLocked();

    mutable std::mutex mutex_;
    std::int32_t count_;  // guarded by mutex_

private:
    friend class WaitEngine;
    const bool waitTakes_;       // false for a manual-reset event
    WaitNode* head_ = nullptr;   // guarded by mutex_
    WaitNode* tail_ = nullptr;   // guarded by mutex_
};

enum class ResetMode : std::uint8_t {
    Auto,    // a successful wait resets the event; Set releases one waiter
    Manual,  // the event stays set until Reset; Set releases every waiter
};

class Event final : public Waitable {
public:
    explicit Event(ResetMode mode, bool initiallySet = false);

    // Signals the event: a manual-reset one releases every waiter and stays set; an auto-reset
    // one releases exactly one waiter, or stays set until one comes.
    void Set();
    void Reset();
    // Releases the threads waiting at this moment (all of them on a manual-reset event, at most
    // one on an auto-reset event) and leaves the event reset. Later waiters do not see it.
    void Pulse();
    [[nodiscard]] ResetMode Mode() const { return mode_; }

private:
    const ResetMode mode_;
};

class Semaphore final : public Waitable {
public:
    // The maximum is at least 1; the initial count is clamped into [0, maximum].
    Semaphore(std::int32_t initialCount, std::int32_t maximumCount);

    // Adds count (> 0). Refuses, changing nothing, when the count would pass the maximum.
    // previousCount receives the count before the release when it succeeds.
    [[nodiscard]] bool Release(std::int32_t count = 1, std::int32_t* previousCount = nullptr);
    [[nodiscard]] std::int32_t Count() const;
    [[nodiscard]] std::int32_t Maximum() const { return maximum_; }

private:
    const std::int32_t maximum_;
};

// Waits until any of the objects is signalled and takes that one only; index is its position
// in the list. When several are signalled on entry the lowest index wins. Failed for an empty
// list, a null entry or more than kMaxWaitObjects.
[[nodiscard]] WaitAnyResult WaitForAny(std::span<Waitable* const> objects, std::uint32_t timeoutMs);
[[nodiscard]] inline WaitAnyResult WaitForAny(std::initializer_list<Waitable*> objects, std::uint32_t timeoutMs) {
    return WaitForAny(std::span<Waitable* const>(objects.begin(), objects.size()), timeoutMs);
}

// How many threads sleep in a wait of these objects at this moment (a thread released by an
// object no longer counts, even before it has woken). Tests use it to see threads settle.
[[nodiscard]] std::size_t BlockedThreadCount();

// A lock that the owning thread may enter again; it must leave as often as it entered.
class CriticalSection {
public:
    CriticalSection() = default;
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    void Enter();
    // Enters when the section is free or already held by this thread; never blocks.
    [[nodiscard]] bool TryEnter();
    // Only the owner may leave (asserted).
    void Leave();
    [[nodiscard]] bool IsHeldByCurrentThread() const;

private:
    std::mutex mutex_;
    std::atomic<std::thread::id> owner_{};
    int depth_ = 0;  // touched by the owner only
};

// Enters a critical section for the lifetime of the guard.
class CriticalSectionGuard {
public:
    explicit CriticalSectionGuard(CriticalSection& section) : section_(section) { section_.Enter(); }
    ~CriticalSectionGuard() { section_.Leave(); }
    CriticalSectionGuard(const CriticalSectionGuard&) = delete;
    CriticalSectionGuard& operator=(const CriticalSectionGuard&) = delete;

private:
    CriticalSection& section_;
};

}  // namespace platform
