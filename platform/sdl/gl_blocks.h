// Inside the windowed back end: block-compressed levels expanded for upload, as OpenGL here is not
// asked for any compressed format.
#pragma once

#include <cstdint>

#include "platform/gfx/types.h"

namespace platform::gfx::sdl {

// Expands a level of a block format (blocks left to right, top to bottom, rows of blocks pitch
// bytes apart) into width x height texels of red, green, blue and alpha bytes, row after row, at rgba
// (room for width x height x 4 bytes, every one of them written). False, writing nothing, for a
// format that is not a block format.
[[nodiscard]] bool ExpandBlocks(Format format, const std::uint8_t* blocks, std::uint32_t pitch, std::uint32_t width,
                                std::uint32_t height, std::uint8_t* rgba);

}  // namespace platform::gfx::sdl
