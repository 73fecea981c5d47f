// Provisional: the start of a game, new or restored (rules/game_start.h), until the rules hold
// it: the scenario's tables and the runtime lists, and for a restored game the pending body.
#include "rules/game_start.h"

#include "data/save_slot.h"
#include "data/save_stream.h"
#include "data/scenario_load.h"

unsigned char JustLoadedFlag = 0;

bool StartNewGame(int n) {
    if (!LoadScenarioData(n)) return false;
    RebuildRuntimeLists();
    JustLoadedFlag = 0;
    return true;
}

void SetupNewGame() {}
void RebuildBushouLists() {}

bool ResumeGame() {
    if (!LoadScenarioData(PendingLoadScenario)) return false;
    if (!LoadGameFromBuffer(PendingLoadBuffer, PendingLoadSize)) return false;
    RebuildRuntimeLists();
    JustLoadedFlag = 1;
    return true;
}
