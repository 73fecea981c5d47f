// Provisional: the due handlers of the town kinds, until their own rules are built. Each only
// ends its action, as every due handler does on each of its paths.
#pragma once

struct SBushouBehaviorContext;

void FinishKaijuuWork(SBushouBehaviorContext& context);
void FinishKaijuuDebate(SBushouBehaviorContext& context);
