/*
 * Copies a finished frame's matrices, mask, depth values and light into a shadow mapper; the light
 * goes through a switch on its kind that fills the mapper's set-up block.
 */
#include "engine/channel/shadow_result.h"

#include <algorithm>
#include <cstring>

#include "engine/shader/shadow_mapper.h"

namespace vhgl {

void SetShadowLight(S_SHADOW_SETUP& setup, const S_SHADOW_LIGHT_DESC& light) {
    switch (light.kind) {
        case 1:
            setup.lightKind = 1;
            std::copy(light.record, light.record + 8, setup.light);
            // Written after the copy, which has just put the record's own value into this slot.
            setup.light[3] = 0.0f;
            return;
        case 2:
            setup.lightKind = 2;
            std::copy(light.record, light.record + 16, setup.light);
            setup.light[3] = 1.0f;
            return;
        case 3:
            setup.lightKind = 3;
            std::copy(light.record, light.record + 24, setup.light);
            setup.light[7] = 0.0f;
            setup.light[3] = 1.0f;
            return;
        // An unknown kind leaves both the old kind and the old light in place.
        default:
            return;
    }
}

void ApplyShadowResult(CShadowMapper& mapper, const S_MATRIX& lightViewProjection, const S_MATRIX& lightView,
                       std::uint32_t drawMask, const float depthParams[8], std::uint8_t recompute,
                       const S_SHADOW_LIGHT_DESC& light) {
    mapper.lightViewProjection = lightViewProjection;
    mapper.lightView = lightView;
    // The size comes from the mapper's field, so depthParams must hold at least that many bytes.
    std::memcpy(mapper.depthParams, depthParams, sizeof mapper.depthParams);
    mapper.drawMask = drawMask;
    mapper.depthParamsDirty = recompute;
    SetShadowLight(mapper.setup, light);
    mapper.SetLightBasis(mapper.basisScale);
}

}  // namespace vhgl
