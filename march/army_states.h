// What the army state handlers share with the rest of the march: the helpers the handlers use
// and that the hourly update and the commands call as well.
#pragma once

#include <cstdint>

#include "march/target_ref.h"
#include "march/target_ref_list.h"

class CGunzeiFunc;
class CGunzeiStateStack;
class CNodePath;
class CPlaceFunc;

// The record's target-class byte from its leader's view of its aim (armies 0-999 with a leader
// that are not travelling parties).
void UpdateGunzeiTargetClass(std::uint32_t armyIndex);
// The army may take the town: both active, a town place, and the town among those the army's
// force may take.
[[nodiscard]] bool CanGunzeiTakeTown(const CGunzeiFunc* army, const CPlaceFunc* place);
// Plans the route to the destination: push state 7 when the record's path then has a node at
// its cursor, otherwise pop.
void PlanGunzeiMarch(CGunzeiStateStack& stack, CGunzeiFunc& army, const STargetRef& destination);
// The route search with the army's options and their fall-backs, from the army through the
// targets in order, into the path; false when none is found.

[[nodiscard]] bool SearchGunzeiRoute(CGunzeiFunc& army, const TargetRefList& targets, CNodePath* path);
