/*
 * Counts sync requests in one shared counter, whatever behavior id they carry.
 */
#include "rules/provisional_behavior_sync.h"

namespace {
int g_syncs = 0;
}  // namespace

void SyncBushouBehaviorMembers(int /*behaviorId*/) { ++g_syncs; }

int GetBehaviorSyncCount() { return g_syncs; }

void ResetBehaviorSyncCount() { g_syncs = 0; }
