// A clock that times the kernel's waits as well as the counter, for tests of threads that wake on
// time-outs (the sound library's ticks): no time-out passes until the test moves the clock, so a
// tick runs when the test lets time pass and never because the machine happened to be slow.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>

#include "platform/kernel.h"

namespace zorel::test {

class SteppedClock final : public platform::ClockSource {
public:
    // Far from zero, as the monotonic clock is on a machine that has been up for an hour.
    static constexpr std::int64_t kStart = std::int64_t{3600} * platform::kMonotonicFrequency;

    // The thread that makes the clock is its main thread.
    SteppedClock() : main_(std::this_thread::get_id()) {}

    [[nodiscard]] std::int64_t Counter() const override { return counter_.load(); }
    [[nodiscard]] std::int64_t Frequency() const override { return platform::kMonotonicFrequency; }
    // The main thread's sleeps pass on the counter, so that a wait it measures on the counter
    // ends; other threads' do not, so that a worker's poll never moves the test's time. Both
    // give the processor away for real.
    void Sleep(std::uint32_t milliseconds) override {
        platform::SleepMonotonicMs(milliseconds);
        if (std::this_thread::get_id() == main_) Move(milliseconds);
    }
    [[nodiscard]] bool AdvanceTo(std::int64_t counter) override {
        std::int64_t now = counter_.load();
        while (now < counter && !counter_.compare_exchange_weak(now, counter)) {
        }
        platform::ExpireClockWaits(*this);
        return true;
    }
    [[nodiscard]] bool TimesWaits() const override { return true; }

    // Moves the counter on at once; the waits whose time is up end.
    void Move(std::uint32_t milliseconds) {
        counter_.fetch_add(std::int64_t{milliseconds} * (platform::kMonotonicFrequency / 1000));
        platform::ExpireClockWaits(*this);
    }
    // Lets the milliseconds pass one at a time, the threads settling (every thread of the kernel
    // asleep in a wait) before and after each: as if every thread's work took no time at all.
    void Elapse(std::uint32_t milliseconds) {
        for (std::uint32_t i = 0; i < milliseconds; ++i) {
            Settle();
            Move(1);
        }
        Settle();
    }
    static void Settle() { ASSERT_TRUE(platform::WaitUntilThreadsBlocked(0, platform::kInfinite)); }

private:
    std::atomic<std::int64_t> counter_{kStart};
    const std::thread::id main_;
};

// Installs a stepped clock for the process while in scope; puts back what was installed before.
// Waits timed on it that are still going when it leaves end at once, as their time-outs would.
class ScopedSteppedClock {
public:
    ScopedSteppedClock() : previous_(platform::InstalledClockSource()) { platform::SetClockSource(&clock_); }
    ~ScopedSteppedClock() { platform::SetClockSource(previous_); }
    ScopedSteppedClock(const ScopedSteppedClock&) = delete;
    ScopedSteppedClock& operator=(const ScopedSteppedClock&) = delete;

    SteppedClock* operator->() { return &clock_; }

private:
    SteppedClock clock_;
    platform::ClockSource* previous_;
};

}  // namespace zorel::test
