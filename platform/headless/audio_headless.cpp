// The headless audio back end: a mixer thread that renders passes only when a test asks for
// them, and keeps what the mastering voice produced.
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/kernel.h"

namespace platform::audio {

namespace {

// Two auto-reset events hand the work over: RunPasses sets run_ and blocks on done_, Loop waits on
// run_ and sets done_. passes_ and quit_ are plain members because they are written before
// run_.Set() and read by the mixer thread after its wait returns. outputMutex_ guards what the
// rendered passes leave behind.
class HeadlessDriver final : public detail::Driver {
public:
    explicit HeadlessDriver(const HeadlessAudioOptions& options) : options_(options) {}

    ~HeadlessDriver() override {
        if (thread_.IsCreated()) {
            // Must be written before run_ is set: a Loop that woke with quit_ still false would
            // render again and go back to waiting, and Join would not return.
            quit_ = true;
            run_.Set();
            (void)thread_.Join(kInfinite);
        }
    }

    [[nodiscard]] bool Begin() {
        if (!thread_.Create(&HeadlessDriver::ThreadMain, this, 0, "AudioMixer")) return false;
        return thread_.Start();
    }

    const char* Name() const override { return "headless"; }
    std::uint32_t DeviceChannels() const override { return options_.deviceChannels; }

    Result OpenOutput(detail::Mixer& mixer, std::uint32_t channels) override {
        std::lock_guard lock(outputMutex_);
        mixer_ = &mixer;
        channels_ = channels;
        // One pass of silence, so LastPass gives kPassFrames * channels zeros before anything is
        // rendered.
        last_.assign(std::size_t{kPassFrames} * channels, 0.0f);
        kept_.clear();
        return kOk;
    }

    void CloseOutput() override {
        std::lock_guard lock(outputMutex_);
        channels_ = 0;
    }

    void Start() override {}
    void Stop() override {}

    bool RunPasses(std::uint32_t count) override {
        // done_ is set only by Loop, so a request made on the mixer thread would wait for itself.
        if (OnMixerThread() || mixer_ == nullptr) return false;
        // Held across the wait, so requests take turns. A second caller would otherwise overwrite
        // passes_ or take the first one's done_.
        std::lock_guard request(requestMutex_);
        passes_ = count;
        run_.Set();
        return done_.Wait(kInfinite) == WaitResult::Signalled;
    }

    std::vector<float> LastPass() override {
        std::lock_guard lock(outputMutex_);
        return last_;
    }

    std::vector<float> TakeOutput() override {
        std::lock_guard lock(outputMutex_);
        std::vector<float> out;
        out.swap(kept_);
        return out;
    }

    bool OnMixerThread() const override { return thread_.IsCurrent(); }
    bool RendersOnRequest() const override { return true; }

private:
    static std::uint32_t ThreadMain(void* self) {
        static_cast<HeadlessDriver*>(self)->Loop();
        return 0;
    }

    void Loop() {
        std::vector<float> pass;
        for (;;) {
            (void)run_.Wait(kInfinite);
            if (quit_) return;
            for (std::uint32_t i = 0; i < passes_; ++i) {
                const std::uint32_t channels = mixer_->OutputChannels();
                pass.assign(std::size_t{kPassFrames} * channels, 0.0f);
                mixer_->RenderPass(pass.data());
                // Locked only after the render, so readers of the output wait for the copy and not
                // for the mixing.
                std::lock_guard lock(outputMutex_);
                last_ = pass;
                if (options_.keepOutput) kept_.insert(kept_.end(), pass.begin(), pass.end());
            }
            // Set once per request, also for a count of zero, which then returns without
            // rendering.
            done_.Set();
        }
    }

    HeadlessAudioOptions options_;
    Thread thread_;
    Event run_{ResetMode::Auto};
    Event done_{ResetMode::Auto};
    std::mutex requestMutex_;
    std::uint32_t passes_ = 0;
    bool quit_ = false;
    detail::Mixer* mixer_ = nullptr;

    std::mutex outputMutex_;
    std::uint32_t channels_ = 0;
    std::vector<float> last_;
    std::vector<float> kept_;
};

}  // namespace

Result CreateHeadlessEngine(HeadlessEngine** engine, const HeadlessAudioOptions& options) {
    if (engine == nullptr) return kErrorPointer;
    *engine = nullptr;
    if (!options.deviceOpens) return kErrorNotFound;
    if (options.deviceChannels != 2 && options.deviceChannels != 6 && options.deviceChannels != 8) {
        return kErrorInvalidArgument;
    }
    auto driver = std::make_unique<HeadlessDriver>(options);
    if (!driver->Begin()) return kErrorFail;
    *engine = new detail::Mixer(std::move(driver));
    return kOk;
}

}  // namespace platform::audio
