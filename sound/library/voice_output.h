// The output of a voice: its source voice, the biquad filters in its effect chain, its sends
// (send 0 the eight-row main destination, send 1 a two-channel effect destination, send 2 a
// one-channel destination) and the gains that place its channels on the speakers. Sound
// effects have one filter, streams two.
#pragma once

#include <cstdint>

#include "platform/audio.h"
#include "sound/library/biquad.h"
#include "sound/library/device_core.h"

namespace vhsl {

inline constexpr float kRootHalf = 0.70710677f;
inline constexpr std::uint32_t kOutputRows = 8;
inline constexpr std::uint32_t kMaxStreamChannels = 12;
// The voice flag that asks for the mixer's own filter; the biquad effect stands in for it.
inline constexpr std::uint32_t kVoiceUseFilter = 0x0008;

// The eight main rows of a mono sound and its effect-send gains.
struct SMonoPlacement {
    float rows[kOutputRows] = {};
    float left = 0.0f;
    float right = 0.0f;
};

// The placement of a speaker code; false for a code that changes nothing. Code 0 pans to the
// centre with the two-speaker law.
[[nodiscard]] bool SpeakerPlacement(std::uint32_t code, float lowFrequency, SMonoPlacement& out);
// Rows 0 and 1 only.
void TwoSpeakerPan(float pan, SMonoPlacement& out);
// The pan with depth (rows 4 and 5 behind) and, with a centre, the centre row between.
void DepthPan(float pan, float depth, bool centre, float lowFrequency, SMonoPlacement& out);
// Where each channel of a stream goes: map[row][channel] for the channels of one group.
// False when there is no map (a count without a layout).
[[nodiscard]] bool DefaultChannelMap(std::uint32_t channels, std::uint32_t groups, std::uint32_t mask,
                                     bool standardLayout, float (&map)[kOutputRows][kOutputRows]);
// The low-pass of a cut-off in hertz (24000 and 0: pass-through); false when the design refuses.
[[nodiscard]] bool CutoffCoefficients(std::uint32_t hertz, impl::CBiquadCoefficients& out);

class CVhslFXBiquadFilter;

class CVhslSeOutput {
public:
    CVhslSeOutput() = default;
    ~CVhslSeOutput();
    CVhslSeOutput(const CVhslSeOutput&) = delete;
    CVhslSeOutput& operator=(const CVhslSeOutput&) = delete;

    [[nodiscard]] Result SetupSeOutput(CVhslDeviceCore* core, const platform::audio::WaveFormat* format,
                                       std::uint32_t speaker, float lowFrequency, std::uint32_t kind, float maxRatio,
                                       platform::audio::VoiceCallback* callback, std::uint32_t operationSet);
    Result SetSeCutoff(std::uint32_t hertz, std::uint32_t operationSet);
    Result SetSePan(float pan, float depth, float centre, std::uint32_t operationSet);
    Result SetSeSendLevel(float level, std::uint32_t operationSet);
    void DestroyOutput();

    [[nodiscard]] platform::audio::SourceVoice* Voice() const { return m_voice; }
    [[nodiscard]] std::uint32_t Cutoff() const { return m_cutoff; }
    [[nodiscard]] const SVhslSends& Sends() const { return m_sends; }

private:
    Result Place(const SMonoPlacement& placement, std::uint32_t operationSet);
    Result WriteSendMatrix(std::uint32_t operationSet);

    CVhslFXBiquadFilter* m_filter = nullptr;
    impl::CBiquadCoefficients m_coefficients;
    platform::audio::SourceVoice* m_voice = nullptr;
    std::uint32_t m_speaker = 0;
    float m_pan = 0.0f;
    float m_lowFrequency = 1.0f;
    float m_sendLevel = 0.0f;
    std::uint32_t m_cutoff = 24000;
    float m_left = 0.0f;
    float m_right = 0.0f;
    SVhslSends m_sends;
};

struct SStreamVoiceSetup {
    const platform::audio::WaveFormat* format = nullptr;
    std::uint32_t channelMask = 0;  // a mono stream's speaker code
    bool standardLayout = false;
    std::uint32_t channelGroups = 1;
    float lowFrequency = 1.0f;
    std::uint32_t filters = 0;  // 0-2
    std::uint32_t voiceFlags = 0;
    float maxRatio = 2.0f;
    platform::audio::VoiceCallback* callback = nullptr;
    std::uint32_t kind = 0;
    bool levelMeter = false;
};

class CVhslStreamOutput {
public:
    CVhslStreamOutput() = default;
    ~CVhslStreamOutput();
    CVhslStreamOutput(const CVhslStreamOutput&) = delete;
    CVhslStreamOutput& operator=(const CVhslStreamOutput&) = delete;

    [[nodiscard]] Result CreateStreamVoice(CVhslDeviceCore* core, const SStreamVoiceSetup& setup);
    Result SetStreamPan(float pan);
    Result SetStreamPan3(float pan, float depth, bool centre);
    Result SetStreamGroupVolume(std::uint32_t group, float volume);
    Result SetStreamPitch(float octaves);
    // Null is the identity.
    Result SetStreamRemap(const float (*matrix)[kOutputRows]);
    Result SetStreamSendLevel(float level);
    Result SetStreamFilter(std::uint32_t index, const impl::CBiquadCoefficients& coefficients);
    [[nodiscard]] float GetStreamLevel();
    void DestroyOutput();

    [[nodiscard]] platform::audio::SourceVoice* Voice() const { return m_voice; }
    [[nodiscard]] std::uint32_t Channels() const { return m_channels; }
    [[nodiscard]] std::uint32_t ChannelMask() const { return m_mask; }
    [[nodiscard]] bool StandardLayout() const { return m_standard; }
    [[nodiscard]] const SVhslSends& Sends() const { return m_sends; }
    [[nodiscard]] std::int32_t FilterIndex(std::uint32_t i) const { return m_filterIndex[i]; }
    [[nodiscard]] std::int32_t MeterIndex() const { return m_meterIndex; }

private:
    [[nodiscard]] bool IsMonoWithoutSpeaker() const { return m_voice != nullptr && m_channels == 1 && m_mask == 0; }
    Result PlaceMono(const SMonoPlacement& placement);
    Result WriteMatrices(bool withMonoSend);
    Result WriteSendMatrix();

    CVhslFXBiquadFilter* m_filters[2] = {};
    impl::CBiquadCoefficients m_coefficients[2];
    platform::audio::SourceVoice* m_voice = nullptr;
    std::uint32_t m_channels = 0;
    std::uint32_t m_mask = 0;
    std::uint32_t m_groups = 1;
    bool m_standard = false;
    float m_pitch = 0.0f;
    float m_pan = 0.0f;
    float m_lowFrequency = 1.0f;
    float m_sendLevel = 0.0f;
    std::int32_t m_meterIndex = -1;
    std::int32_t m_filterIndex[2] = {-1, -1};
    float m_map[kOutputRows][kOutputRows] = {};
    float m_remap[kOutputRows][kOutputRows] = {};
    float m_left[kMaxStreamChannels] = {};
    float m_right[kMaxStreamChannels] = {};
    SVhslSends m_sends;
};

}  // namespace vhsl
