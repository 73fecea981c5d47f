// How the stage's draw code hands a shader its vertex data and picks the shader's variant for the
// map being shown.
#pragma once

#include <cstdint>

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
