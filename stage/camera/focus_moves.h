// What the army figures read of the map focus: whether the game (not the player) is moving the
// map camera to a place, and whether the map focus holds a target (the close-up of a place).
// Main thread only.
#pragma once

// A move of the map camera that the game started is under way.
[[nodiscard]] bool IsMapFocusMoving();
// The map focus shows the close-up of a place.
[[nodiscard]] bool IsMapFocusHoldingTarget();
