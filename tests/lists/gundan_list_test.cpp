// The corps list: its tabs and columns, the sort-only columns 21 and 22, the directive details
// that order nothing, and the map choice through the leaders' home cities.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "data/game.h"
#include "data/gundan.h"
#include "lists/gundan_list.h"
#include "lists/map_city_choice.h"
#include "tests/lists/list_fixture.h"
#include "tests/rules/test_world.h"
#include "text/text_tables.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace {

// What a test and its scripted map choice hand each other: the test fills the answer beforehand
// and reads the candidates and the kind afterwards. A kind still at -1 means the choice was not
// asked for.
struct SGundanListMapScript {
    SMapCityPick answer;
    std::vector<int> candidates;
    int kind = -1;
};
SGundanListMapScript g_gundanListScript;

// Installed as a plain function pointer, so it keeps no state of its own and passes everything
// through g_gundanListScript. The candidates are cleared first, so a case that runs after another
// sees just the cities of its own call.
SMapCityPick GundanListScriptedRun(const std::vector<CCity*>& candidates, int kind) {
    g_gundanListScript.kind = kind;
    g_gundanListScript.candidates.clear();
    for (const CCity* city : candidates) g_gundanListScript.candidates.push_back(city->GetId());
    return g_gundanListScript.answer;
}

// Force 0 with corps 0-3 led by officers 10-13 at home in cities 30-33 (corps 3's leader has
// none); city 34 belongs to corps 3 and city 35 to no corps.
class CorpsListTest : public ListHarness {
protected:
    // The column state and the script are shared between tests, so both are put back here before a
    // list opens; a sort or an answer left by an earlier test would otherwise show in the next
    // one.
    void SetUp() override {
        ListHarness::SetUp();
        GetGundanColumnState().Reset();
        world.AddForce(0);
        for (int g = 0; g < 4; ++g) {
            world.AddCorps(g, 0);
            world.AddCity(30 + g, g);
            world.AddServing(10 + g, g, 30 + g);
            world.MakeGundanLeader(g, 10 + g);
        }
        world.AddCity(34, 3);
        world.AddCity(35, TestWorld::kNone);
        // Takes back the home city 33 that AddServing gave in the loop. Corps 3 keeps its leader
        // and its two cities, 33 and 34, but the leader now leads to no candidate on the map.
        world.Officer(13).cityId = 255;
        g_gundanListScript = SGundanListMapScript{};
        InstallMapCitySelectionRunner(&GundanListScriptedRun);
    }
    // The runner goes out before the harness is torn down, so no later test reaches the scripted
    // answer by accident.
    void TearDown() override {
        InstallMapCitySelectionRunner(nullptr);
        ListHarness::TearDown();
    }
    std::vector<CGundan*> Corps(std::initializer_list<int> ids) {
        std::vector<CGundan*> out;
        for (const int id : ids) out.push_back(&world.Corps(id));
        return out;
    }
    // The rows go in before the mode and the tabs, and RefreshLines comes last because the tests
    // read the cells of the lines. The ids keep the order given, which the sorting test relies on.
    void OpenOver(CIchiranGundanList& list, std::initializer_list<int> ids) {
        list.Open();
        list.SetRows(Corps(ids));
        list.SetMode(kIchiranModeSingle);
        list.SetTabs();
        list.RefreshLines();
    }
    TestWorld world;
};

TEST_F(CorpsListTest, EachTabShowsItsColumnsAndTheSortOnlyColumnsTakeClassFour) {
    // The expected column ids by tab. Column 7 leads on all four, so a column's place in its row
    // is also its button and cell index: on tab 3, column 3 sits at index 2.
    const std::vector<std::vector<int>> tabs = {
        {7, 1, 12, 16, 18, 19, 20}, {7, 12, 13, 14, 15, 16, 17}, {7, 6, 9, 10, 11}, {7, 2, 3, 4, 5}};
    const int labels[4] = {793, 796, 797, 554};
    CIchiranGundanList list;
    OpenOver(list, {0, 1});
    ASSERT_EQ(list.tab.GetTabCount(), 4);
    for (int t = 0; t < 4; ++t) {
        SCOPED_TRACE(t);
        EXPECT_STREQ(GetGundanTabLabel(t), GetSystemText(labels[t]));
        list.tab.SelectTab(t);
        list.OnTabChanged();
        // Unused places in visibleColumnIds hold -1 and are passed over, so the comparison covers
        // the shown columns and their order.
        std::vector<int> shown;
        for (const std::int32_t id : list.visibleColumnIds)
            if (id >= 0) shown.push_back(id);
        EXPECT_EQ(shown, tabs[static_cast<std::size_t>(t)]);
    }
    // Index 4 is one past the last of the four tabs and gets text 808.
    EXPECT_STREQ(GetGundanTabLabel(4), GetSystemText(808));
    std::array<std::int32_t, kIchiranColumnCount> ids{};
    ids.fill(-1);
    // Columns 21 and 22 appear on none of the tabs, so they are set by hand. Column 23 is not
    // accepted: its place reads -1 after SetColumns and its cell stays hidden, while the two
    // before it take a width of 52.
    ids[0] = 21;
    ids[1] = 22;
    ids[2] = 23;
    list.SetColumns(ids.data(), 3);
    list.RefreshLines();
    EXPECT_EQ(list.visibleColumnIds[0], 21);
    EXPECT_EQ(list.visibleColumnIds[1], 22);
    EXPECT_EQ(list.visibleColumnIds[2], -1);
    EXPECT_EQ(list.lineObjects[0].cells[0].width, 52);
    EXPECT_EQ(list.lineObjects[0].cells[1].width, 52);
    EXPECT_NE(list.lineObjects[0].cells[1].visible, 0);
    EXPECT_EQ(list.lineObjects[0].cells[2].visible, 0);
    list.Close();
}

TEST_F(CorpsListTest, TheDirectiveDetailsOrderNothingAndStartAtMinusOne) {
    CIchiranGundanList list;
    // The ids are neither rising nor falling, so a sort in either direction would change the
    // sequence.
    OpenOver(list, {2, 0, 3, 1});
    list.tab.SelectTab(3);
    list.OnTabChanged();
    ASSERT_EQ(list.visibleColumnIds[2], 3);
    // SortByColumn works on the activated header button, so the test sets that directly instead of
    // playing a click. Button 2 belongs to column 3, as the line above has made sure.
    GetWindowLayers().activated = &list.columnButtons[2];
    list.SortByColumn();
    EXPECT_EQ(list.sortAscending, -1);
    EXPECT_EQ(RowIds(list), (std::vector<int>{2, 0, 3, 1}));
    // A second press would turn the direction of a column that sorts; here the rows stay as they
    // were set.
    list.SortByColumn();
    EXPECT_EQ(RowIds(list), (std::vector<int>{2, 0, 3, 1}));
    // The pointer leads into a list local to this test and must not outlive it.
    GetWindowLayers().activated = nullptr;
    list.Close();
}

TEST_F(CorpsListTest, TheMapOffersTheLeadersHomeCitiesAndAPickChoosesTheCitysCorps) {
    struct Case {
        int city;
        std::vector<int> checked;
    };
    // City 31 gives corps 1. City 34 is no leader's home, yet belongs to corps 3, so that row is
    // chosen: the pick goes by the city's corps and not by the candidates. City 35 has no corps,
    // and city 30 belongs to corps 0, which is not among the rows 1, 3 and 2, so both choose
    // nothing.
    for (const Case& c : {Case{31, {1}}, Case{34, {3}}, Case{35, {}}, Case{30, {}}}) {
        SCOPED_TRACE(c.city);
        CIchiranGundanList list;
        OpenOver(list, {1, 3, 2});
        g_gundanListScript.answer = {EMapCityChoice::Chosen, c.city};
        list.OnExtraButton();
        EXPECT_EQ(g_gundanListScript.kind, 33);
        // Corps 3's leader has no home city: no candidate, but the row stays.
        EXPECT_EQ(g_gundanListScript.candidates, (std::vector<int>{31, 32}));
        std::vector<int> checked;
        for (const CGundan* corps : list.checkedRecords) checked.push_back(corps->id);
        EXPECT_EQ(checked, c.checked);
        // The list ends with the map flag set in all four cases, even when the pick chose no
        // corps.
        EXPECT_TRUE(list.endNow);
        EXPECT_TRUE(list.mapFirst);
        list.Close();
    }
}

}  // namespace
}  // namespace zorel::test
