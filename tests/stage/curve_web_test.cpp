// The road and river networks: the marked ranges of the road's point groups and the terrain
// blocks they mark, a network read and written back with its compaction, the counts a section is
// refused for, the curve heap the networks share in the stage heap, and the node and river files
// read through them.
#include "stage/scenery/curve_web.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "app/archive.h"
#include "march/road_graph.h"
#include "march/route.h"
#include "stage/core/node_file.h"
#include "tests/stage/stage_fixture.h"
#include "tools/databuild/node_file_writer.h"
#include "tools/databuild/stage_files_writer.h"

namespace zorel::test {
namespace {

using databuild::Curve;
using databuild::CurveGroup;
using databuild::CurveNetwork;
using databuild::CurvePoint;

// Builds small curve networks as the data builder describes them, turns them into file bytes and
// loads these through an archive into a road or river network, then checks the slots, ranges and
// block marks that result. Load both reads and writes: the archive's mode decides the direction,
// and writing also compacts the network. A network needs its capacities from Init before it reads.
// Road and river take their arrays from one shared curve heap, so its counts of users and arrays
// show whether a release or a failed read gave back what it had taken.
constexpr float kRoadBlock = 8000.0f;

// n points along x, step units apart from (x0, z0); the fourth values and the group's value
// numbered so that a write that mixes them up shows.
CurveGroup PointLine(int n, float x0 = 100.0f, float z0 = 100.0f, float step = 100.0f, std::uint16_t value = 7) {
    CurveGroup g;
    g.value = value;
    for (int i = 0; i < n; ++i) {
        g.points.push_back({x0 + step * static_cast<float>(i), 3.0f + static_cast<float>(i), z0,
                            0xA000u + static_cast<std::uint32_t>(i)});
    }
    return g;
}

// A reference holds a group index in its low 15 bits and a flag in bit 15: 0x8002 is group 2,
// flagged. The three values count up from `first`, so curves or values that change places no
// longer match.
Curve CurveOfRefs(std::vector<std::uint16_t> refs, std::uint32_t first = 11) {
    Curve c;
    c.values = {first, first + 1, first + 2};
    c.refs = std::move(refs);
    return c;
}

// A road section: the network, the route ranges (group, first, last) and `routes` route records
// joining nodes i and i + 1.
std::string RoadSectionBytes(const CurveNetwork& network, const std::vector<SRouteRange>& ranges, std::uint32_t routes) {
    ByteWriter w;
    w.Bytes(databuild::CurveNetworkImage(network)).U32(static_cast<std::uint32_t>(ranges.size()));
    for (const SRouteRange& r : ranges) w.U16(r.group).U16(r.first).U16(r.last);
    w.U32(routes);
    for (std::uint32_t i = 0; i < routes; ++i) {
        // A route record is 19 bytes: two 32-bit numbers, two 16-bit node numbers, a 32-bit number
        // and three single bytes. Record 1 joins nodes 1 and 2, which the section test looks up in
        // the route table.
        w.I32(1000).I32(2000).U16(static_cast<std::uint16_t>(i)).U16(static_cast<std::uint16_t>(i + 1)).U32(5).U8(0).U8(0).U8(0);
    }
    return w.Str();
}

// The node file of a source with this network and these route ranges in place of the road curves
// the writer lays along the source's roads; the route table stays.
std::string NodeFileWithRoads(const std::string& source, const CurveNetwork& network, const std::vector<SRouteRange>& ranges) {
    databuild::NodeFile file;
    std::string error;
    EXPECT_TRUE(databuild::ParseNodeSource(source, &file, &error)) << error;
    file.curves = network;
    // The ranges the parser made index groups of the network just replaced, so they go before the
    // new ones are added.
    file.routeRanges.clear();
    for (const SRouteRange& r : ranges) file.routeRanges.push_back({r.group, r.first, r.last});
    return databuild::NodeFileImage(file);
}

constexpr const char* kTwoRoads = "target 0 1000 1000\ntarget 1 9000 1000\ntarget 2 9000 9000\npoint a 5000 1000\n"
                                  "point b 9000 5000\nroad 0 a 1\nroad 1 b 2\n";

CurveNetwork TwoRoadCurves() {
    CurveNetwork n;
    // Group 0 runs through x 1000, 3000, 5000, 7000 and 9000. Group 1 has a step of 0: its five
    // points share x and z and differ in height and fourth value.
    n.groups = {PointLine(5, 1000.0f, 1000.0f, 2000.0f), PointLine(5, 9000.0f, 1000.0f, 0.0f)};
    n.curves = {CurveOfRefs({0, 1})};
    return n;
}

// Gives a test an initialised stage description and stage heap, with a road and a river network
// not yet sized. A test calls Init or RoadWith, then Read; RangesOf and MarkedBlocks turn the
// road's marks into lists that can be compared.
class CurveWebTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        stage().desc.Init();
        stage().allocator.Init();
        ASSERT_NE(stage().allocator.HeapBase(), nullptr);
    }
    void TearDown() override {
        // Before the base tear-down, because the two may hold a block of the stage heap. Release
        // also runs here for a network never sized or already released by the test, so it has to
        // accept both.
        road.Release();
        river.Release();
        StageFixture::TearDown();
    }
    static CStage& stage() { return GetStage(); }

    // The road network over the land map with these groups and curves (no route ranges).
    void RoadWith(const CurveNetwork& network, std::uint32_t groups = 16, std::uint32_t curves = 16) {
        (void)road.Init(&stage().desc, groups, curves);
        // The cast makes Read call the Load of CCurveWeb, which takes the network alone;
        // CRoadData's goes on to ranges and routes, which these bytes lack. A failed ASSERT here
        // leaves RoadWith only, and the calling test goes on.
        ASSERT_TRUE(Read(static_cast<CCurveWeb&>(road), databuild::CurveNetworkImage(network)));
    }

    template <class Network>
    static bool Read(Network& network, const std::string& bytes, bool* failed = nullptr) {
        CArchive archive;
        EXPECT_TRUE(archive.OpenReadOnly(ArchiveMode::Read, static_cast<std::uint32_t>(bytes.size()), bytes.data()));
        const bool read = network.Load(archive);
        if (failed != nullptr) *failed = archive.Failed();
        return read;
    }
    // What a network writes, empty when the write fails.
    template <class Network>
    static std::string Written(Network& network, std::size_t capacity = 1 << 16) {
        std::string buffer(capacity, '\0');
        CArchive archive;
        EXPECT_TRUE(archive.Open(ArchiveMode::Write, static_cast<std::uint32_t>(capacity), buffer.data()));
        // The same Load writes here, since the archive is open for writing. It changes the network
        // too: after the call, groups may sit at lower indices than before.
        if (!network.Load(archive)) return {};
        buffer.resize(archive.Position());
        return buffer;
    }

    // A missing entry and an entry with an empty list give the same result here; tests that must
    // tell them apart also ask rangesByGroup.count.
    std::vector<SPointRange> RangesOf(std::uint32_t group) const {
        const auto it = road.rangesByGroup.find(group);
        return it == road.rangesByGroup.end() ? std::vector<SPointRange>{} : it->second;
    }
    std::vector<std::pair<std::uint32_t, std::uint32_t>> MarkedBlocks() const {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> marked;
        // Row by row, z outside and x inside. Expected lists need this order, (1, 0) before (0,
        // 1), because vectors are compared element by element.
        for (std::uint32_t bz = 0; bz < road.blocksZ; ++bz) {
            for (std::uint32_t bx = 0; bx < road.blocksX; ++bx) {
                if (road.IsBlockMarked(bx, bz)) marked.emplace_back(bx, bz);
            }
        }
        return marked;
    }

    // Separate from the stage's own roadData and riverData. The node file and start-up tests leave
    // these two unsized, so the curve heap's users counted there are the stage's networks.
    CRoadData road;
    CRiverData river;
};

TEST_F(CurveWebTest, TheRoadNetworkTakesTheLandMapsBlockGrid) {
    (void)road.Init(&stage().desc, CRoadData::kGroupCapacity, CRoadData::kCurveCapacity);
    EXPECT_EQ(road.groups.size(), 10000u);
    EXPECT_EQ(road.curves.size(), 5000u);
    EXPECT_EQ(road.blocksX, 45u);
    EXPECT_EQ(road.blocksZ, 35u);
    EXPECT_EQ(road.blockWidth, kRoadBlock);
    EXPECT_EQ(road.blockDepth, kRoadBlock);
    // 45 x 35 = 1575 blocks at one bit each: 196 bytes hold 1568, and the other 7 bits need one
    // more byte, so 197.
    EXPECT_EQ(road.BlockMarkBytes(), (45u * 35u + 7u) / 8u);
    ASSERT_NE(road.blockMarks, nullptr);
    ASSERT_NE(road.blockMarksSecond, nullptr);
    EXPECT_TRUE(MarkedBlocks().empty());
}

// Group 1 holds 20 points (group 0 three, so that the group's index counts).
TEST_F(CurveWebTest, MarkedRangesMergeSplitAndCloseAtTheGroupsLastPoint) {
    struct Op {
        bool mark;
        std::uint16_t first;
        std::uint16_t last;
    };
    // Ranges act as half-open spans of point indices. 5-10 and 8-15 join to 5-15; taking out 7-9
    // leaves 5-7 and 9-15, the ends of the cut staying as ends of what remains. 5-10 and 10-12
    // share only the end 10 and still join. The highest end is the point count, 20, not the last
    // index, 19.
    const struct {
        const char* name;
        std::vector<Op> ops;
        std::vector<SPointRange> ranges;
    } cases[] = {
        {"the first mark is the range", {{true, 5, 10}}, {{5, 10}}},
        {"an overlapping mark merges", {{true, 5, 10}, {true, 8, 15}}, {{5, 15}}},
        {"an unmark inside splits", {{true, 5, 10}, {true, 8, 15}, {false, 7, 9}}, {{5, 7}, {9, 15}}},
        {"unmarking the whole span leaves no entry", {{true, 5, 10}, {true, 8, 15}, {false, 5, 15}}, {}},
        {"a run to the last point closes at n", {{true, 5, 10}, {true, 15, 20}}, {{5, 10}, {15, 20}}},
        {"a mark past the last point is cut at n", {{true, 5, 10}, {true, 18, 30}}, {{5, 10}, {18, 20}}},
        {"touching ranges join", {{true, 5, 10}, {true, 10, 12}}, {{5, 12}}},
        {"an unmark of an unmarked group leaves no entry", {{false, 2, 4}}, {}},
        {"an empty range marks nothing", {{true, 6, 6}}, {}},
    };
    CurveNetwork network;
    network.groups = {PointLine(3), PointLine(20)};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Sized and read again for each case, which empties the ranges. Otherwise the sixth case,
        // 5-10 and 18-20, would still hold the 15-20 that the fifth one marked.
        RoadWith(network);
        for (const Op& op : c.ops) {
            if (op.mark) {
                road.MarkRange(1, op.first, op.last);
            } else {
                road.UnmarkRange(1, op.first, op.last);
            }
        }
        EXPECT_EQ(RangesOf(1), c.ranges);
        EXPECT_EQ(road.rangesByGroup.count(1), c.ranges.empty() ? 0u : 1u);
        EXPECT_EQ(road.rangesByGroup.count(0), 0u);
        EXPECT_EQ(stage().allocator.scratchA.used, 0u) << "the mask's bytes given back";
    }

    road.MarkRange(1, 5, 10);
    road.EraseRanges(1);
    EXPECT_EQ(road.rangesByGroup.count(1), 0u);
    road.MarkRange(16, 0, 4);
    EXPECT_TRUE(road.rangesByGroup.empty()) << "a group outside the network marks nothing";
}

TEST_F(CurveWebTest, WithoutRoomInScratchATheRangesStayButTheBlocksAreMarked) {
    // Point i at x = 100 + 1000 i: points 0-7 in block 0, 8-15 in block 1, 16-19 in block 2.
    CurveNetwork network;
    network.groups = {PointLine(20, 100.0f, 100.0f, 1000.0f)};
    RoadWith(network);
    road.MarkRange(0, 0, 4);
    SStageScratch& scratch = stage().allocator.scratchA;
    // Working out the ranges takes one scratch byte per point of the group, 20 here. With 19 left
    // the next mark is one byte short and must leave the range 0-4 as it is.
    scratch.used = scratch.capacity - 19;
    road.MarkRange(0, 8, 15);
    EXPECT_EQ(RangesOf(0), (std::vector<SPointRange>{{0, 4}}));
    EXPECT_EQ(scratch.used, scratch.capacity - 19) << "nothing taken";
    // Block (1, 0) comes from points 8 to 15, at x 8100 to 15100: a mark reaches the blocks even
    // when it could not reach the ranges.
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> blocks{{0, 0}, {1, 0}};
    EXPECT_EQ(MarkedBlocks(), blocks);
    scratch.used = scratch.capacity - 20;
    road.MarkRange(0, 8, 15);
    EXPECT_EQ(RangesOf(0), (std::vector<SPointRange>{{0, 4}, {8, 15}})) << "20 bytes left are enough";
}

// The blocks of points first to last, the last included, whether marking or unmarking.
TEST_F(CurveWebTest, ARangeMarksTheBlocksOfItsPointsUpToAndWithItsLast) {
    CurveNetwork network;
    network.groups = {PointLine(3, 100.0f, 100.0f, kRoadBlock)};
    RoadWith(network);
    road.MarkRange(0, 0, 1);
    EXPECT_EQ(MarkedBlocks(), (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{0, 0}, {1, 0}}));
    road.ClearBlockMarks();
    // Unmarking sets block marks, it does not clear them. 9 lies past the three points, so the
    // walk ends at index 2, whose x of 16100 is in block 2.
    road.UnmarkRange(0, 2, 9);
    EXPECT_EQ(MarkedBlocks(), (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{2, 0}})) << "the last point at most";
}

TEST_F(CurveWebTest, OnlyAPointInsideTheGridMarksItsBlock) {
    constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // 359999 / 8000 truncates to 44, the last of 45 columns; 360000 gives 45, one too many. -1 /
    // 8000 truncates to 0, so a check made after the cast would let the point mark block 0.
    // -8000.5 gives column -1, which in row 2 of a row-by-row index is 2 x 45 - 1 = 89, the number
    // of block (44, 1). NaN compares false with any bound, so it slips past a test that only looks
    // for values outside.
    const struct {
        float x;
        float z;
        bool marks;
        std::uint32_t bx;
        std::uint32_t bz;
    } cases[] = {
        {0.0f, 0.0f, true, 0, 0},
        {7999.5f, 100.0f, true, 0, 0},
        {8000.0f, 100.0f, true, 1, 0},
        {359999.0f, 279999.0f, true, 44, 34},
        {360000.0f, 100.0f, false, 0, 0},
        {100.0f, 280000.0f, false, 0, 0},
        {-1.0f, 100.0f, false, 0, 0},
        {100.0f, -1.0f, false, 0, 0},
        {-8000.5f, 16000.0f, false, 0, 0},
        {16000.0f, -8000.5f, false, 0, 0},
        {kNan, 100.0f, false, 0, 0},
        {100.0f, kInf, false, 0, 0},
    };
    CurveNetwork network;
    CurveGroup group;
    for (const auto& c : cases) group.points.push_back({c.x, 0.0f, c.z, 0});
    network.groups = {group};
    RoadWith(network);
    for (std::uint16_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(testing::Message() << "point (" << cases[i].x << ", " << cases[i].z << ")");
        road.ClearBlockMarks();
        // A range from i to i is empty and adds no entry, but the block walk includes its last
        // index, so point i's block is the one tried.
        road.MarkRange(0, i, i);
        const auto marked = MarkedBlocks();
        if (cases[i].marks) {
            EXPECT_EQ(marked, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{cases[i].bx, cases[i].bz}}));
        } else {
            EXPECT_TRUE(marked.empty());
            for (std::uint32_t b = 0; b < road.BlockMarkBytes(); ++b) EXPECT_EQ(road.blockMarksSecond[b], 0);
        }
    }
}

TEST_F(CurveWebTest, ANetworkWithoutEmptyPartsIsWrittenBackByteForByte) {
    CurveNetwork network;
    // With no empty group and no curve without references, compaction has nothing to move. The
    // values 0xFFFF and 0 are the ends of the 16-bit range.
    network.groups = {PointLine(2), PointLine(4, -50.0f, 900.0f, 12.5f, 0xFFFF), PointLine(1, 3.0f, 4.0f, 0.0f, 0)};
    network.curves = {CurveOfRefs({0x8002, 0x0001, 0x0000}), CurveOfRefs({0x0002}, 0xFFFFFFF0u)};
    const std::string bytes = databuild::CurveNetworkImage(network);
    (void)river.Init(&stage().desc, CRiverData::kGroupCapacity, CRiverData::kCurveCapacity);
    ASSERT_TRUE(Read(river, bytes));
    // Fields are checked as well as bytes: a reader and a writer that swapped the same two fields
    // would still give equal bytes.
    EXPECT_EQ(river.groups[1].pointCount, 4);
    EXPECT_EQ(river.groups[1].groupValue, 0xFFFF);
    EXPECT_EQ(river.curves[0].refCount, 3u);
    EXPECT_EQ(Written(river), bytes);
    ASSERT_TRUE(Read(river, Written(river)));
    EXPECT_EQ(Written(river), bytes) << "load, write, load, write";

    // Starts with one pair, to show that the call appends and does not replace. Group 9999 had no
    // points read and adds nothing.
    std::vector<std::array<float, 2>> xz{{1.0f, 2.0f}};
    river.AppendGroupXZ(1, xz);
    river.AppendGroupXZ(9999, xz);
    EXPECT_EQ(xz, (std::vector<std::array<float, 2>>{{1.0f, 2.0f}, {-50.0f, 900.0f}, {-37.5f, 900.0f}, {-25.0f, 900.0f},
                                                     {-12.5f, 900.0f}}));
}

// Groups 0 and 2 filled, 1 empty: two groups stored, a reference to group 2 with its flag
// becomes 0x8001, one to the empty group 0x7FFF with its flag kept; the curve without references
// goes.
TEST_F(CurveWebTest, WritingDropsEmptyGroupsAndCurvesAndRenumbersTheReferences) {
    CurveNetwork network;
    network.groups = {PointLine(2), CurveGroup{9, {}}, PointLine(3, 5.0f)};
    network.curves = {CurveOfRefs({0x8002, 0x0001, 0x0000, 0x8001}), CurveOfRefs({}, 40), CurveOfRefs({0x0002}, 50)};
    (void)river.Init(&stage().desc, CRiverData::kGroupCapacity, CRiverData::kCurveCapacity);
    ASSERT_TRUE(Read(river, databuild::CurveNetworkImage(network)));
    const std::string written = Written(river);

    CurveNetwork compact;
    compact.groups = {PointLine(2), PointLine(3, 5.0f)};
    compact.curves = {CurveOfRefs({0x8001, 0x7FFF, 0x0000, 0xFFFF}), CurveOfRefs({0x0001}, 50)};
    EXPECT_EQ(written, databuild::CurveNetworkImage(compact));
    EXPECT_EQ(river.groups[1].pointCount, 3) << "the network itself compacted";
    EXPECT_EQ(river.groups[2].points, nullptr);
    // A second round must change nothing: 0x7FFF stands for no group, so it has to pass through
    // reading and renumbering as it is, flag included.
    ASSERT_TRUE(Read(river, written));
    EXPECT_EQ(Written(river), written);
}

TEST_F(CurveWebTest, TheRoadSectionIsWrittenBackWithItsRangesFollowingTheirGroups) {
    CurveNetwork network;
    network.groups = {PointLine(4), PointLine(6, 20.0f)};
    network.curves = {CurveOfRefs({0, 1})};
    const std::vector<SRouteRange> ranges{{0, 0, 3}, {1, 2, 5}};
    const std::string section = RoadSectionBytes(network, ranges, 2);
    (void)road.Init(&stage().desc, CRoadData::kGroupCapacity, CRoadData::kCurveCapacity);
    ASSERT_TRUE(Read(road, section));
    ASSERT_EQ(road.routeRanges.size(), 2u);
    EXPECT_EQ(road.routeRanges[1].group, 1);
    EXPECT_EQ(road.routeRanges[1].first, 2);
    EXPECT_EQ(road.routeRanges[1].last, 5);
    EXPECT_EQ(road.firstEmptyGroup, 2u);
    EXPECT_EQ(GetRouteAll().At(1)->nodeB, 2);
    EXPECT_EQ(Written(road), section);

    // With group 1 emptied the range on group 2 moves to 1, the marks with it.
    CurveNetwork gap = network;
    // The old group 1 now sits at 2, but the curve still refers to 0 and 1. Its second reference
    // therefore names the empty group and is written as 0x7FFF, while the range given for group 2
    // comes out under group 1.
    gap.groups.insert(gap.groups.begin() + 1, CurveGroup{});
    ASSERT_TRUE(Read(road, RoadSectionBytes(gap, {{0, 0, 3}, {2, 2, 5}}, 2)));
    EXPECT_EQ(road.firstEmptyGroup, 1u);
    road.MarkRange(2, 1, 3);
    CurveNetwork moved = network;
    moved.curves = {CurveOfRefs({0, 0x7FFF})};
    EXPECT_EQ(Written(road), RoadSectionBytes(moved, ranges, 2));
    EXPECT_EQ(RangesOf(1), (std::vector<SPointRange>{{1, 3}}));
    EXPECT_EQ(road.rangesByGroup.count(2), 0u);
}

TEST_F(CurveWebTest, ANetworkCountAboveCapacityOrBeyondTheBytesLeftFailsTheSection) {
    // `claimed` goes into the count, `given` is the number of empty 4-byte groups that follow,
    // with a curve count of 0 behind them. groups(3, 1) claims 12 bytes of groups with 8 left.
    const auto groups = [](std::uint32_t claimed, std::uint32_t given) {
        ByteWriter w;
        w.U32(claimed);
        for (std::uint32_t g = 0; g < given; ++g) w.U16(0).U16(0);
        return w.U32(0).Str();
    };
    // A curve takes 16 bytes and 2 more per reference. curves(2, 1) claims 32 bytes with 16 left;
    // curves(1, 1, 5, 3) claims 10 bytes of references with 6 left.
    const auto curves = [](std::uint32_t claimed, std::uint32_t given, std::uint32_t refs = 0, std::uint32_t refsGiven = 0) {
        ByteWriter w;
        w.U32(0).U32(claimed);
        for (std::uint32_t c = 0; c < given; ++c) {
            w.U32(1).U32(2).U32(3).U32(refs);
            for (std::uint32_t r = 0; r < refsGiven; ++r) w.U16(0);
        }
        return w.Str();
    };
    // The points case takes 32 bytes from a real image, past the 4-byte group count and the 4-byte
    // group head: two points of 16 bytes where three are claimed.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"more groups than the 4 slots", groups(5, 5)},
        {"more groups than the bytes hold", groups(3, 1)},
        {"a group's points beyond the bytes",
         ByteWriter().U32(1).U16(3).U16(0).Bytes(databuild::CurveNetworkImage({{PointLine(2)}, {}}).substr(8, 32)).Str()},
        {"more curves than the 3 slots", curves(4, 4)},
        {"more curves than the bytes hold", curves(2, 1)},
        {"references beyond the bytes", curves(1, 1, 5, 3)},
        {"no curve count", ByteWriter().U32(0).Str()},
    };
    CurveNetwork valid;
    valid.groups = {PointLine(2), PointLine(3)};
    valid.curves = {CurveOfRefs({0, 1})};
    (void)river.Init(&stage().desc, 4, 3);
    const std::uint32_t arrays = CurveHeapArrays();
    // Exactly the capacities given to Init, 4 groups and 3 curves, so the refusals below start one
    // above them.
    ASSERT_TRUE(Read(river, groups(4, 4))) << "four empty groups fit";
    ASSERT_TRUE(Read(river, curves(3, 3, 2, 2))) << "three curves fit";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A filled network first, so that the failed read has old points and references to clear,
        // not just empty slots.
        ASSERT_TRUE(Read(river, databuild::CurveNetworkImage(valid)));
        bool failed = false;
        EXPECT_FALSE(Read(river, c.bytes, &failed));
        EXPECT_TRUE(failed);
        EXPECT_EQ(CurveHeapArrays(), arrays) << "what was read went back";
        for (const SPointGroup& g : river.groups) EXPECT_EQ(g.pointCount, 0);
        for (const SCurve& k : river.curves) EXPECT_EQ(k.refCount, 0u);
    }
}

TEST_F(CurveWebTest, ARouteCountAboveTheTableOrBeyondTheBytesLeftFailsTheRoadSection) {
    const std::string empty = databuild::CurveNetworkImage({});
    // Zero bytes serve as records, with a route count of 0 behind them. At 6 bytes a range,
    // rangeBytes(3, 2) claims 18 bytes and leaves 16, that last count included.
    const auto rangeBytes = [&](std::uint32_t claimed, std::uint32_t given) {
        return ByteWriter().Bytes(empty).U32(claimed).Fill(std::size_t{given} * CRoadData::kRouteRangeSize).U32(0).Str();
    };
    const auto routeBytes = [&](std::uint32_t claimed, std::uint32_t given) {
        return ByteWriter().Bytes(empty).U32(0).U32(claimed).Fill(std::size_t{given} * CRouteData::kRecordSize).Str();
    };
    const struct {
        const char* name;
        std::string bytes;
        // Whether Load accepts the section. Ranges and routes have the same limit, and each is
        // tried at 2250 and one above.
        bool read;
    } cases[] = {
        {"2250 route ranges", rangeBytes(2250, 2250), true},
        {"2251 route ranges", rangeBytes(2251, 2251), false},
        {"route ranges beyond the bytes", rangeBytes(3, 2), false},
        {"2250 routes", routeBytes(2250, 2250), true},
        {"2251 routes", routeBytes(2251, 2251), false},
        {"routes beyond the bytes", routeBytes(2, 1), false},
        {"no route count", ByteWriter().Bytes(empty).U32(0).Str(), false},
    };
    (void)road.Init(&stage().desc, CRoadData::kGroupCapacity, CRoadData::kCurveCapacity);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Read(road, RoadSectionBytes(TwoRoadCurves(), {{0, 0, 4}}, 1)));
        bool failed = false;
        EXPECT_EQ(Read(road, c.bytes, &failed), c.read);
        EXPECT_EQ(failed, !c.read);
        EXPECT_EQ(road.groups[0].pointCount, 0) << "the network read before is gone either way";
        if (!c.read) {
            EXPECT_TRUE(road.routeRanges.empty());
        }
    }
}

TEST_F(CurveWebTest, BothNetworksShareOneCurveHeapCarvedFromTheStageHeap) {
    vhgl::IMemoryAllocator& heap = stage().allocator.Heap();
    const std::int32_t before = heap.GetUsedSize();
    EXPECT_EQ(CurveHeapUsers(), 0u);
    (void)road.Init(&stage().desc, CRoadData::kGroupCapacity, CRoadData::kCurveCapacity);
    EXPECT_EQ(CurveHeapUsers(), 1u);
    EXPECT_TRUE(CurveHeapHasBlock());
    // At least, not equal: the stage heap may add bookkeeping of its own to the block.
    EXPECT_GE(heap.GetUsedSize() - before, static_cast<std::int32_t>(CCurveWeb::kHeapSize));
    const std::int32_t withBlock = heap.GetUsedSize();
    (void)road.Init(&stage().desc, CRoadData::kGroupCapacity, CRoadData::kCurveCapacity);
    EXPECT_EQ(CurveHeapUsers(), 1u) << "a network counts once";

    (void)river.Init(&stage().desc, CRiverData::kGroupCapacity, CRiverData::kCurveCapacity);
    EXPECT_EQ(CurveHeapUsers(), 2u);
    ASSERT_TRUE(Read(river, databuild::CurveNetworkImage(TwoRoadCurves())));
    EXPECT_EQ(heap.GetUsedSize(), withBlock) << "the arrays come from the curve heap's block";

    // The first network to go must leave the shared block alone, as the river still has arrays in
    // it; the last user frees it.
    road.Release();
    EXPECT_EQ(CurveHeapUsers(), 1u);
    EXPECT_TRUE(CurveHeapHasBlock());
    EXPECT_EQ(river.groups[1].points[4].extra, 0xA004u) << "the river's arrays untouched";
    river.Release();
    EXPECT_EQ(CurveHeapUsers(), 0u);
    EXPECT_FALSE(CurveHeapHasBlock());
    EXPECT_EQ(CurveHeapArrays(), 0u);
    EXPECT_EQ(heap.GetUsedSize(), before) << "the block goes back to the stage heap";
}

TEST_F(CurveWebTest, TheNodeFileReadsItsRoadSectionIntoTheStagesRoadNetwork) {
    const std::string file = NodeFileWithRoads(kTwoRoads, TwoRoadCurves(), {{0, 0, 4}, {1, 0, 4}});
    // Two answers come back: the function returns true for both files of this test, and `read`
    // tells whether the contents were accepted.
    bool read = false;
    ASSERT_TRUE(ReadStageNodeFile(reinterpret_cast<const std::uint8_t*>(file.data()), static_cast<std::uint32_t>(file.size()), &read));
    ASSERT_TRUE(read);
    CRoadData& roads = stage().roadData;
    ASSERT_TRUE(roads.IsInitialised()) << "sized as start-up sizes it";
    EXPECT_EQ(roads.groups.size(), CRoadData::kGroupCapacity);
    EXPECT_EQ(roads.groups[0].pointCount, 5);
    EXPECT_EQ(roads.groups[1].points[0].x, 9000.0f);
    ASSERT_EQ(roads.routeRanges.size(), 2u);
    EXPECT_EQ(roads.routeRanges[1].group, 1);
    EXPECT_EQ(roads.firstEmptyGroup, 2u);
    EXPECT_TRUE(GetRouteAll().At(1)->HasEnds()) << "the route table follows the ranges";
    EXPECT_TRUE(GetNodeManager().IsLoaded());

    // More route ranges than the table's 2250 routes: the file's graph, routes and curves all go.
    std::vector<SRouteRange> many(2251);
    const std::string tooMany = NodeFileWithRoads(kTwoRoads, TwoRoadCurves(), many);
    ASSERT_TRUE(ReadStageNodeFile(reinterpret_cast<const std::uint8_t*>(tooMany.data()),
                                  static_cast<std::uint32_t>(tooMany.size()), &read));
    EXPECT_FALSE(read);
    // A refused road section takes the node graph with it, so the graph from the first file is
    // gone too.
    EXPECT_FALSE(GetNodeManager().IsLoaded());
    EXPECT_FALSE(GetRouteAll().At(0)->HasEnds());
    EXPECT_EQ(roads.groups[0].pointCount, 0);
    EXPECT_TRUE(roads.routeRanges.empty());

    ReleaseStageNodeFile();
    EXPECT_EQ(CurveHeapUsers(), 0u);
    EXPECT_EQ(CurveHeapArrays(), 0u);
}

TEST_F(CurveWebTest, StartUpReadsTheRoadCurvesAndTheSetUpJobTheRivers) {
    CurveNetwork rivers;
    rivers.groups = {PointLine(3, 500.0f, 700.0f), PointLine(2, 600.0f, 700.0f)};
    rivers.curves = {CurveOfRefs({0}), CurveOfRefs({0x8000, 1})};
    OpenArchive({{kStageNodeEntry, NodeFileWithRoads(kTwoRoads, TwoRoadCurves(), {{0, 0, 4}, {1, 0, 4}})},
                 {kStageEnvironmentEntry, std::string(62252, '\0')},
                 {kStageRiverEntry, databuild::RiverFileImage({rivers})}});
    ASSERT_TRUE(InitStage());
    // No river has been read yet, but start-up has already sized the river's slots, which is what
    // makes it a user of the heap.
    EXPECT_EQ(CurveHeapUsers(), 2u);
    EXPECT_EQ(stage().roadData.groups[1].pointCount, 5);
    EXPECT_EQ(stage().riverData.groups.size(), CRiverData::kGroupCapacity);
    ASSERT_TRUE(stage().LoadRivers());
    EXPECT_EQ(stage().riverData.curves[1].refCount, 2u);
    EXPECT_EQ(stage().riverData.curves[1].refs[0], 0x8000);

    // One byte short, read over a loaded network: the read must fail and also clear the rivers
    // loaded before.
    const std::string cut = databuild::RiverFileImage({rivers});
    EXPECT_FALSE(stage().ReadRivers(reinterpret_cast<const std::uint8_t*>(cut.data()), static_cast<std::uint32_t>(cut.size() - 1)));
    EXPECT_EQ(stage().riverData.curves[1].refCount, 0u);

    stage().ReleaseStaticData();
    EXPECT_EQ(CurveHeapUsers(), 0u);
    EXPECT_FALSE(CurveHeapHasBlock());

    // A set-up job on a stage whose static data was never read sizes the river network itself.
    const std::string file = databuild::RiverFileImage({rivers});
    ASSERT_TRUE(stage().ReadRivers(reinterpret_cast<const std::uint8_t*>(file.data()), static_cast<std::uint32_t>(file.size())));
    EXPECT_EQ(stage().riverData.groups.size(), CRiverData::kGroupCapacity);
    EXPECT_EQ(stage().riverData.groups[0].pointCount, 3);
}

}  // namespace
}  // namespace zorel::test
