// The play records: all 43 achievements from the first, the directions a header's clicks give,
// the second tab's columns, and the ways out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/play_records.h"
#include "platform/input.h"
#include "tests/ui/settings_harness.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/toolkit/window_layers.h"

namespace {

using Strings = std::vector<std::string>;

// Checks the play record list in two ways: by calling its steps directly, and by running the whole
// screen under scripted input. OpenList brings a list to the state the first two tests start from,
// and ClickHeader sorts it without a real mouse. The list shares the window layers and the filter
// window manager with other code through global accessors, so each of those tests closes it at the
// end. The last test calls RunPlayRecords and judges it by its result and its sounds.
class PlayRecordListTest : public zorel::test::SettingsHarness {
protected:
    void OpenList(CPlayRecordList& list) {
        std::vector<int> numbers;
        // Ids 0 to 42 give the 43 rows expected below; the seven from 43 to 49 are dropped.
        for (int n = 0; n < 50; ++n) numbers.push_back(n);  // ids past 42 make no entry
        list.Open();
        list.SetRowIds(numbers);
        list.SetMode(kIchiranModeMark);
        list.SetTabs();
        list.RefreshLines();
        list.SelectFirst();
    }
    static void ClickHeader(CPlayRecordList& list, int index) {
        // SortByColumn takes no column and works from the activated control, so this is set before
        // the call. Clearing it afterwards keeps the shared pointer from outliving the list, which
        // is a local of the test.
        GetWindowLayers().activated = &list.columnButtons[static_cast<std::size_t>(index)];
        list.SortByColumn();
        GetWindowLayers().activated = nullptr;
    }
};

TEST_F(PlayRecordListTest, AlwaysFortyThreeEntriesFromTheFirst) {
    CPlayRecordList list;
    OpenList(list);
    EXPECT_EQ(list.rows.size(), 43u);
    ASSERT_NE(list.lineObjects[0].row.record, nullptr);
    EXPECT_EQ(list.lineObjects[0].row.record->id, 0);
    EXPECT_EQ(GetFilterWinMgr()->Caption().captionImage, kPlayRecordGuide);
    list.Close();
}

TEST_F(PlayRecordListTest, AHeadersClicksGiveItsDirectionThenInvertIt) {
    CPlayRecordList list;
    OpenList(list);
    // Tab 1 shows the columns 1, 2 and 6; the buttons after them are hidden.
    list.tab.SelectTab(1);
    list.OnTabChanged();
    EXPECT_EQ(list.visibleColumnIds[2], 6);
    for (int i = 3; i < kIchiranColumnCount; ++i) EXPECT_FALSE(list.columnButtons[static_cast<std::size_t>(i)].IsVisible()) << i;
    // 10 x c + 12 pixels a column: 28 for column 1, 4 for column 2 and 52 for column 6.
    int width = 0;
    for (int i = 0; i < 3; ++i) width += list.columnButtons[static_cast<std::size_t>(i)].width;
    EXPECT_EQ(width, 292 + 52 + 532);
    std::vector<int> directions;
    for (int click = 0; click < 3; ++click) {
        // Button 2 stands for column 6 here. The first click takes the default 255, the second
        // inverts it to 0, and the third gives 1, not 255 again, so ascending means any nonzero
        // value.
        ClickHeader(list, 2);
        directions.push_back(list.sortAscending);
    }
    EXPECT_EQ(list.sortColumn, 6);
    EXPECT_EQ(directions, (std::vector<int>{255, 0, 1}));
    EXPECT_EQ(list.rows.size(), 43u);
    // A column of the first five starts ascending.
    EXPECT_EQ(list.DefaultDirection(2), 1);
    EXPECT_EQ(list.DefaultDirection(7), 255);
    EXPECT_EQ(list.DefaultDirection(9), 0);
    list.Close();
}

TEST_F(PlayRecordListTest, TheBackButtonARightClickAndEscapeLeave) {
    struct Case {
        const char* what;
        std::vector<zorel::test::PopupPass> script;
        Strings sounds;
    };
    const SAnchor at = GetDialogAnchor(938, 584);
    const std::vector<Case> cases = {
        {"back button", LeftClick(at.x + 399 + 20, at.y + 532 + 20), {"Se 2"}},
        {"right click", RightClick(), {"Se 2"}},
        {"Escape", Keys({platform::kKeyEscape}), {"Se 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Script(c.script);
        (void)TakeSoundLog();
        EXPECT_TRUE(RunPlayRecords());
        // Input left over would mean that the screen closed before the click or key under test.
        EXPECT_TRUE(ScriptDone());
        EXPECT_EQ(Sounds(), c.sounds);
    }
}

}  // namespace
