// Provisional: the player-officer commands the march hands a travelling party to when it
// arrives: the visit of an army and the town arrival choice. Until the commands exist each
// call is recorded and accepted.
#pragma once

#include <vector>

class CGunzeiFunc;
class CPlaceFunc;

void VisitGunzeiOnTravel(int officerId, const CGunzeiFunc* army);
// The choice the player's party is given at a town (the town's commands).
void RunTownArrivalChoice(const CGunzeiFunc* party, const CPlaceFunc* town);

struct ProvisionalMarchCommandCalls {
    std::vector<int> visits;        // officer ids
    std::vector<int> townArrivals;  // place indexes
};
[[nodiscard]] ProvisionalMarchCommandCalls& GetProvisionalMarchCommandCalls();
