// The modal run of a list: what ends its loop (by clicks on a probe button with each id, a right
// click, a line, the chain byte and endNow), how the run opens and closes the dimming filter and
// brings the caption's system buttons back, a quitting frame loop, chains of lists, and the tab
// host whose close button 72 ends nothing.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "screens/strategy_screen.h"
#include "tests/lists/list_fixture.h"

namespace {

using zorel::test::CTestIchiranList;
using zorel::test::ListHarness;
using zorel::test::PopupPass;
using zorel::test::SListTestRecord;

class ListRunTest : public ListHarness {
protected:
    // The screen pointer is a global that some tests aim at a screen object. It is saved and
    // cleared so that each test starts with no strategy screen, whatever was set before.
    void SetUp() override {
        ListHarness::SetUp();
        savedScreen_ = g_StrategyScreen;
        g_StrategyScreen = nullptr;
    }
    void TearDown() override {
        // The pointer goes back before the harness takes itself down, so the harness ends with the
        // value it had set up with.
        g_StrategyScreen = savedScreen_;
        ListHarness::TearDown();
    }
    // A button with the id in the top-left corner of the screen, above every list.
    void PlaceProbe(int id) {
        // The probe covers 0 to 40 both ways, and ClickProbe aims at 20, 20, its middle. The id is
        // the only thing that varies, so a test sees how the run answers an id without needing the
        // list's own button for it.
        probe.SetId(id);
        probe.x = 0;
        probe.y = 0;
        probe.width = 40;
        probe.height = 40;
        probe.layer = 18;
        Layers().AddView(&probe);
    }
    static std::vector<PopupPass> ClickProbe() { return ClickAt(20, 20); }

    // The layer set is given a pointer to this button, so it lives in the fixture and every test
    // that places it takes it out again before placing it anew.
    CCmnButton probe;
    CStrategyWinMgr* savedScreen_ = nullptr;
};

TEST_F(ListRunTest, TheLoopEndsOnTheRightControls) {
    struct Case {
        const char* what;
        int id;           // a probe button's id (-1 none)
        bool right;       // a right click instead
        bool cancellable;
        bool chained;     // a chain byte, set
        bool topLevel;
        bool result;
        bool ended;       // the run ended on this input
        bool chainCleared;
    };
    // OK ends the run even when it cannot be cancelled, while cancel and the right click are then
    // ignored. Close 72 gives true only with a chain byte, which it clears. Panes 83 and 86 end a
    // run that is not at the top level; pane 84 at the top level does not.
    const Case cases[] = {
        {"close 71", 71, false, true, false, true, false, true, false},
        {"close 72", 72, false, true, false, true, false, true, false},
        {"close 72 chained", 72, false, true, true, true, true, true, true},
        {"OK", 74, false, true, false, true, true, true, false},
        {"OK not cancellable", 74, false, false, false, true, true, true, false},
        {"cancel", 75, false, true, false, true, false, true, false},
        {"cancel not cancellable", 75, false, false, false, true, false, false, false},
        {"right click", -1, true, true, false, true, false, true, false},
        {"right click not cancellable", -1, true, false, false, true, false, false, false},
        {"toggle all", 79, false, true, false, true, false, false, false},
        {"extra", 80, false, true, false, true, false, false, false},
        {"pane 83 in a step", 83, false, true, false, false, true, true, false},
        {"pane 86 in a step", 86, false, true, false, false, true, true, false},
        {"pane 84 at the top", 84, false, true, false, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A case that does not end by itself finishes with a quitting frame, so the frame state is
        // put back to running before the next one starts.
        popup_.state = kFrameRunning;
        // Clearing the layers also drops the filter and caption windows, so both are attached
        // again before the list is opened.
        Layers().Clear();
        CFilterWinMgr* manager = GetFilterWinMgr();
        manager->filterWindow.AttachToLayers();
        manager->captionWindow.AttachToLayers();
        CTestIchiranList list;
        list.Open();
        list.Setup(Rows(20), kIchiranModeCheck);
        list.initialCheckedRecords = {&records[3]};
        // One record is ticked at first and two now, so the count after the run tells whether the
        // ticks were taken back (1) or kept (2).
        list.checkedRecords = {&records[3], &records[4]};
        list.cancellable = c.cancellable;
        list.topLevel = c.topLevel;
        std::uint8_t chain = 1;
        // The list only points at this local byte, which therefore has to outlive the run. Without
        // the pointer the list is not part of a chain and the byte stays at 1.
        if (c.chained) list.chainFlag = &chain;
        PlaceProbe(c.id);
        // Inputs that do not end the run are followed by a frame that quits.
        std::vector<PopupPass> script = c.right ? RightClick() : ClickProbe();
        if (!c.ended) script = Then(script, {PopupPass{{5, 5, 0}, true}});
        Script(script);
        const bool result = list.RunModal(false, false);
        EXPECT_EQ(result, c.result);
        // An end through the end test takes the ticks back; OK and a pane keep them.
        const bool reverted = c.ended && (!c.result || c.chainCleared);
        // The two records were put into the vector directly, without ticking their rows. Toggling
        // all then adds the 20 rows to them, which makes 22.
        EXPECT_EQ(list.checkedRecords.size(), reverted ? 1u : c.id == 79 ? 22u : 2u);
        // The flag is set by the ends that take the ticks back and not by OK or a pane. Close 72
        // in a chain is the one case here that returns true and still sets it.
        EXPECT_EQ(list.runFinished, c.ended && (!c.result || c.chainCleared));
        EXPECT_EQ(chain, c.chainCleared ? 0 : 1);
        Layers().RemoveView(&probe);
        list.Close();
    }
}

// An end request (endNow, a cleared chain byte) that comes in the pass of an OK or a pane button
// ends the run through the end test: false, and the ticks taken back unless endNow asked for it.
TEST_F(ListRunTest, AnEndRequestInThePassOfAnOkEndsTheRunFalse) {
    // It stands for code that asks for the end while a click is being handled, either through the
    // list's own flag or through the chain byte it shares.
    struct EndRequest {
        CTestIchiranList* list;
        bool byEndNow;
        void Make() {
            if (byEndNow) {
                list->endNow = true;
            } else {
                *list->chainFlag = 0;
            }
        }
    };
    struct Case {
        const char* what;
        int id;
        bool byEndNow;  // else the chain byte is cleared
        bool cancellable;
        bool result;
        std::size_t ticksAfter;
    };
    // The request wins over OK and over the pane: false, with 2 ticks kept for endNow and 1 left
    // for the chain byte. When the list cannot be cancelled the request does not count, and the
    // same click is an ordinary OK that returns true.
    const Case cases[] = {
        {"OK and endNow", 74, true, true, false, 2},
        {"OK and the chain byte", 74, false, true, false, 1},
        {"pane 83 and endNow", 83, true, true, false, 2},
        {"OK and endNow, not cancellable", 74, true, false, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Layers().Clear();
        CTestIchiranList list;
        list.Open();
        list.Setup(Rows(20), kIchiranModeCheck);
        list.initialCheckedRecords = {&records[3]};
        list.checkedRecords = {&records[3], &records[4]};
        list.cancellable = c.cancellable;
        // Not at the top level, because that is where pane 83 ends a run.
        list.topLevel = false;
        std::uint8_t chain = 1;
        list.chainFlag = &chain;
        PlaceProbe(c.id);
        // The button's own click handler makes the request, in the pass the button is clicked.
        EndRequest request{&list, c.byEndNow};
        probe.SetClickHandler(&request, &EndRequest::Make);
        Script(ClickProbe());
        EXPECT_EQ(list.RunModal(false, false), c.result);
        EXPECT_EQ(list.checkedRecords.size(), c.ticksAfter);
        EXPECT_EQ(list.runFinished, !c.result);
        Layers().RemoveView(&probe);
        // The request and the list are locals of this pass, while the probe lives on in the
        // fixture. A handler left in place would point at a dead object at the next click.
        probe.SetClickHandler<EndRequest>(nullptr, nullptr);
        list.Close();
    }
}

TEST_F(ListRunTest, ShouldEndFollowsTheFlags) {
    CTestIchiranList list;
    list.Open();
    list.Setup(Rows(3), kIchiranModeSingle);
    std::uint8_t chain = 1;
    // An id of -1 means that nothing was clicked, so these calls test the flags alone. A chain
    // byte ends the run only at zero: neither a missing one nor one at 1 does.
    EXPECT_FALSE(list.ShouldEnd(-1));
    list.chainFlag = &chain;
    EXPECT_FALSE(list.ShouldEnd(-1));
    chain = 0;
    EXPECT_TRUE(list.ShouldEnd(-1));
    // The chain byte is still at zero, so it is detached first; otherwise it, and not endNow,
    // could account for the answer.
    list.chainFlag = nullptr;
    list.endNow = true;
    EXPECT_TRUE(list.ShouldEnd(-1));
    // This comes before everything else: with endNow still set and the close id 71 passed in, the
    // answer is false.
    list.cancellable = false;
    EXPECT_FALSE(list.ShouldEnd(71));
    list.Close();
}

TEST_F(ListRunTest, AChainByteAtZeroOrEndNowEndsTheFirstPass) {
    for (const bool byEndNow : {false, true}) {
        SCOPED_TRACE(byEndNow ? "endNow" : "chain byte");
        CTestIchiranList list;
        list.Open();
        list.Setup(Rows(5), kIchiranModeCheck);
        // No ticks at first and one now: a run that takes them back leaves 0, one that keeps them
        // leaves 1.
        list.initialCheckedRecords = {};
        list.checkedRecords = {&records[1]};
        std::uint8_t chain = 0;
        if (byEndNow) {
            list.endNow = true;
        } else {
            list.chainFlag = &chain;
        }
        // A single pass without input is enough, since the end condition already holds when the
        // run starts.
        Script(Idle(1));
        EXPECT_FALSE(list.RunModal(false, false));
        // endNow keeps the ticks its hook made.
        EXPECT_EQ(list.checkedRecords.size(), byEndNow ? 1u : 0u);
        list.Close();
    }
}

TEST_F(ListRunTest, AClickOnALineChoosesItsRecordAndARightClickCancels) {
    for (const bool right : {false, true}) {
        SCOPED_TRACE(right ? "right click" : "line 2");
        (void)Sounds();
        CTestIchiranList list;
        list.Open();
        list.Setup(Rows(20), kIchiranModeSingle);
        list.FillLines(5);
        list.RefreshLines();
        list.scrollBar.SetRange(20, 13, 5);
        Script(right ? RightClick() : ClickLine(2));
        const bool result = list.RunModal(true, true);
        EXPECT_EQ(result, !right);
        if (right) {
            EXPECT_TRUE(list.checkedRecords.empty());
            EXPECT_EQ(Sounds(), std::vector<std::string>{"Se 2"});
        } else {
            // This has to be an ASSERT: it leaves the test on an empty vector, on which front() is
            // undefined.
            ASSERT_FALSE(list.checkedRecords.empty());
            EXPECT_EQ(list.checkedRecords.front(), &records[7]);
            EXPECT_TRUE(list.chosen);
        }
        list.Close();
    }
}

// A list in the view-only mode ignores clicks on its lines: the run goes on until the frame quits
// and nothing is chosen.
TEST_F(ListRunTest, AViewOnlyListIgnoresClicksOnItsLines) {
    CTestIchiranList list;
    list.Open();
    list.Setup(Rows(20), kIchiranModeView);
    list.FillLines(0);
    list.RefreshLines();
    // The click has no effect, so the run needs the quitting pass behind it to come to an end.
    Script(Then(ClickLine(2), {PopupPass{{5, 5, 0}, true}}));
    EXPECT_FALSE(list.RunModal(true, true));
    EXPECT_TRUE(list.checkedRecords.empty());
    EXPECT_FALSE(list.chosen);
    list.Close();
}

TEST_F(ListRunTest, TheRunOpensAndClosesTheFilterByItsFlags) {
    struct Case {
        const char* what;
        bool ownsFilter;
        bool animate;
        bool topLevel;
        bool shares;
        bool filterKept;  // the screen object's byte before the run
        bool filterUpBefore;
        bool cancel;      // the run is cancelled (else OK)
        bool filterShownInRun;
        bool filterUpAfter;
    };
    // The run brings the filter up only if it both owns and animates it. It takes down only what
    // it brought up, so a filter under a nested list stays. A later chain step that ends with OK
    // also leaves it up for the step after, while the cancelled first step takes it down.
    const Case cases[] = {
        {"plain", true, true, true, false, false, false, true, true, false},
        {"plain OK", true, true, true, false, false, false, false, true, false},
        {"no animation", true, false, true, false, false, false, true, false, false},
        {"not owning", false, true, true, false, false, false, true, false, false},
        {"nested over a dialog", true, true, true, false, false, true, true, true, true},
        {"chain step kept", false, false, false, true, true, true, false, true, true},
        {"chain step cancelled", true, true, true, true, false, false, true, true, false},
        {"chain step OK", true, true, false, true, false, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Layers().Clear();
        ResetFilterWinMgr();
        CFilterWinMgr* manager = GetFilterWinMgr();
        manager->filterWindow.AttachToLayers();
        manager->captionWindow.AttachToLayers();
        for (CImageButton& b : manager->SystemButtons().buttons) b.SetEnabled(true);
        // One button is disabled beforehand. The run switches off all the system buttons, and
        // afterwards 0 and 2 must be on and 1 still off, so it has to restore each earlier state
        // and not simply enable them all.
        manager->SystemButtons().buttons[1].SetEnabled(false);
        if (c.filterUpBefore) manager->SetVisible(true);
        CStrategyWinMgr& screen = GetStrategyWinMgr();
        // The screen object outlives the pass, so its byte is written every time. The global
        // points at it only in the cases that share the screen's state, and it is reset at the
        // end.
        screen.listFilterKept = c.filterKept ? 1 : 0;
        if (c.shares) g_StrategyScreen = &screen;
        CTestIchiranList list;
        list.sharesScreenState = c.shares;
        list.topLevel = c.topLevel;
        list.Open();
        list.Setup(Rows(5), kIchiranModeCheck);
        // OK is enabled by hand, so the cases that press it do not depend on a row being ticked.
        list.okButtons.buttons[0].SetEnabled(true);
        SizeButtons(list);
        bool shownInRun = false;
        bool buttonsOffInRun = true;
        PopupPass look{{5, 5, 0}};
        // The action runs inside the modal loop, one pass before the input that ends it. It is the
        // one place where the filter and the buttons can be seen as they are during the run.
        look.action = [&] {
            shownInRun = manager->IsVisible();
            for (const CImageButton& b : manager->SystemButtons().buttons) buttonsOffInRun = buttonsOffInRun && !b.IsEnabled();
        };
        Script(Then({look}, c.cancel ? RightClick() : ClickControl(list.okButtons.buttons[0])));
        EXPECT_EQ(list.RunModal(c.ownsFilter, c.animate), !c.cancel);
        EXPECT_EQ(shownInRun, c.filterShownInRun);
        EXPECT_EQ(manager->IsVisible(), c.filterUpAfter);
        EXPECT_TRUE(buttonsOffInRun);
        EXPECT_TRUE(manager->SystemButtons().buttons[0].IsEnabled());
        EXPECT_FALSE(manager->SystemButtons().buttons[1].IsEnabled());
        EXPECT_TRUE(manager->SystemButtons().buttons[2].IsEnabled());
        list.Close();
        g_StrategyScreen = nullptr;
        screen.listFilterKept = 0;
        screen.listLayersOff = 0;
    }
}

TEST_F(ListRunTest, AQuittingFrameLoopEndsTheRunWithFalse) {
    CTestIchiranList list;
    list.Open();
    list.Setup(Rows(5), kIchiranModeSingle);
    // The pass carries nothing but the quit, so the false can come only from the frame loop.
    Script({PopupPass{{5, 5, 0}, true}});
    EXPECT_FALSE(list.RunModal(false, false));
    list.Close();
}

TEST_F(ListRunTest, ASixStepChainLeavesEveryLayerSwitchedOnAgain) {
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    g_StrategyScreen = &screen;
    screen.listLayersOff = 0;
    screen.listFilterKept = 0;
    std::uint8_t chain = 1;
    // Each step has a list of its own, and what has to last from one step to the next is kept in
    // the screen object and the chain byte.
    for (int step = 0; step < 6; ++step) {
        SCOPED_TRACE(step);
        CTestIchiranList list;
        list.sharesScreenState = true;
        // Only the first step is at the top level and owns the filter; the later ones continue
        // under what it set up.
        list.topLevel = step == 0;
        list.ownsFilter = step == 0;
        list.chainFlag = &chain;
        list.Open();
        // Five rows are just enough: steps 0 to 4 each click the line of their own number, and
        // each of those holds a record.
        list.Setup(Rows(5), kIchiranModeSingle);
        SizeButtons(list);
        // The last step ends the chain with its close button 72; the others choose a line.
        Script(step == 5 ? ClickControl(list.closeButtons.buttons[1]) : ClickLine(step));
        // The last step returns true as well. Close 72 in a chain reports success, and the end of
        // the chain is told by the cleared byte.
        EXPECT_TRUE(list.RunModal(step == 0, step == 0));
        list.Close();
        // The layers stay off between the steps, after one list has closed and before the next
        // opens. The step that ends the chain sets the byte back to 0.
        EXPECT_EQ(screen.listLayersOff, step == 5 ? 0 : 1);
    }
    EXPECT_EQ(chain, 0);
    // These are counters, so each switching off needs exactly one switching on. A step that added
    // a count of its own without taking it back would leave a layer above 0 here.
    for (int layer = 0; layer < kWindowLayerCount; ++layer) EXPECT_EQ(Layers().DisableCounter(layer), 0) << layer;
    g_StrategyScreen = nullptr;
    screen.listLayersOff = 0;
    screen.listFilterKept = 0;
}

TEST_F(ListRunTest, TheHostEndsOnOkAndCancelButNotOnItsCloseButton) {
    for (const int id : {72, 74, 75}) {
        SCOPED_TRACE(id);
        // The first id, 72, finishes with a quitting frame, so the state is put back to running
        // for the two that follow.
        popup_.state = kFrameRunning;
        CIchiran host;
        host.Open();
        PlaceProbe(id);
        std::vector<PopupPass> script = ClickProbe();
        if (id == 72) script = Then(script, {PopupPass{{5, 5, 0}, true}});
        Script(script);
        EXPECT_EQ(host.RunModal(), id == 74);
        // The result alone would not tell ignoring 72 from ending on it, since both give false. A
        // used-up script shows that the run went on to the quitting pass.
        EXPECT_TRUE(ScriptDone());
        Layers().RemoveView(&probe);
        host.Close();
    }
    for (int layer = 0; layer < kWindowLayerCount; ++layer) EXPECT_EQ(Layers().DisableCounter(layer), 0) << layer;
}

}  // namespace

namespace {

class ListInstancesTest : public ListHarness {};

TEST_F(ListInstancesTest, TheListAndTheHostOpenOverFifteenStepsFromNothingOverTheFilter) {
    CTestIchiranList list;
    CIchiran host;
    // Both are viewed through their common base, so one loop can hold them to the same values.
    for (CAnimeWindowState* state : {static_cast<CAnimeWindowState*>(&list), static_cast<CAnimeWindowState*>(&host)}) {
        EXPECT_EQ(state->openDuration, 15);
        EXPECT_EQ(state->closeDuration, 15);
        // Alpha starts at 0 while the scale is already 1 and both offsets are 0, so the window
        // fades in where it stands without growing or sliding.
        EXPECT_FLOAT_EQ(state->startAlpha, 0.0f);
        EXPECT_FLOAT_EQ(state->startScale, 1.0f);
        EXPECT_FLOAT_EQ(state->startOffsetX, 0.0f);
        EXPECT_FLOAT_EQ(state->startOffsetY, 0.0f);
    }
    CFilterWinMgr* manager = GetFilterWinMgr();
    // The list: its transform controls stand round it on its layer, and its run brings the filter.
    list.Open();
    list.Setup(Rows(5), kIchiranModeSingle);
    const auto& layer = Layers().Layer(kIchiranWindowLayer);
    // This ASSERT guards the front() below, which is undefined on an empty layer.
    ASSERT_GE(layer.size(), 2u);
    // The transform control has to come first on the layer, ahead of the controls that it is to
    // apply to.
    EXPECT_EQ(layer.front(), &list.setTransform);
    bool filterInRun = false;
    PopupPass look{{5, 5, 0}};
    look.action = [&] { filterInRun = manager->IsVisible(); };
    Script(Then({look}, RightClick()));
    EXPECT_FALSE(list.RunModal(true, true));
    // The duration is read after the run, which shows that the 15 steps of the window state
    // reached the transform control.
    EXPECT_EQ(list.setTransform.duration, 15);
    EXPECT_TRUE(filterInRun);
    EXPECT_FALSE(manager->IsVisible());
    list.Close();
    // The host.
    popup_.state = kFrameRunning;
    host.Open();
    // The action captures this variable by reference and is used again for the host. Without the
    // reset the true from the list's run would let the host's check pass by itself.
    filterInRun = false;
    Script(Then({look}, RightClick()));
    // The host takes no filter or animation flags, yet its run also brings the filter up and takes
    // it down again after the right click.
    EXPECT_FALSE(host.RunModal());
    EXPECT_EQ(host.setTransform.duration, 15);
    EXPECT_TRUE(filterInRun);
    EXPECT_FALSE(manager->IsVisible());
    host.Close();
}

}  // namespace
