// The officer sort state, the comparator of the officer columns and the place tables.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "data/game.h"
#include "dialogs/cmd_dlg_base.h"
#include "rules/bushou_identity.h"
#include "rules/force_members.h"
#include "rules/list_sort.h"
#include "rules/player.h"
#include "text/column_orderings.h"
#include "text/columns/bushou_columns.h"
#include "text/text_getters.h"

namespace {

// One instance serves the whole catalogue: its text buffer is overwritten by GetBushouColumnValue,
// its sort fields steer CompareBushouByColumn and its place arrays feed columns 117 and 118.
SBushouColumnState g_bushouState;

// The cast turns a negative id into a huge number, so one comparison rejects both ends.
bool ValidId(int id) { return static_cast<unsigned>(id) < CBushou::kCount; }

// Runs the whole column getter and clears the shared text, so a text fetched from it earlier is
// gone afterwards.
int Key(int column, const CBushou* o) { return GetBushouColumnKey(column, o); }

// Text comparisons copy the first text: the second call of a getter may reuse its buffer.
bool BushouTextBefore(const char* a, const char* b, bool ascending) {
    const int order = std::strcmp(a, b);
    return ascending ? order < 0 : order > 0;
}

// Both columns of a pair sort by one reading, so the written name in column 1 is ordered like
// column 2.
const char* NameText(int column, int id) {
    switch (column) {
    case 1: case 2: return GetBushouNameReading(id);
    case 3: case 4: return GetBushouGivenNameReading(id);
    case 5: case 6: return GetBushouFullReading(id);
    default: return GetBushouNameText3(id);
    }
}

bool ByName(int column, const CBushou* a, const CBushou* b, bool ascending) {
    char first[128];
    std::strncpy(first, NameText(column, a->GetId()), sizeof first - 1);
    // strncpy writes no terminator when the source fills the 127 bytes it may copy.
    first[sizeof first - 1] = '\0';
    return BushouTextBefore(first, NameText(column, b->GetId()), ascending);
}

bool ByReading(int ka, int kb, bool ascending) {
    char first[128];
    std::strncpy(first, GetBushouFullReading(ka), sizeof first - 1);
    first[sizeof first - 1] = '\0';
    return BushouTextBefore(first, GetBushouFullReading(kb), ascending);
}

// Keys, then the sort texts of another column (127 by 186, 181 by 187).
bool ByKeyThenText(int column, const CBushou* a, const CBushou* b, bool ascending) {
    int ka = 0;
    int kb = 0;
    char first[128];
    // The second getter call clears the shared buffer that the first text may lie in, so the copy
    // has to be made before it.
    std::strncpy(first, GetBushouColumnValue(column, a, &ka, nullptr, g_BushouSortReference), sizeof first - 1);
    first[sizeof first - 1] = '\0';
    const char* second = GetBushouColumnValue(column, b, &kb, nullptr, g_BushouSortReference);
    if (ka != kb) return ascending ? ka < kb : ka > kb;
    return BushouTextBefore(first, second, ascending);
}

// The same nine columns that Value passes to the dialog callback; 150 and 156 are computed there
// without one.
bool IsDialogColumn(int c) { return c == 148 || c == 149 || (c >= 151 && c <= 155) || c == 157 || c == 179; }

}  // namespace

// Also empties both place tables, but leaves g_BushouSortReference as it is, since that lives
// outside the state.
void SBushouColumnState::Reset() { *this = SBushouColumnState{}; }

SBushouColumnState& GetBushouColumnState() { return g_bushouState; }

void SetBushouSortState(int column, int ascending, int referenceId) {
    g_bushouState.sortColumn = column;
    g_bushouState.sortAscending = ascending;
    g_BushouSortReference = referenceId;
}

bool CompareBushouByColumn(const CBushou* a, const CBushou* b) {
    const int column = g_bushouState.sortColumn;
    const bool ascending = g_bushouState.sortAscending != 0;
    if (a == nullptr || b == nullptr || column < 0 || column >= kBushouColumnCount) return false;
    if (column >= 1 && column <= 8) return ByName(column, a, b, ascending);
    // False in both directions means a tie, so a stable sort by these columns leaves the list as
    // it was.
    if (column == 9 || column == 111 || column == 174) return false;
    if ((column >= 75 && column <= 77) || (column >= 79 && column <= 83)) {
        const int ka = Key(column, a);
        const int kb = Key(column, b);
        // Turned round so that missing relatives end up last when ascending: 12 against -1 answers
        // true. Descending puts them first.
        if (!ValidId(ka) || !ValidId(kb)) return ascending ? ka > kb : ka < kb;
        return ByReading(ka, kb, ascending);
    }
    if (column == 78) {
        const int ka = Key(column, a);
        const int kb = Key(column, b);
        if (ka != kb) return ascending ? ka < kb : ka > kb;
        // Equal spouse counts are ordered by reading, ascending whatever the chosen direction.
        return ByReading(a->GetId(), b->GetId(), true);
    }
    if (column == 117 || column == 118) {
        const int ka = Key(column, a);
        const int kb = Key(column, b);
        // Key 0 means no place. Such officers go last in either direction, and two of them tie
        // because a is tested first.
        if (ka == 0) return false;
        if (kb == 0) return true;
        return ascending ? ka < kb : ka > kb;
    }
    if (IsDialogColumn(column)) {
        // Key passes no callback, which would leave these columns at 0, so the keys are taken from
        // the dialog.
        int ka = 0;
        int kb = 0;
        (void)GetTopDlgParamText(column, a, &ka);
        (void)GetTopDlgParamText(column, b, &kb);
        return ascending ? ka < kb : ka > kb;
    }
    const bool playerForce = GetPlayerForceId() >= 0;
    // With a player force the direction is reversed: ascending puts the larger key first. Without
    // one, column 183 sorts by the texts of column 186, like 127.
    if (column == 183 && playerForce) {
        const int ka = Key(column, a);
        const int kb = Key(column, b);
        return ascending ? ka > kb : ka < kb;
    }
    if (column == 127 || column == 183) return ByKeyThenText(186, a, b, ascending);
    if (column == 181) return ByKeyThenText(187, a, b, ascending);
    const int ka = Key(column, a);
    const int kb = Key(column, b);
    return ascending ? ka < kb : ka > kb;
}

bool CompareBushouForPlace(const CBushou* a, const CBushou* b) {
    if (a == nullptr || b == nullptr || !a->IsServing() || !b->IsServing()) return false;
    const bool rulerA = IsBushouRuler(a);
    const bool rulerB = IsBushouRuler(b);
    if (rulerA != rulerB) return rulerA;
    if (rulerA) return false;
    // The cap must match the one in Place, which compares neighbours in the sorted list for equal
    // merit.
    return std::min<int>(a->merit2, 60000) > std::min<int>(b->merit2, 60000);
}

namespace {

void Place(std::vector<CBushou*>& list, std::array<std::int32_t, 1300>& table) {
    // The comparator ties a non-serving officer with anyone, which would break up the runs of
    // equal merit that the loop depends on.
    std::erase_if(list, [](const CBushou* o) { return o == nullptr || !o->IsServing(); });
    SortRecordList(list, CompareBushouForPlace);
    int placed = 0;
    int place = 0;
    int previous = -1;
    for (const CBushou* o : list) {
        // Rulers keep place 0 and are not counted, so the best of the other officers gets place 1.
        if (IsBushouRuler(o)) continue;
        const int merit = std::min<int>(o->merit2, 60000);
        // Equal merit shares a place and the next one skips ahead: merits 500, 500, 300 give
        // places 1, 1, 3, because placed is already 2 at the third officer.
        if (merit != previous) place = placed;
        previous = merit;
        const int id = o->GetId();
        if (ValidId(id)) table[static_cast<std::size_t>(id)] = place + 1;
        ++placed;
    }
}

}  // namespace

void BuildBushouPlaceTables() {
    // Must come first, since Place writes only the officers it ranks and an old place would
    // otherwise remain.
    g_bushouState.forcePlace.fill(0);
    g_bushouState.cityPlace.fill(0);
    CGame& game = GetGameData();
    std::vector<CBushou*> list;
    for (CForce& force : game.forces) {
        list.clear();
        (void)ListForceBushou(&force, &list, false, false);
        Place(list, g_bushouState.forcePlace);
    }
    for (const CCity& city : game.cities) {
        list.clear();
        for (std::uint16_t id : city.officerLists[CCity::kServingOfficers])
            if (id < CBushou::kCount) list.push_back(&game.bushous[id]);
        Place(list, g_bushouState.cityPlace);
    }
}
