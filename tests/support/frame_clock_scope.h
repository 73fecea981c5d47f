// The frame clock for a case's scope: the frames it plays (a duel's rounds, a debate, a message
// waiting out its frames) pace themselves on the counter instead of sleeping out the wall clock,
// and each move of the main thread first waits until the other threads sleep, so that whatever a
// frame hands a loader or a job is done by the next: the case runs as fast as the machine allows
// and plays the same frames on any machine. The main thread's own sleeps still last their time.
#pragma once

#include "platform/headless/frame_clock.h"
#include "tests/support/manual_clock.h"

namespace zorel::test {

class ScopedFrameClock {
public:
    ScopedFrameClock() { clock_.SetSettling(true); }
    ScopedFrameClock(const ScopedFrameClock&) = delete;
    ScopedFrameClock& operator=(const ScopedFrameClock&) = delete;

private:
    platform::FrameClock clock_{platform::MainThreadSleep::Whole};
    ScopedClockSource installed_{&clock_};
};

}  // namespace zorel::test
