// Game rules that play on the strategic map asks for and that the rules do not hold yet: the
// force that has unified the land, the name of a battle stage, the per-frame city step, the
// player's officer in a unit, and the choice of a side's new leader. Each does the least its
// callers rely on and moves to the rules when they have it.
#pragma once

#include <vector>

class CBushou;

// The force (below 60) that holds every city with an owner; -1 when two forces hold cities or
// no city has an owner.
[[nodiscard]] int GetUnifyingForce();
// The name of the place of a battle stage (below 90) of the place kind (1 city, 0 field, 2 gate);
// null while there are no stage names.
[[nodiscard]] const char* GetBattleStageName(int stage, int placeKind);
// The per-frame city step (nothing moves between the hours yet).
void StepCitiesPerFrame();
// The player's officer is one of the unit's three officers; false for a bad unit.
[[nodiscard]] bool IsPlayerBushouInButaiById(int butai);
// The leading officer of the list: rulers first, then the lower id; -1 for an empty list.
[[nodiscard]] int PickTopBushou(const std::vector<CBushou*>& list);
