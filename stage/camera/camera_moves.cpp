// The map camera's timed moves, the rules of the two outermost zoom levels, the stepped zoom with
// its cursor anchoring, the opening zoom onto a city and the view kept around story events.
#include <algorithm>
#include <cmath>
#include <optional>

#include "app/screen_settings.h"
#include "data/game.h"
#include "march/gunzei_func.h"
#include "render/view_set.h"
#include "rules/player.h"
#include "screens/strategy_screen.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/camera/map_focus.h"
#include "stage/core/stage_position.h"
#include "ui/toolkit/input_state.h"

namespace {

// Slack in distance units: a camera within 0.1 of a level's table distance counts as standing on
// that level.
constexpr float kLevelMatch = 0.1f;
// A ray whose y direction is smaller than this counts as level, which keeps the division in
// GroundUnder away from zero.
constexpr float kRayFlat = 1.1920929e-5f;
constexpr std::uint32_t kBushouCount = 1300;
constexpr int kCameraCityCount = 60;

// The view kept outside the control around story events.
struct SEventView {
    // Stored as the share of the pitch range, not as an angle, because the lowest allowed pitch
    // changes with the distance.
    double pitchFraction = 0.0;
    double yaw = 0.0;
    double distance = 0.0;
    SCameraPoint lookAt;
};
// There is a single slot, so a second save before the restore replaces the first view.
SEventView g_eventView;

vhgl::S_VECTOR4 ToVector(const SCameraPoint& p) {
    return vhgl::S_VECTOR4{static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z), 1.0f};
}

// Where the view's ray through the pixel meets the ground plane y = 0; none when the ray runs
// flat or the plane lies behind it.
std::optional<vhgl::S_VECTOR4> GroundUnder(CView& view, const SScreenPoint& pixel) {
    vhgl::S_VECTOR4 origin{};
    vhgl::S_VECTOR4 direction{};
    ScreenToWorldRay(&origin, &direction, view, pixel);
    if (std::fabs(direction.y) < kRayFlat) return std::nullopt;
    // Solves origin.y + t * direction.y = 0. An eye 1000 up looking along y = -0.5 gives t = 2000.
    // A negative t means the plane is behind the eye.
    const float t = -origin.y / direction.y;
    if (t < 0.0f) return std::nullopt;
    return vhgl::S_VECTOR4{origin.x + direction.x * t, 0.0f, origin.z + direction.z * t, 1.0f};
}

// The army the map follows, when the camera is to zoom onto it: the game's follow flag set, the
// player's officer outside any city, and the map focus on an army.
CGunzeiFunc* FollowedArmy() {
    const CGame& game = GetGameData();
    if (game.player.cameraFollow == 0) return nullptr;
    const int officer = GetPlayerBushouId();
    // The id is checked against both ends before it indexes the officer table.
    if (officer < 0 || static_cast<std::uint32_t>(officer) >= kBushouCount) return nullptr;
    // City ids run from 0 to 59, so a value below 60 means the officer is in a city and there is
    // no army to zoom onto.
    if (game.bushous[static_cast<std::size_t>(officer)].cityId < kCameraCityCount) return nullptr;
    return GetMapFocus().followedArmy;
}

}  // namespace

// Shifts the target by one kCameraTurn when it lies more than that from the current yaw on its own
// side of zero. The shift happens at most once; nearer targets and zero pass through unchanged, so
// the turn then runs in the direction the caller's number gives.
double CCameraCtrl::AdjustYaw(double toYaw) const {
    if (toYaw < 0.0 && toYaw < yaw - kCameraTurn) return toYaw + kCameraTurn;
    if (toYaw > 0.0 && toYaw > yaw + kCameraTurn) return toYaw - kCameraTurn;
    return toYaw;
}

// Turns a pitch angle into its share of the range between the lowest pitch at that distance and
// maxPitch. With a lowest pitch of 0.2 and maxPitch 1.0, an angle of 0.6 gives 0.5. Angles outside
// the range end at 0 or 1.
double CCameraCtrl::FractionAt(double angle, double atDistance) const {
    const double least = GetMinPitch(atDistance);
    // An empty range would divide by zero, so the current share is kept.
    if (!(maxPitch > least)) return pitchFraction;
    return (std::min(std::max(angle, least), maxPitch) - least) / (maxPitch - least);
}

// Takes the current view as the start of the move and rewinds the counter. The callers then fill
// in the moveTo fields. A move still under way is simply replaced and the new one starts from
// wherever the camera is now.
void CCameraCtrl::BeginMove(std::uint32_t moveSteps) {
    moveFromLookAt = lookAt;
    moveFromDistance = distance;
    moveFromYaw = yaw;
    moveFromFraction = pitchFraction;
    step = 0;
    // At least one step, so that step < steps holds and the move counts as under way.
    steps = std::max<std::uint32_t>(moveSteps, 1);
    // Every new move drops the sine easing, so a caller that wants it must set it after starting
    // the move.
    sineEase = false;
}

bool CCameraCtrl::MoveTo(int moveSteps, bool isScripted, const vhgl::S_VECTOR4& position, double toDistance,
                         double toYaw, double toPitch) {
    BeginMove(moveSteps > 0 ? static_cast<std::uint32_t>(moveSteps) : 1);
    // A distance of zero or less means keep the current one; anything else is held to the camera's
    // range.
    moveToDistance = toDistance > 0.0 ? std::min(std::max(toDistance, kCameraMinDistance), kCameraMaxDistance) : distance;
    SCameraPoint p{position.x, position.y, position.z, 1.0};
    ClampInto(p, toDistance);
    moveToLookAt = p;
    moveToYaw = AdjustYaw(toYaw);
    // The share depends on the lowest pitch at the destination, so moveToDistance has to be
    // settled first.
    moveToFraction = FractionAt(toPitch, moveToDistance);
    scripted = isScripted;
    far = GetZoomLevel(toDistance) >= kFarZoomLevel;
    return far;
}

// A one-step move that keeps the pitch share. The position is taken as given, without the
// ClampInto that MoveTo applies.
void CCameraCtrl::MoveToNow(const vhgl::S_VECTOR4& position, double toDistance, double toYaw) {
    BeginMove(1);
    moveToDistance = toDistance > 0.0 ? std::min(std::max(toDistance, kCameraMinDistance), kCameraMaxDistance) : distance;
    moveToLookAt = SCameraPoint{position.x, position.y, position.z, 1.0};
    moveToYaw = AdjustYaw(toYaw);
    moveToFraction = pitchFraction;
    scripted = true;
    far = GetZoomLevel(toDistance) >= kFarZoomLevel;
}

void CCameraCtrl::MoveToKeepAngles(int moveSteps, const vhgl::S_VECTOR4& position, double toDistance) {
    BeginMove(moveSteps > 0 ? static_cast<std::uint32_t>(moveSteps) : 1);
    moveToDistance = toDistance > 0.0 ? std::min(std::max(toDistance, kCameraMinDistance), kCameraMaxDistance) : distance;
    SCameraPoint p{position.x, position.y, position.z, 1.0};
    ClampInto(p, moveToDistance);
    moveToLookAt = p;
    moveToYaw = yaw;
    // Keeping the share rather than the angle means the real pitch can still shift if the distance
    // changes.
    moveToFraction = pitchFraction;
    scripted = true;
    far = GetZoomLevel(moveToDistance) >= kFarZoomLevel;
}

// Changes the distance alone. It is not held to the camera's minimum and maximum as in MoveTo;
// zero or less becomes 1.
void CCameraCtrl::ZoomToNow(double toDistance) {
    BeginMove(1);
    moveToLookAt = lookAt;
    moveToDistance = toDistance > 0.0 ? toDistance : 1.0;
    moveToYaw = yaw;
    moveToFraction = pitchFraction;
    scripted = true;
    far = GetZoomLevel(toDistance) >= kFarZoomLevel;
}

void CCameraCtrl::TurnTo(int moveSteps, double toYaw, double toDistance) {
    BeginMove(moveSteps > 0 ? static_cast<std::uint32_t>(moveSteps) : 1);
    moveToDistance = toDistance > 0.0 ? std::min(std::max(toDistance, kCameraMinDistance), kCameraMaxDistance) : distance;
    // ClampInto changes its argument, so it works on a copy and the current look-at point stays
    // the start of the move.
    SCameraPoint p = lookAt;
    ClampInto(p, moveToDistance);
    moveToLookAt = p;
    moveToYaw = WrapCameraYaw(toYaw);
    moveToFraction = pitchFraction;
    scripted = true;
    far = GetZoomLevel(toDistance) >= kFarZoomLevel;
}

// The yaw is neither wrapped nor adjusted, so the caller's value decides which way and how far the
// camera turns.
void CCameraCtrl::RotateTo(double toYaw) {
    BeginMove(kTurnSteps);
    moveToLookAt = lookAt;
    moveToDistance = distance;
    moveToYaw = toYaw;
    moveToFraction = pitchFraction;
    scripted = true;
    far = ZoomLevel() >= kFarZoomLevel;
}

void CCameraCtrl::JumpToZoomLevel(int level, const vhgl::S_VECTOR4& position) {
    const double d = GetZoomLevelDistance(level);
    vhgl::S_VECTOR4 p = position;
    double y = yaw;
    double q = pitch;
    // ComputeZoomTarget may replace the position, yaw and pitch, so it must run before MoveTo
    // reads them.
    ComputeZoomTarget(d, distance, true, p, y, q);
    (void)MoveTo(1, false, p, d, y, q);
}

void CCameraCtrl::MoveToZoomLevel(int moveSteps, int level, bool notify) {
    const double d = GetZoomLevelDistance(level);
    vhgl::S_VECTOR4 p = ToVector(lookAt);
    double y = yaw;
    double q = pitch;
    ComputeZoomTarget(d, distance, notify, p, y, q);
    (void)MoveTo(moveSteps, false, p, d, y, q);
}

// Applies the rules of the two outermost levels to a planned zoom. Position, yaw and pitch come in
// as the caller's wish and go out as the values to move to. It also changes the saved look-at, the
// saved pitch and the overview flag, so call it once for each zoom that really follows.
void CCameraCtrl::ComputeZoomTarget(double newDistance, double currentDistance, bool notify, vhgl::S_VECTOR4& position,
                                    double& toYaw, double& toPitch) {
    const int n = GetZoomLevel(newDistance);
    const int c = GetZoomLevel(currentDistance);
    if (n == kOverviewZoomLevel) {
        toYaw = 0.0;
        if (c < kOverviewZoomLevel) {
            position = ToVector(lookAt);
            // A look-at already waiting to be restored is not overwritten.
            if (!savedLookAtValid) {
                savedLookAt = position;
                savedLookAtValid = true;
            }
            overview = true;
            if (notify) GetStrategyWinMgr().ShowPanelControls(false);
        }
        // The whole map is centred whatever position the caller passed; only the height is kept.
        position.x = kOverviewCentreX;
        position.z = kOverviewCentreZ;
    } else if (n == kFarZoomLevel) {
        toPitch = kFarPitch;
        toYaw = 0.0;
        // The pitch is saved only when coming from a nearer level, since at the far level it is
        // already the fixed kFarPitch.
        if (c < kFarZoomLevel && !keepPitch && !savedPitchValid) {
            savedPitch = pitch;
            savedPitchValid = true;
        }
        if (c == kOverviewZoomLevel) {
            overview = false;
            if (savedLookAtValid) {
                // The look-at from before the overview wins over the caller's position, and is
                // used up by this.
                position = savedLookAt;
                savedLookAtValid = false;
            }
            if (notify) GetStrategyWinMgr().ShowPanelControls(true);
        }
    } else if (n < kFarZoomLevel) {
        overview = false;
        // Coming back below the far level returns the player's own pitch in place of the caller's,
        // once for each save.
        if (c >= kFarZoomLevel && !keepPitch && savedPitchValid) {
            toPitch = savedPitch;
            savedPitchValid = false;
        }
    }
}

// Moves the target so that the ground point under the cursor stays there after the zoom. If the
// cursor is over x = 500 now and would be over x = 420 from the new eye, the target moves by +80.
// This works because shifting eye and target together shifts every ground hit equally.
void CCameraCtrl::KeepCursorPoint(vhgl::S_VECTOR4& position, double newDistance, double toYaw, double toPitch) {
    // The trial views are set up on a copy, leaving the main view as it is.
    CView scratch(GetMainView());
    SScreenPoint pixel{-1, -1};
    if (centreZoom) {
        pixel = SScreenPoint{GetScreenWidth() / 2, GetScreenHeight() / 2};
    } else {
        GetMousePos(&pixel.x, &pixel.y);
    }
    // The centre request holds for one zoom and is used up even when the ray misses the ground.
    centreZoom = false;
    const std::optional<vhgl::S_VECTOR4> h1 = GroundUnder(scratch, pixel);
    if (!h1) return;

    // The same screen point seen from the new eye.
    const auto aim = [&](const vhgl::S_VECTOR4& at) {
        // The eye sits around the target by yaw and pitch: at distance 1000, yaw 0 and a pitch of
        // 30 degrees it is 500 up and about 866 along +z.
        const double c = std::cos(toPitch);
        scratch.SetTarget(vhgl::S_VECTOR4{at.x, at.y, at.z, 1.0f});
        scratch.SetEye(vhgl::S_VECTOR4{static_cast<float>(at.x + newDistance * c * std::sin(toYaw)),
                                       static_cast<float>(at.y + newDistance * std::sin(toPitch)),
                                       static_cast<float>(at.z + newDistance * c * std::cos(toYaw)), 1.0f});
        scratch.UpdateMatrices();
    };
    aim(position);
    const std::optional<vhgl::S_VECTOR4> h2 = GroundUnder(scratch, pixel);
    if (!h2) return;
    const vhgl::S_VECTOR4 before = position;
    position.x += h1->x - h2->x;
    position.z += h1->z - h2->z;

    // A marked target on the map stays where it was on the screen.
    float marked[3] = {};
    if (GetMarkedMapTarget(marked)) {
        // The target has just been shifted, so the trial view must be aimed again before the mark
        // is projected.
        aim(position);
        const vhgl::S_VECTOR4 onScreen = scratch.WorldToScreen(vhgl::S_VECTOR4{marked[0], marked[1], marked[2], 1.0f});
        const SScreenPoint targetPixel{static_cast<std::int32_t>(onScreen.x), static_cast<std::int32_t>(onScreen.y)};
        const std::optional<vhgl::S_VECTOR4> h3 = GroundUnder(scratch, pixel);
        const std::optional<vhgl::S_VECTOR4> h4 = GroundUnder(scratch, targetPixel);
        if (!h3 || !h4) {
            // Without both ground hits the cursor shift is dropped too, and the caller's position
            // stands.
            position = before;
            return;
        }
        // Brings the ground point seen behind the mark under the cursor pixel: with the cursor
        // over x = 100 and the mark over x = 130, the target moves by +30.
        position.x += h4->x - h3->x;
        position.z += h4->z - h3->z;
    }
    // The bounds come last and win over the anchoring, so near the map's edge the point may slide
    // away from the cursor.
    position.x = std::min(std::max(position.x, boundsMin.x), boundsMax.x);
    position.y = std::min(std::max(position.y, boundsMin.y), boundsMax.y);
    position.z = std::min(std::max(position.z, boundsMin.z), boundsMax.z);
}

// Goes to the next table distance in the wanted direction. From between two levels it lands on the
// neighbouring one instead of skipping it. Nothing happens while a move runs, so quick wheel turns
// do not pile up.
void CCameraCtrl::ZoomStep(bool zoomIn, const vhgl::S_VECTOR4* point) {
    if (step < steps || distanceLocked || opening || userLocked) return;
    const float d = static_cast<float>(distance);
    const int from = GetZoomLevel(d);
    if (zoomIn && from == 0) return;
    int i = zoomIn ? -1 : kBeyondZoomLevel;
    if (zoomIn) {
        // Searched from the far end, so the first level nearer than the camera is also the closest
        // one to it.
        for (int k = kOverviewZoomLevel; k >= 0; --k) {
            if (d > kZoomDistances[static_cast<std::size_t>(k)] + kLevelMatch) {
                i = k;
                break;
            }
        }
    } else {
        for (int k = 0; k <= kOverviewZoomLevel; ++k) {
            if (kZoomDistances[static_cast<std::size_t>(k)] - kLevelMatch > d) {
                i = k;
                break;
            }
        }
    }
    // When no level was found, the start value is brought to the nearest or farthest level, and
    // the next check ends the step if the camera is already there.
    i = std::clamp(i, 0, kOverviewZoomLevel);
    const float to = kZoomDistances[static_cast<std::size_t>(i)];
    if (std::fabs(to - d) <= kLevelMatch) return;

    vhgl::S_VECTOR4 target = point != nullptr ? *point : ToVector(lookAt);
    CGunzeiFunc* army = FollowedArmy();
    // A followed army replaces the caller's point and also turns off the cursor anchoring below.
    if (army != nullptr) {
        army->GetWorldPosition(&target.x, &target.y, &target.z);
        target.w = 1.0f;
    }
    double y = yaw;
    double q = pitch;
    ComputeZoomTarget(to, distance, GetStrategyWinMgr().MayNotifyPanel(), target, y, q);
    // Zooming out is anchored to the cursor only when the new level is below 3.
    if ((zoomIn || i < 3) && army == nullptr) KeepCursorPoint(target, to, y, q);
    (void)MoveTo(static_cast<int>(kZoomStepSteps), false, target, to, y, q);
    if (i == kFarZoomLevel) ClampInto(moveToLookAt, to);
    // A step from between levels can end on the level GetZoomLevel already gave, and then no
    // change is reported.
    if (i != from) levelChanged = true;
}

// Runs two moves in a row. The first is landed at once by Update, because the second takes its
// start from the current view and would otherwise begin at the old distance instead of the whole
// map.
void CCameraCtrl::PlayOpeningZoom(const vhgl::S_VECTOR4& position, double toYaw, double toPitch) {
    const double whole = kZoomDistances[kOverviewZoomLevel];
    vhgl::S_VECTOR4 p = ToVector(lookAt);
    double y = yaw;
    double q = pitch;
    ComputeZoomTarget(whole, distance, true, p, y, q);
    boundsMin = kMapBoxMin;
    boundsMax = kMapBoxMax;
    SetLookAt(lookAt);
    // The whole map at once.
    (void)MoveTo(1, true, p, whole, y, q);
    (void)Update(GetMainView());
    // Then the glide down to the city.
    vhgl::S_VECTOR4 city = position;
    double cityYaw = toYaw;
    double cityPitch = toPitch;
    // The whole-map distance is passed as the current one, so the rules treat this as leaving the
    // overview.
    ComputeZoomTarget(kZoomDistances[0], whole, true, city, cityYaw, cityPitch);
    (void)MoveTo(static_cast<int>(kTurnSteps), true, city, kZoomDistances[0], cityYaw, cityPitch);
    // Set after MoveTo, which clears it through BeginMove.
    sineEase = true;
    // WaitCameraMove gives up when this flag is clear.
    applied = true;
}

void CCameraCtrl::SaveAndSetEventView() {
    g_eventView = SEventView{pitchFraction, yaw, distance, lookAt};
    distance = kDefaultDistance;
    yaw = kDefaultYaw;
    SetPitch(kDefaultPitch);
}

// Needs an earlier SaveAndSetEventView; the slot starts with a distance of zero.
void CCameraCtrl::RestoreSavedView() {
    pitchFraction = g_eventView.pitchFraction;
    SetYaw(g_eventView.yaw);
    SetDistance(g_eventView.distance);
    SetLookAt(g_eventView.lookAt);
}
