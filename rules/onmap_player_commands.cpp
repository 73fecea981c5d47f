// The on-map command buttons of the player's officer.
#include "rules/onmap_player_commands.h"

#include <cstddef>
#include <vector>

#include "command/move_command.h"
#include "command/player_joumon_cmd.h"
#include "command/return_home.h"
#include "command/town_commands.h"
#include "data/game.h"
#include "data/gunzei.h"
#include "lists/info_bushou_list.h"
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

constexpr int kTownCommandOfficers = 1300;

// The town command of the player's officer at the town his letter names; the command tests, asks
// and starts itself. (The window shows the two town buttons only while he stands at that town.)
void RunPlayerTownCommand(int type) {
    personal_cmd::CCmdKaijuuExec command;
    command.Init(-1);
    if (command.officer < 0 || command.officer >= kTownCommandOfficers) return;
    if (command.town < 0 || command.town >= CTown::kCount) return;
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
    if (!HasPlayerBushou()) return;
    // The information list over him alone, his row marked.
    std::vector<CBushou*> officers{&GetGameData().bushous[static_cast<std::size_t>(GetPlayerBushouId())]};
    RunInfoIchiranBushouView(officers, officers, 0, false);
}
