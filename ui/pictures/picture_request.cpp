/*
 * Moves one picture from the archive into a texture, in steps that a cache splits between two
 * threads. The cache allocates the request's two buffers, its job fills the source buffer through
 * one of the two readers, and the main thread then inflates source into decode and uploads from
 * there. The byte count in read links the two halves: zero tells the inflate that there is nothing
 * to use. The job helpers at the end keep the buffers from being freed while the worker still has
 * the job in hand.
 */
#include "ui/pictures/picture_request.h"

#include "app/archive_pack.h"
#include "app/data_archive.h"
#include "app/game_heap.h"
#include "app/graphics_system.h"
#include "app/shared_services.h"
#include "engine/device/graphics_device.h"
#include "engine/device/texture.h"
#include "engine/device/texture_context.h"
#include "engine/io/zp_image.h"
#include "platform/gfx/device.h"
#include "platform/sync.h"

// Call it on a request that holds no buffers, since the old pointers are overwritten without being
// freed. The id and slot are left for the caller to set.
bool SPictureRequest::Allocate(std::uint32_t bytes) {
    source = GameHeapAlloc(16, bytes);
    decode = GameHeapAlloc(16, bytes);
    if (source == nullptr || decode == nullptr) {
        GameHeapFree(source);
        GameHeapFree(decode);
        source = nullptr;
        decode = nullptr;
        capacity = 0;
        return false;
    }
    capacity = bytes;
    read.store(0, std::memory_order_relaxed);
    return true;
}

void SPictureRequest::Clear(int noSlot) {
    GameHeapFree(source);
    GameHeapFree(decode);
    source = nullptr;
    decode = nullptr;
    capacity = 0;
    id = -1;
    slot = noSlot;
    read.store(0, std::memory_order_relaxed);
}

bool ReadPackItemInto(SPictureRequest& request, CArchivePack& pack, std::uint32_t i) {
    // Zeroed before any check, so that each early return below reports nothing read.
    request.read.store(0, std::memory_order_relaxed);
    const std::uint32_t size = pack.GetItemSize(i);
    if (request.source == nullptr || size == 0 || size > request.capacity) return false;
    if (pack.LoadItem(i, request.source) == nullptr) return false;
    request.read.store(size, std::memory_order_relaxed);
    return true;
}

bool ReadEntryInto(SPictureRequest& request, int entry) {
    request.read.store(0, std::memory_order_relaxed);
    if (request.source == nullptr || !ArchiveEntryExists(entry)) return false;
    const std::uint32_t size = GetArchiveEntrySize(entry);
    if (size == 0 || size > request.capacity) return false;
    if (LoadArchiveEntry(entry, request.source, 0, size) == nullptr) return false;
    request.read.store(size, std::memory_order_relaxed);
    return true;
}

bool InflateRequest(SPictureRequest& request, std::uint32_t* total) {
    const std::uint32_t size = request.read.load(std::memory_order_relaxed);
    if (request.source == nullptr || request.decode == nullptr || size == 0 || size > request.capacity) return false;
    vhgl::SZpImageInfo info;
    if (!vhgl::ReadZpHeader(request.source, size, size, &info)) return false;
    // Both buffers have the same capacity, so the unpacked total is held to it before anything is
    // written to decode.
    if (info.totalSize == 0 || info.totalSize > request.capacity) return false;
    if (!DecompressZpImage(request.source, size, request.decode, info.totalSize)) return false;
    *total = info.totalSize;
    return true;
}

bool UploadPicture(const void* image, std::uint32_t total, vhgl::CDX9Texture* texture, std::uint32_t n) {
    if (texture == nullptr) return false;
    // Under both locks, the device's first: the upload takes the device's lock inside.
    LockGraphicsSystem();
    const bool made = CreateTextureFromG1tImage(image, total, texture, n);
    UnlockGraphicsSystem();
    return made;
}

vhgl::CDX9TexContext* BindTextureContext(vhgl::CDX9GraphicsDevice* device, vhgl::CDX9Texture* texture) {
    if (device == nullptr || texture == nullptr) return nullptr;
    vhgl::CDX9TexContext* context = device->CreateTexContextList(1, 1, 0);
    if (context == nullptr) return nullptr;
    vhgl::S_DX9_GD_TEX_CTX* entry = context->GetEntry(0);
    if (entry == nullptr) {
        context->Release();
        return nullptr;
    }
    *entry = texture->entry;
    // The copied entry brings the platform texture's pointer along, so a reference is taken for
    // the list's own copy.
    if (entry->platformTexture != nullptr) entry->platformTexture->AddRef();
    return context;
}

void ReleaseOwnJob(BackgroundJob job) {
    while (IsBackgroundJobRegistered(job)) {
        // A running job is not removed here, because it may still be filling the source buffer;
        // after the wait the table is polled and looked at again.
        if (GetBackgroundJobState(job) != kJobRunning) {
            RemoveBackgroundJob(job);
        } else {
            WaitForBackgroundJob(job);
            PollBackgroundJobs();
        }
    }
    WaitForBackgroundJob(job);
}

void ClearRequestAfterJob(SPictureRequest& request, BackgroundJob job, int noSlot) {
    WaitForBackgroundJob(job);
    request.Clear(noSlot);
}
