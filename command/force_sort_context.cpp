// The sort contexts' slots and the walk's current force.
#include "command/force_sort_context.h"

namespace {
SSortContext g_sortContext;
int g_contextForce = -1;
}  // namespace

SSortContext& GetSortContext() { return g_sortContext; }
void ClearSortContext() { g_sortContext = SSortContext{}; }

int GetContextForceId() { return g_contextForce; }
void SetContextForceId(int forceId) { g_contextForce = forceId; }
