// The stage's node file "data/stage/node.stgn" (archive entry 316): the road graph, the road
// curves and links, and the node-city table, read once at start-up; and the march's completion
// of the graph when play starts.
//
// The road section (the road curves, the route ranges and the route table) goes to a road
// network; the map objects are the places 0-459 bound to the nodes of the same ids.
#pragma once

#include <cstdint>

class CRoadData;
namespace vhgl {
class IMemoryAllocator;
}

inline constexpr int kStageNodeFileEntry = 316;

// Reads a node file from memory: "NGTS", "0010", the graph (CNodeManager::Load); only when the
// graph was read, the road section into roads (CRoadData::Load: the road curves, the route
// ranges and the route table of at most 2250 routes); only when those were read too, the
// node-city table. Then the path finders are set up. False only for a wrong magic or version.
// *graphRead, when given, tells whether every section was read.
//
// Without roads the stage's road network takes the section, sized as start-up sizes it when
// start-up has not (so that the tools and tests read a node file without a stage).
[[nodiscard]] bool ReadStageNodeFile(const std::uint8_t* data, std::uint32_t size, bool* graphRead = nullptr,
                                     CRoadData* roads = nullptr);
// The graph, the routes, the stage's road network and the path finders released.
void ReleaseStageNodeFile();
// The map army index and the army tree over the heap given (the stage allocator's at start-up);
// false when the army tree cannot be set up (the index's own result does not count).
[[nodiscard]] bool SetUpStageIndexes(vhgl::IMemoryAllocator& heap);
void ReleaseStageIndexes();
// The places 0-459 bound to the nodes of the same ids, then the march's set-up on the stage
// (the last steps of reading the stage's objects).
void BindStagePlaces();
