// What a force may demand of each of a list of forces.
#pragma once

#include <vector>

class CForce;

// For each force of the list in order, what the officer's force may demand of it: for kind 0 the
// gold amount, for kind 1 the food amount, for kind 2 the officer it would ask back (-1 none).
// Emptied first; nothing for an officer without a force or another kind.
void ListYoukyuuValues(std::vector<int>& values, const std::vector<CForce*>& forces, int officerId, int demandKind);
