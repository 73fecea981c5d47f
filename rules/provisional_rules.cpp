// Provisional until the command menus are built: the main command bar's notice of an ended action.
#include "rules/provisional_rules.h"

namespace {

int g_behaviorEndedNotices = 0;

}  // namespace

void ProvisionalNotifyBehaviorEnded(int /*officerId*/) { ++g_behaviorEndedNotices; }
int GetProvisionalBehaviorEndedCount() { return g_behaviorEndedNotices; }
void ResetProvisionalBehaviorEndedCount() { g_behaviorEndedNotices = 0; }
