// Events, semaphores, the wait for any of several, critical sections.
//
// Each object has its own lock and a first-come queue of nodes; each waiting thread has one
// record (its own lock, condition variable and outcome) and one node per object it waits on.
// An object releases a waiter by claiming its record: under the object's lock and then the
// record's, it writes its index into a record that is still waiting and takes one from its
// count. A record is claimed at most once, so a wait for several objects takes exactly one.
// A waiter that times out marks its record abandoned under the record's lock, so no object can
// claim it afterwards. Before returning, a waiter takes the lock of every object it queued on
// and unlinks what is left there, so no object touches its record after it has gone.
// Lock order: object, then record; the list of clock waits, then record.
//
// When the installed clock source times waits, a timed wait lists itself with its deadline on
// that source's counter instead of sleeping until a monotonic time; the source ends the listed
// waits whose time is up (ExpireClockWaits) by abandoning their records, as a time-out would.
#include "platform/sync.h"

#include "platform/clock.h"

#include <array>
#include <cassert>
#include <chrono>
#include <condition_variable>
#include <limits>

namespace platform {

namespace {

constexpr std::ptrdiff_t kWaiting = -1;
constexpr std::ptrdiff_t kAbandoned = -2;

}  // namespace

// Of the library's linkage, as the wait node that points to it is.
struct WaitRecord {
    std::mutex mutex;
    std::condition_variable wake;
    std::ptrdiff_t outcome = kWaiting;  // guarded by mutex: the index taken, or kWaiting/kAbandoned
    bool counted = false;               // guarded by mutex: counted in g_blockedThreads
};

namespace {

// Threads asleep in a wait now. A sleeper is counted under its record's lock and uncounted by
// whoever ends its wait (a releasing object or its own time-out), so the count never shows a
// thread that has already been released.
std::atomic<std::size_t> g_blockedThreads{0};

void Uncount(WaitRecord& record) {
    if (!record.counted) return;
    record.counted = false;
    g_blockedThreads.fetch_sub(1);
}

}  // namespace

// A timed wait measured on a clock source's counter, listed while its thread waits.
struct ClockWait {
    ClockWait* prev = nullptr;
    ClockWait* next = nullptr;
    WaitRecord* record = nullptr;
    const ClockSource* source = nullptr;
    std::int64_t deadline = 0;
};

namespace {

std::mutex g_clockWaitsMutex;
ClockWait* g_clockWaits = nullptr;  // guarded by g_clockWaitsMutex

// With g_clockWaitsMutex held: ends the wait as its time-out would, unless an object has
// released it already.
// As an object's release does, the waiter is woken after the record's lock is let go; the list's
// lock keeps the record alive meanwhile (the waiter takes it to leave the list).
void AbandonLocked(ClockWait& wait) {
    WaitRecord& record = *wait.record;
    {
        std::lock_guard lock(record.mutex);
        if (record.outcome != kWaiting) return;
        record.outcome = kAbandoned;
        Uncount(record);
    }
    record.wake.notify_one();
}

// Lists the wait; one whose time is already up is ended at once.
void ListClockWait(ClockWait& wait) {
    std::lock_guard lock(g_clockWaitsMutex);
    wait.next = g_clockWaits;
    if (g_clockWaits != nullptr) g_clockWaits->prev = &wait;
    g_clockWaits = &wait;
    // A wait that began just before its source was replaced would never see its time pass.
    if (InstalledClockSource() != wait.source || wait.source->Counter() >= wait.deadline) AbandonLocked(wait);
}

void UnlistClockWait(ClockWait& wait) {
    std::lock_guard lock(g_clockWaitsMutex);
    if (wait.prev != nullptr) {
        wait.prev->next = wait.next;
    } else {
        g_clockWaits = wait.next;
    }
    if (wait.next != nullptr) wait.next->prev = wait.prev;
    wait.prev = wait.next = nullptr;
}

}  // namespace

void ExpireClockWaits(const ClockSource& source) {
    std::lock_guard lock(g_clockWaitsMutex);
    const std::int64_t now = source.Counter();
    for (ClockWait* wait = g_clockWaits; wait != nullptr; wait = wait->next) {
        if (wait->source == &source && now >= wait->deadline) AbandonLocked(*wait);
    }
}

// Called by SetClockSource (kernel_clock.cpp) once the new source is installed.
void EndClockWaitsNotOn(const ClockSource* installed);
void EndClockWaitsNotOn(const ClockSource* installed) {
    std::lock_guard lock(g_clockWaitsMutex);
    for (ClockWait* wait = g_clockWaits; wait != nullptr; wait = wait->next) {
        if (wait->source != installed) AbandonLocked(*wait);
    }
}

struct WaitNode {
    WaitNode* prev = nullptr;
    WaitNode* next = nullptr;
    WaitRecord* record = nullptr;
    std::size_t index = 0;
    bool linked = false;
};

class WaitEngine {
public:
    static void Link(Waitable& object, WaitNode& node) {
        node.prev = object.tail_;
        node.next = nullptr;
        if (object.tail_ != nullptr) {
            object.tail_->next = &node;
        } else {
            object.head_ = &node;
        }
        object.tail_ = &node;
        node.linked = true;
    }

    static void Unlink(Waitable& object, WaitNode& node) {
        if (node.prev != nullptr) {
            node.prev->next = node.next;
        } else {
            object.head_ = node.next;
        }
        if (node.next != nullptr) {
            node.next->prev = node.prev;
        } else {
            object.tail_ = node.prev;
        }
        node.prev = node.next = nullptr;
        node.linked = false;
    }

    static void TakeLocked(Waitable& object) {
        if (object.waitTakes_) --object.count_;
    }

    // With the object's lock held: releases queued waiters while the count lasts.
    // The waiter is woken once the record's lock is let go, so that it does not wake only to wait
    // for that lock; the object's lock, still held, keeps the record alive meanwhile (its waiter
    // takes it before it returns).
    static void ReleaseWaiters(Waitable& object) {
        while (object.count_ > 0 && object.head_ != nullptr) {
            WaitNode& node = *object.head_;
            Unlink(object, node);
            WaitRecord& record = *node.record;
            {
                std::lock_guard lock(record.mutex);
                if (record.outcome != kWaiting) continue;  // released by another object, or gone
                record.outcome = static_cast<std::ptrdiff_t>(node.index);
                Uncount(record);
                TakeLocked(object);
            }
            record.wake.notify_one();
        }
    }

    static std::size_t CountWaiters(const Waitable& object) {
        std::size_t count = 0;
        for (const WaitNode* node = object.head_; node != nullptr; node = node->next) ++count;
        return count;
    }

    static bool HasWaiters(const Waitable& object) { return object.head_ != nullptr; }

    static WaitAnyResult WaitFor(std::span<Waitable* const> objects, std::uint32_t timeoutMs) {
        using Clock = std::chrono::steady_clock;
        const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        ClockWait clockWait;
        if (timeoutMs != 0 && timeoutMs != kInfinite) {
            const ClockSource* source = InstalledClockSource();
            if (source != nullptr && source->TimesWaits()) {
                clockWait.source = source;
                clockWait.deadline = source->Counter() + static_cast<std::int64_t>(timeoutMs) * source->Frequency() / 1000;
            }
        }
        if (objects.empty() || objects.size() > kMaxWaitObjects) return {};
        for (Waitable* object : objects) {
            if (object == nullptr) return {};
        }

        WaitRecord record;
        std::array<WaitNode, kMaxWaitObjects> nodes;
        std::array<bool, kMaxWaitObjects> queued{};
        bool anyQueued = false;

        // Take the first signalled object, queueing on each one before it.
        for (std::size_t i = 0; i < objects.size(); ++i) {
            Waitable& object = *objects[i];
            std::lock_guard objectLock(object.mutex_);
            std::lock_guard recordLock(record.mutex);
            if (record.outcome != kWaiting) break;  // an earlier object has released us meanwhile
            if (object.count_ > 0) {
                TakeLocked(object);
                record.outcome = static_cast<std::ptrdiff_t>(i);
                break;
            }
            if (timeoutMs == 0) continue;
            nodes[i].record = &record;
            nodes[i].index = i;
            Link(object, nodes[i]);
            queued[i] = true;
            anyQueued = true;
        }

        const bool onClock = anyQueued && clockWait.source != nullptr;
        if (onClock) {
            clockWait.record = &record;
            ListClockWait(clockWait);
        }
        std::ptrdiff_t outcome;
        {
            std::unique_lock lock(record.mutex);
            const auto released = [&record] { return record.outcome != kWaiting; };
            if (anyQueued && !released()) {
                record.counted = true;
                g_blockedThreads.fetch_add(1);
                if (timeoutMs == kInfinite || onClock) {
                    record.wake.wait(lock, released);
                } else {
                    record.wake.wait_until(lock, deadline, released);
                }
            }
            if (record.outcome == kWaiting) record.outcome = kAbandoned;
            Uncount(record);
            outcome = record.outcome;
        }
        if (onClock) UnlistClockWait(clockWait);

        for (std::size_t i = 0; i < objects.size(); ++i) {
            if (!queued[i]) continue;
            std::lock_guard objectLock(objects[i]->mutex_);
            if (nodes[i].linked) Unlink(*objects[i], nodes[i]);
        }

        if (outcome < 0) return {WaitResult::TimedOut, 0};
        return {WaitResult::Signalled, static_cast<std::size_t>(outcome)};
    }
};

Waitable::~Waitable() {
    std::lock_guard lock(mutex_);
    assert(!WaitEngine::HasWaiters(*this) && "a waitable object destroyed while threads wait on it");
}

WaitResult Waitable::Wait(std::uint32_t timeoutMs) {
    Waitable* self = this;
    return WaitEngine::WaitFor(std::span<Waitable* const>(&self, 1), timeoutMs).result;
}

bool Waitable::IsSignalled() const {
    std::lock_guard lock(mutex_);
    return count_ > 0;
}

std::size_t Waitable::WaiterCount() const {
    std::lock_guard lock(mutex_);
    return WaitEngine::CountWaiters(*this);
}

void Waitable::ReleaseWaitersLocked() { WaitEngine::ReleaseWaiters(*this); }

std::size_t BlockedThreadCount() { return g_blockedThreads.load(); }

WaitAnyResult WaitForAny(std::span<Waitable* const> objects, std::uint32_t timeoutMs) {
    return WaitEngine::WaitFor(objects, timeoutMs);
}

// ---- Event

Event::Event(ResetMode mode, bool initiallySet)
    : Waitable(initiallySet ? 1 : 0, mode == ResetMode::Auto), mode_(mode) {}

void Event::Set() {
    std::lock_guard lock(mutex_);
    count_ = 1;
    ReleaseWaitersLocked();
}

void Event::Reset() {
    std::lock_guard lock(mutex_);
    count_ = 0;
}

void Event::Pulse() {
    std::lock_guard lock(mutex_);
    count_ = 1;
    ReleaseWaitersLocked();
    count_ = 0;
}

// ---- Semaphore

namespace {

std::int32_t SemaphoreMaximum(std::int32_t maximumCount) { return maximumCount < 1 ? 1 : maximumCount; }

std::int32_t SemaphoreInitial(std::int32_t initialCount, std::int32_t maximumCount) {
    const std::int32_t maximum = SemaphoreMaximum(maximumCount);
    if (initialCount < 0) return 0;
    return initialCount > maximum ? maximum : initialCount;
}

}  // namespace

Semaphore::Semaphore(std::int32_t initialCount, std::int32_t maximumCount)
    : Waitable(SemaphoreInitial(initialCount, maximumCount), true), maximum_(SemaphoreMaximum(maximumCount)) {}

bool Semaphore::Release(std::int32_t count, std::int32_t* previousCount) {
    std::lock_guard lock(mutex_);
    if (count <= 0 || count > maximum_ - count_) return false;
    if (previousCount != nullptr) *previousCount = count_;
    count_ += count;
    ReleaseWaitersLocked();
    return true;
}

std::int32_t Semaphore::Count() const {
    std::lock_guard lock(mutex_);
    return count_;
}

// ---- CriticalSection

void CriticalSection::Enter() {
    const std::thread::id self = std::this_thread::get_id();
    if (owner_.load(std::memory_order_relaxed) == self) {
        ++depth_;
        return;
    }
    mutex_.lock();
    owner_.store(self, std::memory_order_relaxed);
    depth_ = 1;
}

bool CriticalSection::TryEnter() {
    const std::thread::id self = std::this_thread::get_id();
    if (owner_.load(std::memory_order_relaxed) == self) {
        ++depth_;
        return true;
    }
    if (!mutex_.try_lock()) return false;
    owner_.store(self, std::memory_order_relaxed);
    depth_ = 1;
    return true;
}

void CriticalSection::Leave() {
    assert(IsHeldByCurrentThread() && "a critical section left by a thread that does not hold it");
    if (--depth_ > 0) return;
    owner_.store(std::thread::id(), std::memory_order_relaxed);
    mutex_.unlock();
}

bool CriticalSection::IsHeldByCurrentThread() const {
    return owner_.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

}  // namespace platform
