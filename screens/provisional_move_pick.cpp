// Provisional pick of a move destination, answered from a script and logged.
#include "screens/provisional_move_pick.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/call_log.h"
#include "march/gunzei_func.h"
#include "march/target_func.h"
#include "sound/sound_entry.h"
#include "stage/core/stage.h"
#include "stage/core/play_services.h"

namespace {

constexpr int kGuideMap = 124;
constexpr int kGuidePanel = 125;
constexpr int kGuideWholeMap = 126;

struct SPickState {
    std::vector<SMovePickStep> script;
    bool locked = false;
    std::vector<int> places;
    std::vector<int> armies;
    bool panelFocused = false;
};

SPickState& State() {
    static SPickState state;
    return state;
}

bool Contains(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

std::string Describe(const STargetRef& target) {
    if (target.Kind() == TargetKind::Army && target.GetArmy() != nullptr)
        return "army " + std::to_string(target.GetArmy()->GetIndex());
    const CTargetFunc* place = target.IsValid() ? target.GetTargetFunc() : nullptr;
    return place != nullptr ? "place " + std::to_string(place->GetIndex()) : "none";
}

// A pick of a window that the selection lock keeps greyed.
bool IsLockedPick(const STargetRef& target) {
    if (!State().locked) return false;
    if (target.Kind() == TargetKind::Army) return target.GetArmy() == nullptr || !IsArmyWindowUnlocked(target.GetArmy()->GetIndex());
    const CTargetFunc* place = target.IsValid() ? target.GetTargetFunc() : nullptr;
    return place == nullptr || !IsPlaceWindowUnlocked(place->GetIndex());
}

}  // namespace

void CCmnSelectIdouWinBase::Open() {
    keyGuideText = kGuideMap;
    RecordCall("SelectIdou open");
}

void CCmnSelectIdouWinBase::Close() {
    keyGuideText = -1;
    RecordCall("SelectIdou close");
}

void CCmnSelectIdouWinBase::Update() {
    const int text = IsPanelControlFocused() ? kGuidePanel : GetStage().cameraCtrl.ZoomLevel() == kOverviewZoomLevel ? kGuideWholeMap : kGuideMap;
    if (text != keyGuideText) RecordCall("KeyGuide " + std::to_string(text));
    keyGuideText = text;
}

void SetSelectionLock(bool on) {
    SPickState& s = State();
    s.locked = on;
    s.places.clear();
    s.armies.clear();
    RecordCall(on ? "SelectionLock 1" : "SelectionLock 0");
}

void UnlockPlaceWindow(int place) {
    State().places.push_back(place);
    RecordCall("Unlock place " + std::to_string(place));
}

void UnlockArmyWindow(int army) {
    State().armies.push_back(army);
    RecordCall("Unlock army " + std::to_string(army));
}

void SetMovePickMode(bool on) { RecordCall(on ? "MovePick on" : "MovePick off"); }

void ShowMovePickFrame(bool on) { RecordCall(on ? "PickFrame 35" : "PickFrame -1"); }

void ShowMainCityPanel() { RecordCall("MainCityPanel shown"); }

bool IsPanelControlFocused() { return State().panelFocused; }

bool RunStrategyMapPick(MovePickFilter filter, MovePickButton isCancel, std::vector<STargetRef>* picked) {
    SPickState& s = State();
    while (!s.script.empty()) {
        const SMovePickStep step = s.script.front();
        s.script.erase(s.script.begin());
        if (step.control >= 0) {
            if (isCancel != nullptr && isCancel(step.control)) {
                RecordCall("Pick cancel");
                return false;
            }
            continue;
        }
        const std::vector<STargetRef> one = {step.target};
        if (!IsLockedPick(step.target) && (filter == nullptr || filter(one))) {
            RecordCall("Pick " + Describe(step.target));
            if (picked != nullptr) *picked = one;
            return true;
        }
        RecordCall("Pick refused " + Describe(step.target));
        PlaySystemSe2();
    }
    RecordCall("Pick cancel");
    return false;
}

void SetMovePickScript(std::vector<SMovePickStep> steps) { State().script = std::move(steps); }
void SetPanelControlFocused(bool focused) { State().panelFocused = focused; }
bool IsPlaceWindowUnlocked(int place) { return !State().locked || Contains(State().places, place); }
bool IsArmyWindowUnlocked(int army) { return !State().locked || Contains(State().armies, army); }
