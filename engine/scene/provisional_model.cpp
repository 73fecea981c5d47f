/*
 * Looks up the node matrices of a model, manages the references it holds on its data, and counts
 * model operations. A node query splits the node number into one of two node sets and an index,
 * maps the index through that set's skeleton to a bone slot, then reads the set's matrix array or
 * multiplies up the bind pose. The world, inverse and multiply queries all build on the one
 * pointer lookup. The operation counters and the observer are atomics shared by all models.
 */
#include "engine/scene/provisional_model.h"

#include <cstring>

#include "engine/system/matrix.h"
#include "engine/system/rotation.h"

namespace vhgl {

namespace {

std::array<std::atomic<std::uint64_t>, kModelOperationCount> g_operationCounts{};
std::atomic<ModelOperationObserver> g_observer{nullptr};

// The node set a node index names and the index inside it.
const S_MODEL_NODE_SET& NodeSetOf(const S_MODEL_ATTACH_STATE& state, int node, std::uint32_t* index) {
    const auto raw = static_cast<std::uint32_t>(node);
    *index = raw & ~kSecondNodeSetBit;
    return (raw & kSecondNodeSetBit) != 0 ? state.second : state.first;
}

// The bone slot of a node in its set, -1 for none.
int SlotOf(const S_MODEL_NODE_SET& set, std::uint32_t index) {
    // Missing model data, a missing skeleton set and an index past the map all end as -1, so
    // callers need only test for a slot below 0.
    if (set.modelData == nullptr) return -1;
    const S_MODEL_SKELETON_SET* skeleton = set.modelData->SkeletonSet(set.skeletonSet);
    if (skeleton == nullptr || index >= skeleton->mapLength) return -1;
    return skeleton->map[index];
}

// Scaling row r applies the scale before the rotation, and row 3 adds the translation last. With
// scale (2, 1, 1) the point (1, 0, 0) lands two units along the rotated x axis, plus the
// translation.
S_MATRIX LocalBindMatrix(const S_BIND_POSE_RECORD& bone) {
    S_ROTATION_ROWS rows{};
    RotationRowsFromQuaternion(rows, S_QUATERNION{bone.rotation[0], bone.rotation[1], bone.rotation[2], bone.rotation[3]});
    S_MATRIX m = MatrixIdentity();
    for (int r = 0; r < 3; ++r) {
        m.m[r][0] = rows.row[r].x * bone.scale[r];
        m.m[r][1] = rows.row[r].y * bone.scale[r];
        m.m[r][2] = rows.row[r].z * bone.scale[r];
    }
    m.m[3][0] = bone.translation[0];
    m.m[3][1] = bone.translation[1];
    m.m[3][2] = bone.translation[2];
    return m;
}

}  // namespace

CModelObject::~CModelObject() = default;

S_MATRIX* CModelObject::GetNodeMatrixPointer(int node) {
    std::uint32_t index = 0;
    const S_MODEL_NODE_SET& set = NodeSetOf(attach, node, &index);
    if (set.nodeMatrices == nullptr) return nullptr;
    const int slot = SlotOf(set, index);
    return slot < 0 ? set.nodeMatrices - 1 : set.nodeMatrices + slot;
}

void CModelObject::GetNodeWorldMatrix(int node, S_MATRIX* out) {
    const S_MATRIX* m = GetNodeMatrixPointer(node);
    *out = m != nullptr ? *m : MatrixIdentity();
}

void CModelObject::GetNodeInverseMatrix(int node, S_MATRIX* out) {
    S_MATRIX m{};
    GetNodeWorldMatrix(node, &m);
    *out = MatrixIdentity();
    InvertAffine(*out, m);
}

// The product is complete before it is stored, so out and in may be the same matrix.
void CModelObject::MultiplyByNodeMatrix(int node, S_MATRIX* out, const S_MATRIX* in) {
    S_MATRIX m{};
    GetNodeWorldMatrix(node, &m);
    *out = MatrixMultiply(*in, m);
}

// Works from the bind pose alone; the set's nodeMatrices play no part. A node without a slot gives
// the identity.
void CModelObject::GetNodeMatrix(int node, S_MATRIX* out) {
    std::uint32_t index = 0;
    const S_MODEL_NODE_SET& set = NodeSetOf(attach, node, &index);
    *out = MatrixIdentity();
    int slot = SlotOf(set, index);
    if (slot < 0) return;
    // A slot of 0 or more proves that SlotOf found both the model data and this skeleton set, so
    // neither is tested again.
    const S_MODEL_SKELETON_SET* skeleton = set.modelData->SkeletonSet(set.skeletonSet);
    // Each bone's local transform, then its parent's, up to a parent below 0 (at most one pass
    // over the bones, so a damaged parent chain ends).
    for (std::uint32_t guard = 0; slot >= 0 && static_cast<std::uint32_t>(slot) < skeleton->nodeCount &&
                                  guard < skeleton->nodeCount;
         ++guard) {
        *out = MatrixMultiply(*out, LocalBindMatrix(skeleton->bindPose[slot]));
        // With slot 5 whose parent is 2, and 2 a root, the result is local 5 x local 2.
        slot = skeleton->bindPose[slot].parent;
    }
}

void CModelObject::ReleaseResources() {
    for (S_MODEL_NODE_SET* set : {&attach.first, &attach.second}) {
        if (set->modelData != nullptr) set->modelData->Release();
        set->modelData = nullptr;
    }
}

void CModelObject::Attach(CModelData* data, void* textureContext, void* resource, void* secondResource) {
    (void)textureContext;
    (void)resource;
    (void)secondResource;
    // The new reference is taken before the old one is dropped, so attaching the data already held
    // cannot free it. Null just detaches.
    if (data != nullptr) data->AddRef();
    if (attach.first.modelData != nullptr) attach.first.modelData->Release();
    attach.first.modelData = data;
}

void InitPoseView(S_POSE_VIEW& view, const CModelData* data, std::uint32_t skeletonSet, void* workArea) {
    view.modelData = data;
    view.skeletonSet = skeletonSet;
    view.workArea = workArea;
}

void SetModelOperationObserver(ModelOperationObserver observer) { g_observer.store(observer); }

std::uint64_t GetModelOperationCount(EModelOperation operation) {
    return g_operationCounts[static_cast<std::size_t>(operation)].load();
}

void ResetModelOperationCounts() {
    for (auto& count : g_operationCounts) count.store(0);
}

void RunModelOperation(EModelOperation operation, CModelObject& model, std::uint64_t first) {
    g_operationCounts[static_cast<std::size_t>(operation)].fetch_add(1, std::memory_order_relaxed);
    // The observer is loaded once, so the null test and the call see the same pointer even if
    // another thread replaces it. It runs after the count has gone up.
    if (ModelOperationObserver observer = g_observer.load(); observer != nullptr) observer(operation, model, first);
}

}  // namespace vhgl
