// Provisional month steps: each does nothing yet.
#include "turn/provisional_month_steps.h"

void SnapshotBushouRanks() {}
void ApplyMonthlyDiscontent() {}
void ResolveBushouPledges() {}
void AwardQuarterKouseki() {}
void ApplyScenarioDateRules() {}
void CheckSealDiscovery() {}
void EasePlayerForceStanding() {}
void ShowMonthEndHelp() {}
void EndGameAtYearLimit() {}
void ShowSeasonChange(int /*season*/) {}
void ProcessMonthlyHealth() {}
void ProcessCaptiveEscapes() {}
void RaiseServingGauges() {}
void ProcessBushouDebut() {}
void ProcessDiplomacyTerms() {}
void ProcessRulerRanks() {}
void ProcessQuarterAdmiration() {}
void ProcessCoalitions() {}
void ProcessCoalitionTerm() {}
