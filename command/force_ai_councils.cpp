// The computer forces' council orders: force, corps and city.
#include "command/force_ai.h"

void CForceAi::PlanHyoujouSeiryoku() {}
void CForceAi::PlanHyoujouGundan() {}
void CForceAi::PlanHyoujouToshi() {}
