// The due days of the meeting day and of an envoy's diplomatic work: the demand he carries to
// the target force (kind 31), his stay in a city of that force (kind 32, which ends as soon as
// the city falls to another force) and his visit to one of its officers (kind 33).
#pragma once

struct SBushouBehaviorContext;

// Daily pass of kind 32.
void CheckGaikouStay(SBushouBehaviorContext& context);
// Due handlers of kinds 29, 31, 32 and 33.
void FinishMeetingDay(SBushouBehaviorContext& context);
void FinishGaikouDemand(SBushouBehaviorContext& context);
void FinishGaikouStay(SBushouBehaviorContext& context);
void FinishGaikouVisit(SBushouBehaviorContext& context);
