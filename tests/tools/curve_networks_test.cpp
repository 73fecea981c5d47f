// The curve networks the builder writes, read back from their bytes: the node file's road curves
// (a point group a road link in the links' order, each link's stretch of it, a junction where road
// ends meet) from the writer and on the demo's full-size land, and the demo's river file (its
// kinds, widths and the fork where two streams join the great river) against the ground it lies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/archive.h"
#include "march/route.h"
#include "stage/scenery/curve_web.h"
#include "stage/terrain/stage_desc.h"
#include "tests/support/demo_folder.h"
#include "tools/databuild/demo_entries.h"
#include "tools/databuild/ground_source.h"
#include "tools/databuild/land_nodes.h"
#include "tools/databuild/node_file_writer.h"

namespace {

using namespace databuild;

// Reads little-endian values off a file's bytes; past the end it reads 0 and remembers it.
class Bytes {
public:
    explicit Bytes(const std::string& s, std::size_t at = 0) : s_(s), at_(at) {}
    std::uint32_t U(int width) {
        if (at_ + static_cast<std::size_t>(width) > s_.size()) {
            past_ = true;
            return 0;
        }
        std::uint32_t v = 0;
        for (int i = 0; i < width; ++i) v |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(s_[at_ + i])) << (8 * i);
        at_ += static_cast<std::size_t>(width);
        return v;
    }
    float F() { return std::bit_cast<float>(U(4)); }
    void Skip(std::size_t n) {
        if (at_ + n > s_.size()) past_ = true;
        at_ = std::min(at_ + n, s_.size());
    }
    [[nodiscard]] std::size_t At() const { return at_; }
    [[nodiscard]] bool Past() const { return past_; }

private:
    const std::string& s_;
    std::size_t at_;
    bool past_ = false;
};

struct Point {
    float x, y, z;
    std::uint32_t fourth;
};
struct Group {
    std::uint16_t value;
    std::vector<Point> points;
};
struct Junction {
    float x, y, z;
    std::vector<std::uint16_t> refs;
};
struct Network {
    std::vector<Group> groups;
    std::vector<Junction> curves;
    [[nodiscard]] std::size_t HeapBytes() const {
        std::size_t bytes = 0;
        for (const Group& g : groups) bytes += g.points.size() * 16;
        for (const Junction& c : curves) bytes += c.refs.size() * 2;
        return bytes;
    }
    // The point a reference names: the group's first point, or its last with bit 15.
    [[nodiscard]] const Point& End(std::uint16_t ref) const {
        const Group& g = groups.at(ref & 0x7FFF);
        return (ref & 0x8000) != 0 ? g.points.back() : g.points.front();
    }
};

Network ReadNetwork(Bytes& in) {
    Network n;
    const std::uint32_t groups = in.U(4);
    for (std::uint32_t i = 0; i < groups && !in.Past(); ++i) {
        Group g;
        const std::uint32_t count = in.U(2);
        g.value = static_cast<std::uint16_t>(in.U(2));
        for (std::uint32_t p = 0; p < count && !in.Past(); ++p) {
            Point pt{};
            pt.x = in.F();
            pt.y = in.F();
            pt.z = in.F();
            pt.fourth = in.U(4);
            g.points.push_back(pt);
        }
        n.groups.push_back(g);
    }
    const std::uint32_t curves = in.U(4);
    for (std::uint32_t i = 0; i < curves && !in.Past(); ++i) {
        Junction c{};
        c.x = in.F();
        c.y = in.F();
        c.z = in.F();
        const std::uint32_t refs = in.U(4);
        for (std::uint32_t r = 0; r < refs && !in.Past(); ++r) c.refs.push_back(static_cast<std::uint16_t>(in.U(2)));
        n.curves.push_back(c);
    }
    return n;
}

struct Range {
    std::uint16_t group, first, last;
};
struct Link {
    std::uint16_t nodeA, nodeB;
};

// A node file read whole: the nodes' ids and positions, the road curves, the links' ranges, the
// route records' end nodes; where the curve section starts and ends.
struct ReadNodeFile {
    std::map<std::uint16_t, std::pair<std::int32_t, std::int32_t>> targets;  // id -> node position
    Network roads;
    std::vector<Range> ranges;
    std::vector<Link> links;
    std::size_t curvesAt = 0;
    std::size_t curvesEnd = 0;
    std::size_t nodeCityAt = 0;
    bool whole = false;  // read to its last byte, no further
};

ReadNodeFile ReadNodes(const std::string& bytes) {
    ReadNodeFile f;
    Bytes in(bytes, 8);
    const std::uint32_t a = in.U(4);
    const std::uint32_t b = in.U(4);
    for (std::uint32_t i = 0; i < a + b && !in.Past(); ++i) {
        const auto id = static_cast<std::uint16_t>(in.U(2));
        in.Skip(2);
        const auto x = static_cast<std::int32_t>(in.U(4));
        const auto z = static_cast<std::int32_t>(in.U(4));
        in.Skip(8);
        if (i < a) f.targets[id] = {x, z};
    }
    f.curvesAt = in.At();
    f.roads = ReadNetwork(in);
    f.curvesEnd = in.At();
    const std::uint32_t ranges = in.U(4);
    for (std::uint32_t i = 0; i < ranges && !in.Past(); ++i) {
        Range r{};
        r.group = static_cast<std::uint16_t>(in.U(2));
        r.first = static_cast<std::uint16_t>(in.U(2));
        r.last = static_cast<std::uint16_t>(in.U(2));
        f.ranges.push_back(r);
    }
    const std::uint32_t links = in.U(4);
    for (std::uint32_t i = 0; i < links && !in.Past(); ++i) {
        in.Skip(8);
        Link l{};
        l.nodeA = static_cast<std::uint16_t>(in.U(2));
        l.nodeB = static_cast<std::uint16_t>(in.U(2));
        in.Skip(7);
        f.links.push_back(l);
    }
    f.nodeCityAt = in.At();
    const std::uint32_t pairs = in.U(4);
    in.Skip(static_cast<std::size_t>(pairs) * 6);
    f.whole = !in.Past() && in.At() == bytes.size();
    return f;
}

float World(std::int32_t nodeUnits) { return static_cast<float>(nodeUnits) * kWorldPerNodeUnit; }

std::string NodeBytes(const std::string& source, float (*height)(float, float) = nullptr) {
    NodeFile file;
    std::string error;
    EXPECT_TRUE(ParseNodeSource(source, &file, &error)) << error;
    if (height != nullptr) LayRoadCurves(&file, height);
    return NodeFileImage(file);
}

// Cities 0 and 1 joined straight, a road from 1 through a point to its town 2 (closed to the
// player), from 0 through junction 470 to the town, a road to city 3 and a dead end off city 1.
const char* const kSmallMap =
    "target 0 0 0\ntarget 1 10240 0\ntarget 2 10240 10240\ntarget 470 5120 5120\ntarget 3 0 10240\n"
    "point a 5120 0\npoint b 10240 5120\npoint c 2560 2560\npoint d 7680 7680\npoint e 0 5120\npoint f 15000 3000\n"
    "road 0 a 1\nroad 1 b 2 flags=2\nroad 1 f\nroad 0 c 470\nroad 470 d 2\nroad 0 e 3\ncity 0 0\ncity 1 1\ncity 3 3\n";

TEST(CurveNetworks, ARoadLinkHasItsOwnPointGroupAlongItsNodes) {
    const ReadNodeFile f = ReadNodes(NodeBytes(kSmallMap));
    ASSERT_TRUE(f.whole) << "the file does not read to its end";
    // Five links, in the order of their roads, then the dead end's group.
    ASSERT_EQ(f.links.size(), 5u);
    ASSERT_EQ(f.ranges.size(), 5u);
    ASSERT_EQ(f.roads.groups.size(), 6u);
    struct Case {
        std::uint16_t a, b;
        std::vector<std::pair<std::int32_t, std::int32_t>> through;  // the road's nodes between its ends
    } cases[] = {{0, 1, {{5120, 0}}}, {1, 2, {{10240, 5120}}}, {0, 470, {{2560, 2560}}}, {470, 2, {{7680, 7680}}}, {0, 3, {{0, 5120}}}};
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE("link " + std::to_string(i));
        const Case& c = cases[i];
        EXPECT_EQ(f.links[i].nodeA, c.a);
        EXPECT_EQ(f.links[i].nodeB, c.b);
        const Group& g = f.roads.groups[i];
        ASSERT_GE(g.points.size(), 3u);
        EXPECT_EQ(f.ranges[i].group, i);
        EXPECT_EQ(f.ranges[i].first, 0);
        EXPECT_EQ(f.ranges[i].last, g.points.size() - 1);
        EXPECT_EQ(g.value, 0);
        EXPECT_FLOAT_EQ(g.points.front().x, World(f.targets.at(c.a).first));
        EXPECT_FLOAT_EQ(g.points.front().z, World(f.targets.at(c.a).second));
        EXPECT_FLOAT_EQ(g.points.back().x, World(f.targets.at(c.b).first));
        EXPECT_FLOAT_EQ(g.points.back().z, World(f.targets.at(c.b).second));
        for (const auto& through : c.through) {
            const auto x = through.first;
            const auto z = through.second;
            const bool on = std::any_of(g.points.begin(), g.points.end(),
                                        [&](const Point& p) { return p.x == World(x) && p.z == World(z); });
            EXPECT_TRUE(on) << "the road's point " << x << "," << z << " is not on its curve";
        }
        for (std::size_t p = 0; p + 1 < g.points.size(); ++p) {
            EXPECT_LE(std::hypot(g.points[p + 1].x - g.points[p].x, g.points[p + 1].z - g.points[p].z), kRoadPointSpacing + 0.01f);
        }
        for (const Point& p : g.points) {
            EXPECT_EQ(std::bit_cast<float>(p.fourth), kRoadWidth);
            EXPECT_EQ(p.y, 0.0f) << "a source alone lies flat";
        }
    }
    // The dead end runs from city 1 to its last point and has no range.
    EXPECT_FLOAT_EQ(f.roads.groups[5].points.front().x, World(10240));
    EXPECT_FLOAT_EQ(f.roads.groups[5].points.back().x, World(15000));
    EXPECT_FLOAT_EQ(f.roads.groups[5].points.back().z, World(3000));
}

// A junction at every node where two road ends or more meet, in the nodes' order, its references
// in the roads' order; city 3 and the dead end's last point end one road each and have none.
TEST(CurveNetworks, JunctionsJoinTheRoadEndsAtEachNode) {
    const ReadNodeFile f = ReadNodes(NodeBytes(kSmallMap));
    struct Case {
        std::int32_t x, z;
        std::vector<std::uint16_t> refs;
    } cases[] = {{0, 0, {0, 2, 4}}, {10240, 0, {0x8000, 1, 5}}, {10240, 10240, {0x8001, 0x8003}}, {5120, 5120, {0x8002, 3}}};
    ASSERT_EQ(f.roads.curves.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE("junction " + std::to_string(i));
        const Junction& j = f.roads.curves[i];
        EXPECT_EQ(j.refs, cases[i].refs);
        EXPECT_FLOAT_EQ(j.x, World(cases[i].x));
        EXPECT_FLOAT_EQ(j.z, World(cases[i].z));
        for (std::uint16_t r : j.refs) {
            EXPECT_EQ(f.roads.End(r).x, j.x) << std::hex << r;
            EXPECT_EQ(f.roads.End(r).z, j.z) << std::hex << r;
        }
    }
}

TEST(CurveNetworks, RoadPointsAndJunctionsTakeTheGroundsHeight) {
    const auto slope = [](float x, float z) { return 10.0f + x * 0.01f + z * 0.02f; };
    const ReadNodeFile f = ReadNodes(NodeBytes(kSmallMap, slope));
    ASSERT_TRUE(f.whole);
    for (const Group& g : f.roads.groups)
        for (const Point& p : g.points) EXPECT_FLOAT_EQ(p.y, slope(p.x, p.z)) << p.x << "," << p.z;
    ASSERT_FALSE(f.roads.curves.empty());
    for (const Junction& j : f.roads.curves) EXPECT_FLOAT_EQ(j.y, slope(j.x, j.z));
}

TEST(CurveNetworks, AGraphWithoutRoadsHasAnEmptyNetwork) {
    const ReadNodeFile f = ReadNodes(NodeBytes("target 0 100 100\ncity 0 0\n"));
    EXPECT_TRUE(f.whole);
    EXPECT_TRUE(f.roads.groups.empty());
    EXPECT_TRUE(f.roads.curves.empty());
    EXPECT_TRUE(f.ranges.empty());
}

TEST(CurveNetworks, ARiverTakesItsKindFromTheSource) {
    struct Case {
        const char* line;
        bool parses;
        int kind;
    } cases[] = {{"river 2 0 0 10 10", true, 0},       {"river 2 0 0 10 10 kind=3", true, 3},
                 {"river 2 0 0 10 10 kind=4", false, 0}, {"river 2 0 0 10 10 kind=x", false, 0},
                 {"river 2 0 0 kind=1 10 10", false, 0}, {"river 2 0 0 10 10 kind=1.5", false, 0}};
    for (const Case& c : cases) {
        GroundSource source;
        std::string error;
        EXPECT_EQ(ParseGroundSource(std::string("size 16 16\n") + c.line + "\n", &source, &error), c.parses) << c.line;
        if (!c.parses) continue;
        ASSERT_EQ(source.riverKinds.size(), 1u);
        EXPECT_EQ(source.riverKinds[0], c.kind) << c.line;
        EXPECT_EQ(source.rivers[0].size(), 2u) << c.line;
    }
}

// Painted cells take their kind over whatever the shapes made, later statements over earlier ones;
// an area statement keeps its area (0-6) in the cells' fourth byte and leaves their kinds, and once
// a source names an area every other cell is in none (255; without one the byte stays 0); a bad
// statement or a cell off the grid stops the build.
TEST(CurveNetworks, CellsAndAreaStatementsPaintTheirBytes) {
    struct Case {
        const char* lines;
        bool parses;
        std::vector<std::array<int, 4>> cells;  // x, z, kind (-1: as the shapes made it), fourth byte
    } cases[] = {
        {"cells 16 3 4", true, {{3, 4, 16, 0}, {4, 4, -1, 0}, {3, 5, -1, 0}}},
        {"cells 26 2 2 3 5", true, {{2, 2, 26, 0}, {3, 5, 26, 0}, {2, 5, 26, 0}, {4, 5, -1, 0}, {3, 6, -1, 0}}},
        {"cells 26 2 2 3 5\ncells 17 3 3", true, {{3, 3, 17, 0}, {2, 3, 26, 0}}},
        {"cells 255 15 15", true, {{15, 15, 255, 0}}},
        {"area 6 2 2 3 5", true, {{2, 2, -1, 6}, {3, 5, -1, 6}, {4, 5, -1, 255}, {3, 6, -1, 255}, {0, 0, -1, 255}}},
        {"area 6 2 2 3 5\narea 0 3 3\ncells 17 3 3", true, {{3, 3, 17, 0}, {2, 3, -1, 6}}},
        {"cells 16 16 4", false, {}},
        {"cells 16 3 4 2 9", false, {}},
        {"cells 256 3 4", false, {}},
        {"cells 16 3", false, {}},
        {"cells 16 3.5 4", false, {}},
        {"cells -1 3 4", false, {}},
        {"area 7 3 4", false, {}},
        {"area 2 16 4", false, {}},
        {"area 2 3", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        GroundSource source;
        std::string error;
        ASSERT_EQ(ParseGroundSource(std::string("size 16 16\nkinds plain=3\n") + c.lines + "\n", &source, &error), c.parses)
            << error;
        if (!c.parses) continue;
        const BuiltGround built = BuildGround(source, {});
        GroundSource plain = source;
        plain.cellPaints.clear();
        const BuiltGround shaped = BuildGround(plain, {});
        for (const std::array<int, 4>& cell : c.cells) {
            const std::size_t at = static_cast<std::size_t>(cell[0]) * 16 + static_cast<std::size_t>(cell[1]);
            EXPECT_EQ(built.section.cells[at].kind, cell[2] >= 0 ? cell[2] : shaped.section.cells[at].kind) << cell[0] << ", " << cell[1];
            EXPECT_EQ(built.section.cells[at].extra, cell[3]) << cell[0] << ", " << cell[1];
        }
    }
}

// The demo's stage files on the full-size land.
const std::vector<std::string> kLand = {"stage/ground.txt", "stage/node.txt", "scenario/full_tables.txt"};
constexpr std::size_t kW = 1440;
constexpr std::size_t kH = 1120;
constexpr float kMapX = 360000.0f;
constexpr float kMapZ = 280000.0f;
constexpr double kStep = 33.0;  // demo/stage/ground.txt's height step
constexpr int kWaterKind = 3;

std::string Built(const std::string& kind, const std::vector<std::string>& args) {
    std::string bytes;
    std::string error;
    EXPECT_TRUE(BuildDemoEntry(kind, zorel::test::DemoFolder(), args, &bytes, &error)) << error;
    return bytes;
}

class DemoCurvesTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        nodes_ = new std::string(Built("land_nodes", kLand));
        rivers_ = new std::string(Built("rivers", kLand));
        ground_ = new std::string(Built("ground", kLand));
    }
    static void TearDownTestSuite() {
        delete nodes_;
        delete rivers_;
        delete ground_;
    }
    static std::uint8_t GroundByte(std::size_t at) { return static_cast<std::uint8_t>((*ground_)[at]); }
    static double PointHeight(std::size_t i, std::size_t j) { return GroundByte(16 + (i * (kH + 1) + j) * 8) * kStep; }
    static int CellKind(std::size_t x, std::size_t z) { return GroundByte(16 + (kW + 1) * (kH + 1) * 8 + (x * kH + z) * 4 + 1); }
    static int CoarseWater(float x, float z) {
        const std::size_t coarse = 16 + (kW + 1) * (kH + 1) * 8 + kW * kH * 4;
        return GroundByte(coarse + static_cast<std::size_t>(x / 1000.0f) * (kH / 4) + static_cast<std::size_t>(z / 1000.0f));
    }
    static Network Rivers() {
        Bytes in(*rivers_, 8);
        Network n = ReadNetwork(in);
        EXPECT_FALSE(in.Past());
        EXPECT_EQ(in.At(), rivers_->size());
        return n;
    }
    static std::string* nodes_;
    static std::string* rivers_;
    static std::string* ground_;
};
std::string* DemoCurvesTest::nodes_ = nullptr;
std::string* DemoCurvesTest::rivers_ = nullptr;
std::string* DemoCurvesTest::ground_ = nullptr;

TEST_F(DemoCurvesTest, EveryRouteHasItsRoadBetweenItsNodes) {
    const ReadNodeFile f = ReadNodes(*nodes_);
    ASSERT_TRUE(f.whole);
    ASSERT_GT(f.links.size(), 600u);
    ASSERT_EQ(f.ranges.size(), f.links.size());
    for (std::size_t i = 0; i < f.links.size(); ++i) {
        SCOPED_TRACE("route " + std::to_string(i));
        const Range& r = f.ranges[i];
        ASSERT_EQ(r.group, i);
        const Group& g = f.roads.groups[i];
        EXPECT_EQ(r.first, 0);
        EXPECT_EQ(r.last, g.points.size() - 1);
        const auto a = f.targets.at(f.links[i].nodeA);
        const auto b = f.targets.at(f.links[i].nodeB);
        EXPECT_FLOAT_EQ(g.points.front().x, World(a.first));
        EXPECT_FLOAT_EQ(g.points.front().z, World(a.second));
        EXPECT_FLOAT_EQ(g.points.back().x, World(b.first));
        EXPECT_FLOAT_EQ(g.points.back().z, World(b.second));
    }
    // The crossings: every junction joins road ends that lie on it, many of three roads or more.
    std::size_t forks = 0;
    for (const Junction& j : f.roads.curves) {
        ASSERT_GE(j.refs.size(), 2u);
        forks += j.refs.size() >= 3 ? 1 : 0;
        for (std::uint16_t ref : j.refs) {
            ASSERT_LT(ref & 0x7FFF, f.roads.groups.size());
            EXPECT_EQ(f.roads.End(ref).x, j.x);
            EXPECT_EQ(f.roads.End(ref).z, j.z);
        }
    }
    EXPECT_GT(forks, 100u);
}

// The road and river points lie on the land, at the ground's height there (between the heights of
// the four grid points round them), and both networks fit what the stage holds: 10000 and 5000
// point groups, 5000 curves each, 2250 routes and well under a megabyte of the curve heap.
TEST_F(DemoCurvesTest, RoadsAndRiversLieOnTheLandAndFitTheStage) {
    const ReadNodeFile f = ReadNodes(*nodes_);
    const Network rivers = Rivers();
    EXPECT_LE(f.roads.groups.size(), 10000u);
    EXPECT_LE(f.roads.curves.size(), 5000u);
    EXPECT_LE(f.links.size(), 2250u);
    EXPECT_LE(rivers.groups.size(), 5000u);
    EXPECT_LE(rivers.curves.size(), 5000u);
    EXPECT_LT(f.roads.HeapBytes() + rivers.HeapBytes(), 1u << 20);
    struct Case {
        const char* what;
        const Network& network;
        float above;  // how far the points lie above the ground
    } cases[] = {{"roads", f.roads, 0.0f}, {"rivers", rivers, 10.0f}};
    for (const Case& c : cases) {
        for (const Group& g : c.network.groups) {
            for (const Point& p : g.points) {
                ASSERT_TRUE(p.x >= 0.0f && p.x < kMapX && p.z >= 0.0f && p.z < kMapZ) << c.what << " " << p.x << "," << p.z;
                const auto i = static_cast<std::size_t>(p.x / 250.0f);
                const auto j = static_cast<std::size_t>(p.z / 250.0f);
                const double corners[] = {PointHeight(i, j), PointHeight(i + 1, j), PointHeight(i, j + 1), PointHeight(i + 1, j + 1)};
                const double y = p.y - c.above;
                EXPECT_GE(y, *std::min_element(std::begin(corners), std::end(corners)) - 0.01) << c.what << " " << p.x << "," << p.z;
                EXPECT_LE(y, *std::max_element(std::begin(corners), std::end(corners)) + 0.01) << c.what << " " << p.x << "," << p.z;
            }
        }
    }
}

// The node file on the land is the plain node file of the same graph with its road curves raised
// onto the ground: the nodes, the links and the node-city table are the same bytes.
TEST_F(DemoCurvesTest, TheLandsNodeFileDiffersOnlyInItsCurvesHeights) {
    const std::string flat = Built("node", {kLand[1], kLand[2]});
    const ReadNodeFile a = ReadNodes(*nodes_);
    const ReadNodeFile b = ReadNodes(flat);
    ASSERT_TRUE(b.whole);
    EXPECT_EQ(nodes_->substr(0, a.curvesAt), flat.substr(0, b.curvesAt));
    EXPECT_EQ(nodes_->substr(a.curvesEnd), flat.substr(b.curvesEnd));
    ASSERT_EQ(a.roads.groups.size(), b.roads.groups.size());
    std::size_t raised = 0;
    for (std::size_t g = 0; g < a.roads.groups.size(); ++g) {
        ASSERT_EQ(a.roads.groups[g].points.size(), b.roads.groups[g].points.size());
        for (std::size_t p = 0; p < a.roads.groups[g].points.size(); ++p) {
            EXPECT_EQ(a.roads.groups[g].points[p].x, b.roads.groups[g].points[p].x);
            EXPECT_EQ(a.roads.groups[g].points[p].z, b.roads.groups[g].points[p].z);
            raised += a.roads.groups[g].points[p].y > 0.0f ? 1 : 0;
        }
    }
    EXPECT_GT(raised, 0u);
}

// Three kinds of river, each point with its width; one fork, where two streams rising at their
// springs end and the great river begins.
TEST_F(DemoCurvesTest, TheRiversHaveThreeKindsAndAFork) {
    const Network rivers = Rivers();
    std::set<int> kinds;
    for (const Group& g : rivers.groups) {
        kinds.insert(g.value);
        ASSERT_GE(g.points.size(), 2u);
        for (const Point& p : g.points) {
            EXPECT_GE(std::bit_cast<float>(p.fourth), 250.0f);
            EXPECT_LE(std::bit_cast<float>(p.fourth), 1000.0f);
        }
    }
    EXPECT_EQ(kinds, (std::set<int>{0, 1, 2}));
    const auto fork = std::find_if(rivers.curves.begin(), rivers.curves.end(), [](const Junction& j) { return j.refs.size() == 3; });
    ASSERT_NE(fork, rivers.curves.end());
    int lasts = 0;
    for (std::uint16_t ref : fork->refs) {
        ASSERT_LT(ref & 0x7FFF, rivers.groups.size());
        EXPECT_EQ(rivers.End(ref).x, fork->x);
        EXPECT_EQ(rivers.End(ref).z, fork->z);
        const int kind = rivers.groups[ref & 0x7FFF].value;
        if ((ref & 0x8000) != 0) {
            ++lasts;
            EXPECT_EQ(kind, 2) << "a stream ends at the fork";
        } else {
            EXPECT_EQ(kind, 0) << "the great river starts at the fork";
        }
    }
    EXPECT_EQ(lasts, 2);
}

// The rivers run over the land between the cities, in the beds the ground has dug for them: each
// rises on land, the points in the sea are only those of its mouth, and none comes within 40 cells
// of a city's node.
TEST_F(DemoCurvesTest, TheRiversRunInTheirBedsBetweenTheCities) {
    const Network rivers = Rivers();
    const ReadNodeFile f = ReadNodes(*nodes_);
    for (std::size_t r = 0; r < rivers.groups.size(); ++r) {
        SCOPED_TRACE("river " + std::to_string(r));
        const std::vector<Point>& points = rivers.groups[r].points;
        EXPECT_EQ(CoarseWater(points.front().x, points.front().z), 0) << "it rises in water";
        bool inWater = false;
        for (const Point& p : points) {
            const bool water = CoarseWater(p.x, p.z) != 0;
            EXPECT_FALSE(inWater && !water) << "it leaves the water again at " << p.x << "," << p.z;
            inWater = inWater || water;
            if (!water) {
                EXPECT_EQ(CellKind(static_cast<std::size_t>(p.x / 250.0f), static_cast<std::size_t>(p.z / 250.0f)), kWaterKind)
                    << "no bed under " << p.x << "," << p.z;
            }
            for (const auto& [id, at] : f.targets) {
                if (id >= 60) continue;
                EXPECT_GE(std::hypot(p.x - World(at.first), p.z - World(at.second)), 40 * 250.0f) << "city " << id;
            }
        }
    }
}

// The stage's own networks read the demo's files whole, and write the same bytes back.
TEST_F(DemoCurvesTest, TheStagesNetworksReadTheDemoFilesAndWriteThemBack) {
    const ReadNodeFile f = ReadNodes(*nodes_);
    const CStageDesc land;
    struct Case {
        const char* what;
        const std::string& file;
        std::size_t from, to;  // the section's bytes
        bool road;
    } cases[] = {{"roads", *nodes_, f.curvesAt, f.nodeCityAt, true}, {"rivers", *rivers_, 8, rivers_->size(), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CRoadData roads;
        CRiverData rivers;
        CCurveWeb& network = c.road ? static_cast<CCurveWeb&>(roads) : rivers;
        ASSERT_TRUE(c.road ? roads.Init(&land, CRoadData::kGroupCapacity, CRoadData::kCurveCapacity)
                           : rivers.Init(&land, CRiverData::kGroupCapacity, CRiverData::kCurveCapacity));
        CArchive in;
        ASSERT_TRUE(in.OpenReadOnly(ArchiveMode::Read, static_cast<std::uint32_t>(c.to - c.from), c.file.data() + c.from));
        ASSERT_TRUE(c.road ? roads.Load(in) : rivers.Load(in));
        EXPECT_FALSE(in.Failed());
        EXPECT_EQ(in.Remaining(), 0u);
        const Network expected = c.road ? f.roads : Rivers();
        std::size_t groups = 0;
        while (groups < network.groups.size() && network.groups[groups].pointCount != 0) ++groups;
        ASSERT_EQ(groups, expected.groups.size());
        for (std::size_t g = 0; g < groups; ++g) {
            ASSERT_EQ(network.groups[g].pointCount, expected.groups[g].points.size());
            EXPECT_EQ(network.groups[g].groupValue, expected.groups[g].value);
            EXPECT_EQ(network.groups[g].points[0].x, expected.groups[g].points[0].x);
        }
        if (c.road) {
            EXPECT_EQ(roads.firstEmptyGroup, groups);
            ASSERT_EQ(roads.routeRanges.size(), f.ranges.size());
            for (std::size_t r = 0; r < f.ranges.size(); ++r) {
                EXPECT_EQ(roads.routeRanges[r].group, f.ranges[r].group);
                EXPECT_EQ(roads.routeRanges[r].last, f.ranges[r].last);
            }
        }
        // The curve section written back (nothing to compact) is the file's own.
        const std::size_t curveBytes = (c.road ? f.curvesEnd : c.to) - c.from;
        std::string written(c.to - c.from + 64, '\0');
        CArchive out;
        ASSERT_TRUE(out.Open(ArchiveMode::Write, static_cast<std::uint32_t>(written.size()), written.data()));
        ASSERT_TRUE(network.CCurveWeb::Load(out));
        EXPECT_EQ(out.Position(), curveBytes);
        EXPECT_EQ(written.substr(0, curveBytes), c.file.substr(c.from, curveBytes));
        network.Release();
    }
    GetRouteAll().Reset();
}

}  // namespace
