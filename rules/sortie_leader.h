// Who leads the units of a sortie: an officer's aptitude for a troop kind, his worth as a unit
// leader, and the choice of the next unit's leader.
#pragma once

#include <vector>

class CBushou;

// His aptitude (0-3) for kind 0-2 (spear, cavalry, bow), one better while the kind's key-retainer
// skill is active in his home city; 0 for null or another kind.
[[nodiscard]] int GetBushouTroopAptitude(const CBushou* officer, int kind);
// His score as the leader of one of unitCount units from the city: abilities, best aptitude,
// skills and the soldiers he can lead of the city's share; the player's officer ranks higher.
// 0 for null, a city id above 59 or no units.
[[nodiscard]] int GetBushouSortieLeaderScore(const CBushou* officer, int cityId, int unitCount);
// The player's officer in a post he leads from; else the best score, the lower id on a tie.
// Null for an empty list.
[[nodiscard]] CBushou* SelectSortieLeader(std::vector<CBushou*> candidates, int unitCount);
