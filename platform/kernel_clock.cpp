// The performance counter and sleeping: the monotonic clock unless a source is installed.
#include "platform/clock.h"

#include <sched.h>
#include <time.h>

#include <atomic>
#include <cerrno>

namespace platform {
namespace {

// Null selects the monotonic clock. The pointer is borrowed: nothing here deletes the source.
std::atomic<ClockSource*> g_source{nullptr};

std::int64_t MonotonicCounter() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // tv_nsec is added unscaled, so a tick must be one nanosecond: 2 s and 5 ns give 2000000005.
    return static_cast<std::int64_t>(now.tv_sec) * kMonotonicFrequency + now.tv_nsec;
}

}  // namespace

void SleepMonotonicMs(std::uint32_t milliseconds) {
    if (milliseconds == 0) {
        sched_yield();
        return;
    }
    // An absolute deadline lets an interrupted sleep resume without growing longer.
    timespec until{};
    clock_gettime(CLOCK_MONOTONIC, &until);
    until.tv_sec += static_cast<time_t>(milliseconds / 1000);
    until.tv_nsec += static_cast<long>(milliseconds % 1000) * 1'000'000L;
    // Both parts are below one second, so one carry is enough: 0.7 s plus 1500 ms gives 1 s and
    // 1.2 s, then 2.2 s.
    if (until.tv_nsec >= 1'000'000'000L) {
        until.tv_nsec -= 1'000'000'000L;
        ++until.tv_sec;
    }
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

// In kernel_sync.cpp: ends the waits timed on any source but the one installed.
void EndClockWaitsNotOn(const ClockSource* installed);

void SetClockSource(ClockSource* source) {
    // Stored before the sweep, so a wait listed after it sees the new source and ends itself in
    // ListClockWait.
    g_source.store(source, std::memory_order_release);
    EndClockWaitsNotOn(source);
}

ClockSource* InstalledClockSource() { return g_source.load(std::memory_order_acquire); }

std::int64_t PerformanceCounter() {
    // Loaded once, so the null test and the call use the same source.
    if (const ClockSource* source = g_source.load(std::memory_order_acquire)) return source->Counter();
    return MonotonicCounter();
}

std::int64_t PerformanceFrequency() {
    if (const ClockSource* source = g_source.load(std::memory_order_acquire)) return source->Frequency();
    return kMonotonicFrequency;
}

void SleepMs(std::uint32_t milliseconds) {
    if (ClockSource* source = g_source.load(std::memory_order_acquire)) {
        source->Sleep(milliseconds);
        return;
    }
    SleepMonotonicMs(milliseconds);
}

// False without an installed source, as the monotonic clock cannot be moved.
bool AdvanceClockTo(std::int64_t counter) {
    ClockSource* source = g_source.load(std::memory_order_acquire);
    return source != nullptr && source->AdvanceTo(counter);
}

}  // namespace platform
