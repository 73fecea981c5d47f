// The last look at a new game's choices before it starts.
#pragma once

class CConfirmSelDlg {
public:
    CConfirmSelDlg(int scenario, int officerId) : scenario_(scenario), officerId_(officerId) {}
    // True for OK; false for back, the cancel key, a right click or the end of the frame.
    [[nodiscard]] bool Run();

private:
    int scenario_;
    int officerId_;
};
