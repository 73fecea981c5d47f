// The camera-module holder and the base module: switches (a request of the current kind rebuilds,
// leaving a scene without a previous kind goes to the map), the saved camera that outlives the
// modules, the holder and its storage on the game heap, the base input dispatch from scripted
// mouse and keyboard frames (captures, edges, key order, no mouse state), and the passive modules
// of the cut-in, the duel and the debate with their fixed cameras.
#include "render/view_module.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/frame_stack.h"
#include "app/game_heap.h"
#include "app/screen_settings.h"
#include "battle/war_mode.h"
#include "data/environment.h"
#include "platform/headless/input_feed.h"
#include "platform/input.h"
#include "render/view_module_events.h"
#include "render/view_set.h"
#include "tests/support/recording_view_module.h"
#include "tests/support/war_mode_heap.h"
#include "tests/ui/toolkit_harness.h"
#include "ui/toolkit/input_state.h"

namespace zorel::test {
namespace {

using Calls = std::vector<std::string>;

// The comparison is exact, with no tolerance: each pair compared is either a saved copy and its
// restore, or two views given the same camera, so any difference means something moved or
// recomputed it. The matrices and fovDegrees are not looked at; a test that depends on the degrees
// checks them itself.
void ExpectSameCamera(const vhgl::S_CAMERA& a, const vhgl::S_CAMERA& b, const char* what) {
    EXPECT_EQ(a.eye.x, b.eye.x) << what;
    EXPECT_EQ(a.eye.y, b.eye.y) << what;
    EXPECT_EQ(a.eye.z, b.eye.z) << what;
    EXPECT_EQ(a.target.x, b.target.x) << what;
    EXPECT_EQ(a.target.y, b.target.y) << what;
    EXPECT_EQ(a.target.z, b.target.z) << what;
    EXPECT_EQ(a.fieldOfView, b.fieldOfView) << what;
    EXPECT_EQ(a.nearClip, b.nearClip) << what;
    EXPECT_EQ(a.farClip, b.farClip) << what;
}

// ---------------------------------------------------------------------------------------------
// Switches and the saved camera

class ViewModuleHolderTest : public testing::Test {
protected:
    // The screen settings and the main view are globals shared between tests. Both are reset,
    // since the aspect of a camera depends on the one and its position on the other.
    void SetUp() override {
        ResetScreenSettings();
        ResetMainView();
    }
    void TearDown() override { ResetMainView(); }

    // While this object lives, a switch builds recording modules whose calls and counts land in
    // RecordedViewModule(). As a fixture member it is made before SetUp and goes after TearDown.
    ScopedRecordingViewModules modules_;
};

// Asking for the kind that is already current is no shortcut: the old module is detached and
// destroyed and a new one is built. The equal pointers below show that the storage is reused, not
// that the module survived; the two counters prove the rebuild.
TEST_F(ViewModuleHolderTest, ARequestOfTheCurrentKindStillRebuildsTheModule) {
    ScopedRecordingViewModules::BuildCurrent(kViewModuleMap);
    CViewModuleBase* before = GetCurrentViewModule();
    // The second argument travels to the module as its attach flag, so false appears below as
    // "Attach 0". It holds for this one switch; slot.fresh is 1 again afterwards.
    RequestViewModule(kViewModuleMap, false);
    SwitchViewModule();
    const ViewModuleSlot& slot = *GetViewModuleSlot();
    EXPECT_EQ(RecordedViewModule().destroyed, 1);
    EXPECT_EQ(RecordedViewModule().built, 1);
    EXPECT_EQ(RecordedViewModule().calls, (Calls{"Detach", "Attach 0"}));
    // The previous kind is the one that was current just before the switch, even when it equals
    // the new one.
    EXPECT_EQ(slot.previousKind, kViewModuleMap);
    EXPECT_EQ(slot.requestedKind, kViewModuleNone);
    EXPECT_EQ(slot.fresh, 1) << "fresh again after the switch";
    ASSERT_NE(GetCurrentViewModule(), nullptr);
    EXPECT_EQ(GetCurrentViewModule(), before) << "in the same storage";
    EXPECT_EQ(GetCurrentViewModule()->kind, kViewModuleMap);
    EXPECT_EQ(GetCurrentViewModule()->view, &GetMainView());

    // Without a request a switch changes nothing.
    RecordedViewModule() = RecordedViewModuleCalls{};
    SwitchViewModule();
    EXPECT_TRUE(RecordedViewModule().calls.empty());
}

// A scene saves the camera, switches and steps within the one call, without waiting for a later
// frame. Leaving takes the kind from previousKind and falls back to the map when that is none, as
// the third case shows.
TEST_F(ViewModuleHolderTest, EnteringAndLeavingAScene) {
    struct Case {
        const char* what;
        std::int32_t before;  // the current kind before the scene, -1 none
        std::int32_t back;    // the kind current after it
    };
    const Case cases[] = {
        {"from the map", kViewModuleMap, kViewModuleMap},
        {"from a battle", kViewModuleBattle, kViewModuleBattle},
        {"with no module before", kViewModuleNone, kViewModuleMap},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DestroyViewModule();
        // The round before left the duel as the previous kind in the global slot. It is cleared by
        // hand, or the case with no module before would not start from an empty history.
        GetViewModuleSlot()->previousKind = kViewModuleNone;
        if (c.before >= 0) ScopedRecordingViewModules::BuildCurrent(c.before);
        RecordedViewModule() = RecordedViewModuleCalls{};

        EnterSceneViewModule(kViewModuleDuel);
        ASSERT_NE(GetCurrentViewModule(), nullptr);
        EXPECT_EQ(GetCurrentViewModule()->kind, kViewModuleDuel);
        EXPECT_EQ(GetViewModuleSlot()->previousKind, c.before);
        // SaveView has to come before Detach and the new Attach, because by then the view may
        // already hold the scene's camera. With no module before there is nobody to save or
        // detach, so the list starts at the attach.
        const Calls entered = c.before >= 0
                                  ? Calls{"SaveView", "Detach", "Attach 1", "PreUpdate", "Update", "PostUpdate"}
                                  : Calls{"Attach 1", "PreUpdate", "Update", "PostUpdate"};
        EXPECT_EQ(RecordedViewModule().calls, entered) << "saved, switched and stepped at once";

        RecordedViewModule() = RecordedViewModuleCalls{};
        LeaveSceneViewModule();
        ASSERT_NE(GetCurrentViewModule(), nullptr);
        EXPECT_EQ(GetCurrentViewModule()->kind, c.back);
        EXPECT_EQ(GetViewModuleSlot()->previousKind, kViewModuleDuel);
        // RestoreView comes last, after the attach and a whole step, so that the saved camera wins
        // over whatever those two put in the view.
        EXPECT_EQ(RecordedViewModule().calls,
                  (Calls{"Detach", "Attach 0", "PreUpdate", "Update", "PostUpdate", "RestoreView"}))
            << "back to the previous kind, not fresh, and restored";
    }
}

// A pending reset is consumed by whichever comes first, a step or a build. Both ways must run
// Reset after their own work and clear the flag, or it would run again in the next frame.
TEST_F(ViewModuleHolderTest, AResetRequestRunsOnceAfterTheNextStepOrBuild) {
    ScopedRecordingViewModules::BuildCurrent(kViewModuleBattle);
    ViewModuleSlot& slot = *GetViewModuleSlot();
    slot.resetRequest = 1;
    // Two steps follow one request. The first ends with Reset and the second has none, which gives
    // seven calls rather than eight.
    StepViewModule();
    StepViewModule();
    EXPECT_EQ(RecordedViewModule().calls,
              (Calls{"PreUpdate", "Update", "PostUpdate", "Reset", "PreUpdate", "Update", "PostUpdate"}));
    EXPECT_EQ(slot.resetRequest, 0);

    RecordedViewModule() = RecordedViewModuleCalls{};
    slot.resetRequest = 1;
    RequestViewModule(kViewModuleBattle, true);
    // The switch alone serves the request: Reset follows the attach of the new module with no step
    // between them.
    SwitchViewModule();
    EXPECT_EQ(RecordedViewModule().calls, (Calls{"Detach", "Attach 1", "Reset"}));
    EXPECT_EQ(slot.resetRequest, 0);
}

// The saved camera belongs to the holder and not to a module, so it has to survive the destruction
// of the module that saved it and of the one built after it.
TEST_F(ViewModuleHolderTest, TheSavedCameraOutlivesTwoSwitches) {
    // The map's module records; the duel's is the game's own, which moves view 0 when attached.
    ScopedRecordingViewModules mapOnly({kViewModuleMap});
    ScopedRecordingViewModules::BuildCurrent(kViewModuleMap);
    CView& view = GetMainView();
    // These values differ from the starting view and from the duel's camera, so a restore that did
    // nothing or took the wrong camera would show.
    view.eye = vhgl::S_VECTOR4{-3500.0f, 8200.0f, 12345.0f, 1.0f};
    view.target = vhgl::S_VECTOR4{400.0f, 25.0f, -900.0f, 1.0f};
    view.fovDegrees = 52.0f;
    // The update derives the radians in fieldOfView from fovDegrees: 52 degrees become about
    // 0.9076. Without it the copy below would hold the old angle.
    view.UpdateMatrices();
    // This copies the S_CAMERA part of the view by value, so the later switches cannot change it.
    const vhgl::S_CAMERA saved = view;
    GetCurrentViewModule()->SaveView();

    RequestViewModule(kViewModuleDuel, true);
    SwitchViewModule();
    // This proves that the duel really moved view 0. If it had not, the comparison after the
    // restore would pass without testing anything.
    ASSERT_EQ(view.eye.y, 1000.0f) << "the duel's camera";
    RequestViewModule(kViewModuleMap, false);
    SwitchViewModule();
    ASSERT_EQ(GetCurrentViewModule()->kind, kViewModuleMap);
    GetCurrentViewModule()->RestoreView();
    ExpectSameCamera(view, saved, "the camera saved on the map");
    EXPECT_NEAR(view.fieldOfView, 52.0f * kViewDegreesToRadians, 1e-6f);

    // A scene's own save and restore around its switches give the same.
    RecordedViewModule() = RecordedViewModuleCalls{};
    // No SaveView is needed before this call: entering the scene saves the camera just restored,
    // so the same copy serves as the reference again.
    EnterSceneViewModule(kViewModuleDebate);
    ASSERT_EQ(view.eye.y, 1000.0f) << "the debate's camera";
    LeaveSceneViewModule();
    ExpectSameCamera(view, saved, "after the debate");
}

// Only the start state and the reset ask for a module; the running and leaving states must leave
// the slot as it was. The slot is read directly and no switch is made, so the request can be seen
// before anything consumes it.
TEST_F(ViewModuleHolderTest, TheBattleModeRequestsTheBattleModuleAtItsStartAndTheMapsAtIdle) {
    struct Case {
        const char* what;
        int nextState;
        bool reset;
        std::int32_t requested;
    };
    const Case cases[] = {
        {"the start state", kWarStateStart, false, kViewModuleBattle},
        {"running", kWarStateRun, false, kViewModuleNone},
        {"leaving", kWarStateLeave, false, kViewModuleNone},
        {"back to idle", -1, true, kViewModuleMap},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetWarModeState();
        // The heap must be there before CreateWarMode, whose objects are placed in it, and as a
        // local of the loop body it goes at the end of each round, after those objects have been
        // cleared.
        zorel::test::WarModeHeap heap;
        ASSERT_TRUE(heap.Ok());
        CreateWarMode();
        ASSERT_TRUE(HasWarModeObjects());
        if (c.reset) {
            // A battle that started: the reset gives the map's module back.
            GetWarMode()->nextState = kWarStateStart;
            UpdateWarMode();
        }
        ViewModuleSlot& slot = *GetViewModuleSlot();
        // The request is cleared only now, because the update that started the battle for the
        // reset case has just made one of its own. What is found below then comes from the state
        // under test.
        slot.requestedKind = kViewModuleNone;
        // Starting from 0 makes the 1 expected below proof of a new request: both kinds are asked
        // for as fresh, and a state without a request leaves the 0.
        slot.fresh = 0;
        GetWarMode()->nextState = c.nextState;
        UpdateWarMode();
        if (c.reset) ResetWarMode();
        EXPECT_EQ(slot.requestedKind, c.requested);
        EXPECT_EQ(slot.fresh, c.requested != kViewModuleNone ? 1 : 0);
        // The battle's objects and the windows it put on the screen's layers live in the heap:
        // they go before it does, and the layers forget them.
        ResetWarModeState();
        ResetFrameStack();
    }
    // The last case leaves a request for the map in the global slot, and the next switch in
    // another test would act on it.
    GetViewModuleSlot()->requestedKind = kViewModuleNone;
}

TEST_F(ViewModuleHolderTest, ARestoreWithNothingSavedGivesTheViewSetsStartingView) {
    // A fresh holder (as start-up makes it) has its saved view set up, not a camera of zeros.
    ViewModuleSlot fresh;
    // The module is wired by hand to the local holder's saved view and to the main view. No switch
    // takes part, so nothing that another test saved in the global slot can reach this one.
    RecordingViewModule module;
    module.backup = &fresh.savedView;
    module.view = &GetMainView();
    CView& view = GetMainView();
    // The eye and the angle are moved away from the starting view first, so that the values found
    // afterwards must have been written by the restore.
    view.eye = vhgl::S_VECTOR4{5.0f, 6.0f, 7.0f, 1.0f};
    view.fovDegrees = 70.0f;
    module.RestoreView();
    EXPECT_EQ(view.fovDegrees, 40.0f);
    EXPECT_NEAR(view.fieldOfView, 40.0f * kViewDegreesToRadians, 1e-6f);
    EXPECT_EQ(view.nearClip, 64.0f);
    EXPECT_EQ(view.farClip, 80000.0f);
    EXPECT_EQ(view.eye.x, 1000.0f);
    EXPECT_EQ(view.target.y, 116.0f);
    // With eye and target in the same place there is no line of sight to normalise, and the
    // matrices could hold values that are not finite. One element is enough to notice that.
    EXPECT_TRUE(std::isfinite(view.viewProjection.m[0][0]));
}

// ---------------------------------------------------------------------------------------------
// The holder and its storage on the game heap

class ViewModuleHeapTest : public testing::Test {
protected:
    // The region is 1 MiB (1 << 20 = 1048576 bytes) and has to hold the module holder together
    // with its storage.
    static constexpr std::size_t kRegion = 1u << 20;

    void SetUp() override {
        // 1048576 / 16 gives 65536 chunks, and one more covers a size that does not divide evenly.
        // The vector is not resized again, so the address given to the heap stays valid.
        region_.resize(kRegion / 16 + 1);
        ResetMainView();
    }
    void TearDown() override {
        // The holder and its module may live in the region, so they are released while the heap
        // still has it. The heap is detached next, before region_ is destroyed with the fixture.
        ReleaseViewModuleSlot();
        // A test may end without having given the heap this region. Comparing the base keeps the
        // fixture from detaching a region that is not its own.
        if (GetGameHeap().Base() == Region()) GetGameHeap().Detach();
    }
    void* Region() { return region_.data(); }
    [[nodiscard]] bool InHeap(const void* address) {
        const auto* at = static_cast<const unsigned char*>(address);
        const auto* base = static_cast<const unsigned char*>(Region());
        // The range is half open: the first byte counts as inside and the address base + kRegion
        // as outside.
        return at >= base && at < base + kRegion;
    }

    // The alignment of the element type carries over to region_.data(), so the region starts on a
    // 16-byte boundary, which the storage test relies on for a predictable start.
    struct alignas(16) Chunk {
        unsigned char bytes[16];
    };
    std::vector<Chunk> region_;
    ScopedRecordingViewModules modules_;
};

TEST_F(ViewModuleHeapTest, StartUpTakesTheHolderAndItsStorageFromTheHeapAndShutDownGivesThemBack) {
    ASSERT_TRUE(GetGameHeap().Init(Region(), kRegion));
    // The free bytes are read after Init, so the heap's own bookkeeping is already taken off and
    // the comparison at the end covers just the holder and its storage.
    const std::size_t freeBefore = GetGameHeap().FreeBytes();
    ASSERT_TRUE(CreateViewModuleSlot());
    ViewModuleSlot* slot = GetViewModuleSlot();
    EXPECT_TRUE(IsViewModuleSlotCreated());
    EXPECT_TRUE(InHeap(slot));
    EXPECT_EQ(slot->storage, nullptr);
    EXPECT_EQ(slot->previousKind, kViewModuleNone);
    EXPECT_EQ(slot->requestedKind, kViewModuleNone);
    EXPECT_EQ(slot->fresh, 1);
    // A reset left pending here shows that allocating the storage also drops the request.
    slot->resetRequest = 1;
    ASSERT_TRUE(slot->AllocStorage());
    EXPECT_EQ(slot->resetRequest, 0);
    EXPECT_TRUE(InHeap(slot->storage));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(slot->storage) % 16, 0u);

    RequestViewModule(kViewModuleDebate, true);
    SwitchViewModule();
    // The module is constructed in place at the very start of the storage, so the two addresses
    // are the same.
    EXPECT_EQ(static_cast<void*>(GetCurrentViewModule()), slot->storage);

    // Releasing the holder also destroys the module still living in its storage, which is why one
    // destruction is counted with no DestroyViewModule call.
    ReleaseViewModuleSlot();
    EXPECT_FALSE(IsViewModuleSlotCreated());
    EXPECT_EQ(GetCurrentViewModule(), nullptr);
    EXPECT_EQ(RecordedViewModule().destroyed, 1);
    EXPECT_EQ(GetGameHeap().FreeBytes(), freeBefore) << "holder and storage given back";
}

TEST_F(ViewModuleHeapTest, WithoutRoomOnTheHeapTheCameraStillWorks) {
    // No region: the holder is not made, and the holder of its own still builds modules.
    ASSERT_FALSE(GetGameHeap().HasRegion());
    EXPECT_FALSE(CreateViewModuleSlot());
    EXPECT_FALSE(IsViewModuleSlotCreated());
    // There is a holder to work with even when none was created on the heap.
    // IsViewModuleSlotCreated tells the two apart; a non-null pointer does not.
    ViewModuleSlot* slot = GetViewModuleSlot();
    ASSERT_NE(slot, nullptr);
    EXPECT_FALSE(slot->AllocStorage());
    EXPECT_EQ(slot->storage, nullptr);
    RequestViewModule(kViewModuleMap, true);
    SwitchViewModule();
    ASSERT_NE(GetCurrentViewModule(), nullptr);
    EXPECT_EQ(RecordedViewModule().calls, (Calls{"Attach 1"}));

    // A module built before start-up goes when the holder is made.
    ASSERT_TRUE(GetGameHeap().Init(Region(), kRegion));
    // Creating the holder replaces the one used until now. Its module is destroyed rather than
    // moved over, so a caller has to request a module again.
    ASSERT_TRUE(CreateViewModuleSlot());
    EXPECT_EQ(GetCurrentViewModule(), nullptr);
    EXPECT_EQ(RecordedViewModule().destroyed, 1);
}

// ---------------------------------------------------------------------------------------------
// The input dispatch from scripted frames

class ViewModuleInputTest : public ToolkitHarness {
protected:
    void SetUp() override {
        ToolkitHarness::SetUp();
        ResetMainView();
        // Edge scrolling is off unless a test turns it on, so that a cursor placed near a border
        // adds no calls to the expected lists.
        GetEnvironment().playConfig[CEnvironment::kEdgeScroll] = 0;
        ScopedRecordingViewModules::BuildCurrent(kViewModuleMap);
    }
    void TearDown() override {
        GetEnvironment().playConfig[CEnvironment::kEdgeScroll] = 0;
        ToolkitHarness::TearDown();
    }

    // The module's calls of one frame (HandleInput itself left out).
    Calls Frame(const ScriptPass& pass, std::int32_t wheel = 0) {
        // The wheel is pushed before UpdateInput because that call collects the frame's input.
        // Pushed later it would count for the following frame.
        if (wheel != 0) platform::HeadlessInput::PushMouseWheel(wheel);
        UpdateInput(pass);
        // The record is emptied just before the dispatch, so each list holds the calls of one
        // frame and nothing from building the module.
        RecordedViewModule() = RecordedViewModuleCalls{};
        HandleCurrentModuleInput();
        return RecordedViewModule().Without({"HandleInput"});
    }

    ScopedRecordingViewModules modules_;
};

// A press inside the client area captures the button, and drags and the release are reported only
// for a captured one. A press outside gets no capture, even if the button is still held when the
// cursor comes in.
TEST_F(ViewModuleInputTest, APressInsideIsCapturedUntilItsReleaseAndOneOutsideIsNot) {
    struct Case {
        const char* what;
        std::vector<ScriptPass> passes;
        std::vector<Calls> calls;
    };
    // A pass is x, y and the buttons held: 0 none, 1 left, 2 right. There is one list of calls for
    // each pass. The frame of a press reports the press and a drag together, because the capture
    // already counts within that frame.
    const Case cases[] = {
        {"left press, drag, release inside",
         {{100, 100, 1}, {120, 110, 1}, {130, 110, 0}},
         {{"LeftPress", "LeftDrag"}, {"LeftDrag"}, {"LeftRelease"}}},
        {"right press, drag, release",
         {{100, 100, 2}, {120, 110, 2}, {130, 110, 0}},
         {{"RightPress", "RightDrag"}, {"RightDrag"}, {"RightRelease"}}},
        {"left press left of the client area, release inside",
         {{-20, 100, 0}, {-20, 100, 1}, {100, 100, 1}, {100, 100, 0}},
         {{}, {}, {}, {}}},
        {"right press below the client area, release inside",
         {{100, GetScreenHeight() + 30, 0}, {100, GetScreenHeight() + 30, 2}, {100, 100, 2}, {100, 100, 0}},
         {{}, {}, {}, {}}},
        {"a captured drag pauses outside and the release outside still ends it",
         {{100, 100, 1}, {-20, 100, 1}, {-20, 100, 0}, {100, 100, 1}},
         {{"LeftPress", "LeftDrag"}, {}, {"LeftRelease"}, {"LeftPress", "LeftDrag"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new module and an idle frame separate the cases, so neither a capture nor a held
        // button of one case can turn into an edge in the next.
        ScopedRecordingViewModules::BuildCurrent(kViewModuleMap);
        (void)Frame({50, 50, 0});
        for (std::size_t i = 0; i < c.passes.size(); ++i) EXPECT_EQ(Frame(c.passes[i]), c.calls[i]) << "frame " << i;
        (void)Frame({50, 50, 0});
    }
}

TEST_F(ViewModuleInputTest, TheWheelAndTheMovementKeysInTheirOrder) {
    // The wheel amount is passed on with its sign, and the third frame shows that it counts once
    // and is not repeated.
    EXPECT_EQ(Frame({50, 50, 0}, 120), (Calls{"Wheel 120"}));
    EXPECT_EQ(Frame({50, 50, 0}, -240), (Calls{"Wheel -240"}));
    EXPECT_EQ(Frame({50, 50, 0}), Calls{});

    // W and S held together: forward before back, frame after frame.
    const Calls forwardBack{"KeyForward", "KeyBack"};
    // The script presses S before W, yet forward is reported first: the order is fixed by the
    // dispatch and not by the order of the presses.
    EXPECT_EQ(Frame({50, 50, 0, {{platform::kKeyS, true}, {platform::kKeyW, true}}}), forwardBack);
    // This frame brings no key events at all. The keys stay down until a release arrives, so the
    // same two calls come again.
    EXPECT_EQ(Frame({50, 50, 0}), forwardBack);
    EXPECT_EQ(Frame({50, 50, 0, {{platform::kKeyS, false}, {platform::kKeyW, false}}}), Calls{});

    // All eight: W A S D first, then the arrows.
    const std::vector<std::pair<std::uint8_t, bool>> all = {
        {platform::kKeyRight, true}, {platform::kKeyDown, true}, {platform::kKeyLeft, true}, {platform::kKeyUp, true},
        {platform::kKeyD, true},     {platform::kKeyS, true},    {platform::kKeyA, true},    {platform::kKeyW, true}};
    // The keys are pressed in the reverse of the expected order. A letter and its arrow lead to
    // the same call, so each of the four names appears twice, once for each group.
    EXPECT_EQ(Frame({50, 50, 0, all}), (Calls{"KeyForward", "KeyLeft", "KeyBack", "KeyRight", "KeyForward", "KeyLeft",
                                              "KeyBack", "KeyRight"}));
}

TEST_F(ViewModuleInputTest, TheScreenEdgesScrollAtTheOptionsSpeed) {
    const int w = GetScreenWidth();
    const int h = GetScreenHeight();
    struct Case {
        std::uint8_t option;
        int x;
        int y;
        Calls calls;
    };
    // An option of 0 turns edge scrolling off, 1 and 2 give that speed, and 5 comes out as 3. The
    // edge is the outermost pixel, 0 or w - 1. In a corner the horizontal call comes before the
    // vertical one.
    const Case cases[] = {
        {0, 0, 0, {}},
        {0, w - 1, h - 1, {}},
        {5, 0, 300, {"EdgeLeft 3"}},
        {5, w - 1, 300, {"EdgeRight 3"}},
        {5, 300, 0, {"EdgeUp 3"}},
        {5, 300, h - 1, {"EdgeDown 3"}},
        {2, 0, 0, {"EdgeLeft 2", "EdgeUp 2"}},
        {1, w - 1, h - 1, {"EdgeRight 1", "EdgeDown 1"}},
        {3, 300, 300, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "option " << static_cast<int>(c.option) << " at " << c.x << ", " << c.y);
        // The option is changed without building the module again, so the dispatch has to read it
        // in each frame.
        GetEnvironment().playConfig[CEnvironment::kEdgeScroll] = c.option;
        EXPECT_EQ(Frame({c.x, c.y, 0}), c.calls);
    }

    // Not while the game's window is not the active one.
    GetEnvironment().playConfig[CEnvironment::kEdgeScroll] = 3;
    // The last value of the pass marks the window as inactive. In this corner an active window
    // would give two calls at speed 3.
    EXPECT_EQ(Frame({0, 0, 0, {}, false}), Calls{});
}

TEST_F(ViewModuleInputTest, WithoutAMouseStateThereIsNoEdgeScrollButTheKeysStillCount) {
    GetEnvironment().playConfig[CEnvironment::kEdgeScroll] = 3;
    UpdateInput({50, 50, 0, {{platform::kKeyA, true}}});
    DestroyMouseState();
    ASSERT_EQ(FindMouseState(), nullptr);
    // Input is not updated between these frames, so the A key pressed above simply stays held and
    // has to be reported once in each of them.
    for (int frame = 0; frame < 3; ++frame) {
        RecordedViewModule() = RecordedViewModuleCalls{};
        HandleCurrentModuleInput();
        EXPECT_EQ(RecordedViewModule().Without({"HandleInput"}), Calls{"KeyLeft"}) << "frame " << frame;
    }
}

// ---------------------------------------------------------------------------------------------
// The passive modules

class PassiveViewModuleTest : public ViewModuleInputTest {};

// The three kinds get input that moves other cameras: both drags, both wheel directions, keys from
// each group and two corners with edge scrolling on. None of it, nor a target, may change a field
// of the camera.
TEST_F(PassiveViewModuleTest, MouseWheelKeysAndEdgesLeaveTheCameraAloneAndTargetsAreIgnored) {
    GetEnvironment().playConfig[CEnvironment::kEdgeScroll] = 3;
    for (const std::int32_t kind : {kViewModuleCutIn, kViewModuleDuel, kViewModuleDebate}) {
        SCOPED_TRACE(kind);
        // The module of the round before, or the recording one from SetUp, is destroyed before the
        // factory changes.
        DestroyViewModule();
        SetViewModuleFactoryForTests(nullptr);  // the game's own modules
        ResetMainView();
        RequestViewModule(kind, true);
        SwitchViewModule();
        ASSERT_NE(GetCurrentViewModule(), nullptr);
        ASSERT_EQ(GetCurrentViewModule()->kind, kind);
        CView& view = GetMainView();
        // The copy is taken after the attach, so the reference is the camera the module itself
        // chose and not the starting view.
        const vhgl::S_CAMERA before = view;

        const std::vector<std::pair<ScriptPass, std::int32_t>> frames = {
            {{100, 100, 1}, 0},
            {{200, 160, 1}, 120},
            {{220, 160, 0}, -120},
            {{100, 100, 2}, 0},
            {{30, 190, 2}, 0},
            {{30, 190, 0, {{platform::kKeyW, true}, {platform::kKeyLeft, true}}}, 0},
            {{0, 0, 0}, 0},
            {{GetScreenWidth() - 1, GetScreenHeight() - 1, 0, {{platform::kKeyW, false}, {platform::kKeyLeft, false}}},
             0},
        };
        for (const auto& [pass, wheel] : frames) {
            if (wheel != 0) platform::HeadlessInput::PushMouseWheel(wheel);
            UpdateInput(pass);
            HandleCurrentModuleInput();
            // Each frame is stepped as well, since movement could otherwise be stored by the input
            // and go unnoticed until the next update.
            StepViewModule();
        }
        GetCurrentViewModule()->SetTarget(vhgl::S_VECTOR4{5000.0f, 0.0f, 5000.0f, 1.0f});
        StepViewModule();
        ExpectSameCamera(view, before, "untouched");
        EXPECT_FALSE(GetCurrentViewModule()->IsHighView());
        EXPECT_EQ(GetCurrentViewModule()->GetFigureScale(), 1.0f);
    }
    DestroyViewModule();
}

// This fixture has no recording modules, so the switches build the game's own duel and debate
// modules and the views show what those really set.
class EventSceneCameraTest : public testing::Test {
protected:
    void SetUp() override {
        ResetScreenSettings();
        ResetViewSet();
        DestroyViewModule();
        GetViewModuleSlot()->requestedKind = kViewModuleNone;
    }
    void TearDown() override {
        DestroyViewModule();
        ResetViewSet();
    }
    static void ResetViewSet() {
        for (CView& view : GetViewSet().views) view.Setup(nullptr);
    }
};

TEST_F(EventSceneCameraTest, TheDuelAndTheDebateAttachTheirFixedCameraAndKeep35Degrees) {
    struct Case {
        std::int32_t kind;
        bool secondView;  // view 1 set as well
    };
    for (const Case& c : {Case{kViewModuleDuel, false}, Case{kViewModuleDebate, true}}) {
        SCOPED_TRACE(c.kind);
        // Both views start over in each round. Otherwise a value left in a view by one kind could
        // pass for the work of the next.
        ResetViewSet();
        CView& second = GetViewSet().views[1];
        const vhgl::S_CAMERA secondBefore = second;
        RequestViewModule(c.kind, true);
        SwitchViewModule();
        CView& view = GetMainView();
        // The scene's own code updates the view again: the field of view stays 35 degrees.
        view.UpdateMatrices();
        view.UpdateMatrices();
        EXPECT_EQ(view.eye.x, 1000.0f);
        EXPECT_EQ(view.eye.y, 1000.0f);
        EXPECT_EQ(view.eye.z, 1000.0f);
        EXPECT_EQ(view.target.x, 0.0f);
        EXPECT_EQ(view.target.y, 0.0f);
        EXPECT_EQ(view.target.z, 0.0f);
        EXPECT_EQ(view.nearClip, 100.0f);
        EXPECT_EQ(view.farClip, 10000000.0f);
        EXPECT_EQ(view.fovDegrees, 35.0f);
        // 35 degrees times pi / 180 is 0.61086524 radians.
        EXPECT_NEAR(view.fieldOfView, 0.61086524f, 1e-6f);
        EXPECT_EQ(view.userScale, 0.475f);
        EXPECT_NEAR(view.aspect, static_cast<float>(GetScreenWidth()) / static_cast<float>(GetScreenHeight()), 1e-6f)
            << "no device: the screen in effect";
        // From (1000, 1000, 1000) to the origin the height is 1000 and the length 1000 times the
        // root of 3, so the sine of the pitch is 1 / sqrt(3), about 0.6155 radians.
        EXPECT_NEAR(view.pitch, std::asin(1.0f / std::sqrt(3.0f)), 1e-5f);
        if (c.secondView) {
            // View 1 is updated first, because the comparison includes fieldOfView, which the
            // update derives from the degrees.
            second.UpdateMatrices();
            ExpectSameCamera(second, view, "view 1 as view 0");
            EXPECT_EQ(second.fovDegrees, 35.0f);
        } else {
            ExpectSameCamera(second, secondBefore, "view 1 left alone");
        }
        DestroyViewModule();
    }
}

}  // namespace
}  // namespace zorel::test
