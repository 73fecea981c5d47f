// The rotation maths of the unit figures: a figure's angles (radians about x, y and z) turn into
// a matrix as the quaternion product qz . qy . qx, and a node's matrix turns back into angles
// when a crew or a rider takes the pose of its parent's node.
#pragma once

#include "engine/system/math_types.h"

// The rotation of the angles (x, y, z of `angles`) with the position (x, y, z) as translation.
[[nodiscard]] vhgl::S_MATRIX AnglesToMatrix(const vhgl::S_VECTOR4& angles, const vhgl::S_VECTOR4& position);
// The angles about x, y and z (w 0) of a rotation matrix, the inverse of AnglesToMatrix; a near
// vertical axis (gimbal lock) gives plus or minus pi/2 about y and no turn about z.
[[nodiscard]] vhgl::S_VECTOR4 MatrixToAngles(const vhgl::S_MATRIX& m);
