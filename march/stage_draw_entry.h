// The draw entries of the stage's objects: one entry per mesh drawn, taken from the frame's render
// arena (a coordinator's command area, counted in 32-bit words) and linked at the head of the
// depth-sorted list of its index, with the per-model draw state its shader record keeps counting
// the entries of each caller kind. Entries and draw states live until the arena is rewound for
// the next frame.
#pragma once

#include <cstdint>

#include "render/scene_coordinator.h"

// Caller kinds and the sub-indexes of a kind that a draw state counts apart.
inline constexpr std::uint32_t kStageDrawKinds = 16;
inline constexpr std::uint32_t kStageDrawSubIndexes = 8;
// The pass of a mesh blended both ways, and of any other.
inline constexpr std::uint8_t kStageDrawPassBlended = 6;
inline constexpr std::uint8_t kStageDrawPassOpaque = 3;

// A model as its meshes' entries read it: the sort value of each slot of its material table.
struct SStageDrawModel {
    const std::uint32_t* sortValues = nullptr;
    std::uint32_t sortValueCount = 0;
};

// What a model's entries of one frame come to under one shader record. Its index word starts at
// -1; the counters are 16 bits a caller kind and sub-index, and the total.
struct SStageModelDrawState {
    std::int32_t index = -1;
    const SStageDrawModel* model = nullptr;
    SStageModelDrawState* next = nullptr;
    std::uint16_t counts[kStageDrawKinds][kStageDrawSubIndexes] = {};
    std::uint16_t total = 0;
};

// A shader record: whether it keeps per-model draw states, and those registered this frame.
struct SStageShaderRecord {
    bool keepsModelStates = false;
    SStageModelDrawState* states = nullptr;
};

// A sub-record of a mesh (its second pointer is taken through it).
struct SStageMeshSubRecord {
    const void* data = nullptr;
};

// A mesh as its entry reads it.
struct SStageDrawMesh {
    const SStageDrawModel* model = nullptr;
    std::uint32_t materialSlot = 0;
    std::uint8_t blend[2] = {0, 0};
    std::uint8_t state[2] = {0, 0};
    std::uint8_t subIndex = 0;
    SStageShaderRecord* shader = nullptr;
    const void* material = nullptr;
    const void* vertices = nullptr;
    const SStageMeshSubRecord* subRecord = nullptr;  // null: the mesh has none
    const void* indices = nullptr;
    const void* declaration = nullptr;
};

// The material a mesh's entry is drawn with.
[[nodiscard]] inline const void* GetStageDrawMaterial(const SStageDrawMesh& mesh) { return mesh.material; }

// One entry, its fields in order.
struct SStageDrawEntry {
    std::uint32_t sortValue = 0;
    std::uint8_t pass = 0;
    std::uint8_t blend = 0;
    std::uint8_t state[2] = {0, 0};
    std::uint8_t kind = 0;
    std::uint8_t subIndex = 0;
    std::uint8_t zero = 0;
    float depth = 0.0f;
    std::uint16_t parameters[2] = {0, 0};
    void* user = nullptr;
    SStageModelDrawState* drawState = nullptr;
    const void* material = nullptr;
    const void* meshPointers[4] = {nullptr, nullptr, nullptr, nullptr};
    const SStageDrawMesh* mesh = nullptr;
    SStageDrawEntry* next = nullptr;
};

// The lists being built: the arena the entries come from, its depth step (a list index's depth
// is index x step), the depth-sort buckets that count them, and the list heads.
struct SStageDrawListContext {
    vhgl::S_SG_COMMAND_AREA* arena = nullptr;
    float depthStep = 0.0f;
    vhgl::CoordinatorSort* buckets = nullptr;
    SStageDrawEntry** heads = nullptr;
    std::uint32_t listCount = 0;
};

// The entry's caller part: its kind byte and two 16-bit parameters.
struct SStageDrawParameters {
    std::uint8_t kind = 0;
    std::uint16_t values[2] = {0, 0};
};

// A new entry for the mesh at the head of list `list`, its draw state counted (a kind or a
// sub-index beyond the counters counts in the total only). Null, with nothing taken, when the
// arena has no room for the entry, the list index is outside the context or the context or mesh
// is missing; a draw state the arena has no room for leaves the entry without one.
SStageDrawEntry* AddStageDrawEntry(SStageDrawListContext& context, const SStageDrawMesh& mesh, std::uint32_t list,
                                   const SStageDrawParameters& parameters, void* user);
