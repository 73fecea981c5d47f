// The map stage's parts for play on the strategic map (provisional; see play_stage.h).
#include "stage/play_stage.h"

namespace {

// The zoom level from which a focused city is seen.
constexpr int kCityZoomLevel = 2;

PlayStage g_stage;
CCameraCtrl g_camera;
CMapFocus g_focus;
CBalloonManager g_balloons;

}  // namespace

PlayStage& GetPlayStage() { return g_stage; }

void ResetPlayStage() {
    g_stage = PlayStage{};
    g_camera = CCameraCtrl{};
    g_focus = CMapFocus{};
    g_balloons = CBalloonManager{};
}

bool LoadStagePart(int part) {
    if (part < 0 || part >= kStagePartCount || part == g_stage.failingPart) return false;
    g_stage.partLoaded[static_cast<std::size_t>(part)] = true;
    return true;
}

void StepStageFirst(float /*time*/) { g_stage.firstStepDone = true; }
void RefreshStageRoadStreams() { g_stage.roadStreamsRefreshed = true; }

void ReleaseStageParts() {
    g_stage.partLoaded = {};
    g_stage.firstStepDone = false;
    g_stage.roadStreamsRefreshed = false;
    g_stage.effectDataSize = 0;
}

void BindStageEffectData(std::uint32_t size) { g_stage.effectDataSize = size; }

bool RequestStageBattle(const StageBattleRequest& request) {
    ++g_stage.battleRequests;
    g_stage.lastRequest = request;
    return g_stage.acceptsBattles;
}

void StopStageAmbientSe() { g_stage.ambientSePlaying = false; }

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

CCameraCtrl& GetCameraCtrl() { return g_camera; }

void CMapFocus::FocusCity(int cityId, int /*mode*/) {
    city = cityId;
    hasTarget = cityId >= 0;
    ++moves;
    // The camera comes down to look at the city.
    if (hasTarget) g_camera.MoveToZoomLevel(kCityZoomLevel);
}

void CMapFocus::FocusPosition(float px, float py, float pz) {
    x = px;
    y = py;
    z = pz;
    city = -1;
    hasTarget = true;
    ++moves;
}

void CMapFocus::WaitCameraMove() {}

CMapFocus& GetMapFocus() { return g_focus; }

CBalloonManager& GetBalloonManager() { return g_balloons; }
