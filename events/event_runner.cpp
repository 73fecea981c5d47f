// The event runner's share of play on the map (provisional; see event_runner.h).
#include "events/event_runner.h"

#include <atomic>

namespace {

// The set-up job prepares the runner on the "BackRead" thread.
std::atomic<bool> g_prepared{false};
std::atomic<bool> g_fails{false};
std::atomic<bool> g_busy{false};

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

void ResetEventRunner() {
    g_prepared = false;
    g_fails = false;
    g_busy = false;
}
