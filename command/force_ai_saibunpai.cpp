// The redistribution of gold and food between the cities under the ruler and each corps leader.
#include "command/force_ai.h"

void CForceAi::PlanSaibunpai() {}
