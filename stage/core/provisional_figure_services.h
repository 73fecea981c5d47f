// Stand-in until the stage gives them itself.
// What the army figures read of the map stage beyond its terrain: whether the map camera is
// travelling to a focused place, and whether the map focus holds a target. Main thread only.
#pragma once

// A move of the map camera that the game (not the player) started is under way.
[[nodiscard]] bool IsMapFocusMoving();
// The map focus shows the close-up of a place.
[[nodiscard]] bool IsMapFocusHoldingTarget();
