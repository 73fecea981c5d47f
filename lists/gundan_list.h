// The corps list: one row a corps, four tabs of the corps columns, chosen in a click or shown.
// Like the city list it hands the choice to the map, where the player clicks the home city of
// a corps' leader (lists/map_city_choice.h).
//
// Use: as the force list (lists/force_list.h), without a column context.
#pragma once

#include <cstdint>
#include <vector>

#include "lists/record_list.h"
#include "text/columns/force_columns.h"

class CGundan;

inline constexpr int kGundanListNoSort = kGundanColumnCount;  // 23
inline constexpr int kGundanListTabCount = 4;

// System texts 793, 796, 797 and 554 for tabs 0-3; 808 otherwise.
[[nodiscard]] const char* GetGundanTabLabel(int tab);

struct SGundanListTraits {
    using Record = CGundan;
    static constexpr int kNoSort = kGundanListNoSort;
    static constexpr int kShownLimit = kGundanListNoSort;
    static constexpr bool kKeepsHiddenIds = false;
    static constexpr int kIdLimit = 120;
    static constexpr bool kOkByChange = false;
    static constexpr int kPresetCount = kGundanListTabCount;
    static int PresetColumn(int tab, int index);
    static const char* TabLabel(int tab) { return GetGundanTabLabel(tab); }
    static const char* Header(int column) { return GetGundanColumnHeader(column); }
    // The sort-only columns 21 and 22 take class 4, left, lower keys last.
    static int Width(int column);
    static int Anchor(int column);
    static const char* Value(int column, const CGundan* corps) { return GetGundanColumnValue(column, corps, nullptr); }
    static int DefaultDirection(int column);
    static void SetSortState(int column, int direction, int context);
    static bool ComesBefore(const CGundan* a, const CGundan* b) { return CompareGundanByColumn(a, b); }
    static int RecordId(const CGundan* corps);
};

class CIchiranGundanList : public CIchiranRecordList<SGundanListTraits> {
public:
    using Base = CIchiranRecordList<SGundanListTraits>;

    // The city list's open (hidden, switch button 80 offering the map), then the officer counts
    // that the officer column reads.
    void Open() override;
    // Tabs 0-3, the columns of tab 0.
    void SetTabs();
    // The map choice over the home cities of the rows' leaders (a leader out of range or without
    // a home city gives none).
    void PickOnMap();
    void OnExtraButton() override { PickOnMap(); }
    // The city's corps joins checkedRecords when it is a row.
    void CheckRowOfCity(int cityId);
    // The map first, as the force list's run.
    bool Run(bool ownsFilterArg, bool animate);

    bool mapFirst = true;
    bool mapPickEnabled = true;
};
