// Provisional handlers of the scheduled-action kinds.
#include "turn/provisional_behavior_kinds.h"

#include "turn/bushou_behavior.h"

void CheckLessonPartners(SBushouBehaviorContext& /*context*/) {}
void CheckGaikouStay(SBushouBehaviorContext& /*context*/) {}

void FinishTansakuWork(SBushouBehaviorContext& context) { EndCurrentBushouBehavior(context); }
void FinishTouyouVisit(SBushouBehaviorContext& context) { EndCurrentBushouBehavior(context); }
void FinishLesson(SBushouBehaviorContext& context) { EndCurrentBushouBehavior(context); }
void FinishEnkai(SBushouBehaviorContext& context) { EndCurrentBushouBehavior(context); }
void FinishChousaVisit(SBushouBehaviorContext& context) { EndCurrentBushouBehavior(context); }
void FinishKanyuuVisit(SBushouBehaviorContext& context) { EndCurrentBushouBehavior(context); }
void FinishMeetingDay(SBushouBehaviorContext& context) { EndCurrentBushouBehavior(context); }
void FinishGaikouDemand(SBushouBehaviorContext& context) { EndCurrentBushouBehavior(context); }
void FinishGaikouStay(SBushouBehaviorContext& context) { EndCurrentBushouBehavior(context); }
void FinishGaikouVisit(SBushouBehaviorContext& context) { EndCurrentBushouBehavior(context); }
void FinishKaijuuWork(SBushouBehaviorContext& context) { EndCurrentBushouBehavior(context); }
void FinishKaijuuDebate(SBushouBehaviorContext& context) { EndCurrentBushouBehavior(context); }
