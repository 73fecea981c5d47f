// The graphics-system object's services as the shared services, the frame step and the text
// renderer reach them: its lock and its device's render textures. The graphics-system object
// installs them while it exists; tests drive them through the setters here.
#pragma once

#include <cstdint>

namespace platform {
class CriticalSection;
}
namespace vhgl {
class CResource;
}

namespace graphics_services {

// ---------------------------------------------------------------------------------------------
// The graphics-system object

struct GraphicsServices {
    // The graphics lock; null while there is no graphics system.
    platform::CriticalSection* lock = nullptr;
    // Asks the graphics device for a render texture of one level (a counted reference); null
    // when there is no device or it cannot make the texture.
    vhgl::CResource* (*createRenderTexture)(std::uint32_t width, std::uint32_t height, std::uint32_t formatKind,
                                            std::uint32_t usage) = nullptr;
    // The device's own lock; null while there is no device. The device takes it before it
    // allocates from its pool, whose section is the graphics lock, so whoever takes the graphics
    // lock takes this one first: one order on every thread.
    platform::CriticalSection* deviceLock = nullptr;
};

[[nodiscard]] const GraphicsServices& GetGraphicsServices();
void InstallGraphicsServices(const GraphicsServices& services);
// No graphics system.
void ResetGraphicsServices();

}  // namespace graphics_services
