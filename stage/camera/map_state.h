// The strategic map's display state as a screen that takes over the whole picture keeps it: the
// camera control's place, limits and moves, the map focus's close-up and the camera it returns
// to. The debate saves it when its hall comes up and puts it back when the hall goes, so the map
// comes back looking where it looked. Main thread only.
#pragma once

#include "stage/camera/camera_ctrl.h"

struct SStageMapState {
    SCameraState camera;
    // The camera from before a close-up and the close-up's city (-1 none).
    SCameraBlock closeUpReturn;
    int closeUpCity = -1;
    bool closeUpActive = false;
    bool valid = false;
};

// The stage's map state now.
void SaveStageMapState(SStageMapState* out);
// A saved state put back (nothing for one never saved); the camera writes the view on its next
// update.
void RestoreStageMapState(const SStageMapState& in);
