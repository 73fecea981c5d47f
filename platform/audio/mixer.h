// The mixer behind both audio back ends. A back end supplies a Driver that opens the output
// and calls RenderPass from its mixer thread; everything else is here.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio.h"
#include "platform/kernel.h"

namespace platform::audio::detail {

class Mixer;

class Driver {
public:
    virtual ~Driver() = default;
    [[nodiscard]] virtual const char* Name() const = 0;
    [[nodiscard]] virtual std::uint32_t DeviceChannels() const = 0;
    // Called when the mastering voice is made with its channel count, and when it goes.
    [[nodiscard]] virtual Result OpenOutput(Mixer& mixer, std::uint32_t channels) = 0;
    virtual void CloseOutput() = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;
    // The headless clock; other drivers refuse.
    [[nodiscard]] virtual bool RunPasses(std::uint32_t count) { return false; }
    [[nodiscard]] virtual std::vector<float> LastPass() { return {}; }
    [[nodiscard]] virtual std::vector<float> TakeOutput() { return {}; }
    // Whether the caller runs on the driver's mixer thread.
    [[nodiscard]] virtual bool OnMixerThread() const = 0;
    // Whether passes run only when RunPasses asks for them (the headless clock), so that a run may
    // go without any pass at all.
    [[nodiscard]] virtual bool RendersOnRequest() const { return false; }
};

struct VoiceCore;
struct EffectSlot;

class Mixer final : public HeadlessEngine {
public:
    explicit Mixer(std::unique_ptr<Driver> driver);

    // For drivers: one pass of kPassFrames x OutputChannels() floats into out (silence without
    // a mastering voice or while the engine is stopped).
    void RenderPass(float* out);
    [[nodiscard]] std::uint32_t OutputChannels() const { return outputChannels_.load(); }
    void NoteGlitch() { glitches_.fetch_add(1); }
    void ReportCriticalError(Result error);

    // Engine
    std::uint32_t AddRef() override;
    std::uint32_t Release() override;
    Result GetDeviceCount(std::uint32_t* count) override;
    Result GetDeviceDetails(std::uint32_t index, DeviceDetails* details) override;
    Result RegisterForCallbacks(EngineCallback* callback) override;
    void UnregisterForCallbacks(EngineCallback* callback) override;
    Result CreateSourceVoice(SourceVoice** voice, const WaveFormat* format, std::uint32_t flags, float maxFrequencyRatio,
                             VoiceCallback* callback, const SendList* sends, const EffectChain* chain) override;
    Result CreateSubmixVoice(SubmixVoice** voice, std::uint32_t channels, std::uint32_t rate, std::uint32_t flags,
                             std::uint32_t processingStage, const SendList* sends, const EffectChain* chain) override;
    Result CreateMasteringVoice(MasteringVoice** voice, std::uint32_t channels, std::uint32_t rate,
                                std::uint32_t flags, std::uint32_t deviceIndex, const EffectChain* chain) override;
    Result StartEngine() override;
    void StopEngine() override;
    Result CommitChanges(std::uint32_t operationSet) override;
    void GetPerformanceData(PerformanceData* data) override;
    bool RunPasses(std::uint32_t count) override;
    std::vector<float> LastPass() override;
    std::vector<float> TakeOutput() override;
    std::size_t QueuedChanges() override;

    // The voices' operations (voice.cpp).
    void GetVoiceDetails(VoiceCore& voice, VoiceDetails* details);
    Result SetOutputVoices(VoiceCore& voice, const SendList* sends);
    Result SetEffectChain(VoiceCore& voice, const EffectChain* chain);
    Result SetEffectEnabled(VoiceCore& voice, std::uint32_t index, bool enabled, std::uint32_t operationSet);
    void GetEffectState(VoiceCore& voice, std::uint32_t index, bool* enabled);
    Result SetEffectParameters(VoiceCore& voice, std::uint32_t index, const void* parameters, std::uint32_t size,
                               std::uint32_t operationSet);
    Result GetEffectParameters(VoiceCore& voice, std::uint32_t index, void* parameters, std::uint32_t size);
    Result SetVolume(VoiceCore& voice, float volume, std::uint32_t operationSet);
    void GetVolume(VoiceCore& voice, float* volume);
    Result SetChannelVolumes(VoiceCore& voice, std::uint32_t channels, const float* volumes, std::uint32_t operationSet);
    void GetChannelVolumes(VoiceCore& voice, std::uint32_t channels, float* volumes);
    Result SetOutputMatrix(VoiceCore& voice, Voice* destination, std::uint32_t sourceChannels,
                           std::uint32_t destinationChannels, const float* levels, std::uint32_t operationSet);
    void GetOutputMatrix(VoiceCore& voice, Voice* destination, std::uint32_t sourceChannels,
                         std::uint32_t destinationChannels, float* levels);
    void DestroyVoice(VoiceCore& voice);
    Result Start(VoiceCore& voice, bool run, std::uint32_t operationSet);
    Result SubmitSourceBuffer(VoiceCore& voice, const AudioBuffer* buffer, const WmaBuffer* wma);
    Result FlushSourceBuffers(VoiceCore& voice);
    Result Discontinuity(VoiceCore& voice);
    Result ExitLoop(VoiceCore& voice, std::uint32_t operationSet);
    void GetState(VoiceCore& voice, VoiceState* state);
    Result SetFrequencyRatio(VoiceCore& voice, float ratio, std::uint32_t operationSet);
    void GetFrequencyRatio(VoiceCore& voice, float* ratio);
    Result SetSourceSampleRate(VoiceCore& voice, std::uint32_t rate);

private:
    struct PendingOperation {
        std::uint32_t set = 0;
        bool ready = false;
        VoiceCore* voice = nullptr;
        std::function<void()> apply;
    };
    ~Mixer();

    // Queues a change for the mixer side; with opsMutex_ held.
    void QueueLocked(VoiceCore& voice, std::uint32_t operationSet, std::function<void()> apply);
    void ApplyReadyOperations();
    [[nodiscard]] VoiceCore* FindVoice(const Voice* voice);
    [[nodiscard]] Result AddVoice(std::unique_ptr<VoiceCore> core, const SendList* sends, const EffectChain* chain);
    [[nodiscard]] Result CheckSends(const VoiceCore& voice, const SendList* sends, std::vector<VoiceCore*>& out);
    [[nodiscard]] Result BuildChain(const VoiceCore& voice, const EffectChain* chain, std::vector<EffectSlot>& out);
    void RenderSource(VoiceCore& voice);
    void RunEffectsAndSend(VoiceCore& voice, float* samples);
    void SortVoices();

    std::unique_ptr<Driver> driver_;
    std::atomic<std::uint32_t> references_{1};
    std::atomic<std::uint32_t> outputChannels_{0};
    std::atomic<std::uint32_t> glitches_{0};
    std::atomic<std::uint64_t> passes_{0};

    // Held for a whole pass and for every change of the voice graph.
    std::mutex renderMutex_;
    std::vector<std::unique_ptr<VoiceCore>> voices_;  // in creation order
    std::vector<VoiceCore*> order_;                   // sources, submixes by stage, the master
    VoiceCore* master_ = nullptr;
    std::vector<EngineCallback*> callbacks_;
    bool started_ = false;

    // Guards what clients change between passes: pending operations, client views, new buffers.
    std::mutex opsMutex_;
    std::vector<PendingOperation> pending_;
};

}  // namespace platform::audio::detail
