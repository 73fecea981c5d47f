/*
 * Checks the list columns of troop types and of achievements, which keep separate sort states.
 * Troop cells are built from a record in the test world and, for some columns, from a unit passed
 * along with it. Achievement cells are looked up by number and draw on the global play record, so
 * that record is cleared together with both states around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/war_heiki.h"
#include "data/play_record.h"
#include "data/system_data.h"
#include "rules/list_sort.h"
#include "tests/text/columns/column_fixture.h"
#include "text/columns/heika_columns.h"

namespace zorel::test {
namespace {

using W = World;

class HeikaColumnTest : public ColumnTest {
protected:
    void SetUp() override {
        ColumnTest::SetUp();
        GetHeikaColumnState().Reset();
        GetJissekiColumnState().Reset();
        GetPlayRecord().Clear();
    }
    void TearDown() override {
        GetHeikaColumnState().Reset();
        GetJissekiColumnState().Reset();
        GetPlayRecord().Clear();
        ColumnTest::TearDown();
    }
    // Hands out a cleared slot of the world's own table. Because it is a reference into that
    // table, lookups by type number see the same values that a test sets on it.
    CHeika& Type(int id) {
        CHeika& h = world.Game().heikas[static_cast<std::size_t>(id)];
        h.Clear();
        h.id = static_cast<std::uint8_t>(id);
        return h;
    }
    std::string Text(int column, const CHeika& h, int* key, const CButai* unit = nullptr) {
        return GetHeikaColumnValue(column, &h, key, unit);
    }
};

TEST_F(HeikaColumnTest, CataloguesAndCellsOfTroopTypes) {
    EXPECT_STREQ(GetHeikaColumnHeader(0), "");
    EXPECT_EQ(GetHeikaColumnHeader(15), S(924));
    EXPECT_EQ(GetHeikaColumnWidth(5), 40);
    EXPECT_EQ(GetHeikaColumnDefaultSort(5), -1);
    EXPECT_EQ(GetJissekiColumnHeader(2), S(1580));
    EXPECT_EQ(GetJissekiColumnWidth(6), 52);
    int key = 0;
    CHeika& spear = Type(2);
    spear.attr = {1, 240, 255, 3, 200, 0, 7, 0, 0, 0};
    // The cast wraps -3 to 65533, the unsigned form of the same 16 bits.
    spear.valueD = static_cast<std::uint16_t>(-3);
    spear.codeB = 1;
    struct Case {
        int column;
        std::string text;
        int key;
    };
    const Case cases[] = {{1, G(17223 + 2), 2}, {6, G(17343 + 1), 1}, {8, "250", 250}, {11, "7", 7},
                          {15, S(648), 0},       {18, "-1", -1},        {20, S(1578), 0}, {21, "", 0}, {22, "", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        // No case expects -5, so a key left over from an earlier column cannot pass for a fresh
        // one.
        key = -5;
        const std::string text = Text(c.column, spear, &key);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(key, c.key);
    }
    // Type 39 keeps its name and its id as key, while the other columns tried stay blank with key
    // 0, even though attr[1] is filled in.
    CHeika& placeholder = Type(39);
    placeholder.attr[1] = 9;
    EXPECT_EQ(Text(3, placeholder, &key), placeholder.GetName());
    EXPECT_EQ(key, 39);
    for (int column : {0, 7, 15, 18}) {
        EXPECT_EQ(Text(column, placeholder, &key), "");
        EXPECT_EQ(key, 0);
    }
    EXPECT_EQ(Text(15, Type(24), &key), S(1794));
    // With a unit: the leader's aptitude cell for the type's class.
    world.AddArmy(4, W::kXiahou);
    spear.attr[0] = 1;
    // Without a unit this column was blank with key 0. With one, its text must equal officer
    // column 39 for the leader of army 4, so the two lists cannot drift apart.
    EXPECT_EQ(Text(21, spear, &key, &world.Game().butais[4]),
              GetBushouColumnValueById(39, W::kXiahou, nullptr, nullptr));
}

// The siege weapons' list heads column 19 with the durability: a weapon shows there the
// durability the battle gives it when it is placed, within 0-5000, and column 12 another field.
TEST_F(HeikaColumnTest, TheDurabilityColumnShowsWhatTheBattleGivesTheWeapon) {
    CHeika& ram = Type(19);
    ram.valueE = 7;
    // 1500 lies inside the range and 9000 above its upper end of 5000, so both the plain and the
    // limited value are covered.
    for (const int durability : {1500, 9000}) {
        SCOPED_TRACE(durability);
        ram.valueA = static_cast<std::uint16_t>(durability);
        int key = -5;
        // The expected number comes from the battle's own function, so a change to that rule must
        // reach the column as well.
        EXPECT_EQ(Text(19, ram, &key), std::to_string(GetHeikaDurabilityFor(-1, 19)));
        EXPECT_EQ(key, GetHeikaDurabilityFor(-1, 19));
        // Column 12 stays at valueE, 7, while valueA changes between the two rounds.
        EXPECT_EQ(Text(12, ram, &key), "7");
    }
}

TEST_F(HeikaColumnTest, AchievementProgressAndItsSorts) {
    CPlayRecord& record = GetPlayRecord();
    record.recordWordA = 40;
    record.SetUnlocked(5);
    int key = 0;
    EXPECT_EQ(std::string(GetJissekiColumnValue(3, 9, &key)), "40");
    EXPECT_EQ(std::string(GetJissekiColumnValue(4, 9, &key)), "100");
    EXPECT_EQ(std::string(GetJissekiColumnValue(4, 39, &key)), "50");
    // A blank progress cell can still carry a key: achievement 4 gives 4, while number 43 below
    // gives 0.
    EXPECT_STREQ(GetJissekiColumnValue(3, 4, &key), "");
    EXPECT_EQ(key, 4);
    EXPECT_EQ(std::string(GetJissekiColumnValue(2, 5, &key)), S(996));
    EXPECT_STREQ(GetJissekiColumnValue(1, 43, &key), "");
    EXPECT_EQ(key, 0);
    std::vector<int> list = {4, 9, 10, 5};
    GetJissekiColumnState().sortColumn = 3;
    GetJissekiColumnState().sortAscending = 0;
    SortRecordList(list, CompareJissekiByColumn);
    // Only 9, with progress 40, moves to the front. 4, 10 and 5 keep their input order.
    EXPECT_EQ(list, (std::vector<int>{9, 4, 10, 5}));
    // The achieved mark sorts reversed: s995 before s996 when descending.
    GetJissekiColumnState().sortColumn = 2;
    // This sorts the list as the previous sort left it, still descending. Only the place of 5, the
    // one unlocked achievement, is checked.
    SortRecordList(list, CompareJissekiByColumn);
    EXPECT_EQ(list.back(), 5);
    GetJissekiColumnState().sortAscending = 1;
    SortRecordList(list, CompareJissekiByColumn);
    EXPECT_EQ(list.front(), 5);
}

}  // namespace
}  // namespace zorel::test
