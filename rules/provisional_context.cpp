// The provisional town test of the list context (see provisional_context.h).
#include "rules/provisional_context.h"

#include <bitset>

#include "data/town.h"

namespace {
std::bitset<CTown::kCount> g_contextTowns;
}  // namespace

bool IsContextTown(int townId) {
    return static_cast<unsigned>(townId) < CTown::kCount && g_contextTowns.test(static_cast<std::size_t>(townId));
}

void SetContextTown(int townId, bool passes) {
    if (static_cast<unsigned>(townId) < CTown::kCount) g_contextTowns.set(static_cast<std::size_t>(townId), passes);
}

void ResetContextTowns() { g_contextTowns.reset(); }
