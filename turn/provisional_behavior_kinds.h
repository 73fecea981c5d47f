// Provisional: the handlers of the scheduled-action kinds, until the kinds' own rules are built.
// A pass handler does nothing; a due handler only ends its action, as every due handler does on
// each of its paths (the meeting day also sees its officer out of the house he visited).
#pragma once

struct SBushouBehaviorContext;

// Daily pass
void CheckGaikouStay(SBushouBehaviorContext& context);
// Due
void FinishMeetingDay(SBushouBehaviorContext& context);
void FinishGaikouDemand(SBushouBehaviorContext& context);
void FinishGaikouStay(SBushouBehaviorContext& context);
void FinishGaikouVisit(SBushouBehaviorContext& context);
