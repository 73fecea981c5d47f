// The on-map command buttons of the player's officer.
#include "rules/onmap_player_commands.h"

#include <cstddef>

#include "command/provisional_move_command.h"
#include "command/provisional_player_commands.h"
#include "data/game.h"
#include "data/gunzei.h"
#include "march/gunzei_func.h"
#include "march/target_ref.h"
#include "rules/command_state.h"
#include "rules/player.h"
#include "rules/gunzei_rules.h"
#include "rules/provisional_march_rules.h"
#include "text/message_manager.h"
#include "ui/message_win.h"

namespace {

constexpr int kMsgHaltWithCompanion = 12088;

}  // namespace

int FindPlayerGunzeiId() {
    const CGame& game = GetGameData();
    for (std::size_t i = 0; i < game.gunzeis.size(); ++i)
        if (game.gunzeis[i].IsValid() && IsPlayerInGunzei(&game.gunzeis[i])) return static_cast<int>(i);
    return -1;
}

void OnPlayerTownCommandA() {
    if (HasPlayerBushou()) RunPlayerTownCommand(224, GetPlayerBushouId());
}

void OnPlayerTownCommandB() {
    if (HasPlayerBushou()) RunPlayerTownCommand(225, GetPlayerBushouId());
}

void OnPlayerPartyCommand() {
    if (HasPlayerBushou()) RunPlayerPartyCommand(GetPlayerBushouId(), FindPlayerGunzeiId());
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
    CGame& game = GetGameData();
    const int companion = GetPlayerVisitTargetId();
    if (companion >= 0) {
        CMessageManager& m = GetMessageManager();
        m.ClearArgs();
        m.SetBushouArg(companion, 0);
        if (!RunYesNoBox(GetMessage(kMsgHaltWithCompanion), true)) return;
    }
    SetPlayerVisitTargetId(-1);
    const int armyId = FindPlayerGunzeiId();
    if (armyId < 0) return;
    game.gunzeis[static_cast<std::size_t>(armyId)].placeIndex = kNoId16;
    CGunzeiFunc* army = GetGunzeiFunc(static_cast<std::uint32_t>(armyId));
    if (army != nullptr && army->IsActive()) army->SetTarget(STargetRef::Node(army->GetCurrentNode()));
}

void OnPlayerInfoList() {
    if (HasPlayerBushou()) OpenPlayerInfoList(GetPlayerBushouId());
}
