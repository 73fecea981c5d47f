// The sdl audio back end: the system's audio device, fed by a mixer thread that keeps a few
// passes queued ahead of what the device plays and counts the passes it was late for.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/kernel.h"

namespace platform::audio {

namespace {

// How many passes the thread keeps queued on the device.
constexpr std::uint32_t kPassesAhead = 3;

std::string g_silentOutputNote;

// Whether the kernel offers a sound card's playback device (/dev/snd/pcmC<card>D<device>p).
bool HasPlaybackCard() {
    std::error_code error;
    for (std::filesystem::directory_iterator it("/dev/snd", error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.rfind("pcmC", 0) == 0 && name.back() == 'p') return true;
    }
    return false;
}

}  // namespace

std::vector<std::string> AudioDriversToTry(const std::vector<std::string>& built, bool playbackCard) {
    std::vector<std::string> order;
    for (const std::string& name : built) {
        // The file writer and the silent driver are no devices; the drivers on the kernel's cards
        // only print their library's errors when there is none.
        if (name == "disk" || name == "dummy") continue;
        if (!playbackCard && (name == "alsa" || name == "sndio" || name == "dsp")) continue;
        order.push_back(name);
    }
    return order;
}

std::string SilentOutputNote() { return g_silentOutputNote; }

namespace {

class SdlDriver final : public detail::Driver {
public:
    ~SdlDriver() override {
        Stop();
        CloseDevice();
        if (subsystemUp_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    // Opens the default device of the driver SDL_AUDIODRIVER names (false when it does not
    // open), or else of the first driver with one; with none, SDL's silent driver, which takes
    // the passes at the device's pace.
    [[nodiscard]] bool Begin() {
        g_silentOutputNote.clear();
        const char* named = std::getenv("SDL_AUDIODRIVER");
        // A named driver, or the one another engine already runs on, is taken as it is.
        if ((named != nullptr && *named != '\0') || SDL_WasInit(SDL_INIT_AUDIO) != 0) return BeginOn(nullptr);
        std::vector<std::string> built;
        for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) built.emplace_back(SDL_GetAudioDriver(i));
        std::string tried;
        for (const std::string& name : AudioDriversToTry(built, HasPlaybackCard())) {
            if (BeginOn(name.c_str())) return true;
            // Named in the note when it started and its device did not open.
            if (!subsystemFailed_) tried += (tried.empty() ? "" : ", ") + name;
        }
        if (!BeginOn("dummy")) return false;
        g_silentOutputNote = tried.empty() ? "no sound device: the sound is mixed but not played"
                                           : "no sound device opens (" + tried + "): the sound is mixed but not played";
        return true;
    }

    const char* Name() const override { return "sdl"; }
    std::uint32_t DeviceChannels() const override { return deviceChannels_; }

    Result OpenOutput(detail::Mixer& mixer, std::uint32_t channels) override {
        mixer_ = &mixer;
        if (channels != deviceChannels_) {
            // The device takes what the mastering voice makes; SDL converts where it must.
            CloseDevice();
            if (!OpenDevice(channels, false)) return kErrorNotFound;
        }
        return kOk;
    }

    void CloseOutput() override {
        Stop();
        if (device_ != 0) SDL_ClearQueuedAudio(device_);
    }

    void Start() override {
        if (thread_.IsCreated() || mixer_ == nullptr || device_ == 0) return;
        quit_.Reset();
        if (!thread_.Create(&SdlDriver::ThreadMain, this, 0, "AudioMixer") || !thread_.Start()) {
            thread_ = Thread();
            return;
        }
        SDL_PauseAudioDevice(device_, 0);
    }

    void Stop() override {
        if (!thread_.IsCreated()) return;
        quit_.Set();
        (void)thread_.Join(kInfinite);
        thread_ = Thread();
        if (device_ != 0) SDL_PauseAudioDevice(device_, 1);
    }

    bool OnMixerThread() const override { return thread_.IsCreated() && thread_.IsCurrent(); }

private:
    // The audio subsystem on the driver (null: SDL's own choice) and its default device; on a
    // failure the subsystem is down again.
    bool BeginOn(const char* driver) {
        if (driver != nullptr) SDL_SetHint(SDL_HINT_AUDIODRIVER, driver);
        subsystemFailed_ = SDL_InitSubSystem(SDL_INIT_AUDIO) != 0;
        if (subsystemFailed_) return false;
        subsystemUp_ = true;
        if (OpenDevice(8, true)) return true;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemUp_ = false;
        return false;
    }

    bool OpenDevice(std::uint32_t channels, bool anyLayout) {
        SDL_AudioSpec want{};
        want.freq = static_cast<int>(kMixRate);
        want.format = AUDIO_F32SYS;
        want.channels = static_cast<Uint8>(channels);
        want.samples = static_cast<Uint16>(kPassFrames);
        SDL_AudioSpec have{};
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, anyLayout ? SDL_AUDIO_ALLOW_CHANNELS_CHANGE : 0);
        if (device_ == 0) return false;
        if (anyLayout && have.channels != 2 && have.channels != 6 && have.channels != 8) {
            // A layout the mixer does not make: take stereo and let SDL convert.
            SDL_CloseAudioDevice(device_);
            return OpenDevice(2, false);
        }
        deviceChannels_ = have.channels;
        return true;
    }

    void CloseDevice() {
        if (device_ == 0) return;
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }

    static std::uint32_t ThreadMain(void* self) {
        static_cast<SdlDriver*>(self)->Loop();
        return 0;
    }

    void Loop() {
        const std::uint32_t channels = mixer_->OutputChannels();
        const std::uint32_t passBytes = kPassFrames * channels * static_cast<std::uint32_t>(sizeof(float));
        std::vector<float> pass(std::size_t{kPassFrames} * channels);
        bool queuedBefore = false;
        for (;;) {
            const Uint32 queued = SDL_GetQueuedAudioSize(device_);
            if (queued < kPassesAhead * passBytes) {
                // The device ran dry before this pass was ready.
                if (queued == 0 && queuedBefore) mixer_->NoteGlitch();
                // Silence unless the pass fills it: once the mastering voice goes, a pass writes
                // nothing until the output is closed.
                std::fill(pass.begin(), pass.end(), 0.0f);
                mixer_->RenderPass(pass.data());
                if (SDL_QueueAudio(device_, pass.data(), passBytes) != 0) {
                    mixer_->ReportCriticalError(kErrorDeviceInvalidated);
                    (void)quit_.Wait(kInfinite);
                    return;
                }
                queuedBefore = true;
                continue;
            }
            if (quit_.Wait(2) == WaitResult::Signalled) return;
        }
    }

    bool subsystemUp_ = false;
    bool subsystemFailed_ = false;  // the last driver tried did not start
    SDL_AudioDeviceID device_ = 0;
    std::uint32_t deviceChannels_ = 2;
    detail::Mixer* mixer_ = nullptr;
    Thread thread_;
    Event quit_{ResetMode::Manual};
};

}  // namespace

Result CreateSdlEngine(Engine** engine) {
    if (engine == nullptr) return kErrorPointer;
    *engine = nullptr;
    auto driver = std::make_unique<SdlDriver>();
    if (!driver->Begin()) return kErrorNotFound;
    *engine = new detail::Mixer(std::move(driver));
    return kOk;
}

}  // namespace platform::audio
