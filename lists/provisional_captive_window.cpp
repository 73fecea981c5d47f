// The provisional captive-treatment window (see provisional_captive_window.h).
#include "lists/provisional_captive_window.h"

namespace {
bool g_release = true;
std::vector<int> g_runs;
}  // namespace

bool RunCaptiveTreatmentWindow(int captiveId) {
    // Ids are recorded unchecked, with repeats kept.
    g_runs.push_back(captiveId);
    return g_release;
}

// Holds for every later run until set again; recorded runs stay.
void ScriptCaptiveTreatmentChoice(bool release) { g_release = release; }

std::vector<int>& CaptiveTreatmentWindowRuns() { return g_runs; }
