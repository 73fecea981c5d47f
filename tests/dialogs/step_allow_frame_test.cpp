// One headless frame of a three-step indicator half-way from step 0 to step 1: one draw-list
// entry, and in the device's call log each lit cell's four prims with their rectangles, the mask
// and the strip writing only the destination alpha and the bar blended by it.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "dialogs/step_allow.h"
#include "tests/ui/bare_stations.h"
#include "tests/ui/prim_fixture.h"

namespace zorel::test {
namespace {

// Per draw: the colour-write mask, the source and destination blend factors, the quads.
struct Draw {
    std::uint32_t writeMask, source, destination, quads;
    friend bool operator==(const Draw&, const Draw&) = default;
};
std::ostream& operator<<(std::ostream& out, const Draw& d) {
    return out << "{mask " << d.writeMask << ", " << d.source << "/" << d.destination << ", " << d.quads << " quads}";
}

struct Rect {
    float top, bottom;
    friend bool operator==(const Rect&, const Rect&) = default;
};
std::ostream& operator<<(std::ostream& out, const Rect& r) { return out << "{" << r.top << ", " << r.bottom << "}"; }

using CThreeSteps = CCmnDlgStepAllow<SEIRYOKU_20_10_01_04_LAYER_ID, 26, 3>;

class StepAllowFrameTest : public PrimTest {
protected:
    void SetUp() override {
        PrimTest::SetUp();
        saved_ = g_Prim2DContext;
        g_Prim2DContext = context_.get();
    }
    void TearDown() override {
        g_Prim2DContext = saved_;
        PrimTest::TearDown();
    }
    Prim2DContext* saved_ = nullptr;
};

TEST_F(StepAllowFrameTest, AThreeStepIndicatorMidSlide) {
    ScopedBareStations stations;
    CThreeSteps s;
    s.requestedStep = 0;
    for (int i = 0; i < 9; ++i) s.Update();
    s.requestedStep = 1;
    for (int i = 0; i < 5; ++i) s.Update();
    ASSERT_EQ(s.blendCounter, 8);
    s.Draw();
    ASSERT_EQ(context_->RangeCount(), 1);
    // The bare stations have no pictures: give every prim one of the device's textures.
    for (SStepAllowCell& c : s.cells) {
        for (CPrimSprt* p : {static_cast<CPrimSprt*>(&c.track), static_cast<CPrimSprt*>(&c.mask), &c.overflow,
                             static_cast<CPrimSprt*>(&c.highlight)}) {
            p->texture = Texture(0);
        }
    }
    hl::ClearCalls(PlatformDevice());
    context_->FlushDrawList(kDrawKeyDefault, 0);
    constexpr std::uint32_t kColourWriteState = 168;
    constexpr std::uint32_t kSourceBlendState = 19;
    constexpr std::uint32_t kDestinationBlendState = 20;
    Draw state{15, 5, 6, 0};  // the 2-D pass starts in mode 0
    std::vector<Draw> draws;
    for (const hl::CallRecord& call : Calls()) {
        if (call.kind == hl::CallKind::SetRenderState) {
            if (call.args[0] == kColourWriteState) state.writeMask = call.args[1];
            if (call.args[0] == kSourceBlendState) state.source = call.args[1];
            if (call.args[0] == kDestinationBlendState) state.destination = call.args[1];
        } else if (call.kind == hl::CallKind::DrawIndexedPrimitive) {
            draws.push_back({state.writeMask, state.source, state.destination, call.args[5] / 2});
        }
    }
    const Draw track{15, 5, 6, 3};   // mode 0
    const Draw mask{8, 2, 1, 3};     // mode 6: only the destination alpha
    const Draw maskAndStrip{8, 2, 1, 4};
    const Draw bar{15, 7, 8, 3};     // mode 3: weighted by the destination alpha
    // Step 2 (unlit), step 1 (the bar coming in from above), step 0 (the bar leaving, its strip).
    EXPECT_EQ(draws, (std::vector<Draw>{track, mask, track, mask, bar, track, maskAndStrip, bar}));

    std::vector<Rect> rects;
    for (const DrawnQuad& q : Quads()) {
        EXPECT_EQ(q.left, 10.0f);
        EXPECT_EQ(q.right, 26.0f);
        rects.push_back({q.top, q.bottom});
    }
    // Each cell's 3-slices keep a 16-pixel head and a 36-pixel tail.
    const std::vector<Rect> want = {
        {268, 284}, {284, 486}, {486, 522}, {268, 284}, {284, 486}, {486, 522},  // step 2: track, mask
        {138, 154}, {154, 240}, {240, 276}, {138, 154}, {154, 240}, {240, 276},  // step 1: track, mask
        {73, 89},   {89, 175},  {175, 211},                                      // its bar: b -65, a 138
        {8, 24},    {24, 110},  {110, 146}, {8, 24},    {24, 110},  {110, 146},  // step 0: track, mask
        {146, 215},                                                              // its 69-pixel strip
        {77, 93},   {93, 179},  {179, 215},                                      // its bar: b 69, a 138
    };
    EXPECT_EQ(rects, want);
}

}  // namespace
}  // namespace zorel::test
