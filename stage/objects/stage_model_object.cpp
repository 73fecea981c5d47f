// The stage's model instance: its reset, attach and release, and the material hook.
#include "stage/objects/stage_model_object.h"

#include <cstring>

#include "engine/device/texture_context.h"
#include "engine/scene/model_data.h"
#include "engine/shader/shader.h"
#include "engine/shader/shader_accessory.h"
#include "render/view_passes.h"

namespace {

// Option i of an accessory record: after the hash, the flags and the count, (key hash, value)
// pairs. False when the record has fewer options.
bool RecordOptionValue(const void* record, std::uint32_t i, std::int32_t* value) {
    if (record == nullptr) return false;
    const auto* bytes = static_cast<const std::uint8_t*>(record);
    // The count sits at byte 8 and the pairs start at byte 12, so the value of option 2 is read at
    // 12 + 16 + 4 = 32 and that of option 3 at 40. Copying with memcpy asks no alignment of the
    // record.
    std::uint32_t count = 0;
    std::memcpy(&count, bytes + 8, 4);
    // On a false return *value is left untouched; ApplyEmission relies on this to keep its -1
    // handles.
    if (i >= count) return false;
    std::memcpy(value, bytes + 12 + 8 * static_cast<std::size_t>(i) + 4, 4);
    return true;
}

}  // namespace

CStageModelObject::CStageModelObject() { ResetOwnFields(); }

CStageModelObject::~CStageModelObject() = default;

// Clearing primitivesOf_ and primitiveTable_ makes the next PrimitiveGroup call build its list
// again. Without that, a new model placed at the old one's address would pass for the cached one
// and the primitives would point at bindings that are gone.
void CStageModelObject::ResetOwnFields() {
    colorScale = {1.0f, 1.0f, 1.0f, 1.0f};
    emissionTexture = 0;
    emissionScale = 0.0f;
    emissionOverride = 0;
    textureList = nullptr;
    textureIndex = 0;
    drawTag = kNoDrawTag;
    primitivesOf_ = nullptr;
    primitiveTable_ = nullptr;
}

void CStageModelObject::Attach(vhgl::CModelData* model, vhgl::CDX9TexContext* textures) {
    // The all-null attach comes first so that the former model is let go before the fields that
    // describe it are reset.
    vhgl::CModelObject::Attach(nullptr, nullptr, nullptr, nullptr);
    ResetOwnFields();
    vhgl::CModelObject::Attach(model, textures, nullptr, nullptr);
}

void CStageModelObject::ReleaseResources() {
    // The engine's release runs while the fields still hold their values; the pointers below are
    // then only set to null, and nothing is freed through them.
    vhgl::CModelObject::ReleaseResources();
    // What a new engine object starts with, but its node sets.
    entryIndex = 0;
    textureBase = 0;
    hierarchyMode = 0;
    paletteMode = 0;
    linkNode = -1;
    rootMatrix = nullptr;
    extraWeights = nullptr;
    updatePath = 0;
    paletteBytes[0] = 0;
    paletteBytes[1] = 0;
    paletteTarget = nullptr;
    attachments = nullptr;
    secondWord = 0;
    ResetOwnFields();
}

vhgl::S_DX9_GD_TEX_CTX* CStageModelObject::PickedTexture() const {
    // The sign is tested before the cast, as -1 would otherwise become index 4294967295.
    if (textureList == nullptr || textureIndex < 0) return nullptr;
    return textureList->GetEntry(static_cast<std::uint32_t>(textureIndex));
}

// Reads the two parameter handles from the group's record, then follows each submesh of the draw
// item to its parameter set and overwrites the matching values there. The method is const for the
// object, but it writes into the model's own parameter memory: objects attached to the same model
// data share these values, and nothing here puts the former ones back.
void CStageModelObject::ApplyEmission(vhgl::CShader& shader, const vhgl::S_MATERIAL_BINDING& drawItem) const {
    const vhgl::CShaderAccessory* group = shader.FindAccessory(kEmissionGroup);
    if (group == nullptr) return;
    // A handle whose option is missing stays at -1, and the search still goes on for the other
    // one.
    std::int32_t scaleHandle = -1;
    std::int32_t textureHandle = -1;
    (void)RecordOptionValue(group->record, kEmissionScaleOption, &scaleHandle);
    (void)RecordOptionValue(group->record, kEmissionTextureOption, &textureHandle);
    const vhgl::CModelData* model = attach.first.modelData;
    if (model == nullptr || model->submeshes == nullptr || model->shaderParamSets == nullptr ||
        drawItem.submeshes == nullptr) {
        return;
    }
    for (std::uint32_t m = 0; m < drawItem.submeshCount; ++m) {
        const std::uint32_t mesh = drawItem.submeshes[m];
        // Indices that point outside the model's tables skip this submesh only; the rest of the
        // item is still handled.
        if (mesh >= model->submeshes->count) continue;
        const std::uint32_t setIndex = model->submeshes->records[mesh].parameterSet;
        if (setIndex >= model->shaderParamSets->count) continue;
        const vhgl::S_MODEL_PARAMETER_SET& set = model->shaderParamSets->records[setIndex];
        bool wroteScale = false;
        bool wroteTexture = false;
        // The walk through the set ends early once both values are written.
        for (std::uint32_t p = 0; p < set.count && !(wroteScale && wroteTexture); ++p) {
            vhgl::S_MODEL_SHADER_PARAMETER& parameter = set.parameters[p];
            if (parameter.handle == vhgl::kParameterUnresolved || parameter.value == nullptr) continue;
            const std::int32_t handle = parameter.handle;
            // The size checks keep the copy inside the parameter's storage: the texture needs one
            // 4-byte word, the scale two floats, and a smaller parameter is passed over.
            if (handle == textureHandle && parameter.valueSize >= 4) {
                std::memcpy(parameter.value, &emissionTexture, 4);
                wroteTexture = true;
            } else if (handle == scaleHandle && parameter.valueSize >= 8) {
                // A quarter of the scale goes first, then the full scale: an emissionScale of 2
                // writes {0.5, 2}.
                const float values[2] = {emissionScale * 0.25f, emissionScale};
                std::memcpy(parameter.value, values, sizeof values);
                wroteScale = true;
            }
        }
    }
}

void CStageModelObject::ApplyMaterial(vhgl::CShader& shader, const vhgl::S_MATERIAL_BINDING& drawItem) {
    if (emissionOverride != 0) ApplyEmission(shader, drawItem);
    vhgl::S_DX9_GD_TEX_CTX* picked = PickedTexture();
    if (picked != nullptr && textureContext != nullptr) textureContext->SetEntry(0, picked);
    // This call is made even when nothing is picked, with null passed on, whereas slot 0 of the
    // model's textures is written only for a picked texture.
    shader.SetTextureParameter(kPickedTextureKind, textureList, picked);
}

void CStageModelObject::Draw(vhgl::CScene& scene, const vhgl::S_SG_INSTANCE_RUN* instances) {
    DrawItem(scene, instances, nullptr);
}

void CStageModelObject::DrawItem(vhgl::CScene& scene, const vhgl::S_SG_INSTANCE_RUN* instances,
                                 const vhgl::S_MATERIAL_BINDING* item) {
    if (instances != nullptr) {
        DrawStageModelInstances(scene, *this, *instances, item);
        return;
    }
    DrawStageModelObject(scene, *this, 0, item);
}

// The list is built once and kept while the model and its group table stay at the same addresses;
// their contents are not compared. The result points into this object and its primitives into the
// model's bindings, so neither may be used after a rebuild or once the model is gone.
const vhgl::S_SG_PRIM_GROUP* CStageModelObject::PrimitiveGroup() {
    const vhgl::CModelData* model = attach.first.modelData;
    const vhgl::S_MESH_GROUP_TABLE* table = model != nullptr ? model->meshGroups : nullptr;
    if (table == nullptr || table->groups == nullptr) return nullptr;
    if (model != primitivesOf_ || table != primitiveTable_) {
        primitives_.clear();
        std::uint16_t opaque = 0;
        // The first bindings of every group, then their second ones.
        for (int part = 0; part < 2; ++part) {
            // With two groups of 3 bindings each, whose first parts hold 2 and 1, the first pass
            // adds bindings 0 and 1 of group 0 and 0 of group 1, the second adds 2 of group 0 and
            // 1 and 2 of group 1. That gives 3 opaque and 3 translucent primitives, and the two
            // kinds never mix in the list.
            for (std::uint32_t g = 0; g < table->listCount[0]; ++g) {
                const vhgl::S_MESH_GROUP& group = table->groups[table->listFirst[0] + g];
                if (group.bindings == nullptr) continue;
                const std::uint32_t from = part == 0 ? 0 : group.bindingCountA;
                const std::uint32_t to = part == 0 ? group.bindingCountA : group.BindingCount();
                for (std::uint32_t b = from; b < to; ++b) {
                    const vhgl::S_MATERIAL_BINDING& binding = group.bindings[b];
                    vhgl::S_SG_PRIMITIVE primitive;
                    const std::int32_t technique = binding.shaderIndex;
                    primitive.shaderSlot =
                        static_cast<std::int16_t>(technique >= 0 && technique < 256 ? technique : 0);
                    // The binding's address, not a copy; DrawItem later gets it back as the item
                    // to draw.
                    primitive.data = &binding;
                    primitives_.push_back(primitive);
                    if (part == 0) ++opaque;
                }
            }
        }
        primitiveGroup_.opaque = opaque;
        primitiveGroup_.translucent = static_cast<std::uint16_t>(primitives_.size() - opaque);
        primitivesOf_ = model;
        primitiveTable_ = table;
    }
    // A model whose groups have no bindings still yields a group, with both counts 0, rather than
    // null.
    primitiveGroup_.primitives = primitives_.data();
    return &primitiveGroup_;
}
