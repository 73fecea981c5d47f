// The strategic map's camera module: the player's mouse and keyboard turned into calls on the
// stage's camera control, which owns the map camera and writes view 0 each frame — a left drag
// pans the map (and glides on after the release), a right drag or Shift with the movement keys
// turns and tilts it, W A S D and the arrows move it, the screen edges scroll it, the wheel and
// Page Up / Page Down zoom it and enter or leave a city's close-up. It also answers the figure
// scale by the camera distance. Main thread only.
#pragma once

#include <cstdint>

#include "render/view_module.h"

class CCameraCtrl;

class CViewModuleNormal : public CViewModuleBase {
public:
    // The angle of one keyboard rotation step from the first HandleInput on (1.56 degrees).
    static constexpr float kRotationStep = 0.027227137f;
    static constexpr std::int32_t kNoFling = 30;
    // More than this many pixels (Manhattan) from the press starts a drag.
    static constexpr std::int32_t kDragThreshold = 10;

    CViewModuleNormal();
    ~CViewModuleNormal() override;

    void PreUpdate() override {}
    void Update() override;
    void PostUpdate() override {}
    void HandleInput() override;
    void Attach(bool fresh) override;
    void Detach() override;
    void SetTarget(const vhgl::S_VECTOR4& point) override;
    [[nodiscard]] float GetFigureScale() const override;
    void OnScreenReset() override;
    void OnLeftPress() override;
    void OnLeftRelease() override;
    void OnLeftDrag() override;
    void OnRightPress() override;
    void OnRightRelease() override;
    void OnRightDrag() override;
    void OnWheel(std::int32_t delta) override;
    void OnKeyForward() override;
    void OnKeyBack() override;
    void OnKeyLeft() override;
    void OnKeyRight() override;
    void OnEdgeUp(std::int32_t speed) override;
    void OnEdgeDown(std::int32_t speed) override;
    void OnEdgeLeft(std::int32_t speed) override;
    void OnEdgeRight(std::int32_t speed) override;

    // The frame's movement keys and screen edges applied to the camera control.
    void ApplyKeyAndEdgeMoves();
    // The glide after a released drag (dx, dy in pixels), and its per-frame step.
    void StartFling(std::int32_t dx, std::int32_t dy);
    void StepFling();

    std::uint8_t cityCloseUp = 0;
    std::uint8_t keyHold = 0;
    std::int32_t keyHoldFrames = 0;
    float rotationStep = 1.0f;
    // Each pair is written at once: setting one clears the other.
    std::uint8_t moveForward = 0;
    std::uint8_t moveBack = 0;
    std::uint8_t moveLeft = 0;
    std::uint8_t moveRight = 0;
    std::uint8_t edgeUp = 0;
    std::uint8_t edgeDown = 0;
    std::uint8_t edgeLeft = 0;
    std::uint8_t edgeRight = 0;
    CCameraCtrl* cameraCtrl = nullptr;
    double flingX = 0.0;
    double flingY = 0.0;
    double lastDragX = 0.0;
    double lastDragY = 0.0;
    std::int32_t previousMouseX = 0;
    std::int32_t previousMouseY = 0;
    // 0-30; 30 is no glide.
    std::int32_t flingFrames = kNoFling;
    std::int32_t leftPressX = -1;
    std::int32_t leftPressY = -1;
    std::int32_t rightPressX = -1;
    std::int32_t rightPressY = -1;
    std::uint8_t leftDragging = 0;
    std::uint8_t rightDragging = 0;

private:
    // The control is busy while it refuses turns (a far zoom level, a scripted or opening move,
    // the player's lock); its move lock is the player's lock. Both hold without a control.
    [[nodiscard]] bool IsControlBusy() const;
    [[nodiscard]] bool IsControlMoveLocked() const;
    // No glide.
    void StopFling();
};
