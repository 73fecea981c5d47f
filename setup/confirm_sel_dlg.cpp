// Until the dialog is built every new game is confirmed.
#include "setup/confirm_sel_dlg.h"

bool CConfirmSelDlg::Run() { return scenario_ >= 0 || officerId_ >= 0; }
