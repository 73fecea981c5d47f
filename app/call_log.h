// A log of calls by name, for tests that pin the order in which the game runs its steps: the
// stand-ins of subsystems that are not built yet record themselves here while the log is on.
#pragma once

#include <string>
#include <string_view>
#include <vector>

void StartCallLog();
void RecordCall(std::string_view name);
[[nodiscard]] std::vector<std::string> TakeCallLog();
void StopCallLog();

// The trace: while it is on, the call log, the message window's log and the sound log also write
// their lines here, one list in the order the game made them, with the lines that callers add
// through TraceLine (for example the command drivers' message slots and layer switches).
void StartTraceLog();
[[nodiscard]] bool IsTraceLogOn();
void TraceLine(std::string_view line);
[[nodiscard]] std::vector<std::string> TakeTraceLog();
void StopTraceLog();
