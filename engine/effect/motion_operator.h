// Particle motion operators: after its motion controller has moved a particle, an operator spins
// the particle's rotation by an angular velocity, integrates that velocity as a rigid body under
// torque terms, turns an axis toward the velocity or a sampled direction, sets the rotation from
// an expression, or builds the particle's attachment matrix from its rotation and further frames.
// 19 kinds, a row of two operations (bind, apply) each; the wrapper kinds hold a nested operator.
#pragma once

#include <cstdint>

#include "engine/system/math_types.h"

namespace vhgl {

struct S_EFFECT_ELEMENT;

inline constexpr int kMotionOperatorKindCount = 19;

struct S_MOTION_OPERATOR_OPS {
    void (*bind)(std::uint8_t* op);
    void (*apply)(std::uint8_t* op, S_EFFECT_ELEMENT* element, std::uint8_t* particle, float dt);
};

extern const S_MOTION_OPERATOR_OPS g_MotionOperatorOps[kMotionOperatorKindCount];

// The kind's bind, then its row stored at byte 8.
void BindMotionOperator(std::uint8_t* op);
void ApplyMotionOperator(std::uint8_t* op, S_EFFECT_ELEMENT* element, std::uint8_t* particle, float dt);

// Turns rows 0-2 of r (first three components) by the rotation vector w x dt, through an angle of
// atan |w dt|; a zero vector changes nothing.
void RotateByAngularVelocity(S_MATRIX& r, const S_VECTOR4& w, float dt);

}  // namespace vhgl
