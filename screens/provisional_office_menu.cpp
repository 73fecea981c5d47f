// Provisional command menu of the government office and the command windows' refreshes.
#include "screens/provisional_office_menu.h"

#include "app/call_log.h"

namespace {

bool g_menuOpen = false;
bool g_menuCloseRequested = false;

}  // namespace

bool IsCommandMenuOpen() { return g_menuOpen; }
void SetCommandMenuOpen(bool open) {
    g_menuOpen = open;
    g_menuCloseRequested = false;
}
void RequestCommandMenuClose() { g_menuCloseRequested = true; }
bool IsCommandMenuCloseRequested() { return g_menuCloseRequested; }
void RefreshOnMapPlayerCommandWin() { RecordCall("RefreshOnMapCommands"); }
void RefreshMainCityPanel() { RecordCall("RefreshMainCityPanel"); }
