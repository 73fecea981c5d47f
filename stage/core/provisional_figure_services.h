// Stand-in until the stage gives them itself.
// What the army figures read of the map stage beyond its terrain: the direction of the season's
// wind, whether the map camera is travelling to a focused place, and whether the map focus holds
// a target. Main thread only.
#pragma once

// The yaw (radians) the wind blows towards: pi / 4 in seasons 0 and 1, 5 pi / 4 in seasons 2 and
// 3 (the stage's current season; one not yet set counts as season 0).
[[nodiscard]] float GetSeasonWindYaw();
// A timed move of the map camera is under way.
[[nodiscard]] bool IsMapFocusMoving();
// The map focus shows the close-up of a place.
[[nodiscard]] bool IsMapFocusHoldingTarget();
