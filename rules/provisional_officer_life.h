// Provisional: the force rules that an officer's death hands on to (the end of a force, the
// succession of its ruler, the officers told of the player's deeds) before their own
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
// The officers of the list who may react to a deed of the player's officer (deed type 0-2,
// reputation domain 0-2). Recorded only.
void NotifyBushouOfPlayerDeed(const std::vector<int>& officers, int type, int domain);

// The calls in order, as "DestroyForce 1 2", "SucceedForceRuler 0 10 -1 1",
// "PlayerDeed 1 1 20 21" (type, domain, officers).
[[nodiscard]] std::vector<std::string>& GetProvisionalOfficerLifeLog();
