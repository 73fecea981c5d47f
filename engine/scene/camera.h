// The engine's camera: a plain parameter block that scene passes copy whole, and the camera that
// keeps its view, rolled view, projection and their product up to date through two dirty marks.
// The camera is one node of the model attachment interface, so effects can follow it.
#pragma once

#include <cstdint>

#include "engine/scene/model_attachment.h"
#include "engine/system/math_types.h"

namespace vhgl {

inline constexpr std::uint32_t kCameraOrthographic = 0x1;
inline constexpr std::uint32_t kCameraReversedDepth = 0x2;

struct S_CAMERA {
    S_VECTOR4 eye;     // w goes into the camera's world matrix; callers set it to 1
    S_VECTOR4 target;
    S_VECTOR4 up;
    S_MATRIX view;            // right-handed look-at
    S_MATRIX rolledView;      // view turned by the roll: the view everything uses
    S_MATRIX projection;
    S_MATRIX viewProjection;  // rolledView x projection
    float nearClip;
    float farClip;
    float fieldOfView;  // vertical, radians
    float aspect;       // width / height
    float roll;         // radians about the view axis
    float zoom;         // orthographic scale, 1 = none
    std::uint32_t flags;
    float userScale;    // stored and copied, never read by the camera
};
static_assert(sizeof(S_CAMERA) == 48 + 4 * 64 + 32);

// The projection convention word: bit 1 set, clip depth from 0 at the near plane to 1 at the far.
[[nodiscard]] constexpr std::uint32_t GetProjectionConvention() { return 2; }

// Right-handed orthographic projection: m00 = 2 / width, m11 = 2 / height; with convention bit 1
// m22 = 1 / (n - f) and m32 = n / (n - f); m33 = 1 / zoom (exactly 1 for a zoom of 1); every
// other element 0.
S_MATRIX& BuildOrthoProjection(S_MATRIX& out, float width, float height, float n, float f, std::uint32_t convention,
                               float zoom);

class CCamera : public S_CAMERA, public IModelAttachment {
public:
    // Clears `flags` only; the owner calls SetLookAt before the first use.
    CCamera();
    // A copy of the block with both dirty marks set.
    explicit CCamera(const S_CAMERA& block);

    // Sets zoom 1, rebuilds every matrix at once and leaves both marks clear.
    void SetLookAt(const S_VECTOR4& eyeAt, const S_VECTOR4& targetAt, const S_VECTOR4& upDirection, float rollAngle,
                   float verticalFieldOfView, float nearDistance, float farDistance, float widthOverHeight,
                   float scale);
    void SetEye(const S_VECTOR4& v);
    void SetTarget(const S_VECTOR4& v);
    void SetClipPlanes(float nearDistance, float farDistance);
    void SetFieldOfView(float verticalFieldOfView);
    void SetAspect(float widthOverHeight);

    // Rebuilds what is dirty (or forced); true when viewProjection was rebuilt.
    bool UpdateMatrices(bool forceView, bool forceProjection);
    // Moves eye along the view axis, a positive distance towards the target; the target moves
    // along when the step would reach it.
    void Dolly(float distance);

    [[nodiscard]] bool IsViewDirty() const { return viewDirty_ != 0; }
    [[nodiscard]] bool IsProjectionDirty() const { return projectionDirty_ != 0; }

    // The attachment operations; the camera is one node and ignores the node argument. They read
    // the matrices as they are: call UpdateMatrices first.
    void GetNodeWorldMatrix(int node, S_MATRIX* out) override;
    void GetNodeInverseMatrix(int node, S_MATRIX* out) override;
    void MultiplyByNodeMatrix(int node, S_MATRIX* out, const S_MATRIX* in) override;
    void GetNodeMatrix(int node, S_MATRIX* out) override;
    [[nodiscard]] S_MATRIX* GetNodeMatrixPointer(int node) override;

private:
    void RebuildView();
    void RebuildProjection();

    std::uint8_t viewDirty_ = 0;
    std::uint8_t projectionDirty_ = 0;
};

// A copy of a camera mirrored in the horizontal plane y = height: its view is the source's view
// after the reflection in the plane (so that the picture is the mirror image the water shows, with
// the winding of every triangle turned over), its eye and target the source's mirrored, its field
// of view the source's times the factor. The source's matrices must be up to date.
void ReflectCameraInPlane(CCamera& out, const S_CAMERA& source, float height, float fovScale);

}  // namespace vhgl
