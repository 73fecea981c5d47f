// The modal runs of the animated windows over the headless frame loop: the run over the dimming
// filter by each of its policies, the plain run, nested runs, durations of 0, a window that is
// not shown and a quit request during the open.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "app/call_log.h"
#include "battle/war_mode.h"
#include "screens/commands/select_stage_base.h"
#include "screens/strategy_screen.h"
#include "stage/core/play_services.h"
#include "tests/support/map_camera.h"
#include "ui/system/message_win.h"
#include "ui/town_message.h"

#include "app/app_main.h"
#include "tests/support/recording_view_module.h"
#include "data/game.h"
#include "data/game_clock.h"
#include "tests/ui/toolkit_harness.h"
#include "ui/instances/battle_bar_rule.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/toolkit/anime_window.h"
#include "tests/support/map_screen_reset.h"

namespace {

// A dialog whose loop pumps a few frames and returns a set result; each update is one frame.
class TraceDlg : public CCmnWindow {
public:
    // The count is the clock of these tests. A run does not reset it, so a second run on the same
    // window adds its frames to those of the first.
    void Update() override { ++frames; }
    // What the window sees on entering its loop is recorded before the hook runs and before any
    // loop frame is pumped, so a hook that hides the filter cannot change the recorded values. The
    // set result is returned even when the loop is cut short.
    bool RunLoop() {
        framesBeforeLoop = frames;
        filterShownInLoop = GetFilterWinMgr()->IsVisible();
        busyInLoop = IsBusy();
        if (during) during();
        for (int i = 0; i < loopFrames; ++i) {
            // A nonzero return ends the loop, but the frame that returned it has already been
            // counted: with a quit pending the loop costs 1 frame, not 0.
            if (RunFrame() != 0) break;
        }
        return result;
    }

    int frames = 0;
    // Stays -1 if the loop is not entered, which tells that apart from a run that entered it after
    // 0 opening frames.
    int framesBeforeLoop = -1;
    int loopFrames = 3;
    bool result = false;
    bool filterShownInLoop = false;
    // Starts true so that a run that skipped the loop fails the check for not being busy.
    bool busyInLoop = true;
    // Optional step inside the loop, where a test can start a nested run or hide the manager while
    // the outer run is still in progress.
    std::function<void()> during;
};

using FilterDlg = CCmnAnimeWindowWithFilter<TraceDlg>;

// The filter manager is one shared object reached through GetFilterWinMgr, so it is reset on both
// sides of each test. Its two windows are put on the layers by hand, and a test then adds its own
// dialog with Place.
class ModalRunTest : public zorel::test::ToolkitHarness {
protected:
    void SetUp() override {
        ToolkitHarness::SetUp();
        ResetFilterWinMgr();
        CFilterWinMgr* manager = GetFilterWinMgr();
        manager->filterWindow.AttachToLayers();
        manager->captionWindow.AttachToLayers();
    }
    void TearDown() override {
        Layers().Clear();
        ResetFilterWinMgr();
        ToolkitHarness::TearDown();
    }
    // The layer is set before Open. The window is then shown without an opening animation, so the
    // 8 frames counted later come from the run under test and not from here.
    template <class W>
    void Place(W& w) {
        w.layer = 5;
        w.Open();
    }
    static void SetDurations(CAnimeWindowState& s, int frames) { s.openDuration = s.closeDuration = frames; }
};

// The rows show how the three runs differ. The plain run leaves the filter as it found it, and
// animates it only if it put it up itself. The keeping run leaves it up on a true result and takes
// it down on false, whoever put it up. The menu run treats the filter alike when it animates in,
// but on true it also skips the closing animation, and with animateIn false it neither opens nor
// puts up the filter.
TEST_F(ModalRunTest, FilteredRunsFollowTheirPolicy) {
    enum Run { kPlain, kKeep, kMenu };
    struct Case {
        Run run;
        bool shownBefore;
        bool loopResult;
        bool animateIn;
        bool shownAfter;
        // kNone means that no animation was started in this case, and kOpen that the filter was
        // put up and no close followed.
        int partsKind;  // the filter parts' last started animation
        // The window and the filter's parts animate side by side, so an opening or closing costs 8
        // frames and not 16. A full run is 8 + 3 + 8 = 19, and a menu run that returns true is 8 +
        // 3 + 0 = 11.
        int frames;     // open + loop + close
    };
    constexpr int kNone = CCmnSetVSTrans2D::kNone;
    constexpr int kOpen = CCmnSetVSTrans2D::kOpen;
    constexpr int kClose = CCmnSetVSTrans2D::kClose;
    const Case cases[] = {
        {kPlain, false, false, true, false, kClose, 8 + 3 + 8},
        {kPlain, false, true, true, false, kClose, 8 + 3 + 8},
        {kPlain, true, false, true, true, kNone, 8 + 3 + 8},
        {kPlain, true, true, true, true, kNone, 8 + 3 + 8},
        {kKeep, false, false, true, false, kClose, 8 + 3 + 8},
        {kKeep, false, true, true, true, kOpen, 8 + 3 + 8},
        {kKeep, true, false, true, false, kClose, 8 + 3 + 8},
        {kKeep, true, true, true, true, kNone, 8 + 3 + 8},
        {kMenu, false, false, true, false, kClose, 8 + 3 + 8},
        {kMenu, false, true, true, true, kOpen, 8 + 3 + 0},
        {kMenu, true, false, true, false, kClose, 8 + 3 + 8},
        {kMenu, true, true, true, true, kNone, 8 + 3 + 0},
        {kMenu, false, false, false, false, kNone, 0 + 3 + 8},  // the parts stay hidden
        {kMenu, false, true, false, false, kNone, 0 + 3 + 0},
        {kMenu, true, false, false, true, kClose, 0 + 3 + 8},  // closed, the manager left shown
        {kMenu, true, true, false, true, kNone, 0 + 3 + 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "run " << c.run << " shown " << c.shownBefore << " result " << c.loopResult
                                        << " animateIn " << c.animateIn);
        // A fresh manager for each case puts the parts back to kNone. Without it the close of the
        // previous row would still be there to satisfy, or spoil, the check of partsKind.
        ResetFilterWinMgr();
        CFilterWinMgr* manager = GetFilterWinMgr();
        Layers().Clear();
        manager->filterWindow.AttachToLayers();
        manager->captionWindow.AttachToLayers();
        // Stands for an outer screen that has already put the filter up. Setting the visibility
        // starts no animation of the parts, which is why rows shown before can end with kNone.
        manager->SetVisible(c.shownBefore);
        FilterDlg w;
        Place(w);
        w.result = c.loopResult;
        bool r = false;
        if (c.run == kPlain) r = w.RunModal();
        if (c.run == kKeep) r = w.RunModalKeepFilter();
        if (c.run == kMenu) r = w.RunMenuModal(c.animateIn);
        EXPECT_EQ(r, c.loopResult);
        EXPECT_EQ(manager->IsVisible(), c.shownAfter);
        EXPECT_EQ(manager->filterWindow.setTransform.kind, c.partsKind);
        EXPECT_EQ(manager->captionWindow.setTransform.kind, c.partsKind);
        EXPECT_EQ(w.frames, c.frames);
        // The plain and keeping rows have animateIn set to true, as those runs put up the filter
        // in any case. Only a menu run without it, over a hidden filter, enters its loop with no
        // filter shown.
        EXPECT_EQ(w.filterShownInLoop, c.shownBefore || c.animateIn);
        EXPECT_FALSE(w.busyInLoop);
        w.Close();
    }
}

// Follows one default run past its end. The return comes when the closing animation has finished,
// but the window is marked closed and hidden one update later.
TEST_F(ModalRunTest, TheOpenWaitsEightFramesAndAFinishedCloseLeavesTheWindowClosed) {
    FilterDlg w;
    Place(w);
    (void)w.RunModal();
    EXPECT_EQ(w.framesBeforeLoop, 8);
    EXPECT_EQ(w.setTransform.kind, CCmnSetVSTrans2D::kClose);
    EXPECT_EQ(w.setTransform.counter, 15);
    EXPECT_EQ(w.ownAnimation, 0);  // switched off in the update that ended it
    EXPECT_EQ(w.closing, 1);
    // Code that runs straight after RunModal still finds the window visible, with closing set. It
    // must not take the return itself as proof that the window is hidden.
    EXPECT_TRUE(w.IsVisible());
    (void)RunFrame();  // the next update leaves it closed
    EXPECT_EQ(w.closed, 1);
    EXPECT_FALSE(w.IsVisible());
    w.Close();
}

// The inner run finds the filter already up and so leaves it alone at both ends. The outer run,
// which put it up, is the one that closes and hides it.
TEST_F(ModalRunTest, ANestedRunLeavesTheFilterInPlace) {
    FilterDlg outer;
    FilterDlg inner;
    Place(outer);
    bool shownAfterInner = false;
    outer.during = [&] {
        Place(inner);
        inner.result = true;
        EXPECT_TRUE(inner.RunModal());
        shownAfterInner = GetFilterWinMgr()->IsVisible();
        inner.Close();
    };
    (void)outer.RunModal();
    EXPECT_TRUE(inner.filterShownInLoop);
    // The inner window still waits for its own 8 opening frames, although the filter has nothing
    // to open.
    EXPECT_EQ(inner.framesBeforeLoop, 8);
    EXPECT_TRUE(shownAfterInner);
    EXPECT_EQ(GetFilterWinMgr()->filterWindow.setTransform.kind, CCmnSetVSTrans2D::kClose);
    EXPECT_FALSE(GetFilterWinMgr()->IsVisible());
    outer.Close();
}

TEST_F(ModalRunTest, ManagerHiddenDuringTheLoopIsNeitherAnimatedNorHiddenAgain) {
    FilterDlg w;
    Place(w);
    w.during = [] { GetFilterWinMgr()->SetVisible(false); };
    (void)w.RunModal();
    // kOpen is left over from the start of the run. The end of the run looks at the manager's
    // visibility as it is then, finds it hidden and starts no close.
    EXPECT_EQ(GetFilterWinMgr()->filterWindow.setTransform.kind, CCmnSetVSTrans2D::kOpen);
    EXPECT_FALSE(GetFilterWinMgr()->IsVisible());
    w.Close();
}

TEST_F(ModalRunTest, DurationsOfZeroPumpNoFrames) {
    FilterDlg w;
    Place(w);
    CFilterWinMgr* manager = GetFilterWinMgr();
    // All three need a duration of 0, because the run waits for the filter's parts as well as for
    // the window. The casts give the list one element type, as the three objects are of different
    // classes.
    for (CAnimeWindowState* s : {static_cast<CAnimeWindowState*>(&w), static_cast<CAnimeWindowState*>(&manager->filterWindow),
                                 static_cast<CAnimeWindowState*>(&manager->captionWindow)}) {
        SetDurations(*s, 0);
    }
    (void)w.RunModal();
    EXPECT_EQ(w.frames, 0 + 3 + 0);
    w.Close();
}

TEST_F(ModalRunTest, AWindowNotShownGetsNoAnimationButTheFilterDoes) {
    FilterDlg w;
    Place(w);
    // The qualified call takes the base class's SetVisible, so the window is hidden without going
    // through any override in the animated class.
    w.CCmnWindow::SetVisible(false);
    w.result = true;
    // The loop runs and its result is returned although the window is hidden. Updates still reach
    // the window too, so its frame count can time the filter's opening.
    EXPECT_TRUE(w.RunModal());
    EXPECT_EQ(w.setTransform.kind, CCmnSetVSTrans2D::kNone);
    EXPECT_EQ(w.framesBeforeLoop, 8);  // the filter's open
    EXPECT_TRUE(w.filterShownInLoop);
    w.Close();
}

TEST_F(ModalRunTest, AClosedWindowStillVisibleOpensAgain) {
    FilterDlg w;
    Place(w);
    // The mark is set by hand while the window stays visible, a state in which the run must still
    // play the opening rather than take the window for finished.
    w.closed = 1;
    (void)w.RunModal();
    EXPECT_EQ(w.framesBeforeLoop, 8);
    w.Close();
}

TEST_F(ModalRunTest, AQuitDuringTheOpenStillRunsTheLoopAndTheCloses) {
    FilterDlg w;
    Place(w);
    // The request is made before the run and stays pending through it, so the opening wait, the
    // loop and the closing wait each stop after their first frame. The closes are still started
    // and the filter is still hidden at the end.
    RequestQuit();
    (void)w.RunModal();
    EXPECT_EQ(w.framesBeforeLoop, 1);
    EXPECT_EQ(w.frames, 1 + 1 + 1);  // each wait and the loop end after one frame
    EXPECT_EQ(GetFilterWinMgr()->filterWindow.setTransform.kind, CCmnSetVSTrans2D::kClose);
    EXPECT_FALSE(GetFilterWinMgr()->IsVisible());
    w.Close();
}

// This window type has no filter, and the manager stays hidden throughout. With false as its
// argument the run returns after the loop and leaves the window open.
TEST_F(ModalRunTest, ThePlainRunClosesOnlyWhenAsked) {
    CCmnAnimeWindow<TraceDlg> w;
    Place(w);
    (void)w.RunModal(false);
    EXPECT_EQ(w.frames, 8 + 3);
    EXPECT_TRUE(w.IsVisible());
    EXPECT_EQ(w.setTransform.kind, CCmnSetVSTrans2D::kOpen);
    EXPECT_FALSE(GetFilterWinMgr()->IsVisible());
    w.result = true;
    EXPECT_TRUE(w.RunModal());
    // Frames add up over both runs: 11 from the first and 19 from the second, 30 in all. The
    // second run plays the opening again although the first left the window open.
    EXPECT_EQ(w.frames, (8 + 3) + (8 + 3 + 8));
    EXPECT_EQ(w.setTransform.kind, CCmnSetVSTrans2D::kClose);
    w.Close();
}

// The runs of the turn dialogs, the officer history and the tasks dialog over fake windows.
class TurnDialogRuns : public ModalRunTest {
protected:
    // Gives each case a manager whose parts have not been animated. The layers are emptied before
    // the parts are attached again, so that no entry from the case before remains, and the
    // visibility is set last, on the new state.
    void Restart(bool filterShown) {
        ResetFilterWinMgr();
        Layers().Clear();
        CFilterWinMgr* manager = GetFilterWinMgr();
        manager->filterWindow.AttachToLayers();
        manager->captionWindow.AttachToLayers();
        manager->SetVisible(filterShown);
    }
};

// Place opens the window in every row, so alreadyOpen is just what the run is told. When true, the
// run skips the opening and does not put up the filter, and a true result then skips the closing
// as well.
TEST_F(TurnDialogRuns, TheRunOfAnAlreadyOpenedWindow) {
    struct Case {
        bool alreadyOpen;
        bool loopResult;
        bool shownBefore;
        bool shownAfter;
        int partsKind;
        int frames;  // open + loop + close
    };
    constexpr int kNone = CCmnSetVSTrans2D::kNone;
    constexpr int kClose = CCmnSetVSTrans2D::kClose;
    const Case cases[] = {
        // Not yet open: step for step the plain run.
        {false, false, false, false, kClose, 8 + 3 + 8},
        {false, true, false, false, kClose, 8 + 3 + 8},
        {false, false, true, true, kNone, 8 + 3 + 8},
        {false, true, true, true, kNone, 8 + 3 + 8},
        // Already open: no open; true returns at once, false closes the filter's windows even when
        // another screen had put the filter up, but leaves it shown.
        {true, false, false, false, kNone, 0 + 3 + 8},
        {true, true, false, false, kNone, 0 + 3 + 0},
        {true, false, true, true, kClose, 0 + 3 + 8},
        {true, true, true, true, kNone, 0 + 3 + 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "open " << c.alreadyOpen << " result " << c.loopResult << " shown "
                                        << c.shownBefore);
        Restart(c.shownBefore);
        FilterDlg w;
        Place(w);
        w.result = c.loopResult;
        EXPECT_EQ(w.RunModalOpened(c.alreadyOpen), c.loopResult);
        CFilterWinMgr* manager = GetFilterWinMgr();
        EXPECT_EQ(manager->IsVisible(), c.shownAfter);
        EXPECT_EQ(manager->filterWindow.setTransform.kind, c.partsKind);
        EXPECT_EQ(manager->captionWindow.setTransform.kind, c.partsKind);
        EXPECT_EQ(w.frames, c.frames);
        // The window's own animation differs from that of the filter's parts. With alreadyOpen
        // false, result true and the filter up before, the window ends on kClose while the parts
        // stay at kNone. Only an opened window with a true result gets no animation at all.
        EXPECT_EQ(w.setTransform.kind, c.alreadyOpen && c.loopResult ? kNone : kClose);
        w.Close();
    }
}

// The loop's result is dropped: the run returns true even when the loop returned false. All four
// combinations take the full 19 frames and put the filter back as it was.
TEST_F(TurnDialogRuns, TheCoalitionRunIsAlwaysTrueAndAnEarlierFilterStaysUp) {
    for (const bool shownBefore : {false, true}) {
        for (const bool loopResult : {false, true}) {
            Restart(shownBefore);
            FilterDlg w;
            Place(w);
            w.result = loopResult;
            EXPECT_TRUE(w.RunModalNoResult());
            EXPECT_EQ(w.frames, 8 + 3 + 8);
            EXPECT_TRUE(w.filterShownInLoop);
            EXPECT_EQ(GetFilterWinMgr()->IsVisible(), shownBefore);
            w.Close();
        }
    }
    // A turn dialog's plain run over a filter already up leaves it up, its windows unanimated.
    Restart(true);
    FilterDlg w;
    Place(w);
    w.result = true;
    EXPECT_TRUE(w.RunModal());
    EXPECT_TRUE(GetFilterWinMgr()->IsVisible());
    EXPECT_EQ(GetFilterWinMgr()->filterWindow.setTransform.kind, CCmnSetVSTrans2D::kNone);
    w.Close();
}

// A bar whose draw follows the battle, as the battle screen's does.
class FakeSystemBar : public CCmnWindow {
public:
    // The visibility is worked out in the draw itself, so the draw has to be called on a hidden
    // bar too, or the bar could not come back.
    void Draw() override { FollowBattleFlags(*this); }
};

TEST_F(TurnDialogRuns, TheSystemBarShowsExactlyWhileABattleRunsWithItsWindowsShown) {
    struct Case {
        bool root, running, hidden, shown;
    };
    const Case cases[] = {{false, false, false, false}, {true, false, false, false}, {true, true, false, true},
                          {true, true, true, false},    {true, false, true, false}};
    CCmnAnimeWindowRight<FakeSystemBar> bar;
    EXPECT_EQ(bar.startOffsetX, 50.0f);
    Place(bar);
    // A reference into the shared game data: the cases write through it, so the old value is kept
    // and put back at the end.
    std::uint8_t& sceneMode = GetGameData().state.sceneMode;
    const std::uint8_t before = sceneMode;
    for (const Case& c : cases) {
        SetWarFieldPresent(c.root);
        // A running battle: its windows open and the battle mode on.
        sceneMode = c.running ? kSceneFieldBattle : 0;
        // Without a war field there are no flags to set, and the first case rests on its absence
        // alone.
        if (CWarField* root = GetWarField()) {
            root->windowsOpen = c.running ? 1 : 0;
            root->hideBattleWindows = c.hidden;
        }
        // Starts from the opposite of the expected state, so a draw that left the visibility
        // untouched would fail in every case.
        bar.visible = c.shown ? 0 : 1;
        bar.Draw();
        EXPECT_EQ(bar.visible, c.shown ? 1 : 0) << c.root << c.running << c.hidden;
    }
    sceneMode = before;
    SetWarFieldPresent(false);
    bar.Close();
}

}  // namespace

// ShowTownMessage: the message always; the camera kept, moved for towns 0-299 only, restored.
namespace {

class ModalRunTownMessageTest : public zorel::test::ToolkitHarness {
protected:
    // The camera wait ends on a frame that did not write the view: a camera that another run
    // updated last would keep it waiting for a move that nothing here steps.
    void SetUp() override {
        ToolkitHarness::SetUp();
        zorel::test::ResetMapCamera();
    }
    // The cases start both logs and may leave a war mode behind, so all of them are ended here,
    // also when a check has failed midway.
    void TearDown() override {
        StopMessageLog();
        StopCallLog();
        DestroyWarMode();
        zorel::test::ResetMapCamera();
        ToolkitHarness::TearDown();
    }
};

// Town 5 moves the camera once. Towns 300 and -1 lie just outside the range at either end: the
// camera is saved and restored but not moved. While a battle runs, even town 5 leaves the camera
// alone, with no save and no restore.
TEST_F(ModalRunTownMessageTest, TheCameraMovesOnlyForATownAndComesBack) {
    struct Case {
        int town;
        bool battle;
        int moves;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {5, false, 1, {"SaveCameraForWindow", "RestoreCameraForWindow -1"}},
        {300, false, 0, {"SaveCameraForWindow", "RestoreCameraForWindow -1"}},
        {-1, false, 0, {"SaveCameraForWindow", "RestoreCameraForWindow -1"}},
        {5, true, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "town " << c.town << " battle " << c.battle);
        DestroyWarMode();
        if (c.battle) {
            CreateWarMode();
            // The war mode has to be in its running state as well as exist for the case to count
            // as a battle.
            GetWarMode()->state = kWarStateRun;
        }
        // A known distance to compare with after the message: whether or not the camera moved, it
        // must read the same again.
        zorel::test::MapCamera().distance = 48000.0f;
        // A move to the place is waited for.
        zorel::test::ScopedRecordingViewModules modules;
        zorel::test::ScopedRecordingViewModules::BuildCurrent();
        StartMessageLog();
        StartCallLog();
        ShowTownMessage(c.town, "news");
        EXPECT_EQ(TakeMessageLog(), std::vector<std::string>{"Wait news"});
        std::vector<std::string> calls;
        for (const std::string& call : TakeCallLog()) {
            // The log also takes in other calls, so only the two camera calls are kept. A result
            // of 0 from rfind with position 0 means that the text starts with the name.
            if (call.rfind("SaveCameraForWindow", 0) == 0 || call.rfind("RestoreCameraForWindow", 0) == 0) calls.push_back(call);
        }
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(zorel::test::RecordedViewModule().Count("HandleInput"), c.moves) << "the camera wait's passes";
        EXPECT_EQ(zorel::test::MapCamera().distance, 48000.0f);
    }
}

// The first 255 bytes would be 254 letters and the lead byte \xA4 without its second byte. The cut
// drops that half character, so 254 bytes are left. Town 300 keeps the camera from moving.
TEST_F(ModalRunTownMessageTest, ALongTextIsCutToWholeCharacters) {
    std::string text(254, 'a');
    text += "\xA4\x40";  // a double-byte character across the 255-byte limit
    // Added as a separate string because b is a hexadecimal digit: written straight after \x40 in
    // one literal, it would be read as part of that escape.
    text += std::string(40, 'b');
    StartMessageLog();
    ShowTownMessage(300, text.c_str());
    EXPECT_EQ(TakeMessageLog(), std::vector<std::string>{"Wait " + std::string(254, 'a')});
}

}  // namespace

// The selection run: the map layers around the selection, the minimap by the screen mode.
namespace {

class SelWin : public CCmnSelectStageWinBase {
public:
    void Update() override { ++frames; }
    // Takes its snapshot at the moment of picking, after the opening and after the run has changed
    // the layers. With a list the pick succeeds at once and pumps no frames; without one the base
    // class decides.
    bool RunPick() override {
        framesBefore = frames;
        const CWindowLayerSet& layers = GetWindowLayers();
        // Layers 8, 2 and 1, in the same order as in the fixture's Counters, so that the two
        // arrays can be compared directly.
        countersInSelection = {layers.DisableCounter(8), layers.DisableCounter(2), layers.DisableCounter(1)};
        // The map's own run is the selection runs' tests' business: here a list is a pick.
        if (pickList == nullptr) return CCmnSelectStageWinBase::RunPick();
        ++selections;
        return true;
    }
    int selections = 0;
    int frames = 0;
    int framesBefore = -1;
    std::array<int, 3> countersInSelection{};
};

class ModalRunSelectionTest : public zorel::test::ToolkitHarness {
protected:
    void SetUp() override {
        ToolkitHarness::SetUp();
        ResetMapScreen();
        // The calling command has hidden the main-screen layers.
        const SLayerSwitch off[] = {{8, false, false}, {2, false, false}, {1, false, false}};
        // Switches the three layers off without animation, which raises their disable counters.
        // The runs below must bring back these counts, not merely turn the layers on.
        Layers().SetLayersActive(off, 3, false, false);
    }
    void TearDown() override {
        Layers().Clear();
        ResetMapScreen();
        // The map's own run steps the camera.
        zorel::test::ResetMapCamera();
        ToolkitHarness::TearDown();
    }
    std::array<int, 3> Counters() { return {Layers().DisableCounter(8), Layers().DisableCounter(2), Layers().DisableCounter(1)}; }
};

TEST_F(ModalRunSelectionTest, TheLayersComeBackAsTheCommandLeftThem) {
    for (const bool showLayers : {true, false}) {
        SCOPED_TRACE(showLayers);
        CCmnAnimeWindowSelectStage<SelWin> w;
        std::vector<STargetRef> results;
        w.pickList = &results;
        w.Open();
        w.frames = 0;  // the open's own layer switch updates the views once
        // Read after Open, because opening the window switches layers too and the run has to
        // return to the state it started from.
        const std::array<int, 3> before = Counters();
        EXPECT_TRUE(w.RunModal(showLayers));
        EXPECT_EQ(w.framesBefore, 8);
        // 8 frames to open and 8 to close, with none in between, as the pick returns at once.
        EXPECT_EQ(w.frames, 16);
        const std::array<int, 3> during = showLayers ? std::array<int, 3>{0, 1, 0} : before;
        EXPECT_EQ(w.countersInSelection, during);  // layer 2 forced, its count left alone
        EXPECT_EQ(Counters(), before);
        EXPECT_EQ(w.selections, 1);
        w.Close();
    }
}

// With pickList left null the base class's pick is used. It reports failure and pumps no frames,
// but the opening and closing are still played in full, 16 frames.
TEST_F(ModalRunSelectionTest, WithoutAResultListNothingIsSelected) {
    CCmnAnimeWindowSelectStage<SelWin> w;
    w.Open();
    w.frames = 0;
    EXPECT_FALSE(w.RunModal(true));
    EXPECT_EQ(w.selections, 0);
    EXPECT_EQ(w.frames, 16);
    w.Close();
}

TEST_F(ModalRunSelectionTest, TheMinimapFollowsTheScreenMode) {
    struct Case {
        int mode;
        bool shownBefore;
        bool shownAfter;
    };
    // Modes 32 and 33 hide the minimap and 34 shows it, while 0 leaves it alone. Modes 32 and 34
    // are tried from both states, which tells setting the visibility from flipping it.
    const Case cases[] = {{32, true, false}, {33, true, false}, {34, false, true}, {34, true, true},
                          {32, false, false}, {0, true, true},   {0, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " shown " << c.shownBefore);
        CStrategyWinMgr& screen = GetStrategyWinMgr();
        screen.m_MinimapWin.SetVisible(c.shownBefore);
        CCmnAnimeWindowSelectStage<SelWin> w;
        w.selectionKind = c.mode;
        w.Open();
        (void)w.RunModal(false);
        EXPECT_EQ(screen.m_MinimapWin.IsVisible(), c.shownAfter);
        w.Close();
    }
}

}  // namespace

// The filter manager's two windows on the frame's layers and off them.
namespace {

// Unlike the fixture of the modal runs, this one attaches nothing in advance, so a test sees just
// the layer entries it makes itself.
class FilterWinMgrLayersTest : public zorel::test::ToolkitHarness {
protected:
    void TearDown() override {
        Layers().Clear();
        ResetFilterWinMgr();
        ToolkitHarness::TearDown();
    }
};

// The order within a layer matters: the transform comes first and its reset last, so that the
// window and its parts lie between the two and nothing after them is affected.
TEST_F(FilterWinMgrLayersTest, BothWindowsJoinTheirLayersInOrderAndLeaveThemWhole) {
    ResetFilterWinMgr();
    CFilterWinMgr* m = GetFilterWinMgr();
    CFilterWinMgr::CFilterAnimeWindow& f = m->filterWindow;
    CFilterWinMgr::CCaptionAnimeWindow& c = m->captionWindow;
    f.AttachToLayers();
    EXPECT_EQ(Layers().Layer(kFilterWindowLayer),
              (std::vector<CCmnControl*>{&f.setTransform, &f.filter, &f, &f.resetTransform}));

    // The button set and its buttons each carry their own layer number. Moved to 16 before
    // attaching, they leave the caption's layer with just four entries.
    m->SystemButtons().layer = 16;
    for (CImageButton& b : m->SystemButtons().buttons) b.layer = 16;
    c.AttachToLayers();
    EXPECT_EQ(Layers().Layer(kCaptionWindowLayer),
              (std::vector<CCmnControl*>{&c.setTransform, &m->Caption(), &c, &c.resetTransform}));
    EXPECT_EQ(m->Caption().parent, &c);
    EXPECT_EQ(Layers().Layer(16), (std::vector<CCmnControl*>{&m->SystemButtons(), &m->SystemButtons().buttons[0],
                                                             &m->SystemButtons().buttons[1],
                                                             &m->SystemButtons().buttons[2]}));

    // Hover and press are made to point at one control of each window, to show that detaching also
    // drops these pointers and does not leave them on a control that is off the layers.
    Layers().hovered = &f.filter;
    Layers().pressed = &c;
    f.DetachFromLayers();
    c.DetachFromLayers();
    EXPECT_EQ(Layers().hovered, nullptr);
    EXPECT_EQ(Layers().pressed, nullptr);
    for (int layer : {kFilterWindowLayer, kCaptionWindowLayer, 16}) EXPECT_TRUE(Layers().Layer(layer).empty()) << layer;
    EXPECT_EQ(m->Caption().parent, nullptr);
}

}  // namespace

namespace {

// Init does the attaching here, and the buttons keep the caption's layer. They are listed after
// the caption and before the window, so they move with it between the transform and its reset.
TEST_F(FilterWinMgrLayersTest, TheSetUpOpenBracketsBothWindowsAndTheCaptionSlidesDown) {
    ResetFilterWinMgr();
    CFilterWinMgr* m = GetFilterWinMgr();
    ASSERT_TRUE(m->filterWindow.Init());
    ASSERT_TRUE(m->captionWindow.Init());
    EXPECT_EQ(Layers().Layer(kFilterWindowLayer),
              (std::vector<CCmnControl*>{&m->filterWindow.setTransform, &m->filterWindow.filter, &m->filterWindow,
                                         &m->filterWindow.resetTransform}));
    CCmnSystemButtonSet& set = m->SystemButtons();
    EXPECT_EQ(Layers().Layer(kCaptionWindowLayer),
              (std::vector<CCmnControl*>{&m->captionWindow.setTransform, &m->Caption(), &set, &set.buttons[0],
                                         &set.buttons[1], &set.buttons[2], &m->captionWindow,
                                         &m->captionWindow.resetTransform}));
    EXPECT_EQ(m->filterWindow.filter.mode, kFilterBackdrop) << "level 0: the backdrop alone";
    EXPECT_FALSE(m->filterWindow.IsActive());
    EXPECT_FALSE(m->captionWindow.IsActive());
    EXPECT_EQ(m->filterWindow.startOffsetY, 0.0f);
    EXPECT_EQ(m->captionWindow.startOffsetX, 0.0f);
    EXPECT_EQ(m->captionWindow.startOffsetY, -50.0f);

    // The manager shown: both open with the caption from 50 above its place.
    m->SetVisible(true);
    // The opening is started by hand and no update follows, so the counter is still 0 and the
    // caption stands at its full starting offset of -50.
    m->captionWindow.OwnOpen(m->captionWindow);
    EXPECT_EQ(m->captionWindow.setTransform.kind, CCmnSetVSTrans2D::kOpen);
    EXPECT_EQ(m->captionWindow.setTransform.counter, 0);
    EXPECT_EQ(m->captionWindow.setTransform.offsetY, -50.0f);
    m->filterWindow.Term();
    m->captionWindow.Term();
}

}  // namespace
