// Stand-in until the march logic's map view tests are built.
#include "march/provisional_map_view.h"

#include "stage/camera/camera_ctrl.h"
#include "stage/core/stage.h"

bool IsMapCloseView() { return GetStage().cameraCtrl.ZoomLevel() < kFarZoomLevel; }
