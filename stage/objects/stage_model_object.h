// The model instance the map stage places for its cities, buildings and battle sites: an engine
// model object with a few draw parameters of its own (a colour scale, an override of the
// emission material group "EmiMap", and a texture picked out of a texture list of its owner).
// The stage's object coordinator draws it; the display list calls ApplyMaterial just before each
// of its draw items of kinds 0 and 2. It hands the coordinators its draw items of list 0 as
// primitives, each keyed by its technique, so that they are sorted and drawn one by one.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/scene/model_object.h"
#include "engine/system/math_types.h"
#include "render/scene_coordinator.h"

namespace vhgl {
class CDX9TexContext;
class CModelData;
class CScene;
class CShader;
struct S_DX9_GD_TEX_CTX;
struct S_MATERIAL_BINDING;
struct S_SG_INSTANCE_RUN;
}  // namespace vhgl

struct SShadowRecordEntry;

// One copy of an instancing model for a frame: the placed object's world matrix and its colour.
// Kept in the frame's scratch B from the object pass until the frame is drawn.
struct SStageInstance {
    vhgl::S_MATRIX matrix;
    std::array<float, 4> colour{1.0f, 1.0f, 1.0f, 1.0f};
};

class CStageModelObject : public vhgl::CModelObject {
public:
    static constexpr std::uint16_t kNoDrawTag = 255;
    // The texture kind the picked texture goes to.
    static constexpr std::uint32_t kPickedTextureKind = 17;
    static constexpr const char* kEmissionGroup = "EmiMap";
    // The options of the emission group's record that name its parameter handles.
    static constexpr std::uint32_t kEmissionScaleOption = 2;
    static constexpr std::uint32_t kEmissionTextureOption = 3;

    CStageModelObject();
    ~CStageModelObject() override;
    CStageModelObject(const CStageModelObject&) = delete;
    CStageModelObject& operator=(const CStageModelObject&) = delete;

    // Lets go of what it held, resets its own fields as a new object has them, then holds the
    // model and its textures (either may be null).
    void Attach(vhgl::CModelData* model, vhgl::CDX9TexContext* textures);
    // The engine's release, then the object's fields back as a new object has them (its node
    // sets stay as they are).
    void ReleaseResources() override;
    // Before a draw item is drawn with the shader: the emission values into the item's "EmiMap"
    // parameters while the override is on, and the picked texture into the model's first
    // texture slot and the shader's texture 17.
    void ApplyMaterial(vhgl::CShader& shader, const vhgl::S_MATERIAL_BINDING& drawItem);
    // Before each draw item, once its shader is chosen: the object's own constants onto it
    // (nothing here; the unit figures set their rim colour).
    virtual void PrepareShader(vhgl::CShader& /*shader*/) {}
    // Drawn by the stage's display list: its items with the scene's shaders under its node
    // matrices; an instancing object draws the copies of its instanced nodes in one draw (and
    // nothing without them).
    void Draw(vhgl::CScene& scene, const vhgl::S_SG_INSTANCE_RUN* instances = nullptr);
    // The same for one draw item only (every item for none).
    void DrawItem(vhgl::CScene& scene, const vhgl::S_SG_INSTANCE_RUN* instances, const vhgl::S_MATERIAL_BINDING* item);
    // The object's primitives for the coordinators: one for each draw item of list 0, keyed by the
    // item's technique (0 for an item without one, or one past 255), the first bindings of every
    // mesh group (opaque) before their second ones (translucent), each carrying its item. Made
    // again whenever the model changes; null without a model.
    [[nodiscard]] const vhgl::S_SG_PRIM_GROUP* PrimitiveGroup();

    // The picked texture: the list's entry at textureIndex, or null without a list or outside it.
    [[nodiscard]] vhgl::S_DX9_GD_TEX_CTX* PickedTexture() const;

    std::array<float, 4> colorScale{1.0f, 1.0f, 1.0f, 1.0f};
    std::uint32_t emissionTexture = 0;
    float emissionScale = 0.0f;
    std::uint32_t emissionOverride = 0;
    std::uint32_t spareWord = 0;
    vhgl::CDX9TexContext* textureList = nullptr;  // the owner's; not held
    std::int32_t textureIndex = 0;
    std::uint16_t drawTag = kNoDrawTag;
    // The frame's shadow caster entry of the model, while it throws a shadow.
    SShadowRecordEntry* shadowEntry = nullptr;

private:
    void ResetOwnFields();
    std::vector<vhgl::S_SG_PRIMITIVE> primitives_;
    vhgl::S_SG_PRIM_GROUP primitiveGroup_{};
    const vhgl::CModelData* primitivesOf_ = nullptr;
    const void* primitiveTable_ = nullptr;
    void ApplyEmission(vhgl::CShader& shader, const vhgl::S_MATERIAL_BINDING& drawItem) const;
};

// The stage's model objects hand the coordinators their draw items.
template <>
struct vhgl::SSceneModelPrimitives<CStageModelObject> {
    static const S_SG_PRIM_GROUP* Of(CStageModelObject& model) { return model.PrimitiveGroup(); }
    static void Draw(CStageModelObject& model, CScene& scene, const S_SG_INSTANCE_RUN* instances, const void* item) {
        model.DrawItem(scene, instances, static_cast<const S_MATERIAL_BINDING*>(item));
    }
};
