// The key-retainer skill, state title, rank, skill, tactic and town columns.
#include "text/columns/small_columns.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <vector>

#include "data/game.h"
#include "data/skill.h"
#include "data/town.h"
#include "rules/bushou_getters.h"
#include "rules/list_sort.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "text/columns/column_table.h"
#include "text/columns/force_columns.h"
#include "text/columns/order_cells.h"
#include "text/data_format.h"
#include "text/text_getters.h"
#include "text/text_tables.h"

namespace {

using columns::C;
using columns::L;
using columns::R;
using columns::SColumnRow;
using columns::kNoHeader;

// Each row gives header text, width, anchor and default sort, and its position is the column
// number. In these tables -1 as the sort marks the columns that the comparators refuse to sort.
constexpr SColumnRow kJuushinRows[] = {
    {kNoHeader, 4, L, 1}, {773, 8, L, 1}, {809, 8, L, 1}, {807, 40, L, -1}, {1364, 8, C, 1}};
constexpr SColumnRow kKokugouRows[] = {{1027, 4, R, 1}, {1026, 4, L, 1}, {809, 6, L, 1}, {807, 60, L, -1}};
constexpr SColumnRow kRankRows[] = {
    {1034, 4, R, 1}, {904, 8, L, 1},  {809, 12, L, 1}, {915, 8, R, 0},   {551, 4, R, 0},
    {552, 4, R, 0},  {537, 4, R, 0},  {553, 4, R, 0},  {905, 4, R, 0},   {1092, 8, C, 0},
    {961, 10, R, 0}, {957, 8, C, 1},  {1093, 44, L, -1}, {517, 18, L, 0}, {783, 8, C, 0}};
constexpr SColumnRow kSkillRows[] = {
    {kNoHeader, 4, L, 1}, {800, 4, L, 1}, {809, 6, L, 1}, {807, 40, L, -1}, {1365, 20, L, -1}};
constexpr SColumnRow kTacticsRows[] = {
    {kNoHeader, 4, L, 1}, {801, 10, L, 1}, {809, 14, L, 1}, {807, 54, L, -1}, {1506, 4, R, 0}};
constexpr SColumnRow kTownRows[] = {{1080, 8, R, 1}, {1079, 4, L, 1}, {809, 5, L, 1}};

// Ties a list to its rows, so that the shared lookups below need only the kind.
struct SKindTable {
    const SColumnRow* rows;
    int count;
    int noColumn;  // the initial sort column: none
};

// The entries must stand in the order of the SmallListKind values, because the kind is used
// directly as the index.
constexpr SKindTable kTables[] = {
    {kJuushinRows, static_cast<int>(std::size(kJuushinRows)), 5},
    {kKokugouRows, static_cast<int>(std::size(kKokugouRows)), 4},
    {kRankRows, static_cast<int>(std::size(kRankRows)), 15},
    {kSkillRows, static_cast<int>(std::size(kSkillRows)), 5},
    {kTacticsRows, static_cast<int>(std::size(kTacticsRows)), 30},
    {kTownRows, static_cast<int>(std::size(kTownRows)), 3},
};
// This catches a kind added without a table, but not two tables in the wrong order.
static_assert(std::size(kTables) == static_cast<std::size_t>(SmallListKind::Count));

constexpr int kLastSkillText = 710;
constexpr int kManyForcesText = 514;
constexpr int kForceSuffixText = 517;
// Columns 5-29 pass this limit but have no row, so both keys stay 0 and the answer is still false.
// The start value 30 is turned away at once.
constexpr int kTacticsCompareLimit = 29;

// Apart from the reset, code reaches these through GetSmallColumnState, which makes sure the start
// columns have been set.
SSmallColumnState g_states[static_cast<std::size_t>(SmallListKind::Count)];

const SKindTable& Table(SmallListKind kind) { return kTables[static_cast<std::size_t>(kind)]; }
// Null stands for a column the kind does not have. The value getters test for it first, so their
// default cases can only mean the last column.
const SColumnRow* Row(SmallListKind kind, int column) {
    const SKindTable& t = Table(kind);
    return column >= 0 && column < t.count ? &t.rows[column] : nullptr;
}
const char* Header(SmallListKind kind, int column) {
    const SColumnRow* row = Row(kind, column);
    return row != nullptr && row->header != kNoHeader ? GetSystemText(row->header) : EmptyText();
}

// The kind's buffer, cleared, and the key cleared.
struct Cell {
    // Refers to the kind's shared state, so a new Cell empties the text returned before for that
    // kind. Texts of other kinds stay intact.
    SSmallColumnState& state;
    int* key;
    // The local int belongs to the caller and is passed by reference, because the key pointer may
    // keep its address for as long as the Cell is used.
    Cell(SmallListKind kind, int* keyOut, int& local)
        : state(GetSmallColumnState(kind)), key(keyOut != nullptr ? keyOut : &local) {
        *key = 0;
        state.text.fill('\0');
    }
    const char* Print(const char* format, int v) {
        std::snprintf(state.text.data(), state.text.size(), format, v);
        return state.text.data();
    }
};

// Both directions are strict, so equal keys answer false either way, as sorting needs.
bool KeyBefore(int ka, int kb, bool ascending) { return ascending ? ka < kb : ka > kb; }

// Keys, or the texts of textColumn for the columns that compare texts; the columns that do
// not sort answer false.
template <class Rec, class Getter>
bool CompareByColumn(SmallListKind kind, const Rec* a, const Rec* b, int limit, std::initializer_list<int> byText,
                     int textColumn, std::initializer_list<int> noSort, Getter value) {
    const SSmallColumnState& s = GetSmallColumnState(kind);
    const int column = s.sortColumn;
    const bool ascending = s.sortAscending != 0;
    // The limit is the kind's last sortable column, and the start column of each kind lies above
    // it. An unsorted list therefore gives false for every pair.
    if (b == nullptr || a == nullptr || column < 0 || column > limit) return false;
    if (std::find(noSort.begin(), noSort.end(), column) != noSort.end()) return false;
    int ka = 0;
    int kb = 0;
    if (std::find(byText.begin(), byText.end(), column) != byText.end()) {
        // Both texts may come from the kind's one buffer, and the second call clears it, so the
        // first must be copied out before.
        char first[128];
        std::snprintf(first, sizeof first, "%s", value(textColumn, a, &ka));
        const int order = std::strcmp(first, value(textColumn, b, &kb));
        return ascending ? order < 0 : order > 0;
    }
    (void)value(column, a, &ka);
    (void)value(column, b, &kb);
    return KeyBefore(ka, kb, ascending);
}

// Rank column 13: the forces whose officers hold the rank, in force id order (the force list's
// own sort, which leaves the force sort state at column 0 ascending).
const char* RankForces(Cell& c, int rank) {
    std::vector<const CForce*> forces;
    const CGame& game = GetGameData();
    for (std::uint16_t id : game.officerList) {
        // Ids outside the officer array are skipped before indexing, then officers of another
        // rank.
        if (id >= CBushou::kCount || game.bushous[id].rankId != rank) continue;
        const int force = GetBushouForceId(&game.bushous[id]);
        const CForce* f = force >= 0 ? &game.forces[static_cast<std::size_t>(force)] : nullptr;
        // A force with several officers of the rank is listed once, and officers without a force
        // add nothing.
        if (f != nullptr && std::find(forces.begin(), forces.end(), f) == forces.end()) forces.push_back(f);
    }
    // CompareForceByColumn takes its column from the shared force sort state, so this must come
    // before the sort. Reading this one cell therefore changes how the force list would sort next.
    SetForceSortState(0, 1, -1);
    SortRecordList(forces, CompareForceByColumn);
    const int n = static_cast<int>(forces.size());
    *c.key = n;
    if (n == 0) return EmptyText();
    const auto name = [](const CForce* f) { return columns::ForceShortName(*f); };
    char* out = c.state.text.data();
    const std::size_t size = c.state.text.size();
    // One force shows its name and two show both names with the joining text. For four forces the
    // cell has the first name, text 514, the number 4 and text 517, which keeps it short.
    if (n == 1) {
        FormatDataText(out, size, "%s", {name(forces[0])});
    } else if (n == 2) {
        // The first name gets its own storage before the second is fetched, so the two cannot end
        // up sharing one.
        char first[64];
        FormatDataText(first, sizeof first, "%s", {name(forces[0])});
        FormatDataText(out, size, "%s%s%s", {first, GetSystemText(columns::kJoinText), name(forces[1])});
    } else {
        FormatDataText(out, size, "%s%s%d%s",
                       {name(forces[0]), GetSystemText(kManyForcesText), n, GetSystemText(kForceSuffixText)});
    }
    return out;
}

// Rank column 14: the first officer by id of the player's force who holds the rank.
const char* RankHolder(Cell& c, int rank) {
    *c.key = -1;
    const int player = GetPlayerForceId();
    // Without a player force the search must not start, since officers without a force could also
    // yield a negative id and match it.
    if (player < 0) return EmptyText();
    for (const CBushou& o : GetGameData().bushous) {
        if (o.rankId != rank || GetBushouForceId(&o) != player) continue;
        *c.key = o.GetId();
        return GetBushouName(o.GetId());
    }
    return EmptyText();
}

// Turns a stored id into an index or -1, so the getters need only one test before adding it to a
// text base.
int RecordIndex(int id, int count) { return id >= 0 && id < count ? id : -1; }

}  // namespace

// The plain default state does not know the kind, so the start column comes from the table: 5 for
// key-retainer skills, 15 for ranks. The cell text is emptied as well.
void SSmallColumnState::Reset(SmallListKind kind) {
    *this = SSmallColumnState{};
    sortColumn = Table(kind).noColumn;
}

SSmallColumnState& GetSmallColumnState(SmallListKind kind) {
    // The static initialiser runs once, on the first call, so the states are ready without a
    // separate setup step.
    static const bool started = [] {
        ResetSmallColumnStates();
        return true;
    }();
    (void)started;
    return g_states[static_cast<std::size_t>(kind)];
}

void ResetSmallColumnStates() {
    // Indexes the array directly. Going through GetSmallColumnState would enter its static
    // initialiser again while that is still running.
    for (int k = 0; k < static_cast<int>(SmallListKind::Count); ++k)
        g_states[static_cast<std::size_t>(k)].Reset(static_cast<SmallListKind>(k));
}

int GetSmallColumnCount(SmallListKind kind) { return Table(kind).count; }
// An unknown column gets the default width instead of failing; alignment and default sort fall
// back in the same way, to left and 1.
int GetSmallColumnWidth(SmallListKind kind, int column) {
    const SColumnRow* row = Row(kind, column);
    return row != nullptr ? row->width : columns::kDefaultWidth;
}
int GetSmallColumnAlign(SmallListKind kind, int column) {
    const SColumnRow* row = Row(kind, column);
    return row != nullptr ? row->anchor : L;
}
int GetSmallColumnDefaultSort(SmallListKind kind, int column) {
    const SColumnRow* row = Row(kind, column);
    return row != nullptr ? row->sort : 1;
}

// ---- Key-retainer skills ----

const char* GetJuushinSkillColumnHeader(int column) { return Header(SmallListKind::JuushinSkill, column); }

const char* GetJuushinSkillColumnValue(int column, const CJuushinSkill* skill, int* key) {
    int local = 0;
    Cell c(SmallListKind::JuushinSkill, key, local);
    if (skill == nullptr || Row(SmallListKind::JuushinSkill, column) == nullptr) return EmptyText();
    const int id = RecordIndex(skill->id, CJuushinSkill::kCount);
    // Column 4 is keyed by the skill's value, not by its id, and keeps key 0 when that value has
    // no text.
    if (column != 4) *c.key = id;
    switch (column) {
    case 0: return c.Print("%d", id);
    // Skill 19 takes its name from the system texts instead of the name getter.
    case 1: return id == 19 ? GetSystemText(kLastSkillText) : GetJuushinSkillName(id);
    // The texts lie in id order, so skill 5 reads text 19158 here and 19178 in the next column. An
    // id of -1 would hit the text before the block, hence the test.
    case 2: return id >= 0 ? GetGameText(19153 + id) : EmptyText();
    case 3: return id >= 0 ? GetGameText(19173 + id) : EmptyText();
    default:
        if (skill->value >= 3) return EmptyText();
        *c.key = skill->value;
        return GetGameText(19304 + skill->value);
    }
}

bool CompareJuushinSkillByColumn(const CJuushinSkill* a, const CJuushinSkill* b) {
    // Column 2 compares its texts, column 3 does not sort, and the others compare keys.
    return CompareByColumn(SmallListKind::JuushinSkill, a, b, 4, {2}, 2, {3}, GetJuushinSkillColumnValue);
}

// ---- State titles ----

const char* GetKokugouColumnHeader(int column) { return Header(SmallListKind::Kokugou, column); }

const char* GetKokugouColumnValue(int column, int title, int* key) {
    int local = 0;
    Cell c(SmallListKind::Kokugou, key, local);
    // Titles are plain indexes with no record to be null, so the range test takes the place of the
    // null check.
    if (title < 0 || title > 42 || Row(SmallListKind::Kokugou, column) == nullptr) return EmptyText();
    *c.key = title;
    switch (column) {
    case 0: return c.Print("%d", title);
    case 1: return GetKokugouName(title);
    case 2: return GetKokugouText2(title);
    default: return GetKokugouText3(title);
    }
}

bool CompareKokugouByColumn(int a, int b) {
    // Title indexes stand for the records: outside 0-42 there is none.
    static const int kIndexes[43] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                     15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29,
                                     30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42};
    // CompareByColumn wants pointers, with null for no record. The table gives each title a fixed
    // address, and its entry equals its index.
    const int* ra = a >= 0 && a <= 42 ? &kIndexes[a] : nullptr;
    const int* rb = b >= 0 && b <= 42 ? &kIndexes[b] : nullptr;
    // The lambda reads the title back through the pointer, which CompareByColumn has already found
    // not to be null.
    return CompareByColumn(SmallListKind::Kokugou, ra, rb, 3, {2}, 2, {3},
                           [](int column, const int* title, int* key) { return GetKokugouColumnValue(column, *title, key); });
}

// ---- Ranks ----

const char* GetRankColumnHeader(int column) { return Header(SmallListKind::Rank, column); }
int GetRankColumnWidth(int column) { return GetSmallColumnWidth(SmallListKind::Rank, column); }

const char* GetRankColumnValue(int column, const CRank* rank, int* key) {
    int local = 0;
    Cell c(SmallListKind::Rank, key, local);
    if (rank == nullptr || Row(SmallListKind::Rank, column) == nullptr) return EmptyText();
    const int id = RecordIndex(rank->id, CRank::kCount);
    const int bonus = std::min<int>(rank->rankLevel2, CRank::kLevelMax);
    const int kind = rank->rankKind;
    switch (column) {
    case 0: *c.key = id; return c.Print("%d", id);
    case 1: *c.key = id; return GetRankName(id);
    case 2: *c.key = id; return id >= 0 ? GetGameText(15859 + id) : EmptyText();
    case 3: *c.key = std::min<int>(rank->valueA, 20000); return c.Print("+%d", *c.key);
    case 4: case 5:
        // Kind 1 fills columns 4 and 5, kind 2 fills 6 and 7, kind 0 fills none, and other kinds
        // fill all four with the same bonus. Key -1 keeps empty cells apart from a bonus of 0.
        if (kind == 0 || kind == 2) { *c.key = -1; return EmptyText(); }
        *c.key = bonus;
        return c.Print("+%d", bonus);
    case 6: case 7:
        if (kind == 0 || kind == 1) { *c.key = -1; return EmptyText(); }
        *c.key = bonus;
        return c.Print("+%d", bonus);
    case 8: *c.key = rank->GetLevel(); return c.Print("%d", *c.key);
    case 9:
        if (rank->codeA == 0) return EmptyText();
        *c.key = 1;
        return GetSystemText(columns::kYesText);
    case 10: *c.key = rank->valueB; return c.Print("%d", *c.key);
    case 11:
        // The opposite of column 9: a rank with codeA set shows the none text here, and one
        // without it names a grade. Level 3 gives grade 9 - 3 = 6, so a higher level means a lower
        // key.
        if (rank->codeA != 0) { *c.key = -1; return GetSystemText(columns::kNoneText); }
        *c.key = 9 - rank->GetLevel();
        return GetKaikyuuName(*c.key);
    case 12: *c.key = id; return id >= 0 ? GetGameText(15941 + id) : EmptyText();
    case 13: return RankForces(c, rank->id);
    default: return RankHolder(c, rank->id);
    }
}

bool CompareRankByColumn(const CRank* a, const CRank* b) {
    // Sorting by column 13 or 14 searches the officers again for both ranks in every comparison,
    // so these cost far more than the other columns.
    return CompareByColumn(SmallListKind::Rank, a, b, 14, {2}, 2, {12}, GetRankColumnValue);
}

// ---- Skills ----

const char* GetSkillColumnHeader(int column) { return Header(SmallListKind::Skill, column); }

const char* GetSkillColumnValue(int column, const CSkill* skill, int* key) {
    int local = 0;
    Cell c(SmallListKind::Skill, key, local);
    if (skill == nullptr || Row(SmallListKind::Skill, column) == nullptr) return EmptyText();
    const int id = RecordIndex(skill->id, CSkill::kCount);
    *c.key = id;
    if (column == 0) return c.Print("%d", id);
    // The first entry only fills the place of column 0, which has already returned. Skill 7 in
    // column 2 reads text 15687 + 7 = 15694.
    constexpr int kBases[] = {0, 15657, 15687, 15717, 15747};
    return id >= 0 ? GetGameText(kBases[column] + id) : EmptyText();
}

bool CompareSkillByColumn(const CSkill* a, const CSkill* b) {
    // The two long text columns do not sort. Columns 0 and 1 both go by id, so they give the same
    // order.
    return CompareByColumn(SmallListKind::Skill, a, b, 4, {2}, 2, {3, 4}, GetSkillColumnValue);
}

// ---- Tactics ----

const char* GetTacticsColumnHeader(int column) { return Header(SmallListKind::Tactics, column); }

const char* GetTacticsColumnValue(int column, const CTactics* tactic, int* key) {
    int local = 0;
    Cell c(SmallListKind::Tactics, key, local);
    if (tactic == nullptr || Row(SmallListKind::Tactics, column) == nullptr) return EmptyText();
    const int id = RecordIndex(tactic->id, CTactics::kCount);
    switch (column) {
    case 0: *c.key = id; return c.Print("%d", id);
    case 1: *c.key = id; return GetTacticsName(id);
    case 2: *c.key = id; return id >= 0 ? GetGameText(17653 + id) : EmptyText();
    case 3: *c.key = id; return GetTacticsDescription(id);
    default:
        *c.key = std::min<int>(tactic->tacticCost, CTactics::kCostMax) / 10;
        return c.Print("%d", *c.key);
    }
}

bool CompareTacticsByColumn(const CTactics* a, const CTactics* b) {
    // The key of column 4 is the shown cost, while columns 0 and 1 sort by id and column 2 by its
    // text.
    return CompareByColumn(SmallListKind::Tactics, a, b, kTacticsCompareLimit, {2}, 2, {3}, GetTacticsColumnValue);
}

// ---- Towns ----

const char* GetTownColumnHeader(int column) { return Header(SmallListKind::Town, column); }

const char* GetTownColumnValue(int column, const CTown* town, int* key) {
    int local = 0;
    Cell c(SmallListKind::Town, key, local);
    if (town == nullptr || Row(SmallListKind::Town, column) == nullptr) return EmptyText();
    const int id = RecordIndex(town->id, CTown::kCount);
    *c.key = id;
    switch (column) {
    case 0: return c.Print("%d", id);
    case 1: return GetTownName(id);
    // Town 12 reads text 6028. This is also the text that sorting by column 1 uses.
    default: return id >= 0 ? GetGameText(6016 + id) : EmptyText();
    }
}

bool CompareTownByColumn(const CTown* a, const CTown* b) {
    // Sorting by name compares the texts of column 2, so columns 1 and 2 give the same order, and
    // only column 0 sorts by id.
    return CompareByColumn(SmallListKind::Town, a, b, 2, {1, 2}, 2, {}, GetTownColumnValue);
}
