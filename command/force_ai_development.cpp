// The computer forces' development orders.
#include "command/force_ai.h"

void CForceAi::PlanDevelopment() {}
void CForceAi::PlanCityDevelopment() {}
void CForceAi::PlanMilitaryDevelopment() {}
void CForceAi::PlanDevelopmentAll() {}
