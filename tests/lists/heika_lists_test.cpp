// The troop-type, siege-weapon and ship lists: their tabs and presets, the unit columns, the
// description column that orders nothing, the guides the siege-weapon and ship lists put up and
// give back, and the chosen troop type.
#include <gtest/gtest.h>

#include <vector>

#include "data/game.h"
#include "data/heika.h"
#include "lists/heika_lists.h"
#include "tests/lists/list_fixture.h"
#include "tests/rules/test_world.h"
#include "text/text_tables.h"
#include "ui/system/filter_win_mgr.h"

namespace zorel::test {
namespace {

class HeikaListTest : public ListHarness {
protected:
    // The column state is shared between tests and is reset first. Each record then gets its own
    // index as id, so the numbers passed to Kinds are the ones RowIds and the chosen troop type
    // give back.
    void SetUp() override {
        ListHarness::SetUp();
        GetHeikaColumnState().Reset();
        for (std::size_t n = 0; n < CHeika::kCount; ++n) world.Game().heikas[n].id = static_cast<std::uint8_t>(n);
    }
    std::vector<CHeika*> Kinds(std::initializer_list<int> ids) {
        std::vector<CHeika*> out;
        for (const int id : ids) out.push_back(&world.Game().heikas[static_cast<std::size_t>(id)]);
        return out;
    }
    TestWorld world;
};

TEST_F(HeikaListTest, TheTroopTypesPutTheFirstTabBeforeTheirTwoAndTabTwoShowsTheUnitColumns) {
    struct Case {
        int first;
        std::vector<int> tabs;
    };
    // A first tab of 0, 2 or 3 is put before the fixed pair 0 and 1, even when that shows tab 0
    // twice. With -1 or 4 nothing is put in front and two tabs remain.
    for (const Case& c : {Case{2, {2, 0, 1}}, Case{0, {0, 0, 1}}, Case{3, {3, 0, 1}}, Case{-1, {0, 1}}, Case{4, {0, 1}}}) {
        SCOPED_TRACE(c.first);
        CIchiranHeikaList list;
        list.Open();
        list.SetRows(Kinds({0, 1, 2}));
        list.SetMode(kIchiranModeSingle);
        list.SetTabs(c.first);
        ASSERT_EQ(list.tab.GetTabCount(), static_cast<int>(c.tabs.size()));
        for (std::size_t i = 0; i < c.tabs.size(); ++i) EXPECT_EQ(list.tab.tabIds[i], c.tabs[i]) << i;
        list.Close();
    }
    // Tab 2 can be shown, but its label is text 808, while tabs 0 and 1 have texts of their own.
    EXPECT_STREQ(GetHeikaTabLabel(2), GetSystemText(808));
    EXPECT_STREQ(GetHeikaTabLabel(0), GetSystemText(793));
    EXPECT_STREQ(GetHeikaTabLabel(1), GetSystemText(807));
    CIchiranHeikaList list;
    list.Open();
    list.SetRows(Kinds({0, 1}));
    list.SetMode(kIchiranModeSingle);
    // Tab 2 comes first and is therefore the one shown, so its columns can be read without
    // selecting a tab.
    list.SetTabs(2);
    const std::vector<int> shown(list.visibleColumnIds.begin(), list.visibleColumnIds.begin() + 6);
    EXPECT_EQ(shown, (std::vector<int>{1, 6, 16, 20, 21, 22}));
    // Without a unit the unit columns stay empty.
    list.RefreshLines();
    // CellText is asked by column id, not by the cell's place on the line: columns 21 and 22 stand
    // at places 4 and 5.
    EXPECT_STREQ(list.lineObjects[0].CellText(21), "");
    EXPECT_STREQ(list.lineObjects[0].CellText(22), "");
    list.Close();
}

TEST_F(HeikaListTest, TheSiegeWeaponsAndShipsShowTheirPresetsAndTheDescriptionOrdersNothing) {
    // The arguments are the tab and the place on it. The same pair gives a different column in
    // each kind of list, 2 for siege weapons and 3 for ships at (0, 0), and a tab past the last
    // gives -1.
    EXPECT_EQ(THeikaListTraits<ETroopListKind::SiegeWeapons>::PresetColumn(0, 0), 2);
    EXPECT_EQ(THeikaListTraits<ETroopListKind::SiegeWeapons>::PresetColumn(1, 1), 15);
    EXPECT_EQ(THeikaListTraits<ETroopListKind::Ships>::PresetColumn(0, 0), 3);
    EXPECT_EQ(THeikaListTraits<ETroopListKind::Ships>::PresetColumn(2, 0), -1);
    EXPECT_EQ(THeikaListTraits<ETroopListKind::TroopTypes>::PresetColumn(1, 3), 5);
    CIchiranHeikiList list;
    list.Open();
    // An order that is neither rising nor falling: sorting by id would give 1, 3, 5, 9 or the
    // reverse, so an unwanted sort would show.
    list.SetRows(Kinds({5, 3, 9, 1}));
    list.SetMode(kIchiranModeView);
    list.SetTabs();
    ASSERT_EQ(list.tab.GetTabCount(), 2);
    list.tab.SelectTab(1);
    list.OnTabChanged();
    ASSERT_EQ(list.visibleColumnIds[2], 5);
    // Two clicks, since the second would ask for the other direction. The activated button is set
    // before each sort and cleared after it, so no pointer into this list remains once it closes.
    for (int click = 0; click < 2; ++click) {
        Layers().activated = &list.columnButtons[2];
        list.SortByColumn();
        Layers().activated = nullptr;
        EXPECT_EQ(RowIds(list), (std::vector<int>{5, 3, 9, 1})) << click;
    }
    list.Close();
}

TEST_F(HeikaListTest, TheSiegeWeaponsAndShipsGiveTheKeptGuideBack) {
    // The guide is the caption of one shared manager. A list puts its own image there on opening
    // and has to give back the image it found on closing.
    CFilterWinMgr* manager = GetFilterWinMgr();
    ASSERT_NE(manager, nullptr);
    struct Case {
        int kept;
        bool shownAfter;
    };
    // The image returns in all three cases, but whether the caption is visible depends on it: 91
    // and -1 leave it shown, 139 leaves it hidden.
    for (const Case c : {Case{91, true}, Case{139, false}, Case{-1, true}}) {
        SCOPED_TRACE(c.kept);
        manager->Caption().captionImage = c.kept;
        CIchiranHeikiList siege;
        siege.Open();
        EXPECT_EQ(manager->Caption().captionImage, 92);
        siege.Close();
        EXPECT_EQ(manager->Caption().captionImage, c.kept);
        EXPECT_EQ(manager->Caption().visible != 0, c.shownAfter);
        // Opened after the siege-weapon list has closed, so it finds the restored image. It must
        // return that one, not the 92 the other list showed in between.
        CIchiranKansenList ships;
        ships.Open();
        EXPECT_EQ(manager->Caption().captionImage, 93);
        ships.Close();
        EXPECT_EQ(manager->Caption().captionImage, c.kept);
    }
}

TEST_F(HeikaListTest, AClickOnALineGivesItsTroopType) {
    CIchiranHeikaList list;
    list.Open();
    list.SetRows(Kinds({7, 39, 12}));
    list.SetMode(kIchiranModeSingle);
    list.SetTabs(-1);
    list.RefreshLines();
    EXPECT_EQ(list.GetSelectedHeika(), -1) << "nothing chosen yet";
    // The click has to be scripted before RunModal, which does not return until the list ends.
    // Until then the selection reads -1, also with rows on show.
    Script(ClickLine(1));
    EXPECT_TRUE(list.RunModal());
    EXPECT_EQ(list.GetSelectedHeika(), 39) << "the entry for no equipment";
    list.Close();
}

}  // namespace
}  // namespace zorel::test
