// The force list: one row a force, five tabs of the force columns, chosen in a click (mode 0),
// ticked (mode 1) or shown (mode 4). Like the city list it hands the choice to the map, where
// the player clicks the home city of a force's ruler (lists/map_city_choice.h).
//
// Use: construct (mapPickEnabled false right away for a list without the map), Open, SetRows,
// SetMode, SetTabs, columnContext and each line's columnContext (-1: the player's force),
// RefreshLines, optionally SetCheckedRows or ScrollToRecord, Run, read checkedRecords, Close.
#pragma once

#include <cstdint>
#include <vector>

#include "lists/record_list.h"
#include "text/columns/force_columns.h"

class CCity;
class CForce;

inline constexpr int kForceListNoSort = kForceColumnCount;  // 40
inline constexpr int kForceListTabCount = 5;

// System texts 793, 1028, 796, 797 and 554 for tabs 0-4; 808 otherwise.
[[nodiscard]] const char* GetForceTabLabel(int tab);

struct SForceListTraits {
    using Record = CForce;
    static constexpr int kNoSort = kForceListNoSort;
    static constexpr int kShownLimit = kForceListNoSort;
    static constexpr bool kKeepsHiddenIds = false;
    static constexpr int kIdLimit = 60;
    static constexpr bool kOkByChange = false;
    static constexpr int kPresetCount = kForceListTabCount;
    static int PresetColumn(int tab, int index);
    static const char* TabLabel(int tab) { return GetForceTabLabel(tab); }
    // Column 39 has a button with an empty label.
    static const char* Header(int column) { return GetForceColumnHeader(column); }
    static int Width(int column) { return 12 + 10 * GetForceColumnWidth(column); }
    static int Anchor(int column) { return GetForceColumnAlign(column); }
    static const char* Value(int column, const CForce* force);
    static int DefaultDirection(int column) { return GetForceColumnDefaultSort(column); }
    // The context is the force the relation columns measure against; -1 the player's force.
    static void SetSortState(int column, int direction, int context);
    static bool ComesBefore(const CForce* a, const CForce* b) { return CompareForceByColumn(a, b); }
    static int RecordId(const CForce* force);
};

// A line of the force list: the relation columns measure against the line's context force.
class CIchiranForceListLine : public CIchiranRecordLine<SForceListTraits> {
public:
    const char* CellText(int column) override;
    std::int32_t columnContext = -1;
};

class CIchiranForceList : public CIchiranRecordList<SForceListTraits, CIchiranForceListLine> {
public:
    using Base = CIchiranRecordList<SForceListTraits, CIchiranForceListLine>;

    // The city list's open (hidden, switch button 80 offering the map), then the officer counts
    // that the officer column reads.
    void Open() override;
    // Tabs 0-4, the columns of tab 0.
    void SetTabs();
    // The map choice over the home cities of the rows' rulers (a ruler out of range or without
    // a home city gives none).
    void PickOnMap();
    void OnExtraButton() override { PickOnMap(); }
    // The force owning the city joins checkedRecords when it is a row.
    void CheckRowOfCity(int cityId);
    // The map first when asked for and no map selection is open; a choice there ends the run
    // with true and the list never shows. Otherwise the list shows and runs.
    bool Run(bool ownsFilterArg, bool animate);

    bool mapFirst = true;
    bool mapPickEnabled = true;
};

// The forces shown and nothing chosen (mode 4, no map choice), run until the player closes the
// list: the coalition's members, say. Ids outside 0-59 are left out.
void RunForceListView(const std::vector<int>& forceIds);
