// The provisional walk context (see provisional_walk_context.h).
#include "command/provisional_walk_context.h"

namespace {
int g_contextForce = -1;
}  // namespace

int GetContextForceId() { return g_contextForce; }
void SetContextForceId(int forceId) { g_contextForce = forceId; }
