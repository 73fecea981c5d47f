// The body objects of the unit figures: a figure drawn as a model takes a model object from the
// figure manager's pool of 8000 for as long as it is drawn so, and a figure carrying a weapon
// takes a second one for the weapon. An object keeps, per display buffer, the entry of the rim
// colour it is drawn with. The pool makes its objects on first use and keeps them for reuse.
// Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <cstddef>
#include <vector>

#include "engine/channel/channel_records.h"
#include "engine/scene/model_data.h"
#include "render/unit_figure_primitives.h"
#include "stage/objects/stage_model_object.h"

namespace vhgl {
class CMotionData2;
class IMemoryAllocator;
struct S_CLOTH_SET;
}  // namespace vhgl

inline constexpr int kUnitModelObjectPoolSize = 8000;
inline constexpr std::uint16_t kNoRimSlot = 0xFFFF;

class CUnitMainModelObject final : public CStageModelObject {
public:
    CUnitMainModelObject() = default;
    ~CUnitMainModelObject() override;
    CUnitMainModelObject(const CUnitMainModelObject&) = delete;
    CUnitMainModelObject& operator=(const CUnitMainModelObject&) = delete;
    // Holds the model and its textures; the cloth stays while the model does (a new texture
    // alone keeps it), and goes with any other model.
    void Attach(vhgl::CModelData* model, vhgl::CDX9TexContext* textures);
    // The cloth of the model's cloth chunks, built once for the model held and starting from
    // rest; false when the model has none.
    bool WearCloth(vhgl::IMemoryAllocator* allocator);
    [[nodiscard]] bool HasCloth() const { return clothSet != nullptr; }
    // The rim colour entries of every buffer back to none.
    void ClearRimSlots() { rimSlots.fill(kNoRimSlot); }
    // The model's node matrices at rest under the root (its own store, one slot before the nodes
    // for the nodes its map lacks); false without a model or a skeleton.
    bool PoseAtRest(const vhgl::S_MATRIX& root);
    // The model's node matrices in the motion at the time (in seconds) under the root, worked as
    // the worker channels work them: the rest transforms, the motion sampled into them, the node
    // matrices from them, then the hierarchy. Without a motion the rest pose the same way. False
    // without a model or a skeleton. With a node scale record (four floats a node) the hierarchy
    // scales each node by its entry, as the scaled hierarchy command does.
    bool PoseInMotion(const vhgl::S_MATRIX& root, const vhgl::CMotionData2* motion, float seconds,
                      const float* nodeScales = nullptr);
    // The store of the model's node matrices, one slot before them held at the identity (kept
    // while the model stays); false without a model or a skeleton.
    bool ReserveNodes();
    // The skeleton's node count; 0 without a model or a skeleton.
    [[nodiscard]] std::uint32_t SkeletonNodeCount() const;
    // The head of the worker channels' records of the object's model work.
    [[nodiscard]] vhgl::S_MODEL_OBJECT_RECORD RecordHead() const;
    // The node matrix of a posed node; null before the pose or past the nodes.
    [[nodiscard]] const vhgl::S_MATRIX* PosedNode(int node) const;
    [[nodiscard]] int PosedNodeCount() const { return nodes.empty() ? 0 : static_cast<int>(nodes.size()) - 1; }
    void ReleaseResources() override;
    // The body it hangs under and that body's node (null and -1 when free). A change re-binds
    // its cloth to the new parent's nodes, or unbinds it when the body is let go, and the cloth
    // starts again from rest where the body now hangs.
    void HangUnder(const CUnitMainModelObject* parent, int node);
    // Drawn by the figures' coordinators. A sprite quad draws its copies of the buffer being read
    // through the sprites' replace-colour shader, a crowd group's object its copies through the
    // instanced form of each item's technique; a body object draws as a stage object does.
    void Draw(vhgl::CScene& scene, const vhgl::S_SG_INSTANCE_RUN* instances = nullptr);
    // Before each of a body object's draw items: its rim colour of the buffer being read onto the
    // shader (a shader with the rim but no colour for the object gets none, not the last one's).
    void PrepareShader(vhgl::CShader& shader) override;

    // A sprite quad's or a crowd group's copies in its batch's instance buffer, per display
    // buffer.
    struct SCopies {
        std::uint32_t first = 0;
        std::uint32_t count = 0;
    };
    // The cloth built for the model (null without one).
    vhgl::S_CLOTH_SET* clothSet = nullptr;
    const CUnitMainModelObject* parentBody = nullptr;
    int parentNode = -1;
    bool spriteQuad = false;
    bool crowdCopies = false;
    std::array<SCopies, 3> copies{};
    std::array<std::uint16_t, 3> rimSlots{kNoRimSlot, kNoRimSlot, kNoRimSlot};
    std::vector<vhgl::S_MATRIX> nodes;
    // The local transforms a pose is worked in on the main thread (kept for the next frame).
    std::vector<vhgl::S_BIND_POSE_RECORD> poseWork;
};

class CWorkArena;

// The figures' model objects: one block of the game heap with a slot for each object, made in
// its slot on first use and kept for reuse; the free objects wait on a list of their own.
class CUnitModelObjectPool {
public:
    explicit CUnitModelObjectPool(int capacity = kUnitModelObjectPoolSize) : capacity_(capacity) {}
    ~CUnitModelObjectPool() { Release(); }
    CUnitModelObjectPool(const CUnitModelObjectPool&) = delete;
    CUnitModelObjectPool& operator=(const CUnitModelObjectPool&) = delete;
    // The block of the pool's slots from the arena (16-byte aligned); false when it has no room,
    // and then the pool gives nothing.
    [[nodiscard]] bool Init(CWorkArena& arena);
    // Every object made destroyed and the block back to its arena.
    void Release();
    [[nodiscard]] bool HasBlock() const { return block_ != nullptr; }
    // A free object (its resources let go); null when all are taken or the pool has no block.
    [[nodiscard]] CUnitMainModelObject* Take();
    // The object's resources let go and the object free again; nothing for null.
    void Give(CUnitMainModelObject* object);
    [[nodiscard]] int Capacity() const { return capacity_; }
    [[nodiscard]] int InUse() const { return made_ - static_cast<int>(free_.size()); }
    // Fewer objects from now on (for tests of a spent pool); objects in use stay theirs.
    void SetCapacity(int capacity) { capacity_ = capacity; }
    // The bytes of one slot: the object rounded up to 16.
    static constexpr std::size_t kSlotBytes = (sizeof(CUnitMainModelObject) + 15u) & ~std::size_t{15};

private:
    [[nodiscard]] CUnitMainModelObject* Slot(int i) const {
        return reinterpret_cast<CUnitMainModelObject*>(static_cast<std::uint8_t*>(block_) + kSlotBytes * static_cast<std::size_t>(i));
    }

    int capacity_;
    // The slots the block holds, and how many of them hold an object made.
    int slots_ = 0;
    int made_ = 0;
    void* block_ = nullptr;
    CWorkArena* arena_ = nullptr;
    std::vector<CUnitMainModelObject*> free_;
};
