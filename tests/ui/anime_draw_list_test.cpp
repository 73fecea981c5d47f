// What animated windows put on the 2-D draw list: the transform pair around a window while it
// animates or stays closed, none around a hidden one (so that the map's many closed plates cannot
// crowd a dialog off the list), and on the device the transform, the window's prims, then the
// identity.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/ui/prim_fixture.h"
#include "tests/ui/toolkit_harness.h"
#include "ui/prims/draw_context.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace {

// A plate: one box, drawn while the window is visible.
class PlateWin : public CCmnWindow {
public:
    bool Init() {
        CCmnWindow::Open();
        return true;
    }
    void Draw() override {
        if (!IsVisible() || g_Prim2DContext == nullptr) return;
        box.x = static_cast<float>(x);
        box.y = static_cast<float>(y);
        box.width = 40.0f;
        box.height = 20.0f;
        g_Prim2DContext->QueuePrims(&box, sizeof(box), kDrawKeyDefault);
    }
    CPrimBoxFill box;
};
using Plate = CCmnInitAnimeWindow<PlateWin>;

// As many plates as the map can show: cities, towns, gates and armies.
constexpr int kMapPlates = 1381;
constexpr int kPlateLayer = 8;
constexpr int kDialogPrims = 40;

class AnimeWindowDrawListTest : public ToolkitHarness {
protected:
    void SetUp() override {
        ToolkitHarness::SetUp();
        previous_ = g_Prim2DContext;
        g_Prim2DContext = &context_;
        plates_ = std::make_unique<Plate[]>(kMapPlates);
        for (int i = 0; i < kMapPlates; ++i) {
            Plate& p = plates_[static_cast<std::size_t>(i)];
            p.layer = kPlateLayer;
            ASSERT_TRUE(p.Init());
        }
    }
    void TearDown() override {
        for (int i = 0; i < kMapPlates; ++i) plates_[static_cast<std::size_t>(i)].Term();
        plates_.reset();
        g_Prim2DContext = previous_;
        ToolkitHarness::TearDown();
    }

    // The plates' layer switched off with its animation, and frames until every plate is closed.
    void ClosePlates() {
        const SLayerSwitch off{kPlateLayer, false, true};
        Layers().SetLayersActive(&off, 1, false, false);
        for (int frame = 0; frame < 9; ++frame) Layers().UpdateViews();
    }
    // One frame's drawing: the plates' layer, then a dialog of many prims above them.
    void DrawFrame() {
        context_.EmptyDrawList();
        context_.ResetStatistics();
        Layers().DrawAllViews();
        for (CPrimBoxFill& prim : dialog_) context_.QueuePrims(&prim, sizeof(prim), kDrawKeyDefault);
    }
    [[nodiscard]] int PlateRanges() const { return context_.RangeCount() - FrameOwnRanges(); }
    // The frame's fade, which draws on every frame.
    [[nodiscard]] static int FrameOwnRanges() { return 1; }

    Prim2DContext context_;
    Prim2DContext* previous_ = nullptr;
    std::unique_ptr<Plate[]> plates_;
    CPrimBoxFill dialog_[kDialogPrims];
};

TEST_F(AnimeWindowDrawListTest, ClosedPlatesOnTheMapLeaveRoomForADialogOnceHidden) {
    DrawFrame();
    EXPECT_EQ(PlateRanges() - kDialogPrims, kMapPlates) << "open at rest: one box a plate, no pair";
    EXPECT_EQ(context_.DroppedRanges(), 0u);

    ClosePlates();
    for (int i = 0; i < kMapPlates; ++i) ASSERT_EQ(plates_[static_cast<std::size_t>(i)].closed, 1) << i;
    DrawFrame();
    // Closed but still shown, each plate keeps its transform pair (it hides whatever hangs on the
    // window): more than the list holds, and the dialog is dropped.
    EXPECT_EQ(context_.RangeCount(), kDrawListMaxRanges);
    EXPECT_EQ(context_.DroppedRanges(), static_cast<std::uint64_t>(2 * kMapPlates + FrameOwnRanges() + kDialogPrims -
                                                                   kDrawListMaxRanges));

    // Hidden, a plate queues no pair: the dialog is drawn whole.
    for (int i = 0; i < kMapPlates; ++i) plates_[static_cast<std::size_t>(i)].SetVisible(false);
    DrawFrame();
    EXPECT_EQ(PlateRanges(), kDialogPrims);
    EXPECT_EQ(context_.DroppedRanges(), 0u);

    // Shown again, a plate is open at rest: its box, and no pair.
    Plate& one = plates_[0];
    one.SetVisible(true);
    EXPECT_EQ(one.closed, 0) << "shown again, it is no longer closed";
    DrawFrame();
    EXPECT_EQ(PlateRanges(), kDialogPrims + 1);
}

// On the device: the transform's shader, the window's quad under it, then back to the plain one.
class AnimeWindowDeviceLogTest : public PrimTest {
protected:
    void SetUp() override {
        PrimTest::SetUp();
        previous_ = g_Prim2DContext;
        g_Prim2DContext = context_.get();
    }
    void TearDown() override {
        g_Prim2DContext = previous_;
        PrimTest::TearDown();
    }
    Prim2DContext* previous_ = nullptr;
};

TEST_F(AnimeWindowDeviceLogTest, AnOpeningWindowDrawsBetweenItsTransformAndTheIdentity) {
    Plate plate;
    plate.layer = kPlateLayer;
    ASSERT_TRUE(plate.Init());
    plate.OwnOpen(plate);
    plate.setTransform.Update();
    plate.setTransform.Update();  // two frames in: partly faded in

    plate.setTransform.Draw();
    plate.Draw();
    plate.resetTransform.Draw();
    ASSERT_EQ(context_->RangeCount(), 3);
    hl::ClearCalls(PlatformDevice());
    context_->FlushDrawList(kDrawKeyDefault, 0);

    // In order: the transform's shader (T), the window's quad (Q), the plain shader (I); the
    // flush may start from the plain one.
    std::string order;
    for (const hl::CallRecord& call : Calls()) {
        if (call.kind == hl::CallKind::SetVertexShader) order += call.object != nullptr ? 'T' : 'I';
        if (call.kind == hl::CallKind::DrawIndexedPrimitive) order += 'Q';
    }
    const std::size_t first = order.find('T');
    ASSERT_NE(first, std::string::npos) << order;
    EXPECT_EQ(order.substr(first), "TQI") << order;
    const std::vector<DrawnQuad> quads = Quads();
    ASSERT_EQ(quads.size(), 1u);
    plate.Term();
}

}  // namespace
}  // namespace zorel::test
