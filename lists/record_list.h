// The list kinds over one row layout: a class template that holds the rows, the checked records
// and the sort state, and carries every operation the kinds of that layout share (filling the
// lines, ticking, sorting by a column or by the ticks, scrolling to a record). A kind supplies
// its traits: the record type, the no-sort id, the presets of its tabs, the tab labels, the
// column provider (header, width, anchor, cell text, default direction, order) and its OK rule.
//
// Traits members:
//   using Record;                                 the game record a row points at
//   static constexpr int kNoSort;                 one above the last column id
//   static constexpr int kShownLimit;             column ids at or above it show no cell
//   static constexpr bool kKeepsHiddenIds;        the header keeps the ids of hidden columns
//   static constexpr int kIdLimit;                records with an id at or above it take no tick
//   static constexpr bool kLocks;                 rows can be locked
//   static constexpr bool kOkByChange;            OK only while the ticks differ from the start
//   static constexpr int kPresetCount;            rows of the preset table
//   static int PresetColumn(int tab, int index);  the preset table, -1 past a tab's columns
//   static const char* TabLabel(int tab);
//   static const char* Header(int column);
//   static int Width(int column);                 the cell's width in pixels
//   static int Anchor(int column);
//   static const char* Value(int column, const Record* record);
//   static int DefaultDirection(int column);
//   static void SetSortState(int column, int direction, int context);
//   static bool ComesBefore(const Record* a, const Record* b);
//   static int RecordId(const Record* record);
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "lists/list_window.h"
#include "rules/list_sort.h"

// A row: the record (never owned), the kind's extra fields and the tick flags.
template <class Record>
struct SIchiranRow {
    Record* record = nullptr;
    std::uint32_t value = 0;        // shown in the officer list's column 171
    std::uint8_t valueAsText = 0;   // columns 171 and 172 show fixed texts
    std::uint8_t checked = 0;
    std::uint8_t enabled = 1;
    std::uint8_t locked = 0;
};

template <class Traits>
class CIchiranRecordLine : public CIchiranListLine {
public:
    using Record = typename Traits::Record;
    using Row = SIchiranRow<Record>;

    CIchiranRecordLine() { columnIds.fill(-1); }
    void ClearRow() override { row = Row{}; }
    void LayoutCells() override {
        const SViewRect area = GetCellArea();
        const SViewPoint origin = GetAbsolutePosition(*this);
        int left = area.x - origin.x;
        for (int i = 0; i < kIchiranColumnCount; ++i) {
            CIchiranLineString& cell = cells[static_cast<std::size_t>(i)];
            const int id = i < columnCount ? columnIds[static_cast<std::size_t>(i)] : -1;
            if (i >= columnCount) columnIds[static_cast<std::size_t>(i)] = -1;
            if (id < 0 || i >= columnCount) {
                cell.SetVisible(false);
                continue;
            }
            const int w = Traits::Width(id);
            cell.x = left;
            cell.y = area.y - origin.y;
            cell.width = w;
            cell.height = area.height;
            cell.cell.anchor = Traits::Anchor(id);
            cell.SetVisible(true);
            left += w;
        }
    }
    void UpdateCells() override {
        if (row.record == nullptr) {
            SetVisible(false);
            return;
        }
        SetVisible(true);
        SetPressed(row.checked != 0);
        SetEnabled(row.enabled != 0);
        const int colour = CellColour();
        for (int i = 0; i < kIchiranColumnCount; ++i) {
            CIchiranLineString& cell = cells[static_cast<std::size_t>(i)];
            const int id = columnIds[static_cast<std::size_t>(i)];
            if (id < 0 || id >= Traits::kShownLimit) {
                cell.SetVisible(false);
                continue;
            }
            cell.SetText(CellText(id));
            cell.cell.colourSlot = cell.cell.effectColourSlot = colour;
            cell.SetVisible(true);
        }
        SetHoverIds();
    }
    // The text of a column for the row.
    virtual const char* CellText(int column) { return Traits::Value(column, row.record); }
    // 11 keeps the row's own colour; 9 follows the line's state.
    [[nodiscard]] virtual int CellColour() const { return 9; }
    virtual void SetHoverIds() {}

    void SetColumnIds(const std::int32_t* ids, int count) {
        columnCount = std::clamp(count, 0, kIchiranColumnCount);
        for (int i = 0; i < kIchiranColumnCount; ++i) columnIds[static_cast<std::size_t>(i)] = ids[i];
        LayoutCells();
    }

    Row row;
    std::array<std::int32_t, kIchiranColumnCount> columnIds{};
    std::int32_t columnCount = 0;
};

template <class Traits, class Line = CIchiranRecordLine<Traits>>
class CIchiranRecordList : public CIchiranList {
public:
    using ListTraits = Traits;
    using Record = typename Traits::Record;
    using Row = SIchiranRow<Record>;

    CIchiranRecordList() {
        tabStrip = &tab;
        for (std::size_t i = 0; i < kIchiranLineCount; ++i) lines[i] = &lineObjects[i];
    }

    // Links the tab strip and the lines, the animated open, the checked lists emptied.
    void Open() override {
        tabStrip = &tab;
        for (std::size_t i = 0; i < kIchiranLineCount; ++i) lines[i] = &lineObjects[i];
        CIchiranList::Open();
        checkedRecords.clear();
        initialCheckedRecords.clear();
    }

    // The rows of the caller's records (null ones make no row); the scroll range is the row
    // count, so the bar matches what is shown.
    void SetRows(const std::vector<Record*>& records) {
        rows.clear();
        for (Record* record : records)
            if (record != nullptr) rows.push_back(Row{record});
        ResetScroll();
    }
    void ResetScroll() {
        scrollBar.SetRange(static_cast<std::uint32_t>(rows.size()), static_cast<std::uint32_t>(visibleLineCount), 0);
        topRow = 0;
        FillLines(0);
    }

    // Columns and header for one column set: ids holds a whole set of kIchiranColumnCount ids, the
    // first count of them real columns (a preset keeps its hidden ids after them).
    virtual void SetColumns(const std::int32_t* ids, int count) {
        for (Line& line : lineObjects) line.SetColumnIds(ids, count);
        if (mode == kIchiranModeCheck) {
            checkColumnButton.x = 14;
            checkColumnButton.y = 59;
            checkColumnButton.width = 30;
            checkColumnButton.height = 28;
            checkColumnButton.SetVisible(true);
        } else {
            checkColumnButton.SetVisible(false);
        }
        int left = GetHeaderOrigin().x;
        for (int i = 0; i < kIchiranColumnCount; ++i) {
            CListCulumnButton& button = columnButtons[static_cast<std::size_t>(i)];
            const int id = ids[i];
            const bool shown = i < count && id >= 0 && id < Traits::kShownLimit;
            visibleColumnIds[static_cast<std::size_t>(i)] = Traits::kKeepsHiddenIds || shown ? id : -1;
            if (!shown) {
                button.SetVisible(false);
                continue;
            }
            button.x = left;
            button.y = 59;
            button.width = Traits::Width(id);
            button.height = 28;
            button.SetText(HeaderText(id));
            button.SetVisible(true);
            left += button.width;
        }
    }
    virtual const char* HeaderText(int column) { return Traits::Header(column); }

    // The preset of a tab id, with its count of real columns.
    void ShowPreset(int tabId) {
        std::array<std::int32_t, kIchiranColumnCount> ids{};
        ids.fill(-1);
        int count = 0;
        if (tabId >= 0 && tabId < Traits::kPresetCount) {
            for (int i = 0; i < kIchiranColumnCount; ++i) {
                ids[static_cast<std::size_t>(i)] = Traits::PresetColumn(tabId, i);
                if (ids[static_cast<std::size_t>(i)] >= 0 && ids[static_cast<std::size_t>(i)] < Traits::kNoSort) ++count;
            }
        }
        SetColumns(ids.data(), count);
    }
    void SetTabList(const std::vector<int>& tabIds) {
        std::array<const char*, kIchiranTabCount> labels{};
        tab.tabIds.fill(-1);
        const int count = std::min(static_cast<int>(tabIds.size()), kIchiranTabCount);
        for (int i = 0; i < count; ++i) {
            tab.tabIds[static_cast<std::size_t>(i)] = tabIds[static_cast<std::size_t>(i)];
            labels[static_cast<std::size_t>(i)] = Traits::TabLabel(tabIds[static_cast<std::size_t>(i)]);
        }
        tab.SetTabLabels(count, labels.data());
        ShowPreset(count > 0 ? tab.tabIds[0] : -1);
    }

    void OnTabChanged() override {
        const int index = tab.selectedIndex;
        const int tabId = index >= 0 && index < kIchiranTabCount ? tab.tabIds[static_cast<std::size_t>(index)] : -1;
        ShowPreset(tabId);
        RefreshLines();
    }

    // The rows are sorted themselves, stably, so a record held by two rows keeps both.
    void SortByColumn() override {
        const int column = GetClickedColumnId();
        if (column == sortColumn) {
            sortAscending = sortAscending == 0 ? 1 : 0;
        } else {
            sortColumn = column;
            sortAscending = DefaultDirection(column);
        }
        SortRows();
        FillLines(topRow);
        RefreshLines();
    }
    [[nodiscard]] virtual int DefaultDirection(int column) const { return Traits::DefaultDirection(column); }
    virtual void SortRows() {
        Traits::SetSortState(sortColumn, sortAscending, columnContext);
        SortRecordList(rows, [](const Row& a, const Row& b) { return Traits::ComesBefore(a.record, b.record); });
    }

    void SortByChecked() override {
        std::vector<Row> kept;
        kept.swap(rows);
        for (int pass = 0; pass < 2; ++pass)
            for (const Row& row : kept)
                if (((row.checked != 0) != uncheckedFirst) == (pass == 0)) rows.push_back(row);
        FillLines(topRow);
        RefreshLines();
        uncheckedFirst = !uncheckedFirst;
    }

    [[nodiscard]] int CheckedCount() const {
        int n = 0;
        for (const Row& row : rows) n += row.checked != 0 ? 1 : 0;
        return n;
    }
    [[nodiscard]] int CheckableCount() const {
        int n = 0;
        for (const Row& row : rows) n += row.locked != 0 ? 0 : 1;
        return n;
    }

    void FillLines(int firstRow) override {
        const int checked = CheckedCount();
        const bool atLimit = static_cast<std::uint32_t>(checked) >= maxChecked;
        for (Row& row : rows) row.enabled = row.locked == 0 && (row.checked != 0 || !atLimit) ? 1 : 0;
        const bool more = !atLimit && checked < CheckableCount();
        SetToggleAllKind(more ? kIchiranCheckAllKind : kIchiranClearAllKind);
        if (Traits::kOkByChange) okButtons.buttons[0].SetEnabled(allowUnchangedOk || checkedRecords != initialCheckedRecords);
        const int shown = static_cast<int>(rows.size());
        const int first = std::max(0, std::min(firstRow, shown - visibleLineCount));
        int line = 0;
        for (int r = first; r < shown && line < visibleLineCount; ++r) {
            lineObjects[static_cast<std::size_t>(line)].row = rows[static_cast<std::size_t>(r)];
            ++line;
        }
        // Lines past the rows forget their old record, so a click never ticks a record that is no
        // longer a row.
        for (; line < kIchiranLineCount; ++line) lineObjects[static_cast<std::size_t>(line)].ClearRow();
    }

    void RevertChecks() override { checkedRecords = initialCheckedRecords; }

    void ToggleAllChecks() override {
        const int checked = CheckedCount();
        if (static_cast<std::uint32_t>(checked) < maxChecked && checked < CheckableCount()) {
            int count = checked;
            for (Row& row : rows) {
                if (static_cast<std::uint32_t>(count) >= maxChecked) break;
                if (row.checked != 0 || row.enabled == 0) continue;
                row.checked = 1;
                checkedRecords.push_back(row.record);
                ++count;
            }
        } else {
            for (Row& row : rows) {
                if (row.checked == 0 || row.enabled == 0) continue;
                row.checked = 0;
                Forget(row.record);
            }
        }
        FillLines(topRow);
        RefreshLines();
    }

    void SyncCheckedRows() override {
        for (Line& line : lineObjects) {
            Record* record = line.row.record;
            if (record == nullptr) continue;
            const int id = Traits::RecordId(record);
            if (id < 0 || id >= Traits::kIdLimit) continue;
            const std::uint8_t on = line.IsPressed() ? 1 : 0;
            for (Row& row : rows) {
                if (row.record != record) continue;
                if (row.checked == on) break;
                row.checked = on;
                if (on != 0) {
                    checkedRecords.push_back(record);
                } else {
                    Forget(record);
                }
                break;
            }
        }
        FillLines(topRow);
        RefreshLines();
    }

    // Scrolls so that the record's first row is on top (the bar clamps to the last page).
    void ScrollToRecord(const Record* record) {
        int before = 0;
        for (const Row& row : rows) {
            if (row.record == record) {
                topRow = before;
                scrollBar.SetRange(scrollBar.total, scrollBar.visibleCount, static_cast<std::uint32_t>(before));
                topRow = static_cast<std::int32_t>(scrollBar.position);
                FillLines(topRow);
                RefreshLines();
                return;
            }
            ++before;
        }
    }

    // Rows in display order that hold a listed record: in the check mode they are ticked (and
    // kept as the caller's ticks); in any mode the first one is scrolled to.
    void SetCheckedRows(const std::vector<Record*>& records) {
        const Record* first = nullptr;
        for (Row& row : rows) {
            if (std::find(records.begin(), records.end(), row.record) == records.end()) continue;
            if (first == nullptr) first = row.record;
            if (mode != kIchiranModeCheck) continue;
            row.checked = 1;
            checkedRecords.push_back(row.record);
            initialCheckedRecords.push_back(row.record);
        }
        if (first != nullptr) ScrollToRecord(first);
    }

    // Rows whose record is listed become locked and not enabled; the lines are filled again
    // only when one did.
    void LockRows(const std::vector<Record*>& records) {
        bool any = false;
        for (Row& row : rows) {
            if (std::find(records.begin(), records.end(), row.record) == records.end()) continue;
            row.locked = 1;
            row.enabled = 0;
            any = true;
        }
        if (!any) return;
        FillLines(topRow);
        RefreshLines();
    }

    void GetRowRecords(std::vector<Record*>* out) const {
        out->clear();
        for (const Row& row : rows) out->push_back(row.record);
    }
    // The chosen record of a single choice; null when none.
    [[nodiscard]] Record* GetChosen() const { return checkedRecords.empty() ? nullptr : checkedRecords.front(); }

    CIchiranKindTab tab;
    std::array<Line, kIchiranLineCount> lineObjects;
    std::vector<Row> rows;
    std::vector<Record*> checkedRecords;
    std::vector<Record*> initialCheckedRecords;
    std::int32_t sortColumn = Traits::kNoSort;
    std::int32_t sortAscending = 0;
    std::int32_t columnContext = -1;
    bool uncheckedFirst = false;
    bool allowUnchangedOk = false;

protected:
    void Forget(const Record* record) {
        checkedRecords.erase(std::remove(checkedRecords.begin(), checkedRecords.end(), record), checkedRecords.end());
    }
};

// A list shown view only over the open filter, as the strategy screen's menus show their master
// lists: built, given its rows and its tabs, run until the player closes it, closed.
template <class List, class Record>
void RunRecordListView(const std::vector<Record*>& rows) {
    List list;
    list.topLevel = false;
    list.ownsFilter = false;
    list.Open();
    list.SetRows(rows);
    list.SetMode(kIchiranModeView);
    list.SetTabs();
    list.RefreshLines();
    (void)list.RunModal(false, false);
    list.Close();
}
