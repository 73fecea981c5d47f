// Inside the windowed back end: what its tests may ask of the graphics device beyond the device
// interface.
#pragma once

#include <cstdint>
#include <vector>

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

// What one pass of a frame asked of the device: the work done on one set of targets between a
// switch to them and the next switch, for the benches that ask where a frame's pixels go.
struct PassCounts {
    // The targets: the size of the first colour target (else of the depth surface), how many
    // colour targets, whether a depth surface is bound, the samples of a pixel (0: one), and
    // whether it is the window (the present's copy).
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t colourTargets = 0;
    bool depth = false;
    std::uint32_t samples = 0;
    bool window = false;
    // The back buffer is the first colour target.
    bool backBuffer = false;
    // Names the set of targets: two passes of a frame with the same name drew into the same set.
    std::uint32_t target = 0;
    // The work.
    std::uint32_t draws = 0;
    std::uint32_t clears = 0;
    std::uint64_t clearedPixels = 0;
    std::uint32_t copies = 0;  // copies, resolves and the present's copy into these targets
    std::uint64_t copiedPixels = 0;
    // The driver's counts of the pass's draws: samples that passed the depth and stencil tests,
    // fragments shaded and primitives that reached the rasterizer (the last two only where
    // fragmentsKnown).
    std::uint64_t samplesPassed = 0;
    std::uint64_t fragmentsShaded = 0;
    std::uint64_t primitives = 0;
    // ... and what the draws handed to it (also where fragmentsKnown): the vertices its vertex
    // stage shaded and the primitives submitted, before clipping and culling.
    std::uint64_t verticesShaded = 0;
    std::uint64_t primitivesSubmitted = 0;
    bool fragmentsKnown = false;
    // The process's processor time (every thread's, the rasterizer's included) from the pass's
    // start to its end, in milliseconds: while counting, the device waits for the draws to be
    // finished at each end of a pass.
    double cpuMs = 0.0;
};

// Starts or stops counting each presented frame's passes on such a device (stopping drops what
// was counted); false for another kind of device. While counting, the device waits for each
// pass's draws to be finished when it ends, so a frame takes longer than it would.
bool CountPasses(Device* device, bool on);
// The passes of the last frame presented while counting, in their order (empty before one).
[[nodiscard]] std::vector<PassCounts> LastFramePasses(Device* device);

}  // namespace platform::gfx::sdl
