// The unit list: rows of units (the units of one army) under four preset column sets; OK is
// always enabled.
#pragma once

#include <cstdint>
#include <vector>

#include "lists/record_list.h"
#include "text/columns/butai_columns.h"

class CButai;

inline constexpr int kButaiListNoSort = 41;

// The label of a unit tab, and of a city tab (system texts).
[[nodiscard]] const char* GetButaiTabLabel(int tab);
[[nodiscard]] const char* GetCityTabLabel(int tab);

struct SButaiListTraits {
    using Record = CButai;
    static constexpr int kNoSort = kButaiListNoSort;
    static constexpr int kShownLimit = kButaiListNoSort;
    static constexpr bool kKeepsHiddenIds = false;
    static constexpr int kIdLimit = 1000;
    static constexpr bool kOkByChange = false;
    static constexpr int kPresetCount = 4;
    static int PresetColumn(int tab, int index);
    static const char* TabLabel(int tab) { return GetButaiTabLabel(tab); }
    static const char* Header(int column) { return GetButaiColumnHeader(column); }
    static int Width(int column) { return 12 + 10 * GetButaiColumnWidth(column); }
    static int Anchor(int column);
    static const char* Value(int column, const CButai* unit);
    static int DefaultDirection(int column);
    static void SetSortState(int column, int direction, int context);
    static bool ComesBefore(const CButai* a, const CButai* b) { return CompareButaiByColumn(a, b); }
    static int RecordId(const CButai* unit);
};

class CIchiranButaiList : public CIchiranRecordList<SButaiListTraits> {
public:
    // The units of the ids 0-999 in list order (others skipped).
    void SetRowsFromIds(const std::vector<std::int32_t>& ids);
    // The tab list t, 0, 1, 2, 3 when t is 1-3, else 0, 1, 2, 3.
    void SetTabs(int firstTab, int unused = 0);
};
