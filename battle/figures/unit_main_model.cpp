#include "battle/figures/unit_main_model.h"

#include "engine/scene/model_data.h"
#include "engine/system/matrix.h"

bool CUnitMainModelObject::PoseAtRest(const vhgl::S_MATRIX& root) {
    const vhgl::CModelData* data = attach.first.modelData;
    const vhgl::S_MODEL_SKELETON_SET* skeleton = data != nullptr ? data->SkeletonSet(attach.first.skeletonSet) : nullptr;
    if (skeleton == nullptr) return false;
    if (nodes.size() != std::size_t{skeleton->nodeCount} + 1) nodes.assign(std::size_t{skeleton->nodeCount} + 1, vhgl::MatrixIdentity());
    nodes[0] = vhgl::MatrixIdentity();
    attach.first.nodeMatrices = nodes.data() + 1;
    GetModelNodeMatrices();
    UpdateSkeleton(&root);
    return true;
}

const vhgl::S_MATRIX* CUnitMainModelObject::PosedNode(int node) const {
    return node >= 0 && node < PosedNodeCount() ? &nodes[static_cast<std::size_t>(node) + 1] : nullptr;
}

void CUnitMainModelObject::ReleaseResources() {
    CStageModelObject::ReleaseResources();
    attach.first.nodeMatrices = nullptr;
    nodes.clear();
}

CUnitMainModelObject* CUnitModelObjectPool::Take() {
    if (InUse() >= capacity_) return nullptr;
    if (!free_.empty()) {
        CUnitMainModelObject* object = free_.back();
        free_.pop_back();
        return object;
    }
    made_.push_back(std::make_unique<CUnitMainModelObject>());
    return made_.back().get();
}

void CUnitModelObjectPool::Give(CUnitMainModelObject* object) {
    if (object == nullptr) return;
    object->ReleaseResources();
    object->ClearRimSlots();
    free_.push_back(object);
}
