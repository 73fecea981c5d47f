// The shadow mapper's fitting operations for the shadow-map worker, which fits the light on a
// thread of its own: the bound records of the three fitting modes, the receiver side taken from
// the light-volume record the game writes first, and the finish that turns the bounds into the
// light's view, projection and depth values through the mapper's own focus projection
// (shadow_focus.h), so that the worker's result reads as the mapper's own focus would.
#pragma once

#include <cstdint>

#include "engine/shader/shadow_focus.h"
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
// Keeps the limit word, which the worker sets from the result before it begins.
void InitShadowBoundsSphere(S_SHADOW_BOUNDS_SPHERE& record);

// What a fit gives the shadow mapper: the light's view and projection and its eight depth values
// (the layout of the mapper's depthParams).
struct S_SHADOW_FIT {
    S_MATRIX view;
    S_MATRIX projection;
    float values[8];
};

// The light view of a light's direction, from the origin, with the mapper's up vector.
[[nodiscard]] S_MATRIX ShadowLightMatrix(const S_VECTOR4& direction);

// Receivers: the light-volume record (rows 0 and 1: the low and high corner, in world space)
// boxed in light space. The perspective and sphere records take their depth range from it.
void BeginShadowFitBox(S_SHADOW_BOUNDS_BOX& record, const S_MATRIX& light, const S_MATRIX& volume);
void BeginShadowFitPerspective(S_SHADOW_BOUNDS_PERSPECTIVE& record, const S_MATRIX& light, const S_MATRIX& volume);
void BeginShadowFitSphere(S_SHADOW_BOUNDS_SPHERE& record, const S_MATRIX& light, const S_MATRIX& volume);
// The view is the light matrix; the projection and the values are those of the mapper's focus
// projection over the bounds (an orthographic box for mode 1, a perspective for modes 2 and 3).
// Without a caster found the projection is the mapper's empty one.
void FinishShadowFitBox(const S_SHADOW_BOUNDS_BOX& record, const S_MATRIX& light, S_SHADOW_FIT& fit);
void FinishShadowFitPerspective(const S_SHADOW_BOUNDS_PERSPECTIVE& record, const S_MATRIX& light, S_SHADOW_FIT& fit);
void FinishShadowFitSphere(const S_SHADOW_BOUNDS_SPHERE& record, const S_MATRIX& light, S_SHADOW_FIT& fit);

// The caster's unit box (-1 to 1 on each axis) through caster x record matrix x light, boxed.
void CasterBoxToLightSpace(S_BOX& out, const S_MATRIX& caster, const S_MATRIX& light, const S_MATRIX& record);
// The eight corners of the unit box through the matrix.
void TransformBoxCorners(S_VECTOR4 (&corners)[8], const S_MATRIX& matrix);
// Whether the sphere (centre, radius) reaches into the depth range between the limits.
[[nodiscard]] bool LightVolumeSphereTest(const S_VECTOR4& centre, float radius, float nearLimit, float farLimit);
// After a worker's result was applied to the mapper (its light view, view-projection and depth
// values): the directional focus's light-to-world matrix becomes the inverse of the light view,
// as the mapper's own focus leaves it. Other modes keep no such matrix.
void FinishShadowMatrices(S_SHADOW_STATE& mapper, std::uint32_t mode);

}  // namespace vhgl
