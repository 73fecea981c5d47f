// The officer list, the unit list and the message window's speaker record over a fresh test
// world: the officer tab lists, OK only while the ticks differ in order, locked rows under a tick
// limit, the ranked view's own columns, sorting rows that hold one officer twice, scrolling to an
// officer; the unit tabs, ids and directions; and the speaker's record and relation level.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/bushou.h"
#include "data/butai.h"
#include "data/game.h"
#include "lists/bushou_list.h"
#include "lists/butai_list.h"
#include "rules/address_forms.h"
#include "screens/mapinfo/officer_panels.h"
#include "tests/lists/list_fixture.h"
#include "tests/rules/test_world.h"

namespace {

using zorel::test::ListHarness;
using zorel::test::TestWorld;

// Runs the list windows over a fresh world and reads the results from their public fields: rows,
// lines, buttons, checked records and sort state. The officer lists are opened, set up, driven by
// simulated ticks and column clicks, and closed again; one test goes through RunBushouList with a
// scripted click instead. The unit list follows the same path with its rows made from ids. The
// speaker tests need no window and only update a BushouInfoRef against the player's officer.
class OfficerListTest : public ListHarness {
protected:
    void SetUp() override {
        ListHarness::SetUp();
        // Forty officers are more than the 13 lines of a page, which the scrolling test needs; ids
        // 0 to 39 also equal the row numbers when all are listed in order.
        for (int id = 0; id < 40; ++id) (void)world.AddFree(id, 0);
    }
    [[nodiscard]] std::vector<CBushou*> Officers(std::initializer_list<int> ids) {
        std::vector<CBushou*> out;
        for (const int id : ids) out.push_back(&world.Officer(id));
        return out;
    }
    [[nodiscard]] std::vector<CBushou*> FirstOfficers(int count) {
        std::vector<CBushou*> out;
        for (int id = 0; id < count; ++id) out.push_back(&world.Officer(id));
        return out;
    }
    static void Click(CIchiranListBase& list, int column) {
        // SortByColumn takes no argument and finds its column through the activated control, so
        // the button must be set before the call. It is cleared afterwards so that no later code
        // sees a stale click.
        Layers().activated = &list.columnButtons[static_cast<std::size_t>(column)];
        list.SortByColumn();
        Layers().activated = nullptr;
    }
    static void Tick(CIchiranBushouList& list, int line, bool on) {
        // Pressing the line changes only the line; SyncCheckedRows carries it over to the row and
        // the checked records. The number is that of a line on the page, which equals the row only
        // while the list is at the top.
        list.lineObjects[static_cast<std::size_t>(line)].SetPressed(on);
        list.SyncCheckedRows();
    }

    TestWorld world;
};

TEST_F(OfficerListTest, TheTabListsFollowTheFirstTab) {
    struct Case {
        int first;
        bool defaults;
        int tabs;
        int shownTab;  // whose columns show
    };
    // The first tab decides the whole set: 20 gives eight tabs with or without the defaults, 19
    // gives nine and 32 gives twelve. A first tab of -1 falls back to tab 0, and 54 without the
    // defaults stands alone.
    for (const Case c : {Case{20, false, 8, 20}, Case{20, true, 8, 20}, Case{19, true, 9, 19}, Case{32, true, 12, 32},
                         Case{-1, true, 11, 0}, Case{54, false, 1, 54}}) {
        SCOPED_TRACE(testing::Message() << "tab " << c.first);
        CIchiranBushouList list;
        list.Open();
        list.Setup(FirstOfficers(5), kIchiranModeSingle, c.first, c.defaults);
        EXPECT_EQ(list.tab.GetTabCount(), c.tabs);
        EXPECT_EQ(list.tab.tabIds[0], c.shownTab);
        // Compares every column slot with the preset of the first tab, so a slot left over from
        // another tab would show up.
        for (int i = 0; i < kIchiranColumnCount; ++i)
            EXPECT_EQ(list.visibleColumnIds[static_cast<std::size_t>(i)], SBushouListTraits::PresetColumn(c.shownTab, i)) << i;
        list.Close();
    }
    // Different tab ids may share one label: 0 with 20, and 11 with 55.
    EXPECT_EQ(std::string(GetBushouTabLabel(0)), GetBushouTabLabel(20));
    EXPECT_EQ(std::string(GetBushouTabLabel(11)), GetBushouTabLabel(55));
}

TEST_F(OfficerListTest, OkIsEnabledOnlyWhileTheTicksDifferInOrder) {
    CIchiranBushouList list;
    list.Open();
    list.Setup(FirstOfficers(6), kIchiranModeCheck, 46);
    // Sets the ticks and also the state that OK compares with, here officers 1 and 3 in that
    // order, so OK starts disabled.
    list.SetCheckedRows(Officers({1, 3}));
    const CCmnControl& ok = list.okButtons.buttons[0];
    EXPECT_FALSE(ok.IsEnabled());
    // Adding 4 makes the ticks 1, 3, 4 and enables OK; taking it away brings back 1, 3 and
    // disables it.
    Tick(list, 4, true);
    EXPECT_TRUE(ok.IsEnabled());
    Tick(list, 4, false);
    EXPECT_FALSE(ok.IsEnabled());
    // The same officers ticked in another order.
    Tick(list, 1, false);
    // A new tick goes to the end of the checked records, so ticking 1 again gives 3, 1 instead of
    // 1, 3. The comparison looks at the order, and OK is enabled.
    Tick(list, 1, true);
    EXPECT_EQ(list.checkedRecords, Officers({3, 1}));
    EXPECT_TRUE(ok.IsEnabled());
    // From 3, 1 the four ticks go through 1, then nothing, then 1, and end at 1, 3, which is
    // exactly the starting order. OK stays enabled only because unchanged ticks are now allowed.
    list.allowUnchangedOk = true;
    Tick(list, 3, false);
    Tick(list, 1, false);
    Tick(list, 1, true);
    Tick(list, 3, true);
    EXPECT_TRUE(ok.IsEnabled());
    list.Close();
}

TEST_F(OfficerListTest, LockedRowsNeverTakeATickAndCountNotAsCheckable) {
    CIchiranBushouList list;
    list.Open();
    // The limit is set before Setup, so it already holds when the rows are filled.
    list.maxChecked = 2;
    list.Setup(FirstOfficers(6), kIchiranModeCheck, 46);
    // Marking locks the row of officer 0, which from then on takes no tick.
    list.MarkRows(Officers({0}));
    Tick(list, 2, true);
    Tick(list, 3, true);
    // With both ticks used up, a row stays enabled only if it is ticked and can be unticked; the
    // four others, the locked one among them, are disabled.
    for (const auto& row : list.rows) EXPECT_EQ(row.enabled != 0, row.checked != 0) << row.record->id;
    // Two ticks are all that the limit allows, so the button already offers to clear them although
    // six rows are listed.
    EXPECT_EQ(list.switchButtons.buttons[0].imageKind, kIchiranClearAllKind);
    // Without a limit, toggling all ticks every unlocked row and then clears them, past the locked one.
    list.maxChecked = 0xFFFFFFFFu;
    // Changing the limit does not touch the lines by itself; filling them again works out the
    // button anew. Two ticks among five checkable rows leave some open, so it offers to check all.
    list.FillLines(0);
    EXPECT_EQ(list.switchButtons.buttons[0].imageKind, kIchiranCheckAllKind);
    list.ToggleAllChecks();
    // Six rows less the locked one make five.
    EXPECT_EQ(list.checkedRecords.size(), 5u);
    EXPECT_EQ(list.rows[0].checked, 0);
    EXPECT_EQ(list.switchButtons.buttons[0].imageKind, kIchiranClearAllKind);
    list.ToggleAllChecks();
    EXPECT_TRUE(list.checkedRecords.empty());
    // Clearing all ticks does not release the lock.
    EXPECT_EQ(list.rows[0].locked, 1);
    list.Close();
}

TEST_F(OfficerListTest, TheRankedViewShowsItsNumbersAndSortsThem) {
    CIchiranBushouList list;
    list.Open();
    // Each entry is an officer id, a number and a mark. The ids 1300 and -1 name no officer and
    // are dropped, so five entries give three rows.
    list.SetupFromEntries({{4, 30, 0}, {7, 10, 0}, {2, 20, 1}, {1300, 5, 0}, {-1, 5, 0}});
    EXPECT_EQ(list.rows.size(), 3u);
    EXPECT_EQ(list.visibleColumnIds[1], kBushouListValueColumn);
    EXPECT_EQ(list.visibleColumnIds[2], kBushouListMarkColumn);
    // The lines of this view take no mouse input, while its column buttons still sort.
    EXPECT_TRUE(list.lineObjects[0].IgnoresMouse());
    EXPECT_EQ(std::string(list.lineObjects[0].cells[1].GetText()), "30");
    EXPECT_EQ(std::string(list.lineObjects[0].cells[2].GetText()), "");
    EXPECT_EQ(list.columnButtons[1].width, 52);
    auto values = [&] {
        std::vector<unsigned> out;
        for (const auto& row : list.rows) out.push_back(row.value);
        return out;
    };
    Click(list, 1);  // larger first
    // The rows start as 30, 10, 20, so both this order and its reverse after the second click
    // differ from the start, and neither can pass without sorting.
    EXPECT_EQ(values(), (std::vector<unsigned>{30, 20, 10}));
    Click(list, 1);
    EXPECT_EQ(values(), (std::vector<unsigned>{10, 20, 30}));
    Click(list, 2);  // the marked row first
    // Officer 2 is the only one with a mark. He stood in the middle after the click before, so the
    // mark must have brought him to the top.
    EXPECT_EQ(list.rows.front().record->id, 2);
    list.Close();
}

// An officer whose condition is bad keeps the alternative colour in every cell; the others take
// the line's colour. In the check mode the check-column button stands at the left and the columns
// start 30 pixels further right; the list's own value and mark columns are 52 wide, the value
// cells set out from the left and the mark centred.
TEST_F(OfficerListTest, ABadConditionKeepsItsColourAndTheCheckModeMovesTheColumnsRight) {
    world.Officer(2).condition = 2;
    for (const int mode : {kIchiranModeSingle, kIchiranModeCheck}) {
        SCOPED_TRACE(mode);
        CIchiranBushouList list;
        list.Open();
        list.Setup(Officers({1, 2, 3}), mode, 53, false);
        EXPECT_EQ(list.checkColumnButton.visible != 0, mode == kIchiranModeCheck);
        if (mode == kIchiranModeCheck) {
            EXPECT_EQ(list.checkColumnButton.x, 14);
            EXPECT_EQ(list.checkColumnButton.y, 59);
            EXPECT_EQ(list.checkColumnButton.width, 30);
            EXPECT_EQ(list.checkColumnButton.height, 28);
        }
        // The check-column button takes 30 pixels from 14 on, which puts the first column at 44
        // when ticks are offered.
        const int left = mode == kIchiranModeCheck ? 44 : 14;
        EXPECT_EQ(list.columnButtons[0].x, left);
        EXPECT_EQ(list.columnButtons[1].x, left + list.columnButtons[0].width);
        // Column 5 comes first under tab 53, and each further column starts where the one before
        // it ends. A width counted in characters becomes 12 pixels plus 10 for each.
        EXPECT_EQ(list.columnButtons[0].width, 12 + 10 * GetBushouColumnWidth(5));
        for (const int i : {1, 2}) {
            EXPECT_EQ(list.columnButtons[static_cast<std::size_t>(i)].width, 52);
            EXPECT_EQ(list.lineObjects[0].cells[static_cast<std::size_t>(i)].width, 52);
        }
        EXPECT_EQ(list.lineObjects[0].cells[1].cell.anchor, 0);
        EXPECT_EQ(list.lineObjects[0].cells[2].cell.anchor, 3);
        EXPECT_EQ(list.lineObjects[0].cells[0].cell.anchor, GetBushouColumnAlign(5));
        for (std::size_t line = 0; line < 3; ++line)
            EXPECT_EQ(list.lineObjects[line].cells[0].cell.colourSlot, line == 1 ? 11 : 9) << "line " << line;
        list.Close();
    }
}

TEST_F(OfficerListTest, SortingKeepsBothRowsOfAnOfficerListedTwice) {
    CIchiranBushouList list;
    list.Open();
    // Officer 5 is in two rows on purpose. Sorting has to move rows and not look them up by
    // officer, or one of his rows could be lost or another doubled.
    list.Setup(Officers({5, 6, 5, 7}), kIchiranModeSingle, -1);
    world.Officer(6).condition = 1;  // differs from the others under the condition column 133 of tab 1
    list.tab.SelectTab(1);
    // Two clicks run the sort in both directions, and the counts are taken after each.
    for (int click = 0; click < 2; ++click) {
        Click(list, 7);
        ASSERT_EQ(list.rows.size(), 4u);
        EXPECT_EQ(std::count_if(list.rows.begin(), list.rows.end(), [&](const auto& r) { return r.record == &world.Officer(5); }), 2);
        EXPECT_EQ(std::count_if(list.rows.begin(), list.rows.end(), [&](const auto& r) { return r.record == &world.Officer(6); }), 1);
    }
    list.Close();
}

TEST_F(OfficerListTest, ScrollingToAnOfficerPutsHisRowOnTopUpToTheLastPage) {
    CIchiranBushouList list;
    list.Open();
    list.Setup(FirstOfficers(40), kIchiranModeSingle, -1);
    // Row 20 can stand on top, since 20 plus 13 lines ends at 33, still within the 40 rows.
    list.ScrollToRecord(&world.Officer(20));
    EXPECT_EQ(list.topRow, 20);
    EXPECT_EQ(list.lineObjects[0].row.record, &world.Officer(20));
    list.SelectBushou(35);
    EXPECT_EQ(list.topRow, 27);
    EXPECT_EQ(list.lineObjects[12].row.record, &world.Officer(39));
    // Officer 45 is in the world's table but not in the list, and 1300 is no officer at all; both
    // leave the top row where it was.
    list.ScrollToRecord(&world.Officer(45));  // not a row
    list.SelectBushou(1300);
    EXPECT_EQ(list.topRow, 27);
    list.Close();
}

TEST_F(OfficerListTest, AChoiceByAClickReturnsTheOfficer) {
    SBushouListRequest request;
    request.officers = FirstOfficers(20);
    request.firstTab = 23;
    Script(ClickLine(3));
    std::vector<CBushou*> chosen;
    EXPECT_TRUE(RunBushouList(request, &chosen));
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0], &world.Officer(3));
}

// Gives the first twelve unit records their own index as id, so a row made from an id can be told
// by that number.
class UnitListTest : public ListHarness {
protected:
    void SetUp() override {
        ListHarness::SetUp();
        for (int id = 0; id < 12; ++id) world.Game().butais[static_cast<std::size_t>(id)].id = static_cast<std::uint16_t>(id);
    }
    TestWorld world;
};

TEST_F(UnitListTest, TheTabsListTheFirstTabBeforeTheFourSets) {
    for (const int first : {0, 1, 2, 3, 7}) {
        SCOPED_TRACE(first);
        CIchiranButaiList list;
        list.Open();
        // 1000 and -1 name no unit and are dropped, which leaves three rows of five ids.
        list.SetRowsFromIds({0, 1, 1000, -1, 2});
        list.SetMode(kIchiranModeCheck);
        list.SetTabs(first);
        // Only 1, 2 and 3 are put as a fifth tab before the four sets. Any other first tab, such
        // as 7, is passed over and the list opens on tab 0.
        const bool listed = first >= 1 && first <= 3;
        EXPECT_EQ(list.tab.GetTabCount(), listed ? 5 : 4);
        EXPECT_EQ(list.tab.tabIds[0], listed ? first : 0);
        EXPECT_EQ(list.visibleColumnIds[0], 1);
        EXPECT_EQ(list.visibleColumnIds[1], SButaiListTraits::PresetColumn(listed ? first : 0, 1));
        EXPECT_EQ(list.rows.size(), 3u);
        // OK stays enabled though nothing changed.
        EXPECT_TRUE(list.okButtons.buttons[0].IsEnabled());
        list.Close();
    }
}

TEST_F(UnitListTest, ColumnsStartInTheirOwnDirection) {
    CIchiranButaiList list;
    list.Open();
    list.SetRowsFromIds({0, 1, 2});
    list.SetMode(kIchiranModeCheck);
    list.SetTabs(1);  // columns 1, 10, 22, 16, 17, 18, 19, 20, 21, 5
    auto click = [&](int index) {
        Layers().activated = &list.columnButtons[static_cast<std::size_t>(index)];
        list.SortByColumn();
        Layers().activated = nullptr;
    };
    // Column 5 starts with the larger values on top, while column 10 below starts from the smaller
    // ones, so the first direction belongs to the column and is not carried over from the last
    // click. Only a second click on the same column turns it round.
    click(9);  // column 5
    EXPECT_EQ(list.sortColumn, 5);
    EXPECT_EQ(list.sortAscending, 0);
    click(1);  // column 10
    EXPECT_EQ(list.sortAscending, 1);
    click(1);
    EXPECT_EQ(list.sortAscending, 0);
    list.Close();
}

// Needs only the world: the record is filled from the officer table and the player's officer, with
// no list open.
class SpeakerTest : public ::testing::Test {
protected:
    TestWorld world;
};

TEST_F(SpeakerTest, TheSpeakerRecordTakesTheOfficerAndHisLevelToThePlayer) {
    world.Game().player.bushouId = 7;
    struct Case {
        int id;
        bool valid;
    };
    for (const Case c : {Case{-1, false}, Case{0, true}, Case{1299, true}, Case{1300, false}}) {
        SCOPED_TRACE(c.id);
        // Starts out filled with officer 5 and level 3, so anything that Update fails to replace
        // is seen. An invalid id must give -1, no record and level 11.
        BushouInfoRef ref{5, &world.Officer(5), 3};
        ref.Update(c.id);
        EXPECT_EQ(ref.id, c.valid ? c.id : -1);
        EXPECT_EQ(ref.record, c.valid ? &world.Game().bushous[static_cast<std::size_t>(c.id)] : nullptr);
        EXPECT_EQ(ref.relation, c.valid ? GetBushouRelationLevelById(static_cast<std::uint32_t>(c.id), 7) : 11);
    }
    // The player's own officer keeps the level held before.
    BushouInfoRef own{-1, nullptr, 11};
    own.Update(7);
    EXPECT_EQ(own.record, &world.Officer(7));
    EXPECT_EQ(own.relation, 11);
    // Without a player officer a valid speaker is at the level of a missing second officer.
    world.Game().player.bushouId = 0xFFFF;
    // With 0xFFFF as the player's officer nobody is there to be compared with, and the level
    // becomes 4, not the 11 of an invalid speaker.
    BushouInfoRef alone;
    alone.Update(3);
    EXPECT_EQ(alone.relation, 4);
}

}  // namespace
