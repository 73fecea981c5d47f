/*
 * Takes an officer back to his home city, on foot or with an army. Init looks up the home city;
 * Run then checks the ids, settles a pending visit and calls MoveArmy for an army or ConfirmTravel
 * for an officer on foot. Apply comes last, once nothing has refused. The route question, voice
 * and map focus are for the player's officer alone.
 */
#include "command/return_home.h"

#include <climits>
#include <cstdint>

#include "command/move_command.h"
#include "data/game.h"
#include "march/gunzei_func.h"
#include "march/target_ref.h"
#include "rules/army_split.h"
#include "rules/bushou_getters.h"
#include "rules/command_state.h"
#include "rules/daily_processing.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "sound/sound_entry.h"
#include "stage/camera/map_focus.h"
#include "stage/routes/map_routes.h"
#include "text/message_manager.h"
#include "ui/system/message_win.h"

namespace {

constexpr int kMsgRouteHome = 11978;
constexpr int kVoiceSetOut = 42;
constexpr int kFocusTravel = 64;
constexpr int kArmyPlaceLimit = 360;

// HasPlayerBushou is tested first, so without a player's officer no id matches.
bool IsPlayer(int officerId) { return HasPlayerBushou() && officerId == GetPlayerBushouId(); }
// The cast turns a negative index into a huge one, so -1 fails the single comparison.
bool IsArmy(int army) { return static_cast<unsigned>(army) < CGunzei::kCount; }

bool AskRouteHome(int home, int days) {
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetNumberArg(days, 0);
    m.SetPlaceArg(home);
    CMessageWin& win = GetMessageWin();
    const bool yes = win.AskYesNo(GetMessage(kMsgRouteHome));
    win.CloseMessage(true);
    return yes;
}

}  // namespace

void CCmdKikanExec::Init(int officer, int army) {
    if (officer < 0 || officer >= CBushou::kCount) {
        // A home city of -1 makes Run return false, so a bad officer id needs no other signal.
        officerId = homeCityId = armyId = spare = -1;
        return;
    }
    officerId = officer;
    armyId = army;
    spare = -1;
    const CBushou* record = FindBushou(officer);
    homeCityId = record != nullptr ? record->GetCityId() : -1;
}

bool CCmdKikanExec::Run() {
    if (FindBushou(officerId) == nullptr || homeCityId < 0 || homeCityId >= CCity::kCount) return false;
    if (!ConfirmDropPendingVisit(officerId)) return false;
    // MoveArmy already redirects the army, whereas ConfirmTravel only asks; the journey on foot
    // waits for Apply.
    if (!(IsArmy(armyId) ? MoveArmy() : ConfirmTravel())) return false;
    Apply();
    return true;
}

bool CCmdKikanExec::ConfirmTravel() const {
    if (!IsPlayer(officerId)) return true;
    const int days = GetRouteLengthBetweenNodes(GetBushouCurrentCityIdById(static_cast<std::uint32_t>(officerId)), homeCityId, INT_MAX);
    // No question when his army is already at the home city.
    if (IsPlayerArmyAtPlace(officerId, homeCityId)) return true;
    return AskRouteHome(homeCityId, days);
}

bool CCmdKikanExec::MoveArmy() const {
    if (homeCityId >= kArmyPlaceLimit) return false;
    if (IsPlayer(officerId)) {
        // The question is asked only if the army is not yet at home; a no returns before the
        // army's place or target is changed.
        if (!IsPlayerArmyAtPlace(officerId, homeCityId) &&
            !AskRouteHome(homeCityId, GetRouteLengthFromArmy(armyId, homeCityId)))
            return false;
        (void)PlayOfficerVoiceKind(kVoiceSetOut, officerId, -1, nullptr);
        SetPlayerVisitTargetId(-1);
    }
    CGame& game = GetGameData();
    // The record gets the home city in any case; the marching target below is set only when the
    // army has an active CGunzeiFunc.
    game.gunzeis[static_cast<std::size_t>(armyId)].placeIndex = static_cast<std::uint16_t>(homeCityId);
    if (CGunzeiFunc* army = GetGunzeiFunc(static_cast<std::uint32_t>(armyId)); army != nullptr && army->IsActive()) {
        STargetRef home;
        home.SetCity(&game.cities[static_cast<std::size_t>(homeCityId)]);
        army->SetTargetMarked(home);
    }
    return true;
}

void CCmdKikanExec::Apply() const {
    const bool player = IsPlayer(officerId);
    // With an army the move is already done, so only an officer on foot is set on his way here.
    if (!IsArmy(armyId)) {
        if (player) {
            (void)PlayOfficerVoice(kVoiceSetOut, officerId, -1, nullptr);
            (void)GetMapFocus().FocusCity(GetBushouCurrentCityIdById(static_cast<std::uint32_t>(officerId)), kFocusTravel);
        }
        (void)FormGunzeiAtBushou(officerId, homeCityId, false, -1);
    }
    // Comes after the journey has been started, and serves both the army and the officer on foot.
    if (player) RefreshMapAfterCommand();
}
