/*
 * Declares the grass material's parameters, fills them with defaults and turns wind, camera and
 * scale settings into parameter values. Validate must succeed first, since it writes the defaults
 * and takes hold of the dummy block that the destructor releases. After that the setters write
 * into ownBlock through two helpers that tolerate a null block, and Commit brings technique and
 * variant up to date before the base commits. The wind cache is derived from values already in the
 * block, so it has to be recomputed after its inputs change.
 */
#include "engine/nature/grass_shader.h"

#include <cstring>
#include <limits>

#include "engine/nature/wind.h"

namespace vhgl {

namespace {

constexpr std::uint8_t kVertexStage = kParameterVertexStage;
constexpr std::uint8_t kVP = kParameterVertexStage | kParameterPixelStage;

// Row order must match EGrassParameter, because the setters and the defaults in Validate address
// parameters by enum value. Adding or moving a row means changing the enum and the defaults table
// too.
const S_PARAMETER_DESC kGrassDescs[kGrassParameterCount] = {
    {"g_vWindCurrentDir", kVertexStage, kParameterFloat4, 0},  {"g_fWindCurrentPower", kVertexStage, kParameterFloat, 0},
    {"g_vEyePosition", kVertexStage, kParameterFloat4, 0},     {"g_fFarClipBegin", kVertexStage, kParameterFloat, 0},
    {"g_fFarClipEnd", kVertexStage, kParameterFloat, 0},       {"g_fNearClip", kVertexStage, kParameterFloat, 0},
    {"g_fGrassNearThinOut", kVertexStage, kParameterFloat, 0}, {"g_fFarScaleBegin", kVertexStage, kParameterFloat, 0},
    {"g_fFarScaleEnd", kVertexStage, kParameterFloat, 0},      {"g_fWidthScale", kVertexStage, kParameterFloat, 0},
    {"g_fHeightScale", kVertexStage, kParameterFloat, 0},      {"g_fPhase", kVertexStage, kParameterFloat, 0},
    {"g_fOscPhase", kVertexStage, kParameterFloat, 0},         {"g_vAttribute", kVertexStage, kParameterFloat4, 0},
    {"g_vAttCache0", kVertexStage, kParameterFloat4, 0},       {"g_fAttCache1", kVertexStage, kParameterFloat, 0},
    {"g_vFieldRange", kVertexStage, kParameterFloat4, 0},      {"g_vPigmentMapScale", kVP, kParameterFloat2, 0},
};
const S_PARAMETER_RANGE kGrassDeclarations{nullptr, 0, kGrassParameterCount, kGrassDescs};

const S_PARAMETER_DESC kDummyDescs[1] = {{"fDummy", kVertexStage, kParameterFloat, 0}};
const S_PARAMETER_RANGE kDummyDeclarations{nullptr, 0, 1, kDummyDescs};

// Writes that store and mark only a changed value.
void WriteGrassFloat(S_SHADER_PARAMETER_BLOCK* block, std::uint32_t i, float x) {
    if (block == nullptr || i >= block->count) return;
    const S_SHADER_PARAMETER& p = block->parameters[i];
    // The stored number is compared only when it is held inline. A NaN never equals itself, so it
    // is written every time.
    if (p.storage == kParameterInline && p.value[0] == x) return;
    (void)SetFloatParameter(*block, i, x);
    block->parameters[i].storage = kParameterInline;
}

void WriteGrassVector(S_SHADER_PARAMETER_BLOCK* block, std::uint32_t i, float x, float y, float z, float w) {
    if (block == nullptr) return;
    const float v[4] = {x, y, z, w};
    (void)UpdateShaderVectorParameter(*block, i, v);
}

// Returns four readable floats in every case: zeros stand in when there is no block or the index
// is past its end, so callers need no test of their own.
const float* Held(const S_SHADER_PARAMETER_BLOCK* block, std::uint32_t i) {
    static const float kNone[4] = {};
    if (block == nullptr || i >= block->count) return kNone;
    return block->parameters[i].value;
}

}  // namespace

const S_PARAMETER_RANGE* GrassShaderDeclarations() { return &kGrassDeclarations; }
const S_PARAMETER_RANGE* GrassDummyDeclarations() { return &kDummyDeclarations; }

// Gives back the reference that Validate took, whether the block was found or made there.
CGrassShader::~CGrassShader() {
    if (dummyBlock != nullptr) (void)ReleaseParameterBlock(dummyBlock);
    dummyBlock = nullptr;
}

bool CGrassShader::Commit() {
    // A pending technique is resolved before the variant is refreshed, and both come before the
    // base commit.
    if ((state & kShaderResolveTechnique) != 0) (void)ResolveTechnique();
    RefreshVariant();
    return CShader::Commit();
}

// Narrows the base test: a candidate must also match the request in all of its first 16 bytes.
bool CGrassShader::AcceptTechniqueBlock(const std::uint8_t* candidate, const std::uint8_t* request) {
    if (!CShader::AcceptTechniqueBlock(candidate, request)) return false;
    return std::memcmp(candidate, request, 16) == 0;
}

bool CGrassShader::Validate() {
    if (!CShader::Validate()) return false;
    S_SHADER_PARAMETER_BLOCK* b = ownBlock;
    if (b != nullptr) {
        // One row per parameter in enum order, with omitted components zero. The width and height
        // scales are stored less one, so their 0 means a factor of 1.
        const float defaults[kGrassParameterCount][4] = {
            {1, 0, 0, 0}, {1.0f},  {0, 0, 0, 0}, {10000.0f}, {20000.0f}, {1000.0f}, {1000.0f}, {1000.0f},
            {2000.0f},    {0},     {0},          {0},        {0},        {10.0f, 0.7f, 6.0f, 0.5f},
            {7.0f, 0, 60.0f, 0},   {0.5f},       {0, 0, 0, 0},           {1.0f, 1.0f},
        };
        for (std::uint32_t i = 0; i < kGrassParameterCount && i < b->count; ++i) {
            const float* d = defaults[i];
            switch (kGrassDescs[i].kind) {
            case kParameterFloat4: {
                // The copy bypasses the setter functions, so this case has to mark the parameter
                // changed itself.
                std::memcpy(b->parameters[i].value, d, 16);
                b->parameters[i].storage = kParameterInline;
                MarkParameterChanged(*b, i);
                break;
            }
            case kParameterFloat2:
                (void)SetFloat2Parameter(*b, i, d[0], d[1]);
                b->parameters[i].storage = kParameterInline;
                break;
            default:
                (void)SetFloatParameter(*b, i, d[0]);
                b->parameters[i].storage = kParameterInline;
                break;
            }
        }
    }
    S_SHADER_PARAMETER_BLOCK* found = FindExtraBlock(&kDummyDeclarations);
    if (found != nullptr) {
        // The shared block gets a reference of its own here, to balance the release in the
        // destructor.
        AddRefParameterBlock(*found);
        dummyBlock = found;
        return true;
    }
    S_SHADER_PARAMETER_BLOCK* made = CreateParameterBlock(allocator, &kDummyDeclarations, 16);
    if (made == nullptr) return false;
    // A block that cannot be attached is released at once and dummyBlock stays unset, so the
    // destructor has nothing to release twice.
    if (!AddExtraBlock(made)) {
        (void)ReleaseParameterBlock(made);
        return false;
    }
    dummyBlock = made;
    return true;
}

// The cache depends on power, direction and attribute together, so it is only right after the last
// of the three is written. Both phase parameters receive the same wind phase.
void CGrassShader::SetWind(const grass::CWind& wind) {
    WriteGrassFloat(ownBlock, kGrassWindCurrentPower, wind.power);
    UpdateAttributeCache();
    WriteGrassVector(ownBlock, kGrassWindCurrentDir, wind.direction.x, wind.direction.y, wind.direction.z,
                wind.direction.w);
    UpdateAttributeCache();
    WriteGrassVector(ownBlock, kGrassAttribute, wind.attribute.x, wind.attribute.y, wind.attribute.z, wind.attribute.w);
    UpdateAttributeCache();
    WriteGrassFloat(ownBlock, kGrassPhase, wind.phase);
    WriteGrassFloat(ownBlock, kGrassOscPhase, wind.phase);
}

void CGrassShader::SetEyePosition(float x, float y, float z, float w) {
    WriteGrassVector(ownBlock, kGrassEyePosition, x, y, z, w);
}
void CGrassShader::SetFarClipBegin(float x) { WriteGrassFloat(ownBlock, kGrassFarClipBegin, x); }
void CGrassShader::SetFarClipEnd(float x) { WriteGrassFloat(ownBlock, kGrassFarClipEnd, x); }
void CGrassShader::SetNearClip(float x) { WriteGrassFloat(ownBlock, kGrassNearClip, x); }

void CGrassShader::SetFarScale(float begin, float end, float width, float height) {
    constexpr float kMax = std::numeric_limits<float>::max();
    // Works on the factor already less one: a width of 1 gives 0, and a width of -3 gives -4,
    // which is held at -1. NaN fails both comparisons and passes through.
    const auto hold = [](float v) { return v < -1.0f ? -1.0f : v > kMax ? kMax : v; };
    WriteGrassFloat(ownBlock, kGrassFarScaleBegin, begin);
    WriteGrassFloat(ownBlock, kGrassFarScaleEnd, end);
    WriteGrassFloat(ownBlock, kGrassWidthScale, hold(width - 1.0f));
    WriteGrassFloat(ownBlock, kGrassHeightScale, hold(height - 1.0f));
}

void CGrassShader::UpdateAttributeCache() {
    const float* d = Held(ownBlock, kGrassWindCurrentDir);
    const float p = Held(ownBlock, kGrassWindCurrentPower)[0];
    const float* a = Held(ownBlock, kGrassAttribute);
    // Only x and y carry the wind power; z and w use the direction turned a quarter in the xz
    // plane. With attribute (10, 0.7, 6, 0.5), power 2 and direction (1, 0, 0) the result is (14,
    // 0, 0, -60), and the second cache value is 0.5.
    WriteGrassVector(ownBlock, kGrassAttCache0, a[0] * a[1] * p * d[0], a[0] * a[1] * p * d[2], a[0] * a[2] * d[2],
                -(a[0] * a[2] * d[0]));
    WriteGrassFloat(ownBlock, kGrassAttCache1, a[3]);
}

float GrassFarScaleFactor(float s) {
    // A row covers distances below its own, down to the previous row's. The slope is the gain over
    // that whole span, not per unit.
    struct Row {
        float distance, base, slope;
    };
    static constexpr Row kRows[4] = {{1200, 1, 0}, {4000, 1, 0}, {8000, 1, 0}, {16000, 1, 1}};
    for (int i = 0; i < 4; ++i) {
        if (kRows[i].distance > s) {
            // The first row has no predecessor to interpolate from.
            if (i == 0) return 1.0f;
            // For s = 12000 the last row applies: (12000 - 8000) / (16000 - 8000) * 1 + 1 = 1.5.
            // The rows before it have slope 0 and give 1.
            return (s - kRows[i - 1].distance) / (kRows[i].distance - kRows[i - 1].distance) * kRows[i].slope +
                   kRows[i].base;
        }
    }
    // Reached when s is 16000 or more, or NaN, as no row's distance is then greater.
    return 1.0f;
}

}  // namespace vhgl
