// Provisional: bringing a scheduled action's member list in line with the letters its members
// carry, before one of them takes up another letter. Until the scheduled actions keep their own
// member lists this only counts the calls.
#pragma once

void SyncBushouBehaviorMembers(int behaviorId);
[[nodiscard]] int GetBehaviorSyncCount();
void ResetBehaviorSyncCount();
