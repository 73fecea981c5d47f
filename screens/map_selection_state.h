// What the screen keeps of the counted map selection that takes the map out of a focused city
// while a sortie picks its targets: the nesting depth, the minimap's saved ignores-the-mouse bit,
// whether a city was focused at the outermost begin and which, the camera saved then, and the
// city-plate button pressed during a selection run.
#pragma once

#include <cstdint>

#include "stage/camera/camera_ctrl.h"

class CCmnControl;

struct SMapSelectionState {
    std::int32_t depth = 0;
    bool minimapIgnoredMouse = false;
    bool cityFocusAtBegin = false;
    std::int32_t cityAtBegin = -1;
    SCameraState camera;
    CCmnControl* capturedPlateButton = nullptr;
};
