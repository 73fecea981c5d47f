// The loaders of the map stage's shaders: each reads one shader library from memory and makes the
// shader of its class over it, with the accessories the library names, for the graphics device
// and with the system's allocator.
#pragma once

#include <cstdint>

namespace vhgl {
class CShader;
}

// Null without a graphics device, for bytes that are no shader library, or when the shader
// cannot be made; no reference to the library is kept then.
[[nodiscard]] vhgl::CShader* LoadStaticIlluminationShader(const void* data, std::uint32_t size);
[[nodiscard]] vhgl::CShader* LoadConstantColorShader(const void* data, std::uint32_t size);
[[nodiscard]] vhgl::CShader* LoadCloudPlaneShader(const void* data, std::uint32_t size);
[[nodiscard]] vhgl::CShader* LoadStreamWaterShader(const void* data, std::uint32_t size);
[[nodiscard]] vhgl::CShader* LoadCalmWaterShader(const void* data, std::uint32_t size);
[[nodiscard]] vhgl::CShader* LoadGrassShader(const void* data, std::uint32_t size);
