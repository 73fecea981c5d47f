/*
 * Exercises windows, draggable windows and the paired draw controls that set and reset a transform
 * or a fade. Layer and drag behaviour is read from the layer lists and from scripted mouse passes.
 * The draw tests put a context of their own in place of the global one and count the ranges each
 * frame queues. A setter and its reset have to queue together or not at all, which is why they are
 * drawn in that order and counted as a pair.
 */
#include "ui/toolkit/window.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/ui/toolkit_harness.h"
#include "ui/prims/draw_context.h"

namespace zorel::test {
namespace {

// A draw context of the test's own as the one the controls queue on.
class ScopedDrawList {
public:
    // The old pointer is saved before the body overwrites it. The global points into this object
    // until the destructor puts the old one back, so the object has to outlive every draw, and
    // copying is ruled out.
    ScopedDrawList() : previous_(g_Prim2DContext) { g_Prim2DContext = &context_; }
    ~ScopedDrawList() { g_Prim2DContext = previous_; }
    ScopedDrawList(const ScopedDrawList&) = delete;
    ScopedDrawList& operator=(const ScopedDrawList&) = delete;
    // The ranges queued since the last take.
    int Take() {
        // The count is read before the list is emptied, so each call reports just what was queued
        // since the one before.
        const int count = context_.RangeCount();
        context_.EmptyDrawList();
        return count;
    }

private:
    Prim2DContext context_;
    Prim2DContext* previous_;
};

class WindowsTest : public ToolkitHarness {};

TEST_F(WindowsTest, ChildrenTakeTheWindowsLayerOrKeepTheirOwn) {
    CCmnWindow window;
    window.Setup(5, 10, 20, 300, 200);
    window.layer = 12;
    window.Open();
    EXPECT_TRUE(window.IsVisible());
    EXPECT_TRUE(window.IsActive());
    CCmnControl a;
    CCmnControl b;
    b.layer = 3;
    CCmnControl c;
    // The second argument picks the layer: 25 gives the child the window's own layer 12, -1 leaves
    // the child's layer 3 alone, and 14 is taken as it is.
    window.AddChild(&a, 25);
    window.AddChild(&b, -1);
    window.AddChild(&c, 14);
    EXPECT_EQ(a.layer, 12);
    EXPECT_EQ(b.layer, 3);
    EXPECT_EQ(c.layer, 14);
    EXPECT_EQ(a.parent, &window);
    EXPECT_EQ(Layers().Layer(12), (std::vector<CCmnControl*>{&window, &a}));
    // The children are taken out before the window closes, and the check over all the layers below
    // would find one left behind.
    window.RemoveChild(&a);
    window.RemoveChild(&b);
    window.RemoveChild(&c);
    EXPECT_EQ(a.parent, nullptr);
    window.Close();
    EXPECT_FALSE(window.IsVisible());
    // Only the frame's own fade is left.
    CCmnControl* fade = &GetActiveFrame().fade;
    for (int layer = 0; layer < kWindowLayerCount; ++layer) {
        EXPECT_EQ(Layers().Layer(layer), layer == kFadeLayer ? std::vector<CCmnControl*>{fade} : std::vector<CCmnControl*>{})
            << layer;
    }
}

TEST_F(WindowsTest, ADraggedWindowStopsAtTheRightEdgeOfItsBounds) {
    CMoveWindow window;
    EXPECT_FALSE(window.IsVisible());
    EXPECT_EQ(window.cursorKind, 1);
    window.Setup(1, 100, 100, 200, 100);
    window.bounds = SViewRect{0, 0, 1000, 700};
    window.Open();
    // The press grabs the window at (150, 150) and the next pass moves the pointer 1100 to the
    // right. Unbounded, x would become 1200; the bounds stop it at 1000 - 200 = 800. The pointer's
    // y does not change, so neither does the window's.
    const std::vector<PassTrace> traces = RunScript({ScriptPass{150, 150, kMouseLeft}, ScriptPass{1250, 150, kMouseLeft}});
    EXPECT_EQ(traces[0].cursor, 1) << "the move cursor";
    EXPECT_TRUE(window.dragging);
    EXPECT_EQ(window.x, 800) << "its right edge at bounds x + width";
    EXPECT_EQ(window.y, 100);
    (void)RunScript({ScriptPass{300, 300}, ScriptPass{300, 300}});
    EXPECT_FALSE(window.dragging);
    window.Close();
}

// Draw itself moves the fade on, as no Update is called here. Nine frames queue the fade and its
// reset; the tenth reaches opaque and queues neither, and the state is idle from then on.
TEST_F(WindowsTest, AFadeInReachesOpaqueInTenFramesAndThenQueuesNothing) {
    ScopedDrawList list;
    CCmnTransparency fade;
    fade.prim.state = CPrimTransparencyAnime::kFadingIn;
    fade.prim.alpha = 0.0f;
    fade.prim.speed = 0.05f;
    CCmnResetVSTrans2D reset(&fade);
    std::vector<int> queued;
    for (int frame = 0; frame < 12; ++frame) {
        fade.Draw();
        reset.Draw();
        queued.push_back(list.Take());
    }
    EXPECT_EQ(queued, (std::vector<int>{2, 2, 2, 2, 2, 2, 2, 2, 2, 0, 0, 0}));
    EXPECT_EQ(fade.prim.state, CPrimTransparencyAnime::kIdle);
    EXPECT_FALSE(fade.IsTranslucent());
}

// Under a hidden window the reset queues nothing, so the fade must not either: alone, its alpha
// would lie over everything queued after it.
TEST_F(WindowsTest, AFadeQueuesItsPairOnlyUnderAVisibleWindow) {
    ScopedDrawList list;
    CCmnWindow window;
    window.Setup(1, 0, 0, 200, 100);
    window.Open();
    CCmnTransparency fade;
    fade.parent = &window;
    // Alpha 0 keeps the fade translucent in both rounds, so the visibility of the parent window is
    // the only thing that differs between them.
    fade.prim.alpha = 0.0f;
    CCmnResetVSTrans2D reset(&fade);
    reset.parent = &window;
    for (const bool shown : {true, false}) {
        window.SetVisible(shown);
        fade.Draw();
        reset.Draw();
        EXPECT_EQ(list.Take(), shown ? 2 : 0) << shown;
    }
    window.Close();
}

TEST_F(WindowsTest, TheOpenAndCloseTransforms) {
    ScopedDrawList list;
    struct Values {
        float alpha, scale, x, y;
    };
    const auto values = [](const CPrimVSTrans2D& p) { return Values{p.alpha, p.scale, p.offsetX, p.offsetY}; };
    const auto near = [](const Values& a, const Values& b) {
        return std::fabs(a.alpha - b.alpha) < 1e-5f && std::fabs(a.scale - b.scale) < 1e-5f &&
               std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f;
    };

    CCmnSetVSTrans2D open;
    CCmnResetVSTrans2D openReset(&open);
    // An open starts from the given values (alpha 0, scale 0.8, 40 down) and ends at the identity.
    // The Draw before any Update has to show the start values unchanged.
    open.Start(CCmnSetVSTrans2D::kOpen, 15, 0.0f, 0.8f, SPrimPoint{0.0f, 40.0f}, 0);
    open.Draw();
    EXPECT_TRUE(near(values(open.prim), Values{0.0f, 0.8f, 0.0f, 40.0f}));
    EXPECT_EQ(list.Take(), 1);
    std::vector<int> counters;
    for (int update = 0; update < 8; ++update) {
        open.Update();
        counters.push_back(open.counter);
    }
    // The counter goes up by 2 per update and is held at the duration: after 14 comes 15, not 16.
    EXPECT_EQ(counters, (std::vector<int>{2, 4, 6, 8, 10, 12, 14, 15}));
    open.Draw();
    openReset.Draw();
    EXPECT_TRUE(near(values(open.prim), Values{1.0f, 1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(list.Take(), 0) << "a finished open needs no transform, nor its reset";

    CCmnSetVSTrans2D delayed;
    // The last argument is a delay in updates. Three updates leave the counter at 0, and the
    // fourth is the first to add 2.
    delayed.Start(CCmnSetVSTrans2D::kOpen, 15, 0.0f, 1.0f, SPrimPoint{}, 3);
    counters.clear();
    for (int update = 0; update < 5; ++update) {
        delayed.Update();
        counters.push_back(delayed.counter);
    }
    EXPECT_EQ(counters, (std::vector<int>{0, 0, 0, 2, 4}));

    CCmnSetVSTrans2D instant;
    instant.Start(CCmnSetVSTrans2D::kOpen, 0, 0.0f, 0.5f, SPrimPoint{10.0f, 0.0f}, 0);
    instant.Draw();
    EXPECT_TRUE(near(values(instant.prim), Values{1.0f, 1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(list.Take(), 0) << "an open of duration 0 is the identity at once";
    // A close runs the other way, from the identity to the given values. Unlike a finished open it
    // must go on queueing its pair, or the window would show up again at full size after its last
    // frame.
    instant.Start(CCmnSetVSTrans2D::kClose, 0, 0.0f, 0.5f, SPrimPoint{10.0f, 0.0f}, 0);
    CCmnResetVSTrans2D closeReset(&instant);
    for (int frame = 0; frame < 2; ++frame) {
        instant.Update();
        instant.Draw();
        closeReset.Draw();
        EXPECT_TRUE(near(values(instant.prim), Values{0.0f, 0.5f, 10.0f, 0.0f}));
        EXPECT_EQ(list.Take(), 2) << "a finished close keeps its end transform";
    }
    // Only this reset ends the held transform; after it neither control of the pair queues
    // anything.
    ResetControlTransform(instant);
    instant.Draw();
    closeReset.Draw();
    EXPECT_EQ(list.Take(), 0) << "reset after the close: drawn untransformed";
    EXPECT_EQ(instant.prim.active, 0);

    // With no owner to ask, the reset cannot tell whether a transform is in force, so two draws
    // queue two ranges.
    CCmnResetVSTrans2D alone;
    alone.Draw();
    alone.Draw();
    EXPECT_EQ(list.Take(), 2) << "without an owner every drawn frame";
}

}  // namespace
}  // namespace zorel::test
