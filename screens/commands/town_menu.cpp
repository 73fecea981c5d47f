/*
 * Offers the player's officer a single action, the move to the town held in ref, and runs it on a
 * click. SetTown fills ref first, since Refresh and OnMove both take the destination from it.
 * Refresh decides whether the button can be pressed and which reason stands beside it. OnMove
 * builds its own move command instead of keeping the one Refresh checked. HasTownMenuReason stands
 * apart and reads just the officer's letter.
 */
#include "screens/commands/town_menu.h"

#include <array>

#include "command/move_command.h"
#include "data/bushou.h"
#include "data/game.h"
#include "data/gunzei.h"
#include "data/ninmujou.h"
#include "rules/bushou_lookups.h"
#include "rules/gunzei_rules.h"
#include "rules/onmap_player_commands.h"
#include "rules/player.h"
#include "rules/town.h"
#include "screens/strategy_screen.h"
#include "stage/routes/map_routes.h"

namespace {

constexpr int kTownMenuCaption = 600;
constexpr int kTownMenuLetterKind = 25;
constexpr int kTownMenuPlaces = 2500;
constexpr int kTownMenuLocationOnWay = 3;
constexpr int kTownMsgBusy = 12146;
constexpr int kTownMsgHere = 12147;
constexpr std::array<int, 1> kTownMenuCaptions{kTownMenuCaption};

// Gives -1 for a missing town record as well as for a place outside 0-2499, so callers have one
// value to test.
int TownMenuPlace(const TownInfoRef& ref) {
    const int place = ref.record != nullptr ? GetTownPlace(ref.record) : -1;
    return place >= 0 && place < kTownMenuPlaces ? place : -1;
}

// The first army that holds the player's officer stands at the place.
bool IsFirstPlayerArmyAt(int place) {
    // The search ends at the first army that holds the player, whatever its place; a place of -1
    // then gives false.
    for (int n = 0; n < static_cast<int>(CGunzei::kCount); ++n)
        if (IsPlayerInGunzeiById(n)) return place >= 0 && IsArmyAtPlace(n, place);
    return false;
}

}  // namespace

bool HasTownMenuReason(int town) {
    if (!HasPlayerBushou() || town < 0) return false;
    const CBushou* p = GetPlayerBushou();
    const int letterId = p != nullptr ? p->ninmujouId : -1;
    if (letterId < 0 || letterId >= static_cast<int>(CNinmujou::kCount)) return false;
    const CNinmujou& letter = GetGameData().ninmujous[static_cast<std::size_t>(letterId)];
    if (letter.letterKind != kTownMenuLetterKind) return false;
    const int target = letter.GetTargetWord(0);
    // Negative targets fold into -1, and town is at least 0 here, so a letter without a target
    // matches no town.
    return (target < -1 ? -1 : target) == town;
}

COnMapTownCommandWin::COnMapTownCommandWin() {
    SetupMenu(kTownMenuWindowId, kTownMenuMoveId, kTownMenuCaptions.data(), 1);
    height = kTownMenuHeight;
}

bool COnMapTownCommandWin::Init() {
    SetupMenu(kTownMenuWindowId, kTownMenuMoveId, kTownMenuCaptions.data(), 1);
    Button(0).SetClickHandler(this, &COnMapTownCommandWin::OnMove);
    height = kTownMenuHeight;
    return COnMapMenuWin::Init();
}

void COnMapTownCommandWin::SetTown(int townId) {
    ref.townId = townId;
    ref.Update();
}

void COnMapTownCommandWin::Refresh() {
    const int pid = HasPlayerBushou() ? GetPlayerBushouId() : -1;
    Button(0).SetEnabled(false);
    // Without a player officer pid is -1 and idle stays false, so the busy reason is chosen below.
    const bool idle = pid >= 0 && IsBushouIdle(pid);
    const CBushou* p = pid >= 0 ? GetPlayerBushou() : nullptr;
    const int location = p != nullptr ? p->GetLocationKind() : -1;
    const bool at = location == kTownMenuLocationOnWay && IsFirstPlayerArmyAt(TownMenuPlace(ref));
    bool enabled = false;
    if (!idle) {
        SetReasonMessage(0, kTownMsgBusy);
    } else if (at) {
        SetReasonMessage(0, kTownMsgHere);
    } else {
        // The check knows the officer alone; OnMove adds the place and the army. CanExecute gets
        // button 0's reason buffer to write into.
        CCmdIdouExec move;
        move.Init();
        move.officerId = pid;
        enabled = move.CanExecute(ReasonText(0), kReasonBytes);
    }
    SetButton(0, idle, enabled);
    COnMapCommandButton& button = Button(0);
    button.x = 0;
    button.y = 1;
    button.width = kMenuWidth;
    button.height = kMenuButtonHeight;
    width = kMenuWidth;
    height = kTownMenuHeight;
}

void COnMapTownCommandWin::OnMove() {
    CCmdIdouExec move;
    move.Init();
    if (HasPlayerBushou()) {
        move.officerId = GetPlayerBushouId();
        move.place = TownMenuPlace(ref);
        move.armyId = FindPlayerGunzeiId();
    }
    // The menu is hidden while the command runs. A false result brings it back for another try; a
    // true one leaves it hidden and puts the city window away.
    SetVisible(false);
    if (!move.Run()) {
        SetVisible(true);
        return;
    }
    GetStrategyWinMgr().ShowCityInfoWin(false);
}
