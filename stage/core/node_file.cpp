/*
 * Loads the node file into the shared node manager, the shared route table and one road network,
 * then sets up the path finders over them. The sections are read strictly in file order from one
 * archive, each only if the one before succeeded. Binding the places looks nodes up by id, so it
 * belongs after a load.
 */
#include "stage/core/node_file.h"

#include "app/archive.h"
#include "stage/core/stage.h"
#include "stage/core/stage_file.h"
#include "march/army_launch.h"
#include "march/army_tree.h"
#include "march/map_army_index.h"
#include "march/path_finder.h"
#include "march/road_graph.h"
#include "march/route.h"
#include "march/target_func.h"

namespace {

constexpr std::uint32_t kBoundPlaces = 460;

CRoadData& StageRoads() {
    CStage& stage = GetStage();
    // Sized on first use only; a network that start-up has already initialised is returned as it
    // is.
    if (!stage.roadData.IsInitialised()) {
        (void)stage.roadData.Init(&stage.desc, CRoadData::kGroupCapacity, CRoadData::kCurveCapacity);
    }
    return stage.roadData;
}

}  // namespace

bool ReadStageNodeFile(const std::uint8_t* data, std::uint32_t size, bool* graphRead, CRoadData* roads) {
    if (graphRead != nullptr) *graphRead = false;
    CArchive archive;
    if (data == nullptr || !archive.OpenReadOnly(ArchiveMode::Read, size, data)) return false;
    CFileHeader header;
    if (!header.Read(archive) || !header.Is("NGTS", "0010")) return false;
    // Cleared only after the header is accepted, so a wrong magic or version leaves the graph and
    // routes loaded earlier untouched.
    GetRouteAll().Reset();
    CRoadData& network = roads != nullptr ? *roads : StageRoads();
    bool read = GetNodeManager().Load(archive);
    if (read) read = network.Load(archive);
    if (read) read = ReadNodeCityTable(archive);
    // A file refused at any step leaves neither its graph, its routes nor its curves behind.
    if (!read) {
        GetNodeManager().Release();
        GetRouteAll().Reset();
        network.EmptyNetwork();
    }
    if (graphRead != nullptr) *graphRead = read;
    (void)SetUpPathFinders();
    // True even when a section failed and everything was emptied; a caller that needs the graph
    // must look at *graphRead.
    return true;
}

void ReleaseStageNodeFile() {
    // The path finders go first, the reverse of loading, where they are set up last.
    ReleasePathFinders();
    GetNodeManager().Release();
    GetRouteAll().Reset();
    GetStage().roadData.Release();
}

bool SetUpStageIndexes(vhgl::IMemoryAllocator& heap) {
    (void)GetGunzeiMapIndex().Init(&heap);
    return GetGunzeiTreeManager().Init(&heap);
}

void ReleaseStageIndexes() {
    GetGunzeiTreeManager().Release();
    GetGunzeiMapIndex().Release();
}

void BindStagePlaces() {
    for (std::uint32_t i = 0; i < kBoundPlaces; ++i) {
        CPlaceFunc* place = GetPlaceFunc(i);
        // Place and node share the index, 0 to 459, so place 12 gets node 12.
        CNode* node = GetNode(i);
        place->BindNode(node);
    }
    SetUpMarchOnStage();
}
