// The choice of the officer to play in a new game.
#pragma once

class CPlayerSelDlg {
public:
    // The chosen officer's id, or -1 when the player backed out or the frame ended.
    [[nodiscard]] int Run();
    // Shows the officer and makes him the player's for the windows beside the dialog.
    void SetShownOfficer(int officerId);
    // 0 the main buttons, 1 a chooser runs over the dialog, 2 the post buttons.
    void SetMode(int mode);

private:
    int shownOfficer_ = -1;
    int mode_ = 0;
};
