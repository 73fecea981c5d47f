// Threads, thread ids and priorities, atomics, the clock and its manual stand-in, processor
// features. Threads are held and released with events; "should wake" waits are long, "must
// not happen" windows short.
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <latch>
#include <limits>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/kernel.h"
#include "tests/support/manual_clock.h"

namespace {

using platform::Event;
using platform::ResetMode;
using platform::Thread;
using platform::WaitResult;

// A wait with this bound cannot time out, so a lost wake-up shows as a hung test, not as a failed
// assertion.
constexpr std::uint32_t kShouldWakeMs = platform::kInfinite;  // a slow machine makes it longer, never wrong
// Waits with this bound are expected to run out, so each costs its full length. A slow machine can
// hide a wrong wake-up here but cannot cause a false failure.
constexpr std::uint32_t kMustNotWakeMs = 50;

// What a held thread saw; it runs until released.
struct Probe {
    // Set after the thread has filled in its fields, so a test must wait for it before reading the
    // plain, non-atomic ones.
    Event running{ResetMode::Manual};
    // Manual reset keeps it set: a thread that reaches its wait after the release still passes,
    // and a second Set from ReleaseOnExit changes nothing.
    Event release{ResetMode::Manual};
    // Atomic because a test reads it while the thread has not yet signalled anything.
    std::atomic<bool> ran{false};
    // Filled in by the test before Start; the thread returns it as its exit code.
    std::uint32_t result = 0;
    // Stays null unless a test wants isCurrent checked, and must be set before Start because the
    // thread reads it without a lock.
    const Thread* self = nullptr;
    // Seen by the thread itself.
    platform::ThreadId id = 0;
    bool isCurrent = false;
    std::string systemName;
    std::size_t stackBytes = 0;
};

// Records what the thread sees of itself, signals running, then blocks until release. In between,
// the test can inspect a thread that is certain to be alive, with its findings complete.
std::uint32_t HeldThread(void* argument) {
    auto& probe = *static_cast<Probe*>(argument);
    probe.ran = true;
    probe.id = platform::CurrentThreadId();
    probe.isCurrent = probe.self != nullptr && probe.self->IsCurrent();
    // The call fails if the buffer is under 16 bytes, the Linux limit with its terminator. On
    // failure systemName stays empty, which matches no expected name.
    char name[64] = {};
    if (pthread_getname_np(pthread_self(), name, sizeof name) == 0) probe.systemName = name;
    pthread_attr_t attr;
    // Reads the attributes of the live thread, so the size is the one really in force. If the call
    // fails, stackBytes stays 0 and the stack test's lower bound of 1 catches it.
    if (pthread_getattr_np(pthread_self(), &attr) == 0) {
        (void)pthread_attr_getstacksize(&attr, &probe.stackBytes);
        // pthread_getattr_np may allocate inside attr, so a successful call has to be paired with
        // this.
        pthread_attr_destroy(&attr);
    }
    // Must follow all the writes above: the test reads those fields as soon as this wakes it.
    probe.running.Set();
    (void)probe.release.Wait(kShouldWakeMs);
    return probe.result;
}

// Releases the probe and joins the thread when a test leaves, even through a failed assertion.
struct ReleaseOnExit {
    // Declare the guard after the probe and the thread. Locals are destroyed in reverse order, so
    // it then joins while both still exist; otherwise a running thread could go on using a dead
    // Probe.
    Probe& probe;
    Thread& thread;
    ~ReleaseOnExit() {
        // Release comes first, so a thread that is started here merely to be joined runs straight
        // through. For one already started, Start returns false and is ignored, and joining a
        // finished thread returns at once.
        probe.release.Set();
        if (thread.IsCreated()) {
            (void)thread.Start();
            (void)thread.Join(kShouldWakeMs);
        }
    }
};

// ---- Threads

TEST(KernelThread, CreatedSuspendedDoesNotRunBeforeStart) {
    Probe probe;
    probe.result = 0xC0FFEEu;
    Thread thread;
    ReleaseOnExit cleanup{probe, thread};
    ASSERT_TRUE(thread.Create(HeldThread, &probe, 0, "Suspended"));
    EXPECT_TRUE(thread.IsCreated());
    // The id exists from Create on, before the thread's function has run.
    EXPECT_NE(thread.Id(), 0u);

    // Letting the wait run out gives a wrongly started thread time to show itself; checking ran
    // straight away could pass by luck.
    EXPECT_EQ(probe.running.Wait(kMustNotWakeMs), WaitResult::TimedOut);
    EXPECT_FALSE(probe.ran.load());
    EXPECT_EQ(thread.ExitCode(), platform::kStillActive);
    // A zero time-out polls: it reports an unfinished thread without blocking.
    EXPECT_EQ(thread.Join(0), WaitResult::TimedOut);

    ASSERT_TRUE(thread.Start());
    // ReleaseOnExit relies on this refusal, since it calls Start whether or not the test already
    // has.
    EXPECT_FALSE(thread.Start()) << "a thread starts once";
    ASSERT_EQ(probe.running.Wait(kShouldWakeMs), WaitResult::Signalled);
    EXPECT_TRUE(probe.ran.load());
}

TEST(KernelThread, ExitCodeIsStillActiveWhileRunningAndTheReturnedValueAfter) {
    Probe probe;
    probe.result = 0xDEADBEEFu;
    Thread thread;
    ReleaseOnExit cleanup{probe, thread};
    ASSERT_TRUE(thread.Create(HeldThread, &probe, 0, "ExitCode"));
    ASSERT_TRUE(thread.Start());
    ASSERT_EQ(probe.running.Wait(kShouldWakeMs), WaitResult::Signalled);

    EXPECT_EQ(thread.ExitCode(), platform::kStillActive);
    // A join that times out must leave the thread joinable and the exit code untouched; the next
    // lines and the later join check both.
    EXPECT_EQ(thread.Join(kMustNotWakeMs), WaitResult::TimedOut);
    EXPECT_EQ(thread.ExitCode(), platform::kStillActive);

    probe.release.Set();
    ASSERT_EQ(thread.Join(kShouldWakeMs), WaitResult::Signalled);
    EXPECT_EQ(thread.ExitCode(), 0xDEADBEEFu);
    // Joining again must succeed and keep the exit code, so the result may be read any number of
    // times after the end.
    EXPECT_EQ(thread.Join(0), WaitResult::Signalled) << "a finished thread stays joined";
    EXPECT_EQ(thread.ExitCode(), 0xDEADBEEFu);
}

// Reads through the pointer, so the pointed-to value has to live until the thread is joined.
std::uint32_t ReturnArgument(void* argument) { return *static_cast<const std::uint32_t*>(argument); }

class KernelThreadExitCode : public ::testing::TestWithParam<std::uint32_t> {};

// Passes each value through a real thread and compares all 32 bits, so narrowing on the way out
// would show.
TEST_P(KernelThreadExitCode, IsTheFunctionsWhole32BitValue) {
    std::uint32_t value = GetParam();
    Thread thread;
    ASSERT_TRUE(thread.Create(ReturnArgument, &value, 0, "ExitValue"));
    ASSERT_TRUE(thread.Start());
    ASSERT_EQ(thread.Join(kShouldWakeMs), WaitResult::Signalled);
    EXPECT_EQ(thread.ExitCode(), value);
}

// The values sit on the edges: 0x7FFFFFFF and 0x80000000 lie on either side of the sign bit, and
// kStillActive + 1 is next to the marker. The marker itself is left out because, as an exit code,
// it would look like a thread still running.
INSTANTIATE_TEST_SUITE_P(Kernel, KernelThreadExitCode,
                         ::testing::Values(0u, 1u, 42u, platform::kStillActive + 1, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu));

// The label names the test instance, given goes to Create, and shown is what the system must
// report for the running thread.
struct NameCase {
    const char* label;
    const char* given;
    const char* shown;
};

// GoogleTest finds this by argument-dependent lookup and prints the label in messages instead of
// the struct's raw bytes.
void PrintTo(const NameCase& c, std::ostream* out) { *out << c.label; }

class KernelThreadName : public ::testing::TestWithParam<NameCase> {};

TEST_P(KernelThreadName, IsVisibleToDebuggersAndCutTo15Characters) {
    const NameCase& c = GetParam();
    Probe probe;
    Thread thread;
    ReleaseOnExit cleanup{probe, thread};
    ASSERT_TRUE(thread.Create(HeldThread, &probe, 0, c.given));
    ASSERT_TRUE(thread.Start());
    ASSERT_EQ(probe.running.Wait(kShouldWakeMs), WaitResult::Signalled);
    // The name is read by the thread itself through pthreads, so this checks what the system
    // holds, not what the Thread object remembers.
    EXPECT_EQ(probe.systemName, c.shown);
    // The limit counts bytes, not characters, which is why the UTF-8 case ends up with 14.
    EXPECT_LE(probe.systemName.size(), platform::kThreadNameMax);
    EXPECT_EQ(thread.Name(), c.given) << "the object keeps the whole name";
}

// Linux keeps 15 bytes and a terminator. The 16-byte "SixteenLetters!!" therefore loses its last
// "!", and the long name stops at "VeryLongSoundMi". Labels become part of the test names, so they
// must be unique and free of punctuation.
INSTANTIATE_TEST_SUITE_P(
    Kernel, KernelThreadName,
    ::testing::Values(NameCase{"Short", "Loader", "Loader"}, NameCase{"Exactly15", "FifteenLetters!", "FifteenLetters!"},
                      NameCase{"Sixteen", "SixteenLetters!!", "SixteenLetters!"},
                      NameCase{"Long", "VeryLongSoundMixerThreadName", "VeryLongSoundMi"},
                      // 14 ASCII bytes then a two-byte character: cut before it, not through it.
                      NameCase{"Utf8", "FourteenBytes_\xC3\xA9z", "FourteenBytes_"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(KernelThread, SetCurrentThreadNameNamesTheCaller) {
    std::string seen;
    // A separate thread is renamed so that the test runner's own thread keeps its name.
    std::thread other([&] {
        platform::SetCurrentThreadName("NamedFromInsideTheThread");
        char name[64] = {};
        if (pthread_getname_np(pthread_self(), name, sizeof name) == 0) seen = name;
    });
    other.join();
    // The first 15 bytes of the given name: 5 for "Named", 4 for "From" and 6 for "Inside".
    EXPECT_EQ(seen, "NamedFromInside");
}

TEST(KernelThread, IdIsTheThreadsOwnAndIsCurrentOnlyInsideIt) {
    Probe probe;
    Thread thread;
    // Has to precede Start, because HeldThread calls IsCurrent through this pointer.
    probe.self = &thread;
    ReleaseOnExit cleanup{probe, thread};
    ASSERT_TRUE(thread.Create(HeldThread, &probe, 0, "Ids"));
    // Taken before Start, to show that the id handed out early is the one the running function
    // later sees as its own.
    const platform::ThreadId id = thread.Id();
    ASSERT_TRUE(thread.Start());
    ASSERT_EQ(probe.running.Wait(kShouldWakeMs), WaitResult::Signalled);

    EXPECT_EQ(probe.id, id);
    EXPECT_TRUE(probe.isCurrent);
    EXPECT_FALSE(thread.IsCurrent());
    EXPECT_NE(id, platform::CurrentThreadId());
}

TEST(KernelThread, CurrentThreadIdIsTheKernelsThreadId) {
    EXPECT_EQ(platform::CurrentThreadId(), static_cast<platform::ThreadId>(gettid()));
    EXPECT_EQ(platform::CurrentThreadId(), platform::CurrentThreadId());
    // A new thread has to get its own id, not one carried over from its creator; both values are
    // written before the join and read after it.
    platform::ThreadId other = 0;
    platform::ThreadId otherKernel = 0;
    std::thread t([&] {
        other = platform::CurrentThreadId();
        otherKernel = static_cast<platform::ThreadId>(gettid());
    });
    t.join();
    EXPECT_EQ(other, otherKernel);
    EXPECT_NE(other, platform::CurrentThreadId());
}

// Counts its runs, so a test can prove that a thread never ran or ran exactly once.
std::uint32_t MarkRan(void* argument) {
    static_cast<std::atomic<int>*>(argument)->fetch_add(1);
    return 0;
}

TEST(KernelThread, DestroyedWithoutStartNeitherRunsNorHangs) {
    std::atomic<int> ran{0};
    // Each round destroys a thread that was created but not started. A destructor that let it run
    // would raise the count, and one that waited for it to finish would hang here.
    for (int i = 0; i < 20; ++i) {
        Thread thread;
        ASSERT_TRUE(thread.Create(MarkRan, &ran, 64 * 1024, "NeverStarted"));
    }
    // Declared outside the block so that it outlives first: destroying the emptied source must not
    // close the thread that has moved on.
    Thread moved;
    {
        Thread first;
        ASSERT_TRUE(first.Create(MarkRan, &ran, 0, "Moved"));
        moved = std::move(first);
        EXPECT_FALSE(first.IsCreated());  // NOLINT(bugprone-use-after-move): moved-from is empty
    }
    // Assigning over an unstarted thread has to close it just as the destructor does, without
    // running its function.
    moved = Thread();  // closes the moved thread unstarted
    EXPECT_EQ(ran.load(), 0);
}

// A thread that outlives its object: it waits for a release, then says it has finished.
struct LetGo {
    Event started{ResetMode::Manual};
    Event release{ResetMode::Manual};
    Event finished{ResetMode::Manual};
};

std::uint32_t LetGoThread(void* argument) {
    auto& letGo = *static_cast<LetGo*>(argument);
    letGo.started.Set();
    (void)letGo.release.Wait(kShouldWakeMs);
    // This must be the thread's last use of letGo: the test may return and destroy it as soon as
    // the wait wakes.
    letGo.finished.Set();
    return 0;
}

TEST(KernelThread, DestroyedWhileRunningLetsTheThreadFinish) {
    // Lives outside the inner block because the thread still uses it after its Thread object is
    // gone.
    LetGo letGo;
    {
        Thread thread;
        ASSERT_TRUE(thread.Create(LetGoThread, &letGo, 0, "LetGo"));
        ASSERT_TRUE(thread.Start());
        // Makes sure the thread's function is under way, so that the block's end tests a running
        // thread and not one that has yet to begin.
        ASSERT_EQ(letGo.started.Wait(kShouldWakeMs), WaitResult::Signalled);
    }  // does not wait for the thread, which waits for us
    // Nothing has released the thread yet, so finished can be set here only if something other
    // than this test let it through.
    EXPECT_FALSE(letGo.finished.IsSignalled()) << "destroying the object waited for the thread";
    letGo.release.Set();
    EXPECT_EQ(letGo.finished.Wait(kShouldWakeMs), WaitResult::Signalled);
}

class KernelThreadStack : public ::testing::TestWithParam<std::size_t> {};

TEST_P(KernelThreadStack, IsAtLeastTheRequest) {
    Probe probe;
    Thread thread;
    ReleaseOnExit cleanup{probe, thread};
    ASSERT_TRUE(thread.Create(HeldThread, &probe, GetParam(), "Stack"));
    ASSERT_TRUE(thread.Start());
    ASSERT_EQ(probe.running.Wait(kShouldWakeMs), WaitResult::Signalled);
    // For a request of 0 the bound becomes 1, which asks merely that some size was read.
    EXPECT_GE(probe.stackBytes, std::max<std::size_t>(GetParam(), 1));
    if (GetParam() != 0) {
        // A small non-zero request is raised: asking for 1 byte or 16 KiB must still yield at
        // least 1,048,576 bytes.
        EXPECT_GE(probe.stackBytes, std::size_t{1} << 20) << "callers get at least 1 MiB";
    }
}

// The values 1, 16 KiB and 256 KiB fall below the 1 MiB floor, while 4 MiB is above it and tests
// that the request itself is honoured.
INSTANTIATE_TEST_SUITE_P(Kernel, KernelThreadStack, ::testing::Values(0u, 1u, 16u * 1024, 256u * 1024, 4u * 1024 * 1024));

TEST(KernelThread, RefusesMisuse) {
    // An object without a thread must answer every call with a harmless value. Join gives Failed
    // here, so callers can tell "no thread" from TimedOut.
    Thread empty;
    EXPECT_FALSE(empty.IsCreated());
    EXPECT_FALSE(empty.Start());
    EXPECT_EQ(empty.Join(0), WaitResult::Failed);
    EXPECT_EQ(empty.ExitCode(), 0u);
    EXPECT_EQ(empty.Id(), 0u);
    EXPECT_FALSE(empty.IsCurrent());
    EXPECT_EQ(empty.Name(), "");
    EXPECT_FALSE(empty.Create(nullptr, nullptr, 0, "NoFunction"));

    std::atomic<int> ran{0};
    Thread thread;
    ASSERT_TRUE(thread.Create(MarkRan, &ran, 0, "Once"));
    // A refused second Create must leave the first thread as it was, which the name and the single
    // run below confirm.
    EXPECT_FALSE(thread.Create(MarkRan, &ran, 0, "Twice")) << "one thread per object";
    EXPECT_EQ(thread.Name(), "Once");
    ASSERT_TRUE(thread.Start());
    ASSERT_EQ(thread.Join(kShouldWakeMs), WaitResult::Signalled);
    // Finishing does not make the object startable again; a rerun would bring the count to 2.
    EXPECT_FALSE(thread.Start());
    EXPECT_EQ(ran.load(), 1);
}

TEST(KernelThread, PriorityIndexClamps) {
    struct Case {
        int given;
        int kept;
    };
    Probe probe;
    Thread thread;
    ReleaseOnExit cleanup{probe, thread};
    ASSERT_TRUE(thread.Create(HeldThread, &probe, 0, "Clamp"));
    EXPECT_EQ(thread.Priority(), platform::kPriorityNormal);
    // Valid indexes run from 0 to 6. Values outside go to the nearer end, so -5 becomes 0 and 7
    // becomes 6; the smallest int checks that clamping does no overflowing arithmetic.
    for (const Case c : {Case{-5, 0}, Case{0, 0}, Case{2, 2}, Case{3, 3}, Case{6, 6}, Case{7, 6}, Case{100, 6},
                         Case{std::numeric_limits<int>::min(), 0}}) {
        SCOPED_TRACE(c.given);
        EXPECT_EQ(platform::ClampPriority(c.given), c.kept);
        thread.SetPriority(c.given);
        // The object reports the clamped index, whatever the system allowed for the thread's real
        // priority.
        EXPECT_EQ(thread.Priority(), c.kept);
    }
}

TEST(KernelThread, NiceOffsetsFallAsPriorityRises) {
    EXPECT_EQ(platform::NiceOffsetForPriority(platform::kPriorityNormal), 0);
    // Added to a nice value of 0, this reaches 19, the weakest value Linux has.
    EXPECT_GE(platform::NiceOffsetForPriority(platform::kPriorityIdle), 19);
    // Compares each neighbouring pair, so no two priorities may share an offset.
    for (int i = platform::kPriorityIdle; i < platform::kPriorityTimeCritical; ++i) {
        EXPECT_GT(platform::NiceOffsetForPriority(i), platform::NiceOffsetForPriority(i + 1)) << i;
    }
    EXPECT_EQ(platform::NiceOffsetForPriority(-1), platform::NiceOffsetForPriority(platform::kPriorityIdle));
    EXPECT_EQ(platform::NiceOffsetForPriority(99), platform::NiceOffsetForPriority(platform::kPriorityTimeCritical));
}

// On Linux, PRIO_PROCESS with a thread id reads that one thread's nice value. Since -1 is a valid
// result, errno is cleared first and is the only sign of failure; 1000 lies outside -20 to 19 and
// so equals no expected value.
int NiceOf(platform::ThreadId tid) {
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(tid));
    return errno != 0 ? 1000 : nice;
}

// Offsets count from the process's own nice value and the sum is cut to the Linux range. With a
// base of 10 and an offset of 19, 29 becomes 19.
int ExpectedNice(int index) {
    const int base = getpriority(PRIO_PROCESS, static_cast<id_t>(getpid()));
    return std::clamp(base + platform::NiceOffsetForPriority(index), -20, 19);
}

TEST(KernelThread, PriorityReachesTheThreadsNiceValue) {
    Probe probe;
    Thread thread;
    ReleaseOnExit cleanup{probe, thread};
    ASSERT_TRUE(thread.Create(HeldThread, &probe, 0, "Nice"));
    EXPECT_EQ(NiceOf(thread.Id()), ExpectedNice(platform::kPriorityNormal));

    // Raising is best effort: it needs privileges, and without them the thread keeps its value.
    const int before = NiceOf(thread.Id());
    thread.SetPriority(platform::kPriorityAboveNormal);
    const int raised = NiceOf(thread.Id());
    // Both outcomes are accepted, but nothing in between: the thread has either the full raise or
    // its old value.
    EXPECT_TRUE(raised == ExpectedNice(platform::kPriorityAboveNormal) || raised == before) << raised;
    EXPECT_EQ(thread.Priority(), platform::kPriorityAboveNormal);

    // Lowering is always allowed.
    thread.SetPriority(platform::kPriorityBelowNormal);
    // Counted from the process's nice value again, not from the value just set, so successive
    // priorities must not add up.
    EXPECT_EQ(NiceOf(thread.Id()), ExpectedNice(platform::kPriorityBelowNormal));
    thread.SetPriority(platform::kPriorityIdle);
    EXPECT_EQ(NiceOf(thread.Id()), 19);

    ASSERT_TRUE(thread.Start());
    ASSERT_EQ(probe.running.Wait(kShouldWakeMs), WaitResult::Signalled);
    // Start must not reset the priority. The thread's own id is used here, and it is valid to read
    // because running has been signalled.
    EXPECT_EQ(NiceOf(probe.id), 19) << "the priority set before Start holds once it runs";
}

TEST(KernelThread, SetCurrentThreadPriorityLowersTheCaller) {
    // The same out-of-range value NiceOf gives on failure, so a change that is never read cannot
    // pass.
    int seen = 1000;
    // Lowering is done on a throwaway thread, because without privileges the test's own thread
    // could not be raised again afterwards.
    std::thread other([&] {
        platform::SetCurrentThreadPriority(platform::kPriorityLowest);
        seen = NiceOf(platform::CurrentThreadId());
    });
    other.join();
    EXPECT_EQ(seen, ExpectedNice(platform::kPriorityLowest));
}

// ---- Atomics

TEST(KernelAtomic, IncrementAndDecrementReturnTheNewValue) {
    struct Case {
        std::int32_t start;
        bool increment;
        std::int32_t result;
    };
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    // The ends wrap around: the largest value plus one gives the smallest, and the smallest minus
    // one gives the largest.
    for (const Case c : {Case{0, true, 1}, Case{-1, true, 0}, Case{kMax, true, kMin}, Case{0, false, -1},
                         Case{1, false, 0}, Case{kMin, false, kMax}}) {
        SCOPED_TRACE(testing::Message() << c.start << (c.increment ? " ++" : " --"));
        std::int32_t value = c.start;
        // The call must return the value after the change, unlike fetch_add, which returns the one
        // before it.
        EXPECT_EQ(c.increment ? platform::AtomicIncrement(value) : platform::AtomicDecrement(value), c.result);
        EXPECT_EQ(value, c.result);
    }
    std::uint32_t unsignedValue = 0xFFFFFFFFu;
    EXPECT_EQ(platform::AtomicIncrement(unsignedValue), 0u);
    EXPECT_EQ(platform::AtomicDecrement(unsignedValue), 0xFFFFFFFFu);
}

TEST(KernelAtomic, CompareExchangeReturnsTheOldValueAndSwapsOnlyOnAMatch) {
    struct Case {
        std::int32_t start;
        std::int32_t exchange;
        std::int32_t comparand;
        std::int32_t after;
    };
    // The second case is the mismatch: the value is 5 and the comparand 4, so 9 is not stored and
    // 5 stays. The return value is the old 5 either way, so callers detect success by comparing it
    // with their comparand.
    for (const Case c : {Case{5, 9, 5, 9}, Case{5, 9, 4, 5}, Case{-1, 0, -1, 0}, Case{0, 7, 0, 7}}) {
        SCOPED_TRACE(testing::Message() << c.start << " " << c.exchange << " " << c.comparand);
        std::int32_t value = c.start;
        EXPECT_EQ(platform::AtomicCompareExchange(value, c.exchange, c.comparand), c.start);
        EXPECT_EQ(value, c.after);
    }
    std::int32_t value = 3;
    EXPECT_EQ(platform::AtomicExchange(value, 8), 3);
    EXPECT_EQ(value, 8);

    int a = 0;
    int b = 0;
    int* slot = &a;
    // The slot holds &a, not null, so nothing is swapped and &a comes back; the next call names &a
    // and does swap.
    EXPECT_EQ(platform::AtomicCompareExchangePointer(slot, &b, static_cast<int*>(nullptr)), &a);
    EXPECT_EQ(slot, &a);
    EXPECT_EQ(platform::AtomicCompareExchangePointer(slot, &b, &a), &a);
    EXPECT_EQ(slot, &b);
}

TEST(KernelAtomic, SumsCorrectlyUnderContention) {
    constexpr int kThreads = 4;
    constexpr int kRounds = 50'000;
    // The counters are plain integers on purpose: all protection has to come from the functions
    // under test.
    std::int32_t counter = 0;
    std::int32_t casCounter = 0;
    std::int32_t down = kThreads * kRounds;
    // Holds the threads until all have arrived, so that their loops overlap instead of running one
    // after another.
    std::latch go(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            go.arrive_and_wait();
            for (int i = 0; i < kRounds; ++i) {
                (void)platform::AtomicIncrement(counter);
                (void)platform::AtomicDecrement(down);
                // An increment by compare-exchange, retried until it lands.
                std::int32_t seen = std::atomic_ref<std::int32_t>(casCounter).load();
                for (;;) {
                    // When another thread got in first, the returned value is the current one. It
                    // becomes the next guess, so no separate reload is needed.
                    const std::int32_t old = platform::AtomicCompareExchange(casCounter, seen + 1, seen);
                    if (old == seen) break;
                    seen = old;
                }
            }
        });
    }
    // The joins must come before the plain reads below, which would otherwise race with the
    // threads.
    for (auto& t : threads) t.join();
    // 4 threads times 50,000 rounds make 200,000; a lost update would leave the sum short.
    EXPECT_EQ(counter, kThreads * kRounds);
    EXPECT_EQ(casCounter, kThreads * kRounds);
    EXPECT_EQ(down, 0);
}

TEST(KernelAtomic, OneThreadWinsAPointerSwap) {
    constexpr int kThreads = 8;
    // Gives each thread an address of its own. The vector has its full size before the threads
    // start, so the addresses do not move.
    std::vector<int> mine(kThreads);
    int* slot = nullptr;
    std::atomic<int> winners{0};
    std::latch go(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            go.arrive_and_wait();
            // Null comes back to the thread that found the slot empty and filled it; the others
            // get the winner's address.
            if (platform::AtomicCompareExchangePointer(slot, &mine[static_cast<std::size_t>(t)], static_cast<int*>(nullptr)) ==
                nullptr) {
                ++winners;
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(winners.load(), 1);
    EXPECT_NE(slot, nullptr);
}

// ---- The clock

TEST(KernelClock, MonotonicCounterRunsAtItsFrequency) {
    const zorel::test::ScopedMonotonicClock monotonic;
    // With no source installed, the counter reads the real clock, so the checks below are about
    // real time.
    ASSERT_EQ(platform::InstalledClockSource(), nullptr);
    EXPECT_EQ(platform::PerformanceFrequency(), platform::kMonotonicFrequency);
    std::int64_t last = platform::PerformanceCounter();
    for (int i = 0; i < 1000; ++i) {
        const std::int64_t now = platform::PerformanceCounter();
        // Two quick reads may fall on the same tick, so equality is allowed here; after the sleep
        // below the counter must be strictly higher.
        ASSERT_GE(now, last);
        last = now;
    }
    // A real sleep returns and the counter has moved on; by how much is the machine's business.
    const std::int64_t before = platform::PerformanceCounter();
    platform::SleepMs(1);
    EXPECT_GT(platform::PerformanceCounter(), before);
    platform::SleepMs(0);  // yields
    platform::YieldThread();
}

TEST(KernelClock, ManualClockDrivesTheCounterAndSleep) {
    // The arguments are the frequency, 1,000,000 ticks a second, and the starting count of 500.
    zorel::test::ScopedManualClock clock(1'000'000, 500);
    EXPECT_EQ(platform::InstalledClockSource(), &clock.Clock());
    EXPECT_EQ(platform::PerformanceFrequency(), 1'000'000);
    EXPECT_EQ(platform::PerformanceCounter(), 500);

    clock->Advance(7);
    EXPECT_EQ(platform::PerformanceCounter(), 507);
    clock->AdvanceMs(3);
    // At this frequency a millisecond is 1,000 ticks, so 3 ms take 507 to 3,507.
    EXPECT_EQ(platform::PerformanceCounter(), 3'507);

    // A day's sleep passes on the manual clock only: a real one would hold the test for a day.
    platform::SleepMs(86'400'000);
    EXPECT_EQ(platform::PerformanceCounter(), 3'507 + 86'400'000'000);
    // Advance and AdvanceMs have moved the clock too, but only SleepMs counts as a sleep.
    EXPECT_EQ(clock->SleepCalls(), 1);
    EXPECT_EQ(clock->SleptMs(), 86'400'000);
}

TEST(KernelClock, ManualClockDefaultsToAFrequencyOtherThanTheMonotonicOne) {
    zorel::test::ScopedManualClock clock;
    EXPECT_EQ(platform::PerformanceFrequency(), zorel::test::ManualClock::kDefaultFrequency);
    // The difference matters: code that wrongly assumed the monotonic rate would give visibly
    // wrong times under the default manual clock.
    EXPECT_NE(platform::PerformanceFrequency(), platform::kMonotonicFrequency);
    EXPECT_EQ(platform::PerformanceCounter(), 0);
    platform::SleepMs(16);
    // Multiplies before dividing, so that integer division drops a fraction once, at the end.
    EXPECT_EQ(platform::PerformanceCounter(), 16 * zorel::test::ManualClock::kDefaultFrequency / 1000);
}

TEST(KernelClock, ScopedManualClocksRestoreWhatWasInstalledBefore) {
    // Gives the test a known starting point, so the null source expected at the end does not
    // depend on how the suite was set up.
    const zorel::test::ScopedMonotonicClock monotonic;
    {
        zorel::test::ScopedManualClock outer(1000);
        {
            zorel::test::ScopedManualClock inner(2000);
            EXPECT_EQ(platform::PerformanceFrequency(), 2000);
        }
        // Ending the inner scope must bring back the very same outer clock, not the monotonic one.
        EXPECT_EQ(platform::InstalledClockSource(), &outer.Clock());
        EXPECT_EQ(platform::PerformanceFrequency(), 1000);
    }
    EXPECT_EQ(platform::InstalledClockSource(), nullptr);
    EXPECT_EQ(platform::PerformanceFrequency(), platform::kMonotonicFrequency);
}

TEST(KernelClock, TheMonotonicClockCannotBeMoved) {
    const zorel::test::ScopedMonotonicClock monotonic;
    const std::int64_t before = platform::PerformanceCounter();
    // The target is 60 seconds ahead, far more than this test takes, so the next check can tell a
    // refused move from a real one.
    EXPECT_FALSE(platform::AdvanceClockTo(before + 60 * platform::kMonotonicFrequency));
    EXPECT_LT(platform::PerformanceCounter(), before + 60 * platform::kMonotonicFrequency);
    // Nor can a manual clock: it moves only when its test advances it.
    zorel::test::ScopedManualClock manual(1000, 5);
    EXPECT_FALSE(platform::AdvanceClockTo(500));
    EXPECT_EQ(platform::PerformanceCounter(), 5);
}

TEST(KernelClock, ManualClockIsReadSafelyFromOtherThreads) {
    // At 1,000 ticks a second a millisecond is one tick, so every step below adds exactly 1.
    zorel::test::ScopedManualClock clock(1000);
    constexpr int kSteps = 2000;
    std::atomic<bool> done{false};
    std::atomic<bool> wentBack{false};
    std::thread reader([&] {
        std::int64_t last = platform::PerformanceCounter();
        while (!done.load()) {
            const std::int64_t now = platform::PerformanceCounter();
            // A torn or stale read would show as a value below the previous one.
            if (now < last) wentBack = true;
            last = now;
        }
    });
    std::thread sleeper([&] {
        for (int i = 0; i < kSteps; ++i) platform::SleepMs(1);
    });
    for (int i = 0; i < kSteps; ++i) clock->AdvanceMs(1);
    sleeper.join();
    // Set after both movers have finished, so the reader watches throughout every change.
    done = true;
    reader.join();
    EXPECT_FALSE(wentBack.load());
    // 2,000 advances and 2,000 sleeps give 4,000 ticks; an update lost between the two threads
    // would leave fewer.
    EXPECT_EQ(platform::PerformanceCounter(), 2 * kSteps);
    EXPECT_EQ(clock->SleepCalls(), kSteps);
}

// ---- The processor

TEST(KernelProcessor, FeaturesAreConsistent) {
    const platform::ProcessorFeatures f = platform::QueryProcessorFeatures();
    EXPECT_GE(f.logicalProcessors, 1);
    // Processors that are online are counted, not all that are configured.
    EXPECT_EQ(f.logicalProcessors, static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN)));
#if defined(__x86_64__)
    // The x86-64 baseline.
    EXPECT_TRUE(f.mmx);
    EXPECT_TRUE(f.sse);
    EXPECT_TRUE(f.sse2);
#endif
    // Each level implies the one below.
    const bool chain[] = {f.sse, f.sse2, f.sse3, f.ssse3, f.sse41, f.sse42, f.avx, f.avx2};
    for (std::size_t i = 1; i < std::size(chain); ++i) {
        if (chain[i]) {
            EXPECT_TRUE(chain[i - 1]) << "level " << i;
        }
    }
    // Asking again must give the same answer.
    const platform::ProcessorFeatures again = platform::QueryProcessorFeatures();
    EXPECT_EQ(again.avx2, f.avx2);
    EXPECT_EQ(again.logicalProcessors, f.logicalProcessors);
}

}  // namespace

namespace {

// A test steps a thread and waits until it sleeps again: the kernel counts the threads that
// are started and those asleep in its waits.
TEST(KernelThreads, SettledWhenEveryStartedThreadSleepsInAWait) {
    struct Shared {
        // Auto reset lets one Set pay for one step; quit is manual and stays set once the test is
        // over.
        platform::Event go{platform::ResetMode::Auto};
        platform::Event quit{platform::ResetMode::Manual};
        std::atomic<int> steps{0};
        // A step is held, awake and outside the kernel's waits, until the test lets it finish.
        std::mutex mutex;
        std::condition_variable changed;
        bool hold = false;
    } shared;
    // Captures nothing, so it converts to the plain function pointer that Create takes; its state
    // arrives through the argument.
    const auto body = [](void* raw) -> std::uint32_t {
        auto& s = *static_cast<Shared*>(raw);
        for (;;) {
            const platform::WaitAnyResult r = platform::WaitForAny({&s.go, &s.quit}, platform::kInfinite);
            // The index follows the order of the list above, so 1 means quit.
            if (r.index == 1) return 0;
            {
                std::unique_lock lock(s.mutex);
                s.changed.wait(lock, [&s] { return !s.hold; });
            }
            // Some work, so that a wait that returned before the step's end would see it unfinished.
            for (int i = 0; i < 1000; ++i) std::this_thread::yield();
            // The last act before the thread returns to its wait, so "asleep again" implies that
            // the step has been counted.
            s.steps.fetch_add(1);
        }
    };
    // Other threads may be started already, so the checks compare with this count instead of
    // assuming zero.
    const std::size_t before = platform::RunningThreadCount();
    platform::Thread thread;
    ASSERT_TRUE(thread.Create(body, &shared, 0, "Stepped"));
    ASSERT_TRUE(thread.Start());
    // Checked right after Start, without waiting for the body, so the thread must be counted from
    // Start itself.
    EXPECT_EQ(platform::RunningThreadCount(), before + 1);
    for (int i = 1; i <= 3; ++i) {
        shared.go.Set();
        // Called straight after Set, when the thread may not have been scheduled yet. It must
        // already count as awake; otherwise this could return early and steps would still be i -
        // 1.
        ASSERT_TRUE(platform::WaitUntilThreadsBlocked(0, platform::kInfinite));
        EXPECT_EQ(shared.steps.load(), i);  // the step is done once the thread sleeps again
    }
    // A thread that does not sleep makes the wait run out.
    {
        const std::lock_guard lock(shared.mutex);
        // Raised before go is set, while the thread sleeps in WaitForAny, so the coming step
        // cannot slip past the hold.
        shared.hold = true;
    }
    shared.go.Set();
    EXPECT_FALSE(platform::WaitUntilThreadsBlocked(0, 1));
    {
        const std::lock_guard lock(shared.mutex);
        // Changed under the mutex so that the thread cannot test the condition, miss the change
        // and then sleep through the notification.
        shared.hold = false;
    }
    shared.changed.notify_all();
    ASSERT_TRUE(platform::WaitUntilThreadsBlocked(0, platform::kInfinite));
    // Three steps from the loop and the one that was held.
    EXPECT_EQ(shared.steps.load(), 4);
    shared.quit.Set();
    ASSERT_EQ(thread.Join(platform::kInfinite), platform::WaitResult::Signalled);
    // Once joined, the thread must have left the count as well.
    EXPECT_EQ(platform::RunningThreadCount(), before);
}

}  // namespace
