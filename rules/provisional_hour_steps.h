// The rules that the hour handlers run and that are not built yet: each does the least its
// callers need (nothing) and records itself in the call log.
#pragma once

// The units' daily food step, which the hour-4 handler runs beside these.
#include "rules/butai_defeat.h"
// The hourly achievement check.
#include "rules/achievement.h"

// The hourly steps of the game rules.
void StepArmiesHour1();
