// Sound-effect instances and their voices: one playing cue, and per chosen wave entry a voice
// that is assigned its wave, prepared on a source voice, submitted and started, and then moved
// through delay, fade-in, play, pause, release and end once per pass.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/audio.h"
#include "sound/library/sound_3d.h"
#include "sound/library/stream_engine.h"
#include "sound/library/voice_output.h"
#include "sound/library/wave_bank.h"

namespace vhsl::impl::se {

// The core's generator: linear congruential, a draw is bits 16-30 of the new state.
struct CSeRandom {
    std::uint32_t state = 0;
    [[nodiscard]] std::uint32_t Draw();
    [[nodiscard]] std::uint32_t Integer(std::uint32_t a, std::uint32_t b);
    [[nodiscard]] float Float(float a, float b);
    [[nodiscard]] float Unit();
    // base + an integer draw in [0, n] when n is not 0.
    [[nodiscard]] std::uint32_t Spread(std::uint32_t base, std::uint32_t n);
};

// Request flags.
inline constexpr std::uint32_t kRequestDistances = 1u << 0;
inline constexpr std::uint32_t kRequestNo3DPanning = 1u << 1;
inline constexpr std::uint32_t kRequestSendLevel = 1u << 2;

struct SSePlayRequest {
    std::uint32_t owner = 0;
    std::uint8_t category = 0;
    std::uint8_t slot = 0;
    std::uint8_t cue = 0;
    std::uint8_t note = 60;
    std::uint32_t flags = 0;
    float volume = 1.0f;
    float pitch = 0.0f;
    float pan = 0.0f;  // 2-D requests
    SVector4 position;  // 3-D requests
    SVector4 velocity;
    float minDistance = 0.0f;
    float maxDistance = 0.0f;
    float sendLevel = 1.0f;
    std::uint32_t cutoff = 0;
    std::uint32_t startOffset = 0;  // ms
    std::uint8_t outputKind = 0;    // 0: the bank slot's
};

// Pending flags of an instance.
inline constexpr std::uint16_t kPendingStart = 1u << 0;
inline constexpr std::uint16_t kPendingStop = 1u << 1;
inline constexpr std::uint16_t kPendingPause = 1u << 2;
inline constexpr std::uint16_t kPendingResume = 1u << 3;
inline constexpr std::uint16_t kPendingVolume = 1u << 4;
inline constexpr std::uint16_t kPendingPitch = 1u << 5;
inline constexpr std::uint16_t kPendingPan = 1u << 6;
inline constexpr std::uint16_t kPendingCutoff = 1u << 7;
inline constexpr std::uint16_t kPendingSendLevel = 1u << 8;

enum class VoiceState : std::uint8_t { Idle = 0, Assigned = 1, Prepared = 2, Delayed = 3, Playing = 4, Releasing = 5 };

struct SListLinks {
    SListLinks* next = nullptr;
    SListLinks* prev = nullptr;
};

// An intrusive list: push at the tail, pop from the head.
struct SIntrusiveList {
    SListLinks* head = nullptr;
    SListLinks* tail = nullptr;
    std::uint32_t count = 0;
    void Push(SListLinks* item);
    [[nodiscard]] SListLinks* Pop();
    void Remove(SListLinks* item);
};

class CSeVoice : public SListLinks {
public:
    CSeVoice() = default;
    CSeVoice(const CSeVoice&) = delete;
    CSeVoice& operator=(const CSeVoice&) = delete;

    // Sets up the voice's wave; 0, or 1 when its start offset lies past its play duration
    // (the voice stays idle).
    int AssignWave(CSeRandom& random, bool is3D, float bankVolume, float noteShift, const SCueRecord& cue,
                   const std::uint8_t* entry, const std::uint8_t* samples, std::uint32_t startOffsetMs,
                   std::uint32_t durationMs);
    void PrepareVoice(CVhslDeviceCore* core, bool panning3D, float instanceSend, std::uint32_t kind,
                      std::uint32_t operationSet);
    void SubmitAndStart(std::uint64_t now, std::uint32_t fadeIn, float pitchFactor, std::uint32_t operationSet);
    // Delay and fade of one pass; true when the fade value changed.
    bool VoiceStep(std::uint64_t now, std::uint32_t operationSet);
    void Stop();
    void Destroy();

    [[nodiscard]] bool IsLive() const;
    [[nodiscard]] VoiceState State() const { return m_state; }
    [[nodiscard]] bool Paused() const { return m_paused; }
    [[nodiscard]] float FadeValue() const { return m_ramp.value; }
    [[nodiscard]] float FrequencyRatio() const { return m_ratio; }
    [[nodiscard]] const CVhslSeOutput& Output() const { return m_output; }
    [[nodiscard]] std::uint32_t PlayBegin() const { return m_playBegin; }

    CSeVoice* nextInInstance = nullptr;

private:
    friend class CSeInstance;

    class SVoiceContext final : public platform::audio::VoiceCallback {
    public:
        void OnVoiceProcessingPassStart(std::uint32_t) override {}
        void OnVoiceProcessingPassEnd() override {}
        void OnStreamEnd() override { bufferPlaying.store(false); }
        void OnBufferStart(void*) override {}
        void OnBufferEnd(void*) override {}
        void OnLoopEnd(void*) override {}
        void OnVoiceError(void*, platform::audio::Result) override {}
        std::atomic<bool> bufferPlaying{false};
    };

    void StartSource(std::uint32_t operationSet);

    CVhslSeOutput m_output;
    SVoiceContext m_context;
    SWaveEntry m_entry;
    bool m_hasEntry = false;
    const std::uint8_t* m_samples = nullptr;
    float m_startOffset = 0.0f;
    SLinearRamp m_ramp;
    std::uint32_t m_delay = 0;
    std::uint64_t m_startTime = 0;
    std::uint32_t m_durationLimit = 0;
    float m_volume = 1.0f;
    float m_ratio = 1.0f;
    float m_pan = 0.0f;
    float m_depthPan = 0.0f;
    float m_centre = 0.0f;
    float m_sendLevel = 0.0f;
    std::uint32_t m_cutoff = 0;
    bool m_ignorePan = false;
    bool m_paused = false;
    VoiceState m_state = VoiceState::Idle;
    std::uint32_t m_playBegin = 0;
};

// Selected wave entries of a cue: bit i for entry i.
struct SEntryMask {
    std::uint64_t words[4] = {};
    void Set(std::uint32_t i) { words[i >> 6] |= std::uint64_t{1} << (i & 63); }
    [[nodiscard]] bool Test(std::uint32_t i) const { return (words[i >> 6] >> (i & 63)) & 1u; }
};

class CSeInstance : public SListLinks {
public:
    // Fills the instance and assigns one voice of its chain per selected entry; negative on
    // failure.
    int StartInstance(CSeRandom& random, const SEntryMask& mask, float categoryVolume,
                      const SSePlayRequest& request, bool is3D, std::uint8_t outputKind, const std::uint8_t* block,
                      const std::uint8_t* waveData, const SCueRecord& cue, std::uint16_t priority);
    void UpdateInstance(CVhslDeviceCore* core, std::uint64_t now, const SListener3D& listener,
                        std::uint32_t operationSet);
    void StopInstanceVoices();
    [[nodiscard]] bool HasLiveVoice() const;
    [[nodiscard]] bool SameKey(const SSePlayRequest& request) const {
        return category == request.category && slot == request.slot && cue == request.cue && note == request.note;
    }

    SEmitter3D emitter;
    CSeVoice* voices = nullptr;
    std::uint32_t fadeIn = 0;
    std::uint32_t release = 0;
    std::uint8_t category = 0;
    std::uint8_t slot = 0;
    std::uint8_t cue = 0;
    std::uint8_t note = 60;
    std::uint32_t owner = 0;
    float categoryProduct = 1.0f;
    float pitchFactor = 1.0f;
    float volume = 1.0f;
    float pitch = 0.0f;
    float pan = 0.0f;
    std::uint32_t cutoff = 0;
    float sendLevel = 1.0f;
    std::uint16_t priority = 0;
    std::uint16_t pending = 0;
    std::uint8_t group = 0;
    bool is3D = false;
    std::uint8_t outputKind = 1;
    bool panning3D = false;
};

}  // namespace vhsl::impl::se
