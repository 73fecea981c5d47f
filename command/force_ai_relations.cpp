// The computer forces' relations with other forces: reinforcement requests, demands, alliances
// and goodwill.
#include "command/force_ai.h"

void CForceAi::PlanYousei() {}
void CForceAi::PlanYoukyuu() {}
void CForceAi::PlanGaikou() {}
