// The force list columns 0-39 and the corps list columns 0-22 (21 and 22 sort only): header,
// width class, anchor, default direction, cell text and key, the comparators under each kind's
// sort state, the two force orderings of the month steps and the officer counts that the lists
// take when they open. A returned text lives in its kind's cell buffer until the next value call
// of that kind. Main thread only.
#pragma once

#include <array>

class CForce;
class CGundan;

inline constexpr int kForceColumnCount = 40;
inline constexpr int kGundanColumnCount = 23;

// The force sort state (column 40 none; the reference force of the diplomacy columns 15-18, 60
// or more the player's force), the force cell buffer and the per-force officer counts; the
// corps sort state (column 23 none), its buffer and the per-corps counts. Reset puts each back
// to its start.
struct SForceColumnState {
    int sortColumn = kForceColumnCount;
    int sortAscending = 0;
    int sortReference = -1;
    std::array<char, 128> text{};
    std::array<int, 60> officerCount{};
    void Reset();
};
struct SGundanColumnState {
    int sortColumn = kGundanColumnCount + 1;
    int sortAscending = 0;
    std::array<char, 128> text{};
    std::array<int, 120> officerCount{};
    void Reset();
};
[[nodiscard]] SForceColumnState& GetForceColumnState();
[[nodiscard]] SGundanColumnState& GetGundanColumnState();
// Sets the force sort state in one step.
void SetForceSortState(int column, int ascending, int reference);

// Headers of columns 0-38; every other column gives the empty text.
[[nodiscard]] const char* GetForceColumnHeader(int column);
[[nodiscard]] int GetForceColumnWidth(int column);
[[nodiscard]] int GetForceColumnAlign(int column);
[[nodiscard]] int GetForceColumnDefaultSort(int column);
// A null force or a column outside 0-39: the empty text, key 0. A reference of 60 or more
// stands for the player's force (-1 when he has none).
const char* GetForceColumnValue(int column, const CForce* force, int* key, int referenceForce);
// The player's force as reference; an id of 60 or more passes no force.
const char* GetForceColumnValueById(int column, int id, int* key);
[[nodiscard]] bool CompareForceByColumn(const CForce* a, const CForce* b);
// The month steps' orderings: more troops in the force's cities first, and the ruler with the
// larger counter first; equal values keep the smaller force id first.
[[nodiscard]] bool CompareForceByTroops(const CForce* a, const CForce* b);
[[nodiscard]] bool CompareForceByRulerCounter(const CForce* a, const CForce* b);
// Refill the counts of serving and captive officers per force and per corps (through the
// officer's corps).
void CountForceBushou();
void CountGundanBushou();

[[nodiscard]] const char* GetGundanColumnHeader(int column);
[[nodiscard]] int GetGundanColumnWidth(int column);
[[nodiscard]] int GetGundanColumnAlign(int column);
[[nodiscard]] int GetGundanColumnDefaultSort(int column);
// A null corps or a column outside 0-20: the empty text, key 0.
const char* GetGundanColumnValue(int column, const CGundan* corps, int* key);
// An id of 120 or more passes no corps.
const char* GetGundanColumnValueById(int column, int id, int* key);
[[nodiscard]] bool CompareGundanByColumn(const CGundan* a, const CGundan* b);
