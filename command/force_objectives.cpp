// The daily objective checks and council sessions.
#include "command/force_objectives.h"

#include "app/call_log.h"

void RunObjectivePass() { RecordCall("RunObjectivePass"); }
void RunCouncilSessions() { RecordCall("RunCouncilSessions"); }
