// The arcs over the map: the ribbon's shape (heading, width by the view, the parabola's apex), the
// fade at its ends, the kinds' colours, the nested opening and closing, the list's bound, the arcs
// between the demo's cities and to a town's buildings, the draw that empties the list, and the
// streams and the declaration given back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "data/game.h"
#include "data/scenario_load.h"
#include "engine/device/graphics_device.h"
#include "march/target_func.h"
#include "platform/headless/gfx_headless.h"
#include "render/view_passes.h"
#include "render/view_set.h"
#include "rules/game_start.h"
#include "stage/core/stage.h"
#include "stage/overlay/arch_marker.h"
#include "tests/stage/stage_fixture.h"
#include "tests/support/demo_archive.h"

namespace zorel::test {
namespace {

namespace headless = platform::gfx::headless;
using ArchVertex = CArchMarker::SVertex;

// The view the shape tests look from: the eye 5000 units from the point it looks at, so the core
// band reaches 5000 / 300 out on each side and the rims 1.3 times as far.
constexpr float kArchEyeDistance = 5000.0f;
constexpr float kArchCoreHalf = kArchEyeDistance / 300.0f;
constexpr float kArchRimHalf = 1.3f * kArchCoreHalf;

// Vertex k of segment n's twelve: the core quad (0-3), the rim of side g (4-7), of side h (8-11).
const ArchVertex& ArchVertexOf(const CArchMarker& marker, std::uint32_t segment, std::uint32_t k) {
    return marker.Vertices()[12 * segment + k];
}
std::uint32_t ArchAlpha(const ArchVertex& v) { return v.color >> 24; }
std::uint32_t ArchRgb(const ArchVertex& v) { return v.color & 0xFFFFFFu; }
float ArchFlatDistance(const ArchVertex& a, const ArchVertex& b) { return std::hypot(a.x - b.x, a.z - b.z); }

void ArchLookFrom(float distance) {
    CView& view = GetMainView();
    view.target = vhgl::S_VECTOR4{0.0f, 0.0f, 0.0f, 1.0f};
    view.eye = vhgl::S_VECTOR4{0.0f, distance * 0.6f, -distance * 0.8f, 1.0f};
}

// ---- the ribbon, without a device (the marker writes into its own copy)

class ArchMarkerShapeTest : public ::testing::Test {
protected:
    void SetUp() override { ArchLookFrom(kArchEyeDistance); }
    void TearDown() override { ResetPlayRender(); }
    CArchMarker marker_;
};

TEST_F(ArchMarkerShapeTest, AnArcRisesAlongAParabolaToItsApexAndCrossesItsHeading) {
    struct Case {
        const char* what;
        vhgl::S_VECTOR4 from;
        vhgl::S_VECTOR4 to;
        float apex;  // the height at the middle sample
        // The direction side g points to from the line (x, z).
        float sideX;
        float sideZ;
    };
    const Case cases[] = {
        // Straight up: no heading, so the arc heads along +z and side g points to +x; the length
        // is the climb alone (600), a quarter of it over the higher end.
        {"the same x and z", {1000, 100, 2000, 1}, {1000, 700, 2000, 1}, 701.0f + 150.0f, 1.0f, 0.0f},
        {"a short arc rises a quarter of its length", {1000, 50, 1000, 1}, {1300, 50, 1400, 1}, 51.0f + 125.0f, 0.8f, -0.6f},
        {"a long arc rises at most 5000", {0, 0, 0, 1}, {40000, 200, 0, 1}, 201.0f + 5000.0f, 0.0f, -1.0f},
        {"an arc heading south-west", {9000, 300, 9000, 1}, {6000, 100, 5000, 1}, 301.0f + 0.25f * std::sqrt(9e6f + 4e4f + 16e6f),
         -0.8f, 0.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        marker_.Begin();
        ASSERT_TRUE(marker_.BuildArc(c.from, c.to, 0));
        EXPECT_EQ(marker_.quadCount, CArchMarker::kQuadsPerArc);
        // The ends one unit over the places, the middle at the apex.
        const ArchVertex& start = ArchVertexOf(marker_, 0, 0);
        const ArchVertex& middle = ArchVertexOf(marker_, 10, 0);
        const ArchVertex& end = ArchVertexOf(marker_, 19, 2);
        EXPECT_NEAR(start.y, c.from.y + 1.0f, 1e-3f);
        EXPECT_NEAR(middle.y, c.apex, c.apex * 1e-5f);
        EXPECT_NEAR(end.y, c.to.y + 1.0f, 1e-2f);
        // The samples step evenly along the straight line between the ends.
        for (std::uint32_t n = 0; n < 20; ++n) {
            const ArchVertex& g = ArchVertexOf(marker_, n, 0);
            const ArchVertex& h = ArchVertexOf(marker_, n, 1);
            const float t = static_cast<float>(n) / 20.0f;
            EXPECT_NEAR((g.x + h.x) * 0.5f, c.from.x + t * (c.to.x - c.from.x), 0.05f) << n;
            EXPECT_NEAR((g.z + h.z) * 0.5f, c.from.z + t * (c.to.z - c.from.z), 0.05f) << n;
            EXPECT_EQ(g.y, h.y) << n;
        }
        // The core's two vertices of a sample lie on either side of the line, w out; side g as
        // the case says.
        const float midX = (c.from.x + c.to.x) * 0.5f;
        const float midZ = (c.from.z + c.to.z) * 0.5f;
        EXPECT_NEAR(middle.x, midX + c.sideX * kArchCoreHalf, 0.01f);
        EXPECT_NEAR(middle.z, midZ + c.sideZ * kArchCoreHalf, 0.01f);
        const ArchVertex& other = ArchVertexOf(marker_, 10, 1);
        EXPECT_NEAR(other.x, midX - c.sideX * kArchCoreHalf, 0.01f);
        EXPECT_NEAR(other.z, midZ - c.sideZ * kArchCoreHalf, 0.01f);
        // The rims run from the core's edges out to 1.3 w.
        EXPECT_NEAR(ArchFlatDistance(ArchVertexOf(marker_, 10, 4), other), kArchCoreHalf + kArchRimHalf, 0.01f);
        EXPECT_NEAR(ArchFlatDistance(ArchVertexOf(marker_, 10, 5), middle), 0.0f, 0.01f);
        EXPECT_NEAR(ArchFlatDistance(ArchVertexOf(marker_, 10, 8), other), 0.0f, 0.01f);
        EXPECT_NEAR(ArchFlatDistance(ArchVertexOf(marker_, 10, 9), middle), kArchCoreHalf + kArchRimHalf, 0.01f);
        marker_.End();
    }
}

TEST_F(ArchMarkerShapeTest, TheBandsWidenWithTheViewsDistance) {
    for (const float distance : {300.0f, 48000.0f}) {
        SCOPED_TRACE(distance);
        ArchLookFrom(distance);
        marker_.Begin();
        ASSERT_TRUE(marker_.BuildArc({0, 0, 0, 1}, {0, 0, 1000, 1}, 3));
        EXPECT_NEAR(ArchFlatDistance(ArchVertexOf(marker_, 4, 0), ArchVertexOf(marker_, 4, 1)), 2.0f * distance / 300.0f,
                    distance * 1e-5f);
        marker_.End();
    }
}

TEST_F(ArchMarkerShapeTest, TheEndsFadeInOverFiveSamplesAndOutAgain) {
    const std::uint32_t ramp[21] = {0, 51, 102, 153, 204, 255, 255, 255, 255, 255, 255,
                                    255, 255, 255, 255, 255, 204, 153, 102, 51, 0};
    marker_.Begin();
    ASSERT_TRUE(marker_.BuildArc({0, 0, 0, 1}, {3000, 0, 0, 1}, 1));
    for (std::uint32_t n = 0; n < 20; ++n) {
        SCOPED_TRACE(n);
        // Of each quad, the first two vertices stand at sample n, the last two at n + 1.
        for (std::uint32_t k = 0; k < 12; ++k) {
            const std::uint32_t sample = k % 4 < 2 ? n : n + 1;
            EXPECT_EQ(ArchAlpha(ArchVertexOf(marker_, n, k)), ramp[sample]) << "vertex " << k;
        }
    }
    marker_.End();
}

TEST_F(ArchMarkerShapeTest, EachKindColoursItsCoreAndItsRims) {
    struct Case {
        int kind;
        std::uint32_t core;
        std::uint32_t rim;
    };
    const Case cases[] = {
        {0, 0x36D639, 0x134914}, {1, 0x80FF80, 0xFFFF80}, {2, 0x36D639, 0x134914}, {3, 0xA7A7A7, 0x434343},
        {4, 0x80FF80, 0xFFFF37}, {5, 0xE6351E, 0xFFFFFF}, {6, 0xE52222, 0xFFFFFF}, {7, 0x1BE21B, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        marker_.Begin();
        ASSERT_TRUE(marker_.BuildArc({0, 0, 0, 1}, {2000, 0, 500, 1}, c.kind));
        for (std::uint32_t n = 0; n < 20; ++n) {
            for (std::uint32_t k = 0; k < 12; ++k) {
                EXPECT_EQ(ArchRgb(ArchVertexOf(marker_, n, k)), k < 4 ? c.core : c.rim) << "segment " << n << " vertex " << k;
            }
        }
        marker_.End();
    }
    marker_.Begin();
    for (const int kind : {-1, 8}) EXPECT_FALSE(marker_.BuildArc({0, 0, 0, 1}, {2000, 0, 500, 1}, kind)) << kind;
    EXPECT_EQ(marker_.quadCount, 0u);
    marker_.End();
}

TEST_F(ArchMarkerShapeTest, NestedOpeningsShareOneListUntilTheLastClose) {
    const vhgl::S_VECTOR4 a{0, 0, 0, 1};
    const vhgl::S_VECTOR4 b{1000, 0, 1000, 1};
    EXPECT_FALSE(marker_.BuildArc(a, b, 0)) << "nothing to write into before the marker is opened";
    marker_.Begin();
    const ArchVertex* list = marker_.Vertices();
    ASSERT_TRUE(marker_.BuildArc(a, b, 0));
    marker_.Begin();
    EXPECT_EQ(marker_.quadCount, 60u) << "an inner opening keeps what was written";
    EXPECT_EQ(marker_.Vertices(), list);
    ASSERT_TRUE(marker_.BuildArc(a, b, 0));
    marker_.End();
    EXPECT_EQ(marker_.lockCount, 1);
    EXPECT_TRUE(marker_.BuildArc(a, b, 0)) << "still open after the inner close";
    marker_.End();
    EXPECT_EQ(marker_.lockCount, 0);
    EXPECT_EQ(marker_.quadCount, 180u);
    EXPECT_FALSE(marker_.BuildArc(a, b, 0)) << "closed";
    marker_.End();
    EXPECT_EQ(marker_.lockCount, 0) << "a close too many is ignored";
    marker_.Begin();
    EXPECT_EQ(marker_.quadCount, 0u) << "the next frame's opening empties the list";
    marker_.End();
}

TEST_F(ArchMarkerShapeTest, TheListNeverRunsPastItsThousandAndTwentyFourQuads) {
    marker_.Begin();
    for (int arc = 0; arc < 17; ++arc) ASSERT_TRUE(marker_.BuildArc({0, 0, 0, 1}, {1000, 0, 0, 1}, 0)) << arc;
    EXPECT_EQ(marker_.quadCount, 1020u);
    EXPECT_FALSE(marker_.BuildArc({0, 0, 0, 1}, {1000, 0, 0, 1}, 0));
    marker_.quadCount = 964;
    EXPECT_TRUE(marker_.BuildArc({0, 0, 0, 1}, {1000, 0, 0, 1}, 0)) << "the last quad of the list";
    EXPECT_EQ(marker_.quadCount, 1024u);
    marker_.End();
}

TEST_F(ArchMarkerShapeTest, WithoutStreamsTheDrawOnlyEmptiesTheList) {
    marker_.Begin();
    ASSERT_TRUE(marker_.BuildArc({0, 0, 0, 1}, {1000, 0, 0, 1}, 0));
    marker_.End();
    marker_.Draw(nullptr);
    EXPECT_EQ(marker_.quadCount, 0u);
}

// ---- the marker's own device objects

class ArchMarkerDeviceTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        MakeDevice();
        ArchLookFrom(kArchEyeDistance);
    }
    void TearDown() override {
        ResetPlayRender();
        StageFixture::TearDown();
    }
};

TEST_F(ArchMarkerDeviceTest, TheSetUpMakesTheStreamsAndTheReleaseGivesThemAndTheDeclarationBack) {
    const std::int32_t before = DeviceMemory();
    CArchMarker marker;
    ASSERT_TRUE(marker.Setup(nullptr, CArchMarker::CreateVertexDeclaration()));
    ASSERT_NE(marker.vertexStream, nullptr);
    ASSERT_NE(marker.indexStream, nullptr);
    ASSERT_NE(marker.vertexDeclaration, nullptr);
    EXPECT_GT(DeviceMemory(), before);

    // The arcs go straight into the locked stream; nested openings share the one lock.
    marker.Begin();
    const ArchVertex* list = marker.Vertices();
    ASSERT_NE(list, nullptr);
    marker.Begin();
    ASSERT_TRUE(marker.BuildArc({0, 0, 0, 1}, {1000, 0, 0, 1}, 0));
    marker.End();
    EXPECT_EQ(marker.Vertices(), list);
    marker.End();
    EXPECT_EQ(marker.Vertices(), nullptr) << "the stream is unlocked";

    // A lock that fails writes nothing.
    headless::SetFailure(headless::Failure::Lock, true);
    marker.Begin();
    EXPECT_FALSE(marker.BuildArc({0, 0, 0, 1}, {1000, 0, 0, 1}, 0));
    EXPECT_EQ(marker.quadCount, 0u);
    marker.End();
    headless::SetFailure(headless::Failure::Lock, false);

    // Released while open: the lock is closed and everything goes back.
    marker.Begin();
    marker.Release();
    EXPECT_EQ(marker.vertexStream, nullptr);
    EXPECT_EQ(marker.indexStream, nullptr);
    EXPECT_EQ(marker.vertexDeclaration, nullptr);
    EXPECT_EQ(marker.lockCount, 0);
    EXPECT_EQ(DeviceMemory(), before);
}

// ---- on the demo map with its cities, towns and shaders

class ArchMarkerDemoTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        std::string error;
        ASSERT_TRUE(CopyDemoArchive(folder_, &error)) << error;
        ASSERT_TRUE(InitDataArchive());
        MakeDevice();
        ASSERT_TRUE(InitStage());
        ASSERT_TRUE(LoadScenarioData(1));
        ASSERT_TRUE(StartNewGame(1));
        // Town 2 (place 62) found, so that its buildings stand on the map.
        GetGameData().towns[2].townCode = 1;
        ASSERT_TRUE(stage().Setup());
        ASSERT_TRUE(stage().LoadGround());
        ASSERT_TRUE(stage().LoadObjects());
        ArchLookFrom(kArchEyeDistance);
    }
    void TearDown() override {
        CStage::ResetForTests();
        ResetPlayRender();
        ResetGameData();
        StageFixture::TearDown();
    }
    static CStage& stage() { return GetStage(); }
    static CArchMarker& marker() { return GetStage().archMarker; }
    static vhgl::S_VECTOR4 PositionOf(const CArtificialObject& object) {
        const vhgl::S_MATRIX& m = object.GetMatrix(0);
        return {m.m[3][0], m.m[3][1], m.m[3][2], 1.0f};
    }
    // The point a sample of the arc stands at: the middle of its core quad's two vertices.
    static vhgl::S_VECTOR4 SampleAt(std::uint32_t n) {
        const ArchVertex& a = n < 20 ? ArchVertexOf(marker(), n, 0) : ArchVertexOf(marker(), 19, 2);
        const ArchVertex& b = n < 20 ? ArchVertexOf(marker(), n, 1) : ArchVertexOf(marker(), 19, 3);
        return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f, 1.0f};
    }
    static void ExpectNearPoint(const vhgl::S_VECTOR4& got, float x, float y, float z) {
        EXPECT_NEAR(got.x, x, 0.05f);
        EXPECT_NEAR(got.y, y, 0.05f);
        EXPECT_NEAR(got.z, z, 0.05f);
    }
    // The DrawIndexedPrimitive calls of the device's log as (vertex count, primitive count).
    std::vector<std::pair<std::uint32_t, std::uint32_t>> Draws() const {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> draws;
        for (const headless::CallRecord& call : headless::Calls(device_->GetPlatformDevice())) {
            if (call.kind == headless::CallKind::DrawIndexedPrimitive) draws.emplace_back(call.args[3], call.args[5]);
        }
        return draws;
    }
};

TEST_F(ArchMarkerDemoTest, ACityArcLeapsBetweenTheTwoCitiesObjects) {
    ASSERT_NE(marker().vertexStream, nullptr) << "the stage's set-up makes the marker's streams";
    ASSERT_NE(marker().vertexDeclaration, nullptr);
    const vhgl::S_VECTOR4 a = PositionOf(stage().cityObjects.pool[0]);
    const vhgl::S_VECTOR4 b = PositionOf(stage().cityObjects.pool[1]);
    ASSERT_GT(std::hypot(a.x - b.x, a.z - b.z), 1000.0f) << "two cities apart";
    marker().Begin();
    marker().AddCityArc(GetPlaceFunc(0), GetPlaceFunc(1), 6);
    ASSERT_EQ(marker().quadCount, 60u);
    ExpectNearPoint(SampleAt(0), a.x, a.y + 1.0f, a.z);
    ExpectNearPoint(SampleAt(20), b.x, b.y + 1.0f, b.z);
    EXPECT_EQ(ArchRgb(ArchVertexOf(marker(), 3, 0)), CArchMarker::CoreColor(6));
    marker().End();
}

TEST_F(ArchMarkerDemoTest, AnArcNeedsTwoCitiesAndRoomForItsSixtyQuads) {
    struct Case {
        const char* what;
        std::uint32_t written;
        std::uint32_t placeA;
        std::uint32_t placeB;
        std::uint32_t after;
    };
    const Case cases[] = {
        {"room for one more", 963, 0, 1, 1023},
        {"no room with 964 written", 964, 0, 1, 964},
        {"an empty list", 0, 2, 5, 60},
        {"a place of no city", 0, 0, 470, 0},
        {"a place beyond the bound ones", 0, 600, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        marker().Begin();
        marker().quadCount = c.written;
        marker().AddCityArc(GetPlaceFunc(c.placeA), GetPlaceFunc(c.placeB), 0);
        EXPECT_EQ(marker().quadCount, c.after);
        marker().End();
    }
    marker().Begin();
    marker().AddCityArc(nullptr, GetPlaceFunc(1), 0);
    marker().AddCityArc(GetPlaceFunc(0), nullptr, 0);
    EXPECT_EQ(marker().quadCount, 0u) << "a missing place";
    marker().End();
}

TEST_F(ArchMarkerDemoTest, ANodeArcRunsFromACityToTheBuildingAtATownsNodeInKindTwo) {
    const CBuildingObject* town = BuildingObjectOfPlace(GetPlaceFunc(62));
    ASSERT_NE(town, nullptr);
    const vhgl::S_VECTOR4 from = PositionOf(stage().cityObjects.pool[3]);
    const vhgl::S_VECTOR4 to = PositionOf(*town);
    marker().Begin();
    marker().AddNodeArc(GetPlaceFunc(3), GetPlaceFunc(62));
    ASSERT_EQ(marker().quadCount, 60u);
    ExpectNearPoint(SampleAt(0), from.x, from.y + 1.0f, from.z);
    ExpectNearPoint(SampleAt(20), to.x, to.y + 1.0f, to.z);
    EXPECT_EQ(ArchRgb(ArchVertexOf(marker(), 0, 0)), CArchMarker::CoreColor(CArchMarker::kNodeArcKind));
    EXPECT_EQ(ArchRgb(ArchVertexOf(marker(), 0, 4)), CArchMarker::RimColor(CArchMarker::kNodeArcKind));

    // A gate's node has no town building, a place bound to no node none at all, and the arc
    // starts from a city only.
    marker().quadCount = 0;
    const std::int16_t node61 = GetPlaceFunc(61)->nodeIndex;
    GetPlaceFunc(61)->nodeIndex = -1;
    for (const auto& [from, to] : {std::pair<std::uint32_t, std::uint32_t>{3, 360}, {3, 61}, {600, 62}, {470, 62}}) {
        marker().AddNodeArc(GetPlaceFunc(from), GetPlaceFunc(to));
        EXPECT_EQ(marker().quadCount, 0u) << from << " to " << to;
    }
    GetPlaceFunc(61)->nodeIndex = node61;
    marker().AddNodeArc(GetPlaceFunc(3), nullptr);
    EXPECT_EQ(marker().quadCount, 0u);
    marker().quadCount = 964;
    marker().AddNodeArc(GetPlaceFunc(3), GetPlaceFunc(62));
    EXPECT_EQ(marker().quadCount, 964u) << "no room";
    marker().End();
}

TEST_F(ArchMarkerDemoTest, TheMarkerPassDrawsTheArcsOnceAndEmptiesTheList) {
    headless::SetCallLogEnabled(device_->GetPlatformDevice(), true);
    const auto frame = [&] {
        headless::ClearCalls(device_->GetPlatformDevice());
        EXPECT_TRUE(device_->BeginScene(vhgl::kClearColor | vhgl::kClearDepth, 0xFF404040u, 1.0f, 0));
        EXPECT_TRUE(stage().DrawMarkers());
        device_->EndScene();
    };
    marker().Begin();
    marker().AddCityArc(GetPlaceFunc(0), GetPlaceFunc(1), 0);
    marker().AddCityArc(GetPlaceFunc(2), GetPlaceFunc(11), 5);
    marker().End();
    ASSERT_EQ(marker().quadCount, 120u);
    frame();
    using Draw = std::pair<std::uint32_t, std::uint32_t>;
    EXPECT_EQ(Draws(), (std::vector<Draw>{{480u, 240u}})) << "one list of 480 vertices, two triangles a quad";
    EXPECT_EQ(marker().quadCount, 0u);
    frame();
    EXPECT_TRUE(Draws().empty()) << "nothing written, nothing drawn";
    EXPECT_EQ(marker().quadCount, 0u);
}

}  // namespace
}  // namespace zorel::test
