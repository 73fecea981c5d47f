// The choice on the strategic map that the city, force and corps lists offer (switch button 80,
// and before the list is shown): the list steps aside, the map's city selection window runs over
// the cities the list's rows stand for, with its button back to the list, and the outcome tells
// the list whether it ends with a city, shows itself or ends without one. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

class CCity;
class CIchiranListBase;

inline constexpr int kMapChoiceCityKind = 32;
inline constexpr int kMapChoiceCorpsKind = 33;

// Switch button 80's image kind while it offers the map.
inline constexpr int kIchiranMapButtonKind = 164;

enum class EMapCityChoice : std::uint8_t {
    Chosen,      // a city 0-59 was picked on the map
    BackToList,  // the selection window's button back to the list
    Left,        // left without a choice
};

struct SMapCityPick {
    EMapCityChoice outcome = EMapCityChoice::Left;
    int cityId = -1;
};

// Runs a selection over the candidates and says how it ended. The game's runner opens the
// map's city selection window; tests and headless players install their own.
// The kind is the selection window's: 32 for the city and force lists, 33 for the corps list.
using MapCitySelectionRunner = SMapCityPick (*)(const std::vector<CCity*>& candidates, int selectionKind);
// Null puts the game's runner back.
void InstallMapCitySelectionRunner(MapCitySelectionRunner runner);
[[nodiscard]] MapCitySelectionRunner GetMapCitySelectionRunner();
// The game's runner: the city selection window on the stack, with its button back to the list.
SMapCityPick RunMapCitySelectionWindow(const std::vector<CCity*>& candidates, int selectionKind);

// The list's map choice over candidates the caller mapped from its rows: layer 14 off (animated
// while the list shows), the selection run, then the list's flags for the outcome (endNow;
// runFinished on a leave; mapFirst set unless the player went back to the list) and layer 14 on
// again (animated back to the list, at once otherwise, with the list hidden). The caller puts
// the row of a chosen city into its checked records.
SMapCityPick PickCityOnMap(CIchiranListBase& list, const std::vector<CCity*>& candidates, int selectionKind,
                           bool* mapFirst);

// The map choice of a list kind over its rows, each row standing for the city toCity gives
// (null: no candidate); a city chosen there becomes the kind's row of that city
// (List::CheckRowOfCity) as the only checked record.
template <class List, class ToCity>
void PickRowCitiesOnMap(List& list, int selectionKind, ToCity toCity) {
    std::vector<CCity*> candidates;
    candidates.reserve(list.rows.size());
    for (const auto& row : list.rows)
        if (CCity* city = toCity(row.record); city != nullptr) candidates.push_back(city);
    const SMapCityPick pick = PickCityOnMap(list, candidates, selectionKind, &list.mapFirst);
    if (pick.outcome != EMapCityChoice::Chosen) return;
    list.checkedRecords.clear();
    list.CheckRowOfCity(pick.cityId);
}

// The home city of an officer id below 1300; null for other ids or a home city of 60 or more.
[[nodiscard]] CCity* GetOfficerHomeCity(int officerId);

// Switch button 80 enabled and shown with the map's image, button 79 hidden (a list's open).
void OfferMapButton(CIchiranListBase& list);

// Whether a caller offers the map before running its list: the list asks for it and no map
// target selection window is open on the strategic-map screen.
[[nodiscard]] bool ShouldOfferMapFirst(bool mapFirst, bool mapPickEnabled);

// A list kind's run with the map first (members mapFirst, mapPickEnabled, PickOnMap): a choice
// there ends with true and the list never shows; otherwise the list shows and runs.
template <class List>
bool RunListWithMapFirst(List& list, bool ownsFilterArg, bool animate) {
    if (ShouldOfferMapFirst(list.mapFirst, list.mapPickEnabled)) {
        list.PickOnMap();
        if (list.endNow) return true;
    }
    list.SetVisible(true);
    return list.RunModal(ownsFilterArg, animate);
}
