// The route lines' geometry without a device: the ribbons' corners and mitres, the discs and the
// arrow heads as written into the marker buffer's own copies, their colours by route type and
// set, the segments drawn once a frame, the points out of view, the sets' and groups' limits and
// the shared helpers (type slots, the scale by the view's distance, the colour table); and the
// shared buffer's index patterns and its streams on a headless device.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "battle/screen/arrow_marker_buffer.h"
#include "engine/device/stream.h"
#include "march/road_graph.h"
#include "render/view_set.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/core/stage.h"
#include "stage/overlay/arrow_tex_marker.h"
#include "tests/stage/stage_fixture.h"

namespace zorel::test {
namespace {

// 2048 grid units are 1000 world units.
constexpr std::int32_t kArrowTestGrid = 2048;
constexpr float kArrowTestPi = 3.14159265f;

class ArrowMarkerTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        ASSERT_NE(CreateArrowMarkerBuffer(), nullptr);
        // The eye 300 units from the target: the markers' scale is 2.
        LookFrom(300.0f);
        GetStage().cameraCtrl.distance = GetZoomLevelDistance(3);
        marker.Begin();
        marker.BeginGroup();
    }
    void TearDown() override {
        while (marker.lockCount > 0) marker.End();
        DeleteArrowMarkerBuffer();
        ResetPlayRender();
        StageFixture::TearDown();
    }

    // The frame ended and the next one begun with a group open.
    void NextFrame() {
        marker.End();
        marker.Begin();
        marker.BeginGroup();
    }

    // The view looks along +z at the origin from `distance` behind it.
    static void LookFrom(float distance) {
        GetMainView().SetLookAt(vhgl::S_VECTOR4{0.0f, 0.0f, -distance, 1.0f},
                                   vhgl::S_VECTOR4{0.0f, 0.0f, 0.0f, 1.0f}, vhgl::S_VECTOR4{0.0f, 1.0f, 0.0f, 0.0f},
                                   0.0f, 0.6f, 10.0f, 1000000.0f, 1.5f, 1.0f);
    }

    // Node i at the grid point (in units of 1000 world units, or raw grid units).
    const CNode* At(std::size_t i, float x, float z) {
        nodes[i].x = static_cast<std::int32_t>(std::lround(x * kArrowTestGrid));
        nodes[i].z = static_cast<std::int32_t>(std::lround(z * kArrowTestGrid));
        return &nodes[i];
    }

    static SRouteSegment Segment(const CNode* first, const CNode* second, int type, int set) {
        SRouteSegment s;
        s.first = first;
        s.second = second;
        s.type = type;
        s.set = set;
        s.index = 1;
        s.indexEnd = 5;
        return s;
    }

    static const SMarkerVertex* Vertices(int set, EMarkerPrimitive kind) {
        return GetArrowMarkerBuffer()->Copy(static_cast<std::uint32_t>(set), kind);
    }

    CArrowTexMarker marker;
    std::array<CNoneTargetNode, 8> nodes{};
};

TEST_F(ArrowMarkerTest, CoincidentNodesGiveHeadingZeroAndNoMitre) {
    const CNode* a = At(0, 10.0f, 10.0f);
    const CNode* b = At(1, 10.0f, 10.0f);
    const CNode* before = At(2, 10.0f, 9.0f);
    SRouteSegment s = Segment(a, b, 1, CArrowTexMarker::kSetA);
    s.previous = before;
    ASSERT_TRUE(marker.AddRouteSegment(s));
    ASSERT_EQ(marker.countA.quads, 1u);
    // Heading 0 (along +z): the sides lie along x, one half-width (scale 2 x 0.5) either side.
    const SMarkerVertex* v = Vertices(CArrowTexMarker::kSetA, EMarkerPrimitive::Quads);
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(v[k].z, 10000.0f, 1e-2f) << k;
        EXPECT_NEAR(std::fabs(v[k].x - 10000.0f), 1.0f, 1e-3f) << k;
    }
    EXPECT_NEAR(v[0].x, 9999.0f, 1e-2f);
    EXPECT_NEAR(v[1].x, 10001.0f, 1e-2f);
}

TEST_F(ArrowMarkerTest, BendsWidenTheRibbonByTheMitre) {
    struct Case {
        const char* name;
        float toX;
        float toZ;
        float divisor;
    };
    const Case cases[] = {
        {"straight on", 0.0f, 2.0f, 1.0f},
        {"a right angle", 1.0f, 1.0f, std::cos(kArrowTestPi / 4.0f)},
        // Nearly back on itself: the widening stops at 80 degrees.
        {"a hairpin", 0.02f, 0.0f, std::cos(1.3962634f)},
    };
    for (const Case& c : cases) {
        NextFrame();
        const CNode* before = At(0, 0.0f, 0.0f);
        const CNode* from = At(1, 0.0f, 1.0f);
        const CNode* to = At(2, c.toX, c.toZ);
        ASSERT_TRUE(marker.BuildSegment(from, to, before, nullptr, 1, CArrowTexMarker::kSetA, 1.0f, 1.0f, -1.0f));
        const SMarkerVertex* v = Vertices(CArrowTexMarker::kSetA, EMarkerPrimitive::Quads);
        const float across = std::hypot(v[1].x - v[0].x, v[1].z - v[0].z);
        EXPECT_NEAR(across / 2.0f, 1.0f / c.divisor, 2e-3f / c.divisor) << c.name;
        // The open end keeps the plain width.
        EXPECT_NEAR(std::hypot(v[3].x - v[2].x, v[3].z - v[2].z), 2.0f, 1e-3f) << c.name;
    }
    // The right angle's start corners are the corners of the join: (-1, +1) and (+1, -1) off the node.
    NextFrame();
    ASSERT_TRUE(marker.BuildSegment(At(1, 0.0f, 1.0f), At(2, 1.0f, 1.0f), At(0, 0.0f, 0.0f), nullptr, 1,
                                    CArrowTexMarker::kSetA, 1.0f, 1.0f, -1.0f));
    const SMarkerVertex* v = Vertices(CArrowTexMarker::kSetA, EMarkerPrimitive::Quads);
    EXPECT_NEAR(v[0].x, -1.0f, 2e-3f);
    EXPECT_NEAR(v[0].z, 1001.0f, 2e-3f);
    EXPECT_NEAR(v[1].x, 1.0f, 2e-3f);
    EXPECT_NEAR(v[1].z, 999.0f, 2e-3f);
}

TEST_F(ArrowMarkerTest, ASegmentIsWrittenOncePerFrameAndTypeUnlessItsIndicesFollow) {
    const CNode* a = At(0, 1.0f, 1.0f);
    const CNode* b = At(1, 2.0f, 1.0f);
    const SRouteSegment s = Segment(a, b, 2, CArrowTexMarker::kSetA);
    EXPECT_TRUE(marker.AddRouteSegment(s));
    EXPECT_FALSE(marker.AddRouteSegment(s));
    EXPECT_EQ(marker.countA.quads, 1u);
    // Another type has a map of its own; the outline set keeps the first map.
    EXPECT_TRUE(marker.AddRouteSegment(Segment(a, b, 3, CArrowTexMarker::kSetA)));
    EXPECT_TRUE(marker.AddRouteSegment(Segment(a, b, 2, CArrowTexMarker::kSetB)));
    EXPECT_FALSE(marker.AddRouteSegment(Segment(a, b, 2, CArrowTexMarker::kSetB)));
    EXPECT_EQ(marker.countA.quads, 2u);
    EXPECT_EQ(marker.countB.quads, 1u);
    // Consecutive indices are written again.
    SRouteSegment last = s;
    last.index = 4;
    EXPECT_TRUE(marker.AddRouteSegment(last));
    EXPECT_EQ(marker.countA.quads, 3u);
    // Without either node nothing is written; the next frame starts with empty maps.
    EXPECT_FALSE(marker.AddRouteSegment(Segment(a, nullptr, 2, CArrowTexMarker::kSetA)));
    NextFrame();
    EXPECT_TRUE(marker.AddRouteSegment(s));
    EXPECT_EQ(marker.countA.quads, 1u);
}

TEST_F(ArrowMarkerTest, OutlinesAreDarkRedForTypeZeroAndWhiteOtherwise) {
    for (int type = 0; type < 4; ++type) {
        NextFrame();
        const CNode* a = At(0, 1.0f, 1.0f);
        const CNode* b = At(1, 1.0f, 2.0f);
        ASSERT_TRUE(marker.AddNodeDisc(a, type, CArrowTexMarker::kSetB, 1.0f));
        ASSERT_TRUE(marker.AddNodeDisc(a, type, CArrowTexMarker::kSetA, 1.0f));
        ASSERT_TRUE(marker.AddRouteSegment(Segment(a, b, type, CArrowTexMarker::kSetB)));
        const std::uint32_t outline = type == 0 ? 0xFF6E1414u : 0xFFFFFFFFu;
        const SMarkerVertex* disc = Vertices(CArrowTexMarker::kSetB, EMarkerPrimitive::Discs);
        const SMarkerVertex* coloured = Vertices(CArrowTexMarker::kSetA, EMarkerPrimitive::Discs);
        for (std::uint32_t k = 0; k < CArrowMarkerBuffer::kDiscVertices; ++k) {
            EXPECT_EQ(disc[k].colour, outline) << "type " << type << " vertex " << k;
            EXPECT_EQ(coloured[k].colour, GetMarkerColor(type, 1.0f)) << "type " << type << " vertex " << k;
        }
        // The ribbon's start is unfaded (no weight); its end, weighted 1, a third of each channel.
        const SMarkerVertex* quad = Vertices(CArrowTexMarker::kSetB, EMarkerPrimitive::Quads);
        EXPECT_EQ(quad[0].colour, outline) << type;
        EXPECT_EQ(quad[1].colour, outline) << type;
        const std::uint32_t third = type == 0 ? 0x55240606u : 0x55555555u;
        EXPECT_EQ(quad[2].colour, third) << type;
        EXPECT_EQ(quad[3].colour, third) << type;
    }
}

TEST_F(ArrowMarkerTest, DiscsLieFlatAtTheirNodeMovedByTheTypeOffset) {
    for (int type = 0; type < 4; ++type) {
        NextFrame();
        ASSERT_TRUE(marker.AddNodeDisc(At(0, 3.0f, 4.0f), type, CArrowTexMarker::kSetA, 0.5f));
        const float offset = static_cast<float>(type - 1) * 0.3f;
        const SMarkerVertex* v = Vertices(CArrowTexMarker::kSetA, EMarkerPrimitive::Discs);
        EXPECT_NEAR(v[0].x, 3000.0f + offset, 1e-3f) << type;
        EXPECT_NEAR(v[0].z, 4000.0f + offset, 1e-3f) << type;
        for (std::uint32_t k = 0; k < CArrowMarkerBuffer::kDiscVertices; ++k) EXPECT_FLOAT_EQ(v[k].y, 1.9f);
        // The ring: radius scale x 1.3, the first point straight ahead along +z, a sixteenth turn apart.
        EXPECT_NEAR(v[1].z - v[0].z, 2.6f, 1e-4f);
        EXPECT_NEAR(v[1].x - v[0].x, 0.0f, 1e-4f);
        EXPECT_NEAR(v[5].x - v[0].x, 2.6f, 1e-4f);
    }
    // The outline's disc is wider.
    NextFrame();
    ASSERT_TRUE(marker.AddNodeDisc(At(0, 3.0f, 4.0f), 1, CArrowTexMarker::kSetB, 1.0f));
    const SMarkerVertex* v = Vertices(CArrowTexMarker::kSetB, EMarkerPrimitive::Discs);
    EXPECT_NEAR(v[1].z - v[0].z, 2.8f, 1e-4f);
}

TEST_F(ArrowMarkerTest, ArrowHeadsPointOnFromTheLastSegmentAtItsEndHeight) {
    const CNode* from = At(0, 1.0f, 1.0f);
    const CNode* tip = At(1, 2.0f, 1.0f);
    ASSERT_TRUE(marker.AddRouteSegment(Segment(from, tip, 2, CArrowTexMarker::kSetB)));
    ASSERT_TRUE(marker.AddArrowHead(tip, from, 2, CArrowTexMarker::kSetB));
    ASSERT_TRUE(marker.AddArrowHead(tip, from, 2, CArrowTexMarker::kSetA));
    const SMarkerVertex* outline = Vertices(CArrowTexMarker::kSetB, EMarkerPrimitive::Triangles);
    const SMarkerVertex* coloured = Vertices(CArrowTexMarker::kSetA, EMarkerPrimitive::Triangles);
    const float tipX = 2000.0f + 0.3f;
    // Pointing along +x: the point 2.2 (outline) or 2 (coloured) x the scale of 2 beyond the tip.
    EXPECT_NEAR(outline[0].x - tipX, 4.4f, 1e-3f);
    EXPECT_NEAR(coloured[0].x - tipX, 4.0f, 1e-3f);
    // The barbs three eighths of a turn either way.
    EXPECT_NEAR(coloured[1].x - tipX, -4.0f * std::sqrt(0.5f), 1e-3f);
    EXPECT_NEAR(coloured[2].x - tipX, -4.0f * std::sqrt(0.5f), 1e-3f);
    EXPECT_NEAR(coloured[1].z - coloured[2].z, 8.0f * std::sqrt(0.5f), 1e-3f);
    for (int k = 0; k < 3; ++k) {
        EXPECT_FLOAT_EQ(outline[k].y, marker.lastEndHeight);
        EXPECT_EQ(outline[k].colour, 0xFF0D145Bu);
        EXPECT_EQ(coloured[k].colour, GetMarkerColor(2, 1.0f));
    }
}

TEST_F(ArrowMarkerTest, PointsOutOfViewAreSkippedButSucceed) {
    const CNode* near = At(0, 1.0f, 1.0f);
    const CNode* far = At(1, 40.0f, 0.0f);
    const CNode* farther = At(2, 41.0f, 0.0f);
    EXPECT_TRUE(marker.AddNodeDisc(far, 1, CArrowTexMarker::kSetA, 1.0f));
    EXPECT_TRUE(marker.AddArrowHead(far, near, 1, CArrowTexMarker::kSetA));
    EXPECT_TRUE(marker.AddRouteSegment(Segment(far, farther, 1, CArrowTexMarker::kSetA)));
    EXPECT_EQ(marker.countA.discs, 0u);
    EXPECT_EQ(marker.countA.triangles, 0u);
    EXPECT_EQ(marker.countA.quads, 0u);
    // One end in view is enough for a segment.
    EXPECT_TRUE(marker.AddRouteSegment(Segment(near, far, 1, CArrowTexMarker::kSetA)));
    EXPECT_EQ(marker.countA.quads, 1u);

    // From the farthest zoom levels a point is in view when the view's projection shows it.
    GetStage().cameraCtrl.distance = 174000.0;
    EXPECT_TRUE(marker.IsPointVisible(vhgl::S_VECTOR4{0.0f, 0.0f, 1000.0f, 1.0f}));
    EXPECT_FALSE(marker.IsPointVisible(vhgl::S_VECTOR4{0.0f, 0.0f, -1000.0f, 1.0f}));
    EXPECT_FALSE(marker.IsPointVisible(vhgl::S_VECTOR4{100000.0f, 0.0f, 1000.0f, 1.0f}));
    // Nearer, within 37,500 units of the view's target.
    GetStage().cameraCtrl.distance = 173999.0;
    EXPECT_TRUE(marker.IsPointVisible(vhgl::S_VECTOR4{0.0f, 0.0f, -37499.0f, 1.0f}));
    EXPECT_FALSE(marker.IsPointVisible(vhgl::S_VECTOR4{0.0f, 0.0f, -37500.0f, 1.0f}));
}

TEST_F(ArrowMarkerTest, TheSetsAndTheGroupsHaveTheirLimits) {
    const CNode* a = At(0, 1.0f, 1.0f);
    const CNode* b = At(1, 1.0f, 2.0f);
    for (std::uint32_t i = 0; i < CArrowTexMarker::kMaxQuads; ++i) {
        ASSERT_TRUE(marker.BuildSegment(a, b, nullptr, nullptr, 1, CArrowTexMarker::kSetA, 1.0f, 1.0f, -1.0f)) << i;
    }
    EXPECT_FALSE(marker.BuildSegment(a, b, nullptr, nullptr, 1, CArrowTexMarker::kSetA, 1.0f, 1.0f, -1.0f));
    for (std::uint32_t i = 0; i < CArrowTexMarker::kMaxTriangles; ++i) {
        ASSERT_TRUE(marker.AddArrowHead(b, a, 1, CArrowTexMarker::kSetA)) << i;
    }
    EXPECT_FALSE(marker.AddArrowHead(b, a, 1, CArrowTexMarker::kSetA));
    for (std::uint32_t i = 0; i < CArrowTexMarker::kMaxDiscs; ++i) {
        ASSERT_TRUE(marker.AddNodeDisc(a, 1, CArrowTexMarker::kSetA, 1.0f)) << i;
    }
    EXPECT_FALSE(marker.AddNodeDisc(a, 1, CArrowTexMarker::kSetA, 1.0f));
    EXPECT_EQ(marker.countA.quads, 2048u);
    EXPECT_EQ(marker.countA.triangles, 512u);
    EXPECT_EQ(marker.countA.discs, 600u);
    // The other set is not full.
    EXPECT_TRUE(marker.AddNodeDisc(a, 1, CArrowTexMarker::kSetB, 1.0f));
    // A set out of range is refused.
    EXPECT_FALSE(marker.AddNodeDisc(a, 1, 2, 1.0f));

    // Groups: each records both sets' ranges; past 300 nothing more is added.
    marker.End();
    marker.Begin();
    for (std::uint32_t g = 0; g < CArrowTexMarker::kMaxGroups; ++g) {
        marker.BeginGroup();
        ASSERT_TRUE(marker.AddNodeDisc(a, 1, CArrowTexMarker::kSetB, 1.0f)) << g;
        marker.EndGroup();
    }
    EXPECT_EQ(marker.groupStartB[299].discs, 299u);
    EXPECT_EQ(marker.groupEndB[299].discs, 300u);
    EXPECT_EQ(marker.groupEndA[299].discs, 0u);
    marker.BeginGroup();
    EXPECT_FALSE(marker.AddNodeDisc(a, 1, CArrowTexMarker::kSetB, 1.0f));
    EXPECT_FALSE(marker.AddRouteSegment(Segment(a, b, 1, CArrowTexMarker::kSetB)));
    EXPECT_FALSE(marker.AddArrowHead(b, a, 1, CArrowTexMarker::kSetB));
    marker.EndGroup();
    EXPECT_EQ(marker.countB.discs, 300u);
    // The next frame starts over.
    marker.End();
    marker.Begin();
    EXPECT_EQ(marker.groupCount, 0u);
    EXPECT_EQ(marker.countB.discs, 0u);
}

TEST_F(ArrowMarkerTest, BeginAndEndNest) {
    const CNode* a = At(0, 1.0f, 1.0f);
    ASSERT_TRUE(marker.AddNodeDisc(a, 1, CArrowTexMarker::kSetA, 1.0f));
    // An inner Begin keeps what was written; only the outer End unlocks the buffer.
    marker.Begin();
    EXPECT_EQ(marker.countA.discs, 1u);
    marker.End();
    EXPECT_TRUE(GetArrowMarkerBuffer()->IsLocked());
    marker.End();
    EXPECT_FALSE(GetArrowMarkerBuffer()->IsLocked());
    // An End too many does nothing.
    marker.End();
    EXPECT_EQ(marker.lockCount, 0);
    marker.Begin();
    EXPECT_TRUE(GetArrowMarkerBuffer()->IsLocked());
    EXPECT_EQ(marker.countA.discs, 0u);
}

TEST(ArrowMarkerHelpers, RouteTypeSlots) {
    const std::pair<int, int> cases[] = {{-1, 0}, {0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 0}};
    for (const auto& [type, slot] : cases) EXPECT_EQ(GetRouteTypeSlot(type), slot) << type;
}

TEST(ArrowMarkerHelpers, ColoursByRouteType) {
    const std::pair<int, std::uint32_t> cases[] = {
        {0, 0xFFC43D19u}, {1, 0xFF1919C4u}, {2, 0xFF1B98DEu}, {3, 0xFF1B98DEu}, {4, 0xFFC43D19u}, {-3, 0xFF1919C4u},
    };
    for (const auto& [type, colour] : cases) {
        EXPECT_EQ(GetMarkerColor(type, 1.0f), colour) << type;
        // The mix changes nothing.
        EXPECT_EQ(GetMarkerColor(type, 0.25f), colour) << type;
    }
    EXPECT_EQ(GetMarkerHeadOutlineColor(0), 0xFFC43D0Cu);
    EXPECT_EQ(GetMarkerOutlineColor(0), 0xFF6E1414u);
    EXPECT_EQ(GetMarkerOutlineColor(3), 0xFFFFFFFFu);
}

class ArrowMarkerScaleTest : public ::testing::Test {
protected:
    void TearDown() override { ResetPlayRender(); }
};

TEST_F(ArrowMarkerScaleTest, TheScaleFollowsTheViewsDistance) {
    struct Case {
        float distance;
        float scale;
    };
    // Nearer than 150 units twice the distance over 150, kept within 0.32 and 1.
    const Case cases[] = {{10.0f, 0.32f}, {30.0f, 0.4f},  {60.0f, 0.8f},     {100.0f, 1.0f},
                          {150.0f, 1.0f}, {300.0f, 2.0f}, {24000.0f, 160.0f}};
    for (const Case& c : cases) {
        GetMainView().SetLookAt(vhgl::S_VECTOR4{0.0f, c.distance, 0.0f, 1.0f},
                                   vhgl::S_VECTOR4{0.0f, 0.0f, 0.0f, 1.0f}, vhgl::S_VECTOR4{0.0f, 0.0f, 1.0f, 0.0f},
                                   0.0f, 0.6f, 1.0f, 1000000.0f, 1.5f, 1.0f);
        EXPECT_NEAR(GetMarkerScale(), c.scale, 1e-4f * c.scale) << c.distance;
    }
}

TEST(ArrowMarkerBufferPatterns, EachKindIndexesItsOwnVertices) {
    struct Case {
        EMarkerPrimitive kind;
        std::size_t at;
        std::array<std::uint16_t, 3> triangle;
    };
    const Case cases[] = {
        // Quad 5: (20, 21, 22), (22, 21, 23).
        {EMarkerPrimitive::Quads, 30, {20, 21, 22}},
        {EMarkerPrimitive::Quads, 33, {22, 21, 23}},
        {EMarkerPrimitive::Triangles, 21, {21, 22, 23}},
        // Disc 2: the centre 34, its first triangle, and the last closing on the first ring vertex.
        {EMarkerPrimitive::Discs, 96, {34, 35, 36}},
        {EMarkerPrimitive::Discs, 96 + 45, {34, 50, 35}},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint16_t> pattern = CArrowMarkerBuffer::IndexPattern(c.kind);
        ASSERT_GE(pattern.size(), c.at + 3);
        EXPECT_EQ(pattern[c.at], c.triangle[0]) << c.at;
        EXPECT_EQ(pattern[c.at + 1], c.triangle[1]) << c.at;
        EXPECT_EQ(pattern[c.at + 2], c.triangle[2]) << c.at;
    }
    // Every pattern fills its kind and stays inside its vertex stream.
    for (int k = 0; k < 3; ++k) {
        const auto kind = static_cast<EMarkerPrimitive>(k);
        const std::vector<std::uint16_t> pattern = CArrowMarkerBuffer::IndexPattern(kind);
        EXPECT_EQ(pattern.size(), CArrowMarkerBuffer::Capacity(kind) * CArrowMarkerBuffer::IndicesPer(kind)) << k;
        std::uint16_t largest = 0;
        for (std::uint16_t i : pattern) largest = std::max(largest, i);
        EXPECT_EQ(largest + 1u, CArrowMarkerBuffer::StreamBytes(kind) / sizeof(SMarkerVertex)) << k;
    }
}

class ArrowMarkerBufferTest : public StageFixture {
protected:
    void TearDown() override {
        DeleteArrowMarkerBuffer();
        StageFixture::TearDown();
    }
};

TEST_F(ArrowMarkerBufferTest, WithoutADeviceTheWritesGoToTheCopies) {
    CArrowMarkerBuffer* buffer = CreateArrowMarkerBuffer();
    EXPECT_EQ(CreateArrowMarkerBuffer(), buffer) << "one buffer";
    EXPECT_FALSE(buffer->CreateStreams());
    EXPECT_EQ(buffer->Write(0, EMarkerPrimitive::Quads), nullptr) << "nothing to write to while unlocked";
    buffer->Lock();
    EXPECT_EQ(buffer->Write(1, EMarkerPrimitive::Discs), buffer->Copy(1, EMarkerPrimitive::Discs));
    EXPECT_EQ(buffer->Write(2, EMarkerPrimitive::Discs), nullptr);
    buffer->Unlock();
}

TEST_F(ArrowMarkerBufferTest, StreamsAreMadeAgainWithoutGrowingAndAllGivenBack) {
    MakeDevice();
    const std::int32_t before = DeviceMemory();
    CArrowMarkerBuffer* buffer = CreateArrowMarkerBuffer();
    ASSERT_TRUE(CreateMarkerStreams());
    const std::int32_t made = DeviceMemory();
    EXPECT_GT(made, before);
    ASSERT_NE(buffer->Declaration(), nullptr);
    for (int k = 0; k < 3; ++k) {
        const auto kind = static_cast<EMarkerPrimitive>(k);
        for (std::uint32_t set = 0; set < 2; ++set) {
            ASSERT_NE(buffer->VertexStream(set, kind), nullptr);
            EXPECT_EQ(buffer->VertexStream(set, kind)->size, CArrowMarkerBuffer::StreamBytes(kind));
        }
        ASSERT_NE(buffer->IndexStream(kind), nullptr);
        EXPECT_EQ(buffer->IndexStream(kind)->indexCount,
                  CArrowMarkerBuffer::Capacity(kind) * CArrowMarkerBuffer::IndicesPer(kind));
    }
    // A device reset makes them again: the ones before are given back first.
    ASSERT_TRUE(CreateMarkerStreams());
    EXPECT_EQ(DeviceMemory(), made);
    // Locked, the writes go to the device's streams.
    buffer->Lock();
    EXPECT_NE(buffer->Write(0, EMarkerPrimitive::Quads), nullptr);
    EXPECT_NE(buffer->Write(0, EMarkerPrimitive::Quads), buffer->Copy(0, EMarkerPrimitive::Quads));
    DeleteArrowMarkerBuffer();
    EXPECT_EQ(GetArrowMarkerBuffer(), nullptr);
    EXPECT_EQ(DeviceMemory(), before);
}

}  // namespace
}  // namespace zorel::test
