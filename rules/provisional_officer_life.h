// Provisional: the force rules that an officer's death hands on to (the end of a force, the
// succession of its ruler and of the player's officer, the end of the coalition) before their own
// homes exist. Each does the least its callers rely on and records the call; the work that
// builds the real rule takes it out of here.
#pragma once

#include <string>
#include <vector>

// The force has no serving officer left (corps: the corps of the death). Recorded only.
void DestroyForceById(int forceId, int corpsId);
// The force's next ruler after the dead one (successor -1: the rule chooses). Until the succession
// rule lands the dead ruler only gives up the force (his post change then gives up the corps he
// leads and the city he governs), and the force stays without a ruler.
void SucceedForceRuler(int forceId, int deadRulerId, int successorId, bool notice);
// The coalition's target force falls to the killer's force. Recorded only.
void ConcludeCoalitionVictory(int killerId);
// The coalition ends: both of its force ids become none.
void DissolveCoalition(bool notice);

// The calls in order, as "DestroyForce 1 2", "SucceedForceRuler 0 10 -1 1",
// "CoalitionVictory 12", "DissolveCoalition 0".
[[nodiscard]] std::vector<std::string>& GetProvisionalOfficerLifeLog();
