// Road graphs for tests: a node file written from the node source form (the demo builder's
// writer) and read by the stage's own loader, then completed as play starts.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "march/road_graph.h"
#include "march/target_func.h"
#include "stage/core/node_file.h"
#include "tools/databuild/node_file_writer.h"

namespace zorel::test {

// The node file of a source.
inline std::string NodeFileOf(const std::string& source) {
    databuild::NodeFile file;
    std::string error;
    EXPECT_TRUE(databuild::ParseNodeSource(source, &file, &error)) << error;
    return databuild::NodeFileImage(file);
}

// Reads the graph of a source and sets the march up on it; true when every section was read.
inline bool LoadRoadGraph(const std::string& source) {
    const std::string bytes = NodeFileOf(source);
    bool read = false;
    EXPECT_TRUE(ReadStageNodeFile(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                  static_cast<std::uint32_t>(bytes.size()), &read));
    BindStagePlaces();
    return read;
}

// The source of a road map: target nodes at the places given, each pair of `roads` joined through
// a plain road point in its middle, each node bound to the city cityOf gives it (65535 none).
inline std::string RoadMapSource(const std::map<int, std::pair<int, int>>& at, const std::vector<std::pair<int, int>>& roads,
                                 const std::function<int(int)>& cityOf) {
    std::string source;
    for (const auto& [n, xz] : at) {
        source += "target " + std::to_string(n) + " " + std::to_string(xz.first) + " " + std::to_string(xz.second) + "\n";
        source += "city " + std::to_string(n) + " " + std::to_string(cityOf(n)) + "\n";
    }
    std::string lines;
    for (const auto& [a, b] : roads) {
        const std::string point = "p" + std::to_string(a) + "_" + std::to_string(b);
        source += "point " + point + " " + std::to_string((at.at(a).first + at.at(b).first) / 2) + " " +
                  std::to_string((at.at(a).second + at.at(b).second) / 2) + "\n";
        lines += "road " + std::to_string(a) + " " + point + " " + std::to_string(b) + "\n";
    }
    return source + lines;
}

// No graph: every place unbound.
inline void ClearRoadGraph() {
    ReleaseStageNodeFile();
    BindStagePlaces();
}

}  // namespace zorel::test
