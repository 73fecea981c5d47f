// Provisional visit from the map windows, recorded.
#include "command/provisional_houmon_from_map.h"

#include <string>

#include "app/call_log.h"

namespace {
// Stays set after a visit, until the next SetMapSelectedBushou.
int g_mapSelectedBushou = -1;
}

void SetMapSelectedBushou(int officerId) { g_mapSelectedBushou = officerId; }
int GetMapSelectedBushou() { return g_mapSelectedBushou; }

// Reads the selection at the time of the call, so the officer has to be set first.
void RunHoumonCommandFromMap() { RecordCall("RunHoumonCommandFromMap " + std::to_string(g_mapSelectedBushou)); }
