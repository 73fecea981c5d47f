// What the tools that draw the interface on the windowed device share: the data archive, the
// windowed back end on SDL's offscreen driver (unless SDL_VIDEODRIVER says otherwise), a hidden
// window, the graphics device at a fixed size, the 2-D context and the sprite stations, all taken
// down in reverse; and the back buffer read back as a picture.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class Window;
namespace gfx {
class Device;
class System;
}
}  // namespace platform

namespace vhgl {
class CDX9GraphicsDevice;
}

namespace tools {

// The first back buffer of a windowed device as A8R8G8B8 words, opaque, rows from the top, with its
// size. False when there is none or it cannot be read.
[[nodiscard]] bool ReadDeviceBackBuffer(platform::gfx::Device* device, std::vector<std::uint32_t>* pixels,
                                        std::uint32_t* width, std::uint32_t* height);

class WindowedTool {
public:
    WindowedTool(const char* name, std::uint32_t width, std::uint32_t height);
    ~WindowedTool();
    WindowedTool(const WindowedTool&) = delete;
    WindowedTool& operator=(const WindowedTool&) = delete;

    // False (and the reason on stderr) when any part cannot be had.
    [[nodiscard]] bool Open(const std::string& dataFolder);
    // The back buffer as A8R8G8B8 words, opaque, rows from the top.
    [[nodiscard]] bool ReadBackBuffer(std::vector<std::uint32_t>* pixels);
    // Writes the reason on stderr; false.
    bool Fail(const std::string& why) const;

    [[nodiscard]] vhgl::CDX9GraphicsDevice* Device() const { return device_; }

private:
    const char* name_;
    std::uint32_t width_;
    std::uint32_t height_;
    bool archive_ = false;
    bool platform_ = false;
    std::unique_ptr<platform::Window> window_;
    platform::gfx::System* system_ = nullptr;
    vhgl::CDX9GraphicsDevice* device_ = nullptr;
};

}  // namespace tools
