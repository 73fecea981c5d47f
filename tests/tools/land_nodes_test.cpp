// The full-size land's road graph grown from the demo's node source: every city of the full
// scenario has its node, every pair of neighbours is joined by road, the nodes lie on the map, and
// the source's own nodes and roads are kept as they were.
#include "tools/databuild/land_nodes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <queue>
#include <set>
#include <string>
#include <vector>

#include "platform/file.h"
#include "tests/support/demo_folder.h"
#include "tools/databuild/node_file_writer.h"

namespace {

using namespace databuild;

struct Graph {
    NodeFile file;
    std::map<int, std::size_t> byId;  // target id -> element index
};

Graph Load(const std::vector<std::string>& args) {
    Graph g;
    std::string source;
    std::string error;
    EXPECT_TRUE(ReadLandNodeSource(zorel::test::DemoFolder(), args, &source, &error)) << error;
    EXPECT_TRUE(ParseNodeSource(source, &g.file, &error)) << error;
    for (std::size_t i = 0; i < g.file.targets.size(); ++i) g.byId[g.file.targets[i].id] = i;
    return g;
}

const NodeFileNode& Element(const NodeFile& f, std::size_t e) {
    return e < f.targets.size() ? f.targets[e] : f.points[e - f.targets.size()];
}

// The elements reachable from one.
std::set<std::size_t> Reach(const NodeFile& f, std::size_t from) {
    std::set<std::size_t> seen{from};
    std::queue<std::size_t> open;
    open.push(from);
    while (!open.empty()) {
        const std::size_t e = open.front();
        open.pop();
        for (std::uint16_t n : Element(f, e).neighbours)
            if (seen.insert(n).second) open.push(n);
    }
    return seen;
}

TEST(LandNodes, EveryCityReachesEveryNeighbourOnTheMap) {
    const Graph g = Load({"stage/node.txt", "scenario/full_tables.txt"});
    for (int c = 0; c < 60; ++c) ASSERT_EQ(g.byId.count(c), 1u) << "no node for city " << c;
    // Every place of the full scenario has a node: 300 towns, 20 gates.
    for (int id = 60; id < 380; ++id) EXPECT_EQ(g.byId.count(id), 1u) << "no node for place " << id;
    for (const NodeFileNode& n : g.file.targets) {
        EXPECT_GE(n.x, 0);
        EXPECT_LT(n.x, 737280);
        EXPECT_GE(n.z, 0);
        EXPECT_LT(n.z, 573440);
        EXPECT_LE(n.neighbours.size(), 4u);
    }
    const std::set<std::size_t> reached = Reach(g.file, g.byId.at(0));
    for (const auto& [id, element] : g.byId) EXPECT_EQ(reached.count(element), 1u) << "node " << id << " is cut off";
}

TEST(LandNodes, NoTwoPlacesStandOnTopOfEachOther) {
    // A place's buildings bind to the node nearest them: a town laid beside a gate or another town
    // would take their buildings or cover them with its own.
    const Graph g = Load({"stage/node.txt", "scenario/full_tables.txt"});
    std::vector<const NodeFileNode*> places;
    for (const NodeFileNode& n : g.file.targets)
        if (n.id < 460) places.push_back(&n);
    for (std::size_t i = 0; i < places.size(); ++i) {
        for (std::size_t j = i + 1; j < places.size(); ++j) {
            const double apart = std::hypot(places[i]->x - places[j]->x, places[i]->z - places[j]->z);
            EXPECT_GE(apart, 3000.0) << "places " << places[i]->id << " and " << places[j]->id;
        }
    }
}

TEST(LandNodes, TheDemoMapsOwnNodesAndRoadsStay) {
    const Graph small = Load({"stage/node.txt"});
    const Graph grown = Load({"stage/node.txt", "scenario/full_tables.txt"});
    ASSERT_LT(small.file.targets.size(), grown.file.targets.size());
    // The source's elements keep their places in the file, their positions and their first roads.
    for (std::size_t i = 0; i < small.file.targets.size(); ++i) {
        const NodeFileNode& a = small.file.targets[i];
        const NodeFileNode& b = grown.file.targets[i];
        EXPECT_EQ(a.id, b.id);
        EXPECT_EQ(a.x, b.x);
        EXPECT_EQ(a.z, b.z);
        ASSERT_LE(a.neighbours.size(), b.neighbours.size());
        for (std::size_t k = 0; k < a.neighbours.size(); ++k) {
            const NodeFileNode& na = Element(small.file, a.neighbours[k]);
            const NodeFileNode& nb = Element(grown.file, b.neighbours[k]);
            EXPECT_EQ(na.x, nb.x) << "node " << a.id << " road " << k;
            EXPECT_EQ(na.z, nb.z) << "node " << a.id << " road " << k;
        }
    }
    for (std::size_t i = 0; i < small.file.routes.size(); ++i) {
        EXPECT_EQ(small.file.routes[i].nodeA, grown.file.routes[i].nodeA);
        EXPECT_EQ(small.file.routes[i].nodeB, grown.file.routes[i].nodeB);
        EXPECT_EQ(small.file.routes[i].bytes[0], grown.file.routes[i].bytes[0]);
    }
}

// A city whose four roads are taken reaches a new neighbour through a junction of its own.
TEST(LandNodes, AFullCityGoesOnThroughAJunction) {
    const std::string base =
        "target 0 1000 1000\ntarget 1 9000 1000\ntarget 60 1000 9000\ntarget 61 500 500\ntarget 62 1500 500\n"
        "road 0 1\nroad 0 60\nroad 0 61\nroad 0 62\n";
    LandMap map;
    map.cityNeighbours.assign(60, {});
    map.cityNeighbours[0] = {12};
    map.cityNeighbours[12] = {0};
    std::string lines;
    std::string error;
    ASSERT_TRUE(LandNodeLines(base, map, &lines, &error)) << error;
    NodeFile file;
    ASSERT_TRUE(ParseNodeSource(base + lines, &file, &error)) << error;
    std::map<int, std::size_t> byId;
    for (std::size_t i = 0; i < file.targets.size(); ++i) byId[file.targets[i].id] = i;
    ASSERT_EQ(byId.count(12), 1u);
    // City 0's roads are all the source's, so city 12 is not reached from it.
    EXPECT_EQ(Reach(file, byId.at(0)).count(byId.at(12)), 0u);
    // Given a free road end through a junction, it is.
    const std::string withJunction =
        "target 0 1000 1000\ntarget 470 2000 2000\ntarget 60 1000 9000\ntarget 61 500 500\ntarget 62 1500 500\n"
        "road 0 470\nroad 0 60\nroad 0 61\nroad 0 62\n";
    ASSERT_TRUE(LandNodeLines(withJunction, map, &lines, &error)) << error;
    ASSERT_TRUE(ParseNodeSource(withJunction + lines, &file, &error)) << error;
    byId.clear();
    for (std::size_t i = 0; i < file.targets.size(); ++i) byId[file.targets[i].id] = i;
    EXPECT_EQ(Reach(file, byId.at(0)).count(byId.at(12)), 1u);
}

}  // namespace
