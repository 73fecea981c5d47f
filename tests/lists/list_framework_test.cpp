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
                // The expected first row is worked out here apart from the list: the top is held
                // between 0 and the row count less the shown lines. With 40 rows and 13 lines a
                // top of 100 becomes 27, so rows 27 to 39 show; with 11 lines it becomes 29. Five
                // rows give 5 - 13 = -8, which is raised to 0.
                const int first = std::max(0, std::min(top, rowCount - shown));
                // Thirteen entries even when eleven lines are in use, because the last two line
                // objects still exist and must be empty and hidden. An entry left at -1 means no
                // record: with 5 rows that is entries 5 to 12.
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
    // Four nulls go in before the fourth record, so the list is handed 24 pointers for 20 records.
    // The nulls sit in the middle, so the rows after them must close up.
    entries.insert(entries.begin() + 3, 4, nullptr);
    list.Setup(entries, kIchiranModeSingle);
    EXPECT_EQ(list.rows.size(), 20u);
    EXPECT_EQ(list.scrollBar.total, 20u);
    // 20 rows less 13 lines leaves 7 as the last scroll position. Had the nulls been counted it
    // would be 24 - 13 = 11, and scrolling to the end would run past the rows.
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
    // The limit is reached with rows to spare (3 of 10), is the largest unsigned value, lies above
    // the row count (20, so the rows run out first at 10), or is 0, where toggling can tick
    // nothing.
    for (const Case c : {Case{3, 10, kIchiranClearAllKind, 3}, Case{0xFFFFFFFFu, 10, kIchiranClearAllKind, 10},
                         Case{20, 10, kIchiranClearAllKind, 10}, Case{0, 10, kIchiranClearAllKind, 0}}) {
        SCOPED_TRACE(testing::Message() << "limit " << c.limit);
        CTestIchiranList list;
        list.Open();
        list.maxChecked = c.limit;
        list.Setup(Rows(c.rows), kIchiranModeCheck);
        // A limit of 0 counts as reached before anything is ticked, so the button starts out as
        // clear-all. With any other limit here it starts as check-all, since no row is ticked yet.
        EXPECT_EQ(list.switchButtons.buttons[0].imageKind, c.limit == 0 ? kIchiranClearAllKind : kIchiranCheckAllKind);
        list.ToggleAllChecks();
        EXPECT_EQ(list.switchButtons.buttons[0].imageKind, c.kindAfterToggle);
        EXPECT_EQ(static_cast<int>(list.checkedRecords.size()), c.checkedAfterToggle);
        // A row stays enabled if it is ticked, so that it can be unticked, or if there is room for
        // another tick. At limit 3 with 3 ticked the other seven rows are disabled. The count is
        // cast to unsigned so that it compares properly with the limit 0xFFFFFFFF.
        for (const auto& row : list.rows)
            EXPECT_EQ(row.enabled != 0, row.checked != 0 || static_cast<std::uint32_t>(c.checkedAfterToggle) < c.limit);
        // Unticking one row through its line enables the others again.
        if (c.limit == 3) {
            list.lineObjects[1].SetPressed(false);
            list.SyncCheckedRows();
            // Two ticks are left under a limit of 3, so there is room again: the button goes back
            // to check-all and all ten rows are enabled.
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
    // SortByColumn takes the column from the layer set's activated control, so a click is imitated
    // by pointing that at the column's button. It is cleared afterwards, or the checks at the end
    // for no clicked column would still find the last button.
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
    // Sorted when read backwards means larger keys first, with equal keys allowed to stand side by
    // side.
    EXPECT_TRUE(std::is_sorted(sorted.rbegin(), sorted.rend()));
    click(1);  // flipped
    EXPECT_EQ(list.sortAscending, 1);
    sorted = keys();
    EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));
    click(0);  // ids, smaller first
    // The direction was already ascending for the keys. Going to another column does not flip it
    // but starts from that column's own first direction, which for the ids is ascending.
    EXPECT_EQ(list.sortAscending, 1);
    EXPECT_EQ(RowIds(list).front(), 0);
    click(0);
    // The second click on the ids turns 0 to 39 round. The line check that follows shows that
    // sorting refills the lines as well, since the test does not fill them itself.
    EXPECT_EQ(RowIds(list).front(), 39);
    EXPECT_EQ(LineIds(list).front(), 39);
    // No column button clicked: column -1.
    EXPECT_EQ(list.GetClickedColumn(), kIchiranColumnCount);
    // The index and the id report no click differently: the index is the column count, one past
    // the last valid index, while the id is -1. A caller has to test the index before using it on
    // an array.
    EXPECT_EQ(list.GetClickedColumnId(), -1);
    list.Close();
}

TEST_F(ListFrameworkTest, TheTickColumnPutsTheTickedRowsFirstThenLast) {
    CTestIchiranList list;
    list.Open();
    list.Setup(Rows(6), kIchiranModeCheck);
    // Row 4 is ticked before row 1, with a sync after each, so that the order of ticking differs
    // from the order of the rows and the two can be told apart below.
    for (const int r : {4, 1}) {
        list.lineObjects[static_cast<std::size_t>(r)].SetPressed(true);
        list.SyncCheckedRows();
    }
    list.SortByChecked();
    // The ticked rows come first by row order, 1 then 4, not by the order of ticking. The unticked
    // rows keep their order too, so the sort does not mix up rows within a group.
    EXPECT_EQ(RowIds(list), (std::vector<int>{1, 4, 0, 2, 3, 5}));
    list.SortByChecked();
    EXPECT_EQ(RowIds(list), (std::vector<int>{0, 2, 3, 5, 1, 4}));
    // Sorting moves the rows but leaves the checked records in the order they were ticked, 4 then
    // 1.
    EXPECT_EQ(list.checkedRecords, (std::vector<SListTestRecord*>{&records[4], &records[1]}));
    list.Close();
}

TEST_F(ListFrameworkTest, ACellKeepsItsOwnCopyOfALongText) {
    CIchiranLineString cell;
    char provider[128];
    std::snprintf(provider, sizeof(provider), "%s", std::string(38, 'a').c_str());
    cell.SetText(provider);
    // The provider's buffer is used again for another text. A cell that had kept only the pointer
    // would now read "later", so the cell needs storage of its own that holds at least 38
    // characters.
    std::snprintf(provider, sizeof(provider), "%s", "later");
    EXPECT_EQ(std::string(cell.GetText()), std::string(38, 'a'));
    EXPECT_NE(cell.GetText(), provider);
}

TEST_F(ListFrameworkTest, EachModeShowsItsBottomButtons) {
    // The last member is compared only where the close pair is shown; in the other rows its value
    // plays no part.
    struct Case {
        int mode;
        bool cancellable;
        bool okPair, switchPair, closePair, chainCloseEnabled;
    };
    const Case cases[] = {
        {kIchiranModeSingle, true, false, false, true, true},    {kIchiranModeSingle, false, false, false, true, false},
        {kIchiranModeCheck, true, true, true, false, true},      {kIchiranModeMark, true, false, false, true, true},
        {kIchiranModeSingleOk, true, true, false, false, true},  {kIchiranModeView, false, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.cancellable ? "" : ", not cancellable"));
        CTestIchiranList list;
        list.Open();
        EXPECT_FALSE(list.okButtons.visible != 0 || list.switchButtons.visible != 0 || list.closeButtons.visible != 0)
            << "every bottom set is hidden before the mode is set";
        // The flag is set before SetMode, and the state of the chain close button is read after
        // it. A list that cannot be cancelled still shows the pair but has its second button
        // disabled.
        list.cancellable = c.cancellable;
        list.SetMode(c.mode);
        EXPECT_EQ(list.okButtons.visible != 0, c.okPair);
        EXPECT_EQ(list.switchButtons.visible != 0, c.switchPair);
        EXPECT_EQ(list.closeButtons.visible != 0, c.closePair);
        if (c.closePair) {
            EXPECT_EQ(list.closeButtons.buttons[1].IsEnabled(), c.chainCloseEnabled);
        }
        list.Close();
    }
}

TEST_F(ListFrameworkTest, TheClosePairStandsByItsKinds) {
    struct Case {
        std::array<std::int32_t, 2> kinds;
        int x;
        bool first, second;
    };
    // A kind above 209 (or none) hides its button; with one button the pair moves right.
    const Case cases[] = {{{-1, 22}, 399, false, true}, {{21, 22}, 333, true, true}, {{21, 210}, 399, true, false},
                          {{209, 22}, 333, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kinds[0] << ", " << c.kinds[1]);
        CTestIchiranList list;
        // The kinds are set before the list is opened and its mode chosen, so the pair is laid out
        // with them from the start.
        list.closeButtonKinds = c.kinds;
        list.Open();
        list.SetMode(kIchiranModeSingle);
        // Two buttons start at 333 and a single one at 399, which is 66 further right, whichever
        // of the two is left. The height on the screen does not change.
        EXPECT_EQ(list.closeButtons.x, c.x);
        EXPECT_EQ(list.closeButtons.y, 532);
        EXPECT_EQ(list.closeButtons.buttons[0].visible != 0, c.first);
        EXPECT_EQ(list.closeButtons.buttons[1].visible != 0, c.second);
        // The second button has the chain close id in every case, even where its kind of 210 hides
        // it, so the id does not depend on the picture.
        EXPECT_EQ(list.closeButtons.buttons[1].id, kIchiranChainCloseId);
        list.Close();
    }
}

TEST_F(ListFrameworkTest, TheLinesStandUnderTheHeaderBandAndTheScrollBarFollowsTheirWidth) {
    for (const bool band : {true, false}) {
        SCOPED_TRACE(band ? "with the header band" : "without it");
        CTestIchiranList list;
        list.hasHeaderBand = band;
        list.Open();
        for (int i = 0; i < 13; ++i) {
            const CIchiranListLine& line = list.lineObjects[static_cast<std::size_t>(i)];
            EXPECT_EQ(line.x, band ? 14 : 16) << i;
            EXPECT_EQ(line.y, (band ? 88 : 59) + 32 * i) << i;
            EXPECT_EQ(line.width, 884);
            EXPECT_EQ(line.id, 39 + i);
            EXPECT_EQ(line.fullWidth, band) << "without the band the cells keep their inset";
        }
        EXPECT_EQ(list.scrollBar.x, 906);
        EXPECT_EQ(list.scrollBar.height, 411);
        list.SetLineWidth(600);
        // The line width shrinks by 884 - 600 = 284 and the bar moves left by the same amount,
        // from 906 to 622. Its place is the same with and without the band, although the lines
        // start 2 apart.
        EXPECT_EQ(list.scrollBar.x, 622);
        EXPECT_EQ(list.scrollBar.y, 91);
        EXPECT_EQ(list.scrollBar.height, 411);
        EXPECT_EQ(list.lineObjects[5].width, 600);
        list.UseElevenLines();
        EXPECT_EQ(list.visibleLineCount, 11);
        EXPECT_EQ(list.scrollBar.x, 622);
        // Two lines fewer take 2 * 32 = 64 from the bar's height, 411 - 64 = 347. The narrower
        // width set before is kept.
        EXPECT_EQ(list.scrollBar.height, 347);
        EXPECT_TRUE(list.lineObjects[10].visible != 0);
        EXPECT_FALSE(list.lineObjects[11].visible != 0);
        EXPECT_FALSE(list.lineObjects[12].visible != 0);
        list.Close();
    }
}

// A cell takes the colour of its line's state unless its row keeps its own (slot 11); a
// view-only line is coloured as at rest whatever the mouse does.
TEST_F(ListFrameworkTest, TheCellsTakeTheColourOfTheLinesState) {
    struct Case {
        const char* what;
        std::uint16_t state;
        int mode;
        int colour;
    };
    // Hovered and on share colour 15, and both together give it as well. A state of 0 lacks the
    // enabled bit and so means disabled; only together with hovering does it become 17. In the
    // view mode the state is passed over and 9 is used.
    const Case cases[] = {
        {"at rest", kControlEnabled, kIchiranModeSingle, 9},
        {"hovered", kControlEnabled | kControlHovered, kIchiranModeSingle, 15},
        {"on", kControlEnabled | kControlPressed, kIchiranModeCheck, 15},
        {"disabled", 0, kIchiranModeSingle, 16},
        {"on and hovered", kControlEnabled | kControlPressed | kControlHovered | kControlToggle, kIchiranModeCheck, 15},
        {"disabled and hovered", kControlHovered, kIchiranModeSingle, 17},
        {"hovered, view only", kControlEnabled | kControlHovered, kIchiranModeView, 9},
        {"disabled, view only", 0, kIchiranModeView, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CIchiranListLine line;
        line.lineMode = c.mode;
        line.state = c.state;
        // Slot 1 is not the expected colour of any case, so a match below proves that Update wrote
        // the cell. Slot 11 is the one value it must leave alone.
        line.cells[0].cell.colourSlot = 1;
        line.cells[1].cell.colourSlot = 11;
        line.Update();
        EXPECT_EQ(line.cells[0].cell.colourSlot, c.colour);
        EXPECT_EQ(line.cells[0].cell.effectColourSlot, c.colour);
        EXPECT_EQ(line.cells[1].cell.colourSlot, 11) << "a row's own colour stays";
    }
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
    // The first tab starts at 45 and each next one where the last ends. A width is the measured
    // label plus 20, so the check holds for whatever font is loaded.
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
    // Only three tabs have labels, so 17 is out of range and the selection must stay where it was.
    tab.SelectTab(17);  // ignored
    EXPECT_EQ(tab.selectedIndex, 2);
    // Key 79 on the last shown tab wraps to the first, past the hidden ones; key 80 goes back.
    Script(Then(Keys({platform::kKeyRight}), Keys({platform::kKeyLeft})));
    // An index is noted only when it changes, so frames without effect leave no trace. From tab 2
    // the right key wraps to 0 and the left key wraps back to 2.
    std::vector<int> seen;
    // The frames are driven by hand, without a modal run. The limit of 40 passes keeps the test
    // from hanging should the script not be used up.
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
    // The slots past the shown columns hold -1, so slot 0 is column 1 and slot 1 is empty.
    EXPECT_EQ(list.visibleColumnIds[1], -1);
    EXPECT_EQ(list.visibleColumnCount, 1);
    // Buttons go by position and not by column id: column 1 is now shown by button 0, and button 1
    // is hidden because only one column is left.
    EXPECT_TRUE(list.columnButtons[0].visible != 0);
    EXPECT_FALSE(list.columnButtons[1].visible != 0);
    // The cells are filled anew for the tab: the first cell now holds record 0's text for column
    // 1.
    EXPECT_EQ(std::string(list.lineObjects[0].cells[0].GetText()), " 0");
    list.Close();
}

class ListLineTest : public ListHarness {};

TEST_F(ListLineTest, TheCellAreaIsInsetInTheCheckModeAndWithoutTheFullWidth) {
    CTestIchiranList list;
    list.Open();
    list.Setup(Rows(3), kIchiranModeSingle);
    // The line is held by reference, so the later mode changes show through it. The areas are
    // copies, which lets the first be compared with the second.
    const CIchiranListLine& line = list.lineObjects[0];
    const SViewRect plain = line.GetCellArea();
    EXPECT_EQ(plain.width, 884);
    list.SetMode(kIchiranModeCheck);
    const SViewRect inset = line.GetCellArea();
    EXPECT_EQ(inset.x, plain.x + 30);
    // The 30 taken on the left come off the width, 884 - 30 = 854, so the right edge of the cells
    // does not move.
    EXPECT_EQ(inset.width, 854);
    EXPECT_TRUE(line.IsToggle());
    list.SetMode(kIchiranModeView);
    EXPECT_TRUE(line.IgnoresMouse());
    EXPECT_EQ(line.DrawState(), 0);
    list.Close();
}

}  // namespace
