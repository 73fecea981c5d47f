// The computer forces' military handlers: army dispatch and recall, relief and campaigns (the road
// guards and sallies are in force_ai_guards.cpp).
#include "command/force_ai.h"

void CForceAi::PlanArmyAttack() {}
void CForceAi::PlanCampaign() {}
