// What a resolved click on the map does: in the ordinary mode it opens the clicked object's
// command window beside the pointer with its main information window; while a map-target
// selection waits it appends the object to the pick list. The command windows report back to the
// handlers here, which close them, open a sub window or go back to the parent window.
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

constexpr int kClickCityCount = 60;
constexpr int kClickFirstTownPlace = 60;
constexpr int kClickTownCount = 300;
// Command windows open this far to the right of the pointer.
constexpr int kClickWindowOffsetX = 32;

// The town the player's officer may act on: the town his mission letter of the town kind names,
// or the town he stands in.
bool IsTownAllowed(int town) {
    personal_cmd::CCmdKaijuuExec letter;
    letter.Init(-1);
    if (letter.town == town && town >= 0) return true;
    const CBushou* officer = GetPlayerBushou();
    const int place = officer != nullptr ? GetBushouPlaceIndex(officer) : -1;
    const int current = place - kClickFirstTownPlace;
    return current >= 0 && current < kClickTownCount && current == town;
}

// The id of the frame's captured control (-1 none), then the layers' focus cleared.
int TakeCapturedId() {
    CWindowLayerSet& layers = GetWindowLayers();
    const int id = layers.GetActivatedControlId();
    layers.ClearFocus();
    return id;
}

bool IsCommandId(int id) { return id >= 0 && id <= kMapLastCommandId; }

void CloseCommandWinIfVisible(COnMapCommandWinBase& window) {
    if (window.IsVisible()) window.Close();
}

// The window beside the pointer, kept on the screen.
void PlaceCommandWindow(COnMapCommandWinBase& window) {
    float px = -1.0f;
    float py = -1.0f;
    GetMousePosF(&px, &py);
    const SViewPoint at = FitPopupPosition(static_cast<int>(px) + kClickWindowOffsetX, static_cast<int>(py),
                                           window.width, window.height);
    window.SetPosition(at.x, at.y);
}

void OpenCityWindows(CStrategyWinMgr& s, int city) {
    const SOnMapCityRecord record{city, 0, 0, 1};
    if (s.m_HudShownC && s.m_HeaderWin.IsVisible()) {
        s.m_CityInfoWin.SetCity(record.city, static_cast<std::uint8_t>(record.value), record.flagA, record.flagB);
        s.m_CityInfoWin.Open();
    } else if (s.m_CityInfoWin.IsVisible()) {
        s.m_CityInfoWin.Close();
    }
    if (s.m_HudShownB) {
        s.m_CityCmdWin.SetCity(record);
        s.m_CitySonotaCmdWin.SetCity(record);
        s.m_CitySubCmdWin.SetCity(record);
        s.m_CityCmdWin.SetHandler(&s, &CStrategyWinMgr::OnCityCommandDone);
        s.m_CitySonotaCmdWin.SetHandler(&s, &CStrategyWinMgr::OnCityOtherCommandDone);
        s.m_CitySubCmdWin.SetHandler(&s, &CStrategyWinMgr::OnCitySubCommandDone);
        s.m_CityCmdWin.Open();
        s.m_CmdWinOpen = true;
        s.m_InfoPending = true;
    } else {
        CloseCommandWinIfVisible(s.m_CityCmdWin);
    }
    PlaceCommandWindow(s.m_CityCmdWin);
    s.m_CitySonotaCmdWin.SetPosition(s.m_CityCmdWin.x, s.m_CityCmdWin.y);
    s.m_CitySubCmdWin.SetPosition(s.m_CityCmdWin.x, s.m_CityCmdWin.y);
    s.m_MainCmdWin.Show(false);
    PlaySystemSe0();
}

void OpenTownWindow(CStrategyWinMgr& s, int town) {
    if (s.m_CmdWinBusy) return;
    const bool allowed = IsTownAllowed(town);
    PlaceCommandWindow(s.m_TownCmdWin);
    if (s.m_HudShownB && allowed) {
        s.m_TownCmdWin.SetTown(town);
        s.m_TownCmdWin.Open();
        s.m_CmdWinOpen = true;
        if (s.m_TownCmdWin.HasVisibleButton() && !s.m_SelectBusy) {
            s.m_InfoPending = true;
        } else {
            s.m_TownCmdWin.Close();
        }
    } else if (!allowed) {
        CloseCommandWinIfVisible(s.m_TownCmdWin);
    }
    s.m_MainCmdWin.Show(false);
    if (s.m_SelectBusy) return;
    if (!s.m_TownCmdWin.HasVisibleButton()) {
        PlaySystemSe3();
    } else {
        PlaySystemSe0();
    }
}

// The end of a chain of command windows: the balloons look again and every information window
// closes.
void EndCommandChain(CStrategyWinMgr& s, bool clearSubWin) {
    GetBalloonManager().repick = 1;
    s.CloseInfoWindows();
    s.m_InfoPending = false;
    if (clearSubWin) s.m_SubWinOpen = false;
}

}  // namespace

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
        if (leader == nullptr || leader->id != GetPlayerBushouId()) return;
        if (m_HudShownB) {
            m_PlayerCmdWin.SetHandler(this, &CStrategyWinMgr::OnPartyCommandDone);
            m_PlayerCmdWin.Open();
            m_CmdWinOpen = true;
            m_InfoPending = true;
        } else {
            CloseCommandWinIfVisible(m_PlayerCmdWin);
        }
        PlaceCommandWindow(m_PlayerCmdWin);
        m_MainCmdWin.Show(false);
        PlaySystemSe0();
        return;
    }
    GunzeiInfoRef record;
    record.armyId = army->GetIndex();
    if (m_HudShownC) {
        m_GunzeiInfoWin.hideRequest = 0;
        m_GunzeiInfoWin.SetArmy(record);
        m_GunzeiInfoWin.Open();
        m_CmdWinOpen = true;
    } else if (m_GunzeiInfoWin.IsVisible()) {
        m_GunzeiInfoWin.Close();
    }
    if (m_HudShownB) {
        m_GunzeiCmdWin.SetArmy(record);
        m_GunzeiSonotaCmdWin.SetArmy(record);
        m_GunzeiCmdWin.SetHandler(this, &CStrategyWinMgr::OnArmyCommandDone);
        m_GunzeiSonotaCmdWin.SetHandler(this, &CStrategyWinMgr::OnArmyOtherCommandDone);
        m_GunzeiCmdWin.Open();
        m_InfoPending = true;
        if (m_SelectBusy) m_GunzeiCmdWin.Close();
    } else {
        CloseCommandWinIfVisible(m_GunzeiCmdWin);
    }
    PlaceCommandWindow(m_GunzeiCmdWin);
    m_GunzeiSonotaCmdWin.SetPosition(m_GunzeiCmdWin.x, m_GunzeiCmdWin.y);
    m_MainCmdWin.Show(false);
    if (!m_SelectBusy) PlaySystemSe0();
}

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
    if (!taken) return;
    m_PickList.push_back(target);
    m_TargetPickActive = false;
}

// ---------------------------------------------------------------------------------------------
// The handlers the command windows call after their click

void CStrategyWinMgr::OnCityCommandDone() {
    const int id = TakeCapturedId();
    CloseCommandWinIfVisible(m_CityCmdWin);
    if (id == kCityCmdOtherId) {
        m_CitySonotaCmdWin.Open();
        m_InfoPending = true;
        m_SubWinOpen = true;
        return;
    }
    EndCommandChain(*this, true);
}

void CStrategyWinMgr::OnCityOtherCommandDone() {
    const int id = TakeCapturedId();
    CloseCommandWinIfVisible(m_CitySonotaCmdWin);
    if (id >= kCitySonotaPage0Id && id <= kCitySonotaPage2Id) {
        m_CitySubCmdWin.SetPage(id - kCitySonotaPage0Id);
        m_CitySubCmdWin.Open();
        m_InfoPending = true;
    } else if (id == kCitySonotaBackId || (!IsCommandId(id) && m_SubWinOpen)) {
        m_CityCmdWin.Open();
        m_InfoPending = true;
    }
}

void CStrategyWinMgr::OnCitySubCommandDone() {
    const int id = TakeCapturedId();
    CloseCommandWinIfVisible(m_CitySubCmdWin);
    if (id == kCitySubBackId || (!IsCommandId(id) && m_SubWinOpen)) {
        m_CitySonotaCmdWin.Open();
        m_InfoPending = true;
        return;
    }
    EndCommandChain(*this, false);
    // The page's command runs for the player officer; whether it was carried out is not read.
    const int command = FindCitySubCommand(m_CitySubCmdWin.page, id);
    if (command >= 0) (void)RunForceCommand(command);
    if (!IsKeyGuideShown()) m_KeyGuideWin.SetVisible(true);
}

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

void CStrategyWinMgr::OnArmyGroupCommandDone() {
    (void)TakeCapturedId();
    CloseCommandWinIfVisible(m_GunzeiGroupCmdWin);
    EndCommandChain(*this, false);
}

void CStrategyWinMgr::OnPartyCommandDone() {
    (void)TakeCapturedId();
    CloseCommandWinIfVisible(m_PlayerCmdWin);
    EndCommandChain(*this, false);
}
