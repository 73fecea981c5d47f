// Tearing the engine down while its mixer thread is rendering. A back end that closes its output
// by waiting for the thread to finish the pass it is in must not be kept waiting by the mixer's
// own lock, which every pass takes.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/audio.h"
#include "platform/audio/mixer.h"

namespace {

using namespace platform::audio;

// What the test reads after the mixer (which owns the driver) has gone.
struct CloseReport {
    int closes = 0;
    bool lastPassFinished = false;
};

// A mixer thread that renders one pass whenever asked. Closing the output asks for a last pass
// and waits for it, as the sdl driver waits for its thread; the wait gives up after a while, so
// a mixer that closes with its lock held fails the test instead of hanging it.
class WaitingDriver final : public detail::Driver {
public:
    explicit WaitingDriver(CloseReport& report) : report_(report), thread_([this] { Loop(); }) {}
    ~WaitingDriver() override {
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

    const char* Name() const override { return "waiting"; }
    std::uint32_t DeviceChannels() const override { return 2; }
    Result OpenOutput(detail::Mixer& mixer, std::uint32_t) override {
        std::lock_guard lock(mutex_);
        mixer_ = &mixer;
        return kOk;
    }
    void CloseOutput() override {
        std::unique_lock lock(mutex_);
        ++report_.closes;
        passWanted_ = true;
        passDone_ = false;
        wake_.notify_all();
        wake_.wait(lock, [this] { return passDone_; });
        report_.lastPassFinished = passDone_;
    }
    void Start() override {}
    void Stop() override {}
    bool OnMixerThread() const override { return std::this_thread::get_id() == thread_.get_id(); }

private:
    void Loop() {
        std::vector<float> pass(std::size_t{kPassFrames} * kMaxOutputChannels);
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return quit_ || passWanted_; });
            if (quit_) return;
            passWanted_ = false;
            detail::Mixer* mixer = mixer_;
            lock.unlock();
            mixer->RenderPass(pass.data());
            lock.lock();
            passDone_ = true;
            wake_.notify_all();
        }
    }

    CloseReport& report_;
    std::mutex mutex_;
    std::condition_variable wake_;
    detail::Mixer* mixer_ = nullptr;
    bool passWanted_ = false;
    bool passDone_ = false;
    bool quit_ = false;
    std::thread thread_;
};

TEST(AudioTeardown, ClosingTheOutputLetsTheMixerThreadFinishItsPass) {
    enum class Way { DestroyTheMasteringVoice, ReleaseTheEngine };
    for (const Way way : {Way::DestroyTheMasteringVoice, Way::ReleaseTheEngine}) {
        SCOPED_TRACE(way == Way::DestroyTheMasteringVoice ? "destroying the mastering voice" : "releasing the engine");
        CloseReport report;
        // Through the engine's interface, which carries the defaults.
        Engine* mixer = new detail::Mixer(std::make_unique<WaitingDriver>(report));
        MasteringVoice* master = nullptr;
        ASSERT_EQ(mixer->CreateMasteringVoice(&master, 2), kOk);
        ASSERT_EQ(mixer->StartEngine(), kOk);
        const WaveFormat format = MakeFloatFormat(1, kMixRate);
        SourceVoice* source = nullptr;
        ASSERT_EQ(mixer->CreateSourceVoice(&source, &format), kOk);
        source->DestroyVoice();
        if (way == Way::DestroyTheMasteringVoice) {
            master->DestroyVoice();
            EXPECT_EQ(report.closes, 1);
            EXPECT_TRUE(report.lastPassFinished);
            // Without a mastering voice there is nothing left to close.
            mixer->StopEngine();
        }
        mixer->Release();
        EXPECT_EQ(report.closes, 1);
        EXPECT_TRUE(report.lastPassFinished);
    }
}

}  // namespace
