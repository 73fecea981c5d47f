// The graphics library's own accessory creators, each a process-wide object made on first
// registration and destroyed at exit.
#pragma once

#include <cstdint>

namespace vhgl {

// The library's creators in their registration order.
inline constexpr std::uint32_t kLibraryAccessoryCount = 21;
[[nodiscard]] const char* LibraryAccessoryName(std::uint32_t index);

// Registers the library's creators in that order (again, after ClearShaderAccessoryCreators).
void RegisterLibraryShaderAccessories();

}  // namespace vhgl
