// What the army cards of the map screen's army list read of an army: the first
// unit's food days, the parameter of its current state and the road length to
// that state's target.
#pragma once

// For the first of the army's ten unit slots that holds a unit, that unit's
// days of food (capped at 180); 0 for an army without units or an id of 1000 or
// more.
[[nodiscard]] int GetGunzeiFirstUnitValueById(int armyId);
// The parameter of the state on top of the army's state stack; 0 for an id of
// 1000 or more.
[[nodiscard]] int GetGunzeiStateParam(int armyId);
// The road route length from the army to the target of its current state; 0
// when it has no target, the target army is not on the map, or no route exists.
//
// Provisional: the route goes through the map's route days (stage/map_routes.*)
// until the map targets and the road graph give the path finder's own length.
[[nodiscard]] int GetGunzeiRouteLengthById(int armyId);
