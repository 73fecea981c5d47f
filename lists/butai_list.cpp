/*
 * Defines the unit list's four tabs of columns, its cell alignment and sort directions, and the
 * filling of its rows from unit ids. The static trait functions answer per column or per unit,
 * while the list's two methods turn ids and a first tab into the rows and tabs handed to the base
 * class. It also holds the city tabs' labels.
 */
#include "lists/butai_list.h"

#include "data/butai.h"
#include "data/game.h"
#include "text/text_tables.h"

namespace {

// Unused places must hold -1, because an omitted initialiser would become 0, which Anchor treats
// as a column number.
constexpr std::int16_t kButaiPresets[4][kIchiranColumnCount] = {
    {1, 14, 3, 4, 10, 7, 8, 11, 12, 13, -1, -1, -1, -1, -1, -1, -1},
    {1, 10, 22, 16, 17, 18, 19, 20, 21, 5, -1, -1, -1, -1, -1, -1, -1},
    {1, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, -1, -1, -1, -1, -1, -1},
    {1, 23, 35, 34, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
};

constexpr int kButaiTabTexts[4] = {793, 1062, 800, 801};
constexpr int kCityTabTexts[9] = {793, 794, 795, 796, 797, 554, 1546, 1547, 798};

}  // namespace

const char* GetButaiTabLabel(int tab) { return GetSystemText(tab >= 0 && tab < 4 ? kButaiTabTexts[tab] : 808); }

const char* GetCityTabLabel(int tab) { return GetSystemText(tab >= 0 && tab < 9 ? kCityTabTexts[tab] : 808); }

int SButaiListTraits::PresetColumn(int tab, int index) {
    if (tab < 0 || tab >= kPresetCount || index < 0 || index >= kIchiranColumnCount) return -1;
    return kButaiPresets[tab][index];
}

int SButaiListTraits::Anchor(int column) {
    switch (column) {
    case 0: case 6: case 7: case 8: case 9: case 13: case 16: case 17: case 18: case 19: case 20: case 21: case 35:
    case 36: return 6;
    case 1: case 2: case 5: case 34: case 37: case 38: case 39: case 40: return 0;
    default: return 3;
    }
}

const char* SButaiListTraits::Value(int column, const CButai* unit) { return GetButaiColumnValue(column, unit, nullptr); }

int SButaiListTraits::DefaultDirection(int column) {
    // Columns 5-9, 13 and 16 upwards start at 0, the others at 1; so 15 gives 1 and 16 gives 0.
    if ((column >= 5 && column <= 9) || column == 13 || column > 15) return 0;
    return 1;
}

void SButaiListTraits::SetSortState(int column, int direction, int /*context*/) {
    // ComesBefore takes no column or direction, so they are left in this shared state, which has
    // to be set before a sort.
    SButaiColumnState& state = GetButaiColumnState();
    state.sortColumn = column;
    state.sortAscending = direction;
}

int SButaiListTraits::RecordId(const CButai* unit) { return unit != nullptr ? unit->id : -1; }

void CIchiranButaiList::SetRowsFromIds(const std::vector<std::int32_t>& ids) {
    std::vector<CButai*> units;
    // The bound keeps the index inside 0-999; an id given twice yields two rows.
    for (const std::int32_t id : ids)
        if (id >= 0 && id < 1000) units.push_back(&GetGameData().butais[static_cast<std::size_t>(id)]);
    SetRows(units);
}

void CIchiranButaiList::SetTabs(int firstTab, int /*unused*/) {
    std::vector<int> tabs;
    // The first tab also keeps its normal place: 2 gives 2, 0, 1, 2, 3, while 0 or -1 gives just
    // 0, 1, 2, 3.
    if (firstTab >= 1 && firstTab <= 3) tabs.push_back(firstTab);
    for (int t = 0; t < 4; ++t) tabs.push_back(t);
    SetTabList(tabs);
}
