// The map stage's parts for play on the strategic map (provisional; see play_stage.h).
#include "stage/play_stage.h"

#include <cstddef>
#include <memory>
#include <string>

#include "app/call_log.h"
#include "data/game.h"
#include "render/play_render.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/core/stage.h"
#include "stage/objects/city_object.h"

namespace {

constexpr int kStageCities = 60;

// The zoom level from which a focused city is seen.
constexpr int kCityZoomLevel = 2;

PlayStage g_stage;
CMapFocus g_focus;
CBalloonManager g_balloons;
int g_cameraFlag = 0;

}  // namespace

PlayStage& GetPlayStage() { return g_stage; }

void ResetPlayStage() {
    g_cameraFlag = 0;
    g_stage = PlayStage{};
    CCameraCtrl& camera = GetStage().cameraCtrl;
    std::destroy_at(&camera);
    std::construct_at(&camera);
    g_focus = CMapFocus{};
    g_balloons = CBalloonManager{};
}

bool RestartStageAmbientSe() {
    (void)GetStage();
    const int city = g_focus.city;
    if (city < 0 || city >= kStageCities) {
        StopStageAmbientSe();
        return true;
    }
    return PlayCityAmbientSe(GetGameData().cities[static_cast<std::size_t>(city)].hanei);
}

namespace {

// The focus moves the camera at once: a one-step move to the level that lands in this frame.
void JumpCameraToLevel(int level) {
    CCameraCtrl& camera = GetStage().cameraCtrl;
    camera.MoveToZoomLevel(1, level, true);
    (void)camera.Update(GetMainMapView());
}

}  // namespace

void CMapFocus::FocusCity(int cityId, int /*mode*/) {
    city = cityId;
    hasTarget = cityId >= 0;
    ++moves;
    // The camera comes down to look at the city.
    if (hasTarget) JumpCameraToLevel(kCityZoomLevel);
}

void CMapFocus::FocusPosition(float px, float py, float pz) {
    x = px;
    y = py;
    z = pz;
    city = -1;
    hasTarget = true;
    ++moves;
}

void CMapFocus::FocusArmy(float px, float py, float pz) {
    if (GetStage().cameraCtrl.ZoomLevel() == kOverviewZoomLevel) return;
    x = px;
    y = py;
    z = pz;
    city = -1;
    hasTarget = true;
}

void CMapFocus::WaitCameraMove() {}

void CMapFocus::JumpToCity(int cityId) {
    if (cityId < 0 || cityId >= kStageCities || (city == cityId && hasTarget)) return;
    city = cityId;
    hasTarget = true;
    ++jumps;
    JumpCameraToLevel(0);
}

CMapFocus& GetMapFocus() { return g_focus; }

int& MapCameraFlag() { return g_cameraFlag; }

void SaveMapCamera(int* city, MapCameraState* state, int* flag) {
    if (state != nullptr) *state = MapCameraState{GetStage().cameraCtrl.distance, g_focus.x, g_focus.y, g_focus.z, g_focus.hasTarget};
    if (city != nullptr) *city = g_focus.city >= 0 && g_focus.city < kStageCities ? g_focus.city : -1;
    if (flag != nullptr) *flag = g_cameraFlag;
    g_cameraFlag = 0;
    RecordCall("SaveMapCamera");
}

void RestoreMapCamera(const MapCameraState& state, int city, int flag) {
    g_focus.city = city >= 0 && city < kStageCities ? city : -1;
    // A move still waiting for its first step would otherwise carry the camera off again.
    CCameraCtrl& camera = GetStage().cameraCtrl;
    camera.SnapToCurrent();
    camera.distance = state.distance;
    camera.changed = true;
    g_focus.x = state.x;
    g_focus.y = state.y;
    g_focus.z = state.z;
    g_focus.hasTarget = state.hasTarget;
    g_cameraFlag = flag;
    RecordCall("RestoreMapCamera " + std::to_string(g_focus.city));
}

CBalloonManager& GetBalloonManager() { return g_balloons; }

bool RequestStageSeasonReload() { return GetStage().RequestSeasonChange(); }
void SetStageCoverSkip(bool skip) { GetStage().fadeSkip = skip ? 1 : 0; }
bool IsStageSeasonReadDone() { return GetStage().IsBackgroundIdle(); }
