// The court-rank list: one row a rank, four tabs of the rank columns, shown from the map's list
// menu (view only) or chosen with OK and cancel in the rank dialog, where ranks that may not be
// granted stand locked. Its open puts guide 90 on the caption.
#pragma once

#include <cstdint>
#include <vector>

#include "lists/record_list.h"
#include "text/columns/small_columns.h"

class CRank;

inline constexpr int kRankListNoSort = 15;
inline constexpr int kRankListTabCount = 4;
inline constexpr int kRankListGuide = 90;

// Tab 0: system text 793; tab 1: 1052; any other: 808.
[[nodiscard]] const char* GetRankTabLabel(int tab);

struct SRankListTraits {
    using Record = CRank;
    static constexpr int kNoSort = kRankListNoSort;
    static constexpr int kShownLimit = kRankListNoSort;
    static constexpr bool kKeepsHiddenIds = false;
    static constexpr int kIdLimit = 82;
    static constexpr bool kOkByChange = false;
    static constexpr int kPresetCount = kRankListTabCount;
    static int PresetColumn(int tab, int index);
    static const char* TabLabel(int tab) { return GetRankTabLabel(tab); }
    static const char* Header(int column) { return GetRankColumnHeader(column); }
    static int Width(int column) { return 12 + 10 * GetRankColumnWidth(column); }
    static int Anchor(int column) { return GetSmallColumnAlign(SmallListKind::Rank, column); }
    static const char* Value(int column, const CRank* rank) { return GetRankColumnValue(column, rank, nullptr); }
    // 1 for columns 0, 1, 2 and 11; -1 for the long text 12; 0 for the others.
    static int DefaultDirection(int column);
    static void SetSortState(int column, int direction, int context);
    static bool ComesBefore(const CRank* a, const CRank* b) { return CompareRankByColumn(a, b); }
    static int RecordId(const CRank* rank);
};

class CIchiranRankList : public CIchiranRecordList<SRankListTraits> {
public:
    using Base = CIchiranRecordList<SRankListTraits>;

    // The base open and guide 90 shown on the caption.
    void Open() override;
    // The first tab when it is 0-3, then (unless it is 3) tabs 0 and 1 when addDefaults; the
    // columns of the first tab.
    void SetTabs(int firstTab, bool addDefaults);
    // Each row's key is worked out once per sort (the force and officer columns walk every
    // force and officer), then the rows are sorted stably by it.
    void SortRows() override;
};

// The map menu's views: all ranks (tabs 0 and 1) or the grantable ones (tab 3 alone), view
// only over the open filter until the player closes the list.
void RunRankListView(const std::vector<CRank*>& rows, int firstTab);
