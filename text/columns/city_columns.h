// The city list columns 0-65: header, width class, anchor, default direction, cell text and key,
// the comparator under the city sort state and the city ordering of the month step. A returned
// text lives in the city cell buffer until the next city value call. Main thread only.
#pragma once

#include <array>

class CCity;

inline constexpr int kCityColumnCount = 66;

// The text of a dialog-parameter column of a city row (column 62), writing the row's key.
using CityCellCallback = const char* (*)(int column, const CCity* city, int* key);

// The city sort state (column 66 none) and the cell buffer; Reset puts it back to its start.
struct SCityColumnState {
    int sortColumn = kCityColumnCount;
    int sortAscending = 0;
    std::array<char, 128> text{};
    void Reset();
};
[[nodiscard]] SCityColumnState& GetCityColumnState();

[[nodiscard]] const char* GetCityColumnHeader(int column);
[[nodiscard]] int GetCityColumnWidth(int column);
[[nodiscard]] int GetCityColumnAlign(int column);
[[nodiscard]] int GetCityColumnDefaultSort(int column);
// A null city or a column outside 0-65: the empty text, key 0. Column 62 asks the callback
// (the empty text without one).
const char* GetCityColumnValue(int column, const CCity* city, int* key, CityCellCallback callback);
// An id of 60 or more passes no city.
const char* GetCityColumnValueById(int column, int id, int* key, CityCellCallback callback);
[[nodiscard]] bool CompareCityByColumn(const CCity* a, const CCity* b);
// Cities of a force first, and among them the player's force's last; then the smaller id.
[[nodiscard]] bool CompareCityForRanking(const CCity* a, const CCity* b);
