// The screen's depth clear on a headless device: the depth buffer the graph is tested against is
// really emptied when the draw list reaches the clear, and the colour is left alone.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/device/graphics_device.h"
#include "library/social/social_prims.h"
#include "tests/engine/graphics_device_fixture.h"

namespace zorel::test {
namespace {

class SocialClearTest : public GraphicsDeviceTest {
protected:
    void TearDown() override {
        if (device_ != nullptr && device_->IsInScene()) device_->EndScene();
        GraphicsDeviceTest::TearDown();
    }
};

TEST_F(SocialClearTest, TheDepthClearEmptiesTheDepthBufferAndKeepsTheColour) {
    MakeDevice();
    ASSERT_TRUE(device_->BeginScene(vhgl::kClearColor | vhgl::kClearDepth, 0xFF302010u, 0.25f, 0));
    CPrimUtil clear;
    clear.clearMask = vhgl::kClearDepth;
    clear.depth = 1.0f;
    EXPECT_EQ(clear.Draw(device_, nullptr), clear.Next());
    float depth = 0.0f;
    ASSERT_TRUE(hl::ReadDepth(device_->GetBackBufferDepth()->platformSurface, 5, 5, &depth));
    EXPECT_NEAR(depth, 1.0f, 1e-6f) << "the depth left by the frames before still stands";
    std::uint32_t argb = 0;
    ASSERT_TRUE(hl::ReadColor(device_->GetBackBuffer(0)->platformSurface, 5, 5, &argb));
    EXPECT_EQ(argb, 0xFF102030u);
}

}  // namespace
}  // namespace zorel::test
