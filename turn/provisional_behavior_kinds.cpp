// Provisional handlers of the scheduled-action kinds.
#include "turn/provisional_behavior_kinds.h"

#include "turn/bushou_behavior.h"

void FinishKaijuuWork(SBushouBehaviorContext& context) { EndCurrentBushouBehavior(context); }
void FinishKaijuuDebate(SBushouBehaviorContext& context) { EndCurrentBushouBehavior(context); }
