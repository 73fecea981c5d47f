// The map's environment file read from memory as the stage reads entry 314 (ReadFile), then the
// frame's pass lights and fog for the seasons and an event scene, from close in and far out.
//
// Only a file of exactly its size is read; a refused one changes nothing. A read leaves no water
// record without an angle and the current copies equal to the current set's records.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

#include "engine/shader/shader_state_manager.h"
#include "fuzz/fuzz_target.h"
#include "stage/scenery/stage_environment.h"
#include "stage/terrain/stage_data.h"

namespace {

void SetUp() {}

bool SameBytes(const void* a, const void* b, std::size_t size) { return std::memcmp(a, b, size) == 0; }

int Run(const std::uint8_t* data, std::size_t size) {
    auto environment = std::make_unique<CStageEnvironment>();
    environment->SelectSeasonSet(1, 0.0f);
    const bool read = size <= UINT32_MAX && environment->ReadFile(data, static_cast<std::uint32_t>(size));
    ZOREL_FUZZ_CHECK(read == (size == kStageEnvironmentFileSize));
    if (!read) {
        const auto defaults = std::make_unique<CStageEnvironment>();
        ZOREL_FUZZ_CHECK(SameBytes(&environment->lightSets, &defaults->lightSets, sizeof defaults->lightSets));
        ZOREL_FUZZ_CHECK(SameBytes(&environment->currentWater, &defaults->currentWater, sizeof defaults->currentWater));
        return 0;
    }
    for (const auto& records : environment->waterParams) {
        for (const SStageWaterParams& water : records) ZOREL_FUZZ_CHECK(!(std::fabs(water.values[11]) <= 1.1920929e-5f));
    }
    ZOREL_FUZZ_CHECK(SameBytes(&environment->currentWater, &environment->waterParams[1], sizeof environment->currentWater));
    ZOREL_FUZZ_CHECK(SameBytes(&environment->currentTerrain, &environment->terrainParams[1], sizeof environment->currentTerrain));

    const vhgl::S_VECTOR4 lookAt = {240000.0f, 0.0f, 80000.0f, 1.0f};
    for (int set : {0, 1, 2, 3, 33}) {
        environment->SelectSet(set, 0.0f);
        for (float away : {0.0f, 20000.0f, 100000.0f, 200000.0f, 400000.0f}) {
            for (std::int32_t mode : {kStageModeLand, kStageModeBattle}) {
                SStageEnvironmentFrame frame;
                frame.eye = {lookAt.x, away * 0.5f, lookAt.z + away, 1.0f};
                frame.lookAt = lookAt;
                frame.stageMode = mode;
                frame.season = set & 3;
                SStageLightSet lights[CStageEnvironment::kPassLights] = {};
                environment->BuildPassLights(frame, lights);
                SStageFogSet record{};
                vhgl::S_FOG_PARAM fog{};
                environment->BuildFog(frame, record, fog);
                ZOREL_FUZZ_CHECK(fog.mode == 4);
            }
        }
    }
    environment->RestorePreviousSet(0.0f);
    environment->UpdateWaterParams();
    environment->UpdateGrassParams();
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(stage_environment, SetUp, Run)
