// The system windows of play on the strategic map (provisional; see play_windows.h).
#include "ui/play_windows.h"

#include "ui/system/cut_in_banner.h"

namespace {

bool g_reportOpen = false;

}  // namespace

void OpenOneReportWindow() { g_reportOpen = true; }
void CloseOneReportWindow() { g_reportOpen = false; }
bool IsOneReportWindowOpen() { return g_reportOpen; }

void ResetPlayWindows() {
    GetBushouCutInBanner().Reset();
    g_reportOpen = false;
}
