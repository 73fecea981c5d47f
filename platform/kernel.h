// The kernel stand-in: the operating-system calls that the graphics library and the sound
// library make. This header has threads, thread ids, processor features and the atomic
// operations; it includes the waitable objects (sync.h) and the clock (clock.h).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/clock.h"
#include "platform/sync.h"

namespace platform {

// The kernel's id of a thread (its tid); 0 is no thread.
using ThreadId = std::uint32_t;
// A thread's function; its return value becomes the thread's exit code.
using ThreadFunction = std::uint32_t (*)(void* argument);

// The exit code of a thread that has not finished.
inline constexpr std::uint32_t kStillActive = 259;
// Linux shows at most this many bytes of a thread's name.
inline constexpr std::size_t kThreadNameMax = 15;

// Priority indexes; others clamp into this range.
inline constexpr int kPriorityIdle = 0;
inline constexpr int kPriorityLowest = 1;
inline constexpr int kPriorityBelowNormal = 2;
inline constexpr int kPriorityNormal = 3;
inline constexpr int kPriorityAboveNormal = 4;
inline constexpr int kPriorityHighest = 5;
inline constexpr int kPriorityTimeCritical = 6;

[[nodiscard]] int ClampPriority(int index);
// The nice value a priority index adds to the process's own (idle always reaches 19). Raising
// priority needs privileges; without them the thread keeps what it has, and that is no error.
[[nodiscard]] int NiceOffsetForPriority(int index);

struct ThreadState;  // kernel_thread.cpp

// A thread that is created suspended and runs its function once started. Moves, does not copy.
// Destroying it joins a thread that never started (its function never runs) or that has
// finished; a thread still running is let go and finishes on its own.
class Thread {
public:
    Thread() = default;
    ~Thread();
    Thread(Thread&& other) noexcept = default;
    Thread& operator=(Thread&& other) noexcept;
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Creates the thread suspended, at normal priority. stackBytes 0 takes the system's default;
    // others are a minimum (raised to at least 1 MiB, the least a caller may rely on). The name
    // is what debuggers show, cut to kThreadNameMax bytes. False when this object already holds
    // a thread, the function is null or the system refuses.
    [[nodiscard]] bool Create(ThreadFunction function, void* argument, std::size_t stackBytes, std::string_view name);
    // Lets a created thread run; false when there is none or it was already started.
    [[nodiscard]] bool Start();
    // Waits for the function to return. Failed when the object holds no thread; a thread that
    // is never started never finishes.
    [[nodiscard]] WaitResult Join(std::uint32_t timeoutMs);

    // kStillActive until the function has returned, then its value (0 when there is no thread).
    [[nodiscard]] std::uint32_t ExitCode() const;
    [[nodiscard]] ThreadId Id() const;
    [[nodiscard]] bool IsCurrent() const;
    [[nodiscard]] bool IsCreated() const { return state_ != nullptr; }
    // The name as given (not cut).
    [[nodiscard]] const std::string& Name() const;

    // Best effort: clamps the index, keeps it and maps it to a nice value of the thread.
    void SetPriority(int index);
    [[nodiscard]] int Priority() const;

private:
    void Close();
    std::shared_ptr<ThreadState> state_;
};

[[nodiscard]] ThreadId CurrentThreadId();
// Names the calling thread (cut as Thread names are).
void SetCurrentThreadName(std::string_view name);
void SetCurrentThreadPriority(int index);
// Gives up the rest of the calling thread's time slice.
void YieldThread();

// Threads of this kernel that were started and have not returned from their function.
[[nodiscard]] std::size_t RunningThreadCount();
// Waits, up to timeoutMs of real time (kInfinite: for as long as it takes), until every running
// thread but `others` of them sleeps in a wait (sync.h): the threads have settled after a step.
// False when the time ran out.
[[nodiscard]] bool WaitUntilThreadsBlocked(std::size_t others, std::uint32_t timeoutMs);

struct ProcessorFeatures {
    bool mmx = false;
    bool sse = false;
    bool sse2 = false;
    bool sse3 = false;
    bool ssse3 = false;
    bool sse41 = false;
    bool sse42 = false;
    bool avx = false;
    bool avx2 = false;
    int logicalProcessors = 1;  // online processors, at least 1
};

// What this processor supports (probed once).
[[nodiscard]] ProcessorFeatures QueryProcessorFeatures();

// Atomic operations on plain, naturally aligned 32-bit integers and pointers. Full barriers.
template <class T>
concept Atomic32 = std::is_integral_v<T> && sizeof(T) == 4;

// Adds one; returns the new value (wrapping).
template <Atomic32 T>
T AtomicIncrement(T& value) {
    const auto old = static_cast<std::uint32_t>(std::atomic_ref<T>(value).fetch_add(1));
    return static_cast<T>(old + 1u);
}

// Takes one; returns the new value (wrapping).
template <Atomic32 T>
T AtomicDecrement(T& value) {
    const auto old = static_cast<std::uint32_t>(std::atomic_ref<T>(value).fetch_sub(1));
    return static_cast<T>(old - 1u);
}

// Stores exchange when target equals comparand; returns what target held before.
template <Atomic32 T>
T AtomicCompareExchange(T& target, T exchange, T comparand) {
    std::atomic_ref<T>(target).compare_exchange_strong(comparand, exchange);
    return comparand;
}

// Stores value; returns what target held before.
template <Atomic32 T>
T AtomicExchange(T& target, T value) {
    return std::atomic_ref<T>(target).exchange(value);
}

template <class T>
T* AtomicCompareExchangePointer(T*& target, T* exchange, T* comparand) {
    std::atomic_ref<T*>(target).compare_exchange_strong(comparand, exchange);
    return comparand;
}

}  // namespace platform
