// The new game of the start menu until the new-game set-up exists (see setup_flow.h).
#include "setup/setup_flow.h"

#include "app/app_main.h"
#include "app/game_steps.h"
#include "data/entry_bushou.h"
#include "data/game.h"
#include "data/save_slot.h"
#include "engine/system/system.h"
#include "rules/game_start.h"
#include "rules/new_game.h"
#include "setup/hero_story.h"
#include "setup/scenario_select.h"

namespace {

int g_setupScenario = 0;
// -1 means that no key was chosen; 0 is a key like any other.
int g_newGameKey = -1;

constexpr int kLastScenario = 99;
constexpr int kLastKey = 0xFFFF;

}  // namespace

std::uint16_t DrawNewGameKey() { return static_cast<std::uint16_t>(vhgl::GetSystemTicks() & 0xFFFFu); }

// Without a chosen key each call draws afresh from the tick counter, so two calls can differ. A
// caller that needs the value twice has to keep it.
std::uint16_t ChooseNewGameKey() { return g_newGameKey >= 0 ? static_cast<std::uint16_t>(g_newGameKey) : DrawNewGameKey(); }

// The first officer in array order whose state is 2 or 3, or -1 when there is none.
int FindFirstPlayableBushou() {
    const CGame& game = GetGameData();
    for (const CBushou& officer : game.bushous) {
        const int state = officer.GetState();
        if ((state == 2 || state == 3) && officer.GetId() >= 0) return officer.GetId();
    }
    return -1;
}

// The start date is read from the game's own scenario record, so StartNewGame has to come first,
// and the player is searched for only after the entry officers are applied. A false for want of a
// player comes late: the game data has changed by then and is not put back.
bool StartSetupGame(int scenario) {
    if (!StartNewGame(scenario)) return false;
    CGame& game = GetGameData();
    game.BeginScenario(scenario, game.scenario.GetStartYear(), game.scenario.GetStartMonth());
    (void)ApplyEntryBushouToGame();
    const int player = FindFirstPlayableBushou();
    if (player < 0) return false;
    game.player.bushouId = static_cast<std::uint16_t>(player);
    // The game's random key (the low 16 bits of the tick counter, unless a key was chosen) and
    // the opening state for the player's officer.
    PrepareNewGame(player);
    SelectHeroScenario(scenario);
    return true;
}

void ResetSetupFlow() {
    g_setupScenario = 0;
    g_newGameKey = -1;
}

bool SetSetupScenario(int scenario) {
    if (scenario < 0 || scenario > kLastScenario) return false;
    g_setupScenario = scenario;
    return true;
}

bool SetNewGameKey(int key) {
    // -1 is accepted as well, and returns to drawn keys.
    if (key < -1 || key > kLastKey) return false;
    g_newGameKey = key;
    return true;
}

int GetSetupScenario() { return g_setupScenario; }
int GetNewGameKey() { return g_newGameKey; }

bool RunNewGameSetup() {
    // A pending load skips the scenario choice and starts no new game here.
    if (PendingLoadBuffer != nullptr) return true;
    const int scenario = RunScenarioSelect();
    if (scenario < 0 || scenario > kLastScenario) return false;
    return StartSetupGame(scenario);
}
