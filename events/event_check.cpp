// Until the story events exist, no event runs; each check is recorded.
#include "events/event_check.h"

#include <string>

#include "app/call_log.h"

bool CheckEvents(int timing, int argument) {
    RecordCall("CheckEvents " + std::to_string(timing) + " " + std::to_string(argument));
    return false;
}

bool RunEventChecks(int timing) {
    RecordCall("RunEventChecks " + std::to_string(timing));
    return false;
}
