/*
 * Answers both questions from live state: the camera's step counter and the focus's close-up flag.
 */
#include "stage/camera/focus_moves.h"

#include "stage/camera/map_focus.h"
#include "stage/core/stage.h"

bool IsMapFocusMoving() {
    const CCameraCtrl& camera = GetStage().cameraCtrl;
    return camera.scripted && camera.step < camera.steps;
}

bool IsMapFocusHoldingTarget() { return GetMapFocus().closeUpActive; }
