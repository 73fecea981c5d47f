// The city list: one row a city, nine tabs of the city columns, chosen in a click (mode 0),
// ticked (mode 1) or shown; switch button 80 hands the rows' cities to the map's city selection
// and makes the city picked there the list's result (lists/map_city_choice.h).
//
// Use: construct (mapPickEnabled false right away for a list without the map), Open, SetRows,
// SetMode, SetTabs, optionally each line's cellTextHook, RefreshLines, optionally SetCheckedRows
// or ScrollToRecord; when ShouldOfferMapFirst(mapFirst, mapPickEnabled) PickOnMap, and when
// endNow is then set skip the run; otherwise SetVisible(true) and RunModal; read checkedRecords
// (and GetRowRecords); Close.
#pragma once

#include <cstdint>
#include <vector>

#include "lists/butai_list.h"
#include "lists/record_list.h"
#include "text/columns/city_columns.h"

class CCity;

inline constexpr int kCityListNoSort = kCityColumnCount;  // 66
inline constexpr int kCityListTabCount = 9;

struct SCityListTraits {
    using Record = CCity;
    static constexpr int kNoSort = kCityListNoSort;
    static constexpr int kShownLimit = kCityListNoSort;
    static constexpr bool kKeepsHiddenIds = false;
    static constexpr int kIdLimit = 60;
    static constexpr bool kOkByChange = false;
    static constexpr int kPresetCount = kCityListTabCount;
    static int PresetColumn(int tab, int index);
    static const char* TabLabel(int tab) { return GetCityTabLabel(tab); }
    static const char* Header(int column) { return GetCityColumnHeader(column); }
    static int Width(int column) { return 12 + 10 * GetCityColumnWidth(column); }
    static int Anchor(int column) { return GetCityColumnAlign(column); }
    static const char* Value(int column, const CCity* city) { return GetCityColumnValue(column, city, nullptr, nullptr); }
    static int DefaultDirection(int column) { return GetCityColumnDefaultSort(column); }
    static void SetSortState(int column, int direction, int context);
    static bool ComesBefore(const CCity* a, const CCity* b) { return CompareCityByColumn(a, b); }
    static int RecordId(const CCity* city);
};

// A line of the city list: column 62 comes from the caller's hook.
class CIchiranCityListLine : public CIchiranRecordLine<SCityListTraits> {
public:
    const char* CellText(int column) override {
        int key = 0;
        return GetCityColumnValue(column, row.record, &key, cellTextHook);
    }
    CityCellCallback cellTextHook = nullptr;
};

class CIchiranCityList : public CIchiranRecordList<SCityListTraits, CIchiranCityListLine> {
public:
    using Base = CIchiranRecordList<SCityListTraits, CIchiranCityListLine>;

    // The base open, the list hidden until the caller shows it, and switch button 80 offering
    // the map when mapPickEnabled.
    void Open() override;
    // Tabs 0-8, the columns of tab 0.
    void SetTabs();
    // The map choice over the rows' own cities (switch button 80).
    void PickOnMap();
    void OnExtraButton() override { PickOnMap(); }
    // A city id below 60 whose city is a row: the city joins checkedRecords (the row's tick is
    // not touched).
    void CheckRowOfCity(int cityId);

    bool mapFirst = true;
    bool mapPickEnabled = true;
};
