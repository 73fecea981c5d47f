/*
 * Frames the move destination pick with a cancel button and a key guide, and answers whether a map
 * plate is free of the selection lock. Open registers the button set and the guide with the screen
 * and the layers, Update changes the guide's text with the focus and the zoom, and Close undoes it
 * all. RunPick hands the actual picking to RunIdouDestinationPick, which fills pickList.
 */
#include "screens/commands/select_idou_win.h"

#include <cstddef>

#include "command/move_pick.h"
#include "screens/strategy_screen.h"
#include "stage/core/stage.h"
#include "text/text_tables.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kSelIdouGuideMap = 124;
constexpr int kSelIdouGuidePanel = 125;
constexpr int kSelIdouGuideWholeMap = 126;
// The cancel button's picture; the set's first button has none and stays hidden.
constexpr int kSelIdouCancelKind = 17;
constexpr int kSelIdouNoKind = 210;
// The place indexes of the first town and the first gate.
constexpr int kSelIdouTownBase = 60;
constexpr int kSelIdouGateBase = 360;

}  // namespace

CCmnSelectIdouWinBase::CCmnSelectIdouWinBase() { selectionKind = kSelectKindMove; }

// The qualified call runs this class's own Close while the buttons and the key guide still exist;
// on a window already closed it returns at once.
CCmnSelectIdouWinBase::~CCmnSelectIdouWinBase() { CCmnSelectIdouWinBase::Close(); }

void CCmnSelectIdouWinBase::Open() {
    if (IsSelectionOpen() || GetOpenSelection() != nullptr) return;
    CCmnSelectStageWinBase::Open();
    // If the base did not open, nothing may be registered, because Close returns early on a window
    // that is not open and would never take it off again.
    if (!IsSelectionOpen()) return;
    const SAnchor at = GetSelectWinAnchor(false);
    buttons.layer = layer;
    buttons.Setup(kSelectDecideSetId, kSelIdouNoKind, kSelIdouCancelKind, at.x, at.y);
    RegisterDialogButtons(buttons);
    GetStrategyWinMgr().m_SelectionButtons = &buttons;
    keyGuide.layer = layer;
    keyGuide.parent = this;
    ShowGuide(kSelIdouGuideMap);
    GetWindowLayers().AddView(&keyGuide);
}

void CCmnSelectIdouWinBase::Close() {
    if (!IsSelectionOpen()) return;
    GetWindowLayers().RemoveView(&keyGuide);
    keyGuide.parent = nullptr;
    keyGuideText = -1;
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    // The screen's pointer is cleared only while it still points at this window's buttons, so
    // another selection's set is left in place.
    if (screen.m_SelectionButtons == &buttons) screen.m_SelectionButtons = nullptr;
    UnregisterDialogButtons(buttons);
    CCmnSelectStageWinBase::Close();
}

bool CCmnSelectIdouWinBase::RunPick() { return pickList != nullptr && RunIdouDestinationPick(pickList); }

void CCmnSelectIdouWinBase::Update() {
    if (!IsSelectionOpen()) return;
    const CStrategyWinMgr& screen = GetStrategyWinMgr();
    // The panel's focus outranks the zoom: with the panel focused the text is 125 even at the
    // overview level.
    const int text = screen.IsPanelControlFocused() ? kSelIdouGuidePanel
                     : GetStage().cameraCtrl.ZoomLevel() == kOverviewZoomLevel ? kSelIdouGuideWholeMap
                                                                               : kSelIdouGuideMap;
    // The text is set again only when it changes, not on every call.
    if (text != keyGuideText) ShowGuide(text);
}

void CCmnSelectIdouWinBase::ShowGuide(int text) {
    keyGuideText = text;
    keyGuide.SetText(GetSystemText(text));
}

bool IsPlaceWindowUnlocked(int place) {
    const CStrategyWinMgr& screen = GetStrategyWinMgr();
    if (place >= 0 && place < kSelIdouTownBase) {
        const auto& plate = screen.m_CityInfoWins[static_cast<std::size_t>(place)];
        // A city's plate has two locks, and both must be 0 for it to be free.
        return plate.selectionLock == 0 && plate.CouncilPaneLock() == 0;
    }
    if (place >= kSelIdouTownBase && place < kSelIdouGateBase) {
        // Towns are indexed from 60: place 75 is plate 15.
        return screen.m_TownInfoWins[static_cast<std::size_t>(place - kSelIdouTownBase)].selectionLock == 0;
    }
    if (place >= kSelIdouGateBase && place < kSelIdouGateBase + static_cast<int>(kMapGatePlates)) {
        return screen.m_GateInfoWins[static_cast<std::size_t>(place - kSelIdouGateBase)].selectionLock == 0;
    }
    // Negative indexes and those past the last gate plate count as locked.
    return false;
}

bool IsArmyWindowUnlocked(int army) {
    // The range is tested first, so an id without a plate gives false and never reaches the array.
    return army >= 0 && army < static_cast<int>(kMapArmyPlates) &&
           GetStrategyWinMgr().m_GunzeiInfoWins[static_cast<std::size_t>(army)].selectionLock == 0;
}
