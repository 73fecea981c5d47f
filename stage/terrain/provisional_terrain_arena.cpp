// Stand-in until the terrain grid and its arena are built: the stage's calls on its terrain
// description and terrain arena, with the terrain sections checked by their sizes and passed over.
#include "app/archive.h"
#include "stage/core/stage_file.h"
#include "stage/terrain/stage_data.h"
#include "stage/terrain/stage_desc.h"

// Keeps the stage's terrain calls working while holding no grid. A section's two size words are
// compared with the map's own and the bytes after them skipped, and Setup records just the cell
// counts and the battle flag. Switching maps sets the stage mode, then the height scale, then the
// description if there is one.
CStageDesc::~CStageDesc() = default;
void CStageDesc::Init() {}
void CStageDesc::Release() {}
void CStageDesc::Setup(const SStageDescSetup& setup) {
    cellsX = setup.cellsX;
    cellsZ = setup.cellsZ;
    isBattleStage = setup.battle ? 1 : 0;
}

std::int32_t& TerrainHeightScale() {
    static std::int32_t scale = kLandHeightScale;
    return scale;
}

CStageData::~CStageData() = default;
void CStageData::Allocate() {}
void CStageData::Free() {}

bool CStageData::ReadTerrainSection(CArchive& archive, int which) {
    const std::uint32_t expectX = which == 0 ? CStageDesc::kLandCellsX : CStageDesc::kBattleCells;
    const std::uint32_t expectZ = which == 0 ? CStageDesc::kLandCellsZ : CStageDesc::kBattleCells;
    std::uint32_t w = 0;
    std::uint32_t h = 0;
    archive.Transfer32(w);
    archive.Transfer32(h);
    if (archive.Failed() || w != expectX || h != expectZ) return false;
    // Points take 8 bytes, cells 4, and each 4 x 4-cell square one more: for the land map 12922888
    // + 6451200 + 100800 = 19474888 bytes to skip.
    const std::uint64_t bytes = std::uint64_t{w + 1} * (h + 1) * 8 + std::uint64_t{w} * h * 4 + std::uint64_t{w} * h / 16;
    return SkipStageRecords(archive, bytes, 1);
}

bool CStageData::ReadMainTerrain(CArchive& archive) {
    // A section that fails leaves the stage mode and the height scale as they were.
    if (!ReadTerrainSection(archive, 0)) return false;
    UseMainTerrain();
    return true;
}

void CStageData::UseMainTerrain() {
    if (stageMode == kStageModeLand) return;
    stageMode = kStageModeLand;
    TerrainHeightScale() = kLandHeightScale;
    if (desc != nullptr) desc->Setup({CStageDesc::kLandCellsX, CStageDesc::kLandCellsZ});
}

void CStageData::UseBattleTerrain() {
    if (stageMode == kStageModeBattle) return;
    stageMode = kStageModeBattle;
    TerrainHeightScale() = kBattleHeightScale;
    if (desc != nullptr) desc->Setup({CStageDesc::kBattleCells, CStageDesc::kBattleCells, nullptr, nullptr, nullptr, nullptr, nullptr, true});
}
