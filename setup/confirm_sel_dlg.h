// The last look at a new game's choices before it starts: the chosen officer's portrait and
// summary, where he stands on the scenario's map and the chosen options, with OK and back.
#pragma once

#include "setup/play_info_wins.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/marker_strings.h"
#include "ui/toolkit/window.h"

inline constexpr int kConfirmOkButton = 10001;
inline constexpr int kConfirmBackButton = 10002;
inline constexpr int kConfirmCaption = 109;
inline constexpr int kConfirmKeyGuide = 41;

class CConfirmSelDlg : public CCmnWindow {
public:
    CConfirmSelDlg(int scenario, int officerId) : scenario_(scenario), officerId_(officerId) {}
    // True for OK; false for back, the cancel key, a right click or the end of the frame.
    [[nodiscard]] bool Run();

    void Open() override;
    void Close() override;
    // A right click or the cancel key presses the back button.
    void Input() override;

    // The city the map marks: the officer's home city, -1 for none.
    [[nodiscard]] int MarkedCity() const;
    [[nodiscard]] int Scenario() const { return scenario_; }
    [[nodiscard]] int OfficerId() const { return officerId_; }

    CPlayBushouInfoWin officerInfo;
    CConfigInfoWin options;
    CImageButton ok;
    CImageButton back;
    CKeyGuideString keyGuide;

private:
    int scenario_;
    int officerId_;
};
