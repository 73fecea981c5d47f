// What the picture caches share: the one pending request of a cache (its picture, its target
// slot and its two game-heap buffers), the job's report of what it read, the bounded inflate of
// the read ".zp" image, the upload of one of its textures, and the release of a cache's own job.
//
// Threads: the request is written on the main thread before the job is registered; the job on
// the "BackRead" worker reads it and writes only the source buffer and the report; the poll reads
// them back once the job table reports the job done or cancelled (the table's lock orders the
// hand-over).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "app/background_jobs.h"

namespace vhgl {
class CDX9GraphicsDevice;
class CDX9TexContext;
class CDX9Texture;
}  // namespace vhgl

class CArchivePack;

struct SPictureRequest {
    int id = -1;
    int slot = 0;  // the cache's slot count: none
    void* source = nullptr;
    void* decode = nullptr;
    std::uint32_t capacity = 0;  // bytes of each buffer
    // Written by the job: the bytes it read into the source buffer (0 when it read nothing).
    std::atomic<std::uint32_t> read{0};

    // Takes both buffers of capacity bytes; false (none kept) when the heap refuses.
    [[nodiscard]] bool Allocate(std::uint32_t bytes);
    // Frees both buffers and clears the request (id -1, slot none).
    void Clear(int noSlot);
};

// On the worker: item i of the pack into the source buffer, refused when its size is 0 or beyond
// the buffer. Records the bytes read (0 on failure); true when read.
bool ReadPackItemInto(SPictureRequest& request, CArchivePack& pack, std::uint32_t i);
// On the worker: the whole archive entry into the source buffer, refused when missing, empty or
// beyond the buffer. Records the bytes read; true when read.
bool ReadEntryInto(SPictureRequest& request, int entry);

// On the main thread: inflates what the job read into the decode buffer; the image's total must
// fit the buffer. *total gets its size. False for nothing read or an image that does not check.
[[nodiscard]] bool InflateRequest(SPictureRequest& request, std::uint32_t* total);
// Texture n of the G1T image into the texture (which keeps its size and format); false when the
// image's texture does not fit it.
[[nodiscard]] bool UploadPicture(const void* image, std::uint32_t total, vhgl::CDX9Texture* texture, std::uint32_t n);

// A one-entry context list showing the texture; null when it cannot be made.
[[nodiscard]] vhgl::CDX9TexContext* BindTextureContext(vhgl::CDX9GraphicsDevice* device, vhgl::CDX9Texture* texture);

// Takes the cache's own job out of the table: removed at once when it waits or is done, awaited
// first when the worker has it in hand (a cancelled one too, which has already left the table).
// Other owners' jobs are left alone.
void ReleaseOwnJob(BackgroundJob job);
// Clears the request once the worker no longer has its job in hand: a cancelled job has left the
// table at once but may still be writing the source buffer.
void ClearRequestAfterJob(SPictureRequest& request, BackgroundJob job, int noSlot);
