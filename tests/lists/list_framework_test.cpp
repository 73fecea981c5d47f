// The list window framework over a test-only kind of 40 records: the lines a first row fills,
// the tick limit and the toggle-all button, sorting by a column and by the ticks, the tab strip,
// the cells' own copies of their texts, and choices made by clicks through the real modal run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "tests/lists/list_fixture.h"

namespace {

using zorel::test::CTestIchiranList;
using zorel::test::ListHarness;
using zorel::test::SListTestRecord;

class ListFrameworkTest : public ListHarness {};

TEST_F(ListFrameworkTest, FillLinesShowsAFullLastPageAndClearsTheLinesPastTheRows) {
    for (const int rowCount : {0, 5, 13, 40}) {
        for (const int top : {0, 3, 27, 100}) {
            for (const bool eleven : {false, true}) {
                SCOPED_TRACE(testing::Message() << rowCount << " rows, top " << top << (eleven ? ", 11 lines" : ""));
                CTestIchiranList list;
                list.Open();
                if (eleven) list.UseElevenLines();
                // A longer list before, so that every line held a record.
                list.Setup(Rows(40), kIchiranModeSingle);
                list.Setup(Rows(rowCount), kIchiranModeSingle);
                list.FillLines(top);
                list.RefreshLines();
                const int shown = eleven ? 11 : 13;
                const int first = std::max(0, std::min(top, rowCount - shown));
                std::vector<int> expected(13, -1);
                for (int i = 0; i < shown && first + i < rowCount; ++i) expected[static_cast<std::size_t>(i)] = first + i;
                EXPECT_EQ(LineIds(list), expected);
                for (int i = 0; i < 13; ++i)
                    EXPECT_EQ(list.lineObjects[static_cast<std::size_t>(i)].visible != 0, expected[static_cast<std::size_t>(i)] >= 0)
                        << "line " << i;
                // The scroll range is the row count.
                EXPECT_EQ(list.scrollBar.total, static_cast<std::uint32_t>(rowCount));
                list.Close();
            }
        }
    }
}

TEST_F(ListFrameworkTest, NullEntriesMakeNoRowAndCountNotInTheScrollRange) {
    CTestIchiranList list;
    list.Open();
    std::vector<SListTestRecord*> entries = Rows(20);
    entries.insert(entries.begin() + 3, 4, nullptr);
    list.Setup(entries, kIchiranModeSingle);
    EXPECT_EQ(list.rows.size(), 20u);
    EXPECT_EQ(list.scrollBar.total, 20u);
    EXPECT_EQ(list.scrollBar.LargestPosition(), 7u);
    list.Close();
}

TEST_F(ListFrameworkTest, TheTickLimitDisablesTheOtherRowsAndSwitchesTheToggleButton) {
    struct Case {
        std::uint32_t limit;
        int rows;
        int kindAfterToggle;
        int checkedAfterToggle;
    };
    for (const Case c : {Case{3, 10, kIchiranClearAllKind, 3}, Case{0xFFFFFFFFu, 10, kIchiranClearAllKind, 10},
                         Case{20, 10, kIchiranClearAllKind, 10}, Case{0, 10, kIchiranClearAllKind, 0}}) {
        SCOPED_TRACE(testing::Message() << "limit " << c.limit);
        CTestIchiranList list;
        list.Open();
        list.maxChecked = c.limit;
        list.Setup(Rows(c.rows), kIchiranModeCheck);
        EXPECT_EQ(list.switchButtons.buttons[0].imageKind, c.limit == 0 ? kIchiranClearAllKind : kIchiranCheckAllKind);
        list.ToggleAllChecks();
        EXPECT_EQ(list.switchButtons.buttons[0].imageKind, c.kindAfterToggle);
        EXPECT_EQ(static_cast<int>(list.checkedRecords.size()), c.checkedAfterToggle);
        for (const auto& row : list.rows)
            EXPECT_EQ(row.enabled != 0, row.checked != 0 || static_cast<std::uint32_t>(c.checkedAfterToggle) < c.limit);
        // Unticking one row through its line enables the others again.
        if (c.limit == 3) {
            list.lineObjects[1].SetPressed(false);
            list.SyncCheckedRows();
            EXPECT_EQ(list.checkedRecords, (std::vector<SListTestRecord*>{&records[0], &records[2]}));
            EXPECT_EQ(list.switchButtons.buttons[0].imageKind, kIchiranCheckAllKind);
            for (const auto& row : list.rows) EXPECT_EQ(row.enabled, 1);
        }
        list.Close();
    }
}

TEST_F(ListFrameworkTest, AColumnSortsByItsOwnDirectionFirstAndFlipsOnTheSecondClick) {
    CTestIchiranList list;
    list.Open();
    list.Setup(Rows(40), kIchiranModeSingle);
    CWindowLayerSet& layers = Layers();
    auto click = [&](int column) {
        layers.activated = &list.columnButtons[static_cast<std::size_t>(column)];
        list.SortByColumn();
        layers.activated = nullptr;
    };
    auto keys = [&] {
        std::vector<int> out;
        for (const auto& row : list.rows) out.push_back(row.record->key);
        return out;
    };
    click(1);  // keys, larger first
    EXPECT_EQ(list.sortColumn, 1);
    EXPECT_EQ(list.sortAscending, 0);
    std::vector<int> sorted = keys();
    EXPECT_TRUE(std::is_sorted(sorted.rbegin(), sorted.rend()));
    click(1);  // flipped
    EXPECT_EQ(list.sortAscending, 1);
    sorted = keys();
    EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));
    click(0);  // ids, smaller first
    EXPECT_EQ(list.sortAscending, 1);
    EXPECT_EQ(RowIds(list).front(), 0);
    click(0);
    EXPECT_EQ(RowIds(list).front(), 39);
    EXPECT_EQ(LineIds(list).front(), 39);
    // No column button clicked: column -1.
    EXPECT_EQ(list.GetClickedColumn(), kIchiranColumnCount);
    EXPECT_EQ(list.GetClickedColumnId(), -1);
    list.Close();
}

TEST_F(ListFrameworkTest, TheTickColumnPutsTheTickedRowsFirstThenLast) {
    CTestIchiranList list;
    list.Open();
    list.Setup(Rows(6), kIchiranModeCheck);
    for (const int r : {4, 1}) {
        list.lineObjects[static_cast<std::size_t>(r)].SetPressed(true);
        list.SyncCheckedRows();
    }
    list.SortByChecked();
    EXPECT_EQ(RowIds(list), (std::vector<int>{1, 4, 0, 2, 3, 5}));
    list.SortByChecked();
    EXPECT_EQ(RowIds(list), (std::vector<int>{0, 2, 3, 5, 1, 4}));
    EXPECT_EQ(list.checkedRecords, (std::vector<SListTestRecord*>{&records[4], &records[1]}));
    list.Close();
}

TEST_F(ListFrameworkTest, ACellKeepsItsOwnCopyOfALongText) {
    CIchiranLineString cell;
    char provider[128];
    std::snprintf(provider, sizeof(provider), "%s", std::string(38, 'a').c_str());
    cell.SetText(provider);
    std::snprintf(provider, sizeof(provider), "%s", "later");
    EXPECT_EQ(std::string(cell.GetText()), std::string(38, 'a'));
    EXPECT_NE(cell.GetText(), provider);
}

class ListTabTest : public ListHarness {};

TEST_F(ListTabTest, TabsWrapOverHiddenTabsAndLabelsSetTheWidths) {
    CTestIchiranList list;
    list.Open();
    list.Setup(Rows(5), kIchiranModeSingle);
    CIchiranListTab& tab = list.tab;
    const char* labels[3] = {"one", "two", "three"};
    tab.SetTabLabels(3, labels);
    EXPECT_EQ(tab.GetTabCount(), 3);
    int left = 45;
    for (int i = 0; i < 3; ++i) {
        STextSize size;
        tab.tabButtons[static_cast<std::size_t>(i)].label.Measure(&size);
        EXPECT_EQ(tab.tabButtons[static_cast<std::size_t>(i)].x, left);
        EXPECT_EQ(tab.tabButtons[static_cast<std::size_t>(i)].width, static_cast<int>(size.width) + 20);
        left += tab.tabButtons[static_cast<std::size_t>(i)].width;
    }
    tab.SelectTab(2);
    EXPECT_EQ(tab.selectedIndex, 2);
    tab.SelectTab(17);  // ignored
    EXPECT_EQ(tab.selectedIndex, 2);
    // Key 79 on the last shown tab wraps to the first, past the hidden ones; key 80 goes back.
    Script(Then(Keys({platform::kKeyRight}), Keys({platform::kKeyLeft})));
    std::vector<int> seen;
    for (int pass = 0; pass < 40 && !ScriptDone(); ++pass) {
        (void)RunFrame();
        Layers().UpdateMouse();
        if (seen.empty() || seen.back() != tab.selectedIndex) seen.push_back(tab.selectedIndex);
    }
    EXPECT_EQ(seen, (std::vector<int>{2, 0, 2}));
    list.Close();
}

TEST_F(ListTabTest, ATabShowsItsPresetColumns) {
    CTestIchiranList list;
    list.Open();
    list.Setup(Rows(5), kIchiranModeSingle);
    EXPECT_EQ(list.visibleColumnIds[0], 0);
    EXPECT_EQ(list.visibleColumnIds[2], 2);
    list.tab.SelectTab(1);
    EXPECT_EQ(list.visibleColumnIds[0], 1);
    EXPECT_EQ(list.visibleColumnIds[1], -1);
    EXPECT_EQ(list.visibleColumnCount, 1);
    EXPECT_TRUE(list.columnButtons[0].visible != 0);
    EXPECT_FALSE(list.columnButtons[1].visible != 0);
    EXPECT_EQ(std::string(list.lineObjects[0].cells[0].GetText()), " 0");
    list.Close();
}

class ListLineTest : public ListHarness {};

TEST_F(ListLineTest, TheCellAreaIsInsetInTheCheckModeAndWithoutTheFullWidth) {
    CTestIchiranList list;
    list.Open();
    list.Setup(Rows(3), kIchiranModeSingle);
    const CIchiranListLine& line = list.lineObjects[0];
    const SViewRect plain = line.GetCellArea();
    EXPECT_EQ(plain.width, 884);
    list.SetMode(kIchiranModeCheck);
    const SViewRect inset = line.GetCellArea();
    EXPECT_EQ(inset.x, plain.x + 30);
    EXPECT_EQ(inset.width, 854);
    EXPECT_TRUE(line.IsToggle());
    list.SetMode(kIchiranModeView);
    EXPECT_TRUE(line.IgnoresMouse());
    EXPECT_EQ(line.DrawState(), 0);
    list.Close();
}

}  // namespace
