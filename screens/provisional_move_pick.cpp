// Provisional selection window of a move destination, logged.
#include "screens/provisional_move_pick.h"

#include <string>

#include "app/call_log.h"
#include "command/move_pick.h"
#include "screens/strategy_screen.h"
#include "stage/core/stage.h"

namespace {

constexpr int kGuideMap = 124;
constexpr int kGuidePanel = 125;
constexpr int kGuideWholeMap = 126;
// The place indexes of the first town and the first gate.
constexpr int kPickTownBase = 60;
constexpr int kPickGateBase = 360;

}  // namespace

void CCmnSelectIdouWinBase::Open() {
    // Nothing opens while this selection or any other is already open.
    if (IsSelectionOpen() || GetOpenSelection() != nullptr) return;
    CCmnSelectStageWinBase::Open();
    // The guide is set directly, so opening logs no "KeyGuide" entry; the first update logs one
    // only if the text then differs from 124.
    keyGuideText = kGuideMap;
    RecordCall("SelectIdou open");
}

void CCmnSelectIdouWinBase::Close() {
    // A second close returns here, so it neither logs again nor closes the base twice.
    if (!IsSelectionOpen()) return;
    keyGuideText = -1;
    RecordCall("SelectIdou close");
    CCmnSelectStageWinBase::Close();
}

// Without a pick list the test stops before the pick runs.
bool CCmnSelectIdouWinBase::RunPick() { return pickList != nullptr && RunIdouDestinationPick(pickList); }

void CCmnSelectIdouWinBase::Update() {
    if (!IsSelectionOpen()) return;
    // Panel focus is tested first, so it wins over the zoom level even on the whole map.
    const int text = GetStrategyWinMgr().IsPanelControlFocused() ? kGuidePanel : GetStage().cameraCtrl.ZoomLevel() == kOverviewZoomLevel ? kGuideWholeMap : kGuideMap;
    if (text != keyGuideText) RecordCall("KeyGuide " + std::to_string(text));
    keyGuideText = text;
}

// Place indexes run through cities, towns and gates in turn, and each base is subtracted to reach
// the plate: place 75 is town plate 15, place 362 gate plate 2. An index outside these ranges
// counts as locked.
bool IsPlaceWindowUnlocked(int place) {
    const CStrategyWinMgr& screen = GetStrategyWinMgr();
    if (place >= 0 && place < kPickTownBase) {
        const auto& plate = screen.m_CityInfoWins[static_cast<std::size_t>(place)];
        // A city plate has a second lock, the council pane's, and both must be clear.
        return plate.selectionLock == 0 && plate.CouncilPaneLock() == 0;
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
