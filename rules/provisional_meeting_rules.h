// Provisional until the command rules build the meeting of two officers (no work filed for it yet). It
// records the call and does the least its callers rely on: in mode 1 with flag 0 (the meeting by which a
// pledged officer goes over) the second officer joins the first one's corps, serving in the first one's home
// city.
#pragma once

#include <string>
#include <vector>

void RunBushouMeeting(int officerA, int officerB, int mode, int flag);

// The calls in order, as "Meeting <a> <b> <mode> <flag>".
[[nodiscard]] std::vector<std::string>& GetProvisionalMeetingLog();
