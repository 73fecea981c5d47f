// The stage's data files: the static data of start-up, and the ground, objects, rivers, battle
// stages and effect placements of the set-up job.
#include <cstring>

#include "app/data_archive.h"
#include "app/game_heap.h"
#include "data/game.h"
#include "march/army_tree.h"
#include "march/battlefield.h"
#include "march/map_army_index.h"
#include "march/road_graph.h"
#include "render/render_manager.h"
#include "render/view_set.h"
#include "stage/core/node_file.h"
#include "stage/core/stage.h"
#include "stage/core/stage_file.h"
#include "stage/scenery/stage_environment.h"

namespace {

// The render manager's effect kinds of the placements' kinds 0-4.
constexpr int kFirstPlacedEffect = 236;
constexpr int kPlacedEffectKinds = 5;
constexpr std::uint32_t kEffectRecordSize = 28;

// The placement cell grid over the land map: 720 x 560 cells of 2 x 2 terrain cells.
constexpr std::int32_t kHalfGridX = 720;
constexpr std::int32_t kHalfGridZ = 560;

bool IsBattleVersion(const CFileHeader& header) {
    return header.version[0] >= '3' && header.version[0] <= '9' && std::memcmp(header.version + 1, "010", 3) == 0;
}

}  // namespace

bool CStage::LoadStaticData() {
    allocator.Init();
    if (roadGraphBlock == nullptr) roadGraphBlock = allocator.Alloc(kRoadGraphHeapSize);
    if (roadGraphBlock != nullptr) GetNodeManager().LendBlock(roadGraphBlock);
    desc.Init();
    desc.halfGrid = cellGrid.data();
    desc.halfGridX = kHalfGridX;
    desc.halfGridZ = kHalfGridZ;
    (void)roadData.Init(&desc, CRoadData::kGroupCapacity, CRoadData::kCurveCapacity);
    (void)riverData.Init(&desc, CRiverData::kGroupCapacity, CRiverData::kCurveCapacity);

    const std::uint32_t size = GetArchiveEntrySize(kStageNodeEntry);
    if (size == 0) return false;
    void* bytes = LoadArchiveEntry(kStageNodeEntry, nullptr, 0, 0);
    if (bytes == nullptr) return false;
    // Only the file's header decides; its sections' results do not.
    const bool opened = ReadStageNodeFile(static_cast<const std::uint8_t*>(bytes), size, nullptr, &roadData);
    GameHeapFree(bytes);
    if (!opened) return false;

    // The march's map data is reset by the start-up's next step, once the indexes exist.
    const bool trees = SetUpStageIndexes(allocator.Heap());
    const bool battlefields = GetBattlefieldManager().IsSetUp();
    const bool environment = GetStageEnvironment().LoadFile();
    return trees && battlefields && environment;
}

void CStage::ReleaseStaticData() {
    GetBattlefieldManager().Reset();
    ReleaseStageIndexes();
    ReleaseStageNodeFile();
    riverData.Release();
    roadData.Release();
    desc.Release();
    desc.isBattleStage = 0;
    desc.halfGrid = nullptr;
    GetNodeManager().LendBlock(nullptr);
    if (allocator.HeapBase() != nullptr) {
        allocator.ReleaseHeap();
        roadGraphBlock = nullptr;
    }
}

// ---- the ground

bool CStage::LoadGround() {
    CStageFile file;
    if (!file.Open(kStageGroundEntry) || !file.header.Is("CGTS", "0010")) return false;
    return ReadGroundSections(file.archive);
}

bool CStage::ReadGround(const std::uint8_t* data, std::uint32_t size) {
    CStageFile file;
    if (!file.OpenBytes(data, size) || !file.header.Is("CGTS", "0010")) return false;
    return ReadGroundSections(file.archive);
}

bool CStage::ReadGroundSections(CArchive& archive) {
    // The section read makes the land map active and finishes the grid's derived data.
    const bool read = stageData.desc != nullptr && stageData.ReadMainTerrain(archive);
    if (read) {
        // The camera's default view over the ground just read.
        cameraCtrl.Reset();
        (void)stageRender.Setup(desc, resources);
        (void)natureModels.Init(&desc);
        (void)grass.Setup(&desc, &resources);
        stageEffect.desc = &desc;
        stageEffect.spawnCounter = 0;
        stageEffect.Reset();
        (void)stageSound.Init(&desc);
    }
    groundLoaded = read ? 1 : 0;
    return read;
}

// ---- the objects

bool CStage::LoadObjects() {
    // The cells of the objects of the last read go first, whatever the file holds.
    RemoveCityCells();
    RemoveBuildingCells();
    CStageFile file;
    if (!file.Open(kStageObjectEntry) || !file.header.Is("SGTS", "0010")) return RefuseObjects();
    return ReadObjectSections(file.archive);
}

bool CStage::ReadObjects(const std::uint8_t* data, std::uint32_t size) {
    RemoveCityCells();
    RemoveBuildingCells();
    CStageFile file;
    if (!file.OpenBytes(data, size) || !file.header.Is("SGTS", "0010")) return RefuseObjects();
    return ReadObjectSections(file.archive);
}

bool CStage::RefuseObjects() {
    cityObjects.ReleaseAll();
    buildingObjects.ReleaseAll();
    cellGrid.fill(0);
    return false;
}

bool CStage::ReadObjectSections(CArchive& archive) {
    // The buildings are read only after the cities were; a refused section leaves both pools
    // and the grid empty.
    if (!cityObjects.Load(archive) || !buildingObjects.Load(archive)) return RefuseObjects();
    FillLandCells();
    // The roads' tiles and the routes shown; the march's refresh follows the binding.
    roadRender.AssignTiles();
    roadRender.UpdateRouteVisibility();
    BindStagePlaces();
    const int season = GetGameData().GetSeason();
    GetStageEnvironment().SelectSeasonSet(season >= 4 ? 0 : season, 0.0f);
    return true;
}

// ---- the rivers

bool CStage::LoadRivers() {
    CStageFile file;
    if (!file.Open(kStageRiverEntry) || !file.header.Is("LGTS", "0010")) return false;
    return ReadRiverSections(file.archive);
}

bool CStage::ReadRivers(const std::uint8_t* data, std::uint32_t size) {
    CStageFile file;
    if (!file.OpenBytes(data, size) || !file.header.Is("LGTS", "0010")) return false;
    return ReadRiverSections(file.archive);
}

bool CStage::ReadRiverSections(CArchive& archive) {
    // Start-up sizes the network; a stage whose static data was never read sizes it here.
    if (!riverData.IsInitialised()) {
        (void)riverData.Init(&desc, CRiverData::kGroupCapacity, CRiverData::kCurveCapacity);
    }
    if (!riverData.Load(archive)) return false;
    riverRender.BuildStrips();
    riverRender.BuildJunctions();
    return true;
}

// ---- the battle stages

bool CStage::LoadBattleStage(int k) {
    if (k < 0 || k >= kStageBattleStages) return false;
    CStageFile file;
    if (!file.Open(kStageBattleFirstEntry + k) || file.header.magic != CFileHeader::Magic("BGTS") ||
        !IsBattleVersion(file.header)) {
        return false;
    }
    return ReadBattleSections(file.header, file.archive);
}

bool CStage::ReadBattleStage(const std::uint8_t* data, std::uint32_t size) {
    CStageFile file;
    if (!file.OpenBytes(data, size) || file.header.magic != CFileHeader::Magic("BGTS") || !IsBattleVersion(file.header)) {
        return false;
    }
    return ReadBattleSections(file.header, file.archive);
}

bool CStage::ReadBattleSections(const CFileHeader& header, CArchive& archive) {
    const int version = header.version[0] - '0';
    if (stageData.stageMode != kStageModeBattle) {
        stageData.UseBattleTerrain();
    }
    // The city objects are hidden by their own class.
    if (natureModels.ready == 0) (void)natureModels.Init(&desc);
    if (version >= 7) {
        archive.Transfer8(battleStyleA);
        archive.Transfer8(battleStyleB);
    } else {
        std::uint32_t style = 0;
        archive.Transfer32(style);
        if (!archive.Failed()) battleStyleB = static_cast<std::uint8_t>(style & 0xFF);
    }
    // The trees and the battle objects of the last stage go.
    natureModels.Clear();
    battleObjects.ReleaseAll();
    battleStructures.fill(nullptr);
    bool read = !archive.Failed() && stageData.ReadTerrainSection(archive, 1);
    if (read) read = battleObjects.Load(archive);
    if (read) read = natureModels.Load(archive);
    if (read && version >= 5) read = SkipCurveNetwork(archive);
    if (!stageRender.IsSetUp()) (void)stageRender.Setup(desc, resources);
    if (!grass.IsSetUp()) (void)grass.Setup(&desc, &resources);
    // The battle map's cell grid and the structures its terrain asks for; then the trees are
    // planted on the finished terrain's forest cells.
    FillBattleCells();
    desc.BuildCellLayers(0, 0, desc.cellsX, desc.cellsZ);
    desc.ClassifyBlocks();
    natureModels.Generate();
    return read;
}

// ---- the effect placements

bool CStage::LoadStageEffectFile() {
    const std::uint32_t size = GetArchiveEntrySize(kStageEffectEntry);
    if (size == 0) return false;
    ReleasePendingEffects();
    void* buffer = GameHeapAlloc(16, size);
    if (buffer == nullptr) return false;
    if (LoadArchiveEntry(kStageEffectEntry, buffer, 0, size) == nullptr) {
        GameHeapFree(buffer);
        return false;
    }
    pendingEffectFile_ = buffer;
    pendingEffectSize_ = size;
    return true;
}

void CStage::ReleasePendingEffects() {
    if (pendingEffectFile_ != nullptr) GameHeapFree(pendingEffectFile_);
    pendingEffectFile_ = nullptr;
    pendingEffectSize_ = 0;
}

bool CStage::PlaceStageEffects(std::uint32_t entrySize) {
    if (pendingEffectFile_ == nullptr) return false;
    const std::uint32_t size = entrySize < pendingEffectSize_ ? entrySize : pendingEffectSize_;
    const bool placed = ReadStageEffects(static_cast<const std::uint8_t*>(pendingEffectFile_), size);
    ReleasePendingEffects();
    return placed;
}

bool CStage::ReadStageEffects(const std::uint8_t* data, std::uint32_t size) {
    CStageFile file;
    if (!file.OpenBytes(data, size) || !file.header.Is("EGTS", "0001")) return false;
    CArchive& archive = file.archive;
    std::int32_t count = 0;
    archive.Transfer32(count);
    if (archive.Failed()) return false;
    // A count beyond the records that follow (a record cut short) fails the file, nothing placed.
    if (count > 0 && static_cast<std::uint32_t>(count) > archive.Remaining() / kEffectRecordSize) return false;
    for (std::int32_t i = 0; i < count; ++i) {
        std::int32_t kind = 0;
        float position[3] = {};
        float direction[3] = {};
        archive.Transfer32(kind);
        for (float& v : position) archive.Transfer32(v);
        for (float& v : direction) archive.Transfer32(v);
        if (kind < 0 || kind >= kPlacedEffectKinds) continue;
        CRenderManager* effects = GetRenderManager();
        if (effects == nullptr) continue;
        CEffectSlot*& slot = stageEffect.placed.emplace_back(nullptr);
        slot = effects->PlayEffectAt(kFirstPlacedEffect + kind, {position[0], position[1], position[2], 1.0f},
                                    {direction[0], direction[1], direction[2], 0.0f}, 1.0f, 1.0f, &slot, 0);
        if (slot == nullptr) stageEffect.placed.pop_back();
    }
    return true;
}
