/*
 * Wraps an image in memory in a byte stream and hands it to the graphics device, which builds the
 * pack; the archive variant loads an entry into a heap buffer and goes through the memory variant.
 */
#include "ui/texture_pack.h"

#include <cstdint>
#include <limits>

#include "app/data_archive.h"
#include "app/game_heap.h"

#include "engine/device/graphics_device.h"
#include "engine/device/texture_context.h"
#include "engine/io/input_stream.h"

vhgl::CDX9TexContext* LoadTexturePackFromMemory(const void* image, std::size_t size) {
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    // The stream's length is 32-bit: without the limit, 4 GiB + 16 would be cast to 16.
    if (device == nullptr || image == nullptr || size == 0 || size > std::numeric_limits<std::uint32_t>::max()) {
        return nullptr;
    }
    vhgl::CByteArrayInputStream stream;
    if (!stream.Open(image, 0, static_cast<std::uint32_t>(size))) return nullptr;
    // No levels skipped, no size limit.
    return device->LoadTexture(&stream, 0, 15);
}

vhgl::CDX9TexContext* LoadTexturePackFromArchive(int entry) {
    void* buffer = LoadArchiveEntry(entry, nullptr, 0, 0);
    if (buffer == nullptr) return nullptr;
    const std::uint32_t size = GetArchiveEntrySize(entry);
    // Size 0 skips the reader but still reaches the free below.
    vhgl::CDX9TexContext* pack = size != 0 ? LoadTexturePackFromMemory(buffer, size) : nullptr;
    GameHeapFree(buffer);
    return pack;
}
