// The item list: one row an item, three tabs of the item columns, chosen with a click (single
// choice) or ticked with OK and cancel. The item's picture pops up beside a hovered line. In a
// purchase the rows the money left cannot pay for stand locked, worked out again after every
// tick; columns 25-28 read the usage bytes of a context officer.
#pragma once

#include <cstdint>
#include <vector>

#include "lists/record_list.h"
#include "text/columns/item_columns.h"

class CItem;

inline constexpr int kItemListNoSort = kItemColumnCount;  // 29
inline constexpr int kItemListPresetCount = 3;
// What a purchase counts at most: the money and the price of one item.
inline constexpr int kItemListMoneyCap = 500000;
inline constexpr int kItemListPriceCap = 30000;

// Tab 0: system text 793; any other: 808.
[[nodiscard]] const char* GetItemTabLabel(int tab);

struct SItemListTraits {
    using Record = CItem;
    static constexpr int kNoSort = kItemListNoSort;
    static constexpr int kShownLimit = kItemListNoSort;
    static constexpr bool kKeepsHiddenIds = false;
    static constexpr int kIdLimit = 400;
    static constexpr bool kOkByChange = false;
    static constexpr int kPresetCount = kItemListPresetCount;
    static int PresetColumn(int tab, int index);
    static const char* TabLabel(int tab) { return GetItemTabLabel(tab); }
    static const char* Header(int column) { return GetItemColumnHeader(column); }
    static int Width(int column) { return 12 + 10 * GetItemColumnWidth(column); }
    static int Anchor(int column) { return GetItemColumnAlign(column); }
    static const char* Value(int column, const CItem* item) { return GetItemColumnValue(column, item, nullptr); }
    static int DefaultDirection(int column) { return GetItemColumnDefaultSort(column); }
    static void SetSortState(int column, int direction, int context);
    static bool ComesBefore(const CItem* a, const CItem* b) { return CompareItemByColumn(a, b); }
    static int RecordId(const CItem* item);
};

class CIchiranItemListLine : public CIchiranRecordLine<SItemListTraits> {
public:
    void SetHoverIds() override;
};

class CIchiranItemList : public CIchiranRecordList<SItemListTraits, CIchiranItemListLine> {
public:
    using Base = CIchiranRecordList<SItemListTraits, CIchiranItemListLine>;

    // 1: tabs 1 and 0; 2: tab 2 alone; any other: tab 0 alone. The first tab's columns shown.
    void SetTabs(int tabs);
    // Scrolls to the item's row (nothing for an id of 400 or more, or an item not listed).
    void SelectItem(int itemId);
    // A purchase: from now on every unticked row whose price (at most 30000) is above the money
    // (at most 500000) less the prices of the ticked rows stands locked; the ticked rows never.
    void SetPurchaseMoney(int money);
    // The OK rule (a tick, or allowEmptyChoice), the purchase locks, then the framework's fill.
    void FillLines(int firstRow) override;
    // In a purchase, check all ticks in display order only what the money left still pays for.
    void ToggleAllChecks() override;

    bool allowEmptyChoice = false;
    std::int32_t purchaseMoney = -1;  // -1: not a purchase

private:
    [[nodiscard]] int PurchaseMoneyLeft() const;
};

// The item list as the commands and dialogs run it: built, opened, set up, run over the filter
// and closed. The context officer of columns 25-28 is set for the run and put back after it.
struct SItemListRequest {
    std::vector<CItem*> items = {};
    int mode = kIchiranModeSingle;
    int tabs = -1;
    bool allowEmptyChoice = false;
    std::vector<CItem*> ticked = {};  // pre-ticked in mode 1
    std::vector<CItem*> locked = {};
    int selectItem = -1;              // scrolled to
    int contextOfficer = -1;          // columns 25-28
    int purchaseMoney = -1;           // >= 0: the purchase locks
};
// True when the player confirmed; *chosen then holds the ticked items (the chosen one first).
// After a cancel *chosen holds the starting ticks.
bool RunItemList(const SItemListRequest& request, std::vector<CItem*>* chosen);
// A single choice: the chosen item's id, -1 when none.
[[nodiscard]] int RunItemListChoice(const SItemListRequest& request);
// The game's item records of these ids (ids of 400 or more left out), in their order.
[[nodiscard]] std::vector<CItem*> GetItemRecords(const std::vector<int>& ids);

// Where nobody sits at the screen, an installed answer stands in for the player and every item
// list gives it at once; null (the default) runs the real list.
using ItemListDouble = bool (*)(const SItemListRequest& request, std::vector<CItem*>* chosen);
void InstallItemListDouble(ItemListDouble answer);
[[nodiscard]] ItemListDouble GetItemListDouble();
// The answer of a player who leaves every item list as it opened: nothing chosen in a single
// choice, the starting ticks kept otherwise.
bool AnswerItemListAsOpened(const SItemListRequest& request, std::vector<CItem*>* chosen);
