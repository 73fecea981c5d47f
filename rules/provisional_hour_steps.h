// The rules that the hour handlers run and that are not built yet: each does the least its
// callers need (nothing) and records itself in the call log.
#pragma once

// The hourly steps of the game rules.
void StepArmiesHour1();
void StepButaiHourly();
void ReportRealmNews();
void CheckPlayRecordUnlocks();
