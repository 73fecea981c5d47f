// The strategic map's camera module (see view_module_normal.h).
#include "render/view_module_normal.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "app/screen_settings.h"
#include "app/shared_services.h"
#include "data/game.h"
#include "render/view.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/camera/map_focus.h"
#include "stage/core/stage.h"
#include "stage/core/stage_position.h"
#include "ui/system/help_once.h"
#include "ui/toolkit/input_state.h"

namespace {

constexpr double kMapPi = 3.14159265358979323846;
// The help topic of moving the map.
constexpr int kMapMoveHelpTopic = 54;
// The length of the wheel's close-up moves.
constexpr int kCloseUpSteps = 64;
// The wheel may enter a city's close-up from this distance in.
constexpr double kCloseUpWheelDistance = 6000.0;
// Shift with the wheel zooms smoothly while the distance stays below zoom level 3's.
constexpr double kSmoothZoomLimit = 48000.0;
// The distance of zoom level 2: the glide's speed limit grows with the distance from it.
constexpr double kFlingReferenceDistance = 24000.0;
constexpr double kFlingReferenceLimit = 2300.0;
constexpr double kFlingDamping = 0.9;
// The key and edge moves are scaled by the distance over zoom level 0's.
constexpr double kMoveReferenceDistance = 3700.0;
constexpr double kKeyBaseStep = 18.0;
// A held key goes from half to full speed once its counter (2 a frame) reaches 120.
constexpr std::int32_t kKeyHoldFullSpeed = 120;
constexpr std::int32_t kKeyHoldMax = 240;
constexpr std::int32_t kWheelNotch = 120;

// The side and depth speeds of the screen edges by the edge-scroll option 0-3.
struct SEdgeSpeed {
    double side;
    double depth;
};
constexpr std::array<SEdgeSpeed, 4> kEdgeSpeeds{{{0.0, 0.0}, {5.0, 6.0}, {10.0, 12.0}, {25.0, 27.0}}};

// The figure scale by the camera distance: the first row whose distance exceeds the camera's
// gives base + slope x the way from the row before it.
struct SFigureScaleRow {
    double distance;
    double base;
    double slope;
};
constexpr std::array<SFigureScaleRow, 6> kFigureScaleRows{{
    {3700.0, 1.0, 0.0},
    {11000.0, 1.0, 2.0},
    {24000.0, 3.0, 3.0},
    {48000.0, 6.0, 3.0},
    {174000.0, 9.0, 3.0},
    {300000.0, 1.0, 0.0},
}};

// |target - eye| of the view, in double precision.
double ViewDistance(const CView& view) {
    const double dx = static_cast<double>(view.target.x) - static_cast<double>(view.eye.x);
    const double dy = static_cast<double>(view.target.y) - static_cast<double>(view.eye.y);
    const double dz = static_cast<double>(view.target.z) - static_cast<double>(view.eye.z);
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// A change of the camera that the player made stops the map following the player's army.
void StopFollowingPlayer() { GetGameData().player.cameraFollow = 0; }

std::int32_t Manhattan(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    return std::abs(x1 - x0) + std::abs(y1 - y0);
}

}  // namespace

CViewModuleNormal::CViewModuleNormal() = default;
CViewModuleNormal::~CViewModuleNormal() = default;

// ---------------------------------------------------------------------------------------------
// The frame

void CViewModuleNormal::Update() {
    if (GetStage().isSetUp == 0) return;
    if (cameraCtrl == nullptr || view == nullptr) return;
    ApplyKeyAndEdgeMoves();
    StepFling();
    (void)cameraCtrl->Update(*view);
    view->UpdateMatrices();
    cityCloseUp = IsCityCloseUpShown() ? 1 : 0;
}

void CViewModuleNormal::HandleInput() {
    moveForward = moveBack = moveLeft = moveRight = 0;
    edgeUp = edgeDown = edgeLeft = edgeRight = 0;
    rotationStep = kRotationStep;
    if (!IsStageReaderBusy()) CViewModuleBase::HandleInput();
    // Page Up and Page Down zoom as the wheel does, about the screen centre.
    std::int32_t zoom = 0;
    if (IsPadKeyDown(kKeyUsagePageUp)) zoom = kWheelNotch;
    if (IsPadKeyDown(kKeyUsagePageDown)) zoom = -kWheelNotch;
    if (zoom != 0) {
        if (cameraCtrl != nullptr) cameraCtrl->centreZoom = true;
        OnWheel(zoom);
    }
    GetMousePos(&previousMouseX, &previousMouseY);
}

void CViewModuleNormal::Attach(bool /*fresh*/) {
    cameraCtrl = &GetStage().cameraCtrl;
    cityCloseUp = 0;
    keyHold = 0;
    keyHoldFrames = 0;
}

void CViewModuleNormal::Detach() { cameraCtrl = nullptr; }

void CViewModuleNormal::SetTarget(const vhgl::S_VECTOR4& point) {
    // The control keeps the point inside the bounds of its zoom level.
    if (cameraCtrl != nullptr) cameraCtrl->SetLookAt(point);
}

float CViewModuleNormal::GetFigureScale() const {
    if (view == nullptr) return 1.0f;
    const double d = ViewDistance(*view);
    std::size_t i = 0;
    while (i < kFigureScaleRows.size() && !(kFigureScaleRows[i].distance > d)) ++i;
    if (i == 0 || i == kFigureScaleRows.size()) return 1.0f;
    const SFigureScaleRow& row = kFigureScaleRows[i];
    const double from = kFigureScaleRows[i - 1].distance;
    return static_cast<float>(row.base + row.slope * (d - from) / (row.distance - from));
}

void CViewModuleNormal::OnScreenReset() {
    if (cameraCtrl != nullptr) cameraCtrl->forceApply = true;
}

bool CViewModuleNormal::IsControlBusy() const { return cameraCtrl == nullptr || cameraCtrl->IsTurnLocked(); }

bool CViewModuleNormal::IsControlMoveLocked() const { return cameraCtrl == nullptr || cameraCtrl->userLocked; }

void CViewModuleNormal::StopFling() {
    flingX = flingY = 0.0;
    flingFrames = kNoFling;
}

// ---------------------------------------------------------------------------------------------
// The left button: the map dragged, gliding on after the release

void CViewModuleNormal::OnLeftPress() {
    if (IsControlKeyDown()) return;
    if (!IsControlMoveLocked()) GetMousePos(&leftPressX, &leftPressY);
    StopFling();
}

void CViewModuleNormal::OnLeftDrag() {
    if (IsControlKeyDown() || cameraCtrl == nullptr || view == nullptr) return;
    std::int32_t mx = 0;
    std::int32_t my = 0;
    GetMousePos(&mx, &my);
    if (leftDragging != 0) {
        if (flingFrames >= kNoFling) {
            // The pointer's movement in device space carried onto the ground: the cross-section
            // of the view at the target is h high and aspect x h wide.
            vhgl::S_VECTOR4 p1{};
            vhgl::S_VECTOR4 p0{};
            ScreenToNdc(&p1, SScreenPoint{mx, my});
            ScreenToNdc(&p0, SScreenPoint{previousMouseX, previousMouseY});
            const double d = ViewDistance(*view);
            const double h = 2.0 * d * std::tan(static_cast<double>(view->fieldOfView) / 2.0);
            const double wx = static_cast<double>(p1.x - p0.x) * static_cast<double>(view->aspect) * h / 2.0;
            const double wy = static_cast<double>(p1.y - p0.y) * h / 2.0;
            cameraCtrl->Pan(-wy, -wx);
            lastDragX = wx;
            lastDragY = wy;
            StopFollowingPlayer();
            ShowHelpOnce(kMapMoveHelpTopic);
        }
        leftPressX = leftPressY = -1;
        return;
    }
    if (leftPressX >= 0 && Manhattan(leftPressX, leftPressY, mx, my) > kDragThreshold) leftDragging = 1;
    if (leftPressX < 0) leftPressX = leftPressY = -1;
}

void CViewModuleNormal::OnLeftRelease() {
    if (IsControlKeyDown()) return;
    if (leftDragging != 0) {
        std::int32_t mx = 0;
        std::int32_t my = 0;
        GetMousePos(&mx, &my);
        StartFling(mx - previousMouseX, my - previousMouseY);
    }
    leftPressX = leftPressY = -1;
    leftDragging = 0;
}

void CViewModuleNormal::StartFling(std::int32_t dx, std::int32_t dy) {
    if (dx == 0 && dy == 0) return;
    const double distance = cameraCtrl != nullptr ? cameraCtrl->distance : 0.0;
    const double limit = distance / kFlingReferenceDistance * kFlingReferenceLimit;
    double m = std::min(limit, std::hypot(lastDragX, lastDragY));
    m = std::min(m, std::hypot(static_cast<double>(dx), static_cast<double>(dy)));
    const double speed = kFlingDamping * m;
    const double a = std::atan2(static_cast<double>(dy), static_cast<double>(dx));
    flingX = std::cos(a) * speed;
    flingY = std::sin(a) * speed;
    flingFrames = 0;
}

void CViewModuleNormal::StepFling() {
    if (flingFrames >= kNoFling) return;
    flingFrames += 2;
    const double f = 1.0 - static_cast<double>(flingFrames) / static_cast<double>(kNoFling);
    if (cameraCtrl != nullptr) cameraCtrl->Pan(flingY * f, -flingX * f);
}

// ---------------------------------------------------------------------------------------------
// The right button: turned and tilted

void CViewModuleNormal::OnRightPress() {
    if (!IsControlBusy() && !IsControlMoveLocked()) GetMousePos(&rightPressX, &rightPressY);
    StopFling();
}

void CViewModuleNormal::OnRightDrag() {
    if (cameraCtrl == nullptr) return;
    std::int32_t mx = 0;
    std::int32_t my = 0;
    GetMousePos(&mx, &my);
    if (rightDragging != 0) {
        const double dx = static_cast<double>(mx - previousMouseX);
        const double dy = static_cast<double>(my - previousMouseY);
        cameraCtrl->RotateYaw(-dx / static_cast<double>(GetWindowWidth()) * kMapPi);
        if (!IsControlBusy()) {
            cameraCtrl->SetPitch(cameraCtrl->pitch + dy / static_cast<double>(GetWindowHeight()) * kMapPi * 0.5);
        }
        lastDragX = dx;
        lastDragY = dy;
        rightPressX = rightPressY = -1;
        return;
    }
    if (rightPressX >= 0 && Manhattan(rightPressX, rightPressY, mx, my) > kDragThreshold) {
        rightDragging = (!IsControlBusy() && !IsControlMoveLocked()) ? 1 : 0;
    }
    if (rightPressX < 0) rightPressX = rightPressY = -1;
}

void CViewModuleNormal::OnRightRelease() {
    rightPressX = rightPressY = -1;
    rightDragging = 0;
}

// ---------------------------------------------------------------------------------------------
// The wheel: the stepped zoom, the smooth one with Shift, and a city's close-up

void CViewModuleNormal::OnWheel(std::int32_t delta) {
    if (cameraCtrl == nullptr) return;
    CMapFocus& focus = GetMapFocus();
    if (!focus.mapInputEnabled) return;
    if (!focus.wheelCloseUpEnabled) {
        if (cityCloseUp != 0) {
            if (focus.FocusPlace(nullptr, kCloseUpSteps)) cityCloseUp = 0;
            return;
        }
    } else if (cityCloseUp != 0) {
        // Out of the close-up by turning the wheel back; forward does nothing there.
        if (delta < 0 && focus.FocusPlace(nullptr, kCloseUpSteps)) cityCloseUp = 0;
        return;
    } else if (cameraCtrl->distance <= kCloseUpWheelDistance && delta > 0) {
        // Into the close-up of the city the map last pointed at (the target is used up).
        cityCloseUp = focus.FocusRememberedPlace(true, kCloseUpSteps) ? 1 : 0;
    }
    const double v = -static_cast<double>(delta) / 30.0;
    if (IsShiftKeyDown() && cameraCtrl->distance + v < kSmoothZoomLimit) {
        cameraCtrl->ZoomBy(v);
    } else {
        cameraCtrl->ZoomStep(delta > 0, nullptr);
    }
    StopFling();
}

// ---------------------------------------------------------------------------------------------
// The keys and the screen edges

void CViewModuleNormal::OnKeyForward() {
    if (IsShiftKeyDown()) {
        if (!IsControlBusy()) cameraCtrl->SetPitch(cameraCtrl->pitch + rotationStep);
    } else {
        moveForward = 1;
        moveBack = 0;
    }
    StopFollowingPlayer();
}

void CViewModuleNormal::OnKeyBack() {
    if (IsShiftKeyDown()) {
        if (!IsControlBusy()) cameraCtrl->SetPitch(cameraCtrl->pitch - rotationStep);
    } else {
        moveBack = 1;
        moveForward = 0;
    }
    StopFollowingPlayer();
}

void CViewModuleNormal::OnKeyLeft() {
    if (IsShiftKeyDown()) {
        if (cameraCtrl != nullptr) cameraCtrl->RotateYaw(-rotationStep);
    } else {
        moveLeft = 1;
        moveRight = 0;
    }
    StopFollowingPlayer();
}

void CViewModuleNormal::OnKeyRight() {
    if (IsShiftKeyDown()) {
        if (cameraCtrl != nullptr) cameraCtrl->RotateYaw(rotationStep);
    } else {
        moveRight = 1;
        moveLeft = 0;
    }
    StopFollowingPlayer();
}

void CViewModuleNormal::OnEdgeUp(std::int32_t /*speed*/) {
    edgeUp = 1;
    edgeDown = 0;
}

void CViewModuleNormal::OnEdgeDown(std::int32_t /*speed*/) {
    edgeDown = 1;
    edgeUp = 0;
}

void CViewModuleNormal::OnEdgeLeft(std::int32_t /*speed*/) {
    edgeLeft = 1;
    edgeRight = 0;
}

void CViewModuleNormal::OnEdgeRight(std::int32_t /*speed*/) {
    edgeRight = 1;
    edgeLeft = 0;
}

void CViewModuleNormal::ApplyKeyAndEdgeMoves() {
    if (cameraCtrl == nullptr || view == nullptr) return;
    const double d = ViewDistance(*view);
    // Close to the ground the moves are slower; k is 10 at every map distance above 625.
    const double k = 1.0 + (std::clamp(d, 125.0, 625.0) - 125.0) * 9.0 / 500.0;
    const double keyStep = kKeyBaseStep * k;

    // The movement keys: half speed at first, full speed once held for 60 frames. The hold
    // counter is the keys' own: the screen edges neither advance nor reset it.
    if (moveForward != 0 || moveBack != 0 || moveLeft != 0 || moveRight != 0) {
        if (keyHold == 0) {
            keyHold = 1;
            keyHoldFrames = 0;
        } else {
            keyHoldFrames = std::min(keyHoldFrames + 2, kKeyHoldMax);
        }
        const double step = keyStep * (keyHoldFrames < kKeyHoldFullSpeed ? 0.5 : 1.0) * d / kMoveReferenceDistance;
        if (moveLeft != 0) {
            cameraCtrl->Pan(0.0, -step);
        } else if (moveRight != 0) {
            cameraCtrl->Pan(0.0, step);
        }
        if (moveForward != 0) {
            cameraCtrl->Pan(step, 0.0);
        } else if (moveBack != 0) {
            cameraCtrl->Pan(-step, 0.0);
        }
        ShowHelpOnce(kMapMoveHelpTopic);
    } else {
        keyHold = 0;
    }
    moveForward = moveBack = moveLeft = moveRight = 0;

    if (edgeUp == 0 && edgeDown == 0 && edgeLeft == 0 && edgeRight == 0) return;
    const std::int32_t s = std::clamp(GetEdgeScrollSpeed(), 0, 3);
    const SEdgeSpeed& speed = kEdgeSpeeds[static_cast<std::size_t>(s)];
    const double side = speed.side * k * d / kMoveReferenceDistance;
    const double depth = speed.depth * k * d / kMoveReferenceDistance;
    if (edgeLeft != 0) {
        cameraCtrl->Pan(0.0, -side);
    } else if (edgeRight != 0) {
        cameraCtrl->Pan(0.0, side);
    }
    if (edgeUp != 0) {
        cameraCtrl->Pan(depth, 0.0);
    } else if (edgeDown != 0) {
        cameraCtrl->Pan(-depth, 0.0);
    }
    ShowHelpOnce(kMapMoveHelpTopic);
    edgeUp = edgeDown = edgeLeft = edgeRight = 0;
}
