// A headless engine with a mastering voice, and a voice callback that records what it hears.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/kernel.h"

namespace audiotest {

// Holds one running engine for the life of a test. The set-up steps are checked with EXPECT
// because the fatal ASSERT macros return from the function and cannot be used in a constructor.
struct Engine {
    explicit Engine(std::uint32_t masterChannels = 2, std::uint32_t deviceChannels = 2) {
        platform::audio::HeadlessAudioOptions options;
        options.deviceChannels = deviceChannels;
        EXPECT_EQ(platform::audio::CreateHeadlessEngine(&engine, options), platform::audio::kOk);
        EXPECT_EQ(engine->CreateMasteringVoice(&master, masterChannels), platform::audio::kOk);
        EXPECT_EQ(engine->StartEngine(), platform::audio::kOk);
    }
    ~Engine() {
        if (engine != nullptr) engine->Release();
    }
    // A copy would hold the same engine pointer, and both destructors would release it.
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Runs passes and waits until every thread of the kernel has settled again.
    std::vector<float> Run(std::uint32_t passes) {
        (void)engine->TakeOutput();
        // Output left over from before is thrown away first, so the samples returned below belong
        // to the passes started here.
        EXPECT_TRUE(engine->RunPasses(passes));
        EXPECT_TRUE(platform::WaitUntilThreadsBlocked(0, platform::kInfinite));
        return engine->TakeOutput();
    }

    platform::audio::HeadlessEngine* engine = nullptr;
    platform::audio::MasteringVoice* master = nullptr;
};

// Turns each callback into a line of text such as "buffer-end a", in the order of arrival. A
// buffer's context must be null or a zero-terminated string that is still alive when the callback
// comes.
class Recorder final : public platform::audio::VoiceCallback {
public:
    void OnVoiceProcessingPassStart(std::uint32_t) override { Add("pass-start"); }
    void OnVoiceProcessingPassEnd() override { Add("pass-end"); }
    void OnStreamEnd() override { Add("stream-end"); }
    void OnBufferStart(void* context) override { Add("buffer-start " + Name(context)); }
    void OnBufferEnd(void* context) override { Add("buffer-end " + Name(context)); }
    void OnLoopEnd(void* context) override { Add("loop-end " + Name(context)); }
    void OnVoiceError(void* context, platform::audio::Result error) override {
        Add("error " + Name(context));
        lastError = error;
    }

    // The events without the pass marks.
    std::vector<std::string> Events(bool withPasses = false) {
        // The lock covers the copying too, so a test can ask for the events while callbacks are
        // still adding some.
        std::lock_guard lock(mutex_);
        std::vector<std::string> out;
        for (const std::string& e : events_) {
            // rfind with position 0 looks at the start of the string and nowhere else: "pass-end"
            // is dropped, while "buffer-end pass-1" would stay.
            if (withPasses || e.rfind("pass-", 0) != 0) out.push_back(e);
        }
        return out;
    }

    platform::audio::Result lastError = platform::audio::kOk;

private:
    static std::string Name(void* context) { return context == nullptr ? "-" : static_cast<const char*>(context); }
    void Add(std::string event) {
        std::lock_guard lock(mutex_);
        events_.push_back(std::move(event));
    }
    std::mutex mutex_;
    std::vector<std::string> events_;
};

// Float samples as the bytes of a buffer.
inline const std::uint8_t* Bytes(const std::vector<float>& samples) {
    return reinterpret_cast<const std::uint8_t*>(samples.data());
}

// Four samples give 16 audioBytes. The buffer points into the vector, so the vector must outlive
// its use and must not be resized meanwhile.
inline platform::audio::AudioBuffer BufferOf(const std::vector<float>& samples, std::uint32_t channels,
                                             const char* context = nullptr) {
    platform::audio::AudioBuffer buffer;
    buffer.audioBytes = static_cast<std::uint32_t>(samples.size() * sizeof(float));
    buffer.audioData = Bytes(samples);
    // The context field is not const, hence the cast; Recorder just reads the text back.
    buffer.context = const_cast<char*>(context);
    (void)channels;
    return buffer;
}

}  // namespace audiotest
