// Provisional: the month steps whose own rules are not built yet. Until they are, each does
// nothing; the month driver that runs them writes its name into the call log.
#pragma once

// The officers' ranks and standing.
void SnapshotBushouRanks();
void ApplyMonthlyDiscontent();
void ResolveBushouPledges();
void AwardQuarterKouseki();
// The calendar and the scenario's dates.
void ApplyScenarioDateRules();
void CheckSealDiscovery();
void EasePlayerForceStanding();
void ShowMonthEndHelp();
void EndGameAtYearLimit();
// The change of season, 0-3.
void ShowSeasonChange(int season);
// Health, escapes, debut.
void ProcessMonthlyHealth();
void ProcessCaptiveEscapes();
void RaiseServingGauges();
void ProcessBushouDebut();
// The cities.
// The forces.
void ProcessDiplomacyTerms();
void ProcessRulerRanks();
void ProcessQuarterAdmiration();
void ProcessCoalitions();
void ProcessCoalitionTerm();
