// The officer-entry list columns.
#include "text/columns/entry_columns.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "data/edit_data.h"
#include "data/entry_bushou.h"
#include "data/game.h"
#include "rules/bushou_getters.h"
#include "rules/record_ids.h"
#include "text/columns/column_table.h"
#include "text/data_format.h"
#include "text/text_getters.h"
#include "text/text_tables.h"

namespace {

using columns::C;
using columns::L;
using columns::R;
using columns::kNoHeader;

// Turns one officer-entry record into list cells: a table row gives a column's header, width,
// anchor and default direction, and a switch on the column number gives its text and integer sort
// key. GetEntryBushouColumnValue clears the shared cell buffer, zeroes the key, rejects bad
// arguments and then hands over to Value. The comparator reads the sort column and direction from
// the same state object, orders name-like columns by their readings and fetches keys through
// GetEntryBushouColumnValue for the rest. A row's position in the table is its column number, so
// rows must not be moved.
constexpr columns::SColumnRow kEntryRows[] = {
    {1054, 4, R, 1}, {1031, 4, L, 1}, {1032, 6, L, 1}, {1020, 4, L, 1}, {1023, 6, L, 1},      // 0-4
    {783, 8, L, 1}, {809, 12, L, 1}, {847, 4, L, 0}, {848, 6, L, 0}, {1012, 20, L, 1},        // 5-9
    {850, 4, C, 1}, {1045, 6, R, 1}, {1011, 6, R, 1}, {1058, 6, R, 1}, {1033, 6, L, 0},       // 10-14
    {kNoHeader, 4, L, 0}, {851, 4, R, 1}, {853, 4, R, 1}, {551, 4, R, 0}, {552, 4, R, 0},     // 15-19
    {537, 4, R, 0}, {553, 4, R, 0}, {867, 8, C, 0}, {868, 8, C, 0}, {869, 8, C, 0},           // 20-24
    {801, 10, L, 1}, {1506, 4, R, 0}, {807, 56, L, 0}, {800, 4, C, 0},                        // 25-28
    {kNoHeader, 4, C, 0}, {kNoHeader, 4, C, 0}, {kNoHeader, 4, C, 0}, {kNoHeader, 4, C, 0},   // 29-32 skills
    {kNoHeader, 4, C, 0}, {kNoHeader, 4, C, 0}, {kNoHeader, 4, C, 0}, {kNoHeader, 4, C, 0},   // 33-36
    {kNoHeader, 4, C, 0}, {kNoHeader, 4, C, 0}, {kNoHeader, 4, C, 0}, {kNoHeader, 4, C, 0},   // 37-40
    {kNoHeader, 4, C, 0}, {kNoHeader, 4, C, 0}, {kNoHeader, 4, C, 0}, {kNoHeader, 4, C, 0},   // 41-44
    {kNoHeader, 4, C, 0}, {kNoHeader, 4, C, 0}, {kNoHeader, 4, C, 0}, {kNoHeader, 4, C, 0},   // 45-48
    {873, 8, C, 0}, {773, 8, C, 0}, {925, 4, C, 0}, {806, 8, L, 0}, {875, 8, L, 1},           // 49-53
    {876, 8, L, 1}, {877, 8, L, 0}, {877, 8, L, 1}, {877, 8, L, 1}, {877, 8, L, 1},           // 54-58
    {878, 8, L, 1}, {879, 8, L, 1}, {874, 8, L, 1}, {886, 8, L, 1}, {803, 4, L, 1},           // 59-63
    {887, 6, L, 1}, {888, 8, C, 0}, {889, 8, C, 0}, {890, 8, C, 0}, {891, 6, C, 1},           // 64-68
    {892, 4, L, 1}, {893, 6, R, 0}, {895, 6, R, 0}, {897, 6, R, 0}, {1043, 4, R, 0},          // 69-73
};
static_assert(std::size(kEntryRows) == kEntryColumnCount, "one row per entry column");

constexpr int kSkillFirst = 29;
constexpr int kSkillLast = 48;

SEntryColumnState g_entryState;

const columns::SColumnRow* EntryRow(int column) { return columns::RowOf(kEntryRows, column); }

// The format must take exactly one int. The text goes into the shared cell buffer, so a second
// Print replaces the first one's text.
const char* Print(const char* format, int v) {
    std::snprintf(g_entryState.text.data(), g_entryState.text.size(), format, v);
    return g_entryState.text.data();
}

const char* EntryNone() { return GetSystemText(columns::kNoneText); }

// The key takes the raw value even when it is out of range, while the text falls back to the none
// text. With count 2, a value of 2 gives key 2 and the none text.
const char* Named(const char* (*getter)(int), int v, int count, int* key) {
    *key = v;
    return v >= 0 && v < count ? getter(v) : EntryNone();
}

const char* Officer(int stored, int* key) {
    // The text depends on the decoded id, but the key keeps the stored value. The comparator
    // therefore has to range-check such a key before it uses it as an officer id.
    const int id = ReadRecordId(stored, CBushou::kCount);
    *key = stored;
    return id >= 0 ? GetBushouName(id) : EmptyText();
}

// Column 60: a group named after the entry himself shows its first other member.
int SwornPartner(const CEntryBushou* e) {
    if (e->swornGroupId != e->id) return e->swornGroupId;
    // The table is scanned from its start, so among several members the one with the lowest index
    // wins. The entry's own record is skipped, since it would otherwise name the entry as his own
    // partner.
    for (const CBushou& o : GetGameData().bushous)
        if (o.IsValid() && o.GetId() != e->id && o.swornGroupId == e->id) return o.GetId();
    return -1;
}

// Null means that the id lies outside the tactics table. Columns 25-27 test this before they use
// the id.
const CTactics* Tactic(const CEntryBushou* e) {
    return e->tacticId >= 0 && e->tacticId < static_cast<int>(CTactics::kCount)
               ? &GetGameData().tactics[static_cast<std::size_t>(e->tacticId)]
               : nullptr;
}

const char* Copy(const char* text) {
    FormatDataText(g_entryState.text.data(), g_entryState.text.size(), "%s", {text});
    return g_entryState.text.data();
}

// Expects the key to be zero on entry: several cases return without writing it and count on that
// 0.
const char* Value(int column, const CEntryBushou* e, int* key) {
    // An id outside the entry range becomes -1, which the id column prints as such and the cases
    // below test with id >= 0.
    const int id = e->id >= 0 && e->id < CEntryBushou::kIdLimit ? e->id : -1;
    switch (column) {
    case 0: *key = id; return Print("%d", id);
    case 1: case 2: *key = id; return Copy(e->familyName);
    case 3: *key = id; return Copy(e->givenName);
    case 4: *key = id; return e->GetFullName();
    case 5: return e->GetFullName();
    case 6: *key = id; return Copy(e->nameReading);
    case 7: *key = id; return Copy(e->secondName);
    case 8: *key = id; return Copy(e->secondNameReading);
    case 9: *key = id; return Copy(e->profileText);
    case 10: return Named(GetBushouValueName2a, e->sex, 2, key);
    case 11: case 12: case 13:
        *key = id >= 0 ? GetBushouKaoIdById(static_cast<std::uint32_t>(id), column - 11) : -1;
        // Columns 11-13 ask for variants 0-2 of the same lookup. The id is cast to unsigned there,
        // so -1 has to be caught first.
        return Print("%d", *key);
    case 14: return Named(GetBushouValueName48, e->birthplace, 48, key);
    case 16: *key = std::min<int>(e->birthYear, CEntryBushou::kYearLimit); return Print("%d", *key);
    case 17: *key = std::min<int>(e->thirdYear, CEntryBushou::kYearLimit); return Print("%d", *key);
    case 18: case 19: case 20: case 21: *key = e->GetAbility(column - 18); return Print("%d", *key);
    case 22: case 23: case 24: {
        const int v = e->aptitude[static_cast<std::size_t>(column - 22)];
        *key = v;
        return v <= 3 ? GetAptitudeName(v) : EmptyText();
    }
    case 25:
        // The key only tells entries with a tactic (1) from those without (0), so sorting here
        // groups them and does not order by tactic.
        if (Tactic(e) == nullptr) return EmptyText();
        *key = 1;
        return GetTacticsName(e->tacticId);
    case 26:
        // The cost is capped first and then divided as an integer, so a capped cost of 45 shows as
        // 4.
        if (Tactic(e) == nullptr) return EmptyText();
        *key = std::min<int>(Tactic(e)->tacticCost, CTactics::kCostMax) / 10;
        return Print("%d", *key);
    case 27:
        *key = id;
        return Tactic(e) != nullptr ? GetTacticsDescription(e->tacticId) : EmptyText();
    case 49:
        // Key -1 puts entries without a valid skill before skill 0 in ascending order.
        if (e->skillId >= 30) { *key = -1; return EmptyText(); }
        *key = e->skillId;
        return GetSkillName(e->skillId);
    case 50: *key = e->juushinSkillId; return e->juushinSkillId < 20 ? GetJuushinSkillName(e->juushinSkillId) : EmptyText();
    case 51: {
        const int skill = e->juushinSkillId;
        // The skill's class comes from the game table, which is indexed only for ids below 20. A
        // class outside 0-2 is treated like a missing skill: key -1 and the none text.
        const int klass = skill < 20 ? GetGameData().juushinSkills[static_cast<std::size_t>(skill)].value : -1;
        if (klass < 0 || klass > 2) { *key = -1; return EntryNone(); }
        *key = klass;
        return GetJuushinSkillClassName(klass);
    }
    case 52: return Officer(e->familyHeadId, key);
    case 53: return Officer(e->fatherId, key);
    case 54: return Officer(e->motherId, key);
    case 55: {
        // Officer has just stored the spouse's raw id as key. It is replaced by 1 or 0 for a name
        // shown or not, so this column sorts by having a spouse, while column 56 keeps the id for
        // sorting by the spouse's reading.
        const char* name = Officer(e->spouseId, key);
        *key = name[0] != '\0' ? 1 : 0;
        return name;
    }
    case 56: return Officer(e->spouseId, key);
    case 57: case 58: *key = -1; return EmptyText();
    case 59: return Officer(e->swornGroupId, key);
    case 60: return Officer(SwornPartner(e), key);
    case 61: return Officer(e->compatibilityModelId, key);
    case 62: return Officer(e->linkedId4, key);
    case 63: return Named(GetBushouValueName4a, e->profileCodeE, 4, key);
    case 64: *key = e->profileCodeF; return e->profileCodeF < 2 ? GetBushouValueName2b(e->profileCodeF) : EmptyText();
    case 65: case 66: case 67:
        if (e->profileSwitch[static_cast<std::size_t>(column - 65)] == 0) return EmptyText();
        *key = 1;
        return GetSystemText(columns::kYesText);
    case 68: return Named(GetBushouValueName3a, e->profileCodeG, 3, key);
    case 69: return Named(GetBushouValueName3b, e->profileCodeH, 3, key);
    case 70: case 71: case 72: {
        // Grades 0-4 select consecutive system texts, so grade 3 gives text 1714. A higher grade
        // keeps its number as key but shows the none text.
        const int grade = e->reputeCode[static_cast<std::size_t>(column - 70)];
        *key = grade;
        return grade <= 4 ? GetSystemText(1711 + grade) : EntryNone();
    }
    case 73: {
        // The birth year itself counts as one: born in 180, an officer is 21 in the year 200.
        const int age = GetGameData().GetYear() - std::min<int>(e->birthYear, CEntryBushou::kYearLimit) + 1;
        // A hidden age also leaves the key at 0, so sorting by this column does not give the age
        // away.
        if (age <= 0 || GetGameData().state.hideAge != 0) return EntryNone();
        *key = age;
        return Print("%d", age);
    }
    default: break;
    }
    // The column number minus 29 is the skill index, so column 34 reads skill 5. Levels are capped
    // at 9, and level 0 shows an empty cell instead of LV0.
    if (column >= kSkillFirst && column <= kSkillLast) {
        *key = std::min(e->GetSkillLevel(column - kSkillFirst), 9);
        return *key != 0 ? Print("LV%d", *key) : EmptyText();
    }
    return EmptyText();  // 15, 28
}

// Equal texts give false in both directions. Unlike columns::TextBefore it takes no copy, so the
// two texts must not share one buffer.
bool EntryTextBefore(const char* a, const char* b, bool ascending) {
    const int order = std::strcmp(a, b);
    return ascending ? order < 0 : order > 0;
}

}  // namespace

void SEntryColumnState::Reset() { *this = SEntryColumnState{}; }
SEntryColumnState& GetEntryColumnState() { return g_entryState; }

const char* GetEntryBushouColumnHeader(int column) {
    // The skill columns carry no header id in their rows, so the skill's own name serves as
    // header: column 29 takes skill 0 and column 48 skill 19.
    if (column >= kSkillFirst && column <= kSkillLast) return GetSkillName(column - kSkillFirst);
    return columns::HeaderOf(EntryRow(column));
}
int GetEntryBushouColumnAlign(int column) { return columns::AnchorOf(EntryRow(column)); }
int GetEntryBushouColumnWidth(int column) { return columns::WidthOf(EntryRow(column)); }
int GetEntryBushouColumnDefaultSort(int column) { return columns::SortOf(EntryRow(column)); }

const char* GetEntryBushouColumnValue(int column, const CEntryBushou* entry, int* key) {
    // Callers that want only the text may pass a null key; the cases can then write through the
    // pointer without testing it.
    int local = 0;
    int* out = key != nullptr ? key : &local;
    *out = 0;
    g_entryState.text.fill('\0');
    if (entry == nullptr || EntryRow(column) == nullptr) return EmptyText();
    return Value(column, entry, out);
}

// A comparison that reaches the key step overwrites the cell buffer, so a cell text obtained
// earlier must be used or copied before sorting.
bool CompareEntryBushouByColumn(const CEntryBushou* a, const CEntryBushou* b) {
    const int column = g_entryState.sortColumn;
    const bool ascending = g_entryState.sortAscending != 0;
    if (a == nullptr || b == nullptr || column < 0 || column >= kEntryColumnCount) return false;
    // Surname, given name and full name columns share the order of the full name reading, whatever
    // text they show.
    if (column >= 1 && column <= 6) return EntryTextBefore(a->nameReading, b->nameReading, ascending);
    if (column == 7 || column == 8) return EntryTextBefore(a->secondNameReading, b->secondNameReading, ascending);
    // The profile text and the two blank columns have no order: false both ways makes all entries
    // equal, so a sort treats none as smaller.
    if (column == 9 || column == 15 || column == 28) return false;
    int ka = 0;
    int kb = 0;
    (void)GetEntryBushouColumnValue(column, a, &ka);
    (void)GetEntryBushouColumnValue(column, b, &kb);
    // These keys are officer ids, but the order wanted is that of the officers' readings. If
    // either key is no officer id, the raw keys decide, with the direction turned round: for keys
    // 5 and -1, ascending puts 5 first and descending puts -1 first.
    if ((column >= 52 && column <= 54) || (column >= 56 && column <= 62)) {
        if (static_cast<unsigned>(ka) >= CBushou::kCount || static_cast<unsigned>(kb) >= CBushou::kCount)
            return ascending ? ka > kb : ka < kb;
        char first[128];
        // The first reading is copied before the second is fetched, so the comparison holds even
        // if both calls return the same buffer. The copy keeps at most 127 bytes.
        std::snprintf(first, sizeof first, "%s", GetBushouFullReading(ka));
        return EntryTextBefore(first, GetBushouFullReading(kb), ascending);
    }
    // The key is just 1 or 0 here, so ties are common. They are broken by the entry's own reading,
    // which runs upwards in both sort directions.
    if (column == 55 && ka == kb) return std::strcmp(a->nameReading, b->nameReading) < 0;
    return ascending ? ka < kb : ka > kb;
}
