// An arc between two demo cities over the land map at zoom level 3, drawn by the stage's marker
// pass after the map's own passes: the ribbon's core shows in its kind's colour at its apex, high
// over the ground between the cities, where the map alone shows something else. On a mismatch the
// picture is written next to the test's output and named.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "march/target_func.h"
#include "stage/core/stage.h"
#include "stage/overlay/arch_marker.h"
#include "tests/stage/gl/stage_gl_fixture.h"

namespace zorel::test {
namespace {

using namespace stagegl;

constexpr int kArchGlKind = 5;
constexpr int kArchGlTolerance = 8;
constexpr int kArchGlCities = 12;

class ArchMarkerGlTest : public StageGlTest {
protected:
    [[nodiscard]] const char* Folder() const override { return "arch_marker_gl"; }

    // The arc the balloons would add this frame, between the stage's update and its draw.
    void BeforeDraw() override {
        if (!withArc_) return;
        CArchMarker& marker = GetStage().archMarker;
        marker.Begin();
        marker.AddCityArc(GetPlaceFunc(static_cast<std::uint32_t>(from_)), GetPlaceFunc(static_cast<std::uint32_t>(to_)),
                          kArchGlKind);
        marker.End();
        quadsWritten_ = marker.quadCount;
    }

    // The frame as the strategy frame runs it: the map's passes, then the marker pass.
    [[nodiscard]] bool DrawsMarkers() const override { return true; }

    static vhgl::S_VECTOR4 CityPosition(int city) {
        const vhgl::S_MATRIX& m = GetStage().cityObjects.pool[static_cast<std::size_t>(city)].GetMatrix(0);
        return {m.m[3][0], m.m[3][1], m.m[3][2], 1.0f};
    }

    // The two cities of the demo map (0-11) that stand nearest each other: the arc between them is
    // wide enough on the screen at zoom level 3 for its core to show.
    void PickNearestCities() {
        float best = 0.0f;
        for (int a = 0; a < kArchGlCities; ++a) {
            for (int b = a + 1; b < kArchGlCities; ++b) {
                const vhgl::S_VECTOR4 p = CityPosition(a);
                const vhgl::S_VECTOR4 q = CityPosition(b);
                const float d = std::hypot(q.x - p.x, q.z - p.z);
                if (from_ >= 0 && d >= best) continue;
                best = d;
                from_ = a;
                to_ = b;
            }
        }
    }

    bool withArc_ = false;
    std::uint32_t quadsWritten_ = 0;
    int from_ = -1;
    int to_ = -1;
};

TEST_F(ArchMarkerGlTest, AnArcBetweenTwoCitiesShowsItsCoreColourAtItsApex) {
    StartScenario(1);
    ASSERT_TRUE(GetStage().LoadObjects());
    // The apex: a quarter of the arc's length (at most 5000) over the higher end, which stands one
    // unit over its city, and the whole arc ten units higher when drawn.
    PickNearestCities();
    ASSERT_GE(from_, 0);
    const vhgl::S_VECTOR4 a = CityPosition(from_);
    const vhgl::S_VECTOR4 b = CityPosition(to_);
    const float length = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) + (b.z - a.z) * (b.z - a.z));
    const float apexY = std::max(a.y, b.y) + 1.0f + std::min(length * 0.25f, 5000.0f) + CArchMarker::kDrawLift;
    const float midX = (a.x + b.x) * 0.5f;
    const float midZ = (a.z + b.z) * 0.5f;

    const std::uint32_t core = CArchMarker::CoreColor(kArchGlKind);
    // The vertex colour is linear light, the display shows it encoded.
    const Rgb expected{Encoded((core >> 16 & 0xFF) / 255.0), Encoded((core >> 8 & 0xFF) / 255.0),
                       Encoded((core & 0xFF) / 255.0)};

    DrawFrameAt(3, midX, midZ);
    const vhgl::S_VECTOR4 s = GetMainView().WorldToScreen(vhgl::S_VECTOR4{midX, apexY, midZ, 1.0f});
    const int px = static_cast<int>(std::lround(s.x));
    const int py = static_cast<int>(std::lround(s.y));
    ASSERT_TRUE(s.w != 0.0f && px >= 1 && py >= 1 && px < kWidth - 1 && py < kHeight - 1) << "the apex on the screen";
    const Rgb without = Pixel(px, py);
    EXPECT_GT(Distance(without, expected), 3 * kArchGlTolerance) << "the map alone at the apex: " << without;

    withArc_ = true;
    DrawFrameAt(3, midX, midZ);
    EXPECT_EQ(quadsWritten_, CArchMarker::kQuadsPerArc);
    EXPECT_EQ(GetStage().archMarker.quadCount, 0u) << "the marker pass empties the list";
    bool matched = true;
    for (const auto& [dx, dy] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
        const Rgb got = Pixel(px + dx, py + dy);
        if (Distance(got, expected) > kArchGlTolerance) {
            ADD_FAILURE() << "at (" << px + dx << ", " << py + dy << ") " << got << ", the core's colour " << expected;
            matched = false;
        }
    }
    if (!matched) KeepPicture("arch_marker_gl_apex");
}

}  // namespace
}  // namespace zorel::test
