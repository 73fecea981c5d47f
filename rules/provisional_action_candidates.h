// Stand-in until the player officer's approach commands are built.
// The officers the player's officer may approach about a target officer: none yet.
#pragma once

#include <vector>

class CBushou;

// Empties the list and returns how many candidates it holds (none yet).
int ListBushouActionCandidates(std::vector<CBushou*>& out, int officerId, int targetId);
