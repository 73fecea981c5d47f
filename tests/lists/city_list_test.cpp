// The city list: its tabs and their columns, first-click directions, the stable sort, the
// directive details that order nothing, the ticks given by the caller, and the map choice's
// three outcomes over a stand-in selection run.
#include <gtest/gtest.h>

#include <vector>

#include "data/city.h"
#include "data/game.h"
#include "lists/city_list.h"
#include "lists/map_city_choice.h"
#include "tests/lists/list_fixture.h"
#include "tests/rules/test_world.h"
#include "screens/strategy_screen.h"
#include "text/text_tables.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace {

// What the stand-in selection run answers, and the candidates it was given.
struct SCityListMapScript {
    SMapCityPick answer;
    std::vector<int> candidates;
    // Stays -1 until a run has happened, so a kind that was really passed can be told from none.
    int kind = -1;
    int runs = 0;
};
// The runner is installed as a plain function and can carry no state of its own, so the script is
// a global that SetUp renews for every test.
SCityListMapScript g_cityListScript;

SMapCityPick CityListScriptedRun(const std::vector<CCity*>& candidates, int kind) {
    ++g_cityListScript.runs;
    g_cityListScript.kind = kind;
    // Only the candidates of the latest run are kept, while the count of runs goes on. Ids are
    // noted instead of pointers, so a test can compare them with plain numbers.
    g_cityListScript.candidates.clear();
    for (const CCity* city : candidates) g_cityListScript.candidates.push_back(city->GetId());
    return g_cityListScript.answer;
}

class CityListTest : public ListHarness {
protected:
    void SetUp() override {
        ListHarness::SetUp();
        // The column state is shared and outlives a list, so it is reset before each test.
        GetCityColumnState().Reset();
        for (int n = 0; n < CCity::kCount; ++n) {
            CCity& city = world.AddCity(n, TestWorld::kNone);
            city.id = static_cast<std::uint8_t>(n);
        }
        g_cityListScript = SCityListMapScript{};
        InstallMapCitySelectionRunner(&CityListScriptedRun);
    }
    void TearDown() override {
        InstallMapCitySelectionRunner(nullptr);
        ListHarness::TearDown();
    }
    std::vector<CCity*> Cities(std::initializer_list<int> ids) {
        std::vector<CCity*> out;
        for (const int id : ids) out.push_back(&world.City(id));
        return out;
    }
    // Opens a list in the order the tests rely on: the rows and the mode are there before the tabs
    // are set, and the lines are refreshed last, when the columns are known.
    void OpenOver(CIchiranCityList& list, std::initializer_list<int> ids, int mode) {
        list.Open();
        list.SetRows(Cities(ids));
        list.SetMode(mode);
        list.SetTabs();
        list.RefreshLines();
    }
    static std::vector<int> Shown(const CIchiranCityList& list) {
        std::vector<int> ids;
        // A negative id marks an unused column slot, so what remains is the columns in the order
        // shown.
        for (const std::int32_t id : list.visibleColumnIds)
            if (id >= 0) ids.push_back(id);
        return ids;
    }
    static std::vector<int> CheckedIds(const CIchiranCityList& list) {
        std::vector<int> ids;
        for (const CCity* city : list.checkedRecords) ids.push_back(city->GetId());
        return ids;
    }
    TestWorld world;
};

TEST_F(CityListTest, EachTabShowsItsColumnsAndTabThreesStoredZeroNeverShows) {
    const std::vector<std::vector<int>> tabs = {
        {1, 49, 8, 14, 18, 19, 21, 44, 46, 45, 58},
        {1, 22, 21, 54, 28, 29, 30, 32, 34, 43, 41, 65},
        {1, 21, 23, 25, 26, 36, 37, 38, 63, 64},
        {1, 18, 50, 51, 52, 19, 53},
        {1, 14, 15, 16, 17},
        {1, 9, 10, 11, 12},
        {1, 31, 33},
        {1, 35, 39},
        {1, 3, 4, 5, 60, 55, 56, 6},
    };
    // Text numbers by tab index; they do not run on evenly, as tabs 5 to 7 have 554, 1546 and
    // 1547.
    const int labels[9] = {793, 794, 795, 796, 797, 554, 1546, 1547, 798};
    CIchiranCityList list;
    OpenOver(list, {0, 1, 2}, kIchiranModeSingle);
    ASSERT_EQ(list.tab.GetTabCount(), 9);
    for (int t = 0; t < 9; ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(list.tab.tabIds[static_cast<std::size_t>(t)], t);
        EXPECT_STREQ(GetCityTabLabel(t), GetSystemText(labels[t]));
        list.tab.SelectTab(t);
        // The tab is changed from code here, so the test itself calls the handler that replaces
        // the columns.
        list.OnTabChanged();
        EXPECT_EQ(Shown(list), tabs[static_cast<std::size_t>(t)]);
        // No slot of a tab's columns is empty, and the lines show a cell for each.
        int cells = 0;
        for (const CIchiranLineString& cell : list.lineObjects[0].cells) cells += cell.visible != 0 ? 1 : 0;
        // Tab 6 has two columns after tab 5 had five, so cells left visible from the tab before
        // would be counted here.
        EXPECT_EQ(cells, static_cast<int>(tabs[static_cast<std::size_t>(t)].size()));
    }
    // Indexes on either side of 0 to 8 get the same fallback text.
    EXPECT_STREQ(GetCityTabLabel(9), GetSystemText(808));
    EXPECT_STREQ(GetCityTabLabel(-1), GetSystemText(808));
    list.Close();
}

TEST_F(CityListTest, ColumnsTakeTheirFirstClickDirectionAndEqualKeysKeepTheirOrder) {
    struct Case {
        int column;
        int direction;
    };
    // 1 starts with the smaller keys, 0 with the larger ones, and -1 marks a column that has no
    // order, such as 10.
    for (const Case& c : {Case{1, 1}, Case{18, 0}, Case{49, 1}, Case{8, 1}, Case{10, -1}, Case{60, 0}, Case{65, 0}}) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(SCityListTraits::DefaultDirection(c.column), c.direction);
    }
    // Gold 5, 9, 5, 9, 5: higher first, the equal ones in their row order.
    const int gold[5] = {5, 9, 5, 9, 5};
    for (int n = 0; n < 5; ++n) world.City(10 + n).kin = gold[n];
    CIchiranCityList list;
    OpenOver(list, {10, 11, 12, 13, 14}, kIchiranModeSingle);
    // Column 18 is the fifth of tab 0.
    ASSERT_EQ(list.visibleColumnIds[4], 18);
    // The button stays activated over both calls, which makes the second one a repeated click on
    // the same column.
    GetWindowLayers().activated = &list.columnButtons[4];
    list.SortByColumn();
    // The two cities with 9 come first as 11, 13, then those with 5 as 10, 12, 14. The second
    // click swaps the groups but keeps the order inside each.
    EXPECT_EQ(RowIds(list), (std::vector<int>{11, 13, 10, 12, 14}));
    list.SortByColumn();
    EXPECT_EQ(RowIds(list), (std::vector<int>{10, 12, 14, 11, 13}));
    GetWindowLayers().activated = nullptr;
    list.Close();
}

TEST_F(CityListTest, TheDirectiveDetailsOrderNothingAndTheSecondClickTurnsTheirDirectionToZero) {
    CIchiranCityList list;
    // The rows are given in no numeric order, so a sort by id or by any other key would be
    // noticed.
    OpenOver(list, {7, 3, 5, 1}, kIchiranModeSingle);
    list.tab.SelectTab(5);
    list.OnTabChanged();
    ASSERT_EQ(list.visibleColumnIds[2], 10);
    GetWindowLayers().activated = &list.columnButtons[2];
    list.SortByColumn();
    EXPECT_EQ(list.sortAscending, -1);
    EXPECT_EQ(RowIds(list), (std::vector<int>{7, 3, 5, 1}));
    list.SortByColumn();
    // The second click turns -1 into 0, which for another column would mean larger first, and the
    // rows must still not move.
    EXPECT_EQ(list.sortAscending, 0);
    EXPECT_EQ(RowIds(list), (std::vector<int>{7, 3, 5, 1}));
    GetWindowLayers().activated = nullptr;
    // The directive columns show 648 for a city that is not the player's force's.
    for (const int column : {9, 10, 11, 12}) EXPECT_STREQ(list.lineObjects[0].CellText(column), GetSystemText(648)) << column;
    list.Close();
}

TEST_F(CityListTest, TheCallersTicksCheckOnlyInModeOneAndBothModesScrollToTheFirst) {
    std::vector<CCity*> all;
    for (int n = 0; n < CCity::kCount; ++n) all.push_back(&world.City(n));
    for (const int mode : {kIchiranModeSingle, kIchiranModeCheck}) {
        SCOPED_TRACE(mode);
        CIchiranCityList list;
        list.mapPickEnabled = false;
        list.Open();
        list.SetRows(all);
        list.SetMode(mode);
        list.SetTabs();
        list.RefreshLines();
        // The cities are given as 40, 20, 30 on purpose: the checked records come out in row
        // order, and the list scrolls to 20, the first by row and not the first given.
        list.SetCheckedRows(Cities({40, 20, 30}));
        EXPECT_EQ(list.topRow, 20);
        EXPECT_EQ(LineIds(list)[0], 20);
        if (mode == kIchiranModeCheck) {
            EXPECT_EQ(CheckedIds(list), (std::vector<int>{20, 30, 40}));
            // The caller's ticks also become the starting state, so the list counts as unchanged.
            EXPECT_EQ(list.initialCheckedRecords, list.checkedRecords);
            EXPECT_EQ(list.CheckedCount(), 3);
        } else {
            // Without the check mode the same call ticks nothing and has only scrolled the list.
            EXPECT_TRUE(list.checkedRecords.empty());
            EXPECT_EQ(list.CheckedCount(), 0);
        }
        list.Close();
    }
}

TEST_F(CityListTest, TheMapChoiceEndsWithTheCityGoesBackToTheListOrLeaves) {
    struct Case {
        SMapCityPick answer;
        std::vector<int> checked;
        bool endNow;
        bool runFinished;
        bool mapFirst;
    };
    // A chosen row replaces the earlier pick, so 5 takes the place of 3, while 8 is a city but not
    // a row and leaves nothing picked. The id 60 ends the same way as leaving: 3 is kept and the
    // run is finished. Going back changes none of the fields.
    const Case cases[] = {
        {{EMapCityChoice::Chosen, 5}, {5}, true, false, true},
        // A city that is not a row ends the list without one; an id of 60 is no choice at all.
        {{EMapCityChoice::Chosen, 8}, {}, true, false, true},
        {{EMapCityChoice::Chosen, 60}, {3}, true, true, true},
        {{EMapCityChoice::BackToList, -1}, {3}, false, false, false},
        {{EMapCityChoice::Left, -1}, {3}, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.cityId);
        CIchiranCityList list;
        OpenOver(list, {5, 3, 9}, kIchiranModeSingle);
        // The map pick has not been switched off for this list, and it opens hidden.
        EXPECT_FALSE(list.IsVisible());
        EXPECT_EQ(list.switchButtons.buttons[1].imageKind, kIchiranMapButtonKind);
        // Both fields are preset, so the cases can tell a value that was set or cleared from one
        // left alone.
        list.mapFirst = false;
        list.checkedRecords = Cities({3});
        g_cityListScript.answer = c.answer;
        list.OnExtraButton();
        // All rows are offered to the map in their row order, whatever was picked before.
        EXPECT_EQ(g_cityListScript.candidates, (std::vector<int>{5, 3, 9}));
        EXPECT_EQ(g_cityListScript.kind, 32);
        EXPECT_EQ(CheckedIds(list), c.checked);
        EXPECT_EQ(list.endNow, c.endNow);
        EXPECT_EQ(list.runFinished, c.runFinished);
        EXPECT_EQ(list.mapFirst, c.mapFirst);
        list.Close();
    }
}

TEST_F(CityListTest, TheMapIsOfferedFirstOnlyWhileNoMapSelectionIsOpen) {
    // Both arguments have to be true, and even then an open selection on the map forbids the
    // offer.
    EXPECT_TRUE(ShouldOfferMapFirst(true, true));
    EXPECT_FALSE(ShouldOfferMapFirst(false, true));
    EXPECT_FALSE(ShouldOfferMapFirst(true, false));
    GetStrategyWinMgr().m_InSelection = true;
    EXPECT_FALSE(ShouldOfferMapFirst(true, true));
    // The flag belongs to the shared window manager, so it is put back before the list is opened
    // and for the tests that follow.
    GetStrategyWinMgr().m_InSelection = false;
    CIchiranCityList list;
    list.mapPickEnabled = false;
    OpenOver(list, {}, kIchiranModeSingle);
    // An empty list: every line hidden, no scroll range, and the map gets no candidates.
    EXPECT_EQ(list.scrollBar.total, 0U);
    for (const auto& line : list.lineObjects) EXPECT_EQ(line.visible, 0);
    g_cityListScript.answer = SMapCityPick{};
    // The selection is run even when there is no city to choose from; the runner gets an empty
    // list and is called once.
    list.PickOnMap();
    EXPECT_EQ(g_cityListScript.runs, 1);
    EXPECT_TRUE(g_cityListScript.candidates.empty());
    list.Close();
}

}  // namespace
}  // namespace zorel::test
