/*
 * Moves a texture-coordinate set over time by writing an offset into a transform parameter shared
 * by all shaders of the state manager. Each accessory reserves two float4 parameters in its
 * shader's own block, one for scrolling and one for the flip-book, and its update step hands them
 * to UpdateTextureAnimation. Kinds 0 to 3 use their number as the set, while the later kinds must
 * first find it in the sampler table when textures are bound, and do nothing until then.
 */
#include "engine/shader/tex_animation_accessory.h"

#include <cmath>
#include <new>

#include "engine/shader/accessory_support.h"
#include "engine/shader/shader.h"
#include "engine/shader/shader_state_manager.h"

namespace vhgl {

namespace {

struct S_KIND {
    const char* name;
    std::int32_t code;
    S_PARAMETER_DESC parameters[2];
};

constexpr S_KIND kKinds[kTexAnimationKindCount] = {
    {"TexAnimationColor0", -1, {{"txC0", 0, kParameterFloat4, 0}, {"txCrC0", 0, kParameterFloat4, 0}}},
    {"TexAnimationColor1", -1, {{"txC1", 0, kParameterFloat4, 0}, {"txCrC1", 0, kParameterFloat4, 0}}},
    {"TexAnimationColor2", -1, {{"txC2", 0, kParameterFloat4, 0}, {"txCrC2", 0, kParameterFloat4, 0}}},
    {"TexAnimationColor3", -1, {{"txC3", 0, kParameterFloat4, 0}, {"txCrC3", 0, kParameterFloat4, 0}}},
    {"TexAnimationNormalMap", 3, {{"txNm", 0, kParameterFloat4, 0}, {"txCrNm", 0, kParameterFloat4, 0}}},
    {"TexAnimationShader0", 128, {{"txS0", 0, kParameterFloat4, 0}, {"txCrS0", 0, kParameterFloat4, 0}}},
    {"TexAnimationShader1", 129, {{"txS1", 0, kParameterFloat4, 0}, {"txCrS1", 0, kParameterFloat4, 0}}},
    {"TexAnimationShader2", 130, {{"txS2", 0, kParameterFloat4, 0}, {"txCrS2", 0, kParameterFloat4, 0}}},
    {"TexAnimationShader3", 131, {{"txS3", 0, kParameterFloat4, 0}, {"txCrS3", 0, kParameterFloat4, 0}}},
    {"TexAnimationEmissiveMap", 19, {{"txEm", 0, kParameterFloat4, 0}, {"txCrEm", 0, kParameterFloat4, 0}}},
    {"TexAnimationGlossinessMap", 25, {{"txGl", 0, kParameterFloat4, 0}, {"txCrGl", 0, kParameterFloat4, 0}}},
    {"TexAnimationOcclusionMap", 5, {{"txOc", 0, kParameterFloat4, 0}, {"txCrOc", 0, kParameterFloat4, 0}}},
};

// Index of the first transform in the common block; sets 0 and 1 use 14, sets 6 and 7 use 17.
constexpr std::uint32_t kTxTrs01 = 14;
constexpr float kFlipBookEpsilon = 1.1920929e-5f;

}  // namespace

const char* TexAnimationName(std::uint32_t kind) { return kind < kTexAnimationKindCount ? kKinds[kind].name : ""; }

std::int32_t TexAnimationSamplerCode(std::uint32_t kind) {
    return kind < kTexAnimationKindCount ? kKinds[kind].code : -1;
}

void UpdateTextureAnimation(CShader& shader, std::uint32_t first, std::int32_t set) {
    // Sets beyond 0..7 would address common parameters past txTrs67.
    if (set < 0 || set > 7 || shader.stateManager == nullptr) return;
    S_SHADER_PARAMETER_BLOCK* own = shader.GetOwnBlock();
    if (own == nullptr) return;
    S_SHADER_PARAMETER_BLOCK& common = shader.stateManager->Common();
    // Two sets share one float4: set 5 gives 14 + 5 / 2 = 16, and being odd it takes the z and w
    // half.
    const std::uint32_t k = kTxTrs01 + static_cast<std::uint32_t>(set) / 2;
    if (!ParameterUsed(common, k)) return;
    const float* clock = ParameterValue(common, kvTimer);
    const float x = clock[0];
    const float y = clock[1];
    const float z = clock[2];
    const float* s = ParameterValue(*own, first);
    const float* f = ParameterValue(*own, first + 1);
    // Time is x plus y periods of length z. While y is whole, dropping the whole part of z * s[0]
    // changes the sum only by whole units, which the outer fraction removes. With x = 2, y = 3, z
    // = 10 and s[0] = 0.25, 2.5 becomes 0.5, and 0.5 * 3 + 0.5 = 2 gives u = 0, as 0.25 * 32 = 8
    // would. s[2] and s[3] are constant offsets.
    float u = SignedFraction(SignedFraction(z * s[0]) * y + s[2] + x * s[0]);
    float v = SignedFraction(SignedFraction(z * s[1]) * y + s[3] + x * s[1]);
    // The flip-book needs columns, rows and a frame duration that are not near zero; this also
    // guards the divisions by them below.
    if (std::fabs(f[0]) > kFlipBookEpsilon && std::fabs(f[1]) > kFlipBookEpsilon &&
        std::fabs(f[2]) > kFlipBookEpsilon) {
        // Elapsed time divided by the frame duration f[2], plus the starting frame f[3].
        const float frameValue = (z / f[2]) * y + f[3] + x / f[2];
        const float cellsValue = f[1] * f[0];
        // Frames and sizes out of the 32-bit range, or sizes that truncate to no cell or column,
        // leave the flip-book off for this update.
        if (std::fabs(frameValue) < 2147483520.0f && std::fabs(cellsValue) < 2147483520.0f) {
            // The bound above is the largest float below 2^31, so these two conversions are
            // defined; a NaN fails the comparison and does not get here.
            const auto frame = static_cast<std::int32_t>(frameValue);
            const auto cells = static_cast<std::int32_t>(cellsValue);
            const auto columns = static_cast<std::int32_t>(f[0]);
            if (cells != 0 && columns != 0) {
                const std::int32_t i = frame % cells;
                // Cells are counted along a row, then on to the next. With 4 columns and 2 rows,
                // frame 13 gives i = 13 % 8 = 5, column 1 and row 1, which adds 0.25 to u and 0.5
                // to v.
                u = static_cast<float>(i % columns) / f[0] + u;
                v = static_cast<float>(i / columns) / f[1] + v;
            }
        }
    }
    const float* c = ParameterValue(common, k);
    // The half of the partner set is written back as read, so two accessories can animate both
    // sets of one parameter.
    if ((set & 1) != 0) {
        (void)StoreXYZW(common, k, c[0], c[1], u, v);
    } else {
        (void)StoreXYZW(common, k, u, v, c[2], c[3]);
    }
}

const S_PARAMETER_RANGE* CTexAnimationAccessory::ReserveParameters(const S_PARAMETER_RANGE* previous) {
    // The kind picks the parameter names, so it must be set before this call; Create does that.
    return FillNode(node, previous, 2, kKinds[kind < kTexAnimationKindCount ? kind : 0].parameters);
}

bool CColorTexAnimationAccessory::InitParameters(CShader& shader) {
    if (S_SHADER_PARAMETER_BLOCK* block = shader.GetOwnBlock()) {
        (void)StoreXYZW(*block, node.first, 0.0f, 0.0f, 0.0f, 0.0f);
        (void)StoreXYZW(*block, node.first + 1, 0.0f, 0.0f, 0.0f, 0.0f);
    }
    return true;
}

void CColorTexAnimationAccessory::UpdateParameters(CShader& shader) {
    UpdateTextureAnimation(shader, node.first, static_cast<std::int32_t>(kind));
}

bool CShaderTexAnimationAccessory::InitParameters(CShader& shader) {
    if (S_SHADER_PARAMETER_BLOCK* block = shader.GetOwnBlock()) {
        (void)StoreXYZW(*block, node.first, 0.0f, 0.0f, 0.0f, 0.0f);
    }
    return true;
}

void CShaderTexAnimationAccessory::UpdateParameters(CShader& shader) {
    // Without a bound sampler there is no set to move.
    if (set != kNoSet) UpdateTextureAnimation(shader, node.first, set);
}

void CShaderTexAnimationAccessory::OnBindTextures(CShader& shader) {
    if (shader.file == nullptr || shader.samplerTable == 0) return;
    const std::int32_t code = TexAnimationSamplerCode(kind);
    for (std::uint32_t i = 0; i < shader.file->SamplerCount(shader.samplerTable); ++i) {
        const S_SHADER_SAMPLER_ENTRY e = shader.file->Sampler(shader.samplerTable, i);
        // The occlusion map may be filed under either of its two codes, as a pixel sampler only.
        const bool match = code == 5 ? (e.codeA == 5 || e.codeA == 11) : (e.codeA == code || e.codeB == code);
        if (match) {
            // The first matching entry wins; when none matches, the set found earlier stays.
            set = e.coordinateRegister;
            return;
        }
    }
}

std::uint32_t CTextureAnimationAccessoryCreator::GetParameterCount(const void*) const { return 2; }

std::uint32_t CTextureAnimationAccessoryCreator::GetSize(const void*) const {
    // Must split the kinds exactly as Create does, which constructs the object in memory it is
    // handed.
    return kind_ < 4 ? sizeof(CColorTexAnimationAccessory) : sizeof(CShaderTexAnimationAccessory);
}

CShaderAccessory* CTextureAnimationAccessoryCreator::Create(void* memory, const void*) const {
    if (memory == nullptr || kind_ >= kTexAnimationKindCount) return nullptr;
    CTexAnimationAccessory* a = kind_ < 4 ? static_cast<CTexAnimationAccessory*>(::new (memory) CColorTexAnimationAccessory)
                                          : ::new (memory) CShaderTexAnimationAccessory;
    a->kind = kind_;
    return a;
}

}  // namespace vhgl
