// Attachment frames: the records inside a particle block that follow something in the scene (a
// node of a model, the line between two nodes, or a matrix the owner sets). Each step a frame
// builds its world matrix from one or two hosts, keeps the affine inverse and a velocity matrix
// that tells how a point fixed to the frame moved during the step.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/system/math_types.h"

namespace vhgl {

class IModelAttachment;
class CEffectContainer;

struct S_ATTACH_FRAME {
    std::uint32_t size;
    // 0 two-node frame, 1 matrix copy; in a frame only ever set through SetAttachMatrix, the state
    // that tells whether the particles born in it live on (0 and 1 do).
    std::int16_t builder;
    std::uint16_t modeWord;  // builder 0: bits 0-3 scale source, 4-7 orientation, 8-11 position
    std::uint32_t refCount;
    float distance;
    S_MATRIX world;
    S_MATRIX inverse;
    S_MATRIX velocity;
    IModelAttachment* hostA;  // builder 1: the address of a matrix
    IModelAttachment* hostB;
    std::int32_t hostSlotA;  // negative: none
    std::int32_t nodeA;
    std::int32_t hostSlotB;
    std::int32_t nodeB;
};
static_assert(offsetof(S_ATTACH_FRAME, distance) == 12);
static_assert(offsetof(S_ATTACH_FRAME, world) == 16);
static_assert(offsetof(S_ATTACH_FRAME, inverse) == 80);
static_assert(offsetof(S_ATTACH_FRAME, velocity) == 144);
static_assert(offsetof(S_ATTACH_FRAME, hostA) == 208);
static_assert(offsetof(S_ATTACH_FRAME, hostSlotA) == 224);
static_assert(sizeof(S_ATTACH_FRAME) == 240);

// The hosts of the container's slots; when either differs from the one kept, both are kept and the
// frame updated with a step of 0. Whether anything changed.
bool RefreshAttachHosts(S_ATTACH_FRAME* frame, const CEffectContainer* container);
// The new matrix from the frame's builder, its inverse, the velocity over dt (zero unless dt > 0).
void UpdateAttachFrame(S_ATTACH_FRAME* frame, float dt);
// For frames that follow a matrix of the owner: the first call keeps the matrix's address.
void SetAttachMatrix(S_ATTACH_FRAME* frame, const S_MATRIX* matrix, float dt);
// An owner's step: refresh the hosts, and when nothing changed update with dt.
void StepAttachFrame(S_ATTACH_FRAME* frame, const CEffectContainer* container, float dt);

// The axis-angle rotation for row vectors from an axis (made unit length when it is not), sine
// and cosine.
[[nodiscard]] S_MATRIX MatrixRotationAxisSinCos(const S_VECTOR3& axis, float sine, float cosine);

}  // namespace vhgl
