// The stage's setters of shader parameters: the texture pair and the render texture of the water
// shaders, a parameter block's flags and scalars, runs of constant vectors, and the projective
// texture matrix of the water's reflection. Each setter that caches compares the new value with
// the stored one and marks only a change.
#pragma once

#include <cstdint>
#include <span>

namespace vhgl {
class CDX9TexContext;
class CShader;
class CWaterShaderBase;
struct S_MATRIX;
struct S_SHADER_PARAMETER_BLOCK;
struct S_VECTOR4;
}  // namespace vhgl

// The parameter of the water shaders' block that the reflection sets.
inline constexpr std::uint32_t kShaderPassScalarIndex = 10;
// The parameter of the water shaders' block that takes the reflection's texture matrix (three
// vectors): their world to texture, wtW2T.
inline constexpr std::uint32_t kReflectionMatrixBlock = 8;

// A stream or calm water shader's two extra textures: both the first and second textures of the
// context (two references taken, the previous ones dropped). False for another shader.
bool SetShaderTexturePair(vhgl::CShader* shader, vhgl::CDX9TexContext* textures);
// The same, after the previous two textures were replaced by the new ones wherever the shader's
// texture stages hold them.
bool ReplaceShaderTexturePair(vhgl::CShader* shader, vhgl::CDX9TexContext* textures);
// When the first flag of the shader's own block is set: cleared, and the shader marked to resolve
// its technique again. The block (null without one).
vhgl::S_SHADER_PARAMETER_BLOCK* ClearShaderParamFlag(vhgl::CShader& shader);
// Every flag word becomes (flags and 0xFF11) or 0x11.
void SetMaterialFilterFlags(std::span<std::uint16_t> flags);
// Parameter `index` takes the value when it holds none yet or another one (marked changed); false
// for an index outside the block.
bool SetShaderScalar(vhgl::S_SHADER_PARAMETER_BLOCK& params, std::uint32_t index, float value);
// The scalar of the shader's own block that the reflection sets; false without the block.
bool SetShaderPassScalar(vhgl::CShader& shader, float value);
// The water shader reads the target (null clears it): a reference taken, the previous dropped,
// its colour scale read from the device; the shader's technique is resolved again when whether
// the scale is 1 changed.
void SetShaderRenderTexture(vhgl::CWaterShaderBase& shader, vhgl::CDX9TexContext* target);
// `count` vectors into the bound registers of parameter `block` from register `start`, the
// dirty range widened to them; false when the parameter has no bound memory that holds them.
bool SetShaderConstantVectors(vhgl::S_SHADER_PARAMETER_BLOCK& params, std::uint32_t block, std::uint32_t start,
                              std::uint32_t count, const vhgl::S_VECTOR4* vectors);
// The three rows of the projective texture matrix that takes a world point through the
// view-projection to the reflection's texture: x scaled by 0.5 and y by -0.5, both shifted by
// the texel offsets + 0.5 of clip w, and clip w, which the pixel divides both by.
void ReflectionTextureRows(const vhgl::S_MATRIX& viewProjection, const float texelOffset[2], vhgl::S_VECTOR4 rows[3]);
// Those rows into block 9, registers 0-2, of the shader's own block; false when it cannot hold
// them.
bool SetReflectionTextureMatrix(vhgl::CShader& shader, const float texelOffset[2], const vhgl::S_MATRIX& viewProjection);
// The parameter of the water shaders' block that takes the view (three vectors): their world to
// eye, wtW2E.
inline constexpr std::uint32_t kWaterEyeMatrixBlock = 9;
// The view's three rows as the water programs read them, one per eye axis, into the shader's
// world to eye; false when its own block cannot hold them.
bool SetWaterEyeMatrix(vhgl::CShader& shader, const vhgl::S_MATRIX& view);
