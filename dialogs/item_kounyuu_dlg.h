// The shop's purchase dialog: up to five items on offer, one card each with its price, which the
// player marks as long as his money covers the total; the money that would be left; the whole
// offer as a sortable item list; OK hands back the marked items. The purchase command fills the
// offer, builds the dialog on its stack inside the animated window over the dimming filter,
// opens it, runs it modally, reads the chosen items on OK and closes it. The dialog changes no
// game record: the command charges and hands over. Main thread only.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "dialogs/cmd_dlg_base.h"
#include "dialogs/naisei_info_controls.h"
#include "dialogs/step_allow.h"
#include "ui/toolkit/button_sets.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/icon_controls.h"
#include "ui/toolkit/item_cards.h"
#include "ui/toolkit/text_label.h"

class CItem;

inline constexpr int kItemShopDlgWidth = 850;
inline constexpr int kItemShopDlgHeight = 272;
inline constexpr int kItemShopDlgId = 874;
inline constexpr int kItemShopOkId = 863;
inline constexpr int kItemShopCancelId = 864;
inline constexpr int kItemShopListButtonId = 866;
inline constexpr int kItemShopFirstCardId = 875;
inline constexpr int kItemShopCards = 5;
// The money the dialog reckons with, and the most an item costs in its sums.
inline constexpr int kItemShopMoneyCap = 500000;
inline constexpr int kItemShopPriceCap = 30000;

// The offer and, after OK, what was chosen.
struct SItemKounyuuDlgParam {
    std::vector<CItem*> offered;
    std::vector<CItem*> chosen;
};

// An item's price as the dialog counts it: at most 30000; negative for an item not for sale.
[[nodiscard]] int ItemShopPrice(const CItem& item);

class CCmdItemKounyuuDlgBase : public CCmdNaiseiDlgBase {
public:
    CCmdItemKounyuuDlgBase();
    ~CCmdItemKounyuuDlgBase() override;

    // Sorts the offer (kind column first), places the cards of the items for sale and the
    // buttons, OK off.
    void Open() override;
    void Close() override;
    void Draw() override;
    // A right click asks to cancel.
    void Input() override;
    // The cards' click: flips the captured card's mark (a disabled card does nothing).
    void OnToggleItem();
    // The list button: the offer as an item list, its ticks starting from the marks; the marks
    // come back from the ticks it was left with.
    void OpenItemList();
    // The total of the marked cards, the money left, which cards may still be marked, and OK.
    void RefreshTotal();

    // OK (true) only with at least one item chosen; cancel, the right click or an ended frame false.
    bool RunLoop();

    // Filled by the command before Open, sorted by Open.
    std::vector<CItem*> offered;
    // Filled when the loop ends with OK: the marked items in the offer's order.
    std::vector<CItem*> chosen;
    int total = 0;
    // The hint raised in the last pass, -1 none.
    int hint = -1;

    CWinDlgWin frame;
    CKoumokuString title;
    CNokoriKinIconInfo moneyLeft;
    std::array<CItemKounyuuButton, kItemShopCards> cards{};
    // The offer's index of each card's item, -1 for a card without one.
    std::array<int, kItemShopCards> cardItem{-1, -1, -1, -1, -1};
    CImageButton listButton;
    CCmnButtonSet buttons;
    CCmnDlgStepAllow<BUSHOU_25_20_04_01_LAYER_ID, 9, 1> stepIndicator;

    // The hint of the control under the pointer, raised for this pass (run by each loop pass).
    void UpdateHoverHint();

private:
    [[nodiscard]] int Money() const;
    [[nodiscard]] int CapturedId() const;
    void ShowHint(int message);

    bool open_ = false;
    char moneyText_[16] = {};
};

// The dialog as the purchase command runs it: built on the stack, given the offer, opened, run
// modally and closed. True on OK, with the chosen items in *chosen. "Dialog
// CCmdItemKounyuuDlgBase" goes to the call log; a test may stand a double in the dialog's place.
[[nodiscard]] bool RunItemKounyuuDialog(const std::vector<CItem*>& offered, std::vector<CItem*>* chosen);
// The double answers in the dialog's place (it fills the chosen list); null puts the real dialog back.
void InstallItemKounyuuDialogDouble(std::function<bool(SItemKounyuuDlgParam& param)> stand);
