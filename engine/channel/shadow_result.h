// What the shadow-map worker hands the render thread: the light of a frame written into a shadow
// mapper's set-up block, and a finished frame's matrices, masks and depth values copied into the
// mapper.
#pragma once

#include <cstdint>

#include "engine/system/math_types.h"

namespace vhgl {

class CShadowMapper;
struct S_SHADOW_SETUP;

// A light description: the kind (1 directional, 2 point, 3 spot) and the light record from its
// position (or direction) on.
struct S_SHADOW_LIGHT_DESC {
    std::int32_t kind = 0;
    float record[24] = {};
};

// Kind 1 copies the direction and spot vector (w of the first set to 0), kind 2 16 floats (w 1),
// kind 3 all 24 (the spot vector's w 0, the position's 1); any other kind changes nothing.
void SetShadowLight(S_SHADOW_SETUP& setup, const S_SHADOW_LIGHT_DESC& light);
// Copies a finished frame into the mapper, then the light and the light basis.
void ApplyShadowResult(CShadowMapper& mapper, const S_MATRIX& lightViewProjection, const S_MATRIX& lightView,
                       std::uint32_t drawMask, const float depthParams[8], std::uint8_t recompute,
                       const S_SHADOW_LIGHT_DESC& light);

}  // namespace vhgl
