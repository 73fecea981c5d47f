// Stand-in until the battle core is built: what the battle camera asks of the battle root, whether
// it refuses the view from straight above. (The camera's floor over the field is the field grid's,
// battle/war_field_grid.h.) Main thread only.
#pragma once

// The battle root forbids the top view; false while there is no battle root.
[[nodiscard]] bool IsBattleTopViewForbidden();
// The free camera is on: never, until the battle screen's camera modes are built; tests set it.
[[nodiscard]] bool IsBattleFreeCameraOn();
void SetBattleFreeCameraOn(bool on);
