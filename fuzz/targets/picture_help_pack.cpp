// The help-picture pack (entry 1126) as the help cache reads it: every item of its index (up to
// eight) read into a request buffer of the help cache's size, inflated within it and uploaded
// into a 512 x 256 slot. Nothing may be read, inflated or uploaded beyond a buffer; a refused
// picture leaves nothing.
#include <cstdint>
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
#include "ui/pictures/picture_caches.h"
#include "ui/pictures/picture_request.h"
#include "ui/pictures/portrait_cache.h"

namespace {

constexpr int kEntry = kHelpPictureEntry;

void SetUp() {
    zorel::fuzz::InitFuzzProcess({.dataArchiveFolder = false});
    const std::string folder = zorel::fuzz::FuzzRoot() + "/archive";
    std::filesystem::create_directories(folder);
    SetDataArchiveFolder(folder);
    (void)zorel::fuzz::CreateFuzzGraphicsDevice();
}

// Reads, inflates and uploads what the request names; the texture is the slot's.
void LoadInto(SPictureRequest& request, bool read, vhgl::CDX9Texture* texture) {
    std::uint32_t total = 0;
    if (read && InflateRequest(request, &total)) {
        ZOREL_FUZZ_CHECK(total <= request.capacity);
        (void)UploadPicture(request.decode, total, texture, 0);
    }
}

int Run(const std::uint8_t* data, std::size_t size) {
    const zorel::fuzz::GameHeapMark mark;
    const std::int32_t deviceBytes = zorel::fuzz::DeviceMemoryBytes();
    zorel::fuzz::OpenOneEntryArchive(kEntry, data, size);
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    vhgl::CDX9Texture* texture =
        device != nullptr ? device->CreateTexture(512, 256, 1, vhgl::kFormatCodeDxt1, 0) : nullptr;
    SPictureRequest request;
    {
        CArchivePack pack;
        if (pack.OpenIndex(kEntry)) {
            for (std::uint32_t i = 0; i < pack.GetCount() && i < 8; ++i) {
                if (!request.Allocate(kHelpPictureBuffer)) break;
                LoadInto(request, ReadPackItemInto(request, pack, i), texture);
                request.Clear(0);
            }
        }
    }
    if (texture != nullptr) texture->Release();
    zorel::fuzz::CloseFuzzArchive();
    ZOREL_FUZZ_CHECK(zorel::fuzz::DeviceMemoryBytes() == deviceBytes);
    mark.Check();
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(picture_help_pack, SetUp, Run)
