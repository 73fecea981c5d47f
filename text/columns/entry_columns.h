// The officer-entry list columns 0-73: the registered and additional officers of the officer
// editor's data, shown like the officer columns with the entry record as source. A returned
// text lives in this kind's cell buffer until its next value call. Main thread only.
#pragma once

#include <array>

class CEntryBushou;

inline constexpr int kEntryColumnCount = 74;

struct SEntryColumnState {
    int sortColumn = kEntryColumnCount;
    int sortAscending = 0;
    std::array<char, 128> text{};
    void Reset();
};
[[nodiscard]] SEntryColumnState& GetEntryColumnState();

[[nodiscard]] const char* GetEntryBushouColumnHeader(int column);
[[nodiscard]] int GetEntryBushouColumnAlign(int column);
[[nodiscard]] int GetEntryBushouColumnWidth(int column);
[[nodiscard]] int GetEntryBushouColumnDefaultSort(int column);
// A null entry or a column outside 0-73: the empty text, key 0.
const char* GetEntryBushouColumnValue(int column, const CEntryBushou* entry, int* key);
[[nodiscard]] bool CompareEntryBushouByColumn(const CEntryBushou* a, const CEntryBushou* b);
