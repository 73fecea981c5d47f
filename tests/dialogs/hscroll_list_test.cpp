/*
 * Exercises the scroll lists directly, without frame or mouse: a test sets armedIndex and calls
 * Decide in place of a click, and moves the bar and calls Update in place of a scroll. The bar
 * leads and the row follows, with Update taking firstIndex from the bar's position and refilling
 * the buttons. Position 0 is the left edge, so entry i stands at buttons[i - firstIndex + 1].
 * Marks are kept as entry indexes in marking order, and the marked flags on the buttons are worked
 * out from them for the entries in view.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/dialogs/hscroll_list_fixture.h"

namespace zorel::test {
namespace {

constexpr int H = -2;  // a hidden position in a picture

// ---------------------------------------------------------------------------------------------
// Layouts

TEST(HScrollListLayout, ShownButtonsStepFromTheFirstTwoAndTheEdgesComeFromTheirOwnEntries) {
    // The step is the distance between the first two shown buttons, 183 - 30 = 153, which puts the
    // third at 336 and the fourth at 489. The right edge at 558 does not follow that step.
    std::vector<int> item;
    for (int i = 0; i < CItemSimpleListLayout::kButtons; ++i) item.push_back(CItemSimpleListLayout::GetButtonRect(i).x);
    EXPECT_EQ(item, (std::vector<int>{0, 30, 183, 336, 489, 558})) << "not the 337 and 490 of the table";
    std::vector<int> officer;
    for (int i = 0; i < CBushouListLayout::kButtons; ++i) officer.push_back(CBushouListLayout::GetButtonRect(i).x);
    EXPECT_EQ(officer, (std::vector<int>{0, 30, 130, 230, 330, 430, 530, 586}));

    // The right edge starts at 586 and is 62 wide, so it ends at 648, the width the officer lists
    // are set up with.
    const SViewRect right = CBushouListLayout::GetButtonRect(7);
    EXPECT_EQ(right.width, 62);
    EXPECT_EQ(right.height, 100);
    const SViewRect shown = CItemOwnerListLayout::GetButtonRect(4);
    EXPECT_EQ(shown.width, 128);
    EXPECT_EQ(shown.height, 176);
}

TEST(HScrollListLayout, TheBarLiesInTheOwnersCoordinatesAndIsAlwaysSixteenHigh) {
    CFakeItemList items;
    items.Setup(5, nullptr, MakeEntries<CFakeItemList>(2), 1, 126, 238, 648, 172);
    // The bar is inset 10 from the left and 156 down from the list's own corner: 126 + 10 = 136
    // and 238 + 156 = 394. Its width is 648 less 10 on both sides.
    EXPECT_EQ(items.bar.x, 136);
    EXPECT_EQ(items.bar.y, 394);
    EXPECT_EQ(items.bar.width, 628);
    EXPECT_EQ(items.bar.height, 16);

    CFakeOfficerList officers;  // the table's bar is 18 high
    // With the list at the origin, the bar's y of 146 is the bare offset inside the list.
    officers.Setup(6, nullptr, MakeEntries<CFakeOfficerList>(9), 1, 0, 0, 648, 164);
    EXPECT_EQ(officers.bar.y, 146);
    EXPECT_EQ(officers.bar.height, 16);
}

// ---------------------------------------------------------------------------------------------
// What the row shows

TEST(HScrollListContents, VisibilityByEntryCount) {
    // A picture holds one key per position, edges included: -1 is a visible button with the
    // default entry, H a hidden one. At the start of the list the left edge has no entry before it
    // and so shows -1.
    struct Case {
        int count;
        bool bar;
        std::vector<int> picture;
    };
    // Four entries fill the row and need no bar. A fifth brings the bar, but the right edge, which
    // shows the entry after the page, waits for a sixth.
    const std::vector<Case> cases = {
        {0, false, {-1, H, H, H, H, H}},
        {3, false, {-1, 100, 101, 102, H, H}},
        {4, false, {-1, 100, 101, 102, 103, H}},
        {5, true, {-1, 100, 101, 102, 103, H}},  // the right edge stays hidden
        {6, true, {-1, 100, 101, 102, 103, 104}},
        {9, true, {-1, 100, 101, 102, 103, 104}},
    };
    for (const Case& c : cases) {
        CFakeItemList list;
        list.Setup(1, nullptr, MakeEntries<CFakeItemList>(c.count), 1, 0, 0, 648, 172);
        EXPECT_EQ(Picture(list), c.picture) << c.count << " entries";
        EXPECT_EQ(list.scrolls, c.bar) << c.count;
        EXPECT_EQ(list.bar.visible != 0, c.bar) << c.count;
        // The bar learns the count even while it is hidden.
        EXPECT_EQ(list.bar.total, static_cast<std::uint32_t>(c.count));
    }
}

TEST(HScrollListContents, FollowingTheBarRefillsTheRowAndMarksStayWithTheirEntries) {
    CFakeItemList list;
    list.Setup(1, nullptr, MakeEntries<CFakeItemList>(5), 1, 0, 0, 648, 172);
    // Position 1 is the last page of five entries with four shown, so the left edge now holds
    // entry 0.
    list.bar.SetRange(5, 4, 1);
    list.Update();
    EXPECT_EQ(list.firstIndex, 1);
    EXPECT_EQ(Picture(list), (std::vector<int>{100, 101, 102, 103, 104, H})) << "V + 1: right edge hidden at both ends";

    CFakeItemList more;
    more.Setup(1, nullptr, MakeEntries<CFakeItemList>(8), 1, 0, 0, 648, 172);
    // Stands in for a press on entry 3, which is at button 4 while the first page is shown.
    more.armedIndex = 3;
    more.Decide();
    EXPECT_TRUE(more.buttons[4].marked);
    // The last page shows entries 4 to 7, the left edge entry 3. The right edge would be index 8,
    // one past the end, and gets the default entry.
    more.bar.SetRange(8, 4, 4);
    more.Update();
    EXPECT_EQ(Picture(more), (std::vector<int>{103, 104, 105, 106, 107, -1})) << "last page: right edge default";
    EXPECT_TRUE(more.buttons[0].marked) << "entry 3 is now the left edge";
    EXPECT_FALSE(more.buttons[4].marked);
}

TEST(HScrollListContents, GetEntryOutsideTheEntriesIsTheDefault) {
    CFakeOfficerList list;
    list.Setup(1, nullptr, MakeEntries<CFakeOfficerList>(3), 1, 0, 0, 648, 164);
    // Covers an index before the start, the first one past the end of three entries, and one far
    // beyond.
    for (int index : {-1, 3, 40}) {
        const SFakeOfficerEntry e = list.GetEntry(index);
        EXPECT_EQ(e.key, -1);
        EXPECT_EQ(e.enabled, 1);
        EXPECT_EQ(e.second, -1);
    }
    EXPECT_EQ(list.GetEntry(2).key, 102);
}

// ---------------------------------------------------------------------------------------------
// Selection

TEST(HScrollListSelection, ModeZeroDecidesAndFiresTheHandler) {
    CFakeOfficerList list;
    SDecideCounter counter;
    list.Setup(1, nullptr, MakeEntries<CFakeOfficerList>(4), 0, 0, 0, 648, 164);
    list.SetClickHandler(&counter, &SDecideCounter::OnDecide);
    EXPECT_TRUE(list.GetSelection().empty());
    // In mode 0 the selection is the last decided entry, so it is empty until Decide has run and
    // ClearSelection empties it again.
    list.armedIndex = 2;
    list.Decide();
    EXPECT_EQ(counter.calls, 1);
    EXPECT_EQ(KeysOf(list.GetSelection()), (std::vector<int>{102}));
    EXPECT_FALSE(list.buttons[3].marked) << "mode 0 marks nothing";
    EXPECT_EQ(list.armedIndex, 2) << "a decision does not disarm";
    list.ClearSelection();
    EXPECT_TRUE(list.GetSelection().empty());
}

TEST(HScrollListSelection, ModeOneKeepsOneMark) {
    CFakeOfficerList list;
    list.Setup(1, nullptr, MakeEntries<CFakeOfficerList>(6), 1, 0, 0, 648, 164);
    list.armedIndex = 2;
    list.Decide();
    // In mode 1 a new mark replaces the old one, so 102 leaves the selection as 105 enters.
    list.armedIndex = 5;
    list.Decide();
    EXPECT_EQ(KeysOf(list.GetSelection()), (std::vector<int>{105}));
    EXPECT_FALSE(list.buttons[3].marked);
    EXPECT_TRUE(list.buttons[6].marked);
    // armedIndex is still 5, so this decides the same entry again and takes its mark off.
    list.Decide();
    EXPECT_TRUE(list.GetSelection().empty());
    EXPECT_FALSE(list.buttons[6].marked);
}

TEST(HScrollListSelection, ModeEightRefusesANinthAndListsInMarkingOrder) {
    CFakeOfficerList list;
    list.Setup(1, nullptr, MakeEntries<CFakeOfficerList>(12), 8, 0, 0, 648, 164);
    // Entry 9 is marked first although it lies outside the first page. That separates marking
    // order from entry order, and marks from buttons.
    for (int index : {9, 3, 0, 1, 2, 4, 5, 6}) {
        list.armedIndex = index;
        list.Decide();
    }
    const std::vector<int> eight = {109, 103, 100, 101, 102, 104, 105, 106};
    EXPECT_EQ(KeysOf(list.GetSelection()), eight);
    // Eight entries are already marked, so this one must change neither the selection nor its
    // order.
    list.armedIndex = 7;
    list.Decide();
    EXPECT_FALSE(list.selectionChanged) << "a refused mark leaves the flag";
    EXPECT_EQ(KeysOf(list.GetSelection()), eight);
    int markedButtons = 0;
    // The right edge counts too: positions 1 to 6 show entries 0 to 5 and position 7 shows entry
    // 6, which makes seven.
    for (const auto& button : list.buttons) markedButtons += button.marked ? 1 : 0;
    EXPECT_EQ(markedButtons, 7) << "entries 0-6 are shown marked; the refused entry 7 has no button on this page";
    // Deciding entry 3 again unmarks it and frees a place. Entry 7 then joins at the end of the
    // order and does not take over the freed position.
    list.armedIndex = 3;
    list.Decide();
    list.armedIndex = 7;
    list.Decide();
    EXPECT_EQ(KeysOf(list.GetSelection()), (std::vector<int>{109, 100, 101, 102, 104, 105, 106, 107}));
}

TEST(HScrollListSelection, SelectByKeyMovesTheBarAndDecides) {
    struct Case {
        int key;
        std::uint32_t bar;
    };
    // Key 110 is entry 10 and can lead the page. Key 119 is entry 19, but the last page of 20
    // entries with 6 shown starts at 14, so the bar stops there.
    for (const Case& c : {Case{110, 10}, Case{119, 14}}) {
        CFakeOfficerList list;
        list.Setup(1, nullptr, MakeEntries<CFakeOfficerList>(20), 1, 0, 0, 648, 164);
        list.SelectByKey(static_cast<BUSHOU_ID>(c.key));
        EXPECT_EQ(list.bar.position, c.bar) << c.key;
        EXPECT_EQ(KeysOf(list.GetSelection()), (std::vector<int>{c.key}));
        // The row takes its first index from the bar in Update, so it runs before the buttons are
        // read.
        list.Update();
        EXPECT_EQ(list.firstIndex, static_cast<int>(c.bar));
        // Entry 10 on a page from 10 gives button 1; entry 19 on a page from 14 gives button 6.
        EXPECT_TRUE(list.buttons[static_cast<std::size_t>(c.key - 100 - list.firstIndex + 1)].marked);
    }
}

TEST(HScrollListSelection, AKeyHeldTwiceDecidesBothAndAMarkedKeyUnmarks) {
    CFakeOfficerList list;
    auto entries = MakeEntries<CFakeOfficerList>(5);
    // Entries 1 and 3 now share key 101. SelectByKey decides each match in turn, so in mode 1 the
    // second mark replaces the first.
    std::next(entries.begin(), 3)->key = 101;
    list.Setup(1, nullptr, entries, 1, 0, 0, 648, 164);
    list.SelectByKey(static_cast<BUSHOU_ID>(101));
    EXPECT_EQ(list.markedIndexes, (std::list<std::int32_t>{3})) << "the later one stays marked";

    CFakeOfficerList eight;
    eight.Setup(1, nullptr, entries, 8, 0, 0, 648, 164);
    eight.SelectByKey(static_cast<BUSHOU_ID>(101));
    EXPECT_EQ(eight.markedIndexes, (std::list<std::int32_t>{1, 3}));
    // Each match is toggled, so the same key again takes both marks off.
    eight.SelectByKey(static_cast<BUSHOU_ID>(101));
    EXPECT_TRUE(eight.markedIndexes.empty());
    // A key that no entry has is ignored, with no mark added.
    eight.SelectByKey(static_cast<BUSHOU_ID>(555));
    EXPECT_TRUE(eight.markedIndexes.empty());
}

// ---------------------------------------------------------------------------------------------
// New entries

TEST(HScrollListEntries, SetEntriesClampsTheFirstIndexAndHidesTheBar) {
    CFakeOfficerList list;
    list.Setup(1, nullptr, MakeEntries<CFakeOfficerList>(20), 1, 0, 0, 648, 164);
    list.bar.SetRange(20, 6, 10);
    list.Update();
    // The clamping below proves something only if the row really starts at 10, so the test stops
    // here if it does not.
    ASSERT_EQ(list.firstIndex, 10);
    list.SetEntries(MakeEntries<CFakeOfficerList>(8));
    // Eight entries with six shown can start at 2 at the latest, so the old first index 10 is
    // pulled back to 2 and the bar with it.
    EXPECT_EQ(list.firstIndex, 2);
    EXPECT_EQ(list.bar.position, 2u);
    EXPECT_EQ(list.bar.total, 8u);
    EXPECT_TRUE(list.bar.visible);
    list.SetEntries(MakeEntries<CFakeOfficerList>(3));
    // Three entries fit in the row, so there is no scrolling and the first index returns to 0.
    EXPECT_EQ(list.firstIndex, 0);
    EXPECT_FALSE(list.scrolls);
    EXPECT_FALSE(list.bar.visible);
    EXPECT_EQ(Picture(list), (std::vector<int>{-1, 100, 101, 102, H, H, H, H}));
}

TEST(HScrollListEntries, AnUnchangedCountKeepsThePositionAndTheMarks) {
    CFakeOfficerList list;
    list.Setup(1, nullptr, MakeEntries<CFakeOfficerList>(10), 1, 0, 0, 648, 164);
    list.SelectByKey(static_cast<BUSHOU_ID>(103));
    list.Update();
    auto renamed = MakeEntries<CFakeOfficerList>(10);
    // The keys become 200 to 209 while the count stays at 10, so position and marks survive.
    for (auto& e : renamed) e.key += 100;
    list.SetEntries(renamed);
    EXPECT_EQ(list.firstIndex, 3);
    // Marks are indexes, not keys: index 3 stays marked although its entry now has key 203 instead
    // of 103.
    EXPECT_EQ(list.markedIndexes, (std::list<std::int32_t>{3}));
    EXPECT_EQ(list.buttons[1].entry.key, 203);
}

// An emptied list shows the empty row: the left edge with the default entry, no bar, nothing to
// click (it used to keep the old officers).
TEST(HScrollListEntries, EmptiedListsShowTheEmptyRow) {
    // Left edge visible with the default entry, the seven other positions hidden. The three ways
    // to empty a list, SetEntries, ResetEntries and a second Setup, must agree on this.
    const std::vector<int> empty = {-1, H, H, H, H, H, H, H};
    CFakeOfficerList set;
    set.Setup(1, nullptr, MakeEntries<CFakeOfficerList>(9), 1, 0, 0, 648, 164);
    set.SetEntries({});
    EXPECT_EQ(Picture(set), empty);
    EXPECT_FALSE(set.bar.visible);
    EXPECT_FALSE(set.scrolls);

    CFakeOfficerList reset;
    reset.Setup(1, nullptr, MakeEntries<CFakeOfficerList>(9), 1, 0, 0, 648, 164);
    reset.ResetEntries({});
    EXPECT_EQ(Picture(reset), empty);
    EXPECT_FALSE(reset.bar.visible);

    CFakeOfficerList setup;
    setup.Setup(1, nullptr, MakeEntries<CFakeOfficerList>(9), 1, 0, 0, 648, 164);
    setup.Setup(1, nullptr, {}, 1, 0, 0, 648, 164);
    EXPECT_EQ(Picture(setup), empty);
    EXPECT_TRUE(setup.GetSelection().empty());
}

// ResetEntries works the scrolling out again (it used to keep the old flag and bar range, so the
// row could follow the bar past the end).
TEST(HScrollListEntries, ResetEntriesSetsTheBarUpAgain) {
    CFakeOfficerList list;
    list.Setup(1, nullptr, MakeEntries<CFakeOfficerList>(20), 1, 0, 0, 648, 164);
    list.SelectByKey(static_cast<BUSHOU_ID>(119));
    list.Update();
    // Key 119 leaves the bar at 14, far past the three entries that come next.
    ASSERT_EQ(list.firstIndex, 14);
    list.ResetEntries(MakeEntries<CFakeOfficerList>(3));
    EXPECT_FALSE(list.scrolls);
    EXPECT_FALSE(list.bar.visible);
    EXPECT_EQ(list.bar.total, 3u);
    // Unlike SetEntries with an unchanged count, ResetEntries drops the marks.
    EXPECT_TRUE(list.markedIndexes.empty());
    // A bar position left at 14 would not show until the row follows the bar, so Update has to run
    // before the index is checked.
    list.Update();
    EXPECT_EQ(list.firstIndex, 0) << "the old bar position is gone";
    EXPECT_EQ(Picture(list), (std::vector<int>{-1, 100, 101, 102, H, H, H, H}));
    // The flags on the buttons must go as well as the indexes, hidden buttons and edges included.
    for (const auto& b : list.buttons) EXPECT_FALSE(b.marked);

    // Growing again after a list that did not scroll must bring the bar back, and 12 entries over
    // six buttons start at position 0.
    list.ResetEntries(MakeEntries<CFakeOfficerList>(12));
    EXPECT_TRUE(list.scrolls);
    EXPECT_TRUE(list.bar.visible);
    EXPECT_EQ(list.bar.total, 12u);
    EXPECT_EQ(list.bar.position, 0u);
}

}  // namespace
}  // namespace zorel::test
