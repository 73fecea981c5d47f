// Coalitions: several forces banded against one. Forming one, the honour a member earns for a
// battle won against the target, the victory when a member brings the target down, and the end
// of every coalition.
#pragma once

#include <vector>

class CForce;

// Nonzero once one of the force's armies has won against the target, or the force has brought
// the target down, during this coalition. Not saved: 0 after a load.
[[nodiscard]] bool HasCoalitionVictory(const CForce& force);
void SetCoalitionVictory(CForce& force, bool won);

// Sets up the coalition of the members under leader against target for duration months (-1:
// 25; a duration above 60 is not stored, yet the members' truces with one another run that
// long); with recall the armies of the members and the target go home. Nothing for an empty
// list, an invalid leader or target, or a leader that is the target.
void FormCoalition(const std::vector<CForce*>& members, int leaderId, int targetId, int duration, bool recall);

// The honour of a winning army (0-999) of a battle against the coalition's target.
void RewardCoalitionBattleVictory(int armyId);

// The victory of the member whose officer brought the target down; the coalition then ends.
// Nothing at all unless the officer's force, the leader and the target all have rulers.
void ConcludeCoalitionVictory(int officerId);

// Ends the coalition; with recall the armies of the members and the target go home first.
void DissolveCoalition(bool recall);
