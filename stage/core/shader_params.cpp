/*
 * Writes values into shaders and their parameter blocks and marks what has to be sent or resolved
 * again. The setters that work on a shader first fetch its own block and report failure without
 * one; the actual writing and bounds checks sit in SetShaderScalar and SetShaderConstantVectors.
 * The two matrix setters lay a matrix out as three vectors and pass them through the latter.
 * Marking always follows the write.
 */
#include "stage/core/shader_params.h"

#include <cstring>

#include "engine/device/texture_context.h"
#include "engine/shader/parameter_block.h"
#include "engine/shader/shader.h"
#include "engine/shader/water_shader.h"
#include "engine/system/math_types.h"

namespace {

constexpr std::uint16_t kFilterKeep = 0xFF11;
constexpr std::uint16_t kFilterSet = 0x11;

// The extra texture pack of a stream or calm water shader, or null.
vhgl::S_WATER_PACK* PackOf(vhgl::CShader* shader, vhgl::CWaterShaderBase** water) {
    // A null shader fails both casts too, so the texture pair functions return false for it.
    // *water is written only when a pack is found.
    if (auto* stream = dynamic_cast<vhgl::CStreamWaterShader*>(shader)) {
        *water = stream;
        return &stream->pack;
    }
    if (auto* calm = dynamic_cast<vhgl::CCalmWaterShader2*>(shader)) {
        *water = calm;
        return &calm->pack;
    }
    return nullptr;
}

}  // namespace

bool SetShaderTexturePair(vhgl::CShader* shader, vhgl::CDX9TexContext* textures) {
    vhgl::CWaterShaderBase* water = nullptr;
    vhgl::S_WATER_PACK* pack = PackOf(shader, &water);
    if (pack == nullptr) return false;
    vhgl::SetWaterPackTextures(*water, *pack, textures);
    return true;
}

bool ReplaceShaderTexturePair(vhgl::CShader* shader, vhgl::CDX9TexContext* textures) {
    vhgl::CWaterShaderBase* water = nullptr;
    vhgl::S_WATER_PACK* pack = PackOf(shader, &water);
    if (pack == nullptr) return false;
    vhgl::ReplaceWaterPackTextures(*water, *pack, textures);
    return true;
}

vhgl::S_SHADER_PARAMETER_BLOCK* ClearShaderParamFlag(vhgl::CShader& shader) {
    vhgl::S_SHADER_PARAMETER_BLOCK* block = shader.GetOwnBlock();
    if (block != nullptr && (block->changed & 1) != 0) {
        // The mask is 64 bits wide so that the other 63 change bits survive. With the bit cleared,
        // a second call does not ask for another resolve.
        block->changed &= ~std::uint64_t{1};
        shader.state |= vhgl::kShaderResolveTechnique;
    }
    return block;
}

void SetMaterialFilterFlags(std::span<std::uint16_t> flags) {
    // The high byte is kept and the low byte always ends as 0x11: 0x1234 becomes 0x1211.
    for (std::uint16_t& f : flags) f = static_cast<std::uint16_t>((f & kFilterKeep) | kFilterSet);
}

bool SetShaderScalar(vhgl::S_SHADER_PARAMETER_BLOCK& params, std::uint32_t index, float value) {
    if (params.parameters == nullptr || index >= params.count) return false;
    vhgl::S_SHADER_PARAMETER& p = params.parameters[index];
    // The storage test is needed because a parameter without a value may happen to hold the same
    // number and would then never be marked. A NaN never compares equal, so it is written and
    // marked on each call.
    if (p.storage != vhgl::kParameterNoValue && p.value[0] == value) return true;
    p.value[0] = value;
    // Only an empty parameter becomes inline; one that already has storage keeps its kind.
    if (p.storage == vhgl::kParameterNoValue) p.storage = vhgl::kParameterInline;
    vhgl::MarkParameterChanged(params, index);
    return true;
}

bool SetShaderPassScalar(vhgl::CShader& shader, float value) {
    vhgl::S_SHADER_PARAMETER_BLOCK* block = shader.GetOwnBlock();
    return block != nullptr && SetShaderScalar(*block, kShaderPassScalarIndex, value);
}

void SetShaderRenderTexture(vhgl::CWaterShaderBase& shader, vhgl::CDX9TexContext* target) {
    // Taken before the call below, which may change the scale. Going from 1 to 2 resolves the
    // technique again, going from 2 to 4 does not.
    const bool scaled = shader.rgbScale != 1.0f;
    vhgl::SetWaterTexture(shader, target);
    if (target != nullptr && (shader.rgbScale != 1.0f) != scaled) shader.state |= vhgl::kShaderResolveTechnique;
}

bool SetShaderConstantVectors(vhgl::S_SHADER_PARAMETER_BLOCK& params, std::uint32_t block, std::uint32_t start,
                              std::uint32_t count, const vhgl::S_VECTOR4* vectors) {
    if (params.parameters == nullptr || block >= params.count || vectors == nullptr) return false;
    vhgl::S_SHADER_PARAMETER& p = params.parameters[block];
    // Widened before adding, so a large start and count do not wrap in 32 bits. Start 2 and count
    // 3 need 5 vectors, or 80 bytes, of bound memory.
    const std::size_t end = (std::size_t{start} + count) * sizeof(vhgl::S_VECTOR4);
    if (p.data == nullptr || end > p.dataBytes) return false;
    // Copied without comparing, so each successful call marks its registers dirty even if the
    // values are the same.
    std::memcpy(static_cast<std::uint8_t*>(p.data) + std::size_t{start} * sizeof(vhgl::S_VECTOR4), vectors,
                std::size_t{count} * sizeof(vhgl::S_VECTOR4));
    vhgl::MarkShaderConstantsDirty(params, block, start, count);
    return true;
}

void ReflectionTextureRows(const vhgl::S_MATRIX& vp, const float texelOffset[2], vhgl::S_VECTOR4 rows[3]) {
    const float ou = texelOffset[0] + 0.5f;
    const float ov = texelOffset[1] + 0.5f;
    // Row r holds the weights of a world point's x, y, z and 1 for output r (row vectors: column
    // j of the view-projection gives clip coordinate j).
    float out[3][4];
    for (int i = 0; i < 4; ++i) {
        // After the division by w this is 0.5 * x / w + 0.5 plus the texel offset. With no offset,
        // clip x 1 and w 2 give 1.5, and 1.5 / 2 = 0.75 across the texture.
        out[0][i] = 0.5f * vp.m[i][0] + ou * vp.m[i][3];
        // The minus sign turns y over, because texture rows run downwards: y / w of 1 lands at 0,
        // the top edge.
        out[1][i] = -0.5f * vp.m[i][1] + ov * vp.m[i][3];
        out[2][i] = vp.m[i][3];
    }
    for (int r = 0; r < 3; ++r) rows[r] = {out[r][0], out[r][1], out[r][2], out[r][3]};
}

bool SetReflectionTextureMatrix(vhgl::CShader& shader, const float texelOffset[2], const vhgl::S_MATRIX& viewProjection) {
    vhgl::S_SHADER_PARAMETER_BLOCK* block = shader.GetOwnBlock();
    if (block == nullptr) return false;
    vhgl::S_VECTOR4 rows[3];
    ReflectionTextureRows(viewProjection, texelOffset, rows);
    return SetShaderConstantVectors(*block, kReflectionMatrixBlock, 0, 3, rows);
}

bool SetWaterEyeMatrix(vhgl::CShader& shader, const vhgl::S_MATRIX& view) {
    vhgl::S_SHADER_PARAMETER_BLOCK* block = shader.GetOwnBlock();
    if (block == nullptr) return false;
    vhgl::S_VECTOR4 rows[3];
    // Vector r is column r of the view, so its dot product with (x, y, z, 1) gives eye coordinate
    // r, with the translation in the fourth component. The view's last column is not sent.
    for (int r = 0; r < 3; ++r) rows[r] = {view.m[0][r], view.m[1][r], view.m[2][r], view.m[3][r]};
    return SetShaderConstantVectors(*block, kWaterEyeMatrixBlock, 0, 3, rows);
}
