// Until the computer forces' decisions exist, every step is recorded and decides nothing.
#include "command/force_ai.h"

#include "app/call_log.h"

void CForceAi::BuildForceOrder() { RecordCall("BuildForceOrder"); }
void CForceAi::StepForces(int) { RecordCall("StepForces"); }
void CForceAi::RunForceEndOfDayPass() { RecordCall("RunForceEndOfDayPass"); }
void CForceAi::RunCouncilPass() { RecordCall("RunCouncilPass"); }

CForceAi& GetForceAi() {
    static CForceAi ai;
    return ai;
}
