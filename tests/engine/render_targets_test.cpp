// Scenes and the render-target stack: the stack's capacity, sets without depth or colour, slot
// order on the stand-in, clears, copies and the scene bracket.
#include <gtest/gtest.h>

#include <vector>

#include "engine/device/graphics_device.h"
#include "engine/device/texture.h"
#include "graphics_device_fixture.h"

namespace {

using namespace zorel::test;
using gfx::RenderState;

class RenderTargetTest : public GraphicsDeviceTest {
protected:
    // The order matters: the base fixture must be up before MakeDevice, and the device must exist
    // before the two targets are made. Each target arrives with one reference, which the fixture
    // owns until TearDown.
    void SetUp() override {
        GraphicsDeviceTest::SetUp();
        MakeDevice();
        a_ = MakeTarget();
        b_ = MakeTarget();
        ASSERT_TRUE(a_ != nullptr && b_ != nullptr);
    }
    // Tests may stop early or leave a scene open, so the scene is ended first, while both targets
    // are still alive, because a set left on the stack holds references to them. The null checks
    // cover a SetUp whose assertion failed halfway.
    void TearDown() override {
        if (device_ != nullptr && device_->IsInScene()) device_->EndScene();
        if (a_ != nullptr) a_->Release();
        if (b_ != nullptr) b_->Release();
        GraphicsDeviceTest::TearDown();
    }

    // The stand-in surface bound at a slot (no reference kept).
    [[nodiscard]] gfx::Surface* BoundAt(std::uint32_t slot) const {
        // The platform getter hands out a reference, which is dropped at once so that reference
        // counts stay as the test expects. The returned pointer is for comparing only; it stays
        // alive through the binding, not through the caller.
        gfx::Surface* surface = PlatformDevice()->GetRenderTarget(slot);
        if (surface != nullptr) surface->Release();
        return surface;
    }

    vhgl::CDX9Surface* a_ = nullptr;
    vhgl::CDX9Surface* b_ = nullptr;
};

// Sets of one surface take 5 words each: 51 sets need 255 words and fit, while a 52nd would bring
// the total to 260. BeginScene has already pushed the first set, so the loops push and pop 50.
TEST_F(RenderTargetTest, TheStackHolds51SetsOfOneSurface) {
    ASSERT_TRUE(device_->BeginScene(0, 0, 1.0f, 0));  // the back-buffer set: 5 words
    for (int i = 1; i < 51; ++i) {
        ASSERT_TRUE(device_->PushRenderTargets(&a_, 1, false, 0, 0)) << "push " << i;
    }
    EXPECT_EQ(device_->GetRenderTargetDepth(), 51u);
    // One reference belongs to the fixture and 50 to the pushed sets. The scene's first set holds
    // the back buffer instead and adds nothing here.
    EXPECT_EQ(a_->GetRefCount(), 51) << "each set holds its surface";
    EXPECT_FALSE(device_->PushRenderTargets(&a_, 1, false, 0, 0)) << "the 52nd passes 256 words";
    EXPECT_EQ(device_->GetRenderTargetDepth(), 51u);
    EXPECT_EQ(a_->GetRefCount(), 51) << "a refused push changes nothing";
    for (int i = 1; i < 51; ++i) device_->PopRenderTargets();
    EXPECT_EQ(a_->GetRefCount(), 1);
    EXPECT_EQ(device_->CurrentColor(0), device_->GetBackBuffer(0));
    // The last set left is the one BeginScene pushed, and EndScene takes it off itself. No pop in
    // the test matches it.
    device_->EndScene();
    EXPECT_EQ(device_->GetRenderTargetDepth(), 0u);
    EXPECT_FALSE(device_->HasCurrentTargetSet());
}

TEST_F(RenderTargetTest, PushesNeedASceneOutside2DMode) {
    EXPECT_FALSE(device_->PushRenderTargets(&a_, 1, true, 0, 0)) << "outside a scene";
    ASSERT_TRUE(device_->BeginScene(0, 0, 1.0f, 0));
    EXPECT_FALSE(device_->BeginScene(0, 0, 1.0f, 0)) << "one scene at a time";
    ASSERT_TRUE(device_->Begin2D());
    EXPECT_FALSE(device_->PushRenderTargets(&a_, 1, true, 0, 0)) << "in 2-D mode";
    device_->End2D();
    // The same push that was just refused now succeeds, so a refusal leaves no lasting state
    // behind and End2D is enough to allow target changes again.
    EXPECT_TRUE(device_->PushRenderTargets(&a_, 1, true, 0, 0));
    device_->PopRenderTargets();
}

TEST_F(RenderTargetTest, ASetWithoutDepthSwitchesDepthOffOnTheDeviceOnly) {
    ASSERT_TRUE(device_->BeginScene(0, 0, 1.0f, 0));
    device_->SetDepthTest(1);
    device_->SetDepthWrite(1);
    // Setters and pushes leave target changes pending; this call brings them to the device.
    // Without it the two assertions below would not have a known starting point of 1 and 1.
    device_->ApplyRenderTargets();
    ASSERT_EQ(DeviceState(RenderState::DepthEnable), 1u);
    ASSERT_EQ(DeviceState(RenderState::DepthWriteEnable), 1u);

    ASSERT_TRUE(device_->PushRenderTargets(&a_, 1, true, 0, 0));
    // The last value written is 1, so if these calls reached the device, its depth write state
    // would read 1 below instead of 0.
    device_->SetDepthWrite(0);  // only cached without a depth surface
    device_->SetDepthWrite(1);
    // A clear applies the pending set before it runs, which is why the device states can be read
    // here with no ApplyRenderTargets call.
    device_->Clear(vhgl::kClearColor, 0, 1.0f, 0);
    EXPECT_EQ(DeviceState(RenderState::DepthEnable), 0u);
    EXPECT_EQ(DeviceState(RenderState::DepthWriteEnable), 0u);
    EXPECT_EQ(device_->States().depthTest, 1u) << "the cached values stay";
    EXPECT_EQ(device_->States().depthWrite, 1u);
    gfx::Surface* depth = PlatformDevice()->GetDepthStencilSurface();
    EXPECT_EQ(depth, nullptr);
    // Runs only when the expectation above has failed, and then gives back the reference the
    // getter added.
    if (depth != nullptr) depth->Release();

    device_->PopRenderTargets();
    // With a depth surface bound again, the device gets the cached values back. The test does not
    // set them a second time.
    device_->Clear(vhgl::kClearDepth, 0, 1.0f, 0);
    EXPECT_EQ(DeviceState(RenderState::DepthEnable), 1u);
    EXPECT_EQ(DeviceState(RenderState::DepthWriteEnable), 1u);
}

TEST_F(RenderTargetTest, ASetWithoutColourSwitchesColourWritesOff) {
    ASSERT_TRUE(device_->BeginScene(0, 0, 1.0f, 0));
    device_->ApplyRenderTargets();
    // The null surface stands for the back buffer's own depth surface, as the checks below show.
    // The push carries its clear with it, so the depth of 0.5 can be read back straight away.
    ASSERT_TRUE(device_->PushDepthTarget(nullptr, false, vhgl::kClearDepth, 0.5f, 0));
    EXPECT_EQ(DeviceState(RenderState::ColorWriteEnable), 0u);
    // A set with no colour surface has to take its viewport from somewhere, and here that is the
    // depth surface.
    EXPECT_EQ(device_->GetViewportSource(), device_->GetBackBufferDepth());
    float depth = 0.0f;
    ASSERT_TRUE(hl::ReadDepth(device_->GetBackBufferDepth()->platformSurface, 10, 10, &depth));
    EXPECT_NEAR(depth, 0.5f, 1e-6f);
    device_->PopRenderTargets();
    device_->Clear(vhgl::kClearColor, 0, 1.0f, 0);
    // 0xF has the four channel bits set, so red, green, blue and alpha writes are all on again.
    EXPECT_EQ(DeviceState(RenderState::ColorWriteEnable), 0xFu);
}

TEST_F(RenderTargetTest, ASurfaceBoundHigherUpIsUnboundThereFirst) {
    ASSERT_TRUE(device_->BeginScene(0, 0, 1.0f, 0));
    vhgl::CDX9Surface* pair[2] = {a_, b_};
    ASSERT_TRUE(device_->PushRenderTargets(pair, 2, true, 0, 0));
    device_->ApplyRenderTargets();
    ASSERT_EQ(BoundAt(1), b_->platformSurface);

    // b_ is still bound at slot 1 from the pair when this set asks for it at slot 0, so the order
    // of the device calls decides whether it is ever bound twice.
    ASSERT_TRUE(device_->PushRenderTargets(&b_, 1, true, 0, 0));
    // The log is emptied so that the loop below sees just the calls made by the second apply.
    hl::ClearCalls(PlatformDevice());
    device_->ApplyRenderTargets();
    std::vector<std::pair<std::uint32_t, const void*>> targets;
    for (const hl::CallRecord& call : Calls()) {
        if (call.kind == hl::CallKind::SetRenderTarget) {
            targets.emplace_back(call.args[0], call.object);
            // Checking each result catches a bind that was refused on the way, even if the final
            // bindings come out right.
            EXPECT_EQ(call.result, gfx::Result::Ok);
        }
    }
    ASSERT_EQ(targets.size(), 2u);
    // Slot 1 must be set to null before slot 0 receives b_. The other order would have b_ in both
    // slots for a moment.
    EXPECT_EQ(targets[0], (std::pair<std::uint32_t, const void*>{1, nullptr}));
    EXPECT_EQ(targets[1].first, 0u);
    EXPECT_EQ(BoundAt(0), b_->platformSurface);
    EXPECT_EQ(BoundAt(1), nullptr);

    device_->PopRenderTargets();
    device_->PopRenderTargets();
    device_->ApplyRenderTargets();
    EXPECT_EQ(BoundAt(0), device_->GetBackBuffer(0)->platformSurface);
}

TEST_F(RenderTargetTest, ATargetChangeDrawsThePendingBatchFirst) {
    ASSERT_TRUE(device_->BeginScene(0, 0, 1.0f, 0));
    for (int step = 0; step < 2; ++step) {
        SCOPED_TRACE(step == 0 ? "push" : "pop");
        // The rectangle is only queued here. The log is cleared after it, so the one draw counted
        // below must come from the push or the pop itself.
        device_->DrawRect2D({0, 0, 4, 4}, {0, 0, 1, 1}, 0xFFFFFFFFu, 0.0f);
        hl::ClearCalls(PlatformDevice());
        if (step == 0) {
            ASSERT_TRUE(device_->PushRenderTargets(&a_, 1, true, 0, 0));
        } else {
            device_->PopRenderTargets();
        }
        ASSERT_EQ(CallCount(hl::CallKind::DrawIndexedPrimitive), 1u);
        // The draw is the last call logged, so the push or pop has not bound a new target yet. The
        // batch therefore lands on the target it was queued for.
        EXPECT_EQ(Calls().back().kind, hl::CallKind::DrawIndexedPrimitive);
        EXPECT_EQ(Calls().back().result, gfx::Result::Ok);
    }
}

TEST_F(RenderTargetTest, ClearsUseTheLibraryFlagsAndColourOrder) {
    // Colour bytes red 0x10, green 0x20, blue 0x30, alpha 0xFF.
    ASSERT_TRUE(device_->BeginScene(vhgl::kClearColor | vhgl::kClearDepth, 0xFF302010u, 0.25f, 0));
    const std::vector<hl::CallRecord> calls = Calls();
    const hl::CallRecord* clear = nullptr;
    for (const hl::CallRecord& call : calls) {
        // The loop keeps the last clear in the log, and `clear` points into the local copy, which
        // must stay alive while it is read.
        if (call.kind == hl::CallKind::Clear) clear = &call;
    }
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(clear->args[1], gfx::kClearTarget | gfx::kClearDepth);
    std::uint32_t argb = 0;
    ASSERT_TRUE(hl::ReadColor(device_->GetBackBuffer(0)->platformSurface, 5, 5, &argb));
    // The library packs red in the lowest byte and the platform packs it above green and blue, so
    // 0xFF302010 must arrive as 0xFF102030: red and blue change places while alpha and green stay.
    EXPECT_EQ(argb, 0xFF102030u);
    float depth = 0.0f;
    ASSERT_TRUE(hl::ReadDepth(device_->GetBackBufferDepth()->platformSurface, 5, 5, &depth));
    EXPECT_NEAR(depth, 0.25f, 1e-6f);

    hl::ClearCalls(PlatformDevice());
    device_->Clear(0, 0, 1.0f, 0);
    EXPECT_TRUE(Calls().empty()) << "no flags, no clear";
}

TEST_F(RenderTargetTest, StretchRectCopiesOnlyFromAColourTargetOfTheSet) {
    ASSERT_TRUE(device_->BeginScene(0, 0, 1.0f, 0));
    ASSERT_TRUE(device_->PushRenderTargets(&a_, 1, true, vhgl::kClearColor, 0xFF0000FFu));
    // The set has one colour surface, at slot 0, so slot 1 names no source and the call must end
    // without reaching the device.
    device_->StretchRect(1, nullptr, b_, nullptr);
    EXPECT_EQ(CallCount(hl::CallKind::StretchRect), 0u);
    device_->StretchRect(0, nullptr, b_, nullptr);
    EXPECT_EQ(CallCount(hl::CallKind::StretchRect), 1u);
    std::uint32_t argb = 0;
    ASSERT_TRUE(hl::ReadColor(b_->platformSurface, 1, 1, &argb));
    // The push cleared a_ to 0xFF0000FF, which is opaque red in the library's order, and the
    // platform reads the copy as 0xFFFF0000.
    EXPECT_EQ(argb, 0xFFFF0000u);
    device_->PopRenderTargets();
}

TEST_F(RenderTargetTest, ViewportsAndScissorsComeFromTheSourceSurface) {
    ASSERT_TRUE(device_->BeginScene(0, 0, 1.0f, 0));
    ASSERT_TRUE(device_->PushRenderTargets(&a_, 1, true, 0, 0));
    // The library's structure lists width and height first, then x and y, so this is a 100 by 50
    // area at (10, 20). It is kept on the surface and not in the set.
    a_->SetViewport(vhgl::S_DX9_VIEWPORT{100, 50, 10, 20});
    ASSERT_TRUE(device_->PushRenderTargets(nullptr, 0, false, 0, 0)) << "null: the current surfaces";
    device_->ApplyRenderTargets();
    gfx::Viewport viewport;
    ASSERT_TRUE(gfx::Succeeded(PlatformDevice()->GetViewport(&viewport)));
    EXPECT_EQ(viewport, (gfx::Viewport{10, 20, 100, 50, 0.0f, 1.0f}));
    gfx::Rect scissor;
    ASSERT_TRUE(gfx::Succeeded(PlatformDevice()->GetScissorRect(&scissor)));
    // The scissor rectangle follows the viewport and is given by its edges: right is 10 + 100 =
    // 110 and bottom is 20 + 50 = 70.
    EXPECT_EQ(scissor, (gfx::Rect{10, 20, 110, 70}));

    hl::ClearCalls(PlatformDevice());
    device_->SetScissorRect({0, 0, 8, 8});
    EXPECT_EQ(CallCount(hl::CallKind::SetScissorRect), 1u) << "a clean viewport takes it at once";
    device_->PopRenderTargets();
    device_->PopRenderTargets();
}

TEST_F(RenderTargetTest, EndSceneEnds2DModeAndCountsTheFrame) {
    ASSERT_TRUE(device_->BeginScene(0, 0, 1.0f, 0));
    ASSERT_TRUE(device_->Begin2D());
    device_->DrawRect2D({0, 0, 4, 4}, {0, 0, 1, 1}, 0xFFFFFFFFu, 0.0f);
    // 2-D mode is still on and the rectangle is still queued. EndScene must draw the batch first,
    // then leave 2-D mode and close the scene, because a draw after the platform's EndScene would
    // fall outside it.
    device_->EndScene();
    EXPECT_FALSE(device_->Is2DMode());
    EXPECT_FALSE(device_->IsInScene());
    EXPECT_EQ(device_->GetLastFrame2DDraws(), 1u);
    const std::vector<hl::CallRecord> calls = Calls();
    ASSERT_FALSE(calls.empty());
    bool drawn = false;
    for (const hl::CallRecord& call : calls) {
        if (call.kind == hl::CallKind::DrawIndexedPrimitive) {
            EXPECT_EQ(call.result, gfx::Result::Ok);
            drawn = true;
        }
        if (call.kind == hl::CallKind::EndScene) {
            EXPECT_TRUE(drawn) << "the batch is drawn inside the scene";
        }
    }
    EXPECT_EQ(hl::GetStats(PlatformDevice()).scenes, 1u);
}

}  // namespace
