// The army list: one row an army on the map, two tabs of the army columns, chosen in a click.
// No map choice: the list shows as soon as it opens.
//
// Use: construct, Open, SetRows, SetMode, SetTabs, SelectGunzei, RunModal, read the first of
// checkedRecords, Close.
#pragma once

#include <cstdint>
#include <vector>

#include "lists/record_list.h"
#include "text/columns/gunzei_columns.h"

class CGunzei;

inline constexpr int kGunzeiListNoSort = kGunzeiColumnCount;  // 31
inline constexpr int kGunzeiListTabCount = 2;

// System texts 793 and 573 for tabs 0 and 1; 808 otherwise.
[[nodiscard]] const char* GetGunzeiTabLabel(int tab);

struct SGunzeiListTraits {
    using Record = CGunzei;
    static constexpr int kNoSort = kGunzeiListNoSort;
    static constexpr int kShownLimit = kGunzeiListNoSort;
    static constexpr bool kKeepsHiddenIds = false;
    static constexpr int kIdLimit = 1000;
    static constexpr bool kOkByChange = false;
    static constexpr int kPresetCount = kGunzeiListTabCount;
    static int PresetColumn(int tab, int index);
    static const char* TabLabel(int tab) { return GetGunzeiTabLabel(tab); }
    static const char* Header(int column) { return GetGunzeiColumnHeader(column); }
    static int Width(int column) { return 12 + 10 * GetGunzeiColumnWidth(column); }
    static int Anchor(int column) { return GetGunzeiColumnAlign(column); }
    static const char* Value(int column, const CGunzei* army) { return GetGunzeiColumnValue(column, army, nullptr); }
    // The sort-only columns 29 and 30 put higher keys first, as every column above 15.
    static int DefaultDirection(int column);
    static void SetSortState(int column, int direction, int context);
    static bool ComesBefore(const CGunzei* a, const CGunzei* b) { return CompareGunzeiByColumn(a, b); }
    static int RecordId(const CGunzei* army);
};

class CIchiranGunzeiList : public CIchiranRecordList<SGunzeiListTraits> {
public:
    // Tabs 0 and 1, the columns of tab 0.
    void SetTabs();
    // An army id below 1000: its row scrolled to; other ids change nothing.
    void SelectGunzei(int armyId);
};
