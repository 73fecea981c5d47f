#include "app/city_presentation.h"

#include <cstdint>

#include "app/run_frame.h"
#include "data/game.h"
#include "data/game_clock.h"
#include "march/target_func.h"
#include "stage/camera/map_focus.h"
#include "stage/core/stage.h"
#include "stage/core/play_services.h"
#include "stage/scenery/stage_environment.h"
#include "stage/stage_objects.h"

namespace {

constexpr int kCityCount = 60;
constexpr int kFramesBeforeChange = 5;
constexpr int kFramesOfChange = 30;

// Runs frames until the count or until a frame reports the end.
void RunFrames(int count) {
    for (int i = 0; i < count; ++i)
        if (RunFrame() != 0) return;
}

CCityObject* CityObjectOf(int place) {
    if (place < 0 || place >= kCityCount) return nullptr;
    const CPlaceFunc* func = GetPlaceFunc(static_cast<std::uint32_t>(place));
    if (func == nullptr || !func->IsActive() || func->mapObjectIndex < 0) return nullptr;
    return GetCityObject(static_cast<std::uint32_t>(func->mapObjectIndex));
}

}  // namespace

void ShowCityOnMap(int place, int first, int second) {
    CGame& game = GetGameData();
    if (game.state.sceneMode == kSceneFieldBattle) return;
    GetStage().presenting = 1;
    CCityObject* object = CityObjectOf(place);
    if (object == nullptr) return;

    CCameraCtrl& camera = GetStage().cameraCtrl;
    SCameraState kept;
    camera.GetState(kept);
    const std::uint8_t follow = game.player.cameraFollow;
    game.player.cameraFollow = 0;
    // A city's close-up shown before the visit is shown again after it; without one the visit's
    // own close-up is left.
    CMapFocus& focus = GetMapFocus();
    const int shownCity = focus.closeUpActive ? focus.closeUpCity : -1;
    const bool goBack = shownCity >= 0 && shownCity < kCityCount;

    focus.JumpToCity(place);
    RunFrames(kFramesBeforeChange);
    object->PlayFacilityEffect(first, second);
    RunFrames(kFramesOfChange);
    // The visit's own moves end where the camera stands, so that leaving is not refused.
    camera.SnapToCurrent();
    if (!goBack) (void)focus.FocusPlace(nullptr, 0);
    if (goBack && shownCity != place) focus.JumpToCity(shownCity);
    camera.SnapToCurrent();
    camera.SetState(kept, true);
    game.player.cameraFollow = follow;
}

void ApplySeasonEnvironment() { GetStageEnvironment().SelectSeasonSet(GetGameData().GetSeason(), 0.0f); }
