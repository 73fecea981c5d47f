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

// The 30-degree sector (0-11) of a horizontal direction: scaled to length 32768, t = dz x 1000 /
// dx in whole numbers, the first of the bounds -3732, -1000, -268, 268, 1000, 3732 not below t
// (past them: 0), plus 6 when dx is negative. So -z is 0, +x 3, +z 6 and -x 9. No direction at
// all counts as +x.
[[nodiscard]] int DirectionSector(double dx, double dz);
