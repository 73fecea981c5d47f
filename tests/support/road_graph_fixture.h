// Road graphs for tests: a node file written from the node source form (the demo builder's
// writer) and read by the stage's own loader, then completed as play starts.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "march/road_graph.h"
#include "march/target_func.h"
#include "stage/node_file.h"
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
    LoadStageObjects();
    return read;
}

// No graph: every place unbound.
inline void ClearRoadGraph() {
    ReleaseStageNodeFile();
    LoadStageObjects();
}

}  // namespace zorel::test
