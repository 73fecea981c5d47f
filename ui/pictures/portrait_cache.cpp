/*
 * Loads officer portraits into a fixed set of texture slots, one background load at a time, around
 * a single shared cache object. A request records face and slot and registers the job; the job
 * reads the packed image on the worker; the poll on the main thread inflates it, uploads its
 * layers and then publishes the face in the slot. Creation has to finish with all packs open
 * before the cache counts as created, and release first gets rid of the job, since the job uses
 * the packs and the request. The small faces of the additional content bypass the job and are
 * loaded directly.
 */
#include "ui/pictures/portrait_cache.h"

#include <algorithm>

#include "app/app_main.h"
#include "app/data_archive.h"
#include "app/game_heap.h"
#include "app/xls_binary.h"
#include "engine/device/graphics_device.h"
#include "engine/device/texture.h"
#include "engine/device/texture_context.h"
#include "ui/pictures/portrait_cache_state.h"
#include "ui/texture_pack.h"

namespace {

constexpr int kFacePackEntries[4] = {6, 7, 8, 9};
// The loose entry of a face of 1300-1399 is face + this, by group.
constexpr int kLooseOffsets[4] = {915, 1015, 1115, 1215};
// For faces 1300-1399 the loose offsets give adjoining runs of 100 entries: 2215-2314 for group 0
// up to 2515-2614 for group 3, then 2615-2714 with this one.
constexpr int kExtraSmallOffset = 1315;
constexpr int kLastEntry = 2715;

// There is no range check: a negative slot gives group 0 and 22 or more gives group 3, so callers
// check the slot first.
int GroupOf(int slot) {
    if (slot < 3) return 0;
    if (slot < 8) return 1;
    if (slot < 14) return 2;
    return 3;
}

// The count may not exceed 3, the size of a slot's texture and context arrays.
struct SGroupTexture {
    int count;
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t format;
};

SGroupTexture GroupTexture(int group) {
    switch (group) {
        case 0: return {3, 1024, 1024, vhgl::kFormatCodeDxt5};
        case 1: return {1, 1024, 1024, vhgl::kFormatCodeDxt5};
        case 2: return {1, 256, 128, vhgl::kFormatCodeDxt1};
        default: return {1, 128, 128, vhgl::kFormatCodeDxt5};
    }
}

// Fills in just what is missing, so it can run again after a failed creation. A texture that
// cannot be made leaves its context null as well, and uploads into it fail.
void MakeSlot(vhgl::CDX9GraphicsDevice* device, SFaceSlot& slot, const SGroupTexture& t) {
    slot.textureCount = t.count;
    for (int j = 0; j < t.count; ++j) {
        auto& texture = slot.textures[static_cast<std::size_t>(j)];
        auto& context = slot.contexts[static_cast<std::size_t>(j)];
        if (texture == nullptr && device != nullptr) {
            texture = device->CreateTexture(t.width, t.height, 1, t.format, 0);
            // A portrait's texels are stored in sRGB: sampled with the decode, the face shows in its
            // picture's own colours on the sRGB screen. The context takes the flag with the entry.
            if (texture != nullptr) texture->entry.sampler.srgb = 1;
        }
        if (context == nullptr) context = BindTextureContext(device, texture);
    }
}

void ReleaseSlot(SFaceSlot& slot) {
    // The slot reads as empty before its textures go.
    slot.face.store(-1, std::memory_order_relaxed);
    for (std::size_t j = 0; j < slot.textures.size(); ++j) {
        if (slot.contexts[j] != nullptr) slot.contexts[j]->Release();
        if (slot.textures[j] != nullptr) slot.textures[j]->Release();
        slot.contexts[j] = nullptr;
        slot.textures[j] = nullptr;
    }
}

void ReadMotionTable(CBushouFaceCache& c) {
    std::uint32_t size = 0;
    void* image = LoadArchiveData(kFaceMotionEntry, &size);
    ReadFaceMotionTable(image, size, c.motion.data());
    GameHeapFree(image);
}

// Uploads every texture of the inflated image into the slot; the face is kept only when all went
// in (a slot whose textures were partly overwritten holds no face).
bool UploadFace(SFaceSlot& slot, const void* image, std::uint32_t total, int face) {
    bool all = true;
    for (int j = 0; j < slot.textureCount; ++j) {
        if (IsQuitRequested()) return false;
        if (!UploadPicture(image, total, slot.textures[static_cast<std::size_t>(j)], static_cast<std::uint32_t>(j))) {
            all = false;
            break;
        }
    }
    // The release store pairs with the acquire load in PortraitSlotFace. If layers 0 and 1 went in
    // and layer 2 failed, the slot gets -1 rather than the old face.
    slot.face.store(all ? face : -1, std::memory_order_release);
    return all;
}

}  // namespace

bool ReadFaceMotionTable(const void* image, std::size_t size, SFaceMotion* rows) {
    // Defaults go in before the checks, so a rejected table still leaves usable rows; the caller
    // must provide room for all 1400.
    std::fill(rows, rows + kFaceMotionRows, SFaceMotion{});
    CXLSBinary table;
    if (image == nullptr || !table.XlsAttach(image, size) || table.RowCount() != kFaceMotionRows) return false;
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(kFaceMotionRows); ++i) {
        SFaceMotion& m = rows[i];
        m.layerOrder = table.XlsGetInt(i, 0);
        m.anchorV = table.XlsGetFloat(i, 1);
        m.anchorH = table.XlsGetFloat(i, 2);
        m.period = table.XlsGetInt(i, 3);
        m.amplitude = table.XlsGetFloat(i, 4);
        m.period2 = table.XlsGetInt(i, 5);
        m.phase2 = table.XlsGetInt(i, 6);
        m.amplitude2 = table.XlsGetFloat(i, 7);
    }
    return true;
}

CBushouFaceCache& FaceCache() {
    static CBushouFaceCache cache;
    return cache;
}

bool CreatePortraitCache() {
    CBushouFaceCache& c = FaceCache();
    // After a failed attempt a new call goes through again: existing textures and opened packs are
    // kept, and the rest is retried.
    if (c.created) return true;
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    for (int s = 0; s < kFaceSlotCount; ++s) MakeSlot(device, c.slots[static_cast<std::size_t>(s)], GroupTexture(GroupOf(s)));
    for (SFaceSlot& slot : c.extra) MakeSlot(device, slot, {1, 128, 128, vhgl::kFormatCodeDxt1});
    c.motionCounter = 0;
    OpenPortraitPacks();
    return c.created;
}

void OpenPortraitPacks() {
    CBushouFaceCache& c = FaceCache();
    for (std::size_t i = 0; i < c.packs.size(); ++i) {
        if (c.packs[i].Entry() < 0 && !c.packs[i].OpenIndex(kFacePackEntries[i])) return;
    }
    if (c.smallPack == nullptr) c.smallPack = LoadTexturePackFromArchive(kSmallPortraitPackEntry);
    if (c.smallPack == nullptr) return;
    // A missing or malformed motion table does not stop creation; its rows just stay at the
    // defaults.
    ReadMotionTable(c);
    c.created = true;
}

void ReleasePortraitCache() {
    CBushouFaceCache& c = FaceCache();
    // This comes first because the worker may be reading from a pack into the request's buffer.
    ReleaseOwnJob(&LoadPortraitJob);
    c.request.Clear(kFaceSlotCount);
    c.created = false;
    if (c.smallPack != nullptr) c.smallPack->Release();
    c.smallPack = nullptr;
    for (std::size_t i = c.packs.size(); i-- > 0;) c.packs[i].Release();
    for (SFaceSlot& slot : c.extra) ReleaseSlot(slot);
    for (SFaceSlot& slot : c.slots) ReleaseSlot(slot);
    c.slotDrawn = false;
    c.blockedFace = -1;
    c.blockedSlot = -1;
}

bool IsPortraitCacheCreated() { return FaceCache().created; }

void RequestPortrait(int face, int slot) {
    CBushouFaceCache& c = FaceCache();
    if (IsBackgroundJobRegistered(&LoadPortraitJob) || IsQuitRequested()) return;
    if (slot < 0 || slot >= kFaceSlotCount) return;
    // A face first blocked at poll 1000 is refused from poll 1150 on. The range check above means
    // that a cleared block, with slot -1, can never match.
    if (face == c.blockedFace && slot == c.blockedSlot && c.polls - c.blockedSince >= kPortraitGiveUpFrames) return;
    // Any buffers left from an earlier request are freed here, before Allocate replaces their
    // pointers.
    ClearRequestAfterJob(c.request, &LoadPortraitJob, kFaceSlotCount);
    if (!c.request.Allocate(kPortraitBuffer)) return;
    // Both are set before registration, as the worker may start the job at once.
    c.request.id = face;
    c.request.slot = slot;
    if (!RegisterBackgroundJob(&LoadPortraitJob, &OnPortraitJobState)) c.request.Clear(kFaceSlotCount);
}

void LoadPortraitJob() {
    CBushouFaceCache& c = FaceCache();
    SPictureRequest& r = c.request;
    r.read.store(0, std::memory_order_relaxed);
    if (r.slot < 0 || r.slot >= kFaceSlotCount) return;
    const int group = GroupOf(r.slot);
    if (r.id >= kFirstExtraFace && r.id < kPortraitCount) {
        // Face 1350 for slot 9 is group 2, so entry 1350 + 1115 = 2465. If that cannot be read,
        // the group's pack is tried instead.
        const int loose = r.id + kLooseOffsets[group];
        if (loose <= kLastEntry && ReadEntryInto(r, loose)) return;
    }
    CArchivePack& pack = c.packs[static_cast<std::size_t>(group)];
    // An id outside the pack reads item 0, yet the request keeps the id, so the slot will be
    // labelled with the face asked for.
    const std::uint32_t item =
        r.id < 0 || static_cast<std::uint32_t>(r.id) >= pack.GetCount() ? 0u : static_cast<std::uint32_t>(r.id);
    (void)ReadPackItemInto(r, pack, item);
}

void OnPortraitJobState(int state, int /*frameCount*/) {
    if (state == kJobCancelled) ClearRequestAfterJob(FaceCache().request, &LoadPortraitJob, kFaceSlotCount);
}

void PollPortraitCache() {
    CBushouFaceCache& c = FaceCache();
    ++c.polls;
    const int state = GetBackgroundJobState(&LoadPortraitJob);
    if (!IsBackgroundJobRegistered(&LoadPortraitJob) || (state != kJobDone && state != kJobCancelled)) {
        // The counter also advances on frames without a finished load, which keeps the pulse
        // moving evenly.
        c.motionCounter += 2;
        return;
    }
    RemoveBackgroundJob(&LoadPortraitJob);
    SPictureRequest& r = c.request;
    if (IsQuitRequested()) {
        r.Clear(kFaceSlotCount);
        return;
    }
    if (state == kJobDone && r.slot >= 0 && r.slot < kFaceSlotCount && r.decode != nullptr) {
        if (c.slotDrawn) {
            // Another caller kept drawing the slot's old face: the load is dropped, and after a
            // while no longer made again.
            if (c.blockedFace != r.id || c.blockedSlot != r.slot) {
                c.blockedFace = r.id;
                c.blockedSlot = r.slot;
                // The time is taken when the pair of face and slot changes, so repeated drops of
                // the same pair count from the first one.
                c.blockedSince = c.polls;
            }
        } else if (std::uint32_t total = 0; InflateRequest(r, &total)) {
            // Any face that gets into the blocked slot lifts the block, not just the one given up.
            if (UploadFace(c.slots[static_cast<std::size_t>(r.slot)], r.decode, total, r.id) && r.slot == c.blockedSlot) {
                c.blockedFace = -1;
                c.blockedSlot = -1;
            }
        }
    }
    // The two buffers, 6356992 bytes together, are thus held just from the request to this poll.
    r.Clear(kFaceSlotCount);
    c.motionCounter += 2;
}

void LoadExtraSmallPortraits() {
    CBushouFaceCache& c = FaceCache();
    if (!c.created) return;
    // A local request leaves the cache's pending one untouched. Its buffers are taken at the first
    // entry that exists and reused for the later faces.
    SPictureRequest r;
    for (int face = kFirstExtraFace; face < kPortraitCount && !IsQuitRequested(); ++face) {
        const int entry = face + kExtraSmallOffset;
        if (entry > kLastEntry || !ArchiveEntryExists(entry)) continue;
        if (r.source == nullptr && !r.Allocate(kPortraitBuffer)) return;
        std::uint32_t total = 0;
        if (!ReadEntryInto(r, entry) || !InflateRequest(r, &total)) continue;
        if (IsQuitRequested()) break;
        (void)UploadFace(c.extra[static_cast<std::size_t>(face - kFirstExtraFace)], r.decode, total, face);
    }
    // Needed on every way out of the loop, as the request has no destructor to free its buffers.
    r.Clear(0);
}

const SFaceMotion& GetFaceMotion(int face) {
    static const SFaceMotion fallback{};
    return face >= 0 && face < kFaceMotionRows ? FaceCache().motion[static_cast<std::size_t>(face)] : fallback;
}

int GetFaceMotionCounter() { return FaceCache().motionCounter; }

int PortraitSlotFace(int slot) {
    const CBushouFaceCache& c = FaceCache();
    if (slot >= 0 && slot < kFaceSlotCount) return c.slots[static_cast<std::size_t>(slot)].face.load(std::memory_order_acquire);
    // Slot 22 becomes extra 0, the place of face 1300, and slot 121 becomes extra 99.
    const int extra = slot - kFaceSlotCount;
    if (extra >= 0 && extra < kExtraFaceSlotCount) return c.extra[static_cast<std::size_t>(extra)].face.load(std::memory_order_acquire);
    return -1;
}

bool IsPortraitSlotDrawn() { return FaceCache().slotDrawn; }
