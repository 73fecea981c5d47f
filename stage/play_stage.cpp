// The map stage's parts for play on the strategic map (provisional; see play_stage.h).
#include "stage/play_stage.h"

#include <cstddef>
#include <memory>

#include "data/game.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/camera/map_focus.h"
#include "stage/core/stage.h"
#include "stage/objects/city_object.h"

namespace {

constexpr int kStageCities = 60;

PlayStage g_stage;
CBalloonManager g_balloons;

}  // namespace

PlayStage& GetPlayStage() { return g_stage; }

// The PlayStage and balloon objects are overwritten by fresh ones, while the camera is rebuilt
// where it stands, so the stage's member keeps its address.
void ResetPlayStage() {
    g_stage = PlayStage{};
    CCameraCtrl& camera = GetStage().cameraCtrl;
    // Destruction and construction must stay paired and in this order: between the two calls the
    // stage holds no living camera.
    std::destroy_at(&camera);
    std::construct_at(&camera);
    ResetMapFocus();
    g_balloons = CBalloonManager{};
}

bool RestartStageAmbientSe() {
    (void)GetStage();
    const int city = GetMapFocus().closeUpCity;
    // An index outside 0-59 counts as no close-up, which also keeps the cities lookup below within
    // its range.
    if (city < 0 || city >= kStageCities) {
        StopStageAmbientSe();
        return true;
    }
    return PlayCityAmbientSe(GetGameData().cities[static_cast<std::size_t>(city)].hanei);
}

CBalloonManager& GetBalloonManager() { return g_balloons; }

bool RequestStageSeasonReload() { return GetStage().RequestSeasonChange(); }
void SetStageCoverSkip(bool skip) { GetStage().fadeSkip = skip ? 1 : 0; }
bool IsStageSeasonReadDone() { return GetStage().IsBackgroundIdle(); }
