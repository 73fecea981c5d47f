// The selections' base over the small strategic map: the kinds table, and the open and close of
// the selection mode for every kind, which must leave the screen, the stage and the camera as
// they were whatever the pick did.
#include "screens/commands/select_stage_base.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/city.h"
#include "data/game.h"
#include "data/bushou.h"
#include "render/view_set.h"
#include "rules/player.h"
#include "screens/commands/select_city_win.h"
#include "stage/overlay/selection_display.h"
#include "tests/screens/commands/select_harness.h"
#include "tests/screens/map_input_harness.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace {

// ---------------------------------------------------------------------------------------------
// The kinds table

bool InKinds(int kind, std::initializer_list<int> kinds) {
    // A kind that is not listed falls through to false, so an empty list matches nothing.
    for (int k : kinds)
        if (k == kind) return true;
    return false;
}
// Both ends belong to the range: InRange(22, 15, 22) is true and InRange(23, 15, 22) is false.
bool InRange(int kind, int from, int to) { return kind >= from && kind <= to; }

// What differs between two camera states, for the failure message.
std::string CameraDiff(const SCameraState& a, const SCameraState& b) {
    std::string out;
    // The comparison is exact, with no tolerance, and flags and counters go through double as
    // well, so a changed flag reads "far 1.000000/0.000000". Two values that differ by less than
    // the six printed decimals still get an entry, though both sides may look alike.
    auto num = [&](const char* name, double x, double y) {
        if (x != y) out += std::string(name) + " " + std::to_string(x) + "/" + std::to_string(y) + " ";
    };
    num("x", a.lookAt.x, b.lookAt.x);
    num("y", a.lookAt.y, b.lookAt.y);
    num("z", a.lookAt.z, b.lookAt.z);
    num("distance", a.distance, b.distance);
    num("yaw", a.yaw, b.yaw);
    num("pitch", a.pitch, b.pitch);
    num("fraction", a.pitchFraction, b.pitchFraction);
    num("step", a.step, b.step);
    num("steps", a.steps, b.steps);
    num("fromDistance", a.moveFromDistance, b.moveFromDistance);
    num("toDistance", a.moveToDistance, b.moveToDistance);
    num("fromYaw", a.moveFromYaw, b.moveFromYaw);
    num("toYaw", a.moveToYaw, b.moveToYaw);
    // Of the glide's two look-at points just x goes into the text, as with savedLookAt below.
    // "same" is therefore no proof of equality; the verdict comes from SameCameraState, and this
    // string only explains it.
    num("fromX", a.moveFromLookAt.x, b.moveFromLookAt.x);
    num("toX", a.moveToLookAt.x, b.moveToLookAt.x);
    num("scripted", a.scripted, b.scripted);
    num("overview", a.overview, b.overview);
    num("far", a.far, b.far);
    num("closeUp", a.closeUp, b.closeUp);
    num("levelChanged", a.levelChanged, b.levelChanged);
    num("savedLookAtValid", a.savedLookAtValid, b.savedLookAtValid);
    num("savedPitchValid", a.savedPitchValid, b.savedPitchValid);
    num("savedPitch", a.savedPitch, b.savedPitch);
    num("savedX", a.savedLookAt.x, b.savedLookAt.x);
    num("distanceChanging", a.distanceChanging, b.distanceChanging);
    num("sineEase", a.sineEase, b.sineEase);
    num("opening", a.opening, b.opening);
    return out.empty() ? "same" : out;
}

// Looking up a kind must give the row that carries that same number, so a row inserted or dropped
// in the middle of the table shows up here as a shift of the rows after it.
TEST(SelectKindsTest, EveryRowStandsAtItsKindWithItsWindowAndUser) {
    for (int kind = 0; kind < kSelectKindCount; ++kind) {
        SCOPED_TRACE(kind);
        const SSelectKindRow& row = FindSelectKind(kind);
        EXPECT_EQ(row.kind, kind);
        EXPECT_NE(std::string(row.user), "") << "no empty slot";
        EXPECT_EQ(row.reZoomLevel, 2);
    }
    // The two nearest values outside the table, one below and one past the end, must both give a
    // row marked with kind -1 and not a neighbour's row.
    EXPECT_EQ(FindSelectKind(-1).kind, -1);
    EXPECT_EQ(FindSelectKind(kSelectKindCount).kind, -1);
    EXPECT_FALSE(FindSelectKind(35).cameraCopy);

    // The windows that set the kinds.
    using W = ESelectWindow;
    // The lists are written out independently of the table under test. Together they name the
    // kinds 0 to 34 once each, 35 entries in all.
    const struct {
        W window;
        std::vector<int> kinds;
    } windows[] = {
        {W::ArmyMove, {0}},        {W::MoveOrder, {1}},
        {W::City, {2, 3, 4, 5, 6, 7, 12, 13, 15, 17, 18, 19, 21, 22, 25, 26, 27, 28, 29, 32, 33}},
        {W::Redistribution, {8}},  {W::Plate, {9, 10, 11, 23}},
        {W::Town, {14}},           {W::Demand, {16}},
        {W::Request, {20}},        {W::Corps, {24}},
        {W::Council, {30}},        {W::Coalition, {31}},
        {W::Move, {34}},
    };
    int covered = 0;
    for (const auto& w : windows) {
        for (int kind : w.kinds) {
            // A kind put under two windows would fail here for one of them, since a row holds a
            // single window.
            EXPECT_EQ(FindSelectKind(kind).window, w.window) << kind;
            ++covered;
        }
    }
    // Ties the lists to the table's size: a kind added to the table without an entry above leaves
    // covered one short.
    EXPECT_EQ(covered, kSelectKindCount);
}

TEST(SelectKindsTest, TheEffectsFallOnTheirKinds) {
    for (int kind = 0; kind < kSelectKindCount; ++kind) {
        SCOPED_TRACE(kind);
        const SSelectKindRow& row = FindSelectKind(kind);
        // The expected values are worked out from groups of kinds, not from a second copy of the
        // table. Kinds 15 to 22 behave as one group, and 32 and 33 as another; the groups and the
        // single kinds named below do not overlap, so the order of the conditional chains does not
        // matter.
        const bool diplomacy = InRange(kind, 15, 22);
        const bool listView = InKinds(kind, {32, 33});
        EXPECT_EQ(row.cameraCopy, InKinds(kind, {1, 2}) || diplomacy || listView);
        // Traced: kind 20 is in the first group and gives 174000, kind 32 gives 300000, kind 3
        // gives 0. Kind 31 has a far distance although its row has no camera copy.
        const double far = kind == 1 || diplomacy || kind == 31 ? 174000.0 : listView ? 300000.0 : 0.0;
        EXPECT_EQ(row.farDistance, far);
        // A far distance does not imply a step count: kinds 15 to 22 and 31 have the distance with
        // 0 steps.
        EXPECT_EQ(row.farSteps, kind == 1 ? 500 : listView ? 100 : 0);
        // Kind 2 copies the camera and still has None here, so None does not mean that the view
        // stays moved: the camera test further down expects kind 2 to get its view back.
        const ESelectCameraReturn back = kind == 1                ? ESelectCameraReturn::AtOnce
                                         : diplomacy || listView ? ESelectCameraReturn::Move
                                                                  : ESelectCameraReturn::None;
        EXPECT_EQ(row.comeBack, back);
        const ESelectHighlight light = diplomacy    ? ESelectHighlight::StageSetB
                                       : listView   ? ESelectHighlight::Toggle271
                                       : kind == 31 ? ESelectHighlight::StageSetA
                                       : kind == 0  ? ESelectHighlight::ArmyMarks
                                                    : ESelectHighlight::None;
        EXPECT_EQ(row.highlight, light);
        const ESelectMinimap minimap = listView ? ESelectMinimap::HideAfter : kind == 34 ? ESelectMinimap::ShowAfter
                                                                                        : ESelectMinimap::Leave;
        EXPECT_EQ(row.minimap, minimap);
    }
}

TEST(SelectKindsTest, TheProtocolUndoesEveryStepButTheInformationWindowsOnce) {
    const std::vector<SSelectStepInfo> steps = SelectProtocolSteps();
    // An assertion that stops the test, because the slots below are laid out for eleven steps:
    // index 0 stays empty and closeOrder runs from 1 to 10. A larger closeOrder would write past
    // the vector.
    ASSERT_EQ(steps.size(), 11u);
    // The close begins with the window, then the layers and the camera; the filter and the
    // selection flags come last.
    std::vector<std::string> close(11);
    for (const SSelectStepInfo& step : steps) {
        // A step whose closeOrder is not positive takes no slot. If two steps shared a number, the
        // later one would overwrite the earlier name.
        if (step.closeOrder > 0) close[static_cast<std::size_t>(step.closeOrder)] = step.name;
    }
    EXPECT_EQ(close[1], "window");
    EXPECT_EQ(close[2], "layers");
    EXPECT_EQ(close[3], "camera");
    EXPECT_EQ(close[9], "filter");
    EXPECT_EQ(close[10], "in selection");
    // The list itself is in opening order. The close is not its plain reverse: the window opens
    // last and closes first, but the filter, first to open, is followed by "in selection" at the
    // end of the close.
    EXPECT_EQ(steps.front().name, std::string("filter"));
    EXPECT_EQ(steps.back().name, std::string("window"));
}

// ---------------------------------------------------------------------------------------------
// The open and close over the map

class SelectStageBaseTest : public SelectionHarness {
protected:
    void SetUp() override {
        SelectionHarness::SetUp();
        // The handler just counts; it does not flip stageSwitch. It captures this, so it must not
        // outlive the fixture.
        Screen().m_SystemButtonWin.handlers[kSystemHandlerStage] = [this] { ++toggleCalls_; };
    }
    void TearDown() override {
        // Cleared before the harness goes down, because the handler holds a pointer to this
        // fixture, which is destroyed after the test.
        Screen().m_SystemButtonWin.handlers[kSystemHandlerStage] = nullptr;
        SelectionHarness::TearDown();
    }

    // The click goes to the middle of the plate as it stands at the time of the call: x 100 and
    // width 40 give 120. Call it after the selection has opened and the input has settled, not
    // before. The city is used as an index, so it must not be negative.
    static std::vector<PopupPass> ClickOnCity(int city) {
        const auto& plate = Screen().m_CityInfoWins[static_cast<std::size_t>(city)];
        return LeftClick(plate.x + plate.width / 2, plate.y + plate.height / 2);
    }
    void Settle() { UpdateInput({5, 5, 0}); }

    // What the selection must give back.
    struct SScreenState {
        // One disable counter per layer. Comparing whole counters, not just on or off, catches a
        // close that gives a layer back too often or too rarely.
        std::array<int, kWindowLayerCount> counters{};
        bool minimapIgnores = false;
        bool minimapMapIgnores = false;
        bool filterShown = false;
        std::uint8_t toggle = 0;
        std::uint8_t overlay = 0;
        // The mode is recorded, but the close is not expected to bring it back: the test below
        // compares the later mode with 0.
        int mode = -1;
        SCameraState camera;
    };
    static SScreenState Take() {
        SScreenState s;
        for (int layer = 0; layer < kWindowLayerCount; ++layer)
            s.counters[static_cast<std::size_t>(layer)] = GetWindowLayers().DisableCounter(layer);
        // The minimap and the map inside it have separate flags, so both are recorded.
        s.minimapIgnores = Screen().m_MinimapWin.IgnoresMouse();
        s.minimapMapIgnores = Screen().m_MinimapWin.map.IgnoresMouse();
        s.filterShown = GetFilterWinMgr()->filterWindow.IsVisible();
        s.toggle = Screen().m_SystemButtonWin.stageSwitch;
        s.overlay = GetStage().mapOverlay;
        s.mode = Screen().m_ScreenMode;
        Camera().GetState(s.camera);
        return s;
    }

    int toggleCalls_ = 0;
};

// Every kind, opened over a focused city or none, with the filter shown or not and the
// diplomacy-view switch on or off, through a pick that ends with a city or with the frame.
TEST_F(SelectStageBaseTest, EveryKindLeavesTheScreenAsItFoundIt) {
    // Four rounds per kind: with and without a focused city, each ended by a click on the city or
    // by the end of the frame. The loop stops at 33, so kind 34 is not run here.
    for (int kind = 0; kind <= 33; ++kind) {
        for (const bool focused : {false, true}) {
            for (const bool endFrame : {false, true}) {
                SCOPED_TRACE(testing::Message() << "kind " << kind << (focused ? " focused" : "") << (endFrame ? " frame end" : ""));
                // The starting state varies with the kind instead of adding more loops. Kind 9
                // starts with the filter hidden (odd), the switch on (9 % 3 is 0) and the minimap
                // ignoring the mouse (9 % 4 is 1); kind 32 starts with the filter shown, the
                // switch off and the minimap taking the mouse.
                const bool filterShown = kind % 2 == 0;
                const bool toggleOn = kind % 3 == 0;
                // A command dialog has switched layer 7 off before.
                const SLayerSwitch off{7, false, false};
                // Gives layer 7 a starting state of its own, so a close that simply switched
                // everything on would not match the recorded counters.
                Layers().SetLayersActive(&off, 1, false, false);
                CFilterWinMgr* filter = GetFilterWinMgr();
                filter->SetVisible(true);
                // Set after the manager's own visibility, so that filterShown is the value that
                // stands when the state is recorded.
                filter->filterWindow.SetVisible(filterShown);
                Screen().m_SystemButtonWin.stageSwitch = toggleOn ? 1 : 0;
                GetStage().mapOverlay = toggleOn ? 1 : 0;
                Screen().m_MinimapWin.SetIgnoresMouse(kind % 4 == 1);
                Screen().m_MinimapWin.map.SetIgnoresMouse(kind % 4 == 1);
                if (focused) {
                    // The screen and the map focus each keep their own idea of the focused city,
                    // so both are set here and both are cleared in the other branch.
                    Screen().SetFocusCity(World::kChenliu);
                    (void)GetMapFocus().FocusCity(World::kChenliu, 0);
                } else {
                    Screen().SetFocusCity(-1);
                    (void)GetMapFocus().FocusPlace(nullptr, 0);
                }
                // The camera must be at rest before it is recorded; otherwise the record would
                // hold a position halfway through a movement.
                SettleCamera();
                const SScreenState before = Take();
                // Reset after the setup, so that only calls made from the opening onwards are
                // counted.
                toggleCalls_ = 0;

                // Declared outside the inner block because the window keeps a pointer to it in
                // pickList; the list must outlive the window.
                std::vector<STargetRef> picks;
                const bool cityWindow = FindSelectKind(kind).window == ESelectWindow::City;
                {
                    // Both windows are built but one is used. The other is destroyed without ever
                    // having been opened, which must leave the screen state alone too.
                    CCmnSelectCityWin city;
                    CCmnSelectStageWinBase plain;
                    CCmnSelectStageWinBase& w = cityWindow ? static_cast<CCmnSelectStageWinBase&>(city) : plain;
                    w.selectionKind = kind;
                    w.Open();
                    // Stops the test here if the opening was refused, as the pick and the close
                    // below need an open selection.
                    ASSERT_TRUE(w.IsSelectionOpen());
                    EXPECT_EQ(Screen().m_ScreenMode, kind);
                    // Measured against the recorded counters, not against 1, since the starting
                    // state may already hold a layer disabled.
                    EXPECT_EQ(Layers().DisableCounter(4), before.counters[4] + 1);
                    EXPECT_EQ(Layers().DisableCounter(6), before.counters[6] + 1);
                    // Holds for the kinds that began with the minimap ignoring the mouse as well,
                    // such as 1, 5 and 9; the old flag must come back at the close.
                    EXPECT_FALSE(Screen().m_MinimapWin.IgnoresMouse());
                    EXPECT_FALSE(GetFilterWinMgr()->filterWindow.IsVisible());
                    Settle();
                    // The input is queued before the pick starts, because Run and RunPick take
                    // over from there and are given no input of their own.
                    Script(endFrame ? std::vector<PopupPass>{{{5, 5, 0}, true}} : ClickOnCity(World::kChenliu));
                    if (cityWindow) {
                        // The scripted click lands on Chenliu, so that city has to be among the
                        // candidates.
                        city.SetCandidates({City(World::kChenliu), City(World::kXinye)});
                        (void)city.Run();
                    } else {
                        w.pickList = &picks;
                        (void)w.RunPick();
                    }
                    // Closed by hand, and then the block ends, so the destructor meets a selection
                    // that is already closed and must not undo anything a second time.
                    w.Close();
                    EXPECT_FALSE(w.IsSelectionOpen());
                }
                // A camera that glides back needs further updates to arrive, so it is left to
                // settle before the comparison.
                SettleCamera();
                const SScreenState after = Take();
                EXPECT_EQ(after.counters, before.counters);
                EXPECT_EQ(after.minimapIgnores, before.minimapIgnores);
                EXPECT_EQ(after.minimapMapIgnores, before.minimapMapIgnores);
                EXPECT_EQ(after.filterShown, before.filterShown);
                EXPECT_EQ(after.toggle, before.toggle);
                EXPECT_EQ(after.overlay, before.overlay);
                EXPECT_EQ(after.mode, 0);
                const SSelectKindRow& row = FindSelectKind(kind);
                // Without a copy and without a focused city the camera may stay where the
                // selection left it, so it is not compared.
                if (row.cameraCopy || focused) {
                    EXPECT_TRUE(SameCameraState(after.camera, before.camera)) << CameraDiff(after.camera, before.camera);
                }
                // The condition as a whole chooses between 2 and 0. Kind 32 starts with the switch
                // off (32 % 3 is 2) and expects two calls; kind 33 starts with it on and expects
                // none, so both sides are covered.
                EXPECT_EQ(toggleCalls_, row.highlight == ESelectHighlight::Toggle271 && !toggleOn ? 2 : 0);
                EXPECT_FALSE(Screen().m_InSelection);
                EXPECT_FALSE(Screen().m_SelectionOpen);
                EXPECT_EQ(Screen().m_SystemButtonWin.forcedDisplay, 0);
                EXPECT_EQ(GetOpenSelection(), nullptr);
                const SLayerSwitch on{7, true, false};
                // Takes back the switch-off from the top of the round, so that disables of layer 7
                // do not pile up over the rounds.
                Layers().SetLayersActive(&on, 1, false, false);
            }
        }
    }
}

TEST_F(SelectStageBaseTest, OnlyOneSelectionIsOpenAtATime) {
    CCmnSelectStageWinBase first;
    CCmnSelectStageWinBase second;
    first.selectionKind = 3;
    second.selectionKind = 12;
    first.Open();
    // Refused without an error while the first is open; the first selection and its mode must stay
    // as they are.
    second.Open();
    EXPECT_TRUE(first.IsSelectionOpen());
    EXPECT_FALSE(second.IsSelectionOpen());
    EXPECT_EQ(GetOpenSelection(), &first);
    EXPECT_EQ(Screen().m_ScreenMode, 3);
    second.Close();  // not open: nothing
    EXPECT_EQ(Screen().m_ScreenMode, 3);
    // Still 1 after the second Open and Close: the refused window neither added a disable nor
    // released the one held by the first.
    EXPECT_EQ(Layers().DisableCounter(13), 1);
    first.Close();
    EXPECT_EQ(Layers().DisableCounter(13), 0);
    // The refusal does not stick to the object: once the first is closed, the same window can
    // open.
    second.Open();
    EXPECT_EQ(GetOpenSelection(), &second);
    second.Close();
}

// There is no call to Close here; leaving the block with the selection open must be enough to free
// the layers, the mode and the record of the open selection.
TEST_F(SelectStageBaseTest, AWindowDestroyedOpenClosesTheSelection) {
    {
        CCmnSelectStageWinBase w;
        w.selectionKind = 5;
        w.Open();
        EXPECT_EQ(Layers().DisableCounter(3), 1);
    }
    EXPECT_EQ(GetOpenSelection(), nullptr);
    EXPECT_EQ(Layers().DisableCounter(3), 0);
    EXPECT_EQ(Screen().m_ScreenMode, 0);
}

TEST_F(SelectStageBaseTest, TheCameraComesBackOnlyWhereTheKindOrAFocusAsksForIt) {
    struct Case {
        const char* name;
        int kind;
        int focusCity;  // -1 none
        // Whether the view from before the opening is expected again after the close.
        bool back;
    };
    const Case cases[] = {
        {"no focus, a kind without a copy", 3, -1, false},
        {"no focus, a kind with a copy", 2, -1, true},
        {"a focused city, any kind", 3, World::kChenliu, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The focused case comes last in the table, so the map focus it sets cannot reach the two
        // cases without one.
        Screen().SetFocusCity(c.focusCity);
        if (c.focusCity >= 0) (void)GetMapFocus().FocusCity(c.focusCity, 0);
        SettleCamera();
        SCameraState before;
        Camera().GetState(before);
        CCmnSelectStageWinBase w;
        w.selectionKind = c.kind;
        w.Open();
        // Two independent reasons lead to a copy: the kind's row, as for kind 2, or a focused
        // city, as in the third case, where kind 3 has no copy of its own.
        EXPECT_EQ(w.cameraCopied, c.kind == 2 || c.focusCity >= 0);
        EXPECT_EQ(w.focusedCity, c.focusCity);
        // The selection moves the camera away.
        Camera().SnapToCurrent();
        // Set after the snap, which ends any glide under way, so that nothing pulls the distance
        // away from 90000.
        Camera().SetDistance(90000.0);
        SettleCamera();
        w.Close();
        SettleCamera();
        SCameraState after;
        Camera().GetState(after);
        EXPECT_EQ(SameCameraState(after, before), c.back);
        if (!c.back) {
            // An exact match: with no return due, the close must not touch the distance at all.
            EXPECT_EQ(after.distance, 90000.0);
        }
    }
    Screen().SetFocusCity(-1);
}

// Back over the focused city, the main bar is hidden while the player's officer stands in a city
// or its office (location kinds 0 and 1); otherwise it shows what it showed before the selection.
TEST_F(SelectStageBaseTest, BackOverTheCityTheBarFollowsWhereThePlayersOfficerStands) {
    CBushou* player = GetPlayerBushou();
    ASSERT_NE(player, nullptr);
    // The officer belongs to the game data and not to the window, so the location kind is kept
    // here and put back at the end.
    const int kindBefore = player->GetLocationKind();
    struct Case {
        int where;
        bool barBefore;
        bool barAfter;
    };
    // The last case shows that location kind 3 does not force the bar on: hidden before, it stays
    // hidden. With kind 0 or 1 a visible bar ends up hidden.
    const Case cases[] = {{0, true, false}, {1, true, false}, {2, true, true}, {3, true, true}, {3, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        player->SetLocationKind(c.where);
        Screen().SetFocusCity(World::kChenliu);
        (void)GetMapFocus().FocusCity(World::kChenliu, 0);
        SettleCamera();
        // Done after the focus and the camera have settled, so that barBefore is the state the
        // opening finds.
        Screen().m_MainCmdWin.Show(c.barBefore);
        CCmnSelectStageWinBase w;
        // Kind 3 has no camera copy in its row, so the return over the city comes from the focus
        // alone.
        w.selectionKind = 3;
        w.Open();
        w.Close();
        EXPECT_EQ(Screen().m_MainCmdWin.IsVisible(), c.barAfter);
    }
    player->SetLocationKind(kindBefore);
    Screen().SetFocusCity(-1);
}

// ---------------------------------------------------------------------------------------------
// The camera snapshot

TEST(CameraSnapshotTest, RestoringGivesTheSavedStateBackAtOnceOrAfterAGlide) {
    CCameraCtrl camera;
    camera.Reset();
    CView view;
    (void)camera.Update(view);
    CCameraSnapshot saved;
    // Saved after one update, so the saved state is one the camera has really stood in.
    camera.SaveState(saved);
    for (const bool move : {false, true}) {
        SCOPED_TRACE(move);
        camera.SnapToCurrent();
        camera.SetDistance(174000.0);
        camera.SetYaw(0.0);
        // A flag is changed along with the numbers, so the state to be undone is not made of
        // distances and angles alone.
        camera.overview = true;
        (void)camera.Update(view);
        // With move false the saved state must be there at once, without another update; with move
        // true it is reached over the updates that follow.
        camera.RestoreState(saved, move);
        if (move) {
            EXPECT_TRUE(camera.IsRestoring());
            EXPECT_EQ(camera.distance, 174000.0) << "the glide starts where the camera stands";
            (void)camera.Update(view);
            (void)camera.Update(view);
            // After two updates the distance must lie strictly between the two ends, which rules
            // out both a jump to the goal and a glide that has not started.
            EXPECT_GT(camera.distance, saved.state.distance);
            EXPECT_LT(camera.distance, 174000.0);
            // The bound turns a glide that never ends into a failure on the next line instead of
            // an endless loop.
            for (int i = 0; i < 20 && camera.IsRestoring(); ++i) (void)camera.Update(view);
            EXPECT_FALSE(camera.IsRestoring());
        }
        EXPECT_TRUE(SameCameraState(camera, saved.state));
    }
    // Snapping during a glide leaves the camera where it stands.
    camera.SetDistance(174000.0);
    (void)camera.Update(view);
    camera.RestoreState(saved, true);
    (void)camera.Update(view);
    camera.SnapToCurrent();
    EXPECT_FALSE(camera.IsRestoring());
    // Further updates must not take the abandoned glide up again.
    for (int i = 0; i < 5; ++i) (void)camera.Update(view);
    EXPECT_FALSE(SameCameraState(camera, saved.state));
}

// ---------------------------------------------------------------------------------------------
// Whether the map pointer moved from the camera's last pick

class MapPointerMovedTest : public SelectionHarness {
protected:
    void TearDown() override {
        // A global that outlives the fixture; left at 1, it would let rectangles count in later
        // tests. The screen and camera rectangles are cleared for the same reason, while the
        // harness is still up.
        g_MapPointerEnterHeld = 0;
        Screen().m_MapPointerRect = {};
        Camera().lastPickRect = {};
        SelectionHarness::TearDown();
    }
};

TEST_F(MapPointerMovedTest, OnlyARememberedEnterLetsTheRectanglesCount) {
    using Rect = std::array<float, 4>;
    struct Case {
        const char* name;
        std::uint8_t enterHeld;
        Rect pointer;
        Rect picked;
        // Decides how an all-zero pointer rectangle is taken: with true it is compared like any
        // other and differs from {1, 2, 3, 4}; with false it counts as not moved. A pointer that
        // is not empty is compared either way.
        bool compareOnly;
        bool moved;
    };
    const Case cases[] = {
        {"Enter neither held nor remembered", 0, {1, 2, 3, 4}, {5, 6, 7, 8}, true, false},
        {"the same rectangle", 1, {1, 2, 3, 4}, {1, 2, 3, 4}, true, false},
        {"one float differs", 1, {1, 2, 3, 4.5f}, {1, 2, 3, 4}, true, true},
        {"an empty pointer compared", 1, {}, {1, 2, 3, 4}, true, true},
        {"an empty pointer not compared", 1, {}, {1, 2, 3, 4}, false, false},
        {"a moved pointer not compared", 1, {9, 2, 3, 4}, {1, 2, 3, 4}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All three inputs are written in each round, so no case depends on what the one before it
        // left.
        g_MapPointerEnterHeld = c.enterHeld;
        Screen().m_MapPointerRect = c.pointer;
        Camera().lastPickRect = c.picked;
        EXPECT_EQ(HasMapPointerMoved(c.compareOnly), c.moved);
    }
}

}  // namespace
}  // namespace zorel::test
