/*
 * Computes the constants and texture stages of water materials: reflection, light absorbed and
 * scattered in the water, and the scrolling of its surface. Validate sets defaults and obtains the
 * depth-range block, setters change textures and technique words, and Commit turns changed inputs
 * into shader values before the base class commits them. The stream and calm variants first fill
 * their own scroll parameters and extra stages, then run the common Commit. Texture contexts are
 * reference-counted by the shader or its pack, while the entries taken from them are plain
 * pointers that have to be replaced together with their context.
 */
#include "engine/shader/water_shader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/device/graphics_device.h"
#include "engine/device/texture_context.h"
#include "engine/scene/camera.h"
#include "engine/shader/accessory_support.h"
#include "engine/shader/shader_state_manager.h"
#include "engine/shader/shader_state_tables.h"

namespace vhgl {
namespace {

constexpr std::uint8_t kPixel = kParameterPixelStage;
constexpr std::uint8_t kBoth = kParameterVertexStage | kParameterPixelStage;
constexpr float kEps = 1.1920929e-5f;
// 1 / ln 2: multiplying a natural exponent by it gives the exponent for a power of two, so exp2(-x
// * kLog2e) equals e^-x.
constexpr float kLog2e = 1.442695f;
// Refractive index of water; its square, about 1.77686, appears again in ComputeLightModel.
constexpr float kWaterIndex = 1.33299f;

// The position in this table is the index by which the code stores and reads each parameter, so
// entries may not be reordered on their own.
const S_PARAMETER_DESC kWaterParameters[15] = {
    {"wtCol0", kPixel, kParameterFloat4, 0}, {"wtCol1", kPixel, kParameterFloat4, 0},
    {"wtCol2", kPixel, kParameterFloat4, 0}, {"wtFad", kPixel, kParameterFloat4, 0},
    {"wtFDif", kPixel, kParameterFloat3, 0}, {"wtFAmb", kPixel, kParameterFloat3, 0},
    {"wtF0", kPixel, kParameterFloat4, 0},   {"wtF1", kPixel, kParameterFloat4, 0},
    {"wtW2T", kBoth, kParameterFloat4, 3},   {"wtW2E", kBoth, kParameterFloat4, 3},
    {"wtAmp", kPixel, kParameterFloat, 0},   {"wtRGBS", kPixel, kParameterFloat, 0},
    {"wtRfIdx", 0, kParameterFloat4, 0},     {"wtDep", 0, kParameterFloat, 0},
    {"wtRfCol", 0, kParameterFloat3, 0},
};
const S_PARAMETER_DESC kDRangeParameters[1] = {{"wtDRange", kBoth, kParameterFloat4, 0}};
const S_PARAMETER_DESC kStreamParameters[2] = {{"swTrs", kBoth, kParameterFloat4, 0}, {"swSpd", 0, kParameterFloat4, 0}};
const S_PARAMETER_DESC kCalmParameters[2] = {{"cwTrs", kBoth, kParameterFloat4, 0}, {"cwCyc", 0, kParameterFloat2, 0}};

// Takes the new reference before dropping the old, so storing the object already held cannot
// destroy it. A null value just empties the slot.
template <class T>
void HoldWater(T*& slot, T* value) {
    if (value != nullptr) (void)value->AddRef();
    if (slot != nullptr) (void)slot->Release();
    slot = value;
}

const S_DX9_GD_TEX_CTX* FirstEntry(const CDX9TexContext* context) {
    return context != nullptr ? context->GetEntry(0) : nullptr;
}

// frac(t0 v + t1 frac(t2 v)): exact while t1 counts whole periods of length t2.
float ScrollPhase(const float* timer, float v) {
    // With timer (2, 3, 10) and v = 0.25 this is frac(0.5 + 3 * 0.5) = 0, the same phase as 32 *
    // 0.25 = 8 whole turns.
    return SignedFraction(timer[0] * v + timer[1] * SignedFraction(timer[2] * v));
}

// Each slot owns its own reference, even when both name the same context; the entry pointers are
// cleared with them.
void ReleasePack(S_WATER_PACK& pack) {
    HoldWater(pack.extraTexture0, static_cast<CDX9TexContext*>(nullptr));
    HoldWater(pack.extraTexture1, static_cast<CDX9TexContext*>(nullptr));
    pack.extraContext0 = nullptr;
    pack.extraContext1 = nullptr;
}

}  // namespace

const S_PARAMETER_RANGE kWaterDeclaration{nullptr, 0, 15, kWaterParameters};
const S_PARAMETER_RANGE kWaterDRangeDeclaration{nullptr, 0, 1, kDRangeParameters};
// The two added parameters continue the base's fifteen, at indices 15 and 16 of the same block.
const S_PARAMETER_RANGE kStreamWaterDeclaration{&kWaterDeclaration, 15, 2, kStreamParameters};
const S_PARAMETER_RANGE kCalmWaterDeclaration{&kWaterDeclaration, 15, 2, kCalmParameters};

// Reads the scale stored with the texture: bit 0 of the first word says that one is present, and
// the second word holds its float bits. A missing context, a short record or a clear bit all give
// 1, which means no scaling.
float GetTextureRgbScale(const CDX9GraphicsDevice* device, const CDX9TexContext* context) {
    const std::uint32_t* words = nullptr;
    std::uint32_t bytes = 0;
    if (context == nullptr || !context->FindParameter(0, device, 0, &words, &bytes) || bytes < 8) return 1.0f;
    if ((words[0] & 1u) == 0) return 1.0f;
    float scale = 1.0f;
    std::memcpy(&scale, &words[1], 4);
    return scale;
}

// ---- base

CWaterShaderBase::~CWaterShaderBase() {
    HoldWater(secondTexture, static_cast<CDX9TexContext*>(nullptr));
    HoldWater(waterTexture, static_cast<CDX9TexContext*>(nullptr));
    // Validate leaves the shader with a block to release here, whether it found a shared one or
    // made its own.
    if (waterBlock != nullptr) (void)ReleaseParameterBlock(waterBlock);
    waterBlock = nullptr;
    waterContext = nullptr;
}

void CWaterShaderBase::Deactivate() {
    if (device != nullptr) {
        // The first two stages are emptied on the device before the base class finishes.
        device->SetTexture(0, nullptr);
        device->SetTexture(1, nullptr);
    }
    CShader::Deactivate();
}

// Reads the 32-bit word i of a technique block, the applied one when none is given. A block too
// short for the word reads as 0; word 3, for instance, needs 16 bytes.
std::int32_t CWaterShaderBase::Word(std::uint32_t i, const std::uint8_t* block) const {
    if (block == nullptr) block = appliedBlock;
    std::int32_t v = 0;
    if (block != nullptr && file != nullptr && file->TechniqueBlockSize() >= 4 * (i + 1)) std::memcpy(&v, block + 4 * i, 4);
    return v;
}

void CWaterShaderBase::SetWord(std::uint32_t i, std::int32_t value) {
    if (appliedBlock == nullptr || file == nullptr || file->TechniqueBlockSize() < 4 * (i + 1)) return;
    // An unchanged value returns early, so it does not cause the technique to be resolved again.
    if (Word(i) == value) return;
    std::memcpy(appliedBlock + 4 * i, &value, 4);
    // The new word takes effect at the next Commit, which resolves the technique when it sees this
    // flag.
    state |= kShaderResolveTechnique;
}

bool CWaterShaderBase::AcceptTechniqueBlock(const std::uint8_t* candidate, const std::uint8_t* request) {
    if (!CShader::AcceptTechniqueBlock(candidate, request)) return false;
    for (std::uint32_t i = 0; i < 3; ++i) {
        if (Word(i, candidate) != Word(i, request)) return false;
    }
    // Words 0 to 2 must be equal, but word 3 counts only as zero or not: 1 and 2 match, 0 and 1 do
    // not.
    return (Word(3, candidate) != 0) == (Word(3, request) != 0);
}

void CWaterShaderBase::SetTextureParameter(std::uint32_t kind, CDX9TexContext* value, void* texture) {
    if (kind != kWaterTextureKind) {
        CShader::SetTextureParameter(kind, value, texture);
        return;
    }
    // The entry belongs to the context, so both members change together.
    waterContext = FirstEntry(value);
    HoldWater(waterTexture, value);
    if (value != nullptr) {
        rgbScale = GetTextureRgbScale(device, value);
        // Word 3 tells the technique choice whether the texture needs its colours scaled.
        SetWord(3, rgbScale != 1.0f ? 1 : 0);
    }
}

bool CWaterShaderBase::Validate() {
    if (!CShader::Validate()) return false;
    if (S_SHADER_PARAMETER_BLOCK* shared = FindExtraBlock(&kWaterDRangeDeclaration); shared != nullptr) {
        // The destructor releases waterBlock, so a block found among the extra ones needs a
        // reference for it.
        AddRefParameterBlock(*shared);
        waterBlock = shared;
    } else {
        S_SHADER_PARAMETER_BLOCK* made = CreateParameterBlock(allocator, &kWaterDRangeDeclaration, 0);
        if (made == nullptr) return false;
        const float zero[4] = {0, 0, 0, 0};
        (void)UpdateShaderVectorParameter(*made, 0, zero);
        // The member is not set yet, so on failure the new block has to be released here.
        if (!AddExtraBlock(made)) {
            (void)ReleaseParameterBlock(made);
            return false;
        }
        waterBlock = made;
    }
    rgbScale = 1.0f;
    S_SHADER_PARAMETER_BLOCK* block = GetOwnBlock();
    // A block without the full set of water parameters is no failure; the defaults are just not
    // stored.
    if (block == nullptr || block->count <= kRfCol) return true;
    (void)BindParameterData(*block, kW2T, &worldToTexture, 48);
    (void)BindParameterData(*block, kW2E, &worldToEye, 48);
    (void)StoreX(*block, kAmp, 0.1f);
    (void)StoreXYZW(*block, kRfIdx, kWaterIndex, kWaterIndex, kWaterIndex, 1.0f);
    (void)StoreX(*block, kDep, 1.0f);
    (void)StoreX(*block, kRGBS, rgbScale);
    (void)StoreXYZ(*block, kRfCol, 1.0f, 1.0f, 1.0f);
    return true;
}

// Stages r and r + 1 belong to the water texture and the second texture set in Commit, so the
// pack's two follow them. Stages from 16 up are dropped.
void CWaterShaderBase::AssignExtraStages(const S_DX9_GD_TEX_CTX* first, const S_DX9_GD_TEX_CTX* second) {
    const std::uint32_t r = samplerRegisterCount;
    if (r + 2 < 16) textures[r + 2] = first;
    if (r + 3 < 16) textures[r + 3] = second;
}

void CWaterShaderBase::ComputeFresnel(S_SHADER_PARAMETER_BLOCK& block) {
    const float* n = ParameterValue(block, kRfIdx);
    const float* c = ParameterValue(block, kRfCol);
    float f0[3];
    for (int k = 0; k < 3; ++k) {
        // Reflectance at normal incidence: for 1.33299 it is (0.33299 / 2.33299)^2, about 0.0204.
        // The first result holds this and the second the rest up to 1, both tinted by the
        // reflection colour.
        const float q = (n[k] - 1.0f) / (n[k] + 1.0f);
        f0[k] = q * q;
    }
    float w0 = 1.0f;
    float w1 = 0.0f;
    if (Word(1, workingBlock) >= 1) {
        // The inverse of the mean index, about 0.75 for water; its complement goes into the other
        // w.
        w0 = 3.0f / (n[0] + n[1] + n[2]);
        w1 = 1.0f - w0;
    }
    (void)StoreXYZW(block, kF0, c[0] * f0[0], c[1] * f0[1], c[2] * f0[2], w0);
    (void)StoreXYZW(block, kF1, c[0] * (1.0f - f0[0]), c[1] * (1.0f - f0[1]), c[2] * (1.0f - f0[2]), w1);
}

// Models the water as a layer that absorbs and scatters light: it derives extinction from the
// material, sums the lights, finds the share of sunlight that enters the surface, and stores
// either per-distance values or values for one fixed depth, depending on technique word 1. It
// needs a state manager with a pass environment.
void CWaterShaderBase::ComputeLightModel(S_SHADER_PARAMETER_BLOCK& block) {
    const float* diffuse = stateManager->Material().parameters[kcDiff].value;
    const float depth = ParameterValue(block, kDep)[0];
    // Diffuse alpha acts as the opacity over the depth: alpha 0.5 at depth 1 gives 0.5 * ln 2,
    // about 0.347. The cap at 0.9999 keeps the logarithm finite, and a depth near zero gives no
    // scattering instead of a division by zero.
    const float c = std::fabs(depth) <= kEps ? 0.0f : -0.5f * std::log(1.0f - std::min(diffuse[3], 0.9999f)) / depth;
    // The added amounts are largest for red, so it fades first, and they keep extinction above
    // zero when c is 0, which the divisions for the ratios need.
    const float sigma[3] = {c + 0.001842068f, c + 0.0011512926f, c + 0.000921034f};
    const float ratio[4] = {diffuse[0] * c / sigma[0], diffuse[1] * c / sigma[1], diffuse[2] * c / sigma[2], 0.0f};

    const S_PASS_ENVIRONMENT& env = *stateManager->GetPassEnvironment();
    float sun[4] = {};
    float b = 0.0f;
    const auto* directional = static_cast<const float*>(env.lights[0]);
    for (std::uint32_t i = 0; directional != nullptr && i < env.lightCounts[0]; ++i) {
        // A directional record has eight floats, with the direction first and the colour from
        // index 4.
        const float* record = directional + 8 * i;
        for (int k = 0; k < 4; ++k) sun[k] += record[4 + k];
        // The first light with a vertical component sets the angle for all; one pointing straight
        // down gives 1.
        if (b == 0.0f) b = -record[1];
    }
    const auto* hemisphere = static_cast<const float*>(env.lights[3]);
    for (std::uint32_t i = 0; hemisphere != nullptr && i < env.lightCounts[3]; ++i) {
        const float* record = hemisphere + 12 * i;
        // A hemisphere record has twelve floats with two colours, and both are added in full.
        for (int k = 0; k < 4; ++k) sun[k] += record[4 + k] + record[8 + k];
    }
    const float* ambient = env.ambient;
    float ambientIn[4];
    for (int k = 0; k < 4; ++k) ambientIn[k] = 0.8267001f * ambient[k];

    float h = 0.0f;
    if (b > 0.0f) {
        // Unpolarised Fresnel reflection for the cosine b, with g^2 = n^2 - 1 + b^2. For b = 1, g
        // is 1.33299, q is 1 and the reflectance about 0.0204, so h, the part that enters the
        // water, is about 0.98.
        const float g = std::sqrt(b * b + 1.7768625f - 1.0f);
        const float q = ((g + b) * b - 1.0f) / ((g - b) * b + 1.0f);
        const float fresnel = (g - b) * (g - b) / (2.0f * (g + b) * (g + b)) * (1.0f + q * q);
        h = 1.0f - fresnel;
    } else {
        // With no light from above h stays 0, which removes the sun terms, and the small b keeps 1
        // / b finite.
        b = 0.0001f;
    }
    float total[4];
    for (int k = 0; k < 4; ++k) total[k] = ambient[k] + sun[k];
    // Here the fade exponents are per unit of distance, without the depth, and the sun and ambient
    // shares of the total are stored as base-2 logarithms, so that they can be added to such
    // exponents.
    if (Word(1, workingBlock) > 0) {
        (void)StoreXYZW(block, kCol0, sun[0] * h * ratio[0], sun[1] * h * ratio[1], sun[2] * h * ratio[2],
                        sun[3] * h * ratio[3]);
        (void)StoreXYZW(block, kCol1, ambientIn[0] * ratio[0], ambientIn[1] * ratio[1], ambientIn[2] * ratio[2],
                        ambientIn[3] * ratio[3]);
        (void)StoreXYZW(block, kCol2, total[0] * ratio[0], total[1] * ratio[1], total[2] * ratio[2],
                        total[3] * ratio[3]);
        (void)StoreXYZW(block, kFad, -sigma[0] * kLog2e, -sigma[1] * kLog2e, -sigma[2] * kLog2e, 1.0f / b);
        (void)StoreXYZ(block, kFDif, std::log2(sun[0] * h / total[0]), std::log2(sun[1] * h / total[1]),
                       std::log2(sun[2] * h / total[2]));
        (void)StoreXYZ(block, kFAmb, std::log2(ambientIn[0] / total[0]), std::log2(ambientIn[1] / total[1]),
                       std::log2(ambientIn[2] / total[2]));
        return;
    }
    const S_CAMERA& camera = stateManager->CurrentCamera();
    const float vx = camera.eye.x - camera.target.x;
    const float vy = camera.eye.y - camera.target.y;
    const float vz = camera.eye.z - camera.target.z;
    const float length = std::sqrt(vx * vx + vy * vy + vz * vz);
    const float s = length > 0.0f ? vy / length : 0.0f;
    // Looking straight down gives s = 1 and a factor of 0.5; a level or upward view gives 1.
    const float slant = s > 0.0f ? 1.0f / (s + 1.0f) : 1.0f;
    float w[3];
    // Loss on the way down along the slanted light path, depth / b, and straight up again, depth.
    // With sigma 0.1, depth 1 and b = 1 it is e^-0.2, about 0.82.
    for (int k = 0; k < 3; ++k) w[k] = std::exp2(-depth * sigma[k] * kLog2e * (1.0f / b + 1.0f));
    // Taken from the red channel alone; without red light it falls back to -1.
    const float last = total[0] > 0.0f ? -((ambientIn[0] * w[0] + sun[0] * h) / total[0]) : -1.0f;
    (void)StoreXYZW(block, kCol0, sun[0] * h * ratio[0], sun[1] * h * ratio[1], sun[2] * h * ratio[2], 0.0f);
    (void)StoreXYZW(block, kCol1, ambientIn[0] * slant * ratio[0], ambientIn[1] * slant * ratio[1],
                    ambientIn[2] * slant * ratio[2], 1.0f);
    (void)StoreXYZW(block, kCol2, ambientIn[0] * slant * ratio[0] * w[0], ambientIn[1] * slant * ratio[1] * w[1],
                    ambientIn[2] * slant * ratio[2] * w[2], last);
    (void)StoreXYZW(block, kFad, -depth * sigma[0] * kLog2e, -depth * sigma[1] * kLog2e, -depth * sigma[2] * kLog2e,
                    1.0f / b);
}

bool CWaterShaderBase::Commit() {
    // Done before the computations below, which read word 1 of the working block to choose their
    // formulas.
    if ((state & kShaderResolveTechnique) != 0) (void)ResolveTechnique();
    const std::uint32_t r = samplerRegisterCount;
    // The water textures take the first stages after the technique's own sampler registers.
    if (r < 16) textures[r] = waterContext;
    if (r + 1 < 16) textures[r + 1] = FirstEntry(secondTexture);
    S_SHADER_PARAMETER_BLOCK* block = GetOwnBlock();
    if (block != nullptr && block->count > kRfCol && stateManager != nullptr) {
        if (ParameterChanged(*block, kF0) || ParameterChanged(*block, kF1) || ParameterChanged(*block, kRfIdx)) {
            ComputeFresnel(*block);
        }
        bool lightChanged = ParameterChanged(*block, kDep);
        // The results are tested along with the inputs, so a value stored over one of them from
        // elsewhere is computed again.
        for (std::uint32_t i = kCol0; i <= kFAmb; ++i) lightChanged = lightChanged || ParameterChanged(*block, i);
        lightChanged = lightChanged || ParameterChanged(stateManager->Material(), kcDiff) ||
                       ParameterChanged(stateManager->LightArrays(), kDirLit) ||
                       ParameterChanged(stateManager->LightArrays(), kHemiLit) ||
                       ParameterChanged(stateManager->Common(), knDirLit) ||
                       ParameterChanged(stateManager->Common(), knHemiLit) ||
                       ParameterChanged(stateManager->Lighting(), kambLit);
        if (lightChanged) ComputeLightModel(*block);
        if (ParameterUsed(*block, kRGBS)) (void)StoreX(*block, kRGBS, rgbScale);
    }
    // Runs last, so that the textures and parameters set above are in place for it.
    return CShader::Commit();
}

// ---- stream and calm water

CStreamWaterShader::~CStreamWaterShader() { ReleasePack(pack); }

bool CStreamWaterShader::Validate() {
    if (!CWaterShaderBase::Validate()) return false;
    if (S_SHADER_PARAMETER_BLOCK* block = GetOwnBlock(); block != nullptr && block->count > kSpd) {
        (void)StoreXYZW(*block, kTrs, 0, 0, 0, 0);
        (void)StoreXYZW(*block, kSpd, 0, 0, 0, 0);
    }
    return true;
}

bool CStreamWaterShader::Commit() {
    S_SHADER_PARAMETER_BLOCK* block = GetOwnBlock();
    if (block != nullptr && block->count > kSpd && stateManager != nullptr && ParameterChanged(*block, kSpd)) {
        const float* timer = stateManager->Common().parameters[kvTimer].value;
        // The first two components pass through unchanged; the last two are speeds that become
        // scroll phases.
        const float* speed = ParameterValue(*block, kSpd);
        (void)StoreXYZW(*block, kTrs, speed[0], speed[1], ScrollPhase(timer, speed[2]), ScrollPhase(timer, speed[3]));
    }
    // The extra stages are filled only when registers or textures are due for assignment;
    // ReplaceWaterPackTextures covers a change in between.
    if ((state & (kShaderSamplerRegisters | kShaderAssignTextures)) != 0) {
        AssignExtraStages(pack.extraContext0, pack.extraContext1);
    }
    return CWaterShaderBase::Commit();
}

CCalmWaterShader2::~CCalmWaterShader2() { ReleasePack(pack); }

bool CCalmWaterShader2::Validate() {
    if (!CWaterShaderBase::Validate()) return false;
    if (S_SHADER_PARAMETER_BLOCK* block = GetOwnBlock(); block != nullptr && block->count > kCyc) {
        (void)StoreXYZW(*block, kTrs, 0.01f, 0, 0, 0);
        (void)StoreXY(*block, kCyc, 100.0f, 0.0f);
    }
    return true;
}

bool CCalmWaterShader2::Commit() {
    S_SHADER_PARAMETER_BLOCK* block = GetOwnBlock();
    if (block != nullptr && block->count > kCyc && stateManager != nullptr && ParameterChanged(*block, kCyc)) {
        const float* timer = stateManager->Common().parameters[kvTimer].value;
        const float* cycle = ParameterValue(*block, kCyc);
        // cycle[1] is the duration of one scroll and near zero stops it; cycle[0] is a length
        // whose inverse scales the coordinates. For (100, 8) at 2 time units within the first
        // timer period the result is scale 0.01 and phases 0.25 and -0.25.
        const float p = std::fabs(cycle[1]) > kEps ? 1.0f / cycle[1] : 0.0f;
        const float scale = std::fabs(cycle[0]) > kEps ? 1.0f / cycle[0] : 0.001f;
        const float phase = ScrollPhase(timer, p);
        (void)StoreXYZW(*block, kTrs, scale, phase, -phase, 0.0f);
    }
    if ((state & (kShaderSamplerRegisters | kShaderAssignTextures)) != 0) {
        AssignExtraStages(pack.extraContext0, pack.extraContext1);
    }
    return CWaterShaderBase::Commit();
}

// ---- the game's setters

void SetWaterTexture(CWaterShaderBase& shader, CDX9TexContext* texture) {
    // The new context is referenced before the old one is released below, so setting the same
    // texture again is harmless. A null texture leaves the scale and technique word as they were.
    if (texture != nullptr) {
        (void)texture->AddRef();
        shader.waterContext = FirstEntry(texture);
        shader.rgbScale = GetTextureRgbScale(shader.device, texture);
        shader.SetWord(3, shader.rgbScale != 1.0f ? 1 : 0);
    } else {
        shader.waterContext = nullptr;
    }
    if (shader.waterTexture != nullptr) (void)shader.waterTexture->Release();
    shader.waterTexture = texture;
}

void SetWaterPackTextures(CWaterShaderBase& shader, S_WATER_PACK& pack, CDX9TexContext* context) {
    (void)shader;
    // Both slots will hold this context and each releases it separately, so it takes two
    // references.
    if (context != nullptr) {
        (void)context->AddRef();
        (void)context->AddRef();
    }
    pack.extraContext0 = context != nullptr ? context->GetEntry(0) : nullptr;
    pack.extraContext1 = context != nullptr ? context->GetEntry(1) : nullptr;
    if (pack.extraTexture0 != nullptr) (void)pack.extraTexture0->Release();
    if (pack.extraTexture1 != nullptr) (void)pack.extraTexture1->Release();
    pack.extraTexture0 = context;
    pack.extraTexture1 = context;
}

void ReplaceWaterPackTextures(CWaterShaderBase& shader, S_WATER_PACK& pack, CDX9TexContext* context) {
    // Saved first, because SetWaterPackTextures overwrites these pointers and may free the context
    // behind them.
    const S_DX9_GD_TEX_CTX* old0 = pack.extraContext0;
    const S_DX9_GD_TEX_CTX* old1 = pack.extraContext1;
    const S_DX9_GD_TEX_CTX* new0 = context != nullptr ? context->GetEntry(0) : nullptr;
    const S_DX9_GD_TEX_CTX* new1 = context != nullptr ? context->GetEntry(1) : nullptr;
    for (const S_DX9_GD_TEX_CTX*& t : shader.textures) {
        // This marker stands for a stage to leave alone, not for a texture.
        if (t == kTextureUnchanged) continue;
        // The else matters when the new first entry equals the old second one: the stage must not
        // be replaced twice.
        if (old0 != nullptr && t == old0) t = new0;
        else if (old1 != nullptr && t == old1) t = new1;
    }
    SetWaterPackTextures(shader, pack, context);
}

void SetReflectionCamera(CCamera& camera, const S_CAMERA& source, float waterHeight, float fovScale) {
    S_VECTOR4 eye = source.eye;
    S_VECTOR4 target = source.target;
    // Mirrors the height in the water plane: at water height 5, an eye at 12 goes to -2 and a
    // target at 3 to 7.
    eye.y = 2.0f * waterHeight - eye.y;
    target.y = 2.0f * waterHeight - target.y;
    // A mirrored view turns the other way round, so the roll changes sign; the up vector is passed
    // as it is.
    camera.SetLookAt(eye, target, source.up, -source.roll, source.fieldOfView * fovScale, source.nearClip,
                     source.farClip, source.aspect, 1.0f);
}

}  // namespace vhgl
