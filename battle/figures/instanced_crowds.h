// The crowds: soldiers of one model share an instance group (one skeleton for all of them) in an
// instance batch that draws up to a fixed number of copies of the model at once. The section
// keeps up to 20 crowd models, 256 batches and 256 groups; a crowd figure takes a group of its
// model, texture and motion, and the late update gives back the groups no figure uses any more.
// Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "battle/figures/figure_lists.h"
#include "battle/figures/section_heap.h"
#include "engine/system/math_types.h"

inline constexpr int kCrowdResources = 20;
inline constexpr int kCrowdBatches = 256;
inline constexpr int kCrowdGroups = 256;
// The copies of a model a batch set draws.
inline constexpr int kCrowdInstances = 1000;
// The crowds' models, in the order their resources are made with the device resources (they go
// in the reverse order).
inline constexpr std::array<int, 3> kCrowdModels = {42, 50, 46};
// The crowds' heap, for the groups' objects.
inline constexpr std::size_t kCrowdHeapBytes = std::size_t{1} << 20;

class CUnitMainModelObject;
class CUnitModelObjectPool;
class CUnitModelOpQueue;
struct SCrowdGroup;
struct SScratchBlock;
namespace vhgl {
class CModelData;
class CModelInstanceContext;
class CMotionData2;
}  // namespace vhgl

struct SCrowdResource {
    int modelId = -1;
    int capacity = 0;
    // The model's copy set up to be drawn many at once (null when the device could not make it:
    // the crowd's figures then have groups but draw nothing).
    vhgl::CModelData* instanced = nullptr;
};

// One figure's copy of the frame: where its group's object is drawn (the figure's matrix of the
// frame) and in what colour.
struct SCrowdCopy {
    const SCrowdGroup* group = nullptr;
    const vhgl::S_MATRIX* matrix = nullptr;
    vhgl::S_VECTOR4 colour{1.0f, 1.0f, 1.0f, 1.0f};
};

struct SCrowdBatch {
    int resource = -1;
    // The motion the batch's figures play (null: not taken yet).
    const void* key = nullptr;
    int placed = 0;
    int capacity = 0;
    // The instance buffers, one set per display buffer, and the copies the frame's figures
    // place before they are written there, group by group.
    vhgl::CModelInstanceContext* instances = nullptr;
    std::vector<SCrowdCopy> copies;
};

struct SCrowdGroup {
    int batch = -1;
    SCrowdGroup* parent = nullptr;
    int value = -1;
    int textureId = -1;
    // The class its figures are of (their size): its skeleton is posed at that class's scale.
    int paramIndex = -1;
    int channel = 0;
    int inUse = 0;
    int state = -1;
    // The object the group's figures draw through, one per display buffer, and the pool they
    // go back to when the group is freed.
    std::array<CUnitMainModelObject*, 3> objects{};
    CUnitModelObjectPool* pool = nullptr;
    // Whether the group's object is in the draw list of the display buffer already, and the
    // object its figures put there (their body object, the one posed for them).
    std::array<bool, 3> listed{};
    std::array<CUnitMainModelObject*, 3> drawn{};
};

class CInstancedSection {
public:
    // Every resource, batch and group empty; no group free or in use.
    void InitInstancedSection();
    // Every group free, and the section's heap (1 MiB of the game heap) that the groups'
    // objects keep their cloth in; false without it (then no group gets an object).
    [[nodiscard]] bool LoadInstancedSection();
    // Every group given back, then the heap.
    void ReleaseInstancedSection();
    [[nodiscard]] const CFigureSectionHeap& Heap() const { return heap_; }

    // The crowd model from the figure resource set, drawn min(its own instance limit, 1000)
    // copies at a time. Nothing when it has its resource already, when 20 are taken, when the
    // batches are all made, or when the set has no such model. Whether the model has its
    // resource afterwards.
    bool LoadInstanceResource(int modelId);
    // The same once the model's limit is known: ceil(1000 / capacity) batches, as many as there
    // is room for.
    // The instanced copy (when given) is the resource's from then on, and each batch gets its
    // instance buffers from it.
    bool AddInstanceResource(int modelId, int instanceLimit, vhgl::CModelData* instanced = nullptr);
    void ReleaseInstanceResource(int modelId);

    // A group of the model, texture and figure class whose batch has room and plays the same
    // motion (or none yet); a new group from the free list when none serves (and new groups are
    // not blocked, the texture exists and a batch has room). Null otherwise. The class is the
    // size the group's one skeleton is posed at, so figures of two classes never share one (a
    // class of scale 1 when none is named).
    [[nodiscard]] SCrowdGroup* AcquireInstanceGroup(int modelId, int textureId, const void* key, int paramIndex = 1);
    // A figure lets its group go: one user and one placed copy less (neither below 0).
    void DropInstanceGroup(SCrowdGroup* group);
    // The groups in use that no figure uses go back to the free list.
    void ReleaseUnusedGroups();
    void ReleaseAllGroups();

    // The group's object of the display buffer, taken from the figure manager's pool with the
    // model and the group's texture the first time; null when the pool is spent.
    [[nodiscard]] CUnitMainModelObject* GroupObject(SCrowdGroup& group, int buffer, vhgl::CModelData* model);

    // ---- the groups' skeletons of the frame (display buffer 0-2) ----
    // Each group in use with an object of the buffer: its node store reserved from the frame's
    // block (a group that finds no room is not posed or drawn this frame), its rest pose and the
    // motion its figures play (at its start) queued on the next channel in turn. The groups
    // queued.
    int EnqueueGroupSkeletons(CUnitModelOpQueue& queue, int buffer, SScratchBlock& block);
    // The hierarchies after: the groups without a parent on the next channel in turn, under the
    // identity and scaled by their figures' class, as a body of its own is; a group with a
    // parent on its root's channel, after the roots.
    void SubmitInstancedModels(CUnitModelOpQueue& queue, int buffer);
    // The same work at once on the main thread (a run without the channels), byte for byte.
    void PoseGroupsNow(int buffer, SScratchBlock& block);
    // ---- the frame's copies (the draw lists' build, display buffer 0-2) ----
    // Before the lists: each group in use hands its object of the buffer its batch's instance
    // buffers, and no copy is placed yet.
    void BindInstanceBuffers(int buffer);
    // A figure of the group is drawn at the matrix in the colour (white for null); true when it
    // is the group's first copy of the frame, whose object (the figure's body object) then goes
    // into the draw list. False too when the batch is full or has no instance buffers. The matrix
    // is read when the copies are written (WriteInstanceBuffers).
    bool PlaceCopy(SCrowdGroup& group, int buffer, CUnitMainModelObject& object, const vhgl::S_MATRIX* matrix,
                   const vhgl::S_VECTOR4* colour);
    // After the lists: the placed copies into each batch's instance buffer of the buffer, the
    // copies of a group one run (the run its object draws), and the placed copies forgotten.
    void WriteInstanceBuffers(int buffer);
    // Then each group's object of the buffer lets its parent's nodes go (its group's parent
    // hands them again with the next hierarchy).
    void ResetInstanceBuffers(int buffer);
    // The copies the group's object draws from its batch's buffer of the display buffer.
    [[nodiscard]] int PlacedCopies(const SCrowdGroup& group, int buffer) const;

    // The motion a group's figures play (its batch's key), null when it has none with data.
    [[nodiscard]] const vhgl::CMotionData2* GroupMotion(const SCrowdGroup& group) const;

    void BlockNewGroups(bool block) { blockNewGroups_ = block; }

    [[nodiscard]] int ResourceCount() const { return resourceCount_; }
    [[nodiscard]] int BatchCount() const { return batchCount_; }
    [[nodiscard]] int BatchesOf(int modelId) const;
    [[nodiscard]] int GroupsInUse() const { return inUse_.CountLeading(); }
    [[nodiscard]] const SCrowdBatch& Batch(int i) const;

private:
    [[nodiscard]] int ResourceOf(int modelId) const;
    [[nodiscard]] bool BatchServes(const SCrowdBatch& batch, int resource, const void* key) const;
    void FreeGroup(SCrowdGroup* group);
    void ReleaseResourceObjects(SCrowdResource& resource);

    std::array<SCrowdResource, kCrowdResources> resources_{};
    int resourceCount_ = 0;
    std::array<SCrowdBatch, kCrowdBatches> batches_{};
    int batchCount_ = 0;
    std::array<SCrowdGroup, kCrowdGroups> groups_{};
    SFigurePointerList<SCrowdGroup, kCrowdGroups> inUse_;
    SFigurePointerList<SCrowdGroup, kCrowdGroups> free_;
    bool blockNewGroups_ = false;
    CFigureSectionHeap heap_;
};
