// The officer list columns: 189 columns numbered 0 to 188 (189 means no column), each with a
// header text, a cell value (a text for display and an integer sort key), a width class (units
// of 10 pixels), a text anchor (0 left, 3 centre, 6 right) and a default sort direction; one
// comparator orders officers by any column under the officer sort state.
//
// A returned cell text lives in the officer cell buffer and stays valid until the next call of
// the officer value getter; copy it to keep it. Main thread only.
#pragma once

#include <array>
#include <cstdint>

class CBushou;

inline constexpr int kBushouColumnCount = 189;

// The list's cell callback for the dialog-parameter columns: (column, officer, key) -> text.
using BushouCellCallback = const char* (*)(int column, const CBushou* officer, int* key);

// The process-wide state of the officer columns: the sort column and direction that the
// comparator reads (the sort reference is g_BushouSortReference, text/column_orderings.h), the
// cell buffer, and the force and city place tables. Reset puts it back to its start.
struct SBushouColumnState {
    int sortColumn = kBushouColumnCount;
    int sortAscending = 0;
    int markedOfficer = -1;  // the list's marked officer (column 158)
    std::array<char, 128> text{};
    std::array<std::int32_t, 1300> forcePlace{};
    std::array<std::int32_t, 1300> cityPlace{};
    void Reset();
};
[[nodiscard]] SBushouColumnState& GetBushouColumnState();

// Sets the sort column, the direction (nonzero: ascending) and the reference officer at once.
void SetBushouSortState(int column, int ascending, int referenceId);

[[nodiscard]] const char* GetBushouColumnHeader(int column);
[[nodiscard]] int GetBushouColumnAlign(int column);
[[nodiscard]] int GetBushouColumnWidth(int column);
// 1 ascending first, 0 descending first, -1 (column 129) counts as ascending.
[[nodiscard]] int GetBushouColumnDefaultSort(int column);

// The cell of the officer in the column. key may be null; a referenceId of 1300 or more stands
// for the player's officer. A null officer or a column of 189 or more gives the empty text and
// key 0.
const char* GetBushouColumnValue(int column, const CBushou* officer, int* key, BushouCellCallback callback,
                                 int referenceId);
// The same by id (1300 or more: no officer), measured against the player's officer.
const char* GetBushouColumnValueById(int column, int id, int* key, BushouCellCallback callback);
// The sort key alone (against the current sort reference).
[[nodiscard]] int GetBushouColumnKey(int column, const CBushou* officer);

// True when a goes before b under the officer sort state. Not a strict weak order for every
// column: use it only with the list sort (rules/list_sort.h).
[[nodiscard]] bool CompareBushouByColumn(const CBushou* a, const CBushou* b);

// Refills the force and city place tables: each serving non-ruler's 1-based place in his force
// and in his city by his second merit counter (equal counters share a place); 0 no place.
void BuildBushouPlaceTables();
[[nodiscard]] bool CompareBushouForPlace(const CBushou* a, const CBushou* b);
