// The registered-officer list: records read from files (officer id 0) matched to their lines by
// serial, OK only while the ticks differ from the starting ones in order, the face shown beside a
// hovered line with its fallback, the tabs with and without the others, and the room an export
// or an import has left.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "data/entry_bushou.h"
#include "lists/entry_list.h"
#include "tests/lists/list_fixture.h"
#include "text/text_tables.h"

namespace zorel::test {
namespace {

// Runs real registered-officer lists over four records owned by the fixture and reads the results
// straight from the lists' public fields. A test opens a list, sets it up with rows, a mode and a
// flag for the other tabs, presses lines through Press, and closes it again. The rows are pointers
// into the fixture's array, so checked records can be compared by address. The last test needs no
// list and only checks the arithmetic of the remaining room.
class EntryListTest : public ListHarness {
protected:
    void SetUp() override {
        ListHarness::SetUp();
        // The column state is reached through a global accessor and outlives a list, so it is
        // reset both before and after a test to keep one test's columns out of the next.
        GetEntryColumnState().Reset();
        for (std::size_t n = 0; n < entries.size(); ++n) {
            entries[n].SetFamilyName("A");
            // Gives the ids 700 to 703, all distinct and none of them zero.
            entries[n].id = static_cast<std::int16_t>(700 + n);
        }
    }
    void TearDown() override {
        GetEntryColumnState().Reset();
        ListHarness::TearDown();
    }
    // The pointers are borrowed from the fixture, so count may be at most 4.
    std::vector<CEntryBushou*> Rows(int count) {
        std::vector<CEntryBushou*> out;
        for (int n = 0; n < count; ++n) out.push_back(&entries[static_cast<std::size_t>(n)]);
        return out;
    }
    static void Press(CIchiranEntryBushouList& list, int line) {
        CIchiranEntryBushouListLine& l = list.lineObjects[static_cast<std::size_t>(line)];
        // Toggles, so a second press on the same line takes the tick away. The sync that follows
        // brings the list's checked rows up to date before a test reads them.
        l.SetPressed(!l.IsPressed());
        list.SyncCheckedRows();
    }
    // Returns row indexes in row order; the order in which the ticks were made is visible only in
    // checkedRecords.
    static std::vector<int> Checked(const CIchiranEntryBushouList& list) {
        std::vector<int> out;
        for (std::size_t r = 0; r < list.rows.size(); ++r)
            if (list.rows[r].checked != 0) out.push_back(static_cast<int>(r));
        return out;
    }
    std::array<CEntryBushou, 4> entries;
};

TEST_F(EntryListTest, RecordsWithoutAnOfficerIdAreMatchedBySerial) {
    struct Case {
        const char* name;
        bool fromFiles;
    };
    for (const Case c : {Case{"read from files", true}, Case{"registered", false}}) {
        SCOPED_TRACE(c.name);
        for (std::size_t n = 0; n < 3; ++n) {
            // In the first case all three ids are 0, so a match by id could not tell the rows
            // apart and only the serials 0, 1 and 2 differ.
            entries[n].id = static_cast<std::int16_t>(c.fromFiles ? 0 : 700 + n);
            entries[n].serial = static_cast<std::uint16_t>(n);
        }
        CIchiranEntryBushouList list;
        list.Open();
        list.Setup(Rows(3), kIchiranModeCheck, true);
        Press(list, 1);
        EXPECT_EQ(Checked(list), (std::vector<int>{1})) << "the second line checks the second row";
        // Stops the test here if nothing was checked, because the next line reads the first
        // element.
        ASSERT_EQ(list.checkedRecords.size(), 1u);
        EXPECT_EQ(list.checkedRecords[0], &entries[1]);
        Press(list, 1);
        EXPECT_TRUE(list.checkedRecords.empty());
        list.Close();
    }
}

TEST_F(EntryListTest, OkWaitsForTicksThatDifferFromTheStartInOrder) {
    CIchiranEntryBushouList list;
    list.Open();
    list.Setup(Rows(3), kIchiranModeCheck, true);
    list.SetCheckedRows({&entries[0], &entries[1]});
    list.FillLines(0);
    // Held by reference, so each later check sees the button's current state.
    CCmnControl& ok = list.okButtons.buttons[0];
    EXPECT_FALSE(ok.IsEnabled()) << "the starting ticks";
    // Unticks the first officer, leaving only the second, which differs from the start.
    Press(list, 0);
    EXPECT_TRUE(ok.IsEnabled());
    // Ticks the first officer again, now at the end: the start was 0, 1 and the result is 1, 0.
    Press(list, 0);
    EXPECT_EQ(list.checkedRecords, (std::vector<CEntryBushou*>{&entries[1], &entries[0]}));
    EXPECT_TRUE(ok.IsEnabled()) << "the same officers in another order";
    list.Close();
}

TEST_F(EntryListTest, AHoveredLineShowsTheFaceOrFace1130) {
    // 1350 is used as it is, while -1 and 2000 fall back to 1130.
    entries[0].faceId = 1350;
    entries[1].faceId = -1;
    entries[2].faceId = 2000;
    CIchiranEntryBushouList list;
    list.Open();
    list.Setup(Rows(3), kIchiranModeSingle, false);
    EXPECT_EQ(list.lineObjects[0].hoverKaoId, 1350);
    EXPECT_EQ(list.lineObjects[1].hoverKaoId, 1130);
    EXPECT_EQ(list.lineObjects[2].hoverKaoId, 1130);
    list.Close();
}

TEST_F(EntryListTest, TabElevenAloneOrWithTheOthers) {
    for (const bool all : {false, true}) {
        SCOPED_TRACE(all);
        CIchiranEntryBushouList list;
        list.Open();
        list.Setup(Rows(2), kIchiranModeSingle, all);
        std::vector<int> tabs;
        // Reads only as many ids as there are tabs, so unused slots do not enter the comparison.
        for (int i = 0; i < list.tab.GetTabCount(); ++i) tabs.push_back(list.tab.tabIds[static_cast<std::size_t>(i)]);
        EXPECT_EQ(tabs, all ? (std::vector<int>{11, 2, 3, 4, 5, 7, 8, 10}) : (std::vector<int>{11}));
        EXPECT_STREQ(list.tab.tabButtons[0].GetText(), GetSystemText(808));
        // No tab has been selected yet, so these are the opening columns, the same with and
        // without the other tabs.
        const std::vector<int> shown(list.visibleColumnIds.begin(), list.visibleColumnIds.begin() + 8);
        EXPECT_EQ(shown, (std::vector<int>{5, 18, 19, 20, 21, 16, 17, 10}));
        list.Close();
    }
    EXPECT_STREQ(GetEntryBushouTabLabel(3), GetSystemText(1096));
}

TEST_F(EntryListTest, TheRoomLeftNeverGoesBelowNothing) {
    struct Case {
        int used;
        std::uint32_t exportRoom;
        std::uint32_t importRoom;
    };
    // The room is 1000 less the used count for an export and 150 less it for an import, held at 0.
    // With 149 used that leaves 851 and 1. With 1001 used a plain unsigned subtraction would wrap
    // to a huge number instead of giving 0.
    for (const Case c : {Case{0, 1000, 150}, Case{149, 851, 1}, Case{150, 850, 0}, Case{999, 1, 0}, Case{1001, 0, 0}}) {
        SCOPED_TRACE(c.used);
        EXPECT_EQ(GetEntryExportRoom(c.used), c.exportRoom);
        EXPECT_EQ(GetEntryImportRoom(c.used), c.importRoom);
    }
}

}  // namespace
}  // namespace zorel::test
