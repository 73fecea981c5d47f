/*
 * Forwards the help list request to the help dialog's entry 0.
 */
#include "ui/system/provisional_help_list.h"

#include "ui/system/help_dlg.h"

void RunHelpList() { RunHelpDialog(0); }
