// The army list columns.
#include "text/columns/gunzei_columns.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "data/game.h"
#include "rules/army_command.h"
#include "rules/butai_values.h"
#include "rules/gunzei_rules.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "text/columns/column_table.h"
#include "text/columns/order_cells.h"
#include "text/text_getters.h"
#include "text/text_tables.h"

namespace {

using columns::C;
using columns::L;
using columns::R;

// Columns 29 and 30 sort only: they have no row.
constexpr columns::SColumnRow kGunzeiRows[] = {
    {1059, 4, R, 1}, {1024, 10, L, 1}, {1046, 4, C, 1}, {1070, 10, L, 1}, {809, 12, L, 1}, {567, 4, R, 0},
    {1013, 8, C, 1}, {1060, 8, R, 0},  {1064, 4, C, 1}, {566, 8, L, 1},   {561, 8, C, 1},  {1001, 8, C, 1},
    {1000, 10, C, 1}, {999, 10, C, 1}, {517, 8, L, 1},  {815, 8, L, 1},   {564, 4, R, 0},  {728, 6, R, 0},
    {574, 4, R, 0},  {1162, 8, R, 0},  {1163, 8, R, 0}, {594, 4, R, 0},   {591, 4, R, 0},  {593, 4, R, 0},
    {592, 4, R, 0},  {595, 4, R, 0},   {596, 4, R, 0},  {597, 4, R, 0},   {598, 4, R, 0},
};
// Ties the table's length to the columns that have a row, 0-28. Columns 29 and 30 count in
// kGunzeiColumnCount (31) but exist only as cases of CompareGunzeiByColumn. The check sees only
// the total: a row inserted in the middle shifts each later column away from its case in Value.
static_assert(std::size(kGunzeiRows) == 29, "one row per shown army column");

constexpr int kJoiningText = 1488;
// Each text base is added to a code that was checked against its count. The 15 states take 19345
// to 19359 and the state codes start right behind at 19360, so a larger kStateCount would run into
// the state-code texts.
constexpr int kModeText = 18697;
constexpr int kStateText = 19345;
constexpr int kStateCodeText = 19360;
constexpr int kPostCount = 20;
constexpr int kStateCount = 15;
constexpr int kModeCount = 5;
constexpr int kForming = 1;
// Columns 21-24 index the first list by column - 21, columns 25-28 the second by column - 25, so
// the order here has to match the rows above.
constexpr int kSecondKinds[] = {18, 19, 20, 21};
constexpr int kThirdKinds[] = {22, 23, 24, 25};

// Holds the sort state and the one buffer for printed cells. Sorting goes through the value call
// as well, so a printed text kept across a sort is overwritten.
SGunzeiColumnState g_gunzeiState;

const char* Number(int v) {
    std::snprintf(g_gunzeiState.text.data(), g_gunzeiState.text.size(), "%d", v);
    return g_gunzeiState.text.data();
}

int ArmyId(const CGunzei& army) { return army.id < CGunzei::kCount ? army.id : -1; }
// Folds each value outside 0 to kPlaceCount - 1 into -1, which shows as empty text and, as a key,
// sorts before place 0 when ascending.
int Place(int stored) { return stored >= 0 && stored < CGunzei::kPlaceCount ? stored : -1; }
const char* PlaceText(int place) { return place >= 0 ? GetPlaceName(place) : EmptyText(); }
const char* ArmyName(int id) {
    return id >= 0 && id < CGunzei::kCount ? GetGameData().gunzeis[static_cast<std::size_t>(id)].GetName() : EmptyText();
}

// The army it marches against, else -1; and the place it marches to, else -1.
int TargetArmy(const CGunzei& army) { return ReadGunzeiId(army.placeWordA); }
int TargetPlace(const CGunzei& army) { return Place(army.placeIndex); }
// The target reference as an army id or a place index (-1 when it names neither).
int ReferenceArmy(const CGunzei& army) {
    // The same index field names an army or a place depending on Kind, so at most one of
    // ReferenceArmy and ReferencePlace gives 0 or more.
    const int index = army.target.Index();
    return army.target.Kind() == TargetKind::Army && index < CGunzei::kCount ? index : -1;
}
int ReferencePlace(const CGunzei& army) {
    return army.target.Kind() == TargetKind::Place ? Place(army.target.Index()) : -1;
}

// Null for an empty slot, and also when the slot's id is in range but the unit record's own id is
// not. CountUnits and AverageOfUnits both rely on this one test of what counts as a unit.
const CButai* Unit(const CGunzei& army, unsigned slot) {
    const int id = army.GetButaiId(slot);
    if (id < 0 || id >= CButai::kCount) return nullptr;
    const CButai& unit = GetGameData().butais[static_cast<std::size_t>(id)];
    return unit.id < CButai::kCount ? &unit : nullptr;
}

// Looks at all ten slots and does not stop at the first empty one, so gaps between units do not
// matter.
template <class F>
int CountUnits(const CGunzei& army, F test) {
    int n = 0;
    for (unsigned slot = 0; slot < 10; ++slot) {
        const CButai* unit = Unit(army, slot);
        if (unit != nullptr && test(*unit)) ++n;
    }
    return n;
}

// Averages over the units present, not over ten slots, and drops the fraction: 70, 75 and 81 give
// 226 / 3 = 75. The wide sum keeps ten int values from overflowing, and an army without units
// gives 0 instead of dividing by zero.
template <class F>
int AverageOfUnits(const CGunzei& army, F value) {
    long long sum = 0;
    int n = 0;
    for (unsigned slot = 0; slot < 10; ++slot) {
        const CButai* unit = Unit(army, slot);
        if (unit == nullptr) continue;
        sum += value(unit);
        ++n;
    }
    return n > 0 ? static_cast<int>(sum / n) : 0;
}

// Expects a column of 0-28 and a key already set to 0; GetGunzeiColumnValue ensures both. The
// default branch takes whatever has no case as 21-28, so another column would index past the kind
// lists.
const char* Value(int column, const CGunzei& army, int* key) {
    const int id = ArmyId(army);
    const int leader = army.GetLeaderId();
    switch (column) {
    case 0: *key = id; return Number(id);
    case 1: *key = army.orderPost; return army.orderPost < kPostCount ? GetMibunName(army.orderPost) : EmptyText();
    case 2: {
        const int player = GetPlayerForceId();
        // Empty text with key 1 needs a valid id, player control and a force other than the
        // player's. In the remaining cases the yes text is shown and the key keeps the caller's 0.
        if (id >= 0 && IsGunzeiPlayerControlled(id, false, false) && GetGunzeiForceIdById(id) != player) {
            *key = 1;
            return EmptyText();
        }
        return GetSystemText(columns::kYesText);
    }
    case 3: *key = leader; return army.GetName();
    case 4: *key = leader; return leader >= 0 ? GetBushouFullReading(leader) : EmptyText();
    case 5: *key = CountUnits(army, [](const CButai&) { return true; }); return Number(*key);
    case 6: *key = Place(army.marchWordB); return PlaceText(*key);
    case 7: *key = static_cast<int>(army.path.Count()); return Number(*key);
    case 8:
        // A forming army shows the joining text whatever its mode, with key -1, so ascending order
        // puts it before modes 0-4.
        if (army.marchCodeA == kForming) { *key = -1; return GetSystemText(kJoiningText); }
        *key = army.marchCodeB < kModeCount ? army.marchCodeB : -1;
        return *key >= 0 ? GetGameText(kModeText + *key) : EmptyText();
    case 9: {
        // An army target wins over a place. The key is then an army id or a place index, and the
        // two ranges overlap: army 5 and place 5 both give 5. That is why the comparator uses
        // TargetBefore for this column and for 13.
        const int target = TargetArmy(army);
        if (target >= 0) { *key = target; return ArmyName(target); }
        *key = TargetPlace(army);
        return PlaceText(*key);
    }
    case 10: *key = Place(army.placeWordB); return PlaceText(*key);
    case 11: {
        // The current index is asked for only when the list holds a state; an empty list gives -1
        // and an empty cell.
        const int state = army.states.Count() > 0 ? army.states.CurrentIndex() : -1;
        *key = state >= 0 && state < kStateCount ? state : -1;
        return *key >= 0 ? GetGameText(kStateText + *key) : EmptyText();
    }
    case 12:
        *key = army.stateCode < CGunzei::kStateCodeLimit ? army.stateCode : -1;
        return *key >= 0 ? GetGameText(kStateCodeText + *key) : EmptyText();
    case 13: {
        const int target = ReferenceArmy(army);
        if (target >= 0) { *key = target; return ArmyName(target); }
        *key = ReferencePlace(army);
        return PlaceText(*key);
    }
    case 14: {
        const int force = id >= 0 ? GetGunzeiForceIdById(id) : -1;
        *key = force;
        return force >= 0 ? columns::ForceShortName(GetGameData().forces[static_cast<std::size_t>(force)]) : EmptyText();
    }
    case 15: {
        const int corps = GetGunzeiGundanId(&army);
        *key = corps;
        return corps >= 0 && corps < CGundan::kCount ? GetGameData().gundans[static_cast<std::size_t>(corps)].GetName()
                                                     : EmptyText();
    }
    case 16: *key = GetGunzeiLeaderHyourouDays(&army); return Number(*key);
    case 17: *key = GetGunzeiTroops(&army); return Number(*key);
    case 18: *key = GetGunzeiWounded(&army); return Number(*key);
    case 19: *key = AverageOfUnits(army, [](const CButai* u) { return GetButaiAttackPower(u, 0); }); return Number(*key);
    case 20: *key = AverageOfUnits(army, [](const CButai* u) { return GetButaiHeikaValue(u, 0); }); return Number(*key);
    default:
        // Column 22 counts units whose heikaId2 is kSecondKinds[1] = 19; column 27 counts those
        // whose kindId3 is kThirdKinds[2] = 24. One unit can count in both groups.
        if (column >= 21 && column <= 24) {
            const int kind = kSecondKinds[column - 21];
            *key = CountUnits(army, [kind](const CButai& u) { return u.heikaId2 == kind; });
        } else {
            const int kind = kThirdKinds[column - 25];
            *key = CountUnits(army, [kind](const CButai& u) { return u.kindId3 == kind; });
        }
        return Number(*key);
    }
}

// Strict in both directions: equal keys give false either way, as a sort's comparator must.
// Negating the ascending result for descending would break that.
bool ByKey(int a, int b, bool asc) { return asc ? a < b : a > b; }

// Targets of two kinds: two armies by id; an army against a place goes after it when
// ascending and before it when descending; two places by index, a missing place first when
// ascending.
bool TargetBefore(int armyA, int placeA, int armyB, int placeB, bool asc) {
    // The order of the tests matters: past this line at most one side has an army. With army 3 as
    // a and place 7 as b, ascending gives false, and the swapped call gives true, so the place
    // comes first.
    if (armyA >= 0 && armyB >= 0) return ByKey(armyA, armyB, asc);
    if (armyA >= 0) return !asc;
    if (armyB >= 0) return asc;
    if (placeA < 0 && placeB < 0) return false;
    return ByKey(placeA, placeB, asc);
}

int LeaderForce(const CGunzei& army) { return ArmyId(army) >= 0 ? GetGunzeiForceIdById(army.id) : -1; }

}  // namespace

// Puts the sort column back to 31, for which CompareGunzeiByColumn returns false on each pair.
void SGunzeiColumnState::Reset() { *this = SGunzeiColumnState{}; }
SGunzeiColumnState& GetGunzeiColumnState() { return g_gunzeiState; }

const char* GetGunzeiColumnHeader(int column) { return columns::HeaderOf(columns::RowOf(kGunzeiRows, column)); }
int GetGunzeiColumnWidth(int column) { return columns::WidthOf(columns::RowOf(kGunzeiRows, column)); }
int GetGunzeiColumnAlign(int column) { return columns::AnchorOf(columns::RowOf(kGunzeiRows, column)); }
int GetGunzeiColumnDefaultSort(int column) { return columns::SortOf(columns::RowOf(kGunzeiRows, column)); }

const char* GetGunzeiColumnValue(int column, const CGunzei* army, int* key) {
    // Callers that want only the text may pass a null key; the local stands in, so Value can write
    // without testing.
    int local = 0;
    int* out = key != nullptr ? key : &local;
    *out = 0;
    // Cleared before the checks, so even a call that ends in the empty text wipes the number
    // printed before it.
    g_gunzeiState.text.fill('\0');
    if (army == nullptr || columns::RowOf(kGunzeiRows, column) == nullptr) return EmptyText();
    return Value(column, *army, out);
}

const char* GetGunzeiNameById(int id) { return ArmyName(id); }

bool CompareGunzeiByColumn(const CGunzei* a, const CGunzei* b) {
    const int column = g_gunzeiState.sortColumn;
    const bool asc = g_gunzeiState.sortAscending != 0;
    if (a == nullptr || b == nullptr || column < 0 || column >= kGunzeiColumnCount) return false;
    switch (column) {
    case 2: {
        const bool pa = ArmyId(*a) >= 0 && IsGunzeiPlayerControlled(a->id, true, true);
        const bool pb = ArmyId(*b) >= 0 && IsGunzeiPlayerControlled(b->id, true, true);
        // Ascending puts player-controlled armies first, the reverse of column 29, where ascending
        // puts the player's own force last.
        return asc ? pb < pa : pa < pb;
    }
    case 3: case 4: {
        const int la = a->GetLeaderId();
        const int lb = b->GetLeaderId();
        if (la < 0 || lb < 0) return false;
        return columns::TextBefore(GetBushouFullReading(la), GetBushouFullReading(lb), asc);
    }
    case 9: return TargetBefore(TargetArmy(*a), TargetPlace(*a), TargetArmy(*b), TargetPlace(*b), asc);
    case 13: return TargetBefore(ReferenceArmy(*a), ReferencePlace(*a), ReferenceArmy(*b), ReferencePlace(*b), asc);
    case 29: {
        const int player = GetPlayerForceId();
        // Without this test an army with no force (-1) would equal the missing player's -1 and
        // pass as his.
        if (player < 0) return false;
        const bool pa = LeaderForce(*a) == player;
        const bool pb = LeaderForce(*b) == player;
        return asc ? pa < pb : pa > pb;
    }
    case 30: return ByKey(LeaderForce(*a), LeaderForce(*b), asc);
    default: break;
    }
    // The other columns sort by key alone. Both calls print into the same buffer, so their texts
    // must not be compared here.
    int ka = 0;
    int kb = 0;
    (void)GetGunzeiColumnValue(column, a, &ka);
    (void)GetGunzeiColumnValue(column, b, &kb);
    return ByKey(ka, kb, asc);
}
