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
