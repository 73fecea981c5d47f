// Events, semaphores, the wait for any of several, critical sections.
//
// Threads are confirmed waiting through WaiterCount() before an object is signalled, so no test
// relies on a sleep to order threads. "Should wake" waits have no time-out: a slow machine makes
// them longer, never wrong. "Must not wake" waits are timed on a stepped clock, moved past their
// time-out only once the waiter sleeps in the wait: whatever could wake it has had its chance.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <thread>
#include <vector>

#include "platform/sync.h"
#include "tests/support/manual_clock.h"
#include "tests/support/stepped_clock.h"
#include "tests/support/thread_state.h"

namespace {

using platform::CriticalSection;
using platform::CriticalSectionGuard;
using platform::Event;
using platform::ResetMode;
using platform::Semaphore;
using platform::Waitable;
using platform::WaitResult;

// A should-wake wait that misses its signal shows as a hang and not as a failed expectation,
// because there is no time-out to end it.
constexpr std::uint32_t kSyncShouldWakeMs = platform::kInfinite;
// Milliseconds on the stepped clock that WaitFromAnotherThread installs, so a test passing this
// value does not sit out 50 real milliseconds.
constexpr std::uint32_t kSyncMustNotWakeMs = 50;

// Polls a condition until it holds, giving the processor away between looks.
void Eventually(const std::function<bool()>& condition) {
    while (!condition()) std::this_thread::yield();
}

// Threads that are joined when the test leaves, even through a failed assertion.
class Threads {
public:
    // Destroying a std::thread that is still joinable ends the whole process, so the join has to
    // happen here too. Tests declare their Threads after the objects and counters the threads use;
    // locals are destroyed in reverse order, so the threads are finished before anything they
    // refer to goes away.
    ~Threads() { JoinAll(); }
    template <class F>
    void Run(F&& f) { threads_.emplace_back(std::forward<F>(f)); }
    // May be called more than once: a joined thread is no longer joinable and is skipped, where a
    // second join would throw. A test calls it to read results, and the destructor then finds
    // nothing left to do.
    void JoinAll() {
        for (auto& t : threads_) {
            if (t.joinable()) t.join();
        }
    }

private:
    std::vector<std::thread> threads_;
};

// Starts a thread that waits on the object and counts how it ended.
struct WaitTally {
    // Atomic because several waiters count at once while the test polls the value.
    std::atomic<int> signalled{0};
    // Takes every result other than Signalled, Failed included, so a check that this is zero also
    // rules out waits that failed.
    std::atomic<int> timedOut{0};
    // The thread keeps a pointer to this tally and a reference to the object, so both must outlive
    // it; the time-out is copied because the parameter is gone once this call returns. The count
    // rises after Wait has returned, so WaiterCount() can fall a moment before signalled goes up.
    // Tests therefore poll the tally or join before they compare it.
    void WaitOn(Threads& threads, Waitable& object, std::uint32_t timeoutMs = kSyncShouldWakeMs) {
        threads.Run([this, &object, timeoutMs] {
            if (object.Wait(timeoutMs) == WaitResult::Signalled) {
                ++signalled;
            } else {
                ++timedOut;
            }
        });
    }
};

// The result of a wait started on another thread after everything before it, given its whole
// time-out: the time passes on a stepped clock once the waiter sleeps in the wait.
WaitResult WaitFromAnotherThread(Waitable& object, std::uint32_t timeoutMs) {
    // Installed before the thread starts, so the whole wait is timed on it, and removed after the
    // join below, when no wait depends on it any more.
    zorel::test::ScopedSteppedClock clock;
    // Plain storage is enough: the waiter writes it, and this thread reads it after join, which
    // orders the two.
    WaitResult result = WaitResult::Failed;
    // Zero stands for "not published yet"; the waiter stores its id just before it enters the
    // wait.
    std::atomic<long> waiterId{0};
    std::thread waiter([&] {
        waiterId = zorel::test::KernelThreadId();
        result = object.Wait(timeoutMs);
    });
    Eventually([&] { return waiterId.load() != 0; });
    // The clock moves only if the waiter was found asleep. A wait that ends at once, on a set
    // object or with a time-out of 0, gives false here and needs no move. That is also why a
    // caller may pass kInfinite when the object is already signalled.
    if (zorel::test::WaitUntilAsleepInWait(waiterId.load())) clock->Move(timeoutMs);
    waiter.join();
    return result;
}

// ---- Events

struct EventStateCase {
    // Becomes the end of the test's name, so gtest needs it to be unique within the suite and free
    // of spaces and punctuation.
    const char* label;
    ResetMode mode;
    bool initiallySet;
    WaitResult first;
    // Differs from the first result when the first poll used up the signal.
    WaitResult second;
};

// Lets gtest print the label in a failure instead of the raw bytes of the struct. It is found by
// argument-dependent lookup, so it has to stay in the namespace of the type.
void PrintTo(const EventStateCase& c, std::ostream* out) { *out << c.label; }

class KernelEventInitialState : public ::testing::TestWithParam<EventStateCase> {};

TEST_P(KernelEventInitialState, TwoPollsGiveTheExpectedResults) {
    const EventStateCase& c = GetParam();
    Event event(c.mode, c.initiallySet);
    EXPECT_EQ(event.Mode(), c.mode);
    // Looking must not take the signal: in the AutoSet case the first Wait(0) below still has to
    // find it, after this call has reported true.
    EXPECT_EQ(event.IsSignalled(), c.initiallySet);
    EXPECT_EQ(event.Wait(0), c.first);
    EXPECT_EQ(event.Wait(0), c.second);
}

// AutoSet is the one row whose two results differ: the first poll takes the signal and leaves the
// second to time out. With ManualSet both polls succeed, because a wait does not clear a manual
// event.
INSTANTIATE_TEST_SUITE_P(
    Kernel, KernelEventInitialState,
    ::testing::Values(EventStateCase{"ManualSet", ResetMode::Manual, true, WaitResult::Signalled, WaitResult::Signalled},
                      EventStateCase{"ManualReset", ResetMode::Manual, false, WaitResult::TimedOut, WaitResult::TimedOut},
                      EventStateCase{"AutoSet", ResetMode::Auto, true, WaitResult::Signalled, WaitResult::TimedOut},
                      EventStateCase{"AutoReset", ResetMode::Auto, false, WaitResult::TimedOut, WaitResult::TimedOut}),
    [](const auto& info) { return std::string(info.param.label); });

struct EventModeCase {
    const char* label;
    ResetMode mode;
    // Both starting states are run because Pulse has to leave the event reset even when it was set
    // beforehand.
    bool initiallySet;
};

void PrintTo(const EventModeCase& c, std::ostream* out) { *out << c.label; }

class KernelEventEachMode : public ::testing::TestWithParam<EventModeCase> {};

TEST_P(KernelEventEachMode, ResetClearsTheEvent) {
    Event event(GetParam().mode, GetParam().initiallySet);
    // Brings all four cases to the set state, so Reset has something to clear whatever the event
    // started as.
    event.Set();
    event.Reset();
    EXPECT_FALSE(event.IsSignalled());
    EXPECT_EQ(event.Wait(0), WaitResult::TimedOut);
}

TEST_P(KernelEventEachMode, PulseWithoutWaitersLeavesTheEventReset) {
    Event event(GetParam().mode, GetParam().initiallySet);
    event.Pulse();
    EXPECT_FALSE(event.IsSignalled());
    // A full wait, begun after the pulse, shows that nothing of it was kept for a later thread; a
    // poll alone would not show a wake that comes late.
    EXPECT_EQ(WaitFromAnotherThread(event, kSyncMustNotWakeMs), WaitResult::TimedOut);
}

// Measured on the installed clock: the waiter still sleeps in its wait a millisecond before the
// time-out, and returns with the counter at the time-out.
TEST_P(KernelEventEachMode, WaitLastsAtLeastItsTimeOut) {
    // Only the mode is taken from the case. The wait has to run out, so the event must start
    // unset.
    Event event(GetParam().mode);
    zorel::test::SteppedClock clock;
    const zorel::test::ScopedClockSource installed(&clock);
    const std::int64_t start = clock.Counter();
    WaitResult result = WaitResult::Failed;
    std::int64_t returnedAt = 0;
    std::atomic<long> waiterId{0};
    std::thread waiter([&] {
        waiterId = zorel::test::KernelThreadId();
        result = event.Wait(30);
        returnedAt = clock.Counter();
    });
    // The wait must have begun before the clock moves. If the 29 ms passed first, the time-out
    // would be counted from a later reading and the moves below would not add up to it.
    Eventually([&] { return waiterId.load() != 0 && event.WaiterCount() == 1; });
    clock.Move(29);
    // At 29 of 30 ms the waiter must still be asleep; a false result means it has already left the
    // wait.
    EXPECT_TRUE(zorel::test::WaitUntilAsleepInWait(waiterId.load())) << "the wait ended before its time-out";
    clock.Move(1);
    waiter.join();
    EXPECT_EQ(result, WaitResult::TimedOut);
    // The frequency divided by 1000 is the number of counts in a millisecond. The clock stands
    // still between the two moves, so the difference is exactly 29 + 1 = 30 ms and can be compared
    // for equality.
    EXPECT_EQ(returnedAt - start, 30 * (platform::kMonotonicFrequency / 1000));
}

INSTANTIATE_TEST_SUITE_P(Kernel, KernelEventEachMode,
                         ::testing::Values(EventModeCase{"Manual", ResetMode::Manual, false},
                                           EventModeCase{"ManualInitiallySet", ResetMode::Manual, true},
                                           EventModeCase{"Auto", ResetMode::Auto, false},
                                           EventModeCase{"AutoInitiallySet", ResetMode::Auto, true}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(KernelEvent, SetFromAnotherThreadEndsAnInfiniteWait) {
    for (const ResetMode mode : {ResetMode::Auto, ResetMode::Manual}) {
        Event event(mode);
        Threads threads;
        threads.Run([&] {
            // Set is held back until the main thread is queued. Otherwise the event might be set
            // first, and the wait would find it signalled without having to be woken.
            Eventually([&] { return event.WaiterCount() == 1; });
            event.Set();
        });
        EXPECT_EQ(event.Wait(platform::kInfinite), WaitResult::Signalled);
        threads.JoinAll();
        // The released waiter used up the automatic event's signal, while the manual one stays set
        // until it is reset.
        EXPECT_EQ(event.IsSignalled(), mode == ResetMode::Manual);
    }
}

TEST(KernelEvent, ManualPulseWakesEveryCurrentWaiterAndNoLaterOne) {
    Event event(ResetMode::Manual);
    WaitTally tally;
    Threads threads;
    for (int i = 0; i < 4; ++i) tally.WaitOn(threads, event);
    Eventually([&] { return event.WaiterCount() == 4; });

    event.Pulse();
    // Checked before the joins: the event is already reset when Pulse returns, whether or not the
    // four woken threads have run yet. They must still report Signalled.
    EXPECT_FALSE(event.IsSignalled());
    threads.JoinAll();
    EXPECT_EQ(tally.signalled.load(), 4);
    EXPECT_EQ(tally.timedOut.load(), 0);
    EXPECT_EQ(event.WaiterCount(), 0u);

    // The pulse is over: a thread that starts waiting now is not woken by it.
    EXPECT_EQ(WaitFromAnotherThread(event, kSyncMustNotWakeMs), WaitResult::TimedOut);
    EXPECT_FALSE(event.IsSignalled());
}

TEST(KernelEvent, AutoPulseWakesOneCurrentWaiter) {
    Event event(ResetMode::Auto);
    WaitTally tally;
    Threads threads;
    tally.WaitOn(threads, event);
    tally.WaitOn(threads, event);
    Eventually([&] { return event.WaiterCount() == 2; });

    event.Pulse();
    Eventually([&] { return tally.signalled.load() == 1; });
    zorel::test::WaitUntilOthersAsleep();  // whichever could still wake has had its chance
    // Eventually stops at the first sight of 1, so it cannot tell one wake from two. Repeating the
    // check once the other threads are asleep catches a second waiter that was let through late.
    EXPECT_EQ(tally.signalled.load(), 1);
    EXPECT_EQ(event.WaiterCount(), 1u);
    EXPECT_FALSE(event.IsSignalled());

    event.Set();  // lets the other one go
    threads.JoinAll();
    EXPECT_EQ(tally.signalled.load(), 2);
    EXPECT_EQ(tally.timedOut.load(), 0);
    EXPECT_FALSE(event.IsSignalled());
}

TEST(KernelEvent, AutoSetReleasesExactlyOneOfTwoWaiters) {
    Event event(ResetMode::Auto);
    WaitTally tally;
    Threads threads;
    tally.WaitOn(threads, event);
    tally.WaitOn(threads, event);
    Eventually([&] { return event.WaiterCount() == 2; });

    // With both threads already queued the signal goes straight to one of them, which is why the
    // event reads as unsignalled below although nobody has reset it.
    event.Set();
    Eventually([&] { return tally.signalled.load() == 1; });
    zorel::test::WaitUntilOthersAsleep();  // whichever could still wake has had its chance
    EXPECT_EQ(tally.signalled.load(), 1);
    EXPECT_EQ(event.WaiterCount(), 1u);
    EXPECT_FALSE(event.IsSignalled()) << "the waiter it released took the signal";

    // Sent only after the first release is confirmed. An automatic event holds at most one signal,
    // so the count of 2 below needs two separate releases.
    event.Set();
    threads.JoinAll();
    EXPECT_EQ(tally.signalled.load(), 2);
    EXPECT_EQ(tally.timedOut.load(), 0);
    EXPECT_FALSE(event.IsSignalled());
}

TEST(KernelEvent, AutoSetWithoutWaiterStaysSetForTheNextOneOnly) {
    Event event(ResetMode::Auto);
    event.Set();
    event.Set();  // does not count twice
    EXPECT_TRUE(event.IsSignalled());
    // The signal is already there, so the infinite wait returns without sleeping and the helper
    // does not move its clock.
    EXPECT_EQ(WaitFromAnotherThread(event, kSyncShouldWakeMs), WaitResult::Signalled);
    EXPECT_FALSE(event.IsSignalled());
    // Two calls of Set left one signal, and the wait above has taken it; a second one kept
    // anywhere would end this wait early.
    EXPECT_EQ(WaitFromAnotherThread(event, kSyncMustNotWakeMs), WaitResult::TimedOut);
}

TEST(KernelEvent, ManualSetReleasesEveryWaiterAndStaysSet) {
    Event event(ResetMode::Manual);
    WaitTally tally;
    Threads threads;
    for (int i = 0; i < 3; ++i) tally.WaitOn(threads, event);
    Eventually([&] { return event.WaiterCount() == 3; });

    event.Set();
    threads.JoinAll();
    EXPECT_EQ(tally.signalled.load(), 3);
    EXPECT_TRUE(event.IsSignalled());
    // Three released waiters have not used up the manual event: a further thread passes with a
    // time-out of 0.
    EXPECT_EQ(WaitFromAnotherThread(event, 0), WaitResult::Signalled);
}

TEST(KernelEvent, TimedOutWaiterLeavesTheQueue) {
    Event event(ResetMode::Auto);
    EXPECT_EQ(event.Wait(5), WaitResult::TimedOut);
    // The wait that gave up must have taken itself out of the queue. If its entry stayed, the Set
    // below could be handed to a thread that is no longer waiting, and the event would read as
    // unsignalled.
    EXPECT_EQ(event.WaiterCount(), 0u);
    // The signal is not lost to the waiter that gave up.
    event.Set();
    EXPECT_TRUE(event.IsSignalled());
}

// ---- Semaphores

struct ReleaseCase {
    const char* label;
    std::int32_t initial;
    std::int32_t maximum;
    std::int32_t release;
    // A release is taken whole or refused whole: it has to be greater than zero and must fit into
    // what is left below the maximum.
    bool accepted;
    // Equal to the initial count in each refused case, since nothing is added in part.
    std::int32_t countAfter;
};

void PrintTo(const ReleaseCase& c, std::ostream* out) { *out << c.label; }

class KernelSemaphoreRelease : public ::testing::TestWithParam<ReleaseCase> {};

TEST_P(KernelSemaphoreRelease, AcceptsOnlyWithinTheMaximum) {
    const ReleaseCase& c = GetParam();
    Semaphore semaphore(c.initial, c.maximum);
    // A value that is no case's initial count, so the last check can tell whether a refused
    // release wrote to it. An accepted one stores the count from before the release.
    std::int32_t previous = -99;
    EXPECT_EQ(semaphore.Release(c.release, &previous), c.accepted);
    EXPECT_EQ(semaphore.Count(), c.countAfter);
    EXPECT_EQ(previous, c.accepted ? c.initial : -99);
}

// The edge of the count's type. In WouldOverflow the sum 1 + kMax32 does not fit into 32 bits, so
// a check that simply added could wrap and accept it; comparing the release with the room left,
// kMax32 - 1, refuses it without overflow.
constexpr std::int32_t kMax32 = std::numeric_limits<std::int32_t>::max();

// PastTheMaximum shows that a release is not cut down to fit: 1 + 3 is 4, over the maximum of 3,
// and the count stays at 1 and does not rise to 3. UpToTheMaximum, 1 + 2, lands exactly on the
// limit and is accepted.
INSTANTIATE_TEST_SUITE_P(
    Kernel, KernelSemaphoreRelease,
    ::testing::Values(ReleaseCase{"FromZero", 0, 3, 1, true, 1},
                      ReleaseCase{"UpToTheMaximum", 1, 3, 2, true, 3},
                      ReleaseCase{"AtTheMaximum", 3, 3, 1, false, 3},
                      ReleaseCase{"PastTheMaximum", 1, 3, 3, false, 1},
                      ReleaseCase{"Zero", 1, 3, 0, false, 1},
                      ReleaseCase{"Negative", 1, 3, -1, false, 1},
                      ReleaseCase{"WholeRange", 0, kMax32, kMax32, true, kMax32},
                      ReleaseCase{"WouldOverflow", 1, kMax32, kMax32, false, 1}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(KernelSemaphore, AtItsMaximumRefusesAReleaseAndKeepsItsCount) {
    Semaphore semaphore(2, 2);
    EXPECT_FALSE(semaphore.Release(1));
    EXPECT_EQ(semaphore.Count(), 2);
    // Each successful wait takes one count, so two polls empty the semaphore and the third times
    // out. The refused release has added nothing for it to find.
    EXPECT_EQ(semaphore.Wait(0), WaitResult::Signalled);
    EXPECT_EQ(semaphore.Wait(0), WaitResult::Signalled);
    EXPECT_EQ(semaphore.Wait(0), WaitResult::TimedOut);
    EXPECT_EQ(semaphore.Count(), 0);
    EXPECT_TRUE(semaphore.Release(2));
    EXPECT_EQ(semaphore.Count(), 2);
}

struct ClampCase {
    std::int32_t initial;
    std::int32_t maximum;
    std::int32_t count;
    std::int32_t maximumAfter;
};

TEST(KernelSemaphore, ConstructorClampsTheCounts) {
    // The maximum is raised to at least 1, and the initial count is brought into the range from 0
    // to that maximum. So -1 of 0 becomes 0 of 1, 5 of 3 becomes 3 of 3, and 2 of 4 is left as it
    // is.
    for (const ClampCase& c : {ClampCase{-1, 0, 0, 1}, ClampCase{5, 3, 3, 3}, ClampCase{2, 4, 2, 4}}) {
        SCOPED_TRACE(testing::Message() << "initial " << c.initial << " maximum " << c.maximum);
        Semaphore semaphore(c.initial, c.maximum);
        EXPECT_EQ(semaphore.Count(), c.count);
        EXPECT_EQ(semaphore.Maximum(), c.maximumAfter);
    }
}

TEST(KernelSemaphore, ReleaseWakesAsManyWaitersAsItAdds) {
    Semaphore semaphore(0, 10);
    WaitTally tally;
    Threads threads;
    for (int i = 0; i < 3; ++i) tally.WaitOn(threads, semaphore);
    Eventually([&] { return semaphore.WaiterCount() == 3; });

    // Three threads wait and two counts arrive: both go to waiters, so the count reads 0 and one
    // thread is left in the queue.
    ASSERT_TRUE(semaphore.Release(2));
    Eventually([&] { return tally.signalled.load() == 2; });
    zorel::test::WaitUntilOthersAsleep();  // whichever could still wake has had its chance
    EXPECT_EQ(tally.signalled.load(), 2);
    EXPECT_EQ(semaphore.Count(), 0);
    EXPECT_EQ(semaphore.WaiterCount(), 1u);

    // One of these two counts releases the last waiter, and the other finds nobody and stays,
    // which gives the final count of 1.
    ASSERT_TRUE(semaphore.Release(2));
    threads.JoinAll();
    EXPECT_EQ(tally.signalled.load(), 3);
    EXPECT_EQ(semaphore.Count(), 1);
}

TEST(KernelSemaphore, NoCountIsLostToWaitersThatTimeOut) {
    // Waiters with short time-outs race a slow producer: every count released is taken exactly
    // once, however often a time-out and a release meet.
    constexpr int kWaiters = 4;
    constexpr int kReleases = 2000;
    // The maximum equals the number of releases, so no release can be refused even if the waiters
    // take nothing in the meantime.
    Semaphore semaphore(0, kReleases);
    Event autoEvent(ResetMode::Auto);
    std::atomic<bool> producing{true};
    std::atomic<int> taken{0};
    std::atomic<int> eventTaken{0};
    Threads threads;
    for (int t = 0; t < kWaiters; ++t) {
        threads.Run([&, t] {
            // The flag is read before the semaphore. Once it reads false every release has been
            // made, so an empty semaphore then means that nothing more will come and the thread
            // may end. Read the other way round, a count released between the two looks could be
            // left behind.
            while (producing.load() || semaphore.IsSignalled()) {
                // Even threads use the plain wait and odd ones the wait for any, so both ways of
                // giving up meet the same releases.
                if (t % 2 == 0) {
                    if (semaphore.Wait(1) == WaitResult::Signalled) ++taken;
                } else {
                    const platform::WaitAnyResult r = platform::WaitForAny({&autoEvent, &semaphore}, 1);
                    // The event is first in the list, so index 0 is its signal and index 1 a count
                    // of the semaphore. The conditional picks which counter to raise.
                    if (r.result == WaitResult::Signalled) ++(r.index == 0 ? eventTaken : taken);
                }
            }
        });
    }
    for (int i = 0; i < kReleases; ++i) {
        ASSERT_TRUE(semaphore.Release(1));
        if (i % 8 == 0) autoEvent.Set();
        // Giving the processor away now and then lets the waiters' time-outs meet releases.
        if (i % 4 == 0) {
            for (int k = 0; k < 64; ++k) std::this_thread::yield();
        }
    }
    // Must come before the join, because the waiters loop for as long as this is true.
    producing = false;
    threads.JoinAll();
    // Together with the next check this means that all 2000 counts were taken: one lost makes the
    // sum too small, one handed out twice makes it too large.
    EXPECT_EQ(taken.load() + semaphore.Count(), kReleases);
    EXPECT_EQ(semaphore.Count(), 0);
    // The event is set for i = 0, 8, up to 1992, which is (2000 + 7) / 8 = 250 times. This is an
    // upper bound and not an exact number, since setting an event that is still set adds no
    // further signal.
    EXPECT_LE(eventTaken.load() + (autoEvent.IsSignalled() ? 1 : 0), (kReleases + 7) / 8);
}

// ---- Waiting for any of several

TEST(KernelWaitAny, ReturnsTheIndexOfTheSignalledObject) {
    // One object is signalled in each round, so the index in the result must follow it through the
    // automatic event, the manual event and the semaphore.
    for (std::size_t which = 0; which < 3; ++which) {
        SCOPED_TRACE(which);
        Event autoEvent(ResetMode::Auto);
        Event manualEvent(ResetMode::Manual);
        Semaphore semaphore(0, 4);
        if (which == 0) autoEvent.Set();
        if (which == 1) manualEvent.Set();
        if (which == 2) {
            ASSERT_TRUE(semaphore.Release(1));
        }
        const platform::WaitAnyResult r = platform::WaitForAny({&autoEvent, &manualEvent, &semaphore}, kSyncShouldWakeMs);
        EXPECT_EQ(r.result, WaitResult::Signalled);
        EXPECT_EQ(r.index, which);
        EXPECT_FALSE(autoEvent.IsSignalled());
        // Being chosen does not clear a manual event, so in its own round it is still set after
        // the wait. The automatic event and the semaphore have given up their signal.
        EXPECT_EQ(manualEvent.IsSignalled(), which == 1);
        EXPECT_EQ(semaphore.Count(), 0);
    }
}

TEST(KernelWaitAny, PrefersTheLowestIndexAndTakesOnlyThatObject) {
    Event first(ResetMode::Auto, true);
    Semaphore second(1, 1);
    const platform::WaitAnyResult r = platform::WaitForAny({&first, &second}, 0);
    EXPECT_EQ(r.result, WaitResult::Signalled);
    EXPECT_EQ(r.index, 0u);
    EXPECT_FALSE(first.IsSignalled());
    // The second object was ready too, but its count must still be there: a wait for any takes
    // from the one object it reports.
    EXPECT_EQ(second.Count(), 1);
}

TEST(KernelWaitAny, TimesOutAndLeavesEveryQueue) {
    Event a(ResetMode::Auto);
    Event b(ResetMode::Manual);
    Semaphore c(0, 1);
    EXPECT_EQ(platform::WaitForAny({&a, &b, &c}, 0).result, WaitResult::TimedOut);
    // The time-out of 0 above can end without sleeping, while this one has to wait on all three
    // objects and then withdraw from them.
    EXPECT_EQ(platform::WaitForAny({&a, &b, &c}, 20).result, WaitResult::TimedOut);
    EXPECT_EQ(a.WaiterCount() + b.WaiterCount() + c.WaiterCount(), 0u);
}

TEST(KernelWaitAny, WakesOnALaterSignalAndLeavesTheOtherObjectsAlone) {
    Event a(ResetMode::Auto);
    Event b(ResetMode::Manual);
    Semaphore c(0, 1);
    platform::WaitAnyResult r;
    Threads threads;
    threads.Run([&] { r = platform::WaitForAny({&a, &b, &c}, kSyncShouldWakeMs); });
    // The thread must be queued on all three objects before the release, so that the wake has two
    // other entries to clean up.
    Eventually([&] { return a.WaiterCount() == 1 && b.WaiterCount() == 1 && c.WaiterCount() == 1; });

    ASSERT_TRUE(c.Release(1));
    threads.JoinAll();
    EXPECT_EQ(r.result, WaitResult::Signalled);
    EXPECT_EQ(r.index, 2u);
    EXPECT_EQ(c.Count(), 0);
    EXPECT_EQ(a.WaiterCount() + b.WaiterCount() + c.WaiterCount(), 0u);
    // A later signal of another object is not taken by the finished wait.
    a.Set();
    EXPECT_TRUE(a.IsSignalled());
}

TEST(KernelWaitAny, SharesAnAutoResetSignalFairlyWithAPlainWaiter) {
    Event event(ResetMode::Auto);
    Event never(ResetMode::Manual);
    std::atomic<int> woken{0};
    Threads threads;
    threads.Run([&] {
        if (platform::WaitForAny({&never, &event}, kSyncShouldWakeMs).result == WaitResult::Signalled) ++woken;
    });
    threads.Run([&] {
        if (event.Wait(kSyncShouldWakeMs) == WaitResult::Signalled) ++woken;
    });
    // A wait for any counts as a waiter of each object in its list, so the event sees both threads
    // here.
    Eventually([&] { return event.WaiterCount() == 2; });

    event.Set();
    // Either thread may be the one that wakes; the test asks only that a single signal lets a
    // single thread through, however it waits.
    Eventually([&] { return woken.load() == 1; });
    zorel::test::WaitUntilOthersAsleep();  // whichever could still wake has had its chance
    EXPECT_EQ(woken.load(), 1);
    event.Set();
    threads.JoinAll();
    EXPECT_EQ(woken.load(), 2);
    EXPECT_FALSE(event.IsSignalled());
}

TEST(KernelWaitAny, RefusesAnEmptyOrNullList) {
    Event event(ResetMode::Manual, true);
    // Each case here has to fail outright. The event is set from the start, so in the two lists
    // that hold it a wait that merely skipped the bad part would have reported Signalled.
    EXPECT_EQ(platform::WaitForAny(std::span<Waitable* const>(), 0).result, WaitResult::Failed);
    EXPECT_EQ(platform::WaitForAny({&event, nullptr}, 0).result, WaitResult::Failed);
    // One entry more than the limit, each of them a pointer to the set event.
    std::vector<Waitable*> tooMany(platform::kMaxWaitObjects + 1, &event);
    EXPECT_EQ(platform::WaitForAny(tooMany, 0).result, WaitResult::Failed);
}

// ---- Waits timed on a clock that the test moves

// A wait of a minute under a stepped clock, which no real minute may end: the clock moves all but
// a millisecond of it, which must not end it, and then the case ends it. The waiter notes the counter when it returns, so a wait that ended early
// shows as one that returned before the time-out had passed on the clock.
TEST(KernelClockWait, ATimeOutPassesOnlyAsTheInstalledClockMoves) {
    enum class End { ClockPassesTheTimeOut, EventIsSet, SourceIsReplaced };
    struct Case {
        const char* what;
        End end;
        WaitResult result;
    };
    const Case cases[] = {
        {"the clock moves past the time-out", End::ClockPassesTheTimeOut, WaitResult::TimedOut},
        {"the event is set", End::EventIsSet, WaitResult::Signalled},
        {"another clock source is installed", End::SourceIsReplaced, WaitResult::TimedOut},
    };
    for (const Case& c : cases) {
        // Declared before the installer and the thread because it must outlive both: the waiter
        // still reads its counter after the third case has taken it out of use.
        zorel::test::SteppedClock clock;
        // Held by pointer so that the third case can uninstall the clock in the middle of the
        // wait; the other two leave that to the end of the loop body.
        auto installed = std::make_unique<zorel::test::ScopedClockSource>(&clock);
        const std::int64_t ms = platform::kMonotonicFrequency / 1000;
        const std::int64_t start = clock.Counter();
        Event event(ResetMode::Auto);
        WaitResult result = WaitResult::Failed;
        std::int64_t returnedAt = 0;
        std::thread waiter([&] {
            result = event.Wait(60'000);
            returnedAt = clock.Counter();
        });
        Eventually([&] { return event.WaiterCount() == 1; });
        // Leaves one millisecond of the minute open, so what ends the wait is the step chosen
        // below.
        clock.Move(59'999);
        switch (c.end) {
            case End::ClockPassesTheTimeOut: clock.Move(1); break;
            case End::EventIsSet: event.Set(); break;
            // Removing the source takes away the clock the wait was measured on. The wait then
            // ends as timed out, with one millisecond still to go on the stepped clock.
            case End::SourceIsReplaced: installed.reset(); break;
        }
        waiter.join();
        EXPECT_EQ(result, c.result) << c.what;
        // Only the first case moves the last millisecond. In the other two the counter stands at
        // 59'999 ms when the waiter returns, and an earlier return would show as a smaller number.
        EXPECT_EQ(returnedAt - start, (c.end == End::ClockPassesTheTimeOut ? 60'000 : 59'999) * ms) << c.what;
    }
}

// ---- Critical sections

bool TryEnterFromAnotherThread(CriticalSection& section) {
    bool entered = false;
    // The probe needs a thread of its own: the section admits its owner again, so a try from the
    // calling thread would succeed while that thread holds it.
    std::thread other([&] {
        entered = section.TryEnter();
        // Left by the thread that entered it, so the probe gives the section back as it found it.
        if (entered) section.Leave();
    });
    other.join();
    return entered;
}

TEST(KernelCriticalSection, RecursiveEntryNeedsAsManyLeaves) {
    CriticalSection section;
    section.Enter();
    section.Enter();
    EXPECT_TRUE(section.IsHeldByCurrentThread());
    EXPECT_FALSE(TryEnterFromAnotherThread(section));

    section.Leave();
    EXPECT_TRUE(section.IsHeldByCurrentThread());
    EXPECT_FALSE(TryEnterFromAnotherThread(section)) << "one leave of two must keep the section";

    section.Leave();
    EXPECT_FALSE(section.IsHeldByCurrentThread());
    EXPECT_TRUE(TryEnterFromAnotherThread(section));
}

TEST(KernelCriticalSection, TryEnterByTheOwnerNests) {
    CriticalSection section;
    ASSERT_TRUE(section.TryEnter());
    ASSERT_TRUE(section.TryEnter());
    section.Leave();
    // A successful TryEnter by the owner counts as one more entry, just as Enter does, so one
    // leave is not enough to free the section.
    EXPECT_FALSE(TryEnterFromAnotherThread(section));
    section.Leave();
    EXPECT_TRUE(TryEnterFromAnotherThread(section));
}

TEST(KernelCriticalSection, EnterWaitsUntilTheOwnerLeaves) {
    CriticalSection section;
    std::atomic<bool> entered{false};
    section.Enter();
    Threads threads;
    threads.Run([&] {
        section.Enter();
        entered = true;
        section.Leave();
    });
    // Gives the other thread time to reach Enter and block there; without it the check below could
    // pass simply because the thread had not started.
    zorel::test::WaitUntilOthersAsleep();  // whichever could still wake has had its chance
    EXPECT_FALSE(entered.load());
    section.Leave();
    Eventually([&] { return entered.load(); });
}

TEST(KernelCriticalSection, GuardsLeaveAtTheEndOfTheirScope) {
    CriticalSection section;
    {
        CriticalSectionGuard outer(section);
        {
            CriticalSectionGuard inner(section);
            // Two guards on one thread make two entries. The end of the inner scope undoes one of
            // them, so the outer guard must still keep other threads out.
            EXPECT_FALSE(TryEnterFromAnotherThread(section));
        }
        EXPECT_TRUE(section.IsHeldByCurrentThread());
        EXPECT_FALSE(TryEnterFromAnotherThread(section));
    }
    EXPECT_FALSE(section.IsHeldByCurrentThread());
    EXPECT_TRUE(TryEnterFromAnotherThread(section));
}

TEST(KernelCriticalSection, ExcludesOtherThreadsUnderContention) {
    constexpr int kThreads = 4;
    constexpr int kRounds = 20'000;
    CriticalSection section;
    long total = 0;  // plain storage: only the section protects it
    Threads threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.Run([&] {
            for (int i = 0; i < kRounds; ++i) {
                CriticalSectionGuard outer(section);
                // The nested entry puts the recursion count under contention as well: the section
                // must not open to others when only this inner guard has left.
                CriticalSectionGuard inner(section);
                // Reading, yielding and writing back are separate steps, so two threads inside at
                // the same time would overwrite each other's additions and the total would fall
                // short of 4 * 20'000 = 80'000.
                const long seen = total;
                if (i % 64 == 0) std::this_thread::yield();
                total = seen + 1;
            }
        });
    }
    threads.JoinAll();
    EXPECT_EQ(total, long{kThreads} * kRounds);
}

}  // namespace
