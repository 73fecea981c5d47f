// The stream engine: plays one stream on one streaming voice. Its owner (a stream player or a
// channel of the voice player) fills a command block and posts it; the engine's thread takes the
// block over, carries it out at the library's time, runs the volume, pitch, fade and pause ramps
// and follows the state changes of the voice.
#pragma once

#include <cstdint>

#include "platform/kernel.h"
#include "sound/library/curved_ramp.h"
#include "sound/library/device_core.h"
#include "sound/library/lock_order.h"
#include "sound/library/reader_holder.h"
#include "sound/library/sound_3d.h"
#include "sound/library/sound_params.h"
#include "sound/library/xa2_stream.h"

namespace vhsl {

// A linear ramp of a value; the times are the library's milliseconds.
struct SLinearRamp {
    std::uint32_t duration = 0;  // 0: idle
    std::uint64_t startTime = 0;
    float startValue = 1.0f;
    float endValue = 1.0f;
    float value = 1.0f;
    bool waiting = false;  // frozen, with no start time

    void SetNow(float v);
    // From the current value to `to` over the duration; a waiting ramp gets its start later.
    void Begin(float to, std::uint32_t durationMs, std::uint64_t t, bool wait);
    // True when the value changed.
    bool Evaluate(std::uint64_t t);
    void Finish();
    // Keeps the value at t and the time that remains, until Restart.
    void Freeze(std::uint64_t t);
    void Restart(std::uint64_t t);
    [[nodiscard]] bool Running() const { return duration != 0; }
};

// Command flags.
inline constexpr std::uint32_t kEngineStart = 1;
inline constexpr std::uint32_t kEngineStop = 2;
inline constexpr std::uint32_t kEnginePause = 4;
inline constexpr std::uint32_t kEngineResume = 8;
inline constexpr std::uint32_t kEngineMasterVolume = 16;
inline constexpr std::uint32_t kEngineVolume = 32;
inline constexpr std::uint32_t kEnginePitch = 64;
inline constexpr std::uint32_t kEnginePan = 128;
inline constexpr std::uint32_t kEngineLoopCount = 256;
inline constexpr std::uint32_t kEngineGroupVolumes = 512;
inline constexpr std::uint32_t kEngineSendLevel = 1024;
inline constexpr std::uint32_t kEngineFilters = 8192;
inline constexpr std::uint32_t kEngineRemap = 16384;
inline constexpr std::uint32_t kEngineQuit = 0x40000000;

// State flags.
inline constexpr std::uint32_t kEnginePlaying = 1u << 0;
inline constexpr std::uint32_t kEngineLooping = 1u << 2;
inline constexpr std::uint32_t kEnginePaused = 1u << 3;
inline constexpr std::uint32_t kEngineFadingIn = 1u << 8;
inline constexpr std::uint32_t kEngineFadingOut = 1u << 9;
inline constexpr std::uint32_t kEngineVolumeRamp = 1u << 10;
inline constexpr std::uint32_t kEnginePitchRamp = 1u << 11;
inline constexpr std::uint32_t kEnginePausing = 1u << 12;
inline constexpr std::uint32_t kEngineResuming = 1u << 13;
inline constexpr std::uint32_t kEngineError = 1u << 15;

// Start flags.
inline constexpr std::uint32_t kStartPaused = 1u << 0;
inline constexpr std::uint32_t kStartVoiceBits = 0x6;
inline constexpr std::uint32_t kStartVolume = 1u << 3;
inline constexpr std::uint32_t kStartPitch = 1u << 4;
inline constexpr std::uint32_t kStartSendLevel = 1u << 5;
inline constexpr std::uint32_t kStartCutoff = 1u << 6;
inline constexpr std::uint32_t kStartUnitShift = 14;  // 0 frames, 1 ms, 2 fraction (float bits)

inline constexpr std::uint32_t kChannelGroups = 6;

struct SGroupVolume {
    std::uint32_t group = 0;
    float volume = 1.0f;
};

struct SStreamStartRecord {
    std::uint32_t flags = 0;
    std::uint32_t category = 0;  // 0: the engine's default
    std::uint32_t position = 0;
    std::uint32_t fadeIn = 0;
    std::uint32_t curve = kCurveLinear;
    float volume = 1.0f;
    float pitch = 0.0f;
    float sendLevel = 0.0f;
    std::uint32_t cutoff = 0;
    std::int32_t loopCount = 0;
    std::uint32_t pairCount = 0;
    const SGroupVolume* pairs = nullptr;
};

struct SStreamStopRecord {
    std::uint32_t rule = 0;  // 0 restarts, 1 ignores a shorter fade, 2 a longer one, 3 any
    std::uint32_t fade = 0;
    std::uint32_t curve = kCurveLinear;
};

struct SStreamCommandBlock {
    std::uint32_t flags = 0;
    CVhslStrFile* file = nullptr;  // a start's counted reference travels with the block
    std::uint64_t offset = 0;
    SStreamStartRecord start;
    SGroupVolume pairStorage[kChannelGroups];
    SStreamStopRecord stop;
    std::uint32_t pauseFade = 0;
    std::uint32_t resumeFade = 0;
    float masterVolume = 1.0f;
    std::uint32_t masterFade = 0;
    float volume = 1.0f;
    std::uint32_t volumeFade = 0;
    std::uint32_t groupMask = 0;
    float groupVolumes[kChannelGroups] = {};
    std::uint32_t groupFades[kChannelGroups] = {};
    float pitch = 0.0f;
    std::uint32_t pitchFade = 0;
    float pan = 0.0f;
    std::int32_t loopCount = 0;
    float sendLevel = 0.0f;
    std::uint32_t filterMask = 0;
    SFilterParameters filters[2];
    float remap[kOutputRows][kOutputRows] = {};
};

struct SStreamEngineInfo {
    std::uint32_t state = 0;  // the state flags, or the start in flight
    float masterVolume = 0.0f;
    float volume = 0.0f;
    float pitch = 0.0f;
    std::uint32_t looping = 0;
    float bufferFill = 0.0f;
    float seconds = 0.0f;
    SStreamInfo format;
    std::uint32_t position = 0;
    std::uint32_t samplesPlayed = 0;
    std::uint32_t startPosition = 0;
};

class CStreamEngine {
public:
    CStreamEngine() = default;
    ~CStreamEngine();
    CStreamEngine(const CStreamEngine&) = delete;
    CStreamEngine& operator=(const CStreamEngine&) = delete;

    [[nodiscard]] int StartUp(CVhslDeviceCore* core, std::uint8_t* buffer, std::uint32_t size,
                              std::uint8_t defaultCategory);
    void ShutDown();
    // 0 posted (or nothing to post), 1 when the slot is still taken and the post does not wait.
    int Post(const SStreamCommandBlock& block, bool wait, const SEmitter3D* emitter);
    void GetInfo(SStreamEngineInfo* info);
    // A 3-D engine's new emitter: its gain, pitch and pan follow (after the slot is free).
    void RefreshEmitter(const SEmitter3D& emitter);

    [[nodiscard]] std::uint32_t StateFlags();
    [[nodiscard]] std::uint32_t StartInFlight();
    // The state flags with the start in flight.
    [[nodiscard]] std::uint32_t State();
    // What tests look at.
    [[nodiscard]] float PauseGain();
    [[nodiscard]] float FadeValue();
    [[nodiscard]] float FadeDuration();
    [[nodiscard]] float TotalGain();
    // Whether the thread has run its ramps at the library's current time, or has none running.
    [[nodiscard]] bool RampsCaughtUp();
    [[nodiscard]] CVhslXA2Stream& Voice() { return m_voice; }

private:
    static std::uint32_t ThreadMain(void* self);
    static void OnVoiceState(std::uint32_t event, std::uint32_t state, void* self);
    void Loop();
    [[nodiscard]] std::uint64_t Now() const;
    void Carry(SStreamCommandBlock& block, std::uint64_t t);
    void RunStart(SStreamCommandBlock& block, std::uint64_t t);
    void RunStop(const SStreamStopRecord& stop, std::uint64_t t);
    void StopNow();
    void Pause(std::uint32_t fade, std::uint64_t t);
    void CompletePause(std::uint64_t t);
    void Resume(std::uint32_t fade, std::uint64_t t);
    void RestartRamps(std::uint64_t t);
    void SetRamped(SLinearRamp& ramp, float value, std::uint32_t fade, std::uint64_t t, std::uint32_t bit);
    void ApplyGain();
    void ApplyPitch();
    void ApplyPan(float pan);
    bool RampPass(std::uint64_t t);
    void HandleVoiceEvent();
    [[nodiscard]] float Gain() const;

    CVhslDeviceCore* m_core = nullptr;
    CVhslReaderHolder m_holder;
    CVhslXA2Stream m_voice;
    COrderedLock m_lock{LockRank::Engine};
    platform::Event m_command{platform::ResetMode::Auto};
    platform::Event m_commandDone{platform::ResetMode::Auto};
    platform::Thread m_thread;
    SStreamCommandBlock m_slot;
    SEmitter3D m_emitter;
    SLinearRamp m_master, m_pause, m_volumeRamp, m_pitchRamp;
    SLinearRamp m_groups[kChannelGroups];
    SCurvedRamp m_fade;
    float m_sendLevel = 0.0f;
    SFilterParameters m_filters[2];
    std::uint32_t m_filterMask = 0;
    bool m_3d = false;
    platform::Semaphore m_events{0, 16};
    std::uint32_t m_ringWrite = 0;
    std::uint32_t m_ringRead = 0;
    std::uint32_t m_ring[16][2] = {};
    std::uint32_t m_flags = 0;
    std::uint32_t m_startInFlight = 0;
    std::uint8_t m_defaultCategory = 0;
    float m_pan = 0.0f;
    std::uint64_t m_rampTime = 0;
    bool m_rampsRunning = false;
};

}  // namespace vhsl
