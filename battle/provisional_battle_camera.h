// Stand-in until the battle core is built: what the battle camera asks of the battle — the lowest
// height it may take over a point of the field, and whether the battle root refuses the view from
// straight above. The floor is the ground the battle's figures stand on there (the terrain, or
// the top of a wall, gate or ramp over it) plus 100; the battle core will also raise it near the
// high cells of the field. Main thread only.
#pragma once

#include "engine/system/math_types.h"

// How far the camera floor lies above the ground.
inline constexpr float kBattleCameraFloorLift = 100.0f;

// The lowest height of the battle camera over the position's x and z.
[[nodiscard]] float GetBattleCameraFloor(const vhgl::S_VECTOR4& position);
// The battle root forbids the top view; false while there is no battle root.
[[nodiscard]] bool IsBattleTopViewForbidden();
