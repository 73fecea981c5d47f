// Stand-in until the list views are built.
// The captive-treatment window (the list of what to do with a captured officer),
// until the list views are built. It runs at once and gives the choice a test scripted, release
// (true) at first, and records the captives it was shown for.
#pragma once

#include <vector>

// Runs the window for the captive; true when release is chosen, false for execution.
bool RunCaptiveTreatmentWindow(int captiveId);
void ScriptCaptiveTreatmentChoice(bool release);
[[nodiscard]] std::vector<int>& CaptiveTreatmentWindowRuns();
