// The map's twelve balloon windows: the manager attaches them in the table's order with their
// ids, sizes, layer and frames; the appointment balloon drives its own transform controls (on no
// layer list) and has its own detach; a balloon shown again after a finished close plays its
// whole open from the reset transform; a window beyond the layers takes no layer state.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "screens/mapinfo/map_balloon_windows.h"
#include "stage/overlay/balloon_manager.h"
#include "tests/ui/toolkit_harness.h"
#include "ui/instances/map_balloons.h"
#include "ui/prims/draw_context.h"
#include "ui/prims/prim.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace {

// Every list a control is on, by layer.
std::vector<int> ListsHolding(const CCmnControl* control) {
    std::vector<int> layers;
    for (int layer = 0; layer < kWindowLayerCount; ++layer) {
        const std::vector<CCmnControl*>& list = GetWindowLayers().Layer(layer);
        if (std::find(list.begin(), list.end(), control) != list.end()) layers.push_back(layer);
    }
    return layers;
}

class BalloonsManagerTest : public ToolkitHarness {
protected:
    void SetUp() override {
        ToolkitHarness::SetUp();
        ResetBalloonManager();
        GetBalloonManager().Init();
    }
    void TearDown() override {
        ResetBalloonManager();
        ToolkitHarness::TearDown();
    }
    static CCmnWindow& Window(int slot) { return *GetBalloonManager().windows[static_cast<std::size_t>(slot)]; }
};

TEST_F(BalloonsManagerTest, TheTwelveAreAttachedInTheTablesOrderWithTheirIdsSizesAndFrames) {
    enum Frame { kInit, kOwn, kPlain };
    struct Case {
        const char* shows;
        int id;
        int width;
        int height;
        Frame frame;
    };
    const Case cases[] = {
        {"city", 307, 188, 192, kInit},       {"town", 370, 208, 272, kInit},
        {"gate", 373, 160, 68, kInit},        {"region", 306, 66, 36, kPlain},
        {"army", 338, 188, 180, kInit},       {"officer", 305, 158, 84, kInit},
        {"appointment", 308, 326, 156, kOwn}, {"city work", 307, 184, 108, kInit},
        {"training", 307, 290, 108, kInit},   {"diplomacy", 307, 310, 108, kInit},
        {"council", 307, 516, 172, kInit},    {"diplomacy city", 307, 440, 166, kInit},
    };
    static_assert(std::size(cases) == kMapBalloonCount);
    const std::vector<CCmnControl*>& two = GetWindowLayers().Layer(2);
    auto at = [&two](const CCmnControl* c) { return std::find(two.begin(), two.end(), c) - two.begin(); };
    long previous = -1;
    for (int slot = 0; slot < kMapBalloonCount; ++slot) {
        const Case& c = cases[slot];
        SCOPED_TRACE(c.shows);
        CCmnWindow& w = Window(slot);
        EXPECT_STREQ(GetMapBalloonRow(slot).shows, c.shows);
        EXPECT_EQ(w.GetId(), c.id);
        EXPECT_EQ(w.x, 0);
        EXPECT_EQ(w.y, 0);
        EXPECT_EQ(w.width, c.width);
        EXPECT_EQ(w.height, c.height);
        EXPECT_EQ(w.layer, 2);
        EXPECT_FALSE(w.IsVisible());
        EXPECT_FALSE(w.IsActive()) << "a balloon never blocks the layers under it";
        EXPECT_EQ(ListsHolding(&w), std::vector<int>{2});
        EXPECT_GT(at(&w), previous) << "attached after the balloon before it";
        previous = at(&w);

        const auto* state = dynamic_cast<const CAnimeWindowState*>(&w);
        ASSERT_EQ(state == nullptr, c.frame == kPlain);
        if (state == nullptr) continue;
        // The template's parameter block, untouched.
        EXPECT_EQ(state->openDuration, 15);
        EXPECT_EQ(state->closeDuration, 15);
        EXPECT_FLOAT_EQ(state->startAlpha, 0.0f);
        EXPECT_FLOAT_EQ(state->startScale, 1.0f);
        EXPECT_FLOAT_EQ(state->startOffsetX, 0.0f);
        EXPECT_FLOAT_EQ(state->startOffsetY, 0.0f);
        EXPECT_EQ(state->ownAnimation, 0);
        EXPECT_EQ(state->closing, 0);
        EXPECT_EQ(state->closed, 0);
        EXPECT_EQ(state->reactOnlyWhenShown, 1);
        EXPECT_EQ(state->setTransform.parent, &w);
        EXPECT_EQ(state->resetTransform.parent, &w);
        if (c.frame == kInit) {
            // Framed on its layer: the set control just before the window, the reset just after.
            ASSERT_GT(at(&w), 0);
            EXPECT_EQ(two[static_cast<std::size_t>(at(&w) - 1)], &state->setTransform);
            EXPECT_EQ(two[static_cast<std::size_t>(at(&w) + 1)], &state->resetTransform);
        } else {
            EXPECT_TRUE(ListsHolding(&state->setTransform).empty());
            EXPECT_TRUE(ListsHolding(&state->resetTransform).empty());
            EXPECT_EQ(state->setTransform.layer, 2);
            EXPECT_EQ(state->resetTransform.layer, 2);
        }
    }
    // The six balloons of id 307 are six windows.
    std::vector<const CCmnWindow*> shared;
    for (int slot = 0; slot < kMapBalloonCount; ++slot) {
        if (Window(slot).GetId() == 307) shared.push_back(&Window(slot));
    }
    EXPECT_EQ(shared.size(), 6u);
    std::sort(shared.begin(), shared.end());
    EXPECT_EQ(std::unique(shared.begin(), shared.end()), shared.end());

    EXPECT_EQ(GetMapBalloonRow(-1).id, -1);
    EXPECT_EQ(GetMapBalloonRow(kMapBalloonCount).width, 0);
}

TEST_F(BalloonsManagerTest, ClearDetachesTheAppointmentBalloonByItsOwnDetachAndTheRestByTheManager) {
    auto& appointment = static_cast<CAppointmentBalloonWin&>(Window(kMapBalloonAppointment));
    appointment.SetBushouList({4, 9, 12});
    GetBalloonManager().Clear();
    for (int slot = 0; slot < kMapBalloonCount; ++slot) {
        EXPECT_TRUE(ListsHolding(&Window(slot)).empty()) << GetMapBalloonRow(slot).shows;
        if (const auto* state = dynamic_cast<const CAnimeWindowState*>(&Window(slot))) {
            EXPECT_TRUE(ListsHolding(&state->setTransform).empty()) << GetMapBalloonRow(slot).shows;
            EXPECT_TRUE(ListsHolding(&state->resetTransform).empty()) << GetMapBalloonRow(slot).shows;
        }
    }
    EXPECT_EQ(appointment.setTransform.parent, nullptr);
    EXPECT_EQ(appointment.resetTransform.parent, nullptr);
    EXPECT_TRUE(appointment.officers.empty());
    EXPECT_EQ(appointment.officers.capacity(), 0u);
    const auto& city = dynamic_cast<const CAnimeWindowState&>(Window(kMapBalloonCity));
    EXPECT_EQ(city.setTransform.parent, nullptr);
    EXPECT_EQ(city.resetTransform.parent, nullptr);

    // Attached again, all twelve come back in order.
    GetBalloonManager().Init();
    EXPECT_EQ(ListsHolding(&Window(kMapBalloonRegion)), std::vector<int>{2});
    EXPECT_EQ(appointment.setTransform.parent, &appointment);
}

// A balloon of the kind the appointment balloon is: one box while visible, row panels that are
// counted in its update and draw pass, and an entry list.
class RowsWin : public CCmnWindow {
public:
    bool Init() {
        ApplyMapBalloonRow(*this, kMapBalloonAppointment);
        GetWindowLayers().AddView(this);
        SetActive(false);
        SetVisible(false);
        return true;
    }
    void Update() override { ++updates; }
    void Draw() override {
        if (!IsVisible() || g_Prim2DContext == nullptr) return;
        g_Prim2DContext->QueuePrims(&box, sizeof(box), kDrawKeyDefault);
    }
    void DrawPass() override { ++drawPasses; }
    void ClearEntryList() { std::vector<int>().swap(entries); }

    CPrimBoxFill box;
    std::vector<int> entries = {1, 2, 3};
    int updates = 0;
    int drawPasses = 0;
};
using RowsBalloon = CCmnInitAnimeWindowWithoutControl<RowsWin>;

class BalloonsOwnControlsTest : public ToolkitHarness {
protected:
    void SetUp() override {
        ToolkitHarness::SetUp();
        previous_ = g_Prim2DContext;
        g_Prim2DContext = &context_;
    }
    void TearDown() override {
        g_Prim2DContext = previous_;
        ToolkitHarness::TearDown();
    }
    Prim2DContext context_;
    Prim2DContext* previous_ = nullptr;
};

TEST_F(BalloonsOwnControlsTest, LayerPassesReachTheControlsOnlyThroughTheBalloonsHooks) {
    RowsBalloon balloon;
    balloon.Init();
    EXPECT_EQ(GetWindowLayers().Layer(2), std::vector<CCmnControl*>{&balloon});
    balloon.SetVisible(true);

    // The layer opens: each frame's update advances the set control once, from the balloon.
    GetWindowLayers().SetLayerState(2, kLayerOnAnimated);
    GetWindowLayers().UpdateViews();
    EXPECT_EQ(balloon.setTransform.kind, CCmnSetVSTrans2D::kOpen);
    EXPECT_EQ(balloon.setTransform.counter, 0);
    GetWindowLayers().UpdateViews();
    EXPECT_EQ(balloon.setTransform.counter, 2);
    EXPECT_EQ(balloon.updates, 2);

    // Its draw: the transform, the balloon's own prims, the reset (the frame's fade comes later).
    context_.EmptyDrawList();
    GetWindowLayers().DrawAllViews();
    std::vector<const CPrim*> queued;
    for (int i = 0; i < context_.RangeCount(); ++i) queued.push_back(context_.Entry(i).first);
    const auto set = std::find(queued.begin(), queued.end(), &balloon.setTransform.prim);
    ASSERT_LE(set + 3, queued.end());
    EXPECT_EQ(std::vector<const CPrim*>(set, set + 3),
              (std::vector<const CPrim*>{&balloon.setTransform.prim, &balloon.box, &balloon.resetTransform.prim}));
    context_.EmptyDrawList();
    GetWindowLayers().DrawViews();
    EXPECT_EQ(balloon.drawPasses, 1);

    // Detached: no owner for the controls, the entry list emptied and freed, off its layer.
    balloon.Detach();
    EXPECT_EQ(balloon.setTransform.parent, nullptr);
    EXPECT_EQ(balloon.resetTransform.parent, nullptr);
    EXPECT_TRUE(balloon.entries.empty());
    EXPECT_EQ(balloon.entries.capacity(), 0u);
    EXPECT_TRUE(GetWindowLayers().Layer(2).empty());
    EXPECT_FALSE(balloon.IsVisible());
}

// A plain balloon that only counts its updates, set up inside its bracket.
class PlainBalloonWin : public CCmnWindow {
public:
    bool Init() {
        GetWindowLayers().AddView(this);
        SetActive(false);
        SetVisible(false);
        return true;
    }
};
using InitBalloon = CCmnInitAnimeWindow<PlainBalloonWin>;

// A window whose set-up leaves its layer as it is.
class LooseWin : public CCmnWindow {
public:
    bool Init() { return true; }
};

class BalloonsTransformTest : public ToolkitHarness {
protected:
    // One frame: the set control's update from the layer list, then the balloon's.
    static void Frame(InitBalloon& b, int state = kLayerSteady) {
        if (b.layer >= 0 && b.layer < kWindowLayerCount) GetWindowLayers().SetLayerState(b.layer, state);
        b.setTransform.Update();
        b.Update();
        if (b.layer >= 0 && b.layer < kWindowLayerCount) GetWindowLayers().SetLayerState(b.layer, kLayerSteady);
    }
};

TEST_F(BalloonsTransformTest, ShownAgainAfterAFinishedCloseItPlaysTheWholeOpenFromTheReset) {
    InitBalloon balloon;
    balloon.layer = 2;
    ASSERT_TRUE(balloon.Init());
    balloon.SetVisible(true);
    Frame(balloon, kLayerOffAnimated);
    for (int i = 0; i < 10; ++i) Frame(balloon);
    ASSERT_EQ(balloon.closed, 1);
    ASSERT_EQ(balloon.setTransform.kind, CCmnSetVSTrans2D::kClose);
    ASSERT_TRUE(balloon.setTransform.IsTransformActive()) << "a finished close keeps its end transform";

    // Hidden and shown again (as the manager does every frame): at rest, identity.
    balloon.SetVisible(false);
    balloon.SetVisible(true);
    EXPECT_EQ(balloon.closed, 0);
    EXPECT_TRUE(balloon.IsVisible());
    EXPECT_EQ(balloon.setTransform.kind, CCmnSetVSTrans2D::kNone);
    EXPECT_FALSE(balloon.setTransform.IsTransformActive());

    // The layer's open then plays all 15 steps from the start factors, over 8 frames.
    Frame(balloon, kLayerOnAnimated);
    EXPECT_EQ(balloon.setTransform.kind, CCmnSetVSTrans2D::kOpen);
    EXPECT_EQ(balloon.setTransform.counter, 0);
    EXPECT_EQ(balloon.setTransform.duration, 15);
    EXPECT_FLOAT_EQ(balloon.setTransform.alpha, 0.0f);
    EXPECT_FLOAT_EQ(balloon.setTransform.scale, 1.0f);
    int frames = 0;
    while (balloon.IsBusy() && frames < 20) {
        Frame(balloon);
        ++frames;
    }
    EXPECT_EQ(frames, 8);
    EXPECT_EQ(balloon.setTransform.counter, 15);
    balloon.Term();
}

TEST_F(BalloonsTransformTest, ALayerAboveEighteenCountsAsSteady) {
    for (int layer : {2, kWindowLayerCount, kWindowLayerCount + 7}) {
        SCOPED_TRACE(layer);
        InitBalloon balloon;
        balloon.layer = layer;
        balloon.SetVisible(true);
        // Every layer of the frame closes with its animation.
        for (int l = 0; l < kWindowLayerCount; ++l) GetWindowLayers().SetLayerState(l, kLayerOffAnimated);
        balloon.Update();
        for (int l = 0; l < kWindowLayerCount; ++l) GetWindowLayers().SetLayerState(l, kLayerSteady);
        const bool takesState = layer < kWindowLayerCount;
        EXPECT_EQ(balloon.setTransform.kind, takesState ? CCmnSetVSTrans2D::kClose : CCmnSetVSTrans2D::kNone);
        EXPECT_EQ(balloon.IsBusy(), takesState);
        EXPECT_EQ(balloon.closing, takesState ? 1 : 0);
    }

    // A balloon driving its own controls beyond the layers leaves them their own layers.
    CCmnInitAnimeWindowWithoutControl<LooseWin> beyond;
    beyond.layer = kWindowLayerCount + 1;
    beyond.setTransform.layer = 5;
    beyond.resetTransform.layer = 6;
    beyond.Init();
    EXPECT_EQ(beyond.setTransform.parent, &beyond);
    EXPECT_EQ(beyond.setTransform.layer, 5);
    EXPECT_EQ(beyond.resetTransform.layer, 6);
}

}  // namespace
}  // namespace zorel::test
