// Provisional: the month steps whose own rules are not built yet. Until they are, each does
// nothing; the month driver that runs them writes its name into the call log.
#pragma once

// The forces.
void ProcessDiplomacyTerms();
void ProcessRulerRanks();
void ProcessQuarterAdmiration();
void ProcessCoalitions();
void ProcessCoalitionTerm();
