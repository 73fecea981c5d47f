/*
 * Both answers are read afresh from the camera's step counters and the map focus's close-up flag;
 * nothing is cached here.
 */
#include "stage/core/provisional_figure_services.h"

#include "stage/camera/map_focus.h"
#include "stage/core/stage.h"

bool IsMapFocusMoving() {
    const CCameraCtrl& camera = GetStage().cameraCtrl;
    return camera.scripted && camera.step < camera.steps;
}

bool IsMapFocusHoldingTarget() { return GetMapFocus().closeUpActive; }
