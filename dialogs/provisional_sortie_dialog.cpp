// Stand-in until the sortie dialog is built.
#include "dialogs/provisional_sortie_dialog.h"

SSortieDialogLink& GetSortieDialogLink() {
    static SSortieDialogLink link;
    return link;
}

void ResetSortieDialogLink() { GetSortieDialogLink() = SSortieDialogLink{}; }
