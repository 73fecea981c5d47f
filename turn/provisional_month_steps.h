// Provisional: the month steps whose own rules are not built yet. Until they are, each does
// nothing; the month driver that runs them writes its name into the call log.
#pragma once

// The calendar and the scenario's dates.
void ApplyScenarioDateRules();
void CheckSealDiscovery();
void EasePlayerForceStanding();
void ShowMonthEndHelp();
void EndGameAtYearLimit();
// The change of season, 0-3.
void ShowSeasonChange(int season);
