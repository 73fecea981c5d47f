/*
 * Prepares a shader for a stage draw: its vertex description, its texture set, and the variant
 * that suits the map. SetShaderInput mostly records data and raises state bits on the shader,
 * leaving the assignment itself for later. Variants are chosen from the environment flags in the
 * shader's file. UseGroundShader combines the variant choice with the material and world matrix
 * that the ground needs, and expects a shader that is not null.
 */
#include "stage/core/shader_input.h"

#include "engine/device/texture_context.h"
#include "engine/shader/shader.h"
#include "engine/shader/shader_file.h"
#include "engine/shader/shader_state_manager.h"
#include "engine/shader/vertex_input.h"
#include "engine/system/matrix.h"
#include "render/scene_shader.h"
#include "stage/core/stage.h"
#include "stage/scenery/stage_environment.h"
#include "stage/scenery/stage_shaders.h"

void SetShaderInput(vhgl::CShader* shader, const vhgl::S_VERTEX_INPUT& input, vhgl::CDX9TexContext* textures,
                    std::uint32_t offset) {
    if (shader == nullptr) return;
    shader->MarkAllTexturesDirty();
    // The comparison has to come before the copy below overwrites the old description. A change
    // already waiting is left as it is.
    if ((shader->inputFlags & vhgl::kShaderInputSelectsVariant) != 0 && !shader->inputChanged &&
        !vhgl::VertexInputEquals(input, shader->vertexInput)) {
        shader->inputChanged = true;
    }
    shader->vertexInput = input;
    // The new set is referenced before the old one is released, so handing over the set already
    // held cannot drop its last reference in between.
    if (textures != nullptr) textures->AddRef();
    if (shader->textureList != nullptr) shader->textureList->Release();
    shader->textureList = textures;
    // The set's entries are the shader's stage textures in their order, each sampled with the
    // coordinates of its own stage.
    if (textures != nullptr) {
        vhgl::S_MATERIAL_RECORD& material = shader->material;
        // At most 16 entries are taken; further textures in the set are not given a stage. With a
        // null set the material keeps its previous entries.
        const std::uint32_t n = textures->GetCount() < 16 ? textures->GetCount() : 16;
        material.textureCount = static_cast<std::uint16_t>(n);
        material.stageCount = static_cast<std::uint16_t>(n);
        material.environmentMap = -1;
        for (std::uint32_t i = 0; i < n; ++i) {
            const auto stage = static_cast<std::uint16_t>(i);
            material.textures[i] = vhgl::S_MATERIAL_TEXTURE{stage, stage, 0, 0, 0, 0};
        }
    }
    if (offset != 0) {
        const std::uint32_t n = input.header[0] < vhgl::kMaxVertexInputElements ? input.header[0]
                                                                                 : vhgl::kMaxVertexInputElements;
        for (std::uint32_t i = 0; i < n; ++i) {
            // The offset goes into the shader's own copy, so the caller's description can be
            // reused for another offset: an element at 12 with offset 32 ends at 44. The sum is
            // cut to 16 bits and must stay below 65536.
            std::uint16_t& field = shader->vertexInput.elements[i].field[0];
            field = static_cast<std::uint16_t>(field + offset);
        }
    }
    shader->state |= vhgl::kShaderAssignTextures | vhgl::kShaderSamplerRegisters;
    // The shadow textures are bound with the others by a shader that receives shadows.
    if (shader->environment.shadowFlags != 0) shader->state |= vhgl::kShaderShadowTextures;
    // Last, so that the choice is made with the new input, textures and state bits in place.
    if ((shader->inputFlags & vhgl::kShaderInputReselects) != 0) shader->ReselectByInput();
}

vhgl::CShader* SelectStageShaderVariant(vhgl::CShader* shader) {
    return SelectStageShaderVariant(shader, GetStage().IsBattleMap());
}

vhgl::CShader* SelectStageShaderVariant(vhgl::CShader* shader, bool battleMap) {
    if (shader == nullptr || shader->file == nullptr) return shader;
    const std::uint32_t count = shader->file->DimensionCount(vhgl::kDimensionEnvironment);
    for (std::uint32_t v = 0; v < count; ++v) {
        const std::uint32_t flags = shader->file->Environment(v).flags;
        // A variant must match the map kind and be enabled. If variant 0 is for battle, 1 is for
        // land but disabled and 2 is for land and enabled, the land map gets 2. When none fits,
        // the shader keeps the variant it has.
        if (((flags & kEffectVariantBattleField) != 0) != battleMap || (flags & kEffectVariantEnabled) == 0) continue;
        (void)shader->SelectVariant(v);
        break;
    }
    return shader;
}

vhgl::S_VERTEX_INPUT MakeVertexInput(std::uint16_t n, std::uint16_t m,
                                     std::initializer_list<std::array<std::uint16_t, 6>> rows) {
    vhgl::S_VERTEX_INPUT input;
    // n is stored as given, not counted from the rows. It should equal their number, because
    // SetShaderInput takes header[0] as the number of elements to shift.
    input.header[0] = n;
    input.header[1] = m;
    std::uint32_t i = 0;
    for (const auto& row : rows) {
        // Rows beyond the fixed element array are dropped.
        if (i >= vhgl::kMaxVertexInputElements) break;
        for (std::size_t f = 0; f < 6; ++f) input.elements[i].field[f] = row[f];
        ++i;
    }
    return input;
}

void UseGroundShader(vhgl::CShader* shader) {
    constexpr std::uint32_t kGroundMaterialFlags = 0x111;
    (void)SelectStageShaderVariant(shader);
    // The variant is settled before the shader becomes the scene's, and the settings below then
    // apply to that variant.
    SelectViewShader(shader);
    (void)shader->SetSkinning(0, 0, 0, 0);
    // Sixteen consecutive floats, passed on as four rows of four.
    const std::array<float, 16>& terrain = GetStageEnvironment().currentTerrain;
    (void)shader->SetMaterialFlags(kGroundMaterialFlags, reinterpret_cast<const float(*)[4]>(terrain.data()));
    if (shader->stateManager != nullptr) shader->stateManager->SetShaderMatrixParameter(0, vhgl::MatrixIdentity());
}
