// A route line as a player sees it: the real stage on the OpenGL device with the demo archive
// (stage_gl_fixture.h), the camera at zoom level 3 over the land east of city 0, and
// a three-node route of a hostile army written into the marker as the route arrows write one
// (discs at its start, the outline set, then the coloured set, an arrow head at its end) and drawn
// by the stage's marker pass. Probes read the red ribbon along both segments and its white
// outline beside it, and the arrow head past the last node. On a mismatch the picture is written
// next to the test's output and named.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "battle/screen/arrow_marker_buffer.h"
#include "march/road_graph.h"
#include "stage/core/stage.h"
#include "stage/overlay/arrow_tex_marker.h"
#include "tests/stage/gl/stage_gl_fixture.h"

namespace zorel::test {
namespace {

using namespace stagegl;

// The route's nodes (node units) east of city 0, running north, away from the camera, so that the
// ribbon's width lies across the screen; it bends a little at the middle one.
constexpr std::array<std::array<float, 2>, 3> kArrowGlNodes = {{{72000, 60000}, {72000, 68000}, {74000, 76000}}};
constexpr int kArrowGlHostile = 1;

class ArrowMarkerGlTest : public StageGlTest {
protected:
    [[nodiscard]] const char* Folder() const override { return "arrow_marker_gl"; }

    void SetUp() override {
        StageGlTest::SetUp();
        for (std::size_t i = 0; i < nodes_.size(); ++i) {
            nodes_[i].x = static_cast<std::int32_t>(kArrowGlNodes[i][0]);
            nodes_[i].z = static_cast<std::int32_t>(kArrowGlNodes[i][1]);
        }
    }

    // The route written as the route arrows write a leg: one group, the start's discs in both
    // sets, then each set's segments and arrow head.
    void WriteRoute(CArrowTexMarker& marker) {
        const CNode* n[3] = {&nodes_[0], &nodes_[1], &nodes_[2]};
        marker.Begin();
        marker.BeginGroup();
        (void)marker.AddNodeDisc(n[0], kArrowGlHostile, CArrowTexMarker::kSetB, 1.0f);
        (void)marker.AddNodeDisc(n[0], kArrowGlHostile, CArrowTexMarker::kSetA, 1.0f);
        for (int set : {CArrowTexMarker::kSetB, CArrowTexMarker::kSetA}) {
            for (std::uint32_t k = 1; k < 3; ++k) {
                SRouteSegment s;
                s.first = n[k - 1];
                s.second = n[k];
                s.previous = k >= 2 ? n[k - 2] : nullptr;
                s.next = k + 1 < 3 ? n[k + 1] : nullptr;
                s.index = 0;
                s.indexEnd = 3;
                s.type = kArrowGlHostile;
                s.set = set;
                EXPECT_TRUE(marker.AddRouteSegment(s)) << "set " << set << " segment " << k;
            }
            EXPECT_TRUE(marker.AddArrowHead(n[2], n[1], kArrowGlHostile, set));
        }
        marker.EndGroup();
        marker.End();
    }

    // The route written after the stage's preparation, drawn by the marker pass.
    void BeforeDraw() override { WriteRoute(GetStage().arrowTexMarker); }
    [[nodiscard]] bool DrawsMarkers() const override { return true; }

    // The screen point of a world point.
    [[nodiscard]] static bool ScreenOfWorld(const vhgl::S_VECTOR4& p, float* sx, float* sy) {
        const vhgl::S_VECTOR4 s = GetMainView().WorldToScreen(p);
        *sx = s.x;
        *sy = s.y;
        return s.w != 0.0f && s.x >= 0.0f && s.y >= 0.0f && s.x < kWidth && s.y < kHeight;
    }

    std::array<CNoneTargetNode, 3> nodes_{};
};

// The ribbon's red as the display shows it (the vertex colour's bytes taken as they are, the
// display encoding them): red well above green and blue.
bool ArrowGlRibbonRed(Rgb c) { return c.r > 170 && c.r - c.g > 60 && c.r - c.b > 60; }
// The outline's white over the ground.
bool ArrowGlOutlineWhite(Rgb c) { return c.r > 185 && c.g > 185 && c.b > 185; }

TEST_F(ArrowMarkerGlTest, AThreeNodeRouteShowsItsRibbonOverItsOutlineAndItsHead) {
    StartScenario(0);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(GetArrowMarkerBuffer(), nullptr) << "the stage's set-up makes the marker buffer";
    ASSERT_NE(GetArrowMarkerBuffer()->Declaration(), nullptr) << "and its streams with the device";
    CStage& stage = GetStage();
    DrawFrameAt(3, kArrowGlNodes[1][0] * kNodeUnit, kArrowGlNodes[1][1] * kNodeUnit);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(stage.cameraCtrl.ZoomLevel(), 3);
    const CArrowTexMarker& marker = stage.arrowTexMarker;
    ASSERT_EQ(marker.groupCount, 1u);
    ASSERT_EQ(marker.countA.quads, 2u) << "both segments in view";
    ASSERT_EQ(marker.countB.triangles, 1u);

    const std::string picture = "arrow_marker_zoom3";
    // Along each segment, near its start where the line is least faded: the ribbon's middle is
    // red, and crossing it the red gives way to the white outline before the ground.
    int ribbon = 0;
    int outlined = 0;
    int probes = 0;
    for (int k = 1; k < 3; ++k) {
        const vhgl::S_VECTOR4 a = marker.NodePosition(&nodes_[k - 1], kArrowGlHostile);
        const vhgl::S_VECTOR4 b = marker.NodePosition(&nodes_[k], kArrowGlHostile);
        for (float t : {0.12f, 0.18f, 0.24f, 0.30f}) {
            // Lifted as the marker pass lifts the lines from zoom level 3 out.
            const float lift = 1.8f + 10.0f;
            const vhgl::S_VECTOR4 mid{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t + lift, a.z + (b.z - a.z) * t, 1.0f};
            const vhgl::S_VECTOR4 ahead{a.x + (b.x - a.x) * (t + 0.01f), a.y + (b.y - a.y) * (t + 0.01f) + lift,
                                        a.z + (b.z - a.z) * (t + 0.01f), 1.0f};
            float sx = 0.0f, sy = 0.0f, hx = 0.0f, hy = 0.0f;
            if (!ScreenOfWorld(mid, &sx, &sy) || !ScreenOfWorld(ahead, &hx, &hy)) {
                ADD_FAILURE() << "segment " << k << " at " << t << " is off the screen";
                continue;
            }
            ++probes;
            const Rgb centre = Pixel(static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy)));
            if (ArrowGlRibbonRed(centre)) ++ribbon;
            // Across the line on screen, both ways, in half-pixel steps: past the last red pixel
            // within two pixels a white one.
            const float dx = hx - sx;
            const float dy = hy - sy;
            const float length = std::hypot(dx, dy);
            if (!(length > 0.0f)) continue;
            const float nx = -dy / length;
            const float ny = dx / length;
            for (float side : {-1.0f, 1.0f}) {
                float lastRed = -1.0f;
                bool white = false;
                for (float step = 0.0f; step <= 16.0f; step += 0.5f) {
                    const Rgb c = Pixel(static_cast<int>(std::lround(sx + side * nx * step)),
                                        static_cast<int>(std::lround(sy + side * ny * step)));
                    if (ArrowGlRibbonRed(c)) {
                        lastRed = step;
                    } else if (lastRed >= 0.0f && step - lastRed <= 2.0f && ArrowGlOutlineWhite(c)) {
                        white = true;
                        break;
                    }
                }
                if (white) ++outlined;
            }
        }
    }
    if (ribbon != probes) {
        ADD_FAILURE() << "the red ribbon showed at " << ribbon << " of " << probes << " probes";
        KeepPicture(picture);
    }
    // The outline is a pixel or so wide at this distance: at least half the sides show it.
    if (outlined < probes) {
        ADD_FAILURE() << "the white outline showed beside the ribbon on " << outlined << " of " << probes * 2
                      << " sides";
        KeepPicture(picture);
    }
    // The arrow head: beyond the last node along the last segment, red (its point lies 320 units
    // past the node; a third of that is well inside the head).
    const vhgl::S_VECTOR4 tip = marker.NodePosition(&nodes_[2], kArrowGlHostile);
    const vhgl::S_VECTOR4 from = marker.NodePosition(&nodes_[1], kArrowGlHostile);
    const float along = std::hypot(tip.x - from.x, tip.z - from.z);
    const float reach = 0.3f * 2.0f * GetMarkerScale();
    const vhgl::S_VECTOR4 head{tip.x + (tip.x - from.x) / along * reach, marker.lastEndHeight + 10.0f,
                               tip.z + (tip.z - from.z) / along * reach, 1.0f};
    float hx = 0.0f, hy = 0.0f;
    ASSERT_TRUE(ScreenOfWorld(head, &hx, &hy)) << "the arrow head is off the screen";
    const Rgb headColour = Pixel(static_cast<int>(std::lround(hx)), static_cast<int>(std::lround(hy)));
    if (!ArrowGlRibbonRed(headColour)) {
        ADD_FAILURE() << "the arrow head at pixel " << hx << ", " << hy << ": " << headColour;
        KeepPicture(picture);
    }
}

}  // namespace
}  // namespace zorel::test
