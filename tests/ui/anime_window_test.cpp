// The animated-window base over a tracing window: the layer states that open and close it, the
// closed state, showing it again, its own animation, the variants' offsets and the window's own
// update.
#include <gtest/gtest.h>

#include <vector>

#include "tests/ui/toolkit_harness.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/window_layers.h"

namespace {

class TraceWin : public CCmnWindow {
public:
    void Update() override { ++updates; }
    int updates = 0;
};

constexpr int kLayer = 5;

class AnimeWindowTest : public zorel::test::ToolkitHarness {
protected:
    // One frame: the layer's state seen for one pass, the set control first, then the window.
    template <class W>
    void Frame(W& w, int state = kLayerSteady) {
        Layers().SetLayerState(kLayer, state);
        w.setTransform.Update();
        w.Update();
        Layers().SetLayerState(kLayer, kLayerSteady);
    }
    template <class W>
    void Place(W& w) {
        w.layer = kLayer;
        w.SetVisible(true);
    }
};

TEST_F(AnimeWindowTest, AnAnimatedCloseStaysVisibleEightFramesThenCloses) {
    CCmnAnimeWindow<TraceWin> w;
    Place(w);
    Frame(w, kLayerOffAnimated);
    int visibleFrames = 1;
    EXPECT_TRUE(w.IsBusy());
    while (w.IsVisible() && visibleFrames < 20) {
        Frame(w);
        if (w.IsVisible()) ++visibleFrames;
    }
    EXPECT_EQ(visibleFrames, 8);
    EXPECT_EQ(w.setTransform.counter, 15);
    EXPECT_EQ(w.closed, 1);
    EXPECT_EQ(w.closing, 0);
    EXPECT_EQ(w.visible, 1);  // the own flag stays on
    EXPECT_FALSE(w.IsBusy());
    EXPECT_EQ(w.updates, 9);
}

// A closed window hides what hangs on it, at any depth, though their own flags stay on: a
// dialog closed by its layer while a map choice runs over it can be neither seen nor clicked.
TEST_F(AnimeWindowTest, AClosedWindowHidesItsControlsAtAnyDepth) {
    CCmnAnimeWindow<TraceWin> w;
    Place(w);
    w.SetIdAndRect(1, SViewRect{100, 100, 300, 200});
    const auto place = [](CCmnView& v, int px, int py, int w, int h) {
        v.x = px;
        v.y = py;
        v.width = w;
        v.height = h;
    };
    CCmnButton onWindow;
    place(onWindow, 10, 10, 50, 20);
    onWindow.parent = &w;
    CCmnWindow panel;
    panel.SetIdAndRect(3, SViewRect{100, 50, 150, 100});
    panel.parent = &w;
    CCmnButton onPanel;
    place(onPanel, 10, 10, 50, 20);
    onPanel.parent = &panel;
    const auto shown = [&] {
        return std::vector<bool>{onWindow.IsVisible(), onWindow.HitTest(120, 120), onPanel.IsVisible(),
                                 onPanel.HitTest(220, 170)};
    };
    EXPECT_EQ(shown(), std::vector<bool>(4, true));
    Frame(w, kLayerOffInstant);
    ASSERT_EQ(w.closed, 1);
    ASSERT_EQ(w.visible, 1);
    EXPECT_EQ(shown(), std::vector<bool>(4, false));
    Frame(w, kLayerOnInstant);
    EXPECT_EQ(shown(), std::vector<bool>(4, true)) << "open again";
}

TEST_F(AnimeWindowTest, LayerStatesDriveTheStates) {
    struct Case {
        const char* name;
        int first;
        int second;
        bool visible;
        bool busy;
        int kind;
        int closing;
        int closed;
    };
    const Case cases[] = {
        {"off at once", kLayerOffInstant, -1, false, false, CCmnSetVSTrans2D::kClose, 0, 1},
        {"on at once", kLayerOnInstant, -1, true, false, CCmnSetVSTrans2D::kOpen, 0, 0},
        {"on while closing", kLayerOffAnimated, kLayerOnAnimated, true, true, CCmnSetVSTrans2D::kOpen, 0, 0},
        {"on when closed", kLayerOffInstant, kLayerOnAnimated, true, true, CCmnSetVSTrans2D::kOpen, 0, 0},
        {"reset", kLayerOffInstant, kLayerStateNone, true, false, CCmnSetVSTrans2D::kNone, 0, 0},
        {"a state beyond 5", 9, -1, true, false, CCmnSetVSTrans2D::kNone, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCmnAnimeWindow<TraceWin> w;
        Place(w);
        Frame(w, c.first);
        if (c.second >= 0) Frame(w, c.second);
        EXPECT_EQ(w.IsVisible(), c.visible);
        EXPECT_EQ(w.IsBusy(), c.busy);
        EXPECT_EQ(w.setTransform.kind, c.kind);
        EXPECT_EQ(w.closing, c.closing);
        EXPECT_EQ(w.closed, c.closed);
        if (c.kind == CCmnSetVSTrans2D::kOpen && c.busy) {
            EXPECT_EQ(w.setTransform.counter, 0);  // the open starts again from the start values
        }
    }
    CCmnAnimeWindow<TraceWin> closed;
    Place(closed);
    Frame(closed, kLayerOffInstant);
    EXPECT_FLOAT_EQ(closed.setTransform.alpha, 0.0f);
}

TEST_F(AnimeWindowTest, ShowingAndHidingTheWindow) {
    CCmnAnimeWindow<TraceWin> w;
    Place(w);
    Frame(w, kLayerOffInstant);
    ASSERT_FALSE(w.IsVisible());
    w.SetVisible(false);
    EXPECT_EQ(w.closed, 1);
    w.SetVisible(true);
    EXPECT_TRUE(w.IsVisible());
    EXPECT_EQ(w.setTransform.kind, CCmnSetVSTrans2D::kNone);

    // Hidden, it does not see its layer's transitions; they are not replayed.
    w.SetVisible(false);
    Frame(w, kLayerOffInstant);
    w.SetVisible(true);
    Frame(w);
    EXPECT_TRUE(w.IsVisible());

    // Hidden by its own flag while closing keeps closing; shown again after the close, it closes.
    Frame(w, kLayerOffAnimated);
    w.SetVisible(false);
    for (int i = 0; i < 10; ++i) Frame(w);
    EXPECT_EQ(w.closing, 1);
    w.SetVisible(true);
    Frame(w);
    EXPECT_FALSE(w.IsVisible());

    // Not only when shown: it follows the layer while hidden, and showing does not end closed.
    CCmnAnimeWindow<TraceWin> follower;
    Place(follower);
    follower.reactOnlyWhenShown = 0;
    follower.SetVisible(false);
    Frame(follower, kLayerOffInstant);
    follower.SetVisible(true);
    EXPECT_FALSE(follower.IsVisible());
    Frame(follower, kLayerOnInstant);
    EXPECT_TRUE(follower.IsVisible());

    // A hidden parent hides the window.
    TraceWin parent;
    parent.SetVisible(false);
    CCmnAnimeWindow<TraceWin> child;
    Place(child);
    child.parent = &parent;
    EXPECT_FALSE(child.IsVisible());
}

TEST_F(AnimeWindowTest, ItsOwnAnimationIgnoresTheLayer) {
    CCmnAnimeWindow<TraceWin> w;
    Place(w);
    w.StartAnimation(CCmnSetVSTrans2D::kOpen, w.openDuration);
    w.ownAnimation = 1;
    Frame(w, kLayerOffInstant);
    EXPECT_EQ(w.closing, 0);
    EXPECT_EQ(w.setTransform.kind, CCmnSetVSTrans2D::kOpen);
    for (int i = 0; i < 8; ++i) Frame(w);
    EXPECT_EQ(w.ownAnimation, 0);
    EXPECT_TRUE(w.IsVisible());
}

TEST_F(AnimeWindowTest, VariantsDifferOnlyInTheirOffset) {
    struct Case {
        CAnimeWindowState* state;
        float x;
        float y;
    };
    CCmnAnimeWindow<TraceWin> plain;
    CCmnAnimeWindowLeft<TraceWin> left;
    CCmnAnimeWindowRight<TraceWin> right;
    CCmnAnimeWindowUpper<TraceWin> upper;
    CCmnAnimeWindowLower<TraceWin> lower;
    CCmnInitAnimeWindowLeft<TraceWin> initLeft;
    CCmnInitAnimeWindowRight<TraceWin> initRight;
    CCmnInitAnimeWindowUpper<TraceWin> initUpper;
    for (const Case& c : {Case{&plain, 0, 0}, Case{&left, -50, 0}, Case{&right, 50, 0}, Case{&upper, 0, -50},
                          Case{&lower, 0, 50}, Case{&initLeft, -50, 0}, Case{&initRight, 50, 0},
                          Case{&initUpper, 0, -50}}) {
        EXPECT_FLOAT_EQ(c.state->startOffsetX, c.x);
        EXPECT_FLOAT_EQ(c.state->startOffsetY, c.y);
        EXPECT_EQ(c.state->openDuration, 15);
        EXPECT_EQ(c.state->closeDuration, 15);
        EXPECT_FLOAT_EQ(c.state->startAlpha, 0.0f);
        EXPECT_FLOAT_EQ(c.state->startScale, 1.0f);
        EXPECT_EQ(c.state->reactOnlyWhenShown, 1);
    }
}

TEST_F(AnimeWindowTest, WithoutControlsTheWindowDrivesItsTransform) {
    CCmnInitAnimeWindowWithoutControl<TraceWin> plate;
    Place(plate);
    Layers().SetLayerState(kLayer, kLayerOffAnimated);
    plate.Update();
    Layers().SetLayerState(kLayer, kLayerSteady);
    int frames = 1;
    while (plate.IsVisible() && frames < 20) {
        plate.Update();
        ++frames;
    }
    EXPECT_EQ(frames, 9);
    EXPECT_EQ(plate.updates, 9);
}

}  // namespace

namespace {

// A window whose Open puts two buttons on its own layer and one on layer 9, and whose input
// is counted.
class OpeningWin : public CCmnWindow {
public:
    void Open() override {
        CCmnWindow::Open();
        AddChild(&first, kWindowLayerCount);
        AddChild(&second, kWindowLayerCount);
        AddChild(&elsewhere, 9);
    }
    void Close() override {
        RemoveChild(&first);
        RemoveChild(&second);
        RemoveChild(&elsewhere);
        CCmnWindow::Close();
    }
    bool Init() {
        CCmnWindow::Open();
        SetActive(false);
        CCmnWindow::SetVisible(false);
        return true;
    }
    void Input() override { ++inputs; }

    CCmnButton first;
    CCmnButton second;
    CCmnButton elsewhere;
    int inputs = 0;
};

class AnimeWindowOpenTest : public zorel::test::ToolkitHarness {};

TEST_F(AnimeWindowOpenTest, OpenBracketsTheWindowAndCloseTakesEverythingOff) {
    CCmnAnimeWindow<OpeningWin> w;
    w.layer = 7;
    w.Open();
    const std::vector<CCmnControl*> seven = Layers().Layer(7);
    ASSERT_EQ(seven.size(), 5u);
    EXPECT_EQ(seven[0], &w.setTransform);
    EXPECT_EQ(seven[1], &w);
    EXPECT_EQ(seven[2], &w.first);
    EXPECT_EQ(seven[3], &w.second);
    EXPECT_EQ(seven[4], &w.resetTransform);
    EXPECT_EQ(Layers().Layer(9), (std::vector<CCmnControl*>{&w.elsewhere}));

    w.Open();  // twice: every occurrence of the controls goes with one Close
    w.Close();
    for (int layer = 0; layer < kWindowLayerCount; ++layer) {
        for (CCmnControl* v : Layers().Layer(layer)) {
            EXPECT_NE(v, &w.setTransform);
            EXPECT_NE(v, &w.resetTransform);
        }
    }
    EXPECT_EQ(w.setTransform.parent, nullptr);
    EXPECT_EQ(w.resetTransform.parent, nullptr);
    EXPECT_EQ(w.setTransform.kind, CCmnSetVSTrans2D::kNone);
    Layers().Clear();
}

// Kept as the game has it: an Open while the close still runs resets the transform but not
// closing, so the next step turns the window closed; a run's own open clears closing first.
TEST_F(AnimeWindowOpenTest, ReopeningWhileClosingLeavesTheWindowClosedUnlessARunOpensIt) {
    for (const bool ownOpen : {false, true}) {
        SCOPED_TRACE(ownOpen ? "own open" : "Open");
        CCmnAnimeWindow<OpeningWin> w;
        w.layer = 7;
        w.Open();
        Layers().SetLayerState(7, kLayerOffAnimated);
        w.setTransform.Update();
        w.Update();
        Layers().SetLayerState(7, kLayerSteady);
        ASSERT_EQ(w.closing, 1);
        w.Close();
        w.Open();
        if (ownOpen) w.OwnOpen(w);
        w.setTransform.Update();
        w.Update();
        EXPECT_EQ(w.closed, ownOpen ? 0 : 1);
        EXPECT_EQ(w.IsVisible(), ownOpen);
        w.Close();
        Layers().Clear();
    }
}

TEST_F(AnimeWindowOpenTest, InputWaitsForTheAnimation) {
    CCmnAnimeWindow<OpeningWin> w;
    w.layer = 7;
    w.SetVisible(true);
    Layers().SetLayerState(7, kLayerOnAnimated);
    w.setTransform.Update();
    w.Update();
    Layers().SetLayerState(7, kLayerSteady);
    int frames = 0;
    while (w.IsBusy() && frames < 20) {
        w.Input();
        w.setTransform.Update();
        w.Update();
        ++frames;
    }
    EXPECT_EQ(w.inputs, 0);
    w.Input();
    EXPECT_EQ(w.inputs, 1);
}

TEST_F(AnimeWindowOpenTest, AnInitWindowStaysOnItsListAndAPlateOnNone) {
    CCmnInitAnimeWindow<OpeningWin> w;
    w.layer = 4;
    EXPECT_TRUE(w.Init());
    EXPECT_EQ(Layers().Layer(4),
              (std::vector<CCmnControl*>{&w.setTransform, &w, &w.resetTransform}));
    EXPECT_FALSE(w.IsVisible());
    w.Term();
    EXPECT_TRUE(Layers().Layer(4).empty());

    CCmnInitAnimeWindowWithoutControl<OpeningWin> plate;
    plate.layer = 6;
    plate.Init();
    EXPECT_EQ(Layers().Layer(6), (std::vector<CCmnControl*>{&plate}));
    EXPECT_EQ(plate.setTransform.parent, &plate);
    EXPECT_EQ(plate.resetTransform.layer, 6);
    Layers().Clear();
}

// A close begun and left half done when the window was hidden (the game left mid-close) does
// not finish at the next set-up's first show: the window set up again is at rest and stays open.
TEST_F(AnimeWindowOpenTest, ASecondSetUpForgetsACloseLeftHalfDone) {
    CCmnInitAnimeWindow<OpeningWin> w;
    CCmnInitAnimeWindowWithoutControl<OpeningWin> plate;
    const auto leaveMidClose = [this](auto& window) {
        window.SetVisible(true);
        Layers().SetLayerState(window.layer, kLayerOffAnimated);
        window.setTransform.Update();
        window.Update();
        Layers().SetLayerState(window.layer, kLayerSteady);
        ASSERT_EQ(window.closing, 1);
        window.SetVisible(false);
    };
    w.layer = 4;
    ASSERT_TRUE(w.Init());
    leaveMidClose(w);
    w.Term();
    ASSERT_TRUE(w.Init());
    plate.layer = 6;
    plate.Init();
    leaveMidClose(plate);
    plate.Init();
    for (CAnimeWindowState* state : {static_cast<CAnimeWindowState*>(&w), static_cast<CAnimeWindowState*>(&plate)}) {
        EXPECT_EQ(state->closing, 0);
        EXPECT_EQ(state->closed, 0);
        EXPECT_EQ(state->setTransform.kind, CCmnSetVSTrans2D::kNone);
    }
    w.SetVisible(true);
    w.setTransform.Update();
    w.Update();
    EXPECT_TRUE(w.IsVisible()) << "shown in the next game, the window stays open";
    EXPECT_EQ(w.closed, 0);
    w.Term();
    Layers().Clear();
}

}  // namespace

// Teardown: every template layer over a window with and without its own update, built on the
// heap and deleted through T, through the view and through the layer, is destroyed whole once.
namespace {

int g_destroyed = 0;

class PlainWin : public CCmnWindow {
public:
    ~PlainWin() override { ++g_destroyed; }
    std::vector<int> members = std::vector<int>(16, 1);  // heap memory of T's own
};
class UpdatingWin : public PlainWin {
public:
    void Update() override { ++updates; }
    int updates = 0;
};

template <class W, class T>
void DeleteThroughEachPointer() {
    for (int way = 0; way < 3; ++way) {
        g_destroyed = 0;
        W* w = new W;
        if (way == 0) delete static_cast<T*>(w);
        if (way == 1) delete static_cast<CCmnView*>(w);
        if (way == 2) delete w;
        EXPECT_EQ(g_destroyed, 1) << "way " << way;
    }
}

template <class T>
void DeleteEveryLayer() {
    DeleteThroughEachPointer<CCmnAnimeWindowBase<T>, T>();
    DeleteThroughEachPointer<CCmnAnimeWindow<T>, T>();
    DeleteThroughEachPointer<CCmnAnimeWindowLeft<T>, T>();
    DeleteThroughEachPointer<CCmnAnimeWindowRight<T>, T>();
    DeleteThroughEachPointer<CCmnAnimeWindowUpper<T>, T>();
    DeleteThroughEachPointer<CCmnAnimeWindowLower<T>, T>();
    DeleteThroughEachPointer<CCmnAnimeWindowWithFilter<T>, T>();
    DeleteThroughEachPointer<CCmnAnimeWindowSelectStage<T>, T>();
    DeleteThroughEachPointer<CCmnInitAnimeWindow<T>, T>();
    DeleteThroughEachPointer<CCmnInitAnimeWindowLeft<T>, T>();
    DeleteThroughEachPointer<CCmnInitAnimeWindowRight<T>, T>();
    DeleteThroughEachPointer<CCmnInitAnimeWindowUpper<T>, T>();
    DeleteThroughEachPointer<CCmnInitAnimeWindowWithoutControl<T>, T>();
    // Through the animated base as well.
    g_destroyed = 0;
    CCmnAnimeWindowBase<T>* base = new CCmnAnimeWindowWithFilter<T>;
    delete base;
    EXPECT_EQ(g_destroyed, 1);
}

TEST(AnimeWindowTeardown, DeletingThroughAnyLayerDestroysTheWindowOnce) {
    DeleteEveryLayer<PlainWin>();
    DeleteEveryLayer<UpdatingWin>();
}

}  // namespace
