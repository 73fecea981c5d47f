// Six small column providers over fixed catalogues: key-retainer skills (20), the state titles
// of forces (indexes 0-42), court ranks (82), skills (30), tactics (300) and towns (300). Each
// kind has its own sort state and its own 128-byte cell buffer: a returned text stays valid
// until the next value call of that kind. A null record (a title index outside 0-42) or a
// column outside the kind's table gives the empty text and key 0. Main thread only.
#pragma once

#include <array>

class CJuushinSkill;
class CRank;
class CSkill;
class CTactics;
class CTown;

enum class SmallListKind { JuushinSkill, Kokugou, Rank, Skill, Tactics, Town, Count };

// The sort state and the cell buffer of one kind; Reset puts back its start (no column).
struct SSmallColumnState {
    int sortColumn = 0;
    int sortAscending = 0;
    std::array<char, 128> text{};
    void Reset(SmallListKind kind);
};
[[nodiscard]] SSmallColumnState& GetSmallColumnState(SmallListKind kind);
// Every kind back to its start.
void ResetSmallColumnStates();

// The catalogue of each kind: column count, width class, anchor (0, 3, 6) and default direction
// (1 ascending, 0 descending, -1 counts as ascending); 4, 0 and 1 outside the table.
[[nodiscard]] int GetSmallColumnCount(SmallListKind kind);
[[nodiscard]] int GetSmallColumnWidth(SmallListKind kind, int column);
[[nodiscard]] int GetSmallColumnAlign(SmallListKind kind, int column);
[[nodiscard]] int GetSmallColumnDefaultSort(SmallListKind kind, int column);

[[nodiscard]] const char* GetJuushinSkillColumnHeader(int column);
const char* GetJuushinSkillColumnValue(int column, const CJuushinSkill* skill, int* key);
[[nodiscard]] bool CompareJuushinSkillByColumn(const CJuushinSkill* a, const CJuushinSkill* b);

[[nodiscard]] const char* GetKokugouColumnHeader(int column);
const char* GetKokugouColumnValue(int column, int title, int* key);
[[nodiscard]] bool CompareKokugouByColumn(int a, int b);

[[nodiscard]] const char* GetRankColumnHeader(int column);
const char* GetRankColumnValue(int column, const CRank* rank, int* key);
[[nodiscard]] int GetRankColumnWidth(int column);
[[nodiscard]] bool CompareRankByColumn(const CRank* a, const CRank* b);

[[nodiscard]] const char* GetSkillColumnHeader(int column);
const char* GetSkillColumnValue(int column, const CSkill* skill, int* key);
[[nodiscard]] bool CompareSkillByColumn(const CSkill* a, const CSkill* b);

[[nodiscard]] const char* GetTacticsColumnHeader(int column);
const char* GetTacticsColumnValue(int column, const CTactics* tactic, int* key);
[[nodiscard]] bool CompareTacticsByColumn(const CTactics* a, const CTactics* b);

[[nodiscard]] const char* GetTownColumnHeader(int column);
const char* GetTownColumnValue(int column, const CTown* town, int* key);
[[nodiscard]] bool CompareTownByColumn(const CTown* a, const CTown* b);
