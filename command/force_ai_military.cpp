// The computer forces' military handlers: army dispatch and recall, relief, road guards, sallies and campaigns.
#include "command/force_ai.h"

void CForceAi::PlanArmyAttack() {}
void CForceAi::PlanArmyRecall() {}
void CForceAi::PlanSortie() {}
void CForceAi::PlanSortieB() {}
void CForceAi::PlanGuardReturn() {}
void CForceAi::PlanSortieC() {}
void CForceAi::PlanCampaign() {}
