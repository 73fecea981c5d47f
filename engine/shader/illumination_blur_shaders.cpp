/*
 * Derives and binds the constants of two special shaders and brackets the drawing of the second
 * with saved blend state. Static illumination turns four colour inputs into one reciprocal just
 * before the base commit. Motion blur runs in a fixed order: GetPassCount clears the texture
 * stages and switches blending on, Commit puts the blur texture in stage 0, and EndPasses restores
 * what GetPassCount saved. Its constants come from members bound in Validate, until
 * SetPreviousBones puts a caller's palette in place of the shader's own.
 */
#include "engine/shader/illumination_blur_shaders.h"

#include <algorithm>
#include <cstring>

#include "engine/device/graphics_device.h"
#include "engine/device/texture.h"
#include "engine/shader/accessory_support.h"
#include "engine/shader/shader_state_manager.h"

namespace vhgl {
namespace {

// A range this close to zero is stored undivided, so a zero range gives 0 and not infinity.
constexpr float kRangeEpsilon = 1.1920929e-5f;
constexpr std::uint32_t kMotionBlendWord = 0x551100;

// The order must stay that of the enum kAm to kMax, whose values index the block. cstMax names no
// shader stage and serves here as an input to cstRan.
const S_PARAMETER_DESC kStaticIlluminationParameters[5] = {
    {"cstAm", kParameterPixelStage, kParameterFloat3, 0},  {"cstRan", kParameterPixelStage, kParameterFloat3, 0},
    {"cstEm", kParameterPixelStage, kParameterFloat3, 0},  {"cstSc", kParameterPixelStage, kParameterFloat3, 0},
    {"cstMax", 0, kParameterFloat3, 0},
};

const S_PARAMETER_DESC kMotionBlurParameters[4] = {
    {"mPrevL2W", kParameterVertexStage, kParameterFloat4, 96},
    {"mPrevW2P", kParameterVertexStage, kParameterMatrix, 0},
    {"mCurW2V", kParameterVertexStage, kParameterMatrix, 0},
    {"mPrevW2V", kParameterVertexStage, kParameterMatrix, 0},
};

}  // namespace

const S_PARAMETER_RANGE kStaticIlluminationDeclaration{nullptr, 0, 5, kStaticIlluminationParameters};
const S_PARAMETER_RANGE kMotionBlurDeclaration{nullptr, 0, 4, kMotionBlurParameters};

// ---- static illumination

bool CStaticIlluminationShader::Commit() {
    if (S_SHADER_PARAMETER_BLOCK* block = GetOwnBlock(); block != nullptr && block->count > kMax) {
        // cstRan is not tested, because it is the output: storing it must not call for another
        // round.
        if (ParameterChanged(*block, kAm) || ParameterChanged(*block, kEm) || ParameterChanged(*block, kSc) ||
            ParameterChanged(*block, kMax)) {
            const float* am = ParameterValue(*block, kAm);
            const float* em = ParameterValue(*block, kEm);
            const float* sc = ParameterValue(*block, kSc);
            const float* mx = ParameterValue(*block, kMax);
            float r[3];
            for (int k = 0; k < 3; ++k) {
                // With the defaults from Validate this is 1 x 1 + 0 - 0.15 = 0.85, stored as about
                // 1.176.
                r[k] = mx[k] * sc[k] + em[k] - am[k];
                if (r[k] < -kRangeEpsilon || r[k] > kRangeEpsilon) r[k] = 1.0f / r[k];
            }
            (void)StoreComponents(*block, kRan, r, 3);
        }
    }
    // The base commit comes last so that it already finds the new cstRan.
    return CShader::Commit();
}

bool CStaticIlluminationShader::Validate() {
    if (!CShader::Validate()) return false;
    if (S_SHADER_PARAMETER_BLOCK* block = GetOwnBlock(); block != nullptr && block->count > kMax) {
        (void)StoreXYZ(*block, kAm, 0.15f, 0.15f, 0.15f);
        (void)StoreXYZ(*block, kEm, 0.0f, 0.0f, 0.0f);
        (void)StoreXYZ(*block, kSc, 1.0f, 1.0f, 1.0f);
        (void)StoreXYZ(*block, kMax, 1.0f, 1.0f, 1.0f);
    }
    return true;
}

// ---- motion blur

void CMotionBlurShader::OnLastRelease() {
    if (blurTexture != nullptr) (void)blurTexture->Release();
    blurTexture = nullptr;
    CShader::OnLastRelease();
}

// Besides answering 1 this prepares the device, so it must be paired with EndPasses: a second call
// in between would save the blending set here as if it were the caller's.
std::uint32_t CMotionBlurShader::GetPassCount() const {
    if (device == nullptr) return 1;
    for (std::uint32_t i = 0; i < 16; ++i) device->SetTexture(i, nullptr);
    savedBlendEnable = device->States().alphaBlend[0];
    savedBlendWord = device->States().blendWord;
    if (savedBlendEnable == 0) device->SetAlphaBlendEnable(0, 1);
    device->SetBlendMode(kMotionBlendWord);
    return 1;
}

void CMotionBlurShader::EndPasses() {
    if (device == nullptr) return;
    if (device->States().alphaBlend[0] != savedBlendEnable) device->SetAlphaBlendEnable(0, savedBlendEnable);
    device->SetBlendMode(savedBlendWord);
}

// Replaces the base commit instead of calling it. The texture is bound after the pass is applied
// and before CommitAll, so it is in place when the state manager commits.
bool CMotionBlurShader::Commit() {
    if ((state & kShaderResolveTechnique) != 0) (void)ResolveTechnique();
    if ((state & kShaderApplyPrograms) != 0 && currentPass >= 0) (void)ApplyPass(static_cast<std::uint32_t>(currentPass));
    if (blurTexture != nullptr && device != nullptr) device->SetTexture(0, &blurTexture->entry);
    if (stateManager != nullptr) stateManager->CommitAll();
    return true;
}

bool CMotionBlurShader::Validate() {
    if (!CShader::Validate()) return false;
    // The palette size is the whole of previousPalette: 384 rows of four floats, 6144 bytes, or
    // 128 bones at three rows each.
    if (S_SHADER_PARAMETER_BLOCK* block = GetOwnBlock(); block != nullptr && block->count > kPrevW2V) {
        (void)BindParameterData(*block, kPrevL2W, previousPalette, 96 * 16 * 4);
        (void)WriteShaderConstants(*block, kPrevW2P, &previousViewProjection, 64);
        (void)WriteShaderConstants(*block, kCurW2V, &currentView, 64);
        (void)WriteShaderConstants(*block, kPrevW2V, &previousView, 64);
    }
    return true;
}

bool CMotionBlurShader::AcceptTechniqueBlock(const std::uint8_t* candidate, const std::uint8_t* request) {
    if (!CShader::AcceptTechniqueBlock(candidate, request)) return false;
    std::int32_t a = 0;
    std::int32_t b = 0;
    // Copying the first technique word avoids assuming that the byte pointers are aligned.
    std::memcpy(&a, candidate, 4);
    std::memcpy(&b, request, 4);
    return a == b;
}

void CMotionBlurShader::SetPreviousBones(const float (*palette)[4], std::uint32_t boneCount) {
    S_SHADER_PARAMETER_BLOCK* block = GetOwnBlock();
    if (block == nullptr || block->count <= kPrevL2W) return;
    S_SHADER_PARAMETER& p = block->parameters[kPrevL2W];
    // The end of the rows still pending is read before the write below can alter it.
    const std::uint32_t oldEnd = p.pendingFirst + p.pendingCount;
    (void)WriteShaderConstants(*block, kPrevL2W, const_cast<float(*)[4]>(palette), boneCount * 48);
    if (p.data == nullptr) return;
    MarkParameterChanged(*block, kPrevL2W);
    p.pendingFirst = 0;
    // The new range starts at row 0 and reaches the further of both ends, so no pending row is
    // dropped. If rows 30 to 41 were pending and 10 bones arrive, the range becomes max(42, 30) =
    // 42 rows.
    p.pendingCount = static_cast<std::uint16_t>(std::max(oldEnd, 3 * boneCount));
}

}  // namespace vhgl
