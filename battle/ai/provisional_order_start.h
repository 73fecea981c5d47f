// Stand-in until the battle AI is built.
// What the order queue asks of the battle AI: starting the order at the front of a unit's queue
// and letting go of the unit's route lists. Until the AI lands no order can be started and a
// unit holds no route lists.
#pragma once

class CWarUnit;

// Starts the unit's current order; false when it cannot (always, for now).
[[nodiscard]] bool StartCurrentOrder(CWarUnit* unit);
// Returns the unit's route lists to their pool (it holds none, for now).
void ReleaseWarUnitPaths(CWarUnit* unit);
