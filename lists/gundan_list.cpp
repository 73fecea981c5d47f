/*
 * Shows corps in the shared list and turns a city picked on the map into the corps that holds it.
 * The provider's table ends before the sort-only columns, so width, anchor and direction are
 * answered here for those and asked of the provider for the rest. Open takes the officer counts
 * once, before the rows are shown.
 */
#include "lists/gundan_list.h"

#include "data/city.h"
#include "data/game.h"
#include "data/gundan.h"
#include "lists/map_city_choice.h"
#include "text/text_tables.h"

namespace {

// Column 7 leads each tab. The -1s fill the unused places and must stay, as a left-out entry would
// become column 0.
constexpr std::int16_t kGundanListPresets[kGundanListTabCount][kIchiranColumnCount] = {
    {7, 1, 12, 16, 18, 19, 20, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {7, 12, 13, 14, 15, 16, 17, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {7, 6, 9, 10, 11, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {7, 2, 3, 4, 5, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
};
constexpr int kGundanListTabLabels[kGundanListTabCount] = {793, 796, 797, 554};
constexpr int kGundanListOtherTabLabel = 808;
// Columns from this one on sort only and have no row in the provider's table.
constexpr int kGundanListSortOnly = 21;
constexpr int kGundanListSortOnlyClass = 4;
constexpr int kGundanListLeft = 0;

}  // namespace

const char* GetGundanTabLabel(int tab) {
    return GetSystemText(tab >= 0 && tab < kGundanListTabCount ? kGundanListTabLabels[tab] : kGundanListOtherTabLabel);
}

int SGundanListTraits::PresetColumn(int tab, int index) {
    if (tab < 0 || tab >= kPresetCount || index < 0 || index >= kIchiranColumnCount) return -1;
    return kGundanListPresets[tab][index];
}

int SGundanListTraits::Width(int column) {
    // The test comes before the provider call, which has no row for columns 21 and 22. These get
    // 12 + 10 * 4 = 52.
    return 12 + 10 * (column >= kGundanListSortOnly ? kGundanListSortOnlyClass : GetGundanColumnWidth(column));
}

int SGundanListTraits::Anchor(int column) {
    return column >= kGundanListSortOnly ? kGundanListLeft : GetGundanColumnAlign(column);
}

int SGundanListTraits::DefaultDirection(int column) {
    return column >= kGundanListSortOnly ? 0 : GetGundanColumnDefaultSort(column);
}

void SGundanListTraits::SetSortState(int column, int direction, int /*context*/) {
    // The comparison takes two corps and no column, so the choice is left in the provider's state;
    // the context plays no part.
    SGundanColumnState& state = GetGundanColumnState();
    state.sortColumn = column;
    state.sortAscending = direction;
}

int SGundanListTraits::RecordId(const CGundan* corps) {
    return corps != nullptr && corps->id < CGundan::kCount ? corps->id : -1;
}

void CIchiranGundanList::Open() {
    // The list is hidden after the base open, and the map button depends on mapPickEnabled as it
    // stands at this moment.
    Base::Open();
    SetVisible(false);
    if (mapPickEnabled) OfferMapButton(*this);
    CountGundanBushou();
}

void CIchiranGundanList::SetTabs() { SetTabList({0, 1, 2, 3}); }

void CIchiranGundanList::PickOnMap() {
    PickRowCitiesOnMap(*this, kMapChoiceCorpsKind, [](const CGundan* corps) { return GetOfficerHomeCity(corps->leaderId); });
}

void CIchiranGundanList::CheckRowOfCity(int cityId) {
    // The range is checked before the id is used as an index into the cities.
    if (cityId < 0 || cityId >= CCity::kCount) return;
    const int corps = GetGameData().cities[static_cast<std::size_t>(cityId)].GetGundanId();
    // A city without a corps ends here; its -1 would otherwise match a row whose RecordId is -1.
    if (corps < 0) return;
    for (const Row& row : rows) {
        if (SGundanListTraits::RecordId(row.record) != corps) continue;
        // Just the first matching row's corps is added, and its checked flag stays as it was.
        checkedRecords.push_back(row.record);
        return;
    }
}

bool CIchiranGundanList::Run(bool ownsFilterArg, bool animate) { return RunListWithMapFirst(*this, ownsFilterArg, animate); }
