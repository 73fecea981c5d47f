// Provisional: the force rules that an officer's death hands on to (the end of a force, the
// officers told of the player's deeds) before their own homes exist. Each does the least its
// callers rely on and records the call; the work that builds the real rule takes it out of here.
#pragma once

#include <string>
#include <vector>

// The force has no serving officer left (corps: the corps of the death). Recorded only.
void DestroyForceById(int forceId, int corpsId);
// What the end of a force does to a dead ruler whom nobody succeeds: he gives up the force (his
// post byte falls to the next head post he holds, corps leader or governor, which his own post
// change then gives up).
void ReleaseForceRuler(int forceId);
// The officers of the list who may react to a deed of the player's officer (deed type 0-2,
// reputation domain 0-2). Recorded only.
void NotifyBushouOfPlayerDeed(const std::vector<int>& officers, int type, int domain);

// The calls in order, as "DestroyForce 1 2",
// "PlayerDeed 1 1 20 21" (type, domain, officers).
[[nodiscard]] std::vector<std::string>& GetProvisionalOfficerLifeLog();
