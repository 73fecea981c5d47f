// The system windows that play on the strategic map opens and closes around itself: the officer
// cut-in banner and the one-report window (the screen fade is ui/system/fade_filter.h's).
//
// Provisional: until the system windows are built nothing is drawn; each keeps only the state
// its callers read back. Main thread only.
#pragma once

#include "ui/system/fade_filter.h"

// The officer cut-in banner shown while play loads.
class CBushouCutInBanner {
public:
    // Sets the banner's officer (1300 or more stands for the narrator's officer 635) and its
    // portrait, and makes it active.
    void Prepare(int officer);
    // Inactive, officer and portrait none.
    void Reset();

    bool active = false;
    int officer = -1;
    int portrait = -1;
    int ticks = 0;
};

[[nodiscard]] CBushouCutInBanner& GetCutInBanner();

// The one-report window of the map screen.
void OpenOneReportWindow();
void CloseOneReportWindow();
[[nodiscard]] bool IsOneReportWindowOpen();

// For tests: the banner reset, the report window closed.
void ResetPlayWindows();
