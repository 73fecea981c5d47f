// What play on the strategic map asks of the map stage (see play_services.h).
#include "stage/core/play_services.h"

#include <cstddef>
#include <memory>

#include "data/game.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/camera/map_focus.h"
#include "stage/core/stage.h"
#include "stage/objects/city_object.h"
#include "stage/overlay/balloon_manager.h"

namespace {

constexpr int kStageCities = 60;

}  // namespace

void ResetPlayStage() {
    CStage& stage = GetStage();
    stage.mapOverlay = 0;
    stage.presenting = 0;
    CCameraCtrl& camera = stage.cameraCtrl;
    // The constructor is run again in the same storage, so references to the stage's camera
    // control still reach the new object. The old one must be destroyed first, or whatever its
    // destructor lets go would be kept.
    std::destroy_at(&camera);
    std::construct_at(&camera);
    ResetMapFocus();
    ResetBalloonManager();
}

bool RestartStageAmbientSe() {
    (void)GetStage();
    const int city = GetMapFocus().closeUpCity;
    // The city index alone decides, not closeUpActive. The check also guards the array access
    // below: -1 and 60 stop the sound, 0 to 59 play it.
    if (city < 0 || city >= kStageCities) {
        StopStageAmbientSe();
        return true;
    }
    return PlayCityAmbientSe(GetGameData().cities[static_cast<std::size_t>(city)].hanei);
}

bool RequestStageSeasonReload() { return GetStage().RequestSeasonChange(); }
void SetStageCoverSkip(bool skip) { GetStage().fadeSkip = skip ? 1 : 0; }
bool IsStageSeasonReadDone() { return GetStage().IsBackgroundIdle(); }
