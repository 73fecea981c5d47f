// The effect interface that the mixer runs inside a voice's effect chain, and the two effects the
// platform itself offers: a volume meter and a reverb.
//
// An effect is reference counted (it starts at 1 and deletes itself at 0). The mixer negotiates
// its formats, locks it for processing with the voice's float format and calls Process once a
// pass on the mixer thread, in place. Clients exchange parameters through the parameter
// interface from their own threads. Registration records and format suggestions come from the
// task allocator (audio_format.h) and are freed by the caller.
#pragma once

#include <cstdint>

#include "platform/audio_format.h"

namespace platform::audio {

inline constexpr Guid kUnknownInterfaceId{0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr Guid kEffectInterfaceId{0x7A1E5B44, 0x31C1, 0x4C3A, {0x9A, 0x51, 0x2E, 0x61, 0x07, 0x3B, 0xD0, 0x11}};
inline constexpr Guid kEffectParametersInterfaceId{0x7A1E5B45, 0x31C1, 0x4C3A, {0x9A, 0x51, 0x2E, 0x61, 0x07, 0x3B, 0xD0, 0x11}};

// Registration flags.
inline constexpr std::uint32_t kEffectChannelsMustMatch = 0x01;
inline constexpr std::uint32_t kEffectFrameRateMustMatch = 0x02;
inline constexpr std::uint32_t kEffectBitsPerSampleMustMatch = 0x04;
inline constexpr std::uint32_t kEffectBufferCountMustMatch = 0x08;
inline constexpr std::uint32_t kEffectInPlaceSupported = 0x10;
inline constexpr std::uint32_t kEffectInPlaceRequired = 0x20;

inline constexpr std::size_t kEffectNameLength = 256;

struct EffectRegistration {
    Guid classId;
    char16_t name[kEffectNameLength] = {};
    char16_t information[kEffectNameLength] = {};
    std::uint32_t majorVersion = 0;
    std::uint32_t minorVersion = 0;
    std::uint32_t flags = 0;
    std::uint32_t minInputBufferCount = 0;
    std::uint32_t maxInputBufferCount = 0;
    std::uint32_t minOutputBufferCount = 0;
    std::uint32_t maxOutputBufferCount = 0;
};

struct LockParameters {
    const WaveFormat* format = nullptr;
    std::uint32_t maxFrameCount = 0;
};

enum class BufferFlags : std::uint32_t {
    Silent = 0,  // the data is to be read as silence
    Valid = 1,
};

struct ProcessBuffer {
    void* data = nullptr;  // interleaved 32-bit floats
    BufferFlags flags = BufferFlags::Silent;
    std::uint32_t validFrameCount = 0;
};

class EffectParameters {
public:
    virtual Result QueryInterface(const Guid& interfaceId, void** object) = 0;
    virtual std::uint32_t AddRef() = 0;
    virtual std::uint32_t Release() = 0;
    virtual void SetParameters(const void* parameters, std::uint32_t size) = 0;
    virtual void GetParameters(void* parameters, std::uint32_t size) = 0;

protected:
    ~EffectParameters() = default;
};

class Effect {
public:
    virtual Result QueryInterface(const Guid& interfaceId, void** object) = 0;
    virtual std::uint32_t AddRef() = 0;
    virtual std::uint32_t Release() = 0;
    virtual Result GetRegistrationProperties(EffectRegistration** properties) = 0;
    virtual Result IsInputFormatSupported(const WaveFormat* outputFormat, const WaveFormat* requestedInputFormat,
                                          WaveFormat** supportedInputFormat) = 0;
    virtual Result IsOutputFormatSupported(const WaveFormat* inputFormat, const WaveFormat* requestedOutputFormat,
                                           WaveFormat** supportedOutputFormat) = 0;
    virtual Result Initialize(const void* data, std::uint32_t size) = 0;
    virtual void Reset() = 0;
    virtual Result LockForProcess(std::uint32_t inputCount, const LockParameters* inputs, std::uint32_t outputCount,
                                  const LockParameters* outputs) = 0;
    virtual void UnlockForProcess() = 0;
    virtual void Process(std::uint32_t inputCount, const ProcessBuffer* inputs, std::uint32_t outputCount,
                         ProcessBuffer* outputs, bool enabled) = 0;
    virtual std::uint32_t CalcInputFrames(std::uint32_t outputFrames) = 0;
    virtual std::uint32_t CalcOutputFrames(std::uint32_t inputFrames) = 0;

protected:
    ~Effect() = default;
};

// --- the volume meter ------------------------------------------------------------------------

// What GetParameters fills: the caller's arrays of channelCount floats each. Peaks are the
// largest magnitude and RMS the root mean square of the last pass, per channel.
struct VolumeMeterLevels {
    float* peakLevels = nullptr;
    float* rmsLevels = nullptr;
    std::uint32_t channelCount = 0;
};
[[nodiscard]] Result CreateVolumeMeter(Effect** effect);

// --- the reverb --------------------------------------------------------------------------------

// The listener-room description in the customary units: millibels, seconds, percent, hertz.
struct I3dl2ReverbDescription {
    float wetDryMix = 100.0f;  // percent of reverberated signal
    std::int32_t room = -1000;
    std::int32_t roomHf = -100;
    float roomRolloffFactor = 0.0f;
    float decayTime = 1.49f;
    float decayHfRatio = 0.83f;
    std::int32_t reflections = -2602;
    float reflectionsDelay = 0.007f;
    std::int32_t reverb = 200;
    float reverbDelay = 0.011f;
    float diffusion = 100.0f;
    float density = 100.0f;
    float hfReference = 5000.0f;
};

// The reverb's own parameter block (52 bytes): linear gains, seconds and fractions.
struct ReverbParameters {
    float wetDryMix = 100.0f;      // percent, 0-100
    float roomGain = 1.0f;         // the whole reverberated signal
    float roomHfGain = 1.0f;       // its gain at hfReference
    float reflectionsGain = 1.0f;  // the early reflections
    float reflectionsDelay = 0.0f; // seconds, 0-0.3
    float reverbGain = 1.0f;       // the late reverberation
    float reverbDelay = 0.0f;      // seconds after the reflections, 0-0.1
    float decayTime = 1.0f;        // seconds for the late part to fall 60 dB, 0.1-20
    float decayHfRatio = 1.0f;     // the decay time at hfReference against decayTime, 0.1-2
    float hfReference = 5000.0f;   // hertz, 20-20000
    float diffusion = 1.0f;        // 0-1
    float density = 1.0f;          // 0-1
    float roomRolloff = 0.0f;      // kept for the caller; distance is applied outside
};
static_assert(sizeof(ReverbParameters) == 52);

// Turns a description into the reverb's block, clamping every value into its range.
void ConvertI3dl2ToReverbParameters(const I3dl2ReverbDescription& description, ReverbParameters& parameters);
// A reverb for one or two channels in place (more channels pass the first two's mix through).
[[nodiscard]] Result CreateReverb(Effect** effect);

}  // namespace platform::audio
