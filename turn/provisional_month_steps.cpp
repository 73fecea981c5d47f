// Provisional month steps: each does nothing yet.
#include "turn/provisional_month_steps.h"

void ProcessDiplomacyTerms() {}
void ProcessRulerRanks() {}
void ProcessQuarterAdmiration() {}
void ProcessCoalitions() {}
void ProcessCoalitionTerm() {}
