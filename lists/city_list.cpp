/*
 * Defines the city list's nine tabs of columns and connects the list to choosing a city on the
 * map. The trait functions look up columns, pass on the sort state and give record ids. Open
 * decides whether the map button is offered, and PickOnMap starts the choice on the map for the
 * cities in the rows.
 */
#include "lists/city_list.h"

#include "data/city.h"
#include "lists/map_city_choice.h"

namespace {

// The nine tabs' columns in order; tab 3's trailing 0 lies past its counted columns.
constexpr std::int16_t kCityListPresets[kCityListTabCount][kIchiranColumnCount] = {
    {1, 49, 8, 14, 18, 19, 21, 44, 46, 45, 58, -1, -1, -1, -1, -1, -1},
    {1, 22, 21, 54, 28, 29, 30, 32, 34, 43, 41, 65, -1, -1, -1, -1, -1},
    {1, 21, 23, 25, 26, 36, 37, 38, 63, 64, -1, -1, -1, -1, -1, -1, -1},
    {1, 18, 50, 51, 52, 19, 53, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0},
    {1, 14, 15, 16, 17, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {1, 9, 10, 11, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {1, 31, 33, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {1, 35, 39, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {1, 3, 4, 5, 60, 55, 56, 6, -1, -1, -1, -1, -1, -1, -1, -1, -1},
};

}  // namespace

int SCityListTraits::PresetColumn(int tab, int index) {
    if (tab < 0 || tab >= kPresetCount || index < 0 || index >= kIchiranColumnCount) return -1;
    const std::int16_t id = kCityListPresets[tab][index];
    // Tab 3's stored 0 follows its -1 entries: the tab's columns end at the first -1.
    for (int i = 0; i < index; ++i)
        if (kCityListPresets[tab][i] < 0) return -1;
    return id;
}

void SCityListTraits::SetSortState(int column, int direction, int /*context*/) {
    // The state is shared by all city lists, so the column and direction set last are the ones in
    // force.
    SCityColumnState& state = GetCityColumnState();
    state.sortColumn = column;
    state.sortAscending = direction;
}

int SCityListTraits::RecordId(const CCity* city) { return city != nullptr ? city->GetId() : -1; }

void CIchiranCityList::Open() {
    Base::Open();
    SetVisible(false);
    // mapPickEnabled is read only here, so it must be set before Open to have the button offered.
    if (!mapPickEnabled) return;
    OfferMapButton(*this);
}

void CIchiranCityList::SetTabs() { SetTabList({0, 1, 2, 3, 4, 5, 6, 7, 8}); }

void CIchiranCityList::PickOnMap() {
    // The rows already hold cities, so the conversion from record to city returns its argument
    // unchanged.
    PickRowCitiesOnMap(*this, kMapChoiceCityKind, [](CCity* city) { return city; });
}

void CIchiranCityList::CheckRowOfCity(int cityId) {
    if (cityId < 0 || cityId >= CCity::kCount) return;
    for (const Row& row : rows) {
        if (row.record->GetId() != cityId) continue;
        checkedRecords.push_back(row.record);
        // Stops at the first match, so a city listed twice is added once per call; a city without
        // a row changes nothing.
        return;
    }
}
