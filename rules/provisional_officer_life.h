// Provisional: the officers told of the player's deeds, before their own rule exists. It records
// the call; the work that builds the real rule takes it out of here.
#pragma once

#include <string>
#include <vector>

// The officers of the list who may react to a deed of the player's officer (deed type 0-2,
// reputation domain 0-2). Recorded only.
void NotifyBushouOfPlayerDeed(const std::vector<int>& officers, int type, int domain);

// The calls in order, as "PlayerDeed 1 1 20 21" (type, domain, officers).
[[nodiscard]] std::vector<std::string>& GetProvisionalOfficerLifeLog();
