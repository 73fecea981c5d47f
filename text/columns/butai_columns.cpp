// The unit list columns.
#include "text/columns/butai_columns.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "data/game.h"
#include "data/tactics.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_seniority.h"
#include "rules/butai_values.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "text/columns/column_table.h"
#include "text/columns/order_cells.h"
#include "text/data_format.h"
#include "text/text_getters.h"
#include "text/text_tables.h"

namespace {

using columns::C;
using columns::L;
using columns::R;
using columns::TextBefore;
constexpr int kSkillHeader = -2;  // headed by a skill name

// The position in the table is the column number, so a row added in the middle shifts the later
// ones away from their cases in Value. The ten kSkillHeader rows sit at positions 24 to 33.
constexpr columns::SColumnRow kButaiRows[] = {
    {1059, 4, R, 1},  {567, 10, L, 1},  {809, 12, L, 1},  {1070, 8, C, 1},  {520, 4, C, 1},  {569, 18, L, 0},
    {564, 4, R, 0},   {728, 5, R, 0},   {574, 5, R, 0},   {570, 4, R, 0},   {572, 8, C, 1},  {573, 4, C, 1},
    {1063, 4, C, 1},  {1047, 4, R, 0},  {517, 8, C, 1},   {588, 8, C, 1},   {601, 4, R, 0},  {920, 4, R, 0},
    {723, 4, R, 0},   {551, 4, R, 0},   {552, 4, R, 0},   {537, 4, R, 0},   {1074, 4, C, 0}, {610, 10, C, 0},
    {kSkillHeader, 4, C, 0}, {kSkillHeader, 4, C, 0}, {kSkillHeader, 4, C, 0}, {kSkillHeader, 4, C, 0},
    {kSkillHeader, 4, C, 0}, {kSkillHeader, 4, C, 0}, {kSkillHeader, 4, C, 0}, {kSkillHeader, 4, C, 0},
    {kSkillHeader, 4, C, 0}, {kSkillHeader, 4, C, 0}, {807, 56, L, 0}, {1506, 4, R, 0}, {1388, 8, R, 0},
};
// The table stops at 36 although kButaiColumnCount is 41: columns 37 to 40 have no row, so they
// have no cell, and only the comparator knows them.
static_assert(std::size(kButaiRows) == 37, "one row per shown unit column");

constexpr int kAptitudeText = 17349;
constexpr int kTacticTextBase = 17953;
constexpr int kHeikaCount = 40;
// Turns a column into a skill number: column 24 gives skill 10 and column 33 gives skill 19.
constexpr int kSkillOffset = 14;
// Stands in for a missing army in sort 39, so that units without one come after the others when
// ascending and before them when descending.
constexpr int kNoArmy = 65535;

SButaiColumnState g_butaiState;

// Ids below zero or past the last officer become null, which callers test before they use the id
// in a name or reading lookup.
const CBushou* Officer(int id) {
    return id >= 0 && id < CBushou::kCount ? &GetGameData().bushous[static_cast<std::size_t>(id)] : nullptr;
}
// Writes into the one shared buffer, so a second call replaces the text the first one returned.
const char* Number(int v) {
    std::snprintf(g_butaiState.text.data(), g_butaiState.text.size(), "%d", v);
    return g_butaiState.text.data();
}
// Copies the text into the shared buffer, because the string passed in is a local of the caller
// and is gone once the cell returns.
const char* Put(const std::string& text) {
    FormatDataText(g_butaiState.text.data(), g_butaiState.text.size(), "%s", {text.c_str()});
    return g_butaiState.text.data();
}

// A type of 40 or more gives key -1 and the empty text, so the name lookup is not asked for a type
// past the end.
const char* Heika(int type, int* key) {
    *key = type < kHeikaCount ? type : -1;
    return *key >= 0 ? GetHeikaName(*key) : EmptyText();
}

std::vector<const CTactics*> Tactics(const CButai& unit) {
    std::vector<const CTactics*> list;
    (void)ListButaiTactics(&unit, &list, false);
    return list;
}

// A unit's force is taken from the officer in slot 0, so a unit without a valid leader has force
// -1.
int LeaderForce(const CButai& unit) {
    const CBushou* leader = Officer(unit.GetBushouId(0));
    return leader != nullptr ? GetBushouForceId(leader) : -1;
}

// Expects what GetButaiColumnValue prepares: a non-null key already set to 0, a cleared buffer and
// a column from 0 to 36. The key is what the comparator falls back on when a column has no
// ordering of its own.
const char* Value(int column, const CButai& unit, int* key) {
    const int id = unit.id < CButai::kCount ? unit.id : -1;
    const int leader = unit.GetBushouId(0);
    switch (column) {
    case 0: *key = id; return Number(id);
    case 1: *key = id; return unit.GetName();
    case 2: *key = id; return Officer(leader) != nullptr ? GetBushouFullReading(leader) : EmptyText();
    case 3: {
        const int army = ReadGunzeiId(unit.gunzeiId);
        *key = army;
        return army >= 0 ? GetGameData().gunzeis[static_cast<std::size_t>(army)].GetName() : EmptyText();
    }
    case 4: {
        const int city = ReadCityId(unit.cityId);
        *key = city;
        return city >= 0 ? GetGameData().cities[static_cast<std::size_t>(city)].GetName() : EmptyText();
    }
    case 5: {
        std::string names;
        int count = 0;
        // Slots 1 and 2 hold the deputies, slot 0 being the leader. The counter rises only for a
        // valid officer, so an empty slot 1 with a filled slot 2 gives one name and no leading
        // separator. The key is the number of names, 0 to 2.
        for (unsigned slot = 1; slot <= 2; ++slot) {
            const int deputy = unit.GetBushouId(slot);
            if (Officer(deputy) == nullptr) continue;
            if (count++ > 0) names += GetSystemText(columns::kJoinText);
            names += GetBushouName(deputy);
        }
        *key = count;
        return Put(names);
    }
    // The cap applies to the key as well as the text: a counter of 200 shows as 180 and ties with
    // a unit that really has 180. The three cases below work the same way with their own caps.
    case 6: *key = std::min<int>(unit.counter, 180); return Number(*key);
    case 7: *key = std::min<int>(unit.troops, 30000); return Number(*key);
    case 8: *key = std::min<int>(unit.wounded, 30000); return Number(*key);
    case 9: *key = std::min<int>(unit.thirdCount, 20000); return Number(*key);
    case 10: return Heika(unit.heikaId, key);
    case 11: return Heika(unit.heikaId2, key);
    case 12: return Heika(unit.kindId3, key);
    case 13: {
        int n = 0;
        // A negative member id marks an empty slot, so the result runs from 0 to 10.
        for (unsigned slot = 0; slot < 10; ++slot)
            if (unit.GetMemberId(slot) >= 0) ++n;
        *key = n;
        return Number(n);
    }
    case 14: {
        const int force = LeaderForce(unit);
        *key = force;
        return force >= 0 ? columns::ForceShortName(GetGameData().forces[static_cast<std::size_t>(force)]) : EmptyText();
    }
    case 15: {
        const CBushou* l = Officer(leader);
        const int corps = l != nullptr ? ReadGundanId(l->gundanId) : -1;
        *key = corps;
        return corps >= 0 ? GetGameData().gundans[static_cast<std::size_t>(corps)].GetName() : EmptyText();
    }
    case 16: *key = GetButaiAttackPower(&unit, 0); return Number(*key);
    case 17: *key = GetButaiHeikaValue(&unit, 0); return Number(*key);
    case 18: *key = GetButaiSecondPower(&unit, 0); return Number(*key);
    case 19: *key = GetButaiAbility0(&unit); return Number(*key);
    case 20: *key = GetButaiAbility1(&unit); return Number(*key);
    case 21: *key = GetButaiAbility2(&unit); return Number(*key);
    case 22: {
        if (Officer(leader) == nullptr) return EmptyText();
        *key = GetButaiLeaderAptitude(&unit);
        // The four grades use consecutive texts, so grade 2 reads text 17351. A value outside 0 to
        // 3 shows nothing but stays in the key.
        return *key >= 0 && *key <= 3 ? GetGameText(kAptitudeText + *key) : EmptyText();
    }
    case 23: {
        const std::vector<const CTactics*> tactics = Tactics(unit);
        std::string names;
        for (const CTactics* t : tactics) {
            if (!names.empty()) names += GetSystemText(columns::kJoinText);
            names += t->GetName();
        }
        *key = static_cast<int>(tactics.size());
        return Put(names);
    }
    // Both columns take their text from the last tactic in the list, while the key is the number
    // of tactics. The empty check must come before back(), which is undefined on an empty vector.
    case 34: case 35: {
        const std::vector<const CTactics*> tactics = Tactics(unit);
        *key = static_cast<int>(tactics.size());
        if (tactics.empty()) return column == 34 ? EmptyText() : Number(0);
        const CTactics& last = *tactics.back();
        if (column == 34) return last.id < CTactics::kCount ? GetGameText(kTacticTextBase + last.id) : EmptyText();
        // The cost is capped first and then divided as an integer, so a capped cost of 95 shows as
        // 9.
        return Number(std::min<int>(last.tacticCost, CTactics::kCostMax) / 10);
    }
    case 36: *key = unit.extraWord; return Number(*key);
    default: {  // 24-33
        *key = GetButaiSkillValue(&unit, column - kSkillOffset);
        // A value of 0 leaves the cell empty instead of showing level 0; a value of 3 shows as
        // LV3.
        if (*key == 0) return EmptyText();
        FormatDataText(g_butaiState.text.data(), g_butaiState.text.size(), "LV%d", {*key});
        return g_butaiState.text.data();
    }
    }
}

// Equal keys give false in both directions, as a strict ordering for sorting requires.
bool ByKey(int a, int b, bool asc) { return asc ? a < b : a > b; }

int FirstTactic(const CButai& unit) {
    const std::vector<const CTactics*> tactics = Tactics(unit);
    return tactics.empty() ? -1 : tactics.front()->id;
}

}  // namespace

// Puts the sort column back to 41, which the comparator rejects, so no two units are ordered until
// a column is chosen. It also zeroes the buffer, so texts returned earlier read as empty.
void SButaiColumnState::Reset() { *this = SButaiColumnState{}; }
SButaiColumnState& GetButaiColumnState() { return g_butaiState; }

const char* GetButaiColumnHeader(int column) {
    const columns::SColumnRow* row = columns::RowOf(kButaiRows, column);
    // Skill columns carry a marker instead of a text number, so their header must be resolved here
    // before HeaderOf sees the row.
    if (row != nullptr && row->header == kSkillHeader) return GetSkillName(column - kSkillOffset);
    return columns::HeaderOf(row);
}
int GetButaiColumnWidth(int column) { return columns::WidthOf(columns::RowOf(kButaiRows, column)); }
int GetButaiColumnAlign(int column) { return columns::AnchorOf(columns::RowOf(kButaiRows, column)); }
int GetButaiColumnDefaultSort(int column) { return columns::SortOf(columns::RowOf(kButaiRows, column)); }

const char* GetButaiColumnValue(int column, const CButai* unit, int* key) {
    int local = 0;
    // Set before the early return so that a null unit or a column without a row still yields key
    // 0.
    int* out = key != nullptr ? key : &local;
    *out = 0;
    // Clears the previous cell even when this call then returns the empty text, so a caller that
    // needs two cells at once must copy the first.
    g_butaiState.text.fill('\0');
    if (unit == nullptr || columns::RowOf(kButaiRows, column) == nullptr) return EmptyText();
    return Value(column, *unit, out);
}

// Columns whose cell key would give the wrong order have their own case; the rest compare the keys
// from GetButaiColumnValue. That route overwrites the shared buffer, so no cell text should be
// held across a sort.
bool CompareButaiByColumn(const CButai* a, const CButai* b) {
    const int column = g_butaiState.sortColumn;
    const bool asc = g_butaiState.sortAscending != 0;
    if (a == nullptr || b == nullptr || column < 0 || column >= kButaiColumnCount) return false;
    switch (column) {
    // The cell key here is the unit id, so the order comes from the leader's reading instead.
    case 1: case 2: {
        const int la = a->GetBushouId(0);
        const int lb = b->GetBushouId(0);
        if (Officer(la) == nullptr || Officer(lb) == nullptr) return false;
        return TextBefore(GetBushouFullReading(la), GetBushouFullReading(lb), asc);
    }
    case 3: {
        const int ga = ReadGunzeiId(a->gunzeiId);
        const int gb = ReadGunzeiId(b->gunzeiId);
        if (ga < 0 || gb < 0) return false;
        // Armies are ordered by the reading of their own leader, not by the army id in the cell
        // key.
        const int la = GetGameData().gunzeis[static_cast<std::size_t>(ga)].GetLeaderId();
        const int lb = GetGameData().gunzeis[static_cast<std::size_t>(gb)].GetLeaderId();
        if (Officer(la) == nullptr || Officer(lb) == nullptr) return false;
        return TextBefore(GetBushouFullReading(la), GetBushouFullReading(lb), asc);
    }
    case 4: {
        const int ca = ReadCityId(a->cityId);
        const int cb = ReadCityId(b->cityId);
        if (ca < 0 || cb < 0) return false;
        return TextBefore(GetGameData().cities[static_cast<std::size_t>(ca)].GetNameReading(),
                          GetGameData().cities[static_cast<std::size_t>(cb)].GetNameReading(), asc);
    }
    case 11: {
        const int ta = a->heikaId2 < kHeikaCount ? a->heikaId2 : -1;
        const int tb = b->heikaId2 < kHeikaCount ? b->heikaId2 : -1;
        if (ta >= 0 && tb >= 0) return ByKey(ta, tb, asc);
        if (ta < 0 && tb < 0) return false;
        // Units with a valid type come first when ascending and last when descending. Comparing
        // the cell keys would do the reverse, since a missing type has key -1.
        return asc ? ta >= 0 : ta < 0;
    }
    case 34: return ByKey(FirstTactic(*a), FirstTactic(*b), asc);
    case 37: {
        const int player = GetPlayerForceId();
        if (player < 0) return false;
        // Reduces the force to 1 for the player's and 0 for others, so the player's units come
        // last when ascending and first when descending.
        const int pa = LeaderForce(*a) == player ? 1 : 0;
        const int pb = LeaderForce(*b) == player ? 1 : 0;
        return ByKey(pa, pb, asc);
    }
    // Units without a valid leader have force -1 and so lead the ascending order.
    case 38: return ByKey(LeaderForce(*a), LeaderForce(*b), asc);
    case 39: {
        const int ga = ReadGunzeiId(a->gunzeiId);
        const int gb = ReadGunzeiId(b->gunzeiId);
        return ByKey(ga >= 0 ? ga : kNoArmy, gb >= 0 ? gb : kNoArmy, asc);
    }
    case 40: {
        const int la = a->GetBushouId(0);
        const int lb = b->GetBushouId(0);
        // A unit without a leader scores 0, which also keeps a negative id out of the unsigned
        // cast.
        const int sa = la >= 0 ? GetBushouRankScoreById(static_cast<std::uint32_t>(la)) : 0;
        const int sb = lb >= 0 ? GetBushouRankScoreById(static_cast<std::uint32_t>(lb)) : 0;
        return ByKey(sa, sb, asc);
    }
    default: break;
    }
    int ka = 0;
    int kb = 0;
    (void)GetButaiColumnValue(column, a, &ka);
    (void)GetButaiColumnValue(column, b, &kb);
    // Units with the same number of deputies fall back to the lower unit id, whichever direction
    // is set: of units 3 and 8 with one deputy each, 3 comes first either way.
    if (column == 5 && ka == kb) return a->id < b->id;
    return ByKey(ka, kb, asc);
}
