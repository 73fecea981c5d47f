/*
 * Runs a modal list of items and hands back the ticked ones, optionally keeping the ticks within a
 * sum of money. RunItemList opens the list, gives it rows, mode and tabs, applies ticks, locks,
 * money and selection in that order, and copies the checked records out after the close. While a
 * money limit is on, each FillLines works out again from the rows' check flags what can still be
 * bought. An installed answer function replaces the whole run.
 */
#include "lists/item_list.h"

#include <algorithm>

#include "data/game.h"
#include "data/item.h"
#include "rules/item.h"
#include "text/text_tables.h"

namespace {

constexpr std::int16_t kItemListPresets[kItemListPresetCount][kIchiranColumnCount] = {
    {1, 3, 7, 8, 9, 10, 15, 16, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {1, 25, 26, 27, 28, 5, 8, 9, 10, -1, -1, -1, -1, -1, -1, -1, -1},
    {1, 2, 3, 7, 8, 9, 10, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
};

// The sum of the ticks, the row locks and the check-all step all take their price from here, so
// the cap applies equally in each.
int ItemListPurchasePrice(const CItem& item) { return std::min(GetItemPrice(item), kItemListPriceCap); }

// One slot shared by the install, get and run functions; null means the real list is run.
ItemListDouble& ItemListAnswer() {
    static ItemListDouble answer = nullptr;
    return answer;
}

}  // namespace

const char* GetItemTabLabel(int tab) { return GetSystemText(tab == 0 ? 793 : 808); }

int SItemListTraits::PresetColumn(int tab, int index) {
    // An index out of range gives the same -1 that pads the preset rows, so a caller needs only
    // one test for "no column".
    if (tab < 0 || tab >= kPresetCount || index < 0 || index >= kIchiranColumnCount) return -1;
    return kItemListPresets[tab][index];
}

void SItemListTraits::SetSortState(int column, int direction, int /*context*/) {
    SItemColumnState& state = GetItemColumnState();
    state.sortColumn = column;
    state.sortAscending = direction;
}

int SItemListTraits::RecordId(const CItem* item) { return item != nullptr && item->id < CItem::kCount ? item->id : -1; }

void CIchiranItemListLine::SetHoverIds() { hoverItemId = SItemListTraits::RecordId(row.record); }

// Value 1 gives two tabs, 1 before 0; value 2 gives tab 2 alone; any other value falls back to tab
// 0.
void CIchiranItemList::SetTabs(int tabs) {
    if (tabs == 1) {
        SetTabList({1, 0});
    } else if (tabs == 2) {
        SetTabList({2});
    } else {
        SetTabList({0});
    }
}

void CIchiranItemList::SelectItem(int itemId) {
    if (itemId < 0 || itemId >= CItem::kCount) return;
    for (const Row& row : rows)
        if (row.record != nullptr && row.record->id == itemId) {
            ScrollToRecord(row.record);
            return;
        }
}

void CIchiranItemList::SetPurchaseMoney(int money) {
    // Clamping turns a negative sum into 0, which is a limit of nothing and not the absence of a
    // limit. FillLines reads a negative purchaseMoney as "no limit", so a caller without one must
    // skip this call.
    purchaseMoney = std::clamp(money, 0, kItemListMoneyCap);
    FillLines(topRow);
    RefreshLines();
}

// With 1000 to spend and rows of 300 and 450 ticked, 250 is left. The result goes below zero when
// the ticks cost more than the money.
int CIchiranItemList::PurchaseMoneyLeft() const {
    int left = purchaseMoney;
    for (const Row& row : rows)
        if (row.checked != 0) left -= ItemListPurchasePrice(*row.record);
    return left;
}

void CIchiranItemList::FillLines(int firstRow) {
    if (purchaseMoney >= 0) {
        const int left = PurchaseMoneyLeft();
        // With 250 left, an unticked row at 250 stays open and one at 251 is locked. Ticked rows
        // stay unlocked whatever is left, so a purchase can be taken back. This runs before the
        // base fills the lines, which then show the new locks.
        for (Row& row : rows) row.locked = row.checked == 0 && ItemListPurchasePrice(*row.record) > left ? 1 : 0;
    }
    okButtons.buttons[0].SetEnabled(CheckedCount() > 0 || allowEmptyChoice);
    Base::FillLines(firstRow);
}

void CIchiranItemList::ToggleAllChecks() {
    const int checked = CheckedCount();
    // The base handles the cases where money plays no part: no limit set, the tick count already
    // at its maximum, or every checkable row ticked.
    if (purchaseMoney < 0 || static_cast<std::uint32_t>(checked) >= maxChecked || checked >= CheckableCount()) {
        Base::ToggleAllChecks();
        return;
    }
    int left = PurchaseMoneyLeft();
    int count = checked;
    for (Row& row : rows) {
        if (static_cast<std::uint32_t>(count) >= maxChecked) break;
        const int price = ItemListPurchasePrice(*row.record);
        // A row that is too dear is skipped, not a reason to stop: with 500 left and prices 300,
        // 250 and 200, the first and third are ticked.
        if (row.checked != 0 || row.enabled == 0 || price > left) continue;
        row.checked = 1;
        // Kept in step with the row's flag, because RunItemList returns this vector and not the
        // flags.
        checkedRecords.push_back(row.record);
        left -= price;
        ++count;
    }
    FillLines(topRow);
    RefreshLines();
}

void InstallItemListDouble(ItemListDouble answer) { ItemListAnswer() = answer; }

ItemListDouble GetItemListDouble() { return ItemListAnswer(); }

bool AnswerItemListAsOpened(const SItemListRequest& request, std::vector<CItem*>* chosen) {
    if (chosen != nullptr) {
        chosen->clear();
        // The ticked items come out in list order, not in the order of the ticks, and only those
        // that are among the rows.
        if (request.mode == kIchiranModeCheck)
            for (CItem* item : request.items)
                if (item != nullptr && std::find(request.ticked.begin(), request.ticked.end(), item) != request.ticked.end())
                    chosen->push_back(item);
    }
    return false;
}

bool RunItemList(const SItemListRequest& request, std::vector<CItem*>* chosen) {
    if (ItemListDouble answer = ItemListAnswer(); answer != nullptr) return answer(request, chosen);
    SItemColumnState& columns = GetItemColumnState();
    // The column state is shared and outlives this list, so the officer set by an outer caller is
    // put back after the close.
    const int savedOfficer = columns.sortOfficer;
    columns.sortOfficer = request.contextOfficer;
    CIchiranItemList list;
    list.Open();
    list.allowEmptyChoice = request.allowEmptyChoice;
    list.SetRows(request.items);
    list.SetMode(request.mode);
    list.SetTabs(request.tabs);
    if (!request.ticked.empty()) list.SetCheckedRows(request.ticked);
    if (!request.locked.empty()) list.LockRows(request.locked);
    // Comes after the ticks, so the first count of money left already includes them.
    if (request.purchaseMoney >= 0) list.SetPurchaseMoney(request.purchaseMoney);
    if (request.selectItem >= 0) list.SelectItem(request.selectItem);
    list.RefreshLines();
    const bool result = list.RunModal(true, true);
    list.Close();
    columns.sortOfficer = savedOfficer;
    // Filled even when the run returned false, so callers must test the result first, as
    // RunItemListChoice does.
    if (chosen != nullptr) *chosen = list.checkedRecords;
    return result;
}

int RunItemListChoice(const SItemListRequest& request) {
    std::vector<CItem*> chosen;
    if (!RunItemList(request, &chosen) || chosen.empty() || chosen.front() == nullptr) return -1;
    return chosen.front()->id;
}

// The pointers refer to the game data's own items. Order and duplicates are kept and ids out of
// range are dropped, so the result can be shorter than the input.
std::vector<CItem*> GetItemRecords(const std::vector<int>& ids) {
    std::vector<CItem*> records;
    for (const int id : ids)
        if (id >= 0 && id < CItem::kCount) records.push_back(&GetGameData().items[static_cast<std::size_t>(id)]);
    return records;
}
