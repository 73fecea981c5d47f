// The item list: the tab argument of its callers, the OK rule with and without an empty choice,
// the purchase locks worked out again after every tick against the money and price caps, the
// owner sort that puts items without an owner last, column 7 reversed exactly, the hovered
// item's picture id, and the real list answering a caller through clicks.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/game.h"
#include "data/item.h"
#include "lists/info_item_list.h"
#include "lists/item_list.h"
#include "tests/lists/list_fixture.h"
#include "tests/rules/test_world.h"
#include "text/text_tables.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace {

class ItemListTest : public ListHarness {
protected:
    void SetUp() override {
        ListHarness::SetUp();
        GetItemColumnState().Reset();
        savedDouble_ = GetItemListDouble();
        InstallItemListDouble(nullptr);
        for (std::size_t n = 0; n < CItem::kCount; ++n) world.Game().items[n].id = static_cast<std::uint16_t>(n);
    }
    void TearDown() override {
        InstallItemListDouble(savedDouble_);
        GetItemColumnState().Reset();
        ListHarness::TearDown();
    }
    CItem& Item(int id) { return world.Game().items[static_cast<std::size_t>(id)]; }
    std::vector<CItem*> Items(std::initializer_list<int> ids) {
        std::vector<CItem*> out;
        for (const int id : ids) out.push_back(&Item(id));
        return out;
    }
    void OpenOver(CIchiranItemList& list, const std::vector<CItem*>& items, int mode, int tabs = -1) {
        list.Open();
        list.SetRows(items);
        list.SetMode(mode);
        list.SetTabs(tabs);
        list.RefreshLines();
    }
    static void SortBy(CIchiranItemList& list, int position) {
        Layers().activated = &list.columnButtons[static_cast<std::size_t>(position)];
        list.SortByColumn();
        Layers().activated = nullptr;
    }
    static void Tick(CIchiranItemList& list, int row) {
        for (CIchiranItemListLine& line : list.lineObjects) {
            if (line.row.record != list.rows[static_cast<std::size_t>(row)].record) continue;
            line.SetPressed(!line.IsPressed());
            list.SyncCheckedRows();
            return;
        }
        FAIL() << "row " << row << " is not on the page";
    }
    static std::vector<int> Locked(const CIchiranItemList& list) {
        std::vector<int> ids;
        for (const auto& row : list.rows)
            if (row.locked != 0) ids.push_back(row.record->id);
        return ids;
    }
    TestWorld world;
    ItemListDouble savedDouble_ = nullptr;
};

// The items a browse opens from an officer's or a force's pane button come by kind, then the
// larger value, then the higher price, then the item number.
TEST_F(ItemListTest, TheBrowsesItemsComeByKindThenValueThenPriceThenNumber) {
    struct Row {
        int id, kind, value, price;
    };
    for (const Row& r : {Row{1, 2, 5, 100}, Row{2, 1, 5, 100}, Row{3, 1, 9, 50}, Row{4, 1, 5, 300}, Row{5, 1, 5, 100}}) {
        CItem& item = Item(r.id);
        item.id = static_cast<std::uint16_t>(r.id);
        item.itemKind = static_cast<std::uint8_t>(r.kind);
        item.codeE = static_cast<std::uint8_t>(r.value);
        item.valueA = static_cast<std::uint16_t>(r.price);
    }
    std::vector<CItem*> items = Items({5, 1, 4, 2, 3});
    SortInfoItemBrowseRows(&items);
    std::vector<int> ids;
    for (const CItem* item : items) ids.push_back(item->id);
    EXPECT_EQ(ids, (std::vector<int>{3, 4, 2, 5, 1}));
}

TEST_F(ItemListTest, TheTabArgumentGivesTheTabsAndTheirColumns) {
    struct Case {
        int argument;
        std::vector<int> tabs;
        std::vector<int> columns;
    };
    const std::vector<Case> cases = {
        {1, {1, 0}, {1, 25, 26, 27, 28, 5, 8, 9, 10}},
        {2, {2}, {1, 2, 3, 7, 8, 9, 10}},
        {-1, {0}, {1, 3, 7, 8, 9, 10, 15, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        CIchiranItemList list;
        OpenOver(list, Items({1, 2}), kIchiranModeSingle, c.argument);
        std::vector<int> tabs;
        for (int i = 0; i < list.tab.GetTabCount(); ++i) {
            tabs.push_back(list.tab.tabIds[static_cast<std::size_t>(i)]);
            EXPECT_STREQ(list.tab.tabButtons[static_cast<std::size_t>(i)].GetText(), GetItemTabLabel(tabs.back()));
        }
        EXPECT_EQ(tabs, c.tabs);
        std::vector<int> columns;
        for (const int id : list.visibleColumnIds)
            if (id >= 0) columns.push_back(id);
        EXPECT_EQ(columns, c.columns);
        list.Close();
    }
    EXPECT_STREQ(GetItemTabLabel(0), GetSystemText(793));
    EXPECT_STREQ(GetItemTabLabel(2), GetSystemText(808));
}

TEST_F(ItemListTest, OkWithNothingTickedOnlyWhenAnEmptyChoiceIsAllowed) {
    for (const bool allowed : {false, true}) {
        SCOPED_TRACE(allowed);
        CIchiranItemList list;
        list.allowEmptyChoice = allowed;
        OpenOver(list, Items({1, 2, 3}), kIchiranModeCheck);
        EXPECT_EQ(list.okButtons.buttons[0].IsEnabled(), allowed);
        Tick(list, 1);
        EXPECT_TRUE(list.okButtons.buttons[0].IsEnabled()) << "one item ticked";
        Tick(list, 1);
        EXPECT_EQ(list.okButtons.buttons[0].IsEnabled(), allowed);
        list.Close();
    }
}

// Seventeen items each priced 32000 (counted as 30000) and money of 600000 (counted as 500000):
// sixteen ticks leave 20000, which pays for no more. Counting the full prices would lock the rest
// one tick earlier; the full money would lock none.
TEST_F(ItemListTest, PurchaseLocksFollowTheMoneyLeftAfterEveryTick) {
    std::vector<CItem*> offer;
    for (int id = 100; id < 117; ++id) {
        Item(id).valueA = 32000;
        offer.push_back(&Item(id));
    }
    Item(117).valueA = 20000;
    offer.push_back(&Item(117));
    CIchiranItemList list;
    list.allowEmptyChoice = true;
    OpenOver(list, offer, kIchiranModeCheck, 2);
    list.SetPurchaseMoney(600000);
    EXPECT_TRUE(Locked(list).empty());
    for (int row = 0; row < 15; ++row) {
        list.ScrollToRecord(list.rows[static_cast<std::size_t>(row)].record);
        Tick(list, row);
    }
    EXPECT_TRUE(Locked(list).empty()) << "50000 left after fifteen";
    list.ScrollToRecord(list.rows[15].record);
    Tick(list, 15);
    EXPECT_EQ(Locked(list), (std::vector<int>{116})) << "20000 left: the last 32000 is out, the 20000 still fits";
    // A locked row's line is not enabled, so a click cannot tick it.
    list.ScrollToRecord(list.rows[16].record);
    EXPECT_EQ(list.rows[16].enabled, 0);
    list.ScrollToRecord(list.rows[17].record);
    Tick(list, 17);
    EXPECT_EQ(list.rows[17].checked, 1);
    EXPECT_EQ(Locked(list), (std::vector<int>{116})) << "nothing left, the ticked rows stay free";
    // Untick one and the last fits again.
    list.ScrollToRecord(list.rows[0].record);
    Tick(list, 0);
    EXPECT_EQ(Locked(list), (std::vector<int>{})) << "30000 left";
    list.Close();

    // Check all stops where the money does: it never ticks a row the money left cannot pay for.
    CIchiranItemList all;
    OpenOver(all, offer, kIchiranModeCheck, 2);
    all.SetPurchaseMoney(100000);
    all.ToggleAllChecks();
    EXPECT_EQ(all.CheckedCount(), 3) << "three at 30000, then 10000 left";
    all.Close();
}

TEST_F(ItemListTest, TheOwnerColumnPutsItemsWithoutAnOwnerLastWhenAscending) {
    world.Officer(5).id = 5;
    world.Officer(6).id = 6;
    Item(1).ownerId = 5;
    Item(3).ownerId = 6;
    CIchiranItemList list;
    OpenOver(list, Items({2, 1, 4, 3}), kIchiranModeSingle);
    ASSERT_EQ(list.visibleColumnIds[7], 16);
    SortBy(list, 7);
    EXPECT_EQ(list.sortAscending, 1);
    std::vector<int> ids = RowIds(list);
    EXPECT_EQ(std::vector<int>(ids.begin() + 2, ids.end()), (std::vector<int>{2, 4})) << "no owner last";
    SortBy(list, 7);
    ids = RowIds(list);
    EXPECT_EQ(std::vector<int>(ids.begin(), ids.begin() + 2), (std::vector<int>{2, 4})) << "and first descending";
    list.Close();
}

TEST_F(ItemListTest, ColumnSevenDescendingIsExactlyTheAscendingOrderReversed) {
    // Effect kinds 1, 1, 0, 1, 7 (none) with values that order each kind's items.
    const int kinds[] = {1, 1, 0, 1, 7};
    const int values[] = {5, 9, 3, 7, 1};
    std::vector<CItem*> items;
    for (int n = 0; n < 5; ++n) {
        CItem& item = Item(10 + n);
        item.itemType = static_cast<std::uint8_t>(kinds[n]);
        item.itemValue = static_cast<std::int16_t>(values[n]);
        items.push_back(&item);
    }
    CIchiranItemList list;
    OpenOver(list, items, kIchiranModeSingle);
    ASSERT_EQ(list.visibleColumnIds[2], 7);
    SortBy(list, 2);
    EXPECT_EQ(list.sortAscending, 1);
    const std::vector<int> up = RowIds(list);
    EXPECT_EQ(up, (std::vector<int>{12, 11, 13, 10, 14})) << "kinds upwards, the largest value first in each";
    SortBy(list, 2);
    EXPECT_EQ(RowIds(list), std::vector<int>(up.rbegin(), up.rend()));
    list.Close();
}

TEST_F(ItemListTest, AHoveredLineShowsItsItemsPicture) {
    CIchiranItemList list;
    OpenOver(list, Items({7, 8}), kIchiranModeSingle);
    EXPECT_EQ(list.lineObjects[0].hoverItemId, 7);
    EXPECT_EQ(list.lineObjects[1].hoverItemId, 8);
    list.Close();
}

TEST_F(ItemListTest, TheRunGivesTheClickedItemOrNoneAndPutsTheContextOfficerBack) {
    GetItemColumnState().sortOfficer = 3;
    struct Case {
        const char* name;
        std::vector<PopupPass> clicks;
        int item;
    };
    const std::vector<Case> cases = {
        {"the second line", ClickLine(1), 21},
        {"closed", RightClick(), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Script(c.clicks);
        EXPECT_EQ(RunItemListChoice({.items = Items({20, 21, 22}), .tabs = 1, .contextOfficer = 9}), c.item);
        EXPECT_TRUE(ScriptDone());
        EXPECT_EQ(GetItemColumnState().sortOfficer, 3);
    }
}

}  // namespace
}  // namespace zorel::test
