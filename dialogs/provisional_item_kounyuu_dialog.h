// Stand-in until the command dialogs are built.
// The item-purchase dialog, until the command dialogs are built. It is given the
// items on offer and, on OK, gives back those the player chose. Its run goes through the command
// dialog stand-in (ui/provisional_dialog_template.h) under the name "CCmdItemKounyuuDlgBase",
// whose script gets the dialog's SItemKounyuuDlgParam and fills its chosen list.
#pragma once

#include <vector>

class CItem;

struct SItemKounyuuDlgParam {
    std::vector<CItem*> offered;
    std::vector<CItem*> chosen;
};

class CCmdItemKounyuuDlgBase {
public:
    explicit CCmdItemKounyuuDlgBase(std::vector<CItem*> offered);
    // Opens the dialog, runs it modally and closes it; true on OK.
    [[nodiscard]] bool RunModal();
    // After OK: the chosen items, each one of the offer and none twice, in the offer's order.
    [[nodiscard]] const std::vector<CItem*>& GetChosen() const { return param_.chosen; }

private:
    SItemKounyuuDlgParam param_;
};
