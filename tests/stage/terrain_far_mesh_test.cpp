// The far mesh of the land map: its vertex buffer over every block corner and the outer ring, the
// index list of the far blocks and of the ring's sides that face the camera, its life over a
// battle stage and a lost device, and the terrain renderer's frame that drives it.
#include "stage/terrain/terrain_far_mesh.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <numbers>
#include <set>
#include <vector>

#include "engine/device/stream.h"
#include "engine/device/texture_context.h"
#include "engine/shader/shader.h"
#include "engine/shader/vertex_input.h"
#include "march/map_math.h"
#include "platform/gfx/types.h"
#include "platform/headless/gfx_headless.h"
#include "render/scene_shader.h"
#include "render/view_set.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/scenery/stage_shaders.h"
#include "tests/stage/stage_fixture.h"
#include "tests/support/lent_shader.h"

namespace zorel::test {
namespace {

// The land map's size in blocks. A block is 32 cells of 250, so the map is 1440 by 1120 cells, or
// 360000 by 280000 units. Its block corners form a grid of 46 by 36, one more each way than the
// blocks.
constexpr std::uint32_t kBlocksX = 45;
constexpr std::uint32_t kBlocksZ = 35;
// 1 as a half-precision float: sign 0, exponent field 15, which is the bias, and an empty
// mantissa. The constant below differs in the sign bit alone. Both are compared bit for bit with
// the packed vertex fields.
constexpr std::uint16_t kHalfOne = 0x3C00;
constexpr std::uint16_t kHalfMinusOne = 0xBC00;

// A grid point's height byte: varied, so that a vertex sampling the wrong point shows.
std::uint8_t HeightAt(std::uint32_t i, std::uint32_t j) { return static_cast<std::uint8_t>((i * 7 + j * 3) % 251); }

// Holds a far mesh over a synthetic land grid and checks after each test that no device object is
// left. Members are destroyed in reverse order, so the mesh goes before the description, and the
// description before the points it refers to.
class FarMeshTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        GetStage().allocator.Init();
        ASSERT_NE(GetStage().allocator.HeapBase(), nullptr);
        MakeDevice();
        // Taken once the device exists and before any mesh is set up, so that what TearDown finds
        // above this value was made by the test.
        deviceMemory_ = DeviceMemory();
        // A global setting, not a member of the mesh. The expected heights further down count 33
        // units for one step of the height byte.
        TerrainHeightScale() = kLandHeightScale;
        // One more point than cells each way, since the last block corner lies on point (1440,
        // 1120). The description borrows this storage, so the vector must not be resized after the
        // next line.
        points_.resize(std::size_t{CStageDesc::kLandCellsX + 1} * (CStageDesc::kLandCellsZ + 1));
        desc_.points = points_.data();
        for (std::uint32_t i = 0; i <= desc_.cellsX; ++i) {
            for (std::uint32_t j = 0; j <= desc_.cellsZ; ++j) {
                CGrid* p = desc_.Point(i, j);
                p->height = HeightAt(i, j);
                // The normal and the axis are tilted on purpose. A vertex that copies them from
                // the grid can then be told from one that gets the fixed upright normal.
                p->normal[0] = 255;  // +1
                p->normal[1] = 0;    // -1
                p->normal[2] = 255;
                p->axis[0] = 0;
                p->axis[1] = 255;
                p->axis[2] = 0;
            }
        }
    }
    void TearDown() override {
        // This also runs for a mesh that a test has already released or never set up, so Release
        // has to accept both. It must come before the memory check, which would otherwise count
        // the live buffers.
        mesh_.Release();
        GetStage().stageRender.Release();
        EXPECT_EQ(DeviceMemory(), deviceMemory_) << "the far mesh kept a device object";
        StageFixture::TearDown();
    }

    void SetUpMesh() { ASSERT_TRUE(mesh_.Setup(desc_, GetStage().resources)); }

    // Copies the vertex buffer out through a read-only lock. If the lock fails the expectation
    // reports it, and the result still has VertexCount() entries, all zero, so that callers can
    // index it.
    std::vector<SFarVertex> Vertices() {
        std::vector<SFarVertex> out(mesh_.VertexCount());
        auto* data = static_cast<const SFarVertex*>(mesh_.VertexBuffer()->Lock(0, 0, platform::gfx::kLockReadOnly));
        EXPECT_NE(data, nullptr);
        if (data != nullptr) std::copy(data, data + out.size(), out.begin());
        (void)mesh_.VertexBuffer()->Unlock();
        return out;
    }

    // Copies the current list, which is IndexCount() long and usually much shorter than the
    // buffer. An empty list returns before the lock, so this can be called after a rebuild that
    // found nothing to draw.
    std::vector<std::uint16_t> Indices() {
        std::vector<std::uint16_t> out(mesh_.IndexCount());
        if (out.empty()) return out;
        auto* data = static_cast<const std::uint16_t*>(mesh_.IndexBuffer()->Lock(0, 0, platform::gfx::kLockReadOnly));
        EXPECT_NE(data, nullptr);
        if (data != nullptr) std::copy(data, data + out.size(), out.begin());
        (void)mesh_.IndexBuffer()->Unlock();
        return out;
    }

    // The regions whose vertices the indices from `first` on use.
    std::set<EFarRegion> RegionsUsed(const std::vector<std::uint16_t>& indices, std::size_t first) {
        std::set<EFarRegion> regions;
        for (std::size_t k = first; k < indices.size(); ++k) {
            // The regions' first vertices ascend with the region number, so going down from the
            // last region, the first base not above the index names its region. Index 1700 is
            // below 3312, where the ring starts, but not below 1656, so it belongs to the lowered
            // grid. The test-then-decrement form lets the unsigned counter reach region 0 and stop
            // there.
            for (std::uint32_t r = kFarRegionCount; r-- > 0;) {
                if (indices[k] >= FarRegionBase(static_cast<EFarRegion>(r), kBlocksX, kBlocksZ)) {
                    regions.insert(static_cast<EFarRegion>(r));
                    break;
                }
            }
        }
        return regions;
    }

    std::vector<CGrid> points_;
    CStageDesc desc_;
    CTerrainFarMesh mesh_;
    // Device memory in use before the test made anything; TearDown expects to be back at it.
    std::int32_t deviceMemory_ = 0;
};

TEST_F(FarMeshTest, TheMainMapsBufferHoldsEveryRegion) {
    // The sum of the regions: two grids of 36 x 46 = 1656, three corners of 18 x 23 = 414, four
    // strips of 828, and skirts of 92, 92, 72 and 72 vertices, which makes 3312 + 1242 + 3312 +
    // 328 = 8194.
    EXPECT_EQ(FarMeshVertexCount(kBlocksX, kBlocksZ), 8194u);
    EXPECT_EQ(FarMeshIndexBytes(kBlocksX, kBlocksZ), 105418u);
    SetUpMesh();
    ASSERT_NE(mesh_.VertexBuffer(), nullptr);
    ASSERT_NE(mesh_.IndexBuffer(), nullptr);
    ASSERT_NE(mesh_.Declaration(), nullptr);
    EXPECT_EQ(mesh_.VertexCount(), 8194u);
    // The 36 bytes are three floats of position (12), two halves of grid coordinate (4), four
    // halves each of normal and tangent (8 + 8) and two halves of map coordinate (4).
    EXPECT_EQ(mesh_.VertexBuffer()->size, 8194u * 36u);
    EXPECT_EQ(mesh_.IndexBuffer()->indexCount, 105418u / 2);
    EXPECT_TRUE(mesh_.IndexBuffer()->IsDynamic());
    EXPECT_EQ(FarRegionBase(kFarLoweredGrid, kBlocksX, kBlocksZ), 36u * 46u);
    EXPECT_EQ(FarRegionBase(kFarNorthWest, kBlocksX, kBlocksZ), 2u * 36u * 46u);
    // The west skirt is the last region, two columns of 36 vertices, so its base plus 72 has to
    // meet the end of the buffer.
    EXPECT_EQ(FarRegionBase(kFarWestSkirt, kBlocksX, kBlocksZ), 8194u - 72u);
}

TEST_F(FarMeshTest, EachRegionPlacesItsVerticesAndSamplesTheMirroredPoint) {
    // Set before the mesh is made, because Setup fills the vertices. With u squeezed into the
    // middle half, a map coordinate that ignores the rectangle differs from the expected one.
    desc_.mapUvRect = SUvRect{0.25f, 0.0f, 0.75f, 1.0f};
    SetUpMesh();
    const std::vector<SFarVertex> vertices = Vertices();
    ASSERT_EQ(vertices.size(), 8194u);
    // gx and gz are the grid point sampled. Outside the map the position is reflected at the edge:
    // x = -176000 is cell -704 and samples 704, and x = 536000 is cell 2144 and samples 2 x 1440 -
    // 2144 = 736. Lowered and shaded are separate columns because three of the skirts are lowered
    // but carry the fixed normal.
    const struct {
        EFarRegion region;
        std::uint32_t r, c;
        float x, z;
        std::uint32_t gx, gz;
        bool lowered, shaded;
    } cases[] = {
        {kFarMapGrid, 2, 3, 24000.0f, 16000.0f, 96, 64, false, false},
        {kFarLoweredGrid, 2, 3, 24000.0f, 16000.0f, 96, 64, true, true},
        {kFarNorthWest, 0, 0, -176000.0f, -136000.0f, 704, 544, false, false},
        {kFarNorthEast, 0, 0, 360000.0f, -136000.0f, 1440, 544, false, false},
        {kFarNorthEast, 17, 22, 536000.0f, 0.0f, 736, 0, false, false},
        {kFarSouthWest, 17, 22, 0.0f, 416000.0f, 0, 576, false, false},
        {kFarNorthStrip, 1, 10, 80000.0f, -128000.0f, 320, 512, false, false},
        {kFarSouthStrip, 1, 10, 80000.0f, 288000.0f, 320, 1088, false, false},
        {kFarEastStrip, 4, 2, 376000.0f, 32000.0f, 1376, 128, false, false},
        {kFarWestStrip, 4, 2, -160000.0f, 32000.0f, 640, 128, false, false},
        {kFarNorthSkirt, 0, 5, 40000.0f, -8000.0f, 160, 32, true, true},
        {kFarSouthSkirt, 1, 5, 40000.0f, 288000.0f, 160, 1088, true, false},
        {kFarEastSkirt, 2, 1, 368000.0f, 16000.0f, 1408, 64, true, false},
        {kFarWestSkirt, 3, 1, 0.0f, 24000.0f, 0, 96, true, false},
    };
    for (const auto& c : cases) {
        const SFarRegionSize size = FarRegionSize(c.region, kBlocksX, kBlocksZ);
        // Vertices lie row by row within a region. Row 2, column 3 of the lowered grid is 1656 + 2
        // x 46 + 3 = 1751.
        const SFarVertex& v = vertices[FarRegionBase(c.region, kBlocksX, kBlocksZ) + c.r * size.columns + c.c];
        // Grid point (96, 64) has the byte (672 + 192) % 251 = 111, so its height is 3663 on the
        // map grid and 1163 on the lowered one.
        const float height = HeightAt(c.gx, c.gz) * 33.0f - (c.lowered ? 2500.0f : 0.0f);
        SCOPED_TRACE(testing::Message() << "region " << c.region << " (" << c.r << ", " << c.c << ")");
        EXPECT_FLOAT_EQ(v.position[0], c.x);
        EXPECT_NEAR(v.position[1], height, 0.01f);
        EXPECT_FLOAT_EQ(v.position[2], c.z);
        // The grid coordinate comes from the mirrored point, not from the position, so it stays
        // within 0 to 1 even out on the ring.
        const float gu = static_cast<float>(c.gx) / 1440.0f;
        const float gv = static_cast<float>(c.gz) / 1120.0f;
        EXPECT_EQ(v.grid[0], FloatToHalf(gu));
        EXPECT_EQ(v.grid[1], FloatToHalf(gv));
        if (c.shaded) {
            // The grid point's normal (1, -1, 1) and axis (-1, 1, -1); the map coordinate is the grid's.
            EXPECT_EQ(v.normal[0], kHalfOne);
            EXPECT_EQ(v.normal[1], kHalfMinusOne);
            EXPECT_EQ(v.normal[3], 0u);
            EXPECT_EQ(v.tangent[0], kHalfMinusOne);
            EXPECT_EQ(v.tangent[3], kHalfOne);
            EXPECT_EQ(v.map[0], v.grid[0]);
            EXPECT_EQ(v.map[1], v.grid[1]);
        } else {
            // An unshaded vertex ignores the grid's normal and axis: its normal points straight up
            // and its tangent along -z.
            EXPECT_EQ(v.normal[0], 0u);
            EXPECT_EQ(v.normal[1], kHalfOne);
            EXPECT_EQ(v.tangent[2], kHalfMinusOne);
            EXPECT_EQ(v.tangent[3], kHalfOne);
            // The grid coordinate is scaled into the map rectangle and then kept 1/1440 away from
            // its edges. For gx = 96 that gives 0.25 + 0.5 x 0.0667 = 0.2833; for gx = 0 the clamp
            // lifts 0.25 to about 0.2507.
            const float mu = std::clamp(0.25f + 0.5f * gu, 0.25f + 1.0f / 1440.0f, 0.75f - 1.0f / 1440.0f);
            const float mv = std::clamp(gv, 1.0f / 1440.0f, 1.0f - 1.0f / 1440.0f);
            EXPECT_EQ(v.map[0], FloatToHalf(mu));
            EXPECT_EQ(v.map[1], FloatToHalf(mv));
        }
    }
}

TEST_F(FarMeshTest, OneFarBlockIsAFourIndexStripAndATwelveIndexSkirt) {
    SetUpMesh();
    // SetFar takes the column first and then the row, the reverse of the (row, column) order in
    // the region table above.
    mesh_.SetFar(3, 2, true);
    mesh_.RebuildIndices(SFarSides{});
    // With these numbers the block's corners are 95 and 96 above, 141 and 142 below, and the
    // lowered copy of a corner is 1656 further on. The walls run once round the block as five
    // pairs, the last repeating the first to close the loop. Two repeated indices join them to the
    // strip, hence 4 + 2 + 10 = 16.
    const std::uint16_t top = 2 * 46 + 3;
    const std::uint16_t bottom = top + 46;
    const std::uint16_t low = 36 * 46;
    const std::vector<std::uint16_t> expected = {
        top,       bottom,          top + 1,         bottom + 1,                           // the strip
        bottom + 1, low + top,      low + top,       top,        low + top + 1, top + 1,  // the walls
        low + bottom + 1, bottom + 1, low + bottom, bottom,      low + top,     top,
    };
    EXPECT_EQ(mesh_.FarSurfaceCount(), 16u);
    EXPECT_EQ(mesh_.IndexCount(), 16u);
    EXPECT_EQ(Indices(), expected);
}

TEST_F(FarMeshTest, RunsOfFarBlocksShareAStripAndEveryBlockGetsItsWalls) {
    // A run of n blocks takes 2 x (n + 1) strip indices, and a further run costs 2 more for the
    // join. Blocks above one another do not share a run: the two rows count the same as two blocks
    // with a gap between them.
    const struct {
        const char* name;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> blocks;
        std::uint32_t surface;  // strips and joins, then 12 a block
    } cases[] = {
        {"none", {}, 0},
        {"two side by side", {{3, 2}, {4, 2}}, 6 + 24},
        {"two apart in one row", {{3, 2}, {5, 2}}, 4 + 2 + 4 + 24},
        {"two rows", {{3, 2}, {3, 3}}, 4 + 2 + 4 + 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set up anew for each case, because Release at the end of the loop also gives up the far
        // bits.
        SetUpMesh();
        for (const auto& [col, row] : c.blocks) mesh_.SetFar(col, row, true);
        mesh_.RebuildIndices(SFarSides{});
        EXPECT_EQ(mesh_.FarSurfaceCount(), c.surface);
        EXPECT_EQ(mesh_.IndexCount(), c.surface);
        mesh_.Release();
    }
    SetUpMesh();
    for (std::uint32_t col = 0; col < kBlocksX; ++col) mesh_.SetFar(col, 34, true);
    // Blocks are numbered row by row, so a column of 45 let through would take the number of the
    // next row's first block.
    mesh_.SetFar(kBlocksX, 34, true);  // outside the grid: ignored
    mesh_.RebuildIndices(SFarSides{});
    EXPECT_EQ(mesh_.FarSurfaceCount(), 2u * 46u + kBlocksX * 12u);
    const std::vector<std::uint16_t> indices = Indices();
    EXPECT_EQ(RegionsUsed(indices, 0), (std::set<EFarRegion>{kFarMapGrid, kFarLoweredGrid}));
    // The run of 45 blocks fills indices 0 to 91. The last one is vertex 1655, just before the
    // lowered grid starts at 1656.
    EXPECT_EQ(indices[91], 35 * 46 + 45) << "the strip ends on the map's last grid point";
}

TEST_F(FarMeshTest, EachSideDrawsItsOwnRegionsAfterTheFarSurface) {
    const struct {
        const char* name;
        SFarSides sides;
        std::set<EFarRegion> regions;
    } cases[] = {
        {"north", {true, false, false, false}, {kFarNorthWest, kFarNorthEast, kFarNorthStrip, kFarNorthSkirt}},
        {"south", {false, true, false, false}, {kFarSouthWest, kFarSouthStrip}},
        {"east", {false, false, true, false}, {kFarEastStrip, kFarEastSkirt}},
        {"west", {false, false, false, true}, {kFarWestStrip, kFarWestSkirt}},
    };
    SetUpMesh();
    mesh_.SetFar(10, 10, true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The sides are passed anew each time and must replace those of the previous rebuild,
        // while the far block stays set and keeps its 16 indices at the front.
        mesh_.RebuildIndices(c.sides);
        EXPECT_EQ(mesh_.FarSurfaceCount(), 16u);
        const std::vector<std::uint16_t> indices = Indices();
        ASSERT_GT(indices.size(), 16u);
        // Index 16 is skipped. A join repeats the previous strip's last index first, and here that
        // is a vertex of the map grid, which would add a region the side does not draw. The sets
        // are compared whole, so a region too many fails as well as one missing.
        EXPECT_EQ(RegionsUsed(indices, 17), c.regions);
        for (std::uint16_t index : indices) ASSERT_LT(index, 8194u);
    }
    // Nothing far and no side: an empty list.
    mesh_.SetFar(10, 10, false);
    EXPECT_FALSE(mesh_.IsFar(10, 10));
    mesh_.RebuildIndices(SFarSides{});
    EXPECT_EQ(mesh_.IndexCount(), 0u);
    EXPECT_EQ(mesh_.FarSurfaceCount(), 0u);
    // Only the ring: the far-surface count stays 0.
    mesh_.RebuildIndices(SFarSides{false, true, false, false});
    EXPECT_EQ(mesh_.FarSurfaceCount(), 0u);
    // A row of the corner patch has 23 columns, so 46 indices and 2 for its join; a row of the
    // south strip has 46 columns, so 92 and 2. The very first strip has nothing to join to, which
    // takes off 2: 816 - 2 + 1598 = 2412.
    EXPECT_EQ(mesh_.IndexCount(), 17u * 48u - 2u + 17u * 94u) << "two patches of 17 joined strips";
    EXPECT_EQ(GetStage().allocator.scratchA.used, 0u) << "scratch A is emptied";
}

// The east strip runs its full 22 quads for its first eight rows and only its first six from row
// 8 on: a vertex row of it is used out to column 22 up to row 8 (row 8 closes the last full row)
// and out to column 6 beyond.
TEST_F(FarMeshTest, TheEastStripNarrowsToSixQuadsFromItsNinthRow) {
    SetUpMesh();
    mesh_.RebuildIndices(SFarSides{false, false, true, false});
    const std::uint32_t base = FarRegionBase(kFarEastStrip, kBlocksX, kBlocksZ);
    const std::uint32_t end = FarRegionBase(static_cast<EFarRegion>(kFarEastStrip + 1), kBlocksX, kBlocksZ);
    const std::uint32_t columns = kFarRingWide + 1;
    // Starts at -1 so that a vertex row no index touches fails the comparison instead of passing
    // as column 0.
    std::vector<int> widest(kBlocksZ + 1, -1);
    for (const std::uint16_t index : Indices()) {
        // The east side draws its skirt as well, and those indices lie outside the strip's range.
        if (index < base || index >= end) continue;
        const std::uint32_t row = (index - base) / columns;
        const int column = static_cast<int>((index - base) % columns);
        widest[row] = std::max(widest[row], column);
    }
    for (std::uint32_t row = 0; row <= kBlocksZ; ++row)
        EXPECT_EQ(widest[row], row <= 8 ? 22 : 6) << "vertex row " << row;
}

TEST(FarMeshSides, TheHeadingAndTheLookAtPointChooseTheSides) {
    constexpr float kMidX = 240000.0f;  // neither near the west nor the east edge
    constexpr float kSouthZ = 250000.0f;  // not near the north edge
    // The rows come in pairs around each limit, so a changed comparison or constant shows. Below
    // level 4 the south side is on in every row. North is still on at 67.5 degrees and off at
    // 67.6, and west holds up to 157.5. From level 4 on neither the heading nor the edges matter.
    const struct {
        float x, z, heading;
        int level;
        SFarSides sides;  // north, south, east, west
    } cases[] = {
        {kMidX, kSouthZ, 0.0f, 2, {true, true, false, false}},
        {kMidX, kSouthZ, 90.0f, 2, {false, true, false, true}},
        {kMidX, kSouthZ, -90.0f, 2, {false, true, true, false}},
        {kMidX, kSouthZ, 180.0f, 0, {false, true, false, false}},
        // The limits as they are: the west side from 23 degrees, the east from -22.5.
        {kMidX, kSouthZ, 22.9f, 3, {true, true, false, false}},
        {kMidX, kSouthZ, 23.0f, 3, {true, true, false, true}},
        {kMidX, kSouthZ, -22.4f, 3, {true, true, false, false}},
        {kMidX, kSouthZ, -22.5f, 3, {true, true, true, false}},
        {kMidX, kSouthZ, 67.5f, 3, {true, true, false, true}},
        {kMidX, kSouthZ, 67.6f, 3, {false, true, false, true}},
        {kMidX, kSouthZ, 157.5f, 3, {false, true, false, true}},
        {kMidX, kSouthZ, 157.6f, 3, {false, true, false, false}},
        {kMidX, kSouthZ, -157.5f, 3, {false, true, true, false}},
        // Near an edge that side is on whatever the heading.
        {150000.0f, kSouthZ, 180.0f, 1, {false, true, false, true}},
        {300000.0f, kSouthZ, 180.0f, 1, {false, true, true, false}},
        {kMidX, 100000.0f, 180.0f, 1, {true, true, false, false}},
        // From level 4 on: west and east only.
        {kMidX, 100000.0f, 0.0f, 4, {false, false, true, true}},
        {150000.0f, kSouthZ, 90.0f, 5, {false, false, true, true}},
        {kMidX, kSouthZ, -90.0f, 6, {false, false, true, true}},
    };
    for (const auto& c : cases) {
        const SFarSides got = FarSidesFacing(c.x, c.z, c.heading, c.level);
        EXPECT_EQ(got, c.sides) << c.x << ", " << c.z << " heading " << c.heading << " level " << c.level << ": "
                                << got.north << got.south << got.east << got.west;
    }
}

TEST_F(FarMeshTest, TheCamerasYawInRadiansIsTheHeading) {
    SetUpMesh();
    CCameraCtrl camera;
    // The same middle point as in the test of the sides, away from the west, east and north edges,
    // so that the yaw alone decides at the near distance. The last case goes out to 174000, where
    // the answer is west and east whatever the yaw.
    camera.lookAt = SCameraPoint{240000.0, 0.0, 250000.0, 1.0};
    camera.distance = 11000.0;
    const struct {
        double yaw;
        double distance;
        std::set<EFarRegion> regions;
    } cases[] = {
        {0.0, 11000.0, {kFarNorthWest, kFarNorthEast, kFarNorthStrip, kFarNorthSkirt, kFarSouthWest, kFarSouthStrip}},
        {std::numbers::pi / 2, 11000.0, {kFarSouthWest, kFarSouthStrip, kFarWestStrip, kFarWestSkirt}},
        {-std::numbers::pi / 2, 11000.0, {kFarSouthWest, kFarSouthStrip, kFarEastStrip, kFarEastSkirt}},
        {0.0, 174000.0, {kFarEastStrip, kFarEastSkirt, kFarWestStrip, kFarWestSkirt}},
    };
    for (const auto& c : cases) {
        camera.yaw = c.yaw;
        camera.distance = c.distance;
        mesh_.RebuildIndices(camera);
        // No block is far here, so the list starts with the ring and can be looked at from index
        // 0.
        EXPECT_EQ(RegionsUsed(Indices(), 0), c.regions) << "yaw " << c.yaw << " distance " << c.distance;
    }
}

TEST_F(FarMeshTest, WithoutScratchSpaceTheListStaysEmpty) {
    SetUpMesh();
    mesh_.SetFar(0, 0, true);
    SStageScratch& scratch = GetStage().allocator.scratchA;
    // Uses up scratch A, so that the rebuild cannot get the space in which to put its list
    // together.
    ASSERT_NE(scratch.Take(scratch.Left()), nullptr);
    mesh_.RebuildIndices(SFarSides{true, true, true, true});
    EXPECT_EQ(mesh_.IndexCount(), 0u);
    EXPECT_EQ(mesh_.FarSurfaceCount(), 0u);
    // The rebuild empties the whole area even when it fails, the block taken by this test
    // included. Nothing held in scratch A can be kept across a rebuild.
    EXPECT_EQ(scratch.used, 0u);
}

TEST_F(FarMeshTest, ABattleStageDropsTheMeshAndLeavingItMakesItAgain) {
    SetUpMesh();
    // One bit a block, rounded up to whole bytes: (1575 + 7) / 8 = 197, so the last byte is 196.
    const std::uint32_t bitBytes = (kBlocksX * kBlocksZ + 7) / 8;
    ASSERT_NE(mesh_.FarBits(), nullptr);
    // A new mesh starts dirty, which makes the first frame build its list.
    EXPECT_TRUE(mesh_.dirty);
    EXPECT_FALSE(mesh_.highlight);
    for (std::uint32_t k = 0; k < bitBytes; ++k) ASSERT_EQ(mesh_.FarBits()[k], 0u) << k;
    mesh_.SetFar(44, 34, true);
    EXPECT_EQ(mesh_.FarBits()[bitBytes - 1], 0x40u) << "bit 44 + 34 x 45 = 1574: byte 196, bit 6";
    mesh_.RebuildIndices(SFarSides{});
    // Both flags are put to the opposite of their starting values, so that it shows when Drop sets
    // them back.
    mesh_.dirty = false;
    mesh_.highlight = true;

    mesh_.Drop();
    EXPECT_EQ(mesh_.VertexBuffer(), nullptr);
    EXPECT_EQ(mesh_.IndexBuffer(), nullptr);
    EXPECT_EQ(mesh_.Declaration(), nullptr);
    EXPECT_EQ(mesh_.Textures(), nullptr);
    EXPECT_EQ(mesh_.VertexCount(), 0u);
    EXPECT_EQ(mesh_.IndexCount(), 0u);
    EXPECT_TRUE(mesh_.dirty);
    EXPECT_FALSE(mesh_.highlight);
    EXPECT_FALSE(mesh_.IsFar(44, 34));
    EXPECT_EQ(DeviceMemory(), deviceMemory_) << "dropped, the mesh holds no device object";
    mesh_.Draw(device_);  // nothing to draw with

    // Drop clears the bits but keeps their storage, so the same address is expected after
    // Recreate. Release, at the end of the test, is what gives it up.
    const std::uint8_t* bits = mesh_.FarBits();
    ASSERT_TRUE(mesh_.Recreate());
    EXPECT_EQ(mesh_.FarBits(), bits) << "the bitmap is kept";
    EXPECT_EQ(mesh_.VertexCount(), 8194u);
    EXPECT_NE(mesh_.IndexBuffer(), nullptr);
    EXPECT_NE(mesh_.Textures(), nullptr);

    // The narrowest of the three ways to let go: the buffers and their counts go, and the vertex
    // declaration stays.
    mesh_.ReleaseBuffers();
    EXPECT_EQ(mesh_.VertexBuffer(), nullptr);
    EXPECT_EQ(mesh_.VertexCount(), 0u);
    EXPECT_NE(mesh_.Declaration(), nullptr) << "a lost device takes the buffers only";

    mesh_.Release();
    EXPECT_EQ(mesh_.FarBits(), nullptr);
}

TEST_F(FarMeshTest, TexturesComeFromTheFarGroundAndTheTerrainsSet) {
    CStageResource& resources = GetStage().resources;
    SetUpMesh();
    mesh_.AssignTextures();  // no sets yet: nothing
    for (std::uint32_t s = 0; s < kFarTextureSlots; ++s) EXPECT_EQ(mesh_.Textures()->GetEntry(s), nullptr);

    // Two lists standing in for the sets: each slot points at an entry of a list of its own.
    vhgl::CDX9TexContext* owner = device_->CreateTexContextList(8, 8, 0);
    vhgl::CDX9TexContext* ground = device_->CreateTexContextList(kGroundTextureSlots, 0, 0);
    vhgl::CDX9TexContext* far = device_->CreateTexContextList(1, 0, 0);
    ASSERT_NE(owner, nullptr);
    ASSERT_NE(ground, nullptr);
    ASSERT_NE(far, nullptr);
    vhgl::S_DX9_GD_TEX_CTX_LIST* entries = owner->GetList();
    for (std::uint32_t s = 0; s < kGroundTextureSlots; ++s) ground->SetEntry(s, entries->Entry(s));
    // Entry 7 goes into the far ground's slot and entry 0 into the terrain set's first slot, so
    // taking slot 0 from the wrong list shows.
    far->SetEntry(0, entries->Entry(7));
    resources.groundTextures = ground;
    resources.farGround = far;
    vhgl::S_DX9_GD_TEX_CTX marker{};
    // Slot 2 is not filled by AssignTextures. The marker put there beforehand has to survive the
    // call.
    mesh_.Textures()->SetEntry(2, &marker);
    mesh_.AssignTextures();
    // Slots 1 and 3 take the terrain entry of the same number, but slots 4 and 5 take entries 5
    // and 6.
    const vhgl::S_DX9_GD_TEX_CTX* expected[kFarTextureSlots] = {
        TextureOf(far, 0), entries->Entry(1), &marker, entries->Entry(3), entries->Entry(5), entries->Entry(6),
    };
    for (std::uint32_t s = 0; s < kFarTextureSlots; ++s) EXPECT_EQ(mesh_.Textures()->GetEntry(s), expected[s]) << s;
    // The mesh goes first, then the shared pointers are cleared, then the lists are released. The
    // owner is last, because the slots of the other two point at its entries.
    mesh_.Release();
    resources.groundTextures = nullptr;
    resources.farGround = nullptr;
    far->Release();
    ground->Release();
    owner->Release();
}

TEST_F(FarMeshTest, TheTerrainRenderersFrameTakesTheHighlightAndRebuildsWhenDirty) {
    CStage& stage = GetStage();
    CStageRender& render = stage.stageRender;
    ASSERT_TRUE(render.Setup(desc_, stage.resources));
    CTerrainFarMesh& far = render.farMesh;
    EXPECT_EQ(far.VertexCount(), 8194u);
    CCameraCtrl camera;
    camera.lookAt = SCameraPoint{240000.0, 0.0, 250000.0, 1.0};
    camera.yaw = 0.0;
    // The renderer's own highlight stays on throughout. It reaches the far mesh at 24000 and
    // beyond but not at 11000, and not in close-up at any distance tried. The order matters: the
    // fourth case comes in from far out and must turn it off again.
    const struct {
        double distance;
        bool closeUp;
        bool highlight;
    } cases[] = {
        {11000.0, false, false}, {24000.0, false, true}, {300000.0, false, true},
        {3700.0, false, false},  {11000.0, false, false}, {24000.0, true, false},
    };
    render.highlight = true;
    for (const auto& c : cases) {
        camera.distance = c.distance;
        camera.closeUp = c.closeUp;
        render.Update(camera);
        EXPECT_EQ(far.highlight, c.highlight) << c.distance << (c.closeUp ? " close-up" : "");
    }
    EXPECT_FALSE(far.dirty);
    EXPECT_EQ(far.FarSurfaceCount(), 0u);
    EXPECT_GT(far.IndexCount(), 0u) << "the first frame built the list";

    // SetFar changes the bit and leaves the dirty flag alone. Code that calls it directly has to
    // set the flag itself, or the old list goes on being drawn.
    far.SetFar(1, 1, true);
    render.Update(camera);
    EXPECT_EQ(far.FarSurfaceCount(), 0u) << "not dirty: not rebuilt";
    far.dirty = true;
    render.Update(camera);
    EXPECT_FALSE(far.dirty);
    EXPECT_EQ(far.FarSurfaceCount(), 16u);

    // A block built at a far level (2-5) is the far mesh's, and released it is not.
    std::vector<std::uint8_t> levels(std::size_t{desc_.BlocksX()} * desc_.BlocksZ(), 7);
    // The levels are lent from a local vector, so the description's own pointer is kept and put
    // back before the vector goes.
    std::uint8_t* const ownLevels = desc_.blockDetail;
    desc_.blockDetail = levels.data();
    // The rows build on each other: blocks 2 and 3, built in the first two, are released in the
    // fifth and sixth. Releasing block 2 changes its far bit and makes the list dirty; block 3
    // never was far, so its release does not.
    const struct {
        bool build;
        std::uint32_t col;
        int level;
        bool far;
        bool dirty;
    } blocks[] = {
        {true, 2, 4, true, true}, {true, 3, 1, false, false}, {true, 5, 5, true, true}, {true, 6, 2, true, true},
        {false, 2, 0, false, true}, {false, 3, 0, false, false}, {true, 7, 6, false, false},
    };
    for (const auto& b : blocks) {
        far.dirty = false;
        if (b.build) {
            render.BuildBlockLevel(static_cast<std::int32_t>(b.col), 3, b.level);
        } else {
            render.ReleaseBlockLevel(static_cast<std::int32_t>(b.col), 3, false);
        }
        EXPECT_EQ(far.IsFar(b.col, 3), b.far) << b.col;
        EXPECT_EQ(far.dirty, b.dirty) << b.col;
    }
    desc_.isBattleStage = 1;
    far.dirty = false;
    render.BuildBlockLevel(8, 3, 3);
    EXPECT_FALSE(far.IsFar(8, 3)) << "a battle stage has no far mesh";
    desc_.blockDetail = ownLevels;

    far.dirty = true;
    render.Update(camera);
    EXPECT_TRUE(far.dirty) << "a battle stage has no far mesh to rebuild";
    desc_.isBattleStage = 0;
    // Releases the far mesh inside the renderer too. TearDown calls this Release once more, so a
    // second call must do no harm.
    render.Release();
    EXPECT_EQ(far.FarBits(), nullptr);
}

// A shader of two passes that draws whatever it is given and counts its passes.
class CountingShader final : public vhgl::CShader {
public:
    bool Activate() override {
        ++activations;
        return true;
    }
    // Two passes, so each index range has to be drawn twice; a draw made outside the pass loop
    // would give a different count.
    [[nodiscard]] std::uint32_t GetPassCount() const override { return 2; }
    bool BeginPass(std::uint32_t pass) override {
        currentPass = static_cast<std::int32_t>(pass);
        ++passes;
        return true;
    }
    bool Commit() override { return true; }
    int activations = 0;
    int passes = 0;
};

TEST_F(FarMeshTest, TheFarSurfaceAndTheRingDrawWithTheirShaders) {
    ReleaseTechniqueShaders();
    CountingShader plain;
    CountingShader highlighted;
    // Declared after the two shaders and therefore destroyed before them, while they are still
    // alive.
    const TechniqueTableRelease release;
    CStageResource& resources = GetStage().resources;
    resources.shaderSlots.fill(kNoStageShader);
    // Slot 2 draws the ring, and the far surface as well when there is no highlight. Slot 3 draws
    // the far surface when there is one.
    resources.shaderSlots[2] = LendTechniqueShader(31, plain);
    resources.shaderSlots[3] = LendTechniqueShader(32, highlighted);
    SetUpMesh();
    mesh_.SetFar(3, 2, true);
    mesh_.RebuildIndices(SFarSides{false, true, false, false});
    const std::uint32_t total = mesh_.IndexCount();
    ASSERT_GT(total, 16u);

    auto* platform = device_->GetPlatformDevice();
    const auto draws = [&] {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> out;  // start index, primitives
        for (const auto& call : platform::gfx::headless::Calls(platform)) {
            if (call.kind == platform::gfx::headless::CallKind::DrawIndexedPrimitive) {
                EXPECT_EQ(call.args[0], 5u) << "triangle strips";
                out.emplace_back(call.args[4], call.args[5]);
            }
        }
        return out;
    };
    const struct {
        bool highlight;
        int plainPasses;
        int highlightedPasses;
    } cases[] = {{false, 4, 0}, {true, 2, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.highlight ? "highlighted" : "plain");
        plain.passes = highlighted.passes = 0;
        platform::gfx::headless::SetCallLogEnabled(platform, true);
        // Cleared right before the draw, so that the log holds the calls of this case alone.
        platform::gfx::headless::ClearCalls(platform);
        mesh_.highlight = c.highlight;
        mesh_.Draw(device_);
        EXPECT_EQ(plain.passes, c.plainPasses);
        EXPECT_EQ(highlighted.passes, c.highlightedPasses);
        // A strip of n indices makes n - 2 triangles, so the far block's 16 give 14. The ring's
        // range begins where the far surface ends, at index 16.
        const std::vector<std::pair<std::uint32_t, std::uint32_t>> expected = {
            {0, 14}, {0, 14}, {16, total - 16 - 2}, {16, total - 16 - 2}};
        EXPECT_EQ(draws(), expected) << "each range once a pass";
        EXPECT_EQ(ViewSceneShader(), &plain) << "the ring's shader drew last";
        EXPECT_EQ(plain.textureList, mesh_.Textures()) << "handed the far texture list";
        EXPECT_TRUE(vhgl::VertexInputEquals(plain.vertexInput, FarMeshInput()));
        // Lets go of the shader between the cases, so that the second one has to select it and
        // hand over the textures again.
        SelectViewShader(nullptr);
        EXPECT_EQ(plain.textureList, nullptr) << "the texture list is let go when the shader is";
    }

    // Without the ring's shader only the far surface is drawn; without indices nothing.
    resources.shaderSlots[2] = kNoStageShader;
    platform::gfx::headless::ClearCalls(platform);
    // The highlight is still on from the last case, so the far surface takes the shader of slot 3
    // and is drawn in two passes although slot 2 is now empty.
    mesh_.Draw(device_);
    EXPECT_EQ(draws().size(), 2u);
    mesh_.SetFar(3, 2, false);
    mesh_.RebuildIndices(SFarSides{});
    platform::gfx::headless::ClearCalls(platform);
    mesh_.Draw(device_);
    EXPECT_TRUE(draws().empty());
    platform::gfx::headless::SetCallLogEnabled(platform, false);
    // The shaders are locals of this test, so the view must not go on pointing at one of them
    // after it ends. The slots are cleared below for the same reason.
    SelectViewShader(nullptr);
    EXPECT_TRUE(device_->ResetBindings()) << "the device lets go of the buffers it was given";
    resources.shaderSlots.fill(kNoStageShader);
}

}  // namespace
}  // namespace zorel::test
