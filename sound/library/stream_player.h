// The stream player: plays one stream (music) at a time. Its entry points only check their
// arguments and merge them into the pending command block; the device core's commit posts the
// block to the player's stream engine.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sound/library/device_core.h"
#include "sound/library/lock_order.h"
#include "sound/library/stream_engine.h"

namespace vhsl {

struct SStreamPlayerCreateParams {
    std::uint32_t reserved = 0;
    std::uint32_t bufferSize = 0;
    std::uint8_t* buffer = nullptr;
    std::uint32_t category = 0;  // low byte: the default output category
};

// The play record (eight words).
struct SStreamPlayRecord {
    std::uint32_t flags = 0;  // start flags: bit 0 paused, bit 3 volume, bit 4 pitch, bits 14-15 unit
    float volume = 1.0f;
    float pitch = 0.0f;
    std::uint32_t position = 0;
    std::int32_t loopCount = 0;
    std::uint32_t fadeIn = 0;
    std::uint32_t curve = kCurveLinear;
    std::uint32_t category = 0;
};

// GetState while a start is pending.
inline constexpr std::uint32_t kPlayerStartPending = 3;
inline constexpr std::uint32_t kPlayerStartPendingPaused = 11;

class CStreamPlayer final : public CVhslCommitClient {
public:
    [[nodiscard]] static std::size_t GetMemorySize(const SStreamPlayerCreateParams& params);
    [[nodiscard]] static int Create(CStreamPlayer** out, CVhslDeviceCore* core, const SStreamPlayerCreateParams* params,
                                    void* memory, std::size_t size);
    static void Destroy(CStreamPlayer* player);

    int Play(CVhslStrFile* file, std::uint64_t offset, const SStreamPlayRecord* record);
    int Stop(const SStreamStopRecord* record);
    int Pause(std::uint32_t fade);
    int Resume(std::uint32_t fade);
    int SetVolume(float volume, std::uint32_t fade);
    int SetMasterVolume(float volume, std::uint32_t fade);
    int SetGroupVolumes(std::uint32_t count, const SGroupVolume* pairs, std::uint32_t fade);
    int SetGroupVolume(std::uint32_t group, float volume, std::uint32_t fade);
    [[nodiscard]] std::uint32_t GetState();

    // The core's commit: hands the pending block to the engine.
    void CommitPost() override;

    [[nodiscard]] int StreamIndex() const { return m_index; }
    [[nodiscard]] CStreamEngine& Engine() { return m_engine; }
    [[nodiscard]] SStreamCommandBlock PendingBlock();

private:
    explicit CStreamPlayer(CVhslDeviceCore* core) : m_core(core) {}
    ~CStreamPlayer();
    void ClearBlock();
    void ReleasePendingStart();

    CVhslDeviceCore* m_core;
    CStreamEngine m_engine;
    COrderedLock m_lock{LockRank::Player};
    COrderedLock m_lifeLock{LockRank::PlayerLife};
    int m_index = -1;
    SStreamCommandBlock m_block;
};

}  // namespace vhsl
