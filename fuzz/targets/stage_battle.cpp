// A battle stage file read from memory as the stage reads one when a battle map is entered: its
// header and version, its style bytes, the ground, the battle objects, the trees and, from "5010",
// the rivers.
//
// A file refused by its header leaves the stage as it was; any input, once the land map is back,
// leaves the game heap as it found it; the trees kept stand each in the one block that lists them;
// and a file that reads leaves a battle map of 256 x 256 cells whose heights lie within the grid's
// range.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz/fuzz_target.h"
#include "fuzz/support/fuzz_env.h"
#include "stage/core/stage.h"
#include "stage/objects/nature_model.h"

namespace {

void SetUp() {
    zorel::fuzz::FuzzProcessOptions options;
    options.gameHeap = 96u << 20;  // the terrain arena and the block records
    options.dataArchiveFolder = false;
    zorel::fuzz::InitFuzzProcess(options);
    CStage& stage = GetStage();
    stage.desc.Init();
    stage.stageData.Allocate();
    ZOREL_FUZZ_CHECK(stage.stageData.battlePoints != nullptr);
    // The terrain renderer is set up once a run, by the first battle map read (its water keeps a
    // table of the blocks in the game heap from then on): here, before any input is read.
    ZOREL_FUZZ_CHECK(stage.stageRender.Setup(stage.desc, stage.resources));
    // So are the grass (its heap block) and the trees (their wind), by the first read too.
    ZOREL_FUZZ_CHECK(stage.grass.Setup(&stage.desc, &stage.resources));
    ZOREL_FUZZ_CHECK(stage.natureModels.Init(&stage.desc));
}

bool HeaderReads(const std::uint8_t* data, std::size_t size) {
    return size >= 8 && std::memcmp(data, "BGTS", 4) == 0 && data[4] >= '3' && data[4] <= '9' &&
           std::memcmp(data + 5, "010", 3) == 0;
}

int Run(const std::uint8_t* data, std::size_t size) {
    if (size > UINT32_MAX) return 0;
    CStage& stage = GetStage();
    stage.stageData.UseMainTerrain();
    const zorel::fuzz::GameHeapMark mark;
    const std::int32_t modeBefore = stage.StageMode();
    static const std::uint8_t kEmpty = 0;
    const bool read = stage.ReadBattleStage(size != 0 ? data : &kEmpty, static_cast<std::uint32_t>(size));
    if (!HeaderReads(data, size)) {
        ZOREL_FUZZ_CHECK(!read && stage.StageMode() == modeBefore);
    } else {
        ZOREL_FUZZ_CHECK(stage.StageMode() == kStageModeBattle && stage.desc.cellsX == CStageDesc::kBattleCells);
    }
    // The trees kept are the pool's, each listed once in the block it stands in.
    std::size_t listed = 0;
    const CNatureModelManager& trees = stage.natureModels;
    for (std::size_t b = 0; b < trees.blocks.size(); ++b) {
        for (const CNatureModel* tree : trees.blocks[b].trees) {
            ZOREL_FUZZ_CHECK(!tree->IsFree());
            const auto bx = static_cast<std::uint32_t>(std::max(tree->position.x / trees.blockWidth, 0.0f));
            const auto bz = static_cast<std::uint32_t>(std::max(tree->position.z / trees.blockDepth, 0.0f));
            ZOREL_FUZZ_CHECK(bx + bz * trees.blocksX == b);
            ++listed;
        }
    }
    ZOREL_FUZZ_CHECK(listed <= CNatureModelManager::kCapacity);
    if (read) {
        const float top = 255.0f * TerrainHeightStep();
        for (std::size_t k = 0; k < 16; ++k) {
            const std::uint32_t word = zorel::fuzz::InputWord(data, size, 8 + 4 * k);
            const float x = static_cast<float>(word & 0xFFFF) * (64000.0f / 65536.0f);
            const float z = static_cast<float>(word >> 16) * (64000.0f / 65536.0f);
            const float h = GetTerrainHeightAt(x, z);
            ZOREL_FUZZ_CHECK(std::isfinite(h) && h >= -0.5f && h <= top + 0.5f);
        }
    }
    // Back on the land map its block records are as large as before.
    stage.stageData.UseMainTerrain();
    mark.Check();
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(stage_battle, SetUp, Run)
