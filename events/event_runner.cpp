// The event runner's share of play on the map (see event_runner.h).
#include "events/event_runner.h"

#include <atomic>

#include "battle/war_mode.h"
#include "events/story/event_manager.h"

namespace {

// The set-up job prepares the runner on the "BackRead" thread.
std::atomic<bool> g_prepared{false};
std::atomic<bool> g_fails{false};
std::atomic<bool> g_busy{false};

}  // namespace

// The scenario's command pack: entry 889 + s for the scenarios up to 49.
constexpr int kScenarioCommandEntry = 889;
constexpr int kLastPackedScenario = 49;

bool PrepareEventRunner() {
    if (g_fails.load()) return false;
    const int s = GetScenarioNumber();
    if (s >= 0 && s <= kLastPackedScenario) LoadScenarioCommandScripts(kScenarioCommandEntry + s, -1);
    g_prepared = true;
    return true;
}

void ReleaseEventRunnerScenes() {
    UnloadScenarioCommandScripts();
    g_prepared = false;
}
bool IsEventRunnerPrepared() { return g_prepared.load(); }
void SetEventRunnerFails(bool fails) { g_fails = fails; }
bool IsEventRunnerBusy() { return g_busy.load() || IsCommandScriptRunning(); }
void SetEventRunnerBusy(bool busy) { g_busy = busy; }

void ResetEventRunner() {
    g_prepared = false;
    g_fails = false;
    g_busy = false;
}
