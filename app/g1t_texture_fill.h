// Filling a texture that already exists from one texture of a G1T texture pack held in memory
// (the glyph cache and the picture caches reuse their textures this way).
#pragma once

#include <cstddef>
#include <cstdint>

namespace vhgl {
class CDX9Texture;
}

// Copies texture n of the pack image (size bytes) into the 2-D texture: every level the texture
// has, row by row when the locked pitch differs from the stored rows. The image's texture must be
// 2-D, of the texture's format code and size, with at least the texture's levels, and its data
// must lie inside the image; otherwise nothing is written and the result is false. The
// texture's description takes the image's sampler codes.
[[nodiscard]] bool CreateTextureFromG1tImage(const void* image, std::size_t size, vhgl::CDX9Texture* texture,
                                             std::uint32_t n);
