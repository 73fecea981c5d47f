// The parameter of an army's current state, which the army cards of the map screen's army list
// divide the road length to its target by.
#pragma once

// The parameter of the state on top of the army's state stack; 0 for an id out of range.
[[nodiscard]] int GetGunzeiStateParam(int armyId);
