// The placing of a match's figures (see match_figures.h).
#include "events/match/match_figures.h"

#include "battle/figures/figure_kinds.h"
#include "battle/figures/unit_model_manager.h"
#include "events/match/match_camera.h"

// Places and reads a match's figures through the unit figure functions. Placing adds the scene
// origin to x and z and ignores the fourth component, while reading gives world coordinates with
// the origin still in them.
void PlaceMatchFigure(int slot, const std::array<float, 4>& local, float angle) {
    if (slot < 0) return;
    figures::SetFigurePose(slot, vhgl::S_VECTOR4{kMatchSceneOrigin[0] + local[0], local[1], kMatchSceneOrigin[2] + local[2], 1.0f}, angle);
}

bool GetMatchFigurePlace(int slot, vhgl::S_VECTOR4* position, float* heading) {
    if (slot < 0) return false;
    const figures::CUnitModelManager* manager = figures::GetUnitModelManager();
    // A missing manager and an empty slot both end as a null figure, so one test covers them.
    CUnitDataBase* figure = manager != nullptr ? manager->GetFigure(slot) : nullptr;
    if (figure == nullptr) return false;
    *position = figure->GetPositionComponent()->position;
    *heading = figure->GetPositionComponent()->angles.y;
    return true;
}

void PlayMatchFigureMotion(int slot, int motion) {
    if (slot >= 0) figures::PlayFigureAction(slot, motion);
}
