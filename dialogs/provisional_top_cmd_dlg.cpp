/*
 * Ignores column and officer; a null key is simply skipped.
 */
#include "dialogs/provisional_top_cmd_dlg.h"

#include "text/text_tables.h"

const char* GetTopCmdDlgColumnText(int /*column*/, const CBushou* /*officer*/, int* key) {
    if (key != nullptr) *key = 0;
    return EmptyText();
}
