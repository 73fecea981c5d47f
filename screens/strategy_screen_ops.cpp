// The operations other code calls on the map screen: the clock and the panels, the plates and
// the HUD, the focus, the information windows and the popups, and the selection support.
#include "screens/strategy_screen.h"

#include <algorithm>

#include "app/field_operate.h"
#include "data/bushou.h"
#include "data/city.h"
#include "data/game.h"
#include "events/story/event_runner.h"
#include "march/gunzei_func.h"
#include "march/target_func.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_lookups.h"
#include "rules/candidate_lists.h"
#include "rules/gunzei_rules.h"
#include "rules/player.h"
#include "rules/transfer_rules.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/camera/map_focus.h"
#include "stage/core/stage.h"
#include "stage/overlay/balloon_manager.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

// The same bound tests city ids and place indexes: a place whose index is 60 or more is treated
// below as something other than a city.
constexpr int kOpsCityCount = 60;
// Location kinds of the player's officer: 1 travelling, 2 in a city on a visit; above 6 none.
constexpr int kOpsTravellingKind = 1;
constexpr int kOpsVisitingKind = 2;
constexpr int kOpsLastLocationKind = 6;
// The scheduled action of his own business in a city.
constexpr int kOpsOwnBusinessAction = 21;
// The command bar's button of each guide type 0-14.
constexpr std::array<int, 15> kMainCmdGuideButtons = {0, 1, 2, 3, 4, 5, 10, 13, 14, 15, 18, 19, 20, 21, 22};

bool IsOpsCity(int city) { return city >= 0 && city < kOpsCityCount; }

// Close when visible; whether it was.
bool CloseOpsWindowIfVisible(CCmnWindow& window) {
    // A window that is not visible gets no Close call, and the false result lets the caller tell
    // whether anything was really closed.
    if (!window.IsVisible()) return false;
    window.Close();
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Clock and panels

void CStrategyWinMgr::SetClockSpeed(int code) {
    CTimeControl& clock = m_HeaderWin.timeControl;
    if (code == kClockCodeHold) {
        // The hold leaves speedCode as it was, so the speed in force before it can still be read
        // from the clock.
        clock.button.stopped = 1;
    } else if (code >= kClockCodeFirst && code <= kClockCodeFirst + 2) {
        clock.SetSpeedMode(code);
        clock.button.stopped = 0;
    } else {
        // An unknown code leaves here, before the counter reset below, so it changes nothing.
        return;
    }
    clock.button.counter = 0;
}

// Holds the clock while the camera is at the overview level and restores its speed on leaving.
// m_SavedClockCode carries the state between calls: -1 means nothing is saved. With speed 92
// running, entering saves 92 and stops the clock; leaving calls SetClockSpeed(92) and puts -1
// back.
void CStrategyWinMgr::SyncClockWithZoom() {
    CTimeControl& clock = m_HeaderWin.timeControl;
    if (GetStage().cameraCtrl.ZoomLevel() == kOverviewZoomLevel) {
        // Only the first call at the overview level may save. A second save would read the hold
        // set just below, store 94 and lose the speed to return to.
        if (m_SavedClockCode != -1) return;
        m_SavedClockCode = clock.button.stopped != 0 ? kClockCodeHold : clock.speedCode;
        // A clock that was already held saves 94, which lies outside 91-93, so it is not touched
        // here and is still held after the zoom ends.
        if (m_SavedClockCode >= kClockCodeFirst && m_SavedClockCode <= kClockCodeFirst + 2) {
            clock.button.stopped = 1;
            clock.button.counter = 0;
        }
        return;
    }
    if (m_SavedClockCode >= kClockCodeFirst && m_SavedClockCode <= kClockCodeFirst + 2) SetClockSpeed(m_SavedClockCode);
    m_SavedClockCode = -1;
}

// Settles a waiting notification: it is delivered only when the clock is enabled and visible, but
// dropped in either case, so it cannot fire later when the clock is shown again.
void CStrategyWinMgr::ReleaseClockButton() {
    CTimeControl& clock = m_HeaderWin.timeControl;
    if (clock.notifyPending != 0 && clock.IsEnabled() && clock.IsVisible()) clock.Notify();
    clock.notifyPending = 0;
}

void CStrategyWinMgr::ShowSidePanels(bool show) {
    m_NinmujouWin.SetVisible(show);
    m_MinimapWin.SetVisible(show);
    m_LineNaviWin.SetVisible(show);
    // The army list follows the switch here even when its keepClosed is set, unlike in
    // SetMapHudShown.
    m_GunzeiListWin.SetVisible(show);
}

// Reads the window's own flag and its direct parent instead of the window's IsVisible, which can
// be false while that flag is still set; SetFocusCity handles just such a case.
bool CStrategyWinMgr::IsMainCmdWinShown() const {
    if (m_MainCmdWin.parent != nullptr && !m_MainCmdWin.parent->IsVisible()) return false;
    return m_MainCmdWin.visible != 0;
}

bool CStrategyWinMgr::IsKeyGuideShown() const { return m_KeyGuideWin.IsVisible(); }

void CStrategyWinMgr::SetMainCmdGuide(int type) {
    // The table skips buttons, so type and button part ways after 5: type 6 guides button 10 and
    // type 14 button 22. Types -1 and 15 both give -1.
    m_MainCmdWin.guidedButton =
        type >= 0 && type < static_cast<int>(kMainCmdGuideButtons.size()) ? kMainCmdGuideButtons[static_cast<std::size_t>(type)] : -1;
}

// ---------------------------------------------------------------------------------------------
// On-map plates and the HUD

void CStrategyWinMgr::ShowOnMapInfoWins(bool show) {
    // The flag records the last request, while the loops walk every slot of the four arrays, used
    // or not. The plates of officers travelling alone are not switched here.
    m_OnMapInfoShown = show;
    for (auto& plate : m_CityInfoWins) plate.SetVisible(show);
    for (auto& plate : m_TownInfoWins) plate.SetVisible(show);
    for (auto& plate : m_GunzeiInfoWins) plate.SetVisible(show);
    for (auto& plate : m_GateInfoWins) plate.SetVisible(show);
}

void CStrategyWinMgr::SetMapHudShown(bool show) {
    ShowOnMapInfoWins(show);
    m_HudShownA = show;
    GetBalloonManager().hudShown = show ? 1 : 0;
    m_HudShownB = show;
    m_HudShownC = show;
    // keepClosed blocks both directions: the list is neither shown nor hidden by the HUD switch
    // while it is set.
    if (m_GunzeiListWin.keepClosed == 0) m_GunzeiListWin.SetVisible(show);
}

bool CStrategyWinMgr::IsCityInfoWinShown(int id) const {
    // The range test comes first, so an id such as -1 or 60 answers false and never indexes the
    // array.
    return id >= 0 && id < static_cast<int>(kMapCityPlates) && m_CityInfoWins[static_cast<std::size_t>(id)].IsVisible();
}
bool CStrategyWinMgr::IsTownInfoWinShown(int id) const {
    return id >= 0 && id < static_cast<int>(kMapTownPlates) && m_TownInfoWins[static_cast<std::size_t>(id)].IsVisible();
}
bool CStrategyWinMgr::IsGateInfoWinShown(int id) const {
    return id >= 0 && id < static_cast<int>(kMapGatePlates) && m_GateInfoWins[static_cast<std::size_t>(id)].IsVisible();
}

// Locks or frees every plate at once, the travelling officers' included; IsPlatePickable then
// refuses the locked ones. To leave only some targets pickable, lock all first and then free
// single plates with the Unlock methods, since a later call here overwrites them.
void CStrategyWinMgr::SetSelectionLock(std::uint8_t flag) {
    for (auto& plate : m_CityInfoWins) {
        plate.selectionLock = flag;
        plate.SetCouncilPaneLock(flag);
    }
    for (auto& plate : m_TownInfoWins) plate.selectionLock = flag;
    for (auto& plate : m_GateInfoWins) plate.selectionLock = flag;
    for (auto& plate : m_GunzeiInfoWins) plate.selectionLock = flag;
    for (auto& plate : m_BushouInfoWins) plate.selectionLock = flag;
}

void CStrategyWinMgr::UnlockCityInfoWin(int id) {
    if (id < 0 || id >= static_cast<int>(kMapCityPlates)) return;
    auto& plate = m_CityInfoWins[static_cast<std::size_t>(id)];
    plate.selectionLock = 0;
    // A city plate has a second lock for its council pane. SetSelectionLock sets both, so both
    // must be cleared for the plate to be fully free.
    plate.SetCouncilPaneLock(0);
}
void CStrategyWinMgr::UnlockTownInfoWin(int id) {
    if (id >= 0 && id < static_cast<int>(kMapTownPlates)) m_TownInfoWins[static_cast<std::size_t>(id)].selectionLock = 0;
}
void CStrategyWinMgr::UnlockGateInfoWin(int id) {
    if (id >= 0 && id < static_cast<int>(kMapGatePlates)) m_GateInfoWins[static_cast<std::size_t>(id)].selectionLock = 0;
}
void CStrategyWinMgr::SetGunzeiInfoWinLock(int armyId, std::uint8_t value) {
    if (armyId >= 0 && armyId < static_cast<int>(kMapArmyPlates)) {
        // Stores the given value, so one army can be locked as well as freed, unlike the Unlock
        // methods for cities, towns and gates.
        m_GunzeiInfoWins[static_cast<std::size_t>(armyId)].selectionLock = value;
    }
}

// Works on the lists of shown plates, not on the plate arrays, so a plate that is in no list keeps
// its old flag. Each list is walked to its full length, and empty slots are null.
void CStrategyWinMgr::SetEndingFlag(std::uint8_t flag) {
    const auto mark = [flag](auto& shown) {
        for (auto* plate : shown) {
            if (plate != nullptr) plate->ending = flag;
        }
    };
    mark(m_ShownCityWins);
    mark(m_ShownTownWins);
    mark(m_ShownGateWins);
    mark(m_ShownGunzeiWins);
}

// ---------------------------------------------------------------------------------------------
// Focus, information windows and popups

void CStrategyWinMgr::CloseInfoWindows() {
    bool any = false;
    // The city window is set up once and only hidden; the others close.
    if (m_CityInfoWin.IsVisible()) {
        m_CityInfoWin.SetVisible(false);
        any = true;
    }
    for (CCmnWindow* window : std::initializer_list<CCmnWindow*>{&m_TownInfoWin, &m_GunzeiInfoWin}) {
        // The call stands left of the || on purpose: with any first, short-circuiting would leave
        // the second window open once one had been closed.
        any = CloseOpsWindowIfVisible(*window) || any;
    }
    for (COnMapCommandWinBase* window : CommandWindows()) any = CloseOpsWindowIfVisible(*window) || any;
    // Cleared only if something was closed here, so a call with nothing open leaves the flag as it
    // stands. The pending camera move below is dropped in both cases.
    if (any) m_SubWinOpen = false;
    GetStage().cameraCtrl.pendingMove = false;
    // While a target is being picked the balloon selection is still in use and must survive the
    // closing of the windows.
    if (!m_TargetPickActive) GetBalloonManager().ResetSelection(false);
}

// Moves the focus to a city, or takes it away for any value outside 0-59. Without a city the
// window is hidden and the HUD comes back; with one the old windows close, the city window is
// filled and the HUD gives way, leaving the army plates. m_FocusCity keeps the value as given, so
// m_CityFocusOn must be tested before it is used as a city id.
void CStrategyWinMgr::SetFocusCity(int city) {
    const bool focused = IsOpsCity(city);
    m_FocusCity = city;
    m_CityFocusOn = focused;
    g_CityFocusOn = focused ? 1 : 0;
    m_InfoPending = false;
    if (!focused) {
        m_FocusTarget = nullptr;
        if (m_CityInfoWin.IsVisible()) m_CityInfoWin.SetVisible(false);
        // A story event may hold the window's own flag: it goes once more, without its animation.
        const CCmnView* parentView = m_CityInfoWin.parent;
        if (!m_CityInfoWin.IsVisible() && (parentView == nullptr || parentView->IsVisible()) && m_CityInfoWin.visible != 0 &&
            IsStoryEventRunning()) {
            // The animation is switched off for this one hide and must be switched on again, or
            // later openings and closings would lose it too.
            m_CityInfoWin.animate = 0;
            m_CityInfoWin.SetVisible(false);
            m_CityInfoWin.animate = 1;
        }
        if (!m_KeepHudHidden) SetMapHudShown(true);
        return;
    }
    // Closes the windows of the former focus before the new city is filled in; it also closes the
    // on-map command windows.
    CloseInfoWindows();
    const CBushou* player = GetPlayerBushou();
    // Visiting (location kind 2) an officer, the player sees neither the bar nor the window; on
    // his own business (action kind 21) he does.
    bool visiting = false;
    if (player != nullptr) {
        int location = player->GetLocationKind();
        // Kinds above 6 become -1, which is neither travelling nor visiting, so the command bar
        // may still be shown for them.
        if (location > kOpsLastLocationKind) location = -1;
        const int action = GetBushouBehaviorKind(player);
        // Kind 2 with action 21 gives false, so the bar and window stay available; kind 2 with any
        // other action gives true.
        visiting = location == kOpsVisitingKind && action != kOpsOwnBusinessAction;
        if (location != kOpsTravellingKind && !visiting && m_HeaderWin.IsVisible()) m_MainCmdWin.Show(true);
    }
    m_FocusTarget = GetPlaceFunc(static_cast<std::uint32_t>(city));
    // A focus target that is not a city ends here: no window is filled and the HUD stays as it is.
    if (m_FocusTarget != nullptr && m_FocusTarget->GetIndex() >= kOpsCityCount) return;
    if (StrategyLoopMode == kLoopRun || StrategyLoopMode == kLoopPaused) {
        m_CityInfoWin.SetCity(city, 0, 1, 1);
        m_CityInfoWin.viewByte = 0;
        m_CityInfoWin.Refresh();
        // The window has been filled by now even if it may not open, so it holds the right city
        // when it is shown later.
        if (!MapIntroPending && !visiting && m_CityInfoWin.suppressOpen == 0 && m_HeaderWin.IsVisible()) {
            m_CityInfoWin.SetVisible(true);
        }
    }
    SetMapHudShown(false);
    // SetMapHudShown(false) has just cleared this flag and hidden the army plates. Both are put
    // back after it, so only the city, town and gate plates stay hidden; the reverse order would
    // undo them.
    m_OnMapInfoShown = true;
    for (auto& plate : m_GunzeiInfoWins) plate.SetVisible(true);
}

int CStrategyWinMgr::CyclePanelFocus() { return CycleStrategyPanelFocus(true); }

void CStrategyWinMgr::ShowCityInfoWin(bool show) {
    // A request to show without a focused city falls through to the hiding part below.
    if (show && m_CityFocusOn) {
        m_FocusTarget = GetPlaceFunc(static_cast<std::uint32_t>(m_FocusCity));
        if (IsOpsCity(m_FocusCity)) {
            m_CityInfoWin.SetCity(m_FocusCity, 0, 1, 1);
            // With the header hidden the window only takes over its city and is not opened.
            if (m_HeaderWin.IsVisible()) {
                m_CityInfoWin.SetVisible(true);
            }
        }
        return;
    }
    if ((m_CityInfoWin.parent == nullptr || m_CityInfoWin.parent->IsVisible()) && m_CityInfoWin.visible != 0) {
        m_CityInfoWin.SetVisible(false);
    }
    m_InfoPending = false;
}

void CStrategyWinMgr::ClosePopupAndInfo() {
    if (m_PopupWin != nullptr) {
        m_PopupWin->Close();
        if (m_PopupOwner != nullptr) m_PopupOwner->SetPressed(false);
        // Nulled so that a second call does not close the same popup again. The owner's pointer
        // stays and is only used while a popup is set.
        m_PopupWin = nullptr;
    }
    if (m_InfoPending) CloseInfoWindows();
}

// Gives the first visible command window in the order of CommandWindows(); the chooser counts only
// when none is visible, and with neither the rectangle is empty.
SViewRect CStrategyWinMgr::GetOpenCmdWinRect() const {
    for (const COnMapCommandWinBase* window : CommandWindows()) {
        if (window->IsVisible()) return window->GetAbsoluteRect();
    }
    if (m_ChooserWin != nullptr) return m_ChooserWin->GetAbsoluteRect();
    return {};
}

void CStrategyWinMgr::StartFollowPlayer() {
    const CBushou* player = GetPlayerBushou();
    const bool inCity = player != nullptr && player->GetLocationKind() == 0;
    if (inCity || GetStage().cameraCtrl.ZoomLevel() < kOverviewZoomLevel) m_MinimapWin.SetVisible(true);
    // This only raises the request; UpdateFollowPlayer does the moving and clears the flag when it
    // is done.
    GetGameData().player.cameraFollow = 1;
}

// Serves the follow request on repeated calls. A player in a city needs one jump, after which the
// request ends; a player in an army is followed until a city takes the focus.
void CStrategyWinMgr::UpdateFollowPlayer() {
    // A reference into the game data: the assignments to follow below change the stored flag
    // itself.
    std::uint8_t& follow = GetGameData().player.cameraFollow;
    CMapFocus& focus = GetMapFocus();
    const CCameraCtrl& camera = GetStage().cameraCtrl;
    if (follow == 0) {
        // The followed army is released only once the camera has finished its steps and is away
        // from the overview level.
        if (camera.step == camera.steps && camera.ZoomLevel() != kOverviewZoomLevel) focus.followedArmy = nullptr;
        return;
    }
    const CBushou* player = GetPlayerBushou();
    // The request stays set, so a later call tries again; the same holds when no army is found at
    // the end.
    if (player == nullptr) return;
    const int city = player->GetPresentCityId();
    if (player->GetLocationKind() == 0 && IsOpsCity(city)) {
        focus.JumpToCity(city);
        follow = 0;
        return;
    }
    // The army is checked again on each call, because the player may have left it; if so, the
    // search below looks for his present one.
    if (focus.followedArmy != nullptr && IsPlayerInGunzeiById(focus.followedArmy->GetIndex())) {
        if (m_CityFocusOn) {
            follow = 0;
        } else {
            (void)focus.SetFollowedArmy(focus.followedArmy);
        }
        return;
    }
    for (std::uint32_t i = 0; i < CGunzeiFunc::kCount; ++i) {
        CGunzeiFunc* army = GetGunzeiFunc(i);
        if (army != nullptr && army->IsActive() && IsPlayerInGunzeiById(army->GetIndex())) {
            (void)focus.SetFollowedArmy(army);
            return;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Selection support

bool CStrategyWinMgr::IsCityPickMode(bool withMode20) const {
    // Covers 15-19, 21 and 22; mode 20 counts only when the caller asks for it.
    return (m_ScreenMode >= 15 && m_ScreenMode <= 22 && m_ScreenMode != 20) || (withMode20 && m_ScreenMode == 20);
}

int CStrategyWinMgr::MarkCityOfTarget(const STargetRef& target) {
    if (target.Kind() != TargetKind::Place) return -1;
    const CPlaceFunc* place = target.GetPlace();
    if (place == nullptr) return -1;
    const int index = place->GetIndex();
    // A place that is not a city returns its index and leaves m_MarkedCity alone: index 75 gives
    // 75. Callers must therefore check the result against 60 before taking it for a city id.
    if (index < 0 || index >= kOpsCityCount) return index;
    const CCity* city = place->GetCity();
    if (city == nullptr) return 0;
    const int id = city->GetId();
    m_MarkedCity = id >= 0 && id < kOpsCityCount ? id : -1;
    return m_MarkedCity;
}

void CStrategyWinMgr::UpdateMarkedCityWin() {
    for (int i = 0; i < m_ShownCityCount && i < static_cast<int>(kMapCityPlates); ++i) {
        const COnMapCityInfoWinBase* plate = m_ShownCityWins[static_cast<std::size_t>(i)];
        if (plate != nullptr && plate->CityId() == m_MarkedCity) {
            // This is a position in the list of shown plates, not a city id: city 42 shown third
            // gives 2. It has to be looked up again when the list changes. If the marked city is
            // not shown, the former position stays.
            m_MarkedCityWin = i;
            return;
        }
    }
}

void CStrategyWinMgr::PressMarkedCityButton() {
    // The list may have become shorter since the position was stored, so it is checked against the
    // present count.
    if (m_MarkedCityWin < 0 || m_MarkedCityWin >= m_ShownCityCount) return;
    COnMapCityInfoWinBase* plate = m_ShownCityWins[static_cast<std::size_t>(m_MarkedCityWin)];
    if (plate == nullptr) return;
    std::array<CCmnControl*, 2> buttons{};
    if (plate->PlateButtons(m_ScreenMode, &buttons) == 0) return;
    // The first button is taken when it is visible or when there is no second; otherwise the
    // second stands in for it. A non-zero result from PlateButtons is relied on to have filled the
    // first.
    CCmnControl* button = buttons[0]->IsVisible() || buttons[1] == nullptr ? buttons[0] : buttons[1];
    GetWindowLayers().PressControl(button);
}

bool CStrategyWinMgr::IsPanelControlFocused() const {
    if (m_ScreenMode != 1) return false;
    const CWindowLayerSet& layers = GetWindowLayers();
    for (const CCmnView* control : {static_cast<const CCmnView*>(layers.hovered), static_cast<const CCmnView*>(layers.pressed)}) {
        // Climbs the parents, so a button inside the bar counts as the bar itself. A null control
        // skips the climb.
        for (const CCmnView* view = control; view != nullptr; view = view->parent) {
            if (view == &m_MainCmdWin) return true;
        }
    }
    return false;
}

bool CStrategyWinMgr::IsPointedCityInOwnCities() const {
    const STargetRef& pointed = GetBalloonManager().current;
    if (pointed.Kind() != TargetKind::Place || !pointed.IsValid()) return false;
    const CPlaceFunc* place = pointed.GetPlace();
    if (place == nullptr || !IsOpsCity(place->GetIndex())) return false;
    const CCity* city = place->GetCity();
    const CBushou* player = GetPlayerBushou();
    if (city == nullptr || player == nullptr) return false;
    const int playerId = GetPlayerBushouId();
    std::vector<CCity*> cities;
    // Screen mode 1 chooses the list by whether the player's officer is a ruler; every other mode
    // uses the list of his command cities.
    if (m_ScreenMode == 1) {
        if (IsBushouRuler(player)) {
            ListForceCitiesOfBushou(cities, playerId);
        } else {
            ListGundanCitiesOfBushou(cities, playerId);
        }
    } else {
        ListBushouCommandCities(cities, playerId);
    }
    // Compares addresses, so it relies on the lists and GetCity pointing to the same city records.
    return std::find(cities.begin(), cities.end(), city) != cities.end();
}

CTargetFunc* CStrategyWinMgr::GetPointedPlace() const {
    const STargetRef& pointed = GetBalloonManager().current;
    return pointed.Kind() == TargetKind::Place && pointed.IsValid() ? pointed.GetTargetFunc() : nullptr;
}

CGunzeiFunc* CStrategyWinMgr::GetPointedArmy() const {
    const STargetRef& pointed = GetBalloonManager().current;
    return pointed.Kind() == TargetKind::Army && pointed.IsValid() ? pointed.GetArmy() : nullptr;
}

void LatchCameraTarget() {
    const CBalloonManager& balloons = GetBalloonManager();
    CMapFocus& focus = GetMapFocus();
    const bool held = ArePadButtonsDown(kPadEnter);
    // The anchor is taken only at the moment of the press and stays while the button is down, even
    // if the pointer moves on. Without a cursor marker, or with the latch already held, the press
    // takes nothing.
    if (ArePadButtonsPressed(kPadEnter) && balloons.cursorMarker != nullptr && !focus.cameraLatchHeld) {
        focus.latchedCameraTarget = g_PointerWorldAnchor;
    } else if (!held && !focus.latchKept) {
        focus.latchedCameraTarget = {};
    }
}

void RefreshCityInfoWinIfFlagged() {
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    if (screen.cityInfoRefresh == 0) return;
    screen.m_CityInfoWin.Refresh();
    // Cleared after the refresh, so several requests made before this call cost one refresh.
    // cityInfoRefreshCounter is not touched.
    screen.cityInfoRefresh = 0;
}
