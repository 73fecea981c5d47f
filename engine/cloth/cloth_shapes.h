// The collision shapes every cloth kind collides its particles with (spheres, flat-capped
// cylinders, half-spaces and inner spheres fixed to bones), the motion of a shape over the
// sub-steps of a frame, the swept contact routines and the push-out routines.
//
// A shape's local space is the one in which it has unit size: the sphere is the unit ball, the
// cylinder runs along local x from -1 to 1 with radius 1, the half-space is z below 0 and the
// inner sphere is the unit ball seen from inside.
#pragma once

#include <cstdint>

#include "engine/system/math_types.h"

namespace vhgl {

// Shape kinds; any other kind takes part in no contact.
inline constexpr std::uint32_t kShapeSphere = 0;
inline constexpr std::uint32_t kShapeCylinder = 1;
inline constexpr std::uint32_t kShapeHalfSpace = 3;
inline constexpr std::uint32_t kShapeInnerSphere = 4;

struct S_CLOTH_SHAPE_POSE {
    S_MATRIX world;    // local to world
    S_MATRIX inverse;  // world to local
};

// One shape prepared for the sub-steps of a frame (480 bytes).
struct S_CLOTH_COLLISION_SHAPE {
    std::int32_t countdown;  // sub-steps left until the pose snaps to the target pose
    std::int32_t currentSlot;
    std::uint32_t kind;
    float enable;  // the sub-step rate when enabled, -1 when disabled
    S_CLOTH_SHAPE_POSE pose[2];
    S_MATRIX normalMatrix;  // local normals to world normals
    S_MATRIX target;        // the pose at the end of the frame
    S_MATRIX stepRotation;  // applied every sub-step (3 x 3 part)
    S_VECTOR4 stepTranslation;
};
static_assert(sizeof(S_CLOTH_COLLISION_SHAPE) == 480);

// One particle's contact in a pass (48 bytes). A point with w 0 means no contact.
struct S_CLOTH_CONTACT {
    S_VECTOR4 point;
    S_VECTOR3 normal;
    float entryFraction;  // 0: inside at the start; 1: taken at the end position
    S_VECTOR4 displacement;
};
static_assert(sizeof(S_CLOTH_CONTACT) == 48);

// Advances the shape by one sub-step; the countdown's last step lands exactly on the target.
void StepCollisionShape(S_CLOTH_COLLISION_SHAPE& shape);

// Swept routines: the particle's motion over one sub-step (start with the previous pose, end with
// the current one) against the shape; a contact overwrites the record.
void SweepSphere(S_CLOTH_CONTACT& contact, const S_VECTOR4& start, const S_VECTOR4& end, float slide,
                 const S_CLOTH_COLLISION_SHAPE& shape);
void SweepCylinder(S_CLOTH_CONTACT& contact, const S_VECTOR4& start, const S_VECTOR4& end, float slide,
                   const S_CLOTH_COLLISION_SHAPE& shape);
void SweepHalfSpace(S_CLOTH_CONTACT& contact, const S_VECTOR4& start, const S_VECTOR4& end, float slide,
                    const S_CLOTH_COLLISION_SHAPE& shape);
void SweepInnerSphere(S_CLOTH_CONTACT& contact, const S_VECTOR4& start, const S_VECTOR4& end, float slide,
                      const S_CLOTH_COLLISION_SHAPE& shape);

// Push-out routines: a point violating the shape (current pose) moves along the direction onto
// its surface; otherwise it stays.
void PushOutSphere(S_VECTOR4& point, const S_VECTOR4& direction, const S_CLOTH_COLLISION_SHAPE& shape);
void PushOutCylinder(S_VECTOR4& point, const S_VECTOR4& direction, const S_CLOTH_COLLISION_SHAPE& shape);
void PushOutHalfSpace(S_VECTOR4& point, const S_VECTOR4& direction, const S_CLOTH_COLLISION_SHAPE& shape);
void PushOutInnerSphere(S_VECTOR4& point, const S_VECTOR4& direction, const S_CLOTH_COLLISION_SHAPE& shape);

using SweepRoutine = void (*)(S_CLOTH_CONTACT&, const S_VECTOR4&, const S_VECTOR4&, float, const S_CLOTH_COLLISION_SHAPE&);
using PushOutRoutine = void (*)(S_VECTOR4&, const S_VECTOR4&, const S_CLOTH_COLLISION_SHAPE&);
// The routines of a shape kind; null for a kind that takes part in no contact.
[[nodiscard]] SweepRoutine SweepRoutineOf(std::uint32_t kind);
[[nodiscard]] PushOutRoutine PushOutRoutineOf(std::uint32_t kind);

// out's 3 x 3 = first's 3 x 3 x second's; out's translation = first's through second's 3 x 3,
// keeping first's w; fourth column (0, 0, 0, first's w).
void MultiplyRotationPart(S_MATRIX& out, const S_MATRIX& first, const S_MATRIX& second);
// Rows 0-2 of the inverse, row 3 (0, 0, 0, 1), then the 3 x 3 part transposed.
void MakeNormalMatrix(S_MATRIX& out, const S_MATRIX& inverse);

}  // namespace vhgl
