// What a resolved click on the map does: in the ordinary mode it opens the clicked object's
// command window beside the pointer with its main information window; while a map-target
// selection waits it appends the object to the pick list. The command windows report back to the
// handlers here, which close them, open a sub window or go back to the parent window.
#include <array>
#include <cstddef>
#include <cstdint>

#include "command/town_commands.h"
#include "data/bushou.h"
#include "data/ninmujou.h"
#include "march/gunzei_func.h"
#include "march/target_func.h"
#include "march/target_ref.h"
#include "rules/bushou_getters.h"
#include "rules/player.h"
#include "screens/commands/force_command_table.h"
#include "screens/map_command_windows.h"
#include "screens/strategy_screen.h"
#include "sound/sound_entry.h"
#include "stage/overlay/balloon_manager.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

// Place indices 0-59 are cities and 60-359 are towns, so place 75 is town 15.
constexpr int kClickCityCount = 60;
constexpr int kClickFirstTownPlace = 60;
constexpr int kClickTownCount = 300;
// Command windows open this far to the right of the pointer.
constexpr int kClickWindowOffsetX = 32;

// The id of the frame's captured control (-1 none), then the layers' focus cleared.
int TakeCapturedId() {
    CWindowLayerSet& layers = GetWindowLayers();
    // Read before the focus is cleared, which would lose the id.
    const int id = layers.GetActivatedControlId();
    layers.ClearFocus();
    return id;
}

// -1 for no capture fails this test, as does an id above the last command; the back-press checks
// rely on both.
bool IsCommandId(int id) { return id >= 0 && id <= kMapLastCommandId; }

void CloseCommandWinIfVisible(COnMapCommandWinBase& window) {
    if (window.IsVisible()) window.Close();
}

// The window beside the pointer, kept on the screen.
void PlaceMenuWindow(COnMapCommandWinBase& window) {
    float px = -1.0f;
    float py = -1.0f;
    GetMousePosF(&px, &py);
    // With the pointer at (400, 300) the window asks for (432, 300), and the placement uses its
    // size to move it if needed.
    const SViewPoint at =
        PlaceCommandWindow(px + static_cast<float>(kClickWindowOffsetX), py, window.width, window.height);
    window.SetPosition(at.x, at.y);
}

// The information window depends on m_HudShownC and a visible header, the menus on m_HudShownB, so
// either can appear without the other. One that may not appear is closed if an earlier click left
// it open.
void OpenCityWindows(CStrategyWinMgr& s, int city) {
    if (s.m_HudShownC && s.m_HeaderWin.IsVisible()) {
        s.m_CityInfoWin.SetCity(city, 0, 0, 1);
        s.m_CityInfoWin.Open();
    } else if (s.m_CityInfoWin.IsVisible()) {
        s.m_CityInfoWin.Close();
    }
    if (s.m_HudShownB) {
        // All three menus get the city and their handlers now, although just the first opens. The
        // handlers later switch between them without setting the city again.
        s.m_CityCmdWin.SetCity(city);
        s.m_CitySonotaCmdWin.SetCity(city);
        s.m_CitySubCmdWin.SetCity(city);
        s.m_CityCmdWin.Refresh();
        s.m_CitySonotaCmdWin.Refresh();
        s.m_CitySubCmdWin.Refresh();
        s.m_CityCmdWin.SetHandler(&s, &CStrategyWinMgr::OnCityCommand);
        s.m_CitySonotaCmdWin.SetHandler(&s, &CStrategyWinMgr::OnCitySonotaCommand);
        s.m_CitySubCmdWin.SetHandler(&s, &CStrategyWinMgr::OnCitySubCommand);
        s.m_CityCmdWin.Open();
        s.m_CmdWinOpen = true;
        s.m_InfoPending = true;
    } else {
        CloseCommandWinIfVisible(s.m_CityCmdWin);
    }
    PlaceMenuWindow(s.m_CityCmdWin);
    // The other two menus take the same corner, so they appear where the first one stood.
    s.m_CitySonotaCmdWin.SetPosition(s.m_CityCmdWin.x, s.m_CityCmdWin.y);
    s.m_CitySubCmdWin.SetPosition(s.m_CityCmdWin.x, s.m_CityCmdWin.y);
    s.m_MainCmdWin.Show(false);
    PlaySystemSe0();
}

// Opens the town's menu if there is a reason for one and it turns out to offer the move button.
// While m_CmdWinBusy is set the click is dropped without a sound.
void OpenTownWindow(CStrategyWinMgr& s, int town) {
    if (s.m_CmdWinBusy) return;
    const bool reason = HasTownMenuReason(town);
    PlaceMenuWindow(s.m_TownCmdWin);
    bool opened = false;
    if (s.m_HudShownB && reason) {
        s.m_TownCmdWin.SetTown(town);
        s.m_TownCmdWin.Refresh();
        s.m_TownCmdWin.Open();
        s.m_CmdWinOpen = true;
        // Asked after the refresh and the opening, so the answer belongs to this town. Without the
        // button, or while m_SelectBusy is set, the menu closes again.
        if (s.m_TownCmdWin.IsMoveButtonShown() && !s.m_SelectBusy) {
            s.m_InfoPending = true;
            opened = true;
        } else {
            s.m_TownCmdWin.Close();
        }
    } else {
        CloseCommandWinIfVisible(s.m_TownCmdWin);
    }
    s.m_MainCmdWin.Show(false);
    if (s.m_SelectBusy) return;
    // A menu that did not open refuses, whatever an earlier refresh left.
    if (opened) {
        PlaySystemSe0();
    } else {
        PlaySystemSe3();
    }
}

// The end of a chain of command windows: the balloons look again and every information window
// closes.
void EndCommandChain(CStrategyWinMgr& s, bool clearSubWin) {
    // clearSubWin is for callers that also finish the return to a parent menu; with false
    // m_SubWinOpen keeps its value.
    GetBalloonManager().repick = 1;
    s.CloseInfoWindows();
    s.m_InfoPending = false;
    if (clearSubWin) s.m_SubWinOpen = false;
}

}  // namespace

// Sorts the click by target kind: a place goes to the city or town menu by its index, an army to
// its own windows, and other kinds reset the balloon selection. A place index outside 0-359 opens
// nothing.
void CStrategyWinMgr::OpenCommandWindows(const STargetRef& target) {
    CBalloonManager& balloons = GetBalloonManager();
    if (target.Kind() == TargetKind::Place) {
        const CPlaceFunc* place = target.GetPlace();
        const int index = place != nullptr ? place->GetIndex() : -1;
        if (index >= 0 && index < kClickCityCount) {
            OpenCityWindows(*this, index);
        } else if (index >= kClickFirstTownPlace && index < kClickFirstTownPlace + kClickTownCount) {
            OpenTownWindow(*this, index - kClickFirstTownPlace);
        }
        return;
    }
    if (target.Kind() != TargetKind::Army) {
        balloons.ResetSelection(false);
        return;
    }
    const CGunzeiFunc* army = target.GetArmy();
    if (army == nullptr) return;
    if (army->IsTravellingParty()) {
        const CBushou* leader = army->GetLeader();
        // Of the travelling parties just the one led by the player has a menu; a click on another
        // is ignored.
        if (leader == nullptr || leader->id != GetPlayerBushouId()) return;
        if (m_HudShownB) {
            m_PlayerCmdWin.SetHandler(this, &CStrategyWinMgr::OnPartyCommandDone);
            m_PlayerCmdWin.Open();
            m_CmdWinOpen = true;
            m_InfoPending = true;
        } else {
            CloseCommandWinIfVisible(m_PlayerCmdWin);
        }
        PlaceMenuWindow(m_PlayerCmdWin);
        m_MainCmdWin.Show(false);
        PlaySystemSe0();
        return;
    }
    GunzeiInfoRef record;
    record.armyId = army->GetIndex();
    if (m_HudShownC) {
        // Cleared before opening, so a request left from an earlier army does not carry over.
        m_GunzeiInfoWin.hideRequest = 0;
        m_GunzeiInfoWin.SetArmy(record);
        m_GunzeiInfoWin.Open();
        m_CmdWinOpen = true;
    } else if (m_GunzeiInfoWin.IsVisible()) {
        m_GunzeiInfoWin.Close();
    }
    if (m_HudShownB) {
        m_GunzeiCmdWin.SetGunzei(record);
        m_GunzeiSonotaCmdWin.SetGunzei(record);
        m_GunzeiCmdWin.SetHandler(this, &CStrategyWinMgr::OnArmyCommandDone);
        m_GunzeiSonotaCmdWin.SetHandler(this, &CStrategyWinMgr::OnArmyOtherCommandDone);
        m_GunzeiCmdWin.Open();
        m_InfoPending = true;
        // While m_SelectBusy is set the menu closes at once and the sound below is skipped, but
        // its army, handler and position are still set.
        if (m_SelectBusy) m_GunzeiCmdWin.Close();
    } else {
        CloseCommandWinIfVisible(m_GunzeiCmdWin);
    }
    PlaceMenuWindow(m_GunzeiCmdWin);
    m_GunzeiSonotaCmdWin.SetPosition(m_GunzeiCmdWin.x, m_GunzeiCmdWin.y);
    m_MainCmdWin.Show(false);
    if (!m_SelectBusy) PlaySystemSe0();
}

// Takes places with an object, armies that are no travelling party, and road nodes with an object.
// The same target can be added twice, as the list is not searched.
void CStrategyWinMgr::AddClickedTarget(const STargetRef& target) {
    bool taken = false;
    switch (target.Kind()) {
    case TargetKind::Place: taken = target.IsValid() && target.Object() != nullptr; break;
    case TargetKind::Army: {
        const CGunzeiFunc* army = target.GetArmy();
        taken = army != nullptr && !army->IsTravellingParty();
        break;
    }
    // A road node counts with the place it carries.
    case TargetKind::GraphNode: taken = target.Object() != nullptr; break;
    default: break;
    }
    // A refused click leaves m_TargetPickActive set, so the selection goes on waiting; an accepted
    // one ends the wait.
    if (!taken) return;
    m_PickList.push_back(target);
    m_TargetPickActive = false;
}

// ---------------------------------------------------------------------------------------------
// The handlers the command windows call after their click

namespace {

// What follows a click in a city menu.
enum class ECityMenuStep : int {
    // The three sub-mode steps must stay consecutive and in order, because the mode number is
    // computed from their distance to the first.
    kNothing = 0,     // the menus stay closed
    kOpenCityMenu,    // the city's command menu again
    kOpenOtherMenu,   // the other-commands menu
    kOpenSubMode0,    // the sub-menu in a mode
    kOpenSubMode1,
    kOpenSubMode2,
    kEndChain,        // the balloons look again and every information window closes
};

// A button id; none captured while the return-to-parent flag is set (a right press); any id.
inline constexpr int kCityMenuBackPress = -1;
// Differs from -1, so a row for any id is not mistaken for the back-press row.
inline constexpr int kCityMenuAnyId = -2;

// One line of a menu's table. A false flag leaves the window manager's flag as it is; it does not
// clear it.
struct SCityMenuRow {
    int id;
    ECityMenuStep step;
    bool pending;        // the info-pending flag set
    bool returnToParent; // the return-to-parent flag set
};

// Rows are tried from the top and the first match wins, so the any-id row has to come last in each
// table.
constexpr std::array<SCityMenuRow, 2> kCityMenuRows{{
    {kCityMenuOtherId, ECityMenuStep::kOpenOtherMenu, true, true},
    {kCityMenuAnyId, ECityMenuStep::kEndChain, false, false},
}};

// A back press returns to the city menu if m_SubWinOpen is set. Without it the press falls through
// to the last row and the menus stay closed.
constexpr std::array<SCityMenuRow, 6> kCityOtherMenuRows{{
    {319, ECityMenuStep::kOpenSubMode0, true, false},
    {320, ECityMenuStep::kOpenSubMode1, true, false},
    {321, ECityMenuStep::kOpenSubMode2, true, false},
    {kCityOtherBackId, ECityMenuStep::kOpenCityMenu, true, false},
    {kCityMenuBackPress, ECityMenuStep::kOpenCityMenu, false, false},
    {kCityMenuAnyId, ECityMenuStep::kNothing, false, false},
}};

// Going back leads to the other-commands menu, one level up; a chosen command ends the chain.
constexpr std::array<SCityMenuRow, 3> kCitySubMenuRows{{
    {kCitySubBackId, ECityMenuStep::kOpenOtherMenu, true, false},
    {kCityMenuBackPress, ECityMenuStep::kOpenOtherMenu, false, false},
    {kCityMenuAnyId, ECityMenuStep::kEndChain, false, false},
}};

// With the other-commands table, id -1 and the flag set give the back-press row, and id -1 without
// the flag gives the any-id row. Id 320 matches its own row whatever the flag is.
template <std::size_t N>
const SCityMenuRow& FindCityMenuRow(const std::array<SCityMenuRow, N>& rows, int id, bool returnFlag) {
    for (const SCityMenuRow& row : rows) {
        if (row.id == kCityMenuAnyId) return row;
        if (row.id == kCityMenuBackPress ? (!IsCommandId(id) && returnFlag) : row.id == id) return row;
    }
    // Not reached while each table ends in an any-id row; it gives the function a result for a
    // table without one.
    return rows.back();
}

// Performs the step first and sets the flags after it, since ending the chain clears m_InfoPending
// and a row's pending flag has to win.
void RunCityMenuStep(CStrategyWinMgr& s, const SCityMenuRow& row) {
    switch (row.step) {
    case ECityMenuStep::kNothing: break;
    case ECityMenuStep::kOpenCityMenu: s.m_CityCmdWin.Open(); break;
    case ECityMenuStep::kOpenOtherMenu: s.m_CitySonotaCmdWin.Open(); break;
    case ECityMenuStep::kOpenSubMode0:
    case ECityMenuStep::kOpenSubMode1:
    case ECityMenuStep::kOpenSubMode2:
        // Button 321 gives step 5, and 5 minus 3 for the first sub-mode step is mode 2.
        s.m_CitySubCmdWin.SetMode(static_cast<int>(row.step) - static_cast<int>(ECityMenuStep::kOpenSubMode0));
        s.m_CitySubCmdWin.Open();
        break;
    case ECityMenuStep::kEndChain: EndCommandChain(s, false); break;
    }
    if (row.pending) s.m_InfoPending = true;
    if (row.returnToParent) s.m_SubWinOpen = true;
}

}  // namespace

// The captured id is taken before the window closes, then the table decides. Choosing the other
// commands also sets m_SubWinOpen, which lets a back press in that menu return here.
void CStrategyWinMgr::OnCityCommand() {
    const int id = TakeCapturedId();
    CloseCommandWinIfVisible(m_CityCmdWin);
    RunCityMenuStep(*this, FindCityMenuRow(kCityMenuRows, id, m_SubWinOpen));
}

// Reads m_SubWinOpen as it stands; choosing a sub-menu leaves it set, so the way back keeps
// working one level deeper.
void CStrategyWinMgr::OnCitySonotaCommand() {
    const int id = TakeCapturedId();
    CloseCommandWinIfVisible(m_CitySonotaCmdWin);
    RunCityMenuStep(*this, FindCityMenuRow(kCityOtherMenuRows, id, m_SubWinOpen));
}

void CStrategyWinMgr::OnCitySubCommand() {
    const int id = TakeCapturedId();
    CloseCommandWinIfVisible(m_CitySubCmdWin);
    RunCityMenuStep(*this, FindCityMenuRow(kCitySubMenuRows, id, m_SubWinOpen));
}

// Opening the other menu sets m_SubWinOpen so that it can return here. Any other result ends the
// chain and clears the flag.
void CStrategyWinMgr::OnArmyCommandDone() {
    const int id = TakeCapturedId();
    CloseCommandWinIfVisible(m_GunzeiCmdWin);
    if (id == kGunzeiCmdOtherId) {
        m_GunzeiSonotaCmdWin.Open();
        m_InfoPending = true;
        m_SubWinOpen = true;
        return;
    }
    EndCommandChain(*this, true);
}

// The back button returns regardless of the flag, while a press without a command id needs it. The
// army menu reopens with the army and position it was given at the click.
void CStrategyWinMgr::OnArmyOtherCommandDone() {
    const int id = TakeCapturedId();
    CloseCommandWinIfVisible(m_GunzeiSonotaCmdWin);
    if (id == kGunzeiSonotaBackId || (!IsCommandId(id) && m_SubWinOpen)) {
        m_GunzeiCmdWin.Open();
        m_InfoPending = true;
        return;
    }
    EndCommandChain(*this, false);
}

// The id is not needed, but taking it clears the layers' focus, so the same press is not seen
// again.
void CStrategyWinMgr::OnArmyGroupCommandDone() {
    (void)TakeCapturedId();
    CloseCommandWinIfVisible(m_GunzeiGroupCmdWin);
    EndCommandChain(*this, false);
}

// The party menu has no sub-menu, so whatever was pressed closes it and ends the chain.
void CStrategyWinMgr::OnPartyCommandDone() {
    (void)TakeCapturedId();
    CloseCommandWinIfVisible(m_PlayerCmdWin);
    EndCommandChain(*this, false);
}
