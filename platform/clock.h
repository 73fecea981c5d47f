// The performance counter, its frequency and sleeping, through a replaceable clock source.
// One of the kernel stand-in's headers (platform/kernel.h includes it).
#pragma once

#include <cstdint>

namespace platform {

// Where the counter, the frequency and SleepMs come from. The default is the monotonic clock
// (CLOCK_MONOTONIC, counting nanoseconds); the headless programs run on a frame clock
// (platform/headless/frame_clock.h) and tests may install a manual one. Calls may come from any
// thread, so implementations must be thread-safe.
class ClockSource {
public:
    virtual ~ClockSource() = default;
    [[nodiscard]] virtual std::int64_t Counter() const = 0;
    // Counts per second; constant for the source's lifetime.
    [[nodiscard]] virtual std::int64_t Frequency() const = 0;
    virtual void Sleep(std::uint32_t milliseconds) = 0;
    // Moves the counter on to counter at once (never back) and says true, for a clock that time
    // is made to pass on; false, changing nothing, for one that only time itself moves.
    [[nodiscard]] virtual bool AdvanceTo(std::int64_t counter) {
        (void)counter;
        return false;
    }
    // Whether the time-outs of the kernel's waits (sync.h) are measured on this counter instead of
    // the monotonic clock: such a wait ends only when the counter has moved past its time, and
    // the source must call ExpireClockWaits after every move of its counter.
    [[nodiscard]] virtual bool TimesWaits() const { return false; }
};

// Installs a source for the whole process (not owned; it must outlive its installation and
// every call that may still be using it). Null restores the monotonic clock. Waits timed on the
// source that was installed before end at once, as if their time had run out.
void SetClockSource(ClockSource* source);
// The installed source, null when the monotonic clock serves.
[[nodiscard]] ClockSource* InstalledClockSource();

[[nodiscard]] std::int64_t PerformanceCounter();
[[nodiscard]] std::int64_t PerformanceFrequency();
// Sleeps whole milliseconds (0 gives up the rest of the time slice).
void SleepMs(std::uint32_t milliseconds);
// Has the installed source move its counter on to counter instead of waiting for it; false when
// the clock cannot be moved (the monotonic one), and the caller waits as it would have.
[[nodiscard]] bool AdvanceClockTo(std::int64_t counter);
// Ends the waits timed on this source (one whose TimesWaits is true) whose time is up at its
// counter now: each returns TimedOut, and no longer counts as blocked from this call on.
void ExpireClockWaits(const ClockSource& source);
// A real sleep of whole milliseconds on the monotonic clock, whatever source is installed (0
// gives up the rest of the time slice): for sources that must still give the processor away.
void SleepMonotonicMs(std::uint32_t milliseconds);

// The frequency of the monotonic clock.
inline constexpr std::int64_t kMonotonicFrequency = 1'000'000'000;

}  // namespace platform
