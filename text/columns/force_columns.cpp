// The force and corps list columns.
#include "text/columns/force_columns.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

#include "data/game.h"
#include "rules/city_economy.h"
#include "rules/city_values.h"
#include "rules/diplomacy_records.h"
#include "rules/bushou_getters.h"
#include "rules/force_relations.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "text/columns/column_table.h"
#include "text/columns/order_cells.h"
#include "text/data_format.h"
#include "text/text_getters.h"
#include "text/text_tables.h"

namespace {

using columns::C;
using columns::ForceShortName;
using columns::ForceSuffixName;
using columns::OrderOf;
using columns::OrderTargetsCell;
using columns::L;
using columns::R;
using columns::TextBefore;
using columns::kNoHeader;

// Produces the cells and sort orders of two related lists, forces and corps, each with its own row
// table, cell buffer and sort state. A public value function clears the buffer, zeroes the key and
// passes a checked record to ForceValue or GundanValue; the city totals of both lists come from
// CitySum. The comparators order names by their readings and most other columns by the keys those
// value functions write. The officer count columns read arrays that CountForceBushou and
// CountGundanBushou fill, so these must run before the counts are shown or sorted.
constexpr columns::SColumnRow kForceRows[] = {
    {1059, 4, R, 1},  {1015, 6, R, 1},  {1018, 8, C, 1}, {554, 8, C, 1},  {816, 50, L, -1},
    {501, 4, R, 0},   {971, 6, C, 1},   {770, 8, L, 1},  {517, 10, L, 1}, {809, 12, L, 1},
    {903, 6, R, 0},   {904, 8, C, 1},   {670, 8, L, 1},  {671, 8, L, 1},  {672, 8, L, 1},
    {1019, 8, R, 0},  {1010, 8, R, 0},  {979, 6, R, 0},  {1009, 6, R, 0}, {1066, 8, C, 1},
    {1067, 8, C, 1},  {1068, 8, R, 0},  {1072, 4, C, 0}, {1073, 8, R, 0}, {1044, 8, R, 0},
    {1029, 8, R, 0},  {504, 8, R, 0},   {839, 8, R, 0},  {840, 8, R, 0},  {521, 8, R, 0},
    {564, 8, R, 0},   {841, 8, R, 0},   {728, 8, R, 0},  {515, 4, R, 0},  {783, 4, R, 0},
    {914, 4, R, 0},   {846, 4, C, 0},   {836, 4, R, 0},  {1071, 6, R, 0}, {kNoHeader, 4, L, 0},
};
static_assert(std::size(kForceRows) == kForceColumnCount, "one row per force column");

// Columns 21 and 22 sort only: they have no row.
constexpr columns::SColumnRow kGundanRows[] = {
    {1059, 4, R, 1}, {517, 8, C, 1}, {554, 8, C, 1}, {816, 50, L, -1}, {501, 4, R, 0}, {971, 6, C, 1},
    {771, 8, C, 1},  {815, 12, L, 1}, {809, 12, L, 1}, {670, 8, C, 1},  {671, 8, C, 1}, {672, 8, C, 1},
    {504, 8, R, 0},  {839, 8, R, 0},  {840, 8, R, 0}, {521, 8, R, 0}, {564, 8, R, 0},
    {841, 8, R, 0},  {728, 8, R, 0},  {515, 4, R, 0},  {783, 4, R, 0},
};
static_assert(std::size(kGundanRows) == 21, "one row per shown corps column");

// Indexed by policySubKind, so the test for values above 4 in ForceValue must match the number of
// entries here.
constexpr int kForceLevelTexts[] = {1312, 1183, 1184, 1313, 1314};
constexpr int kGundanLevelText = 19340;
constexpr int kOrderKindText = 19335;
constexpr int kForceFormat = 1660;
constexpr int kGundanFormat = 1662;
constexpr int kSupportFirstText = 919;
constexpr int kSupportSecondText = 920;
constexpr int kLeaderText = 997;
constexpr int kMemberText = 996;
constexpr int kTargetText = 1053;
constexpr int kTitleReadingText = 6449;
constexpr int kTitleCount = 43;
// Doubles as the sort key of a ruler without a rank, which places him after every real rank in
// ascending order.
constexpr int kRankNone = 82;
constexpr int kCapturedState = 4;
constexpr int kServingState = 3;
// Caps a single city's gold and also its food; the total over several cities may exceed it.
constexpr int kGoldCap = 1000000;
constexpr int kMonthsCap = 60;

// Forces and corps have separate buffers, so filling a corps cell leaves the last force cell text
// intact, and the other way round.
SForceColumnState g_force;
SGundanColumnState g_gundan;

const CBushou* Officer(int id) {
    return id >= 0 && id < CBushou::kCount ? &GetGameData().bushous[static_cast<std::size_t>(id)] : nullptr;
}
const CForce* Force(int id) {
    return id >= 0 && id < CForce::kCount ? &GetGameData().forces[static_cast<std::size_t>(id)] : nullptr;
}
// The id comes from the record itself, not from its place in the table. An id past the table's end
// becomes -1, which callers test before they index with it.
int ForceIdOf(const CForce* f) { return f->id < CForce::kCount ? f->id : -1; }
int GundanIdOf(const CGundan* g) { return g->id < CGundan::kCount ? g->id : -1; }

const char* Number(std::array<char, 128>& buffer, int v) {
    std::snprintf(buffer.data(), buffer.size(), "%d", v);
    return buffer.data();
}

const char* FullName(int officer) { return officer >= 0 ? GetBushouName(officer) : EmptyText(); }
const char* FullReading(int officer) { return officer >= 0 ? GetBushouFullReading(officer) : EmptyText(); }

// The force's name reading: its title's, else its ruler's full-name reading.
const char* ForceReading(const CForce& f) {
    // Title readings lie in title order from text 6449, so title 5 reads text 6454 and the last
    // title, 42, reads text 6491.
    if (f.titleCode < kTitleCount) return GetGameText(kTitleReadingText + f.titleCode);
    return FullReading(f.GetRulerId());
}

std::vector<CCity*> ForceCities(int force) {
    std::vector<CCity*> list;
    // A force of -1 gives an empty list. Without the test it would match any city whose own force
    // lookup yields -1.
    for (CCity& city : GetGameData().cities)
        if (force >= 0 && GetCityForceId(&city) == force) list.push_back(&city);
    return list;
}
std::vector<CCity*> GundanCities(int corps) {
    std::vector<CCity*> list;
    // As with forces, -1 must match nothing here, or cities decoded to no corps would be gathered.
    // City records whose id is out of range are left out.
    for (CCity& city : GetGameData().cities)
        if (corps >= 0 && city.id < CCity::kCount && ReadGundanId(city.gundanId) == corps) list.push_back(&city);
    return list;
}

template <class F>
int Sum(const std::vector<CCity*>& cities, F value) {
    // Adding up in 64 bits and clamping at the end keeps a large total at the int limit instead of
    // overflowing. An empty list gives 0.
    long long sum = 0;
    for (const CCity* city : cities) sum += value(city);
    return static_cast<int>(std::clamp<long long>(sum, INT32_MIN, INT32_MAX));
}
int Gold(const CCity* c) { return std::clamp<int>(c->kin, 0, kGoldCap); }
int Food(const CCity* c) { return std::clamp<int>(c->hyourou, 0, kGoldCap); }

// The columns that sum over a list of cities, by the force column number (26-33).
bool CitySum(int column, const std::vector<CCity*>& cities, int* key) {
    // False means that the column is not a city total and leaves the key untouched, which tells
    // the caller to try something else or show an empty cell. Corps columns are shifted to these
    // force numbers before the call.
    switch (column) {
    case 26: *key = Sum(cities, Gold); return true;
    case 27: *key = Sum(cities, GetCityKinIncome); return true;
    case 28: *key = Sum(cities, GetCityBushouScoreSum); return true;
    case 29: *key = Sum(cities, GetCityNetKinIncome); return true;
    case 30: *key = Sum(cities, Food); return true;
    case 31: *key = Sum(cities, GetCityHyourouIncome); return true;
    case 32: *key = SumCityListTotalTroops(cities, true); return true;
    case 33: *key = static_cast<int>(cities.size()); return true;
    default: return false;
    }
}

// Columns 24 and 25: the days until the stamp, none once it has passed.
int DaysLeft(int stamp) { return std::max(0, std::min(stamp, 65535) - static_cast<int>(GetGameData().GetDayCount())); }

// Column 37: the captives in the force's cities and those carried by units its officers lead.
int ForceCaptives(int force) {
    if (force < 0) return 0;
    int n = 0;
    for (const CCity* city : ForceCities(force))
        n += static_cast<int>(city->officerLists[CCity::kCaptiveOfficers].Size());
    // A unit is assigned to a force through the officer in its slot 0, so a unit without a valid
    // leader adds nothing.
    for (const CButai& unit : GetGameData().butais) {
        const CBushou* leader = Officer(unit.GetBushouId(0));
        if (unit.id >= CButai::kCount || leader == nullptr || GetBushouForceId(leader) != force) continue;
        // Each filled slot of the ten counts as one captive; a negative id marks an empty slot.
        for (unsigned slot = 0; slot < 10; ++slot)
            if (unit.GetMemberId(slot) >= 0) ++n;
    }
    return n;
}

// Any value from CForce::kCount up stands for the player's force, and any negative value for no
// force. A valid id passes through unchanged.
int Reference(int reference) {
    if (reference >= CForce::kCount) return GetPlayerForceId();
    return reference >= 0 ? reference : -1;
}

// Relies on the caller having set the key to 0, because the cases that show the none text often
// return without writing it. The reference must already have gone through Reference; columns 15-18
// are the ones that use it.
const char* ForceValue(int column, const CForce& f, int* key, int reference) {
    std::array<char, 128>& buf = g_force.text;
    const int id = ForceIdOf(&f);
    const int player = GetPlayerForceId();
    // Gates the order columns 3-6: for any force but the player's they show the none text with key
    // 0, so neither the text nor the sort reveals another force's orders. The id test keeps a
    // record without a valid id from matching when there is no player force.
    const bool own = id >= 0 && id == player;
    const int ruler = f.GetRulerId();
    const int kind = f.policyKind;
    switch (column) {
    case 0: *key = id; return Number(buf, id);
    case 1: *key = f.colorId < 70 ? f.colorId : -1; return Number(buf, *key);
    case 2:
        *key = f.titleCode;
        return f.titleCode < kTitleCount ? GetKokugouName(f.titleCode) : EmptyText();
    case 3:
        // Kind 0 is shown here by its own text, whereas the amount and level columns below treat
        // it as having nothing to show.
        if (!own || kind >= CForce::kPolicyKindCount) return GetSystemText(columns::kNoneText);
        *key = kind;
        return GetGameText(kOrderKindText + kind);
    case 4: return own ? OrderTargetsCell(OrderOf(f), ForceCities(id), id, kForceFormat, true, buf, key) : GetSystemText(columns::kNoneText);
    case 5:
        if (!own || kind == 0) return GetSystemText(columns::kNoneText);
        *key = std::min<int>(f.policyAmount, CForce::kPolicyAmountMax);
        return Number(buf, *key);
    case 6:
        if (!own || kind == 0 || f.policySubKind > 4) return GetSystemText(columns::kNoneText);
        *key = f.policySubKind;
        return GetSystemText(kForceLevelTexts[f.policySubKind]);
    case 7: *key = ruler; return FullName(ruler);
    case 8: *key = id; return ForceSuffixName(f, buf);
    case 9: *key = id; return ForceReading(f);
    case 10: {
        const CBushou* r = Officer(ruler);
        *key = r != nullptr ? r->intimacyTotal : 0;
        return Number(buf, *key);
    }
    case 11: {
        const CBushou* r = Officer(ruler);
        // Covers a missing ruler as well as a ruler without a rank, so both sort together.
        if (r == nullptr || r->rankId >= kRankNone) { *key = kRankNone; return EmptyText(); }
        *key = r->rankId;
        return GetRankName(*key);
    }
    case 12: case 13: case 14: {
        const int retainer = ReadBushouId(f.juushinId[static_cast<std::size_t>(column - 12)]);
        *key = retainer;
        return FullName(retainer);
    }
    case 15: case 16: case 17: case 18: {
        const CForce* other = Force(reference);
        // A force has no relation to itself, so the reference force's own row shows the none text.
        // Its key is its own id, or -1 when there is no reference, not a relation value.
        if (other == nullptr || reference == id) { *key = reference; return GetSystemText(columns::kNoneText); }
        const auto to = static_cast<unsigned>(reference);
        const auto from = static_cast<unsigned>(id);
        // Columns 15, 16 and 18 read this force's values towards the reference. Column 17 reads
        // the opposite direction, the reference's value towards this force, and caps it at 10 as
        // column 18 does.
        if (column == 15) *key = f.GetDiploValue1(to);
        else if (column == 16) *key = f.GetDiploValue2(to);
        else if (column == 17) *key = std::min(other->GetDiploValue3(from), 10);
        else *key = std::min(f.GetDiploValue3(to), 10);
        return Number(buf, *key);
    }
    case 19: {
        const CForce* partner = Force(GetForceSupportForce(f));
        // The key stays 0 without a partner, the same as for partner id 0. The comparator does not
        // use this key, as it orders the column by the partners' readings.
        if (partner == nullptr) return GetSystemText(columns::kNoneText);
        *key = ForceIdOf(partner);
        return ForceShortName(*partner);
    }
    case 20: {
        if (Force(GetForceSupportForce(f)) == nullptr) return GetSystemText(columns::kNoneText);
        const int first = ReadCityId(static_cast<std::uint8_t>(GetYouseiFirstTarget(f)));
        const int second = ReadCityId(static_cast<std::uint8_t>(GetYouseiSecondTarget(f)));
        // The first target takes precedence, and the second is shown only if the first is no city.
        // The key records which of them was used, 0 or 1, so sorting groups by kind of request and
        // not by city.
        const int city = first >= 0 ? first : second;
        if (city < 0) { *key = -1; return EmptyText(); }
        *key = first >= 0 ? 0 : 1;
        // The city's name with the word of its kind of request after it.
        FormatDataText(buf.data(), buf.size(), "%s%s",
                       {GetGameData().cities[static_cast<std::size_t>(city)].GetName(),
                        GetSystemText(first >= 0 ? kSupportFirstText : kSupportSecondText)});
        return buf.data();
    }
    case 21:
        if (Force(GetForceSupportForce(f)) == nullptr) return GetSystemText(columns::kNoneText);
        *key = std::min(GetForceSupportMonths(f), kMonthsCap);
        return Number(buf, *key);
    case 22:
        // The keys rank the roles: leader 2, member 1, target 0, uninvolved -1. The leader is
        // tested before membership, so a force that passes both tests is shown as leader.
        if (id >= 0 && GetCoalitionLeader(GetGameData()) == id) { *key = 2; return GetSystemText(kLeaderText); }
        if (IsCoalitionMember(f)) { *key = 1; return GetSystemText(kMemberText); }
        if (id >= 0 && GetCoalitionTarget(GetGameData()) == id) { *key = 0; return GetSystemText(kTargetText); }
        *key = -1;
        return EmptyText();
    case 23:
        // The counter belongs to the game state and not to a force, so all members show the same
        // number. It is capped at 60.
        if (!IsCoalitionMember(f)) return GetSystemText(columns::kNoneText);
        *key = std::min<int>(GetGameData().state.coalitionCounter, kMonthsCap);
        return Number(buf, *key);
    case 24: *key = DaysLeft(GetForceBrokeFaithUntilDay(f)); return Number(buf, *key);
    case 25: *key = DaysLeft(GetNextGaikouDay(f)); return Number(buf, *key);
    // Read from the array filled by CountForceBushou and not counted here, so the number is as old
    // as the last count.
    case 34: *key = id >= 0 ? g_force.officerCount[static_cast<std::size_t>(id)] : 0; return Number(buf, *key);
    case 35:
        *key = static_cast<int>(std::count_if(GetGameData().items.begin(), GetGameData().items.end(),
                                              [id](const CItem& item) { return ReadForceId(item.holderPlace) == id; }));
        // Items whose holder decodes to no force would match an id of -1, so the count is dropped
        // for a force without a valid id.
        if (id < 0) *key = 0;
        return Number(buf, *key);
    case 36: {
        const int special = ReadBushouId(GetGameData().state.specialOfficerId);
        const CBushou* o = Officer(special);
        // What counts is who owns the city the officer is in, not which force he serves. The
        // owning force gets his name and key 1; the others keep an empty cell and key 0.
        const int home = o != nullptr ? ReadCityId(o->cityId) : -1;
        if (home < 0 || id < 0 || GetCityForceIdById(home) != id) return EmptyText();
        *key = 1;
        return FullName(special);
    }
    case 37: *key = ForceCaptives(id); return Number(buf, *key);
    // Counts officers in the captured state who resolve to this force, whereas column 37 counts
    // the captives this force holds. Column 39 gives the same value but has no header.
    case 38: case 39: {
        int n = 0;
        for (const CBushou& o : GetGameData().bushous)
            if (id >= 0 && o.state == kCapturedState && GetBushouForceId(&o) == id) ++n;
        *key = n;
        return Number(buf, n);
    }
    default:
        // The city list is built only for columns that no case above has taken, which spares the
        // other columns a pass over the cities.
        if (CitySum(column, ForceCities(id), key)) return Number(buf, *key);
        return EmptyText();
    }
}

// Like ForceValue, it needs the key zeroed beforehand, since the none-text cases leave it alone.
const char* GundanValue(int column, const CGundan& g, int* key) {
    std::array<char, 128>& buf = g_gundan.text;
    const int id = GundanIdOf(&g);
    const int force = ReadForceId(g.forceId);
    // Order columns 2-5 show their content only for corps of the player's force; the others get
    // the none text and key 0.
    const bool own = force >= 0 && force == GetPlayerForceId();
    const int leader = g.GetLeaderId();
    const int kind = g.policyKind;
    switch (column) {
    case 0: *key = id; return Number(buf, id);
    case 1: {
        *key = force;
        const CForce* f = Force(force);
        return f != nullptr ? ForceShortName(*f) : EmptyText();
    }
    case 2:
        if (!own || kind >= CForce::kPolicyKindCount) return GetSystemText(columns::kNoneText);
        *key = kind;
        return GetGameText(kOrderKindText + kind);
    case 3: return own ? OrderTargetsCell(OrderOf(g), GundanCities(id), id, kGundanFormat, false, buf, key) : GetSystemText(columns::kNoneText);
    case 4:
        if (!own || kind == 0) return GetSystemText(columns::kNoneText);
        *key = std::min<int>(g.policyAmount, CGundan::kPolicyAmountMax);
        return Number(buf, *key);
    case 5:
        if (!own || kind == 0 || g.policySubKind > 4) return GetSystemText(columns::kNoneText);
        *key = g.policySubKind;
        // The corps levels are consecutive game texts, so level 2 reads text 19342. The force
        // column takes its levels from a table of system texts instead.
        return GetGameText(kGundanLevelText + *key);
    case 6: *key = leader; return FullName(leader);
    // The key is the corps id even when the cell is empty for lack of a leader. The comparator
    // orders this column by the leaders' readings and does not use it.
    case 7: *key = id; return leader >= 0 ? g.GetName() : EmptyText();
    case 8: *key = id; return FullReading(leader);
    case 9: case 10: case 11: {
        const CBushou* l = Officer(leader);
        // A leader whose post is 0 makes all three retainer cells show the none text, whatever the
        // corps record stores. A corps without a leader still gets its stored retainers.
        if (l != nullptr && l->post == 0) return GetSystemText(columns::kNoneText);
        const int retainer = ReadBushouId(g.juushinId[static_cast<std::size_t>(column - 9)]);
        *key = retainer;
        return FullName(retainer);
    }
    // Depends on CountGundanBushou having run, as the force count column does on its own counter.
    case 20: *key = id >= 0 ? g_gundan.officerCount[static_cast<std::size_t>(id)] : 0; return Number(buf, *key);
    default:
        // 12-19 are the force's city sums 26-33 over the corps' cities.
        if (column >= 12 && column <= 19 && CitySum(column + 14, GundanCities(id), key)) return Number(buf, *key);
        return EmptyText();
    }
}


// False when either side has no officer record, so the reading lookup receives only ids inside the
// officer table.
bool ReadingsBefore(int a, int b, bool ascending) {
    if (Officer(a) == nullptr || Officer(b) == nullptr) return false;
    return TextBefore(GetBushouFullReading(a), GetBushouFullReading(b), ascending);
}

}  // namespace

// Replaces the whole state, so the officer counts go back to their initial values along with the
// sort settings and have to be counted again.
void SForceColumnState::Reset() { *this = SForceColumnState{}; }
void SGundanColumnState::Reset() { *this = SGundanColumnState{}; }
SForceColumnState& GetForceColumnState() { return g_force; }
SGundanColumnState& GetGundanColumnState() { return g_gundan; }

// The reference matters for the relation columns 15-18, where the comparator reads both forces
// against it. Set it to the same force the cells are drawn with, or the order will not match the
// numbers shown.
void SetForceSortState(int column, int ascending, int reference) {
    g_force.sortColumn = column;
    g_force.sortAscending = ascending;
    g_force.sortReference = reference;
}

const char* GetForceColumnHeader(int column) {
    return column <= 38 ? columns::HeaderOf(columns::RowOf(kForceRows, column)) : EmptyText();
}
int GetForceColumnWidth(int column) { return columns::WidthOf(columns::RowOf(kForceRows, column)); }
int GetForceColumnAlign(int column) { return columns::AnchorOf(columns::RowOf(kForceRows, column)); }
int GetForceColumnDefaultSort(int column) { return columns::SortOf(columns::RowOf(kForceRows, column)); }

const char* GetForceColumnValue(int column, const CForce* force, int* key, int referenceForce) {
    int local = 0;
    // Lets callers pass a null key. The key is zeroed before the argument check, so a rejected
    // call still leaves 0 behind.
    int* out = key != nullptr ? key : &local;
    *out = 0;
    g_force.text.fill('\0');
    if (force == nullptr || column < 0 || column >= kForceColumnCount) return EmptyText();
    return ForceValue(column, *force, out, Reference(referenceForce));
}

const char* GetForceColumnValueById(int column, int id, int* key) {
    // Passing CForce::kCount as reference selects the player's force, so relation columns show the
    // relation to the player. An id outside the table becomes a null force and gives the empty
    // text.
    return GetForceColumnValue(column, Force(id), key, CForce::kCount);
}

// Columns that show names are handled in the switch and ordered by reading; the others fall
// through to their keys. The key step calls the value function twice, so it overwrites the force
// cell buffer and, for city totals, rebuilds the city lists at each comparison.
bool CompareForceByColumn(const CForce* a, const CForce* b) {
    const int column = g_force.sortColumn;
    const bool asc = g_force.sortAscending != 0;
    if (a == nullptr || b == nullptr || column < 0 || column >= kForceColumnCount) return false;
    switch (column) {
    case 2:
        // Titles are ordered by the text of their reading, not by code. The range test keeps the
        // text number inside the title readings.
        if (a->titleCode >= kTitleCount || b->titleCode >= kTitleCount) return false;
        return TextBefore(GetGameText(kTitleReadingText + a->titleCode), GetGameText(kTitleReadingText + b->titleCode), asc);
    // The order targets have no sort order, so no force comes before another.
    case 4: return false;
    case 7: return ReadingsBefore(a->GetRulerId(), b->GetRulerId(), asc);
    // Both name columns use the same reading, so a titled force is placed by its title and an
    // untitled one by its ruler.
    case 8: case 9: return TextBefore(ForceReading(*a), ForceReading(*b), asc);
    case 12: case 13: case 14: {
        const auto slot = static_cast<std::size_t>(column - 12);
        return ReadingsBefore(ReadBushouId(a->juushinId[slot]), ReadBushouId(b->juushinId[slot]), asc);
    }
    case 19: {
        const CForce* pa = Force(GetForceSupportForce(*a));
        const CForce* pb = Force(GetForceSupportForce(*b));
        if (pa == nullptr || pb == nullptr) return false;
        return TextBefore(ForceReading(*pa), ForceReading(*pb), asc);
    }
    default: break;
    }
    int ka = 0;
    int kb = 0;
    (void)GetForceColumnValue(column, a, &ka, g_force.sortReference);
    (void)GetForceColumnValue(column, b, &kb, g_force.sortReference);
    // Equal keys give false in both directions, as a sort needs; the order among such forces is
    // left to the sort.
    return asc ? ka < kb : ka > kb;
}

bool CompareForceByTroops(const CForce* a, const CForce* b) {
    if (a == nullptr || b == nullptr) return false;
    const int ta = SumCityListTotalTroops(ForceCities(ForceIdOf(a)), true);
    const int tb = SumCityListTotalTroops(ForceCities(ForceIdOf(b)), true);
    // More troops come first regardless of the sort state, and the smaller id decides a tie. With
    // 5000 troops each, force 3 comes before force 7.
    if (ta != tb) return ta > tb;
    return a->id < b->id;
}

bool CompareForceByRulerCounter(const CForce* a, const CForce* b) {
    if (a == nullptr || b == nullptr) return false;
    const CBushou* ra = Officer(a->GetRulerId());
    const CBushou* rb = Officer(b->GetRulerId());
    // A force without a ruler counts as 0 and so ranks with rulers whose total is 0; the id then
    // settles the order.
    const int ca = ra != nullptr ? ra->intimacyTotal : 0;
    const int cb = rb != nullptr ? rb->intimacyTotal : 0;
    if (ca != cb) return ca > cb;
    return a->id < b->id;
}

// Rebuilds the counts from zero in one pass over the officers, following each one from his corps
// to that corps' force. Run it again after officers change state or corps, or after a corps
// changes force.
void CountForceBushou() {
    g_force.officerCount.fill(0);
    for (const CBushou& o : GetGameData().bushous) {
        // Officers in the captured state are counted along with serving ones; any other state is
        // left out.
        if (o.state != kServingState && o.state != kCapturedState) continue;
        const int corps = ReadGundanId(o.gundanId);
        // Must come before the lookup below, where -1 would index outside the corps table.
        if (corps < 0) continue;
        const int force = ReadForceId(GetGameData().gundans[static_cast<std::size_t>(corps)].forceId);
        if (force >= 0) ++g_force.officerCount[static_cast<std::size_t>(force)];
    }
}

// Stops one step earlier than the force count, at the corps itself, so an officer is counted here
// even if his corps belongs to no force.
void CountGundanBushou() {
    g_gundan.officerCount.fill(0);
    for (const CBushou& o : GetGameData().bushous) {
        if (o.state != kServingState && o.state != kCapturedState) continue;
        const int corps = ReadGundanId(o.gundanId);
        if (corps >= 0) ++g_gundan.officerCount[static_cast<std::size_t>(corps)];
    }
}

// Columns 21 and 22 lie past the end of the row table, so they get the empty header, and likewise
// the default width, anchor and direction from the functions below.
const char* GetGundanColumnHeader(int column) { return columns::HeaderOf(columns::RowOf(kGundanRows, column)); }
int GetGundanColumnWidth(int column) { return columns::WidthOf(columns::RowOf(kGundanRows, column)); }
int GetGundanColumnAlign(int column) { return columns::AnchorOf(columns::RowOf(kGundanRows, column)); }
int GetGundanColumnDefaultSort(int column) { return columns::SortOf(columns::RowOf(kGundanRows, column)); }

const char* GetGundanColumnValue(int column, const CGundan* corps, int* key) {
    int local = 0;
    int* out = key != nullptr ? key : &local;
    *out = 0;
    g_gundan.text.fill('\0');
    // Testing for a row instead of the column count also turns away 21 and 22, which have no cell.
    // The comparator handles those two itself and does not ask for their keys.
    if (corps == nullptr || columns::RowOf(kGundanRows, column) == nullptr) return EmptyText();
    return GundanValue(column, *corps, out);
}

const char* GetGundanColumnValueById(int column, int id, int* key) {
    const CGundan* corps = id >= 0 && id < CGundan::kCount ? &GetGameData().gundans[static_cast<std::size_t>(id)] : nullptr;
    return GetGundanColumnValue(column, corps, key);
}

bool CompareGundanByColumn(const CGundan* a, const CGundan* b) {
    const int column = g_gundan.sortColumn;
    const bool asc = g_gundan.sortAscending != 0;
    if (a == nullptr || b == nullptr || column < 0 || column >= kGundanColumnCount) return false;
    switch (column) {
    case 1: {
        const CForce* fa = Force(ReadForceId(a->forceId));
        const CForce* fb = Force(ReadForceId(b->forceId));
        // A corps without a valid force compares as an empty text, which comes before any reading
        // in ascending order and after it in descending order.
        return TextBefore(fa != nullptr ? ForceReading(*fa) : EmptyText(), fb != nullptr ? ForceReading(*fb) : EmptyText(),
                          asc);
    }
    case 3: return false;
    case 6: case 7: case 8: return ReadingsBefore(a->GetLeaderId(), b->GetLeaderId(), asc);
    case 9: case 10: case 11: {
        const auto slot = static_cast<std::size_t>(column - 9);
        return ReadingsBefore(ReadBushouId(a->juushinId[slot]), ReadBushouId(b->juushinId[slot]), asc);
    }
    case 21: {
        const int player = GetPlayerForceId();
        if (player < 0) return false;
        // The difference is 1 when only a belongs to the player, -1 when only b does and 0
        // otherwise. Descending therefore puts the player's corps first and ascending puts them
        // last.
        const int d = (ReadForceId(a->forceId) == player ? 1 : 0) - (ReadForceId(b->forceId) == player ? 1 : 0);
        return asc ? d < 0 : d > 0;
    }
    // Orders by force id and so groups the corps of one force; a corps decoded to force -1 comes
    // first in ascending order.
    case 22: {
        const int fa = ReadForceId(a->forceId);
        const int fb = ReadForceId(b->forceId);
        return asc ? fa < fb : fa > fb;
    }
    default: break;
    }
    // Reached by columns whose key is itself the order, such as the id, the city totals and the
    // officer count. Both calls reuse the corps cell buffer, so a text obtained before sorting is
    // lost.
    int ka = 0;
    int kb = 0;
    (void)GetGundanColumnValue(column, a, &ka);
    (void)GetGundanColumnValue(column, b, &kb);
    return asc ? ka < kb : ka > kb;
}
