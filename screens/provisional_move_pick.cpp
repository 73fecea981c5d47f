// Provisional pick of a move destination, answered from a script and logged.
#include "screens/provisional_move_pick.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/call_log.h"
#include "march/gunzei_func.h"
#include "march/target_func.h"
#include "screens/strategy_screen.h"
#include "sound/sound_entry.h"
#include "stage/core/stage.h"
#include "stage/core/play_services.h"

namespace {

constexpr int kGuideMap = 124;
constexpr int kGuidePanel = 125;
constexpr int kGuideWholeMap = 126;
// The place indexes of the first town and the first gate.
constexpr int kPickTownBase = 60;
constexpr int kPickGateBase = 360;

struct SPickState {
    std::vector<SMovePickStep> script;
};

SPickState& State() {
    static SPickState state;
    return state;
}


std::string Describe(const STargetRef& target) {
    if (target.Kind() == TargetKind::Army && target.GetArmy() != nullptr)
        return "army " + std::to_string(target.GetArmy()->GetIndex());
    const CTargetFunc* place = target.IsValid() ? target.GetTargetFunc() : nullptr;
    return place != nullptr ? "place " + std::to_string(place->GetIndex()) : "none";
}

// A pick of a window that the selection lock keeps greyed.
bool IsLockedPick(const STargetRef& target) {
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
    const int text = GetStrategyWinMgr().IsPanelControlFocused() ? kGuidePanel : GetStage().cameraCtrl.ZoomLevel() == kOverviewZoomLevel ? kGuideWholeMap : kGuideMap;
    if (text != keyGuideText) RecordCall("KeyGuide " + std::to_string(text));
    keyGuideText = text;
}

void SetMovePickMode(bool on) { RecordCall(on ? "MovePick on" : "MovePick off"); }

void ShowMovePickFrame(bool on) { RecordCall(on ? "PickFrame 35" : "PickFrame -1"); }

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
bool IsPlaceWindowUnlocked(int place) {
    const CStrategyWinMgr& screen = GetStrategyWinMgr();
    if (place >= 0 && place < kPickTownBase) {
        const auto& plate = screen.m_CityInfoWins[static_cast<std::size_t>(place)];
        return plate.selectionLock == 0 && plate.selectionLock2 == 0;
    }
    if (place >= kPickTownBase && place < kPickGateBase) {
        return screen.m_TownInfoWins[static_cast<std::size_t>(place - kPickTownBase)].selectionLock == 0;
    }
    if (place >= kPickGateBase && place < kPickGateBase + static_cast<int>(kMapGatePlates)) {
        return screen.m_GateInfoWins[static_cast<std::size_t>(place - kPickGateBase)].selectionLock == 0;
    }
    return false;
}
bool IsArmyWindowUnlocked(int army) {
    return army >= 0 && army < static_cast<int>(kMapArmyPlates) &&
           GetStrategyWinMgr().m_GunzeiInfoWins[static_cast<std::size_t>(army)].selectionLock == 0;
}
