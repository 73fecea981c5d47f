/*
 * Runs a city choice on the map in place of a list and turns the outcome into flags for that list.
 * PickCityOnMap switches the list's layer off, calls the installed runner or, with none installed,
 * RunMapCitySelectionWindow, then sets the flags and switches the layer back on.
 * RunListWithMapFirst reads endNow afterwards to decide whether the list still has to be shown.
 * The runner is one global pointer, so installing another changes the choice for every list that
 * comes through here.
 */
#include "lists/map_city_choice.h"

#include "data/bushou.h"
#include "data/city.h"
#include "data/game.h"
#include "lists/list_window.h"
#include "screens/commands/select_city_win.h"
#include "screens/strategy_screen.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kMapChoiceListLayer = 14;
constexpr std::int32_t kMapChoiceTitle = 11;
constexpr std::uint8_t kMapChoiceMode = 1;

MapCitySelectionRunner g_mapChoiceRunner = nullptr;

void MapChoiceSwitchListLayer(bool on, bool animated) {
    const SLayerSwitch entry{kMapChoiceListLayer, on, false};
    // The last argument asks for an immediate switch, hence the inverted flag.
    GetWindowLayers().SetLayersActive(&entry, 1, false, !animated);
}

}  // namespace

void InstallMapCitySelectionRunner(MapCitySelectionRunner runner) { g_mapChoiceRunner = runner; }

MapCitySelectionRunner GetMapCitySelectionRunner() { return g_mapChoiceRunner; }

SMapCityPick RunMapCitySelectionWindow(const std::vector<CCity*>& candidates, int selectionKind) {
    SMapCityPick pick;
    CCmnSelectCityWin window;
    window.selectionKind = selectionKind;
    window.listMode = 1;
    window.Open();
    window.SetCandidates(candidates, kMapChoiceTitle, kMapChoiceMode);
    (void)window.Run();
    // listMode was set to 1 before the window opened, so a value still nonzero means the player
    // went back to the list, and that outranks any result. An empty result, a null front or an id
    // outside 0-59 leaves the default, Left with -1.
    if (window.listMode != 0) {
        pick.outcome = EMapCityChoice::BackToList;
    } else if (!window.result.empty() && window.result.front() != nullptr) {
        const int id = window.result.front()->GetId();
        if (id >= 0 && id < CCity::kCount) {
            pick.outcome = EMapCityChoice::Chosen;
            pick.cityId = id;
        }
    }
    window.Close();
    return pick;
}

SMapCityPick PickCityOnMap(CIchiranListBase& list, const std::vector<CCity*>& candidates, int selectionKind,
                           bool* mapFirst) {
    MapChoiceSwitchListLayer(false, list.IsVisible());
    GetWindowLayers().hovered = nullptr;
    const MapCitySelectionRunner runner = g_mapChoiceRunner != nullptr ? g_mapChoiceRunner : &RunMapCitySelectionWindow;
    SMapCityPick pick = runner(candidates, selectionKind);
    // An installed runner may return any id, so the range is checked again: Chosen with 60 becomes
    // Left with -1.
    if (pick.outcome == EMapCityChoice::Chosen && (pick.cityId < 0 || pick.cityId >= CCity::kCount))
        pick = SMapCityPick{};
    switch (pick.outcome) {
    case EMapCityChoice::Chosen:
        list.endNow = true;
        *mapFirst = true;
        break;
    case EMapCityChoice::BackToList:
        list.endNow = false;
        *mapFirst = false;
        break;
    case EMapCityChoice::Left:
        list.endNow = true;
        list.runFinished = true;
        *mapFirst = true;
        break;
    }
    if (pick.outcome == EMapCityChoice::BackToList) {
        MapChoiceSwitchListLayer(true, true);
    } else {
        // The list is hidden before its layer returns, or it could show again for a moment.
        list.SetVisible(false);
        MapChoiceSwitchListLayer(true, false);
    }
    return pick;
}

CCity* GetOfficerHomeCity(int officerId) {
    if (officerId < 0 || officerId >= CBushou::kCount) return nullptr;
    CGame& game = GetGameData();
    const int home = game.bushous[static_cast<std::size_t>(officerId)].cityId;
    return home < CCity::kCount ? &game.cities[static_cast<std::size_t>(home)] : nullptr;
}

void OfferMapButton(CIchiranListBase& list) {
    list.switchButtons.buttons[1].SetEnabled(true);
    list.switchButtons.SetVisible(true);
    list.switchButtons.buttons[0].SetVisible(false);
    list.switchButtons.buttons[1].imageKind = kIchiranMapButtonKind;
    list.switchButtons.buttons[1].SetVisible(true);
}

bool ShouldOfferMapFirst(bool mapFirst, bool mapPickEnabled) {
    return mapFirst && mapPickEnabled && !GetStrategyWinMgr().m_InSelection;
}
