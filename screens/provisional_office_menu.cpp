// Provisional command-window refreshes, and the office's state for the menu frame.
#include "screens/provisional_office_menu.h"

#include "app/call_log.h"
#include "screens/commands/gov_office_win.h"

bool IsCommandMenuOpen() { return g_OfficeOpen != 0; }
bool IsCommandMenuCloseRequested() { return g_OfficeLeaveRequest != 0; }
void RefreshOnMapPlayerCommandWin() { RecordCall("RefreshOnMapCommands"); }
void RefreshMainCityPanel() { RecordCall("RefreshMainCityPanel"); }
