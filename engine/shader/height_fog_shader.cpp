/*
 * Drives a fog shader with one distance ramp and four height layers. The setters store ramps and
 * colours in members and write on/off words into the applied technique block; a changed word asks
 * for the technique to be resolved again. Validate resets the members and binds some of them as
 * parameter storage, so it has to come before the setters. Commit then resolves the technique,
 * puts the textures on their stages, derives the camera values and ends with the base class's
 * commit.
 */
#include "engine/shader/height_fog_shader.h"

#include <cmath>
#include <cstring>

#include "engine/device/graphics_device.h"
#include "engine/device/texture.h"
#include "engine/shader/accessory_support.h"
#include "engine/shader/shader_state_manager.h"
#include "engine/system/matrix.h"

namespace vhgl {
namespace {

constexpr std::uint8_t kBoth = kParameterVertexStage | kParameterPixelStage;

const S_PARAMETER_DESC kHeightFogParameters[7] = {
    {"hfogStart", kParameterVertexStage, kParameterFloat, 0},
    {"vP2V", kBoth, kParameterFloat4, 0},
    {"mV2W", kParameterPixelStage, kParameterMatrix, 0},
    {"hfogFadeIn", kParameterPixelStage, kParameterFloat2, 0},
    {"hfogParams", kParameterPixelStage, kParameterFloat2, 4},
    {"hfogColors", kParameterPixelStage, kParameterFloat4, 4},
    {"uvOffset", kBoth, kParameterFloat2, 0},
};

// Takes the new reference before dropping the old one, so setting the texture already held is
// harmless: its count goes from 1 to 2 and back instead of touching 0. A null texture empties the
// slot.
void Hold(CDX9Texture*& slot, CDX9Texture* texture) {
    if (texture != nullptr) (void)texture->AddRef();
    if (slot != nullptr) (void)slot->Release();
    slot = texture;
}

bool SameMatrix(const S_MATRIX& a, const S_MATRIX& b) {
    for (int i = 0; i < 16; ++i) {
        if (!(a.m[i / 4][i % 4] == b.m[i / 4][i % 4])) return false;
    }
    return true;
}

}  // namespace

const S_PARAMETER_RANGE kHeightFogDeclaration{nullptr, 0, 7, kHeightFogParameters};

void CHeightFogShader::OnLastRelease() {
    Hold(fogTexture0, nullptr);
    Hold(fogTexture1, nullptr);
    CShader::OnLastRelease();
}

bool CHeightFogShader::Activate() {
    if (!CShader::Activate()) return false;
    // Done only once the base has activated the shader, so that all texture stages are set afresh.
    MarkAllTexturesDirty();
    return true;
}

std::int32_t CHeightFogShader::Word(std::uint32_t i) const {
    std::int32_t v = 0;
    // Word i needs 4 * (i + 1) bytes, so word 4 needs a block of at least 20. A missing block or
    // one too short reads as 0.
    if (appliedBlock != nullptr && file != nullptr && file->TechniqueBlockSize() >= 4 * (i + 1)) {
        std::memcpy(&v, appliedBlock + 4 * i, 4);
    }
    return v;
}

void CHeightFogShader::SetWord(std::uint32_t i, std::int32_t value) {
    if (appliedBlock == nullptr || file == nullptr || file->TechniqueBlockSize() < 4 * (i + 1)) return;
    // Writing the same value must not raise the resolve flag, or repeated setter calls would cost
    // a technique search at the next commit.
    if (Word(i) == value) return;
    std::memcpy(appliedBlock + 4 * i, &value, 4);
    state |= kShaderResolveTechnique;
}

bool CHeightFogShader::AcceptTechniqueBlock(const std::uint8_t* candidate, const std::uint8_t* request) {
    const std::uint32_t size = file != nullptr ? file->TechniqueBlockSize() : 0;
    // Only the first eight words decide, or fewer in a shorter block. Size 0 compares nothing and
    // accepts the candidate.
    return std::memcmp(candidate, request, size < 32 ? size : 32) == 0;
}

void CHeightFogShader::SetTextures(CDX9Texture* texture0, CDX9Texture* texture1) {
    Hold(fogTexture0, texture0);
    Hold(fogTexture1, texture1);
    // The first texture alone selects the technique; the second changes no word.
    SetWord(kWordTexture0, texture0 != nullptr ? 1 : 0);
}

bool CHeightFogShader::SetDistanceFog(bool enable, float start, float end) {
    // Read before SetWord overwrites it, as the caller gets the previous setting back.
    const bool before = Word(kWordDistance) != 0;
    if (enable) {
        fogStart = start;
        // The pair makes distance * scale + offset run from 0 at start to 1 at end: 100 and 300
        // give 0.005 and -0.5. An empty or reversed range takes 1 and 0, which avoids dividing by
        // zero.
        if (start < end) {
            distanceScale = 1.0f / (end - start);
            distanceOffset = -start * distanceScale;
        } else {
            distanceScale = 1.0f;
            distanceOffset = 0.0f;
        }
    } else {
        fogStart = 0.0f;
        distanceScale = 1.0f;
        distanceOffset = 0.0f;
    }
    SetWord(kWordDistance, enable ? 1 : 0);
    return before;
}

void CHeightFogShader::SetHeightLayer(std::uint32_t index, bool enable, float bottom, float top,
                                      const float colour[4]) {
    if (index >= 4) return;
    if (enable) {
        // The same kind of ramp over height: bottom 10 and top 30 give 0.05 and -0.5, so height 10
        // maps to 0 and height 30 to 1. Switching a layer off clears its colour but leaves its
        // ramp.
        layerRamp[index][0] = 1.0f / (top - bottom);
        layerRamp[index][1] = -bottom / (top - bottom);
        std::memcpy(layerColor[index], colour, sizeof layerColor[index]);
    } else {
        std::memset(layerColor[index], 0, sizeof layerColor[index]);
    }
    // Words 0 to 3 are the switches of the four layers.
    SetWord(index, enable ? 1 : 0);
}

bool CHeightFogShader::Validate() {
    if (!CShader::Validate()) return false;
    fogTexture0 = nullptr;
    fogTexture1 = nullptr;
    fogStart = 0.0f;
    inverseView = MatrixIdentity();
    distanceScale = 1.0f;
    distanceOffset = 0.0f;
    for (auto& r : layerRamp) {
        r[0] = 1.0f;
        r[1] = 0.0f;
    }
    std::memset(layerColor, 0, sizeof layerColor);
    // The parameters read these members directly, so a later change needs only a mark. The sizes
    // are one 4x4 matrix, four float pairs and four float quads.
    if (S_SHADER_PARAMETER_BLOCK* block = GetOwnBlock(); block != nullptr && block->count > kUvOffset) {
        (void)BindParameterData(*block, kV2W, &inverseView, 64);
        (void)BindParameterData(*block, kParams, layerRamp, 32);
        (void)BindParameterData(*block, kColors, layerColor, 64);
    }
    return true;
}

bool CHeightFogShader::Commit() {
    // Comes first because the setters may have changed the words that pick the technique.
    if ((state & kShaderResolveTechnique) != 0) (void)ResolveTechnique();
    RefreshVariant();
    PutStageTexture(*this, SamplerStage(*this, kHeightFogTexture1Code),
                    fogTexture1 != nullptr ? &fogTexture1->entry : nullptr);
    PutStageTexture(*this, SamplerStage(*this, kHeightFogTexture0Code),
                    fogTexture0 != nullptr ? &fogTexture0->entry : nullptr);
    S_SHADER_PARAMETER_BLOCK* block = GetOwnBlock();
    if (block != nullptr && block->count > kUvOffset && stateManager != nullptr) {
        const S_CAMERA& c = stateManager->CurrentCamera();
        const float s = fogStart;
        float start = 1.0f;
        // Turns the fog's start distance into a depth value: 0 before the near plane, 1 from the
        // far plane on, and between them the projected z over w of a point at view z = -s. With
        // near 1, far 2 and the usual right-handed projection, 1.5 gives 1 / 1.5, about 0.667.
        if (s < c.nearClip) {
            start = 0.0f;
        } else if (s < c.farClip) {
            const S_MATRIX& p = c.projection;
            start = (p.m[2][2] * -s + p.m[3][2]) / (p.m[2][3] * -s + p.m[3][3]);
        }
        (void)StoreX(*block, kFogStart, start);
        const float t = std::tan(c.fieldOfView * 0.5f);
        float n = c.nearClip;
        float f = c.farClip;
        // Reversed depth swaps the planes before the terms are formed. With x and y the first two
        // values stored below, y / (depth + x) gives back view z: near 1 and far 2 make -2 and 2,
        // so depth 0.667 returns about -1.5.
        if ((c.flags & kCameraReversedDepth) != 0) std::swap(n, f);
        (void)StoreXYZW(*block, kP2V, f / (n - f), f * n / (f - n), c.aspect * t, t);
        S_MATRIX inverse;
        // A view without an inverse, or one that has not changed, keeps the last matrix and leaves
        // the parameter unmarked.
        if (MatrixInverse(inverse, c.rolledView) && !SameMatrix(inverse, inverseView)) {
            inverseView = inverse;
            MarkParameterChanged(*block, kV2W);
        }
        (void)StoreXY(*block, kFadeIn, distanceScale, distanceOffset);
        // The ramps and colours are the parameters' own storage: all four marked on every commit.
        MarkShaderConstantsDirty(*block, kParams, 0, 4);
        MarkShaderConstantsDirty(*block, kColors, 0, 4);
        // Half a pixel in texture coordinates, which Direct3D 9 needs to line pixel centres up
        // with texel centres: a width of 1280 gives about 0.00039. A target of zero size is
        // skipped, as it would be the divisor.
        if (device != nullptr) {
            if (const CDX9Surface* target = device->CurrentColor(0); target != nullptr && target->width != 0 &&
                                                                   target->height != 0) {
                (void)StoreXY(*block, kUvOffset, 0.5f / static_cast<float>(target->width),
                              0.5f / static_cast<float>(target->height));
            }
        }
    }
    // Runs last, after the textures and constants above have been set and marked.
    return CShader::Commit();
}

}  // namespace vhgl
