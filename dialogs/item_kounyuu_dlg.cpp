/*
 * Lets the player mark items on cards against a fixed sum of money and hands back the marked ones.
 * `Open` sorts the offer and ties each card to an offer index through `cardItem`; the other
 * methods reach an item only through that index, so `offered` must not change while the dialog is
 * open. Marks change by a card click or through the item list, and both end in `RefreshTotal`,
 * which works out the sum, the locks and OK. `RunLoop` collects the marked items at the end, and
 * `RunItemKounyuuDialog` wraps the whole run for the caller.
 */
#include "dialogs/item_kounyuu_dlg.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

#include "app/call_log.h"
#include "app/record_lists.h"
#include "app/run_frame.h"
#include "app/shared_services.h"
#include "data/game.h"
#include "data/item.h"
#include "ui/toolkit/button_sets.h"
#include "lists/item_list.h"
#include "rules/item.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"
#include "text/text_tables.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/system/frame_hint.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kShopGuideText = 57;
constexpr int kShopTitleText = 953;
constexpr int kShopMoneyText = 1181;
constexpr int kShopCaptionMsg = 12277;
constexpr int kShopCannotAffordMsg = 12278;
constexpr int kShopNothingMarkedMsg = 12279;
constexpr int kShopButtonSetId = 862;
constexpr int kShopOkKind = 15;
constexpr int kShopCancelKind = 11;
constexpr int kShopListImageKind = 2;
constexpr int kShopCardLeft = 156;
constexpr int kShopCardPitch = 138;
// The furthest left edge a card may have. Cards start at 156, 294, 432, 570 and 708; a sixth would
// start at 846 and is refused.
constexpr int kShopCardRight = 845;
constexpr int kShopMouseRight = 2;
constexpr int kShopShortStyle = 11;
constexpr int kShopValueStyle = 9;

using ShopDoubleFn = std::function<bool(SItemKounyuuDlgParam&)>;
ShopDoubleFn& ShopDouble() {
    static ShopDoubleFn stand;
    return stand;
}

}  // namespace

// Only the upper end is capped: 45000 counts as 30000, while a negative price passes through and
// keeps the item off the cards.
int ItemShopPrice(const CItem& item) { return std::min(GetItemPrice(item), kItemShopPriceCap); }

CCmdItemKounyuuDlgBase::CCmdItemKounyuuDlgBase() {
    if (CFilterWinMgr* manager = GetFilterWinMgr()) {
        manager->Caption().captionImage = kShopGuideText;
        manager->SystemButtons().ShowButtons(true);
    }
    RecordCall("ShopDlg guide " + std::to_string(kShopGuideText));
}

CCmdItemKounyuuDlgBase::~CCmdItemKounyuuDlgBase() {
    if (open_) Close();
}

// Held between 0 and 500000, so negative money counts as none.
int CCmdItemKounyuuDlgBase::Money() const { return std::clamp(GetGameData().player.GetMoney(), 0, kItemShopMoneyCap); }

// The id of the control just activated, or -1. The click handler gets no argument, so
// `OnToggleItem` learns its card from here, and `RunLoop` reads OK and cancel the same way.
int CCmdItemKounyuuDlgBase::CapturedId() const {
    const CCmnControl* captured = GetWindowLayers().activated;
    return captured != nullptr ? captured->GetId() : -1;
}

void CCmdItemKounyuuDlgBase::Open() {
    const SAnchor at = GetDialogAnchor(kItemShopDlgWidth, kItemShopDlgHeight);
    SetIdAndRect(kItemShopDlgId, SViewRect{at.x, at.y, kItemShopDlgWidth, kItemShopDlgHeight});
    SetActive(true);
    hideMainLayers = 1;
    CCmdDlgBase::Open();
    open_ = true;

    // Sorted before the cards are filled, because `cardItem` keeps positions in the sorted offer.
    SortItemRows(offered);
    frame.SetIdAndRect(-1, SViewRect{0, 0, kItemShopDlgWidth, kItemShopDlgHeight});
    frame.parent = this;
    moneyLeft.Setup(-1, 156, 20, 190, 20);
    moneyLeft.parent = this;
    title.SetIdAndRect(-1, 34, 16, 112, 28);
    title.SetText(GetSystemText(kShopTitleText));
    title.parent = this;

    // An item below price 0 is not for sale: it gets no card.
    const int money = Money();
    // Cards and offer are counted apart, since skipped items use up no card. With prices -1, 300
    // and 500, card 0 gets index 1 and card 1 gets index 2. Null entries are skipped like items
    // not for sale.
    cardItem.fill(-1);
    std::size_t card = 0;
    for (std::size_t i = 0; i < offered.size() && card < cards.size(); ++i) {
        const int price = offered[i] != nullptr ? ItemShopPrice(*offered[i]) : -1;
        if (price < 0) continue;
        const int px = kShopCardLeft + kShopCardPitch * static_cast<int>(card);
        if (px > kShopCardRight) break;
        CItemKounyuuButton& b = cards[card];
        b.itemId = offered[i]->id;
        b.itemEnabled = true;
        // Ids run on from the first card's, so a handler gets the card back by subtracting: 877 is
        // card 2.
        b.SetId(kItemShopFirstCardId + static_cast<int>(card));
        b.x = px;
        b.y = 48;
        b.width = kItemCardWidth;
        b.height = b.FullHeight();
        b.SetMarked(false);
        b.SetEnabled(money >= price);
        b.SetVisible(true);
        b.SetClickHandler(this, &CCmdItemKounyuuDlgBase::OnToggleItem);
        AddChild(&b, layer);
        // Marks the card as in use. `Close` removes just the cards with an index here, the same
        // ones that were added as children.
        cardItem[card] = static_cast<int>(i);
        ++card;
    }

    listButton.Setup(kItemShopListButtonId, kShopListImageKind, 764, 16, 1.0f);
    listButton.SetClickHandler(this, &CCmdItemKounyuuDlgBase::OpenItemList);
    AddChild(&listButton, layer);
    stepIndicator.x = 0;
    stepIndicator.y = 0;
    stepIndicator.requestedStep = 0;
    AddChild(&stepIndicator, layer);

    buttons.Setup(kShopButtonSetId, kShopOkKind, kShopCancelKind, 289, 274);
    buttons.parent = this;
    buttons.layer = layer;
    for (CDlgButton& b : buttons.buttons) b.layer = layer;
    RegisterDialogButtons(buttons);
    buttons.buttons[0].SetEnabled(false);

    SetFilterCaption(GetMessage(kShopCaptionMsg));
    total = 0;
    // Comes last: it needs the cards, the money row and the buttons in place to set their first
    // state.
    RefreshTotal();
}

// Takes out what `Open` added, before the base closes. The `open_` test lets the destructor follow
// an explicit close.
void CCmdItemKounyuuDlgBase::Close() {
    if (!open_) return;
    open_ = false;
    UnregisterDialogButtons(buttons);
    RemoveChild(&listButton);
    RemoveChild(&stepIndicator);
    for (std::size_t c = 0; c < cards.size(); ++c)
        if (cardItem[c] >= 0) RemoveChild(&cards[c]);
    CCmdDlgBase::Close();
}

// Recomputes everything from the marks. With 1000 in money and cards at 600, 300 and 500, marking
// the first leaves 400: the 300 card stays open, the 500 card locks and OK turns on.
void CCmdItemKounyuuDlgBase::RefreshTotal() {
    total = 0;
    for (std::size_t c = 0; c < cards.size(); ++c)
        if (cardItem[c] >= 0 && cards[c].IsMarked())
            total += ItemShopPrice(*offered[static_cast<std::size_t>(cardItem[c])]);
    // Five cards at 30000 come to at most 150000, so the money left lies between -150000 and
    // 500000 and its text fits `moneyText_`.
    const int money = Money();
    (void)std::snprintf(moneyText_, sizeof moneyText_, "%d", money - total);
    moneyLeft.SetItemTexts(GetSystemText(kShopMoneyText), moneyText_);
    moneyLeft.value.colourSlot = money < total ? kShopShortStyle : kShopValueStyle;
    const int left = std::max(money - total, 0);
    for (std::size_t c = 0; c < cards.size(); ++c) {
        if (cardItem[c] < 0) continue;
        // A marked card stays enabled whatever money is left, or the player could not take the
        // mark off again.
        if (cards[c].IsMarked()) {
            cards[c].SetEnabled(true);
            continue;
        }
        cards[c].SetEnabled(ItemShopPrice(*offered[static_cast<std::size_t>(cardItem[c])]) <= left);
    }
    buttons.buttons[0].SetEnabled(total != 0 && money >= total);
}

// Ignores a captured control that is no card, a card without an item and a locked card. The
// refresh has to follow each flip, because one mark changes what the other cards may do.
void CCmdItemKounyuuDlgBase::OnToggleItem() {
    const int c = CapturedId() - kItemShopFirstCardId;
    if (c < 0 || c >= kItemShopCards || cardItem[static_cast<std::size_t>(c)] < 0) return;
    CItemKounyuuButton& card = cards[static_cast<std::size_t>(c)];
    if (!card.IsEnabled()) return;
    card.SetMarked(!card.IsMarked());
    RefreshTotal();
}

// Offers the items that have a card, so anything not for sale stays out of the list as well.
void CCmdItemKounyuuDlgBase::OpenItemList() {
    // The list locks what the money left cannot pay for, again after every tick.
    SItemListRequest request{.mode = kIchiranModeCheck, .tabs = 2, .allowEmptyChoice = true};
    for (std::size_t c = 0; c < cards.size(); ++c) {
        if (cardItem[c] < 0) continue;
        CItem* item = offered[static_cast<std::size_t>(cardItem[c])];
        request.items.push_back(item);
        if (cards[c].IsMarked()) request.ticked.push_back(item);
    }
    if (request.items.empty()) return;
    // The full money, not what the marks leave, because the marked items go along as ticks and
    // would otherwise be paid for twice.
    request.purchaseMoney = Money();
    std::vector<CItem*> ticked;
    (void)RunItemList(request, &ticked);
    // Every card's mark is replaced, not added to: a card whose item is missing from the ticks
    // loses its mark. Items are matched by pointer.
    for (std::size_t c = 0; c < cards.size(); ++c) {
        if (cardItem[c] < 0) continue;
        const CItem* item = offered[static_cast<std::size_t>(cardItem[c])];
        cards[c].SetMarked(std::find(ticked.begin(), ticked.end(), item) != ticked.end());
    }
    RefreshTotal();
}

void CCmdItemKounyuuDlgBase::Draw() {
    if (!IsVisible()) return;
    frame.Draw();
    moneyLeft.Draw();
    title.Draw();
}

// Only raises the request; `RunLoop` takes it up and ends without a choice.
void CCmdItemKounyuuDlgBase::Input() {
    const CMouseState* mouse = FindMouseState();
    if (mouse != nullptr && mouse->IsClick(kShopMouseRight)) {
        PlaySystemSe2();
        cancelRequested = 1;
    }
}

// The hint text is set in each pass, but logged only when the message changes. `UpdateHoverHint`
// sets `hint` back to -1 in between, so hovering again is logged again.
void CCmdItemKounyuuDlgBase::ShowHint(int message) {
    if (message != hint) RecordCall("ShopDlg hint " + std::to_string(message));
    hint = message;
    SetFrameHintText(GetMessage(static_cast<std::uint32_t>(message)));
}

void CCmdItemKounyuuDlgBase::UpdateHoverHint() {
    const int id = GetWindowLayers().GetHoveredControlId();
    const int c = id - kItemShopFirstCardId;
    // OK is off for one of two reasons, and the total tells them apart: 0 means nothing to pay
    // for, anything else means too little money.
    if (id == kItemShopOkId && !buttons.buttons[0].IsEnabled()) {
        ShowHint(total == 0 ? kShopNothingMarkedMsg : kShopCannotAffordMsg);
    } else if (c >= 0 && c < kItemShopCards && cardItem[static_cast<std::size_t>(c)] >= 0 &&
               !cards[static_cast<std::size_t>(c)].IsEnabled()) {
        ShowHint(kShopCannotAffordMsg);
    } else {
        hint = -1;
    }
}

// The mouse is updated first, so the hint and the activated control belong to the current pass. OK
// is tested before the cancel request and wins if both come in one pass. A non-zero frame ends the
// loop like a cancel.
bool CCmdItemKounyuuDlgBase::RunLoop() {
    CWindowLayerSet& layers = GetWindowLayers();
    bool ok = false;
    for (;;) {
        layers.UpdateMouse();
        UpdateHoverHint();
        const int decided = CapturedId();
        if (decided == kItemShopOkId) {
            ok = true;
            break;
        }
        if (decided == kItemShopCancelId) break;
        if (cancelRequested != 0) {
            cancelRequested = 0;
            break;
        }
        if (RunFrame() != 0) break;
    }
    // Cleared on every end, so a cancel leaves no items from before. Cards were filled in the
    // offer's order, so walking them keeps it.
    chosen.clear();
    if (ok)
        for (std::size_t c = 0; c < cards.size(); ++c)
            if (cardItem[c] >= 0 && cards[c].IsMarked()) chosen.push_back(offered[static_cast<std::size_t>(cardItem[c])]);
    return ok && !chosen.empty();
}

// The dialog works on its own copy of the offer, so sorting does not reorder the caller's list.
// `chosen` may be null; otherwise it is always overwritten, with an empty list unless the answer
// was OK.
bool RunItemKounyuuDialog(const std::vector<CItem*>& offered, std::vector<CItem*>* chosen) {
    RecordCall("Dialog CCmdItemKounyuuDlgBase");
    std::vector<CItem*> picked;
    bool ok = false;
    if (ShopDouble()) {
        SItemKounyuuDlgParam param{offered, {}};
        ok = ShopDouble()(param);
        picked = std::move(param.chosen);
    } else {
        CCmnAnimeWindowWithFilter<CCmdItemKounyuuDlgBase> dialog;
        dialog.offered = offered;
        dialog.Open();
        ok = dialog.RunModal();
        // Copied out while the dialog still exists; its own list goes with it at the end of this
        // block.
        if (ok) picked = dialog.chosen;
        dialog.Close();
    }
    if (chosen != nullptr) *chosen = ok ? std::move(picked) : std::vector<CItem*>{};
    return ok;
}

void InstallItemKounyuuDialogDouble(std::function<bool(SItemKounyuuDlgParam&)> stand) { ShopDouble() = std::move(stand); }
