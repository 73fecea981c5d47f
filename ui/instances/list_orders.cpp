/*
 * Orders formation rows by post and town shares by force or size. MakeFormationIndexMap has to run
 * on the rows before SortFormationRows, because its places settle the order of officers whose
 * posts may each give orders to the other.
 */
#include "ui/instances/list_orders.h"

#include <algorithm>
#include <cstddef>

#include "rules/army_command.h"
#include "rules/list_sort.h"

namespace {

bool IsFormationOfficerId(int id) { return id >= 0 && id < static_cast<int>(CBushou::kCount); }

}  // namespace

std::int32_t SFormationIndexMap::PlaceOf(const CBushou* officer) const {
    if (officer == nullptr || !IsFormationOfficerId(officer->id)) return 0;
    return place[static_cast<std::size_t>(officer->id)];
}

SFormationIndexMap MakeFormationIndexMap(const std::vector<const CBushou*>& rows) {
    SFormationIndexMap map;
    std::int32_t n = 0;
    for (const CBushou* officer : rows) {
        // Counted before the null check, so rows A, null, B give A place 1 and B place 3.
        ++n;
        if (officer != nullptr && IsFormationOfficerId(officer->id)) map.place[static_cast<std::size_t>(officer->id)] = n;
    }
    return map;
}

void SortFormationRows(std::vector<const CBushou*>& rows, const SFormationIndexMap& places) {
    SortRecordList(rows, [&places](const CBushou* a, const CBushou* b) {
        if (!IsPositionSuperior(a, b)) return false;
        // Two officers who may order each other, with places 2 and 5, sort as 2, then 5.
        return !IsPositionSuperior(b, a) || places.PlaceOf(a) < places.PlaceOf(b);
    });
}

void SortTownSharesByForce(std::vector<STownShare>& list) {
    SortRecordList(list, [](const STownShare& a, const STownShare& b) { return a.force < b.force; });
}

void SortTownSharesByShare(std::vector<STownShare>& list) {
    SortRecordList(list, [](const STownShare& a, const STownShare& b) { return a.share > b.share; });
}

void MoveTownShareForceFirst(std::vector<STownShare>& list, std::int32_t force) {
    if (force < 0 || force >= kTownShareForceCount) return;
    const auto at = std::find_if(list.begin(), list.end(), [force](const STownShare& e) { return e.force == force; });
    // With forces 3, 7, 9 in the list, asking for 9 gives 9, 3, 7.
    if (at != list.end()) std::rotate(list.begin(), at, at + 1);
}
