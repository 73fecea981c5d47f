#include "stage/core/provisional_figure_services.h"

#include "stage/camera/map_focus.h"
#include "stage/core/stage.h"

namespace {
constexpr float kSpringWindYaw = 0.78539816f;   // pi / 4
constexpr float kAutumnWindYaw = 3.92699082f;   // 5 pi / 4
}  // namespace

float GetSeasonWindYaw() {
    const int season = GetStage().currentSeason;
    return season == 2 || season == 3 ? kAutumnWindYaw : kSpringWindYaw;
}

bool IsMapFocusMoving() {
    const CCameraCtrl& camera = GetStage().cameraCtrl;
    return camera.step < camera.steps;
}

bool IsMapFocusHoldingTarget() { return GetMapFocus().closeUpActive; }
