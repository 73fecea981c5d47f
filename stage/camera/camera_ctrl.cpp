// The map camera's state, its setters, the input-driven operations and the per-frame step that
// writes the view.
#include "stage/camera/camera_ctrl.h"

#include <algorithm>
#include <cmath>

#include "render/view_set.h"
#include "stage/terrain/stage_desc.h"

namespace {

// Keeps the map camera as a look-at point, distance, yaw and pitch fraction, and turns them into
// an eye and target. Setters and input operations change this state and mark it changed; nothing
// reaches the view until Update runs. Update first settles a direct change against a running move,
// then advances the move, derives the pitch from the fraction and calls WriteView, which lifts the
// eye clear of the terrain. Reset reads terrain heights, so the stage's ground must be loaded
// before it.
constexpr double kHalfPi = 1.5707964;
// The divisors of the least-pitch curve: 191,398 cubed and squared.
constexpr double kPitchCube = 7011520142536792.0;
constexpr double kPitchSquare = 36633194404.0;
// Below this distance the eye keeps clear of the terrain along the first fifth of its sight
// line; beyond it, of the ground under it only.
constexpr double kSightClearanceDistance = 17500.0;
constexpr int kSightSamples = 21;
constexpr float kSightSampleStep = 0.01f;
constexpr float kSightClearance = 5.0f;
constexpr float kGroundClearance = 10.0f;
constexpr float kFieldOfViewDegrees = 35.0f;
constexpr float kNearClip = 200.0f;
constexpr float kCloseUpNearClip = 80.0f;
// The close-up's nearer clip holds up to the last of the near views' distances. Farther out, up
// to the whole map's height, it would squeeze the ground into the last ten-thousandth of the
// depth, where its depth bias takes it behind the sky's background.
constexpr int kCloseUpNearClipLastLevel = 3;
constexpr float kFarClip = 4190000.0f;

// A NaN passes through unchanged, so callers that need a finite value must check for it first.
double Clamp(double v, double lo, double hi) { return std::min(std::max(v, lo), hi); }

}  // namespace

// Half-open range: an angle of -kPi becomes +kPi, and +kPi stays. Infinity has to be caught up
// front, since subtracting turns from it would never end the loop.
double WrapCameraYaw(double angle) {
    constexpr double kPi = 3.141592654;
    if (!std::isfinite(angle)) return 0.0;
    // Removes most turns of a huge angle at once, so the loops below have few left to take off.
    if (std::fabs(angle) > 1.0e6) angle = std::fmod(angle, kCameraTurn);
    while (angle > kPi) angle -= kCameraTurn;
    while (angle <= -kPi) angle += kCameraTurn;
    return angle;
}

// The upper limits come to 3700.1, 14700, 35000, 72000, 222000 and 474000. A distance of 15000 is
// therefore level 2, although it lies nearer to level 1's own 11000.
int GetZoomLevel(float distance) {
    if (distance <= kZoomDistances[0] + 0.1f) return 0;
    for (std::size_t i = 1; i < kZoomDistances.size(); ++i) {
        if (distance <= kZoomDistances[i] + kZoomDistances[i - 1]) return static_cast<int>(i);
    }
    return kBeyondZoomLevel;
}

double GetZoomLevelDistance(int level) {
    if (level < 0 || level >= static_cast<int>(kZoomDistances.size())) return 1.0;
    return kZoomDistances[static_cast<std::size_t>(level)];
}

// ---- the height table

void CCameraHeight::Fill() {
    // Stored column by column: entry (i, j) sits at i * kRows + j, the same layout HeightAt reads.
    for (int i = 0; i < kColumns; ++i) {
        for (int j = 0; j < kRows; ++j) {
            heights[static_cast<std::size_t>(i) * kRows + static_cast<std::size_t>(j)] =
                GetTerrainHeightAt(static_cast<float>(i * kSquare), static_cast<float>(j * kSquare));
        }
    }
}

double CCameraHeight::HeightAt(double x, double z) const {
    const auto index = [](double v, int count, double& frac) {
        // A value that is not finite reads as 0, because converting it to an int index would be
        // undefined.
        const double f = std::isfinite(v) ? v / kSquare : 0.0;
        const double clamped = Clamp(f, 0.0, count - 1);
        const int i = static_cast<int>(clamped);
        frac = clamped - i;
        return i;
    };
    double fx = 0.0;
    double fz = 0.0;
    const int i0 = index(x, kColumns, fx);
    const int j0 = index(z, kRows, fz);
    // On the last column or row the neighbour is the entry itself, which keeps the index inside
    // the table.
    const int i1 = std::min(i0 + 1, kColumns - 1);
    const int j1 = std::min(j0 + 1, kRows - 1);
    const auto at = [this](int i, int j) {
        return static_cast<double>(heights[static_cast<std::size_t>(i) * kRows + static_cast<std::size_t>(j)]);
    };
    const double near = at(i0, j0) * (1.0 - fx) + at(i1, j0) * fx;
    const double far = at(i0, j1) * (1.0 - fx) + at(i1, j1) * fx;
    return near * (1.0 - fz) + far * fz;
}

// ---- state and setters

double CCameraCtrl::GetMinPitch(double atDistance) const {
    // A cubic and a square term, together 1 at 191,398 units past the minimum distance, scale
    // maxPitch on top of 0.6 of basePitch. With the default limits, 100,000 units gives about 23
    // degrees; the clamp flattens both ends.
    const double d = atDistance - kCameraMinDistance;
    const double v = (0.4 * d * d * d / kPitchCube + 0.6 * d * d / kPitchSquare) * maxPitch + 0.6 * basePitch;
    return Clamp(v, basePitch, maxPitch);
}

void CCameraCtrl::Reset() {
    heightTable.Fill();
    // From here Follow leaves a point's y as it is given; the table can still be read through
    // HeightAt.
    heightTable.followOff = true;
    lookAt = SCameraPoint{};
    // The bounds are set before SetLookAt, which clamps the point against them outside level 4.
    boundsMin = kMapBoxMin;
    boundsMax = kMapBoxMax;
    SetLookAt(lookAt);
    maxPitch = kMaxPitch;
    basePitch = kBasePitch;
    minDistance = kCameraMinDistance;
    maxDistance = kCameraMaxDistance;
    distance = kDefaultDistance;
    yaw = kDefaultYaw;
    pitch = kDefaultPitch;
    // Matches the default pitch: at 48000 units the least pitch is 11 degrees, and (0.3613 -
    // 0.1920) / (1.3265 - 0.1920) is about 0.149.
    pitchFraction = kDefaultPitchFraction;
    changed = true;
    overview = false;
    closeUp = false;
    far = false;
    distanceLocked = false;
    userLocked = false;
    levelChanged = false;
    distanceChanging = false;
    sineEase = false;
}

void CCameraCtrl::SetYaw(double angle) {
    yaw = WrapCameraYaw(angle);
    changed = true;
}

void CCameraCtrl::SetPitch(double angle) {
    const double least = GetMinPitch(distance);
    pitch = Clamp(angle, least, maxPitch);
    // Far out the least pitch reaches maxPitch and the range is empty. The old fraction is then
    // kept, which avoids a division by zero and lets the tilt come back on zooming in.
    if (maxPitch > least) pitchFraction = (pitch - least) / (maxPitch - least);
    changed = true;
}

void CCameraCtrl::SetDistance(double newDistance) {
    if (distanceLocked || (userLocked && !scripted)) return;
    distance = Clamp(newDistance, kCameraMinDistance, kCameraMaxDistance);
    // SetPitch recomputes the fraction, so it is saved here and put back afterwards. The tilt
    // keeps its relative place between least and most pitch instead of drifting with rounding over
    // many zooms.
    const double fraction = pitchFraction;
    const double least = GetMinPitch(distance);
    SetPitch(least + (maxPitch - least) * fraction);
    pitchFraction = fraction;
    // Judged by the distance asked for, before clamping; anything above 72000 counts as far and
    // refuses turning and tilting.
    far = GetZoomLevel(newDistance) >= kFarZoomLevel;
    changed = true;
}

void CCameraCtrl::ClampInto(SCameraPoint& point, double boxDistance) const {
    // Only level 4 itself uses the far box; levels 5 and 6 fall back to the bounds box.
    const bool farBox = GetZoomLevel(boxDistance) == kFarZoomLevel;
    const vhgl::S_VECTOR4& lo = farBox ? kFarBoxMin : boundsMin;
    const vhgl::S_VECTOR4& hi = farBox ? kFarBoxMax : boundsMax;
    point.x = Clamp(point.x, lo.x, hi.x);
    point.y = Clamp(point.y, lo.y, hi.y);
    point.z = Clamp(point.z, lo.z, hi.z);
}

void CCameraCtrl::ClampInto(vhgl::S_VECTOR4& point, double boxDistance) const {
    SCameraPoint p{point.x, point.y, point.z, 1.0};
    ClampInto(p, boxDistance);
    point = vhgl::S_VECTOR4{static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z), point.w};
}

void CCameraCtrl::SetLookAt(const SCameraPoint& position) {
    SCameraPoint p = position;
    // Clamps for the current distance, so when both change, the distance set beforehand decides
    // which box applies.
    ClampInto(p, distance);
    p.w = 1.0;
    heightTable.Follow(p);
    lookAt = p;
    changed = true;
}

void CCameraCtrl::SetLookAt(const vhgl::S_VECTOR4& position) {
    SetLookAt(SCameraPoint{position.x, position.y, position.z, 1.0});
}

void CCameraCtrl::SetState(const SCameraState& state, bool mark) {
    static_cast<SCameraState&>(*this) = state;
    arrivalPending_ = false;
    // Without mark, the changed flag is the one copied in with the state.
    if (mark) changed = true;
}

void CCameraCtrl::RestoreState(const CCameraSnapshot& snapshot, bool move) {
    if (!move) {
        SetState(snapshot.state, true);
        return;
    }
    // The present place is copied before SetState overwrites it. The limits and flags come from
    // the snapshot at once, while the place is put back so the glide starts where the camera
    // stands.
    const SCameraBlock here = Block();
    SetState(snapshot.state, true);
    // From where the camera stands now towards the saved place.
    lookAt = here.lookAt;
    pitchFraction = here.pitchFraction;
    pitch = here.pitch;
    yaw = here.yaw;
    distance = here.distance;
    BeginMove(kRestoreSteps);
    moveToLookAt = snapshot.state.lookAt;
    moveToDistance = snapshot.state.distance;
    moveToYaw = AdjustYaw(snapshot.state.yaw);
    moveToFraction = snapshot.state.pitchFraction;
    // Lets SetDistance through a user lock during the glide, and makes the turn, tilt and wheel
    // input refuse.
    scripted = true;
    // Armed only after SetState, which clears the pending flag.
    arrival_ = snapshot.state;
    arrivalPending_ = true;
}

namespace {

bool SameCameraPoint(const SCameraPoint& a, const SCameraPoint& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
bool SameCameraVector(const vhgl::S_VECTOR4& a, const vhgl::S_VECTOR4& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

}  // namespace

// Compares exactly, with no tolerance, so a NaN never matches. The members are listed by hand: a
// new one in SCameraState goes unnoticed here until it is added.
bool SameCameraState(const SCameraState& a, const SCameraState& b) {
    return SameCameraPoint(a.lookAt, b.lookAt) && SameCameraVector(a.boundsMin, b.boundsMin) &&
           SameCameraVector(a.boundsMax, b.boundsMax) && a.pitchFraction == b.pitchFraction && a.pitch == b.pitch &&
           a.yaw == b.yaw && a.distance == b.distance && a.maxPitch == b.maxPitch && a.basePitch == b.basePitch &&
           a.minDistance == b.minDistance && a.maxDistance == b.maxDistance && a.centreZoom == b.centreZoom &&
           a.step == b.step && a.steps == b.steps && SameCameraPoint(a.moveFromLookAt, b.moveFromLookAt) &&
           SameCameraPoint(a.moveToLookAt, b.moveToLookAt) && a.moveFromDistance == b.moveFromDistance &&
           a.moveToDistance == b.moveToDistance && a.moveFromYaw == b.moveFromYaw && a.moveToYaw == b.moveToYaw &&
           a.moveFromFraction == b.moveFromFraction && a.moveToFraction == b.moveToFraction && a.scripted == b.scripted &&
           a.opening == b.opening && a.sineEase == b.sineEase &&
           a.overview == b.overview && a.closeUp == b.closeUp && a.far == b.far &&
           a.distanceLocked == b.distanceLocked && a.userLocked == b.userLocked && a.levelChanged == b.levelChanged &&
           a.savedLookAtValid == b.savedLookAtValid && a.savedPitchValid == b.savedPitchValid &&
           a.keepPitch == b.keepPitch && SameCameraVector(a.savedLookAt, b.savedLookAt) && a.savedPitch == b.savedPitch;
}

// ---- input

void CCameraCtrl::RotateYaw(double delta) {
    if (far || scripted || opening || userLocked) return;
    SetYaw(yaw + delta);
}

void CCameraCtrl::AddPitch(double delta) {
    if (far || scripted || opening || userLocked) return;
    SetPitch(pitch + delta);
}

// Repeats the guard of RotateYaw and AddPitch; the three conditions have to change together.
bool CCameraCtrl::IsTurnLocked() const { return far || scripted || opening || userLocked; }

void CCameraCtrl::ZoomBy(double amount) {
    if (distanceLocked || scripted || opening || userLocked) return;
    // The step per unit of amount grows with distance, from 5 at the nearest to 405 at the
    // farthest; at 11000 it is about 13.5. A positive amount moves outwards.
    double step = ((distance - kCameraMinDistance) * 400.0 / (kCameraMaxDistance - kCameraMinDistance) + 5.0) * amount;
    step = std::max(step, kCameraMinDistance - distance);
    // Counts from the move target, which SnapToCurrent sets to the current distance. A result
    // outside the allowed range is dropped, not clamped.
    const double next = moveToDistance + step;
    // The wheel zooms smoothly only near the ground (levels 0-2).
    if (next >= kZoomDistances[0] && next < kZoomDistances[2]) SetDistance(next);
}

void CCameraCtrl::Pan(double forward, double right) {
    if (opening || closeUp || ZoomLevel() == kOverviewZoomLevel) return;
    SCameraPoint p = lookAt;
    // Screen directions are turned by the yaw: at yaw 0 the eye stands on the +z side, so forward
    // is -z and right is +x.
    p.x = lookAt.x + right * std::cos(yaw) - forward * std::sin(yaw);
    p.z = lookAt.z - right * std::sin(yaw) - forward * std::cos(yaw);
    if (ZoomLevel() == kFarZoomLevel) ClampInto(p, distance);
    SetLookAt(p);
}

void CCameraCtrl::MoveInDirection(double angle, double amount) {
    if (opening || closeUp || ZoomLevel() == kOverviewZoomLevel) return;
    SCameraPoint p = lookAt;
    // The angle is a map direction that ignores the yaw: 0 is +z and a quarter turn is +x.
    p.x += std::sin(angle) * amount;
    p.z += std::cos(angle) * amount;
    SetLookAt(p);
}

// ---- the frame

void CCameraCtrl::SnapToCurrent() {
    // Drops a pending return to a snapshot too, so a later LandMove can't jump to an outdated
    // state.
    arrivalPending_ = false;
    moveFromLookAt = moveToLookAt = lookAt;
    moveFromDistance = moveToDistance = distance;
    moveFromYaw = moveToYaw = yaw;
    moveFromFraction = moveToFraction = pitchFraction;
    step = 0;
    steps = 0;
    scripted = false;
    levelChanged = false;
    sineEase = false;
}

void CCameraCtrl::LandMove() {
    if (arrivalPending_) {
        // A glide back to a snapshot ends on the saved state itself.
        const SCameraState saved = arrival_;
        // Leaves without SnapToCurrent, so the saved state's own move fields stand, and a move
        // under way when it was saved carries on.
        SetState(saved, true);
        return;
    }
    SCameraPoint p = moveToLookAt;
    p.w = 1.0;
    heightTable.Follow(p);
    lookAt = p;
    SetYaw(moveToYaw);
    // Set before SetDistance, which derives the pitch from this fraction.
    pitchFraction = moveToFraction;
    SetDistance(moveToDistance);
    // Has to come last: it clears scripted, which SetDistance needs under a user lock, and
    // overwrites the targets read above.
    SnapToCurrent();
}

bool CCameraCtrl::Update(CView& view) {
    applied = false;
    if (changed) {
        // At rest, the move's start and target catch up with the change. At step 0 of a move
        // neither branch runs, since starting the move may itself have set the flag, as
        // RestoreState does.
        if (step >= steps) {
            SnapToCurrent();
        } else if (step > 0) {
            // A direct change while the move ran: the move ends at its target.
            LandMove();
        }
    }
    if (step < steps) {
        const double t = static_cast<double>(step) / static_cast<double>(steps);
        // The start's share of the blend, falling from 1 to 0. Halfway it is 0.25 for the eased
        // move and about 0.29 for the sine-eased one.
        const double w = sineEase ? 1.0 - std::sin(t * kHalfPi) : (1.0 - t) * (1.0 - t);
        SCameraPoint p;
        p.x = moveFromLookAt.x * w + moveToLookAt.x * (1.0 - w);
        p.y = moveFromLookAt.y * w + moveToLookAt.y * (1.0 - w);
        p.z = moveFromLookAt.z * w + moveToLookAt.z * (1.0 - w);
        heightTable.Follow(p);
        lookAt = p;
        // The blend runs on the unwrapped target and SetYaw wraps only the result, so a turn can
        // cross the half-turn mark smoothly.
        SetYaw(moveFromYaw * w + moveToYaw * (1.0 - w));
        pitchFraction = moveFromFraction * w + moveToFraction * (1.0 - w);
        changed = true;
        distanceChanging = moveFromDistance != moveToDistance;
        SetDistance(moveFromDistance * w + moveToDistance * (1.0 - w));
        // The eased move nearly doubles its step each frame; the sine-eased one walks by two.
        step = sineEase ? std::min(step + 2, steps) : step + std::min(step + 2, steps);
        // With 100 steps the eased move goes 0, 2, 6, 14, 30, 62, 126 and lands in its sixth
        // Update; the sine-eased one takes fifty.
        if (step >= steps) {
            LandMove();
            changed = true;
        }
    }
    if (changed || forceApply) {
        // The fraction decides the final pitch, so a changed distance or limit is taken up here
        // even if no setter recomputed it.
        const double least = GetMinPitch(distance);
        pitch = least + (maxPitch - least) * pitchFraction;
        WriteView(view);
        changed = false;
        forceApply = false;
        applied = true;
    }
    return applied;
}

void CCameraCtrl::GetEyeAndTarget(vhgl::S_VECTOR4& eye, vhgl::S_VECTOR4& target) const {
    target = vhgl::S_VECTOR4{static_cast<float>(lookAt.x), static_cast<float>(lookAt.y), static_cast<float>(lookAt.z), 1.0f};
    // The pitch splits the distance into height and ground reach. In the default view, 48000 units
    // at 0.361 radians put the eye about 17,000 above the look-at point.
    const double c = std::cos(pitch);
    eye = vhgl::S_VECTOR4{static_cast<float>(lookAt.x + distance * c * std::sin(yaw)),
                          static_cast<float>(lookAt.y + distance * std::sin(pitch)),
                          static_cast<float>(lookAt.z + distance * c * std::cos(yaw)), 1.0f};
}

void CCameraCtrl::WriteView(CView& view) {
    vhgl::S_VECTOR4 eye{};
    vhgl::S_VECTOR4 target{};
    GetEyeAndTarget(eye, target);
    const float ground = GetTerrainHeightAt(eye.x, eye.z);
    float clearance = kGroundClearance;
    if (distance < kSightClearanceDistance) {
        // The most the terrain rises above the first fifth of the sight line.
        float rise = 0.0f;
        for (int k = 0; k < kSightSamples; ++k) {
            // Runs from 0 to 0.20 of the way from the eye to the target.
            const float f = static_cast<float>(k) * kSightSampleStep;
            const float x = eye.x + (target.x - eye.x) * f;
            const float y = eye.y + (target.y - eye.y) * f;
            const float z = eye.z + (target.z - eye.z) * f;
            rise = std::max(rise, GetTerrainHeightAt(x, z) - y);
        }
        // With ground at 100 and the eye at 80, the first sample alone gives a rise of 20; if no
        // other is higher, the clearance is 25 and the eye goes up to 125.
        clearance = kSightClearance + rise;
    }
    if (eye.y < ground + clearance) {
        const float lift = ground + clearance - eye.y;
        eye.y += lift;
        // Raising both ends equally keeps the viewing direction. Only the local copies move, so
        // lookAt is untouched and the lift doesn't build up from frame to frame.
        target.y += lift;
    }
    view.SetEye(eye);
    view.SetTarget(target);
    view.fovDegrees = kFieldOfViewDegrees;
    const bool closeNear = closeUp && ZoomLevel() <= kCloseUpNearClipLastLevel;
    view.SetClipPlanes(closeNear ? kCloseUpNearClip : kNearClip, kFarClip);
    view.UpdateMatrices();
}
