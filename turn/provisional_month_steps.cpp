// Provisional month steps: each does nothing yet.
#include "turn/provisional_month_steps.h"

void ApplyScenarioDateRules() {}
void CheckSealDiscovery() {}
void EasePlayerForceStanding() {}
void ShowMonthEndHelp() {}
void EndGameAtYearLimit() {}
void ShowSeasonChange(int /*season*/) {}
