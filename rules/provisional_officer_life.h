// Provisional until the game rules build the officers' reaction to the player's deeds (no work filed for it
// yet). It records the call.
#pragma once

#include <string>
#include <vector>

// The officers of the list who may react to a deed of the player's officer (deed type 0-2,
// reputation domain 0-2). Recorded only.
void NotifyBushouOfPlayerDeed(const std::vector<int>& officers, int type, int domain);

// The calls in order, as "PlayerDeed 1 1 20 21" (type, domain, officers).
[[nodiscard]] std::vector<std::string>& GetProvisionalOfficerLifeLog();
