// The game's camera view: the engine camera with what the screens need beside its matrices — the
// field of view in degrees (the source of the camera's own at every update), the yaw and pitch of
// the line of sight, the inverse view, the transform from device coordinates to the view's pixels
// and the world-to-pixel matrix, an optional orientation by three angles, and the view's rectangle
// on the screen.
//
// Angles: pitch is the elevation of the eye over the target and yaw the heading of the eye around
// it, so the eye lies at target + d (cos pitch sin yaw, sin pitch, cos pitch cos yaw) and yaw 0
// looks towards -z. Matrices take row vectors. Main thread only.
#pragma once

#include <cstdint>

#include "engine/scene/camera.h"
#include "engine/system/math_types.h"

// Degrees to radians, as the views convert their field of view.
inline constexpr float kViewDegreesToRadians = 0.017453292f;

class CView : public vhgl::CCamera {
public:
    // The set-up values: field of view in degrees, near and far clip, and the rectangle.
    struct SParams {
        float fovDegrees = 40.0f;
        float nearClip = 64.0f;
        float farClip = 80000.0f;
        float x = 0.0f;
        float y = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
    };

    // The camera part at its defaults, the three matrices the identity, every other field 0.
    CView();
    CView(const CView&) = default;
    CView& operator=(const CView&) = default;
    ~CView() override = default;

    // Looks from (1000, 116, 2000) at (0, 116, 0) with the record's values; null: a 40-degree view
    // of the whole screen in effect with clip planes 64 and 80000.
    void Setup(const SParams* params);
    // Everything derived brought up to date after the eye, target, field of view or rectangle
    // changed: axes, pitch and yaw, the camera's matrices (forced), the inverse view, the screen
    // transform and the world-to-pixel matrix.
    void UpdateMatrices();
    // upAxis and forwardAxis from the rotation angles.
    void UpdateAxes();
    // The device viewport at the view's origin, of the full screen size in effect, depth 0 to 1.
    void ApplyViewport() const;
    // The camera part of another view (its matrices included), both dirty marks set.
    void CopyCameraFrom(const vhgl::CCamera& other);
    // A world point through worldToPixel: pixel x and y relative to the view's origin, the clip
    // depth in z, w 1; all 0 for a point in the eye's plane.
    [[nodiscard]] vhgl::S_VECTOR4 WorldToScreen(const vhgl::S_VECTOR4& world) const;

    vhgl::S_MATRIX inverseView{};
    vhgl::S_MATRIX screenTransform{};
    vhgl::S_MATRIX worldToPixel{};
    // Angles about x, y and z in radians (the fourth is not read).
    vhgl::S_VECTOR4 rotation{0.0f, 0.0f, 0.0f, 0.0f};
    vhgl::S_VECTOR4 upAxis{0.0f, 0.0f, 0.0f, 0.0f};
    vhgl::S_VECTOR4 forwardAxis{0.0f, 0.0f, 0.0f, 0.0f};
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float fovDegrees = 0.0f;
    float pitch = 0.0f;
    float yaw = 0.0f;
    // The view's height was the screen's when it was set up.
    std::uint8_t fullHeight = 0;
};

// The matrix turned by the axis-angle vector (axis x, y, z and the angle in w): with
// s = -sin(angle / 2) the quaternion (s x, s y, s z, cos(angle / 2)) gives R, and the matrix
// becomes R x matrix (so R turns by -angle about the axis).
void RotateMatrixAxisAngle(vhgl::S_MATRIX& matrix, const vhgl::S_VECTOR4& axisAngle);
