// Stand-in until the game-side rendering's terrain picking is built.
// The terrain point under the mouse: the main map view's ray through the mouse position walked
// over the stage's terrain grid. Main thread only.
#pragma once

#include "engine/system/math_types.h"

// True, with the point in out, when the ray under the mouse meets the terrain; false (out left as
// it was) without a mouse or when the ray meets none. useGround asks for the heights of the walls
// and gates on their cells: until they are built the grid's heights serve either way.
[[nodiscard]] bool PickTerrainPoint(vhgl::S_VECTOR4* out, bool useGround);
