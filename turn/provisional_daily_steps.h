// Provisional: the turn-processing steps of the day that the daily processing runs in its fixed
// order. Until their own rules exist each does nothing and records itself in the call log (the
// city step with its city, as "MarkCityLetterHelpRequest 7").
#pragma once

void RunNinmujouHandlers();
void RunRecordPassHandlers();
void RunDueRecordHandlers();
void RollPlayerCoworkerKizuna();
void RunDailyQuestCheck();
void ClearLetterHelpMarks();
void MarkCityLetterHelpRequest(int cityId);
void RunCoworkerEvents();
void RunDailyInvitation();
