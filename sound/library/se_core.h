// The sound-effect core: categories, the wave-bank blocks loaded into their slots, the playing
// cue instances and the pool of sound-effect voices, all in one block of caller memory. Every
// call comes with the sound-effect player's lock held; set-up, shutdown, bank loading and the
// master fade run on the device core's worker.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sound/library/se_instance.h"

namespace vhsl::impl::se {

inline constexpr int kSeBadBank = -11;
inline constexpr std::uint32_t kMaxSeCategories = 64;
inline constexpr std::uint32_t kMaxSeBankSlots = 16;
inline constexpr std::uint32_t kMaxSeVoices = 128;
inline constexpr std::uint32_t kLastChoiceCues = 128;

struct SSeCoreParams {
    std::uint32_t categories = 1;  // 1-64
    std::uint32_t bankSlots = 1;   // per category, 1-16
    std::uint32_t voices = 1;      // 1-128
};

struct SSeBankSlot {
    SBankData bank;  // block null: empty
    std::uint8_t lastChoice[kLastChoiceCues] = {};
    std::uint8_t outputKind = 1;
};

struct SSeCategory {
    std::uint8_t index = 0;
    std::uint8_t priorityBias = 0;
    std::uint8_t voiceLimit = 0;  // 0: none
    std::uint8_t active = 0;
    float volume = 1.0f;
    float masterFade = 1.0f;
    std::uint32_t changed = 0;
    SSeBankSlot* slots = nullptr;
    std::uint32_t slotCount = 0;
};

// Stop modes.
inline constexpr std::uint32_t kStopNoRelease = 1u << 0;
inline constexpr std::uint32_t kStopWithRelease = 1u << 1;

// Change flags of UpdateSounds.
inline constexpr std::uint32_t kChangeVolume = 0x1;
inline constexpr std::uint32_t kChangePitch = 0x2;
inline constexpr std::uint32_t kChangePan = 0x4;
inline constexpr std::uint32_t kChangePosition = 0x8;
inline constexpr std::uint32_t kChangeVelocity = 0x10;
inline constexpr std::uint32_t kChangeDistances = 0x60;
inline constexpr std::uint32_t kChangeCutoff = 0x80;
inline constexpr std::uint32_t kChangePause = 0x100;
inline constexpr std::uint32_t kChangeResume = 0x200;
inline constexpr std::uint32_t kChangeSendLevel = 0x400;

class CSeCore {
public:
    CSeCore() = default;
    ~CSeCore();
    CSeCore(const CSeCore&) = delete;
    CSeCore& operator=(const CSeCore&) = delete;

    [[nodiscard]] static std::size_t RequiredMemory(const SSeCoreParams& params);
    [[nodiscard]] int InitCore(CVhslDeviceCore* device, const SSeCoreParams& params, void* memory, std::size_t size);
    int ShutdownCore();
    // The bank's block and wave data with their sizes; the core keeps the pointers, not the bytes.
    [[nodiscard]] int LoadBank(std::uint32_t category, std::uint32_t slot, const SBankData& bank);
    int UnloadBank(std::uint32_t category, std::uint32_t slot);
    [[nodiscard]] int GetBank(std::uint32_t category, std::uint32_t slot, SBankData* out) const;
    [[nodiscard]] int Play(const SSePlayRequest& request);
    [[nodiscard]] int Play3D(const SSePlayRequest& request);
    int UpdateSounds(const SSePlayRequest& request, std::uint32_t flags);
    void StopSounds(const SSePlayRequest& request, std::uint32_t mode, std::uint32_t releaseMs);
    int SetMasterFade(float target, std::uint32_t timeMs);
    int Tick();
    int GetSoundingMask(std::uint8_t* mask, std::uint32_t count, std::uint32_t firstOwner) const;

    // The player sets a category's volume, limit and priority bias here.
    [[nodiscard]] SSeCategory* Category(std::uint32_t index);
    [[nodiscard]] std::uint32_t ActiveCount() const { return m_active.count; }
    [[nodiscard]] std::uint32_t FreeVoiceCount() const { return m_freeVoices.count; }
    [[nodiscard]] const CSeInstance* Newest() const { return static_cast<const CSeInstance*>(m_active.tail); }
    [[nodiscard]] const CSeInstance* Oldest() const { return static_cast<const CSeInstance*>(m_active.head); }
    [[nodiscard]] float MasterFade() const { return m_master.value; }

private:
    struct SLoadArguments;
    static platform::audio::Result InitOnWorker(void* arguments);
    static platform::audio::Result ShutdownOnWorker(void* self);
    static platform::audio::Result LoadOnWorker(void* arguments);
    static platform::audio::Result UnloadOnWorker(void* arguments);
    static platform::audio::Result FadeOnWorker(void* arguments);
    int InitHere(const SSeCoreParams& params, void* memory, std::size_t size);
    void ShutdownHere();
    int UnloadHere(std::uint32_t category, std::uint32_t slot);
    int PlayCommon(const SSePlayRequest& request, bool is3D);
    [[nodiscard]] SSeBankSlot* Slot(std::uint32_t category, std::uint32_t slot) const;
    // Marks matching instances from the newest for a limit; false when the play is dropped.
    [[nodiscard]] bool ApplyLimit(const SSePlayRequest& request, std::uint32_t limit, bool doNotSteal, bool group,
                                  std::uint8_t groupId);
    void FreeInstance(CSeInstance* instance);
    void LowerCount(std::uint8_t category);
    void Sweep(std::uint32_t operationSet);
    void WaitForPass();
    [[nodiscard]] std::uint64_t Now() const;

    CVhslDeviceCore* m_device = nullptr;
    CSeInstance* m_instances = nullptr;
    CSeVoice* m_voices = nullptr;
    SSeCategory* m_categories = nullptr;
    std::uint32_t m_voiceCount = 0;
    std::uint32_t m_categoryCount = 0;
    std::uint32_t m_slotCount = 0;
    CSeRandom m_random;
    SLinearRamp m_master;
    SIntrusiveList m_freeInstances;
    SIntrusiveList m_active;
    SIntrusiveList m_freeVoices;
};

}  // namespace vhsl::impl::se
