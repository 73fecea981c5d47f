// The city list columns.
#include "text/columns/city_columns.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "data/city_taikyuu.h"
#include "data/game.h"
#include "dialogs/cmd_dlg_base.h"
#include "rules/bushou_getters.h"
#include "rules/city_economy.h"
#include "rules/city_front.h"
#include "rules/city_lists.h"
#include "rules/city_values.h"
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

// The position in the table is the column number used by the cases in Value, so the two must
// change together. Column 10 is the only one whose default direction is -1.
constexpr columns::SColumnRow kCityRows[] = {
    {1075, 8, R, 1},  {515, 4, L, 1},   {809, 5, L, 1},   {810, 4, C, 1},   {811, 4, C, 1},   {812, 4, C, 0},
    {813, 40, L, 0},  {814, 4, R, 1},   {815, 8, C, 1},   {554, 8, C, 1},   {816, 46, L, -1}, {501, 4, R, 1},
    {971, 6, L, 1},   {819, 10, R, 1},  {745, 8, L, 1},   {670, 8, C, 1},   {671, 8, C, 1},   {672, 8, C, 1},
    {504, 7, R, 0},   {564, 7, R, 0},   {825, 10, R, 0},  {562, 8, R, 0},   {826, 7, R, 0},   {827, 8, R, 0},
    {828, 12, R, 0},  {574, 6, R, 0},   {829, 8, R, 0},   {830, 12, R, 0},  {663, 4, R, 0},   {831, 4, C, 0},
    {505, 4, R, 0},   {1305, 30, L, 0}, {506, 4, R, 0},   {1306, 34, L, 0}, {507, 4, R, 0},   {1307, 30, L, 0},
    {711, 8, R, 0},   {712, 8, R, 0},   {713, 8, R, 0},   {1544, 46, L, 0}, {832, 8, R, 0},   {833, 4, R, 0},
    {1077, 8, R, 0},  {834, 4, R, 0},   {783, 4, R, 0},   {836, 4, R, 0},   {837, 4, R, 0},   {838, 6, R, 0},
    {783, 7, R, 0},   {517, 8, C, 1},   {839, 6, R, 0},   {840, 6, R, 0},   {521, 6, R, 0},   {841, 8, R, 0},
    {842, 8, R, 0},   {843, 8, R, 0},   {844, 8, R, 0},   {845, 10, R, 0},  {846, 4, L, 0},   {518, 8, R, 1},
    {1014, 4, C, 0},  {1037, 8, C, 0},  {1035, 4, L, 0},  {1791, 6, R, 0},  {1792, 6, R, 0},  {1793, 10, R, 0},
};
static_assert(std::size(kCityRows) == kCityColumnCount, "one row per city column");

constexpr int kOrderKindText = 19335;
constexpr int kLevelText = 19340;
constexpr int kHaneiText = 19331;
constexpr int kCityFormat = 1658;
// This and the two caps below limit what a cell shows and sorts by; the city's own data is not
// changed.
constexpr int kStockCap = 1000000;
constexpr int kPoolCap = 100000;
constexpr int kTimerCap = 250;
constexpr int kNoCorps = 120;
// Key of a city without a force. Unlike -1, it does not put such cities ahead of the low force
// numbers when ascending.
constexpr int kNoForce = 60;
// Order kinds 0 to 3 have a text; a higher value is shown as no order.
constexpr int kCityOrderKinds = 4;
constexpr int kStageCount = 90;
constexpr int kLetterCount = 3160;

// Holds the sort choice and the one buffer that the number, list and facility cells are all
// written into, so a cell's text lasts only until the next one is built.
SCityColumnState g_cityState;

// Gives null for an id below zero or past the last officer, so it serves as the validity test
// before a name or reading lookup.
const CBushou* CityOfficer(int id) {
    return id >= 0 && id < CBushou::kCount ? &GetGameData().bushous[static_cast<std::size_t>(id)] : nullptr;
}

const char* CityNumber(int v) {
    std::snprintf(g_cityState.text.data(), g_cityState.text.size(), "%d", v);
    return g_cityState.text.data();
}
// A missing officer gives the empty text, so callers can pass on the -1 of an empty post directly.
const char* FullName(int officer) { return CityOfficer(officer) != nullptr ? GetBushouName(officer) : EmptyText(); }

// Appends a name to the joined list in the buffer.
void Join(int& count, const char* name) {
    // The new list is built in a separate array because the shared buffer is itself one of the
    // inputs; formatting straight into it would overwrite the names still being read. It must have
    // the buffer's size, or the assignment below does not compile.
    std::array<char, 128> joined{};
    // The first name replaces whatever the buffer held and takes no separator; later ones are
    // added after the existing text.
    if (count == 0) FormatDataText(joined.data(), joined.size(), "%s", {name});
    else FormatDataText(joined.data(), joined.size(), "%s%s%s", {g_cityState.text.data(), GetSystemText(columns::kJoinText), name});
    g_cityState.text = joined;
    ++count;
}

// Columns 31, 33, 35, 39: the built facilities of a group, then the unbuilt ones in grey.
const char* Facilities(const std::array<std::uint8_t, CCity::kHouseSlots>& kinds,
                       const std::array<std::uint8_t, CCity::kHouseSlots>& levels) {
    std::string shown;
    bool grey = false;
    // Two passes over the slots, built first, keep the unbuilt names together at the end, so one
    // colour change is enough.
    for (const bool built : {true, false}) {
        for (std::size_t s = 0; s < CCity::kHouseSlots; ++s) {
            // A kind of 40 or more is skipped in both passes. A level other than 0 counts as
            // built.
            if (kinds[s] >= 40 || (levels[s] != 0) != built) continue;
            if (!shown.empty()) shown += GetSystemText(columns::kJoinText);
            // The colour code is written once, before the first unbuilt name and after its
            // separator. With A built and B and C unbuilt, the text is A, separator, colour code,
            // B, separator, C, reset.
            if (!built && !grey) {
                shown += "\033C8";
                grey = true;
            }
            shown += GetHouseName(kinds[s]);
        }
    }
    // The reset is added only when the colour was changed, so a city with everything built gets
    // plain text.
    if (grey) shown += "\033R";
    FormatDataText(g_cityState.text.data(), g_cityState.text.size(), "%s", {shown.c_str()});
    return g_cityState.text.data();
}

// Calls the function once per pool slot and adds the results. Callers cap inside the function, so
// the limit applies to each slot and not to the total: pools of 150000 and 2000 give 102000.
template <class F>
int SumSlots(F value) {
    int sum = 0;
    for (unsigned n = 0; n < CCity::kPoolCount; ++n) sum += value(n);
    return sum;
}

int ListSize(const CCity& city, std::size_t list) { return static_cast<int>(city.officerLists[list].Size()); }

// Counts the towns of one list by one of two tests: with owned set, those belonging to this city;
// otherwise those whose town code is 0.
int TownsWhere(const CCity& city, std::size_t list, bool owned) {
    int n = 0;
    for (const std::uint16_t t : city.officerLists[list]) {
        // Must come before the lookup, since an entry past the last town would index outside the
        // array.
        if (t >= CTown::kCount) continue;
        const CTown& town = GetGameData().towns[t];
        if (owned ? town.cityId == city.id : town.townCode == 0) ++n;
    }
    return n;
}

// Relies on GetCityColumnValue for a non-null key set to 0, a cleared buffer and a column that has
// a row. Cases that return without writing the key therefore leave it at 0. The callback is used
// by column 62 alone.
const char* Value(int column, const CCity& city, int* key, CityCellCallback callback) {
    const int id = city.id < CCity::kCount ? city.id : -1;
    const int force = GetCityForceId(&city);
    // The check for a real force keeps a city without one from matching when there is no player
    // force either and both are -1. Columns 9 to 12 show orders only when this holds.
    const bool own = force >= 0 && force == GetPlayerForceId();
    const int kind = city.policyKind;
    switch (column) {
    case 0: *key = id; return CityNumber(id);
    case 1: *key = id; return city.GetName();
    case 2: *key = id; return city.GetNameReading();
    case 3: *key = city.region; return city.region < 6 ? GetRegionName(city.region) : EmptyText();
    case 4: *key = city.province; return city.province < 14 ? GetProvinceName(city.province) : EmptyText();
    case 5: *key = city.specialFlag; return city.specialFlag != 0 ? GetSystemText(columns::kYesText) : EmptyText();
    case 6: {
        int count = 0;
        // Entries past the last city are skipped and not counted. With no neighbour the buffer is
        // still empty from the clearing in GetCityColumnValue, so returning it gives an empty
        // cell.
        for (const std::uint16_t n : city.officerLists[kCityRinsetsuList])
            if (n < CCity::kCount) Join(count, GetGameData().cities[n].GetName());
        *key = count;
        return g_cityState.text.data();
    }
    // A stage outside 0 to 89 is shown and sorted as -1.
    case 7: *key = city.battleStageId < kStageCount ? city.battleStageId : -1; return CityNumber(*key);
    // Shows the corps leader but keys on the corps, so the comparator looks the leader up itself
    // to sort by reading.
    case 8: {
        const int corps = ReadGundanId(city.gundanId);
        *key = corps >= 0 ? corps : kNoCorps;
        return corps >= 0 ? FullName(GetGameData().gundans[static_cast<std::size_t>(corps)].GetLeaderId()) : EmptyText();
    }
    case 9:
        if (!own || kind >= kCityOrderKinds) return GetSystemText(columns::kNoneText);
        *key = kind;
        return GetGameText(kOrderKindText + kind);
    case 10: {
        if (!own || kind >= kCityOrderKinds) return GetSystemText(columns::kNoneText);
        std::vector<CCity*> self = {&GetGameData().cities[static_cast<std::size_t>(id)]};
        return columns::OrderTargetsCell(columns::OrderOf(city), self, id, kCityFormat, true, g_cityState.text, key);
    }
    case 11:
        // Kind 0 is refused here and in column 12, although column 9 does show it: these two cells
        // hold the details of an order of kind 1 to 3.
        if (!own || kind == 0 || kind >= kCityOrderKinds) return GetSystemText(columns::kNoneText);
        *key = std::min<int>(city.policyAmount, 1080);
        return CityNumber(*key);
    case 12:
        if (!own || kind == 0 || kind >= kCityOrderKinds || city.policySubKind > 4) return GetSystemText(columns::kNoneText);
        *key = city.policySubKind;
        // Levels 0 to 4 use consecutive texts, so level 3 reads text 19343.
        return GetGameText(kLevelText + *key);
    case 13: *key = city.extraWord; return CityNumber(*key);
    case 14: *key = ReadBushouId(city.taishuId); return FullName(*key);
    case 15: case 16: case 17: {
        const CBushou* governor = CityOfficer(ReadBushouId(city.taishuId));
        // When the governor's post is 0 or 4, the three cells show the no-entry text and the
        // officer slots are not read.
        if (governor != nullptr && (governor->post == 0 || governor->post == 4)) return GetSystemText(columns::kNoneText);
        *key = ReadBushouId(city.juushinId[static_cast<std::size_t>(column - 15)]);
        return FullName(*key);
    }
    case 18: *key = std::clamp<int>(city.kin, 0, kStockCap); return CityNumber(*key);
    case 19: *key = std::clamp<int>(city.hyourou, 0, kStockCap); return CityNumber(*key);
    case 20: *key = GetCityTamiJinkou(&city); return CityNumber(*key);
    case 21: *key = GetCityHeiJinkou(&city); return CityNumber(*key);
    case 22: *key = GetCityJinkou(&city); return CityNumber(*key);
    // Each slot is limited to 0 to 100000 before it is added, so one extreme slot cannot swamp the
    // sum. Columns 24, 26 and 27 follow the same pattern, the timers with a cap of 250.
    case 23: *key = SumSlots([&city](unsigned n) { return std::clamp(city.GetTroopPool(n), 0, kPoolCap); }); return CityNumber(*key);
    case 24: *key = SumSlots([&city](unsigned n) { return std::min(city.GetTroopPoolTimer(n), kTimerCap); }); return CityNumber(*key);
    case 25: *key = std::clamp<int>(city.fushouhei, 0, kPoolCap); return CityNumber(*key);
    case 26: *key = SumSlots([&city](unsigned n) { return std::clamp(city.GetTroopPool2(n), 0, kPoolCap); }); return CityNumber(*key);
    case 27: *key = SumSlots([&city](unsigned n) { return std::min(city.GetTroopPool2Timer(n), kTimerCap); }); return CityNumber(*key);
    case 28: *key = GetCityMinshin(&city); return CityNumber(*key);
    case 29:
        // Values 0 to 3 have a text; anything higher gives an empty cell and key -1, which sorts
        // below the real levels when ascending.
        if (city.hanei > 3) { *key = -1; return EmptyText(); }
        *key = city.hanei;
        return GetGameText(kHaneiText + *key);
    case 30: *key = GetCityShougyou(&city); return CityNumber(*key);
    // The facility cells, here and in columns 33, 35 and 39, do not write a key. It stays 0, so
    // cities tie when sorted by them.
    case 31: return Facilities(city.shougyouHouseId, city.shougyouHouseLevel);
    case 32: *key = GetCityNougyou(&city); return CityNumber(*key);
    case 33: return Facilities(city.nougyouHouseId, city.nougyouHouseLevel);
    case 34: *key = GetCityBunka(&city); return CityNumber(*key);
    case 35: return Facilities(city.bunkaHouseId, city.bunkaHouseLevel);
    case 36: *key = std::min<int>(city.yariJukuren, CCity::kJukurenMax); return CityNumber(*key);
    case 37: *key = std::min<int>(city.kibaJukuren, CCity::kJukurenMax); return CityNumber(*key);
    case 38: *key = std::min<int>(city.yumiJukuren, CCity::kJukurenMax); return CityNumber(*key);
    case 39: return Facilities(city.extraHouseId, city.extraHouseLevel);
    case 40: *key = GetCityTaikyuuLimit(&city); return CityNumber(*key);
    case 41: *key = GetCityMinTaikyuu(&city); return CityNumber(*key);
    case 42: return EmptyText();
    // Counts the flags that are not 0, so the cell is a number of entries and not a level.
    case 43: *key = static_cast<int>(std::count_if(city.techDone.begin(), city.techDone.end(), [](std::uint8_t d) { return d != 0; }));
        return CityNumber(*key);
    case 44: *key = ListSize(city, CCity::kServingOfficers); return CityNumber(*key);
    case 45: *key = ListSize(city, CCity::kCaptiveOfficers); return CityNumber(*key);
    case 46: *key = ListSize(city, CCity::kFreeOfficers); return CityNumber(*key);
    case 47: *key = ListSize(city, CCity::kWaitingOfficers); return CityNumber(*key);
    case 48: {
        int free = 0;
        for (const std::uint16_t o : city.officerLists[CCity::kServingOfficers]) {
            const CBushou* officer = CityOfficer(o);
            // An officer whose ninmujouId is outside 0 to 3159 counts as free.
            if (officer != nullptr && (officer->ninmujouId < 0 || officer->ninmujouId >= kLetterCount)) ++free;
        }
        *key = free;
        // Shows free officers over the full size of the serving list, such as 3/12, while the key
        // is the first number alone. An invalid entry in the list adds to the second number but
        // not to the first.
        std::snprintf(g_cityState.text.data(), g_cityState.text.size(), "%d/%d", free, ListSize(city, CCity::kServingOfficers));
        return g_cityState.text.data();
    }
    case 49:
        *key = force >= 0 ? force : kNoForce;
        return force >= 0 ? columns::ForceShortName(GetGameData().forces[static_cast<std::size_t>(force)]) : EmptyText();
    case 50: *key = GetCityKinIncome(&city); return CityNumber(*key);
    case 51: *key = GetCityBushouScoreSum(&city); return CityNumber(*key);
    case 52: *key = GetCityNetKinIncome(&city); return CityNumber(*key);
    case 53: *key = GetCityHyourouIncome(&city); return CityNumber(*key);
    case 54: *key = GetCityHeiJinkouGrowth(&city); return CityNumber(*key);
    case 55: *key = ListSize(city, kCityNearTownList); return CityNumber(*key);
    case 56: *key = TownsWhere(city, kCityNearTownList, true); return CityNumber(*key);
    case 57: *key = TownsWhere(city, kCityHomeTownList, false); return CityNumber(*key);
    case 58: {
        const int special = ReadBushouId(GetGameData().state.specialOfficerId);
        const CBushou* o = CityOfficer(special);
        // The name appears only in the row of the city where this officer currently is; other rows
        // get key -1. Testing id first keeps a city with an invalid id from matching an officer
        // whose city is also -1.
        if (o == nullptr || id < 0 || GetBushouCurrentCityId(o) != id) { *key = -1; return EmptyText(); }
        *key = special;
        return GetBushouName(special);
    }
    case 59: return GetSystemText(columns::kNoneText);
    case 60: case 61:
        // The same test serves both columns, with its flag set for 61. A city that fails it keeps
        // key 0, so the cities marked with key 1 come last when ascending.
        if (!HasHostileNeighbourCity(&city, column == 61)) return EmptyText();
        *key = 1;
        return GetSystemText(columns::kYesText);
    case 62: {
        if (callback == nullptr) return EmptyText();
        const char* text = callback(column, &city, key);
        // The callback's text is copied into the shared buffer, so the cell does not depend on how
        // long the callback's own storage lasts. A null text becomes an empty cell.
        FormatDataText(g_cityState.text.data(), g_cityState.text.size(), "%s", {text != nullptr ? text : ""});
        return g_cityState.text.data();
    }
    // Only 63, 64 and 65 arrive here, because GetCityColumnValue turns away columns without a row.
    // They read levels 26, 27 and 28.
    default: *key = GetCityTechLevel(&city, 26 + column - 63); return CityNumber(*key);  // 63-65
    }
}


}  // namespace

// Restores the starting sort choice and clears the buffer, so a cell text returned earlier must
// not be used afterwards.
void SCityColumnState::Reset() { *this = SCityColumnState{}; }
SCityColumnState& GetCityColumnState() { return g_cityState; }

const char* GetCityColumnHeader(int column) { return columns::HeaderOf(columns::RowOf(kCityRows, column)); }
int GetCityColumnWidth(int column) { return columns::WidthOf(columns::RowOf(kCityRows, column)); }
int GetCityColumnAlign(int column) { return columns::AnchorOf(columns::RowOf(kCityRows, column)); }
int GetCityColumnDefaultSort(int column) { return columns::SortOf(columns::RowOf(kCityRows, column)); }

const char* GetCityColumnValue(int column, const CCity* city, int* key, CityCellCallback callback) {
    int local = 0;
    int* out = key != nullptr ? key : &local;
    *out = 0;
    // Needed by the neighbour list, which returns the buffer without writing to it when there is
    // nothing to join; otherwise the previous cell's text would show up there.
    g_cityState.text.fill('\0');
    if (city == nullptr || columns::RowOf(kCityRows, column) == nullptr) return EmptyText();
    return Value(column, *city, out, callback);
}

// An id outside the city range becomes a null city, which ends as the empty text and key 0.
const char* GetCityColumnValueById(int column, int id, int* key, CityCellCallback callback) {
    const CCity* city = id >= 0 && id < CCity::kCount ? &GetGameData().cities[static_cast<std::size_t>(id)] : nullptr;
    return GetCityColumnValue(column, city, key, callback);
}

// Orders by the key that GetCityColumnValue gives, except where that key is not what the list
// should follow. Those calls overwrite the shared buffer, so cell texts must be copied before a
// sort. Equal keys give false in both directions.
bool CompareCityByColumn(const CCity* a, const CCity* b) {
    const int column = g_cityState.sortColumn;
    const bool asc = g_cityState.sortAscending != 0;
    if (a == nullptr || b == nullptr || column < 0 || column >= kCityColumnCount) return false;
    int ka = 0;
    int kb = 0;
    switch (column) {
    // The cell key is the city id, so both name columns compare the reading instead.
    case 1: case 2: return TextBefore(a->GetNameReading(), b->GetNameReading(), asc);
    case 8: case 14: case 15: case 16: case 17: {
        // The key of column 8 is a corps number, so the leaders are fetched here. For columns 14
        // to 17 the key is already an officer id.
        if (column == 8) {
            const int ca = ReadGundanId(a->gundanId);
            const int cb = ReadGundanId(b->gundanId);
            ka = ca >= 0 ? GetGameData().gundans[static_cast<std::size_t>(ca)].GetLeaderId() : -1;
            kb = cb >= 0 ? GetGameData().gundans[static_cast<std::size_t>(cb)].GetLeaderId() : -1;
        } else {
            (void)GetCityColumnValue(column, a, &ka, nullptr);
            (void)GetCityColumnValue(column, b, &kb, nullptr);
        }
        // With an officer missing there is no reading to compare, so the ids decide with the
        // direction reversed: officer 12 against -1 puts the city with the officer first when
        // ascending and last when descending.
        if (CityOfficer(ka) == nullptr || CityOfficer(kb) == nullptr) return asc ? ka > kb : ka < kb;
        return TextBefore(GetBushouFullReading(ka), GetBushouFullReading(kb), asc);
    }
    // Without a callback the usual value call would leave both keys at 0, so the keys come from
    // the dialog's own function.
    case 62: {
        (void)GetTopDlgCityParamText(column, a, &ka);
        (void)GetTopDlgCityParamText(column, b, &kb);
        return asc ? ka < kb : ka > kb;
    }
    default: break;
    }
    (void)GetCityColumnValue(column, a, &ka, nullptr);
    (void)GetCityColumnValue(column, b, &kb, nullptr);
    return asc ? ka < kb : ka > kb;
}

// A fixed order that ignores the chosen column and direction: cities of other forces, then the
// player's, then those without a force, each group by city id. With city 5 held by another force,
// 2 by the player and 1 by nobody, the result is 5, 2, 1.
bool CompareCityForRanking(const CCity* a, const CCity* b) {
    if (a == nullptr || b == nullptr) return false;
    const int fa = GetCityForceId(a);
    const int fb = GetCityForceId(b);
    if ((fa >= 0) != (fb >= 0)) return fa >= 0;
    const int player = GetPlayerForceId();
    const bool pa = player >= 0 && fa == player;
    const bool pb = player >= 0 && fb == player;
    // Reached only when both cities have a force or neither has. The city that is not the player's
    // goes first.
    if (pa != pb) return !pa;
    return a->id < b->id;
}
