/*
 * Carries out an officer's march and halt. CCmdIdouExec::Run drives the move: it asks about a
 * pending visit, lets the player pick when no destination was handed in, and then takes one of two
 * paths by armyId. With an army, MoveArmy asks and sets the new destination itself; on foot,
 * ConfirmJourney only asks and Finish forms the travelling party. The questions are put to the
 * player's officer alone, while other officers pass straight through. CCmdTeishiExec::Apply undoes
 * a march by clearing the army's destination and aiming it at its own node.
 */
#include "command/move_command.h"

#include <climits>
#include <cstdint>

#include "command/command_frame.h"
#include "command/main_screen_layers.h"
#include "data/game.h"
#include "march/gunzei_func.h"
#include "march/road_graph.h"
#include "march/target_ref.h"
#include "rules/army_split.h"
#include "rules/bushou_getters.h"
#include "rules/command_state.h"
#include "rules/daily_processing.h"
#include "rules/gunzei_rules.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "sound/sound_entry.h"
#include "stage/camera/map_focus.h"
#include "stage/routes/map_routes.h"
#include "text/message_manager.h"
#include "ui/system/message_win.h"
#include "ui/system/yes_no_box.h"

namespace {

constexpr int kMsgLocked = 12528;
constexpr int kMsgDropVisit = 12088;
constexpr int kMsgRouteToPlace = 11978;
constexpr int kMsgRouteToArmy = 11979;
constexpr int kVoiceSetOut = 42;
constexpr int kFocusTravel = 64;
constexpr int kMoveLock = 6 * 8 + 6;  // lock byte 6, bit 0x40
constexpr int kHaltLock = 8 * 8 + 4;  // lock byte 8, bit 0x10
constexpr int kWithArmy = 3;
constexpr int kPlaceCount = 2500;

// The cast turns a negative number into a huge one, so a single comparison rejects both -1 and ids
// that are too large.
bool IsPlace(int place) { return static_cast<unsigned>(place) < kPlaceCount; }
bool IsArmy(int army) { return static_cast<unsigned>(army) < CGunzei::kCount; }
// Without a player officer no id matches, whatever GetPlayerBushouId gives then.
bool IsPlayer(int officerId) { return HasPlayerBushou() && officerId == GetPlayerBushouId(); }

bool CheckLock(char* reason, std::size_t size, int lock) {
    // The reason is emptied before the lock is tested, so an allowed command leaves no old text
    // behind. A buffer smaller than kCommandReasonSize stays empty even when the lock is set; the
    // result is still false.
    if (reason != nullptr && size > 0) reason[0] = '\0';
    if (!IsCommandLockSet(lock)) return true;
    if (reason != nullptr && size >= kCommandReasonSize) SetCommandReason(reason, kMsgLocked);
    return false;
}

// Asks the route question in the message window and closes it.
bool AskRoute(int messageId, int place, int army, int days) {
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    // The message id decides which argument is filled: the place for kMsgRouteToPlace, otherwise
    // the army in slot 0. The caller passes -1 for the other one.
    if (messageId == kMsgRouteToPlace)
        m.SetPlaceArg(IsPlace(place) ? place : -1);
    else
        m.SetGunzeiArg(army, 0);
    m.SetNumberArg(days, 0);
    CMessageWin& win = GetMessageWin();
    const bool yes = win.AskYesNo(GetMessage(static_cast<std::uint32_t>(messageId)));
    win.CloseMessage(true);
    return yes;
}

}  // namespace

bool IsBushouInButai(int unitId, int officerId) {
    const CButai* unit = IsArmy(unitId) ? FindButai(unitId) : nullptr;
    if (unit == nullptr || !unit->IsValid()) return false;
    // An id must read as a real officer before it is compared, so that an officerId of -1 cannot
    // match a slot that holds nobody.
    for (const std::int16_t id : unit->bushouId)
        if (ReadBushouId(id) >= 0 && id == officerId) return true;
    return false;
}

bool IsBushouInGunzei(int armyId, int officerId) {
    const CGunzei* army = IsArmy(armyId) ? FindGunzei(armyId) : nullptr;
    if (army == nullptr || !army->IsValid()) return false;
    if (ReadBushouId(army->leaderId) >= 0 && army->leaderId == officerId) return true;
    // Unit ids are unsigned here, so an empty slot shows up as a large number. It is handed on as
    // -1, which IsBushouInButai rejects.
    for (const std::uint16_t unit : army->butaiId)
        if (IsBushouInButai(unit < CGunzei::kCount ? unit : -1, officerId)) return true;
    return false;
}

int FindBushouGunzei(int officerId) {
    for (int n = 0; n < CGunzei::kCount; ++n)
        if (IsBushouInGunzei(n, officerId)) return n;
    return -1;
}

// The officer supplies only the location test; the loop looks for armies that hold the player.
// Both callers here have therefore tested IsPlayer first.
bool IsPlayerArmyAtPlace(int officerId, int place) {
    const CBushou* officer = FindBushou(officerId);
    if (officer == nullptr || officer->GetLocationKind() != kWithArmy) return false;
    for (int n = 0; n < CGunzei::kCount; ++n)
        if (IsPlayerInGunzeiById(n) && IsArmyAtPlace(n, place)) return true;
    return false;
}

// This only asks and changes nothing. With an army, MoveArmy clears the target once the route is
// accepted, so a later cancel keeps the visit.
bool ConfirmDropPendingVisit(int officerId) {
    if (!IsPlayer(officerId)) return true;
    const int pending = GetPlayerVisitTargetId();
    if (pending < 0) return true;
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetBushouArg(pending, 0);
    return RunYesNoBox(GetMessage(kMsgDropVisit), true);
}

// ---------------------------------------------------------------------------------------------
// The move

void CCmdIdouExec::Init() { officerId = place = targetArmyId = armyId = spare = -1; }

void CCmdIdouExec::Validate() {
    if (officerId < 0 || officerId >= CBushou::kCount) Init();
}

bool CCmdIdouExec::CanExecute(char* reason, std::size_t size) const { return CheckLock(reason, size, kMoveLock); }

bool CCmdIdouExec::Run() {
    const bool player = IsPlayer(officerId);
    // Fixed before the loop because SelectDestination fills place or targetArmyId; tested
    // afterwards, a picked destination would look like one that was handed in.
    const bool picks = !IsPlace(place) && !IsArmy(targetArmyId);
    // A computer officer cannot be asked for a destination, so the move ends before the screen
    // layers are touched.
    if (!player && picks) return false;
    if (player) ShowMainScreenLayers(false, false);
    bool moved = false;
    // The loop repeats only when the player picked the destination himself and then refused the
    // route. Keeping the visit or cancelling the pick ends it, and so does refusing a destination
    // that was handed in.
    for (;;) {
        if (!ConfirmDropPendingVisit(officerId)) break;
        if (picks && !SelectDestination()) break;
        if (IsArmy(armyId) ? MoveArmy() : ConfirmJourney()) {
            Finish();
            moved = true;
            break;
        }
        if (!picks) break;
        // Both are emptied because a pick may write only one of them: an army left over from the
        // last round would win over a newly picked place in ConfirmJourney and Finish.
        place = targetArmyId = -1;
    }
    if (player) ShowMainScreenLayers(true, false);
    return moved;
}

bool CCmdIdouExec::ConfirmJourney() {
    if (!IsPlayer(officerId)) return true;
    const int here = GetBushouCurrentCityIdById(static_cast<std::uint32_t>(officerId));
    if (!IsArmy(targetArmyId)) {
        const int days = GetRouteLengthBetweenNodes(here, place, INT_MAX);
        // No question is needed when an army holding the player already stands on the place; the
        // journey counts as confirmed.
        if (IsPlayerArmyAtPlace(officerId, place)) return true;
        return AskRoute(kMsgRouteToPlace, place, -1, days);
    }
    // The route from a city needs a valid city id; when he is in no city the question is asked
    // with 0 days.
    const int days = here >= 0 && here < CCity::kCount ? GetRouteLengthFromCityToArmy(here, targetArmyId, INT_MAX) : 0;
    return AskRoute(kMsgRouteToArmy, -1, targetArmyId, days);
}

bool CCmdIdouExec::MoveArmy() {
    const bool toPlace = IsPlace(place);
    if (!toPlace && !IsArmy(targetArmyId)) return false;
    if (IsPlayer(officerId)) {
        // Only the question is skipped for an army already at the place; the voice and the
        // clearing of the pending visit follow in either case.
        if (!(toPlace && IsPlayerArmyAtPlace(officerId, place))) {
            const bool yes = !IsArmy(targetArmyId)
                                 ? AskRoute(kMsgRouteToPlace, place, -1, GetRouteLengthFromArmy(armyId, place))
                                 : AskRoute(kMsgRouteToArmy, -1, targetArmyId, GetRouteLengthBetweenArmies(armyId, targetArmyId));
            if (!yes) return false;
        }
        (void)PlayOfficerVoiceKind(kVoiceSetOut, officerId, -1, nullptr);
        SetPlayerVisitTargetId(-1);
    }
    CGunzei& army = GetGameData().gunzeis[static_cast<std::size_t>(armyId)];
    // The record can name only a place, so an army destination is stored as 0xFFFF and handed to
    // the march object below.
    army.placeIndex = toPlace ? static_cast<std::uint16_t>(place) : std::uint16_t{0xFFFF};
    // Without an active march object only the record changes, and the move still counts as made.
    if (CGunzeiFunc* func = GetGunzeiFunc(static_cast<std::uint32_t>(armyId)); func != nullptr && func->IsActive()) {
        // An army sent to another army follows it: the target is that army, not an empty one
        // (which would stop the march where it stands).
        const STargetRef target = toPlace ? STargetRef::Node(GetNode(static_cast<std::uint32_t>(place)))
                                          : STargetRef::Army(GetGunzeiFunc(static_cast<std::uint32_t>(targetArmyId)));
        func->SetTargetMarked(target);
    }
    return true;
}

void CCmdIdouExec::Finish() {
    const bool player = IsPlayer(officerId);
    // An army target takes precedence over a place: the party is then formed with destination -1
    // and the army's id.
    const int destination = IsArmy(targetArmyId) ? -1 : place;
    // An army got its destination in MoveArmy already; only an officer on foot still needs a party
    // formed for him.
    if (!IsArmy(armyId)) {
        if (player) {
            (void)PlayOfficerVoice(kVoiceSetOut, officerId, -1, nullptr);
            (void)GetMapFocus().FocusCity(GetBushouCurrentCityIdById(static_cast<std::uint32_t>(officerId)), kFocusTravel);
        }
        (void)FormGunzeiAtBushou(officerId, destination, false, IsArmy(targetArmyId) ? targetArmyId : -1);
    }
    if (player) RefreshMapAfterCommand();
}

// ---------------------------------------------------------------------------------------------
// The halt

bool CCmdTeishiExec::CanExecute(char* reason, std::size_t size) const { return CheckLock(reason, size, kHaltLock); }

int CCmdTeishiExec::Apply() {
    // The visit is given up before the army is looked for, so this happens even when the officer
    // is in no army.
    if (IsPlayer(officerId)) SetPlayerVisitTargetId(-1);
    const int armyId = FindBushouGunzei(officerId);
    if (armyId < 0) return 0;
    // The stored destination is cleared before the march object is tested, so an army without an
    // active one loses it too.
    GetGameData().gunzeis[static_cast<std::size_t>(armyId)].placeIndex = 0xFFFF;
    CGunzeiFunc* army = GetGunzeiFunc(static_cast<std::uint32_t>(armyId));
    if (army == nullptr || !army->IsActive()) return 0;
    army->SetTarget(STargetRef::Node(army->GetCurrentNode()));
    return 0;
}
