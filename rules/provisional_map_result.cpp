/*
 * Keeps one flag, false at the start, which the hook sets and the query returns.
 */
#include "rules/provisional_map_result.h"

namespace {
bool g_free = false;
}  // namespace

bool CanShowResultOnMap() { return g_free; }
void ProvisionalSetResultMapFree(bool free) { g_free = free; }
