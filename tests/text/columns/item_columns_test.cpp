/*
 * Checks the item list's columns: catalogue data, cell texts with their keys, and sorting. Some
 * cells depend on more than the item, since owner columns follow the owner to his force and
 * usability columns judge the item for a reference officer held in the shared column state. That
 * state also carries the sort column and direction, so it is reset around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/list_sort.h"
#include "tests/text/columns/column_fixture.h"
#include "text/columns/item_columns.h"

namespace zorel::test {
namespace {

using W = World;

class ItemColumnTest : public ColumnTest {
protected:
    void SetUp() override {
        ColumnTest::SetUp();
        GetItemColumnState().Reset();
    }
    void TearDown() override {
        GetItemColumnState().Reset();
        ColumnTest::TearDown();
    }
    // Prepares one item slot in the world and returns a reference to it. Calling it again with the
    // same id overwrites the earlier item.
    CItem& Item(int id, int kind = 0, int type = 0, int value = 0) {
        CItem& item = world.Game().items[static_cast<std::size_t>(id)];
        item.id = static_cast<std::uint16_t>(id);
        // The id is set first, so Clear has to leave it alone. The sort test reads the ids back
        // and would fail otherwise.
        item.Clear();
        item.itemKind = static_cast<std::uint8_t>(kind);
        item.itemType = static_cast<std::uint8_t>(type);
        item.itemValue = static_cast<std::int16_t>(value);
        return item;
    }
    std::string Text(int column, const CItem& item, int* key) { return GetItemColumnValue(column, &item, key); }
};

TEST_F(ItemColumnTest, TheCatalogueHoldsItsSampleRows) {
    struct Row {
        int column;
        std::string header;
        int width;
        int anchor;
        int sort;
    };
    const Row rows[] = {{0, S(1022), 4, 6, 1},  {2, S(809), 14, 0, 1}, {7, S(546), 10, 3, 1}, {10, S(927), 5, 6, 0},
                        {17, S(933), 10, 3, 1}, {20, "", 8, 3, 1},     {24, "", 4, 0, 0},     {28, S(891), 6, 3, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.column);
        EXPECT_EQ(GetItemColumnHeader(row.column), row.header);
        EXPECT_EQ(GetItemColumnWidth(row.column), row.width);
        EXPECT_EQ(GetItemColumnAlign(row.column), row.anchor);
        EXPECT_EQ(GetItemColumnDefaultSort(row.column), row.sort);
    }
    EXPECT_STREQ(GetItemColumnHeader(29), "");
}

TEST_F(ItemColumnTest, CellsOfAnItem) {
    int key = 0;
    CItem& plain = Item(3, 30, 9, 0);
    EXPECT_EQ(Text(3, plain, &key), S(648));
    EXPECT_EQ(key, 24);
    // Type 9 has no effect text, and its key comes out as 7 instead of the type number.
    EXPECT_EQ(Text(7, plain, &key), "");
    EXPECT_EQ(key, 7);
    struct Case {
        int type;
        int value;
        std::string shown;  // column 7
    };
    // The value is appended only in the second case: 2 with 15 gives text 19393 and "+15". A value
    // of 0 or -4 adds nothing, and type 5 shows none even with 15. The key is the type alone.
    const Case cases[] = {{2, 0, G(19391 + 2)}, {2, 15, G(19391 + 2) + "+15"}, {5, 15, G(19391 + 5)}, {1, -4, G(19392)}};
    for (const Case& c : cases) {
        EXPECT_EQ(Text(7, Item(4, 0, c.type, c.value), &key), c.shown);
        EXPECT_EQ(key, c.type);
    }
    CItem& owned = Item(5);
    owned.ownerId = W::kXun;
    owned.skillId = 3;
    owned.skillLevel = 12;
    // Level 12 is expected as +9, not as +12.
    EXPECT_EQ(Text(8, owned, &key), G(15657 + 3) + "LV+9");
    // A title code up to 42 names the force by its title, so code 5 would give text 6411. Above
    // that the ruler's two name texts are joined. The key is the force in both cases.
    EXPECT_EQ(Text(15, owned, &key), world.Force(W::kWei).titleCode <= 42 ? G(6406 + world.Force(W::kWei).titleCode)
                                                                          : G(6535 + W::kCao) + G(7835 + W::kCao));
    EXPECT_EQ(key, W::kWei);
    // The name is wrapped in escape sequences. An octal escape ends after three digits, so the
    // letters behind \033 are plain characters of the text.
    EXPECT_EQ(Text(22, owned, &key), "\033CJ\033EK" + G(6535 + W::kXun) + G(7835 + W::kXun) + "\033R");
    EXPECT_EQ(Text(20, owned, &key), "\033CL\033EM" + G(16023 + 5) + "\033R");
    EXPECT_STREQ(GetItemColumnValueById(0, 400, &key), "");
    EXPECT_EQ(key, 0);
}

TEST_F(ItemColumnTest, UsabilityColumnsNeedTheReferenceOfficerAndTheKind) {
    int key = 0;
    CItem& sword = Item(6, 4);
    CItem& charm = Item(7, 22);
    // Without a reference officer these columns are blank with key 1, while column 28 is blank
    // with key 3.
    for (int column : {25, 26, 27}) {
        EXPECT_EQ(Text(column, sword, &key), "");
        EXPECT_EQ(key, 1);
    }
    EXPECT_EQ(Text(28, charm, &key), "");
    EXPECT_EQ(key, 3);
    // The officer is part of the column state, so the same items now give different cells without
    // being changed.
    GetItemColumnState().sortOfficer = W::kXun;
    world.Officer(W::kXun).profileSwitch = {1, 1, 1};
    world.Officer(W::kXun).profileCodeG = 1;
    EXPECT_EQ(Text(25, sword, &key), S(996));
    EXPECT_EQ(key, 0);
    EXPECT_EQ(Text(26, sword, &key), "");  // not of kinds 11-18
    EXPECT_EQ(key, 1);
    // Key 1 stands beside a text here, although in columns 25 to 27 it goes with a blank cell.
    // Keys compare only within one column.
    EXPECT_EQ(Text(28, charm, &key), S(1435));
    EXPECT_EQ(key, 1);
}

TEST_F(ItemColumnTest, TheEffectColumnSortsByTypeThenTheHigherValueFirst) {
    std::vector<CItem*> items = {&Item(1, 0, 3, 10), &Item(2, 0, 1, 5), &Item(3, 0, 3, 40), &Item(4, 0, 1, 20)};
    GetItemColumnState().sortColumn = 7;
    GetItemColumnState().sortAscending = 1;
    SortRecordList(items, CompareItemByColumn);
    std::vector<int> ids;
    for (const CItem* item : items) ids.push_back(item->id);
    // Type 1 comes first with values 20 and 5, then type 3 with 40 and 10. The cell's key holds
    // only the type, so the comparator has to look at the value too.
    EXPECT_EQ(ids, (std::vector<int>{4, 2, 3, 1}));
    // Owners: a missing owner goes last ascending.
    world.Game().items[2].ownerId = W::kXun;
    // The direction is still ascending from above. Item 2 is the only one with an owner, so only
    // the first place is checked.
    GetItemColumnState().sortColumn = 16;
    SortRecordList(items, CompareItemByColumn);
    EXPECT_EQ(items[0]->id, 2);
}

}  // namespace
}  // namespace zorel::test
