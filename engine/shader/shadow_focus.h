// Shadow focus and light projection: fitting a shadow light's view and projection to what the
// viewer sees. Mode 1 (a directional light) fits an orthographic box in light space to the
// receivers inside the camera frustum and the casters in front of them, stabilised against camera
// motion; mode 2 (a point light) a perspective towards the bounding sphere of the visible
// receivers; mode 3 (a spot light) a perspective along the spot direction, limited by its cone.
//
// Everything works on S_SHADOW_STATE, the part of a shadow mapper the focus reads and writes, so
// that a worker thread can run the same routines on a copy. Per frame: ResetFocus, ComputeFocus,
// the caster test for every caster (offered once a focus exists), BuildLightMatrix.
#pragma once

#include <cstdint>

#include "engine/scene/camera.h"
#include "engine/system/math_types.h"

namespace vhgl {

inline constexpr float kFocusEmptyMin = 3.3e33f;
inline constexpr float kFocusEmptyMax = -3.3e33f;
// Magnitudes at most this count as zero before a division.
inline constexpr float kFocusEpsilon = 1.1920929e-5f;
// Light kinds (and focus modes).
inline constexpr std::int32_t kShadowLightDirectional = 1;
inline constexpr std::int32_t kShadowLightPoint = 2;
inline constexpr std::int32_t kShadowLightSpot = 3;

// The viewer and the light of a frame. The light record runs from lightPosition (24 floats): the
// direction (w 0) or position (w 1), the spot direction (w 0), then the rest of the record: a
// point light's squared range at float 15, a spot light's at float 19 and its cone half-angle in
// radians at float 22.
struct S_SHADOW_SETUP {
    S_CAMERA viewerCamera = {};
    std::int32_t lightKind = 0;
    std::int32_t receiverBoxCount = 0;
    std::uint32_t reserved[2] = {};
    float light[24] = {};

    [[nodiscard]] S_VECTOR4 LightPosition() const { return {light[0], light[1], light[2], light[3]}; }
    [[nodiscard]] S_VECTOR4 SpotDirection() const { return {light[4], light[5], light[6], light[7]}; }
    [[nodiscard]] float PointRangeSquared() const { return light[15]; }
    [[nodiscard]] float SpotRangeSquared() const { return light[19]; }
    [[nodiscard]] float SpotHalfAngle() const { return light[22]; }
};

struct S_SHADOW_FOCUS1 {
    S_VECTOR4 focusMin{kFocusEmptyMin, kFocusEmptyMin, kFocusEmptyMin, 1};
    S_VECTOR4 focusMax{kFocusEmptyMax, kFocusEmptyMax, kFocusEmptyMax, 1};
    S_VECTOR4 casterMin{kFocusEmptyMin, kFocusEmptyMin, kFocusEmptyMin, 1};
    S_VECTOR4 casterMax{kFocusEmptyMax, kFocusEmptyMax, kFocusEmptyMax, 1};
    std::int32_t focusValid = 0;
    std::int32_t casterValid = 0;
    std::int32_t fitToFrustum = 0;
    std::int32_t mapWidth = 0;
    std::int32_t mapHeight = 0;
    S_MATRIX lightToWorld{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    float depthRange = 0.0f;
};

// The perspective modes' bounds (mode 2 and mode 3 records share them).
struct S_SHADOW_PERSPECTIVE_BOUNDS {
    float focusTanX = 0.0f;
    float focusTanY = 0.0f;
    float focusNear = kFocusEmptyMin;
    float focusFar = kFocusEmptyMax;
    float casterTanX = 0.0f;
    float casterTanY = 0.0f;
    float casterNear = kFocusEmptyMin;
    float casterFar = kFocusEmptyMax;
};

struct S_SHADOW_FOCUS2 : S_SHADOW_PERSPECTIVE_BOUNDS {
    S_VECTOR4 lightPositionCopy{0, 0, 0, 0};
    float minNear = 0.00001f;
    std::uint8_t focusValid = 0;
    std::int32_t casterValid = 0;
    float depthRange = 0.0f;
};

struct S_SHADOW_FOCUS3 : S_SHADOW_PERSPECTIVE_BOUNDS {
    float minNear = 0.00001f;
    float coneTan = 0.0f;
    std::uint8_t focusValid = 0;
    std::int32_t casterValid = 0;
    float depthRange = 0.0f;
};

// What the focus reads and writes of a shadow mapper.
struct S_SHADOW_STATE {
    S_SHADOW_SETUP setup;
    // Receiver boxes for the next ComputeFocus (cleared by it): rows 0-2 the half axes, row 3 the
    // centre.
    const S_MATRIX* receiverBoxes = nullptr;
    S_MATRIX lightView{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    S_MATRIX lightViewProjection{{{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 1}}};
    float depthParams[8] = {0, 0, -1, 0, 0, 0, 0, 1};
    std::uint32_t drawMask = 0;
    float lastCasterDepth = 0.0f;
    S_SHADOW_FOCUS1 focus1;
    S_SHADOW_FOCUS3 focus3;
    S_SHADOW_FOCUS2 focus2;
};

// A caster or receiver test: nonzero when the box (rows 0-2 half axes, row 3 centre) counts.
using ShadowBoxTest = bool (*)(S_SHADOW_STATE& state, const S_MATRIX& box);

// ---- the mapper's focus slots, each dispatching on setup.lightKind (nothing for other kinds)
bool ResetFocus(S_SHADOW_STATE& state);
bool ComputeFocus(S_SHADOW_STATE& state);
// The caster test of that mode once its focus is valid, else null.
[[nodiscard]] ShadowBoxTest GetCasterTest(const S_SHADOW_STATE& state, std::int32_t kind);
[[nodiscard]] ShadowBoxTest GetReceiverTest(std::int32_t kind);
void BuildLightMatrix(S_SHADOW_STATE& state);

// ---- geometry
// A convex body: eight corners (w 1), six inward planes (a point is inside when a x + b y + c z + d
// >= 0) and masks of the planes, edges and corners in use.
struct S_CONVEX_BODY {
    S_VECTOR4 corners[8];
    S_PLANE planes[6];
    std::uint32_t planeMask = 63;
    std::uint32_t edgeMask = 4095;
    std::uint32_t cornerMask = 255;
};
inline constexpr int kClipPointLimit = 48;

// Light views: x = normalize(up x direction), y = normalize(direction x x), z = direction.
[[nodiscard]] S_MATRIX BuildLightView(const S_VECTOR4& direction, const S_VECTOR4& up, const S_VECTOR4& origin);
// Rows right, up', forward, eye.
[[nodiscard]] S_MATRIX BuildCameraFrame(const S_VECTOR4& forward, const S_VECTOR4& up, const S_VECTOR4& eye);
void BuildFrustumBody(S_CONVEX_BODY& body, const S_VECTOR4& eye, const S_VECTOR4& forward, const S_VECTOR4& up,
                      const S_VECTOR4& right, float nearDistance, float farDistance, float tanX, float tanY);
// The viewer's frustum: corners from the camera frame, planes from the camera's view-projection
// (the frustum planes of the device layer turned inward).
void BuildViewerFrustumBody(S_CONVEX_BODY& body, const S_CAMERA& camera);
void BuildBoxBody(S_CONVEX_BODY& body, const S_MATRIX& box);
void BuildAabbBody(S_CONVEX_BODY& body, const S_VECTOR4& low, const S_VECTOR4& high);
// The corners of the intersection of two bodies, at most 48; the count.
int ClipBodies(S_VECTOR4 (&points)[kClipPointLimit], const S_CONVEX_BODY& a, const S_CONVEX_BODY& b);
void GrowBounds(S_VECTOR4& low, S_VECTOR4& high, const S_VECTOR4* points, int count, const S_MATRIX& matrix);
void BoxLightBounds(S_VECTOR4& low, S_VECTOR4& high, const S_MATRIX& box, const S_MATRIX& lightView,
                    const S_MATRIX& lightToWorld);
void BoxOwnBounds(S_VECTOR4& low, S_VECTOR4& high, const S_MATRIX& box);
[[nodiscard]] bool ConeTouchesSphere(const S_VECTOR4& sphere, float coneTan, float range);
void OrthoProjection(S_MATRIX& out, float halfWidth, float halfHeight, float nearDistance, float farDistance);
void PerspectiveFromTangents(S_MATRIX& out, float tanX, float tanY, float nearDistance, float farDistance);
// The up vector of a light view: (0, 1, 0), or (0, 0, 1) when |y| lies in [0.9988079, 1.0011921].
[[nodiscard]] S_VECTOR4 LightUpVector(const S_VECTOR4& direction);
// Mode 1's light box size: D halved while it stays greater than twice the extent.
[[nodiscard]] float QuantiseFocusSize(float diameter, float extent);

}  // namespace vhgl
