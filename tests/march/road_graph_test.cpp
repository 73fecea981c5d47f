// The road graph read from node files, its lengths and links, its position queries and its
// quad tree, the walks over it, and the places bound to its nodes.
#include "march/road_graph.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/archive.h"
#include "data/game.h"
#include "march/linear_quad_tree.h"
#include "march/road_walk.h"
#include "march/route.h"
#include "march/target_func.h"
#include "stage/core/node_file.h"
#include "tests/support/bytes.h"
#include "tests/support/road_graph_fixture.h"
#include "tools/databuild/node_file_writer.h"

namespace {

using zorel::test::ByteWriter;
using zorel::test::ClearRoadGraph;
using zorel::test::LoadRoadGraph;

// The graph is global: clearing it after each test keeps the nodes of one from being found by the
// next, above all in tests that expect GetNode() to give null.
class RoadGraphTest : public ::testing::Test {
protected:
    void TearDown() override { ClearRoadGraph(); }
};

// A file whose graph section is given whole.
bool ReadsGraph(const std::string& graph) {
    // Wraps the graph section in a file that is otherwise valid: the version mark in front and
    // five zero counts behind, so that a refusal can only come from the graph.
    const std::string bytes = ByteWriter().Bytes("NGTS0010").Bytes(graph).U32(0).U32(0).U32(0).U32(0).U32(0).Str();
    bool read = false;
    // Two results are kept apart: the return value says that the file itself was readable, while
    // the flag says whether its graph was accepted. A damaged graph still returns true.
    EXPECT_TRUE(ReadStageNodeFile(reinterpret_cast<const std::uint8_t*>(bytes.data()), static_cast<std::uint32_t>(bytes.size()), &read));
    return read;
}

// Writes one 20-byte record: id, two zero bytes, x, z and four neighbour slots. Neighbours are
// element indexes, with targets counted first and points after them, not ids. Short lists are
// filled up with 0xFFFF for "none"; anything past four entries is cut off.
ByteWriter& Record(ByteWriter& w, std::uint16_t id, std::int32_t x, std::int32_t z, std::vector<std::uint16_t> n) {
    w.U16(id).U8(0).U8(0).I32(x).I32(z);
    n.resize(4, 0xFFFF);
    for (std::uint16_t e : n) w.U16(e);
    return w;
}

// The length is the whole number below the root, taken after halving both sides until they fit
// in 15 bits and doubled back: the marches' steps and the routes' costs rest on these numbers.
TEST(StraightLengthTest, IsTheRootRoundedDownAfterTheHalvings) {
    struct Case {
        std::int64_t dx, dz, length;
    };
    // For (99999, 1) two halvings give 24999 and 0, and 24999 times 4 is 99996. Even 32767 is
    // halved, to 16383, and comes back as 32766. The last row needs 16 halvings to 30517 a side;
    // the root 43157 times 65536 is 2828337152, more than a signed 32-bit number holds.
    const Case cases[] = {
        {0, 0, 0},       {3, 4, 5},         {-3, -4, 5},       {1, 1, 1},         {5, 5, 7},          {4, 7, 8},
        {24, 7, 25},     {24, 6, 24},       {32766, 32766, 46338}, {32767, 0, 32766}, {99999, 1, 99996}, {100000, 0, 100000},
        {760000, 391000, 854656}, {2000000000, -2000000000, 2828337152},
    };
    for (const Case& c : cases) EXPECT_EQ(StraightLength(c.dx, c.dz), c.length) << c.dx << ", " << c.dz;
}

TEST_F(RoadGraphTest, ARecordTakesItsPresentNeighboursInOrder) {
    ByteWriter w;
    w.U32(8).U32(0);
    // Empty slots stand before and between the real neighbours. They must be closed up, so that 5
    // and 7 become neighbours 0 and 1 and loops up to neighbourCount meet no gap.
    Record(w, 0, 0, 0, {0xFFFF, 5, 0xFFFF, 7});
    for (std::uint16_t id = 1; id < 8; ++id) Record(w, id, 100 * id, 0, {});
    ASSERT_TRUE(ReadsGraph(w.Str()));
    const CNode* node = GetNode(0);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->neighbourCount, 2);
    EXPECT_EQ(node->GetNeighbour(0), FindNodeByElementIndex(5));
    EXPECT_EQ(node->GetNeighbour(1), FindNodeByElementIndex(7));
    EXPECT_EQ(node->GetNeighbour(2), nullptr);
    EXPECT_EQ(GetNode(2500), nullptr);
    // An index past the eight elements gives the first node here, not null, so a caller cannot use
    // this lookup to test whether an element exists.
    EXPECT_EQ(GetNodeByElementIndex(99), FindNodeByElementIndex(0)) << "the lookup's own rule";
}

TEST_F(RoadGraphTest, DamagedFilesAreRefusedWhole) {
    const auto one = [](std::uint16_t id, std::vector<std::uint16_t> n) {
        ByteWriter w;
        Record(w, id, 0, 0, std::move(n));
        return w.Str();
    };
    // Each graph breaks one rule. The pair of 0xFFFFFFFF counts would wrap if added in 32 bits, so
    // the size check must not be fooled by that. In the last case all three targets name point 3
    // in return, which leaves its three neighbours as the only fault.
    const struct {
        const char* name;
        std::string graph;
    } cases[] = {
        {"records past the entry", ByteWriter().U32(3).U32(0).Bytes(one(0, {})).Str()},
        {"counts past the entry", ByteWriter().U32(0xFFFFFFFF).U32(0xFFFFFFFF).Str()},
        {"a neighbour past the elements", ByteWriter().U32(1).U32(0).Bytes(one(0, {1})).Str()},
        {"a target id out of range", ByteWriter().U32(1).U32(0).Bytes(one(2500, {})).Str()},
        {"a target id twice", ByteWriter().U32(2).U32(0).Bytes(one(4, {})).Bytes(one(4, {})).Str()},
        {"a road point with three neighbours",
         ByteWriter().U32(3).U32(1).Bytes(one(0, {3})).Bytes(one(1, {3})).Bytes(one(2, {3})).Bytes(one(9, {0, 1, 2})).Str()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(ReadsGraph(c.graph));
        // Most of these files hold a well-formed record for target 0 as well, yet nothing of it
        // may remain: a graph is kept whole or not at all.
        EXPECT_FALSE(GetNodeManager().IsLoaded());
        EXPECT_EQ(GetNode(0), nullptr);
    }
    // Routes past the table's 2250.
    const std::string routes = ByteWriter().Bytes("NGTS0010").U32(1).U32(0).Bytes(one(0, {})).U32(0).U32(0).U32(0).U32(2251).Str();
    // Starts as true so that the false expected below must have been written by the reader.
    bool read = true;
    EXPECT_TRUE(ReadStageNodeFile(reinterpret_cast<const std::uint8_t*>(routes.data()), static_cast<std::uint32_t>(routes.size()), &read));
    EXPECT_FALSE(read);
    // A wrong version is the one failure of the file itself.
    const std::string version = ByteWriter().Bytes("NGTS0011").U32(0).U32(0).Str();
    EXPECT_FALSE(ReadStageNodeFile(reinterpret_cast<const std::uint8_t*>(version.data()), static_cast<std::uint32_t>(version.size())));
}

// Each file is one road from target 0 through a point to target 1, both targets at (x, z) and the
// point at (-x, -z): the longest hops a position allows. The whole stage and a margin around it are
// read and walked; a position past the records' bound on either side refuses the file.
TEST_F(RoadGraphTest, NodePositionsPastTheBoundAreRefused) {
    constexpr std::int32_t kBound = SNodeRecord::kMaxCoordinate;
    // Since the point mirrors the targets, each hop is twice the position. At 1600000000 the ends
    // lie 3200000000 apart, beyond a signed 32-bit difference, which is why positions are bounded
    // before any length is taken.
    const struct {
        const char* name;
        std::int32_t x;
        std::int32_t z;
        bool read;
    } cases[] = {
        {"the stage's far corner", 737280, 573440, true},
        {"the bound", kBound, kBound, true},
        {"the bound, x the other way", -kBound, kBound, true},
        {"past the bound in x", kBound + 1, 0, false},
        {"past the bound in z", 0, -kBound - 1, false},
        {"two ends 3.2e9 apart", 1600000000, 1600000000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ByteWriter w;
        // Two targets and one point, so the point is element 2 and both targets name it. Its id
        // repeats that of target 0 and is still accepted: ids must be unique among the targets
        // only.
        w.U32(2).U32(1);
        Record(w, 0, c.x, c.z, {2});
        Record(w, 1, c.x, c.z, {2});
        Record(w, 0, -c.x, -c.z, {0, 1});
        EXPECT_EQ(ReadsGraph(w.Str()), c.read);
        EXPECT_EQ(GetNodeManager().IsLoaded(), c.read);
        if (!c.read) continue;
        NodeList ends;
        // True asks for the nearest target alone, false for every target at the end of a road.
        // Both ends are at the same spot here, so the tie goes to the first in neighbour order.
        ListNextTargets(FindNodeByElementIndex(2), &ends, true);
        EXPECT_EQ(ends, NodeList{GetNode(0)}) << "equal walks: the first";
        ListNextTargets(FindNodeByElementIndex(2), &ends, false);
        EXPECT_EQ(ends, (NodeList{GetNode(0), GetNode(1)}));
    }
}

// A node record has room for four neighbours: the source form refuses a fifth road at a node
// rather than leave it joined on one side only (reachable from the far end, never towards it).
TEST(NodeSourceTest, ANodeTakesAtMostFourRoads) {
    // Each of the five roads gets its own point and its own target, so node 0 is the only one that
    // ever reaches the limit.
    std::string source = "target 0 0 0\n";
    for (int i = 1; i <= 5; ++i) {
        const std::string id = std::to_string(i);
        source += "target " + id + " " + id + "000 0\npoint p" + id + " " + id + "00 0\n";
    }
    std::string roads;
    // One road is added per round and the whole source parsed again into a fresh file: rounds 1 to
    // 4 pass with that many neighbours, and round 5 must fail.
    for (int i = 1; i <= 5; ++i) {
        roads += "road 0 p" + std::to_string(i) + " " + std::to_string(i) + "\n";
        databuild::NodeFile file;
        std::string error;
        SCOPED_TRACE(i);
        EXPECT_EQ(databuild::ParseNodeSource(source + roads, &file, &error), i <= 4) << error;
        if (i <= 4) {
            EXPECT_EQ(file.targets[0].neighbours.size(), static_cast<std::size_t>(i));
        } else {
            EXPECT_NE(error.find("four roads"), std::string::npos) << error;
        }
    }
}

TEST_F(RoadGraphTest, RouteLengthsNextTargetsAndLinks) {
    ASSERT_TRUE(LoadRoadGraph(
        "target 0 0 0\n"
        "target 1 40000 30000\n"  // straight: halved once to 25000, back to 50000
        "target 2 0 1004\n"
        "target 3 -500 0\n"
        "point a 0 2000\n"
        "point b 0 3000\n"        // the end of a dead-end road
        "road 0 1 flags=2\n"
        "road 0 2\n"
        "road 2 a b\n"
        "road 0 3\n"));
    // Neighbours are numbered in the order in which the roads are listed: for target 0 these are
    // 1, 2 and 3 at positions 0, 1 and 2; for target 2 they are target 0 and then point a.
    const auto* t0 = static_cast<const CTargetNode*>(GetNode(0));
    const auto* t2 = static_cast<const CTargetNode*>(GetNode(2));
    EXPECT_EQ(t0->GetLinkLength(0), 50000);
    // Route lengths are link lengths in tenths, rounded to the nearest: 50000 gives 5000, and 500
    // gives 50.
    EXPECT_EQ(t0->GetRouteLength(0), 5000);
    EXPECT_EQ(t0->GetRouteLength(1), 100) << "max(1, (1004 + 5) / 10)";
    EXPECT_EQ(t0->GetRouteLength(2), 50);
    EXPECT_EQ(t0->GetNextTarget(1), t2);
    EXPECT_EQ(static_cast<const CTargetNode*>(GetNode(1))->GetRouteLength(0), 5000) << "the same both ways";
    // The dead end: no next target, a length all the same.
    EXPECT_EQ(t2->GetNextTarget(1), nullptr);
    // From z 1004 through a at 2000 to b at 3000 is 996 + 1000 = 1996, and (1996 + 5) / 10 is 200.
    // A position with no neighbour gives kNoLength instead.
    EXPECT_EQ(t2->GetRouteLength(1), 200);
    EXPECT_EQ(t2->GetRouteLength(3), CNode::kNoLength);
    // Each road between two target nodes has its link; a dead end has none.
    const CRouteData* link01 = FindRouteBetween(t0, GetNode(1));
    ASSERT_NE(link01, nullptr);
    EXPECT_EQ(link01->Flags(), 0x02);
    EXPECT_EQ(t0->GetRoute(GetNode(2)), nullptr) << "two target nodes side by side: the neighbour's own link";
    // Element 4 is point a, the first after the four targets. It lies on the dead-end road and so
    // carries no link.
    EXPECT_EQ(FindNodeByElementIndex(4)->route, nullptr);
    // This is in full units, not the tenths used by GetRouteLength().
    EXPECT_EQ(GetLongestRouteLength(), 50000);
    EXPECT_EQ(GetNextTargetDirection(t0, GetNode(3)), 2);
}

TEST_F(RoadGraphTest, WalksAlongTheRoads) {
    ASSERT_TRUE(LoadRoadGraph(
        "target 0 0 0\ntarget 1 1000 0\ntarget 2 0 5000\n"
        "point a 300 0\npoint b 600 0\npoint c 0 2500\n"
        "road 0 a b 1\nroad 0 c 2\n"));
    // Three targets come first, so points a, b and c are elements 3, 4 and 5.
    CNode* b = FindNodeByElementIndex(4);
    NodeList ends;
    ListNextTargets(b, &ends, false);
    EXPECT_EQ(ends, (NodeList{GetNode(0), GetNode(1)}));
    // Point b stands at 600, which is 600 from target 0 and 400 from target 1. The list above
    // keeps neighbour order instead and does not sort by distance.
    EXPECT_EQ(FindNearestTargetNode(b), GetNode(1));
    EXPECT_EQ(FindRouteBetween(b, FindNodeByElementIndex(5)), FindRouteBetween(GetNode(0), GetNode(1)))
        << "two plain points: the first one's ends";
    CNode* chain[kRoadChainLimit];
    std::uint32_t count = 0;
    ASSERT_TRUE(CollectRoadChain(GetNode(0), GetNode(1), chain, &count));
    EXPECT_EQ(std::vector<CNode*>(chain, chain + count),
              (std::vector<CNode*>{GetNode(0), FindNodeByElementIndex(3), b, GetNode(1)}));
    // The count is set back before the array is used again. A chain from a node to itself holds
    // that node once, while the chain above includes both of its ends.
    count = 0;
    ASSERT_TRUE(CollectRoadChain(b, b, chain, &count));
    EXPECT_EQ(count, 1u);
    // Without an army the frontier is the plain list.
    NodeList frontier;
    CollectFrontierTargets(b, &frontier, nullptr, true, 2, nullptr);
    EXPECT_EQ(frontier, ends);
}

TEST_F(RoadGraphTest, PositionQueries) {
    ASSERT_TRUE(LoadRoadGraph("target 0 1000 1000\ntarget 1 1003 1001\ntarget 2 1003 1002\ntarget 3 5000 1000\n"));
    EXPECT_EQ(FindNearestNode(4000, 1000), GetNode(3));
    EXPECT_EQ(FindNearestNodeInRadius(1000, 1000, 100), GetNode(0));
    // The nearest node is about 1997 away, far outside the radius of 100, so there is no answer
    // rather than the closest one.
    EXPECT_EQ(FindNearestNodeInRadius(3000, 1000, 100), nullptr);
    // Seen from node 0 looking along x: (3, 1) is too near (squared 10), (3, 2) is not.
    EXPECT_EQ(FindNodeInDirection(1000, 1000, 0.0f, 100), GetNode(2));
    EXPECT_EQ(FindNodeInDirection(1000, 1000, 3.14159f, 100), nullptr) << "nothing behind";
    // Node 3 lies exactly ahead at distance 4000, yet node 2 wins although it is some 34 degrees
    // off the line: within the window distance decides, not the angle.
    EXPECT_EQ(FindNodeInDirection(1000, 1000, 0.0f, 4000), GetNode(2)) << "the nearest in the window";
}

TEST(LinearQuadTreeTest, CellsAndQueries) {
    EXPECT_EQ(CLinearQuadTree<int>::MortonCode(1, 0), 1u);
    EXPECT_EQ(CLinearQuadTree<int>::MortonCode(0, 1), 2u);
    // The bits of x go to the even places and those of y to the odd ones: 5 gives 1 + 16 = 17, 9
    // gives 2 + 128 = 130, together 147.
    EXPECT_EQ(CLinearQuadTree<int>::MortonCode(5, 9), 147u);
    // The tree takes its memory from this block through the allocator. Both are declared outside
    // the inner scope so that they outlive the tree and its query results, and the used blocks can
    // be counted afterwards.
    static std::uint8_t block[1 << 16];
    vhgl::CMemoryAllocator allocator;
    ASSERT_TRUE(allocator.InitHeap(block, sizeof(block), 4, 4, 16));
    {
        CGeneralLinerQuadTree<int> tree;
        ASSERT_TRUE(tree.SetUp(0.0f, 0.0f, 3200.0f, 3200.0f, 16, 16, &allocator));
        const CLinearQuadTree<int>& cells = tree.Tree();
        // The middle of the 3200-wide area is x = 1600. A box from 1599 to 1601 fits in no
        // quarter, so it stays in cell 0.
        EXPECT_EQ(cells.GetCellOfBox(1599, 10, 1601, 12), 0u) << "across the centre line: the root";
        // The coarser levels come first in the numbering: 1 + 4 + 16 + 64 + 256 = 341 cells, which
        // makes 341 the first cell of the finest level.
        EXPECT_EQ(cells.GetCellOfBox(49, 49, 51, 51), 341u) << "a point box in the first finest cell";
        EXPECT_EQ(cells.GetCellOfBox(800000, 0, 800002, 2), cells.GetCellOfBox(3199, 0, 3199, 2)) << "clamped";
        int root = 1;
        int corner = 2;
        int edge = 3;
        ASSERT_TRUE(tree.Insert(&root, cells.GetCellOfBox(1599, 10, 1601, 12)));
        ASSERT_TRUE(tree.Insert(&corner, cells.GetCellOfBox(49, 49, 51, 51)));
        ASSERT_TRUE(tree.Insert(&edge, cells.GetCellOfBox(800000, 0, 800002, 2)));
        auto values = [](const CQuadTreeResultList<int>& list) {
            std::vector<int> out;
            for (const auto* r = list.First(); r != nullptr; r = r->next) out.push_back(*r->object);
            return out;
        };
        EXPECT_EQ(values(tree.Query(0, 0, 3200, 3200)), (std::vector<int>{1, 2, 3})) << "root first, each once";
        // Value 1 is far from this box but sits in the root, an ancestor of every cell. The result
        // is a list of candidates by cell, so a caller still has to check the exact distance.
        EXPECT_EQ(values(tree.Query(40, 40, 60, 60)), (std::vector<int>{2, 1})) << "the cell, then its ancestors";
        tree.Clear();
    }
    // Every block must be back once the tree and the lists returned by its queries are gone; a
    // count above 0 would mean that one of them kept memory.
    EXPECT_EQ(allocator.GetUsedBlockCount(), 0);
}

TEST_F(RoadGraphTest, PlacesTakeTheirPositionFromTheirNodes) {
    // The last line ties node 400 to city 3, which is how a place whose own number is not a city's
    // can still lead to one.
    ASSERT_TRUE(LoadRoadGraph("target 3 700 800\ntarget 61 10 20\ntarget 400 5 5\ncity 400 3\n"));
    std::int32_t x = 0;
    std::int32_t z = 0;
    GetPlaceFunc(3)->GetPosition(&x, &z);
    EXPECT_EQ(x, 700);
    EXPECT_EQ(z, 800);
    EXPECT_NE(GetPlaceFunc(2499), nullptr);
    EXPECT_EQ(GetPlaceFunc(2500), nullptr);
    EXPECT_TRUE(GetPlaceFunc(61)->IsActive()) << "a bound town";
    EXPECT_FALSE(GetPlaceFunc(62)->IsActive()) << "a town the stage never bound";
    EXPECT_TRUE(GetPlaceFunc(5)->IsActive()) << "a city, bound or not";
    // The variables still hold 700 and 800 from place 3, so the -1 values show that an unbound
    // place writes its answer and does not leave the old one standing.
    GetPlaceFunc(62)->GetPosition(&x, &z);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(z, -1);
    EXPECT_EQ(GetPlaceFunc(400)->GetCity(), &GetGameData().cities[3]) << "a fourth-kind place: its node's city";
    EXPECT_EQ(GetPlaceFunc(460)->GetCity(), nullptr);
    // The binding runs both ways: the node leads back to the same place that takes its position
    // from it.
    EXPECT_EQ(GetNode(61)->GetTarget(), GetPlaceFunc(61));
}

// Armies 20 to 22 are entered by hand in the list of armies at the node, which is what
// FindContacts() reads. The old contacts are then set to all three, so the call has to drop the
// one that left and sort the others anew.
TEST_F(RoadGraphTest, PlaceContactsKeepTheirOrder) {
    ASSERT_TRUE(LoadRoadGraph("target 0 0 0\n"));
    CGame& game = GetGameData();
    CNodeManager& graph = GetNodeManager();
    auto& onNode = graph.ArmiesPerElement();
    const std::uint32_t element = graph.GetElementIndex(GetNode(0));
    for (std::uint16_t a : {20, 21, 22}) {
        game.gunzeis[a].id = a;
        GetGunzeiFunc(a)->flags = gunzei_flag::kActive;
        ASSERT_TRUE(onNode.AddTail(element, GetGunzeiFunc(a)));
    }
    CPlaceFunc& place = *GetPlaceFunc(0);
    // The three were in contact; one leaves the node.
    place.hostileContacts = {GetGunzeiFunc(20), GetGunzeiFunc(21), GetGunzeiFunc(22)};
    ASSERT_TRUE(onNode.RemoveValue(element, GetGunzeiFunc(21)));
    place.FindContacts();
    // No force is hostile here, so the two that stay are friends now, in their order.
    EXPECT_TRUE(place.hostileContacts.empty());
    EXPECT_EQ(place.friendlyContacts, (ArmyContactList{GetGunzeiFunc(20), GetGunzeiFunc(22)}));
    // The place, the armies and the game data are global and outlast the test, while the fixture
    // clears only the road graph. The contacts, the node's list and the three records are
    // therefore emptied by hand.
    place.hostileContacts.clear();
    place.friendlyContacts.clear();
    onNode.Empty(element);
    for (std::uint16_t a : {20, 21, 22}) {
        game.gunzeis[a].id = 0xFFFF;
        GetGunzeiFunc(a)->flags = 0;
    }
}

}  // namespace
