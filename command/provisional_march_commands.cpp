/*
 * Keeps both kinds of call in one shared static record; the army and party are ignored, and a null
 * town is stored as -1, so townArrivals still gets one entry per call.
 */
#include "command/provisional_march_commands.h"

#include "march/target_func.h"

void VisitGunzeiOnTravel(int officerId, const CGunzeiFunc* /*army*/) { GetProvisionalMarchCommandCalls().visits.push_back(officerId); }

void RunTownArrivalChoice(const CGunzeiFunc* /*party*/, const CPlaceFunc* town) {
    GetProvisionalMarchCommandCalls().townArrivals.push_back(town != nullptr ? town->GetIndex() : -1);
}

ProvisionalMarchCommandCalls& GetProvisionalMarchCommandCalls() {
    static ProvisionalMarchCommandCalls calls;
    return calls;
}
