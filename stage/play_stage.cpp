// The map stage's parts for play on the strategic map (provisional; see play_stage.h).
#include "stage/play_stage.h"

#include <string>

#include "app/call_log.h"
#include "data/game.h"
#include "stage/core/stage.h"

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
    GetCameraCtrl() = CCameraCtrl{};
    g_focus = CMapFocus{};
    g_balloons = CBalloonManager{};
}

void RefreshStageRoadStreams() { g_stage.roadStreamsRefreshed = true; }

bool RequestStageBattle(const StageBattleRequest& request) {
    ++g_stage.battleRequests;
    g_stage.lastRequest = request;
    return g_stage.acceptsBattles;
}

void StopStageAmbientSe() { g_stage.ambientSePlaying = false; }
bool RestartStageAmbientSe() {
    g_stage.ambientSePlaying = true;
    ++g_stage.ambientRestarts;
    return true;
}

int GetZoomLevel(float distance) {
    if (distance <= 3700.1f) return 0;
    for (std::size_t i = 1; i < kCameraDistances.size(); ++i) {
        if (distance <= kCameraDistances[i] + kCameraDistances[i - 1]) return static_cast<int>(i);
    }
    return 6;
}

void CCameraCtrl::MoveToZoomLevel(int level) {
    if (level <= 0) {
        distance = kCameraDistances[0];
    } else if (level < static_cast<int>(kCameraDistances.size())) {
        distance = kCameraDistances[static_cast<std::size_t>(level)];
    } else {
        distance = 2.0f * kCameraDistances.back();
    }
}

int CCameraCtrl::GetZoomLevel() const { return ::GetZoomLevel(distance); }

void CCameraCtrl::SetCameraSwitch(int which, int value) {
    if (which >= 0 && which < static_cast<int>(cameraSwitch.size())) cameraSwitch[static_cast<std::size_t>(which)] = value;
}

CCameraCtrl& GetCameraCtrl() { return GetStage().cameraCtrl; }

void CMapFocus::FocusCity(int cityId, int /*mode*/) {
    city = cityId;
    hasTarget = cityId >= 0;
    ++moves;
    // The camera comes down to look at the city.
    if (hasTarget) GetCameraCtrl().MoveToZoomLevel(kCityZoomLevel);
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
    if (GetCameraCtrl().GetZoomLevel() == kZoomWholeMap) return;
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
    GetCameraCtrl().MoveToZoomLevel(0);
}

CMapFocus& GetMapFocus() { return g_focus; }

int& MapCameraFlag() { return g_cameraFlag; }

void SaveMapCamera(int* city, MapCameraState* state, int* flag) {
    if (state != nullptr) *state = MapCameraState{GetCameraCtrl().distance, g_focus.x, g_focus.y, g_focus.z, g_focus.hasTarget};
    if (city != nullptr) *city = g_focus.city >= 0 && g_focus.city < kStageCities ? g_focus.city : -1;
    if (flag != nullptr) *flag = g_cameraFlag;
    g_cameraFlag = 0;
    RecordCall("SaveMapCamera");
}

void RestoreMapCamera(const MapCameraState& state, int city, int flag) {
    g_focus.city = city >= 0 && city < kStageCities ? city : -1;
    GetCameraCtrl().distance = state.distance;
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
