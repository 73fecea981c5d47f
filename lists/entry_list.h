// The registered-officer list: the officer editor's records (officers 700-849, or records read
// from files, which carry officer id 0 and a serial until they are registered), chosen with a
// click or ticked with OK, which stays off until the ticks differ from the starting ones. A
// hovered line shows the officer's face (face 1130 when his own may not be shown). Lines are
// matched to rows by officer id, or by serial while the records have no id yet.
#pragma once

#include <cstdint>
#include <vector>

#include "lists/record_list.h"
#include "text/columns/entry_columns.h"

class CEntryBushou;

inline constexpr int kEntryListNoSort = kEntryColumnCount;  // 74
inline constexpr int kEntryListFirstTab = 11;
inline constexpr int kEntryListPresetCount = 12;
// The officer files an export may write in all, and the registered officers there is room for.
inline constexpr int kEntryExportFileLimit = 1000;
inline constexpr int kEntryRegisteredLimit = 150;

// Tabs 0-10: system texts 793, 799, 795, 1096, 1097, 801, 802, 803, 804, 907, 805; any other 808.
[[nodiscard]] const char* GetEntryBushouTabLabel(int tab);

// How many officers an export may still write with this many officer files written, and how
// many an import may still register with this many registered: never below 0.
[[nodiscard]] std::uint32_t GetEntryExportRoom(int filesWritten);
[[nodiscard]] std::uint32_t GetEntryImportRoom(int registered);

struct SEntryListTraits {
    using Record = CEntryBushou;
    static constexpr int kNoSort = kEntryListNoSort;
    static constexpr int kShownLimit = kEntryListNoSort;
    static constexpr bool kKeepsHiddenIds = false;
    static constexpr int kIdLimit = 1300;
    static constexpr bool kOkByChange = true;
    static constexpr int kPresetCount = kEntryListPresetCount;
    static int PresetColumn(int tab, int index);
    static const char* TabLabel(int tab) { return GetEntryBushouTabLabel(tab); }
    static const char* Header(int column) { return GetEntryBushouColumnHeader(column); }
    static int Width(int column) { return 12 + 10 * GetEntryBushouColumnWidth(column); }
    static int Anchor(int column) { return GetEntryBushouColumnAlign(column); }
    static const char* Value(int column, const CEntryBushou* entry) { return GetEntryBushouColumnValue(column, entry, nullptr); }
    static int DefaultDirection(int column) { return GetEntryBushouColumnDefaultSort(column); }
    static void SetSortState(int column, int direction, int context);
    static bool ComesBefore(const CEntryBushou* a, const CEntryBushou* b) { return CompareEntryBushouByColumn(a, b); }
    // The officer id, -1 at 1300 or above.
    static int RecordId(const CEntryBushou* entry);
};

class CIchiranEntryBushouListLine : public CIchiranRecordLine<SEntryListTraits> {
public:
    // The record's face while it is below 1400, else face 1130.
    void SetHoverIds() override;
    std::int32_t contextOfficer = -1;
};

class CIchiranEntryBushouList : public CIchiranRecordList<SEntryListTraits, CIchiranEntryBushouListLine> {
public:
    using Base = CIchiranRecordList<SEntryListTraits, CIchiranEntryBushouListLine>;
    using CCmnWindow::Setup;

    // Tab 11 alone, or with the tabs 2, 3, 4, 5, 7, 8 and 10; the columns of tab 11.
    void SetTabs(bool allTabs);
    // Rows, mode, tabs, the column context cleared, refreshed.
    void Setup(const std::vector<CEntryBushou*>& entries, int listMode, bool allTabs);
    void ClearColumnContext();
    // Lines match rows by key: the serial while the first two lines' records both have officer
    // id 0, else the officer id.
    void SyncCheckedRows() override;
};
