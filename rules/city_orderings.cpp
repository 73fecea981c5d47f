// City orderings of the rules (see city_orderings.h).
#include "rules/city_orderings.h"

#include <cstdint>

#include "data/city.h"
#include "march/road_graph.h"

namespace {

// The cast turns corps byte 255 into -1.
int SignedCorps(const CCity* city) { return static_cast<std::int8_t>(city->gundanId); }

}  // namespace

bool CompareCitiesByNearness::operator()(const CCity* a, const CCity* b) const {
    if (a == nullptr || b == nullptr) return false;
    // With no leaving city given, the id alone orders the list.
    if (leaving != nullptr) {
        const int corps = SignedCorps(leaving);
        const bool sameA = SignedCorps(a) == corps;
        const bool sameB = SignedCorps(b) == corps;
        // Corps membership outranks distance, so a far city of the same corps goes before a near
        // one of another.
        if (sameA != sameB) return sameA;
        const std::int64_t da = GetNodeDistance(leaving->id, a->id);
        const std::int64_t db = GetNodeDistance(leaving->id, b->id);
        if (da != db) return da < db;
    }
    return a->id < b->id;
}
