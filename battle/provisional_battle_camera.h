// Stand-in until the battle core is built: what the battle camera asks of the battle root, whether
// it refuses the view from straight above. (The camera's floor over the field is the field grid's,
// battle/war_field_grid.h.) Main thread only.
#pragma once

// The battle root forbids the top view; false while there is no battle root.
[[nodiscard]] bool IsBattleTopViewForbidden();
// The free camera is on: never, until the battle screen's camera modes are built; tests set it.
[[nodiscard]] bool IsBattleFreeCameraOn();
void SetBattleFreeCameraOn(bool on);
// What the battle camera asks of the figures' detail: 1 leaves the switches as they are, 2 and 3
// ask for the reduced detail, anything else for the full detail. It answers 0 (full) until the
// camera modes are built; tests set it.
[[nodiscard]] int GetBattleCameraDetailCondition();
void SetBattleCameraDetailCondition(int condition);
