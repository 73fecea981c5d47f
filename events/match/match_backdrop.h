// The backdrop of a match's scene: the 3-D set the two officers stand in, a main model and a
// second one that turns slowly about the arena's centre (the sky), each with its texture pack,
// read from a model entry and a texture entry of the data archive. Each entry is a small pack: a
// 32-bit count (1 or 2), then the offset and size of each item (32-bit, from the pack's start).
// The set stands at the one-on-one scenes' origin (kMatchSceneOrigin). Without a graphics device
// the models are read but hold no device buffers. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/system/math_types.h"
#include "stage/objects/stage_model_object.h"

namespace vhgl {
class CDX9TexContext;
class CModelData;
}  // namespace vhgl

namespace event_match {

// A model object of the backdrop, drawn as the stage draws its placed models; its release lets
// go of what it holds.
class CModelObject : public CStageModelObject {};

}  // namespace event_match

// The duel's set.
inline constexpr int kDuelBackdropModelEntry = 866;
inline constexpr int kDuelBackdropTextureEntry = 867;

struct SMatchBackdrop {
    // The turn of the second model each frame: 0.02 degrees.
    static constexpr float kTurnPerFrame = 0.00034906584f;
    static constexpr std::uint32_t kWorkBytes = 1u << 20;

    SMatchBackdrop() = default;
    ~SMatchBackdrop() { Release(); }
    SMatchBackdrop(const SMatchBackdrop&) = delete;
    SMatchBackdrop& operator=(const SMatchBackdrop&) = delete;

    // Reads the set (a set read before is let go first): item 1 of the model entry is the main
    // model, item 2 the second; the texture entry's items are their texture packs. A missing
    // entry or item leaves its part empty: without the main model nothing is drawn, and the
    // second model is only drawn with both its parts. True when the main model was read.
    bool Load(int modelEntry, int textureEntry);
    // Everything Load made let go, and the sky's turn back to none.
    void Release();
    // Per frame: both models in their rest pose at the origin, the second turned by its angle,
    // which then moves on (nothing without the main model).
    void Update();
    // Both models in a scene pass of the main view (nothing without the main model or a scene).
    void Draw();

    [[nodiscard]] bool HasMainModel() const { return model1 != nullptr; }
    [[nodiscard]] bool HasSecondModel() const { return model2 != nullptr && textures2 != nullptr; }

    event_match::CModelObject mainModel;
    event_match::CModelObject secondModel;
    vhgl::CModelData* model1 = nullptr;
    vhgl::CModelData* model2 = nullptr;
    vhgl::CDX9TexContext* textures1 = nullptr;
    vhgl::CDX9TexContext* textures2 = nullptr;
    // The node matrices of both models, taken anew each frame (a slot before each run answers
    // for the nodes a model's map does not have).
    std::vector<vhgl::S_MATRIX> work;
    std::uint32_t workUsed = 0;
    std::uint32_t workCapacity = 0;
    float turn = 0.0f;
    // The world matrix of each model this frame.
    vhgl::S_MATRIX mainWorld{};
    vhgl::S_MATRIX secondWorld{};

private:
    // Node matrices for the object's model from the work buffer, in its rest pose under the world
    // matrix; nothing when they do not fit.
    void Pose(event_match::CModelObject& object, const vhgl::S_MATRIX& world);
};

// Reads a backdrop pack's items: the offset and size of each (1 or 2), within the pack. False for
// a pack too short for its table, a count other than 1 or 2, or an item outside the pack.
struct SMatchBackdropItem {
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
};
[[nodiscard]] bool ReadMatchBackdropPack(const void* data, std::uint32_t size, std::vector<SMatchBackdropItem>* items);
