// The selection base: the open and close of the map screen's selection mode as one table of
// steps, each with its undo.
#include "screens/commands/select_stage_base.h"

#include <array>
#include <cstddef>

#include "data/bushou.h"
#include "data/city.h"
#include "march/target_func.h"
#include "render/view_module.h"
#include "render/view_set.h"
#include "rules/player.h"
#include "screens/strategy_screen.h"
#include "stage/camera/map_focus.h"
#include "stage/core/stage.h"
#include "stage/overlay/selection_display.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

CCmnSelectStageWinBase* g_OpenSelection = nullptr;

constexpr int kSelBaseCities = 60;
// The layers a selection switches off, in the order of the open (layer 4 takes 6 along).
constexpr std::array<int, 6> kSelBaseLayers = {4, 7, 9, 3, 12, 13};
// The player officer's location kinds in which the main command bar stays hidden after a
// selection that brings the camera back to a focused city.
constexpr int kSelBaseBarHiddenKindA = 0;
constexpr int kSelBaseBarHiddenKindB = 1;

void SelBaseSwitchLayers(bool on) {
    std::array<SLayerSwitch, kSelBaseLayers.size()> entries{};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // The close switches them on in the reverse order.
        const std::size_t at = on ? entries.size() - 1 - i : i;
        entries[i] = SLayerSwitch{kSelBaseLayers[at], on, false};
    }
    GetWindowLayers().SetLayersActive(entries.data(), static_cast<int>(entries.size()), false, true);
}

// ---- the steps: each open with its undo

using SelBaseStep = void (*)(CCmnSelectStageWinBase& w, CStrategyWinMgr& screen);

// The dimming filter: hidden at once when shown; shown again at close with its opening.
void SelBaseFilterOpen(CCmnSelectStageWinBase& w, CStrategyWinMgr&) {
    CFilterWinMgr* filter = GetFilterWinMgr();
    w.filterShownAtOpen = filter != nullptr && filter->filterWindow.IsVisible();
    if (w.filterShownAtOpen) filter->filterWindow.SetVisible(false);
}
void SelBaseFilterClose(CCmnSelectStageWinBase& w, CStrategyWinMgr&) {
    if (!w.filterShownAtOpen) return;
    w.filterShownAtOpen = false;
    CFilterWinMgr* filter = GetFilterWinMgr();
    if (filter == nullptr) return;
    filter->filterWindow.SetVisible(true);
    filter->filterWindow.OwnOpen(filter->filterWindow);
}

// The screen mode and the selection flags of the screen and the system buttons. The screen's
// selection-open flag goes with the in-selection flag at the end of the close.
void SelBaseModeOpen(CCmnSelectStageWinBase& w, CStrategyWinMgr& screen) {
    screen.m_SelectionOpen = true;
    screen.m_SystemButtonWin.forcedDisplay = 1;
    screen.m_ScreenMode = w.selectionKind;
}
void SelBaseModeClose(CCmnSelectStageWinBase&, CStrategyWinMgr& screen) {
    screen.m_SystemButtonWin.forcedDisplay = 0;
    screen.m_ScreenMode = 0;
}

// The list views turn the diplomacy-view switch on through its handler, unless it was on.
void SelBaseToggleOpen(CCmnSelectStageWinBase& w, CStrategyWinMgr& screen) {
    w.toggleAlreadyOn = false;
    if (w.KindRow().highlight != ESelectHighlight::Toggle271) return;
    if (screen.m_SystemButtonWin.stageSwitch != 0) {
        w.toggleAlreadyOn = true;
        return;
    }
    screen.m_SystemButtonWin.ToggleStageSwitch();
}
void SelBaseToggleClose(CCmnSelectStageWinBase& w, CStrategyWinMgr& screen) {
    if (FindSelectKind(screen.m_ScreenMode).highlight != ESelectHighlight::Toggle271) return;
    if (!w.toggleAlreadyOn) screen.m_SystemButtonWin.ToggleStageSwitch();
    w.toggleAlreadyOn = false;
}

// The map focus in its selection state.
void SelBaseFocusOpen(CCmnSelectStageWinBase&, CStrategyWinMgr&) { GetStageSelectionDisplay().focusSelection = true; }
void SelBaseFocusClose(CCmnSelectStageWinBase&, CStrategyWinMgr&) { GetStageSelectionDisplay().focusSelection = false; }

// The minimap takes the mouse, so that it scrolls the map during the selection.
void SelBaseMinimapOpen(CCmnSelectStageWinBase& w, CStrategyWinMgr& screen) {
    w.minimapIgnoredMouse = screen.m_MinimapWin.IgnoresMouse();
    screen.m_MinimapWin.SetIgnoresMouse(false);
    screen.m_MinimapWin.map.SetIgnoresMouse(false);
}
void SelBaseMinimapClose(CCmnSelectStageWinBase& w, CStrategyWinMgr& screen) {
    screen.m_MinimapWin.SetIgnoresMouse(w.minimapIgnoredMouse);
    screen.m_MinimapWin.map.SetIgnoresMouse(w.minimapIgnoredMouse);
}

// The focus found at open and the screen's in-selection flag.
void SelBaseInSelectionOpen(CCmnSelectStageWinBase& w, CStrategyWinMgr& screen) {
    w.focusedCity = -1;
    w.focusedAtOpen = screen.m_CityFocusOn;
    screen.m_InSelection = true;
}
void SelBaseInSelectionClose(CCmnSelectStageWinBase&, CStrategyWinMgr& screen) {
    screen.m_InSelection = false;
    screen.m_SelectionOpen = false;
}

// The camera: over a focused object it is copied and re-zoomed with the focus let go; without a
// focus the kinds that keep a copy take one. The close gives it back to a focused city, or to
// the copy for the kinds that keep one.
void SelBaseCameraOpen(CCmnSelectStageWinBase& w, CStrategyWinMgr& screen) {
    CCameraCtrl& camera = GetStage().cameraCtrl;
    w.cameraCopied = false;
    if (w.focusedAtOpen) {
        const CCity* city = screen.m_FocusTarget != nullptr ? screen.m_FocusTarget->GetCity() : nullptr;
        const int id = city != nullptr ? city->GetId() : -1;
        w.focusedCity = id >= 0 && id < kSelBaseCities ? id : -1;
        camera.SnapToCurrent();
        (void)GetMapFocus().FocusPlace(nullptr, 0);
        (void)camera.Update(GetMainView());
        camera.SaveState(w.cameraCopy);
        w.cameraCopied = true;
        const SCameraPoint& at = w.cameraCopy.state.lookAt;
        camera.SetLookAt(at);
        camera.JumpToZoomLevel(w.zoomLevel, vhgl::S_VECTOR4{static_cast<float>(at.x), static_cast<float>(at.y),
                                                            static_cast<float>(at.z), 1.0f});
        screen.SetMapHudShown(false);
        return;
    }
    if (w.KindRow().cameraCopy) {
        (void)camera.Update(GetMainView());
        camera.SaveState(w.cameraCopy);
        w.cameraCopied = true;
    }
}
void SelBaseCameraClose(CCmnSelectStageWinBase& w, CStrategyWinMgr& screen) {
    CCameraCtrl& camera = GetStage().cameraCtrl;
    if (w.focusedAtOpen && w.focusedCity >= 0 && w.focusedCity < kSelBaseCities) {
        camera.RestoreState(w.cameraCopy, false);
        const bool barShown = screen.m_MainCmdWin.IsVisible();
        (void)GetMapFocus().FocusCity(w.focusedCity, 0);
        // Without a player officer the bar keeps what it showed.
        const CBushou* player = GetPlayerBushou();
        const int where = player != nullptr ? player->GetLocationKind() : -1;
        screen.m_MainCmdWin.Show(where == kSelBaseBarHiddenKindA || where == kSelBaseBarHiddenKindB ? false : barShown);
    } else if (w.cameraCopied && FindSelectKind(screen.m_ScreenMode).cameraCopy) {
        // A window that sent the camera back with a glide keeps the glide, towards this copy.
        camera.RestoreState(w.cameraCopy, camera.IsRestoring());
        (void)GetMapFocus().FocusPlace(nullptr, 0);
        screen.SetFocusCity(-1);
    }
    w.cameraCopied = false;
}

// The current camera module's input step, so that the view follows the camera at once.
void SelBaseViewOpen(CCmnSelectStageWinBase&, CStrategyWinMgr&) { HandleCurrentModuleInput(); }
void SelBaseViewClose(CCmnSelectStageWinBase&, CStrategyWinMgr&) { HandleCurrentModuleInput(); }

// The HUD layers off, and on again in the reverse order.
void SelBaseLayersOpen(CCmnSelectStageWinBase&, CStrategyWinMgr&) { SelBaseSwitchLayers(false); }
void SelBaseLayersClose(CCmnSelectStageWinBase&, CStrategyWinMgr&) { SelBaseSwitchLayers(true); }

// The on-map information windows back after a re-zoom over a focused object.
void SelBaseHudOpen(CCmnSelectStageWinBase& w, CStrategyWinMgr& screen) {
    if (w.focusedAtOpen) screen.SetMapHudShown(true);
}

// The window itself: no id, no rectangle, and inactive, so that the mouse reaches the map.
void SelBaseWindowOpen(CCmnSelectStageWinBase& w, CStrategyWinMgr&) {
    w.SetIdAndRect(-1, SViewRect{0, 0, 0, 0});
    w.CCmnWindow::Open();
    w.SetActive(false);
}
void SelBaseWindowClose(CCmnSelectStageWinBase& w, CStrategyWinMgr&) { w.CCmnWindow::Close(); }

struct SSelBaseStep {
    const char* name;
    SelBaseStep open;
    SelBaseStep close;  // null: nothing to undo
    int closeOrder;     // 1-based; 0 without an undo
};

// In the order of the open; closeOrder gives the order of the undos.
constexpr std::array<SSelBaseStep, 11> kSelBaseSteps = {{
    {"filter", SelBaseFilterOpen, SelBaseFilterClose, 9},
    {"screen mode", SelBaseModeOpen, SelBaseModeClose, 8},
    {"diplomacy toggle", SelBaseToggleOpen, SelBaseToggleClose, 4},
    {"map focus", SelBaseFocusOpen, SelBaseFocusClose, 5},
    {"minimap", SelBaseMinimapOpen, SelBaseMinimapClose, 7},
    {"in selection", SelBaseInSelectionOpen, SelBaseInSelectionClose, 10},
    {"camera", SelBaseCameraOpen, SelBaseCameraClose, 3},
    {"camera module", SelBaseViewOpen, SelBaseViewClose, 6},
    {"layers", SelBaseLayersOpen, SelBaseLayersClose, 2},
    {"information windows", SelBaseHudOpen, nullptr, 0},
    {"window", SelBaseWindowOpen, SelBaseWindowClose, 1},
}};

constexpr int kSelBaseUndoCount = 10;

// Every undo has one place in the close.
constexpr bool SelBaseCloseOrderIsWhole() {
    std::array<int, kSelBaseUndoCount + 1> seen{};
    for (const SSelBaseStep& step : kSelBaseSteps) {
        if ((step.close == nullptr) != (step.closeOrder == 0)) return false;
        if (step.closeOrder < 0 || step.closeOrder > kSelBaseUndoCount) return false;
        if (step.closeOrder > 0 && seen[static_cast<std::size_t>(step.closeOrder)]++ != 0) return false;
    }
    return true;
}
static_assert(SelBaseCloseOrderIsWhole());

}  // namespace

CCmnSelectStageWinBase::CCmnSelectStageWinBase() {
    SetVisible(false);
    layer = kSelectStageLayer;
}

CCmnSelectStageWinBase::~CCmnSelectStageWinBase() {
    if (open_) CCmnSelectStageWinBase::Close();
}

void CCmnSelectStageWinBase::Open() {
    if (open_ || g_OpenSelection != nullptr) return;
    open_ = true;
    g_OpenSelection = this;
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    for (const SSelBaseStep& step : kSelBaseSteps) step.open(*this, screen);
}

void CCmnSelectStageWinBase::Close() {
    if (!open_) return;
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    for (int order = 1; order <= kSelBaseUndoCount; ++order) {
        for (const SSelBaseStep& step : kSelBaseSteps) {
            if (step.closeOrder == order) step.close(*this, screen);
        }
    }
    open_ = false;
    if (g_OpenSelection == this) g_OpenSelection = nullptr;
}

bool CCmnSelectStageWinBase::RunPick() {
    if (pickList == nullptr) return false;
    SMapSelectionContext context;
    context.originCity = pickInitialCity;
    return RunMapTargetSelection(GetStrategyWinMgr(), pickList, pick, pickMode, &context);
}

bool CCmnSelectStageWinBase::OnControlClick(int /*controlId*/) { return false; }
void CCmnSelectStageWinBase::OnControlHover(int /*controlId*/) {}

CCmnSelectStageWinBase* GetOpenSelection() { return g_OpenSelection; }

std::uint8_t g_MapPointerEnterHeld = 0;

bool HasMapPointerMoved(bool compareOnly) {
    if (!ArePadButtonsDown(kPadEnter) && g_MapPointerEnterHeld == 0) return false;
    const std::array<float, 4>& now = GetStrategyWinMgr().m_MapPointerRect;
    if (!compareOnly && now == std::array<float, 4>{}) return false;
    return now != GetStage().cameraCtrl.lastPickRect;
}

std::vector<SSelectStepInfo> SelectProtocolSteps() {
    std::vector<SSelectStepInfo> steps;
    int openOrder = 0;
    for (const SSelBaseStep& step : kSelBaseSteps) steps.push_back({step.name, ++openOrder, step.closeOrder});
    return steps;
}
