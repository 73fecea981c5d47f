/*
 * Builds optional material features from option records and keeps their shader constants and
 * textures up to date. A creator reports the parameter count and object size for a record, then
 * constructs the accessory in memory supplied by the caller, or returns null when a required
 * option is missing. ReserveParameters links the accessory's table into a chain of ranges, and
 * node.first then gives the index where its parameters start in the shader's block. InitParameters
 * writes defaults there, and UpdateParameters derives further constants from the inputs and places
 * textures in sampler stages.
 */
#include "engine/shader/material_accessories.h"

#include <cmath>
#include <cstring>
#include <new>

#include "engine/shader/shader.h"
#include "engine/shader/shader_state_manager.h"
#include "engine/system/matrix.h"

namespace vhgl {

namespace {

constexpr std::uint8_t kBothStages = kParameterVertexStage | kParameterPixelStage;
constexpr std::uint8_t kPixel = kParameterPixelStage;

// The order must match the enum in CEnvMapAccessory, whose values are added to node.first. The
// last two entries name no shader stage: they are inputs from which UpdateParameters works out
// cF0, rRefIdx and cRl.
constexpr S_PARAMETER_DESC kEnvMapParameters[6] = {
    {"cRl", kBothStages, kParameterFloat4, 0},      {"cF0", kBothStages, kParameterFloat4, 0},
    {"cRefr", kBothStages, kParameterFloat4, 0},    {"rRefIdx", kBothStages, kParameterFloat4, 0},
    {"cRefIdx", 0, kParameterFloat4, 0},      {"cRefl", 0, kParameterFloat4, 0},
};
constexpr S_PARAMETER_DESC kEnvTransformParameter[1] = {{"mW2E", kBothStages, kParameterFloat4, 3}};
constexpr S_PARAMETER_DESC kPatternParameters[4] = {
    {"mW2Pt", kPixel, kParameterMatrix, 0},
    {"fPtn", kPixel, kParameterFloat, 0},
    {"fPtnPlSub", kPixel, kParameterFloat4, 2},
    {"fPtn1", kPixel, kParameterFloat2, 0},
};
// Only emScl names a shader stage; the other four are inputs that UpdateParameters folds into it.
constexpr S_PARAMETER_DESC kEmissiveParameters[5] = {
    {"emScl", kPixel, kParameterFloat, 0}, {"emFrq", 0, kParameterFloat, 0},  {"emRange", 0, kParameterFloat2, 0},
    {"emStart", 0, kParameterFloat, 0},    {"emGScl", 0, kParameterFloat, 0},
};
constexpr S_PARAMETER_DESC kRimParameters[3] = {
    {"cRim", kBothStages, kParameterFloat4, 0},
    {"rmSharp", 0, kParameterFloat, 0},
    {"rmScale", 0, kParameterFloat, 0},
};
constexpr S_PARAMETER_DESC kDetailParameters[1] = {{"detailUVScale", kPixel, kParameterFloat, 0}};
constexpr S_PARAMETER_DESC kNormalBlendParameters[2] = {
    {"fBW", kBothStages, kParameterFloat4, 16},
    {"fBlendRatio", kBothStages, kParameterFloat, 0},
};

// These kinds are matched against the material's texture entries and also used to find the sampler
// stage.
constexpr std::uint32_t kEnvironmentKind = 6;
constexpr std::uint32_t kPatternKind = 7;
constexpr std::uint32_t kNormalKind = 3;
constexpr std::uint32_t kBlendTextureKind = 21;

// The result tells whether the record has the key, not whether its value is nonzero, so an option
// present with value 0 still satisfies a creator that requires it.
bool Option(const void* record, const char* key, std::int32_t* value) {
    return FindAccessoryOption(record, key, value);
}

S_MATRIX Identity() { return MatrixIdentity(); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// EnvMap

CEnvMapAccessory::~CEnvMapAccessory() { ReleaseHeldTexture(environment); }

const S_PARAMETER_RANGE* CEnvMapAccessory::ReserveParameters(const S_PARAMETER_RANGE* previous) {
    return FillNode(node, previous, 6, kEnvMapParameters);
}

// cF0 and rRefIdx get no default here, as they follow from cRefIdx in UpdateParameters. The value
// given to cRl stands until an update finds an environment texture.
bool CEnvMapAccessory::InitParameters(CShader& shader) {
    S_SHADER_PARAMETER_BLOCK* block = shader.GetOwnBlock();
    if (block == nullptr) return true;
    const std::uint32_t p = node.first;
    (void)StoreXYZW(*block, p + kRefl, 1.0f, 1.0f, 1.0f, 1.0f);
    (void)StoreXYZW(*block, p + kRefr, 1.0f, 1.0f, 1.0f, 1.0f);
    (void)StoreXYZW(*block, p + kRefIdx, 1.4f, 1.4f, 1.4f, 1.0f);
    (void)StoreXYZW(*block, p + kRl, 1.4f, 1.4f, 1.4f, 1.0f);
    return true;
}

void CEnvMapAccessory::UpdateParameters(CShader& shader) {
    S_SHADER_PARAMETER_BLOCK* block = shader.GetOwnBlock();
    if (block == nullptr) return;
    const std::uint32_t p = node.first;
    // 1. The Fresnel terms follow the refractive index.
    if (ParameterUsed(*block, p + kF0) && ParameterChanged(*block, p + kRefIdx)) {
        const float* n = ParameterValue(*block, p + kRefIdx);
        float f[3];
        float fourth;
        // A fourth component of exactly 1 selects a separate index for each colour channel; any
        // other value is itself the one index for all three.
        if (n[3] == 1.0f) {
            for (int c = 0; c < 3; ++c) {
                f[c] = (n[c] - 1.0f) * (1.0f / (n[c] + 1.0f));
                // An index of 1.4 gives 0.4 / 2.4 = 0.167, squared to about 0.028. With oldFresnel
                // the plain ratio 0.167 is kept.
                if (!oldFresnel) f[c] = f[c] * f[c];
            }
            // The reciprocal of the mean index: three times 1.4 gives 3 / 4.2, about 0.714.
            fourth = 3.0f / (n[0] + n[1] + n[2]);
        } else {
            // The same formula for the single index: 1.5 gives 0.5 / 2.5 = 0.2, squared to 0.04,
            // and a fourth value of about 0.667.
            float one = (n[3] - 1.0f) / (n[3] + 1.0f);
            if (!oldFresnel) one = one * one;
            f[0] = f[1] = f[2] = one;
            fourth = 1.0f / n[3];
        }
        // Copied before cF0 is stored, so the reciprocals below do not depend on what n points to
        // after a write to the block.
        const float n0 = n[0], n1 = n[1], n2 = n[2];
        (void)StoreXYZW(*block, p + kF0, f[0], f[1], f[2], fourth);
        if (ParameterUsed(*block, p + kRRefIdx)) {
            (void)StoreXYZW(*block, p + kRRefIdx, 1.0f / n0, 1.0f / n1, 1.0f / n2, fourth);
        }
    }
    // 2. The material's environment texture, else the accessory's own in the environment stage.
    const CDX9TexContext* owner = nullptr;
    const S_DX9_GD_TEX_CTX* texture = nullptr;
    bool fromMaterial = false;
    // The loop does not stop at a match, so the last environment entry wins. An entry whose
    // texture is null still counts as the material's, which rules out the accessory's own texture.
    for (std::uint32_t i = 0; i < MaterialEntryCount(shader); ++i) {
        if (MaterialTextureKind(shader, i) != kEnvironmentKind) continue;
        fromMaterial = true;
        texture = MaterialTexture(shader, i);
    }
    if (fromMaterial) {
        // The owner must belong to the same source as the texture, because the tag lookup below
        // takes both together.
        owner = shader.textureList;
    } else {
        PutStageTexture(shader, SamplerStage(shader, kEnvironmentKind), environment.texture);
        owner = environment.owner;
        texture = environment.texture;
    }
    // 3. The texture's own intensity (RGBS scale) from its tagged block 0.
    if (texture == nullptr) return;
    // The scale stays 1 unless the tag holds at least two words and bit 0 of the first is set; the
    // second word then carries the float's bits. Without a texture the method has already returned
    // and cRl keeps its last value.
    float scale = 1.0f;
    const std::uint32_t* words = nullptr;
    std::uint32_t bytes = 0;
    if (FindTextureTag(owner, texture, 0, &words, &bytes) && bytes >= 8 && (words[0] & 1u) != 0) {
        std::memcpy(&scale, &words[1], sizeof scale);
    }
    // 4. The reflection colour with that scale.
    const float* refl = ParameterValue(*block, p + kRefl);
    (void)StoreXYZW(*block, p + kRl, refl[0], refl[1], refl[2], scale);
}

void CEnvMapAccessory::SetTexture(std::uint32_t kind, CDX9TexContext* value, void* texture, CShader&) {
    if (kind == kEnvironmentKind) HoldTexture(environment, value, texture);
}

// Two nodes are chained, the six base parameters first, so the base class indices hold unchanged
// and mW2E is reached through transformNode.first.
const S_PARAMETER_RANGE* CTransformEnvMapAccessory::ReserveParameters(const S_PARAMETER_RANGE* previous) {
    const S_PARAMETER_RANGE* first = CEnvMapAccessory::ReserveParameters(previous);
    return FillNode(transformNode, first, 1, kEnvTransformParameter);
}

bool CTransformEnvMapAccessory::InitParameters(CShader& shader) {
    (void)CEnvMapAccessory::InitParameters(shader);
    // The identity leaves directions unrotated until another matrix is supplied.
    worldToEnvironment = Identity();
    if (S_SHADER_PARAMETER_BLOCK* block = shader.GetOwnBlock()) {
        (void)WriteShaderConstants(*block, transformNode.first, &worldToEnvironment, sizeof worldToEnvironment);
    }
    return true;
}

// The count must agree with the class that Create picks: six parameters for the plain form and
// seven with mW2E. A missing "Transform" counts as the plain form here, though Create refuses such
// a record.
std::uint32_t CEnvMapAccessoryCreator::GetParameterCount(const void* record) const {
    std::int32_t t = 0;
    return Option(record, "Transform", &t) && t != 0 ? 7 : 6;
}

// Create constructs in memory of this size, so both must choose the class by the same test; the
// transform form would overrun a block sized for the plain one.
std::uint32_t CEnvMapAccessoryCreator::GetSize(const void* record) const {
    std::int32_t t = 0;
    return Option(record, "Transform", &t) && t != 0 ? sizeof(CTransformEnvMapAccessory) : sizeof(CEnvMapAccessory);
}

CShaderAccessory* CEnvMapAccessoryCreator::Create(void* memory, const void* record) const {
    if (memory == nullptr) return nullptr;
    std::int32_t mapType = 0;
    std::int32_t reflection = 0;
    std::int32_t transform = 0;
    std::int32_t rgbs = 0;
    // The options are read before anything is constructed, so on failure the caller's memory holds
    // no object to destroy.
    if (!Option(record, "MapType", &mapType) || !Option(record, "Reflection", &reflection) ||
        !Option(record, "Transform", &transform) || !Option(record, "RGBS", &rgbs)) {
        return nullptr;
    }
    CEnvMapAccessory* a = transform != 0 ? static_cast<CEnvMapAccessory*>(::new (memory) CTransformEnvMapAccessory)
                                         : ::new (memory) CEnvMapAccessory;
    a->mapType = mapType;
    a->reflection = reflection;
    a->transform = transform != 0;
    a->rgbs = rgbs != 0;
    std::int32_t oldFresnel = 0;
    // A record without "OldFresnel" gets the squared Fresnel term.
    a->oldFresnel = Option(record, "OldFresnel", &oldFresnel) && oldFresnel != 0;
    return a;
}

// ---------------------------------------------------------------------------------------------
// PatternMap

CPatternMapAccessory::~CPatternMapAccessory() { ReleaseHeldTexture(pattern); }

const S_PARAMETER_RANGE* CPatternMapAccessory::ReserveParameters(const S_PARAMETER_RANGE* previous) {
    return FillNode(node, previous, 4, kPatternParameters);
}

// fPtn1 gets no default here because UpdateParameters copies it from the first row of fPtnPlSub.
bool CPatternMapAccessory::InitParameters(CShader& shader) {
    worldToPattern = Identity();
    std::memset(planes, 0, sizeof planes);
    if (S_SHADER_PARAMETER_BLOCK* block = shader.GetOwnBlock()) {
        (void)WriteShaderConstants(*block, node.first + kW2Pt, &worldToPattern, sizeof worldToPattern);
        (void)StoreX(*block, node.first + kPtn, 1.0f);
        (void)WriteShaderConstants(*block, node.first + kPtnPlSub, planes, sizeof planes);
    }
    return true;
}

void CPatternMapAccessory::UpdateParameters(CShader& shader) {
    if (S_SHADER_PARAMETER_BLOCK* block = shader.GetOwnBlock()) {
        if (ParameterUsed(*block, node.first + kPtn1) && ParameterChanged(*block, node.first + kPtnPlSub)) {
            const S_SHADER_PARAMETER& rows = block->parameters[node.first + kPtnPlSub];
            // The rows may lie in outside storage or inline in the parameter; the outside pointer
            // takes precedence when it is set.
            const float* first = rows.data != nullptr ? static_cast<const float*>(rows.data) : rows.value;
            (void)StoreXY(*block, node.first + kPtn1, first[0], first[1]);
        }
    }
    // Placed on each update, even when the shader has no block of its own.
    PutStageTexture(shader, SamplerStage(shader, kPatternKind), pattern.texture);
}

// Remembers the stage of the first sampler with the pattern kind. If none matches, or there is no
// file or sampler table, the earlier value stays.
void CPatternMapAccessory::OnBindTextures(CShader& shader) {
    if (shader.file == nullptr || shader.samplerTable == 0) return;
    for (std::uint32_t i = 0; i < shader.file->SamplerCount(shader.samplerTable); ++i) {
        const S_SHADER_SAMPLER_ENTRY s = shader.file->Sampler(shader.samplerTable, i);
        if (s.codeA == static_cast<std::int16_t>(kPatternKind)) {
            stage = s.stage;
            return;
        }
    }
}

void CPatternMapAccessory::SetTexture(std::uint32_t kind, CDX9TexContext* value, void* texture, CShader&) {
    if (kind == kPatternKind) HoldTexture(pattern, value, texture);
}

std::uint32_t CPatternMapAccessoryCreator::GetParameterCount(const void*) const { return 4; }

std::uint32_t CPatternMapAccessoryCreator::GetSize(const void*) const { return sizeof(CPatternMapAccessory); }

CShaderAccessory* CPatternMapAccessoryCreator::Create(void* memory, const void* record) const {
    // Only the presence of "MapType" matters here; its value is not fetched.
    if (memory == nullptr || !Option(record, "MapType", nullptr)) return nullptr;
    return ::new (memory) CPatternMapAccessory;
}

// Points are row vectors, with translation in the last matrix row, so the product applies a first,
// then the slant, then the scale and scroll. The third component of q, and also w and h, must not
// be zero, since each is a divisor.
void BuildPatternProjection(S_MATRIX& out, const float p[4], const S_MATRIX& a, float w, float h, float u, float v) {
    float q[3];
    // Carries p through a. The fourth component of p weights the translation row: 0 treats p as a
    // pure direction, 1 as a point.
    for (int c = 0; c < 3; ++c) q[c] = p[0] * a.m[0][c] + p[1] * a.m[1][c] + p[2] * a.m[2][c] + p[3] * a.m[3][c];
    // The sign makes the depth of q come out positive whichever way it points.
    const float s = q[2] < 0.0f ? -1.0f : 1.0f;
    // Slides each point along q onto the pattern plane, so points that differ by a multiple of q
    // share x and y. For q = (1, 0, 2), the point (1, 0, 2) gets x = -1 + 2 x 0.5 = 0.
    const S_MATRIX m0 = {{{-1, 0, 0, 0}, {0, -1, 0, 0}, {q[0] / q[2], q[1] / q[2], s, 0}, {0, 0, 0, 1}}};
    // The added 0.5 puts the projection's origin at the middle of the pattern. With w = 4 and u =
    // 0, x = 0 becomes 0.5 and x = -2 becomes 0.
    const S_MATRIX scale = {{{1.0f / w, 0, 0, 0}, {0, 1.0f / h, 0, 0}, {0, 0, 1, 0}, {u + 0.5f, v + 0.5f, 0, 1}}};
    out = MatrixMultiply(MatrixMultiply(a, m0), scale);
}

// ---------------------------------------------------------------------------------------------
// EmiMap

const S_PARAMETER_RANGE* CEmissiveMapAccessory::ReserveParameters(const S_PARAMETER_RANGE* previous) {
    return FillNode(node, previous, 5, kEmissiveParameters);
}

// Equal range ends mean a steady glow: until they are changed, emScl is simply emGScl x 1. emScl
// is written here so that it holds a value before the first update.
bool CEmissiveMapAccessory::InitParameters(CShader& shader) {
    if (S_SHADER_PARAMETER_BLOCK* block = shader.GetOwnBlock()) {
        (void)StoreX(*block, node.first + kScl, 1.0f);
        (void)StoreX(*block, node.first + kFrq, 1.0f);
        (void)StoreXY(*block, node.first + kRange, 1.0f, 1.0f);
        (void)StoreX(*block, node.first + kStart, 0.0f);
        (void)StoreX(*block, node.first + kGScl, 1.0f);
    }
    return true;
}

// Recomputed on each call without a change test, because the clock moves even when the inputs do
// not. Without a block or a state manager, emScl keeps its last value.
void CEmissiveMapAccessory::UpdateParameters(CShader& shader) {
    S_SHADER_PARAMETER_BLOCK* block = shader.GetOwnBlock();
    if (block == nullptr || shader.stateManager == nullptr) return;
    const float* clock = ParameterValue(shader.stateManager->Common(), kvTimer);
    const float* range = ParameterValue(*block, node.first + kRange);
    const float frequency = ParameterValue(*block, node.first + kFrq)[0];
    float level = range[0];
    // With equal ends the pulse could not alter the level, so the clock, frequency and start are
    // left out.
    if (range[0] != range[1]) {
        // Whole turns do not change the cosine, so the phase is reduced to a fraction in two
        // steps, which keeps the numbers small. emStart shifts the phase in turns, not radians.
        const float a = SignedFraction((clock[2] * clock[1]) * frequency);
        const float b = SignedFraction(clock[0] * frequency + a + ParameterValue(*block, node.first + kStart)[0]);
        // Maps the cosine from -1..1 to a weight of 0..1. Phase 0 gives weight 1 and the second
        // range end, half a turn gives the first. For a range of 0.2 to 1, a quarter turn gives
        // 0.5 and a level of 0.6.
        const float l = (FastCos(b * 6.2831855f) + 1.0f) * 0.5f;
        level = (1.0f - l) * range[0] + l * range[1];
    }
    (void)StoreX(*block, node.first + kScl, ParameterValue(*block, node.first + kGScl)[0] * level);
}

std::uint32_t CEmissiveMapAccessoryCreator::GetParameterCount(const void*) const { return 5; }

std::uint32_t CEmissiveMapAccessoryCreator::GetSize(const void*) const { return sizeof(CEmissiveMapAccessory); }

CShaderAccessory* CEmissiveMapAccessoryCreator::Create(void* memory, const void*) const {
    return memory == nullptr ? nullptr : ::new (memory) CEmissiveMapAccessory;
}

// ---------------------------------------------------------------------------------------------
// Rim

const S_PARAMETER_RANGE* CRimLightingAccessory::ReserveParameters(const S_PARAMETER_RANGE* previous) {
    return FillNode(node, previous, 3, kRimParameters);
}

// cRim is not written here; unless the accessory is external, the first update that sees a changed
// input packs it as (2, 2, 2, 2).
bool CRimLightingAccessory::InitParameters(CShader& shader) {
    if (S_SHADER_PARAMETER_BLOCK* block = shader.GetOwnBlock()) {
        (void)StoreX(*block, node.first + kSharp, 2.0f);
        (void)StoreX(*block, node.first + kScale, 2.0f);
    }
    return true;
}

void CRimLightingAccessory::UpdateParameters(CShader& shader) {
    S_SHADER_PARAMETER_BLOCK* block = shader.GetOwnBlock();
    // An external accessory must leave cRim alone, or it would overwrite the value supplied from
    // elsewhere.
    if (block == nullptr || external) return;
    if (!ParameterChanged(*block, node.first + kSharp) && !ParameterChanged(*block, node.first + kScale)) return;
    // Both inputs are read again even if one changed, since they share one constant: scale in the
    // first three components, sharpness in the fourth.
    const float sharp = ParameterValue(*block, node.first + kSharp)[0];
    const float scale = ParameterValue(*block, node.first + kScale)[0];
    (void)StoreXYZW(*block, node.first + kRim, scale, scale, scale, sharp);
}

std::uint32_t CRimLightingAccessoryCreator::GetParameterCount(const void*) const { return 3; }

std::uint32_t CRimLightingAccessoryCreator::GetSize(const void*) const { return sizeof(CRimLightingAccessory); }

CShaderAccessory* CRimLightingAccessoryCreator::Create(void* memory, const void* record) const {
    std::int32_t target = 0;
    if (memory == nullptr || !Option(record, "Target", &target)) return nullptr;
    auto* a = ::new (memory) CRimLightingAccessory;
    a->external = target == 2;
    return a;
}

// ---------------------------------------------------------------------------------------------
// DetailMap

const S_PARAMETER_RANGE* CDetailMapAccessory::ReserveParameters(const S_PARAMETER_RANGE* previous) {
    return FillNode(node, previous, 1, kDetailParameters);
}

bool CDetailMapAccessory::InitParameters(CShader& shader) {
    if (S_SHADER_PARAMETER_BLOCK* block = shader.GetOwnBlock()) (void)StoreX(*block, node.first, 1.0f);
    return true;
}

void CDetailMapAccessory::UpdateParameters(CShader& shader) {
    S_SHADER_PARAMETER_BLOCK* block = shader.GetOwnBlock();
    // The index is checked because the parameter is taken straight from the array below.
    if (block == nullptr || node.first >= block->count || !ParameterChanged(*block, node.first)) return;
    S_SHADER_PARAMETER& p = block->parameters[node.first];
    // An inline value that is a number needs nothing more. Otherwise the parameter is switched to
    // inline storage and marked changed, while its value array is not written here.
    if (p.storage == kParameterInline && !std::isnan(p.value[0])) return;
    p.storage = kParameterInline;
    MarkParameterChanged(*block, node.first);
}

std::uint32_t CDetailMapAccessoryCreator::GetParameterCount(const void*) const { return 1; }

std::uint32_t CDetailMapAccessoryCreator::GetSize(const void*) const { return sizeof(CDetailMapAccessory); }

CShaderAccessory* CDetailMapAccessoryCreator::Create(void* memory, const void* record) const {
    std::int32_t mirror = 0;
    std::int32_t texCoord = 0;
    std::int32_t compress = 0;
    if (memory == nullptr || !Option(record, "Mirror", &mirror) || !Option(record, "TexCoord", &texCoord) ||
        !Option(record, "Compress", &compress)) {
        return nullptr;
    }
    auto* a = ::new (memory) CDetailMapAccessory;
    // "Mirror" takes bits 0 and 1, so it must lie in 0 to 3, and "TexCoord" must be 0 or 1 to stay
    // clear of "Compress". With all three at 1 the result is 1 + 4 + 8 = 13.
    a->flags = static_cast<std::uint32_t>(mirror) | static_cast<std::uint32_t>(texCoord) << 2 |
               static_cast<std::uint32_t>(compress) << 3;
    return a;
}

// ---------------------------------------------------------------------------------------------
// NormalMapBlend

const S_PARAMETER_RANGE* CNormalMapBlendAccessory::ReserveParameters(const S_PARAMETER_RANGE* previous) {
    return FillNode(node, previous, 2, kNormalBlendParameters);
}

// All sixteen weights start at zero. fBlendRatio gets no default here.
bool CNormalMapBlendAccessory::InitParameters(CShader& shader) {
    std::memset(weights, 0, sizeof weights);
    if (S_SHADER_PARAMETER_BLOCK* block = shader.GetOwnBlock()) {
        (void)WriteShaderConstants(*block, node.first, weights, sizeof weights);
        // Marks the full run of sixteen rows, from row 0, for upload.
        MarkShaderConstantsDirty(*block, node.first, 0, 16);
    }
    return true;
}

void CNormalMapBlendAccessory::UpdateParameters(CShader& shader) {
    const std::uint32_t entries = MaterialEntryCount(shader);
    for (std::uint32_t i = 0; i < entries; ++i) {
        // A material with a blend texture keeps its stages as they are, so this check must finish
        // before any normal map is placed.
        if (MaterialTextureKind(shader, i) == kBlendTextureKind) return;
    }
    const std::int32_t stage = SamplerStage(shader, kNormalKind);
    if (stage == 16) return;  // the shader has no normal map: nothing to place
    // The first two normal maps, in material order, go to the stage before the normal sampler and
    // to that stage itself: with the sampler at 5 they land in 4 and 5. A single map fills only
    // the earlier stage, and further maps are ignored.
    std::int32_t placed = 0;
    for (std::uint32_t i = 0; i < entries && placed < 2; ++i) {
        if (MaterialTextureKind(shader, i) != kNormalKind) continue;
        PutStageTexture(shader, stage - 1 + placed, MaterialTexture(shader, i));
        ++placed;
    }
}

std::uint32_t CNormalMapBlendAccessoryCreator::GetParameterCount(const void*) const { return 2; }

std::uint32_t CNormalMapBlendAccessoryCreator::GetSize(const void*) const { return sizeof(CNormalMapBlendAccessory); }

// All four options are required, even if zero, and are read before construction, so a refused
// record leaves the memory untouched.
CShaderAccessory* CNormalMapBlendAccessoryCreator::Create(void* memory, const void* record) const {
    std::int32_t mirror = 0;
    std::int32_t texCoord = 0;
    std::int32_t specular = 0;
    std::int32_t compress = 0;
    if (memory == nullptr || !Option(record, "Mirror", &mirror) || !Option(record, "TexCoord", &texCoord) ||
        !Option(record, "SpecularMap", &specular) || !Option(record, "Compress", &compress)) {
        return nullptr;
    }
    auto* a = ::new (memory) CNormalMapBlendAccessory;
    a->mirror = mirror;
    a->texCoord = texCoord;
    a->specularMap = specular != 0;
    a->compress = compress;
    return a;
}

}  // namespace vhgl
