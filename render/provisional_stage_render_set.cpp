#include "render/provisional_stage_render_set.h"

#include <cstring>

#include "engine/scene/scene.h"
#include "engine/shader/shader_state_manager.h"
#include "render/provisional_display_lists.h"
#include "render/stage_render_set.h"
#include "stage/scenery/stage_environment.h"

std::array<float, 3> GetStageRenderSetSkyColor() {
    // The clear colour's (140, 180, 230) in linear light.
    return {0.262251f, 0.456411f, 0.791298f};
}

float GetViewSetSkyWeight() { return 0.0f; }

std::array<float, 4> GetViewSetMainLightDirection() {
    std::array<float, 4> direction{0.0f, -1.0f, 0.0f, 0.0f};
    // The first directional light of the terrain's pass, as the display lists handed it.
    if (const vhgl::CSceneContext* context = ViewPassContext(EPassTarget::Terrain); context != nullptr) {
        vhgl::S_PASS_ENVIRONMENT lights;
        context->GetLights(lights);
        if (lights.lightCounts[0] > 0 && lights.lights[0] != nullptr) {
            std::memcpy(direction.data(), lights.lights[0], sizeof direction);
            return direction;
        }
    }
    // Else the sun as the stage render set holds it for the frame.
    if (const StageRenderSet* set = GetStageRenderSet(); set != nullptr && set->passLights.counts[0][0] != 0) {
        std::memcpy(direction.data(), set->passLights.lights[0][0].direction, sizeof direction);
        return direction;
    }
    SStageLightSet sun{};
    GetStageEnvironment().GetSunLightSet(CurrentStageEnvironmentFrame(), sun);
    std::memcpy(direction.data(), sun.light0Direction, sizeof direction);
    return direction;
}
