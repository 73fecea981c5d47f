// The strategic-map screen object: construction, set-up and clearing, opening and closing, and
// its per-frame update, drawing and input.
#include "screens/strategy_screen.h"

#include <algorithm>
#include <optional>

#include "app/field_operate.h"
#include "app/run_frame.h"
#include "app/screen_settings.h"
#include "command/main_screen_layers.h"
#include "data/game.h"
#include "render/effect_slot.h"
#include "render/picking.h"
#include "render/view_set.h"
#include "screens/map_target_selection.h"
#include "text/text_tables.h"
#include "rules/player.h"
#include "data/bushou.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/camera/map_focus.h"
#include "stage/core/stage.h"
#include "stage/overlay/balloon_manager.h"
#include "ui/prims/draw_context.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/system/fade_filter.h"
#include "ui/system/still_bg_win_mgr.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/text_label.h"
#include "ui/toolkit/window_layers.h"

// Runs the strategic-map screen, which is one object built on first request and shared by the
// whole program. Init prepares the child windows and resets state, Open puts the screen into the
// window layers, Close takes it out again, and Clear undoes the set-up. While the screen is
// visible, Update refreshes windows, markers, map input and the clock, and Draw queues the
// backdrop and the drag frame. Input passes map clicks on and can enter a hold loop that runs
// frames itself until the information windows are dismissed. The debate mode leaves out several
// windows, so Open and Close have to see the same value of it.
bool MapIntroPending = false;
bool FreshStartFlag = false;
int PlayStartCounter = 0;
bool g_MapMarkerAnimOn = true;
std::uint8_t g_CityFocusOn = 0;
// Non-owning: the object itself lives in g_screenHolder. Init sets this pointer if it is null;
// Clear and the destructor reset it, so a reader must be ready for null before Init and after
// Clear.
CStrategyWinMgr* g_StrategyScreen = nullptr;

namespace {

// Built on first use, after the toolkit's globals.
std::optional<CStrategyWinMgr> g_screenHolder;
// The reference stays good until the static holder is destroyed at program exit. Clear does not
// destroy the object, so the same one can go through Init again.
CStrategyWinMgr& Screen() {
    if (!g_screenHolder) g_screenHolder.emplace();
    return *g_screenHolder;
}

constexpr int kScreenLayer = 1;
constexpr int kTownInfoLayer = 7;
// Command ids run to 3221; a saved clock code above it counts as none.
constexpr int kLastCommandId = 3221;
// Controls that keep the info hold of a command window opened from another one.
constexpr int kHoldKeepingIdA = 311;
constexpr int kHoldKeepingIdB = 1514;
// Screen mode 1, the transfer order's pick, and its caption's guide texts: a city under the
// player officer's authority, and any other.
constexpr int kScreenModeTransferPick = 1;
constexpr int kGuideOwnCity = 54;
constexpr int kGuideOtherCity = 30;

// The plate's transform controls take the plate as parent and its layer.
template <class Plate>
void AttachPlateTransforms(Plate& plate) {
    for (CCmnControl* control : {static_cast<CCmnControl*>(&plate.setTransform),
                                 static_cast<CCmnControl*>(&plate.resetTransform)}) {
        control->parent = &plate;
        if (plate.layer >= 0 && plate.layer < kWindowLayerCount) control->layer = plate.layer;
    }
}

template <class Plate>
void DetachPlateTransforms(Plate& plate) {
    // Clear runs this over its plate arrays, so that no transform control keeps a parent pointer
    // after the screen is taken down.
    plate.setTransform.parent = nullptr;
    plate.resetTransform.parent = nullptr;
}

}  // namespace

CStrategyWinMgr& GetStrategyWinMgr() { return Screen(); }

CStrategyWinMgr::CStrategyWinMgr() {
    m_TownInfoWin.visible = 0;
    // Every window starts hidden: the set-up and the screen's open show them.
    for (CCmnView* window : std::initializer_list<CCmnView*>{
             &m_HeaderWin, &m_SystemButtonWin, &m_MainCmdWin, &m_NinmujouWin, &m_MinimapWin, &m_JishouLogWin,
             &m_KeyGuideWin, &m_LineNaviWin, &m_MusterTargetWin, &m_SortieTargetWin, &m_GunzeiListWin,
             &m_CityInfoWin, &m_GunzeiInfoWin}) {
        window->visible = 0;
    }
    for (COnMapCommandWinBase* window : CommandWindows()) window->visible = 0;
    for (auto& plate : m_BushouInfoWins) plate.visible = 0;
    for (auto& plate : m_CityInfoWins) plate.visible = 0;
    for (auto& plate : m_TownInfoWins) plate.visible = 0;
    for (auto& plate : m_GateInfoWins) plate.visible = 0;
    for (auto& plate : m_GunzeiInfoWins) plate.visible = 0;
    x = 0;
    y = 0;
    // The size is read here, at the first use of the screen; neither Init nor Open reads it again.
    width = GetScreenWidth();
    height = GetScreenHeight();
}

CStrategyWinMgr::~CStrategyWinMgr() {
    // The test leaves the pointer alone when it refers to another instance.
    if (g_StrategyScreen == this) g_StrategyScreen = nullptr;
}

// Must run before Open: it prepares the windows that Open merely makes visible, such as the log
// and the line guide. It also resets m_DebateMode to false, so a debate has to be chosen after
// Init and before Open.
void CStrategyWinMgr::Init() {
    if (g_StrategyScreen == nullptr) g_StrategyScreen = this;
    m_Leaving = false;
    m_FocusTarget = nullptr;
    GetBalloonManager().Init();
    (void)m_JishouLogWin.Init();
    (void)m_LineNaviWin.Init();
    (void)m_CityInfoWin.Init();
    // Opened and hidden at once, so that later a plain SetVisible(true) is enough to show the
    // window, as Update does for the player's city.
    m_CityInfoWin.Open();
    m_CityInfoWin.SetVisible(false);
    // The layer is set ahead of Place and Open, so both run with the window already assigned to
    // it.
    m_TownInfoWin.layer = kTownInfoLayer;
    m_TownInfoWin.Place();
    m_TownInfoWin.CCmnWindow::Open();
    m_TownInfoWin.SetActive(false);
    for (CCmnControl* window : std::initializer_list<CCmnControl*>{&m_JishouLogWin, &m_LineNaviWin, &m_CityInfoWin}) {
        window->SetActive(false);
    }
    m_TownInfoWin.SetVisible(false);
    (void)m_GunzeiInfoWin.Init();
    for (COnMapCommandWinBase* window : CommandWindows()) (void)window->Init();
    (void)m_GunzeiListWin.Init();
    m_GunzeiListFlags = {};
    m_ShownCityCount = m_ShownTownCount = m_ShownGunzeiCount = m_ShownGateCount = 0;
    for (auto& plate : m_CityInfoWins) plate.Init();
    for (auto& plate : m_TownInfoWins) plate.Init();
    for (auto& plate : m_GateInfoWins) plate.Init();
    for (auto& plate : m_GunzeiInfoWins) plate.Init();
    for (auto& plate : m_BushouInfoWins) (void)plate.Setup();
    m_ShownBushouCount = 0;
    m_ShownCityWins = {};
    m_ShownTownWins = {};
    m_ShownGateWins = {};
    m_ShownGunzeiWins = {};
    m_RightPressX = m_RightPressY = -1;
    m_RightDragged = false;
    m_PointerEffect = nullptr;
    m_PointerTarget.Clear();
    // The system button window borrows pointers to two sibling members. They stay valid because
    // all three live and die with the screen object.
    m_SystemButtonWin.headerWin = &m_HeaderWin;
    m_SystemButtonWin.cityInfoWin = &m_CityInfoWin;
    m_DebateMode = false;
    m_CmdWinBusy = false;
    m_BlinkCounter = 0;
    // -1 marks that no clock code is saved, which is what UpdateClockForZoom tests for on entering
    // the overview zoom.
    m_SavedClockCode = -1;
    m_NinmujouWin.focus = 0;
    m_SubCmdMenuFlags = {};
}

// The counterpart of Init. It closes for good the windows that Close merely hides, such as the
// log, the line guide and the army list, and lets go of balloons, the pointer effect and cached
// buffers.
void CStrategyWinMgr::Clear() {
    g_StrategyScreen = nullptr;
    for (auto& plate : m_CityInfoWins) DetachPlateTransforms(plate);
    for (auto& plate : m_TownInfoWins) DetachPlateTransforms(plate);
    for (auto& plate : m_GateInfoWins) DetachPlateTransforms(plate);
    // These plates need more than the detaching: their sub-control is hidden and their cached
    // buffers are released as well.
    for (auto& plate : m_GunzeiInfoWins) {
        DetachPlateTransforms(plate);
        plate.HideSubControl();
        plate.ReleaseCachedBuffers();
    }
    for (auto& plate : m_BushouInfoWins) DetachPlateTransforms(plate);
    CloseInfoWindows();
    for (COnMapCommandWinBase* window : CommandWindows()) window->Term();
    ResetControlTransform(m_GunzeiListWin.setTransform);
    m_GunzeiListWin.ClearRows();
    m_GunzeiListWin.Close();
    GetTownArmyList().clear();
    m_GunzeiInfoWin.Close();
    GetWindowLayers().RemoveView(&m_GunzeiInfoWin);
    m_TownInfoWin.CCmnWindow::Close();
    ResetControlTransform(m_CityInfoWin.setTransform);
    m_CityInfoWin.ClearContent();
    m_CityInfoWin.Detach();
    for (CCmnInitAnimeWindowLeft<CMainJishouLogWinBase>* log : {&m_JishouLogWin}) {
        ResetControlTransform(log->setTransform);
        GetWindowLayers().RemoveView(&log->setTransform);
        GetWindowLayers().RemoveView(&log->resetTransform);
        log->Close();
    }
    ResetControlTransform(m_LineNaviWin.setTransform);
    GetWindowLayers().RemoveView(&m_LineNaviWin.setTransform);
    GetWindowLayers().RemoveView(&m_LineNaviWin.resetTransform);
    m_LineNaviWin.Close();
    GetBalloonManager().Clear();
    // The slot is stopped while the pointer still names it, then the pointer is nulled. Update
    // tests it for null, so it will not move a stopped effect afterwards.
    if (m_PointerEffect != nullptr) {
        StopEffectSlot(m_PointerEffect, false, true);
        m_PointerEffect = nullptr;
    }
    m_PointerTarget.Clear();
    HideMusterTarget(*this);
    HideSortieTarget(*this);
    m_HeaderWin.timeControl.RemoveFromFrame();
}

// The constructor, Init and Clear loop over this list to hide, initialise and terminate the
// windows. A command window added to the screen must be entered here, with the array size raised,
// or it misses all three steps.
std::array<COnMapCommandWinBase*, 8> CStrategyWinMgr::CommandWindows() {
    return {&m_CityCmdWin,   &m_CitySonotaCmdWin,   &m_CitySubCmdWin,     &m_TownCmdWin,
            &m_GunzeiCmdWin, &m_GunzeiSonotaCmdWin, &m_GunzeiGroupCmdWin, &m_PlayerCmdWin};
}

// Must name the same windows as the non-const overload above.
std::array<const COnMapCommandWinBase*, 8> CStrategyWinMgr::CommandWindows() const {
    return {&m_CityCmdWin,   &m_CitySonotaCmdWin,   &m_CitySubCmdWin,     &m_TownCmdWin,
            &m_GunzeiCmdWin, &m_GunzeiSonotaCmdWin, &m_GunzeiGroupCmdWin, &m_PlayerCmdWin};
}

// Shows the screen and resets its per-visit state. In debate mode the header, main command, log
// and line guide windows among others stay shut, and the city and army command windows open their
// debate forms instead.
void CStrategyWinMgr::Open() {
    layer = kScreenLayer;
    // Taken out before it is added, so that opening twice without a Close in between does not add
    // the screen on top of an existing entry.
    GetWindowLayers().RemoveView(this);
    GetWindowLayers().AddView(this);
    SetVisible(true);
    SetActive(false);
    if (!m_DebateMode) m_HeaderWin.Open();
    m_SystemButtonWin.Open();
    if (!m_DebateMode) {
        m_MainCmdWin.Open();
        m_NinmujouWin.Open();
    }
    m_MinimapWin.Open();
    if (!m_DebateMode) {
        m_JishouLogWin.SetVisible(true);
        m_LineNaviWin.SetVisible(true);
    }
    m_KeyGuideWin.Open();
    GetWindowLayers().AddView(&m_CursorGuide);
    if (!m_DebateMode) {
        m_GunzeiListWin.SetVisible(true);
    } else {
        m_CityCmdWin.OpenDebateForm();
        m_GunzeiCmdWin.OpenDebateForm();
    }
    m_GunzeiInfoWin.Open();
    // The heads-up windows take no input of their own here: they block no window below them.
    for (CCmnControl* window : std::initializer_list<CCmnControl*>{&m_HeaderWin, &m_SystemButtonWin, &m_MainCmdWin,
                                                                   &m_NinmujouWin, &m_MinimapWin, &m_KeyGuideWin,
                                                                   &m_GunzeiInfoWin}) {
        window->SetActive(false);
    }
    for (CCmnView* window : std::initializer_list<CCmnView*>{&m_HeaderWin, &m_SystemButtonWin, &m_MainCmdWin, &m_NinmujouWin,
                                                             &m_MinimapWin, &m_JishouLogWin, &m_KeyGuideWin, &m_CursorGuide,
                                                             &m_LineNaviWin, &m_GunzeiListWin}) {
        window->parent = this;
    }
    // From here on the state of the last visit is wiped. The selection and popup pointers go to
    // null so that Update and the input code cannot reach controls left from an earlier selection.
    m_ClickMode = m_NextClickMode = 0;
    m_FocusTarget = nullptr;
    m_InfoPending = m_TargetPickActive = m_CityFocusOn = false;
    m_OnMapInfoShown = true;
    m_InfoLayerOff = false;
    m_HudShownA = m_HudShownB = m_HudShownC = true;
    m_ScreenMode = 0;
    m_ShownCityCount = m_ShownTownCount = m_ShownGunzeiCount = m_ShownGateCount = 0;
    m_RightPressX = m_RightPressY = -1;
    g_CityFocusOn = 0;
    m_RightDragged = false;
    m_MainCmdWin.ResetPlates();
    m_KeepHudHidden = false;
    m_SelectionButtons = nullptr;
    m_SelectionSecond = nullptr;
    m_SelectionCaption = nullptr;
    m_ListFlags = {};
    m_SelectionOpen = false;
    m_PopupWin = nullptr;
    m_SubCmdMenuFlags = {};
    GetMapFocus().mapInputEnabled = true;
}

// Mirrors Open branch by branch, so m_DebateMode must not change in between; otherwise forms that
// were never opened would be closed and open windows would be left behind.
void CStrategyWinMgr::Close() {
    // Update may have switched map input off because the pointer was over an information window.
    // Once hidden, the screen's Update returns early and could not switch it back on, so it is
    // done here.
    GetMapFocus().mapInputEnabled = true;
    SetVisible(false);
    GetWindowLayers().RemoveView(this);
    GetWindowLayers().ClearFocus();
    if (m_DebateMode) {
        m_CityCmdWin.CloseDebateForm();
        m_GunzeiCmdWin.CloseDebateForm();
    } else {
        m_GunzeiListWin.SetVisible(false);
    }
    m_GunzeiInfoWin.Close();
    if (!m_DebateMode) m_HeaderWin.Close();
    m_SystemButtonWin.Close();
    if (!m_DebateMode) {
        m_MainCmdWin.Close();
        m_NinmujouWin.Close();
    }
    m_MinimapWin.Close();
    if (!m_DebateMode) {
        m_JishouLogWin.SetVisible(false);
        m_LineNaviWin.SetVisible(false);
    }
    m_KeyGuideWin.Close();
    GetWindowLayers().RemoveView(&m_CursorGuide);
}

void CStrategyWinMgr::Update() {
    if (!IsVisible()) return;
    UpdateOnMapInfoWins();
    // Click mode 2 is the state in which the pointer effect, the marked target and the two target
    // windows follow along each frame.
    if (m_ClickMode == 2) {
        vhgl::S_VECTOR4 point{};
        // The effect moves when the pointer hits the terrain and the slot still names this member
        // as its owner. A slot that has passed to another owner is left where it is.
        if (m_PointerEffect != nullptr && PickTerrainPoint(&point, false) && m_PointerEffect->IsOwnedBy(&m_PointerEffect)) {
            m_PointerEffect->SetPosition(point);
        }
        if (m_PointerMarkerOn && GetBalloonManager().current.NotEqual(m_PointerTarget)) {
            GetStage().markedTarget = m_PointerTarget;
        }
        PlaceMarkerWindow(m_MusterTargetWin, m_MusterFigure, m_MusterPos, true);
        PlaceMarkerWindow(m_SortieTargetWin, m_SortieFigure, m_SortiePos, false);
    }
    if (!MapIntroPending) {
        // The map takes no clicks through the main information window under the pointer.
        const CCmnView* front = nullptr;
        // The loop stops at the first visible window in the order city, town, army, and just that
        // one is hit-tested. With none visible the map always takes input.
        for (const CCmnView* window : std::initializer_list<const CCmnView*>{&m_CityInfoWin, &m_TownInfoWin, &m_GunzeiInfoWin}) {
            if (window->IsVisible()) {
                front = window;
                break;
            }
        }
        int mx = -1;
        int my = -1;
        GetMousePos(&mx, &my);
        GetMapFocus().mapInputEnabled = front == nullptr || !front->HitTest(mx, my);
    }
    // With the header hidden, as when a debate opens without it, the clock is left alone at any
    // zoom.
    if (m_HeaderWin.IsVisible()) UpdateClockForZoom(GetStage().cameraCtrl.ZoomLevel());
    if (m_ScreenMode == kScreenModeTransferPick && m_SelectionCaption != nullptr) {
        // The text is chosen anew each update, so the caption follows the pointer from city to
        // city: blank if asked for, otherwise text 54 over an own city and text 30 elsewhere.
        m_SelectionCaption->SetText(m_CaptionBlank               ? ""
                                    : IsPointedCityInOwnCities() ? GetMapScreenText(kGuideOwnCity)
                                                                 : GetMapScreenText(kGuideOtherCity));
    }
    const CBushou* player = GetPlayerBushou();
    if (player != nullptr && m_CityFocusOn && player->GetLocationKind() == 0 && !m_CityInfoWin.IsVisible() &&
        m_HeaderWin.IsVisible()) {
        m_CityInfoWin.SetVisible(true);
    }
    // Steps by 2 and wraps at 60: 0, 2, ... 58, 0. One cycle therefore takes 30 updates.
    m_BlinkCounter = (m_BlinkCounter + 2) % 60;
}

// Stops the clock at the overview zoom and restores it on leaving. m_SavedClockCode tells the two
// apart: -1 means the clock is untouched, a valid code means it is suspended and holds what to go
// back to.
void CStrategyWinMgr::UpdateClockForZoom(int level) {
    CTimeControl& clock = m_HeaderWin.timeControl;
    if (level == kOverviewZoomLevel) {
        // Saves on the first update at this zoom and not on later ones. A second save would find
        // the clock already stopped and replace the real speed with the hold code. For example, a
        // clock running at kClockCodeFirst + 1 keeps that code for the whole stay.
        if (m_SavedClockCode == -1 || m_SavedClockCode > kLastCommandId) {
            m_SavedClockCode = clock.button.stopped != 0 ? kClockCodeHold : clock.speedCode;
            if (m_SavedClockCode >= kClockCodeFirst && m_SavedClockCode <= kClockCodeFirst + 2) {
                clock.button.stopped = 1;
                clock.button.counter = 0;
            }
        }
        clock.SetEnabled(false);
        clock.button.SetEnabled(false);
        for (CTimeSpeedButton& button : clock.speedButtons) button.SetEnabled(false);
        return;
    }
    if (m_SavedClockCode == -1 || m_SavedClockCode > kLastCommandId) return;
    // Only the three codes from kClockCodeFirst on are set again as speeds. With any other saved
    // code the clock was not stopped here, so no speed is set.
    if (m_SavedClockCode >= kClockCodeFirst && m_SavedClockCode <= kClockCodeFirst + 2) SetClockSpeed(m_SavedClockCode);
    // Forgetting the code makes the following updates return early, so the controls are enabled
    // once per exit and the next overview can save afresh.
    m_SavedClockCode = -1;
    clock.SetEnabled(true);
    clock.button.SetEnabled(true);
    clock.SetSpeedMode(clock.speedCode);
}

void CStrategyWinMgr::Draw() {
    if (!IsVisible()) return;
    const CStillBgWinMgr* still = GetStillBgWinMgr();
    // The backdrop is queued unless a still picture is being shown.
    if (still == nullptr || !still->IsVisible()) BackdropPrim::Queue(-1);
    DrawOnMapInfoWins();
    if (m_DragFrame.shown && g_Prim2DContext != nullptr) {
        g_Prim2DContext->QueuePrims(&m_DragFrame.box, sizeof(m_DragFrame.box), kDrawKeyDefault);
    }
}

// Acts once per request: the pending flag is cleared before the marker effect is updated, and
// later passes return at once until it is set again.
void CStrategyWinMgr::DrawPass() {
    CBalloonManager& balloons = GetBalloonManager();
    if (balloons.markerReleasePending == 0) return;
    balloons.markerReleasePending = 0;
    balloons.UpdateMarkerEffect(false);
}

void CStrategyWinMgr::Input() {
    // RunInfoHold runs whole frames with m_InfoPending set, so this test also turns away an Input
    // call made from inside that loop.
    if (!IsVisible() || m_InfoPending || m_TargetPickActive) return;
    CWindowLayerSet& layers = GetWindowLayers();
    // A press that began on another view belongs to that view, and the map ignores it until it is
    // over.
    if (layers.pressed != nullptr && layers.pressed != this) return;
    const CStillBgWinMgr* still = GetStillBgWinMgr();
    if (still != nullptr && still->IsVisible()) return;
    HandleMapInput();
    // Does nothing unless the map input just handled has set m_InfoPending.
    RunInfoHold();
}

// Keeps the information windows up by running frames in a nested loop until m_InfoPending drops.
// It ends when RunFrame returns non-zero, when a control outside the city panel is activated, or
// when map input clears the flag.
void CStrategyWinMgr::RunInfoHold() {
    CWindowLayerSet& layers = GetWindowLayers();
    while (m_InfoPending) {
        layers.UpdateMouse();
        if (RunFrame() != 0) {
            m_InfoPending = false;
            return;
        }
        const CCmnControl* captured = layers.activated;
        const bool onCommandRow = m_CityInfoWin.IsPanelControl(captured);
        // Activating a control of the city window's own panel does not end the hold.
        if (captured != nullptr && !onCommandRow) {
            const int id = captured->GetId();
            // With a sub-window open, ids 311 and 1514 let the hold go on. With none open, the
            // same ids end it like any other control.
            if (!(m_SubWinOpen && (id == kHoldKeepingIdA || id == kHoldKeepingIdB))) {
                // While the city focus is on, the hold still ends but the information windows stay
                // open.
                if (!m_CityFocusOn) {
                    CloseInfoWindows();
                    m_SubWinOpen = false;
                }
                m_InfoPending = false;
                return;
            }
        }
        // The map gets input only while no view is hovered or pressed, so a click meant for a
        // window does not also reach the map.
        if (layers.hovered == nullptr && layers.pressed == nullptr) HandleMapInput();
    }
    m_InfoPending = false;
}

// ---------------------------------------------------------------------------------------------
// The map target the screen marks, which the map camera's moves turn to.

bool GetMarkedMapTarget(float out[3]) {
    const CStrategyWinMgr& screen = Screen();
    if (!screen.markedTargetShown) return false;
    std::copy(screen.markedTarget.begin(), screen.markedTarget.end(), out);
    return true;
}



