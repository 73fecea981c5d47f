// The effect shaders' two process-wide sets of command types: those that sample the depth texture
// (soft particles) and those that sample the copy of the scene colour (distortion). Each is a
// 128-bit mask over command types 0-127, bit t in word t / 32, filled whenever an effect system is
// created.
#pragma once

#include <array>
#include <cstdint>

namespace vhgl {

using CommandTypeSet = std::array<std::uint32_t, 4>;

void FillEffectShaderTypeSets();
[[nodiscard]] const CommandTypeSet& DepthTextureTypes();
[[nodiscard]] const CommandTypeSet& SceneTextureTypes();
[[nodiscard]] bool InTypeSet(const CommandTypeSet& set, std::uint32_t type);

}  // namespace vhgl
