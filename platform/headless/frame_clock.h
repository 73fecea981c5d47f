// The headless programs' clock: the performance counter moves on by the frames' own lengths
// instead of with the wall clock, so that a frame paces itself without waiting and every timer,
// fade and film measured on the counter runs exactly as many frames as on the real clock, however
// fast or slow the machine is. The headless back end's StartUp installs it, and the windowed one's
// when a scene asks for it (platform/sdl/test_events.h), its main thread then sleeping whole and
// each frame's move waiting for the other threads to settle (SetSettling). Other tests keep the
// real clock: many of them wait a number of frames for a loader thread's work, which a frame that
// takes no time would turn into a race; a test of the frame clock installs one for its own scope.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

#include "platform/clock.h"

namespace platform {

// What a sleep of the main thread takes in real time besides its milliseconds on the counter.
enum class MainThreadSleep {
    // Its whole length: for waits on other threads (mixers, loaders, the stream readers) that
    // count real milliseconds, as the tests' do.
    Whole,
    // A yield of the processor: for the headless programs, whose own waits on the main thread are
    // measured on this clock and loop until what they wait for is done or their time is up.
    Yield,
};

class FrameClock final : public ClockSource {
public:
    // Far from zero, as the monotonic clock is on a machine that has been up for an hour.
    static constexpr std::int64_t kStart = 3600 * kMonotonicFrequency;

    // How a sleep gives the processor away for real: SleepMonotonicMs, unless a test watches.
    using RealSleep = void (*)(std::uint32_t milliseconds);

    // The thread that makes the clock is its main thread.
    explicit FrameClock(MainThreadSleep mainSleep = MainThreadSleep::Whole, std::int64_t start = kStart,
                        RealSleep realSleep = &SleepMonotonicMs);

    [[nodiscard]] std::int64_t Counter() const override { return counter_.load(std::memory_order_acquire); }
    // The monotonic clock's, so that nothing that learnt the frequency from one of them is wrong
    // on the other.
    [[nodiscard]] std::int64_t Frequency() const override { return kMonotonicFrequency; }
    // The processor is given away on any thread, so that the other threads, the background jobs
    // and the loaders go on while the caller waits for them: other threads sleep for real, the
    // main thread as its MainThreadSleep says. The main thread's milliseconds pass on the counter,
    // so that a wait measured on it ends; other threads' do not, so that how long a worker
    // happens to wait never shows in the game's time.
    void Sleep(std::uint32_t milliseconds) override;
    // Moves on to counter when it is ahead (never back); always true. While the clock settles, a
    // move by the main thread first waits until every other thread of the kernel sleeps in a wait.
    [[nodiscard]] bool AdvanceTo(std::int64_t counter) override;

    // Whether the main thread's moves wait for the other threads to settle: then whatever a loader
    // or a job does between two frames takes no time on the counter, and a frame sees the work the
    // frame before handed on done, however loaded the machine is.
    void SetSettling(bool settling) { settling_.store(settling, std::memory_order_release); }

    // Makes the calling thread the one whose sleeps pass on the counter, sleeping as mainSleep says.
    void TakeMainThread(MainThreadSleep mainSleep) {
        mainSleep_.store(mainSleep, std::memory_order_release);
        main_.store(std::this_thread::get_id(), std::memory_order_release);
    }
    [[nodiscard]] bool IsMainThread() const {
        return main_.load(std::memory_order_acquire) == std::this_thread::get_id();
    }

private:
    std::atomic<std::int64_t> counter_;
    std::atomic<std::thread::id> main_;
    std::atomic<MainThreadSleep> mainSleep_;
    std::atomic<bool> settling_{false};
    const RealSleep realSleep_;
};

// The process's frame clock; it lives as long as the process, so that a thread still running at
// exit may read it.
[[nodiscard]] FrameClock& GetFrameClock();
// Installs the process's frame clock (SetClockSource), the calling thread as its main thread
// sleeping as mainSleep says.
void InstallFrameClock(MainThreadSleep mainSleep);

}  // namespace platform
