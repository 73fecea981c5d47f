// The finale (provisional; see finale.h).
#include "app/finale.h"

namespace {

int g_lastForce = -1;

}  // namespace

void RunFinale(int force) { g_lastForce = force; }
int GetLastFinaleForce() { return g_lastForce; }
