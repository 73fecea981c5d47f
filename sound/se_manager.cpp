/*
 * Plays numbered sound effects through the sound library and keeps a slot for each voice it
 * starts. Init creates the library's effect manager and LoadAllBanks fills the bank table; only
 * then can Resolve turn a number into a category and a cue. A play request passes the drop rules,
 * the bank lookup and the pool limit, where a priority sound may push out another, before it gets
 * a voice and a slot. Update counts as one frame: it moves the voices that follow the listener,
 * frees the slots of ended ones and starts delayed requests. Release gives back the banks and the
 * manager.
 */
#include "sound/se_manager.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "app/archive_pack.h"
#include "engine/io/input_stream.h"
#include "sound/engine/sound_device.h"
#include "sound/library/sound_params.h"
#include "sound/sound_environment.h"

namespace {

// Has to stay in ascending order, because IsProtectedSeId uses a binary search. The size must
// match the number of entries too: missing ones would become zeros at the end and break the order.
constexpr std::array<std::int16_t, 76> kProtected = {
    139, 140, 141, 142, 143, 146, 265, 275, 390, 516, 668, 669, 670, 671, 678, 679, 681, 682, 683,
    684, 685, 686, 688, 691, 692, 693, 694, 695, 696, 697, 698, 699, 700, 702, 708, 709, 710, 711,
    713, 714, 718, 720, 721, 773, 774, 777, 778, 784, 785, 786, 787, 789, 800, 801, 802, 805, 806,
    807, 821, 822, 823, 896, 897, 898, 899, 900, 901, 902, 903, 904, 906, 907, 908, 910, 911, 1166};

bool IsFinite(const std::array<float, 4>& v) {
    return std::all_of(v.begin(), v.end(), [](float f) { return std::isfinite(f); });
}

vhsl::SVector4 Vec(const std::array<float, 4>& v) { return {v[0], v[1], v[2], v[3]}; }

// The words the 2-D and 3-D library requests share.
template <typename Record>
void FillRecord(Record& record, int category, int slot, int cue, const SSeRequest& request) {
    record.category = static_cast<std::uint8_t>(category);
    record.slot = static_cast<std::uint8_t>(slot);
    record.cue = static_cast<std::uint8_t>(cue);
    record.note = static_cast<std::uint8_t>(request.note & 0xFFu);
    // The library gets only the product, while SlotOf keeps both factors, so that SetSeVolume can
    // replace the volume and still apply the gain.
    record.volume = request.volume * request.gain;
    record.pitch = request.pitch;
    record.sendLevel = 0.0f;
    record.outputKind = static_cast<std::uint32_t>(GetSeOutputKind(request.number));
}

// A slot of a voice the library took.
SSeVoiceSlot SlotOf(std::uint32_t handle, const SSeRequest& request, std::uint16_t stamp) {
    // Flags and position are not set here; Play3DSe adds them for its own voices.
    SSeVoiceSlot slot;
    slot.handle = handle;
    slot.number = static_cast<std::int16_t>(request.number);
    slot.startStamp = stamp;
    slot.volume = request.volume;
    slot.gain = request.gain;
    return slot;
}

}  // namespace

int GetSeOutputKind(int n) {
    // The number alone decides, whichever play method is used: 383 gives 3, 384 gives 1 and 385
    // gives 3 again.
    const bool threeD = (n >= 13 && n <= 18) || (n >= 256 && n <= 383) || n == 385 || n == 386 || (n >= 768 && n <= 895);
    return threeD ? 3 : 1;
}

bool IsProtectedSeId(int number) {
    return std::binary_search(kProtected.begin(), kProtected.end(), static_cast<std::int16_t>(number));
}

CSeManager::~CSeManager() { Release(); }

void CSeManager::Init() {
    vhgl::CSoundDevice* device = GetGameSoundDevice();
    if (initialised_ || device == nullptr || IsSoundPartOff("SE_MODE")) return;
    vhsl::SSePlayerCreateParams record;
    record.reserved0 = 0;
    record.categories = kCategories;
    record.bankSlots = kBankSlots;
    record.voices = kSlots;
    record.handles2D = kPool2D;
    record.handles3D = kPool3D;
    effects_ = device->CreateSeManager(&record, nullptr);
    if (effects_ == nullptr) return;
    masterVolume_ = 1.0f;
    ApplyReverbPreset();
    banks_.fill(-1);
    slots_.fill(SSeVoiceSlot{});
    delayed_.fill(SSeDelayedRequest{});
    // Set only once the manager exists, so a true flag means that effects_ is not null, and the
    // other methods rely on that when they use Player() unchecked. A failed creation returns
    // earlier and leaves Init free to be tried again.
    initialised_ = true;
}

void CSeManager::ApplyReverbPreset() {
    // -1 marks the preset as dealt with. Release does not reset the marker, so an Init after a
    // Release does not send the preset again.
    if (reverbMarker_ == -1) return;
    vhgl::CSoundDevice* device = GetGameSoundDevice();
    if (device != nullptr && device->Core() != nullptr) {
        const vhsl::SReverbParameters room{-10000.0f, 0.0f,   1.0f,   0.5f,   -10000.0f, 0.02f,
                                           -10000.0f, 0.04f, 100.0f, 100.0f, 5000.0f};
        (void)device->Core()->SetReverb(&room, 1.0f);
    }
    reverbMarker_ = -1;
}

void CSeManager::LoadAllBanks() {
    if (!initialised_) return;
    CArchivePack pack;
    if (!pack.Load(kBankEntry)) return;
    // Pairs past the last category have no place in the table and are left alone.
    const int pairs = std::min<int>(static_cast<int>(pack.GetCount() / 2), kCategories);
    for (int c = 0; c < pairs; ++c) {
        // A category whose first bank slot already holds its own number is loaded, so a repeated
        // call only tries the ones that failed before.
        if (banks_[static_cast<std::size_t>(c * kBankSlots)] == c) continue;
        // Items come in pairs, header first: category 3 uses items 6 and 7.
        const auto h = static_cast<std::uint32_t>(2 * c);
        if (LoadBanks(c, pack.GetItem(h), pack.GetItemSize(h), pack.GetItem(h + 1), pack.GetItemSize(h + 1))) {
            banks_[static_cast<std::size_t>(c * kBankSlots)] = c;
        }
    }
    pack.Release();
}

// Reads both parts into bank objects and adds them as slot 0 of the category. It does not write
// banks_; LoadAllBanks does that after a true result, and until then Resolve refuses the category.
bool CSeManager::LoadBanks(int category, const void* header, std::uint32_t headerSize, const void* data,
                           std::uint32_t dataSize) {
    if (!initialised_ || category < 0 || category >= kCategories || header == nullptr || data == nullptr) return false;
    vhgl::IMemoryAllocator* heap = GetGameSoundDevice() != nullptr ? GetGameSoundDevice()->Allocator() : nullptr;
    vhgl::CByteArrayInputStream headerStream;
    vhgl::CByteArrayInputStream dataStream;
    if (!headerStream.Open(header, 0, headerSize) || !dataStream.Open(data, 0, dataSize)) return false;
    vhgl::CSoundBankHeaderData* h = vhgl::ReadWaveBankHeaderFile(&headerStream, heap);
    if (h == nullptr) return false;
    vhgl::CSoundBankData* d = vhgl::ReadWaveBankDataFile(&dataStream, heap);
    // The header object exists by now and has to be released on this way out as well. After
    // AddBank both objects are released here, whether the bank was added or not.
    if (d == nullptr) {
        (void)h->Release();
        return false;
    }
    const bool added = effects_->AddBank(static_cast<std::uint32_t>(category), 0, h, d);
    (void)h->Release();
    (void)d->Release();
    return added;
}

vhsl::CSePlayer* CSeManager::Player() const { return effects_ != nullptr ? effects_->Player() : nullptr; }

void CSeManager::SetMasterVolume(float volume) {
    masterVolume_ = volume;
    if (initialised_) (void)Player()->SetMasterVolume(volume, 0);
}

// The quotient of the number is the category and the remainder the cue. A category whose bank is
// not loaded still has -1 in the table and is refused; on failure the key is left untouched.
bool CSeManager::Resolve(int number, Key* key) const {
    if (number < 0 || number >= kNumbers) return false;
    const int category = number / kCuesPerCategory;
    const std::int32_t entry = banks_[static_cast<std::size_t>(category * kBankSlots)];
    if (entry < 0 || entry >= kCategories) return false;
    *key = Key{category, 0, number % kCuesPerCategory};
    return true;
}

// Limits how often one number sounds at once, counting its 2-D and 3-D voices together. Forced
// requests skip both rules. The second rule, no second start within the same frame, applies only
// when the caller asks for it and the request does not opt out.
bool CSeManager::IsDropped(const SSeRequest& request, bool checkFrame) const {
    if ((request.flags & kSeRequestForced) != 0) return false;
    int copies = 0;
    bool thisFrame = false;
    for (const SSeVoiceSlot& s : slots_) {
        if (s.handle == 0 || s.number != request.number) continue;
        ++copies;
        if (s.startStamp == frameStamp_) thisFrame = true;
    }
    if (copies >= kCopiesOfOne) return true;
    return checkFrame && (request.flags & kSeRequestNoFrameCheck) == 0 && thisFrame;
}

int CSeManager::InUse(bool is3D) const {
    return static_cast<int>(std::count_if(slots_.begin(), slots_.end(), [is3D](const SSeVoiceSlot& s) {
        return s.handle != 0 && ((s.flags & kSeSlot3D) != 0) == is3D;
    }));
}

SSeVoiceSlot* CSeManager::FreeSlot() {
    for (SSeVoiceSlot& s : slots_) {
        if (s.handle == 0) return &s;
    }
    return nullptr;
}

SSeVoiceSlot* CSeManager::FindSlot(std::uint32_t handle) {
    // Handle 0 marks a free slot, so without this test a search for 0 would return a free slot as
    // if it were a voice.
    if (handle == 0) return nullptr;
    for (SSeVoiceSlot& s : slots_) {
        if (s.handle == handle) return &s;
    }
    return nullptr;
}

void CSeManager::Steal(SSeVoiceSlot& slot) {
    // The voice is released only if the stop succeeded, but the slot is cleared in either case, so
    // the caller can count on it being free.
    if (Player()->SetVoiceStop(slot.handle, vhsl::kSeStopAtOnce, 0) == 0) (void)Player()->ReleaseVoice(slot.handle);
    slot = SSeVoiceSlot{};
}

// Takes the first voice in slot order that is neither protected nor marked to keep, whatever its
// age or volume. If there is none, nothing is freed.
void CSeManager::Steal2D() {
    for (SSeVoiceSlot& s : slots_) {
        if (s.handle != 0 && (s.flags & kSeSlot3D) == 0 && !IsProtectedSeId(s.number) && (s.flags & kSeSlotKeep) == 0) {
            Steal(s);
            return;
        }
    }
}

void CSeManager::Steal3D() {
    const SoundVec4 listener = GetListenerPosition();
    int candidates = 0;
    SSeVoiceSlot* farthest = nullptr;
    float best = 0.0f;
    for (SSeVoiceSlot& s : slots_) {
        if (s.handle == 0 || (s.flags & kSeSlot3D) == 0 || IsProtectedSeId(s.number) || (s.flags & kSeSlotKeep) != 0) {
            continue;
        }
        ++candidates;
        const float dx = s.position[0] - listener[0];
        const float dz = s.position[2] - listener[2];
        // Only x and z count; height is ignored. Offsets of 3 and 4 give 5, so a voice 6 away
        // along x would be taken first.
        const float d = std::sqrt(dx * dx + dz * dz);
        if (d > best) {
            best = d;
            farthest = &s;
        }
    }
    // A lone candidate is left playing. Since the search starts at 0 and needs a greater distance,
    // voices exactly at the listener's x and z are not taken either.
    if (candidates >= 2 && farthest != nullptr) Steal(*farthest);
}

bool CSeManager::PlaySe(const SSeRequest& request) {
    if (request.handle != nullptr) *request.handle = 0;
    if (!initialised_) return false;
    // A dropped request counts as success but leaves the handle at 0, so a caller that needs the
    // voice has to look at the handle and not only at the result.
    if (IsDropped(request, true)) return true;
    Key key{};
    if (!Resolve(request.number, &key)) return false;
    vhsl::SSePlayRecord record;
    FillRecord(record, key.category, key.slot, key.cue, request);
    record.pan = request.pan;
    const bool priority = (request.flags & kSeRequestForced) != 0 || IsProtectedSeId(request.number);
    if (InUse(false) >= kPool2D && priority) Steal2D();
    // Counted again because the steal may have found nothing to take; a sound without priority
    // gets here with the pool still full and fails.
    if (InUse(false) >= kPool2D) return false;
    // The slot is taken before the library's play, so that no voice starts without one.
    SSeVoiceSlot* slot = FreeSlot();
    std::uint32_t handle = 0;
    if (slot == nullptr || Player()->Play(0, &record, &handle) != 0) return false;
    *slot = SlotOf(handle, request, frameStamp_);
    if (request.handle != nullptr) *request.handle = handle;
    return true;
}

bool CSeManager::Play3DSe(const SSeRequest& request) {
    if (request.handle != nullptr) *request.handle = 0;
    if (!initialised_) return false;
    // Without the frame check, several 3-D voices of one number may start in the same frame, up to
    // the limit on copies.
    if (IsDropped(request, false)) return true;
    Key key{};
    if (!Resolve(request.number, &key)) return false;
    const bool atListener = (request.flags & kSeRequestAtListener) != 0;
    const std::array<float, 4> position = atListener ? GetListenerPosition() : request.position;
    // Infinite or NaN coordinates are refused before they reach the library or the slot, where
    // they would upset the distances Steal3D compares.
    if (!IsFinite(position) || !IsFinite(request.velocity)) return false;
    vhsl::SSePlay3DRecord record;
    FillRecord(record, key.category, key.slot, key.cue, request);
    record.position = Vec(position);
    record.velocity = Vec(request.velocity);
    record.minDistance = std::bit_cast<float>(0x021FFFD9u);
    record.maxDistance = 3.4028235e38f;
    const bool priority = (request.flags & kSeRequestForced) != 0 || IsProtectedSeId(request.number);
    if (InUse(true) >= kPool3D && priority) Steal3D();
    if (InUse(true) >= kPool3D) return false;
    SSeVoiceSlot* slot = FreeSlot();
    std::uint32_t handle = 0;
    if (slot == nullptr || Player()->Play3D(0, &record, &handle) != 0) return false;
    *slot = SlotOf(handle, request, frameStamp_);
    // The keep flag shields a forced sound from Steal3D later on; its number alone would not show
    // that it was forced. The follow flag makes Update move the voice with the listener.
    slot->flags = kSeSlot3D | (priority ? kSeSlotKeep : 0u) | (atListener ? kSeSlotFollows : 0u);
    slot->position = position;
    if (request.handle != nullptr) *request.handle = handle;
    return true;
}

bool CSeManager::SetSeVolume(std::uint32_t handle, float volume) {
    SSeVoiceSlot* slot = initialised_ ? FindSlot(handle) : nullptr;
    if (slot == nullptr) return false;
    slot->volume = volume;
    return Player()->SetVoiceVolume(handle, slot->gain * volume) == 0;
}

bool CSeManager::SetSeLevel(std::uint32_t handle, float level) {
    SSeVoiceSlot* slot = initialised_ ? FindSlot(handle) : nullptr;
    if (slot == nullptr) return false;
    // The level is not stored, so it lasts only until the next volume call. With gain 0.5, volume
    // 0.8 and level 0.5 the voice gets 0.2; SetSeVolume with 0.8 then brings it back to 0.4.
    return Player()->SetVoiceVolume(handle, slot->gain * slot->volume * level) == 0;
}

bool CSeManager::SetSePosition(std::uint32_t handle, const std::array<float, 4>& position) {
    SSeVoiceSlot* slot = initialised_ ? FindSlot(handle) : nullptr;
    if (slot == nullptr) return false;
    // For a voice that follows the listener this holds only until the next Update, which writes
    // the listener's position over it.
    slot->position = position;
    return Player()->SetVoicePosition(handle, position[0], position[1], position[2]) == 0;
}

bool CSeManager::QueueSe(const SSeRequest& request, std::uint32_t frames) {
    // A count of 0 marks a free entry, so a request for 0 frames cannot be queued and is refused.
    if (!initialised_ || frames == 0) return false;
    for (SSeDelayedRequest& d : delayed_) {
        if (d.frames != 0) continue;
        d.frames = frames;
        d.waiting = 1;
        // The copy includes the handle pointer, through which PlaySe writes when the wait is over,
        // so its target has to live until then.
        d.request = request;
        return true;
    }
    return false;
}

void CSeManager::Update() {
    if (!initialised_) return;
    // Moves on before anything is started, so delayed sounds played below carry the new frame's
    // stamp. Stamps are compared only for equality, never for order, and the cast wraps them at
    // 65536.
    frameStamp_ = static_cast<std::uint16_t>(frameStamp_ + 2);
    vhsl::CSePlayer* player = Player();
    for (SSeVoiceSlot& s : slots_) {
        if (s.handle == 0 || (s.flags & kSeSlotFollows) == 0) continue;
        const SoundVec4 at = GetListenerPosition();
        s.position = {at[0], at[1], at[2], s.position[3]};
        (void)player->SetVoicePosition(s.handle, at[0], at[1], at[2]);
    }
    // Runs before the delayed requests, so that they can use the slots of voices that have just
    // ended. A voice whose state cannot be read is treated as ended.
    for (SSeVoiceSlot& s : slots_) {
        if (s.handle == 0) continue;
        std::uint32_t state = 0;
        if (player->GetVoiceState(s.handle, &state) != 0 || (state & 1u) == 0) {
            (void)player->ReleaseVoice(s.handle);
            s = SSeVoiceSlot{};
        }
    }
    for (SSeDelayedRequest& d : delayed_) {
        if (d.frames == 0) continue;
        // A request queued with 3 plays in the third Update from then. The entry is free again
        // before the play, whose result is ignored: a sound that finds no room is not tried again.
        if (--d.frames == 0) {
            d.waiting = 0;
            (void)PlaySe(d.request);
        }
    }
}

void CSeManager::Release() {
    if (effects_ != nullptr) {
        // Banks are removed while the manager still exists, and only those marked as loaded. A
        // second call finds effects_ null and just resets the tables, so the destructor may follow
        // an explicit Release.
        for (int c = 0; c < kCategories; ++c) {
            for (int slot = 0; slot < kBankSlots; ++slot) {
                const std::int32_t entry = banks_[static_cast<std::size_t>(c * kBankSlots + slot)];
                if (entry >= 0 && entry < kCategories) {
                    (void)effects_->RemoveBank(static_cast<std::uint32_t>(c), static_cast<std::uint32_t>(slot));
                }
            }
        }
        (void)effects_->Release();
        effects_ = nullptr;
    }
    banks_.fill(-1);
    slots_.fill(SSeVoiceSlot{});
    initialised_ = false;
}
