// Masks and depth in 2-D drawing, as the headless device records them: what each draw is made
// with (the depth comparison and writes, the blend factors and the channels written). The pixels
// themselves are drawn by the windowed back end's own cases.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "prim_fixture.h"

namespace {

using namespace zorel::test;
using gfx::RenderState;

// The tests read what was set on the device, not pixels: they note the states before drawing,
// draw, then replay the call log to find what each draw was made with.
class MaskDepthTest : public PrimTest {
protected:
    // The render states in force at each draw since the log was cleared, starting from the
    // device's values when it was cleared.
    [[nodiscard]] std::vector<std::map<RenderState, std::uint32_t>> StatesAtDraws(
        const std::map<RenderState, std::uint32_t>& start) const {
        // A state that no logged call sets keeps its value from start, so the caller has to read
        // start before drawing.
        std::map<RenderState, std::uint32_t> now = start;
        std::vector<std::map<RenderState, std::uint32_t>> draws;
        for (const hl::CallRecord& call : Calls()) {
            if (call.kind == hl::CallKind::SetRenderState) {
                const auto state = static_cast<RenderState>(call.args[0]);
                // States missing from start are passed over, and asking for one later with at()
                // throws.
                if (now.contains(state)) now[state] = call.args[1];
            } else if (call.kind == hl::CallKind::DrawIndexedPrimitive) {
                // The map is copied for each draw, so later state changes do not alter what was
                // noted for earlier ones.
                draws.push_back(now);
            }
        }
        return draws;
    }

    // Called after a draw, this would give the values the draw left behind, which are wrong as a
    // start for the replay.
    [[nodiscard]] std::map<RenderState, std::uint32_t> Now(std::initializer_list<RenderState> states) const {
        std::map<RenderState, std::uint32_t> m;
        for (RenderState s : states) m[s] = DeviceState(s);
        return m;
    }
};

// Each state a test looks up with at() has to be listed here, or the lookup throws.
constexpr std::initializer_list<RenderState> kStates = {
    RenderState::DepthEnable, RenderState::DepthWriteEnable, RenderState::DepthFunc, RenderState::SrcBlend,
    RenderState::DestBlend,   RenderState::ColorWriteEnable, RenderState::AlphaTestEnable};

TEST_F(MaskDepthTest, OverlappingSpritesDrawWithTheirDepthsUnderALessOrEqualTest) {
    for (const bool nearFirst : {true, false}) {
        SCOPED_TRACE(nearFirst);
        CPrimSprt a;
        CPrimSprt b;
        a.SetBox({0, 0}, {20, 20});
        b.SetBox({10, 10}, {20, 20});
        a.depth = nearFirst ? 0.2f : 0.5f;
        b.depth = nearFirst ? 0.5f : 0.2f;
        const auto start = Now(kStates);
        const std::vector<DrawnQuad> q = DrawRange(a, b);
        ASSERT_EQ(q.size(), 2u);
        // The quads come out in the order they were queued, not sorted by depth, and each keeps
        // its own depth although both share one batch.
        EXPECT_FLOAT_EQ(q[0].z, a.depth);
        EXPECT_FLOAT_EQ(q[1].z, b.depth);
        const auto draws = StatesAtDraws(start);
        ASSERT_EQ(draws.size(), 1u) << "like sprites share one batch";
        EXPECT_EQ(draws[0].at(RenderState::DepthEnable), 1u);
        EXPECT_EQ(draws[0].at(RenderState::DepthWriteEnable), 1u);
        EXPECT_EQ(draws[0].at(RenderState::DepthFunc), gfx::StateValue(gfx::CompareFunc::LessEqual));
    }
}

// The mask has to come first, since the sprite after it is weighted by the alpha the mask left in
// the target. Where that alpha is 0.25, the result is a quarter sprite and three quarters
// background.
TEST_F(MaskDepthTest, AMaskWritesAlphaOnlyAndAMaskedSpriteBlendsByIt) {
    CPrimSprt mask;
    mask.SetBox({0, 0}, {32, 32});
    mask.SetBlendIndex(6);
    CPrimSprt inside;
    inside.SetBox({0, 0}, {64, 64});
    inside.SetBlendIndex(3);
    const auto start = Now(kStates);
    EXPECT_EQ(DrawRange(mask, inside).size(), 2u);
    const auto draws = StatesAtDraws(start);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].at(RenderState::ColorWriteEnable), gfx::kColorWriteAlpha);
    // One and Zero replace the old alpha outright instead of mixing with it.
    EXPECT_EQ(draws[0].at(RenderState::SrcBlend), gfx::StateValue(gfx::BlendFactor::One));
    EXPECT_EQ(draws[0].at(RenderState::DestBlend), gfx::StateValue(gfx::BlendFactor::Zero));
    // With the alpha test on, faint mask texels could be dropped, leaving the old alpha in the
    // target there.
    EXPECT_EQ(draws[0].at(RenderState::AlphaTestEnable), 0u);
    // All four channels have to be turned back on after the mask, or the sprite would change alpha
    // alone.
    EXPECT_EQ(draws[1].at(RenderState::ColorWriteEnable), 0xFu);
    EXPECT_EQ(draws[1].at(RenderState::SrcBlend), gfx::StateValue(gfx::BlendFactor::DestAlpha));
    EXPECT_EQ(draws[1].at(RenderState::DestBlend), gfx::StateValue(gfx::BlendFactor::InvDestAlpha));
}

// The box at depth 0.0 acts as a stopper: under a less-or-equal test the fill at 0.1 fails inside
// the 32-pixel square and shows just around it. This needs the box drawn first and its depth
// written.
TEST_F(MaskDepthTest, ADepthOnlyBoxWritesNoColourButItsDepth) {
    CPrimBoxFill stop;
    stop.SetBox({0, 0}, {32, 32});
    stop.SetBlendIndex(11);
    stop.depth = 0.0f;
    CPrimBoxFill fill;
    fill.SetBox({0, 0}, {64, 64});
    fill.depth = 0.1f;
    const auto start = Now(kStates);
    const std::vector<DrawnQuad> q = DrawRange(stop, fill);
    ASSERT_EQ(q.size(), 2u);
    EXPECT_FLOAT_EQ(q[1].z, 0.1f);
    const auto draws = StatesAtDraws(start);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].at(RenderState::ColorWriteEnable), 0u);
    EXPECT_EQ(draws[0].at(RenderState::DepthWriteEnable), 1u);
    EXPECT_EQ(draws[1].at(RenderState::ColorWriteEnable), 0xFu);
    EXPECT_EQ(draws[1].at(RenderState::DepthEnable), 1u);
}

}  // namespace
