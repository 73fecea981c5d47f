// The sound-effect player: handle records in a 2-D and a 3-D pool that collect the caller's
// requests, handed to the sound-effect core at the device core's commit, and recycled once
// their sounds have ended and the caller no longer holds them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sound/library/device_core.h"
#include "sound/library/lock_order.h"
#include "sound/library/se_core.h"

namespace vhsl {

// Limits the 2-D and 3-D handles together. It also keeps a record's index well within the lower 16
// bits of a handle.
inline constexpr std::uint32_t kMaxSeHandles = 240;

struct SSePlayerCreateParams {
    std::uint32_t reserved0 = 0;
    std::uint32_t categories = 1;  // 1-64
    std::uint32_t bankSlots = 1;   // per category, 1-16
    std::uint32_t voices = 16;     // sound-effect voices, 1-128
    std::uint32_t handles2D = 16;
    // With 0 here, the default, Play3D finds no free record and returns kVhslNoFreeVoice.
    std::uint32_t handles3D = 0;
};

// Play flags.
inline constexpr std::uint32_t kSeOwnDistances = 1u << 0;
inline constexpr std::uint32_t kSeNo3DPanning = 1u << 1;
// Without this flag sendLevel is passed on unchecked; with it, Play and Play3D refuse values
// outside 0 to 10.
inline constexpr std::uint32_t kSeSendLevel = 1u << 2;

struct SSePlayRecord {
    std::uint8_t category = 0;
    std::uint8_t slot = 0;
    std::uint8_t cue = 0;
    std::uint8_t note = 60;
    float volume = 1.0f;
    float pitch = 0.0f;
    float sendLevel = 1.0f;
    std::uint32_t cutoff = 0;
    std::uint32_t unused = 0;
    std::uint32_t outputKind = 0;  // low byte
    std::uint32_t startOffset = 0;
    float pan = 0.0f;
};

struct SSePlay3DRecord {
    std::uint8_t category = 0;
    std::uint8_t slot = 0;
    std::uint8_t cue = 0;
    std::uint8_t note = 60;
    float volume = 1.0f;
    float pitch = 0.0f;
    float sendLevel = 1.0f;
    std::uint32_t cutoff = 0;
    std::uint32_t unused = 0;
    // Cut to 8 bits when copied into the request, so 0x102 arrives as 2.
    std::uint32_t outputKind = 0;
    std::uint32_t startOffset = 0;
    SVector4 position;
    SVector4 velocity;
    // Checked by Play3D when kSeOwnDistances is set: both distances must be positive and finite,
    // and the minimum not above the maximum.
    float minDistance = 1.0f;
    float maxDistance = 1.0f;
};

// Stop modes of SetVoiceStop and StopCategory.
inline constexpr std::uint32_t kSeStopAtOnce = 0;
inline constexpr std::uint32_t kSeStopFade = 2;

// Lives in memory the caller provides and keeps. Construction and destruction are private, so a
// player is made by Create and ended by Destroy, and the block must outlive it.
class CSePlayer final : public CVhslCommitClient {
public:
    [[nodiscard]] static std::size_t GetMemorySize(const SSePlayerCreateParams& params);
    [[nodiscard]] static int Create(CSePlayer** out, CVhslDeviceCore* core, const SSePlayerCreateParams* params,
                                    void* memory, std::size_t size);
    static void Destroy(CSePlayer* player);

    int AddBank(std::uint32_t category, std::uint32_t slot, const impl::se::SBankData* bank);
    int RemoveBank(std::uint32_t category, std::uint32_t slot);
    int GetBankInfo(std::uint32_t category, std::uint32_t slot, impl::se::SBankData* out);
    int Play(std::uint32_t flags, const SSePlayRecord* record, std::uint32_t* handle);
    int Play3D(std::uint32_t flags, const SSePlay3DRecord* record, std::uint32_t* handle);
    int GetVoiceState(std::uint32_t handle, std::uint32_t* state);
    int SetVoiceStop(std::uint32_t handle, std::uint32_t mode, std::uint32_t fade);
    int ReleaseVoice(std::uint32_t handle);
    int StopCategory(std::uint32_t category, std::uint32_t mode, std::uint32_t fade);
    int SetVoiceVolume(std::uint32_t handle, float volume);
    int SetVoicePosition(std::uint32_t handle, float x, float y, float z);
    int SetMasterVolume(float volume, std::uint32_t fade);

    void CommitPrepare() override;
    void CommitPost() override;

    [[nodiscard]] impl::se::CSeCore& Core() { return m_core; }
    [[nodiscard]] std::uint32_t FreeCount2D() const { return m_free2D.count; }
    [[nodiscard]] std::uint32_t ActiveRecords() const { return m_active.count; }

private:
    struct SHandleRecord;

    explicit CSePlayer(CVhslDeviceCore* core) : m_device(core) {}
    ~CSePlayer();
    void CleanUp();
    [[nodiscard]] SHandleRecord* Find(std::uint32_t handle);
    [[nodiscard]] SHandleRecord* Take(bool is3D, std::uint32_t* handle);
    void Recycle();
    void DropRequests(std::uint32_t category, std::uint32_t slot);
    [[nodiscard]] impl::se::SIntrusiveList& PoolOf(const SHandleRecord* record);

    // Not owned; it must outlive the player, as Destroy still uses its call lock.
    CVhslDeviceCore* m_device;
    impl::se::CSeCore m_core;
    // 0 while registered with the device core, -1 otherwise; Destroy unregisters when it is 0.
    int m_registration = -1;
    SSePlayerCreateParams m_params;
    // Each record is in one of the two free lists or in m_active, and its index decides which free
    // list it returns to.
    impl::se::SIntrusiveList m_free2D;
    impl::se::SIntrusiveList m_free3D;
    impl::se::SIntrusiveList m_active;
    SHandleRecord* m_records = nullptr;
    // One byte per record, refilled by Recycle; bit 0 set means that the record's sound has not
    // ended.
    std::uint8_t* m_activity = nullptr;
    // 0 until Create has laid out the records and again after CleanUp, which makes Find refuse
    // every handle.
    std::uint32_t m_recordCount = 0;
    COrderedLock m_lock{LockRank::Player};
};

}  // namespace vhsl
