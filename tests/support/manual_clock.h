// A clock source that tests drive by hand: its counter moves only when the test advances it or
// when someone "sleeps" on it, which returns at once. Frame pacing can be tested without waiting.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/clock.h"

namespace zorel::test {

class ManualClock final : public platform::ClockSource {
public:
    // Not the monotonic clock's 1e9, so that code assuming a frequency shows up.
    static constexpr std::int64_t kDefaultFrequency = 10'000'000;

    explicit ManualClock(std::int64_t frequency = kDefaultFrequency, std::int64_t start = 0)
        : frequency_(frequency > 0 ? frequency : kDefaultFrequency), counter_(start) {}

    [[nodiscard]] std::int64_t Counter() const override { return counter_.load(); }
    [[nodiscard]] std::int64_t Frequency() const override { return frequency_; }
    // Advances by the milliseconds instead of sleeping, and counts the call.
    void Sleep(std::uint32_t milliseconds) override {
        sleepCalls_.fetch_add(1);
        sleptMs_.fetch_add(milliseconds);
        AdvanceMs(milliseconds);
    }

    void Advance(std::int64_t counts) { counter_.fetch_add(counts); }
    void AdvanceMs(std::int64_t milliseconds) { Advance(CountsForMs(milliseconds)); }
    [[nodiscard]] std::int64_t CountsForMs(std::int64_t milliseconds) const { return milliseconds * frequency_ / 1000; }

    // How often Sleep was called and the milliseconds asked for in all.
    [[nodiscard]] std::int64_t SleepCalls() const { return sleepCalls_.load(); }
    [[nodiscard]] std::int64_t SleptMs() const { return sleptMs_.load(); }

private:
    const std::int64_t frequency_;
    std::atomic<std::int64_t> counter_;
    std::atomic<std::int64_t> sleepCalls_{0};
    std::atomic<std::int64_t> sleptMs_{0};
};

// Installs a clock source for the process while in scope (null: the monotonic clock) and puts
// back what was installed before (a fixture's frame clock, or none: the monotonic clock).
class ScopedClockSource {
public:
    explicit ScopedClockSource(platform::ClockSource* source) : previous_(platform::InstalledClockSource()) {
        platform::SetClockSource(source);
    }
    ~ScopedClockSource() { platform::SetClockSource(previous_); }
    ScopedClockSource(const ScopedClockSource&) = delete;
    ScopedClockSource& operator=(const ScopedClockSource&) = delete;

private:
    platform::ClockSource* previous_;
};

// The monotonic clock while in scope, for tests of real time itself.
class ScopedMonotonicClock {
public:
    ScopedMonotonicClock() : scope_(nullptr) {}

private:
    ScopedClockSource scope_;
};

// Installs a ManualClock for the process while in scope; puts back what was installed before.
class ScopedManualClock {
public:
    explicit ScopedManualClock(std::int64_t frequency = ManualClock::kDefaultFrequency, std::int64_t start = 0)
        : clock_(frequency, start), previous_(platform::InstalledClockSource()) {
        platform::SetClockSource(&clock_);
    }
    ~ScopedManualClock() { platform::SetClockSource(previous_); }
    ScopedManualClock(const ScopedManualClock&) = delete;
    ScopedManualClock& operator=(const ScopedManualClock&) = delete;

    [[nodiscard]] ManualClock& Clock() { return clock_; }
    ManualClock* operator->() { return &clock_; }

private:
    ManualClock clock_;
    platform::ClockSource* previous_;
};

}  // namespace zorel::test
