/*
 * Builds a camera's view, rolled view, projection and combined matrices from its parameters. The
 * small setters store a value and set a dirty mark, and the matrices stay as they were until
 * UpdateMatrices runs; SetLookAt rebuilds at once. Dolly updates first because it reads the view
 * axis, then marks the view dirty again. The node methods use rolledView and eye without updating
 * them. Points are row vectors, so translation sits in row 3 and products apply from left to
 * right.
 */
#include "engine/scene/camera.h"

#include <cmath>

#include "engine/system/matrix.h"

namespace vhgl {

namespace {

S_VECTOR3 Xyz(const S_VECTOR4& v) { return {v.x, v.y, v.z}; }

// The camera-to-world matrix: the transposed rotation of the rolled view, the eye as row 3.
S_MATRIX CameraToWorld(const S_CAMERA& c) {
    S_MATRIX m{};
    for (int i = 0; i < 3; ++i) {
        // The rotation's inverse is its transpose, and the eye is where the camera's origin lies
        // in the world, so no general matrix inversion is needed.
        for (int j = 0; j < 3; ++j) m.m[i][j] = c.rolledView.m[j][i];
        m.m[i][3] = 0.0f;
    }
    m.m[3][0] = c.eye.x;
    m.m[3][1] = c.eye.y;
    m.m[3][2] = c.eye.z;
    m.m[3][3] = c.eye.w;
    return m;
}

}  // namespace

S_MATRIX& BuildOrthoProjection(S_MATRIX& out, float width, float height, float n, float f, std::uint32_t convention,
                               float zoom) {
    out = S_MATRIX{};
    out.m[0][0] = 2.0f / width;
    out.m[1][1] = 2.0f / height;
    // With n = 1 and f = 101 both elements are -0.01: a point at z = -1 gets depth 0.01 - 0.01 =
    // 0, one at z = -101 gets 1.01 - 0.01 = 1.
    if ((convention & 0x2u) != 0) {
        out.m[2][2] = 1.0f / (n - f);
        out.m[3][2] = n / (n - f);
    }
    // This element becomes the clip w, so a zoom of 2 gives w = 0.5 and the divide doubles x and
    // y.
    out.m[3][3] = zoom == 1.0f ? 1.0f : 1.0f / zoom;
    return out;
}

CCamera::CCamera() : S_CAMERA() { flags = 0; }

CCamera::CCamera(const S_CAMERA& block) : S_CAMERA(block), viewDirty_(1), projectionDirty_(1) {}

void CCamera::SetLookAt(const S_VECTOR4& eyeAt, const S_VECTOR4& targetAt, const S_VECTOR4& upDirection,
                        float rollAngle, float verticalFieldOfView, float nearDistance, float farDistance,
                        float widthOverHeight, float scale) {
    eye = eyeAt;
    target = targetAt;
    up = upDirection;
    roll = rollAngle;
    fieldOfView = verticalFieldOfView;
    nearClip = nearDistance;
    farClip = farDistance;
    aspect = widthOverHeight;
    userScale = scale;
    zoom = 1.0f;
    viewDirty_ = 0;
    // RebuildView below handles the view itself; this mark makes UpdateMatrices rebuild the
    // projection and then the product, which picks up the new rolledView as well.
    projectionDirty_ = 1;
    RebuildView();
    (void)UpdateMatrices(false, false);
}

void CCamera::SetEye(const S_VECTOR4& v) {
    eye = v;
    viewDirty_ = 1;
}

void CCamera::SetTarget(const S_VECTOR4& v) {
    target = v;
    viewDirty_ = 1;
}

void CCamera::SetClipPlanes(float nearDistance, float farDistance) {
    nearClip = nearDistance;
    farClip = farDistance;
    projectionDirty_ = 1;
}

void CCamera::SetFieldOfView(float verticalFieldOfView) {
    fieldOfView = verticalFieldOfView;
    projectionDirty_ = 1;
}

void CCamera::SetAspect(float widthOverHeight) {
    aspect = widthOverHeight;
    projectionDirty_ = 1;
}

// Writes view and rolledView but not viewProjection, so the caller still has to form the product.
void CCamera::RebuildView() {
    view = MatrixLookAtRH(Xyz(eye), Xyz(target), Xyz(up));
    // A roll of +0 or -0 copies the view bit for bit; anything else, NaN included, rotates.
    if (roll != 0.0f || std::isnan(roll)) {
        RotateMatrixZ(rolledView, view, -roll);
    } else {
        rolledView = view;
    }
}

void CCamera::RebuildProjection() {
    float n = nearClip;
    float f = farClip;
    // Swapping the planes puts depth 0 at the far plane and 1 at the near one, with the formulas
    // below unchanged.
    if ((flags & kCameraReversedDepth) != 0) {
        n = farClip;
        f = nearClip;
    }
    if ((flags & kCameraOrthographic) != 0) {
        const float dx = target.x - eye.x;
        const float dy = target.y - eye.y;
        const float dz = target.z - eye.z;
        // The height a perspective view would show at the target's distance, so things there keep
        // their size when zoom is 1. At distance 10 and a field of view of pi / 2, h is 20.
        const float h = 2.0f * std::sqrt(dx * dx + dy * dy + dz * dz) * std::tan(fieldOfView * 0.5f);
        (void)BuildOrthoProjection(projection, aspect * h, h, n, f, GetProjectionConvention(), zoom);
        return;
    }
    const float yScale = 1.0f / (std::tan(fieldOfView * 0.5f) * 1.0f);
    projection = S_MATRIX{};
    projection.m[0][0] = yScale / aspect;
    projection.m[1][1] = yScale;
    // With n = 1 and f = 101 this is -1.01, and so is the term below; z = -1 gives 0, and z = -101
    // gives 101, which the divide by w turns into 1.
    projection.m[2][2] = f / (n - f);
    projection.m[3][2] = projection.m[2][2] * n;
    // The camera looks along negative z, so w = -z is positive in front of it.
    projection.m[2][3] = -1.0f;
}

bool CCamera::UpdateMatrices(bool forceView, bool forceProjection) {
    bool ran = false;
    if (viewDirty_ != 0 || forceView) {
        viewDirty_ = 0;
        RebuildView();
        ran = true;
    }
    if (projectionDirty_ != 0 || forceProjection) {
        projectionDirty_ = 0;
        RebuildProjection();
        ran = true;
    }
    if (!ran) return false;
    // Either part changing makes the old product stale, so it is formed once after both rebuilds.
    viewProjection = MatrixMultiply(rolledView, projection);
    return true;
}

void CCamera::Dolly(float distance) {
    (void)UpdateMatrices(false, false);
    // Column 2 of the rolled view is the unit axis pointing backwards from the camera, hence the
    // minus sign for a forward step.
    const float dx = -distance * rolledView.m[0][2];
    const float dy = -distance * rolledView.m[1][2];
    const float dz = -distance * rolledView.m[2][2];
    const float tx = target.x - eye.x;
    const float ty = target.y - eye.y;
    const float tz = target.z - eye.z;
    // Comparing squares saves a root. With the target 4 away, a step of 5 moves the target by 5
    // too, so it stays 4 ahead instead of ending up behind the eye.
    if (distance > 0.0f && distance * distance >= tx * tx + ty * ty + tz * tz) {
        target.x += dx;
        target.y += dy;
        target.z += dz;
    }
    eye.x += dx;
    eye.y += dy;
    eye.z += dz;
    viewDirty_ = 1;
}

void CCamera::GetNodeWorldMatrix(int node, S_MATRIX* out) {
    (void)node;
    *out = CameraToWorld(*this);
}

// rolledView already maps world to camera, which is the inverse of what GetNodeWorldMatrix
// returns.
void CCamera::GetNodeInverseMatrix(int node, S_MATRIX* out) {
    (void)node;
    *out = rolledView;
}

// The input is applied first, so an offset in it is measured along the camera's own axes.
void CCamera::MultiplyByNodeMatrix(int node, S_MATRIX* out, const S_MATRIX* in) {
    (void)node;
    *out = MatrixMultiply(*in, CameraToWorld(*this));
}

void CCamera::GetNodeMatrix(int node, S_MATRIX* out) {
    (void)node;
    *out = CameraToWorld(*this);
}

S_MATRIX* CCamera::GetNodeMatrixPointer(int node) {
    (void)node;
    // The world matrix is built on request and not stored, so there is nothing to point at;
    // callers have to accept null.
    return nullptr;
}

void ReflectCameraInPlane(CCamera& out, const S_CAMERA& source, float height, float fovScale) {
    S_VECTOR4 eyeAt = source.eye;
    S_VECTOR4 targetAt = source.target;
    // With the plane at height 3, an eye at y = 10 goes to y = -4.
    eyeAt.y = 2.0f * height - eyeAt.y;
    targetAt.y = 2.0f * height - targetAt.y;
    // The flags go in before SetLookAt because the projection it builds depends on them.
    out.flags = source.flags;
    out.SetLookAt(eyeAt, targetAt, source.up, source.roll, source.fieldOfView * fovScale, source.nearClip,
                  source.farClip, source.aspect, source.userScale);
    // p x mirror = (x, 2 height - y, z): the world reflected before the source's view.
    S_MATRIX mirror = MatrixIdentity();
    mirror.m[1][1] = -1.0f;
    mirror.m[3][1] = 2.0f * height;
    // A look-at cannot contain a reflection, so the views from SetLookAt are replaced while its
    // projection is kept. Both dirty marks are clear by now; a later view rebuild on this camera
    // would lose the mirror.
    out.view = MatrixMultiply(mirror, source.view);
    out.rolledView = MatrixMultiply(mirror, source.rolledView);
    out.viewProjection = MatrixMultiply(out.rolledView, out.projection);
}

}  // namespace vhgl
