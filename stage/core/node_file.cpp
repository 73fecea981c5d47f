#include "stage/core/node_file.h"

#include "app/archive.h"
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

bool ReadRoadSection(CArchive& archive) {
    if (!SkipCurveNetwork(archive)) return false;
    std::uint32_t triples = 0;
    archive.Transfer32(triples);
    if (archive.Failed() || !SkipStageRecords(archive, triples, 6)) return false;
    std::uint32_t routes = 0;
    archive.Transfer32(routes);
    if (archive.Failed()) return false;
    if (routes > CRouteAll::kCount || routes > archive.Remaining() / CRouteData::kRecordSize) {
        archive.Fail();
        return false;
    }
    CRouteAll& table = GetRouteAll();
    for (std::uint32_t i = 0; i < routes; ++i) {
        if (!table.At(i)->Serialize(archive)) return false;
    }
    return true;
}

}  // namespace

bool ReadStageNodeFile(const std::uint8_t* data, std::uint32_t size, bool* graphRead) {
    if (graphRead != nullptr) *graphRead = false;
    CArchive archive;
    if (data == nullptr || !archive.OpenReadOnly(ArchiveMode::Read, size, data)) return false;
    CFileHeader header;
    if (!header.Read(archive) || !header.Is("NGTS", "0010")) return false;
    GetRouteAll().Reset();
    bool read = GetNodeManager().Load(archive);
    if (read) read = ReadRoadSection(archive);
    if (read) read = ReadNodeCityTable(archive);
    // A file refused at any step leaves neither its graph nor its routes behind.
    if (!read) {
        GetNodeManager().Release();
        GetRouteAll().Reset();
    }
    if (graphRead != nullptr) *graphRead = read;
    (void)SetUpPathFinders();
    return true;
}

void ReleaseStageNodeFile() {
    ReleasePathFinders();
    GetNodeManager().Release();
    GetRouteAll().Reset();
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
        CNode* node = GetNode(i);
        place->BindNode(node);
    }
    SetUpMarchOnStage();
}
