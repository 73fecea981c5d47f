// Provisional daily steps, recorded.
#include "turn/provisional_daily_steps.h"

#include <string>

#include "app/call_log.h"

void RunNinmujouHandlers() { RecordCall("RunNinmujouHandlers"); }
void RunRecordPassHandlers() { RecordCall("RunRecordPassHandlers"); }
void RunDueRecordHandlers() { RecordCall("RunDueRecordHandlers"); }
void RollPlayerCoworkerKizuna() { RecordCall("RollPlayerCoworkerKizuna"); }
void RunDailyQuestCheck() { RecordCall("RunDailyQuestCheck"); }
void ClearLetterHelpMarks() { RecordCall("ClearLetterHelpMarks"); }
void MarkCityLetterHelpRequest(int cityId) { RecordCall("MarkCityLetterHelpRequest " + std::to_string(cityId)); }
void RunCoworkerEvents() { RecordCall("RunCoworkerEvents"); }
void RunDailyInvitation() { RecordCall("RunDailyInvitation"); }
