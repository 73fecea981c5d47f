// The council proposal's city orderings (see council_orderings.h).
#include "command/council_orderings.h"

#include <cstdint>

#include "command/force_sort_context.h"
#include "data/game.h"
#include "rules/city_values.h"

namespace {

int ForceOf(const CCity* c) { return GetCityForceIdById(c->id); }

// 1 when a goes first by the table's value, -1 when b does, 0 when equal or unpublished.
int BySmaller(const CSortTable& table, int a, int b) {
    if (!table.IsPublished()) return 0;
    const std::uint32_t x = table.ReadUnsigned(a);
    const std::uint32_t y = table.ReadUnsigned(b);
    return x == y ? 0 : x < y ? 1 : -1;
}

// The keys both orderings share; 0 when they do not separate the two.
int CommonKeys(const CCity* a, const CCity* b) {
    const int fa = ForceOf(a);
    const int fb = ForceOf(b);
    if ((fa < 0) != (fb < 0)) return fa < 0 ? 1 : -1;
    return BySmaller(GetSortContext().councilForceTally, fa, fb);
}

}  // namespace

bool CompareCouncilTargetCities(const CCity* a, const CCity* b) {
    if (a == nullptr || b == nullptr) return false;
    if (int d = CommonKeys(a, b)) return d > 0;
    return a->id < b->id;
}

bool CompareCouncilTargetCitiesFull(const CCity* a, const CCity* b) {
    if (a == nullptr || b == nullptr) return false;
    if (int d = CommonKeys(a, b)) return d > 0;
    const SSortContext& context = GetSortContext();
    // The flag larger first: the smaller is the later.
    if (int d = BySmaller(context.councilCityFlag, a->id, b->id)) return d < 0;
    if (int d = BySmaller(context.councilRouteCost, a->id, b->id)) return d > 0;
    return a->id < b->id;
}
