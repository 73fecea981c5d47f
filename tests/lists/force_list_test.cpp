// The force list: its tabs and columns, column 39's empty header, the directive details that
// order nothing, the relation columns against the player's force, every cell keeping its own
// text, and the map choice through the rulers' home cities.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "data/force.h"
#include "data/game.h"
#include "lists/force_list.h"
#include "lists/map_city_choice.h"
#include "screens/strategy_screen.h"
#include "tests/lists/list_fixture.h"
#include "tests/rules/test_world.h"
#include "text/text_tables.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace {

// Drives real force lists over a small built world and answers the map selection from a script
// instead of showing a map. The fixture installs the scripted runner, the list calls it when the
// map is wanted, and the runner records the cities offered and returns the answer a test has set.
// Tests open a list over chosen forces with OpenOver, then act on tabs, headers or the extra
// button and read the list's public fields. The runner and the script are shared by all tests, so
// the fixture resets them around each one.
struct SForceListMapScript {
    SMapCityPick answer;
    std::vector<int> candidates;
    int runs = 0;
};
// Global because the runner is installed as a plain function pointer and has no other way to reach
// a test's data.
SForceListMapScript g_forceListScript;

// Keeps ids rather than city pointers and clears them first, so candidates describes the latest
// run only, while runs goes on counting.
SMapCityPick ForceListScriptedRun(const std::vector<CCity*>& candidates, int /*kind*/) {
    ++g_forceListScript.runs;
    g_forceListScript.candidates.clear();
    for (const CCity* city : candidates) g_forceListScript.candidates.push_back(city->GetId());
    return g_forceListScript.answer;
}

// Forces 0-3 with rulers 10-13 at home in cities 20-23 (force 3's ruler has none); the player
// serves force 0.
class ForceListTest : public ListHarness {
protected:
    void SetUp() override {
        ListHarness::SetUp();
        GetForceColumnState().Reset();
        for (int f = 0; f < 4; ++f) {
            // The force comes first because the corps, city and officer added after it all name it
            // by id.
            world.AddForce(f);
            world.AddCorps(f, f);
            world.AddCity(20 + f, f);
            world.AddServing(10 + f, f, 20 + f);
            world.MakeRuler(f, 10 + f);
        }
        // Replaces the home city 23 that the loop gave him; the city itself still exists and
        // belongs to force 3.
        world.Officer(13).cityId = 255;
        // The player is an ordinary officer of force 0 and not its ruler, and must be in the world
        // before he is made the player.
        world.AddServing(30, 0, 20);
        world.SetPlayer(30);
        // Drops the answer, the candidates and the run count left by the previous test.
        g_forceListScript = SForceListMapScript{};
        InstallMapCitySelectionRunner(&ForceListScriptedRun);
    }
    void TearDown() override {
        // Takes the scripted runner out again so that it does not answer for later tests.
        InstallMapCitySelectionRunner(nullptr);
        ListHarness::TearDown();
    }
    // Keeps the order given, which the sorting and map tests rely on. The pointers belong to the
    // world.
    std::vector<CForce*> Forces(std::initializer_list<int> ids) {
        std::vector<CForce*> out;
        for (const int id : ids) out.push_back(&world.Force(id));
        return out;
    }
    // The rows, mode and tabs are in place before the lines are refreshed from them. Closing the
    // list is left to the caller.
    void OpenOver(CIchiranForceList& list, std::initializer_list<int> ids, int mode) {
        list.Open();
        list.SetRows(Forces(ids));
        list.SetMode(mode);
        list.SetTabs();
        list.RefreshLines();
    }
    // Negative ids mark unused slots and are dropped, so tabs with different numbers of columns
    // can be compared.
    static std::vector<int> Shown(const CIchiranForceList& list) {
        std::vector<int> ids;
        for (const std::int32_t id : list.visibleColumnIds)
            if (id >= 0) ids.push_back(id);
        return ids;
    }
    TestWorld world;
};

TEST_F(ForceListTest, EachTabShowsItsColumnsAndColumnThirtyNineHasAnEmptyHeader) {
    // Indexed by tab. Column 8 leads each of them and column 39 is in none, which is why it is put
    // in place by hand further down.
    const std::vector<std::vector<int>> tabs = {
        {8, 10, 11, 26, 30, 32, 33, 34, 35},
        {8, 17, 18, 15, 19, 20, 21, 22, 16, 36},
        {8, 26, 27, 28, 29, 30, 31},
        {8, 7, 12, 13, 14, 37},
        {8, 3, 4, 5, 6},
    };
    const int labels[5] = {793, 1028, 796, 797, 554};
    CIchiranForceList list;
    OpenOver(list, {0, 1, 2}, kIchiranModeSingle);
    ASSERT_EQ(list.tab.GetTabCount(), 5);
    for (int t = 0; t < 5; ++t) {
        SCOPED_TRACE(t);
        EXPECT_STREQ(GetForceTabLabel(t), GetSystemText(labels[t]));
        list.tab.SelectTab(t);
        // Selecting the tab is followed by this call before the columns are read, as the list's
        // own handling of the change is what is being tested.
        list.OnTabChanged();
        EXPECT_EQ(Shown(list), tabs[static_cast<std::size_t>(t)]);
    }
    EXPECT_STREQ(GetForceTabLabel(5), GetSystemText(808));
    std::array<std::int32_t, kIchiranColumnCount> last{};
    // A zeroed array would name column 0 in each slot, so the unused ones are set to -1.
    last.fill(-1);
    last[0] = 39;
    list.SetColumns(last.data(), 1);
    EXPECT_EQ(list.visibleColumnIds[0], 39);
    // The header button stays visible although its text is empty.
    EXPECT_NE(list.columnButtons[0].visible, 0);
    EXPECT_STREQ(list.columnButtons[0].GetText(), "");
    list.Close();
}

TEST_F(ForceListTest, TheDirectiveDetailsOrderNothingAndTheirDirectionGoesMinusOneZeroOne) {
    CIchiranForceList list;
    OpenOver(list, {2, 0, 3, 1}, kIchiranModeSingle);
    list.tab.SelectTab(4);
    list.OnTabChanged();
    // Tab 4 shows 8, 3, 4, 5, 6, so slot 2 is column 4. The test stops if that is not so, because
    // the next line uses the button of that slot.
    ASSERT_EQ(list.visibleColumnIds[2], 4);
    // Marks the header as the control just clicked, which is where SortByColumn finds the column
    // to sort by.
    GetWindowLayers().activated = &list.columnButtons[2];
    std::vector<int> directions;
    for (int click = 0; click < 4; ++click) {
        list.SortByColumn();
        directions.push_back(list.sortAscending);
        // Checked after each click: the direction changes, but the rows stay in the order they
        // were given.
        EXPECT_EQ(RowIds(list), (std::vector<int>{2, 0, 3, 1}));
    }
    // The pointer leads into a list local to this test and must not stay behind in the shared
    // layers.
    GetWindowLayers().activated = nullptr;
    EXPECT_EQ(directions, (std::vector<int>{-1, 0, 1, 0}));
    list.Close();
}

TEST_F(ForceListTest, RelationColumnsMeasureAgainstThePlayersForceAndEachCellKeepsItsText) {
    CIchiranForceList list;
    OpenOver(list, {0, 1}, kIchiranModeSingle);
    list.tab.SelectTab(1);
    list.OnTabChanged();
    list.RefreshLines();
    // The player's own force against itself.
    for (const int column : {15, 16, 17, 18})
        EXPECT_STREQ(list.lineObjects[0].CellText(column), GetSystemText(648)) << column;
    // Force 1 is measured against the player's force 0, so it must not show the text used for the
    // player's own force.
    EXPECT_STRNE(list.lineObjects[1].CellText(15), GetSystemText(648));
    // Every shown cell holds the text of its own column, not the last one asked for.
    for (const auto& line : list.lineObjects) {
        // Only two rows were set, so lines without a record are passed over.
        if (line.row.record == nullptr) continue;
        for (int i = 0; i < kIchiranColumnCount; ++i) {
            const int id = line.columnIds[static_cast<std::size_t>(i)];
            if (id < 0) continue;
            const std::string expected = GetForceColumnValue(id, line.row.record, nullptr, CForce::kCount);
            EXPECT_EQ(std::string(line.cells[static_cast<std::size_t>(i)].GetText()), expected) << id;
        }
    }
    list.Close();
}

TEST_F(ForceListTest, TheMapOffersTheRulersHomeCitiesAndAPickChoosesTheOwningForce) {
    struct Case {
        SMapCityPick answer;
        std::vector<int> checked;
        bool endNow;
    };
    // City 22 belongs to force 2, which is a row, so that force is checked and the list ends.
    // Going back checks nothing and keeps the list running, while leaving also checks nothing but
    // ends it.
    const Case cases[] = {
        {{EMapCityChoice::Chosen, 22}, {2}, true},
        // The city of a force that is not a row, and a city of no force.
        {{EMapCityChoice::Chosen, 24}, {}, true},
        {{EMapCityChoice::BackToList, -1}, {}, false},
        {{EMapCityChoice::Left, -1}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer.outcome));
        CIchiranForceList list;
        OpenOver(list, {1, 3, 2}, kIchiranModeSingle);
        // Set before the button is pressed, because the runner returns it during that call.
        g_forceListScript.answer = c.answer;
        list.OnExtraButton();
        // Force 3's ruler has no home city: no candidate, but the row stays.
        EXPECT_EQ(g_forceListScript.candidates, (std::vector<int>{21, 22}));
        EXPECT_EQ(list.rows.size(), 3U);
        std::vector<int> checked;
        for (const CForce* force : list.checkedRecords) checked.push_back(force->id);
        EXPECT_EQ(checked, c.checked);
        EXPECT_EQ(list.endNow, c.endNow);
        list.Close();
    }
}

TEST_F(ForceListTest, RunPutsTheMapFirstAndSkipsTheListAfterAChoice) {
    CIchiranForceList list;
    OpenOver(list, {0, 1, 2}, kIchiranModeSingle);
    // City 21 belongs to force 1, the one record expected to be checked after the run.
    g_forceListScript.answer = {EMapCityChoice::Chosen, 21};
    EXPECT_TRUE(list.Run(false, false));
    EXPECT_EQ(g_forceListScript.runs, 1);
    EXPECT_FALSE(list.IsVisible());
    ASSERT_EQ(list.checkedRecords.size(), 1U);
    EXPECT_EQ(list.checkedRecords[0]->id, 1);
    list.Close();
    // While a map selection is open the map is not offered first.
    GetStrategyWinMgr().m_InSelection = true;
    CIchiranForceList shown;
    OpenOver(shown, {0, 1}, kIchiranModeSingle);
    // Without the map the list waits for input, so three idle steps and a right click are scripted
    // to end it, and the run then returns false.
    Script(Then(Idle(3), RightClick()));
    EXPECT_FALSE(shown.Run(false, false));
    // The flag is shared with other tests and is put back before the last checks. The run count
    // still being 1 shows that the second list never called the map.
    GetStrategyWinMgr().m_InSelection = false;
    EXPECT_EQ(g_forceListScript.runs, 1);
    shown.Close();
}

}  // namespace
}  // namespace zorel::test
