// The item list columns 0-28: header, width class, anchor, default direction, cell text and
// key, and the comparator under the item sort state. A returned text lives in the item cell
// buffer until the next item value call. Main thread only.
#pragma once

#include <array>

class CItem;

inline constexpr int kItemColumnCount = 29;

// The item sort state, the reference officer of the usability columns 25-28 (below 1300, else
// none) and the cell buffers; Reset puts it back to its start (no column).
struct SItemColumnState {
    int sortColumn = kItemColumnCount;
    int sortAscending = 0;
    int sortOfficer = -1;
    std::array<char, 128> text{};
    std::array<char, 32> markup{};
    void Reset();
};
[[nodiscard]] SItemColumnState& GetItemColumnState();

[[nodiscard]] const char* GetItemColumnHeader(int column);
[[nodiscard]] int GetItemColumnWidth(int column);
[[nodiscard]] int GetItemColumnAlign(int column);
[[nodiscard]] int GetItemColumnDefaultSort(int column);
// Null or a column outside 0-28: the empty text, key 0.
const char* GetItemColumnValue(int column, const CItem* item, int* key);
// An id of 400 or more: no item.
const char* GetItemColumnValueById(int column, int id, int* key);
[[nodiscard]] bool CompareItemByColumn(const CItem* a, const CItem* b);
