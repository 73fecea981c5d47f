// The on-map command buttons of the player's officer.
#include "rules/onmap_player_commands.h"

#include <cstddef>

#include "command/move_command.h"
#include "command/player_joumon_cmd.h"
#include "command/return_home.h"
#include "command/provisional_player_commands.h"
#include "command/town_commands.h"
#include "data/game.h"
#include "data/gunzei.h"
#include "march/gunzei_func.h"
#include "march/place_fall.h"
#include "march/target_ref.h"
#include "rules/command_state.h"
#include "rules/player.h"
#include "rules/gunzei_rules.h"
#include "rules/town.h"
#include "screens/commands/player_menu.h"
#include "text/message_manager.h"
#include "turn/officer_action.h"
#include "ui/system/yes_no_box.h"

namespace {

// The town at the place of the army the player's officer is in; 300 when none.
int FindPlayerTownId() {
    const int armyId = FindPlayerGunzeiId();
    if (armyId < 0) return CTown::kCount;
    const int place = GetGameData().gunzeis[static_cast<std::size_t>(armyId)].GetPlaceIndex();
    if (place < 0) return CTown::kCount;
    const auto& towns = GetGameData().towns;
    for (std::size_t t = 0; t < towns.size(); ++t)
        if (GetTownPlace(&towns[t]) == place) return static_cast<int>(t);
    return CTown::kCount;
}

// The town command of the player's officer at the town where his army stands, when that is the
// town his letter names; the command tests, asks and starts itself.
void RunPlayerTownCommand(int type) {
    if (!HasPlayerBushou()) return;
    const int townId = FindPlayerTownId();
    if (townId >= CTown::kCount) return;
    personal_cmd::CCmdKaijuuExec command;
    command.Init(-1);
    if (command.town != townId) return;
    if (personal_cmd::RunKaijuuCommand(type, -1)) RefreshOnMapPlayerCommandWin();
}

}  // namespace

int FindPlayerGunzeiId() {
    const CGame& game = GetGameData();
    for (std::size_t i = 0; i < game.gunzeis.size(); ++i)
        if (game.gunzeis[i].IsValid() && IsPlayerInGunzei(&game.gunzeis[i])) return static_cast<int>(i);
    return -1;
}

void OnPlayerTownCommandA() { RunPlayerTownCommand(224); }

void OnPlayerTownCommandB() { RunPlayerTownCommand(225); }

void OnPlayerPartyCommand() {
    // Command 241 of the city gate: the way home, alone or with his army.
    CPlayerJoumonCmdA home;
    home.Prepare();
    (void)home.Run();
}

void OnPlayerMoveCommand() {
    CCmdIdouExec move;
    if (HasPlayerBushou()) {
        move.officerId = GetPlayerBushouId();
        move.armyId = FindPlayerGunzeiId();
    }
    (void)move.Run();
}

void OnPlayerHaltCommand() {
    CCmdTeishiExec halt;
    halt.officerId = GetPlayerBushouId();
    if (ConfirmDropPendingVisit(halt.officerId)) (void)halt.Apply();
}

void OnPlayerInfoList() {
    if (HasPlayerBushou()) OpenBushouInfoList({GetPlayerBushouId()}, GetPlayerBushouId());
}
