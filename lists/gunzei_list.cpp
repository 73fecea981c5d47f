/*
 * Supplies the army columns to the shared list and scrolls to a given army. Labels, presets and
 * ids fall back to 808 or -1 when out of range, and the sort choice is kept in the provider's
 * column state.
 */
#include "lists/gunzei_list.h"

#include "data/game.h"
#include "data/gunzei.h"
#include "text/text_tables.h"

namespace {

constexpr std::int16_t kGunzeiListPresets[kGunzeiListTabCount][kIchiranColumnCount] = {
    {3, 14, 5, 17, 16, 19, 20, 8, 9, 2, -1, -1, -1, -1, -1, -1, -1},
    {3, 21, 22, 23, 24, 25, 26, 27, 28, -1, -1, -1, -1, -1, -1, -1, -1},
};
constexpr int kGunzeiListTabLabels[kGunzeiListTabCount] = {793, 573};
constexpr int kGunzeiListOtherTabLabel = 808;
// Columns from this one on sort only and have no row in the provider's table.
constexpr int kGunzeiListSortOnly = 29;

}  // namespace

const char* GetGunzeiTabLabel(int tab) {
    return GetSystemText(tab >= 0 && tab < kGunzeiListTabCount ? kGunzeiListTabLabels[tab] : kGunzeiListOtherTabLabel);
}

int SGunzeiListTraits::PresetColumn(int tab, int index) {
    if (tab < 0 || tab >= kPresetCount || index < 0 || index >= kIchiranColumnCount) return -1;
    return kGunzeiListPresets[tab][index];
}

int SGunzeiListTraits::DefaultDirection(int column) {
    // Columns 29 and 30 are answered here with 0, since the provider's table has no row to ask.
    return column >= kGunzeiListSortOnly ? 0 : GetGunzeiColumnDefaultSort(column);
}

void SGunzeiListTraits::SetSortState(int column, int direction, int /*context*/) {
    SGunzeiColumnState& state = GetGunzeiColumnState();
    state.sortColumn = column;
    state.sortAscending = direction;
}

int SGunzeiListTraits::RecordId(const CGunzei* army) {
    return army != nullptr && army->id < CGunzei::kCount ? army->id : -1;
}

void CIchiranGunzeiList::SetTabs() { SetTabList({0, 1}); }

void CIchiranGunzeiList::SelectGunzei(int armyId) {
    // Keeps the id within the army array before it is used as an index.
    if (armyId < 0 || armyId >= CGunzei::kCount) return;
    // The row is asked for by the address of the game data's own army, not by id.
    ScrollToRecord(&GetGameData().gunzeis[static_cast<std::size_t>(armyId)]);
}
