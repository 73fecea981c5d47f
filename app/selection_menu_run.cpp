// The information menu of the map and battle screens: CFieldOperate::RunSelectionMenu.
#include <array>
#include <cstdint>

#include "app/field_operate.h"
#include "app/record_lists.h"
#include "battle/war_mode.h"
#include "march/figures/gunzei_manager.h"
#include "rules/map_result.h"
#include "screens/strategy_screen.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/system/info_menu.h"
#include "ui/toolkit/window_layers.h"

namespace {

// The layers the menu switches off over the map, in the order of the call; on again in reverse.
// Layer 8 is listed twice: its disable count rises and falls by two.
constexpr std::array<int, 8> kInfoMenuLayers = {1, 2, 3, 8, 8, 7, 9, 13};

void SwitchInfoMenuLayers(bool on) {
    std::array<SLayerSwitch, kInfoMenuLayers.size()> entries{};
    for (std::size_t i = 0; i < kInfoMenuLayers.size(); ++i) {
        const int layer = on ? kInfoMenuLayers[kInfoMenuLayers.size() - 1 - i] : kInfoMenuLayers[i];
        entries[i] = SLayerSwitch{layer, on, false};
    }
    GetWindowLayers().SetLayersActive(entries.data(), static_cast<int>(entries.size()), false, false);
}

// Opens the list of a menu entry; false for a choice that leaves the menu.
bool OpenInfoEntry(int choice) {
    switch (choice) {
    case 0: ShowForceList(); return true;
    case 1: case 8: ShowRankList(choice); return true;
    case 2: case 9: ShowGundanList(choice); return true;
    case 3: case 10: ShowCityList(choice); return true;
    case 4: case 11: ShowBushouList(choice); return true;
    case 5: case 12: ShowGunzeiList(choice); return true;
    case 6: case 13: ShowButaiList(choice); return true;
    case 7: case 14: ShowItemList(choice); return true;
    case 15: RunMasterListMenu(); return true;
    case 16: ShowEventHistory(); return true;
    default: return false;
    }
}

}  // namespace

void CFieldOperate::RunSelectionMenu() {
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    const bool cityPanelWasShown = screen.m_CityInfoWin.IsVisible();
    const std::array<bool, 2> sidePanelsWereShown = screen.sidePanelShown;
    if (CWarField* battle = GetWarField()) battle->menuOpen = true;
    ArmyMarkersShown = 0;
    SwitchInfoMenuLayers(false);

    std::uint8_t mask[kInfoMenuMaskBytes] = {};
    BuildInfoMenuMask(mask);

    CFilterWinMgr* manager = GetFilterWinMgr();
    const SHiddenFilterWinMgr hidden = HideFilterWinMgrForMenu(manager);
    if (screen.m_InfoPending) {
        screen.CloseInfoWindows();
        screen.m_InfoPending = false;
    }

    // Only the first run of the menu animates in; after each list it comes back on the same choice.
    std::uint8_t animateIn = 1;
    int previous = 0;
    for (;;) {
        const int choice = RunInfoMenu(mask, previous, &animateIn);
        if (!OpenInfoEntry(choice)) break;
        previous = choice;
    }

    for (std::size_t panel = 0; panel < sidePanelsWereShown.size(); ++panel)
        if (sidePanelsWereShown[panel] && !screen.sidePanelShown[panel]) screen.sidePanelShown[panel] = true;
    if (cityPanelWasShown && CanShowResultOnMap()) screen.ShowCityInfoWin(true);
    RestoreFilterWinMgrAfterMenu(manager, hidden);
    SwitchInfoMenuLayers(true);
    if (CWarField* battle = GetWarField()) battle->menuOpen = false;
    ArmyMarkersShown = 1;
}
