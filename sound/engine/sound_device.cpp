/*
 * Builds the sound device and the reference-counted players that hang on it, opens stream sets and
 * reads wave-bank files. Devices sit in a table of slots under the global resource lock; asking
 * for a slot in use returns the same device with one more reference. The create methods take one
 * heap block for a wrapper and its library object, and the matching OnLastRelease destroys the
 * library object, then the wrapper, then frees that block. Banks get blocks of their own, and the
 * effect manager holds references to them for as long as a slot uses their payloads.
 */
#include "sound/engine/sound_device.h"

#include <cstring>
#include <limits>
#include <new>

#include "engine/device/graphics_device.h"
#include "engine/io/input_stream.h"
#include "engine/system/system.h"
#include "platform/sync.h"
#include "sound/engine/sound_stream.h"

namespace vhgl {

namespace {

// Keeps whatever is placed behind an object in the same block on a 16-byte boundary: 1 gives 16,
// 16 stays 16, 17 gives 32.
constexpr std::size_t Round16(std::size_t n) { return (n + 15) & ~std::size_t{15}; }

// Plain pointers without a reference of their own; a device empties its slot on its last release.
// Read and write them under GetGlobalResourceLock.
CSoundDevice* g_devices[kSoundDeviceSlots] = {};

// The allocators take a signed 32-bit size. A larger one becomes -1, which ends in a null block
// instead of wrapping to a small one.
std::int32_t AsSize(std::size_t n) {
    return n > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) ? -1 : static_cast<std::int32_t>(n);
}

void* TakeBlock(IMemoryAllocator* allocator, std::size_t size, bool zeroed) {
    const std::int32_t n = AsSize(size);
    if (allocator == nullptr || n < 0) return nullptr;
    return zeroed ? allocator->AllocAlignedZero(n, 16, kSoundTag) : allocator->AllocAligned(n, 16, kSoundTag);
}

}  // namespace

// --- the device ----------------------------------------------------------------------------------

CSoundDevice* CreateSoundDevice(std::uint32_t index, const SSoundDeviceCreateParam* param, IMemoryAllocator* allocator) {
    // Held to the end, so two threads asking for the same slot cannot both build a device.
    platform::CriticalSectionGuard lock(GetGlobalResourceLock());
    if (index >= kSoundDeviceSlots || param == nullptr) return nullptr;
    if (param->share != nullptr) {
        g_devices[index] = param->share;
        (void)param->share->AddRef();
        return param->share;
    }
    // The device already in the slot wins, and the other parameters and the allocator are then
    // ignored. The caller still gets a reference to release.
    if (g_devices[index] != nullptr) {
        (void)g_devices[index]->AddRef();
        return g_devices[index];
    }
    IMemoryAllocator* heap = ResolveAllocator(allocator);
    if (heap == nullptr || !heap->IsThreadSafe()) return nullptr;
    const vhsl::SVhslDeviceCreateParams coreParams{param->flags, param->outputDevice, param->channels, 0,
                                                   param->categories & 0xFFu};
    // A core supplied by the caller needs no room here. Otherwise the core follows the object in
    // the same block.
    const std::size_t coreSize = param->core != nullptr ? 0 : vhsl::CVhslDeviceCore::GetMemorySize(coreParams);
    const std::size_t objectSize = Round16(sizeof(CSoundDevice));
    void* block = TakeBlock(heap, objectSize + coreSize, true);
    if (block == nullptr) return nullptr;
    auto* device = new (block) CSoundDevice();
    device->allocator_ = heap;
    device->index_ = static_cast<std::uint8_t>(index);
    if (param->core == nullptr) {
        vhsl::CVhslDeviceCore* core = nullptr;
        if (vhsl::CVhslDeviceCore::Create(&core, &coreParams, static_cast<std::uint8_t*>(block) + objectSize,
                                          coreSize) != 0) {
            device->~CSoundDevice();
            heap->Free(block);
            return nullptr;
        }
        device->core_ = core;
        device->ownsCore_ = true;
    } else {
        device->core_ = param->core;
    }
    device->streamParams_ = {0, 524288, nullptr, 1};
    device->voiceParams_ = {0, 4, 0, 0, 1};
    device->SetRefCount(1);
    g_devices[index] = device;
    return device;
}

// Sound changes are committed just before the picture is shown. Either side may be null and is
// then skipped.
void CommitSoundAndPresent(CDX9GraphicsDevice* device, CSoundDevice* sound, const S_DX9_GD_PRESENT_REGION* region) {
    if (sound != nullptr && sound->Core() != nullptr) (void)sound->Core()->Commit(0);
    if (device != nullptr) device->Present(region);
}

// Adds no reference, so the result is valid only while someone else holds the device. An empty
// slot or an index out of range gives null.
CSoundDevice* GetSoundDevice(std::uint32_t index) {
    platform::CriticalSectionGuard lock(GetGlobalResourceLock());
    return index < kSoundDeviceSlots ? g_devices[index] : nullptr;
}

CSoundDevice::~CSoundDevice() = default;

void CSoundDevice::OnLastRelease() {
    // A core passed in by the caller stays with its owner. An owned one has to go before the Free
    // below, since it lies in the same block.
    if (ownsCore_) vhsl::CVhslDeviceCore::Destroy(core_);
    core_ = nullptr;
    {
        platform::CriticalSectionGuard lock(GetGlobalResourceLock());
        // A shared device may have been put into this slot since, so it is emptied only if it
        // still points here.
        if (index_ < kSoundDeviceSlots && g_devices[index_] == this) g_devices[index_] = nullptr;
    }
    // Copied out first, because the member may not be read once the destructor has run.
    IMemoryAllocator* heap = allocator_;
    this->~CSoundDevice();
    heap->Free(this);
}

IMemoryAllocator* CSoundDevice::Resolve(IMemoryAllocator* allocator) const {
    return allocator != nullptr ? allocator : allocator_;
}

// The wrapper and, from the next 16-byte boundary, the library player share one zeroed block. A
// null record, no memory or a failed Create gives null with nothing left allocated.
CSoundEffectManager* CSoundDevice::CreateSeManager(const vhsl::SSePlayerCreateParams* record,
                                                   IMemoryAllocator* allocator) {
    if (record == nullptr) return nullptr;
    IMemoryAllocator* heap = Resolve(allocator);
    const std::size_t objectSize = Round16(sizeof(CSoundEffectManager));
    const std::size_t playerSize = vhsl::CSePlayer::GetMemorySize(*record);
    void* block = TakeBlock(heap, objectSize + playerSize, true);
    if (block == nullptr) return nullptr;
    auto* manager = new (block) CSoundEffectManager();
    manager->device_ = this;
    manager->allocator_ = heap;
    if (vhsl::CSePlayer::Create(&manager->player_, core_, record, static_cast<std::uint8_t*>(block) + objectSize,
                                playerSize) != 0) {
        manager->~CSoundEffectManager();
        heap->Free(block);
        return nullptr;
    }
    // RemoveAllBanks later takes its category and slot counts from this copy.
    manager->record_ = *record;
    manager->SetRefCount(1);
    return manager;
}

CSoundInMemoryStreamPlayer* CSoundDevice::CreateVoicePlayer(std::uint32_t channels, IMemoryAllocator* allocator) {
    // Set before the size is asked for, so that GetMemorySize and Create work from the same
    // values. The count stays in the device afterwards.
    voiceParams_.channelCount = channels;
    IMemoryAllocator* heap = Resolve(allocator);
    const std::size_t objectSize = Round16(sizeof(CSoundInMemoryStreamPlayer));
    const std::size_t playerSize = vhsl::CVoicePlayer::GetMemorySize(voiceParams_);
    void* block = TakeBlock(heap, objectSize + playerSize, true);
    if (block == nullptr) return nullptr;
    auto* wrapper = new (block) CSoundInMemoryStreamPlayer();
    wrapper->device_ = this;
    wrapper->allocator_ = heap;
    if (vhsl::CVoicePlayer::Create(&wrapper->player_, core_, &voiceParams_,
                                   static_cast<std::uint8_t*>(block) + objectSize, playerSize) != 0) {
        wrapper->~CSoundInMemoryStreamPlayer();
        heap->Free(block);
        return nullptr;
    }
    wrapper->SetRefCount(1);
    return wrapper;
}

// One block in three parts: stream buffer, wrapper, library player. The wrapper is therefore not
// at the block's start, and block_ has to remember the address for the Free.
CSoundStreamPlayer* CSoundDevice::CreateStreamPlayer(IMemoryAllocator* allocator) {
    IMemoryAllocator* heap = Resolve(allocator);
    const std::size_t bufferSize = Round16(streamParams_.bufferSize);
    const std::size_t objectSize = Round16(sizeof(CSoundStreamPlayer));
    const std::size_t playerSize = vhsl::CStreamPlayer::GetMemorySize(streamParams_);
    void* block = TakeBlock(heap, bufferSize + objectSize + playerSize, false);
    if (block == nullptr) return nullptr;
    auto* bytes = static_cast<std::uint8_t*>(block);
    streamParams_.buffer = bytes;
    auto* wrapper = new (bytes + bufferSize) CSoundStreamPlayer();
    wrapper->device_ = this;
    wrapper->allocator_ = heap;
    wrapper->block_ = block;
    std::uint8_t* memory = bytes + bufferSize + objectSize;
    // The block was taken without zeroing, so the library player's part is cleared here; the
    // stream buffer starts with undefined content.
    std::memset(memory, 0, playerSize);
    if (vhsl::CStreamPlayer::Create(&wrapper->player_, core_, &streamParams_, memory, playerSize) != 0) {
        wrapper->~CSoundStreamPlayer();
        heap->Free(block);
        return nullptr;
    }
    wrapper->SetRefCount(1);
    return wrapper;
}

// Streams from a named file, where the voice variant passes memory. Both end in ReadSoundListFile
// with the other source null.
CSoundStreamset* CSoundDevice::OpenBgmStreamSet(IInputStream* list, const char* fileName, int openValue,
                                                IMemoryAllocator* allocator) {
    if (fileName == nullptr) return nullptr;
    return ReadSoundListFile(this, list, fileName, nullptr, 0, openValue, 0, 0, allocator);
}

CSoundStreamset* CSoundDevice::OpenVoiceStreamSet(IInputStream* list, const void* memory, std::uint32_t size,
                                                  IMemoryAllocator* allocator) {
    if (memory == nullptr) return nullptr;
    return ReadSoundListFile(this, list, nullptr, memory, size, 0, 0, 0, allocator);
}

// --- the players ---------------------------------------------------------------------------------

CSoundEffectManager::~CSoundEffectManager() = default;

void CSoundEffectManager::OnLastRelease() {
    // Banks go while the player still exists, because RemoveBank asks it what each slot holds.
    RemoveAllBanks();
    vhsl::CSePlayer::Destroy(player_);
    player_ = nullptr;
    IMemoryAllocator* heap = allocator_;
    this->~CSoundEffectManager();
    heap->Free(this);
}

namespace {

// Gives back the two references AddBank took. The library keeps only payload pointers, so the
// owning objects are found again through FromPayload; a null half is skipped.
void DropPair(const vhsl::impl::se::SBankData& pair) {
    if (pair.block != nullptr) (void)CSoundBankHeaderData::FromPayload(pair.block)->Release();
    if (pair.waveData != nullptr) (void)CSoundBankData::FromPayload(pair.waveData)->Release();
}

}  // namespace

bool CSoundEffectManager::AddBank(std::uint32_t category, std::uint32_t slot, CSoundBankHeaderData* header,
                                  CSoundBankData* data) {
    vhsl::impl::se::SBankData old;
    if (player_->GetBankInfo(category, slot, &old) != 0) old = {};
    // References are taken before the old pair is dropped. If a header held only by this slot is
    // added again with new data, its count goes up by one and back instead of passing through 0.
    if (header != nullptr) (void)header->AddRef();
    if (data != nullptr) (void)data->AddRef();
    vhsl::impl::se::SBankData pair;
    if (header != nullptr) pair.block = header->Payload(), pair.blockSize = header->PayloadSize();
    if (data != nullptr) pair.waveData = data->Payload(), pair.waveSize = data->PayloadSize();
    const bool accepted = player_->AddBank(category, slot, &pair) == 0;
    // The slot no longer holds the old pair either way: the library unloads it first.
    vhsl::impl::se::SBankData now;
    if (player_->GetBankInfo(category, slot, &now) != 0) now = {};
    if (now.block != old.block || now.waveData != old.waveData) DropPair(old);
    // A refused pair leaves no one to release it later, so the references taken above go back
    // here.
    if (!accepted) {
        if (header != nullptr) (void)header->Release();
        if (data != nullptr) (void)data->Release();
    }
    return accepted;
}

// Always true, also for an empty slot. The pair is read before the removal, since its pointers are
// needed afterwards to release the objects.
bool CSoundEffectManager::RemoveBank(std::uint32_t category, std::uint32_t slot) {
    vhsl::impl::se::SBankData old;
    if (player_->GetBankInfo(category, slot, &old) != 0) return true;
    (void)player_->RemoveBank(category, slot);
    DropPair(old);
    return true;
}

void CSoundEffectManager::RemoveAllBanks() {
    // Covers each slot the player was created with: 3 categories of 4 slots make 12 calls, and
    // empty slots return early.
    for (std::uint32_t c = 0; c < record_.categories; ++c) {
        for (std::uint32_t s = 0; s < record_.bankSlots; ++s) (void)RemoveBank(c, s);
    }
}

CSoundStreamPlayer::~CSoundStreamPlayer() = default;

// Stops without a fade before the player is destroyed. The address freed is block_ and not this,
// because the wrapper lies behind the stream buffer.
void CSoundStreamPlayer::OnLastRelease() {
    const vhsl::SStreamStopRecord stop{0, 0, 0};
    (void)player_->Stop(&stop);
    vhsl::CStreamPlayer::Destroy(player_);
    player_ = nullptr;
    IMemoryAllocator* heap = allocator_;
    void* block = block_;
    this->~CSoundStreamPlayer();
    heap->Free(block);
}

CSoundInMemoryStreamPlayer::~CSoundInMemoryStreamPlayer() = default;

void CSoundInMemoryStreamPlayer::OnLastRelease() {
    (void)player_->Stop(15, 0, 0);
    vhsl::CVoicePlayer::Destroy(player_);
    player_ = nullptr;
    IMemoryAllocator* heap = allocator_;
    this->~CSoundInMemoryStreamPlayer();
    heap->Free(this);
}

// --- wave-bank files -----------------------------------------------------------------------------

static_assert(sizeof(CSoundBankHeaderData) <= CSoundBankHeaderData::kPayloadOffset);
// The payload is read into the same block behind the object, so an object larger than the offset
// would be overwritten by file data.
static_assert(sizeof(CSoundBankData) <= CSoundBankData::kPayloadOffset);

CSoundBankFile::~CSoundBankFile() = default;

// The payload shares this block, so pointers from Payload() end with the last reference.
void CSoundBankFile::OnLastRelease() {
    IMemoryAllocator* heap = allocator_;
    void* block = this;
    this->~CSoundBankFile();
    heap->Free(block);
}

// Steps back from the payload to the object at the start of the block. Valid only for a pointer
// that a bank header object gave out itself.
CSoundBankHeaderData* CSoundBankHeaderData::FromPayload(const void* payload) {
    return reinterpret_cast<CSoundBankHeaderData*>(const_cast<std::uint8_t*>(static_cast<const std::uint8_t*>(payload)) -
                                                   kPayloadOffset);
}

CSoundBankData* CSoundBankData::FromPayload(const void* payload) {
    return reinterpret_cast<CSoundBankData*>(const_cast<std::uint8_t*>(static_cast<const std::uint8_t*>(payload)) -
                                             kPayloadOffset);
}

// Checks a 12-byte header (4 of magic, the text 0000, 4 of total size), then reads the payload
// into one block behind the object. A wrong tag, a short read or no memory gives null; on success
// the caller owns one reference.
template <typename T>
T* ReadBankFile(IInputStream* stream, IMemoryAllocator* allocator, const char* magic) {
    if (stream == nullptr) return nullptr;
    std::uint8_t head[12];
    if (stream->Read(head, 0, 12) != 12) return nullptr;
    if (std::memcmp(head, magic, 4) != 0 || std::memcmp(head + 4, "0000", 4) != 0) return nullptr;
    std::uint32_t total = 0;
    std::memcpy(&total, head + 8, 4);
    // A total below the header's own 12 bytes would wrap the payload size.
    if (total < 12) return nullptr;
    IMemoryAllocator* heap = allocator;
    // Without a given allocator the device in slot 0 supplies its own, and without a device the
    // default one serves.
    if (heap == nullptr) {
        CSoundDevice* device = GetSoundDevice(0);
        heap = device != nullptr ? device->Allocator() : GetDefaultAllocator();
    }
    if (heap == nullptr) return nullptr;
    // The total counts the header too: 113 leaves a payload of 101 bytes. The block makes room for
    // 104, while payloadSize_ keeps 101. A total of 12 means an empty payload.
    const std::uint32_t payloadSize = total - 12;
    const std::size_t size = T::kPayloadOffset + ((std::size_t{payloadSize} + 3) & ~std::size_t{3});
    const std::int32_t n = AsSize(size);
    if (n < 0) return nullptr;
    void* block = T::kAlignment != 0 ? heap->AllocAligned(n, T::kAlignment, kSoundTag) : heap->Alloc(n, kSoundTag);
    if (block == nullptr) return nullptr;
    T* file = new (block) T();
    file->allocator_ = heap;
    file->payload_ = static_cast<std::uint8_t*>(block) + T::kPayloadOffset;
    file->payloadSize_ = payloadSize;
    if (stream->Read(file->payload_, 0, payloadSize) != payloadSize) {
        file->~T();
        heap->Free(block);
        return nullptr;
    }
    file->SetRefCount(1);
    return file;
}

// The two readers differ in tag and result type, so a data file given to this one is refused at
// its first four bytes.
CSoundBankHeaderData* ReadWaveBankHeaderFile(IInputStream* stream, IMemoryAllocator* allocator) {
    return ReadBankFile<CSoundBankHeaderData>(stream, allocator, "_HBW");
}

CSoundBankData* ReadWaveBankDataFile(IInputStream* stream, IMemoryAllocator* allocator) {
    return ReadBankFile<CSoundBankData>(stream, allocator, "_DBW");
}

}  // namespace vhgl
