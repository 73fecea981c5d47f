// The event runner's share of play on the map (provisional; see event_runner.h).
#include "events/event_runner.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace {

// The set-up job prepares the runner on the "BackRead" thread.
std::atomic<bool> g_prepared{false};
std::atomic<bool> g_fails{false};
std::atomic<bool> g_busy{false};
int g_slots[kEventOfficerSlots] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
std::vector<SEventRun> g_runs;

}  // namespace

bool PrepareEventRunner() {
    if (g_fails.load()) return false;
    g_prepared = true;
    return true;
}

void ReleaseEventRunnerScenes() { g_prepared = false; }
bool IsEventRunnerPrepared() { return g_prepared.load(); }
void SetEventRunnerFails(bool fails) { g_fails = fails; }
bool IsEventRunnerBusy() { return g_busy.load(); }
void SetEventRunnerBusy(bool busy) { g_busy = busy; }

void SetEventOfficerSlot(int index, int officer) {
    if (index >= 0 && index < kEventOfficerSlots) g_slots[index] = officer;
}

int GetEventOfficerSlot(int index) { return index >= 0 && index < kEventOfficerSlots ? g_slots[index] : -1; }

void RunEventById(int id) {
    SEventRun run;
    run.id = id;
    std::copy(std::begin(g_slots), std::end(g_slots), std::begin(run.slots));
    g_runs.push_back(run);
}

std::vector<SEventRun> TakeEventRuns() { return std::exchange(g_runs, {}); }

void ResetEventRunner() {
    std::fill(std::begin(g_slots), std::end(g_slots), -1);
    g_runs.clear();
    g_prepared = false;
    g_fails = false;
    g_busy = false;
}
