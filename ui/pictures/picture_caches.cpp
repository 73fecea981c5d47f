/*
 * Keeps three small picture caches (item, help and past portrait) whose slots each own a texture
 * and remember the id uploaded to it. Drawing an id the slot does not hold starts a background job
 * that reads the packed picture into the cache's single request. A later poll inflates it, uploads
 * it and publishes the id, after which drawing succeeds. Create must come before drawing, and
 * polling must go on for as long as pictures are wanted. The shared templates do the work; the
 * public functions pair a cache with its kind and its job function.
 */
#include "ui/pictures/picture_caches.h"

#include <array>
#include <atomic>

#include "app/app_main.h"
#include "app/archive_pack.h"
#include "app/data_archive.h"
#include "app/frame_services.h"
#include "app/game_heap.h"
#include "engine/device/graphics_device.h"
#include "engine/device/texture.h"
#include "engine/device/texture_context.h"
#include "ui/pictures/picture_request.h"
#include "ui/pictures/portrait_cache.h"

namespace {

struct SPictureSlot {
    std::atomic<int> id{-1};  // published with a release store once its upload is done
    vhgl::CDX9Texture* texture = nullptr;
    vhgl::CDX9TexContext* contexts = nullptr;
};

struct SSingleCacheKind {
    int entry;
    std::uint32_t buffer;
    std::uint32_t format;
    // Slot's texture size.
    std::uint32_t (*width)(int slot);
    std::uint32_t (*height)(int slot);
    bool dropRequestOnQuit;  // the help cache asks nothing while quit is requested
    bool freeOnQuitPoll;     // the help cache frees its request when a poll sees quit
};

template <int Slots>
struct CSingleCache {
    bool created = false;
    // A slot equal to Slots is one past the last index and means that no load is wanted; Job and
    // Poll both reject it by their range checks.
    SPictureRequest request{.slot = Slots};
    std::array<SPictureSlot, Slots> slots;
    CArchivePack pack;
};

std::uint32_t Edge256(int) { return 256; }
std::uint32_t Width512(int) { return 512; }
std::uint32_t Edge128(int) { return 128; }
// Slots 5, 6, 9 and 11 get textures twice as wide as the rest, so the slot a caller picks also
// fixes the room for its picture.
std::uint32_t KakoWidth(int slot) { return slot == 5 || slot == 6 || slot == 9 || slot == 11 ? 128 : 64; }

constexpr SSingleCacheKind kItemKind{kItemPictureEntry, kItemPictureBuffer,
                                     vhgl::kFormatCodeDxt1, &Edge256, &Edge256, false, false};
constexpr SSingleCacheKind kHelpKind{kHelpPictureEntry, kHelpPictureBuffer,
                                     vhgl::kFormatCodeDxt1, &Width512, &Edge256, true, true};
constexpr SSingleCacheKind kKakoKind{kKakoKaoStillEntry, kKakoKaoStillBuffer,
                                     vhgl::kFormatCodeDxt1, &KakoWidth, &Edge128, false, false};

CSingleCache<kItemPictureSlots>& ItemCache() {
    static CSingleCache<kItemPictureSlots> cache;
    return cache;
}
CSingleCache<kHelpPictureSlots>& HelpCache() {
    static CSingleCache<kHelpPictureSlots> cache;
    return cache;
}
CSingleCache<kKakoKaoStillSlots>& KakoCache() {
    static CSingleCache<kKakoKaoStillSlots> cache;
    return cache;
}

// The gallery tables of the past-portrait cache.
constexpr std::array<int, 4> kKakoTableEntries{985, 1042, 1044, 1047};
// The buffers belong to this struct from the time the cache is created until FreeKakoTables
// returns them to the game heap.
struct SKakoTables {
    std::array<void*, 4> bytes{};
    std::array<std::uint32_t, 4> sizes{};
};
SKakoTables& KakoTables() {
    static SKakoTables tables;
    return tables;
}
void FreeKakoTables() {
    SKakoTables& t = KakoTables();
    for (std::size_t i = 0; i < t.bytes.size(); ++i) {
        GameHeapFree(t.bytes[i]);
        // Pointer and size are reset together, so a later lookup gives null and 0 and a second
        // release does not free the same buffer again.
        t.bytes[i] = nullptr;
        t.sizes[i] = 0;
    }
}

// Can be called again: slots keep the textures and contexts they have, and only what is absent is
// created.
template <int Slots>
bool Create(CSingleCache<Slots>& cache, const SSingleCacheKind& kind) {
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    for (int s = 0; s < Slots; ++s) {
        SPictureSlot& slot = cache.slots[static_cast<std::size_t>(s)];
        if (slot.texture == nullptr && device != nullptr) {
            slot.texture = device->CreateTexture(kind.width(s), kind.height(s), 1, kind.format, 0);
        }
        if (slot.contexts == nullptr) slot.contexts = BindTextureContext(device, slot.texture);
    }
    // A negative Entry() means the pack is not open yet. If opening fails the slots keep their
    // textures for the next attempt, and the result is the state from before the call.
    if (cache.pack.Entry() < 0 && !cache.pack.OpenIndex(kind.entry)) return cache.created;
    cache.created = true;
    return true;
}

template <int Slots>
void Release(CSingleCache<Slots>& cache, BackgroundJob job) {
    // The job is let go before the request and the pack, because a load uses both.
    ReleaseOwnJob(job);
    cache.request.Clear(Slots);
    cache.pack.Release();
    for (SPictureSlot& slot : cache.slots) {
        slot.id.store(-1, std::memory_order_relaxed);
        if (slot.contexts != nullptr) slot.contexts->Release();
        if (slot.texture != nullptr) slot.texture->Release();
        slot.contexts = nullptr;
        slot.texture = nullptr;
    }
    cache.created = false;
}

// The negative test has to come before the cast to unsigned. An index entry of size 0 counts as
// having no picture.
template <int Slots>
bool IsValid(const CSingleCache<Slots>& cache, int id) {
    if (!cache.created || id < 0) return false;
    const auto i = static_cast<std::uint32_t>(id);
    return i < cache.pack.GetCount() && cache.pack.GetItemSize(i) != 0;
}

template <int Slots>
void Request(CSingleCache<Slots>& cache, const SSingleCacheKind& kind, BackgroundJob job, int id, int slot) {
    // Each cache loads one picture at a time. A request made meanwhile is dropped, not queued;
    // Draw simply asks again the next time it misses.
    if (IsBackgroundJobRegistered(job)) return;
    if (kind.dropRequestOnQuit && IsQuitRequested()) return;
    if (slot < 0 || slot >= Slots) return;
    ClearRequestAfterJob(cache.request, job, Slots);
    if (!cache.request.Allocate(kind.buffer)) return;
    // Id and slot are filled in before the job is registered, since the job reads them once it
    // runs.
    cache.request.id = id;
    cache.request.slot = slot;
    // Without a registered job no poll would ever finish this request, so it is cleared at once.
    if (!RegisterBackgroundJob(job, nullptr)) cache.request.Clear(Slots);
}

// Runs as the background job and touches only the request and the pack; textures and slot ids are
// left to Poll.
template <int Slots>
void Job(CSingleCache<Slots>& cache) {
    SPictureRequest& r = cache.request;
    if (r.slot < 0 || r.slot >= Slots || r.id < 0) {
        r.read.store(0, std::memory_order_relaxed);
        return;
    }
    (void)ReadPackItemInto(r, cache.pack, static_cast<std::uint32_t>(r.id));
}

template <int Slots>
void Poll(CSingleCache<Slots>& cache, const SSingleCacheKind& kind, BackgroundJob job) {
    const int state = GetBackgroundJobState(job);
    if (!IsBackgroundJobRegistered(job) || (state != kJobDone && state != kJobCancelled)) return;
    // Removing the finished job is what lets Request accept the next load.
    RemoveBackgroundJob(job);
    SPictureRequest& r = cache.request;
    if (IsQuitRequested()) {
        // On quit nothing is uploaded. Only the help cache clears its request here; for the others
        // Release does it.
        if (kind.freeOnQuitPoll) r.Clear(Slots);
        return;
    }
    std::uint32_t total = 0;
    // A cancelled job, or a picture that fails to inflate or upload, leaves the slot's id
    // unchanged, so the next Draw requests it again.
    if (state == kJobDone && r.slot >= 0 && r.slot < Slots && InflateRequest(r, &total)) {
        SPictureSlot& slot = cache.slots[static_cast<std::size_t>(r.slot)];
        // The release store pairs with the acquire load in Draw: whoever sees the new id also sees
        // the finished upload.
        if (UploadPicture(r.decode, total, slot.texture, 0)) slot.id.store(r.id, std::memory_order_release);
    }
    r.Clear(Slots);
}

template <int Slots>
bool Draw(CSingleCache<Slots>& cache, const SSingleCacheKind& kind, BackgroundJob job, CPrimSprt* prim, int id,
          bool valid, int slot, const SPrimPoint& position, const SPrimPoint& size, float u, float v) {
    // Invalid ids stop here and never reach Request, so they cost no load.
    if (prim == nullptr || !valid || slot < 0 || slot >= Slots) return false;
    const SPictureSlot& s = cache.slots[static_cast<std::size_t>(slot)];
    // If the slot holds 12 and 15 is drawn, 15 is requested and the prim stays untouched until a
    // poll has uploaded it. Two ids drawn through one slot therefore keep replacing each other.
    if (s.id.load(std::memory_order_acquire) != id) {
        Request(cache, kind, job, id, slot);
        return false;
    }
    prim->texture = s.contexts != nullptr ? s.contexts->GetEntry(0) : nullptr;
    prim->uvLeft = 0.0f;
    prim->uvTop = 0.0f;
    prim->uvRight = u;
    prim->uvBottom = v;
    prim->SetBox(position, size);
    return true;
}

void ItemJob() { Job(ItemCache()); }
void HelpJob() { Job(HelpCache()); }
void KakoJob() {
    if (KakoCache().request.slot > kKakoKaoStillSlots - 1) return;
    Job(KakoCache());
}

template <int Slots>
int SlotId(const CSingleCache<Slots>& cache, int slot) {
    return slot >= 0 && slot < Slots ? cache.slots[static_cast<std::size_t>(slot)].id.load(std::memory_order_acquire)
                                     : -1;
}

}  // namespace

// The job functions are the keys by which the caches find their loads in the job table.
void LoadItemPictureJob() { ItemJob(); }
void LoadHelpPictureJob() { HelpJob(); }
void LoadKakoKaoStillJob() { KakoJob(); }

bool CreateItemPictureCache() { return Create(ItemCache(), kItemKind); }
bool CreateHelpPictureCache() { return Create(HelpCache(), kHelpKind); }
bool CreateKakoKaoStillCache() {
    // Taken before Create, which opens the pack itself. The tables are loaded only by the call
    // that opens it; loading them again would overwrite pointers that are still owned.
    const bool opened = KakoCache().pack.Entry() >= 0;
    if (!Create(KakoCache(), kKakoKind)) return false;
    if (!opened) {
        SKakoTables& t = KakoTables();
        for (std::size_t i = 0; i < kKakoTableEntries.size(); ++i) {
            t.bytes[i] = LoadArchiveData(kKakoTableEntries[i], &t.sizes[i]);
            // A table that cannot be loaded stays null with size 0, and the cache still counts as
            // created.
            if (t.bytes[i] == nullptr) t.sizes[i] = 0;
        }
    }
    return true;
}

void ReleaseItemPictureCache() { Release(ItemCache(), &LoadItemPictureJob); }
void ReleaseHelpPictureCache() { Release(HelpCache(), &LoadHelpPictureJob); }
void ReleaseKakoKaoStillCache() {
    Release(KakoCache(), &LoadKakoKaoStillJob);
    FreeKakoTables();
}

void PollItemPictureCache() { Poll(ItemCache(), kItemKind, &LoadItemPictureJob); }
void PollHelpPictureCache() { Poll(HelpCache(), kHelpKind, &LoadHelpPictureJob); }
void PollKakoKaoStillCache() { Poll(KakoCache(), kKakoKind, &LoadKakoKaoStillJob); }

bool IsItemPictureValid(int id) { return IsValid(ItemCache(), id); }
bool IsHelpPictureValid(int id) { return IsValid(HelpCache(), id); }

void RequestItemPicture(int id, int slot) { Request(ItemCache(), kItemKind, &LoadItemPictureJob, id, slot); }
void RequestHelpPicture(int id, int slot) { Request(HelpCache(), kHelpKind, &LoadHelpPictureJob, id, slot); }
void RequestKakoKaoStill(int id, int slot) { Request(KakoCache(), kKakoKind, &LoadKakoKaoStillJob, id, slot); }

bool DrawItemPicture(CPrimSprt* prim, int id, const SPrimPoint& position, const SPrimPoint* size, int slot) {
    // The default shows the picture at one texel per pixel: 0.9375 x 256 = 240.
    return Draw(ItemCache(), kItemKind, &LoadItemPictureJob, prim, id, IsItemPictureValid(id), slot, position,
                size != nullptr ? *size : SPrimPoint{240.0f, 240.0f}, 0.9375f, 0.9375f);
}

bool DrawHelpPicture(CPrimSprt* prim, int id, const SPrimPoint* position, const SPrimPoint* size, int slot,
                     bool flag) {
    // The fallback sizes match the texture part drawn from 512 x 256: 0.78125 x 512 = 400 wide,
    // and 0.625 or 0.875 x 256 = 160 or 224 high.
    const SPrimPoint fallback = flag ? SPrimPoint{400.0f, 160.0f} : SPrimPoint{400.0f, 224.0f};
    return Draw(HelpCache(), kHelpKind, &LoadHelpPictureJob, prim, id, IsHelpPictureValid(id), slot,
                position != nullptr ? *position : SPrimPoint{}, size != nullptr ? *size : fallback, 0.78125f,
                flag ? 0.625f : 0.875f);
}

bool DrawKakoKaoStill(CPrimSprt* prim, int id, const SPrimPoint* position, const SPrimPoint* size, int slot,
                      int kind) {
    // These defaults suit a slot 128 wide: 0.75 x 128 = 96 and 0.9375 x 128 = 120.
    SPrimPoint fallback{96.0f, 120.0f};
    float u = 0.75f;
    float v = 0.9375f;
    if (kind == 1) {
        // The whole width of the texture is used here, and 0.625 x 128 = 80 rows of it.
        fallback = {48.0f, 80.0f};
        u = 1.0f;
        v = 0.625f;
    } else if ((kind >= 2 && kind <= 5) || kind == 8 || kind == 9 || kind == 11) {
        fallback = {64.0f, 80.0f};
        u = 1.0f;
        v = 0.625f;
    }
    // Validity is a fixed id range here; the pack's count and item sizes are not consulted as they
    // are in IsValid.
    const bool valid = KakoCache().created && id >= 0 && id <= kKakoKaoStillLastId;
    const bool drawn = Draw(KakoCache(), kKakoKind, &LoadKakoKaoStillJob, prim, id, valid, slot,
                            position != nullptr ? *position : SPrimPoint{}, size != nullptr ? *size : fallback, u, v);
    // Set only after a hit, so a miss leaves the prim's blend setting alone.
    if (drawn) prim->SetBlendIndex(0);
    return drawn;
}

// The cache keeps ownership, and the pointer is dead once ReleaseKakoKaoStillCache has run. An
// index outside the table returns null without writing size.
const void* GetKakoKaoTable(int index, std::uint32_t* size) {
    if (index < 0 || index >= static_cast<int>(kKakoTableEntries.size())) return nullptr;
    const SKakoTables& t = KakoTables();
    if (size != nullptr) *size = t.sizes[static_cast<std::size_t>(index)];
    return t.bytes[static_cast<std::size_t>(index)];
}

int ItemPictureSlotId(int slot) { return SlotId(ItemCache(), slot); }
int HelpPictureSlotId(int slot) { return SlotId(HelpCache(), slot); }
int KakoKaoStillSlotId(int slot) { return SlotId(KakoCache(), slot); }

// Polls the portrait, item and help caches in that order, recording each name just before its
// poll. The past-portrait cache is not polled here and relies on calls to PollKakoKaoStillCache.
void FinishPictureLoads() {
    frame_services::RecordFrameCall("portrait loads");
    PollPortraitCache();
    frame_services::RecordFrameCall("item picture loads");
    PollItemPictureCache();
    frame_services::RecordFrameCall("help picture loads");
    PollHelpPictureCache();
}
