// The game's camera view (see view.h).
#include "render/view.h"

#include <cmath>

#include "app/frame_services.h"
#include "app/screen_settings.h"
#include "engine/system/matrix.h"

namespace {

constexpr vhgl::S_VECTOR4 kSetupEye{1000.0f, 116.0f, 2000.0f, 1.0f};
constexpr vhgl::S_VECTOR4 kSetupTarget{0.0f, 116.0f, 0.0f, 1.0f};
constexpr vhgl::S_VECTOR4 kUp{0.0f, 1.0f, 0.0f, 0.0f};

// Expects a unit quaternion, since nothing is normalised here. Each row is the image of an axis
// for row vectors: (0, 0.7071, 0, 0.7071), a quarter turn about y, gives row 0 = (0, 0, -1), so x
// goes to -z.
vhgl::S_MATRIX QuaternionMatrix(float qx, float qy, float qz, float qw) {
    vhgl::S_MATRIX m = vhgl::MatrixIdentity();
    m.m[0][0] = 1.0f - 2.0f * (qy * qy + qz * qz);
    m.m[0][1] = 2.0f * (qx * qy + qz * qw);
    m.m[0][2] = 2.0f * (qx * qz - qy * qw);
    m.m[1][0] = 2.0f * (qx * qy - qz * qw);
    m.m[1][1] = 1.0f - 2.0f * (qx * qx + qz * qz);
    m.m[1][2] = 2.0f * (qy * qz + qx * qw);
    m.m[2][0] = 2.0f * (qx * qz + qy * qw);
    m.m[2][1] = 2.0f * (qy * qz - qx * qw);
    m.m[2][2] = 1.0f - 2.0f * (qx * qx + qy * qy);
    return m;
}

}  // namespace

void RotateMatrixAxisAngle(vhgl::S_MATRIX& matrix, const vhgl::S_VECTOR4& axisAngle) {
    const float half = axisAngle.w * 0.5f;
    const float s = -std::sin(half);
    const vhgl::S_MATRIX r = QuaternionMatrix(s * axisAngle.x, s * axisAngle.y, s * axisAngle.z, std::cos(half));
    // With r on the left, a row vector meets the new turn first and the turns already in the
    // matrix after it.
    matrix = vhgl::MatrixMultiply(r, matrix);
}

CView::CView() {
    inverseView = vhgl::MatrixIdentity();
    screenTransform = vhgl::MatrixIdentity();
    worldToPixel = vhgl::MatrixIdentity();
}

void CView::Setup(const SParams* params) {
    SParams p;
    if (params != nullptr) {
        p = *params;
    } else {
        p.width = static_cast<float>(GetScreenWidth());
        p.height = static_cast<float>(GetScreenHeight());
    }
    const float aspect = p.height != 0.0f ? p.width / p.height : 1.0f;
    SetLookAt(kSetupEye, kSetupTarget, kUp, 0.0f, p.fovDegrees * kViewDegreesToRadians, p.nearClip, p.farClip, aspect,
              1.0f);
    // The matrices stay the identity until UpdateMatrices runs, so WorldToScreen gives no pixels
    // before that.
    inverseView = vhgl::MatrixIdentity();
    screenTransform = vhgl::MatrixIdentity();
    worldToPixel = vhgl::MatrixIdentity();
    x = p.x;
    y = p.y;
    width = p.width;
    height = p.height;
    rotation = vhgl::S_VECTOR4{0.0f, 0.0f, 0.0f, 0.0f};
    upAxis = vhgl::S_VECTOR4{0.0f, 1.0f, 0.0f, 0.0f};
    forwardAxis = vhgl::S_VECTOR4{0.0f, 0.0f, 1.0f, 0.0f};
    fovDegrees = p.fovDegrees;
    pitch = 0.0f;
    yaw = 0.0f;
    // Decided once here; a later change of the screen size does not update it.
    fullHeight = p.height == static_cast<float>(GetScreenHeight()) ? 1 : 0;
}

void CView::UpdateAxes() {
    vhgl::S_MATRIX m = vhgl::MatrixIdentity();
    // Each call puts its turn in front, so a vector is turned about z, then x, then y. With
    // rotation.y a quarter turn and the others 0, forward (0, 0, 1) becomes (-1, 0, 0).
    RotateMatrixAxisAngle(m, vhgl::S_VECTOR4{0.0f, 1.0f, 0.0f, rotation.y});
    RotateMatrixAxisAngle(m, vhgl::S_VECTOR4{1.0f, 0.0f, 0.0f, rotation.x});
    RotateMatrixAxisAngle(m, vhgl::S_VECTOR4{0.0f, 0.0f, 1.0f, rotation.z});
    upAxis = vhgl::Vec4Transform(vhgl::S_VECTOR4{0.0f, 1.0f, 0.0f, upAxis.w}, m);
    forwardAxis = vhgl::Vec4Transform(vhgl::S_VECTOR4{0.0f, 0.0f, 1.0f, forwardAxis.w}, m);
}

void CView::UpdateMatrices() {
    UpdateAxes();
    const float dx = eye.x - target.x;
    const float dy = eye.y - target.y;
    const float dz = eye.z - target.z;
    const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
    // With the eye on the target there is no direction to measure, so the last pitch and yaw stay.
    if (d > 0.0f) {
        pitch = static_cast<float>(std::asin(static_cast<double>(dy / d)));
        yaw = static_cast<float>(std::atan2(static_cast<double>(dx / d), static_cast<double>(dz / d)));
    }
    // Must come before the camera's update, which takes the angle from here; a value written
    // straight to fieldOfView is lost.
    fieldOfView = fovDegrees * kViewDegreesToRadians;
    (void)vhgl::CCamera::UpdateMatrices(true, true);
    if (!vhgl::MatrixInverse(inverseView, rolledView)) inverseView = vhgl::MatrixIdentity();
    screenTransform = vhgl::MatrixIdentity();
    // Maps device x and y from -1..1 to pixels, with y flipped because pixels count downwards. In
    // a 1280 x 720 view (-1, 1) becomes (0, 0) and (1, -1) becomes (1280, 720).
    screenTransform.m[0][0] = width * 0.5f;
    screenTransform.m[1][1] = -height * 0.5f;
    screenTransform.m[3][0] = width * 0.5f;
    screenTransform.m[3][1] = height * 0.5f;
    worldToPixel = vhgl::MatrixMultiply(viewProjection, screenTransform);
}

void CView::ApplyViewport() const {
    if (auto viewport = frame_services::GetFrameServices().setViewport; viewport != nullptr) {
        // The step through a signed integer keeps a negative origin defined, as converting a
        // negative float straight to unsigned is not.
        viewport(static_cast<std::uint32_t>(static_cast<std::int32_t>(x)),
                 static_cast<std::uint32_t>(static_cast<std::int32_t>(y)), static_cast<std::uint32_t>(GetScreenWidth()),
                 static_cast<std::uint32_t>(GetScreenHeight()), 0.0f, 1.0f);
    }
}

void CView::CopyCameraFrom(const vhgl::CCamera& other) {
    // Copies the camera part alone: fovDegrees stays this view's own, so a caller that wants the
    // other angle to survive UpdateMatrices must copy it too.
    static_cast<vhgl::S_CAMERA&>(*this) = static_cast<const vhgl::S_CAMERA&>(other);
    SetEye(eye);
    SetFieldOfView(fieldOfView);
}

vhgl::S_VECTOR4 CView::WorldToScreen(const vhgl::S_VECTOR4& world) const {
    const vhgl::S_VECTOR4 h = vhgl::Vec4Transform(world, worldToPixel);
    // Only a w of exactly 0 is caught; a point behind the eye still yields coordinates.
    if (h.w == 0.0f) return vhgl::S_VECTOR4{0.0f, 0.0f, 0.0f, 0.0f};
    return vhgl::S_VECTOR4{h.x / h.w, h.y / h.w, h.z / h.w, 1.0f};
}
