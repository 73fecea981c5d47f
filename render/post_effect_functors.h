// The game's own post-effect functors, which the post-effect file names next to the library's:
// a pass drawn into a part of the bound render target, with control over whether it binds and
// unbinds its targets, and a pass drawn while the work texture of the render-texture set is the
// colour target. Their creators join the post-effect system's chain through
// RegisterGamePostEffectFunctors before the post-effect file is read.
#pragma once

#include <cstdint>

#include "engine/shader/post_effect.h"

// The render texture of the set that holds the work (and backup) image.
inline constexpr int kWorkRenderTexture = 8;

// The device viewport a functor keeps across its pass: width, height, x, y and the depth range.
struct S_PE_SAVED_VIEWPORT {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    float minZ = 0.0f;
    float maxZ = 1.0f;
    // False when the device had no viewport to save (no target at all).
    bool valid = false;
};

// The arguments a, b, c, d give the mode (the tens of a, truncated toward zero) and, for modes 0
// to 3, the rectangle (width, height, x, y as fractions of the bound target) with ten times the
// mode taken off each value. Mode 0 binds and unbinds the pass's targets, 1 binds only, 3
// unbinds only; 2 and every other value do neither.
class CPostEffectFunctorSetVP final : public vhgl::CPostEffectFunctorDefault {
public:
    ~CPostEffectFunctorSetVP() override = default;
    bool Run(vhgl::CPostEffectParamContainer* container, vhgl::CDX9GraphicsDevice* device,
             vhgl::CPostEffectShader* shader) override;
    void SetArguments(const float* arguments) override;

    float rect[4] = {1.0f, 1.0f, 0.0f, 0.0f};
    S_PE_SAVED_VIEWPORT savedViewport;
    std::int32_t mode = 0;

private:
    [[nodiscard]] bool Step(vhgl::CPostEffectParamContainer* container, vhgl::CDX9GraphicsDevice* device,
                            vhgl::CPostEffectShader* shader);
    // Pushes the pass's own target (cleared as the pass asks); false when there is none to push.
    [[nodiscard]] bool BindTargets(vhgl::CDX9GraphicsDevice* device, vhgl::CPostEffectShader* shader);
};

// Prepare pushes the work texture as the only colour target and clears it to opaque black; the
// pass draws as the library's plain pass; Finish pops the work texture.
class CPostEffectFunctorWorkTexTarget final : public vhgl::CPostEffectFunctorDefault {
public:
    ~CPostEffectFunctorWorkTexTarget() override = default;
    bool Prepare(vhgl::CPostEffectParamContainer* container, vhgl::CDX9GraphicsDevice* device,
                 vhgl::CPostEffectShader* shader) override;
    bool Finish(vhgl::CPostEffectParamContainer* container, vhgl::CDX9GraphicsDevice* device,
                vhgl::CPostEffectShader* shader) override;
};

// The two creators, static for the whole run.
[[nodiscard]] vhgl::CPostEffectFunctorCreator<CPostEffectFunctorSetVP>& SetVPFunctorCreator();
[[nodiscard]] vhgl::CPostEffectFunctorCreator<CPostEffectFunctorWorkTexTarget>& WorkTexTargetFunctorCreator();

// Adds both creators to the chain of the post-effect system in being (each once, however often
// it is called); false when there is no system.
bool RegisterGamePostEffectFunctors();
bool RegisterGamePostEffectFunctors(vhgl::CPostEffectSystem* system);
