/*
 * Loads still pictures from the archive in the background and draws them, and draws item pictures
 * from a cache. SetStill stores the id and StartLoad registers a job that reads the bytes into a
 * shared SStillLoad; Update waits for the job to end, turns the bytes into a texture pack and sets
 * loaded, which Draw requires. The worker writes the read fields, and the main-thread update
 * touches them only once the job is done or cancelled, so the job table keeps the two apart.
 */
#include "ui/system/message_pictures.h"

#include <cmath>

#include "app/background_jobs.h"
#include "app/data_archive.h"
#include "app/game_heap.h"
#include "app/screen_settings.h"
#include "data/game.h"
#include "data/item.h"
#include "engine/device/texture_context.h"
#include "ui/pictures/picture_caches.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/rsc_station.h"
#include "ui/texture_pack.h"

namespace {

constexpr int kItemCount = 400;
constexpr int kLastItemPicture = 255;

SStillLoad g_still;
SStillLoad g_smallStill;

// On the worker: the pending entry's bytes, and which entry they are.
void ReadStill(SStillLoad& load) {
    const int entry = load.pending;
    void* data = nullptr;
    std::uint32_t size = 0;
    if (entry >= 0 && GetArchiveEntrySize(entry) != 0) {
        data = LoadArchiveEntry(entry, nullptr, 0, 0);
        if (data != nullptr) size = GetArchiveEntrySize(entry);
    }
    load.data = data;
    load.size = data != nullptr ? size : 0;
    // Recorded even when nothing was read, so that UpdateStill takes the request as answered and
    // does not start it again.
    load.readEntry = entry;
}

void FreeRead(SStillLoad& load) {
    if (load.data != nullptr) GameHeapFree(load.data);
    load.data = nullptr;
    load.size = 0;
    load.readEntry = -1;
}

void ReleasePack(SStillLoad& load) {
    if (load.pack != nullptr) load.pack->Release();
    load.pack = nullptr;
}

// Starts a load of the entry unless the job is already in the table.
bool StartStillLoad(SStillLoad& load, BackgroundJob job, int entry) {
    if (IsBackgroundJobRegistered(job) || entry < 0) return false;
    ReleasePack(load);
    // Set before the job is registered, since ReadStill takes the entry from here on the worker.
    load.pending = entry;
    load.jobEntry = entry;
    return RegisterBackgroundJob(job, nullptr);
}

// The update of a still window: a finished job's bytes become the texture here, on the main
// thread. A job that read another still than the one now wanted is loaded again.
template <class Win>
void UpdateStill(Win& win, SStillLoad& load, BackgroundJob job, int wanted) {
    if (!IsBackgroundJobRegistered(job)) return;
    const int state = GetBackgroundJobState(job);
    if (state != kJobDone && state != kJobCancelled) return;
    // Out of the table first: StartLoad below does nothing while the job is still registered.
    RemoveBackgroundJob(job);
    if (state == kJobDone && load.readEntry == wanted && wanted >= 0) {
        ReleasePack(load);
        // Without bytes pack stays null; the still counts as loaded all the same, and
        // DrawStillPicture draws nothing for it.
        if (load.data != nullptr && load.size != 0) load.pack = LoadTexturePackFromMemory(load.data, load.size);
        win.loaded = true;
    }
    // Worked out before FreeRead resets readEntry to -1. If still 3 was being read when 5 was set,
    // readEntry is 577 and wanted 579, so the bytes are dropped and a new load starts.
    const bool stale = state == kJobDone && load.readEntry != wanted;
    FreeRead(load);
    if (stale && wanted >= 0) win.StartLoad();
}

void DrawStillPicture(CCmnControl& win, CPrimSprt& sprite, const SStillLoad& load, int bw, int bh, int atlasW,
                      int atlasH, std::int32_t key) {
    if (load.pack == nullptr || g_Prim2DContext == nullptr) return;
    const SRscSpriteRect row{0, 0, 0, 0, static_cast<std::uint16_t>(bw), static_cast<std::uint16_t>(bh),
                             static_cast<std::uint16_t>(atlasW), static_cast<std::uint16_t>(atlasH)};
    const SViewRect at = win.GetAbsoluteRect();
    SetSprtFromRectSized(&sprite, row, load.pack, {static_cast<float>(at.x), static_cast<float>(at.y)},
                         {static_cast<float>(at.width), static_cast<float>(at.height)});
    sprite.SetHidden(false);
    g_Prim2DContext->QueuePrims(&sprite, sizeof sprite, key);
}

}  // namespace

int GetEventStillEntry(int still) {
    if (still < 0 || still > kLastStillId) return -1;
    // The stills lie in four runs of the archive: 0-60 at 574-634, 61-82 at 963-984, 83-135 at
    // 1072-1124 and 136-150 at 948-962.
    if (still <= 60) return 574 + still;
    if (still <= 82) return 902 + still;
    if (still <= 135) return 989 + still;
    return 812 + still;
}

int GetSmallStillEntry(int still) { return still >= 0 && still <= kLastSmallStillId ? 635 + still : -1; }

SViewRect GetMessagePictureRect(int bw, int bh, int windowX) {
    const int cw = GetWindowWidth();
    // Beyond 1280 boxes grow at half the rate of the window: a width of 1920 gives 1.25, so a 576
    // x 432 still becomes 720 x 540.
    const float a = cw <= 1280 ? 1.0f : static_cast<float>(cw) / 2560.0f + 0.5f;
    SViewRect rect;
    rect.width = static_cast<int>(static_cast<float>(bw) * a);
    rect.height = static_cast<int>(static_cast<float>(bh) * a);
    rect.x = (cw - rect.width) / 2 - windowX;
    const float still = 432.0f * a;
    // A smaller box shares the vertical centre of a full still whose bottom edge is at -10. At
    // scale 1.25 a height of 432 gives y -550 and 224 gives -420, both centred on -280.
    rect.y = -10 - static_cast<int>(still - (still - static_cast<float>(bh) * a) * 0.5f);
    return rect;
}

SStillLoad& GetEventStillLoad() { return g_still; }
SStillLoad& GetSmallStillLoad() { return g_smallStill; }

void LoadEventStillJob() { ReadStill(g_still); }
void LoadSmallStillJob() { ReadStill(g_smallStill); }

// ---------------------------------------------------------------------------------------------
// The event still

void CStillEventWin::SetStill(int id) {
    if (id == stillId) return;
    stillId = id;
    if (id >= 0 && id <= kLastStillId) {
        StartLoad();
        return;
    }
    // A read still running for the old id is not stopped; UpdateStill drops its bytes, as no entry
    // is wanted.
    ReleasePack(g_still);
    loaded = false;
}

void CStillEventWin::StartLoad() {
    if (stillId < 0 || stillId > kLastStillId) return;
    // A job for an earlier still may be in the table; UpdateStill notices the difference when it
    // is done and calls this again.
    if (IsBackgroundJobRegistered(&LoadEventStillJob)) return;
    loaded = false;
    (void)StartStillLoad(g_still, &LoadEventStillJob, GetEventStillEntry(stillId));
}

void CStillEventWin::Release() {
    ReleasePack(g_still);
    loaded = false;
}

void CStillEventWin::Update() { UpdateStill(*this, g_still, &LoadEventStillJob, GetEventStillEntry(stillId)); }

void CStillEventWin::Draw() {
    if (!IsVisible() || stillId < 0 || stillId > kLastStillId || !loaded) return;
    const SViewPoint origin = parent != nullptr ? GetAbsolutePosition(*parent) : SViewPoint{};
    const SViewRect rect = GetMessagePictureRect(kStillWidth, kStillHeight, origin.x);
    // Written to the control before the draw, which places the sprite by GetAbsoluteRect.
    x = rect.x;
    y = rect.y;
    width = rect.width;
    height = rect.height;
    DrawStillPicture(*this, sprite, g_still, kStillWidth, kStillHeight, 1024, 512, sortKey);
}

// ---------------------------------------------------------------------------------------------
// The small still

void CStillEventKomonoWin::SetStill(int id) {
    if (id == stillId) return;
    stillId = id;
    if (id >= 0 && id <= kLastSmallStillId) {
        StartLoad();
        return;
    }
    ReleasePack(g_smallStill);
    loaded = false;
}

void CStillEventKomonoWin::StartLoad() {
    if (stillId < 0 || stillId > kLastSmallStillId) return;
    if (IsBackgroundJobRegistered(&LoadSmallStillJob)) return;
    loaded = false;
    (void)StartStillLoad(g_smallStill, &LoadSmallStillJob, GetSmallStillEntry(stillId));
}

void CStillEventKomonoWin::Release() {
    ReleasePack(g_smallStill);
    loaded = false;
}

void CStillEventKomonoWin::Update() {
    UpdateStill(*this, g_smallStill, &LoadSmallStillJob, GetSmallStillEntry(stillId));
}

void CStillEventKomonoWin::Draw() {
    if (!IsVisible() || stillId < 0 || stillId > kLastSmallStillId || !loaded) return;
    // The rectangle is not computed here: the picture is stretched to whatever size the control
    // has.
    DrawStillPicture(*this, sprite, g_smallStill, kSmallStillWidth, kSmallStillHeight, 512, 256, kDrawKeyDefault);
}

// ---------------------------------------------------------------------------------------------
// The item picture

void CMessageItemWin::SetItem(int id) {
    // Cleared first, so that an id outside 0-399 or a picture number above 255 leaves nothing to
    // draw, while itemId still records what was asked for.
    pictureId = -1;
    if (id >= 0 && id < kItemCount) {
        const int picture = GetGameData().items[static_cast<std::size_t>(id)].valueB;
        if (picture <= kLastItemPicture) pictureId = picture;
    }
    itemId = id;
}

void CMessageItemWin::Draw() {
    if (!IsVisible() || pictureId < 0 || pictureId > kLastItemPicture) return;
    const SViewRect at = GetAbsoluteRect();
    const SPrimPoint size{static_cast<float>(at.width), static_cast<float>(at.height)};
    if (!DrawItemPicture(&sprite, pictureId, {static_cast<float>(at.x), static_cast<float>(at.y)}, &size, cacheSlot))
        return;
    if (g_Prim2DContext != nullptr) g_Prim2DContext->QueuePrims(&sprite, sizeof sprite, kDrawKeyDefault);
}
