// The sdl audio back end without a sound card: SDL's disk driver writes what the device plays
// into a file, where the tone must be found. A named driver that does not open makes creation
// fail cleanly; without a name the drivers are tried without a word, down to the silent one.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio.h"

namespace {

using namespace platform::audio;

std::vector<float> ReadFloats(const std::string& path) {
    std::vector<float> out;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return out;
    float buffer[1024];
    std::size_t n;
    while ((n = std::fread(buffer, sizeof(float), 1024, file)) > 0) out.insert(out.end(), buffer, buffer + n);
    std::fclose(file);
    return out;
}

// Counts the engine's passes as they end and wakes whoever waits for a number of them; at the end
// of each it may look at what the device has taken so far.
class PassCounter final : public EngineCallback {
public:
    explicit PassCounter(std::function<void(std::uint64_t passes)> atEachEnd = nullptr) : atEachEnd_(std::move(atEachEnd)) {}
    void OnProcessingPassStart() override {}
    void OnProcessingPassEnd() override {
        std::uint64_t passes = 0;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            passes = ++passes_;
        }
        if (atEachEnd_) atEachEnd_(passes);
        ended_.notify_all();
    }
    void OnCriticalError(Result) override {}
    // However long a loaded machine takes.
    void WaitFor(std::uint64_t passes) {
        std::unique_lock<std::mutex> lock(mutex_);
        ended_.wait(lock, [&] { return passes_ >= passes; });
    }

private:
    std::function<void(std::uint64_t)> atEachEnd_;
    std::mutex mutex_;
    std::condition_variable ended_;
    std::uint64_t passes_ = 0;
};

TEST(AudioSdl, AToneIsFoundInTheFileTheDiskDriverWrites) {
    const std::string path = testing::TempDir() + "zorel_audio_" + std::to_string(::getpid()) + ".raw";
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
    Engine* engine = nullptr;
    ASSERT_EQ(CreateEngine(&engine), kOk);
    MasteringVoice* master = nullptr;
    ASSERT_EQ(engine->CreateMasteringVoice(&master, 2), kOk);
    const WaveFormat format = MakeFloatFormat(1, kMixRate);
    SourceVoice* voice = nullptr;
    ASSERT_EQ(engine->CreateSourceVoice(&voice, &format), kOk);
    std::vector<float> tone(kMixRate / 2);
    for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5f * static_cast<float>(std::sin(2.0 * M_PI * 1000.0 * i / kMixRate));
    AudioBuffer buffer;
    buffer.audioBytes = static_cast<std::uint32_t>(tone.size() * sizeof(float));
    buffer.audioData = reinterpret_cast<const std::uint8_t*>(tone.data());
    buffer.loopCount = kLoopInfinite;
    ASSERT_EQ(voice->SubmitSourceBuffer(&buffer), kOk);
    ASSERT_EQ(voice->Start(), kOk);
    // The driver takes the sound at the pace it plays it and writes it to the file: the engine
    // mixes at that pace, never more than a few passes ahead of what the file holds: the one just
    // mixed, three queued on the device, one the driver holds, up to three in the file's buffer
    // that it has not written yet, and one for the part of a pass the file's size leaves out.
    constexpr std::uint64_t kMostAhead = 1 + 3 + 1 + 3;
    const std::uint64_t passBytes = std::uint64_t{kPassFrames} * 2 * sizeof(float);
    std::atomic<std::uint64_t> mostAhead{0};
    PassCounter passes([&](std::uint64_t rendered) {
        struct stat info {};
        const std::uint64_t written = ::stat(path.c_str(), &info) == 0 ? static_cast<std::uint64_t>(info.st_size) / passBytes : 0;
        const std::uint64_t ahead = rendered > written ? rendered - written : 0;
        if (ahead > mostAhead.load()) mostAhead = ahead;
    });
    ASSERT_EQ(engine->RegisterForCallbacks(&passes), kOk);
    ASSERT_EQ(engine->StartEngine(), kOk);
    // Half a second of sound, however long a loaded machine takes (it may also leave gaps where
    // the device ran dry).
    passes.WaitFor(60);
    PerformanceData data;
    engine->GetPerformanceData(&data);
    EXPECT_GE(data.passesRendered, 60u);
    engine->StopEngine();
    EXPECT_LE(mostAhead.load(), kMostAhead) << "the passes were mixed ahead of the device";
    voice->DestroyVoice();
    master->DestroyVoice();
    engine->Release();
    ::unsetenv("SDL_AUDIODRIVER");

    const std::vector<float> written = ReadFloats(path);
    std::remove(path.c_str());
    // The left channel: a stretch of 50 ms with no silence in it (the tone is never exactly 0
    // after its first sample), its level and its rate of sign changes.
    constexpr std::size_t kFrames = 2400;
    std::size_t start = 0;
    std::size_t run = 0;
    for (std::size_t i = 0; i < written.size() && run < kFrames; i += 2) {
        run = written[i] == 0.0f ? 0 : run + 1;
        if (run == 1) start = i;
    }
    ASSERT_EQ(run, kFrames) << "no 50 ms of tone among " << written.size() / 2 << " frames";
    float peak = 0.0f;
    int crossings = 0;
    for (std::size_t i = start + 2; i < start + 2 * kFrames; i += 2) {
        peak = std::max(peak, std::fabs(written[i]));
        if ((written[i] >= 0.0f) != (written[i - 2] >= 0.0f)) ++crossings;
    }
    EXPECT_NEAR(peak, 0.5f, 0.01f);
    EXPECT_NEAR(crossings, 100, 3);  // 1000 Hz for 50 ms
}

TEST(AudioSdl, NoDeviceMakesCreationFailCleanly) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Engine* engine = nullptr;
    EXPECT_EQ(CreateEngine(&engine), kErrorNotFound);
    EXPECT_EQ(engine, nullptr);
    ::unsetenv("SDL_AUDIODRIVER");
}

TEST(AudioSdl, TheDriversTriedSkipTheNonDevicesAndTheCardDriversWithoutACard) {
    const std::vector<std::string> built = {"pipewire", "pulseaudio", "alsa", "sndio", "dsp", "jack", "disk", "dummy"};
    struct Case {
        bool card;
        std::vector<std::string> tried;
    } cases[] = {
        {true, {"pipewire", "pulseaudio", "alsa", "sndio", "dsp", "jack"}},
        {false, {"pipewire", "pulseaudio", "jack"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        EXPECT_EQ(AudioDriversToTry(built, c.card), c.tried);
    }
    EXPECT_TRUE(AudioDriversToTry({"disk", "dummy"}, true).empty());
}

// Whatever this machine has: no library's errors on the way, and an engine that mixes for a
// device, a silent one when no other opens (and then a note that says so).
TEST(AudioSdl, WithoutANamedDriverTheEngineOpensQuietly) {
    ::unsetenv("SDL_AUDIODRIVER");
    Engine* engine = nullptr;
    testing::internal::CaptureStderr();
    const Result created = CreateEngine(&engine);
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(created, kOk);
    EXPECT_EQ(err, "");
    DeviceDetails details;
    ASSERT_EQ(engine->GetDeviceDetails(0, &details), kOk);
    EXPECT_EQ(details.deviceId, "sdl:0");
    MasteringVoice* master = nullptr;
    ASSERT_EQ(engine->CreateMasteringVoice(&master, 2), kOk);
    PassCounter passes;
    ASSERT_EQ(engine->RegisterForCallbacks(&passes), kOk);
    ASSERT_EQ(engine->StartEngine(), kOk);
    passes.WaitFor(30);
    PerformanceData data;
    engine->GetPerformanceData(&data);
    EXPECT_GE(data.passesRendered, 30u);
    engine->StopEngine();
    master->DestroyVoice();
    engine->Release();
    const std::string note = SilentOutputNote();
    EXPECT_TRUE(note.empty() || note.find("no sound device") == 0) << note;
}

}  // namespace
