// Stand-ins for what the graphics-system object needs from parts of the game that do not exist
// yet: the sound library's device creation, and the application object's main window, its
// start-up check of hardware vertex processing and its device-lost resolver. Each keeps only what
// the graphics-system object relies on, and each is replaced by the real service when that lands.
// Tests drive them through the setters here.
#pragma once

#include <cstdint>

namespace platform {
class Window;
}
namespace vhgl {
class CResource;
class IDX9DeviceLostResolver;
class IMemoryAllocator;
}  // namespace vhgl

namespace provisional {

// ---------------------------------------------------------------------------------------------
// The sound device

// The sound device's parameter record: four words, then a flag.
struct SoundDeviceParams {
    std::uint32_t words[4] = {0, 0x180000, 0, 2};
    std::uint32_t flag = 1;
};

// Makes the sound device over the allocator (a counted reference), or null when there is none.
using SoundDeviceFactory = vhgl::CResource* (*)(std::uint32_t adapter, const SoundDeviceParams& params,
                                                vhgl::IMemoryAllocator* allocator);

// The sound device through the installed factory. Without one there is no sound library, so no
// sound device: null, and the game runs silently.
[[nodiscard]] vhgl::CResource* CreateSoundDevice(std::uint32_t adapter, const SoundDeviceParams& params,
                                                 vhgl::IMemoryAllocator* allocator);
void SetSoundDeviceFactory(SoundDeviceFactory factory);
// No factory.
void ResetSoundDeviceFactory();

// ---------------------------------------------------------------------------------------------
// What the application object gives the graphics system

struct GraphicsApplicationInputs {
    // The main window: the device's focus and presentation window (null: none).
    platform::Window* mainWindow = nullptr;
    // The start-up check found hardware vertex processing.
    bool hardwareVertexProcessing = true;
    // Told before and after every device reset; not owned.
    vhgl::IDX9DeviceLostResolver* resolver = nullptr;
};

[[nodiscard]] const GraphicsApplicationInputs& GetGraphicsApplicationInputs();
void SetGraphicsApplicationInputs(const GraphicsApplicationInputs& inputs);
// Back to the defaults above.
void ResetGraphicsApplicationInputs();

}  // namespace provisional
