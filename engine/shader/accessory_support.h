// What the accessory families share: the tests on a parameter's in-use and change bits, the
// compare-and-store writes, declaration nodes, the signed fraction of the clock arithmetic, the
// sampler stages and material textures of a shader, and a held texture with its reference.
#pragma once

#include <cstdint>

#include "engine/shader/parameter_block.h"

namespace vhgl {

class CDX9TexContext;
class CShader;
struct S_DX9_GD_TEX_CTX;

// Whether the current technique reads parameter i / whether it changed since the last upload
// (only indices below 64 have bits).
[[nodiscard]] bool ParameterUsed(const S_SHADER_PARAMETER_BLOCK& block, std::uint32_t index);
[[nodiscard]] bool ParameterChanged(const S_SHADER_PARAMETER_BLOCK& block, std::uint32_t index);

// Compare-and-store of the first n (1 to 4) components: when the parameter is not inline or a
// component differs (unordered counts as different) the components are stored, the parameter
// made inline and marked changed. False for an index outside the block.
bool StoreComponents(S_SHADER_PARAMETER_BLOCK& block, std::uint32_t index, const float* value, std::uint32_t n);
inline bool StoreX(S_SHADER_PARAMETER_BLOCK& block, std::uint32_t index, float x) {
    return StoreComponents(block, index, &x, 1);
}
inline bool StoreXY(S_SHADER_PARAMETER_BLOCK& block, std::uint32_t index, float x, float y) {
    const float v[2] = {x, y};
    return StoreComponents(block, index, v, 2);
}
inline bool StoreXYZ(S_SHADER_PARAMETER_BLOCK& block, std::uint32_t index, float x, float y, float z) {
    const float v[3] = {x, y, z};
    return StoreComponents(block, index, v, 3);
}
inline bool StoreXYZW(S_SHADER_PARAMETER_BLOCK& block, std::uint32_t index, float x, float y, float z, float w) {
    const float v[4] = {x, y, z, w};
    return StoreComponents(block, index, v, 4);
}
// The inline value of parameter i (zeros outside the block).
[[nodiscard]] const float* ParameterValue(const S_SHADER_PARAMETER_BLOCK& block, std::uint32_t index);

// Fills a node of `count` parameters after `previous` and returns it.
const S_PARAMETER_RANGE* FillNode(S_PARAMETER_RANGE& node, const S_PARAMETER_RANGE* previous, std::uint32_t count,
                                  const S_PARAMETER_DESC* descs);

// The fractional part of v with v's sign, taken in double precision and rounded back to float.
[[nodiscard]] float SignedFraction(float v);

// The texture stage the shader's sampler registers give a sampler code; 16 when it has none.
[[nodiscard]] std::int32_t SamplerStage(const CShader& shader, std::int32_t code);
// Puts a texture into a sampler stage of the shader; nothing for a stage outside 0 to 15.
void PutStageTexture(CShader& shader, std::int32_t stage, const S_DX9_GD_TEX_CTX* texture);
// The texture that material entry i names: null when its index lies outside the texture list.
[[nodiscard]] const S_DX9_GD_TEX_CTX* MaterialTexture(const CShader& shader, std::uint32_t entry);
// Material entries to look at (the record's count, at most 16) and an entry's texture kind.
[[nodiscard]] std::uint32_t MaterialEntryCount(const CShader& shader);
[[nodiscard]] std::uint32_t MaterialTextureKind(const CShader& shader, std::uint32_t entry);

// The words of a texture's tagged block `key`, found in its owner's parameter area; false when
// the texture has no such block or is not the owner's.
[[nodiscard]] bool FindTextureTag(const CDX9TexContext* owner, const S_DX9_GD_TEX_CTX* texture, std::uint16_t key,
                                  const std::uint32_t** words, std::uint32_t* bytes);

// A texture an accessory was given: the reference-counted texture context that owns it and the
// texture bound to a stage.
struct S_HELD_TEXTURE {
    CDX9TexContext* owner;
    const S_DX9_GD_TEX_CTX* texture;
};
// Takes a reference on the new owner, drops one from the old, stores both. A null texture with an
// owner stands for the owner's first texture.
void HoldTexture(S_HELD_TEXTURE& held, CDX9TexContext* owner, const void* texture);
void ReleaseHeldTexture(S_HELD_TEXTURE& held);

}  // namespace vhgl
