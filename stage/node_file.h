// The stage's node file "data/stage/node.stgn" (archive entry 316): the road graph, the road
// curves and links, and the node-city table, read once at start-up; and the march's completion
// of the graph when play starts.
//
// Provisional until the map stage is built: the road curves and the triples after them are
// passed over by their counts, the map objects are the places 0-459 bound to the nodes of the
// same ids, and the stage's set-up allocator is one block of its own.
#pragma once

#include <cstdint>

inline constexpr int kStageNodeFileEntry = 316;

// Loads entry 316 and reads it (ReadStageNodeFile); false when the entry is missing or cannot
// be loaded, or its magic or version differ. The graph sections' own results do not count.
[[nodiscard]] bool LoadStageNodeFile();
// Reads a node file from memory: "NGTS", "0010", the graph (CNodeManager::Load); only when the
// graph was read, the road curves, the triples and the route table (at most 2250 routes); only
// when those were read too, the node-city table. Then the path finders are set up. False only
// for a wrong magic or version. *graphRead, when given, tells whether every section was read.
[[nodiscard]] bool ReadStageNodeFile(const std::uint8_t* data, std::uint32_t size, bool* graphRead = nullptr);
// The graph, the routes and the path finders released.
void ReleaseStageNodeFile();
// The map army index and the army tree over the stage's set-up block (once at start-up);
// false when either cannot be set up.
[[nodiscard]] bool SetUpStageIndexes();
void ReleaseStageIndexes();
// The stage's objects: places 0-459 bound to the nodes of the same ids, then the march's set-up
// on the stage.
void LoadStageObjects();
