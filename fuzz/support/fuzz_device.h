// The headless graphics device that the texture, shader and font targets draw on.
#pragma once

#include <cstdint>

namespace vhgl {
class CDX9GraphicsDevice;
}

namespace zorel::fuzz {

// Creates the graphics device over the linked back end and applies the default display; a target
// calls it once, from its set-up, after InitFuzzProcess.
[[nodiscard]] vhgl::CDX9GraphicsDevice* CreateFuzzGraphicsDevice();

// The bytes the graphics library holds for the device's objects: the same before and after an
// input that released everything it made.
[[nodiscard]] std::int32_t DeviceMemoryBytes();

}  // namespace zorel::fuzz
