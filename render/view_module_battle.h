// The field battle's camera module: it moves view 0 itself, orbiting a target on the battle field
// at one of five zoom levels, each with its distance and field of view; a level change plays a
// ten-frame transition, and the two highest levels look down steeply (the highest straight down
// over the field's centre). Left drags, the movement keys and the screen edges pan, right drags
// turn and tilt, the wheel zooms; the target stays inside the field and target and eye above the
// battle's camera floor and above height 1200. Main thread only.
#pragma once

#include <cstdint>

#include "render/view_module.h"

// The zoom states: levels 0-4 are 0, 3, 6, 9 and 12; between them the transitions out (1, 4, 7,
// 10) and in (2, 5, 8, 11).
enum BattleZoomState : std::int32_t {
    kBattleLevel0 = 0,
    kBattleLevel0To1 = 1,
    kBattleLevel1To0 = 2,
    kBattleLevel1 = 3,
    kBattleLevel1To2 = 4,
    kBattleLevel2To1 = 5,
    kBattleLevel2 = 6,
    kBattleLevel2To3 = 7,
    kBattleLevel3To2 = 8,
    kBattleLevel3 = 9,
    kBattleLevel3To4 = 10,
    kBattleLevel4To3 = 11,
    kBattleLevel4 = 12,
};

// The bounds of the battle target in x and z, from the current battle stage's width and depth.
[[nodiscard]] float GetBattleFieldMinX();
[[nodiscard]] float GetBattleFieldMaxX();
[[nodiscard]] float GetBattleFieldMinZ();
[[nodiscard]] float GetBattleFieldMaxZ();
// (32000, the camera floor there, 32000, 1).
[[nodiscard]] vhgl::S_VECTOR4 GetBattleFieldCentre();

class CViewModuleBattle : public CViewModuleBase {
public:
    static constexpr float kTopPitch = 1.4707963f;
    static constexpr float kTransitionSteps = 10.0f;

    CViewModuleBattle();
    ~CViewModuleBattle() override;

    void PreUpdate() override {}
    void Update() override;
    void PostUpdate() override {}
    void HandleInput() override;
    void Attach(bool fresh) override;
    void Detach() override;
    void SetTarget(const vhgl::S_VECTOR4& point) override;
    void ResetState() override;
    void Reset() override;
    void SaveView() override;
    void RestoreView() override;
    [[nodiscard]] bool IsZooming() const override;
    [[nodiscard]] bool IsTopView() const override;
    [[nodiscard]] bool IsHighView() const override;
    [[nodiscard]] bool IsMiddleView() const override;
    [[nodiscard]] bool IsLowView() const override;
    [[nodiscard]] bool IsClosestView() const override;
    // The two farthest levels, held (states 9 and 12).
    [[nodiscard]] bool IsPieceView() const override;
    [[nodiscard]] float GetFigureScale() const override;
    [[nodiscard]] float GetScreenAnchorDistance() const override;
    [[nodiscard]] float GetZoomFactor() const override;
    void GetZoomFactorPair(float& a, float& b) const override;
    void OnLeftPress() override;
    void OnLeftRelease() override {}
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

    // Target and eye lifted over the camera floor by the zoom state, then set on the view.
    void ApplyConstraints(vhgl::S_VECTOR4 target, vhgl::S_VECTOR4 eye);
    void SetDistance(float distance, float fovDegrees);
    void Orbit(float distance, float yaw, float pitch, float fovDegrees);
    // A pan by a step in device units, of the view's camera or (the left drag) of a given one.
    void Pan(const vhgl::S_VECTOR4& step);
    void PanFrom(vhgl::S_VECTOR4 target, vhgl::S_VECTOR4 eye, const vhgl::S_VECTOR4& step);
    void Rotate(float dx, float dy);
    // The wheel's zoom out.
    void ZoomStep();

    vhgl::S_VECTOR4 savedTarget{0.0f, 0.0f, 0.0f, 0.0f};
    vhgl::S_VECTOR4 savedEye{0.0f, 0.0f, 0.0f, 0.0f};
    float savedYaw = 0.0f;
    float savedPitch = 0.0f;
    std::int32_t state = kBattleLevel2;
    // 0-10, one a frame during a transition.
    float step = 0.0f;
    std::int32_t savedState = kBattleLevel2;
    float startYaw = 0.0f;
    float startPitch = 0.0f;
    float spare = 0.0f;
    float topPitch = kTopPitch;
    vhgl::S_VECTOR4 startTarget{0.0f, 0.0f, 0.0f, 1.0f};
    vhgl::S_VECTOR4 fieldCentre{0.0f, 0.0f, 0.0f, 1.0f};
};
