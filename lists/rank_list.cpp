/*
 * Supplies the court-rank list with its tab presets, sort rules and caption, and runs it as a
 * view. The view sets the mode before the tabs because setting the tabs lays out the columns, and
 * that step reads the mode to show or hide the check button. On a header click the base list picks
 * column and direction, calls SortRows here to reorder the rows, then refills the lines from them.
 */
#include "lists/rank_list.h"

#include <cstring>
#include <string>

#include "data/rank.h"
#include "rules/list_sort.h"
#include "text/text_tables.h"
#include "ui/system/filter_win_mgr.h"

namespace {

// One row a tab, each entry a column id. The -1 entries must come last: the base counts the real
// ids and shows only that many leading entries, so a gap would hide a trailing column.
constexpr std::int16_t kRankListPresets[kRankListTabCount][kIchiranColumnCount] = {
    {1, 3, 4, 5, 6, 7, 8, 10, 13, -1, -1, -1, -1, -1, -1, -1, -1},
    {1, 8, 10, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {1, 2, 3, 4, 5, 6, 7, 8, 11, 14, -1, -1, -1, -1, -1, -1, -1},
    {1, 2, 3, 4, 5, 6, 7, 8, 11, 14, -1, -1, -1, -1, -1, -1, -1},
};
constexpr int kRankListReadingColumn = 2;
constexpr int kRankListLongTextColumn = 12;
constexpr int kRankListOwnTab = 3;

// A row with its sort key (the reading's bytes for the reading column).
template <class Row>
struct SRankListKeyed {
    Row row;
    int key = 0;
    std::string text;
};

}  // namespace

const char* GetRankTabLabel(int tab) { return GetSystemText(tab == 0 ? 793 : tab == 1 ? 1052 : 808); }

int SRankListTraits::PresetColumn(int tab, int index) {
    if (tab < 0 || tab >= kPresetCount || index < 0 || index >= kIchiranColumnCount) return -1;
    return kRankListPresets[tab][index];
}

int SRankListTraits::DefaultDirection(int column) {
    if (column == 0 || column == 1 || column == kRankListReadingColumn || column == 11) return 1;
    return column == kRankListLongTextColumn ? -1 : 0;
}

void SRankListTraits::SetSortState(int column, int direction, int /*context*/) {
    SSmallColumnState& state = GetSmallColumnState(SmallListKind::Rank);
    state.sortColumn = column;
    state.sortAscending = direction;
}

// A result of -1 makes the base list's tick syncing pass the record over.
int SRankListTraits::RecordId(const CRank* rank) { return rank != nullptr && rank->id < CRank::kCount ? rank->id : -1; }

void CIchiranRankList::Open() {
    Base::Open();
    if (CFilterWinMgr* manager = GetFilterWinMgr()) {
        manager->Caption().captionImage = kRankListGuide;
        manager->Caption().SetVisible(true);
    }
}

void CIchiranRankList::SetTabs(int firstTab, bool addDefaults) {
    std::vector<int> tabs;
    // With addDefaults, tab 2 gives {2, 0, 1}, tab 3 gives {3} alone and -1 gives {0, 1}.
    if (firstTab >= 0 && firstTab < kRankListTabCount) tabs.push_back(firstTab);
    if (firstTab != kRankListOwnTab && addDefaults) {
        tabs.push_back(0);
        tabs.push_back(1);
    }
    SetTabList(tabs);
}

void CIchiranRankList::SortRows() {
    SRankListTraits::SetSortState(sortColumn, sortAscending, columnContext);
    const int column = sortColumn;
    // The sort state is stored above even when nothing is sorted; columns outside 0 to 14 and the
    // long text leave the row order as it is.
    if (column < 0 || column >= kRankListNoSort || column == kRankListLongTextColumn) return;
    const bool ascending = sortAscending != 0;
    std::vector<SRankListKeyed<Row>> keyed;
    keyed.reserve(rows.size());
    for (const Row& row : rows) {
        SRankListKeyed<Row> entry;
        entry.row = row;
        const char* text = GetRankColumnValue(column, row.record, &entry.key);
        // Only the reading is compared as text, so the other columns skip the copy.
        if (column == kRankListReadingColumn) entry.text = text;
        keyed.push_back(std::move(entry));
    }
    SortRecordList(keyed, [column, ascending](const SRankListKeyed<Row>& a, const SRankListKeyed<Row>& b) {
        // Equal rows must compare false in both directions, so descending uses > and not a negated
        // <.
        if (column == kRankListReadingColumn) {
            const int order = std::strcmp(a.text.c_str(), b.text.c_str());
            return ascending ? order < 0 : order > 0;
        }
        return ascending ? a.key < b.key : a.key > b.key;
    });
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = keyed[i].row;
}

void RunRankListView(const std::vector<CRank*>& rows, int firstTab) {
    CIchiranRankList list;
    list.topLevel = false;
    list.ownsFilter = false;
    list.Open();
    list.SetRows(rows);
    list.SetMode(kIchiranModeView);
    list.SetTabs(firstTab, true);
    list.RefreshLines();
    (void)list.RunModal(false, false);
    list.Close();
}
