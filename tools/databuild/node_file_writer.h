// The stage's node file ("NGTS", "0010"): the road graph's target nodes and road points, the
// road curves with each road link's stretch of them, the road links and the node-city table.
//
// Its source form, one statement a line ('#' starts a comment):
//   target <id> <x> <z> [kind=<k>]    a target node with its node id (a place index below 460)
//   point <name> <x> <z>              a plain road point
//   road <a> <b> ... [flags=<f>]      a road through the named nodes in order (target ids or
//                                     point names); each pair becomes neighbours, in the order
//                                     the roads are given, at most four a node. A road from a
//                                     target node to a target node gets a road link (its flags
//                                     byte 0x02 closed to the player's force, 0x10 closed); one
//                                     that ends in a point is a dead end and gets none.
//   city <node id> <city id>          an entry of the node-city table
// The road curves follow the roads (land_nodes.h, LayRoadCurves): a source read alone lays them
// on flat ground at height 0.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/databuild/stage_files_writer.h"

namespace databuild {

struct NodeFileNode {
    std::uint16_t id = 0;
    std::uint8_t kind = 0;
    std::int32_t x = 0;
    std::int32_t z = 0;
    std::vector<std::uint16_t> neighbours;  // element indexes, at most four
};

struct NodeFileRoute {
    std::int32_t x = 0;
    std::int32_t z = 0;
    std::uint16_t nodeA = 0xFFFF;
    std::uint16_t nodeB = 0xFFFF;
    std::uint32_t value = 0;
    std::uint8_t bytes[3] = {0, 0, 0};
};

// A road of the source: its element indexes in order; a route when both ends are target nodes
// (the road links are the routes in the order of the roads).
struct NodeFileRoad {
    std::vector<std::uint16_t> elements;
    bool route = false;
};

// A road link's stretch of the road curves: its point group, first and last point.
struct NodeFileRouteRange {
    std::uint16_t group = 0;
    std::uint16_t first = 0;
    std::uint16_t last = 0;
};

struct NodeFile {
    std::vector<NodeFileNode> targets;  // element indexes 0 .. T - 1
    std::vector<NodeFileNode> points;   // element indexes T .. T + P - 1
    std::vector<NodeFileRoad> roads;
    CurveNetwork curves;
    std::vector<NodeFileRouteRange> routeRanges;  // one a road link, in the links' order
    std::vector<NodeFileRoute> routes;
    std::vector<std::pair<std::uint32_t, std::uint16_t>> nodeCity;
};

// The file's bytes.
[[nodiscard]] std::string NodeFileImage(const NodeFile& file);
// The graph of a source; false with the line and the reason in *error.
[[nodiscard]] bool ParseNodeSource(const std::string& source, NodeFile* file, std::string* error);
// node <source> [<full scenario tables>]: the node file of a source in the form above, with the
// full-size land's nodes grown from the scenario's map when its tables are given (land_nodes.h),
// its road curves on flat ground (stage_entries.h's land_nodes lays them on the land's ground).
[[nodiscard]] bool BuildNodeEntry(const std::string& demoFolder, const std::vector<std::string>& args,
                                  std::string* bytes, std::string* error);

}  // namespace databuild
