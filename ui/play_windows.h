// The officer cut-in banner that play on the strategic map shows while it loads (the screen fade
// is ui/system/fade_filter.h's, the report window ui/system/one_report_win.h's).
//
// Provisional: until the banner is built nothing is drawn; it keeps only the state its callers
// read back. Main thread only.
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

// For tests: the banner reset.
void ResetPlayWindows();
