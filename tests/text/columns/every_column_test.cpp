// Every column of the force, corps, army, unit, city and troop-type lists over the test world:
// each cell is a text that fits its buffer, a null record gives the empty text with key 0, and
// sorting by the column in either direction gives back the same records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "rules/list_sort.h"
#include "tests/text/columns/column_fixture.h"
#include "text/columns/butai_columns.h"
#include "text/columns/city_columns.h"
#include "text/columns/force_columns.h"
#include "text/columns/gunzei_columns.h"
#include "text/columns/heika_columns.h"

namespace zorel::test {
namespace {

using W = World;

class EveryColumnTest : public ColumnTest {
protected:
    void SetUp() override {
        ColumnTest::SetUp();
        // Units and armies 4 to 6 get leaders and troops, while number 9, swept as well, is not
        // set up here. The sweep thus meets both filled and bare records.
        world.AddArmy(4, W::kXiahou, 2500);
        world.AddArmy(5, W::kGuan, 900);
        world.AddArmy(6, W::kZhang, 900);
        // Gives armies 5 and 6 different place fields, so the place columns do not see the same
        // data on each record.
        world.Game().gunzeis[5].placeWordA = 4;
        world.Game().gunzeis[6].placeIndex = 30;
        // Some columns show their content only for the player's own force; without a player they
        // would give just the placeholder.
        world.SetPlayer(W::kXun);
        for (int id = 0; id < 6; ++id) world.Game().heikas[static_cast<std::size_t>(id)].id = static_cast<std::uint8_t>(id);
        // The officer count columns read totals kept in the column states, so the totals are taken
        // once the world is complete.
        CountForceBushou();
        CountGundanBushou();
    }
    void TearDown() override {
        // The sweep leaves its last column and direction in each of these shared states, and the
        // counts as well, so they are cleared for the tests that follow.
        GetForceColumnState().Reset();
        GetGundanColumnState().Reset();
        GetGunzeiColumnState().Reset();
        GetButaiColumnState().Reset();
        GetCityColumnState().Reset();
        GetHeikaColumnState().Reset();
        ColumnTest::TearDown();
    }

    // Cells of every column on every record, then the sorts both ways.
    template <class T, class Value, class Set, class Less>
    void Sweep(const char* kind, std::vector<const T*> records, int columns, Value value, Set setState, Less less) {
        // The lists differ in how a cell is read and where the sort state lives, so both come in
        // as callables and the loop stays the same for each kind.
        for (int column = 0; column < columns; ++column) {
            SCOPED_TRACE(std::string(kind) + " column " + std::to_string(column));
            // Starts away from 0, so the check below proves that the null record writes the key.
            int key = 5;
            EXPECT_STREQ(value(column, nullptr, &key), "");
            EXPECT_EQ(key, 0);
            for (const T* record : records) {
                const char* text = value(column, record, &key);
                // An assertion that ends the sweep, since the length of a null text cannot be
                // taken. It leaves only this call; the sweeps of the other kinds still run.
                ASSERT_NE(text, nullptr);
                // At most 127 characters, which leaves room for the terminator in 128 bytes.
                EXPECT_LT(std::strlen(text), 128u);
            }
            for (int ascending : {1, 0}) {
                std::vector<const T*> sorted = records;
                // Must come before the sort, because the comparator takes its column and direction
                // from the state alone.
                setState(column, ascending);
                SortRecordList(sorted, less);
                std::vector<const T*> a = sorted;
                std::vector<const T*> b = records;
                // Ordering both lists by address removes the effect of the column sort. What
                // remains to compare is the set of records, so a lost or doubled one shows up
                // whatever order the column gave.
                std::sort(a.begin(), a.end());
                std::sort(b.begin(), b.end());
                EXPECT_EQ(a, b);
            }
        }
    }
};

TEST_F(EveryColumnTest, EveryColumnOfEveryKind) {
    CGame& game = world.Game();
    // The record type is spelled out because it cannot be deduced from a braced list. Cells use
    // reference 60, which stands for the player's force, while the sort state carries Shu as its
    // own reference.
    Sweep<CForce>(
        "force", {&game.forces[0], &game.forces[1], &game.forces[2]}, kForceColumnCount,
        [](int c, const CForce* f, int* k) { return GetForceColumnValue(c, f, k, 60); },
        [](int c, int a) { SetForceSortState(c, a, W::kShu); }, CompareForceByColumn);
    Sweep<CGundan>(
        "corps", {&game.gundans[0], &game.gundans[1], &game.gundans[2], &game.gundans[7]}, kGundanColumnCount,
        GetGundanColumnValue,
        [](int c, int a) {
            GetGundanColumnState().sortColumn = c;
            GetGundanColumnState().sortAscending = a;
        },
        CompareGundanByColumn);
    // Army 9 is the one that setup leaves alone; the same holds for unit 9 in the unit sweep.
    Sweep<CGunzei>(
        "army", {&game.gunzeis[4], &game.gunzeis[5], &game.gunzeis[6], &game.gunzeis[9]}, kGunzeiColumnCount,
        GetGunzeiColumnValue,
        [](int c, int a) {
            GetGunzeiColumnState().sortColumn = c;
            GetGunzeiColumnState().sortAscending = a;
        },
        CompareGunzeiByColumn);
    Sweep<CButai>(
        "unit", {&game.butais[4], &game.butais[5], &game.butais[6], &game.butais[9]}, kButaiColumnCount,
        GetButaiColumnValue,
        [](int c, int a) {
            GetButaiColumnState().sortColumn = c;
            GetButaiColumnState().sortAscending = a;
        },
        CompareButaiByColumn);
    // City 59 goes along as a high id. The null callback means column 62 has to cope without a
    // text source.
    Sweep<CCity>(
        "city", {&game.cities[0], &game.cities[1], &game.cities[2], &game.cities[3], &game.cities[4], &game.cities[59]},
        kCityColumnCount, [](int c, const CCity* city, int* k) { return GetCityColumnValue(c, city, k, nullptr); },
        [](int c, int a) {
            GetCityColumnState().sortColumn = c;
            GetCityColumnState().sortAscending = a;
        },
        CompareCityByColumn);
    // Types 0, 1 and 5 had their ids written in setup, while 39 keeps whatever the world gave it.
    Sweep<CHeika>(
        "troop", {&game.heikas[0], &game.heikas[1], &game.heikas[5], &game.heikas[39]}, kHeikaColumnCount,
        [](int c, const CHeika* h, int* k) { return GetHeikaColumnValue(c, h, k, nullptr); },
        [](int c, int a) {
            GetHeikaColumnState().sortColumn = c;
            GetHeikaColumnState().sortAscending = a;
        },
        CompareHeikaByColumn);
}

}  // namespace
}  // namespace zorel::test
