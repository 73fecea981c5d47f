/*
 * Stores the input as a one-entry archive, opens it by its index and passes its items through one
 * request into one texture. Set-up must come first, since it makes the folder and the device each
 * run uses. Heap and device figures noted at the start of a run are compared once its pack,
 * texture and archive are let go.
 */
#include "fuzz/support/fuzz_picture_pack.h"

#include <filesystem>
#include <string>

#include "app/archive_pack.h"
#include "app/data_archive.h"
#include "engine/device/graphics_device.h"
#include "engine/device/texture.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/support/fuzz_archive.h"
#include "fuzz/support/fuzz_device.h"
#include "fuzz/support/fuzz_env.h"
#include "ui/pictures/picture_request.h"

namespace zorel::fuzz {

namespace {

// Reads, inflates and uploads what the request names; the texture is the slot's.
void LoadInto(SPictureRequest& request, bool read, vhgl::CDX9Texture* texture) {
    std::uint32_t total = 0;
    if (read && InflateRequest(request, &total)) {
        ZOREL_FUZZ_CHECK(total <= request.capacity);
        (void)UploadPicture(request.decode, total, texture, 0);
    }
}

}  // namespace

void SetUpPicturePackTarget() {
    InitFuzzProcess({.dataArchiveFolder = false});
    const std::string folder = FuzzRoot() + "/archive";
    std::filesystem::create_directories(folder);
    SetDataArchiveFolder(folder);
    (void)CreateFuzzGraphicsDevice();
}

int RunPicturePack(int entry, std::uint32_t bufferBytes, std::uint32_t width, std::uint32_t height,
                   const std::uint8_t* data, std::size_t size) {
    const GameHeapMark mark;
    const std::int32_t deviceBytes = DeviceMemoryBytes();
    OpenOneEntryArchive(entry, data, size);
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    vhgl::CDX9Texture* texture =
        device != nullptr ? device->CreateTexture(width, height, 1, vhgl::kFormatCodeDxt1, 0) : nullptr;
    SPictureRequest request;
    {
        // The inner scope destroys the pack before the archive is closed and the heap compared.
        CArchivePack pack;
        if (pack.OpenIndex(entry)) {
            for (std::uint32_t i = 0; i < pack.GetCount() && i < 8; ++i) {
                if (!request.Allocate(bufferBytes)) break;
                // The read happens while the arguments are evaluated; a failed one arrives as
                // false, so nothing is inflated or uploaded, and the request is still cleared for
                // the next item.
                LoadInto(request, ReadPackItemInto(request, pack, i), texture);
                request.Clear(0);
            }
        }
    }
    // Released before the comparison, or the texture's own bytes would count as left behind.
    if (texture != nullptr) texture->Release();
    CloseFuzzArchive();
    ZOREL_FUZZ_CHECK(DeviceMemoryBytes() == deviceBytes);
    mark.Check();
    return 0;
}

}  // namespace zorel::fuzz
