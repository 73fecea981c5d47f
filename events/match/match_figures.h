// The figures of a match's scene stand in the arena's own coordinates: local to the point
// kMatchSceneOrigin (match_camera.h) of the unit figures' world.
#pragma once

#include <array>

// The figure in the slot of the unit figures (nothing for -1 or an empty slot) at the local
// position, turned by the angle about the vertical axis.
void PlaceMatchFigure(int slot, const std::array<float, 4>& local, float angle);
