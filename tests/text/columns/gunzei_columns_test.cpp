/*
 * Checks the texts, sort keys and sort order of the army list's columns against a small test
 * world. A cell lookup returns its text and writes an integer key through a pointer, and the tests
 * compare both. Sorting takes its column and direction from one shared state object instead of
 * arguments, so that state must be set before each sort and reset between tests. Expected texts
 * are mostly fetched by number, which keeps the checks independent of their wording.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/list_sort.h"
#include "tests/text/columns/column_fixture.h"
#include "text/columns/gunzei_columns.h"
#include "text/text_getters.h"

namespace zorel::test {
namespace {

using W = World;

class GunzeiColumnTest : public ColumnTest {
protected:
    // The column state outlives the fixture object, so it is cleared on both sides of a test. A
    // sort column left behind would otherwise steer the comparisons of the next test.
    void SetUp() override {
        ColumnTest::SetUp();
        GetGunzeiColumnState().Reset();
    }
    void TearDown() override {
        GetGunzeiColumnState().Reset();
        ColumnTest::TearDown();
    }
    Shown Army(int column, const CGunzei& army) {
        // No case expects this start value, so a lookup that leaves the key unwritten shows up as
        // a mismatch.
        int key = -12345;
        const char* text = GetGunzeiColumnValue(column, &army, &key);
        return {text, key};
    }
    // Returns army ids in sorted order. The list is taken by value, so the caller's order stays as
    // it was and calls for both directions start from the same input.
    std::vector<int> Sorted(std::vector<const CGunzei*> list, int column, int ascending) {
        // The comparator has no parameter for column or direction and reads them from here, so
        // both must be set before the sort runs.
        GetGunzeiColumnState().sortColumn = column;
        GetGunzeiColumnState().sortAscending = ascending;
        SortRecordList(list, CompareGunzeiByColumn);
        std::vector<int> ids;
        for (const CGunzei* army : list) ids.push_back(army->id);
        return ids;
    }
};

TEST_F(GunzeiColumnTest, TheCatalogueHoldsItsSampleRows) {
    struct Row {
        int column;
        std::string header;
        int width;
        int anchor;
        int sort;
    };
    const Row rows[] = {{0, S(1059), 4, 6, 1}, {3, S(1070), 10, 0, 1}, {9, S(566), 8, 0, 1}, {13, S(999), 10, 3, 1},
                        {17, S(728), 6, 6, 0}, {22, S(591), 4, 6, 0},  {28, S(598), 4, 6, 0}, {29, "", 4, 0, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.column);
        EXPECT_EQ(GetGunzeiColumnHeader(row.column), row.header);
        EXPECT_EQ(GetGunzeiColumnWidth(row.column), row.width);
        EXPECT_EQ(GetGunzeiColumnAlign(row.column), row.anchor);
        EXPECT_EQ(GetGunzeiColumnDefaultSort(row.column), row.sort);
    }
    // Starting from 5 proves that a null army still gets its key written, as 0.
    int key = 5;
    EXPECT_STREQ(GetGunzeiColumnValue(0, nullptr, &key), "");
    EXPECT_EQ(key, 0);
    // Column 29 has neither header nor cell text, but it does sort, as the last test shows.
    EXPECT_STREQ(GetGunzeiColumnValue(29, &world.Game().gunzeis[0], &key), "");
    EXPECT_STREQ(GetGunzeiNameById(1000), "");
}

TEST_F(GunzeiColumnTest, CellsOfAnArmy) {
    CGunzei& army = world.AddArmy(4, W::kXiahou, 2500);
    // The unit has the same index as its army, so the 40 wounded set here come back in column 18
    // of army 4.
    CButai& unit = world.Game().butais[4];
    unit.wounded = 40;
    unit.heikaId2 = 19;
    unit.kindId3 = 25;
    army.marchWordB = 7;
    army.placeWordB = 0xFFFF;
    army.marchCodeB = 3;
    army.stateCode = 6;
    struct Case {
        int column;
        std::string text;
        int key;
    };
    // Text and key are two forms of one value: marchCodeB 3 gives column 8 text 18700 with key 3,
    // and stateCode 6 gives column 12 text 19366 with key 6. Blank column 10 carries key -1, not
    // 0.
    const Case cases[] = {
        {0, "4", 4},
        {3, army.GetName(), W::kXiahou},
        {4, GetBushouFullReading(W::kXiahou), W::kXiahou},
        {5, "1", 1},
        {6, GetPlaceName(7), 7},
        {8, G(18697 + 3), 3},
        {10, "", -1},
        {12, G(19360 + 6), 6},
        {14, G(6406), W::kWei},
        {15, world.Game().gundans[W::kWeiEast].GetName(), W::kWeiEast},
        {17, "2500", 2500},
        {18, "40", 40},
        {21, "0", 0},
        {22, "1", 1},
        {28, "1", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        const Shown shown = Army(c.column, army);
        EXPECT_EQ(shown.text, c.text);
        EXPECT_EQ(shown.key, c.key);
    }
    EXPECT_STREQ(GetGunzeiNameById(4), army.GetName());
    army.marchCodeA = 1;  // officers still joining
    // marchCodeB is still 3, yet with marchCodeA at 1 the cell no longer shows text 18700, and its
    // key drops to -1.
    EXPECT_EQ(Army(8, army).text, S(1488));
    EXPECT_EQ(Army(8, army).key, -1);
    // Column 2: the yes text unless the player commands an army of another force.
    EXPECT_EQ(Army(2, army).text, S(996));
    EXPECT_EQ(Army(2, army).key, 0);
    // Without units the averages are 0.
    CGunzei& empty = world.Game().gunzeis[9];
    empty.Clear();
    empty.id = 9;
    for (int column : {5, 17, 19, 20}) {
        EXPECT_EQ(Army(column, empty).text, "0");
        EXPECT_EQ(Army(column, empty).key, 0);
    }
}

TEST_F(GunzeiColumnTest, TargetColumnsPutPlacesAndArmiesApart) {
    std::vector<CGunzei*> armies;
    for (int id = 0; id < 4; ++id) {
        CGunzei& a = world.Game().gunzeis[static_cast<std::size_t>(id)];
        a.Clear();
        a.id = static_cast<std::uint16_t>(id);
        armies.push_back(&a);
    }
    armies[0]->placeWordA = 3;    // army 3
    armies[1]->placeIndex = 120;  // place 120
    armies[2]->placeIndex = 40;   // place 40
    armies[3]->placeWordA = 1;    // army 1
    EXPECT_EQ(Army(9, *armies[0]).key, 3);
    EXPECT_EQ(Army(9, *armies[1]).text, GetPlaceName(120));
    const std::vector<const CGunzei*> list(armies.begin(), armies.end());
    // Places come before armies whatever their numbers: place 40, place 120, then army 1, army 3.
    // On plain numbers army 1 would lead.
    EXPECT_EQ(Sorted(list, 9, 1), (std::vector<int>{2, 1, 3, 0}));
    EXPECT_EQ(Sorted(list, 9, 0), (std::vector<int>{0, 3, 1, 2}));
    // No target at all: before the places ascending, after them descending.
    armies[2]->placeIndex = 0xFFFF;
    // Army 2 already led with place 40, so losing its target leaves both orders unchanged.
    EXPECT_EQ(Sorted(list, 9, 1), (std::vector<int>{2, 1, 3, 0}));
    EXPECT_EQ(Sorted(list, 9, 0), (std::vector<int>{0, 3, 1, 2}));
    // Column 13 reads the target reference the same way; none against none keeps the order.
    EXPECT_EQ(Sorted(list, 13, 1), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(Army(13, *armies[0]).key, -1);
    // The player-force columns need a player with a force.
    EXPECT_EQ(Sorted(list, 29, 1), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(GunzeiColumnTest, ArmiesOfThePlayersForceSortTogether) {
    world.AddArmy(5, W::kZhang);
    world.AddArmy(6, W::kXiahou);
    world.AddArmy(7, W::kGuan);
    world.SetPlayer(W::kLiu);
    const std::vector<const CGunzei*> list = {&world.Game().gunzeis[5], &world.Game().gunzeis[6],
                                              &world.Game().gunzeis[7]};
    // Only army 6 lies outside the player's force. Armies 5 and 7 tie and keep their input order
    // in both directions, so the sort has to be stable and descending must not reverse ties.
    EXPECT_EQ(Sorted(list, 29, 1), (std::vector<int>{6, 5, 7}));
    EXPECT_EQ(Sorted(list, 29, 0), (std::vector<int>{5, 7, 6}));
    EXPECT_EQ(Sorted(list, 30, 1), (std::vector<int>{6, 5, 7}));
    // Ids do not tie, so here descending is a full reversal.
    EXPECT_EQ(Sorted(list, 0, 0), (std::vector<int>{7, 6, 5}));
}

}  // namespace
}  // namespace zorel::test
