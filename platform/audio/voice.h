// The mixer's record of one voice and the shells that hand it out as the public interfaces.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "platform/audio.h"
#include "platform/audio/decode.h"
#include "platform/audio/mixer.h"

namespace platform::audio::detail {

enum class VoiceKind : std::uint8_t { Source, Submix, Mastering };

// The pointers are plain and the slot has no destructor, so dropping or copying a slot releases
// nothing. The two flags are separate so that code holding one of the voice's locks need not read
// the other side's value.
struct EffectSlot {
    Effect* effect = nullptr;
    EffectParameters* parameters = nullptr;  // null when the effect has none
    bool clientEnabled = true;
    bool mixEnabled = true;
};

// Both matrices have the same shape: a stereo source into a mono destination needs 2 floats, a
// stereo source into six channels needs 12.
struct Send {
    VoiceCore* destination = nullptr;
    std::vector<float> clientMatrix;  // destination channels x source channels
    std::vector<float> mixMatrix;
};

struct QueuedBuffer {
    AudioBuffer buffer;
    std::uint32_t frames = 0;          // frames of the whole buffer
    std::uint32_t playEnd = 0;
    std::uint32_t loopBegin = 0;
    std::uint32_t loopEnd = 0;
    std::uint32_t loopsLeft = 0;
    std::uint32_t position = 0;
    bool started = false;
    std::vector<std::uint32_t> wmaTable;
    std::vector<float> decoded;        // xWMA, decoded when the buffer starts
    // -1 stands for no block held in blockFrames; the type is signed and 64 bits wide so that this
    // value cannot collide with a 32-bit block index.
    std::int64_t cachedBlock = -1;     // ADPCM
    std::vector<float> blockFrames;
};

// What owns a voice's public face.
struct ShellBase {
    // Virtual because VoiceCore deletes its shell through a ShellBase pointer; without it the
    // derived shell would not be destroyed properly.
    virtual ~ShellBase() = default;
};

// The atomic and the unique_ptr members leave this type neither copyable nor movable. That suits
// the shell, which keeps a reference to the core and would dangle if the core changed address.
struct VoiceCore {
    // Must be set before the first call on the shell, which dereferences it without a check.
    Mixer* mixer = nullptr;
    Voice* shell = nullptr;
    // Deleting the core deletes what is held here, so the shell's reference back to the core does
    // not outlive it. The plain pointer in shell owns nothing.
    std::unique_ptr<ShellBase> owner;
    VoiceKind kind = VoiceKind::Source;
    std::uint32_t flags = 0;
    std::uint32_t channels = 0;
    std::uint32_t rate = kMixRate;
    std::uint32_t stage = 0;
    std::uint32_t sequence = 0;  // creation order

    // Client views (opsMutex_), mixer views (renderMutex_).
    float clientVolume = 1.0f;
    // Each half of such a pair belongs to one lock: code holding just renderMutex_ must read the
    // mix copy, code holding just opsMutex_ the client copy.
    float mixVolume = 1.0f;
    std::vector<float> clientChannelVolumes;
    std::vector<float> mixChannelVolumes;
    // Since a change needs both locks, holding either one is enough to read the list.
    std::vector<Send> sends;           // changed under both locks
    std::vector<EffectSlot> effects;   // changed under both locks
    std::vector<float> input;          // submix and mastering: what the pass mixed into them
    std::vector<float> scratch;

    // Source voices.
    WaveFormatExtensible format;
    AdpcmFormat adpcm;
    SampleKind sampleKind = SampleKind::Float32;
    VoiceCallback* callback = nullptr;
    float maxRatio = 2.0f;
    float clientRatio = 1.0f;
    float mixRatio = 1.0f;
    bool clientRunning = false;
    bool mixRunning = false;
    std::deque<QueuedBuffer> incoming;  // opsMutex_
    // A count of its own, because buffers that have moved on to queue are under renderMutex_ and
    // could not be counted under opsMutex_ alone.
    std::uint32_t clientQueued = 0;     // opsMutex_: buffers not yet ended
    void* clientContext = nullptr;      // opsMutex_
    // Lets a flush be noted under opsMutex_ without touching queue, which needs the other lock.
    bool flushRequested = false;        // opsMutex_
    // Atomic, so it can be read with neither lock held. At 48000 frames a second a 32-bit count
    // would wrap after about a day.
    std::atomic<std::uint64_t> samplesPlayed{0};
    // Moving a buffer here from incoming touches both deques and so needs both locks.
    std::deque<QueuedBuffer> queue;     // renderMutex_
    std::vector<float> current;
    std::vector<float> next;
    bool currentReal = false;
    bool nextReal = false;
    bool primed = false;
    // The high 32 bits count whole frames and the low 32 the part of one: half a frame is
    // 0x80000000, one and a half is 0x180000000.
    std::uint64_t fraction = 0;  // 32.32
};

// The matrix a new send starts with: equal channels one to one, mono to the front pair, many to
// mono as their mean.
[[nodiscard]] std::vector<float> DefaultMatrix(std::uint32_t sourceChannels, std::uint32_t destinationChannels);

// One set of forwarding bodies serves the source, submix and mastering interfaces. The shell keeps
// no state besides the core reference; checks, locking and results are left to the mixer.
template <class Interface>
class VoiceShell : public Interface, public ShellBase {
public:
    // Stores the reference without using it, so a shell may be built before the core's mixer
    // pointer is set.
    explicit VoiceShell(VoiceCore& core) : core_(core) {}

    void GetVoiceDetails(VoiceDetails* details) override { core_.mixer->GetVoiceDetails(core_, details); }
    Result SetOutputVoices(const SendList* sends) override { return core_.mixer->SetOutputVoices(core_, sends); }
    Result SetEffectChain(const EffectChain* chain) override { return core_.mixer->SetEffectChain(core_, chain); }
    // Enabling and disabling share one mixer call and differ in the bool they pass, so both take
    // the same path there.
    Result EnableEffect(std::uint32_t index, std::uint32_t set) override {
        return core_.mixer->SetEffectEnabled(core_, index, true, set);
    }
    Result DisableEffect(std::uint32_t index, std::uint32_t set) override {
        return core_.mixer->SetEffectEnabled(core_, index, false, set);
    }
    void GetEffectState(std::uint32_t index, bool* enabled) override { core_.mixer->GetEffectState(core_, index, enabled); }
    Result SetEffectParameters(std::uint32_t index, const void* parameters, std::uint32_t size, std::uint32_t set) override {
        return core_.mixer->SetEffectParameters(core_, index, parameters, size, set);
    }
    Result GetEffectParameters(std::uint32_t index, void* parameters, std::uint32_t size) override {
        return core_.mixer->GetEffectParameters(core_, index, parameters, size);
    }
    Result SetVolume(float volume, std::uint32_t set) override { return core_.mixer->SetVolume(core_, volume, set); }
    void GetVolume(float* volume) override { core_.mixer->GetVolume(core_, volume); }
    Result SetChannelVolumes(std::uint32_t channels, const float* volumes, std::uint32_t set) override {
        return core_.mixer->SetChannelVolumes(core_, channels, volumes, set);
    }
    void GetChannelVolumes(std::uint32_t channels, float* volumes) override {
        core_.mixer->GetChannelVolumes(core_, channels, volumes);
    }
    Result SetOutputMatrix(Voice* destination, std::uint32_t sourceChannels, std::uint32_t destinationChannels,
                           const float* levels, std::uint32_t set) override {
        return core_.mixer->SetOutputMatrix(core_, destination, sourceChannels, destinationChannels, levels, set);
    }
    void GetOutputMatrix(Voice* destination, std::uint32_t sourceChannels, std::uint32_t destinationChannels,
                         float* levels) override {
        core_.mixer->GetOutputMatrix(core_, destination, sourceChannels, destinationChannels, levels);
    }
    // If the mixer frees the core during this call, the core's owner pointer deletes this very
    // shell. Nothing may touch a member after the call returns.
    void DestroyVoice() override { core_.mixer->DestroyVoice(core_); }

protected:
    VoiceCore& core_;
};

// Adds the playback calls that only source voices have; the other two kinds need no more than the
// aliases below.
class SourceShell final : public VoiceShell<SourceVoice> {
public:
    using VoiceShell::VoiceShell;
    Result Start(std::uint32_t, std::uint32_t set) override { return core_.mixer->Start(core_, true, set); }
    Result Stop(std::uint32_t, std::uint32_t set) override { return core_.mixer->Start(core_, false, set); }
    Result SubmitSourceBuffer(const AudioBuffer* buffer, const WmaBuffer* wma) override {
        return core_.mixer->SubmitSourceBuffer(core_, buffer, wma);
    }
    Result FlushSourceBuffers() override { return core_.mixer->FlushSourceBuffers(core_); }
    Result Discontinuity() override { return core_.mixer->Discontinuity(core_); }
    Result ExitLoop(std::uint32_t set) override { return core_.mixer->ExitLoop(core_, set); }
    void GetState(VoiceState* state) override { core_.mixer->GetState(core_, state); }
    Result SetFrequencyRatio(float ratio, std::uint32_t set) override {
        return core_.mixer->SetFrequencyRatio(core_, ratio, set);
    }
    void GetFrequencyRatio(float* ratio) override { core_.mixer->GetFrequencyRatio(core_, ratio); }
    Result SetSourceSampleRate(std::uint32_t rate) override { return core_.mixer->SetSourceSampleRate(core_, rate); }
};

using SubmixShell = VoiceShell<SubmixVoice>;
using MasteringShell = VoiceShell<MasteringVoice>;

}  // namespace platform::audio::detail
