// Provisional daily steps, recorded.
#include "turn/provisional_daily_steps.h"

#include "app/call_log.h"

// The log keeps the order in which these steps were reached.
void RunDailyQuestCheck() { RecordCall("RunDailyQuestCheck"); }
void RunDailyInvitation() { RecordCall("RunDailyInvitation"); }
