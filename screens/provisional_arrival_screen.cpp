// Provisional screen steps of an arrival, recorded.
#include "screens/provisional_arrival_screen.h"

#include "app/call_log.h"

void PrepareArrivalScreen() { GetProvisionalArrivalScreenLog().emplace_back("Prepare"); }
void SetArrivalMark() { GetProvisionalArrivalScreenLog().emplace_back("Mark"); }
void TakeBackClockSpeed() { GetProvisionalArrivalScreenLog().emplace_back("TakeBackSpeed"); }
void RefreshMapAndFocus(int cityId) { GetProvisionalArrivalScreenLog().push_back("Focus " + std::to_string(cityId)); }

// The log is built on its first use and returned by reference, so a caller can read it or empty it
// between runs.
std::vector<std::string>& GetProvisionalArrivalScreenLog() {
    static std::vector<std::string> log;
    return log;
}

namespace {

bool g_menuOpen = false;
bool g_menuCloseRequested = false;

}  // namespace

bool IsCommandMenuOpen() { return g_menuOpen; }
// Either change drops a pending close request, so one left from an earlier menu cannot end the
// next.
void SetCommandMenuOpen(bool open) {
    g_menuOpen = open;
    g_menuCloseRequested = false;
}
// This only raises the flag; the menu still counts as open until SetCommandMenuOpen(false).
void RequestCommandMenuClose() { g_menuCloseRequested = true; }
bool IsCommandMenuCloseRequested() { return g_menuCloseRequested; }
void RefreshOnMapPlayerCommandWin() { GetProvisionalArrivalScreenLog().push_back("RefreshOnMapCommands"); }
void RefreshMainCityPanel() { RecordCall("RefreshMainCityPanel"); }
