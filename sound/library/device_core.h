// The device core: the mixing engine and the fixed mix graph every sound passes through (a
// mastering voice, an eight-channel master submix with its effects, up to four category
// submixes, a level-detector submix and a pair of reverb submixes), the registration of the
// players, the 3-D listener and the per-frame commit. Set-up, commit and teardown run on a
// worker thread of the core's own.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "platform/audio.h"
#include "platform/kernel.h"
#include "sound/library/fx_effects.h"
#include "sound/library/lock_order.h"
#include "sound/library/sound_3d.h"
#include "sound/library/sound_params.h"
#include "sound/library/vhsl_result.h"

namespace vhsl {

// Creation flags.
inline constexpr std::uint32_t kCoreMasterLimiter = 1u << 19;
inline constexpr std::uint32_t kCoreEqualizer = 1u << 20;
inline constexpr std::uint32_t kCoreMeters = 1u << 21;
inline constexpr std::uint32_t kCoreEightStreamPlayers = 1u << 25;

struct SVhslDeviceCreateParams {
    std::uint32_t flags = 0;
    std::uint32_t deviceIndex = 0;
    std::uint32_t outputChannels = 2;  // 2, 6 or 8
    std::uint32_t reserved = 0;
    std::uint32_t categoryCount = 0;   // low byte, 0-4
};

// Commit selection bits.
inline constexpr std::uint32_t kCommitSePlayer = 1u << 0;
inline constexpr std::uint32_t kCommitStreamPlayers = 0xFFu << 8;
inline constexpr std::uint32_t kCommitVoicePlayer = 1u << 16;
inline constexpr std::uint32_t kCommitListener = 1u << 24;

// Listener values of SetListener, selected by mask bits 0-6.
struct SVhslListenerParams {
    SVector4 position;
    SVector4 velocity;
    SVector4 front{0.0f, 0.0f, -1.0f, 0.0f};
    SVector4 top{0.0f, 1.0f, 0.0f, 0.0f};
    float distanceUnit = 1.0f;
    float rolloffScale = 1.0f;
    float dopplerScale = 1.0f;
};

// A category limiter record: the limiter's five words and one more.
struct SCategoryLimiter {
    SLimiterParameters limiter{1.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    float extra = 0.0f;
};
static_assert(sizeof(SCategoryLimiter) == 24);

struct SLevelDetectorRecord {
    float thresholdDb = 0.0f;
    float holdValue = 0.0f;
    std::uint32_t unused = 0;
};

// What a player does in the core's commit: prepare before the listener step, post after it.
class CVhslCommitClient {
public:
    virtual void CommitPrepare() {}
    virtual void CommitPost() {}

protected:
    ~CVhslCommitClient() = default;
};

inline constexpr std::uint32_t kRegistrationSlots = 10;
inline constexpr std::uint32_t kMaxCategories = 4;

// The output routing of a category code: up to three sends.
struct SVhslSends {
    platform::audio::SendDescriptor sends[3];
    std::uint32_t count = 0;
};

// Picks the layout of the master submix's output: t, or 0 without a matrix.
[[nodiscard]] std::uint32_t ChooseMasterLayout(std::uint32_t requested, std::uint32_t deviceChannels,
                                               std::uint32_t deviceMask);
// The master submix's output matrix for layout t (8 inputs, t outputs: levels[out * 8 + in]).
void BuildMasterMatrix(std::uint32_t layout, float* levels);

class CVhslDeviceCore {
public:
    using EngineFactory = Result (*)(platform::audio::Engine** engine);
    // Tests put a factory of their own engines here; null takes the linked back end's.
    static void SetEngineFactory(EngineFactory factory);

    [[nodiscard]] static std::size_t GetMemorySize(const SVhslDeviceCreateParams& params);
    [[nodiscard]] static int Create(CVhslDeviceCore** out, const SVhslDeviceCreateParams* params, void* memory,
                                    std::size_t size);
    static void Destroy(CVhslDeviceCore* core);

    int Commit(std::uint32_t mask);
    int SetReverb(const SReverbParameters* record, float level);
    int SetMasterLimiter(const SLimiterParameters* record, std::uint8_t enable);
    int SetCategoryLimiter(std::uint32_t category, const SCategoryLimiter* record);
    int SetLevelDetector(const SLevelDetectorRecord* record);
    int SetListener(const SVhslListenerParams* record, std::uint32_t mask);
    int SetListenerOffset(float x, float y, float z, float w);

    // Registration: the sound-effect player (slot 0), stream players (their index back), the
    // voice player (slot 9).
    int RegisterSePlayer(CVhslCommitClient* player);
    int RegisterStreamPlayer(CVhslCommitClient* player, std::uint32_t* index);
    int RegisterVoicePlayer(CVhslCommitClient* player);
    // For a stream player the index (0-7); else 0; -5 when not registered.
    int Unregister(CVhslCommitClient* player);

    [[nodiscard]] bool IsInitialised() const { return m_mastering != nullptr; }
    // Sends for a category code; fills nothing before initialisation.
    void GetOutputSends(std::uint32_t code, SVhslSends* sends);
    // The engine with a reference raised (the caller releases it); null before initialisation.
    [[nodiscard]] platform::audio::Engine* AcquireEngine();
    [[nodiscard]] std::uint32_t ProcessorWord() const { return m_processorWord; }
    [[nodiscard]] std::uint32_t OutputChannels() const { return m_params.outputChannels; }
    [[nodiscard]] std::uint32_t CategoryCount() const { return m_categoryCount; }

    // The library's clock: passes x 10 ms.
    [[nodiscard]] std::uint64_t TimeMs() const;
    [[nodiscard]] std::uint32_t PassCount() const;
    // The event the pass end pulses (current waiters only).
    [[nodiscard]] platform::Event* PassEvent() { return &m_callback.event; }
    // Runs a function on the worker thread under the call lock.
    Result CallOnWorker(Result (*function)(void*), void* argument);
    // A fresh operation set: never 0 or 0xFFFFFFFF.
    [[nodiscard]] std::uint32_t NewOperationSet();

    [[nodiscard]] COrderedLock& StateLock() { return m_stateLock; }
    [[nodiscard]] COrderedLock& CallLock() { return m_callLock; }

    // What tests look at.
    [[nodiscard]] platform::audio::MasteringVoice* Mastering() const { return m_mastering; }
    [[nodiscard]] platform::audio::SubmixVoice* MasterSubmix() const { return m_masterSubmix; }
    [[nodiscard]] platform::audio::SubmixVoice* CategorySubmix(std::uint32_t i) const { return m_categories[i]; }
    [[nodiscard]] platform::audio::SubmixVoice* DetectorSubmix() const { return m_detector; }
    [[nodiscard]] platform::audio::SubmixVoice* ReverbA() const { return m_reverbA; }
    [[nodiscard]] platform::audio::SubmixVoice* ReverbB() const { return m_reverbB; }
    [[nodiscard]] std::uint32_t MasterLayout() const { return m_masterLayout; }
    [[nodiscard]] float DetectorOutput() const { return m_detectorOutput; }
    [[nodiscard]] float CategoryReadout(std::uint32_t i) const { return m_categoryReadout[i]; }
    [[nodiscard]] const SListener3D& Listener() const { return m_listener; }
    [[nodiscard]] std::uint32_t PendingListenerMask() const { return m_pendingMask; }

private:
    class CEngineCallback final : public platform::audio::EngineCallback {
    public:
        void OnProcessingPassStart() override {}
        void OnProcessingPassEnd() override;
        void OnCriticalError(Result error) override;

        platform::Event event{platform::ResetMode::Manual};
        std::uint32_t passes = 0;
        std::atomic<bool> criticalError{false};
    };

    CVhslDeviceCore() = default;
    ~CVhslDeviceCore();

    int Initialise(const SVhslDeviceCreateParams& params);
    void Shutdown();
    [[nodiscard]] bool StartWorker();
    void StopWorker();
    static std::uint32_t WorkerMain(void* self);
    static Result SetUpOnWorker(void* self);
    static Result TearDownOnWorker(void* self);
    static Result CommitOnWorker(void* self);
    Result SetUpEngine();
    void TearDownEngine();
    Result SetUpCategories();
    Result SetUpReverbs();
    void CommitSteps(std::uint32_t mask);
    int RegisterAt(std::uint32_t slot, CVhslCommitClient* player);

    // Effect-chain positions.
    std::int32_t m_eqIndex = -1;
    std::int32_t m_preLimiterMeterIndex = -1;
    std::int32_t m_masterLimiterIndex = -1;
    std::int32_t m_finalMeterIndex = -1;
    std::int32_t m_categoryMeterIndex = -1;
    std::int32_t m_categoryLimiterIndex = 0;

    SListener3D m_listener;
    SVhslDeviceCreateParams m_params;
    std::uint32_t m_categoryCount = 0;
    SVhslListenerParams m_pending;
    std::uint32_t m_pendingMask = 0;
    std::uint32_t m_processorWord = 0;

    platform::audio::Engine* m_engine = nullptr;
    COrderedLock m_stateLock{LockRank::CoreState};
    COrderedLock m_callLock{LockRank::CoreCall};
    platform::Thread m_worker;
    platform::Event m_work{platform::ResetMode::Auto};
    platform::Event m_ready{platform::ResetMode::Manual};
    bool m_workerStop = false;
    Result (*m_function)(void*) = nullptr;
    void* m_argument = nullptr;
    Result m_workResult = 0;

    platform::audio::MasteringVoice* m_mastering = nullptr;
    platform::audio::SubmixVoice* m_masterSubmix = nullptr;
    platform::audio::SubmixVoice* m_detector = nullptr;
    platform::audio::SubmixVoice* m_categories[kMaxCategories] = {};
    CEngineCallback m_callback;
    bool m_callbackRegistered = false;
    platform::audio::SubmixVoice* m_reverbA = nullptr;
    platform::audio::SubmixVoice* m_reverbB = nullptr;
    platform::audio::ReverbParameters m_reverbNative;

    std::uint32_t m_deviceChannels = 0;
    std::uint32_t m_deviceMask = 0;
    std::uint32_t m_masterChannels = 0;
    std::uint32_t m_masterLayout = 0;

    SEqualizerParameters m_equalizer;
    SParamEqParameters m_equalizerBlock;
    SLimiterParameters m_masterLimiter{1.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    SLevelDetectorParameters m_detectorParams;
    float m_detectorOutput = -0.0f;
    SCategoryLimiter m_categoryLimiters[kMaxCategories];
    float m_categoryReadout[kMaxCategories] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_masterReadout = 0.0f;
    std::uint32_t m_operationSets = 0;

    CVhslCommitClient* m_slots[kRegistrationSlots] = {};
};

}  // namespace vhsl
