// The figures of a match's scene stand in the arena's own coordinates: local to the point
// kMatchSceneOrigin (match_camera.h) of the unit figures' world. The duel's figures live among
// the unit figures (their one-on-one mode is on while it runs); the debate's still stand in the
// map's figure table, so a slot is looked up in the table of the scene that runs.
#pragma once

#include <array>

#include "engine/system/math_types.h"

// The figure in the slot of the unit figures (nothing for -1 or an empty slot) at the local
// position, turned by the angle about the vertical axis.
void PlaceMatchFigure(int slot, const std::array<float, 4>& local, float angle);
// Where the match's figure in the slot stands (world coordinates) and its heading; false, both
// left alone, without such a figure.
[[nodiscard]] bool GetMatchFigurePlace(int slot, vhgl::S_VECTOR4* position, float* heading);
// The motion of the match's figure (nothing for -1 or an empty slot).
void PlayMatchFigureMotion(int slot, int motion);
