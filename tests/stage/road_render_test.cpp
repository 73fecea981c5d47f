// The roads of the land map: the widths by zoom level, the tiles the groups and routes fall into,
// the routes a flag hides, the build's limits, and the hand-over of a finished build from the
// worker to the drawing, with the worker run for real.
#include "stage/scenery/road_render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "app/archive.h"
#include "app/game_heap.h"
#include "engine/shader/shader.h"
#include "engine/system/math_types.h"
#include "engine/system/system.h"
#include "march/route.h"
#include "platform/gfx/types.h"
#include "platform/headless/gfx_headless.h"
#include "render/scene_shader.h"
#include "render/view_set.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/core/stage.h"
#include "stage/scenery/curve_web.h"
#include "stage/scenery/stage_resource.h"
#include "stage/terrain/stage_desc.h"
#include "tests/stage/stage_fixture.h"
#include "tests/support/lent_shader.h"
#include "tools/databuild/stage_files_writer.h"

namespace zorel::test {
namespace {

using databuild::Curve;
using databuild::CurveGroup;
using databuild::CurveNetwork;

// The land map's tiles are 40,000 units square (1440 x 250 / 9, 1120 x 250 / 7).
constexpr float kRoadTile = 40000.0f;

// n points from (x0, z0), step units apart along x, with the width the node file gives.
CurveGroup RoadLine(int n, float x0, float z0, float step) {
    CurveGroup g;
    for (int i = 0; i < n; ++i) {
        g.points.push_back({x0 + step * static_cast<float>(i), 0.0f, z0, std::bit_cast<std::uint32_t>(100.0f)});
    }
    return g;
}

class RoadRenderTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        MakeDevice();
        stage().desc.Init();
        stage().allocator.Init();
        GetRouteAll().Reset();
        camera().distance = GetZoomLevelDistance(3);
        camera().far = false;
    }
    void TearDown() override {
        render.Release();
        road.Release();
        GetRouteAll().Reset();
        StageFixture::TearDown();
    }
    static CStage& stage() { return GetStage(); }
    static CCameraCtrl& camera() { return GetStage().cameraCtrl; }

    // The network read into the road data; ranges[r] is route r's segment, its ends set.
    void Network(const CurveNetwork& network, const std::vector<SRouteRange>& ranges = {}) {
        (void)road.Init(&stage().desc, 64, 64);
        const std::string bytes = databuild::CurveNetworkImage(network);
        CArchive archive;
        ASSERT_TRUE(archive.OpenReadOnly(ArchiveMode::Read, static_cast<std::uint32_t>(bytes.size()), bytes.data()));
        ASSERT_TRUE(static_cast<CCurveWeb&>(road).Load(archive));
        road.routeRanges = ranges;
        road.firstEmptyGroup = static_cast<std::uint32_t>(network.groups.size());
        for (std::uint32_t r = 0; r < ranges.size(); ++r) {
            CRouteData* route = GetRouteAll().At(r);
            route->nodeA = static_cast<std::uint16_t>(r);
            route->nodeB = static_cast<std::uint16_t>(r + 1);
        }
        ASSERT_TRUE(render.StartStreamUpdateThread(stage().desc, stage().resources, road));
        render.AssignTiles();
    }

    // The vertices of the draw set's ribbons, over every tile.
    [[nodiscard]] std::uint32_t RibbonVertices(std::uint32_t set) const {
        std::uint32_t n = 0;
        for (std::uint32_t t = 0; t < kRoadTiles; ++t) {
            for (const SRoadDrawItem& item : render.Tile(set, t).items) n += item.vertexCount;
        }
        return n;
    }
    [[nodiscard]] std::uint32_t JunctionVertices(std::uint32_t set) const {
        std::uint32_t n = 0;
        for (const SRoadDrawItem& item : render.JunctionItems(set)) n += item.vertexCount;
        return n;
    }
    [[nodiscard]] float WidthAt(std::uint32_t group, std::uint32_t point) const {
        return std::bit_cast<float>(road.groups[group].points[point].extra);
    }
    // A finished build handed over: the worker waited for, then a frame's step.
    void HandOver() {
        render.WaitForBuild();
        render.Update();
    }

    CRoadData road;
    CRoadRender render;
};

TEST(RoadWidthTest, EachZoomLevelHasItsWidthAndFarTakesTheBase) {
    const float widths[] = {225, 300, 375, 450, 1200, 1600, 80};
    const float bases[] = {150, 150, 150, 150, 150, 80, 80};
    for (int level = 0; level <= 6; ++level) {
        EXPECT_EQ(RoadWidthForLevel(level, false), widths[level]) << level;
        EXPECT_EQ(RoadWidthForLevel(level, true), bases[level]) << level;
    }
}

// The tile of a point, and the tile most of a group's points lie in: a point left of or above the
// map, or past its last column or row, lies in no tile and is not counted.
TEST(RoadTileTest, APointOutsideTheMapsTilesIsNotCounted) {
    struct Case {
        float x, z;
        int tile;
    };
    const Case cases[] = {
        {0, 0, 0},
        {kRoadTile * 8.5f, kRoadTile * 6.5f, 62},
        {kRoadTile * 1.5f, kRoadTile * 2.5f, 19},
        {-1, 100, -1},                 // left of the map
        {100, -1, -1},                 // above it
        {-0.5f, 100, -1},              // would truncate to column 0
        {kRoadTile * 9 + 1, 100, -1},  // past the ninth column
        {100, kRoadTile * 7 + 1, -1},  // past the seventh row
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RoadTileOf(c.x, c.z, kRoadTile, kRoadTile), c.tile) << c.x << ", " << c.z;
    }
    // Three points left of the map and two in tile 1: tile 1. Ties go to the lower tile; a group
    // with no point on the map gives 0.
    struct Majority {
        std::vector<SCurvePoint> points;
        std::uint32_t tile;
    };
    const Majority groups[] = {
        {{{-5, 0, 10, 0}, {-6, 0, 10, 0}, {-7, 0, 10, 0}, {kRoadTile + 5, 0, 10, 0}, {kRoadTile + 6, 0, 10, 0}}, 1},
        {{{10, 0, -5, 0}, {10, 0, -6, 0}, {10, 0, -7, 0}, {kRoadTile * 2 + 5, 0, 10, 0}}, 2},
        {{{kRoadTile * 3 + 1, 0, 1, 0}, {kRoadTile * 2 + 1, 0, 1, 0}}, 2},
        {{{-5, 0, -5, 0}, {-1, 0, 1, 0}}, 0},
    };
    for (const Majority& m : groups) {
        std::vector<SCurvePoint> points = m.points;
        SPointGroup group{points.data(), static_cast<std::uint16_t>(points.size()), 0};
        EXPECT_EQ(FindMajorityTile(group, kRoadTile, kRoadTile), m.tile);
    }
}

// A group inside one tile is listed once there; a group from tile 0 to tile 2 with most of its
// points in tile 1 is listed in all three, once each; a route goes to its group's majority tile,
// unless it is closed.
TEST_F(RoadRenderTest, EachTileListsAGroupOnceAndARouteInItsGroupsMainTile) {
    CurveNetwork network;
    network.groups = {RoadLine(10, 1000, 1000, 100),
                      RoadLine(12, kRoadTile - 100, 2000, 5000)};  // 1 in tile 0, 8 in tile 1, 3 in tile 2
    network.groups[1].points.back().x = kRoadTile * 2 + 10;
    GetRouteAll().Reset();
    Network(network, {{0, 0, 9}, {1, 0, 11}});
    GetRouteAll().At(1)->bytes[0] = CRouteData::kClosed;
    render.AssignTiles();
    for (std::uint32_t set = 0; set < 2; ++set) {
        EXPECT_EQ(render.Tile(set, 0).groups, (std::vector<std::uint16_t>{0, 1}));
        EXPECT_EQ(render.Tile(set, 1).groups, (std::vector<std::uint16_t>{1}));
        EXPECT_EQ(render.Tile(set, 2).groups, (std::vector<std::uint16_t>{1}));
        EXPECT_EQ(render.Tile(set, 0).routes, (std::vector<std::uint16_t>{0}));
        EXPECT_TRUE(render.Tile(set, 1).routes.empty()) << "a closed route keeps no tile";
    }
    // Built once: ten pairs.
    render.InitialBuild();
    HandOver();
    std::uint32_t tile0 = 0;
    for (const SRoadDrawItem& item : render.Tile(1, 0).items) tile0 += item.vertexCount;
    EXPECT_EQ(tile0, 20u + 24u);
}

// The far camera builds at level 6 with the base width 80; nearer the level's width.
TEST_F(RoadRenderTest, TheBuildGivesTheRoutesTheWidthOfTheCamerasLevel) {
    CurveNetwork network;
    network.groups = {RoadLine(8, 1000, 1000, 200)};
    Network(network, {{0, 0, 7}});
    camera().far = true;
    camera().distance = GetZoomLevelDistance(5);
    render.InitialBuild();
    EXPECT_EQ(render.Level(), 5) << "the first build takes the level of the distance";
    // The next frame goes to the far level, and the build after it shows it.
    HandOver();
    HandOver();
    EXPECT_EQ(render.Level(), kRoadFarLevel);
    EXPECT_EQ(render.CurrentWidth(), 80.0f);
    for (std::uint32_t i = 0; i < 8; ++i) EXPECT_EQ(WidthAt(0, i), 80.0f) << i;
    camera().far = false;
    camera().distance = GetZoomLevelDistance(1);
    render.Update();
    HandOver();
    EXPECT_EQ(render.Level(), 1);
    EXPECT_EQ(WidthAt(0, 3), 300.0f);
}

// A route closed to the player (flag 0x02) hides its segment: only its two end points stay, each a
// pair on its own, and its blocks are marked; opened again it is whole.
TEST_F(RoadRenderTest, ARouteWithFlag2LosesItsSegmentFromTheRibbons) {
    CurveNetwork network;
    network.groups = {RoadLine(20, 1000, 1000, 200)};
    Network(network, {{0, 0, 19}});
    GetRouteAll().At(0)->bytes[0] = CRouteData::kRestricted;
    road.ClearBlockMarks();
    render.UpdateRouteVisibility();
    EXPECT_EQ(road.rangesByGroup[0], (std::vector<SPointRange>{{0, 19}}));
    EXPECT_TRUE(road.IsBlockMarked(0, 0));
    render.InitialBuild();
    HandOver();
    EXPECT_EQ(RibbonVertices(static_cast<std::uint32_t>(render.DrawIndex())), 4u);
    EXPECT_FALSE(road.IsBlockMarked(0, 0)) << "a build brings every block up to date";

    GetRouteAll().At(0)->bytes[0] = 0;
    render.UpdateRouteVisibility();
    EXPECT_EQ(road.rangesByGroup.count(0), 0u);
    render.Rebuild();
    EXPECT_EQ(RibbonVertices(static_cast<std::uint32_t>(render.BuildIndex())), 40u);
}

// Three roads meeting make a junction of two triangles an end; an end whose road is hidden up to
// the junction leaves it, and with fewer than two ends left there is none.
TEST_F(RoadRenderTest, AJunctionPatchesTheEndsOfTheRoadsShownUpToIt) {
    CurveNetwork network;
    network.groups = {RoadLine(5, 5000, 5000, 200), RoadLine(5, 5000, 5000, -200), RoadLine(5, 5000, 5000, 0)};
    for (int i = 0; i < 5; ++i) network.groups[2].points[static_cast<std::size_t>(i)].z = 5000.0f + 200.0f * i;
    Curve junction;
    junction.values = {std::bit_cast<std::uint32_t>(5000.0f), 0, std::bit_cast<std::uint32_t>(5000.0f)};
    junction.refs = {0, 1, 2};
    network.curves = {junction};
    Network(network, {{0, 0, 4}, {1, 0, 4}});
    render.Rebuild();
    EXPECT_EQ(JunctionVertices(1), 3u * 6u);
    road.MarkRange(0, 0, 4);
    render.Rebuild();
    EXPECT_EQ(JunctionVertices(1), 2u * 6u);
    road.MarkRange(1, 0, 4);
    render.Rebuild();
    EXPECT_EQ(JunctionVertices(1), 0u);
}

// The ground under a road point colours it: a cell with flag 0x02 darkens a segment's pair to
// 0xFF202020 and a junction to 0xFF404040; the cell is the one the point's truncated position
// falls in, so a point on a cell's west or north line is in that cell.
TEST_F(RoadRenderTest, ARoadPointOverACellWithFlag2IsDark) {
    constexpr std::uint32_t kCells = 64;
    std::vector<CTerrainCell> cells(std::size_t{kCells} * kCells);
    std::vector<CGrid> points(std::size_t{kCells + 1} * (kCells + 1));
    stage().desc.Setup(SStageDescSetup{kCells, kCells, cells.data(), points.data(), nullptr, nullptr, nullptr, false});
    // Eight points along x at z = 1000 (row 4, on its north line), x 1000 to 2400: in columns
    // 4, 4, 5, 6, 7, 8 (on its west line), 8, 9. A junction at (5000, 5000), in cell (20, 20),
    // where its three roads start.
    CurveNetwork network;
    network.groups = {RoadLine(8, 1000, 1000, 200), RoadLine(5, 5000, 5000, 200), RoadLine(5, 5000, 5000, -200),
                      RoadLine(5, 5000, 5000, 0)};
    for (int i = 0; i < 5; ++i) network.groups[3].points[static_cast<std::size_t>(i)].z = 5000.0f + 200.0f * i;
    Curve junction;
    junction.values = {std::bit_cast<std::uint32_t>(5000.0f), 0, std::bit_cast<std::uint32_t>(5000.0f)};
    junction.refs = {1, 2, 3};
    network.curves = {junction};
    Network(network, {{0, 0, 7}, {1, 0, 4}, {2, 0, 4}});

    constexpr std::uint32_t kLand = 0xFFFFFFFFu;
    constexpr std::uint32_t kDarkSegment = 0xFF202020u;
    constexpr std::uint32_t kDarkJunction = 0xFF404040u;
    const struct {
        const char* name;
        std::uint32_t cx, cz;
        std::uint8_t flags;
        std::vector<int> darkPoints;  // of the first road
        bool darkJunction;
    } cases[] = {
        {"no flag", 8, 4, 0x00, {}, false},
        {"flag 0x02 on the west line", 8, 4, 0x02, {5, 6}, false},
        {"flags 0x03", 8, 4, 0x03, {5, 6}, false},
        {"flag 0x01 only", 8, 4, 0x01, {}, false},
        {"flag 0x04 only", 8, 4, 0x04, {}, false},
        {"the column before", 7, 4, 0x02, {4}, false},
        {"the row before the north line", 8, 3, 0x02, {}, false},
        {"under the junction", 20, 20, 0x02, {}, true},
        {"beside the junction", 19, 20, 0x02, {}, false},
        {"above the junction", 20, 19, 0x02, {}, false},
    };
    const auto colours = [](const SRoadDrawItem& item) {
        std::vector<std::uint32_t> out;
        auto* stream = const_cast<vhgl::CDX9VertexStream*>(item.vertices);
        // The item's offset is in bytes.
        const auto* bytes = static_cast<const std::uint8_t*>(stream->Lock(0, 0, platform::gfx::kLockReadOnly));
        EXPECT_NE(bytes, nullptr);
        if (bytes != nullptr) {
            const auto* v = reinterpret_cast<const SRoadVertex*>(bytes + item.vertexOffset);
            for (std::uint32_t k = 0; k < item.vertexCount; ++k) out.push_back(v[k].colour);
        }
        (void)stream->Unlock();
        return out;
    };
    for (const auto& c : cases) {
        for (CTerrainCell& cell : cells) cell.flags = 0;
        cells[std::size_t{c.cx} * kCells + c.cz].flags = c.flags;
        render.Rebuild();
        const auto set = static_cast<std::uint32_t>(render.BuildIndex());
        std::vector<std::uint32_t> want;
        for (int p = 0; p < 8; ++p) {
            const bool dark = std::find(c.darkPoints.begin(), c.darkPoints.end(), p) != c.darkPoints.end();
            want.insert(want.end(), 2, dark ? kDarkSegment : kLand);
        }
        bool seen = false;
        for (std::uint32_t t = 0; t < kRoadTiles; ++t) {
            for (const SRoadDrawItem& item : render.Tile(set, t).items) {
                std::vector<std::uint32_t> got = colours(item);
                if (got.size() != want.size()) continue;  // the junction's roads
                seen = true;
                EXPECT_EQ(got, want) << c.name;
            }
        }
        EXPECT_TRUE(seen) << c.name;
        ASSERT_EQ(JunctionVertices(set), 3u * 6u) << c.name;
        for (const SRoadDrawItem& item : render.JunctionItems(set)) {
            for (const std::uint32_t colour : colours(item)) {
                EXPECT_EQ(colour, c.darkJunction ? kDarkJunction : kLand) << c.name;
            }
        }
    }
    stage().desc.Release();
    stage().desc.Init();
}

// A junction's two triangles of an end are dark when that end's point stands over a cell with
// flag 0x02, even with the centre on plain ground; the other ends keep the plain colour.
TEST_F(RoadRenderTest, AJunctionEndOverACellWithFlag2IsDarkAlone) {
    constexpr std::uint32_t kCells = 64;
    std::vector<CTerrainCell> cells(std::size_t{kCells} * kCells);
    std::vector<CGrid> points(std::size_t{kCells + 1} * (kCells + 1));
    stage().desc.Setup(SStageDescSetup{kCells, kCells, cells.data(), points.data(), nullptr, nullptr, nullptr, false});
    // The centre (5000, 5000) in cell (20, 20); the three roads start 300 units off it, in cells
    // (21, 20), (18, 20) and (20, 21).
    CurveNetwork network;
    network.groups = {RoadLine(5, 5300, 5000, 200), RoadLine(5, 4700, 5000, -200), RoadLine(5, 5000, 5300, 0)};
    for (int i = 0; i < 5; ++i) network.groups[2].points[static_cast<std::size_t>(i)].z = 5300.0f + 200.0f * i;
    Curve junction;
    junction.values = {std::bit_cast<std::uint32_t>(5000.0f), 0, std::bit_cast<std::uint32_t>(5000.0f)};
    junction.refs = {0, 1, 2};
    network.curves = {junction};
    Network(network, {{0, 0, 4}, {1, 0, 4}});
    cells[std::size_t{21} * kCells + 20].flags = 0x02;
    render.Rebuild();
    const auto set = static_cast<std::uint32_t>(render.BuildIndex());
    std::vector<std::uint32_t> got;
    for (const SRoadDrawItem& item : render.JunctionItems(set)) {
        auto* stream = const_cast<vhgl::CDX9VertexStream*>(item.vertices);
        const auto* bytes = static_cast<const std::uint8_t*>(stream->Lock(0, 0, platform::gfx::kLockReadOnly));
        ASSERT_NE(bytes, nullptr);
        const auto* v = reinterpret_cast<const SRoadVertex*>(bytes + item.vertexOffset);
        for (std::uint32_t k = 0; k < item.vertexCount; ++k) got.push_back(v[k].colour);
        (void)stream->Unlock();
    }
    ASSERT_EQ(got.size(), 18u);
    const auto dark = static_cast<std::size_t>(std::count(got.begin(), got.end(), 0xFF404040u));
    EXPECT_EQ(dark, 6u) << "one end's two triangles";
    EXPECT_EQ(static_cast<std::size_t>(std::count(got.begin(), got.end(), 0xFFFFFFFFu)), 12u);
    stage().desc.Release();
    stage().desc.Init();
}

// A set holds 102,400 vertices and a draw 65,536: a group of 40,000 points fits no draw, and of
// three groups of 20,000 the third finds no room in the set. Those are left out and counted; the
// rest is drawn.
TEST_F(RoadRenderTest, ABuildPastTheSetsRoomStopsAtTheLimitAndDrawsWhatFits) {
    CurveNetwork network;
    network.groups = {RoadLine(20000, 100, 100, 1), RoadLine(20000, 100, 300, 1), RoadLine(20000, 100, 500, 1),
                      RoadLine(40000, 100, 700, 0.5f), RoadLine(10, 100, 900, 10)};
    Network(network);
    render.Rebuild();
    EXPECT_EQ(render.DroppedLastBuild(), 2u);
    const std::vector<SRoadDrawItem>& items = render.Tile(1, 0).items;
    std::uint32_t vertices = 0;
    std::uint32_t indices = 0;
    for (const SRoadDrawItem& item : items) {
        EXPECT_LE(item.vertexCount, kRoadItemVertices);
        vertices += item.vertexCount;
        indices += item.indexCount;
    }
    EXPECT_EQ(vertices, 40000u + 40000u + 20u);
    EXPECT_LE(indices, kRoadSetIndices);
    // The two long groups in a draw each; the short one after the fourth closed the second.
    EXPECT_EQ(items.size(), 3u);
}

// The worker builds the set it is handed while the drawing shows the other; the swap in the next
// frame hands the new set over. A zoom change while a build runs starts no second build.
TEST_F(RoadRenderTest, TheSwapHandsTheBuiltSetOverAndAChangeDuringABuildStartsNone) {
    CurveNetwork network;
    network.groups = {RoadLine(30, 1000, 1000, 300)};
    Network(network, {{0, 0, 29}});
    EXPECT_EQ(render.DrawIndex(), 0);
    EXPECT_FALSE(render.HasDrawMeshes());
    render.InitialBuild();
    HandOver();
    EXPECT_EQ(render.DrawIndex(), 1);
    EXPECT_EQ(render.BuildIndex(), 0);
    ASSERT_TRUE(render.HasDrawMeshes());
    EXPECT_EQ(render.Tile(1, 0).items.front().vertices, render.VertexStream(1));
    const std::uint32_t builds = render.BuildCount();

    // Hold the work arena's lock: the next build waits in its first allocation.
    heapLock_.Get()->Enter();
    camera().distance = GetZoomLevelDistance(1);
    render.Update();
    EXPECT_TRUE(render.WorkerBusy());
    camera().distance = GetZoomLevelDistance(0);
    render.Update();
    camera().distance = GetZoomLevelDistance(2);
    render.Update();
    EXPECT_EQ(render.DrawIndex(), 1) << "the shown set stays the last finished one";
    heapLock_.Get()->Leave();
    HandOver();
    EXPECT_EQ(render.BuildCount(), builds + 1);
    EXPECT_EQ(render.DrawIndex(), 0);
    EXPECT_EQ(WidthAt(0, 5), 300.0f) << "built for level 1, the level it was handed";
    render.Update();
    render.WaitForBuild();
    EXPECT_EQ(render.BuildCount(), builds + 1) << "no build for the changes seen while one ran";
}

// The device's reset makes the buffers of both sets anew: its rebuild is the one the next frame
// shows, not the set whose buffers were lost.
TEST_F(RoadRenderTest, TheRebuildAfterADeviceResetIsShownTheNextFrame) {
    CurveNetwork network;
    network.groups = {RoadLine(12, 1000, 1000, 300)};
    Network(network, {{0, 0, 11}});
    render.InitialBuild();
    HandOver();
    ASSERT_EQ(render.DrawIndex(), 1);
    render.Rebuild();
    render.Update();
    EXPECT_EQ(render.DrawIndex(), 0);
    EXPECT_EQ(RibbonVertices(0), 24u);
    EXPECT_TRUE(render.HasDrawMeshes());
}

// A road shader of one pass that draws whatever it is given.
class RoadTestShader final : public vhgl::CShader {
public:
    bool Activate() override { return true; }
    void Deactivate() override {}
    [[nodiscard]] std::uint32_t GetPassCount() const override { return 1; }
    bool BeginPass(std::uint32_t pass) override {
        currentPass = static_cast<std::int32_t>(pass);
        return true;
    }
    bool Commit() override { return true; }
};

// The draw leaves out a mesh whose box lies wholly outside the view, and draws it while any of it
// may show (or when no view is given).
TEST_F(RoadRenderTest, AMeshWhollyOutsideTheViewIsNotDrawn) {
    CurveNetwork network;
    network.groups = {RoadLine(12, 1000, 1000, 300)};
    Network(network, {{0, 0, 11}});
    render.InitialBuild();
    HandOver();
    ASSERT_TRUE(render.HasDrawMeshes());
    ReleaseTechniqueShaders();
    RoadTestShader shader;
    const TechniqueTableRelease release;
    stage().resources.shaderSlots.fill(kNoStageShader);
    stage().resources.shaderSlots[5] = LendTechniqueShader(34, shader);
    // A view of the map's corner, 100,000 units across, and the same view moved well to the side.
    vhgl::S_MATRIX look{};
    look.m[0][0] = look.m[1][1] = look.m[2][2] = 1.0e-5f;
    look.m[3][3] = 1.0f;
    vhgl::S_MATRIX away = look;
    away.m[3][0] = 10.0f;
    auto* platform = device_->GetPlatformDevice();
    platform::gfx::headless::SetCallLogEnabled(platform, true);
    const auto draws = [&](const vhgl::S_MATRIX* viewProjection) {
        platform::gfx::headless::ClearCalls(platform);
        render.Draw(device_, viewProjection);
        int n = 0;
        for (const auto& call : platform::gfx::headless::Calls(platform)) {
            if (call.kind == platform::gfx::headless::CallKind::DrawIndexedPrimitive) ++n;
        }
        return n;
    };
    EXPECT_EQ(draws(nullptr), 1);
    EXPECT_EQ(draws(&look), 1);
    EXPECT_EQ(draws(&away), 0);
    SelectViewShader(nullptr);
    stage().resources.shaderSlots.fill(kNoStageShader);
    ReleaseTechniqueShaders();
}

// Frames of zoom changes, route changes and swaps against the running worker: the main thread's
// edits of the network wait for the build, and every frame shows a whole set.
TEST_F(RoadRenderTest, FramesAgainstTheRunningWorkerStayConsistent) {
    CurveNetwork network;
    for (int g = 0; g < 6; ++g) network.groups.push_back(RoadLine(200, 1000, 1000.0f + 3000.0f * g, 150));
    std::vector<SRouteRange> ranges;
    for (std::uint16_t g = 0; g < 6; ++g) ranges.push_back({g, 20, 120});
    Network(network, ranges);
    render.InitialBuild();
    for (int frame = 0; frame < 300; ++frame) {
        camera().distance = GetZoomLevelDistance(frame / 3 % 5);
        camera().far = frame % 50 == 49;
        if (frame % 7 == 0) {
            GetRouteAll().At(static_cast<std::uint32_t>(frame % 6))->bytes[0] ^= CRouteData::kRestricted;
            render.UpdateRouteVisibility();
        }
        render.Update();
        const auto set = static_cast<std::uint32_t>(render.DrawIndex());
        for (const SRoadDrawItem& item : render.Tile(set, 0).items) EXPECT_EQ(item.vertices, render.VertexStream(set));
    }
    // Whatever the last frames started: a build of the far level, then one of level 4.
    render.WaitForBuild();
    camera().far = true;
    render.Update();
    HandOver();
    camera().far = false;
    camera().distance = GetZoomLevelDistance(4);
    render.Update();
    HandOver();
    EXPECT_EQ(render.Level(), 4);
    EXPECT_EQ(WidthAt(0, 50), 1200.0f);
    EXPECT_TRUE(render.HasDrawMeshes());
}

// The worker takes its scratch from the game heap and gives it back while the main thread takes
// and gives back blocks of its own, as a frame's loading does: the heap comes out whole, with all
// it had free, however the two interleave.
TEST_F(RoadRenderTest, TheWorkersScratchAndTheMainThreadsBlocksShareTheGameHeap) {
    CurveNetwork network;
    for (int g = 0; g < 6; ++g) network.groups.push_back(RoadLine(200, 1000.0f + 4000.0f * g, 1000.0f + 3000.0f * g, 150));
    Network(network);
    render.InitialBuild();
    HandOver();
    CWorkArena& heap = GetGameHeap();
    const std::size_t freeBefore = heap.FreeBytes();
    std::uint32_t contended = 0;
    for (int round = 0; round < 1000; ++round) {
        camera().distance = GetZoomLevelDistance(round % 2 == 0 ? 1 : 3);
        render.Update();
        // A bounded burst while the build runs; a build that ends first ends the burst.
        for (int i = 0; i < 64 && render.WorkerBusy(); ++i) {
            void* a = GameHeapAlloc(16, 4096 + 512 * static_cast<std::size_t>(i % 8));
            void* b = GameHeapAlloc(16, 64);
            GameHeapFree(a);
            GameHeapFree(b);
            ++contended;
        }
        HandOver();
    }
    EXPECT_TRUE(heap.CheckConsistency());
    EXPECT_EQ(heap.FreeBytes(), freeBefore);
    EXPECT_GT(render.BuildCount(), 1000u);
    // Without a single burst beside a running build the case shows nothing.
    EXPECT_GT(contended, 0u);
}

}  // namespace
}  // namespace zorel::test
