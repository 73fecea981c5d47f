// The rank list: its tabs and the tab choice of its callers, first-click directions, the bonus
// kinds, the forces column for none to many forces and its sort, the long text that orders
// nothing, every cell keeping its own text, and the locked rows of the rank dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/bushou.h"
#include "data/game.h"
#include "data/rank.h"
#include "lists/rank_list.h"
#include "tests/lists/list_fixture.h"
#include "tests/rules/test_world.h"
#include "text/text_tables.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace {

// Forces 0-3 ruled by officers 10-13. Rank 5 is held in no force, rank 6 in force 0 (its ruler),
// rank 7 in forces 0 and 1, rank 8 in all four.
class RankListTest : public ListHarness {
protected:
    // Builds the holders of ranks 5 to 8 that the forces column counts. Every officer gets a force
    // first and a rank afterwards, and the officer list is filled last.
    void SetUp() override {
        ListHarness::SetUp();
        ResetSmallColumnStates();
        for (std::size_t n = 0; n < CRank::kCount; ++n) world.Game().ranks[n].id = static_cast<std::uint8_t>(n);
        // Force f gets corps f, city f and officer 10 + f, who serves there before he is made its
        // ruler.
        for (int f = 0; f < 4; ++f) {
            world.AddForce(f);
            world.AddCorps(f, f);
            world.AddCity(f, f);
            world.AddServing(10 + f, f, f);
            world.MakeRuler(f, 10 + f);
        }
        world.Officer(10).rankId = 6;
        // Rank 7 is held by officer 20 in force 0 and by ruler 11 in force 1, which makes two
        // forces. Rank 8 is held by 21, 22, 12 and 13 in forces 0, 1, 2 and 3, which makes four.
        world.AddServing(20, 0, 0).rankId = 7;
        world.Officer(11).rankId = 7;
        world.AddServing(21, 0, 0).rankId = 8;
        world.Officer(12).rankId = 8;
        world.Officer(13).rankId = 8;
        world.AddServing(22, 1, 1).rankId = 8;
        CGame& game = world.Game();
        game.officerList.Clear();
        // The list is cleared and then filled with exactly these seven, so no other officer can
        // add a force to a count.
        for (const int id : {10, 11, 12, 13, 20, 21, 22}) (void)game.officerList.Add(static_cast<std::uint16_t>(id));
    }
    std::vector<CRank*> Ranks(std::initializer_list<int> ids) {
        std::vector<CRank*> out;
        for (const int id : ids) out.push_back(&world.Game().ranks[static_cast<std::size_t>(id)]);
        return out;
    }
    // Takes a list through the steps every test here needs before it reads cells: open, rows,
    // mode, tabs, and last the refresh that fills the lines. A firstTab of -1 asks for the default
    // tabs alone, so tab 0 is the one shown.
    void OpenOver(CIchiranRankList& list, std::initializer_list<int> ids, int firstTab = -1) {
        list.Open();
        list.SetRows(Ranks(ids));
        list.SetMode(kIchiranModeSingleOk);
        list.SetTabs(firstTab, true);
        list.RefreshLines();
    }
    // The position counts the visible columns from 0 and is not a column id; under tab 0, position
    // 8 is column 13.
    void Click(CIchiranRankList& list, int position) {
        GetWindowLayers().activated = &list.columnButtons[static_cast<std::size_t>(position)];
        list.SortByColumn();
        GetWindowLayers().activated = nullptr;
    }
    TestWorld world;
};

TEST_F(RankListTest, TheTabsFollowTheFirstTabAndTheDefaultsAndEachShowsItsColumns) {
    struct Case {
        int first;
        bool defaults;
        std::vector<int> tabs;
    };
    // The defaults add tabs 0 and 1 after the first tab without removing repeats, so 0 gives 0, 0,
    // 1. Tab 3 stands alone even when the defaults are asked for.
    for (const Case& c : {Case{0, true, {0, 0, 1}}, Case{1, true, {1, 0, 1}}, Case{-1, true, {0, 1}},
                          Case{3, true, {3}}, Case{3, false, {3}}, Case{2, false, {2}}}) {
        SCOPED_TRACE(c.first);
        CIchiranRankList list;
        list.Open();
        list.SetRows(Ranks({1, 2}));
        list.SetMode(kIchiranModeView);
        list.SetTabs(c.first, c.defaults);
        std::vector<int> tabs;
        for (int t = 0; t < list.tab.GetTabCount(); ++t) tabs.push_back(list.tab.tabIds[static_cast<std::size_t>(t)]);
        EXPECT_EQ(tabs, c.tabs);
        list.Close();
    }
    // Indexed by tab number. Tabs 2 and 3 show the same columns.
    const std::vector<std::vector<int>> presets = {
        {1, 3, 4, 5, 6, 7, 8, 10, 13}, {1, 8, 10, 12}, {1, 2, 3, 4, 5, 6, 7, 8, 11, 14}, {1, 2, 3, 4, 5, 6, 7, 8, 11, 14}};
    for (int t = 0; t < 4; ++t) {
        CIchiranRankList list;
        OpenOver(list, {1, 2}, t);
        std::vector<int> shown;
        // Unused column places hold a negative id and are passed over, so the comparison is with
        // the shown columns alone.
        for (const std::int32_t id : list.visibleColumnIds)
            if (id >= 0) shown.push_back(id);
        EXPECT_EQ(shown, presets[static_cast<std::size_t>(t)]) << t;
        EXPECT_EQ(GetFilterWinMgr()->Caption().captionImage, kRankListGuide);
        list.Close();
    }
    EXPECT_STREQ(GetRankTabLabel(0), GetSystemText(793));
    EXPECT_STREQ(GetRankTabLabel(1), GetSystemText(1052));
    EXPECT_STREQ(GetRankTabLabel(2), GetSystemText(808));
    // These columns start with the lowest value, the next group with the highest, and column 12,
    // the long text, has no order.
    for (const int column : {0, 1, 2, 11}) EXPECT_EQ(SRankListTraits::DefaultDirection(column), 1) << column;
    for (const int column : {3, 8, 10, 13, 14}) EXPECT_EQ(SRankListTraits::DefaultDirection(column), 0) << column;
    EXPECT_EQ(SRankListTraits::DefaultDirection(12), -1);
}

TEST_F(RankListTest, TheBonusKindsFillTheirAbilityColumns) {
    struct Case {
        int kind;
        std::vector<std::string> cells;  // columns 4-7
    };
    // Kind 1 fills columns 4 and 5, kind 2 fills 6 and 7, and kind 3 fills all four. The number
    // comes from rankLevel2, yet kind 0 leaves the cells blank although that is 3 here too.
    for (const Case& c : {Case{0, {"", "", "", ""}}, Case{1, {"+3", "+3", "", ""}}, Case{2, {"", "", "+3", "+3"}},
                          Case{3, {"+3", "+3", "+3", "+3"}}}) {
        SCOPED_TRACE(c.kind);
        CRank& rank = world.Game().ranks[1];
        rank.rankKind = static_cast<std::uint8_t>(c.kind);
        rank.rankLevel2 = 3;
        CIchiranRankList list;
        OpenOver(list, {1});
        // Tab 0: columns 1, 3, then 4-7.
        std::vector<std::string> cells;
        for (std::size_t i = 2; i < 6; ++i) cells.emplace_back(list.lineObjects[0].cells[i].GetText());
        EXPECT_EQ(cells, c.cells);
        list.Close();
    }
}

TEST_F(RankListTest, TheForcesColumnCountsTheForcesAndSortsByTheirNumber) {
    CIchiranRankList list;
    OpenOver(list, {5, 8, 6, 7});
    ASSERT_EQ(list.visibleColumnIds[8], 13);
    std::vector<int> keys;
    for (const int id : {5, 6, 7, 8}) {
        // No count can be -5, so a call that failed to write the key would show up in the list of
        // keys.
        int key = -5;
        (void)GetRankColumnValue(13, &world.Game().ranks[static_cast<std::size_t>(id)], &key);
        keys.push_back(key);
    }
    // The key is the number of forces and not of officers, so the column can be sorted without
    // comparing its texts.
    EXPECT_EQ(keys, (std::vector<int>{0, 1, 2, 4}));
    EXPECT_STREQ(list.lineObjects[0].cells[8].GetText(), "");
    const std::string many = list.lineObjects[1].cells[8].GetText();
    // With four forces the cell gives the number together with system text 514; with two it uses
    // system text 1003 instead.
    EXPECT_NE(many.find(GetSystemText(514)), std::string::npos);
    EXPECT_NE(many.find('4'), std::string::npos);
    const std::string two = list.lineObjects[3].cells[8].GetText();
    EXPECT_NE(two.find(GetSystemText(1003)), std::string::npos);
    // Higher counts first, then lower first; equal keys never occur here, so the order is full.
    Click(list, 8);
    EXPECT_EQ(RowIds(list), (std::vector<int>{8, 7, 6, 5}));
    Click(list, 8);
    EXPECT_EQ(RowIds(list), (std::vector<int>{5, 6, 7, 8}));
    // Each cell holds the text of its own column, the long ones included.
    list.RefreshLines();
    for (const auto& line : list.lineObjects) {
        // Lines beyond the four rows have no record, and places beyond the tab's columns have a
        // negative id; neither has a text to compare.
        if (line.row.record == nullptr) continue;
        for (int i = 0; i < kIchiranColumnCount; ++i) {
            const int id = line.columnIds[static_cast<std::size_t>(i)];
            if (id < 0) continue;
            // The string makes this a comparison of contents. Two plain char pointers would be
            // compared by address.
            EXPECT_EQ(std::string(line.cells[static_cast<std::size_t>(i)].GetText()), GetRankColumnValue(id, line.row.record, nullptr)) << id;
        }
    }
    list.Close();
}

TEST_F(RankListTest, TheLongTextOrdersNothingAndEqualGradesKeepTheirOrder) {
    // Ranks 2 and 4 get grade 5, ranks 1 and 3 get grade 3, so the rows 4, 1, 2, 3 start with the
    // grades 5, 3, 5, 3.
    for (const int id : {1, 2, 3, 4}) world.Game().ranks[static_cast<std::size_t>(id)].rankLevel = id % 2 == 0 ? 5 : 3;
    CIchiranRankList list;
    OpenOver(list, {4, 1, 2, 3}, 1);
    ASSERT_EQ(list.visibleColumnIds[3], 12);
    Click(list, 3);
    // A direction of -1 marks a column without an order, and the second click leaves the rows in
    // place as well.
    EXPECT_EQ(list.sortAscending, -1);
    EXPECT_EQ(RowIds(list), (std::vector<int>{4, 1, 2, 3}));
    Click(list, 3);
    EXPECT_EQ(RowIds(list), (std::vector<int>{4, 1, 2, 3}));
    // Grade (column 8): higher first, the equal ones in their row order.
    ASSERT_EQ(list.visibleColumnIds[1], 8);
    Click(list, 1);
    // The grade 5 rows keep 4 before 2 and the grade 3 rows 1 before 3, as in the starting order.
    EXPECT_EQ(RowIds(list), (std::vector<int>{4, 2, 1, 3}));
    list.Close();
}

TEST_F(RankListTest, LockedRowsAreNeverEnabledAndAListOfOtherRanksChangesNothing) {
    CIchiranRankList list;
    OpenOver(list, {1, 2, 3});
    // Rank 40 is not among the rows, so there is nothing to match and no row may end up locked.
    list.LockRows(Ranks({40}));
    for (const auto& row : list.rows) EXPECT_EQ(row.locked, 0);
    list.LockRows(Ranks({2}));
    EXPECT_EQ(list.rows[1].locked, 1);
    EXPECT_EQ(list.rows[1].enabled, 0);
    // No refresh is called after LockRows, so the lock has to reach the line on screen as well as
    // the row behind it.
    EXPECT_EQ(list.lineObjects[1].row.locked, 1);
    EXPECT_FALSE(list.lineObjects[1].IsEnabled());
    EXPECT_TRUE(list.lineObjects[0].IsEnabled());
    list.Close();
}

}  // namespace
}  // namespace zorel::test
