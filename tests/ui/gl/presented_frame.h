// What the player sees: the game's back buffer read at the moment the frame step presents it, and
// probes of the elements of a screen in it ("inside this box some pixels are not the clear colour",
// "... are near this colour"). The screen scenes install a watch on the frame step's present and
// probe each element at its place in the screen's layout.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "app/frame_services.h"
#include "engine/device/graphics_device.h"
#include "platform/sdl/gfx_sdl.h"
#include "platform/sdl/test_events.h"
#include "platform/sdl/video_driver.h"
#include "tools/databuild/png_file.h"
#include "tools/windowed_tool.h"

namespace zorel::test {

// A box of the screen in pixels, from the top left.
struct PixelBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

inline std::ostream& operator<<(std::ostream& out, const PixelBox& b) {
    return out << b.width << " x " << b.height << " at " << b.x << ", " << b.y;
}

inline constexpr std::uint32_t kClearBlack = 0xFF000000u;

// One pixel of the back buffer of the game's device as drawn (A8R8G8B8, opaque). A frame whose
// screen was left unshaded (PresentWatch's readsNext) cannot be read: what it holds is no picture.
[[nodiscard]] inline bool ReadPresentedPixel(int x, int y, std::uint32_t* argb) {
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    if (device == nullptr || x < 0 || y < 0 || platform::sdl::ScreenDrawsDropped()) return false;
    return platform::gfx::sdl::ReadBackBufferPixel(device->GetPlatformDevice(), static_cast<std::uint32_t>(x),
                                                   static_cast<std::uint32_t>(y), argb);
}

// The pixel, or the clear colour when it cannot be read.
[[nodiscard]] inline std::uint32_t PresentedPixel(int x, int y) {
    std::uint32_t argb = kClearBlack;
    return ReadPresentedPixel(x, y, &argb) ? argb : kClearBlack;
}

// The whole frame as drawn written as a PNG file (what a failing probe saw); false when it cannot be.
[[nodiscard]] inline bool WritePresentedFrame(const std::string& path) {
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    std::vector<std::uint32_t> pixels;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    return device != nullptr && !platform::sdl::ScreenDrawsDropped() &&
           tools::ReadDeviceBackBuffer(device->GetPlatformDevice(), &pixels, &width, &height) &&
           databuild::WritePng(path, width, height, pixels);
}

// The largest difference of one channel between two colours (alpha not counted).
[[nodiscard]] inline int ColourDistance(std::uint32_t a, std::uint32_t b) {
    int most = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int d = std::abs(static_cast<int>((a >> shift) & 0xFFu) - static_cast<int>((b >> shift) & 0xFFu));
        if (d > most) most = d;
    }
    return most;
}

// A grid of grid x grid points spread over the inside of the box (a pixel in from its edges).
struct BoxProbe {
    int points = 0;    // read
    int unlike = 0;    // further than the tolerance from the clear colour
    int near = 0;      // within the tolerance of the wanted colour
    bool read = true;  // every point could be read
};

[[nodiscard]] inline BoxProbe ProbeBox(const PixelBox& box, std::uint32_t clear, std::uint32_t wanted, int grid = 7,
                                       int tolerance = 24) {
    BoxProbe probe;
    for (int row = 0; row < grid; ++row) {
        for (int column = 0; column < grid; ++column) {
            const int x = box.x + 1 + (box.width - 2) * (2 * column + 1) / (2 * grid);
            const int y = box.y + 1 + (box.height - 2) * (2 * row + 1) / (2 * grid);
            std::uint32_t argb = 0;
            if (!ReadPresentedPixel(x, y, &argb)) {
                probe.read = false;
                continue;
            }
            ++probe.points;
            if (ColourDistance(argb, clear) > tolerance) ++probe.unlike;
            if (ColourDistance(argb, wanted) <= tolerance) ++probe.near;
        }
    }
    return probe;
}

// How many of the box's probe points are not the clear colour.
[[nodiscard]] inline int UnlikeClear(const PixelBox& box, std::uint32_t clear = kClearBlack, int grid = 7,
                                     int tolerance = 24) {
    const BoxProbe probe = ProbeBox(box, clear, clear, grid, tolerance);
    return probe.read ? probe.unlike : 0;
}

// How many of the box's probe points are near the colour.
[[nodiscard]] inline int NearColour(const PixelBox& box, std::uint32_t colour, int tolerance = 24, int grid = 7) {
    const BoxProbe probe = ProbeBox(box, colour, colour, grid, tolerance);
    return probe.read ? probe.near : 0;
}

// Calls the watcher just before each present of the frame step, with the frame as it is drawn;
// the present goes on as before. One watch at a time; it ends with the scope.
//
// With `readsNext`, asked after each present (and once as the watch starts) whether the watcher
// may read the next frame, the software renderer shades the screen only of the frames it may
// read: the others are drawn by the game as ever, but their draws into the screen are dropped
// (platform::sdl::SetScreenDrawsDropped), and a read of one of them fails.
class PresentWatch {
public:
    explicit PresentWatch(void (*watcher)(), bool (*readsNext)() = nullptr) {
        frame_services::FrameServices services = frame_services::GetFrameServices();
        Slot().watcher = watcher;
        Slot().readsNext = readsNext;
        Slot().present = services.present;
        services.present = &Present;
        frame_services::InstallFrameServices(services);
        AskForNext();
    }
    ~PresentWatch() {
        frame_services::FrameServices services = frame_services::GetFrameServices();
        if (services.present == &Present) services.present = Slot().present;
        frame_services::InstallFrameServices(services);
        if (Slot().readsNext != nullptr) platform::sdl::SetScreenDrawsDropped(false);
        Slot() = {};
    }
    PresentWatch(const PresentWatch&) = delete;
    PresentWatch& operator=(const PresentWatch&) = delete;

    // Frames presented under the watch.
    [[nodiscard]] static int Presents() { return Slot().presents; }

private:
    struct State {
        void (*watcher)() = nullptr;
        bool (*readsNext)() = nullptr;
        void (*present)() = nullptr;
        int presents = 0;
    };
    static State& Slot() {
        static State state;
        return state;
    }
    static void AskForNext() {
        if (Slot().readsNext != nullptr) platform::sdl::SetScreenDrawsDropped(!Slot().readsNext());
    }
    static void Present() {
        ++Slot().presents;
        if (Slot().watcher != nullptr) Slot().watcher();
        if (Slot().present != nullptr) Slot().present();
        AskForNext();
    }
};

}  // namespace zorel::test
