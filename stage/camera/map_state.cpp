// The map's display state (see map_state.h).
#include "stage/camera/map_state.h"

#include "stage/camera/map_focus.h"
#include "stage/core/stage.h"

void SaveStageMapState(SStageMapState* out) {
    if (out == nullptr) return;
    const CCameraCtrl& camera = GetStage().cameraCtrl;
    // The cast copies only the SCameraState part; whatever else the controller holds stays out of
    // the snapshot.
    out->camera = static_cast<const SCameraState&>(camera);
    const CMapFocus& focus = GetMapFocus();
    out->closeUpReturn = focus.savedCamera;
    out->closeUpCity = focus.closeUpCity;
    out->closeUpActive = focus.closeUpActive;
    out->valid = true;
}

void RestoreStageMapState(const SStageMapState& in) {
    if (!in.valid) return;
    CCameraCtrl& camera = GetStage().cameraCtrl;
    static_cast<SCameraState&>(camera) = in.camera;
    // Both flags are raised after the assignment, so no saved value can overwrite them. The
    // snapshot itself is const and stays valid, so it can be restored again.
    camera.changed = true;
    camera.forceApply = true;
    CMapFocus& focus = GetMapFocus();
    focus.savedCamera = in.closeUpReturn;
    focus.closeUpCity = in.closeUpCity;
    focus.closeUpActive = in.closeUpActive;
}
