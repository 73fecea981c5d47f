// The army list: its two tabs, the averages over the units an army has (none, one, three), the
// siege-weapon and ship counts, the sort-only columns and the choice of a row by army id.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/butai.h"
#include "data/game.h"
#include "data/gunzei.h"
#include "lists/gunzei_list.h"
#include "tests/lists/list_fixture.h"
#include "tests/rules/test_world.h"
#include "text/text_tables.h"

namespace zorel::test {
namespace {

// Army 4 of three units (4, 5, 6), army 7 of one, army 9 of none.
class ArmyListTest : public ListHarness {
protected:
    void SetUp() override {
        ListHarness::SetUp();
        GetGunzeiColumnState().Reset();
        world.AddForce(0);
        world.AddCorps(0, 0);
        world.AddCity(0, 0);
        for (int n = 0; n < 4; ++n) world.AddServing(10 + n, 0, 0);
        world.MakeRuler(0, 10);
        // Units 4 to 7 come with the armies of the same number. Units 5 and 6 are then also
        // entered in army 4's second and third places; armies 5 and 6 themselves are not used as
        // rows.
        world.AddArmy(4, 10);
        world.AddArmy(5, 11);
        world.AddArmy(6, 12);
        world.AddArmy(7, 13);
        CGunzei& three = world.Game().gunzeis[4];
        three.butaiId[1] = 5;
        three.butaiId[2] = 6;
        // The kinds counted on tab 1: unit 5 carries 18, unit 6 carries 21 and the ship 23. Units
        // 4 and 5 keep the ship they were made with, which is why column 22 reads 2 there.
        world.Game().butais[5].heikaId2 = 18;
        world.Game().butais[6].heikaId2 = 21;
        world.Game().butais[6].kindId3 = 23;
        // Troop types 1-3 of values 30, 60 and 90: army 4 averages 60, army 7 (type 1) 30.
        for (int n = 1; n <= 3; ++n) {
            // Type n goes to unit 3 + n, so units 4, 5 and 6 hold 30, 60 and 90 in attr[3], and
            // (30 + 60 + 90) / 3 gives the 60 expected in column 20.
            world.Game().heikas[static_cast<std::size_t>(n)].id = static_cast<std::uint8_t>(n);
            world.Game().heikas[static_cast<std::size_t>(n)].attr[3] = static_cast<std::uint8_t>(30 * n);
            world.Game().butais[static_cast<std::size_t>(3 + n)].heikaId = static_cast<std::uint8_t>(n);
        }
        world.Game().butais[7].heikaId = 1;
        // An army with an id but no units, to show that the averages give 0 when there is nothing
        // to divide by.
        CGunzei& empty = world.Game().gunzeis[9];
        empty.Clear();
        empty.id = 9;
    }
    std::vector<CGunzei*> Armies(std::initializer_list<int> ids) {
        std::vector<CGunzei*> out;
        for (const int id : ids) out.push_back(&world.Game().gunzeis[static_cast<std::size_t>(id)]);
        return out;
    }
    TestWorld world;
};

TEST_F(ArmyListTest, TheTabsShowTheirColumnsAndTheAveragesCountOnlyTheUnitsThere) {
    CIchiranGunzeiList list;
    list.Open();
    EXPECT_TRUE(list.IsVisible());
    list.SetRows(Armies({4, 7, 9}));
    list.SetMode(kIchiranModeSingle);
    list.SetTabs();
    list.RefreshLines();
    ASSERT_EQ(list.tab.GetTabCount(), 2);
    EXPECT_STREQ(GetGunzeiTabLabel(0), GetSystemText(793));
    EXPECT_STREQ(GetGunzeiTabLabel(1), GetSystemText(573));
    EXPECT_STREQ(GetGunzeiTabLabel(2), GetSystemText(808));
    // Ten columns and the -1 that follows them, so a column too many would fail as well.
    const std::vector<int> first(list.visibleColumnIds.begin(), list.visibleColumnIds.begin() + 11);
    EXPECT_EQ(first, (std::vector<int>{3, 14, 5, 17, 16, 19, 20, 8, 9, 2, -1}));
    // Units 5, 17 troops, 19 and 20 the averages over the units there.
    auto& three = list.lineObjects[0];
    // Cells follow the shown columns by place and not by id: cell 2 is column 5, cell 3 is column
    // 17, and cells 5 and 6 are columns 19 and 20.
    auto& one = list.lineObjects[1];
    auto& none = list.lineObjects[2];
    EXPECT_STREQ(three.cells[2].GetText(), "3");
    EXPECT_STREQ(one.cells[2].GetText(), "1");
    EXPECT_STREQ(none.cells[2].GetText(), "0");
    // Troops are added up over the three units, unlike the two averages.
    EXPECT_STREQ(three.cells[3].GetText(), "3000");
    EXPECT_STREQ(three.cells[6].GetText(), "60");
    EXPECT_STREQ(one.cells[6].GetText(), "30");
    EXPECT_STREQ(none.cells[5].GetText(), "0");
    EXPECT_STREQ(none.cells[6].GetText(), "0");
    // Tab 1: the siege weapons 18-21 and the ships 22-25.
    list.tab.SelectTab(1);
    list.OnTabChanged();
    std::vector<std::string> counts;
    // Cells 1 to 8 hold columns 18 to 25. The line object is the same one as before the change of
    // tab, with its cells filled anew, so the reference stays good.
    for (int i = 1; i <= 8; ++i) counts.emplace_back(three.cells[static_cast<std::size_t>(i)].GetText());
    EXPECT_EQ(counts, (std::vector<std::string>{"1", "0", "0", "1", "2", "1", "0", "0"}));
    list.Close();
}

TEST_F(ArmyListTest, SortOnlyColumnsPutHigherKeysFirstAndAnArmyIdScrollsToItsRow) {
    // Direction 0 puts the higher key first and 1 the lower. Columns 29 and 30 are shown on
    // neither tab, yet have a direction and, as column 29 shows below, a width.
    for (const int column : {29, 30, 16, 5, 7}) EXPECT_EQ(SGunzeiListTraits::DefaultDirection(column), 0) << column;
    for (const int column : {0, 3, 14, 15}) EXPECT_EQ(SGunzeiListTraits::DefaultDirection(column), 1) << column;
    EXPECT_EQ(SGunzeiListTraits::Width(29), 52);
    std::vector<CGunzei*> many;
    // Thirty armies in the order of their ids, so army n stands in row n - 100 and there are
    // enough rows to scroll.
    for (int n = 100; n < 130; ++n) {
        CGunzei& army = world.Game().gunzeis[static_cast<std::size_t>(n)];
        army.Clear();
        army.id = static_cast<std::uint16_t>(n);
        many.push_back(&army);
    }
    CIchiranGunzeiList list;
    list.Open();
    list.SetRows(many);
    list.SetMode(kIchiranModeSingle);
    list.SetTabs();
    // Army 110 is in row 110 - 100 = 10, and that row comes to the top.
    list.SelectGunzei(110);
    EXPECT_EQ(list.topRow, 10);
    // Neither 1000 nor -1 is the id of a row; the list must stay where the last good call left it.
    list.SelectGunzei(1000);
    list.SelectGunzei(-1);
    EXPECT_EQ(list.topRow, 10);
    list.Close();
}

}  // namespace
}  // namespace zorel::test
