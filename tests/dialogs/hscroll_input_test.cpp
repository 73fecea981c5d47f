// The scroll lists on a frame, under the scripted mouse: the click rule, the edge buttons and the
// balloon.
#include <gtest/gtest.h>

#include <vector>

#include "tests/dialogs/hscroll_list_fixture.h"
#include "tests/ui/toolkit_harness.h"

namespace zorel::test {
namespace {

// The officer list at (126, 238): shown button i (1-6) spans x 126 + 30 + 100 (i - 1), 88 wide,
// and y 238-381; the left edge alone at x 126-155.
constexpr int kListX = 126;
constexpr int kListY = 238;
// Aims at the middle of a shown button: 30 for the left edge plus half of 88 gives 74, so button 1
// is hit at x 200 and button 2 at x 300. buttons is 1 while the mouse button is down and 0 when it
// is up.
ScriptPass At(int shown, int buttons) { return {kListX + 74 + 100 * (shown - 1), 300, buttons}; }
const ScriptPass kLeftEdgeUp{kListX + 4, 300, 0};
const ScriptPass kLeftEdgeDown{kListX + 4, 300, 1};
const ScriptPass kOutsideUp{60, 100, 0};
const ScriptPass kOutsideDown{60, 100, 1};
// Same values as kOutsideDown. Whether a pass is a new press or a held button dragged away depends
// on the pass before it, and the two names tell the reader which is meant.
const ScriptPass kOutsideHeld{60, 100, 1};

class HScrollListInputTest : public ToolkitHarness {
protected:
    void TearDown() override {
        // The dragged thumb is kept outside the list and the fixture, so a test that ends in
        // mid-drag would hand it to the next one.
        ResetDraggedScrollThumb();
        ToolkitHarness::TearDown();
    }

    // The caller owns the list and must call RemoveFromFrame before it goes out of scope, because
    // the frame goes on working with its controls. The handler points at the fixture's counter,
    // which outlives the lists.
    void Open(CFakeOfficerList& list, int count, int mode) {
        list.Setup(3, nullptr, MakeEntries<CFakeOfficerList>(count), mode, kListX, kListY, 648, 164);
        list.SetClickHandler(&counter, &SDecideCounter::OnDecide);
        list.AddToFrame();
    }

    SDecideCounter counter;
};

TEST_F(HScrollListInputTest, TheClickRule) {
    // A decision needs the press and the release on the same entry. Passing outside with the
    // button held does not cancel it, but a press that began elsewhere never counts.
    struct Case {
        const char* name;
        std::vector<ScriptPass> script;
        int decisions;
    };
    const std::vector<Case> cases = {
        {"down and up on one entry", {At(1, 0), At(1, 1), At(1, 0)}, 1},
        {"down on A, up on B", {At(1, 0), At(1, 1), At(2, 1), At(2, 0)}, 0},
        {"leaving and coming back", {At(2, 0), At(2, 1), kOutsideHeld, At(2, 1), At(2, 0)}, 1},
        {"a press elsewhere disarms", // (the pass after a click dispatches nothing)
         {At(1, 0), At(1, 1), At(1, 0), At(1, 0), kOutsideUp, kOutsideDown, At(1, 1), At(1, 0)},
         1},
        {"down elsewhere, up on an entry", {kOutsideDown, At(3, 1), At(3, 0)}, 0},
        {"the edge button", {kLeftEdgeUp, kLeftEdgeDown, kLeftEdgeUp}, 0},
    };
    for (const Case& c : cases) {
        CFakeOfficerList list;
        // The counter belongs to the fixture, so decisions of the previous row would be added to
        // this one.
        counter.calls = 0;
        Open(list, 8, 0);
        (void)RunScript(c.script);
        EXPECT_EQ(counter.calls, c.decisions) << c.name;
        // Taken out before the local list dies. The idle pass that follows lets the hover and
        // button state settle before the next row starts.
        list.RemoveFromFrame();
        (void)RunPass({0, 0, 0});
    }
}

TEST_F(HScrollListInputTest, ADecisionKeepsTheArmAndTheEdgeNeverBecomesTheEntry) {
    std::vector<std::vector<CCmnControl*>> before;
    // A copy of each layer before the list joins, compared at the end to show that no control
    // stays behind.
    for (int layer = 0; layer < kWindowLayerCount; ++layer) before.push_back(Layers().Layer(layer));
    CFakeOfficerList list;
    Open(list, 8, 0);
    (void)RunScript({At(2, 0), At(2, 1), At(2, 0), At(2, 0)});
    // Indexes count entries from 0 while buttons[0] is the left edge, so shown button 2 is entry
    // 1.
    EXPECT_EQ(list.decidedIndex, 1);
    EXPECT_EQ(list.armedIndex, 1);
    EXPECT_EQ(list.hoveredIndex, 1);
    (void)RunScript({kLeftEdgeUp, kLeftEdgeUp});
    // The edge button is under the mouse but counts as no entry, so hover and balloon are both
    // dropped.
    EXPECT_EQ(list.hoveredIndex, -1);
    EXPECT_FALSE(list.balloon.visible);
    (void)RunPass(kLeftEdgeDown);
    // Pressing the edge also clears the arm that the decision had left on entry 1.
    EXPECT_EQ(list.armedIndex, -1);

    // The edges make no sound; the shown buttons keep their own.
    EXPECT_EQ(list.buttons[0].pressSound, -1);
    EXPECT_EQ(list.buttons[0].refusedSound, -1);
    // Position 7 is the right edge; positions 1 to 6 are the shown officers.
    EXPECT_EQ(list.buttons[7].pressSound, -1);
    EXPECT_EQ(list.buttons[7].refusedSound, -1);
    EXPECT_EQ(list.buttons[1].pressSound, 0);
    EXPECT_EQ(list.buttons[1].refusedSound, 3);
    for (const auto& b : list.buttons) {
        // Each button joins the frame exactly once and carries the id given to Setup, the edges
        // included.
        EXPECT_EQ(b.joins, 1);
        EXPECT_EQ(b.id, 3);
    }
    list.RemoveFromFrame();
    for (const auto& b : list.buttons) EXPECT_EQ(b.leaves, 1);
    for (int layer = 0; layer < kWindowLayerCount; ++layer) EXPECT_EQ(Layers().Layer(layer), before[static_cast<std::size_t>(layer)]) << layer;
}

TEST_F(HScrollListInputTest, ADisabledEntryOrDisabledClicksArmNothingButShowTheBalloon) {
    // Two separate ways to refuse a click, the entry's own flag and the list's switch. Neither may
    // stop the hover, so the balloon still shows entry 0 with key 100.
    for (const bool entryDisabled : {true, false}) {
        CFakeOfficerList list;
        auto entries = MakeEntries<CFakeOfficerList>(4);
        if (entryDisabled) entries.front().enabled = 0;
        list.Setup(3, nullptr, entries, 0, kListX, kListY, 648, 164);
        if (!entryDisabled) list.clicksEnabled = false;
        list.AddToFrame();
        (void)RunScript({At(1, 0), At(1, 1), At(1, 0)});
        EXPECT_EQ(list.armedIndex, -1) << entryDisabled;
        EXPECT_EQ(list.decidedIndex, -1) << entryDisabled;
        EXPECT_TRUE(list.balloon.visible) << entryDisabled;
        EXPECT_EQ(list.balloon.bushouId, 100) << entryDisabled;
        list.RemoveFromFrame();
    }
}

TEST_F(HScrollListInputTest, BalloonPlacements) {
    // With the list at y 238 the expected tops are 142, 112 and 382, the last just below the
    // button's bottom row at 381. For placement 3 nothing is shown and y is not compared.
    struct Case {
        int placement;
        bool shown;
        int y;
    };
    // A 328-wide balloon over an 88-wide button: dx = 44 - 164 = -120.
    const std::vector<Case> cases = {
        {0, true, kListY - 60 - 36}, {1, true, kListY - 60 - 66}, {2, true, kListY + 144}, {3, false, 0}};
    for (const Case& c : cases) {
        CFakeOfficerList list;
        Open(list, 8, 1);
        list.balloonPlacement = c.placement;
        (void)RunScript({At(2, 0), At(2, 0)});
        EXPECT_EQ(list.balloon.visible != 0, c.shown) << c.placement;
        if (c.shown) {
            // Button 2 starts at 126 + 130 = 256, so the balloon begins at 136.
            EXPECT_EQ(list.balloon.x, kListX + 130 - 120) << c.placement;
            EXPECT_EQ(list.balloon.y, c.y) << c.placement;
            EXPECT_EQ(list.balloon.bushouId, 101);
        }
        (void)RunScript({kOutsideHeld, kOutsideUp});
        EXPECT_FALSE(list.balloon.visible) << "hidden once nothing is hovered";
        list.RemoveFromFrame();
    }
}

TEST_F(HScrollListInputTest, AnItemListHasNoBalloonAndMarksByClick) {
    CFakeItemList list;
    // Mode 1 and no click handler: the click shows up as a mark in the selection instead of a
    // call.
    list.Setup(4, nullptr, MakeEntries<CFakeItemList>(3), 1, kListX, kListY, 648, 172);
    list.AddToFrame();
    // Item button 1 spans x 156-283, y 238-389.
    (void)RunScript({{200, 300, 0}, {200, 300, 1}, {200, 300, 0}});
    EXPECT_EQ(list.hoveredIndex, 0);
    EXPECT_FALSE(list.balloon.visible);
    EXPECT_EQ(KeysOf(list.GetSelection()), (std::vector<int>{100}));
    EXPECT_TRUE(list.buttons[1].marked);
    // The mouse button is up again, yet a marked button under the mouse keeps the pressed look.
    EXPECT_EQ(list.buttons[1].GetVisualState(), kButtonPressedHovered);
    list.RemoveFromFrame();
}

// A bar whose range outlasts the entries shows default entries past the end; none of them arms.
TEST_F(HScrollListInputTest, NoIndexPastTheEntriesIsArmed) {
    CFakeOfficerList list;
    Open(list, 8, 1);
    // The bar claims 20 entries at position 10 although the list holds 8. The row follows it, so
    // shown button 1 stands for index 10; hovering reports that index, but arming it would let
    // Decide work on an entry that is not there.
    list.bar.SetRange(20, 6, 10);
    (void)RunScript({At(1, 0), At(1, 1), At(1, 0)});
    EXPECT_EQ(list.firstIndex, 10);
    EXPECT_EQ(list.hoveredIndex, 10);
    EXPECT_EQ(list.armedIndex, -1);
    EXPECT_TRUE(list.markedIndexes.empty());
    list.RemoveFromFrame();
}

TEST_F(HScrollListInputTest, AHiddenListTakesNoClicks) {
    CFakeOfficerList list;
    Open(list, 8, 0);
    // Hidden after joining the frame, so the controls are still in the layers and must ignore the
    // mouse by themselves.
    list.SetVisible(false);
    (void)RunScript({At(1, 0), At(1, 1), At(1, 0)});
    EXPECT_EQ(counter.calls, 0);
    EXPECT_EQ(list.hoveredIndex, -1);
    list.SetVisible(true);
    // Eight entries over six shown buttons need the bar and the right edge, so showing the list
    // again must bring both back.
    EXPECT_TRUE(list.bar.visible);
    EXPECT_TRUE(list.buttons[7].visible);
    list.RemoveFromFrame();
}

}  // namespace
}  // namespace zorel::test
