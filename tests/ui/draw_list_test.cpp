// The 2-D draw list: which ranges a flush draws and keeps, the drops, the base state, the state
// cache (like prims change nothing), the blend rows and the transform's constants.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/device/shader_object.h"
#include "prim_fixture.h"

namespace {

using namespace zorel::test;
using gfx::RenderState;

class DrawListTest : public PrimTest {
protected:
    // The draw list stores pointers to these sprites, not to copies, as Entry(i).first shows. They
    // must stay in place until the flush. There is one more of them than the list takes.
    CPrimSprt sprites_[2048];
};

// One scenario for the shared loop below. Every case runs on the same context and device, so the
// loop resets both before run.
struct ListCase {
    const char* name;
    // Queues and flushes; the test then reads the quads drawn, the ranges left and the drops.
    std::function<void(Prim2DContext&, CPrimSprt*, vhgl::CDX9GraphicsDevice&)> run;
    // Counted over all flushes of the case, not just its last one.
    std::uint64_t quads;
    int rangesLeft;
    std::uint64_t dropped;
};

// Queues every sprite as a range of its own, so n sprites take n entries of the list.
void Queue(Prim2DContext& c, CPrimSprt* s, int n, std::int32_t key) {
    for (int i = 0; i < n; ++i) c.QueuePrims(&s[i], sizeof(CPrimSprt), key);
}

TEST_F(DrawListTest, FlushesDrawTheirKeyInQueueOrderAndEmptyTheListWhenNothingIsLeft) {
    const ListCase cases[] = {
        {"the 2048th range is turned away",
         [](Prim2DContext& c, CPrimSprt* s, vhgl::CDX9GraphicsDevice&) {
             // 2048 ranges are offered and 2047 kept. The flush draws those 2047 as quads, and the
             // one turned away shows in the drop count.
             Queue(c, s, 2048, -1);
             EXPECT_EQ(c.RangeCount(), 2047);
             c.FlushDrawList(-1, 0);
         },
         2047, 0, 1},
        {"a range of length 0 is not queued",
         [](Prim2DContext& c, CPrimSprt* s, vhgl::CDX9GraphicsDevice&) {
             // An empty range is ignored rather than dropped, so the drop count stays 0.
             c.QueuePrims(&s[0], 0, -1);
             EXPECT_EQ(c.RangeCount(), 0);
             c.FlushDrawList(-1, 0);
         },
         0, 0, 0},
        {"key 10 over key -1 ranges draws nothing and keeps them",
         [](Prim2DContext& c, CPrimSprt* s, vhgl::CDX9GraphicsDevice& d) {
             Queue(c, s, 3, -1);
             c.FlushDrawList(10, 0);
             // Earlier cases drew through this same context, so the empty values mean that none of
             // their cached state outlasts a flush that draws nothing.
             EXPECT_EQ(c.CachedPixelIndex(), kNoPixelIndex);
             EXPECT_EQ(c.CachedBlendIndex(), kNoBlendIndex);
             EXPECT_EQ(c.CachedDepthFunc(), kNoDepthFunc);
             EXPECT_EQ(c.CachedTexture(), nullptr);
             for (int i = 0; i < 3; ++i) EXPECT_EQ(c.Entry(i).first, &s[i]);
         },
         0, 3, 0},
        {"key -1 after key 10 draws the rest and empties the list",
         [](Prim2DContext& c, CPrimSprt* s, vhgl::CDX9GraphicsDevice&) {
             Queue(c, s, 2, -1);
             c.QueuePrims(&s[2], sizeof(CPrimSprt), 10);
             c.FlushDrawList(10, 0);
             // The drawn entry is nulled in place while two undrawn ranges stand before it, so the
             // count stays 3 and the others keep their positions. The second flush then draws
             // those two, which makes 1 + 2 = 3 quads for the case.
             EXPECT_EQ(c.RangeCount(), 3);
             EXPECT_EQ(c.Entry(2).first, nullptr);
             c.FlushDrawList(-1, 0);
         },
         3, 0, 0},
        {"an empty flush leaves the list empty",
         [](Prim2DContext& c, CPrimSprt*, vhgl::CDX9GraphicsDevice&) {
             c.FlushDrawList(-1, 0);
             EXPECT_EQ(c.CachedPixelIndex(), kNoPixelIndex);
         },
         0, 0, 0},
        {"a range queued twice is drawn twice",
         [](Prim2DContext& c, CPrimSprt* s, vhgl::CDX9GraphicsDevice&) {
             Queue(c, s, 1, -1);
             Queue(c, s, 1, -1);
             c.FlushDrawList(-1, 0);
         },
         2, 0, 0},
        {"a failed 2-D begin drops every range of every key",
         [](Prim2DContext& c, CPrimSprt* s, vhgl::CDX9GraphicsDevice& d) {
             Queue(c, s, 2, -1);
             // The key 8 range is lost too, although the flush asks for key -1: 2 + 1 = 3 drops.
             Queue(c, s + 2, 1, 8);
             ASSERT_TRUE(d.Begin2D());  // already in 2-D drawing: the flush cannot begin it
             c.FlushDrawList(-1, 0);
             // Ends the drawing begun by hand above, because the following tests begin 2-D drawing
             // themselves.
             d.End2D();
         },
         0, 0, 3},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Ranges, drop count and recorded calls would otherwise carry over from the previous case
        // and add to this one's numbers.
        context_->EmptyDrawList();
        context_->ResetStatistics();
        hl::ClearCalls(PlatformDevice());
        c.run(*context_, sprites_, *device_);
        EXPECT_EQ(QuadCount(), c.quads);
        EXPECT_EQ(context_->RangeCount(), c.rangesLeft);
        EXPECT_EQ(context_->DroppedRanges(), c.dropped);
        // An emptied list also clears its first slot, so no pointer to a sprite stays behind.
        if (c.rangesLeft == 0) {
            EXPECT_EQ(context_->Entry(0).first, nullptr);
        }
    }
}

TEST_F(DrawListTest, RangesDrawInTheOrderQueued) {
    // The left edges are 0, 10 and 20, so queueing sprites 2, 0, 1 must give 20, 0, 10. Any
    // sorting by address or position would change that.
    for (int i = 0; i < 3; ++i) sprites_[i].SetBox({10.0f * i, 0.0f}, {4.0f, 4.0f});
    const std::vector<DrawnQuad> quads = DrawRange(sprites_[2], sprites_[0], sprites_[1]);
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_FLOAT_EQ(quads[0].left, 20.0f);
    EXPECT_FLOAT_EQ(quads[1].left, 0.0f);
    EXPECT_FLOAT_EQ(quads[2].left, 10.0f);
}

// The calls of each kind a flush of n like sprites makes.
std::vector<std::size_t> CallsByKind(const std::vector<hl::CallRecord>& calls) {
    // Indexed by the number of the call kind, so the kinds must stay below 64: operator[] does not
    // check the range.
    std::vector<std::size_t> counts(64, 0);
    for (const hl::CallRecord& call : calls) ++counts[static_cast<std::size_t>(call.kind)];
    return counts;
}

TEST_F(DrawListTest, AHundredLikeSpritesCostTheStateChangesOfOne) {
    for (CPrimSprt& s : sprites_) {
        s.texture = Texture(0);
        s.SetBlendIndex(1);
        s.SetBox({0.0f, 0.0f}, {8.0f, 8.0f});
    }
    // Each run starts from another texture bound, so that it binds its own once.
    CPrimSprt other = sprites_[0];
    other.texture = Texture(1);
    (void)DrawRange(other);
    (void)DrawRange(sprites_[0]);
    // Taken before further draws change the recording. It is the cost of one sprite after a
    // texture change, which the hundred must match.
    const std::vector<std::size_t> one = CallsByKind(Calls());
    (void)DrawRange(other);
    hl::ClearCalls(PlatformDevice());
    Queue(*context_, sprites_, 100, -1);
    context_->FlushDrawList(-1, 0);
    // Compares how many calls of each kind were made, not their arguments or order. Draw calls are
    // counted too, so the hundred sprites must also share one draw.
    EXPECT_EQ(CallsByKind(Calls()), one) << "the 99 sprites after the first change nothing";
    EXPECT_EQ(QuadCount(), 100u);
    EXPECT_EQ(Draws(), 1u) << "one batch";
    EXPECT_EQ(CallCount(hl::CallKind::SetTexture), 1u);
}

TEST_F(DrawListTest, TheBaseStateOfPrims) {
    for (const int depthMode : {0, 1}) {
        SCOPED_TRACE(depthMode);
        ASSERT_TRUE(device_->Begin2D());
        // Empties the cache first, so that the cached indexes checked below can only come from
        // ResetDrawStates in this pass.
        context_->ClearStateCache();
        context_->ResetDrawStates(device_, depthMode);
        const vhgl::S_DX9_STATE_CACHE& s = device_->States();
        EXPECT_EQ(s.alphaBlend[0], 1);
        EXPECT_EQ(s.alphaFunc, 4u) << "greater";
        EXPECT_EQ(s.alphaRef, 0u);
        // Depth mode 1 turns both depth writing and depth testing off; mode 0 leaves both on.
        EXPECT_EQ(s.depthWrite, depthMode == 1 ? 0 : 1);
        EXPECT_EQ(s.depthTest, depthMode == 1 ? 0 : 1);
        EXPECT_EQ(s.stencilEnable, 0);
        EXPECT_EQ(s.fillMode, 3u);
        EXPECT_EQ(s.shadeMode, 2u);
        EXPECT_EQ(s.alphaTestEnable, 1);
        EXPECT_EQ(s.scissorTest, 0);
        // The same word as row 0 of the blend table tested below, in line with the cached blend
        // index of 0.
        EXPECT_EQ(s.blendWord, 0x554400u);
        EXPECT_EQ(s.colorWrite[0], 1);
        EXPECT_EQ(s.alphaWrite[0], 1);
        EXPECT_EQ(s.textureStageMode, 3u);
        EXPECT_EQ(s.depthFunc, 3u) << "less or equal";
        EXPECT_EQ(context_->CachedBlendIndex(), 0u);
        EXPECT_EQ(context_->CachedPixelIndex(), 0u);
        EXPECT_EQ(context_->CachedDepthFunc(), 3u);
        device_->End2D();
    }
}

TEST_F(DrawListTest, TheTwelveBlendRows) {
    struct Row {
        std::uint32_t word;
        std::uint8_t colour, alpha, alphaTest;
    };
    // The word alone does not identify a row. Rows 0 and 8 share 0x554400 and differ in alpha
    // writing, rows 5 and 10 share 0x004400 and differ in the alpha test, and rows 6, 7 and 11
    // share 0x001100.
    const Row rows[12] = {
        {0x554400, 1, 1, 1}, {0x114400, 1, 1, 1}, {0x114422, 1, 1, 1}, {0x998800, 1, 1, 1},
        {0x118800, 1, 1, 1}, {0x004400, 1, 1, 0}, {0x001100, 0, 1, 0}, {0x001100, 0, 1, 1},
        {0x554400, 1, 0, 1}, {0x111100, 1, 1, 1}, {0x004400, 1, 1, 1}, {0x001100, 0, 0, 0},
    };
    ASSERT_TRUE(device_->Begin2D());
    // The rows run in order on one device, so each has to set its switches both ways: row 8 turns
    // alpha writing off and row 9 must turn it on again.
    for (std::uint32_t i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        context_->SetBlendIndex(device_, i);
        const vhgl::S_DX9_STATE_CACHE& s = device_->States();
        EXPECT_EQ(s.blendWord, rows[i].word);
        EXPECT_EQ(s.colorWrite[0], rows[i].colour);
        EXPECT_EQ(s.alphaWrite[0], rows[i].alpha);
        EXPECT_EQ(s.alphaTestEnable, rows[i].alphaTest);
        EXPECT_EQ(context_->CachedBlendIndex(), i);
    }
    device_->End2D();
}

TEST_F(DrawListTest, TheTransformConstantsMoveScaleAndFadeAboutTheScreenCentre) {
    ASSERT_NE(context_->TransformShader(), nullptr);
    ASSERT_TRUE(device_->Begin2D());
    context_->ApplyTransform(device_, 10.0f, 20.0f, 0.5f, 0.8f);
    EXPECT_TRUE(context_->IsTransformBound());
    EXPECT_EQ(device_->GetVertexShader(), context_->TransformShader());
    // Five registers of four floats: the matrix fills the first four and the screen size the
    // fifth.
    float registers[5 * 4] = {};
    ASSERT_TRUE(gfx::Succeeded(PlatformDevice()->GetVertexShaderConstantF(0, registers, 5)));
    // The move comes before the scaling: x becomes (x + 10 - 640) * 0.8 + 640, which is 0.8x +
    // 136, so x = 630 lands on the centre at 640. For y the offset is 16 + 72 = 88. The last
    // element carries the fade of 0.5 where a plain affine matrix has 1.
    const float mat[16] = {0.8f, 0, 0, 0, 0, 0.8f, 0, 0, 0, 0, 1, 0, 10 * 0.8f + 640 * 0.2f, 20 * 0.8f + 360 * 0.2f, 0,
                           0.5f};
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(registers[i], mat[i], 1e-4) << "mat " << i;
    // Scale and offset from pixels to clip space: x = 0 gives -1 and x = 1280 gives 1, while y is
    // flipped, so 0 gives 1 and 720 gives -1.
    const float screenSize[4] = {2.0f / 1280.0f, -2.0f / 720.0f, -1.0f, 1.0f};
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(registers[16 + i], screenSize[i]) << "ScreenSize " << i;
    context_->ResetTransform(device_);
    EXPECT_FALSE(context_->IsTransformBound());
    EXPECT_EQ(device_->GetVertexShader(), nullptr) << "back to the fixed-function path";
    device_->End2D();
}

TEST_F(DrawListTest, PixelIndexesSelectTheDeviceModeAndAMissingShaderDrawsAsIndexZero) {
    ASSERT_TRUE(device_->Begin2D());
    // The order matters: index 13 expects mode 5 only because index 12 has just left the device in
    // it.
    const struct {
        std::uint32_t index, mode;
    } cases[] = {{0, 3}, {1, 4}, {2, 1}, {3, 0}, {8, 5}, {12, 5}, {13, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        context_->SetPixelIndex(device_, c.index);
        EXPECT_EQ(device_->States().textureStageMode, c.mode) << "13 and above change only the cache";
        EXPECT_EQ(context_->CachedPixelIndex(), c.index);
    }
    EXPECT_EQ(device_->Get2DPixelShader(), context_->PixelShader(8));
    Prim2DContext bare;  // no shader pack
    // The device still holds a shader and mode 5 from the loop, so the call has to put back the
    // mode of index 0 and also clear the shader.
    bare.SetPixelIndex(device_, 9);
    EXPECT_EQ(device_->States().textureStageMode, 3u);
    EXPECT_EQ(device_->Get2DPixelShader(), nullptr);
    device_->End2D();
}

TEST_F(DrawListTest, TheShaderPackFillsItsSlotsAndHandles) {
    for (int i = 0; i < kPrim2DPixelShaders; ++i) EXPECT_NE(context_->PixelShader(i), nullptr) << i;
    EXPECT_NE(context_->AlphaMaskParam(), 0u);
    EXPECT_NE(context_->GaussBlurDir(), 0u);
    EXPECT_NE(context_->GaussBlurKeisuu(), 0u);
}

}  // namespace
