// The system windows that play on the strategic map opens and closes around itself: the screen
// fade, the officer cut-in banner and the
// one-report window.
//
// Provisional: until the system windows are built nothing is drawn; each keeps only the state
// its callers read back, and a fade ends at once. Main thread only.
#pragma once

// The screen fade of the current frame over a duration in time units (0: at once); both wait
// until the fade has ended. The fade out notes "FadeOut <units>" in the call log.
void FadeOutScreenAndWait(int units);
void FadeInScreenAndWait(int units);
// The screen is dark.
[[nodiscard]] bool IsScreenFadedOut();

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

// For tests: the screen lit, the banner reset, the report window closed.
void ResetPlayWindows();
