/*
 * Checks the columns of entry officers, built as local records and compared with officers of the
 * test world where a relation points at one. The sort helper stores column and direction in the
 * shared entry state, which the comparator reads, and returns the ids in their new order. The last
 * two tests also read ordinary officer columns through the base fixture, for rules that depend on
 * the game state or the player. The entry state is reset around each test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/entry_bushou.h"
#include "rules/list_sort.h"
#include "tests/text/columns/column_fixture.h"
#include "text/columns/entry_columns.h"

namespace zorel::test {
namespace {

using W = World;

class EntryColumnTest : public ColumnTest {
protected:
    void SetUp() override {
        ColumnTest::SetUp();
        GetEntryColumnState().Reset();
    }
    void TearDown() override {
        GetEntryColumnState().Reset();
        ColumnTest::TearDown();
    }
    // The given name is the same for each entry, so only the family name, the reading and the id
    // set two entries apart.
    static CEntryBushou Entry(int id, const char* family, const char* reading) {
        CEntryBushou e;
        e.id = static_cast<std::int16_t>(id);
        e.SetFamilyName(family);
        e.SetGivenName("B");
        e.SetNameReading(reading);
        return e;
    }
    std::vector<int> Sorted(std::vector<CEntryBushou*> list, int column, int ascending) {
        GetEntryColumnState().sortColumn = column;
        GetEntryColumnState().sortAscending = ascending;
        SortRecordList(list, CompareEntryBushouByColumn);
        std::vector<int> ids;
        for (const CEntryBushou* e : list) ids.push_back(e->id);
        return ids;
    }
};

TEST_F(EntryColumnTest, TheCatalogueAndTheCellsOfAnEntry) {
    EXPECT_EQ(GetEntryBushouColumnHeader(29), G(15657));
    // Headers 29 and 48 are 19 columns apart and so are their rows: 15657 + 19 = 15676.
    EXPECT_EQ(GetEntryBushouColumnHeader(48), G(15676));
    EXPECT_STREQ(GetEntryBushouColumnHeader(15), "");
    EXPECT_EQ(GetEntryBushouColumnHeader(73), S(1043));
    EXPECT_EQ(GetEntryBushouColumnWidth(27), 56);
    EXPECT_EQ(GetEntryBushouColumnAlign(0), 6);
    EXPECT_EQ(GetEntryBushouColumnDefaultSort(53), 1);
    EXPECT_EQ(GetEntryBushouColumnWidth(74), 4);

    CEntryBushou e = Entry(700, "A", "ra");
    // Levels above 9 are shown as 9: column 31 reads the skill at index 2 and turns 12 into "LV9"
    // with key 9.
    e.skillLevel[2] = 12;
    e.fatherId = W::kCao;
    int key = 0;
    EXPECT_STREQ(GetEntryBushouColumnValue(5, &e, &key), "AB");
    EXPECT_EQ(key, 0);
    EXPECT_STREQ(GetEntryBushouColumnValue(31, &e, &key), "LV9");
    EXPECT_EQ(key, 9);
    EXPECT_EQ(std::string(GetEntryBushouColumnValue(53, &e, &key)), G(6535 + W::kCao) + G(7835 + W::kCao));
    EXPECT_EQ(key, W::kCao);
    // A relation that is not set gives an empty text with key -1, unlike column 10 below, which
    // shows the text of row 648.
    for (int column : {57, 58}) {
        EXPECT_STREQ(GetEntryBushouColumnValue(column, &e, &key), "");
        EXPECT_EQ(key, -1);
    }
    EXPECT_EQ(std::string(GetEntryBushouColumnValue(10, &e, &key)), S(648));
    EXPECT_STREQ(GetEntryBushouColumnValue(0, nullptr, &key), "");
    EXPECT_EQ(key, 0);
}

TEST_F(EntryColumnTest, AGroupNamedAfterTheEntryShowsItsFirstOtherMember) {
    CEntryBushou e = Entry(700, "A", "ra");
    // The group carries the entry's own id, so showing that officer would point back at the entry.
    // The cell looks for another member and finds Guan ahead of Zhang.
    e.swornGroupId = 700;
    world.Officer(W::kGuan).swornGroupId = 700;
    world.Officer(W::kZhang).swornGroupId = 700;
    int key = 0;
    EXPECT_EQ(std::string(GetEntryBushouColumnValue(60, &e, &key)), G(6535 + W::kGuan) + G(7835 + W::kGuan));
    EXPECT_EQ(key, W::kGuan);
    // A group id other than the entry's own is taken directly as the officer to show.
    e.swornGroupId = W::kLiu;
    (void)GetEntryBushouColumnValue(60, &e, &key);
    EXPECT_EQ(key, W::kLiu);
}

TEST_F(EntryColumnTest, NameColumnsSortByTheReadingsAndTheFullNameToo) {
    // Names and readings run in different orders on purpose. Sorting by the family names Z, Y, X
    // would give 702, 701, 700, while the readings rb, ra, rc give 701, 700, 702.
    CEntryBushou a = Entry(700, "Z", "rb");
    CEntryBushou b = Entry(701, "Y", "ra");
    CEntryBushou c = Entry(702, "X", "rc");
    const std::vector<CEntryBushou*> list = {&a, &b, &c};
    EXPECT_EQ(Sorted(list, 5, 1), (std::vector<int>{701, 700, 702}));
    EXPECT_EQ(Sorted(list, 1, 0), (std::vector<int>{702, 700, 701}));
    EXPECT_EQ(Sorted(list, 9, 1), (std::vector<int>{700, 701, 702}));
    // Spouse presence, then the reading smaller first whatever the direction.
    c.spouseId = W::kCao;
    // Entry 702 has a spouse and leads the descending list. The other two tie, and "ra" comes
    // before "rb" although the direction is descending.
    EXPECT_EQ(Sorted(list, 55, 0), (std::vector<int>{702, 701, 700}));
}

}  // namespace
}  // namespace zorel::test

namespace zorel::test {
namespace {

TEST_F(EntryColumnTest, TheHideAgeFlagHidesEveryAge) {
    CEntryBushou e = Entry(700, "A", "ra");
    // The year of birth counts as the first year of age, so 29 years back reads as 30.
    e.birthYear = static_cast<std::uint16_t>(world.Game().GetYear() - 29);
    world.Officer(W::kXun).birthYear = static_cast<std::uint16_t>(world.Game().GetYear() - 40);
    int key = 0;
    EXPECT_EQ(std::string(GetEntryBushouColumnValue(73, &e, &key)), "30");
    EXPECT_EQ(key, 30);
    EXPECT_NE(Cell(144, W::kXun).text, S(648));
    world.Game().state.hideAge = 1;
    // A fresh start value shows that the hidden age writes key 0 and does not leave the old key,
    // which would still sort by age.
    key = -3;
    EXPECT_EQ(std::string(GetEntryBushouColumnValue(73, &e, &key)), S(648));
    EXPECT_EQ(key, 0);
    EXPECT_EQ(Cell(144, W::kXun).text, S(648));
    EXPECT_EQ(Cell(144, W::kXun).key, 0);
}

TEST_F(EntryColumnTest, TheRequestedOfficerIsMarked) {
    world.SetPlayer(W::kXun);
    CPlayer& player = world.Game().player;
    player.bushouRefD = W::kGuan;
    // Pointing at Guan is not enough; without the request code set below, the mark stays off.
    for (int column : {147, 150}) EXPECT_EQ(Cell(column, W::kGuan).key, 0);
    player.playerCodeC = 3;  // a request runs
    for (int column : {147, 150}) {
        EXPECT_EQ(Cell(column, W::kGuan).text, S(996));
        EXPECT_EQ(Cell(column, W::kGuan).key, 1);
        EXPECT_EQ(Cell(column, W::kZhang).key, 0);
    }
}

}  // namespace
}  // namespace zorel::test
