// Until the new-force dialog is built the command founds no force.
#include "setup/new_force_dlg.h"

void RunNewForceManageDlg() {}
