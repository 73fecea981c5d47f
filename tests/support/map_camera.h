// The map camera as the tests of the screens and rules place it: at a zoom level at once (level 6
// at the farthest distance), or as the stage builds it.
//
// For tests that link the game.
#pragma once

#include <cstddef>
#include <memory>

#include "stage/camera/camera_ctrl.h"
#include "stage/core/stage.h"

namespace zorel::test {

inline CCameraCtrl& MapCamera() { return GetStage().cameraCtrl; }

inline void PutMapCameraAtZoomLevel(int level) {
    MapCamera().distance = level >= 0 && level < static_cast<int>(kZoomDistances.size())
                               ? static_cast<double>(kZoomDistances[static_cast<std::size_t>(level)])
                               : kCameraMaxDistance;
}

inline void ResetMapCamera() {
    std::destroy_at(&MapCamera());
    std::construct_at(&MapCamera());
}

}  // namespace zorel::test
