/*
 * Hands the offer and an empty choice to the dialog runner in one parameter block, then reduces
 * the returned choice to offered items.
 */
#include "dialogs/provisional_item_kounyuu_dialog.h"

#include <algorithm>
#include <utility>

#include "ui/provisional_dialog_template.h"

CCmdItemKounyuuDlgBase::CCmdItemKounyuuDlgBase(std::vector<CItem*> offered) { param_.offered = std::move(offered); }

bool CCmdItemKounyuuDlgBase::RunModal() {
    param_.chosen.clear();
    if (!ProvisionalRunCommandDialog("CCmdItemKounyuuDlgBase", &param_)) {
        param_.chosen.clear();
        return false;
    }
    // The dialog offers nothing but its rows, each once.
    std::vector<CItem*> kept;
    // Walking the offer sets the order: offer A, B, C with choice C, A, C gives A, C.
    for (CItem* item : param_.offered)
        if (std::find(param_.chosen.begin(), param_.chosen.end(), item) != param_.chosen.end() &&
            std::find(kept.begin(), kept.end(), item) == kept.end())
            kept.push_back(item);
    param_.chosen = std::move(kept);
    return true;
}
