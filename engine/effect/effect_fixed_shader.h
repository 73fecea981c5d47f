// The fixed-function effect shader: draws effect records without vertex or pixel shaders, through
// the device's transforms, texture stages and table fog. The effect system keeps one inside itself;
// nothing counts its references.
#pragma once

#include <cstdint>

#include "engine/effect/effect_draw_pass.h"

namespace vhgl {

// The fog block of a display-list buffer as the shaders read it.
struct S_EFFECT_FOG {
    float color[4];
    std::uint32_t mode;  // 0 none, 1 linear, 2 exponential, 3 squared exponential
    float start;
    float end;
    std::uint8_t rest[88 - 28];
};
static_assert(sizeof(S_EFFECT_FOG) == 88);

// The fog density that brings exponential fog to 0.05 over [start, end].
[[nodiscard]] float EffectFogDensity(float start, float end);
// The fog colour as a packed colour (alpha, red, green, blue from high to low).
[[nodiscard]] std::uint32_t PackFogColor(const float color[4]);

class CDX9FixedFuncEffectShader final : public IEffectShader {
public:
    CDX9FixedFuncEffectShader();

    bool Begin(S_EFFECT_DRAW_CONTEXT* context, const S_CAMERA* camera, const void* fog, const CSceneContext* scene,
               int a, std::uint32_t stencilMode) override;
    void End(S_EFFECT_DRAW_CONTEXT* context) override;
    void SetCommandType(S_EFFECT_DRAW_CONTEXT* context, std::uint32_t commandType) override;
    void EndCommandType(S_EFFECT_DRAW_CONTEXT* context, std::uint32_t kindFilter) override;
    void AddRef() override {}
    void Release() override {}
    void OnStateChange() override {}

    std::uint32_t textureStage = 0;
    std::uint32_t fogColor = 0;
    std::uint32_t stencilMode = 0;
    std::uint32_t stencilSeed = 0;
};

}  // namespace vhgl
