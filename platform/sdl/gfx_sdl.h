// Inside the windowed back end: what its tests may ask of the graphics device beyond the device
// interface.
#pragma once

#include <cstdint>

#include "platform/gfx/device.h"

namespace platform::gfx::sdl {

// Reads one pixel of the device's OpenGL back buffer (x, y from the top left) as A8R8G8B8.
// False for another kind of device or a position outside the buffer.
[[nodiscard]] bool ReadBackBufferPixel(Device* device, std::uint32_t x, std::uint32_t y, std::uint32_t* argb);

}  // namespace platform::gfx::sdl
