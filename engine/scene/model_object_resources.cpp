// A model object as an attachment and as a holder of references: node matrices through the
// skeleton set's node map, the rest matrix of a node, and the resources it keeps alive.
#include "engine/scene/model_object.h"

#include <cstring>

#include "engine/device/texture_context.h"
#include "engine/scene/model_instance.h"
#include "engine/system/allocator.h"
#include "engine/system/matrix.h"
#include "engine/system/rotation.h"

namespace vhgl {

namespace {

// The node set a node index names and the index inside it.
const S_MODEL_NODE_SET& NodeSetOf(const S_MODEL_ATTACH_STATE& state, int node, std::uint32_t* index) {
    // Taken as unsigned so that the mask and the bit test work on the raw bits: 0x80000005 names
    // node 5 of the second set. A node of -1 becomes index 0x7FFFFFFF of the second set.
    const auto raw = static_cast<std::uint32_t>(node);
    *index = raw & ~kSecondNodeSetBit;
    return (raw & kSecondNodeSetBit) != 0 ? state.second : state.first;
}

// The bone slot of a node in its set, -1 for none.
int SlotOf(const S_MODEL_NODE_SET& set, std::uint32_t index) {
    // A set without model data, a missing skeleton set and an index past the map all give -1, so
    // callers have one case to handle.
    if (set.modelData == nullptr) return -1;
    const S_MODEL_SKELETON_SET* skeleton = set.modelData->SkeletonSet(set.skeletonSet);
    if (skeleton == nullptr || index >= skeleton->mapLength) return -1;
    return skeleton->map[index];
}

// Row-vector layout: row r of the rotation is multiplied by scale[r], so a point is scaled first,
// then rotated, then moved by the translation in row 3.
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
    // Null means that the set has no matrices at all. A node without a slot still gets a readable
    // matrix, the entry before the array, so the array must be allocated with that entry in front.
    if (set.nodeMatrices == nullptr) return nullptr;
    const int slot = SlotOf(set, index);
    return slot < 0 ? set.nodeMatrices - 1 : set.nodeMatrices + slot;
}

void CModelObject::GetNodeWorldMatrix(int node, S_MATRIX* out) {
    const S_MATRIX* m = GetNodeMatrixPointer(node);
    *out = m != nullptr ? *m : MatrixIdentity();
}

void CModelObject::GetNodeInverseMatrix(int node, S_MATRIX* out) {
    // The node matrix is copied to a local before out is written, so out may point at the node's
    // own matrix.
    S_MATRIX m{};
    GetNodeWorldMatrix(node, &m);
    *out = MatrixIdentity();
    InvertAffine(*out, m);
}

// With row vectors the product in x node applies in first, then the node's matrix; swapping the
// operands would change the result.
void CModelObject::MultiplyByNodeMatrix(int node, S_MATRIX* out, const S_MATRIX* in) {
    S_MATRIX m{};
    GetNodeWorldMatrix(node, &m);
    *out = MatrixMultiply(*in, m);
}

// Works from the bind pose and not from nodeMatrices, so the current pose has no effect. The
// running product stays on the left: slot 5 with parent 2, whose parent is 0, gives L5 x L2 x L0.
void CModelObject::GetNodeMatrix(int node, S_MATRIX* out) {
    std::uint32_t index = 0;
    const S_MODEL_NODE_SET& set = NodeSetOf(attach, node, &index);
    *out = MatrixIdentity();
    int slot = SlotOf(set, index);
    if (slot < 0) return;
    // Needs no null checks, because SlotOf gives a slot of 0 or more only when both the model data
    // and this skeleton set exist.
    const S_MODEL_SKELETON_SET* skeleton = set.modelData->SkeletonSet(set.skeletonSet);
    // Each bone's local transform, then its parent's, up to a parent below 0 (at most one pass
    // over the bones, so a damaged parent chain ends).
    for (std::uint32_t guard = 0; slot >= 0 && static_cast<std::uint32_t>(slot) < skeleton->nodeCount &&
                                  guard < skeleton->nodeCount;
         ++guard) {
        *out = MatrixMultiply(*out, LocalBindMatrix(skeleton->bindPose[slot]));
        slot = skeleton->bindPose[slot].parent;
    }
}

namespace {

// Takes the new reference before dropping the old one, so storing the value a slot already holds
// cannot destroy it. A null value just clears the slot.
template <typename T>
void Hold(T*& slot, T* value) {
    if (value != nullptr) (void)value->AddRef();
    if (slot != nullptr) (void)slot->Release();
    slot = value;
}

}  // namespace

void CModelObject::ReleaseReferenceList() {
    if (referenceList != nullptr) {
        CResource** references = referenceList->References();
        for (std::uint64_t i = 0; i < referenceList->count; ++i) {
            if (references[i] != nullptr) (void)references[i]->Release();
        }
        // The list's memory belongs to the owner's allocator, which is reached through listOwner,
        // so the list has to be freed before the owner is let go below.
        listOwner->allocator->Free(referenceList);
        referenceList = nullptr;
    }
    Hold(listOwner, static_cast<CModelData*>(nullptr));
}

void CModelObject::ReleaseResources() {
    // Of the first node set just the model data is cleared; its skeletonSet and nodeMatrices keep
    // their values.
    Hold(attach.first.modelData, static_cast<CModelData*>(nullptr));
    Hold(textureContext, static_cast<CDX9TexContext*>(nullptr));
    Hold(attachedResource, static_cast<CResource*>(nullptr));
    Hold(instanceContext, static_cast<CModelInstanceContext*>(nullptr));
    ReleaseReferenceList();
    rootMatrix = nullptr;
    attach.second = {};
}

void CModelObject::Attach(CModelData* data, CDX9TexContext* textures, CResource* resource,
                          CModelInstanceContext* instances) {
    // The new references are taken before the old ones go, so that attaching what the object
    // already holds alone keeps it alive.
    CResource* held[] = {data, textures, resource, instances};
    for (CResource* r : held) {
        if (r != nullptr) (void)r->AddRef();
    }
    ReleaseResources();
    // Plain assignments, since the loop above already took the references; going through Hold
    // would count them twice. ReleaseResources has left these slots null, so nothing is
    // overwritten.
    attach.first.modelData = data;
    textureContext = textures;
    attachedResource = resource;
    instanceContext = instances;
}

void CModelObject::ReplaceInstanceData(CModelInstanceContext* instances) { Hold(instanceContext, instances); }

void CModelObject::SetAttachedResource(CResource* resource) { Hold(attachedResource, resource); }

bool CModelObject::HoldReferences(CModelData* owner, CResource* const* resources, std::uint32_t count) {
    ReleaseReferenceList();
    // An empty request succeeds and leaves no list and no owner held; a missing owner or allocator
    // fails when there is something to hold.
    if (owner == nullptr || owner->allocator == nullptr || count == 0) return count == 0;
    const std::uint64_t bytes = sizeof(S_REFERENCE_LIST) + std::uint64_t{count} * sizeof(CResource*);
    // The allocator takes a signed 32-bit size, so the size is worked out in 64 bits and checked
    // before the cast. With 8-byte pointers, 268435455 references need 2147483648 bytes, one too
    // many.
    if (bytes > INT32_MAX) return false;
    auto* list = static_cast<S_REFERENCE_LIST*>(
        owner->allocator->AllocAlignedZero(static_cast<std::int32_t>(bytes), 16, S_ALLOC_TAG{kAllocCategoryScene, 0}));
    if (list == nullptr) return false;
    list->count = count;
    for (std::uint32_t i = 0; i < count; ++i) {
        list->References()[i] = resources[i];
        if (resources[i] != nullptr) (void)resources[i]->AddRef();
    }
    // The owner stays referenced as long as the list lives, because ReleaseReferenceList needs its
    // allocator to free the list.
    Hold(listOwner, owner);
    referenceList = list;
    return true;
}

// Stores plain pointers and takes no reference, so the data and the work area must outlive the
// view's use.
void InitPoseView(S_POSE_VIEW& view, const CModelData* data, std::uint32_t skeletonSet, void* workArea) {
    view.modelData = data;
    view.skeletonSet = skeletonSet;
    view.workArea = workArea;
}

}  // namespace vhgl
