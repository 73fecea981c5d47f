// Stand-ins for what the graphics-system object needs from parts of the game that do not exist
// yet: the application object's main window, its
// start-up check of hardware vertex processing and its device-lost resolver. Each keeps only what
// the graphics-system object relies on, and each is replaced by the real service when that lands.
// Tests drive them through the setters here.
#pragma once

#include <cstdint>

namespace platform {
class Window;
}
namespace vhgl {
class IDX9DeviceLostResolver;
}  // namespace vhgl

namespace provisional {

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
