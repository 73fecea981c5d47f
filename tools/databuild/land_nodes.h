// The road graph of the full-size scenario's land, grown out of the demo map's node source: the
// cities that the source lacks (12-59 of the 10 x 6 grid), their five towns each, the gates on
// the roads between them, and a road for each pair of neighbours, in the node source form
// (node_file_writer.h). The source's own nodes and roads stay as they are: a city whose four
// roads are taken reaches on through a junction beside it, and a pair of cities that the source
// already joins (both below 12) gets no second road.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace databuild {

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

}  // namespace databuild
