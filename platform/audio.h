// The audio stand-in: a mixer of source, submix and mastering voices that renders 10 ms passes
// (480 frames at 48 kHz, 32-bit float).
//
// Source voices decode what is submitted to them (PCM of 8, 16, 24 and 32 bits, float, 4-bit
// ADPCM and xWMA packets), resample it to the mastering rate at their frequency ratio, run their
// effect chains, apply their volumes and mix through an output matrix into each destination.
// Submix voices run in processing stages, lowest first, and send only to a higher stage or to
// the mastering voice, which hands the pass to the device.
//
// Every setter takes an operation set: 0 applies at the next pass; any other value waits until
// CommitChanges of that set (or of kCommitAll), and all changes of one committed set land in the
// same pass. Getters answer with what was last set. Engine and voice callbacks run on the mixer
// thread; a callback must not create or destroy voices.
//
// Two back ends make engines (CreateEngine picks the linked one): "sdl" plays on the audio
// device from a mixer thread that keeps a few passes queued ahead; "headless" mixes only when a
// test runs passes, and keeps the last pass's samples to read. A device that cannot be opened
// makes engine creation fail, and the game then runs silent.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio_effect.h"
#include "platform/audio_format.h"

namespace platform::audio {

inline constexpr std::uint32_t kMixRate = 48000;
inline constexpr std::uint32_t kPassFrames = 480;
inline constexpr std::uint32_t kMaxChannels = 64;
inline constexpr std::uint32_t kMaxOutputChannels = 8;
inline constexpr float kMaxFrequencyRatio = 4.0f;
inline constexpr std::uint32_t kCommitNow = 0;
inline constexpr std::uint32_t kCommitAll = 0;
inline constexpr std::uint32_t kLoopInfinite = 255;
inline constexpr std::uint32_t kMaxLoopCount = 254;
inline constexpr std::uint32_t kEndOfStream = 0x0040;  // buffer flag
inline constexpr std::uint32_t kMaxBufferCount = 64;   // queued buffers per source voice
inline constexpr std::uint32_t kMaxBufferBytes = 0x80000000u;

struct DeviceDetails {
    std::string deviceId;
    std::string displayName;
    WaveFormatExtensible outputFormat;  // float at kMixRate, 2, 6 or 8 channels
};

struct VoiceDetails {
    std::uint32_t creationFlags = 0;
    std::uint32_t inputChannels = 0;
    std::uint32_t inputSampleRate = 0;
};

class Voice;

struct SendDescriptor {
    std::uint32_t flags = 0;
    Voice* outputVoice = nullptr;
};
// Null or no entries: the voice sends to the mastering voice alone.
struct SendList {
    std::uint32_t sendCount = 0;
    const SendDescriptor* sends = nullptr;
};

struct EffectDescriptor {
    Effect* effect = nullptr;
    bool initialState = true;  // enabled
    std::uint32_t outputChannels = 0;
};
struct EffectChain {
    std::uint32_t effectCount = 0;
    const EffectDescriptor* effects = nullptr;
};

// What a source voice plays. Frames are counted in the buffer's own samples; a play length of 0
// plays to the end, a loop length of 0 loops to the end of the play region, a loop count of
// kLoopInfinite loops until ExitLoop. The data stays the caller's until its buffer ends.
struct AudioBuffer {
    std::uint32_t flags = 0;  // kEndOfStream on the last buffer of a stream
    std::uint32_t audioBytes = 0;
    const std::uint8_t* audioData = nullptr;
    std::uint32_t playBegin = 0;
    std::uint32_t playLength = 0;
    std::uint32_t loopBegin = 0;
    std::uint32_t loopLength = 0;
    std::uint32_t loopCount = 0;
    void* context = nullptr;
};
// xWMA packets: for each packet of the buffer, the decoded bytes up to its end.
struct WmaBuffer {
    const std::uint32_t* decodedPacketCumulativeBytes = nullptr;
    std::uint32_t packetCount = 0;
};

struct VoiceState {
    void* currentBufferContext = nullptr;
    std::uint32_t buffersQueued = 0;  // those not yet finished, the playing one included
    std::uint64_t samplesPlayed = 0;  // source frames consumed since the voice was created
};

class EngineCallback {
public:
    virtual void OnProcessingPassStart() = 0;
    virtual void OnProcessingPassEnd() = 0;
    virtual void OnCriticalError(Result error) = 0;

protected:
    ~EngineCallback() = default;
};

class VoiceCallback {
public:
    virtual void OnVoiceProcessingPassStart(std::uint32_t bytesRequired) = 0;
    virtual void OnVoiceProcessingPassEnd() = 0;
    virtual void OnStreamEnd() = 0;
    virtual void OnBufferStart(void* bufferContext) = 0;
    virtual void OnBufferEnd(void* bufferContext) = 0;
    virtual void OnLoopEnd(void* bufferContext) = 0;
    virtual void OnVoiceError(void* bufferContext, Result error) = 0;

protected:
    ~VoiceCallback() = default;
};

class Voice {
public:
    virtual void GetVoiceDetails(VoiceDetails* details) = 0;
    virtual Result SetOutputVoices(const SendList* sends) = 0;
    virtual Result SetEffectChain(const EffectChain* chain) = 0;
    virtual Result EnableEffect(std::uint32_t index, std::uint32_t operationSet = kCommitNow) = 0;
    virtual Result DisableEffect(std::uint32_t index, std::uint32_t operationSet = kCommitNow) = 0;
    virtual void GetEffectState(std::uint32_t index, bool* enabled) = 0;
    virtual Result SetEffectParameters(std::uint32_t index, const void* parameters, std::uint32_t size,
                                       std::uint32_t operationSet = kCommitNow) = 0;
    virtual Result GetEffectParameters(std::uint32_t index, void* parameters, std::uint32_t size) = 0;
    virtual Result SetVolume(float volume, std::uint32_t operationSet = kCommitNow) = 0;
    virtual void GetVolume(float* volume) = 0;
    virtual Result SetChannelVolumes(std::uint32_t channels, const float* volumes,
                                     std::uint32_t operationSet = kCommitNow) = 0;
    virtual void GetChannelVolumes(std::uint32_t channels, float* volumes) = 0;
    // levels[destinationChannel * sourceChannels + sourceChannel].
    virtual Result SetOutputMatrix(Voice* destination, std::uint32_t sourceChannels, std::uint32_t destinationChannels,
                                   const float* levels, std::uint32_t operationSet = kCommitNow) = 0;
    virtual void GetOutputMatrix(Voice* destination, std::uint32_t sourceChannels, std::uint32_t destinationChannels,
                                 float* levels) = 0;
    // Stops at once and frees the voice; a voice that others still send to is kept (and the call
    // does nothing).
    virtual void DestroyVoice() = 0;

protected:
    ~Voice() = default;
};

class SourceVoice : public Voice {
public:
    virtual Result Start(std::uint32_t flags = 0, std::uint32_t operationSet = kCommitNow) = 0;
    virtual Result Stop(std::uint32_t flags = 0, std::uint32_t operationSet = kCommitNow) = 0;
    virtual Result SubmitSourceBuffer(const AudioBuffer* buffer, const WmaBuffer* wma = nullptr) = 0;
    // Drops every queued buffer but the playing one (OnBufferEnd comes for each, in order).
    virtual Result FlushSourceBuffers() = 0;
    // Marks the last queued buffer as the end of the stream.
    virtual Result Discontinuity() = 0;
    virtual Result ExitLoop(std::uint32_t operationSet = kCommitNow) = 0;
    virtual void GetState(VoiceState* state) = 0;
    virtual Result SetFrequencyRatio(float ratio, std::uint32_t operationSet = kCommitNow) = 0;
    virtual void GetFrequencyRatio(float* ratio) = 0;
    virtual Result SetSourceSampleRate(std::uint32_t rate) = 0;

protected:
    ~SourceVoice() = default;
};

class SubmixVoice : public Voice {
protected:
    ~SubmixVoice() = default;
};

class MasteringVoice : public Voice {
protected:
    ~MasteringVoice() = default;
};

struct PerformanceData {
    std::uint64_t passesRendered = 0;
    std::uint32_t glitchesSinceEngineStarted = 0;  // passes the device wanted before they were ready
    std::uint32_t activeSourceVoiceCount = 0;
    std::uint32_t totalSourceVoiceCount = 0;
    std::uint32_t activeSubmixVoiceCount = 0;
};

class Engine {
public:
    virtual std::uint32_t AddRef() = 0;
    // The last release destroys every voice that is left and closes the device.
    virtual std::uint32_t Release() = 0;
    virtual Result GetDeviceCount(std::uint32_t* count) = 0;
    virtual Result GetDeviceDetails(std::uint32_t index, DeviceDetails* details) = 0;
    virtual Result RegisterForCallbacks(EngineCallback* callback) = 0;
    virtual void UnregisterForCallbacks(EngineCallback* callback) = 0;
    virtual Result CreateSourceVoice(SourceVoice** voice, const WaveFormat* format, std::uint32_t flags = 0,
                                     float maxFrequencyRatio = 2.0f, VoiceCallback* callback = nullptr,
                                     const SendList* sends = nullptr, const EffectChain* chain = nullptr) = 0;
    virtual Result CreateSubmixVoice(SubmixVoice** voice, std::uint32_t channels, std::uint32_t rate,
                                     std::uint32_t flags = 0, std::uint32_t processingStage = 0,
                                     const SendList* sends = nullptr, const EffectChain* chain = nullptr) = 0;
    // Channels and rate 0 take the device's.
    virtual Result CreateMasteringVoice(MasteringVoice** voice, std::uint32_t channels = 0, std::uint32_t rate = 0,
                                        std::uint32_t flags = 0, std::uint32_t deviceIndex = 0,
                                        const EffectChain* chain = nullptr) = 0;
    virtual Result StartEngine() = 0;
    virtual void StopEngine() = 0;
    virtual Result CommitChanges(std::uint32_t operationSet) = 0;
    virtual void GetPerformanceData(PerformanceData* data) = 0;

protected:
    ~Engine() = default;
};

// Makes an engine on the linked back end's default device.
[[nodiscard]] Result CreateEngine(Engine** engine);

// --- the sdl back end -------------------------------------------------------------------------

// An engine on the system's default audio device. With SDL_AUDIODRIVER set, that driver's or
// kErrorNotFound; else the first of SDL's drivers whose device opens (AudioDriversToTry), tried
// without a word, and when none does, SDL's silent driver: the mixer runs at the device's pace
// and SilentOutputNote says why nothing is heard.
[[nodiscard]] Result CreateSdlEngine(Engine** engine);
// The drivers tried, in SDL's order, of those built in: no file writer nor silent driver, and the
// drivers on the kernel's sound cards only when there is a card to play on.
[[nodiscard]] std::vector<std::string> AudioDriversToTry(const std::vector<std::string>& built, bool playbackCard);

// One line on why the last engine made plays on no device; empty when it plays on one (always on
// the headless back end).
[[nodiscard]] std::string SilentOutputNote();

// --- the headless back end ----------------------------------------------------------------

struct HeadlessAudioOptions {
    bool deviceOpens = true;            // false: creation fails as with no sound device
    std::uint32_t deviceChannels = 2;   // 2, 6 or 8
    bool keepOutput = true;             // false: TakeOutput stays empty (long runs)
};

class HeadlessEngine : public Engine {
public:
    // Runs passes on the mixer thread and waits until they are done; only while started. False
    // when the engine is stopped or has no mastering voice.
    [[nodiscard]] virtual bool RunPasses(std::uint32_t count) = 0;
    // The last pass the mastering voice produced: kPassFrames x its channels, interleaved.
    [[nodiscard]] virtual std::vector<float> LastPass() = 0;
    // Every pass since the last TakeOutput, in order.
    [[nodiscard]] virtual std::vector<float> TakeOutput() = 0;

protected:
    ~HeadlessEngine() = default;
};

[[nodiscard]] Result CreateHeadlessEngine(HeadlessEngine** engine, const HeadlessAudioOptions& options = {});

}  // namespace platform::audio
