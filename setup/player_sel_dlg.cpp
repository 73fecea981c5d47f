// Until the dialog is built the choice is the first candidate.
#include "setup/player_sel_dlg.h"

#include "data/bushou.h"
#include "setup/new_game_setup.h"

int CPlayerSelDlg::Run() {
    if (PlayerCandidates.empty() || PlayerCandidates.front() == nullptr) return -1;
    SetShownOfficer(PlayerCandidates.front()->GetId());
    return shownOfficer_;
}

void CPlayerSelDlg::SetShownOfficer(int officerId) { shownOfficer_ = officerId; }

void CPlayerSelDlg::SetMode(int mode) { mode_ = mode; }
