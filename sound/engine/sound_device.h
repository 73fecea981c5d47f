// The graphics library's sound objects: the sound device, which holds the sound library's device
// core and makes the players, the player wrappers, and the two wave-bank files. Each is a
// reference-counted resource that owns its memory, taken from an allocator (tag 15).
#pragma once

#include <cstdint>

#include "engine/system/allocator.h"
#include "engine/system/resource.h"
#include "sound/library/device_core.h"
#include "sound/library/se_player.h"
#include "sound/library/stream_player.h"
#include "sound/library/voice_player.h"

namespace vhgl {

class IInputStream;
class CDX9GraphicsDevice;
struct S_DX9_GD_PRESENT_REGION;

inline constexpr S_ALLOC_TAG kSoundTag{15, 0};
inline constexpr std::uint32_t kSoundDeviceSlots = 4;

class CSoundDevice;
class CSoundEffectManager;
class CSoundStreamPlayer;
class CSoundInMemoryStreamPlayer;
class CSoundStreamset;

struct SSoundDeviceCreateParam {
    vhsl::CVhslDeviceCore* core = nullptr;  // a core to use, or none
    std::uint32_t flags = 0;
    std::uint32_t outputDevice = 0;
    std::uint32_t channels = 2;
    std::uint32_t categories = 0;  // low byte
    CSoundDevice* share = nullptr;  // a device to share, or none
};

// The device of the index with one more reference, or none. Runs under the global resource lock.
[[nodiscard]] CSoundDevice* CreateSoundDevice(std::uint32_t index, const SSoundDeviceCreateParam* param,
                                              IMemoryAllocator* allocator);
// Commits the sound device's core (when a device is given), then presents the graphics device.
// The frame loops pass no sound device; the game's sound commit is a step of its sound update.
void CommitSoundAndPresent(CDX9GraphicsDevice* device, CSoundDevice* sound, const S_DX9_GD_PRESENT_REGION* region);

// The device in a slot of the table (no reference added), or none.
[[nodiscard]] CSoundDevice* GetSoundDevice(std::uint32_t index);

class CSoundDevice final : public CSafeResource {
public:
    void OnLastRelease() override;

    [[nodiscard]] CSoundEffectManager* CreateSeManager(const vhsl::SSePlayerCreateParams* record,
                                                       IMemoryAllocator* allocator);
    [[nodiscard]] CSoundInMemoryStreamPlayer* CreateVoicePlayer(std::uint32_t channels, IMemoryAllocator* allocator);
    [[nodiscard]] CSoundStreamPlayer* CreateStreamPlayer(IMemoryAllocator* allocator);
    // A music set over a named file (open value 0: the plain open), or a voice set over memory.
    [[nodiscard]] CSoundStreamset* OpenBgmStreamSet(IInputStream* list, const char* fileName, int openValue,
                                                    IMemoryAllocator* allocator);
    [[nodiscard]] CSoundStreamset* OpenVoiceStreamSet(IInputStream* list, const void* memory, std::uint32_t size,
                                                      IMemoryAllocator* allocator);

    [[nodiscard]] vhsl::CVhslDeviceCore* Core() const { return core_; }
    [[nodiscard]] IMemoryAllocator* Allocator() const { return allocator_; }
    [[nodiscard]] bool OwnsCore() const { return ownsCore_; }

private:
    friend CSoundDevice* CreateSoundDevice(std::uint32_t, const SSoundDeviceCreateParam*, IMemoryAllocator*);
    CSoundDevice() = default;
    ~CSoundDevice() override;
    [[nodiscard]] IMemoryAllocator* Resolve(IMemoryAllocator* allocator) const;

    IMemoryAllocator* allocator_ = nullptr;
    vhsl::CVhslDeviceCore* core_ = nullptr;
    std::uint8_t index_ = 0;
    bool ownsCore_ = false;
    vhsl::SStreamPlayerCreateParams streamParams_;
    vhsl::SVoicePlayerCreateParams voiceParams_;
};

class CSoundEffectManager final : public CResource {
public:
    void OnLastRelease() override;
    [[nodiscard]] bool AddBank(std::uint32_t category, std::uint32_t slot, class CSoundBankHeaderData* header,
                               class CSoundBankData* data);
    bool RemoveBank(std::uint32_t category, std::uint32_t slot);
    void RemoveAllBanks();
    [[nodiscard]] vhsl::CSePlayer* Player() const { return player_; }

private:
    friend class CSoundDevice;
    CSoundEffectManager() = default;
    ~CSoundEffectManager() override;

    CSoundDevice* device_ = nullptr;
    IMemoryAllocator* allocator_ = nullptr;
    vhsl::CSePlayer* player_ = nullptr;
    vhsl::SSePlayerCreateParams record_;
};

class CSoundStreamPlayer final : public CResource {
public:
    void OnLastRelease() override;
    [[nodiscard]] vhsl::CStreamPlayer* Player() const { return player_; }

private:
    friend class CSoundDevice;
    CSoundStreamPlayer() = default;
    ~CSoundStreamPlayer() override;

    CSoundDevice* device_ = nullptr;
    IMemoryAllocator* allocator_ = nullptr;
    vhsl::CStreamPlayer* player_ = nullptr;
    void* block_ = nullptr;
};

class CSoundInMemoryStreamPlayer final : public CResource {
public:
    void OnLastRelease() override;
    [[nodiscard]] vhsl::CVoicePlayer* Player() const { return player_; }

private:
    friend class CSoundDevice;
    CSoundInMemoryStreamPlayer() = default;
    ~CSoundInMemoryStreamPlayer() override;

    CSoundDevice* device_ = nullptr;
    IMemoryAllocator* allocator_ = nullptr;
    vhsl::CVoicePlayer* player_ = nullptr;
};

// A wave-bank file's payload: the "VWB2" block ("_HBW") or the bank's wave data ("_DBW").
class CSoundBankFile : public CResource {
public:
    void OnLastRelease() override;
    [[nodiscard]] const std::uint8_t* Payload() const { return payload_; }
    [[nodiscard]] std::uint32_t PayloadSize() const { return payloadSize_; }

protected:
    CSoundBankFile() = default;
    ~CSoundBankFile() override;

    IMemoryAllocator* allocator_ = nullptr;
    std::uint8_t* payload_ = nullptr;
    std::uint32_t payloadSize_ = 0;

    template <typename T>
    friend T* ReadBankFile(IInputStream* stream, IMemoryAllocator* allocator, const char* magic);
};

class CSoundBankHeaderData final : public CSoundBankFile {
public:
    // The object whose payload this is.
    [[nodiscard]] static CSoundBankHeaderData* FromPayload(const void* payload);
    static constexpr std::uint32_t kPayloadOffset = 48;
    static constexpr std::int32_t kAlignment = 0;  // not aligned
};

class CSoundBankData final : public CSoundBankFile {
public:
    [[nodiscard]] static CSoundBankData* FromPayload(const void* payload);
    static constexpr std::uint32_t kPayloadOffset = 48;
    static constexpr std::int32_t kAlignment = 16;
};

// None for a short or foreign file (a magic other than the file's, a version other than "0000",
// a total below 12, fewer payload bytes than the total names), or an allocator that refuses.
[[nodiscard]] CSoundBankHeaderData* ReadWaveBankHeaderFile(IInputStream* stream, IMemoryAllocator* allocator);
[[nodiscard]] CSoundBankData* ReadWaveBankDataFile(IInputStream* stream, IMemoryAllocator* allocator);

}  // namespace vhgl
