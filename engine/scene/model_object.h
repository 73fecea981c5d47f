// The model object: its node sets (its own skeleton and the one it hangs under), the node matrices
// behind the attachment slots, the references it holds, and its pose work on the node matrices.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/scene/model_attachment.h"
#include "engine/scene/model_cloth_records.h"
#include "engine/scene/model_data.h"
#include "engine/system/math_types.h"
#include "engine/system/resource.h"

namespace vhgl {

// A pose edit or node-matrix edit: a global node id, a kind and the value (floats or a matrix).
struct S_NODE_EDIT {
    std::uint16_t node = 0;
    std::uint8_t kind = 0;
    const void* value = nullptr;
};

// One node set of a model object: its skeleton set, model data and node matrices (one per bone
// slot; the entry just before the array answers for nodes the map does not have).
struct S_MODEL_NODE_SET {
    std::uint32_t skeletonSet = 0;
    CModelData* modelData = nullptr;
    S_MATRIX* nodeMatrices = nullptr;
};
// What a model object is attached to: its own node set, then the second (for example a mount).
struct S_MODEL_ATTACH_STATE {
    S_MODEL_NODE_SET first;
    S_MODEL_NODE_SET second;
};

// A node index with the high bit set names a node of the second node set.
inline constexpr std::uint32_t kSecondNodeSetBit = 0x80000000u;
// The floats of one node's entry in a node scale record (x, y, z and a fourth).
inline constexpr std::int64_t kNodeScaleStride = 4;

class CDX9TexContext;
class CModelInstanceContext;

// A counted list of references a model object holds for its subclass, in its owner's allocator:
// the count, then the count references.
struct S_REFERENCE_LIST {
    std::uint64_t count = 0;
    [[nodiscard]] CResource** References() { return reinterpret_cast<CResource**>(this + 1); }
};

// The model object as an attachment: node matrices through the skeleton set's node map.
class CModelObject : public IModelAttachment {
public:
    CModelObject() = default;
    ~CModelObject() override;

    void GetNodeWorldMatrix(int node, S_MATRIX* out) override;
    void GetNodeInverseMatrix(int node, S_MATRIX* out) override;
    void MultiplyByNodeMatrix(int node, S_MATRIX* out, const S_MATRIX* in) override;
    // The rest matrix composed from the bind pose of the node and its ancestors.
    void GetNodeMatrix(int node, S_MATRIX* out) override;
    [[nodiscard]] S_MATRIX* GetNodeMatrixPointer(int node) override;
    // Releases the model data, the texture context, the attached resource, the instance context,
    // every reference of the reference list (the list given back to its owner's allocator) and
    // the list owner; clears the root matrix and the linked node set (which holds no reference).
    void ReleaseResources() override;

    // ReleaseResources, then holds a reference on each argument (each may be null).
    void Attach(CModelData* data, CDX9TexContext* textureContext, CResource* attachedResource,
                CModelInstanceContext* instanceContext);
    // Each releases the old reference and holds the new one (null clears).
    void ReplaceInstanceData(CModelInstanceContext* instanceContext);
    void SetAttachedResource(CResource* resource);
    // Holds a reference on each of the count resources in a list allocated from the owner's
    // allocator, and on the owner; the previous list is given back first. False (nothing held)
    // when the list cannot be allocated.
    [[nodiscard]] bool HoldReferences(CModelData* owner, CResource* const* resources, std::uint32_t count);

    // ---- pose work on the node matrices (model_object.cpp). Node indexes below are local ones.

    // The rest pose into the node matrices (the first paletteNodeCount transforms).
    void GetModelNodeMatrices();
    // Node matrices from local transforms of 48 bytes (the skeleton's layout).
    void TransformsToMatrices(const S_BIND_POSE_RECORD* transforms);
    // The first paletteNodeCount rest transforms, rotations as quaternions or rotation vectors.
    void CopyRestTransforms(S_BIND_POSE_RECORD* transforms, bool asRotationVectors) const;
    // Node matrices from transforms whose rotations are rotation vectors.
    void RotationVectorTransformsToMatrices(const S_BIND_POSE_RECORD* transforms);
    // Combines the listed nodes' matrices with the entries' matrices (kinds as CombineNodeMatrices).
    void ApplyNodeMatrixList(const S_NODE_EDIT* entries, std::uint32_t count);
    // The hierarchy update: the linked hierarchy when a linked set is attached, else the local one
    // under rootMatrix (root, identity for null, when rootMatrix is null). nodeScales: one
    // four-float entry per node, whose first three scale the node's x, y and z axes (and its
    // children's offsets from it), or null.
    void UpdateSkeleton(const S_MATRIX* root);
    void UpdateSkeletonScaled(const S_MATRIX* root, const float* nodeScales);
    // Combines node matrix i with matrices[i] for every palette node (kinds 0-4).
    void CombineNodeMatrices(std::uint32_t kind, const S_MATRIX* matrices);
    // The skinning palette of mesh group entryIndex into paletteTarget: three float4 per entry.
    // Returns the number of entries written.
    std::uint32_t BuildMatrixPalette();
    // The float4 rows BuildMatrixPalette spans: three an entry of the drawn mesh group's bone
    // maps, six in palette mode 2 (the second three left for the previous palette).
    [[nodiscard]] std::uint32_t MatrixPaletteRows() const;
    std::uint32_t BuildDualQuaternionPalette();
    // As the dual-quaternion palette from P with normalised rows; the third float4 of an entry
    // holds the row lengths (x, y, z, 1) in place of row 3.
    std::uint32_t BuildScaledDualQuaternionPalette();
    // The EXTR distance weights into extraWeights (one float4 per record).
    void ComputeExtraWeights();

    S_MODEL_ATTACH_STATE attach;  // first: the object's node set; second: the linked object's
    std::int32_t entryIndex = 0;   // the list-0 mesh group drawn
    std::uint32_t textureBase = 0;
    std::uint8_t hierarchyMode = 0;  // 1: separate-scale hierarchy
    std::uint8_t paletteMode = 0;
    std::int32_t linkNode = -1;       // node of the linked skeleton this one hangs under; -1: from the data
    const S_MATRIX* rootMatrix = nullptr;
    S_VECTOR4* extraWeights = nullptr;
    std::uint8_t updatePath = 0;
    std::uint8_t paletteBytes[2] = {0, 0};
    void* paletteTarget = nullptr;
    void* attachments = nullptr;
    std::int32_t secondWord = 0;
    CResource* attachedResource = nullptr;
    CDX9TexContext* textureContext = nullptr;
    CModelInstanceContext* instanceContext = nullptr;
    CModelData* listOwner = nullptr;
    S_REFERENCE_LIST* referenceList = nullptr;

private:
    void ReleaseReferenceList();
    std::uint32_t WriteDualQuaternionPalette(bool scaled);
};

// Edits local transforms by node id: kinds 1-3 set, add to and scale the translation, 4-6 the
// scale, 7 sets the rotation, 8 and 9 multiply it by the value on either side; ids outside the
// skeleton and other kinds do nothing.
void ApplyPoseOps(const S_MODEL_SKELETON_SET& skeleton, S_BIND_POSE_RECORD* transforms, const S_NODE_EDIT* entries,
                  std::uint32_t count);

struct S_CAMERA;
// Whether a box (min, max under matrix) can be seen by the camera: false when its eight corners
// all lie outside one clip plane; otherwise the largest corner depth over w goes to out.
[[nodiscard]] bool GetBoxScreenExtent(float* out, const S_CAMERA& camera, const S_MATRIX& matrix, const S_VECTOR3& min,
                                      const S_VECTOR3& max);

// A pose view over a work area of 48-byte node transforms.
struct S_POSE_VIEW {
    const CModelData* modelData = nullptr;
    std::uint32_t skeletonSet = 0;
    void* workArea = nullptr;
};
void InitPoseView(S_POSE_VIEW& view, const CModelData* data, std::uint32_t skeletonSet, void* workArea);

}  // namespace vhgl
