/*
 * Drives the window layers with scripted mouse passes and compares what each pass hovers, presses
 * and activates. Small test controls are placed on chosen layers and count or log the calls they
 * get, which exposes the drawing order, the hit order and the blocking by windows. Later tests
 * switch whole layers off and on and follow the nesting counters, the states seen by the views and
 * the waiting for busy ones. The layers are shared and hold pointers to local controls, so they
 * are cleared before those controls go away.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "screens/strategy_screen.h"
#include "sound/sound_entry.h"
#include "stage/core/play_services.h"
#include "stage/overlay/balloon_manager.h"
#include "tests/ui/toolkit_harness.h"
#include "ui/prims/draw_context.h"
#include "ui/prims/prim_modifiers.h"
#include "ui/toolkit/window.h"
#include "tests/support/map_screen_reset.h"

namespace zorel::test {
namespace {

// A control that counts its input calls and notes its draws and hit tests.
class TestButton : public CCmnControl {
public:
    void Input() override { ++inputs; }
    // Queues its own primitive, so the address found in the context tells which control drew and
    // when. Without a context it draws nothing.
    void Draw() override {
        if (g_Prim2DContext != nullptr) g_Prim2DContext->QueuePrims(&prim, sizeof(prim), -1);
    }
    void Update() override { ++updates; }
    // Notes the id before asking the base class, so misses are logged as well as hits.
    [[nodiscard]] bool HitTest(int px, int py) const override {
        if (hitLog != nullptr) hitLog->push_back(GetId());
        return CCmnControl::HitTest(px, py);
    }

    int inputs = 0;
    int updates = 0;
    std::vector<int>* hitLog = nullptr;
    CPrimVSTrans2D prim;
};

// Owns the controls while the layers only point at them, so a scene must outlive its entries
// there.
struct Scene {
    std::array<TestButton, 6> buttons;
    CCmnWindow window;

    // Layer and rectangle are set before AddView, which is given nothing but the control. The
    // returned reference lets a case go on to set a cursor, a toggle or a latch.
    TestButton& Add(int index, int id, int layer, SViewRect rect) {
        TestButton& b = buttons[static_cast<std::size_t>(index)];
        b.SetId(id);
        b.layer = layer;
        b.x = rect.x;
        b.y = rect.y;
        b.width = rect.width;
        b.height = rect.height;
        GetWindowLayers().AddView(&b);
        return b;
    }
};

ScriptPass At(int x, int y, int buttons = 0) {
    ScriptPass p{x, y};
    p.buttons = buttons;
    return p;
}

// Traces holds one expected entry per pass. The optional hook runs after each pass, and can change
// the scene for the next one as well as write to the log.
struct DispatchCase {
    const char* what;
    std::function<void(Scene&)> arrange;
    std::vector<ScriptPass> script;
    std::vector<PassTrace> traces;
    // After each pass: notes for the log.
    std::function<void(int pass, Scene&, std::string& log)> after = {};
    std::string log = {};
};

class DispatchTest : public ToolkitHarness {};

TEST_F(DispatchTest, TheDispatchFollowsTheScript) {
    constexpr int L = kMouseLeft;
    // A trace reads hovered id, pressed id, activated id and cursor, with -1 for no control. The
    // logs show the pressed flag after each pass. The toggle's "PPPP---" turns on with the first
    // press, survives the release, and turns off with the second press, where holding for another
    // pass does not flip it again. The latched control logs "PPP" although the mouse was released
    // away from it.
    const std::vector<DispatchCase> cases = {
        {"two overlapping controls: the one added later is hovered, pressed and clicked; the pass "
         "after the click dispatches nothing",
         [](Scene& s) {
             s.Add(0, 1, 15, {0, 0, 100, 100});
             // Both controls cover (60, 60) and only the first covers (10, 10), so the last pass
             // moves the hover from 2 to 1 and the cursor from 3 to 0.
             s.Add(1, 2, 15, {50, 50, 100, 100}).cursorKind = 3;
         },
         {At(60, 60), At(60, 60, L), At(60, 60), At(60, 60), At(60, 60), At(10, 10)},
         {{2, -1, -1, 3}, {2, 2, -1, 3}, {2, 2, 2, 3}, {2, 2, -1, 3}, {2, -1, -1, 3}, {1, -1, -1, 0}}},
        {"an active window blocks every view below it; its children added after it still work",
         [](Scene& s) {
             s.Add(0, 13, 16, {0, 0, 50, 50});  // on the window's layer, added before it
             s.Add(1, 12, 15, {450, 450, 50, 50});
             s.window.Setup(10, 0, 0, 400, 400);
             s.window.layer = 16;
             // Opening adds the window to layer 16 behind control 13, which was added earlier and
             // so counts as below it. The child added afterwards comes later in the order and
             // stays reachable.
             s.window.Open();
             TestButton& child = s.buttons[2];
             child.SetId(11);
             child.x = 5;
             child.y = 5;
             child.width = 20;
             child.height = 20;
             s.window.AddChild(&child, 25);
         },
         {At(10, 10), At(300, 300), At(460, 460)},
         {{11, -1, -1, 0}, {10, -1, -1, 0}, {-1, -1, -1, 0}},
         [](int pass, Scene& s, std::string& log) {
             // Read after the last of three passes: the two blocked controls got no input calls,
             // the child got three, and it has taken the window's layer 16.
             if (pass == 2) {
                 log = std::to_string(s.buttons[0].inputs) + " " + std::to_string(s.buttons[1].inputs) + " " +
                       std::to_string(s.buttons[2].inputs) + " " + std::to_string(s.buttons[2].layer);
             }
         },
         "0 0 3 16"},
        {"pressing outside every control and dragging onto a button does not click it",
         [](Scene& s) { s.Add(0, 1, 15, {0, 0, 100, 100}); },
         {At(500, 500, L), At(50, 50, L), At(50, 50)},
         {{-1, -1, -1, 0}, {1, -1, -1, 0}, {1, -1, -1, 0}}},
        {"releasing over a control disabled after the press does not click it",
         [](Scene& s) { s.Add(0, 1, 15, {0, 0, 100, 100}); },
         {At(50, 50, L), At(50, 50)},
         {{1, 1, -1, 0}, {1, -1, -1, 0}},
         [](int pass, Scene& s, std::string& log) {
             // Disabled between the press and the release. The press is already registered, so the
             // release has to clear the pressed flag without activating anything.
             if (pass == 0) s.buttons[0].SetEnabled(false);
             log += s.buttons[0].IsPressed() ? "P" : "-";
         },
         "P-"},
        {"dragging off and back on keeps the press and clicks",
         [](Scene& s) { s.Add(0, 1, 15, {0, 0, 100, 100}); },
         {At(50, 50, L), At(300, 300, L), At(50, 50, L), At(50, 50)},
         {{1, 1, -1, 0}, {-1, 1, -1, 0}, {1, 1, -1, 0}, {1, 1, 1, 0}},
         [](int, Scene& s, std::string& log) { log += s.buttons[0].IsPressed() ? "P" : "-"; },
         "P-PP"},
        {"a toggle flips once per press and keeps its state",
         [](Scene& s) { s.Add(0, 1, 15, {0, 0, 100, 100}).SetToggle(true); },
         {At(50, 50, L), At(50, 50), At(50, 50), At(50, 50), At(50, 50, L), At(50, 50, L), At(50, 50)},
         {{1, 1, -1, 0}, {1, 1, 1, 0}, {1, 1, -1, 0}, {1, -1, -1, 0}, {1, 1, -1, 0}, {1, 1, -1, 0}, {1, 1, 1, 0}},
         [](int, Scene& s, std::string& log) { log += s.buttons[0].IsPressed() ? "P" : "-"; },
         "PPPP---"},
        {"a latched control stays pressed after the release off it",
         [](Scene& s) { s.Add(0, 1, 15, {0, 0, 100, 100}).SetLatched(true); },
         {At(50, 50, L), At(300, 300, L), At(300, 300)},
         {{1, 1, -1, 0}, {-1, 1, -1, 0}, {-1, -1, -1, 0}},
         [](int, Scene& s, std::string& log) { log += s.buttons[0].IsPressed() ? "P" : "-"; },
         "PPP"},
        {"a negative id is never hovered, but its input runs",
         [](Scene& s) { s.Add(0, -1, 15, {0, 0, 100, 100}); },
         {At(50, 50), At(50, 50, L)},
         {{-1, -1, -1, 0}, {-1, -1, -1, 0}},
         [](int, Scene& s, std::string& log) { log = std::to_string(s.buttons[0].inputs); },
         "2"},
    };
    for (const DispatchCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new scene for each case; the layers are cleared at the end of the body, before its
        // buttons are destroyed.
        Scene scene;
        c.arrange(scene);
        std::vector<PassTrace> traces;
        std::string log;
        for (std::size_t i = 0; i < c.script.size(); ++i) {
            traces.push_back(RunPass(c.script[i]));
            if (c.after) c.after(static_cast<int>(i), scene, log);
        }
        EXPECT_EQ(traces, c.traces);
        EXPECT_EQ(log, c.log);
        // The layers empty and the mouse up before the next case.
        Layers().Clear();
        // The empty pass that follows runs with the mouse up, so a button held at the end of one
        // script is not seen as still down in the next. Init then runs once more to start clean
        // after that pass.
        Layers().Init();
        (void)RunPass(At(0, 0));
        Layers().Init();
    }
}

TEST_F(DispatchTest, LayersDrawFromZeroUpAndAreHitFromTheTop) {
    Scene scene;
    std::vector<int> hits;
    // All three controls write to one log, which keeps the order between them.
    for (int i = 0; i < 3; ++i) scene.buttons[static_cast<std::size_t>(i)].hitLog = &hits;
    // Added top layer first, so that list order alone would not give the drawing order.
    scene.Add(2, 18, 18, {0, 0, 10, 10});
    scene.Add(1, 9, 9, {0, 0, 10, 10});
    scene.Add(0, 0, 0, {0, 0, 10, 10});

    Prim2DContext context;
    // The global context is swapped for a local one and put back before the first assertion, since
    // a failing ASSERT returns at once and would leave the pointer on a dead object.
    Prim2DContext* previous = g_Prim2DContext;
    g_Prim2DContext = &context;
    Layers().DrawAllViews();
    g_Prim2DContext = previous;
    // The frame's own fade draws on layer 17, between layers 9 and 18.
    ASSERT_EQ(context.RangeCount(), 4);
    const CPrim* order[] = {&scene.buttons[0].prim, &scene.buttons[1].prim, &GetActiveFrame().fade.box,
                            &scene.buttons[2].prim};
    // Compares addresses, so each entry must be that very primitive and not merely an equal one.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(context.Entry(i).first, order[i]) << "layer order " << i;

    (void)RunPass(At(500, 500));
    // A point outside all the controls makes the search go through every layer, from 18 down to 0.
    EXPECT_EQ(hits, (std::vector<int>{18, 9, 0}));
    hits.clear();
    const PassTrace trace = RunPass(At(5, 5));
    EXPECT_EQ(hits, (std::vector<int>{18})) << "the top hit ends the hit tests";
    EXPECT_EQ(trace.hovered, 18);
    Layers().Clear();
}

TEST_F(DispatchTest, PressControlClicksOnlyEnabledControls) {
    Scene scene;
    TestButton& b = scene.Add(0, 4, 15, {0, 0, 10, 10});
    b.SetRefusedSound(20);
    b.SetClickSound(21);
    StartSoundLog();
    // Null is accepted and does nothing; the sound log at the end has no entry for it.
    Layers().PressControl(nullptr);
    Layers().PressControl(&b);
    EXPECT_EQ(Layers().GetActivatedControlId(), 4);
    // Cleared by hand, or the check after the refused press would still find id 4 from the first
    // one.
    Layers().activated = nullptr;
    b.SetEnabled(false);
    Layers().PressControl(&b);
    EXPECT_EQ(Layers().GetActivatedControlId(), -1);
    EXPECT_EQ(TakeSoundLog(), (std::vector<std::string>{"Se 21", "Se 20"}));
    StopSoundLog();
    // The control is still disabled here, and focus marks it as hovered all the same. ClearFocus
    // takes the mark away and returns the cursor to 0.
    Layers().SetFocus(&b);
    EXPECT_TRUE(b.IsHovered());
    Layers().ClearFocus();
    EXPECT_FALSE(b.IsHovered());
    EXPECT_EQ(Layers().cursorKind, 0);
    Layers().Clear();
}

// ---------------------------------------------------------------------------------------------
// Layer switches

// Busy for a number of updates after its layer was switched.
class BusyView : public CCmnControl {
public:
    // Records the layer state before counting down. With busyFor at 4, the view stays busy after
    // the first three updates and is free after the fourth.
    void Update() override {
        seen.push_back(GetWindowLayers().LayerState(layer));
        if (busyFor > 0) --busyFor;
        SetBusy(busyFor > 0);
    }
    int busyFor = 0;
    std::vector<int> seen;
};

// Each off adds 1 to the layer's counter and each on takes 1 away; the layer shows again only when
// an on brings the counter back to 0. Off, off, on counts 1, 2, 1, so the layer stays off. An on
// without an off goes to -1 and changes no state, and the next off merely returns to 0. A forced
// switch changes the state but not the counter.
TEST_F(DispatchTest, SetLayersActiveCountsNestedSwitches) {
    struct Step {
        int layer;
        bool on;
        bool force = false;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        int layer;
        int state;
        int counter;
    };
    const std::vector<Case> cases = {
        {"off, off, on leaves the layer off", {{5, false}, {5, false}, {5, true}}, 5, kLayerOffAnimated, 1},
        {"a further on shows it", {{5, false}, {5, false}, {5, true}, {5, true}}, 5, kLayerOnAnimated, 0},
        {"an unbalanced on changes nothing and drives the counter to -1", {{5, true}}, 5, kLayerStateNone, -1},
        {"the next off only brings it back to 0", {{5, true}, {5, false}}, 5, kLayerStateNone, 0},
        {"layer 4 takes 6 along", {{4, false}}, 6, kLayerOffAnimated, 1},
        {"a forced switch leaves the counter", {{7, false}, {7, true, true}}, 7, kLayerOnAnimated, 1},
        {"layers from 19 up are ignored", {{19, false}}, 18, kLayerStateNone, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The counters belong to the shared layer set, so a case would otherwise start from the
        // previous one's count.
        Layers().ResetLayerStates();
        for (const Step& step : c.steps) {
            const SLayerSwitch entry{step.layer, step.on, step.force};
            // One entry per call, so the steps take effect one after another. The last two
            // arguments ask for waiting on busy views and for an instant switch; neither is wanted
            // here.
            Layers().SetLayersActive(&entry, 1, false, false);
        }
        EXPECT_EQ(Layers().LayerState(c.layer), c.state);
        EXPECT_EQ(Layers().DisableCounter(c.layer), c.counter);
    }
}

TEST_F(DispatchTest, SwitchingLayerTwoCoversTheMapAndClosesTheBalloons) {
    ResetMapScreen();
    ResetPlayStage();
    GetStrategyWinMgr().m_HudShownA = true;
    // A balloon open over the map.
    CCmnWindow balloon;
    balloon.layer = 2;
    balloon.Open();
    // The balloon set now points at a local window. The entry is set back to null before the layer
    // is switched on again and before the window is destroyed.
    GetMapBalloonSet().windows[CBalloonManager::kRegionBalloon] = &balloon;
    const SLayerSwitch off{2, false, false};
    const SLayerSwitch on{2, true, false};
    Layers().SetLayersActive(&off, 1, false, false);
    EXPECT_TRUE(GetStrategyWinMgr().m_InfoLayerOff);
    EXPECT_FALSE(balloon.IsVisible());
    GetMapBalloonSet().windows[CBalloonManager::kRegionBalloon] = nullptr;
    Layers().SetLayersActive(&on, 1, false, false);
    EXPECT_FALSE(GetStrategyWinMgr().m_InfoLayerOff);
    ResetMapScreen();
    ResetPlayStage();
}

TEST_F(DispatchTest, InstantSwitchesUpdateAtOnceAndWaitRunsFramesWhileBusy) {
    BusyView view;
    view.layer = 3;
    Layers().AddView(&view);
    const SLayerSwitch off{3, false, false};
    // An instant switch updates the view inside the call, once, and the layer is already steady
    // when the call returns.
    Layers().SetLayersActive(&off, 1, false, true);
    EXPECT_EQ(view.seen, (std::vector<int>{kLayerOffInstant}));
    EXPECT_EQ(Layers().LayerState(3), kLayerSteady);

    view.seen.clear();
    view.busyFor = 4;
    // The view sets its busy flag only in Update, so it is raised by hand for the wait to find it
    // busy from the start.
    view.SetBusy(true);
    const SLayerSwitch on{3, true, false};
    Layers().SetLayersActive(&on, 1, true, false);
    // The switch state lasts for one frame, and the remaining three frames run only because the
    // view is still busy.
    EXPECT_EQ(view.seen, (std::vector<int>{kLayerOnAnimated, kLayerSteady, kLayerSteady, kLayerSteady}))
        << "four frames, the first of them sees the switch";
    EXPECT_FALSE(view.IsBusy());
    // The view is local and still listed on layer 3.
    Layers().Clear();
}

}  // namespace
}  // namespace zorel::test
