/*
 * Plays the setup screen's looping film from two texture slots that are refilled in turn. Step and
 * Draw run on the frame's side, while LoadBatchJob inflates one batch on the background worker
 * into the buffers of TitleFilmPack. When the job is done, Step removes it and copies the batch
 * into the slot picked by the batch number's parity, and Draw reads from the slot of the batch it
 * shows. Draw also sets currentPicture, which RequestNextBatch compares with LoadedBatch, so
 * drawing is what paces the loading. Start has to come before the first Step, and Stop has to wait
 * for the job before the buffers go.
 */
#include "setup/title_film.h"

#include <algorithm>
#include <atomic>

#include "app/background_jobs.h"
#include "app/data_archive.h"
#include "app/game_heap.h"
#include "app/run_frame.h"
#include "app/screen_settings.h"
#include "app/ui_colors.h"
#include "engine/device/g1t_reader.h"
#include "engine/device/graphics_device.h"
#include "engine/device/texture.h"
#include "engine/device/texture_context.h"
#include "engine/io/zp_image.h"
#include "platform/gfx/device.h"
#include "ui/pictures/picture_request.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/painter_common.h"

// Shared with the worker: the job reads LoadedBatch and writes both buffers and batchReady, so
// none of these may change hands while the job is registered.
STitleFilmPack TitleFilmPack;

namespace {

// The bytes of the batch inflated by the last job (0 when it did not read).
std::atomic<std::uint32_t> g_batchBytes{0};

// The counter runs down, so a full counter gives the start value and 0 gives the target. From 255
// to 160 over 30, counter 28 gives (160 * 2 + 255 * 28) / 30 = 248. A duration of 0 gives the
// start value, not the target.
std::uint8_t Mix(std::uint8_t target, std::uint8_t start, int duration, int counter) {
    if (duration <= 0) return start;
    const int c = std::clamp(counter, 0, duration);
    return static_cast<std::uint8_t>((target * (duration - c) + start * c) / duration);
}

void ReleaseSlot(STitleFilmSlot& slot) {
    if (slot.set != nullptr) slot.set->Release();
    slot.set = nullptr;
    for (vhgl::CDX9Texture*& texture : slot.textures) {
        if (texture != nullptr) texture->Release();
        texture = nullptr;
    }
}

// Fills only what is missing, so a second call neither replaces a texture nor takes a second
// reference. Each set entry holds its own reference on the platform texture, beside the one of the
// slot's texture.
void MakeSlot(vhgl::CDX9GraphicsDevice* device, STitleFilmSlot& slot) {
    if (device == nullptr) return;
    for (vhgl::CDX9Texture*& texture : slot.textures) {
        if (texture == nullptr) {
            texture = device->CreateTexture(kTitlePictureWidth, kTitlePictureHeight, 1, vhgl::kFormatCodeDxt1, 0);
        }
    }
    if (slot.set == nullptr) slot.set = device->CreateTexContextList(kTitleBatchPictures, kTitleBatchPictures, 0);
    if (slot.set == nullptr) return;
    for (std::uint32_t k = 0; k < kTitleBatchPictures; ++k) {
        vhgl::S_DX9_GD_TEX_CTX* entry = slot.set->GetEntry(k);
        const vhgl::CDX9Texture* texture = slot.textures[k];
        if (entry == nullptr || texture == nullptr || entry->platformTexture != nullptr) continue;
        *entry = texture->entry;
        if (entry->platformTexture != nullptr) entry->platformTexture->AddRef();
    }
}

// Texture k of the slot made anew at the size and format of picture k of the batch, its set entry
// following it; null (the old texture kept) when the picture does not read, has the texture's own
// size, or no texture can be made.
vhgl::CDX9Texture* RemakeForPicture(STitleFilmSlot& slot, std::uint32_t k, const void* image, std::uint32_t bytes) {
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    vhgl::CDX9Texture*& texture = slot.textures[k];
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t format = 0;
    if (device == nullptr || texture == nullptr || !vhgl::ReadG1tPackTextureSize(image, bytes, k, &width, &height, &format) ||
        (width == texture->entry.width && height == texture->entry.height)) {
        return nullptr;
    }
    // The new texture is made before the old one is released, so a failure here leaves the slot's
    // texture and its set entry usable.
    vhgl::CDX9Texture* made = device->CreateTexture(width, height, 1, format, 0);
    if (made == nullptr) return nullptr;
    texture->Release();
    texture = made;
    if (slot.set != nullptr) {
        if (vhgl::S_DX9_GD_TEX_CTX* entry = slot.set->GetEntry(k); entry != nullptr) {
            // The entry's reference moves with it: the old platform texture loses one, the new one
            // gains one.
            if (entry->platformTexture != nullptr) entry->platformTexture->Release();
            *entry = made->entry;
            if (entry->platformTexture != nullptr) entry->platformTexture->AddRef();
        }
    }
    return made;
}

}  // namespace

// The null pointers mark the pack as closed: LoadTitleBatch and RequestNextBatch both test
// itemBuffer. No batch job may be running here, as it would write into the freed buffers.
void CloseTitleFilmPack() {
    GameHeapFree(TitleFilmPack.itemBuffer);
    GameHeapFree(TitleFilmPack.workBuffer);
    TitleFilmPack.pack.Release();
    TitleFilmPack.itemBuffer = nullptr;
    TitleFilmPack.workBuffer = nullptr;
    TitleFilmPack.itemCapacity = 0;
    TitleFilmPack.workCapacity = 0;
    TitleFilmPack.LoadedBatch = 0;
    TitleFilmPack.batchReady = false;
}

bool OpenTitleFilmPack() {
    CloseTitleFilmPack();
    if (!TitleFilmPack.pack.OpenIndex(kTitleFilmEntry)) return false;
    // One item buffer serves every batch, so it is sized for the largest. An empty pack leaves 0
    // here, which TitleItemCapacity turns into a capacity of 0 and so into a failed open.
    std::uint32_t largest = 0;
    for (std::uint32_t i = 0; i < TitleFilmPack.pack.GetCount(); ++i) largest = std::max(largest, TitleFilmPack.pack.GetItemSize(i));
    const std::size_t capacity = TitleItemCapacity(largest);
    if (capacity == 0) {
        CloseTitleFilmPack();
        return false;
    }
    TitleFilmPack.itemBuffer = GameHeapAlloc(16, capacity);
    TitleFilmPack.workBuffer = GameHeapAlloc(16, kTitleWorkBytes);
    if (TitleFilmPack.itemBuffer == nullptr || TitleFilmPack.workBuffer == nullptr) {
        CloseTitleFilmPack();
        return false;
    }
    TitleFilmPack.itemCapacity = capacity;
    TitleFilmPack.workCapacity = kTitleWorkBytes;
    return true;
}

// Runs on the worker. Each size is checked against its buffer before anything is written there,
// first the packed item and then the inflated total from its header. The byte count is stored
// last, so it is only set for a batch that inflated whole.
bool LoadTitleBatch() {
    STitleFilmPack& p = TitleFilmPack;
    if (p.itemBuffer == nullptr || p.workBuffer == nullptr || p.pack.GetCount() == 0) return false;
    const std::uint32_t batch = static_cast<std::uint32_t>(p.LoadedBatch);
    const std::uint32_t size = p.pack.GetItemSize(batch);
    if (size == 0 || size > p.itemCapacity) return false;
    if (p.pack.LoadItem(batch, p.itemBuffer) == nullptr) return false;
    vhgl::SZpImageInfo info;
    if (!vhgl::ReadZpHeader(p.itemBuffer, size, size, &info)) return false;
    if (info.totalSize == 0 || info.totalSize > p.workCapacity) return false;
    if (!DecompressZpImage(p.itemBuffer, size, p.workBuffer, p.workCapacity)) return false;
    g_batchBytes.store(info.totalSize, std::memory_order_relaxed);
    return true;
}

std::uint32_t GetTitleBatchBytes() { return g_batchBytes.load(std::memory_order_relaxed); }

// The result is at least 31 bytes more than the item: 100 gives 146 / 16 * 16 = 144.
std::size_t TitleItemCapacity(std::uint32_t largestItem) {
    if (largestItem == 0 || largestItem > kTitleWorkBytes) return 0;
    return (static_cast<std::size_t>(largestItem) + 46) / 16 * 16;
}

// The height is divided first, so the width is a multiple of 16: 768 gives 85 * 16 = 1360, and a
// 1366 wide screen puts it at x = 3. On a screen narrower than 16:9 x is negative and the sides
// are cut off, as with 1280 x 1024: width 1808, x = -264.
STitleFilmPlace PlaceTitleFilm(int screenWidth, int screenHeight) {
    STitleFilmPlace place;
    place.height = screenHeight;
    place.width = screenHeight / 9 * 16;
    place.x = (screenWidth - place.width) / 2;
    return place;
}

void STitleFilm::LoadBatchJob() {
    // Cleared first, so that a failed load does not leave the size of the batch before it.
    g_batchBytes.store(0, std::memory_order_relaxed);
    TitleFilmPack.batchReady = LoadTitleBatch();
}

// The cap on the batch count keeps the product within an int: 2^20 * 108 is about 113 million.
int STitleFilm::PictureCount() const {
    return static_cast<int>(std::min<std::uint32_t>(TitleFilmPack.pack.GetCount(), 1u << 20)) * kTitleBatchPictures;
}

void STitleFilm::Start() {
    currentPicture = 0;
    for (STitleFilmSlot& slot : slots) ReleaseSlot(slot);
    const bool opened = OpenTitleFilmPack();
    // The textures are made even when the pack did not open; Draw then stays on picture 0.
    MakeTextures();
    TitleFilmPack.LoadedBatch = 0;
    if (!opened) return;
    if (!RegisterBackgroundJob(&STitleFilm::LoadBatchJob, nullptr)) return;
    // Step is what removes the finished job and fills slot 0, so it must be called in this loop
    // for the wait to end. RunFrame keeps the frames going meanwhile.
    while (IsBackgroundJobRegistered(&STitleFilm::LoadBatchJob)) {
        Step();
        (void)RunFrame();
    }
    RequestNextBatch();
}

// Asks for a batch only once the film has reached the last one loaded, so the worker stays one
// batch ahead. With 4 batches, picture 108 is in batch 1; if LoadedBatch is 1, batch 2 is loaded
// next, and after batch 3 comes batch 0.
void STitleFilm::RequestNextBatch() {
    const int count = static_cast<int>(TitleFilmPack.pack.GetCount());
    if (count == 0 || TitleFilmPack.itemBuffer == nullptr) return;
    if (IsBackgroundJobRegistered(&STitleFilm::LoadBatchJob)) return;
    if (TitleFilmPack.LoadedBatch != currentPicture / kTitleBatchPictures) return;
    TitleFilmPack.LoadedBatch = (TitleFilmPack.LoadedBatch + 1) % count;
    (void)RegisterBackgroundJob(&STitleFilm::LoadBatchJob, nullptr);
}

void STitleFilm::MakeTextures() {
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    for (STitleFilmSlot& slot : slots) MakeSlot(device, slot);
}

// Stops at the first picture that cannot be uploaded; those before it stay replaced. A missing
// texture is passed over and does not count as a failure.
bool STitleFilm::RefreshSlot(int slotIndex, const void* image, std::uint32_t bytes) {
    if (image == nullptr || bytes == 0 || slotIndex < 0 || slotIndex > 1) return false;
    STitleFilmSlot& slot = slots[static_cast<std::size_t>(slotIndex)];
    for (std::uint32_t k = 0; k < kTitleBatchPictures; ++k) {
        vhgl::CDX9Texture* texture = slot.textures[k];
        if (texture == nullptr) continue;
        if (!UploadPicture(image, bytes, texture, k)) {
            // A picture of another size takes a texture of its own size.
            texture = RemakeForPicture(slot, k, image, bytes);
            if (texture == nullptr || !UploadPicture(image, bytes, texture, k)) return false;
        }
        if (slot.set == nullptr) continue;
        if (vhgl::S_DX9_GD_TEX_CTX* entry = slot.set->GetEntry(k); entry != nullptr) {
            // The picture's own size and format, over the same texture.
            platform::gfx::BaseTexture* held = entry->platformTexture;
            *entry = texture->entry;
            // The assignment above overwrote the pointer the entry holds a reference on; putting
            // it back keeps the reference count right.
            entry->platformTexture = held;
        }
    }
    return true;
}

void STitleFilm::Step() {
    if (!IsBackgroundJobRegistered(&STitleFilm::LoadBatchJob)) {
        RequestNextBatch();
    } else if (GetBackgroundJobState(&STitleFilm::LoadBatchJob) == kJobDone) {
        // Removed before the upload, so the next Step may request another batch. The work buffer
        // is not written again until then.
        RemoveBackgroundJob(&STitleFilm::LoadBatchJob);
        // A batch that did not read leaves the slot as it was.
        const bool whole = TitleFilmPack.batchReady &&
                           RefreshSlot(TitleFilmPack.LoadedBatch % 2, TitleFilmPack.workBuffer, GetTitleBatchBytes());
        if (whole) {
            ++batchesShown;
        } else {
            ++batchesSkipped;
        }
    }
    // The colour is mixed before the counter drops, so the first Step of a fade still shows the
    // start colour, and the target appears on the Step that finds the counter at 0.
    for (int i = 0; i < 4; ++i) {
        const auto pick = [i](const STintColour& c) -> std::uint8_t { return i == 0 ? c.r : i == 1 ? c.g : i == 2 ? c.b : c.a; };
        const std::uint8_t v = Mix(pick(tintTarget), pick(tintStart), tintDuration, tintCounter);
        (i == 0 ? tintCurrent.r : i == 1 ? tintCurrent.g : i == 2 ? tintCurrent.b : tintCurrent.a) = v;
    }
    tintCounter = std::max(tintCounter - 2, 0);
    frameCounter += 2;
}

void STitleFilm::Draw() {
    const int pictures = PictureCount();
    // The counter goes up by 2 a Step, so it is halved to move one picture at a time. With 4
    // batches (432 pictures), a counter of 440 gives picture 220: batch 2, slot 0, image 4.
    currentPicture = pictures > 0 ? static_cast<int>((frameCounter / 2) % static_cast<std::uint32_t>(pictures)) : 0;
    const STitleFilmSlot& slot = slots[static_cast<std::size_t>((currentPicture / kTitleBatchPictures) % 2)];
    const int image = currentPicture % kTitleBatchPictures;
    const STitleFilmPlace place = PlaceTitleFilm(GetScreenWidth(), GetScreenHeight());
    sprite.texture = slot.set != nullptr ? GetPackTexture(slot.set, image) : nullptr;
    sprite.uvLeft = 0.0f;
    sprite.uvTop = 0.0f;
    sprite.uvRight = 1.0f;
    sprite.uvBottom = 1.0f;
    sprite.SetBox({static_cast<float>(place.x), 0.0f}, {static_cast<float>(place.width), static_cast<float>(place.height)});
    UiColor colour;
    MakeLinearColor(colour, tintCurrent.r, tintCurrent.g, tintCurrent.b, tintCurrent.a);
    sprite.colour = PrimColourOf(colour);
    sprite.SetHidden(false);
    if (g_Prim2DContext != nullptr) g_Prim2DContext->QueuePrims(&sprite, sizeof(sprite), kDrawKeyDefault);
}

void STitleFilm::Stop() {
    // A batch still loading is waited for; its pictures are not wanted any more.
    ReleaseOwnJob(&STitleFilm::LoadBatchJob);
    // The job uses the pack and both buffers, so closing must follow the wait above.
    for (STitleFilmSlot& slot : slots) ReleaseSlot(slot);
    CloseTitleFilmPack();
}

// Starts from the colour now shown, so a fade cut short goes on without a jump. The counter of 30
// lasts 15 Steps; when already dimmed it is 0.
void STitleFilm::DimForChoice() {
    tintStart = tintCurrent;
    tintTarget = kTintDimmed;
    tintDuration = 30;
    tintCounter = tintCurrent == kTintDimmed ? 0 : 30;
}

void STitleFilm::FadeToWhite(bool animate) {
    tintStart = tintCurrent;
    tintTarget = kTintWhite;
    tintDuration = 60;
    tintCounter = !animate || tintCurrent == kTintWhite ? 0 : 60;
}

// Takes effect at the next Step, which mixes with counter 0 and so lands on the target. The
// duration must stay above 0, or Mix would return the start colour.
void STitleFilm::SetDark() {
    tintStart = tintCurrent;
    tintTarget = kTintDark;
    tintDuration = 60;
    tintCounter = 0;
}

void STitleFilm::SetWhiteAtOnce() {
    tintStart = tintCurrent;
    tintTarget = kTintWhite;
    tintDuration = 60;
    tintCounter = 0;
}
