// The rivers' meshes: strips of two vertices a point with their kind's texture coordinates, the
// whole repeats along a river, the open ends' fade, the shade of a marked cell, the height above
// the ground or the water; the meshes closed per 30,000 vertices; the junctions where three rivers
// or more meet; the base and water passes on the headless device; and everything let go.
#include "stage/scenery/river_render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/device/stream.h"
#include "engine/shader/shader.h"
#include "engine/shader/vertex_input.h"
#include "platform/gfx/types.h"
#include "platform/headless/gfx_headless.h"
#include "render/scene_shader.h"
#include "render/view_set.h"
#include "stage/scenery/curve_web.h"
#include "stage/terrain/stage_desc.h"
#include "tests/stage/stage_fixture.h"
#include "tests/support/lent_shader.h"
#include "tools/databuild/stage_files_writer.h"

namespace zorel::test {
namespace {

constexpr std::uint32_t kRiverGridCells = 256;
constexpr float kRiverCell = 250.0f;
// Every grid point at height 2 (33 units a step); the coarse water over cells 64-127 along x at
// byte 4, above the ground there.
constexpr float kRiverGround = 66.0f;
constexpr float kRiverWater = (4.0f + 0.075f) * 33.0f;
constexpr std::uint32_t kRiverWaterFirstCell = 64;
constexpr std::uint32_t kRiverWaterEndCell = 128;

float RiverHalf(std::uint16_t h) {
    const int exponent = (h >> 10) & 0x1F;
    const int mantissa = h & 0x3FF;
    const float sign = (h & 0x8000) != 0 ? -1.0f : 1.0f;
    if (exponent == 0) return sign * std::ldexp(static_cast<float>(mantissa), -24);
    if (exponent == 31) return sign * INFINITY;
    return sign * std::ldexp(static_cast<float>(mantissa + 1024), exponent - 25);
}

template <typename T, typename Stream>
std::vector<T> RiverRead(Stream* stream, std::size_t count) {
    if (stream == nullptr) return {};
    std::vector<T> out(count);
    const auto* data = static_cast<const T*>(stream->Lock(0, 0, platform::gfx::kLockReadOnly));
    EXPECT_NE(data, nullptr);
    if (data != nullptr) std::copy(data, data + count, out.begin());
    (void)stream->Unlock();
    return out;
}

// A river point (x, z in cells) of a width in world units.
databuild::CurvePoint RiverPoint(float x, float z, float width) {
    return {x * kRiverCell, 0.0f, z * kRiverCell, std::bit_cast<std::uint32_t>(width)};
}

// A straight river along x from cell (x0, z) over `count` points `step` cells apart.
databuild::CurveGroup RiverLine(std::uint16_t kind, float x0, float z, std::uint32_t count, float step, float width) {
    databuild::CurveGroup group;
    group.value = kind;
    for (std::uint32_t i = 0; i < count; ++i) {
        group.points.push_back(RiverPoint(x0 + step * static_cast<float>(i), z, width));
    }
    return group;
}

// A shader of two passes that draws whatever it is given and counts its passes.
class RiverCountingShader final : public vhgl::CShader {
public:
    bool Activate() override { return true; }
    [[nodiscard]] std::uint32_t GetPassCount() const override { return 2; }
    bool BeginPass(std::uint32_t pass) override {
        currentPass = static_cast<std::int32_t>(pass);
        ++passes;
        return true;
    }
    bool Commit() override { return true; }
    int passes = 0;
};

class RiverRenderTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        GetStage().allocator.Init();
        ASSERT_NE(GetStage().allocator.HeapBase(), nullptr);
        MakeDevice();
        deviceMemory_ = DeviceMemory();
        cells_.assign(std::size_t{kRiverGridCells} * kRiverGridCells, CTerrainCell{});
        points_.assign(std::size_t{kRiverGridCells + 1} * (kRiverGridCells + 1), CGrid{});
        for (CGrid& p : points_) p.height = 2;
        water_.assign(std::size_t{kRiverGridCells / 4} * (kRiverGridCells / 4), 0);
        for (std::uint32_t row = kRiverWaterFirstCell / 4; row < kRiverWaterEndCell / 4; ++row) {
            for (std::uint32_t column = 0; column < kRiverGridCells / 4; ++column) {
                water_[row * (kRiverGridCells / 4) + column] = 4;
            }
        }
        desc().Setup(SStageDescSetup{kRiverGridCells, kRiverGridCells, cells_.data(), points_.data(), water_.data(),
                                     nullptr, nullptr, true});
        TerrainHeightScale() = kLandHeightScale;
        ASSERT_TRUE(rivers().Setup(desc(), GetStage().resources, GetStage().riverData));
    }
    void TearDown() override {
        ForgetViewShader();
        rivers().Release();
        EXPECT_TRUE(rivers().StripMeshes().empty());
        EXPECT_TRUE(rivers().JunctionMeshes().empty());
        GetStage().riverData.Release();
        desc().Release();
        (void)device_->ResetBindings();
        EXPECT_EQ(DeviceMemory(), deviceMemory_) << "the rivers kept a device object";
        ReleaseTechniqueShaders();
        StageFixture::TearDown();
    }

    static CStageDesc& desc() { return GetStage().desc; }
    static CRiverRender& rivers() { return GetStage().riverRender; }

    // The network read as the river file gives it: both lists built.
    void Read(const databuild::CurveNetwork& network) {
        databuild::RiverFile file;
        file.rivers = network;
        const std::string bytes = databuild::RiverFileImage(file);
        ASSERT_TRUE(GetStage().ReadRivers(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                          static_cast<std::uint32_t>(bytes.size())));
    }

    [[nodiscard]] static std::vector<SRiverVertex> Vertices(const SRiverMesh& mesh) {
        return RiverRead<SRiverVertex>(mesh.vertices, mesh.vertexCount);
    }
    [[nodiscard]] static std::vector<std::uint16_t> Indices(const SRiverMesh& mesh) {
        return RiverRead<std::uint16_t>(mesh.indices, mesh.indexCount);
    }

    std::vector<CTerrainCell> cells_;
    std::vector<CGrid> points_;
    std::vector<std::uint8_t> water_;
    std::int32_t deviceMemory_ = 0;
};

// A river of kind 0 or 1 is stretched to a whole number of texture repeats (one every 32 half
// widths): the fraction rounds to the nearer whole, and less than one repeat becomes one. Its v
// grows along the river by each segment's share.
TEST_F(RiverRenderTest, AKindZeroOrOneRiverRunsWholeRepeats) {
    struct Case {
        std::uint16_t kind;
        float repeats;  // of the river as it is
        float whole;    // the v at its last point
    };
    const Case cases[] = {{0, 2.6f, 3.0f}, {0, 0.4f, 1.0f}, {1, 3.2f, 3.0f}, {1, 1.5f, 2.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", " << c.repeats << " repeats");
        // Width 100: one repeat every 1600 units, the river three points along x.
        const float length = c.repeats * 1600.0f;
        databuild::CurveNetwork network;
        network.groups.push_back(RiverLine(c.kind, 10.0f, 20.0f, 3, length * 0.5f / kRiverCell, 100.0f));
        Read(network);
        ASSERT_EQ(rivers().StripMeshes().size(), 1u);
        const std::vector<SRiverVertex> v = Vertices(rivers().StripMeshes()[0]);
        ASSERT_EQ(v.size(), 6u);
        for (int j = 0; j < 3; ++j) {
            const float wanted = c.whole * 0.5f * static_cast<float>(j);
            EXPECT_NEAR(RiverHalf(v[2 * j].kind[1]), wanted, 0.004f) << "point " << j;
            EXPECT_EQ(v[2 * j].kind[1], v[2 * j + 1].kind[1]) << "both banks alike";
        }
    }
}

// Kinds 2 and 3 span half the texture along the river by the distance over the river's length in
// the ground plane, the kind-2 river from 0 to 0.5 and kind 3 from 0.5 to 1, and each has an end
// that fades out: kind 2 its first point, kind 3 its last. The others show their points opaque.
TEST_F(RiverRenderTest, KindsTwoAndThreeSpanHalfTheTextureAndFadeAtTheirOpenEnd) {
    struct Case {
        std::uint16_t kind;
        float first, last;  // v at the ends
        int openPoint;      // -1 none
        float columns[2];   // u of the left and right bank
    };
    const Case cases[] = {{0, 0.0f, 1.0f, -1, {0.25f, 0.5f}},
                          {1, 0.0f, 1.0f, -1, {0.5f, 0.75f}},
                          {2, 0.0f, 0.5f, 0, {0.75f, 1.0f}},
                          {3, 0.5f, 1.0f, 4, {0.75f, 1.0f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        databuild::CurveNetwork network;
        // Five points, the river rising along its way: its 3-D distance runs past its length in
        // the ground plane, which the clamp holds.
        databuild::CurveGroup group = RiverLine(c.kind, 10.0f, 20.0f, 5, 2.0f, 400.0f);
        for (std::size_t i = 0; i < group.points.size(); ++i) group.points[i].y = 300.0f * static_cast<float>(i);
        network.groups.push_back(group);
        Read(network);
        ASSERT_EQ(rivers().StripMeshes().size(), 1u);
        const std::vector<SRiverVertex> v = Vertices(rivers().StripMeshes()[0]);
        ASSERT_EQ(v.size(), 10u);
        EXPECT_NEAR(RiverHalf(v[0].kind[1]), c.first, 1e-3f);
        EXPECT_NEAR(RiverHalf(v[8].kind[1]), c.last, 1e-3f);
        for (std::size_t j = 0; j < 5; ++j) {
            const float along = RiverHalf(v[2 * j].kind[1]);
            EXPECT_GE(along, c.first) << "point " << j;
            EXPECT_LE(along, c.last) << "point " << j;
            if (j > 0) {
                EXPECT_GE(along, RiverHalf(v[2 * j - 2].kind[1])) << "point " << j;
            }
            EXPECT_FLOAT_EQ(RiverHalf(v[2 * j].kind[0]), c.columns[0]);
            EXPECT_FLOAT_EQ(RiverHalf(v[2 * j + 1].kind[0]), c.columns[1]);
            const std::uint32_t color = static_cast<int>(j) == c.openPoint ? kRiverColorOpenEnd : kRiverColorPlain;
            EXPECT_EQ(v[2 * j].color, color) << "point " << j;
            EXPECT_EQ(v[2 * j + 1].color, color) << "point " << j;
        }
    }
}

// A strip's vertices: the left bank then the right, half the width to each side of the point
// across the way the river runs there (the mean of the ways in and out), 30 units above the
// ground or the water, whichever lies higher; the flow coordinate (0 or the half width, 0.4 x the
// distance); normal up; the tangent against the way to the next point; shaded where the cell
// under the point has flag 0x02. Its indices run right, left, point by point, and the next river
// joins on with its two repeated indices.
TEST_F(RiverRenderTest, AStripLaysItsBanksAboveTheGroundOrTheWater) {
    // Point 1 lies over the water; the river turns there from +x to +z.
    desc().Cell(62, 20)->flags = 0x02;
    databuild::CurveNetwork network;
    databuild::CurveGroup bend;
    bend.points = {RiverPoint(62.0f, 20.0f, 200.0f), RiverPoint(66.0f, 20.0f, 200.0f),
                   RiverPoint(66.0f, 24.0f, 200.0f)};
    network.groups.push_back(bend);
    network.groups.push_back(RiverLine(0, 10.0f, 40.0f, 2, 4.0f, 100.0f));
    Read(network);
    ASSERT_EQ(rivers().StripMeshes().size(), 1u);
    const SRiverMesh& mesh = rivers().StripMeshes()[0];
    EXPECT_EQ(mesh.vertexCount, 10u);
    const std::vector<SRiverVertex> v = Vertices(mesh);
    ASSERT_EQ(v.size(), 10u);
    const float s = std::sqrt(0.5f);
    struct Expected {
        float x, y, z;
        float flowU, flowV;
        float tangent[3];
        std::uint32_t color;
    };
    const float x0 = 62.0f * kRiverCell;
    const float x1 = 66.0f * kRiverCell;
    const float z0 = 20.0f * kRiverCell;
    const float z1 = 24.0f * kRiverCell;
    const float land = kRiverGround + 30.0f;
    const float water = kRiverWater + 30.0f;
    const float d = 100.0f * s;  // half the width along each axis, on the diagonal
    const Expected wanted[6] = {
        // Point 0 runs along +x: its left bank at +z, its right at -z; shaded.
        {x0, land, z0 + 100.0f, 0.0f, 0.0f, {-1000.0f, 0.0f, 0.0f}, kRiverColorShaded},
        {x0, land, z0 - 100.0f, 100.0f, 0.0f, {-1000.0f, 0.0f, 0.0f}, kRiverColorShaded},
        // Point 1, over the water, turns half way: its banks on the diagonal.
        {x1 - d, water, z0 + d, 0.0f, 400.0f, {0.0f, 0.0f, -1000.0f}, kRiverColorPlain},
        {x1 + d, water, z0 - d, 100.0f, 400.0f, {0.0f, 0.0f, -1000.0f}, kRiverColorPlain},
        // Point 2 along +z, the way of the last segment.
        {x1 - 100.0f, water, z1, 0.0f, 800.0f, {0.0f, 0.0f, -1000.0f}, kRiverColorPlain},
        {x1 + 100.0f, water, z1, 100.0f, 800.0f, {0.0f, 0.0f, -1000.0f}, kRiverColorPlain},
    };
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(testing::Message() << "vertex " << i);
        EXPECT_NEAR(v[i].position[0], wanted[i].x, 0.05f);
        EXPECT_NEAR(v[i].position[1], wanted[i].y, 0.01f);
        EXPECT_NEAR(v[i].position[2], wanted[i].z, 0.05f);
        EXPECT_FLOAT_EQ(RiverHalf(v[i].flow[0]), wanted[i].flowU);
        EXPECT_FLOAT_EQ(RiverHalf(v[i].flow[1]), wanted[i].flowV);
        EXPECT_EQ((std::vector<float>{RiverHalf(v[i].normal[0]), RiverHalf(v[i].normal[1]), RiverHalf(v[i].normal[2]),
                                      RiverHalf(v[i].normal[3])}),
                  (std::vector<float>{0.0f, 1.0f, 0.0f, 0.0f}));
        for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(RiverHalf(v[i].tangent[k]), wanted[i].tangent[k]) << k;
        EXPECT_FLOAT_EQ(RiverHalf(v[i].tangent[3]), 1.0f);
        EXPECT_EQ(v[i].color, wanted[i].color);
    }
    EXPECT_EQ(Indices(mesh), (std::vector<std::uint16_t>{1, 0, 3, 2, 5, 4, 4, 7, 7, 6, 9, 8}));
}

// A mesh is closed after the river that takes it past 30,000 vertices. A river that would not fit
// in the scratch beside the rivers before it starts a mesh of its own, and one longer than the
// whole scratch (51,200 vertices) is left out; the others are built.
TEST_F(RiverRenderTest, MeshesAreClosedPerThirtyThousandVertices) {
    struct Case {
        const char* what;
        std::vector<std::uint32_t> pointCounts;
        std::vector<std::uint32_t> meshVertices;
        // Two a point, and two to join each river after a mesh's first.
        std::vector<std::uint32_t> meshIndices;
    };
    const Case cases[] = {
        {"ten rivers of 4,000 vertices", std::vector<std::uint32_t>(10, 2000), {32000, 8000}, {32014, 8002}},
        {"rivers of 28,000 and 24,000 vertices", {14000, 12000}, {28000, 24000}, {28000, 24000}},
        {"a river of 60,000 vertices between two", {1000, 30000, 1000}, {4000}, {4002}},
        {"one river at 30,000 vertices", {15000}, {30000}, {30000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        databuild::CurveNetwork network;
        for (std::size_t i = 0; i < c.pointCounts.size(); ++i) {
            network.groups.push_back(RiverLine(0, 1.0f, 1.0f + static_cast<float>(i), c.pointCounts[i], 0.005f, 50.0f));
        }
        Read(network);
        std::vector<std::uint32_t> vertices;
        std::vector<std::uint32_t> indices;
        for (const SRiverMesh& mesh : rivers().StripMeshes()) {
            vertices.push_back(mesh.vertexCount);
            indices.push_back(mesh.indexCount);
            ASSERT_NE(mesh.vertices, nullptr);
            ASSERT_NE(mesh.indices, nullptr);
            EXPECT_EQ(mesh.vertices->size, mesh.vertexCount * sizeof(SRiverVertex)) << "exactly sized";
            EXPECT_EQ(mesh.indices->indexCount, mesh.indexCount) << "exactly sized";
        }
        EXPECT_EQ(vertices, c.meshVertices);
        EXPECT_EQ(indices, c.meshIndices);
        EXPECT_EQ(GetStage().allocator.scratchA.used, 0u) << "the scratch rewound";
    }
}

// A junction of three rivers or more: two triangles for each end in list order, (A, centre, B)
// and (B, centre, the next end's A), the bank points half the end point's width to each side
// across the river's way in, every vertex at the ground or water surface itself, the kind
// coordinates of the patch, the flow coordinate (x x 0.5, z x 0.04); flat and plain, whatever
// the strips before left in the scratch. A junction of two ends builds nothing, nor one that
// names a river that is not there.
TEST_F(RiverRenderTest, AJunctionOfThreeEndsOrMoreMakesTwoTrianglesAnEnd) {
    desc().Cell(30, 100)->flags = 0x02;  // the strips there shaded: the junction stays plain
    databuild::CurveNetwork network;
    // Rivers 0 and 1 end at cell (30, 100) from the west and the south; river 2 leaves from it
    // to the east.
    network.groups.push_back(RiverLine(2, 20.0f, 100.0f, 3, 5.0f, 200.0f));
    databuild::CurveGroup south;
    south.points = {RiverPoint(30.0f, 90.0f, 100.0f), RiverPoint(30.0f, 100.0f, 100.0f)};
    network.groups.push_back(south);
    network.groups.push_back(RiverLine(3, 30.0f, 100.0f, 2, 10.0f, 300.0f));
    const auto centre = [](float x, float z) {
        return std::array<std::uint32_t, 3>{std::bit_cast<std::uint32_t>(x * kRiverCell), 0,
                                            std::bit_cast<std::uint32_t>(z * kRiverCell)};
    };
    network.curves.push_back({centre(10.0f, 10.0f), {0x8000, 0x0002}});           // two ends: nothing
    network.curves.push_back({centre(30.0f, 100.0f), {0x8000, 0x8001, 0x0002}});  // three ends
    network.curves.push_back({centre(50.0f, 50.0f), {0x8000, 0x0007, 0x0002}});   // river 7 is not there
    Read(network);
    ASSERT_EQ(rivers().StripMeshes().size(), 1u);
    ASSERT_EQ(rivers().JunctionMeshes().size(), 1u);
    const SRiverMesh& mesh = rivers().JunctionMeshes()[0];
    ASSERT_EQ(mesh.vertexCount, 18u);
    EXPECT_EQ(Indices(mesh),
              (std::vector<std::uint16_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}));
    const std::vector<SRiverVertex> v = Vertices(mesh);
    ASSERT_EQ(v.size(), 18u);
    const float cx = 30.0f * kRiverCell;
    const float cz = 100.0f * kRiverCell;
    // The ends' bank points A and B: across the way into the junction (from the last point back,
    // or from the first point on), half the width out.
    struct Bank {
        float ax, az, bx, bz;
    };
    const Bank banks[3] = {
        {cx, cz + 100.0f, cx, cz - 100.0f},  // river 0's last point, way in -x
        {cx - 50.0f, cz, cx + 50.0f, cz},    // river 1's last point, way in -z
        {cx, cz - 150.0f, cx, cz + 150.0f},  // river 2's first point, way in +x
    };
    struct Corner {
        float x, z, u, w;
    };
    for (std::size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(testing::Message() << "end " << k);
        const Bank& b = banks[k];
        const Bank& next = banks[(k + 1) % 3];
        const Corner corners[6] = {{b.ax, b.az, 0.0f, 0.0f}, {cx, cz, 0.5f, 0.5f}, {b.bx, b.bz, 1.0f, 0.0f},
                                   {b.bx, b.bz, 0.0f, 1.0f}, {cx, cz, 0.5f, 0.5f}, {next.ax, next.az, 0.0f, 0.0f}};
        for (std::size_t i = 0; i < 6; ++i) {
            SCOPED_TRACE(testing::Message() << "corner " << i);
            const SRiverVertex& out = v[k * 6 + i];
            EXPECT_NEAR(out.position[0], corners[i].x, 0.05f);
            EXPECT_FLOAT_EQ(out.position[1], kRiverGround) << "at the surface itself";
            EXPECT_NEAR(out.position[2], corners[i].z, 0.05f);
            EXPECT_NEAR(RiverHalf(out.flow[0]), corners[i].x * 0.5f, 2.0f);
            EXPECT_NEAR(RiverHalf(out.flow[1]), corners[i].z * 0.04f, 0.5f);
            EXPECT_FLOAT_EQ(RiverHalf(out.kind[0]), corners[i].u);
            EXPECT_FLOAT_EQ(RiverHalf(out.kind[1]), corners[i].w);
            EXPECT_EQ((std::vector<float>{RiverHalf(out.normal[0]), RiverHalf(out.normal[1]), RiverHalf(out.normal[2]),
                                          RiverHalf(out.normal[3])}),
                      (std::vector<float>{0.0f, 1.0f, 0.0f, 0.0f}));
            EXPECT_EQ((std::vector<float>{RiverHalf(out.tangent[0]), RiverHalf(out.tangent[1]),
                                          RiverHalf(out.tangent[2]), RiverHalf(out.tangent[3])}),
                      (std::vector<float>{1.0f, 0.0f, 0.0f, 1.0f}))
                << "along x";
            EXPECT_EQ(out.color, kRiverColorPlain);
        }
    }
    EXPECT_EQ(GetStage().allocator.scratchA.used, 0u) << "the scratch rewound";
}

// The junctions' scratch holds 12,800 vertices: a junction that would not fit beside those
// before it starts a mesh of its own.
TEST_F(RiverRenderTest, JunctionsBeyondTheScratchStartANewMesh) {
    databuild::CurveNetwork network;
    network.groups.push_back(RiverLine(0, 10.0f, 10.0f, 2, 1.0f, 100.0f));
    for (int j = 0; j < 3; ++j) {
        databuild::Curve junction;
        junction.values = {std::bit_cast<std::uint32_t>(2500.0f), 0, std::bit_cast<std::uint32_t>(2500.0f)};
        junction.refs.assign(800, 0x8000);  // 4,800 vertices
        network.curves.push_back(junction);
    }
    Read(network);
    std::vector<std::uint32_t> sizes;
    for (const SRiverMesh& mesh : rivers().JunctionMeshes()) sizes.push_back(mesh.vertexCount);
    EXPECT_EQ(sizes, (std::vector<std::uint32_t>{9600, 4800}));
}

// Reading the rivers again, or a reset, builds both lists anew; without the stage heap's scratch
// nothing is built.
TEST_F(RiverRenderTest, BuildingAgainReplacesTheMeshesAndNoScratchBuildsNothing) {
    databuild::CurveNetwork network;
    network.groups.push_back(RiverLine(0, 10.0f, 10.0f, 4, 1.0f, 100.0f));
    network.groups.push_back(RiverLine(0, 10.0f, 12.0f, 4, 1.0f, 100.0f));
    network.groups.push_back(RiverLine(0, 14.0f, 14.0f, 4, 1.0f, 100.0f));
    network.curves.push_back({{0, 0, 0}, {0x8000, 0x8001, 0x0002}});
    Read(network);
    ASSERT_EQ(rivers().StripMeshes().size(), 1u);
    ASSERT_EQ(rivers().JunctionMeshes().size(), 1u);
    const std::int32_t built = DeviceMemory();
    rivers().BuildStrips();
    rivers().BuildJunctions();
    EXPECT_EQ(rivers().StripMeshes().size(), 1u);
    EXPECT_EQ(rivers().JunctionMeshes().size(), 1u);
    EXPECT_EQ(DeviceMemory(), built) << "the meshes before were let go";

    // Scratch A held by another build, each builder finds too little of it left.
    SStageScratch& scratch = GetStage().allocator.scratchA;
    for (void (CRiverRender::*build)() : {&CRiverRender::BuildStrips, &CRiverRender::BuildJunctions}) {
        ASSERT_NE(scratch.Take(scratch.capacity - kRiverJunctionVertexBytes + 8), nullptr);
        (rivers().*build)();
        EXPECT_EQ(scratch.used, 0u);
    }
    EXPECT_TRUE(rivers().StripMeshes().empty());
    EXPECT_TRUE(rivers().JunctionMeshes().empty());
}

// The base pass draws with stage shader kind 7, the water pass with kind 6, each over every pass
// of its shader: the strips as triangle strips, then the junctions as lists; blended (source
// alpha over the rest), the base pass dropping faces turned clockwise. Without its shader a pass
// draws nothing.
TEST_F(RiverRenderTest, TheBaseAndWaterPassesDrawStripsThenJunctions) {
    RiverCountingShader base;
    RiverCountingShader water;
    const TechniqueTableRelease release;
    CStageResource& resources = GetStage().resources;
    resources.shaderSlots.fill(kNoStageShader);
    resources.shaderSlots[kRiverBaseShaderKind] = LendTechniqueShader(36, base);
    resources.shaderSlots[kRiverWaterShaderKind] = LendTechniqueShader(35, water);
    databuild::CurveNetwork network;
    network.groups.push_back(RiverLine(0, 10.0f, 10.0f, 3, 1.0f, 100.0f));
    network.groups.push_back(RiverLine(1, 10.0f, 12.0f, 4, 1.0f, 100.0f));
    network.groups.push_back(RiverLine(2, 14.0f, 14.0f, 2, 1.0f, 100.0f));
    network.curves.push_back({{0, 0, 0}, {0x8000, 0x8001, 0x0002}});
    Read(network);

    auto* platform = device_->GetPlatformDevice();
    platform::gfx::headless::SetCallLogEnabled(platform, true);
    platform::gfx::headless::ClearCalls(platform);
    const auto draws = [&] {
        std::vector<std::array<std::uint32_t, 3>> out;  // type, vertices, primitives
        for (const auto& call : platform::gfx::headless::Calls(platform)) {
            if (call.kind != platform::gfx::headless::CallKind::DrawIndexedPrimitive) continue;
            out.push_back({call.args[0], call.args[3], call.args[5]});
        }
        platform::gfx::headless::ClearCalls(platform);
        return out;
    };
    const auto state = [&](platform::gfx::RenderState which) {
        std::uint32_t value = 0;
        EXPECT_TRUE(platform::gfx::Succeeded(platform->GetRenderState(which, &value)));
        return value;
    };
    const std::uint32_t strip = static_cast<std::uint32_t>(platform::gfx::PrimitiveType::TriangleStrip);
    const std::uint32_t list = static_cast<std::uint32_t>(platform::gfx::PrimitiveType::TriangleList);
    // 18 strip vertices with 22 indices (two joins): 20 triangles; the junction's 18 vertices, 6.
    const std::vector<std::array<std::uint32_t, 3>> onePass = {{strip, 18, 20}, {list, 18, 6}};
    std::vector<std::array<std::uint32_t, 3>> twoPasses = onePass;
    twoPasses.insert(twoPasses.end(), onePass.begin(), onePass.end());

    device_->SetCullMode(static_cast<std::uint32_t>(platform::gfx::CullMode::None));
    rivers().DrawBase(device_);
    EXPECT_EQ(draws(), twoPasses);
    EXPECT_EQ(base.passes, 2);
    EXPECT_EQ(ViewSceneShader(), &base);
    EXPECT_TRUE(vhgl::VertexInputEquals(base.vertexInput, RiverBaseInput()));
    EXPECT_EQ(state(platform::gfx::RenderState::AlphaBlendEnable), 1u);
    EXPECT_EQ(state(platform::gfx::RenderState::AlphaTestEnable), 0u);
    EXPECT_EQ(state(platform::gfx::RenderState::SrcBlend),
              static_cast<std::uint32_t>(platform::gfx::BlendFactor::SrcAlpha));
    EXPECT_EQ(state(platform::gfx::RenderState::DestBlend),
              static_cast<std::uint32_t>(platform::gfx::BlendFactor::InvSrcAlpha));
    EXPECT_EQ(state(platform::gfx::RenderState::CullMode),
              static_cast<std::uint32_t>(platform::gfx::CullMode::Clockwise));

    device_->SetCullMode(static_cast<std::uint32_t>(platform::gfx::CullMode::None));
    rivers().DrawWater(device_);
    EXPECT_EQ(draws(), twoPasses);
    EXPECT_EQ(water.passes, 2);
    EXPECT_EQ(ViewSceneShader(), &water);
    EXPECT_TRUE(vhgl::VertexInputEquals(water.vertexInput, RiverWaterInput()));
    EXPECT_EQ(state(platform::gfx::RenderState::CullMode), static_cast<std::uint32_t>(platform::gfx::CullMode::None))
        << "the water pass leaves the cull mode as it was";

    resources.shaderSlots.fill(kNoStageShader);
    rivers().DrawBase(device_);
    rivers().DrawWater(device_);
    EXPECT_TRUE(draws().empty()) << "no shader, nothing drawn";
    platform::gfx::headless::SetCallLogEnabled(platform, false);
    SelectViewShader(nullptr);
}

}  // namespace
}  // namespace zorel::test
