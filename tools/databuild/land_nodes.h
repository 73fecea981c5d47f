// The road graph of the full-size scenario's land, grown out of the demo map's node source: the
// cities that the source lacks (12-59, each at its place on the land; their neighbours are those of
// the scenario's 10 x 6 grid), their five towns each, the gates on
// the roads between them, and a road for each pair of neighbours, in the node source form
// (node_file_writer.h). The source's own nodes and roads stay as they are: a city whose four
// roads are taken reaches on through a junction beside it, and a pair of cities that the source
// already joins (both below 12) gets no second road.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace databuild {

struct NodeFile;

struct LandMap {
    std::vector<std::vector<int>> cityNeighbours;  // city c in column c % 10, row c / 10
    std::vector<std::pair<int, int>> gateRoads;    // gate g on the road between two cities
};

// The lines to add to a node source for the map; false with the reason in *error.
[[nodiscard]] bool LandNodeLines(const std::string& baseSource, const LandMap& map, std::string* lines,
                                 std::string* error);

// The node source of the demo: demo/<args[0]>, and with a second argument (the full scenario's
// tables) the full-size land's lines after it.
[[nodiscard]] bool ReadLandNodeSource(const std::string& demoFolder, const std::vector<std::string>& args,
                                      std::string* source, std::string* error);

// The world units of a node unit (a node unit is 1/512 of a 250-unit terrain cell), the longest
// step between two points of a road curve, and the width a road point is laid with.
inline constexpr float kWorldPerNodeUnit = 250.0f / 512.0f;
inline constexpr float kRoadPointSpacing = 1000.0f;
inline constexpr float kRoadWidth = 150.0f;

// Lays the road curves of a parsed node file along its roads: a point group for each road link in
// the links' order (so group i is route i's), then one for each dead end, through the road's nodes
// with points between them at most kRoadPointSpacing apart, in world units with y the ground's
// height that height(x, z) gives and the width as the fourth value; a route range (group, 0, last
// point) for each link; and a curve for each node where two road ends or more meet, its three
// values the node's world x, y and z (as float bits), a reference for each end in the roads'
// order (bit 15 set for a group's last point).
void LayRoadCurves(NodeFile* file, const std::function<float(float x, float z)>& height);

}  // namespace databuild
