// The system windows that play on the strategic map opens and closes around itself: the
// one-report window (the screen fade is ui/system/fade_filter.h's; the officer banner
// ui/system/cut_in_banner.h's).
//
// Provisional: until the system windows are built nothing is drawn; each keeps only the state
// its callers read back. Main thread only.
#pragma once

#include "ui/system/fade_filter.h"

// The one-report window of the map screen.
void OpenOneReportWindow();
void CloseOneReportWindow();
[[nodiscard]] bool IsOneReportWindowOpen();

// For tests: the banner reset, the report window closed.
void ResetPlayWindows();
