// Provisional handlers of the scheduled-action kinds.
#include "turn/provisional_behavior_kinds.h"

#include "turn/bushou_behavior.h"

#include "data/game.h"
#include "rules/record_ids.h"

void CheckGaikouStay(SBushouBehaviorContext& /*context*/) {}

// The day after a visit: an officer still in the house he visited (location kind 2) stands in his
// city again.
void FinishMeetingDay(SBushouBehaviorContext& context) {
    if (context.record != nullptr)
        if (CBushou* officer = FindBushou(context.record->bushouId[0]); officer != nullptr && officer->GetLocationKind() == 2) {
            officer->SetLocationKind(0);
            officer->gunzeiOrButaiId = -1;
        }
    EndCurrentBushouBehavior(context);
}
void FinishGaikouDemand(SBushouBehaviorContext& context) { EndCurrentBushouBehavior(context); }
void FinishGaikouStay(SBushouBehaviorContext& context) { EndCurrentBushouBehavior(context); }
void FinishGaikouVisit(SBushouBehaviorContext& context) { EndCurrentBushouBehavior(context); }
