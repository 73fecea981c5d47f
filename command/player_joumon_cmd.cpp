/*
 * Sends the player's officer home. Prepare fixes the officer and his army, CanExecute checks that
 * they stand at a city, and Run hands both to CCmdKikanExec, which looks up the home city and
 * makes the move. Prepare has to come first, because the other two read the fields it sets.
 */
#include "command/player_joumon_cmd.h"

#include "command/return_home.h"
#include "data/game.h"
#include "rules/gunzei_rules.h"
#include "rules/player.h"

void CPlayerJoumonCmdA::Prepare() {
    actor = HasPlayerBushou() ? GetPlayerBushouId() : -1;
    army = actor >= 0 ? FindPlayerArmyIndex() : -1;
    targetA = -1;
    targetB = -1;
}

bool CPlayerJoumonCmdA::CanExecute(char* reason, std::size_t size) const {
    if (reason != nullptr && size > 0) reason[0] = '\0';
    const CBushou* officer = GetPlayerBushou();
    if (officer == nullptr || actor < 0) return false;
    int place = officer->GetPresentCityId();
    // In an army, the army's place counts instead of the officer's own city; an index from
    // CCity::kCount up is no city and is refused.
    if (army >= 0) place = GetGameData().gunzeis[static_cast<std::size_t>(army)].GetPlaceIndex();
    return place >= 0 && place < CCity::kCount;
}

bool CPlayerJoumonCmdA::Run() {
    char reason[64];
    if (!CanExecute(reason, sizeof(reason))) return false;
    CCmdKikanExec home;
    home.Init(actor, army);
    return home.Run();
}

int FindPlayerArmyIndex() {
    const int count = static_cast<int>(GetGameData().gunzeis.size());
    for (int i = 0; i < count; ++i)
        if (IsPlayerInGunzeiById(i)) return i;
    return -1;
}
