/*
 * Passes route records through an archive and owns the single route table, in which a record's
 * position is its index.
 */
#include "march/route.h"

#include "app/archive.h"

bool CRouteData::Serialize(CArchive& archive) {
    // The order and widths form the file layout: 4 + 4 + 2 + 2 + 4 + 3 bytes make kRecordSize, 19.
    archive.Transfer32(x);
    archive.Transfer32(z);
    archive.Transfer16(nodeA);
    archive.Transfer16(nodeB);
    archive.Transfer32(value);
    for (std::uint8_t& b : bytes) archive.Transfer8(b);
    return !archive.Failed();
}

void CRouteAll::Reset() {
    for (CRouteData& route : routes_) route = CRouteData();
}

CRouteAll& GetRouteAll() {
    static CRouteAll table;
    return table;
}

int GetRouteIndex(const CRouteData* route) {
    if (route == nullptr) return -1;
    const CRouteData* first = GetRouteAll().At(0);
    if (route < first || route >= first + CRouteAll::kCount) return -1;
    return static_cast<int>(route - first);
}
