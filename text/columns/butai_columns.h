// The unit list columns 0-36 (37-40 sort only): header, width class, anchor, default direction,
// cell text and key, and the comparator under the unit sort state. A returned text lives in the
// unit cell buffer until the next unit value call. Main thread only.
#pragma once

#include <array>

class CButai;

inline constexpr int kButaiColumnCount = 41;

// The unit sort state (column 41 none) and the cell buffer; Reset puts it back to its start.
struct SButaiColumnState {
    int sortColumn = kButaiColumnCount;
    int sortAscending = 0;
    std::array<char, 128> text{};
    void Reset();
};
[[nodiscard]] SButaiColumnState& GetButaiColumnState();

// Columns 24-33 are headed by the names of skills 10-19.
[[nodiscard]] const char* GetButaiColumnHeader(int column);
[[nodiscard]] int GetButaiColumnWidth(int column);
[[nodiscard]] int GetButaiColumnAlign(int column);
[[nodiscard]] int GetButaiColumnDefaultSort(int column);
// A null unit or a column outside 0-36: the empty text, key 0.
const char* GetButaiColumnValue(int column, const CButai* unit, int* key);
[[nodiscard]] bool CompareButaiByColumn(const CButai* a, const CButai* b);
