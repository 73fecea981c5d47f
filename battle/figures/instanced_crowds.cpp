#include "battle/figures/instanced_crowds.h"

#include <algorithm>
#include <cstdint>

#include "battle/figures/figure_components.h"
#include "battle/figures/figure_resources.h"
#include "battle/figures/model_ops.h"
#include "battle/figures/unit_main_model.h"
#include "battle/figures/unit_model_manager.h"
#include "engine/scene/model_data.h"
#include "engine/system/matrix.h"

void CInstancedSection::InitInstancedSection() {
    resources_.fill(SCrowdResource{});
    resourceCount_ = 0;
    batches_.fill(SCrowdBatch{});
    batchCount_ = 0;
    groups_.fill(SCrowdGroup{});
    inUse_.Clear();
    free_.Clear();
}

void CInstancedSection::LoadInstancedSection() {
    inUse_.Clear();
    free_.Clear();
    for (SCrowdGroup& g : groups_) (void)free_.Add(&g);
}

void CInstancedSection::ReleaseInstancedSection() {
    inUse_.Clear();
    free_.Clear();
}

int CInstancedSection::ResourceOf(int modelId) const {
    for (int i = 0; i < resourceCount_; ++i) {
        if (resources_[static_cast<std::size_t>(i)].modelId == modelId) return i;
    }
    return -1;
}

bool CInstancedSection::LoadInstanceResource(int modelId) {
    if (ResourceOf(modelId) >= 0) return true;
    const CFigureResourceSet* set = GetFigureResourceSet();
    const vhgl::CModelData* model = set != nullptr ? set->GetModel(modelId) : nullptr;
    if (model == nullptr) return false;
    const std::uint32_t limit = std::min<std::uint32_t>(vhgl::GetMaxInstanceCount(model), kCrowdInstances);
    return AddInstanceResource(modelId, static_cast<int>(limit));
}

bool CInstancedSection::AddInstanceResource(int modelId, int instanceLimit) {
    if (ResourceOf(modelId) >= 0) return true;
    if (modelId < 0 || resourceCount_ >= kCrowdResources || batchCount_ >= kCrowdBatches || instanceLimit <= 0) return false;
    const int resource = resourceCount_++;
    const int capacity = std::min(instanceLimit, kCrowdInstances);
    resources_[static_cast<std::size_t>(resource)] = {modelId, capacity};
    const int wanted = (kCrowdInstances + capacity - 1) / capacity;
    for (int n = 0; n < wanted && batchCount_ < kCrowdBatches; ++n)
        batches_[static_cast<std::size_t>(batchCount_++)] = {resource, nullptr, 0, capacity};
    return true;
}

void CInstancedSection::ReleaseInstanceResource(int modelId) {
    const int resource = ResourceOf(modelId);
    if (resource < 0) return;
    for (int i = 0; i < batchCount_; ++i) {
        SCrowdBatch& b = batches_[static_cast<std::size_t>(i)];
        if (b.resource != resource) continue;
        b.placed = 0;
        b.capacity = 0;
        b.key = nullptr;
    }
    resources_[static_cast<std::size_t>(resource)].modelId = -1;
}

int CInstancedSection::BatchesOf(int modelId) const {
    const int resource = ResourceOf(modelId);
    if (resource < 0) return 0;
    int n = 0;
    for (int i = 0; i < batchCount_; ++i) n += batches_[static_cast<std::size_t>(i)].resource == resource ? 1 : 0;
    return n;
}

const SCrowdBatch& CInstancedSection::Batch(int i) const {
    return batches_[static_cast<std::size_t>(std::clamp(i, 0, kCrowdBatches - 1))];
}

bool CInstancedSection::BatchServes(const SCrowdBatch& batch, int resource, const void* key) const {
    return batch.resource == resource && batch.placed < batch.capacity && (batch.key == nullptr || batch.key == key);
}

SCrowdGroup* CInstancedSection::AcquireInstanceGroup(int modelId, int textureId, const void* key) {
    const int resource = ResourceOf(modelId);
    if (resource < 0) return nullptr;
    for (int i = 0; SCrowdGroup* g = inUse_.At(i); ++i) {
        if (g->textureId != textureId || g->value != -1 || g->state != 0 || g->batch < 0) continue;
        SCrowdBatch& batch = batches_[static_cast<std::size_t>(g->batch)];
        if (!BatchServes(batch, resource, key)) continue;
        ++g->inUse;
        ++batch.placed;
        return g;
    }
    if (blockNewGroups_) return nullptr;
    const CFigureResourceSet* set = GetFigureResourceSet();
    if (set == nullptr || set->GetTexture(textureId) == nullptr) return nullptr;
    for (int b = 0; b < batchCount_; ++b) {
        SCrowdBatch& batch = batches_[static_cast<std::size_t>(b)];
        if (!BatchServes(batch, resource, key)) continue;
        SCrowdGroup* g = free_.At(0);
        if (g == nullptr) return nullptr;
        (void)free_.Remove(g);
        *g = SCrowdGroup{};
        g->batch = b;
        g->textureId = textureId;
        g->state = 0;
        g->value = -1;
        if (batch.placed == 0) batch.key = key;
        ++g->inUse;
        ++batch.placed;
        (void)inUse_.Add(g);
        return g;
    }
    return nullptr;
}

void CInstancedSection::DropInstanceGroup(SCrowdGroup* group) {
    if (group == nullptr) return;
    if (group->inUse > 0) --group->inUse;
    if (group->batch >= 0) {
        SCrowdBatch& batch = batches_[static_cast<std::size_t>(group->batch)];
        if (batch.placed > 0) --batch.placed;
    }
}

CUnitMainModelObject* CInstancedSection::GroupObject(SCrowdGroup& group, int buffer, vhgl::CModelData* model) {
    const std::size_t b = static_cast<std::size_t>(std::clamp(buffer, 0, 2));
    if (group.objects[b] != nullptr) return group.objects[b];
    figures::CUnitModelManager* manager = figures::GetUnitModelManager();
    if (manager == nullptr) return nullptr;
    CUnitMainModelObject* object = manager->ObjectPool().Take();
    if (object == nullptr) return nullptr;
    const CFigureResourceSet* set = GetFigureResourceSet();
    object->Attach(model, set != nullptr ? set->GetTexture(group.textureId) : nullptr);
    group.pool = &manager->ObjectPool();
    group.objects[b] = object;
    return object;
}

void CInstancedSection::FreeGroup(SCrowdGroup* group) {
    for (CUnitMainModelObject*& object : group->objects) {
        if (object != nullptr && group->pool != nullptr) group->pool->Give(object);
        object = nullptr;
    }
    (void)inUse_.Remove(group);
    (void)free_.Add(group);
}

void CInstancedSection::ReleaseUnusedGroups() {
    for (int i = 0; SCrowdGroup* g = inUse_.At(i);) {
        if (g->inUse == 0) {
            FreeGroup(g);
        } else {
            ++i;
        }
    }
}

void CInstancedSection::ReleaseAllGroups() {
    while (SCrowdGroup* g = inUse_.At(0)) FreeGroup(g);
    inUse_.Clear();
}

// ---- the groups' skeletons ----

namespace {

// The root the groups without a parent are posed under (it outlives the channels' work).
const vhgl::S_MATRIX& CrowdRoot() {
    static const vhgl::S_MATRIX root = vhgl::MatrixIdentity();
    return root;
}

CUnitMainModelObject* CrowdObject(const SCrowdGroup& group, int buffer) {
    return group.objects[static_cast<std::size_t>(std::clamp(buffer, 0, 2))];
}

// The group at the top of the group's chain of parents.
const SCrowdGroup& CrowdRootGroup(const SCrowdGroup& group) {
    const SCrowdGroup* g = &group;
    for (int depth = 0; g->parent != nullptr && depth < kCrowdGroups; ++depth) g = g->parent;
    return *g;
}

}  // namespace

const vhgl::CMotionData2* CInstancedSection::GroupMotion(const SCrowdGroup& group) const {
    if (group.batch < 0 || group.batch >= batchCount_) return nullptr;
    const auto* handle = static_cast<vhgl::CMotionData2* const*>(batches_[static_cast<std::size_t>(group.batch)].key);
    if (handle == nullptr || !FigureMotionHasData(*handle)) return nullptr;
    return *handle;
}

int CInstancedSection::EnqueueGroupSkeletons(CUnitModelOpQueue& queue, int buffer) {
    int turn = 0;
    for (int i = 0; SCrowdGroup* g = inUse_.At(i); ++i) {
        CUnitMainModelObject* object = CrowdObject(*g, buffer);
        if (object == nullptr || !object->ReserveNodes()) continue;
        g->channel = turn++ % kUnitModelChannels;
        queue.SetChannel(g->channel);
        queue.SetTarget(object->RecordHead());
        (void)queue.Append(UnitOpDefaultMotion());
        if (const vhgl::CMotionData2* motion = GroupMotion(*g)) (void)queue.Append(UnitOpApplyMotion(motion, InstancedMotionSeconds(motion, 0.0f)));
        (void)queue.Append(UnitOpApplySkeleton());
        queue.Flush();
        queue.SetChannel(kUnitModelChannels);
    }
    return turn;
}

void CInstancedSection::SubmitInstancedModels(CUnitModelOpQueue& queue, int buffer) {
    int turn = 0;
    std::array<SCrowdGroup*, kCrowdGroups> children{};
    std::size_t childCount = 0;
    for (int i = 0; SCrowdGroup* g = inUse_.At(i); ++i) {
        if (g->parent != nullptr) {
            if (childCount < children.size()) children[childCount++] = g;
            continue;
        }
        CUnitMainModelObject* object = CrowdObject(*g, buffer);
        g->channel = turn++ % kUnitModelChannels;
        if (object == nullptr || object->attach.first.nodeMatrices == nullptr) continue;
        queue.SetChannel(g->channel);
        queue.SetTarget(object->RecordHead());
        (void)queue.Append(UnitOpCalcHierarchy(object->updatePath, &CrowdRoot(), nullptr));
        AppendDrawPalette(queue, *object);
        queue.Flush();
        queue.SetChannel(kUnitModelChannels);
    }
    // A child follows its root on the root's worker; it is posed by its parent's nodes, so it
    // queues no hierarchy of its own.
    for (std::size_t i = 0; i < childCount; ++i) children[i]->channel = CrowdRootGroup(*children[i]).channel;
}

void CInstancedSection::PoseGroupsNow(int buffer) {
    for (int i = 0; SCrowdGroup* g = inUse_.At(i); ++i) {
        CUnitMainModelObject* object = CrowdObject(*g, buffer);
        if (object == nullptr || g->parent != nullptr) continue;
        const vhgl::CMotionData2* motion = GroupMotion(*g);
        if (object->PoseInMotion(CrowdRoot(), motion, InstancedMotionSeconds(motion, 0.0f))) (void)object->BuildMatrixPalette();
    }
}
