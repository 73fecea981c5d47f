// The setup flow's stand-in (see setup_flow.h). CSetupFlow is declared with the other flows.
#include "setup/setup_flow.h"

#include "app/app_main.h"
#include "app/game_steps.h"
#include "app/shared_services.h"
#include "data/entry_bushou.h"
#include "data/game.h"
#include "data/save_slot.h"
#include "rules/game_start.h"
#include "setup/hero_story.h"

namespace {

// A new game that fails twice in a row cannot be played: the flow quits instead of trying for ever.
constexpr int kFailuresBeforeQuit = 2;

int g_failuresInRow = 0;
int g_setupScenario = 0;
int g_newGameKey = -1;

constexpr int kLastScenario = 99;
constexpr int kLastKey = 0xFFFF;

}  // namespace

int FindFirstPlayableBushou() {
    const CGame& game = GetGameData();
    for (const CBushou& officer : game.bushous) {
        const int state = officer.GetState();
        if ((state == 2 || state == 3) && officer.GetId() >= 0) return officer.GetId();
    }
    return -1;
}

bool StartSetupGame(int scenario) {
    if (!StartNewGame(scenario)) return false;
    CGame& game = GetGameData();
    game.BeginScenario(scenario, game.scenario.GetStartYear(), game.scenario.GetStartMonth());
    (void)ApplyEntryBushouToGame();
    const int player = FindFirstPlayableBushou();
    if (player < 0) return false;
    game.player.bushouId = static_cast<std::uint16_t>(player);
    // The draw is made either way, so that a chosen key leaves the shared generator where a
    // drawn one would.
    const int drawn = NextRandom(0x10000);
    game.state.randomKey = static_cast<std::uint16_t>(g_newGameKey >= 0 ? g_newGameKey : drawn);
    SetCurrentHeroScenario(scenario);
    return true;
}

void ResetSetupFlow() {
    g_failuresInRow = 0;
    g_setupScenario = 0;
    g_newGameKey = -1;
}

bool SetSetupScenario(int scenario) {
    if (scenario < 0 || scenario > kLastScenario) return false;
    g_setupScenario = scenario;
    return true;
}

bool SetNewGameKey(int key) {
    if (key < -1 || key > kLastKey) return false;
    g_newGameKey = key;
    return true;
}

int GetSetupScenario() { return g_setupScenario; }
int GetNewGameKey() { return g_newGameKey; }

void CSetupFlow::Run() {
    if (RunFlowOverride(kFlowSetup, next_)) return;
    if (IsQuitRequested()) {
        next_ = kFlowQuit;
        return;
    }
    if (PendingLoadBuffer != nullptr) {
        next_ = kFlowResume;
        return;
    }
    if (StartSetupGame(g_setupScenario)) {
        g_failuresInRow = 0;
        next_ = kFlowMain;
        return;
    }
    ++g_failuresInRow;
    next_ = g_failuresInRow >= kFailuresBeforeQuit ? kFlowQuit : kFlowSetup;
}
