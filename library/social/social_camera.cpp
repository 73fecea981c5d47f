/*
 * Keeps an orbit around a target point and turns it into camera settings. The setters clamp their
 * input and raise changed; Update then advances a running move, derives the pitch and lets
 * ApplyToCamera write the pose, so nothing reaches the bound camera between updates. The pitch is
 * remembered as a fraction of the range open at the current distance, so the angle shifts when the
 * distance does. MoveTo only records a start and an end pose; Update blends them and FinishMove
 * lands on the end. Bind comes first, as it sets the bounds the target is clamped to.
 */
#include "library/social/social_camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/scene/camera.h"
#include "render/view_set.h"

namespace {

constexpr double kSocCameraZoomDistances[3] = {1000.0, 2500.0, 7000.0};
constexpr float kSocCameraFieldOfView = 0.6108652f;
constexpr double kSocCameraBound = 3200.0;

}  // namespace

CSocCameraCtrl& GetSocCameraCtrl() {
    static CSocCameraCtrl controller;
    return controller;
}

double GetSocZoomDistance(int level) {
    if (level < 0 || level > 2) return 1.0;
    return kSocCameraZoomDistances[level];
}

int GetSocZoomLevel(double distance) {
    if (distance <= kSocCameraZoomDistances[0] + 0.1) return 0;
    for (int i = 1; i < 3; ++i)
        if (distance <= kSocCameraZoomDistances[i - 1] + kSocCameraZoomDistances[i]) return i;
    return 3;
}

void CSocCameraCtrl::Bind(vhgl::CCamera* bound) {
    camera = bound;
    targetX = targetY = targetZ = 0.0;
    targetW = 1.0;
    SetDefaultBounds();
    upperPitch = 0.0;
    lowerPitch = 0.0;
    minDistance = 1000.0;
    maxDistance = 7000.0;
    distance = 1000.0;
    yaw = 0.0;
    changed = 1;
    // SetPitch reads the distance and both pitch limits, so it runs after they are set.
    SetPitch(0.0);
}

// The lowest allowed pitch follows a cubic curve over the distance and never passes upperPitch.
// With upperPitch 1.0 and lowerPitch -0.5 it is -0.3 at distance 1000 and about 0.47 at 7000; with
// both limits at 0, as Bind leaves them, it stays 0.
double CSocCameraCtrl::LowerPitch(double d) const {
    const double t = (d - 1000.0) / 6700.0;
    const double g = upperPitch * (0.4 * t * t * t + 0.6 * t * t) + 0.6 * lowerPitch;
    return std::min(upperPitch, std::max(lowerPitch, g));
}

// The w argument is ignored. The default bounds have minZ and maxZ at 0, so with them every z ends
// on the graph plane.
void CSocCameraCtrl::SetTarget(float x, float y, float z, float /*w*/) {
    targetX = std::clamp<double>(x, minX, maxX);
    targetY = std::clamp<double>(y, minY, maxY);
    targetZ = std::clamp<double>(z, minZ, maxZ);
    targetW = 1.0;
    changed = 1;
}

void CSocCameraCtrl::SetTargetXYZ(double x, double y, double z) {
    SetTarget(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z), 1.0f);
}

void CSocCameraCtrl::SetDefaultBounds() {
    minX = minY = static_cast<float>(-kSocCameraBound);
    maxX = maxY = static_cast<float>(kSocCameraBound);
    minZ = maxZ = 0.0f;
    minW = maxW = 1.0f;
    SetTargetXYZ(targetX, targetY, targetZ);
}

void CSocCameraCtrl::SetPitch(double angle) {
    const double low = LowerPitch(distance);
    pitch = std::clamp(angle, std::min(low, upperPitch), upperPitch);
    changed = 1;
    // A closed range has no fraction: the old one is kept and a division by zero avoided.
    if (upperPitch > low) pitchFraction = (pitch - low) / (upperPitch - low);
}

void CSocCameraCtrl::SetDistance(double d) {
    // SetPitch recomputes pitchFraction, so the saved value is put back afterwards; rounding or a
    // closed range then cannot make it drift over repeated zooming.
    const double fraction = pitchFraction;
    distance = std::clamp(d, minDistance, maxDistance);
    const double low = LowerPitch(distance);
    SetPitch(low + fraction * (upperPitch - low));
    pitchFraction = fraction;
    changed = 1;
}

// The offset is turned by the yaw: at yaw 0, b moves the target along +x and a along -y.
void CSocCameraCtrl::Pan(double a, double b) {
    const double c = std::cos(yaw);
    const double s = std::sin(yaw);
    SetTargetXYZ(targetX + b * c - a * s, targetY - b * s - a * c, targetZ);
}

void CSocCameraCtrl::MoveTo(int steps, float x, float y, float z, float w, double d, double endYaw, double endPitch) {
    moveStart = {targetX, targetY, targetZ, targetW, distance, yaw, pitchFraction};
    moveEnd.x = x;
    moveEnd.y = y;
    moveEnd.z = z;
    moveEnd.w = w;
    moveCount = steps > 0 ? static_cast<std::uint32_t>(steps) : 1u;
    moveCounter = 0;
    moveEnd.distance = d > 0.0 ? std::clamp(d, minDistance, maxDistance) : distance;
    constexpr double kTurn = 2.0 * std::numbers::pi;
    double toYaw = endYaw;
    // Brings an end yaw more than a full turn away one turn closer: from yaw 3, an end of -4 lies
    // below 3 - 6.28 and becomes about 2.28.
    if (toYaw < 0.0 && toYaw < yaw - kTurn) toYaw += kTurn;
    else if (toYaw > 0.0 && toYaw > yaw + kTurn) toYaw -= kTurn;
    moveEnd.yaw = toYaw;
    // Update blends fractions, not angles, so the end pitch is converted with the range that holds
    // at the end distance.
    const double low = LowerPitch(moveEnd.distance);
    moveEnd.pitchFraction =
        upperPitch > low ? (std::clamp(endPitch, low, upperPitch) - low) / (upperPitch - low) : pitchFraction;
}

void CSocCameraCtrl::CancelMove() {
    moveStart = {targetX, targetY, targetZ, targetW, distance, yaw, pitchFraction};
    moveEnd = moveStart;
    moveCounter = 0;
    moveCount = 0;
    linearStep = 0;
}

// pitchFraction is set before SetDistance, which derives the pitch from it. CancelMove comes last
// because it overwrites moveEnd.
void CSocCameraCtrl::FinishMove() {
    SetTargetXYZ(moveEnd.x, moveEnd.y, moveEnd.z);
    targetW = 1.0;
    yaw = moveEnd.yaw;
    pitchFraction = moveEnd.pitchFraction;
    SetDistance(moveEnd.distance);
    CancelMove();
}

void CSocCameraCtrl::ZoomStep(bool in) {
    if (IsMoving()) return;
    const double d = distance;
    int n = in ? -1 : 3;
    if (in) {
        for (int i = 2; i >= 0; --i)
            if (GetSocZoomDistance(i) + 0.1 < d) {
                n = i;
                break;
            }
    } else {
        for (int i = 0; i <= 2; ++i)
            if (GetSocZoomDistance(i) - 0.1 > d) {
                n = i;
                break;
            }
    }
    n = std::clamp(n, 0, 2);
    if (in && GetSocZoomLevel(d) == 0) return;
    if (std::fabs(d - GetSocZoomDistance(n)) < 0.1) return;
    MoveTo(500, static_cast<float>(targetX), static_cast<float>(targetY), static_cast<float>(targetZ),
           static_cast<float>(targetW), GetSocZoomDistance(n), yaw, pitch);
}

void CSocCameraCtrl::ResetView() {
    distance = 1000.0;
    yaw = 0.0;
    changed = 1;
    SetPitch(0.0);
}

bool CSocCameraCtrl::Update() {
    // Update clears changed at its end, so a set flag here means the pose was touched in between;
    // a move already under way then jumps to its end.
    if (changed != 0 && moveCount > 0) {
        if (moveCounter > 0 && moveCounter < moveCount) FinishMove();
        if (moveCounter > 0) CancelMove();
    }
    bool moved = false;
    if (moveCounter < moveCount) {
        moved = true;
        const double h0 = static_cast<double>(moveCount - moveCounter) / static_cast<double>(moveCount);
        // The start pose's weight is squared, so the blend moves fast at first and slows towards
        // the end.
        const double h = h0 * h0;
        const auto mix = [h](double a, double b) { return a * h + b * (1.0 - h); };
        targetX = mix(moveStart.x, moveEnd.x);
        targetY = mix(moveStart.y, moveEnd.y);
        targetZ = mix(moveStart.z, moveEnd.z);
        targetW = 1.0;
        constexpr double kTurn = 2.0 * std::numbers::pi;
        yaw = mix(moveStart.yaw, moveEnd.yaw);
        while (yaw > std::numbers::pi) yaw -= kTurn;
        while (yaw <= -std::numbers::pi) yaw += kTurn;
        pitchFraction = mix(moveStart.pitchFraction, moveEnd.pitchFraction);
        changed = 1;
        SetDistance(mix(moveStart.distance, moveEnd.distance));
        // The default counter runs 0, 2, 6, 14, 30, 62, 126, 254, 510, so a 500-step move ends on
        // its eighth update. With linearStep it grows by 2 each time; CancelMove clears that flag,
        // so it holds for one move.
        if (linearStep != 0) moveCounter = std::min(moveCounter + 2, moveCount);
        else moveCounter += std::min(moveCounter + 2, moveCount);
        if (moveCounter >= moveCount) FinishMove();
    }
    if (!moved && changed == 0 && firstUpdate == 0) return false;
    const double low = LowerPitch(distance);
    // Derived again from the fraction, so changed pitch limits also take effect here.
    pitch = std::clamp(low + pitchFraction * (upperPitch - low), std::min(low, upperPitch), upperPitch);
    changed = 1;
    ApplyToCamera();
    changed = 0;
    firstUpdate = 0;
    return true;
}

// At yaw 0 and pitch 0 the eye sits straight on the negative z side, 1000 away at distance 1000.
// The matrices are updated after all settings and before the copy, so the view receives finished
// ones.
void CSocCameraCtrl::ApplyToCamera() {
    if (camera == nullptr) return;
    const double cp = std::cos(pitch);
    const double sp = std::sin(pitch);
    const double cy = std::cos(yaw);
    const double sy = std::sin(yaw);
    camera->target = {static_cast<float>(targetX), static_cast<float>(targetY), static_cast<float>(targetZ),
                      static_cast<float>(targetW)};
    camera->eye = {static_cast<float>(targetX - distance * cp * sy), static_cast<float>(targetY - distance * sp),
                   static_cast<float>(targetZ - distance * cp * cy), static_cast<float>(targetW)};
    camera->SetTarget(camera->target);
    camera->SetEye(camera->eye);
    camera->SetFieldOfView(kSocCameraFieldOfView);
    const float nearClip = distance <= 20.0 ? 100.0f : static_cast<float>(std::min(30.0, 100.0 * distance / 20.0));
    camera->SetClipPlanes(nearClip, std::max(nearClip + 50.0f, 1000000.0f));
    camera->UpdateMatrices(true, true);
    GetViewSet().views[0].CopyCameraFrom(*camera);
}
