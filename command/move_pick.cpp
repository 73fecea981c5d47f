/*
 * Lets the player choose a move destination on the strategic map and turns the choice into a place
 * or an army of CCmdIdouExec. SelectDestination runs the selection window between ShowPickCaption
 * and HidePickCaption and reads the picked list back into the command. RunIdouDestinationPick runs
 * the selection on the map screen, opening the permitted windows and filtering picks through
 * IsIdouDestinationAllowed. The windows and the filter draw on the same helpers for the letter's
 * town, the letter's ruler and the designated place, so a new kind of destination has to be added
 * to both.
 */
#include "command/move_pick.h"

#include <cstddef>
#include <cstdint>

#include "command/move_command.h"
#include "data/game.h"
#include "march/gunzei_func.h"
#include "march/target_func.h"
#include "rules/command_state.h"
#include "rules/gunzei_rules.h"
#include "rules/ninmujou_goal.h"
#include "rules/player.h"
#include "rules/map_result.h"
#include "rules/record_ids.h"
#include "screens/map_target_selection.h"
#include "app/run_frame.h"
#include "screens/commands/select_idou_win.h"
#include "screens/strategy_screen.h"
#include "ui/system/filter_win_mgr.h"

namespace {

constexpr int kCityCount = 60;
constexpr int kTownBase = 60;
constexpr int kTownEnd = 360;
constexpr int kPickPlaceCount = 2500;
constexpr int kTownLetter = 25;
constexpr int kFirstDiplomacyLetter = 30;
constexpr int kLastDiplomacyLetter = 35;
constexpr int kPickWithArmy = 3;
// The caption's guide while the player picks a destination.
constexpr int kPickCaptionGuide = 35;

const CNinmujou* PlayerLetter() {
    const CBushou* player = GetPlayerBushou();
    if (player == nullptr) return nullptr;
    const int id = player->GetNinmujouId();
    if (id < 0 || id >= CNinmujou::kCount) return nullptr;
    const CNinmujou& letter = GetGameData().ninmujous[static_cast<std::size_t>(id)];
    return letter.letterKind < 60 ? &letter : nullptr;
}

// The place of the town the player's kind-25 letter names; -1 none.
int LetterTownPlace() {
    const CNinmujou* letter = PlayerLetter();
    if (letter == nullptr || letter->letterKind != kTownLetter) return -1;
    const int town = letter->GetTargetWord(0);
    // The letter counts towns from 0 while place indexes start them at 60: town 5 becomes place
    // 65. A number outside the town range gives -1.
    return town >= 0 && town < CTown::kCount ? town + kTownBase : -1;
}

// The ruler of the target force of the player's unfinished diplomatic letter; -1 none.
int LetterRuler(int* forceId) {
    const CNinmujou* letter = PlayerLetter();
    if (letter == nullptr || letter->letterKind < kFirstDiplomacyLetter || letter->letterKind > kLastDiplomacyLetter)
        return -1;
    // Once the letter's goal is met, the ruler's army is no longer offered or accepted as a
    // destination.
    if (IsNinmujouAchieved(letter)) return -1;
    const CForce* force = FindForce(letter->GetTargetWord(0));
    if (force == nullptr || !force->IsValid()) return -1;
    // Written only when the force is valid; otherwise the caller's value stays as it was, so
    // callers test the returned ruler first.
    if (forceId != nullptr) *forceId = force->id;
    return force->GetRulerId();
}

int PlaceOf(const STargetRef& target) {
    const CTargetFunc* place = target.IsValid() ? target.GetTargetFunc() : nullptr;
    // Armies give -1 so that an army's index is not read as a place: army 12 is not city 12.
    return place != nullptr && target.Kind() != TargetKind::Army ? place->GetIndex() : -1;
}

bool IsLetterArmy(const STargetRef& target) {
    if (target.Kind() != TargetKind::Army || target.GetArmy() == nullptr) return false;
    const int army = target.GetArmy()->GetIndex();
    const int ruler = LetterRuler(nullptr);
    const CGunzei* record = army < CGunzei::kCount ? FindGunzei(army) : nullptr;
    // The ruler is tested for -1 first, or an army without a leader would match a letter without a
    // ruler. Only the army he leads himself counts, not the others of his force.
    return ruler >= 0 && record != nullptr && ReadBushouId(record->leaderId) == ruler;
}

}  // namespace

bool IsIdouDestinationAllowed(const std::vector<STargetRef>& picked) {
    if (picked.empty()) return true;
    for (const STargetRef& target : picked) {
        const int u = PlaceOf(target);
        if (u >= 0 && u < kCityCount) return true;
        // Cities pass without a condition, but a town needs a reason: place 75 passes only when
        // the letter or the designation names 75. Gates and other places go on to the army test,
        // which they fail.
        if (u >= kTownBase && u < kTownEnd && (u == LetterTownPlace() || u == GetPlayerDesignatedPlace())) return true;
        if (IsLetterArmy(target)) return true;
    }
    return false;
}

bool IsIdouCancelButton(int control) { return control == kIdouCancelControl; }

namespace {

// The plate of a place index: a city (0-59), a town (60-359) or a gate (360-379).
void UnlockPlaceWindow(int place) {
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    // Each kind of plate is numbered from 0, so the base is taken off: place 75 opens town plate
    // 15 and place 365 gate plate 5. Callers must pass a place of 0 or more, since a negative one
    // would be taken for a city.
    if (place < kTownBase) {
        screen.UnlockCityInfoWin(place);
    } else if (place < kTownEnd) {
        screen.UnlockTownInfoWin(place - kTownBase);
    } else {
        screen.UnlockGateInfoWin(place - kTownEnd);
    }
}

}  // namespace

bool RunIdouDestinationPick(std::vector<STargetRef>* picked) {
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    // The general lock has to come first; set after the unlocking below, it would shut the
    // permitted windows again.
    screen.SetSelectionLock(1);
    for (int city = 0; city < kCityCount; ++city)
        if (GetGameData().cities[static_cast<std::size_t>(city)].IsValid()) UnlockPlaceWindow(city);
    if (const int town = LetterTownPlace(); town >= 0) UnlockPlaceWindow(town);
    // A designated city needs no call of its own, because the loop above has opened every valid
    // city.
    if (const int place = GetPlayerDesignatedPlace(); place >= kTownBase && place < kTownEnd) UnlockPlaceWindow(place);
    int forceId = -1;
    if (const int ruler = LetterRuler(&forceId); ruler >= 0) {
        std::vector<CGunzei*> armies;
        (void)ListForceGunzei(forceId, &armies);
        for (const CGunzei* army : armies)
            if (army != nullptr && ReadBushouId(army->leaderId) == ruler) {
                // The first army the ruler leads himself is unlocked and the search stops; the
                // other armies of his force stay locked.
                screen.SetGunzeiInfoWinLock(army->id, 0);
                break;
            }
    }
    // The screen's mode is borrowed for the selection and put back below. No return lies between,
    // so a cancelled pick restores it and lifts the lock too.
    const int mode = screen.m_ScreenMode;
    screen.m_ScreenMode = kSelectKindMove;
    SMapSelectionCallbacks callbacks;
    callbacks.isValid = IsIdouDestinationAllowed;
    callbacks.onCommand = [](int control, const std::vector<STargetRef>&) { return IsIdouCancelButton(control); };
    const bool chosen = RunMapTargetSelection(screen, picked, callbacks);
    screen.m_ScreenMode = mode;
    screen.SetSelectionLock(0);
    return chosen;
}

namespace {

// The caption tells the player to pick a destination; its system buttons go (only while shown;
// the result says whether they were) and the filter's backdrop goes, so that the map is seen
// whole.
bool ShowPickCaption(CFilterWinMgr* manager) {
    if (manager == nullptr) return false;
    manager->Caption().captionImage = kPickCaptionGuide;
    manager->Caption().SetVisible(true);
    manager->SetCaptionText("");
    manager->SetVisible(true);
    // Read before the buttons are hidden; read afterwards, it would report them as not shown and
    // HidePickCaption would not bring them back.
    const bool buttonsShown = manager->SystemButtons().visible != 0;
    manager->SystemButtons().SetVisible(false);
    manager->filterWindow.SetVisible(false);
    return buttonsShown;
}

// The system buttons come back when they were shown; once the caption and the filter stand
// still, the manager and its caption go and the backdrop is back for the next screen.
void HidePickCaption(CFilterWinMgr* manager, bool buttonsShown) {
    if (manager == nullptr) return;
    if (buttonsShown) manager->SystemButtons().SetVisible(true);
    // Frames keep running until the slide has ended. A nonzero result from RunFrame ends the wait
    // early, and the caption is still taken down below.
    while (IsFilterCaptionSliding(manager))
        if (RunFrame() != 0) break;
    manager->SetVisible(false);
    manager->filterWindow.SetVisible(true);
    manager->Caption().captionImage = -1;
    manager->Caption().SetVisible(false);
}

}  // namespace

bool CCmdIdouExec::SelectDestination() {
    // Declared before the window, which keeps a pointer to it, so that the list is destroyed after
    // the window.
    std::vector<STargetRef> picked;
    CCmnSelectIdouWin window;
    window.Open();
    window.pickList = &picked;
    CFilterWinMgr* manager = GetFilterWinMgr();
    const bool buttonsShown = ShowPickCaption(manager);
    const bool chosen = window.RunModal(true);
    HidePickCaption(manager, buttonsShown);
    window.Close();
    if (CanShowResultOnMap()) GetStrategyWinMgr().m_MainCmdWin.Show(true);
    bool result = false;
    if (chosen) {
        // Later entries overwrite earlier ones, so the last target decides the result. An empty
        // list leaves it false.
        for (const STargetRef& target : picked) {
            const int u = PlaceOf(target);
            // PlaceOf gives -1 for an army, which sends it on to the next test; there its index is
            // checked before it is stored.
            if (u >= 0 && u < kPickPlaceCount) {
                place = u;
                result = true;
            } else if (target.Kind() == TargetKind::Army && target.GetArmy() != nullptr && target.GetArmy()->GetIndex() < CGunzei::kCount) {
                targetArmyId = target.GetArmy()->GetIndex();
                result = true;
            } else {
                result = false;
            }
        }
    }
    const CBushou* officer = FindBushou(officerId);
    // An armyId of -1 fails the unsigned range test and so means on foot. Picking the city he is
    // already in is no journey: the place is emptied and false returned, which makes Run end as if
    // the player had cancelled.
    if (result && static_cast<unsigned>(armyId) >= CGunzei::kCount && officer != nullptr && officerId == GetPlayerBushouId() &&
        officer->GetLocationKind() >= 0 && officer->GetLocationKind() < kPickWithArmy && place == officer->GetPresentCityId()) {
        place = -1;
        result = false;
    }
    return result;
}
