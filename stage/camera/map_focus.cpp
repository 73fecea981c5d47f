// The map focus: the close-up of a city, jumps, focused positions and armies, the followed army,
// the camera wait and the camera kept around windows and story events.
#include "stage/camera/map_focus.h"

#include <cstddef>
#include <string>
#include <utility>

#include "app/call_log.h"
#include "app/run_frame.h"
#include "data/city.h"
#include "data/game.h"
#include "march/gunzei_func.h"
#include "march/road_graph.h"
#include "march/target_func.h"
#include "render/view_module.h"
#include "render/view_set.h"
#include "rules/gunzei_rules.h"
#include "screens/strategy_screen.h"
#include "stage/core/stage.h"
#include "stage/core/stage_position.h"
#include "stage/objects/city_object.h"
#include "stage/scenery/city_view.h"
#include "stage/terrain/stage_desc.h"

namespace {

constexpr int kMapFocusNodes = 2500;
// The game clock's scene modes that the close-up switches between.
constexpr std::uint8_t kMapFocusSceneMap = 0;
constexpr std::uint8_t kMapFocusScenePlace = 1;

CMapFocus g_mapFocus;

// Since -1 fails this test, it serves throughout as the mark for no city.
bool IsMapFocusCity(int city) { return city >= 0 && city < CMapFocus::kCities; }

// A city's focus point: its fixed map position on the ground.
vhgl::S_VECTOR4 CityFocusPoint(int city) {
    const std::pair<int, int> at = GetCityMapPosition(city);
    const float x = static_cast<float>(at.first);
    const float z = static_cast<float>(at.second);
    // The map position has only x and z; the height comes from the terrain there.
    return vhgl::S_VECTOR4{x, GetTerrainHeightAt(x, z), z, 1.0f};
}

bool IsCameraMoving(const CCameraCtrl& camera) { return camera.step != camera.steps; }

// Returned by reference so that callers can switch the mode as well as read it.
std::uint8_t& MapFocusClockMode() { return GetGameData().state.sceneMode; }

// The city the view really shows, which is kept apart from closeUpCity, the one the focus has
// chosen.
int CityViewIndex() { return GetStage().cityView.cityIndex; }

}  // namespace

// ---- the close-up

bool CMapFocus::FocusPlace(const CCity* city, int steps) {
    CCameraCtrl& camera = GetStage().cameraCtrl;
    // A refused call changes nothing, the clock's mode included.
    if (IsCameraMoving(camera)) return false;
    // Also done when no city is given; LeaveCloseUp then switches the mode back to the map.
    if (MapFocusClockMode() == kMapFocusSceneMap) MapFocusClockMode() = kMapFocusScenePlace;
    if (city == nullptr) {
        closeUpActive = false;
        LeaveCloseUp(steps);
        return true;
    }
    const int id = city->GetId();
    closeUpCity = IsMapFocusCity(id) ? id : -1;

    const vhgl::S_VECTOR4 point = CityFocusPoint(closeUpCity);
    // Keeps the map's yaw and pitch but replaces distance and look-at. A close-up entered from
    // 9000 units away therefore comes back to 3700 over the city. It has to be taken before the
    // move changes the camera.
    savedCamera = camera.Block();
    savedCamera.distance = kCityDistance;
    savedCamera.lookAt = SCameraPoint{point.x, point.y, point.z, 1.0};

    camera.closeUp = true;
    (void)camera.MoveTo(steps, true, point, kCloseUpDistance, kCityYaw, kCityPitch);
    camera.overview = false;
    GetStrategyWinMgr().SetFocusCity(closeUpCity);
    GetStage().cityView.SetCity(static_cast<unsigned>(IsMapFocusCity(closeUpCity) ? closeUpCity : CCityView::kNoCity));
    closeUpActive = true;
    return true;
}

void CMapFocus::LeaveCloseUp(int steps) {
    if (MapFocusClockMode() == kMapFocusScenePlace) MapFocusClockMode() = kMapFocusSceneMap;
    // With no city shown there is nothing to go back from, so savedCamera is not used and the
    // camera stays put. The clock's mode has been put back by then.
    if (!IsMapFocusCity(CityViewIndex())) return;
    CCameraCtrl& camera = GetStage().cameraCtrl;
    camera.closeUp = false;
    const vhgl::S_VECTOR4 back{static_cast<float>(savedCamera.lookAt.x), static_cast<float>(savedCamera.lookAt.y),
                               static_cast<float>(savedCamera.lookAt.z), 1.0f};
    (void)camera.MoveTo(steps, true, back, savedCamera.distance, savedCamera.yaw, savedCamera.pitch);
    GetStrategyWinMgr().SetFocusCity(-1);
    // The city view stops the city's ambient sound as it lets the city go.
    GetStage().cityView.SetCity(static_cast<unsigned>(CCityView::kNoCity));
    closeUpCity = -1;
}

bool CMapFocus::FocusCity(int cityId, int steps) {
    if (!IsMapFocusCity(cityId)) return FocusPlace(nullptr, steps);
    return FocusPlace(&GetGameData().cities[static_cast<std::size_t>(cityId)], steps);
}

bool CMapFocus::FocusRememberedPlace(bool useTarget, int steps) {
    if (!useTarget) return FocusPlace(nullptr, steps);
    if (targetCloseUpBlocked || rememberedTarget.Kind() != TargetKind::Place) return false;
    const int city = rememberedTarget.Index();
    if (!IsMapFocusCity(city)) return false;
    // Cleared before the close-up starts, so one remembered place is used once; its index was
    // copied above.
    rememberedTarget.Clear();
    return FocusCity(city, steps);
}

void CMapFocus::JumpToCity(int cityId) {
    if (!IsMapFocusCity(cityId)) return;
    CCameraCtrl& camera = GetStage().cameraCtrl;
    const int shown = CityViewIndex();
    // Without this check, a city already in close-up would be pulled out to 3700 and shown again.
    if (shown == cityId) return;
    if (IsMapFocusCity(shown)) {
        // Back to the camera from before that close-up first.
        camera.SetBlock(savedCamera);
        camera.changed = true;
    }
    vhgl::S_VECTOR4 point = CityFocusPoint(cityId);
    double yaw = kCityYaw;
    double pitch = kCityPitch;
    // The zoom rules run first, then a move of 0 steps, which BeginMove raises to 1, and Update
    // lands it at once. FocusCity needs that landing, because FocusPlace refuses while a move is
    // under way.
    camera.ComputeZoomTarget(kCityDistance, camera.distance, true, point, yaw, pitch);
    (void)camera.MoveTo(0, false, point, kCityDistance, yaw, pitch);
    (void)camera.Update(GetMainView());
    (void)FocusCity(cityId, 0);
}

// ---- positions and armies

void CMapFocus::DropCloseUpNow() {
    // The return move is landed here at once. Otherwise a following FocusPosition, which keeps the
    // current distance, would start from the close-up and stay at 1300 instead of 3700.
    LeaveCloseUp(0);
    (void)GetStage().cameraCtrl.Update(GetMainView());
}

void CMapFocus::FocusPosition(const vhgl::S_VECTOR4& position, int steps) {
    // A valid savedEventCity means a story event interrupted that city's close-up;
    // RestoreAfterEvent brings it back, so it is not dropped here.
    if (!IsMapFocusCity(savedEventCity) && closeUpActive) DropCloseUpNow();
    // A negative distance tells the camera to keep the one it has.
    GetStage().cameraCtrl.MoveToKeepAngles(steps, position, -1.0);
}

void CMapFocus::FocusTarget(const CTargetFunc* target, int steps) {
    if (target == nullptr) return;
    vhgl::S_VECTOR4 at{0.0f, 0.0f, 0.0f, 1.0f};
    target->GetWorldPosition(&at.x, &at.y, &at.z);
    FocusPosition(at, steps);
}

void CMapFocus::FocusArmy(const vhgl::S_VECTOR4& position) {
    CCameraCtrl& camera = GetStage().cameraCtrl;
    if (camera.ZoomLevel() == kOverviewZoomLevel) return;
    if (closeUpActive) DropCloseUpNow();
    vhgl::S_VECTOR4 at = position;
    // The caller's height is ignored in favour of the terrain's.
    at.y = GetTerrainHeightAt(at.x, at.z);
    // Sets the look-at directly, with no timed move, so it can be called again as the army
    // travels.
    camera.SetLookAt(at);
}

void CMapFocus::TrackArmy(const CGunzeiFunc& army) {
    // The figure on the map stands where its army is.
    std::int32_t x = 0;
    std::int32_t z = 0;
    army.GetPosition(&x, &z);
    vhgl::S_VECTOR4 at{};
    // Only x and z matter here, since FocusArmy replaces the height.
    GridToWorldPosition(&at, SGridPoint{x, z});
    FocusArmy(at);
}

bool CMapFocus::SetFollowedArmy(CGunzeiFunc* army) {
    const CCameraCtrl& camera = GetStage().cameraCtrl;
    if (army != nullptr && !IsPlayerInGunzeiById(army->GetIndex())) return false;
    // This refuses a null army too, so following cannot be ended during a move or over the whole
    // map.
    if (IsCameraMoving(camera) || camera.ZoomLevel() == kOverviewZoomLevel) return false;
    // During WaitCameraMove the army is only noted; centring on it would disturb the move being
    // waited for.
    if (army != nullptr && !waiting) TrackArmy(*army);
    // The focus does not own the army. ZoomStep reads this pointer when it picks its target, so it
    // must not outlive the army.
    followedArmy = army;
    return true;
}

// While a close-up is shown, places and armies leave the remembered target alone; any other kind
// of target clears it even then.
void CMapFocus::RememberTarget(const STargetRef& target) {
    switch (target.Kind()) {
    case TargetKind::Place:
        RememberPlace(target.GetPlace());
        return;
    case TargetKind::Army: {
        const CGunzeiFunc* army = target.GetArmy();
        if (!closeUpActive && army != nullptr && army->IsActive()) {
            rememberedTarget = target;
        } else if (!closeUpActive) {
            // An army that is missing or no longer active clears the memory instead of leaving an
            // older target in it.
            rememberedTarget.Clear();
        }
        return;
    }
    default:
        rememberedTarget.Clear();
        return;
    }
}

void CMapFocus::RememberPlace(const CPlaceFunc* place) {
    if (closeUpActive) return;
    const STargetRef ref = STargetRef::Place(place);
    if (ref.Kind() == rememberedTarget.Kind() && ref.Index() == rememberedTarget.Index()) return;
    rememberedTarget = ref;
}

// ---- start of play, waiting, screens and events

void CMapFocus::OpenOnCity(int cityId) {
    if (!IsMapFocusCity(cityId)) return;
    CCameraCtrl& camera = GetStage().cameraCtrl;
    camera.PlayOpeningZoom(CityFocusPoint(cityId), kCityYaw, kCityPitch);
    // Blocks ZoomStep during the glide. WaitCameraMove clears the flag, so a wait is expected to
    // follow.
    camera.opening = true;
}

void CMapFocus::WaitCameraMove() {
    // SetFollowedArmy reads this flag when it is called from one of the nested frames.
    waiting = true;
    CCameraCtrl& camera = GetStage().cameraCtrl;
    // The checks come after the frame, so at least one frame runs even when the camera is already
    // at rest.
    for (;;) {
        // The camera module keeps reading the mouse and keys while the move runs.
        HandleCurrentModuleInput();
        if (RunFrame() != 0) break;
        // The last camera update did not write the view: the camera is not being moved.
        if (!camera.applied || !IsCameraMoving(camera)) break;
    }
    waiting = false;
    // Cleared on every way out, a quit included, so the zoom is not left blocked.
    camera.opening = false;
}

void CMapFocus::SaveForEvent() {
    GetStage().cameraCtrl.SaveAndSetEventView();
    // Holds -1 when no close-up was chosen, which RestoreAfterEvent takes as none to bring back.
    savedEventCity = closeUpCity;
}

void CMapFocus::RestoreAfterEvent() {
    CCameraCtrl& camera = GetStage().cameraCtrl;
    camera.RestoreSavedView();
    // The close-up below is refused while a camera move runs, so the camera is settled first.
    camera.SnapToCurrent();
    if (IsMapFocusCity(savedEventCity)) {
        (void)FocusCity(savedEventCity, 0);
    } else if (closeUpCity != -1) {
        // The event left a close-up that was not there before. It is undone by hand, because
        // LeaveCloseUp would start a move away from the view just restored.
        MapFocusClockMode() = kMapFocusSceneMap;
        GetStrategyWinMgr().SetFocusCity(-1);
        camera.closeUp = false;
        CCityView& view = GetStage().cityView;
        if (IsMapFocusCity(view.cityIndex)) view.SetCity(static_cast<unsigned>(CCityView::kNoCity));
    }
    closeUpCity = savedEventCity;
    // Ends the event's hold on the close-up, so FocusPosition may drop one again.
    savedEventCity = -1;
}

vhgl::S_VECTOR4 g_PointerWorldAnchor{0.0f, 0.0f, 0.0f, 1.0f};

CMapFocus& GetMapFocus() { return g_mapFocus; }

// Resets the focus alone; the stage's camera and city view keep their state.
void ResetMapFocus() { g_mapFocus = CMapFocus{}; }

// Asks the city view itself, not closeUpActive.
bool IsCityCloseUpShown() { return IsMapFocusCity(CityViewIndex()); }

void FocusNodeAndWait(int node, int steps) {
    // Checked while still signed, since a negative node would turn into a huge index in the cast.
    if (node < 0 || node >= kMapFocusNodes) return;
    const CNode* record = GetNode(static_cast<std::uint32_t>(node));
    if (record == nullptr) return;
    vhgl::S_VECTOR4 at{};
    GridToWorldPosition(&at, SGridPoint{record->x, record->z});
    CMapFocus& focus = GetMapFocus();
    focus.FocusPosition(at, steps);
    // Returns only after the wait ends, so the caller must cope with whole frames running inside
    // this call.
    focus.WaitCameraMove();
}

void SaveCameraForWindow(SCameraBlock* block, int* city, int* follow) {
    CCameraCtrl& camera = GetStage().cameraCtrl;
    // Copied before the distance changes below, so the restore brings back the original one.
    if (block != nullptr) *block = camera.Block();
    if (city != nullptr) *city = camera.closeUp ? GetMapFocus().closeUpCity : -1;
    std::uint8_t& flag = GetGameData().player.cameraFollow;
    if (follow != nullptr) *follow = flag;
    // Cleared only after it was handed out. While it is clear, ZoomStep does not aim at the
    // followed army.
    flag = 0;
    camera.SetDistance(CMapFocus::kCityDistance);
    RecordCall("SaveCameraForWindow");
}

int RestoreCameraForWindow(const SCameraBlock& block, int city, int follow) {
    CMapFocus& focus = GetMapFocus();
    // No city kept: no close-up comes back, whatever place was remembered meanwhile.
    const bool withCity = IsMapFocusCity(city);
    (void)focus.FocusRememberedPlace(withCity, 0);
    // If the remembered place was this same city, its close-up is already showing and the jump
    // does nothing.
    if (withCity) focus.JumpToCity(city);
    CCameraCtrl& camera = GetStage().cameraCtrl;
    camera.SnapToCurrent();
    // The block goes in last, so it wins over the moves that the close-up calls have just started.
    camera.SetBlock(block);
    camera.changed = true;
    GetGameData().player.cameraFollow = static_cast<std::uint8_t>(follow);
    RecordCall("RestoreCameraForWindow " + std::to_string(withCity ? city : -1));
    return follow;
}

void SetStageTargetList(const std::vector<STargetRef>* list) {
    if (list == nullptr) return;
    CStage& stage = GetStage();
    stage.targetListSet = 1;
    // The stage keeps its own copy, so the caller's list may change or go away afterwards.
    stage.targetList = *list;
}
