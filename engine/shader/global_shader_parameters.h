// The library's one global shader-parameter set: the depth range the shaders of a shadow pass
// read, and whether a changed range still waits to be uploaded. Created on first use; every Get
// takes a reference, every Release drops one, and the last drop destroys it.
#pragma once

#include <cstdint>

namespace vhgl {

class IMemoryAllocator;

struct S_GLOBAL_SHADER_PARAMETERS {
    std::uint32_t references = 0;
    float depthNear = 10000.0f;
    float depthFar = 200000.0f;
    // Set by SetDepthRange when a value changed; ApplyDepthRange uploads and clears it.
    std::uint8_t depthChanged = 0;
    // How many uploads ApplyDepthRange made.
    std::uint32_t uploads = 0;
};

// The set with one more reference (the allocator is the default one's when null).
[[nodiscard]] S_GLOBAL_SHADER_PARAMETERS* GetGlobalShaderParameters(IMemoryAllocator* allocator);
void ReleaseGlobalShaderParameters(S_GLOBAL_SHADER_PARAMETERS* parameters);
// The set when one exists (no reference taken), else null.
[[nodiscard]] S_GLOBAL_SHADER_PARAMETERS* PeekGlobalShaderParameters();
void SetDepthRange(S_GLOBAL_SHADER_PARAMETERS& parameters, float nearDistance, float farDistance);
// Uploads a changed depth range to the shader constants.
void ApplyDepthRange(S_GLOBAL_SHADER_PARAMETERS& parameters);

}  // namespace vhgl
