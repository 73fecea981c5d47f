// Threads over pthreads: created suspended behind a start gate, named, reniced, joined.
#include "platform/kernel.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cerrno>
#include <condition_variable>

namespace platform {
namespace {

// Nice values added to the process's own, by priority index.
constexpr std::array<int, 7> kNiceOffsets = {19, 10, 5, 0, -5, -10, -15};

constexpr std::size_t kMinimumStackBytes = std::size_t{1} << 20;
#if defined(ZOREL_SANITIZE)
constexpr std::size_t kStackFactor = 2;  // the sanitizers' red zones make frames larger
#else
constexpr std::size_t kStackFactor = 1;
#endif

// The main thread's nice value when first asked: "normal" for every thread.
int BaseNice() {
    // getpriority can return -1 as a real nice value, so errno is cleared first and tells a
    // failure, which counts as 0. Reading once keeps later renicing of the main thread from
    // shifting what normal means.
    static const int base = [] {
        errno = 0;
        const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(getpid()));
        return errno != 0 ? 0 : nice;
    }();
    return base;
}

void ApplyPriority(ThreadId tid, int index) {
    // The sum can leave the range Linux accepts: a process at nice 10 with offset 19 gives 29,
    // held to 19. On Linux this renices the one thread with that tid.
    const int nice = std::clamp(BaseNice() + NiceOffsetForPriority(index), -20, 19);
    // Refused without privileges when raising; the thread keeps what it has.
    (void)setpriority(PRIO_PROCESS, static_cast<id_t>(tid), nice);
}

// The name cut to what Linux keeps, backing off to a whole UTF-8 character.
std::string SystemName(std::string_view name) {
    if (name.size() <= kThreadNameMax) return std::string(name);
    // name[cut] is the first byte dropped; it exists because the name exceeds the limit. While it
    // is a UTF-8 continuation byte (10xxxxxx), the cut lies inside a character and moves back to
    // its lead byte, which goes too.
    std::size_t cut = kThreadNameMax;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    return std::string(name.substr(0, cut));
}

// Scales the request, raises it to both minimums, then rounds up to whole pages. With 4096-byte
// pages, a factor of 1 and a lower system minimum, 100000 becomes 1048576 and 1500000 becomes
// 1503232.
std::size_t StackBytes(std::size_t requested) {
    const long page = sysconf(_SC_PAGESIZE);
    const std::size_t pageBytes = page > 0 ? static_cast<std::size_t>(page) : 4096;
    const long minimum = sysconf(_SC_THREAD_STACK_MIN);
    std::size_t bytes = std::max(requested * kStackFactor, kMinimumStackBytes);
    if (minimum > 0) bytes = std::max(bytes, static_cast<std::size_t>(minimum));
    return (bytes + pageBytes - 1) / pageBytes * pageBytes;
}

thread_local ThreadId t_currentId = 0;

void ForgetIdAfterFork() { t_currentId = 0; }

}  // namespace

int ClampPriority(int index) { return std::clamp(index, kPriorityIdle, kPriorityTimeCritical); }

int NiceOffsetForPriority(int index) { return kNiceOffsets[static_cast<std::size_t>(ClampPriority(index))]; }

// Shared by the Thread object and the running thread, each holding its own shared_ptr. The new
// thread moves the phase from Creating to Suspended; then Start makes it Running or Close makes it
// Cancelled, and it changes no more.
struct ThreadState {
    enum class Phase : std::uint8_t { Creating, Suspended, Running, Cancelled };

    ThreadFunction function = nullptr;
    void* argument = nullptr;
    std::string name;
    pthread_t handle{};
    std::atomic<ThreadId> id{0};
    std::atomic<std::uint32_t> exitCode{kStillActive};
    std::atomic<int> priority{kPriorityNormal};

    std::mutex gateMutex;
    std::condition_variable gate;
    Phase phase = Phase::Creating;  // guarded by gateMutex

    // Manual, so it stays signalled after a wait: Join can be repeated, and Close and SetPriority
    // can still test it.
    Event finished{ResetMode::Manual};

    std::mutex joinMutex;
    bool joined = false;  // joined or detached; guarded by joinMutex

    // Joins the thread once it is known to end soon (finished or cancelled).
    void JoinOnce() {
        // Held across pthread_join, so a second caller waits here and then finds joined set.
        // Joining a handle twice is undefined.
        std::lock_guard lock(joinMutex);
        if (joined) return;
        pthread_join(handle, nullptr);
        joined = true;
    }
};

namespace {

using Phase = ThreadState::Phase;

// Threads started and whose function has not returned (counted from Start, so that a thread
// just let go counts before it has run).
std::atomic<std::size_t> g_runningThreads{0};

void* ThreadEntry(void* raw) {
    // The thread shares its state with the object, which may be destroyed while it runs.
    const std::unique_ptr<std::shared_ptr<ThreadState>> holder(static_cast<std::shared_ptr<ThreadState>*>(raw));
    ThreadState& state = **holder;
    {
        std::unique_lock lock(state.gateMutex);
        state.id.store(CurrentThreadId());
        state.phase = Phase::Suspended;
        state.gate.notify_all();
        state.gate.wait(lock, [&state] { return state.phase != Phase::Suspended; });
        // Cancelled before Start: the function never runs, and g_runningThreads is left alone
        // because only Start adds to it.
        if (state.phase == Phase::Cancelled) return nullptr;
    }
    const std::uint32_t code = state.function(state.argument);
    // The count drops and the exit code is stored before finished is set, so a caller back from a
    // successful Join sees both.
    g_runningThreads.fetch_sub(1);
    state.exitCode.store(code);
    state.finished.Set();
    return nullptr;
}

}  // namespace

Thread::~Thread() { Close(); }

Thread& Thread::operator=(Thread&& other) noexcept {
    if (this != &other) {
        Close();
        state_ = std::move(other.state_);
    }
    return *this;
}

void Thread::Close() {
    if (state_ == nullptr) return;
    // The join waits until gateMutex is released, since the thread needs that mutex to come out of
    // its wait; joining under it would deadlock.
    bool cancelled = false;
    {
        std::lock_guard lock(state_->gateMutex);
        if (state_->phase == Phase::Suspended) {
            state_->phase = Phase::Cancelled;
            state_->gate.notify_all();
            cancelled = true;
        }
    }
    // A cancelled or finished thread is about to return, so joining it is brief. One still running
    // is detached and goes on with its own reference to the state.
    if (cancelled || state_->finished.IsSignalled()) {
        state_->JoinOnce();
    } else {
        std::lock_guard lock(state_->joinMutex);
        if (!state_->joined) {
            pthread_detach(state_->handle);
            state_->joined = true;
        }
    }
    state_.reset();
}

bool Thread::Create(ThreadFunction function, void* argument, std::size_t stackBytes, std::string_view name) {
    if (state_ != nullptr || function == nullptr) return false;
    auto state = std::make_shared<ThreadState>();
    state->function = function;
    state->argument = argument;
    state->name = std::string(name);

    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) return false;
    if (stackBytes != 0 && pthread_attr_setstacksize(&attr, StackBytes(stackBytes)) != 0) {
        pthread_attr_destroy(&attr);
        return false;
    }
    // pthread_create passes one raw pointer, so the shared_ptr travels in a heap copy. ThreadEntry
    // owns it once creation succeeds; otherwise it is deleted here.
    auto* holder = new std::shared_ptr<ThreadState>(state);
    const int rc = pthread_create(&state->handle, &attr, ThreadEntry, holder);
    pthread_attr_destroy(&attr);
    if (rc != 0) {
        delete holder;
        return false;
    }
    {
        // Waits until the new thread has stored its id, which ApplyPriority below and later Id()
        // calls read.
        std::unique_lock lock(state->gateMutex);
        state->gate.wait(lock, [&state] { return state->phase != Phase::Creating; });
    }
    if (!name.empty()) (void)pthread_setname_np(state->handle, SystemName(name).c_str());
    // A new thread inherits its creator's nice value; every thread starts at normal.
    ApplyPriority(state->id.load(), kPriorityNormal);
    state_ = std::move(state);
    return true;
}

bool Thread::Start() {
    if (state_ == nullptr) return false;
    std::lock_guard lock(state_->gateMutex);
    if (state_->phase != Phase::Suspended) return false;
    state_->phase = Phase::Running;
    // Counted under gateMutex, before the thread can pass the gate: if its decrement came first,
    // the unsigned count would wrap below zero.
    g_runningThreads.fetch_add(1);
    state_->gate.notify_all();
    return true;
}

// Waits on the event because pthread_join has no timeout. After a timeout the thread is still
// joinable; one never started does not set the event, so the wait runs to its limit.
WaitResult Thread::Join(std::uint32_t timeoutMs) {
    if (state_ == nullptr) return WaitResult::Failed;
    const WaitResult result = state_->finished.Wait(timeoutMs);
    if (result == WaitResult::Signalled) state_->JoinOnce();
    return result;
}

std::uint32_t Thread::ExitCode() const { return state_ != nullptr ? state_->exitCode.load() : 0; }

ThreadId Thread::Id() const { return state_ != nullptr ? state_->id.load() : 0; }

bool Thread::IsCurrent() const { return state_ != nullptr && state_->id.load() == CurrentThreadId(); }

// The full name, not the cut one given to the system. The reference points into the shared state,
// so don't keep it past Close.
const std::string& Thread::Name() const {
    static const std::string kNone;
    return state_ != nullptr ? state_->name : kNone;
}

void Thread::SetPriority(int index) {
    if (state_ == nullptr) return;
    const int clamped = ClampPriority(index);
    state_->priority.store(clamped);
    // Once the function has returned the tid may belong to another thread.
    if (!state_->finished.IsSignalled()) ApplyPriority(state_->id.load(), clamped);
}

int Thread::Priority() const { return state_ != nullptr ? state_->priority.load() : kPriorityNormal; }

ThreadId CurrentThreadId() {
    if (t_currentId == 0) {
        // A forked child's thread has a new tid; its cached one must go.
        [[maybe_unused]] static const int registered = pthread_atfork(nullptr, nullptr, ForgetIdAfterFork);
        t_currentId = static_cast<ThreadId>(gettid());
    }
    return t_currentId;
}

void SetCurrentThreadName(std::string_view name) { (void)pthread_setname_np(pthread_self(), SystemName(name).c_str()); }

// Changes only the system's nice value: a Thread object for this thread still reports from
// Priority() what SetPriority stored.
void SetCurrentThreadPriority(int index) { ApplyPriority(CurrentThreadId(), ClampPriority(index)); }

void YieldThread() { sched_yield(); }

std::size_t RunningThreadCount() { return g_runningThreads.load(); }

// Polls until blocked threads plus others cover those running: with 5 running and others at 2, 3
// blocked are enough. The condition is tested before the deadline, so a timeout of 0 still gets
// one test.
bool WaitUntilThreadsBlocked(std::size_t others, std::uint32_t timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const std::size_t running = RunningThreadCount();
        if (BlockedThreadCount() + others >= running) return true;
        if (timeoutMs != kInfinite && std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

ProcessorFeatures QueryProcessorFeatures() {
    static const ProcessorFeatures features = [] {
        ProcessorFeatures f;
#if defined(__x86_64__) || defined(__i386__)
        __builtin_cpu_init();
        f.mmx = __builtin_cpu_supports("mmx");
        f.sse = __builtin_cpu_supports("sse");
        f.sse2 = __builtin_cpu_supports("sse2");
        f.sse3 = __builtin_cpu_supports("sse3");
        f.ssse3 = __builtin_cpu_supports("ssse3");
        f.sse41 = __builtin_cpu_supports("sse4.1");
        f.sse42 = __builtin_cpu_supports("sse4.2");
        f.avx = __builtin_cpu_supports("avx");
        f.avx2 = __builtin_cpu_supports("avx2");
#endif
        const long online = sysconf(_SC_NPROCESSORS_ONLN);
        f.logicalProcessors = online > 0 ? static_cast<int>(online) : 1;
        return f;
    }();
    return features;
}

}  // namespace platform
