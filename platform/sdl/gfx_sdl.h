// Inside the windowed back end: what its tests may ask of the graphics device beyond the device
// interface.
#pragma once

#include <cstdint>

#include "platform/gfx/device.h"

namespace platform::gfx::sdl {

// A device made on a readable display copies the display's desktop and modes into the headless
// configuration, which answers for the display while the video subsystem is down. The shutdown
// puts back what stood there before, so that a later start-up in the same process does not find
// the last display's modes (a test's one-mode desktop) in place of the display's own.
void RestoreDisplayModes();

// Reads one pixel of the device's first back buffer as drawn (x, y from the top left) as
// A8R8G8B8; after a present, what it showed. False for another kind of device or a position
// outside the buffer.
[[nodiscard]] bool ReadBackBufferPixel(Device* device, std::uint32_t x, std::uint32_t y, std::uint32_t* argb);
// The device window as the last present left it, opaque (x, y from the top left).
[[nodiscard]] bool ReadWindowPixel(Device* device, std::uint32_t x, std::uint32_t y, std::uint32_t* argb);
// The same for any surface of such a device that it draws into: a colour as A8R8G8B8 (channels the
// format lacks read 0, alpha 255), the depth in 0..1, the stencil.
[[nodiscard]] bool ReadSurfaceColor(Surface* surface, std::uint32_t x, std::uint32_t y, std::uint32_t* argb);
[[nodiscard]] bool ReadSurfaceDepth(Surface* surface, std::uint32_t x, std::uint32_t y, float* depth);
[[nodiscard]] bool ReadSurfaceStencil(Surface* surface, std::uint32_t x, std::uint32_t y, std::uint32_t* stencil);

}  // namespace platform::gfx::sdl
