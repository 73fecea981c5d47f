/*
 * Draws the submeshes of one item with one shader. The public entry points differ in their source
 * of texture and instance contexts and in the cloth point count, and all end in Draw. Draw sets
 * palette_ to the item's block, then submesh by submesh sends palette, state record, material and
 * parameters to the shader, binds the geometry and issues the draw calls. Palette moves palette_
 * forward as it uploads, so submeshes must come in the order of their blocks in memory. What was
 * set last is remembered across calls.
 */
#include "engine/scene/submesh_drawer.h"

#include <cstring>
#include <typeinfo>

#include "engine/device/graphics_device.h"
#include "engine/device/stream.h"
#include "engine/scene/model_instance.h"
#include "engine/scene/model_object.h"
#include "engine/shader/illumination_blur_shaders.h"
#include "engine/shader/shader.h"
#include "engine/shader/shader_state_manager.h"
#include "engine/system/matrix.h"

namespace vhgl {

namespace {

// Palette passes one of these to SetSkinning: form 1 with 3 registers per entry gives 96, form 1
// with another register count 160, any other form 32.
constexpr std::uint32_t kSkinningMatrices = 32;
constexpr std::uint32_t kSkinningDualQuaternions3 = 96;
constexpr std::uint32_t kSkinningDualQuaternions = 160;

// The linked bit picks the linked model, the other bits are the index. Missing data or an index
// past the node count gives the fallback, returned by reference, so it must outlive the result's
// use.
const S_MATRIX& NodeMatrix(const CModelObject& object, std::uint32_t node, const S_MATRIX& fallback) {
    const S_MODEL_NODE_SET& set = (node & kLinkedBit) != 0 ? object.attach.second : object.attach.first;
    const std::uint32_t index = node & ~kLinkedBit;
    const S_MODEL_SKELETON_SET* skeleton = set.modelData != nullptr ? set.modelData->SkeletonSet(set.skeletonSet) : nullptr;
    return skeleton != nullptr && set.nodeMatrices != nullptr && index < skeleton->nodeCount ? set.nodeMatrices[index] : fallback;
}

}  // namespace

const float* CSubmeshDrawer::PreviousBlock(const CModelObject& object, const S_SUBMESH_DRAW_STATE& state,
                                           std::uint32_t bones) const {
    if (state.previousOffset == 0) return palette_;
    std::uint32_t offset = bones;
    // The doubled copy follows its block: 20 bones of 3 registers put it 20 * 3 * 4 = 240 floats
    // on. Beside, a group palette size of 50 puts it 600 floats on; without a matching group the
    // current block stands in.
    if (state.previousMode == 1) {
        const S_MESH_GROUP_TABLE* groups = object.attach.first.modelData->meshGroups;
        if (groups == nullptr || object.entryIndex < 0 ||
            static_cast<std::uint32_t>(object.entryIndex) >= groups->listCount[0]) {
            return palette_;
        }
        offset = groups->groups[groups->listFirst[0] + object.entryIndex].paletteSize;
    }
    return palette_ + std::size_t{offset} * state.registersPerEntry * 4;
}

// drawSet modulo 3 picks one of three stream sets. Offsets are in bytes: stride 48 and first
// instance 10 give 480. The member pass indexes two-element arrays, so it must be 0 or 1.
void CSubmeshDrawer::BindInstanceStreams(CModelInstanceContext& instances, const S_SUBMESH_DRAW_STATE& state) {
    for (std::uint32_t i = 0; i < instances.streamCount && i < 4; ++i) {
        CDX9VertexStream* stream = instances.streams[instances.drawSet % 3][i];
        if (stream == nullptr) continue;
        const std::uint32_t offset = std::uint32_t{stream->stride} * state.firstInstance[pass];
        if (boundInstances_[i].stream == stream && boundInstances_[i].offset == offset) continue;
        boundInstances_[i] = {stream, offset};
        device_->SetVertexStream(instances.streamNumbers[i], stream, stream->stride, offset);
        ++stats.streamBinds;
    }
}

// Tells the shader its skinning mode, then uploads the bones from palette memory or builds them
// from node matrices. A submesh without a usable bone map counts as having zero bones.
void CSubmeshDrawer::Palette(CShader* shader, const CModelObject& object, std::uint32_t submeshIndex,
                             const S_SUBMESH_DRAW_STATE& state, std::uint32_t clothPoints) {
    const CModelData& data = *object.attach.first.modelData;
    const S_MODEL_SUBMESH& submesh = data.submeshes->records[submeshIndex];
    const S_MODEL_BONE_MAP* map = (submesh.submeshFlags & kSubmeshNoPalette) == 0 && data.boneMaps != nullptr &&
                                          submesh.boneMap < data.boneMaps->count
                                      ? &data.boneMaps->records[submesh.boneMap]
                                      : nullptr;
    const std::uint32_t bones = map != nullptr ? map->count : 0;
    const std::uint32_t mode = state.paletteForm == 1 ? (state.registersPerEntry == 3 ? kSkinningDualQuaternions3 : kSkinningDualQuaternions)
                                                      : kSkinningMatrices;
    (void)shader->SetSkinning(submesh.blendWeight, bones, mode, clothPoints);
    ++stats.skinningCalls;
    // Submeshes in a row with the same state, bone map and shader share one upload. The first has
    // already moved palette_ past their block, so stepping again here would skip the next one.
    if (bones == 0 || (lastState_ == &state && lastBoneMap_ == map && lastPaletteShader_ == shader)) return;
    // A skinning entry that takes two matrices a bone reads twice the entries from the palette
    // memory; the staging area holds 128 entries.
    const bool doubled = (shader->skinning.flags & 0x80) != 0;
    const std::uint32_t wanted = doubled ? 2 * bones : bones;
    const std::uint32_t entries = wanted > 128 ? 128 : wanted;
    if (palette_ != nullptr) {
        for (std::uint32_t e = 0; e < entries; ++e) {
            S_MATRIX m{};
            // An entry is three float4, and each fills one column of the matrix: entry[6] goes to
            // row 2, column 1. The fourth column stays zero from the initialiser.
            const float* entry = palette_ + 12 * std::size_t{e};
            for (int c = 0; c < 3; ++c) {
                for (int r = 0; r < 4; ++r) m.m[r][c] = entry[4 * c + r];
            }
            if (manager_ != nullptr) manager_->SetShaderMatrixParameter(e, m);
        }
        // This must run before palette_ moves on, because the previous pose is located from the
        // start of the current block.
        if (state.previousMode != 0) {
            const std::uint32_t previous = bones > 128 ? 128 : bones;
            const float* old = PreviousBlock(object, state, bones);
            // typeid matches the exact class, which makes the cast valid; a derived class would
            // take the other branch.
            if (typeid(*shader) == typeid(CMotionBlurShader)) {
                static_cast<CMotionBlurShader*>(shader)->SetPreviousBones(reinterpret_cast<const float(*)[4]>(old), previous);
            } else if (shader->WantsPreviousBones() && manager_ != nullptr) {
                manager_->SetPreviousPalette(old, previous);
            }
        }
        // A doubled palette keeps each block's previous copy behind it: the next block starts
        // after both.
        palette_ += std::size_t{state.previousMode == 2 ? 2u : 1u} * bones * state.registersPerEntry * 4;
    } else if (manager_ != nullptr) {
        // Without palette memory the bones come from the object's current node matrices, and no
        // previous pose is sent.
        const S_MATRIX identity = MatrixIdentity();
        for (std::uint32_t e = 0; e < entries; ++e) {
            const S_BONE_MAP_ENTRY& entry = map->entries[e];
            S_MATRIX p = NodeMatrix(object, entry.paletteNodeB, identity);
            // With equal nodes the node matrix goes up as it is. Otherwise the inverse bind matrix
            // is its left factor, and that index has its own linked bit to choose the model.
            if (entry.paletteNodeA != entry.paletteNodeB) {
                const CModelData* owner = (entry.inverseBind & kLinkedBit) != 0 ? object.attach.second.modelData : &data;
                const std::uint32_t index = entry.inverseBind & ~kLinkedBit;
                if (owner != nullptr && owner->inverseBindMatrices != nullptr && index < owner->inverseBindMatrices->count) {
                    p = MatrixMultiply(owner->inverseBindMatrices->records[index], p);
                }
            }
            manager_->SetShaderMatrixParameter(e, p);
        }
    }
    ++stats.paletteUploads;
    lastState_ = &state;
    lastBoneMap_ = map;
    lastPaletteShader_ = shader;
}

void CSubmeshDrawer::DrawSubmeshes(CShader* shader, CModelObject& object, const S_SUBMESH_DRAW_ITEM& item,
                                   const S_SUBMESH_DRAW_STATE& state, CDX9TexContext* textures,
                                   CModelInstanceContext* instances) {
    Draw(shader, object, item, state, textures, instances, 0);
}

void CSubmeshDrawer::DrawSubmeshes(CShader* shader, CModelObject& object, const S_SUBMESH_DRAW_ITEM& item,
                                   const S_SUBMESH_DRAW_STATE& state) {
    Draw(shader, object, item, state, object.textureContext, object.instanceContext, 0);
}

void CSubmeshDrawer::DrawClothSubmeshes(CShader* shader, CModelObject& object, const S_SUBMESH_DRAW_ITEM& item,
                                        const S_SUBMESH_DRAW_STATE& state) {
    const CModelData* data = (item.clothReference & 0x8000) != 0 ? object.attach.second.modelData
                                                                   : object.attach.first.modelData;
    // For example, 0xA712 has bit 15 set, so the linked model is used, and its low bits are 10002,
    // which is Verlet cloth 2. A cloth that is not found leaves 0 points and the item is still
    // drawn.
    const std::uint32_t index = item.clothReference & 0x7FFFu;
    std::uint32_t points = 0;
    if (data != nullptr && index < 10000) {
        if (index < data->sheets.count) points = data->sheets.records[index].head[1];
    } else if (data != nullptr && index - 10000 < data->verlets.count) {
        points = data->verlets.records[index - 10000].head[1];
    }
    Draw(shader, object, item, state, object.textureContext, object.instanceContext, points);
}

void CSubmeshDrawer::Draw(CShader* shader, CModelObject& object, const S_SUBMESH_DRAW_ITEM& item,
                          const S_SUBMESH_DRAW_STATE& state, CDX9TexContext* textures,
                          CModelInstanceContext* instances, std::uint32_t clothPoints) {
    const CModelData* data = object.attach.first.modelData;
    if (shader == nullptr || device_ == nullptr || data == nullptr || data->submeshes == nullptr) return;
    // A count in either pass makes the item instanced. A zero count for the current pass then
    // means nothing to draw in it, not an ordinary draw.
    const bool instanced = state.instanceCount[0] != 0 || state.instanceCount[1] != 0;
    if (instanced) {
        if (state.instanceCount[pass] == 0) return;
        if (instances != nullptr) BindInstanceStreams(*instances, state);
    }
    // paletteBlock counts palette entries: block 10 with 3 registers starts 10 * 3 * 4 = 120
    // floats in, or 240 when the palette is doubled.
    palette_ = state.paletteMemory != nullptr
                   ? state.paletteMemory + std::size_t{state.previousMode == 2 ? 2u : 1u} * state.registersPerEntry *
                                               item.paletteBlock * 4
                   : nullptr;
    for (std::uint32_t s = 0; s < item.submeshCount; ++s) {
        const std::uint32_t index = item.submeshes[s];
        if (index >= data->submeshes->count) continue;
        const S_MODEL_SUBMESH& submesh = data->submeshes->records[index];
        Palette(shader, object, index, state, clothPoints);

        const CModelData* stateOwner = (submesh.submeshFlags & kSubmeshOwnState) != 0 ? data : object.attach.second.modelData;
        if (stateOwner != nullptr && stateOwner->meshStates != nullptr && submesh.meshState < stateOwner->meshStates->count) {
            const S_MESH_STATE_RECORD* record = &stateOwner->meshStates->records[submesh.meshState];
            // The flags are set on the shader, so a change of shader sends even the same record
            // again.
            if (record != lastRecord_ || shader != lastRecordShader_) {
                float transforms[4][4];
                std::memcpy(transforms, record, sizeof(transforms));
                (void)shader->SetMaterialFlags(record->words[7], transforms);
                lastRecord_ = record;
                lastRecordShader_ = shader;
            }
        }
        const S_MATERIAL_RECORD* material = &data->materials->records[submesh.material];
        if (material != lastMaterial_ || textures != lastTextures_ || object.textureBase != lastTextureBase_) {
            (void)shader->SetMaterial(*material, textures, object.textureBase);
            lastMaterial_ = material;
            lastTextures_ = textures;
            lastTextureBase_ = object.textureBase;
        }
        // Unresolved parameters are passed over and vectors take their own call. A draw-state
        // parameter uses drawValue, or its stored value when that is null. The commit must follow
        // all settings and precede the draw calls.
        const S_MODEL_PARAMETER_SET& set = data->shaderParamSets->records[submesh.parameterSet];
        for (std::uint32_t p = 0; p < set.count; ++p) {
            const S_MODEL_SHADER_PARAMETER& parameter = set.parameters[p];
            if (parameter.handle == kParameterUnresolved) continue;
            const void* value = parameter.value;
            if (parameter.kind == kParameterVector) {
                (void)shader->SetCustomParameter(parameter.handle, value, parameter.name);
                continue;
            }
            if (parameter.kind == kParameterFromDrawState && state.drawValue != nullptr) value = state.drawValue;
            if (value != nullptr) (void)shader->SetUserParameter(parameter.handle, parameter.type, parameter.count, value, parameter.name);
        }
        (void)shader->Commit();

        const S_MODEL_VERTEX_LAYOUT& layout = data->vertexLayouts->records[submesh.vertexLayout];
        if (device_->GetBoundVertexDeclaration() != layout.declaration) device_->SetVertexDeclaration(layout.declaration);
        const S_MODEL_INDEX_BUFFER& indices = data->indexBuffers->records[submesh.indexBuffer];
        device_->SetIndexStream(indices.stream);
        // Buffer b of the layout goes to stream b, so the list's order must match the stream
        // numbers in the declaration.
        for (std::uint32_t b = 0; b < layout.bufferCount; ++b) {
            const S_MODEL_VERTEX_BUFFER& buffer = data->vertexBuffers->records[layout.buffers[b]];
            device_->SetVertexStream(b, buffer.stream, buffer.stride, buffer.offset);
        }
        for (std::uint32_t d = 0; d < submesh.drawCallCount; ++d) {
            const S_MODEL_DRAW_CALL& call = submesh.drawCalls[d];
            // Instance counts without an instance context end in one ordinary draw per call.
            if (instances != nullptr && instanced) {
                device_->DrawIndexedInstanced(call.primitiveType, state.instanceCount[pass]);
                ++stats.instancedDraws;
            } else {
                // The start index is relative to the model's base in the index buffer: start 30
                // with base 600 draws from index 630.
                device_->DrawIndexed(call.primitiveType, call.minVertex, call.vertexCount,
                                     call.startIndex + indices.baseIndex, call.indexCount);
                ++stats.draws;
            }
        }
    }
}

}  // namespace vhgl
