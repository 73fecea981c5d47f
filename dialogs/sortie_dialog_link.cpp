/*
 * Keeps one shared link, which resetting overwrites with default values.
 */
#include "dialogs/sortie_dialog_link.h"

SSortieDialogLink& GetSortieDialogLink() {
    static SSortieDialogLink link;
    return link;
}

void ResetSortieDialogLink() { GetSortieDialogLink() = SSortieDialogLink{}; }
