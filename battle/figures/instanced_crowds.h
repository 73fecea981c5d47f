// The crowds: soldiers of one model share an instance group (one skeleton for all of them) in an
// instance batch that draws up to a fixed number of copies of the model at once. The section
// keeps up to 20 crowd models, 256 batches and 256 groups; a crowd figure takes a group of its
// model, texture and motion, and the late update gives back the groups no figure uses any more.
// Main thread only.
#pragma once

#include <array>

#include "battle/figures/figure_lists.h"

inline constexpr int kCrowdResources = 20;
inline constexpr int kCrowdBatches = 256;
inline constexpr int kCrowdGroups = 256;
// The copies of a model a batch set draws.
inline constexpr int kCrowdInstances = 1000;

struct SCrowdResource {
    int modelId = -1;
    int capacity = 0;
};

struct SCrowdBatch {
    int resource = -1;
    // The motion the batch's figures play (null: not taken yet).
    const void* key = nullptr;
    int placed = 0;
    int capacity = 0;
};

class CUnitMainModelObject;
class CUnitModelObjectPool;
class CUnitModelOpQueue;
namespace vhgl {
class CModelData;
class CMotionData2;
}  // namespace vhgl

struct SCrowdGroup {
    int batch = -1;
    SCrowdGroup* parent = nullptr;
    int value = -1;
    int textureId = -1;
    int channel = 0;
    int inUse = 0;
    int state = -1;
    // The object the group's figures draw through, one per display buffer, and the pool they
    // go back to when the group is freed.
    std::array<CUnitMainModelObject*, 3> objects{};
    CUnitModelObjectPool* pool = nullptr;
};

class CInstancedSection {
public:
    // Every resource, batch and group empty; no group free or in use.
    void InitInstancedSection();
    // Every group free.
    void LoadInstancedSection();
    void ReleaseInstancedSection();

    // The crowd model from the figure resource set, drawn min(its own instance limit, 1000)
    // copies at a time. Nothing when it has its resource already, when 20 are taken, when the
    // batches are all made, or when the set has no such model. Whether the model has its
    // resource afterwards.
    bool LoadInstanceResource(int modelId);
    // The same once the model's limit is known: ceil(1000 / capacity) batches, as many as there
    // is room for.
    bool AddInstanceResource(int modelId, int instanceLimit);
    void ReleaseInstanceResource(int modelId);

    // A group of the model and texture whose batch has room and plays the same motion (or none
    // yet); a new group from the free list when none serves (and new groups are not blocked, the
    // texture exists and a batch has room). Null otherwise.
    [[nodiscard]] SCrowdGroup* AcquireInstanceGroup(int modelId, int textureId, const void* key);
    // A figure lets its group go: one user and one placed copy less (neither below 0).
    void DropInstanceGroup(SCrowdGroup* group);
    // The groups in use that no figure uses go back to the free list.
    void ReleaseUnusedGroups();
    void ReleaseAllGroups();

    // The group's object of the display buffer, taken from the figure manager's pool with the
    // model and the group's texture the first time; null when the pool is spent.
    [[nodiscard]] CUnitMainModelObject* GroupObject(SCrowdGroup& group, int buffer, vhgl::CModelData* model);

    // ---- the groups' skeletons of the frame (display buffer 0-2) ----
    // Each group in use with an object of the buffer: its node store reserved, its rest pose and
    // the motion its figures play (at its start) queued on the next channel in turn. The groups
    // queued.
    int EnqueueGroupSkeletons(CUnitModelOpQueue& queue, int buffer);
    // The hierarchies after: the groups without a parent on the next channel in turn, under the
    // identity; a group with a parent on its root's channel, after the roots.
    void SubmitInstancedModels(CUnitModelOpQueue& queue, int buffer);
    // The same work at once on the main thread (a run without the channels), byte for byte.
    void PoseGroupsNow(int buffer);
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

    std::array<SCrowdResource, kCrowdResources> resources_{};
    int resourceCount_ = 0;
    std::array<SCrowdBatch, kCrowdBatches> batches_{};
    int batchCount_ = 0;
    std::array<SCrowdGroup, kCrowdGroups> groups_{};
    SFigurePointerList<SCrowdGroup, kCrowdGroups> inUse_;
    SFigurePointerList<SCrowdGroup, kCrowdGroups> free_;
    bool blockNewGroups_ = false;
};
