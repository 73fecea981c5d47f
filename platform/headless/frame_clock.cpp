/*
 * Keeps a counter that moves on when the main thread sleeps or AdvanceTo is called, in atomics so
 * that other threads may read it meanwhile. InstallFrameClock names the main thread before the
 * clock becomes the source.
 */
#include "platform/headless/frame_clock.h"

#include "platform/kernel.h"

namespace platform {

FrameClock::FrameClock(MainThreadSleep mainSleep, std::int64_t start, RealSleep realSleep)
    : counter_(start), main_(std::this_thread::get_id()), mainSleep_(mainSleep), realSleep_(realSleep) {}

void FrameClock::Sleep(std::uint32_t milliseconds) {
    if (!IsMainThread()) {
        realSleep_(milliseconds);
        return;
    }
    realSleep_(mainSleep_.load(std::memory_order_acquire) == MainThreadSleep::Whole ? milliseconds : 0);
    // The division comes first, so milliseconds pass exactly only when the frequency is a multiple
    // of 1000.
    counter_.fetch_add(static_cast<std::int64_t>(milliseconds) * (kMonotonicFrequency / 1000),
                       std::memory_order_acq_rel);
}

bool FrameClock::AdvanceTo(std::int64_t counter) {
    if (settling_.load(std::memory_order_acquire) && IsMainThread()) (void)WaitUntilThreadsBlocked(0, kInfinite);
    std::int64_t now = counter_.load(std::memory_order_acquire);
    // A failed exchange reloads now, so the loop also ends when another thread has already reached
    // counter.
    while (now < counter && !counter_.compare_exchange_weak(now, counter, std::memory_order_acq_rel)) {
    }
    return true;
}

FrameClock& GetFrameClock() {
    // Never destroyed: threads that outlive main may still read the counter.
    static FrameClock* const clock = new FrameClock();
    return *clock;
}

void InstallFrameClock(MainThreadSleep mainSleep) {
    FrameClock& clock = GetFrameClock();
    clock.TakeMainThread(mainSleep);
    SetClockSource(&clock);
}

}  // namespace platform
