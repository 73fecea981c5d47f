// The troop-type list columns 0-22 (with a unit as optional context) and the achievement list
// columns 0-7 over achievements 0-42: header, width class, anchor, default direction, cell text
// and key, and the comparators under each kind's sort state. A returned text lives in its kind's
// cell buffer (or the message manager's output) until the next value call. Main thread only.
#pragma once

#include <array>

class CButai;
class CHeika;

inline constexpr int kHeikaColumnCount = 23;
inline constexpr int kJissekiColumnCount = 8;

// The sort states (the column count meaning none) and the cell buffers; Reset puts each back.
struct SHeikaColumnState {
    int sortColumn = kHeikaColumnCount;
    int sortAscending = 0;
    std::array<char, 128> text{};
    void Reset();
};
struct SJissekiColumnState {
    int sortColumn = kJissekiColumnCount;
    int sortAscending = 0;
    std::array<char, 128> text{};
    void Reset();
};
[[nodiscard]] SHeikaColumnState& GetHeikaColumnState();
[[nodiscard]] SJissekiColumnState& GetJissekiColumnState();

[[nodiscard]] const char* GetHeikaColumnHeader(int column);
[[nodiscard]] int GetHeikaColumnWidth(int column);
[[nodiscard]] int GetHeikaColumnAlign(int column);
[[nodiscard]] int GetHeikaColumnDefaultSort(int column);
// A null troop type or a column outside 0-22: the empty text, key 0. Columns 21 and 22 need
// the unit (else empty).
const char* GetHeikaColumnValue(int column, const CHeika* heika, int* key, const CButai* unit);
[[nodiscard]] bool CompareHeikaByColumn(const CHeika* a, const CHeika* b);

[[nodiscard]] const char* GetJissekiColumnHeader(int column);
[[nodiscard]] int GetJissekiColumnWidth(int column);
[[nodiscard]] int GetJissekiColumnAlign(int column);
[[nodiscard]] int GetJissekiColumnDefaultSort(int column);
// An index outside 0-42 or a column outside 0-7: the empty text, key 0.
const char* GetJissekiColumnValue(int column, int index, int* key);
[[nodiscard]] bool CompareJissekiByColumn(int a, int b);
