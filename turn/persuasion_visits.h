// The due day of a visit to win an officer over: recruitment (kind 20) brings the target to the
// visitor's city to meet him, sounding out (kind 23) has him pledge himself to the visitor's
// force. The player's own visitor who fails the draw may force the matter by a duel or a debate.
// The invitation (kind 24) plays out its outcome between the two.
#pragma once

struct SBushouBehaviorContext;

void FinishTouyouVisit(SBushouBehaviorContext& context);
void FinishChousaVisit(SBushouBehaviorContext& context);
void FinishKanyuuVisit(SBushouBehaviorContext& context);
