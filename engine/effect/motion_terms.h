// Particle motion: the motion controllers an element may carry (Newtonian integration under
// acceleration terms, motion along a sampled field, positions from expressions, placement in a
// parent frame, velocity from displacement), the acceleration terms the Newtonian controller sums
// and the torque terms of the rigid-body motion operators. Each is a bound record: kind at byte 4,
// the row of its two operations at byte 8. The controllers' twelve rows (row 11 the alternative)
// and the seventeen acceleration rows are one table.
#pragma once

#include <cstdint>

#include "engine/system/math_types.h"

namespace vhgl {

struct S_EFFECT_ELEMENT;

inline constexpr int kControllerKindCount = 12;
inline constexpr int kAlternativeControllerRow = 11;
inline constexpr int kAccelerationKindCount = 17;
inline constexpr int kTorqueKindCount = 12;

// One row of the motion table. Controllers ignore the accumulator.
struct S_MOTION_ROW {
    void (*bind)(std::uint8_t* record);
    void (*apply)(std::uint8_t* record, S_EFFECT_ELEMENT* element, std::uint8_t* particle, S_VECTOR4* acc, float dt);
};

extern const S_MOTION_ROW g_MotionRows[kControllerKindCount + kAccelerationKindCount];
extern const S_MOTION_ROW g_TorqueRows[kTorqueKindCount];

// A controller's bind through its kind's row, then that row stored.
void ResetFrameOperator(std::uint8_t* controller);
// The same for an acceleration term (the rows after the controllers').
void ResetAccelerationTerm(std::uint8_t* term);
// The row again: the alternative row when the flag is set, else the kind's; nothing runs.
void SelectFrameOperatorRow(std::uint8_t* controller, bool alternative);
void ResetTorqueTerm(std::uint8_t* term);

// Through the stored rows.
void ApplyController(std::uint8_t* controller, S_EFFECT_ELEMENT* element, std::uint8_t* particle, float dt);
void ApplyTerm(std::uint8_t* term, S_EFFECT_ELEMENT* element, std::uint8_t* particle, S_VECTOR4& acc, float dt);
void ApplyTorque(std::uint8_t* term, S_EFFECT_ELEMENT* element, std::uint8_t* particle, S_VECTOR4& acc, float dt);

// What the alternative row runs after the kind's own apply when the element's mode word is not 0:
// a game-side step the owner installs (none is installed).
using MotionModeStep = void (*)(S_EFFECT_ELEMENT* element, std::uint8_t* particle, float dt);
void SetMotionModeStep(MotionModeStep step);

}  // namespace vhgl
