// Two small special shaders: static illumination (baked lighting with five colour parameters,
// one of them, the reciprocal range cstRan, derived from the other four before every commit) and
// motion blur (models drawn a second time with the previous frame's bone palette and matrices,
// blended into the motion-blur target).
#pragma once

#include <cstdint>

#include "engine/shader/parameter_block.h"
#include "engine/shader/shader.h"
#include "engine/system/math_types.h"

namespace vhgl {

class CDX9Texture;

// cstAm, cstRan, cstEm, cstSc, cstMax.
extern const S_PARAMETER_RANGE kStaticIlluminationDeclaration;

class CStaticIlluminationShader : public CShader {
public:
    enum : std::uint32_t { kAm = 0, kRan = 1, kEm = 2, kSc = 3, kMax = 4 };
    // cstRan = 1 / (cstMax x cstSc + cstEm - cstAm) per component, a range inside
    // +-1.1920929e-5 kept as it is; only after one of the four changed.
    bool Commit() override;
    // The defaults (0.15 ambient, no emission, scale and maximum 1).
    bool Validate() override;
};

// mPrevL2W (96 float4 declared), mPrevW2P, mCurW2V, mPrevW2V.
extern const S_PARAMETER_RANGE kMotionBlurDeclaration;

class CMotionBlurShader : public CShader {
public:
    enum : std::uint32_t { kPrevL2W = 0, kPrevW2P = 1, kCurW2V = 2, kPrevW2V = 3 };
    // Drops the blur texture, then the base.
    void OnLastRelease() override;
    // Unbinds every stage, keeps the device's blend state and blends one over inverse source
    // alpha; one pass.
    [[nodiscard]] std::uint32_t GetPassCount() const override;
    // Puts the blend state back.
    void EndPasses() override;
    bool Commit() override;
    // Binds the parameters to the shader's own storage; true even when a binding is refused.
    bool Validate() override;
    bool AcceptTechniqueBlock(const std::uint8_t* candidate, const std::uint8_t* request) override;
    // The previous frame's palette (three float4 per bone) instead of the shader's own storage.
    void SetPreviousBones(const float (*palette)[4], std::uint32_t boneCount);

    CDX9Texture* blurTexture = nullptr;  // referenced; its owner sets it
    float previousPalette[384][4] = {};
    S_MATRIX previousViewProjection{};
    S_MATRIX currentView{};
    S_MATRIX previousView{};
    // Written while the passes are prepared (GetPassCount is a const slot).
    mutable std::uint8_t savedBlendEnable = 0;
    mutable std::uint32_t savedBlendWord = 0;
};

}  // namespace vhgl
