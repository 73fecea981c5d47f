// Things that give node matrices: model objects, cameras and effect containers. Effect parts and
// cloth take their frames through this interface, by node index.
#pragma once

#include "engine/system/math_types.h"

namespace vhgl {

class IModelAttachment {
public:
    IModelAttachment() = default;
    IModelAttachment(const IModelAttachment&) = default;
    IModelAttachment& operator=(const IModelAttachment&) = default;

    // Slot 0.
    virtual ~IModelAttachment();
    // Slot 1: the node's world matrix.
    virtual void GetNodeWorldMatrix(int node, S_MATRIX* out) = 0;
    // Slot 2: the affine inverse of slot 1's matrix.
    virtual void GetNodeInverseMatrix(int node, S_MATRIX* out) = 0;
    // Slot 3: out = in x the node's matrix.
    virtual void MultiplyByNodeMatrix(int node, S_MATRIX* out, const S_MATRIX* in) = 0;
    // Slot 4: the node's matrix.
    virtual void GetNodeMatrix(int node, S_MATRIX* out) = 0;
    // Slot 5: where the node's matrix is kept, or null.
    [[nodiscard]] virtual S_MATRIX* GetNodeMatrixPointer(int node) = 0;
    // Slot 6: gives back what the attachment holds; the base holds nothing.
    virtual void ReleaseResources();
};

// The library's constant up vector (0, 1, 0, 0).
[[nodiscard]] const S_VECTOR4* GetUpVector();

}  // namespace vhgl
