// What the commands over cities, forces and armies share with their tests.
#pragma once

#include "march/target_ref.h"

// The target of an event's sortie: the army of the officer when he stands in a unit of an army,
// else the place (a city below 60, a town 60-359, another place of the map below 2500, none).
[[nodiscard]] STargetRef EventSortieTarget(int officer, int place);
