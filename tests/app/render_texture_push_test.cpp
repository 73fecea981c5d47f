// Drawing into the render textures of the set: a push binds the entry's texture on the device's
// target stack (with the device's depth surface when asked), a clear clears it, a pop brings the
// targets before it back; a push that cannot bind leaves the stack alone and so does its pop.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/game_heap.h"
#include "app/render_targets.h"
#include "engine/device/texture.h"
#include "tests/engine/graphics_device_fixture.h"

namespace zorel::test {
namespace render_texture_push_test {

class RenderTexturePushTest : public InSceneDeviceTest {
protected:
    static constexpr std::size_t kRegion = 64 * 1024;
    static constexpr int kEntry = 5;

    void SetUp() override {
        region_ = std::aligned_alloc(4096, kRegion);
        ASSERT_NE(region_, nullptr);
        ASSERT_TRUE(GetGameHeap().Init(region_, kRegion));
        InSceneDeviceTest::SetUp();
        ASSERT_TRUE(InitRenderTargetSet());
        texture_ = device_->CreateTextureWithSurfaces(256, 128, 1, vhgl::kFormatCodeA8R8G8B8, 0, 0);
        ASSERT_NE(texture_, nullptr);
        GetRenderTargetSet()->entries[kEntry].textures[0] = texture_;
        backBuffer_ = device_->CurrentColor(0);
        hl::ClearCalls(PlatformDevice());
    }
    void TearDown() override {
        while (RenderTexturePushDepth() > 0) PopRenderTextureTarget();
        DestroyRenderTargetSet();
        InSceneDeviceTest::TearDown();
        GetGameHeap().Detach();
        std::free(region_);
    }

    void* region_ = nullptr;
    vhgl::CDX9Texture* texture_ = nullptr;
    vhgl::CDX9Surface* backBuffer_ = nullptr;
};

TEST_F(RenderTexturePushTest, TheTextureOfAnEntry) {
    EXPECT_EQ(RenderTextureOfSetTexture(kEntry), texture_);
    EXPECT_EQ(RenderTextureOfSet(kEntry), &texture_->entry);
    for (int entry : {-1, 0, kRenderTargetEntryCount, 31}) {
        EXPECT_EQ(RenderTextureOfSet(entry), nullptr) << entry;
    }
}

TEST_F(RenderTexturePushTest, APushBindsTheTextureAndThePopRestores) {
    const std::uint32_t depth = device_->GetRenderTargetDepth();
    for (bool withDepth : {true, false}) {
        ASSERT_TRUE(PushRenderTextureTarget(kEntry, withDepth));
        EXPECT_EQ(device_->GetRenderTargetDepth(), depth + 1);
        EXPECT_EQ(device_->CurrentColor(0), texture_->GetSurface(0));
        EXPECT_EQ(device_->CurrentDepth(), withDepth ? device_->GetBackBufferDepth() : nullptr);
        // The clear reaches the device only for the texture bound.
        hl::ClearCalls(PlatformDevice());
        ClearRenderTextureTarget(kEntry + 1);
        EXPECT_EQ(CallCount(hl::CallKind::Clear), 0u);
        ClearRenderTextureTarget(kEntry);
        EXPECT_EQ(CallCount(hl::CallKind::Clear), 1u);
        PopRenderTextureTarget();
        EXPECT_EQ(device_->GetRenderTargetDepth(), depth);
        EXPECT_EQ(device_->CurrentColor(0), backBuffer_);
    }
}

TEST_F(RenderTexturePushTest, APushThatCannotBindPopsNothing) {
    const std::uint32_t depth = device_->GetRenderTargetDepth();
    // Entry 31 is outside the set.
    EXPECT_FALSE(PushRenderTextureTarget(31, true));
    EXPECT_EQ(device_->GetRenderTargetDepth(), depth);
    ClearRenderTextureTarget(31);
    EXPECT_EQ(CallCount(hl::CallKind::Clear), 0u);
    PopRenderTextureTarget();
    EXPECT_EQ(device_->GetRenderTargetDepth(), depth);
    EXPECT_EQ(device_->CurrentColor(0), backBuffer_);
    EXPECT_EQ(RenderTexturePushDepth(), 0);
    // A pop without any push leaves the frame's own targets bound.
    PopRenderTextureTarget();
    EXPECT_EQ(device_->GetRenderTargetDepth(), depth);
}

}  // namespace render_texture_push_test
}  // namespace zorel::test
