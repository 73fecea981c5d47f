/*
 * Supplies the officer records' columns, labels and ids to the shared list template and keeps
 * ticks in step. A tick lives in three places: a line's pressed state, a row's checked flag and
 * checkedRecords. SyncCheckedRows carries it from the first to the other two, matching lines to
 * rows by key. Setup fills the list and ends in a refresh.
 */
#include "lists/entry_list.h"

#include <algorithm>

#include "data/entry_bushou.h"
#include "text/text_tables.h"

namespace {

constexpr int kEntryListTabLabels[11] = {793, 799, 795, 1096, 1097, 801, 802, 803, 804, 907, 805};
constexpr int kEntryListFaceLimit = 1400;

// Indexed by tab, then by place; -1 is an empty place. The -1s must be written out, since C++
// would fill a short row with 0, which reads as a column number. Rows 0, 1, 6 and 9 are blank, and
// SetTabs lists none of them.
constexpr std::int16_t kEntryListPresets[kEntryListPresetCount][kIchiranColumnCount] = {
    {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {5, 22, 23, 24, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {5, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 49, 50, 51, -1, -1, -1},
    {5, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, -1, -1, -1, -1, -1, -1},
    {5, 25, 26, 27, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {5, 63, 70, 71, 72, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {5, 65, 66, 67, 68, 69, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {5, 7, 10, 53, 54, 55, 60, 61, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {5, 18, 19, 20, 21, 16, 17, 10, -1, -1, -1, -1, -1, -1, -1, -1, -1},
};

// The key a line and a row are matched by: the serial or the officer id, -1 at 1300 or above.
int EntryListKey(const CEntryBushou* entry, bool bySerial) {
    if (entry == nullptr) return -1;
    const int key = bySerial ? entry->serial : entry->id;
    return key >= 0 && key < CEntryBushou::kIdLimit ? key : -1;
}

}  // namespace

const char* GetEntryBushouTabLabel(int tab) {
    // Tab 11 has columns but no label in the table, so it gets 808.
    return GetSystemText(tab >= 0 && tab < 11 ? kEntryListTabLabels[tab] : 808);
}

std::uint32_t GetEntryExportRoom(int filesWritten) {
    // Both clamps come before the cast, where a negative number would wrap to a huge room: 990
    // files leave 10, 1005 leave 0, and -5 counts as none written and leaves 1000.
    return static_cast<std::uint32_t>(std::max(0, kEntryExportFileLimit - std::max(0, filesWritten)));
}

std::uint32_t GetEntryImportRoom(int registered) {
    return static_cast<std::uint32_t>(std::max(0, kEntryRegisteredLimit - std::max(0, registered)));
}

int SEntryListTraits::PresetColumn(int tab, int index) {
    if (tab < 0 || tab >= kPresetCount || index < 0 || index >= kIchiranColumnCount) return -1;
    return kEntryListPresets[tab][index];
}

void SEntryListTraits::SetSortState(int column, int direction, int /*context*/) {
    // ComesBefore is handed just two records, so column and direction have to reach the comparison
    // through this state.
    SEntryColumnState& state = GetEntryColumnState();
    state.sortColumn = column;
    state.sortAscending = direction;
}

int SEntryListTraits::RecordId(const CEntryBushou* entry) { return EntryListKey(entry, false); }

void CIchiranEntryBushouListLine::SetHoverIds() {
    // A null record gives -1 and so the fallback face, as does 1400; 1399 is kept.
    const int face = row.record != nullptr ? row.record->GetFaceId() : -1;
    hoverKaoId = face >= 0 && face < kEntryListFaceLimit ? face : CEntryBushou::kFallbackFaceId;
}

void CIchiranEntryBushouList::SetTabs(bool allTabs) {
    if (allTabs) {
        SetTabList({kEntryListFirstTab, 2, 3, 4, 5, 7, 8, 10});
    } else {
        SetTabList({kEntryListFirstTab});
    }
}

void CIchiranEntryBushouList::Setup(const std::vector<CEntryBushou*>& entries, int listMode, bool allTabs) {
    SetRows(entries);
    SetMode(listMode);
    SetTabs(allTabs);
    ClearColumnContext();
}

void CIchiranEntryBushouList::ClearColumnContext() {
    columnContext = -1;
    for (CIchiranEntryBushouListLine& line : lineObjects) line.contextOfficer = -1;
    RefreshLines();
}

void CIchiranEntryBushouList::SyncCheckedRows() {
    // Records read from files all have id 0, so matching by id would tie every line to the first
    // row. One row alone needs no serial.
    const bool bySerial = rows.size() > 1 && lineObjects[0].row.record != nullptr && lineObjects[1].row.record != nullptr &&
                          lineObjects[0].row.record->id == 0 && lineObjects[1].row.record->id == 0;
    for (CIchiranEntryBushouListLine& line : lineObjects) {
        const int key = EntryListKey(line.row.record, bySerial);
        if (key < 0) continue;
        // Finds the first row with the line's key; the loop below then updates the rows holding
        // that same record pointer.
        const auto found = std::find_if(rows.begin(), rows.end(), [key, bySerial](const Row& row) {
            return EntryListKey(row.record, bySerial) == key;
        });
        if (found == rows.end()) continue;
        CEntryBushou* record = found->record;
        const std::uint8_t on = line.IsPressed() ? 1 : 0;
        for (Row& row : rows) {
            // Rows already in the wanted state are skipped, so a second sync without a click adds
            // nothing to checkedRecords.
            if (row.record != record || row.checked == on) continue;
            row.checked = on;
            if (on != 0) {
                checkedRecords.push_back(record);
            } else {
                Forget(record);
            }
        }
    }
    // Refilled after the loop, which still needs the lines' own records and pressed states.
    FillLines(topRow);
    RefreshLines();
}
