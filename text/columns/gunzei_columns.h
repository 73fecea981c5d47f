// The army list columns 0-30 (29 and 30 sort only): header, width class, anchor, default
// direction, cell text and key, and the comparator under the army sort state. A returned text
// lives in the army cell buffer until the next army value call. Main thread only.
#pragma once

#include <array>

class CGunzei;

inline constexpr int kGunzeiColumnCount = 31;

// The army sort state (column 31 none) and the cell buffer; Reset puts it back to its start.
struct SGunzeiColumnState {
    int sortColumn = kGunzeiColumnCount;
    int sortAscending = 0;
    std::array<char, 128> text{};
    void Reset();
};
[[nodiscard]] SGunzeiColumnState& GetGunzeiColumnState();

[[nodiscard]] const char* GetGunzeiColumnHeader(int column);
[[nodiscard]] int GetGunzeiColumnWidth(int column);
[[nodiscard]] int GetGunzeiColumnAlign(int column);
[[nodiscard]] int GetGunzeiColumnDefaultSort(int column);
// A null army or a column outside 0-28: the empty text, key 0.
const char* GetGunzeiColumnValue(int column, const CGunzei* army, int* key);
// The army's name (column 3) for an id below 1000, else the empty text.
[[nodiscard]] const char* GetGunzeiNameById(int id);
[[nodiscard]] bool CompareGunzeiByColumn(const CGunzei* a, const CGunzei* b);
