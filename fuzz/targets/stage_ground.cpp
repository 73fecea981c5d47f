// The terrain section of a stage file read from memory as the stage's readers read it: as a
// battle stage's ground, then the same bytes as the land map's (an input never holds the land
// map's 19 MB: its sizes and its length are what is tried there).
//
// A battle ground that reads gets its flat borders checked, its layers, block kinds and normals
// built, and heights and ray tests asked across it: every height lies within the grid's range,
// and a ray meets the ground or the water over it. A refused section leaves both grids as they
// were, and the game heap ends as it began.
#include <cmath>
#include <cstdint>

#include "app/archive.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/support/fuzz_env.h"
#include "stage/terrain/stage_data.h"
#include "stage/terrain/stage_desc.h"

namespace {

constexpr std::uint32_t kCells = CStageDesc::kBattleCells;
constexpr std::uint64_t kBattleSection =
    8 + std::uint64_t{kCells + 1} * (kCells + 1) * 8 + kCells * kCells * 4 + kCells * kCells / 16;
constexpr std::uint64_t kLandSection = 8 + std::uint64_t{1441} * 1121 * 8 + std::uint64_t{1440} * 1120 * 4 + 360 * 280;

CStageDesc* g_desc = nullptr;
CStageData* g_data = nullptr;

void SetUp() {
    zorel::fuzz::FuzzProcessOptions options;
    options.gameHeap = 96u << 20;  // the terrain arena and the block records
    options.dataArchiveFolder = false;
    zorel::fuzz::InitFuzzProcess(options);
    g_desc = new CStageDesc();
    g_desc->Init();
    g_data = new CStageData();
    g_data->desc = g_desc;
    g_data->Allocate();
    ZOREL_FUZZ_CHECK(g_data->battlePoints != nullptr && g_data->mainPoints != nullptr);
    g_data->UseBattleTerrain();
}

// An FNV-1a digest of what a read writes into a grid (the layer bits of the cells aside).
std::uint64_t Digest(const CTerrainCell* cells, const CGrid* points, const std::uint8_t* coarse, std::uint32_t sizeX,
                     std::uint32_t sizeZ, std::uint32_t pointLimit) {
    std::uint64_t h = 1469598103934665603ull;
    const auto add = [&h](std::uint8_t b) { h = (h ^ b) * 1099511628211ull; };
    const std::uint64_t points8 = std::uint64_t{sizeX + 1} * (sizeZ + 1);
    for (std::uint64_t n = 0; n < points8 && n < pointLimit; ++n) {
        add(points[n].height);
        add(points[n].normal[0]);
        add(points[n].waterAlpha);
    }
    for (std::uint64_t n = 0; n < std::uint64_t{sizeX} * sizeZ && n < pointLimit; ++n) {
        add(cells[n].flags & 0x0F);
        add(cells[n].kind);
        add(cells[n].textureType);
    }
    for (std::uint64_t n = 0; n < std::uint64_t{sizeX / 4} * (sizeZ / 4) && n < pointLimit; ++n) add(coarse[n]);
    return h;
}

std::uint64_t BattleDigest() {
    return Digest(g_data->battleCells, g_data->battlePoints, g_data->battleCoarseWater, kCells, kCells, UINT32_MAX);
}
// The land map's first points, cells and bytes: enough to see a read that started.
std::uint64_t LandDigest() {
    return Digest(g_data->mainCells, g_data->mainPoints, g_data->mainCoarseWater, 1440, 1120, 4096);
}

bool IsFlat(const CGrid& p) {
    return p.normal[0] == 127 && p.normal[1] == 255 && p.normal[2] == 127 && p.axis[0] == 127 && p.axis[1] == 127 &&
           p.axis[2] == 0;
}

void Explore(const std::uint8_t* data, std::size_t size) {
    CStageDesc& desc = *g_desc;
    ZOREL_FUZZ_CHECK(IsFlat(*desc.Point(0, 0)) && IsFlat(*desc.Point(kCells, 17)) && IsFlat(*desc.Point(17, kCells)));
    desc.BuildCellLayers(0, 0, kCells, kCells);
    desc.ClassifyBlocks();
    desc.UpdateNormals(0, 0, kCells + 1, kCells + 1);
    const float top = 255.0f * TerrainHeightStep();
    // Water at the highest byte stands a little above the highest ground.
    const float surfaceTop = (255.0f + desc.waterOffset) * TerrainHeightStep();
    const float extent = static_cast<float>(kCells) * CStageDesc::kCellSize;
    for (std::size_t k = 0; k < 32; ++k) {
        const std::uint32_t word = zorel::fuzz::InputWord(data, size, 8 + 4 * k);
        const float x = static_cast<float>(word & 0xFFFF) * (extent / 65536.0f);
        const float z = static_cast<float>(word >> 16) * (extent / 65536.0f);
        const float h = desc.GetTerrainHeightAt(x, z);
        ZOREL_FUZZ_CHECK(std::isfinite(h) && h >= -0.5f && h <= top + 0.5f);
        const auto i = static_cast<std::int32_t>(x / CStageDesc::kCellSize);
        const auto j = static_cast<std::int32_t>(z / CStageDesc::kCellSize);
        vhgl::S_VECTOR4 out{};
        if (desc.IntersectCell(&out, {x, top + 100.0f, z, 1.0f}, {x + 40.0f, -100.0f, z + 40.0f, 1.0f}, i, j)) {
            ZOREL_FUZZ_CHECK(std::isfinite(out.y) && out.y >= -100.5f && out.y <= surfaceTop + 0.5f);
        }
    }
    for (std::uint32_t b = 0; b < desc.BlocksX() * desc.BlocksZ(); ++b) {
        const CBlockInfo& block = desc.blocks[b];
        ZOREL_FUZZ_CHECK(block.kind <= 4 && block.minHeight <= block.maxHeight);
    }
}

int Run(const std::uint8_t* data, std::size_t size) {
    if (size > UINT32_MAX) return 0;
    const zorel::fuzz::GameHeapMark mark;
    static const std::uint8_t kEmpty = 0;
    const std::uint8_t* bytes = size != 0 ? data : &kEmpty;
    const std::uint64_t battleBefore = BattleDigest();
    CArchive battle;
    ZOREL_FUZZ_CHECK(battle.OpenReadOnly(ArchiveMode::Read, static_cast<std::uint32_t>(size), bytes));
    if (g_data->ReadTerrainSection(battle, 1)) {
        ZOREL_FUZZ_CHECK(size >= kBattleSection);
        Explore(data, size);
    } else {
        ZOREL_FUZZ_CHECK(BattleDigest() == battleBefore);
    }
    const std::uint64_t landBefore = LandDigest();
    CArchive land;
    ZOREL_FUZZ_CHECK(land.OpenReadOnly(ArchiveMode::Read, static_cast<std::uint32_t>(size), bytes));
    const bool landRead = g_data->ReadTerrainSection(land, 0);
    ZOREL_FUZZ_CHECK(landRead ? size >= kLandSection : LandDigest() == landBefore);
    mark.Check();
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(stage_ground, SetUp, Run)
