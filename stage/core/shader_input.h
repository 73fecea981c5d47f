// How the stage's draw code hands a shader its vertex data and picks the shader's variant for the
// map being shown.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>

namespace vhgl {
class CDX9TexContext;
class CShader;
struct S_VERTEX_INPUT;
}  // namespace vhgl

// Hands the shader the description of the vertex data it draws and the texture set it samples:
// every texture stage bound again; when the shader's variant follows its input and no change
// waits, a description that selects differently (VertexInputEquals) marks a change; the
// description is copied, the set referenced (the one before let go) and its entries made the
// shader's stage textures in order, `offset` added to every element's offset when nonzero; the
// textures are assigned again; and a shader that re-chooses by its input does so now unless its
// variant is locked.
void SetShaderInput(vhgl::CShader* shader, const vhgl::S_VERTEX_INPUT& input, vhgl::CDX9TexContext* textures,
                    std::uint32_t offset);

// The first variant of the shader's table made for the map being shown (a battle map or the land
// map) and enabled, unless it is current already; the shader itself (null stays null).
vhgl::CShader* SelectStageShaderVariant(vhgl::CShader* shader);
// The same for a map given as battle or not.
vhgl::CShader* SelectStageShaderVariant(vhgl::CShader* shader, bool battleMap);

// A vertex-input description: n elements, the first m of them special ones, from rows of the
// elements' six fields.
[[nodiscard]] vhgl::S_VERTEX_INPUT MakeVertexInput(std::uint16_t n, std::uint16_t m,
                                                   std::initializer_list<std::array<std::uint16_t, 6>> rows);

// The ground's shader made the scene's current one, in its variant for the map shown: no
// skinning, the ground's material flags (0x111) over the environment's current terrain set, and
// the world matrix the identity.
void UseGroundShader(vhgl::CShader* shader);
