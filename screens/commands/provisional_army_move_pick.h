// Stand-in until the army move target selection is built.
// The pick of an army's (or a group's) move target on the map. A run records itself in the call
// log ("SelectGunzeiIdou <army> <group size>") and ends at once with the target a test or a
// scripted player has set, or without one (as if the player had cancelled). Main thread only.
#pragma once

#include <vector>

#include "march/target_ref.h"

// True with the target in out when one was taken.
[[nodiscard]] bool RunGunzeiMoveTargetPick(int armyId, const std::vector<int>* group, STargetRef* out);
// For tests and scripted players: the next run takes this target.
void ScriptGunzeiMoveTarget(const STargetRef& target);
void ResetGunzeiMoveTargetPick();
