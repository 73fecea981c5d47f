// The shadow mapper's fitting operations as far as the shadow-map channel uses them, until the
// shadows are built: the bound records of the three fitting modes, and fits that box the
// receivers (the light-volume record the game writes first) and the casters in light space.
#pragma once

#include <cstdint>

#include "engine/system/math_types.h"

namespace vhgl {

struct S_SHADOW_BOUNDS_BOX {
    S_VECTOR4 receiverMin, receiverMax, casterMin, casterMax;
    std::uint32_t active, found;
    float largest;
    S_MATRIX matrix;  // brings casters into light space
};
struct S_SHADOW_BOUNDS_PERSPECTIVE {
    float nearValue, farLimit, largestX, largestY, nearestDepth, farthestDepth, epsilon;
    std::uint32_t active, found;
};
struct S_SHADOW_BOUNDS_SPHERE {
    float nearValue, farLimit, largestX, largestY, nearestDepth, farthestDepth, limit;
    std::uint32_t active, found;
};
void InitShadowBoundsBox(S_SHADOW_BOUNDS_BOX& record);
void InitShadowBoundsPerspective(S_SHADOW_BOUNDS_PERSPECTIVE& record);
void InitShadowBoundsSphere(S_SHADOW_BOUNDS_SPHERE& record);

// What a fit hands the shadow mapper: the light's view and projection and eight fitting values.
struct S_SHADOW_FIT {
    S_MATRIX view;
    S_MATRIX projection;
    float values[8];
};

// The shadow mapper's state the channel reads and writes.
struct S_SHADOW_MAPPER {
    std::uint32_t modeWord = 1;
    S_MATRIX view{};
    S_MATRIX projection{};
    float values[8] = {};
    std::uint32_t found = 0;
    std::uint8_t pendingFlag = 1;
    std::uint32_t lightMode = 0;
    float lightSlot[24] = {};
    std::uint32_t finished = 0;
};

// The light matrix of a light description (its first vector is the direction the light shines).
[[nodiscard]] S_MATRIX ShadowLightMatrix(const S_VECTOR4& direction);

// Receivers: the light-volume record (rows 0 and 1: the low and high corner, in world space)
// boxed in light space. The far limits of the perspective and sphere records come from its z.
void BeginShadowFitBox(S_SHADOW_BOUNDS_BOX& record, const S_MATRIX& light, const S_MATRIX& volume);
void BeginShadowFitPerspective(S_SHADOW_BOUNDS_PERSPECTIVE& record, const S_MATRIX& light, const S_MATRIX& volume);
void BeginShadowFitSphere(S_SHADOW_BOUNDS_SPHERE& record, const S_MATRIX& light, const S_MATRIX& volume);
// The view is the light matrix; the projection maps the boxed casters (or receivers) to the unit
// cube; the values are the box's corners.
void FinishShadowFitBox(S_SHADOW_BOUNDS_BOX& record, const S_MATRIX& light, S_SHADOW_FIT& fit);
void FinishShadowFitPerspective(S_SHADOW_BOUNDS_PERSPECTIVE& record, const S_MATRIX& light, S_SHADOW_FIT& fit);
void FinishShadowFitSphere(S_SHADOW_BOUNDS_SPHERE& record, const S_MATRIX& light, S_SHADOW_FIT& fit);

// The caster's unit box (-1 to 1 on each axis) through caster x record matrix x light, boxed.
void CasterBoxToLightSpace(S_BOX& out, const S_MATRIX& caster, const S_MATRIX& light, const S_MATRIX& record);
// The eight corners of the unit box through the matrix.
void TransformBoxCorners(S_VECTOR4 (&corners)[8], const S_MATRIX& matrix);
// Whether the sphere (centre, radius) reaches in front of the limit in depth.
[[nodiscard]] bool LightVolumeSphereTest(const S_VECTOR4& centre, float radius, float nearLimit, float farLimit);
// Counts the call.
void FinishShadowMatrices(S_SHADOW_MAPPER& mapper, std::uint32_t value);

}  // namespace vhgl
