// Texture packs read from a G1T image held in memory or stored in the data archive.
#pragma once

#include <cstddef>

namespace vhgl {
class CDX9TexContext;
}

// The pack of every texture of the image (one reference, which the caller releases), made by
// the graphics device's pack reader. Null without a device, for a null or empty image, one
// beyond 4 GiB or one the reader refuses. The image may be freed afterwards.
[[nodiscard]] vhgl::CDX9TexContext* LoadTexturePackFromMemory(const void* image, std::size_t size);
// The pack of a data-archive entry's G1T image; null for a missing or empty entry or an image the
// reader refuses. The entry's bytes are freed before it returns.
[[nodiscard]] vhgl::CDX9TexContext* LoadTexturePackFromArchive(int entry);
