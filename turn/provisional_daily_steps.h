// Provisional: the turn-processing steps of the day that the daily processing runs in its fixed
// order. Until their own rules exist each does nothing and records itself in the call log.
#pragma once

void RunDailyQuestCheck();
void RunDailyInvitation();
