/*
 * Gives each emitter shape kind a row of functions that measure it, draw random points on or in
 * it, test a point against it and fold a stray point back. A record holds input parameters
 * followed by numbers derived from them; the precompute operation fills the derived ones, so it
 * must run after the inputs change and before measuring, sampling or testing. Sampling sends its
 * points through the record's matrix, while the containment and wrap functions take coordinates in
 * the shape's own frame. A loaded record goes through CheckEmitterShape before BindShapeOps uses
 * its kind as an index. One kind carries counted texture references instead of parameters.
 */
#include "engine/effect/emitter_shape.h"

#include <cmath>
#include <cstring>

#include "engine/device/graphics_device.h"
#include "engine/device/texture.h"
#include "engine/effect/effect_random.h"
#include "engine/system/matrix.h"

namespace vhgl {

namespace {

using S = S_EMITTER_SHAPE;

constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;
// Just under 2, the cosine span from pole to pole; a span at or above it counts as the full polar
// range.
constexpr float kFullPolar = 1.9999881f;
// Just under a full turn, so that rounding in the two angles cannot turn a closed shape into one
// with a thin gap.
constexpr float kNearFullTurn = 6.2831736f;

// Inputs come first in the parameter array and derived values fill the rest: kind 0 has 11
// parameters and 6 inputs, so its precompute writes p[6] to p[10]. Changing a count here means
// changing the matching precompute and the record size.
struct S_SHAPE_KIND {
    int dimension, params, inputs;
};
constexpr S_SHAPE_KIND kKinds[kShapeKindCount] = {
    {3, 11, 6}, {3, 3, 3}, {3, 8, 5}, {2, 7, 5}, {2, 7, 4}, {2, 2, 2},
    {2, 4, 4}, {2, 7, 5}, {1, 3, 3}, {1, 1, 1}, {0, 0, 0}, {0, 0, 0},
};

// Determinant of the upper 3x3, the factor by which the matrix scales volume. It is negative for a
// mirroring matrix, which is why the callers take the absolute value.
float Det3(const S_MATRIX& m) {
    return m.m[0][0] * (m.m[1][1] * m.m[2][2] - m.m[1][2] * m.m[2][1]) -
           m.m[0][1] * (m.m[1][0] * m.m[2][2] - m.m[1][2] * m.m[2][0]) +
           m.m[0][2] * (m.m[1][0] * m.m[2][1] - m.m[1][1] * m.m[2][0]);
}
// Points are row vectors, so a row's length is the scale along that local axis. The product of two
// row lengths is the exact area scale when those rows are perpendicular.
float RowLength(const S_MATRIX& m, int row) {
    return std::sqrt(m.m[row][0] * m.m[row][0] + m.m[row][1] * m.m[row][1] + m.m[row][2] * m.m[row][2]);
}

// The fourth coordinate is 1 so that the matrix's translation row applies.
S_VECTOR4* Place(const S* s, float x, float y, float z, S_VECTOR4* out) {
    *out = Vec4Transform({x, y, z, 1.0f}, s->matrix);
    return out;
}

// sin and cos of an azimuth drawn between `from` and `to`.
void Azimuth(const float* p, int from, float* sine, float* cosine) {
    // An angle of zero points along +z and grows towards +x: x takes the sine and z the cosine.
    // The slope tests in InsideAzimuth rely on the same convention.
    const float phi = p[from] + EffectRandom() * (p[from + 1] - p[from]);
    SinCos(phi, sine, cosine);
}

// --- the per-kind operations ------------------------------------------------------------------

template <int kKind>
int Dimension(const S*) { return kKinds[kKind].dimension; }
template <int kKind>
int ParamCount(const S*) { return kKinds[kKind].params; }
template <int kKind>
int InputCount(const S*) { return kKinds[kKind].inputs; }

// Volume as cubed-radius difference times cosine span times azimuth span over three. A full unit
// ball with an identity matrix gives 1 * 2 * 2pi / 3 = 4pi/3.
float MeasureShellSector(const S* s) {
    const float* p = s->params;
    return std::fabs(Det3(s->matrix) * p[6] * (p[8] - p[7]) * (p[3] - p[2]) / 3.0f);
}
float MeasureBox(const S* s) { return std::fabs(Det3(s->matrix) * s->params[0] * s->params[1] * s->params[2]); }
float MeasureCylinderSector(const S* s) {
    const float* p = s->params;
    return std::fabs(Det3(s->matrix) * p[4] * p[5] * (p[3] - p[2]) * 0.5f);
}
float MeasureSpherePatch(const S* s) {
    const float* p = s->params;
    return std::fabs((p[6] - p[5]) * (p[2] - p[1])) * p[0] * p[0];
}
// The ring lies in the local xz plane, so the x and z rows scale it. p[4] is the difference of the
// squared radii.
float MeasureRing(const S* s) {
    const float* p = s->params;
    return std::fabs(RowLength(s->matrix, 0) * RowLength(s->matrix, 2) * p[4] * (p[3] - p[2]) * 0.5f);
}
float MeasureRectangle(const S* s) {
    return std::fabs(RowLength(s->matrix, 0) * RowLength(s->matrix, 2) * s->params[0] * s->params[1]);
}
float MeasureCylinderSide(const S* s) {
    const float* p = s->params;
    return std::fabs((p[2] - p[1]) * p[3] * p[0]);
}
// Side area with p[0] and p[1] as distances along the slope from the apex. Lengths 0 to 2 at 30
// degrees over a full turn give 0.5 * 4 * 2pi * 0.5 = 2pi.
float MeasureCone(const S* s) {
    const float* p = s->params;
    return std::fabs(std::sin(p[4]) * p[5] * (p[3] - p[2]) * 0.5f);
}
float MeasureArc(const S* s) { return std::fabs((s->params[2] - s->params[1]) * s->params[0]); }
float MeasureSegment(const S* s) { return RowLength(s->matrix, 1) * s->params[0]; }
float MeasurePoint(const S*) { return 1.0f; }

S_VECTOR4* SampleShellSector(const S* s, S_VECTOR4* out) {
    const float* p = s->params;
    float sine = 0.0f, cosine = 0.0f;
    Azimuth(p, 2, &sine, &cosine);
    const float c = p[7] + EffectRandom() * (p[8] - p[7]);
    const float sp = std::sqrt(1.0f - c * c);
    const float ratio = p[0] / p[1];
    const float k = ratio * ratio * ratio;
    const float rho = p[1] * CubeRoot(k + EffectRandom() * (1.0f - k));
    return Place(s, rho * sp * sine, rho * c, rho * sp * cosine, out);
}
S_VECTOR4* SampleBox(const S* s, S_VECTOR4* out) {
    const float x = (EffectRandom() - 0.5f) * s->params[0];
    const float y = (EffectRandom() - 0.5f) * s->params[1];
    const float z = (EffectRandom() - 0.5f) * s->params[2];
    return Place(s, x, y, z, out);
}
S_VECTOR4* SampleCylinderSector(const S* s, S_VECTOR4* out) {
    const float* p = s->params;
    float sine = 0.0f, cosine = 0.0f;
    Azimuth(p, 2, &sine, &cosine);
    const float y = (EffectRandom() - 0.5f) * p[4];
    // Interpolating the squared radius keeps the density even over the cross-section; an even draw
    // of the radius would crowd the axis. Radii 1 and 2 with a draw of 0.5 give sqrt(2.5), about
    // 1.58.
    const float rho = std::sqrt(EffectRandom() * p[5] + p[0] * p[0]);
    return Place(s, rho * sine, y, rho * cosine, out);
}
S_VECTOR4* SampleSpherePatch(const S* s, S_VECTOR4* out) {
    const float* p = s->params;
    float sine = 0.0f, cosine = 0.0f;
    Azimuth(p, 1, &sine, &cosine);
    const float c = p[5] + EffectRandom() * (p[6] - p[5]);
    const float sp = std::sqrt(1.0f - c * c);
    return Place(s, p[0] * sp * sine, p[0] * c, p[0] * sp * cosine, out);
}
S_VECTOR4* SampleRing(const S* s, S_VECTOR4* out) {
    const float* p = s->params;
    float sine = 0.0f, cosine = 0.0f;
    Azimuth(p, 2, &sine, &cosine);
    const float rho = std::sqrt(EffectRandom() * p[4] + p[0] * p[0]);
    return Place(s, rho * sine, 0.0f, rho * cosine, out);
}
S_VECTOR4* SampleRectangle(const S* s, S_VECTOR4* out) {
    const float x = (EffectRandom() - 0.5f) * s->params[0];
    const float z = (EffectRandom() - 0.5f) * s->params[1];
    return Place(s, x, 0.0f, z, out);
}
S_VECTOR4* SampleCylinderSide(const S* s, S_VECTOR4* out) {
    const float* p = s->params;
    float sine = 0.0f, cosine = 0.0f;
    Azimuth(p, 1, &sine, &cosine);
    const float y = (EffectRandom() - 0.5f) * p[3];
    return Place(s, p[0] * sine, y, p[0] * cosine, out);
}
// The area of a strip grows with its distance from the apex, so the squared length is interpolated
// as for a ring. p[6] is the cosine of the opening angle, and the root recovers its sine, which is
// non-negative for angles from 0 to pi.
S_VECTOR4* SampleCone(const S* s, S_VECTOR4* out) {
    const float* p = s->params;
    float sine = 0.0f, cosine = 0.0f;
    Azimuth(p, 2, &sine, &cosine);
    const float length = std::sqrt(EffectRandom() * p[5] + p[0] * p[0]);
    const float sa = std::sqrt(1.0f - p[6] * p[6]);
    return Place(s, length * sa * sine, length * p[6], length * sa * cosine, out);
}
S_VECTOR4* SampleArc(const S* s, S_VECTOR4* out) {
    float sine = 0.0f, cosine = 0.0f;
    Azimuth(s->params, 1, &sine, &cosine);
    return Place(s, s->params[0] * sine, 0.0f, s->params[0] * cosine, out);
}
S_VECTOR4* SampleSegment(const S* s, S_VECTOR4* out) {
    return Place(s, 0.0f, (EffectRandom() - 0.5f) * s->params[0], 0.0f, out);
}
// Takes the matrix's translation row directly, with its fourth element as w, and draws no random
// number.
S_VECTOR4* SamplePointShape(const S* s, S_VECTOR4* out) {
    *out = {s->matrix.m[3][0], s->matrix.m[3][1], s->matrix.m[3][2], s->matrix.m[3][3]};
    return out;
}

// The sampler is a template argument, so each kind gets its own loop without a pointer call per
// point. The output needs room for count vectors; a count of zero or less writes nothing.
template <S_VECTOR4* (*kSample)(const S*, S_VECTOR4*)>
void SampleMany(const S* s, int count, S_VECTOR4* out) {
    for (int i = 0; i < count; ++i) kSample(s, &out[i]);
}

// The azimuth range [a, b] with slopes sa = tan(a) and sb = tan(b) from the parameters.
float IntoHalfTurns(float a) {
    // Steps of a half turn; a value no step can move (infinite, NaN) stays as it is.
    for (int guard = 0; a < -kPi && guard < 1 << 16; ++guard) a += kPi;
    for (int guard = 0; a > kPi && guard < 1 << 16; ++guard) a -= kPi;
    return a;
}
// The start edge is the line x = sa * z. Past a quarter turn the cosine is negative, and dividing
// by it flips the comparison. With a = 0 the test is x >= 0; with a = 3pi/4 it is x <= -z, which
// accepts the direction (x 0, z -1) at angle pi.
bool StartHolds(float a, float sa, float x, float z) {
    return std::fabs(IntoHalfTurns(a)) < kHalfPi ? x >= sa * z : x <= sa * z;
}
// Mirror of StartHolds for the closing edge, so its comparisons run the other way.
bool EndHolds(float b, float sb, float x, float z) {
    return std::fabs(IntoHalfTurns(b)) < kHalfPi ? x <= sb * z : x >= sb * z;
}
// A sector narrower than a half turn is the overlap of two half planes; a wider one is their
// union. From -3pi/4 to 3pi/4 the point x 0, z 1 passes the start test, while x 0, z -1 fails both
// and is outside. The slopes must be the tangents of the same a and b.
bool InsideAzimuth(float a, float b, float sa, float sb, float x, float z) {
    if (b - a < kPi) return StartHolds(a, sa, x, z) && EndHolds(b, sb, x, z);
    if (b - a < kNearFullTurn) return StartHolds(a, sa, x, z) || EndHolds(b, sb, x, z);
    return true;
}

bool ContainsShellSector(const S* s, const S_VECTOR4* q) {
    const float* p = s->params;
    const float d2 = q->x * q->x + q->y * q->y + q->z * q->z;
    if (d2 > p[1] * p[1] || d2 < p[0] * p[0]) return false;
    // The polar test compares y with cosine times distance, which avoids a division and so accepts
    // a distance of zero. A full range skips it, sparing the square root and rounding trouble at
    // the poles.
    if (p[8] - p[7] < kFullPolar) {
        const float d = std::sqrt(d2);
        if (q->y < p[7] * d || q->y > p[8] * d) return false;
    }
    // The start slope is stored after the end slope, hence p[10] before p[9]. The cylinder and
    // ring keep the same reversed order.
    return InsideAzimuth(p[2], p[3], p[10], p[9], q->x, q->z);
}
bool ContainsBox(const S* s, const S_VECTOR4* q) {
    const float* p = s->params;
    return std::fabs(q->x) < p[0] / 2 && std::fabs(q->y) < p[1] / 2 && std::fabs(q->z) < p[2] / 2;
}
bool ContainsCylinderSector(const S* s, const S_VECTOR4* q) {
    const float* p = s->params;
    if (q->y < -p[4] / 2 || q->y > p[4] / 2) return false;
    const float r2 = q->x * q->x + q->z * q->z;
    if (r2 > p[1] * p[1] || r2 < p[0] * p[0]) return false;
    return InsideAzimuth(p[2], p[3], p[7], p[6], q->x, q->z);
}
// The height y is not looked at, so points above or below the ring pass too. The rectangle
// likewise ignores y, and the segment ignores x and z.
bool ContainsRing(const S* s, const S_VECTOR4* q) {
    const float* p = s->params;
    const float r2 = q->x * q->x + q->z * q->z;
    if (r2 > p[1] * p[1] || r2 < p[0] * p[0]) return false;
    return InsideAzimuth(p[2], p[3], p[6], p[5], q->x, q->z);
}
bool ContainsRectangle(const S* s, const S_VECTOR4* q) {
    return std::fabs(q->x) < s->params[0] / 2 && std::fabs(q->z) < s->params[1] / 2;
}
bool ContainsSegment(const S* s, const S_VECTOR4* q) { return std::fabs(q->y) < s->params[0] / 2; }
// Used by the kinds without an inside test, for which every point counts as outside.
bool ContainsNothing(const S*, const S_VECTOR4*) { return false; }

void PrecomputeShellSector(S* s) {
    float* p = s->params;
    p[6] = p[1] * p[1] * p[1] - p[0] * p[0] * p[0];
    // The cosine falls as the angle grows, so the larger angle gives the lower bound: angles 0 and
    // pi store p[7] = -1 and p[8] = 1. ContainsShellSector depends on this order.
    p[7] = std::cos(p[5]);
    p[8] = std::cos(p[4]);
    p[9] = std::tan(p[3]);
    p[10] = std::tan(p[2]);
}
void PrecomputeCylinderSector(S* s) {
    float* p = s->params;
    p[5] = p[1] * p[1] - p[0] * p[0];
    p[6] = std::tan(p[3]);
    p[7] = std::tan(p[2]);
}
void PrecomputeSpherePatch(S* s) {
    float* p = s->params;
    // The two angles swap places here for the same reason as in the shell sector, leaving p[5] the
    // lower cosine.
    p[5] = std::cos(p[4]);
    p[6] = std::cos(p[3]);
}
void PrecomputeRing(S* s) {
    float* p = s->params;
    p[4] = p[1] * p[1] - p[0] * p[0];
    p[5] = std::tan(p[3]);
    p[6] = std::tan(p[2]);
}
void PrecomputeCone(S* s) {
    float* p = s->params;
    p[5] = p[1] * p[1] - p[0] * p[0];
    p[6] = std::cos(p[4]);
}
void PrecomputeNothing(S*) {}

// Scale that reflects a radius at the boundary it crossed. With inner 1, d = 0.25 gives 7, a new
// radius of 1.75; with outer 2, d = 2.5 gives 0.6, a new radius of 1.5. A distance of zero takes
// the last return, which avoids dividing by it.
float RadialFactor(float d, float inner, float outer) {
    if (d > 0.0f && d < inner) return (2.0f * inner - d) / d;
    if (d > outer) return (2.0f * outer - d) / d;
    return 1.0f;
}
// Moves a coordinate by one full width: with h = 2, 2.5 becomes -1.5. It makes a single step, so 7
// becomes 3 and is still outside.
float AxisFold(float c, float h) { return c > h ? c - 2.0f * h : c < -h ? c + 2.0f * h : c; }

// The negated factor puts the point on the opposite side of the centre, so one that leaves through
// the outer surface comes back in across from it. A point already between the radii has factor 1
// and is mirrored too. The vector is computed in full before it is stored, so out may be q itself.
S_VECTOR4* WrapShellSector(const S* s, S_VECTOR4* out, const S_VECTOR4* q) {
    const float f = RadialFactor(std::sqrt(q->x * q->x + q->y * q->y + q->z * q->z), s->params[0], s->params[1]);
    *out = {-f * q->x, -f * q->y, -f * q->z, q->w};
    return out;
}
S_VECTOR4* WrapBox(const S* s, S_VECTOR4* out, const S_VECTOR4* q) {
    const float* p = s->params;
    *out = {AxisFold(q->x, p[0] / 2), AxisFold(q->y, p[1] / 2), AxisFold(q->z, p[2] / 2), q->w};
    return out;
}
S_VECTOR4* WrapCylinderSector(const S* s, S_VECTOR4* out, const S_VECTOR4* q) {
    const float f = RadialFactor(std::sqrt(q->x * q->x + q->z * q->z), s->params[0], s->params[1]);
    *out = {-f * q->x, AxisFold(q->y, s->params[4] / 2), -f * q->z, q->w};
    return out;
}
S_VECTOR4* WrapRing(const S* s, S_VECTOR4* out, const S_VECTOR4* q) {
    const float f = RadialFactor(std::sqrt(q->x * q->x + q->z * q->z), s->params[0], s->params[1]);
    *out = {-f * q->x, q->y, -f * q->z, q->w};
    return out;
}
S_VECTOR4* WrapRectangle(const S* s, S_VECTOR4* out, const S_VECTOR4* q) {
    *out = {AxisFold(q->x, s->params[0] / 2), q->y, AxisFold(q->z, s->params[1] / 2), q->w};
    return out;
}
S_VECTOR4* WrapSegment(const S* s, S_VECTOR4* out, const S_VECTOR4* q) {
    *out = {q->x, AxisFold(q->y, s->params[0] / 2), q->z, q->w};
    return out;
}
S_VECTOR4* WrapNothing(const S*, S_VECTOR4* out, const S_VECTOR4* q) {
    *out = *q;
    return out;
}

void NoSources(S*) {}
// Takes a reference for each source already in the record, to be balanced by ReleaseSources. A
// texture held in both places is counted twice.
void AddRefSources(S* s) {
    S_SHAPE_SOURCES* sources = ShapeSources(s);
    if (sources->sourceA != nullptr) sources->sourceA->AddRef();
    if (sources->sourceB != nullptr) sources->sourceB->AddRef();
}
void ReleaseSources(S* s) {
    S_SHAPE_SOURCES* sources = ShapeSources(s);
    if (sources->sourceA != nullptr) (void)sources->sourceA->Release();
    if (sources->sourceB != nullptr) (void)sources->sourceB->Release();
    // Cleared so that a second release finds nothing to give back.
    sources->sourceA = nullptr;
    sources->sourceB = nullptr;
}

template <int kKind, float (*kMeasure)(const S*), S_VECTOR4* (*kSample)(const S*, S_VECTOR4*),
          bool (*kContains)(const S*, const S_VECTOR4*), void (*kPrecompute)(S*),
          S_VECTOR4* (*kWrap)(const S*, S_VECTOR4*, const S_VECTOR4*), void (*kAddRef)(S*) = NoSources,
          void (*kRelease)(S*) = NoSources>
constexpr S_SHAPE_OPS Row() {
    // The values are positional and must follow the field order of S_SHAPE_OPS. The kind number
    // selects just the dimension and the two counts, so it has to agree with the functions beside
    // it.
    return {Dimension<kKind>, kMeasure, kSample, SampleMany<kSample>, kContains, kPrecompute,
            ParamCount<kKind>, InputCount<kKind>, kWrap, kAddRef, kRelease};
}

}  // namespace

// Indexed by kind: a row's position, its template number and its entry in kKinds must all match.
constexpr S_SHAPE_OPS g_EmitterShapeOps[kShapeKindCount] = {
    Row<0, MeasureShellSector, SampleShellSector, ContainsShellSector, PrecomputeShellSector, WrapShellSector>(),
    Row<1, MeasureBox, SampleBox, ContainsBox, PrecomputeNothing, WrapBox>(),
    Row<2, MeasureCylinderSector, SampleCylinderSector, ContainsCylinderSector, PrecomputeCylinderSector,
        WrapCylinderSector>(),
    Row<3, MeasureSpherePatch, SampleSpherePatch, ContainsNothing, PrecomputeSpherePatch, WrapNothing>(),
    Row<4, MeasureRing, SampleRing, ContainsRing, PrecomputeRing, WrapRing>(),
    Row<5, MeasureRectangle, SampleRectangle, ContainsRectangle, PrecomputeNothing, WrapRectangle>(),
    Row<6, MeasureCylinderSide, SampleCylinderSide, ContainsNothing, PrecomputeNothing, WrapNothing>(),
    Row<7, MeasureCone, SampleCone, ContainsNothing, PrecomputeCone, WrapNothing>(),
    Row<8, MeasureArc, SampleArc, ContainsNothing, PrecomputeNothing, WrapNothing>(),
    Row<9, MeasureSegment, SampleSegment, ContainsSegment, PrecomputeNothing, WrapSegment>(),
    Row<10, MeasurePoint, SamplePointShape, ContainsNothing, PrecomputeNothing, WrapNothing>(),
    Row<11, MeasurePoint, SamplePointShape, ContainsNothing, PrecomputeNothing, WrapNothing, AddRefSources,
        ReleaseSources>(),
};

// An unknown kind yields zero here, and so a bare head size in ShapeRecordSize; CheckEmitterShape
// therefore rejects such kinds before it compares sizes.
int ShapeParamCount(std::uint32_t kind) { return kind < kShapeKindCount ? kKinds[kind].params : 0; }
int ShapeInputParamCount(std::uint32_t kind) { return kind < kShapeKindCount ? kKinds[kind].inputs : 0; }
std::uint32_t ShapeRecordSize(std::uint32_t kind) {
    // This kind has no parameters in kKinds, so the general formula would leave out its source
    // block.
    if (kind == kSourcesShapeKind) return kSourcesShapeSize;
    return kShapeHeadSize + 4 * static_cast<std::uint32_t>(ShapeParamCount(kind));
}

// The kind is not range-checked here, so it must already be below kShapeKindCount. Binding does
// not compute the derived parameters.
void BindShapeOps(S_EMITTER_SHAPE* shape) { shape->ops = &g_EmitterShapeOps[shape->kind]; }

// Leaves the matrix alone; the caller has to set it before sampling, since a point shape reads its
// position from there.
void InitPointShape(S_EMITTER_SHAPE* shape) {
    shape->size = kShapeHeadSize;
    shape->kind = kPointShapeKind;
    shape->ops = &g_EmitterShapeOps[kPointShapeKind];
}

// The source block starts right after the head. The kind is not tested, so call this just for
// records of kSourcesShapeKind.
S_SHAPE_SOURCES* ShapeSources(S_EMITTER_SHAPE* shape) {
    return reinterpret_cast<S_SHAPE_SOURCES*>(reinterpret_cast<std::uint8_t*>(shape) + kShapeHeadSize);
}

// The source fields must hold null or a counted texture on entry, because the old ones are
// released. Each new texture gains its reference first: setting the same one again could otherwise
// drop its last reference before it is stored.
void SetShapeSources(S_EMITTER_SHAPE* shape, CDX9Texture* sourceA, CDX9Texture* sourceB, std::uint32_t valueA,
                     std::uint32_t valueB, const std::int32_t* rect, const std::uint32_t* viewport, bool flag0,
                     bool flag1) {
    S_SHAPE_SOURCES* s = ShapeSources(shape);
    if (sourceA != nullptr) sourceA->AddRef();
    if (s->sourceA != nullptr) (void)s->sourceA->Release();
    s->sourceA = sourceA;
    if (sourceB != nullptr) sourceB->AddRef();
    if (s->sourceB != nullptr) (void)s->sourceB->Release();
    s->sourceB = sourceB;
    s->valueA = valueA;
    s->valueB = valueB;
    const CDX9Texture* sizeSource = sourceA != nullptr ? sourceA : sourceB;
    // The rectangle arrives as two corners and is kept as origin and size: 10, 20, 110, 70 becomes
    // 10, 20, 100, 50. Without one, the whole of sourceA is used, or of sourceB when sourceA is
    // null, and 1 by 1 when both are.
    if (rect != nullptr) {
        s->sourceRect[0] = rect[0];
        s->sourceRect[1] = rect[1];
        s->sourceRect[2] = rect[2] - rect[0];
        s->sourceRect[3] = rect[3] - rect[1];
    } else if (sizeSource != nullptr) {
        s->sourceRect[0] = 0;
        s->sourceRect[1] = 0;
        s->sourceRect[2] = sizeSource->entry.width;
        s->sourceRect[3] = sizeSource->entry.height;
    } else {
        s->sourceRect[0] = 0;
        s->sourceRect[1] = 0;
        s->sourceRect[2] = 1;
        s->sourceRect[3] = 1;
    }
    const float nearFar[2] = {0.0f, 1.0f};
    if (viewport != nullptr) {
        std::memcpy(s->viewport, viewport, sizeof s->viewport);
    } else {
        // The back buffer's size is used when a source is set and the device has a back buffer;
        // otherwise the viewport stays 1 by 1.
        std::uint32_t width = 1, height = 1;
        if (sizeSource != nullptr) {
            if (CDX9GraphicsDevice* device = GetGraphicsDevice()) {
                if (const CDX9Surface* back = device->GetBackBuffer(0)) {
                    width = back->width;
                    height = back->height;
                }
            }
        }
        s->viewport[0] = width;
        s->viewport[1] = height;
        s->viewport[2] = 0;
        s->viewport[3] = 0;
        // Copied as raw bytes so that the depth range keeps its float bits among the integer
        // words.
        std::memcpy(&s->viewport[4], nearFar, sizeof nearFar);
    }
    s->sourceFlags = (flag0 ? 1u : 0u) | (flag1 ? 2u : 0u);
}

// Accepts a record whose kind indexes the tables and whose stated size fits the available bytes.
// Parameter kinds must match their size exactly, so kind 5 needs the head plus 8 bytes, while the
// source kind may be larger than its minimum. The ops pointer is not examined here;
// CheckContinuousEmitter tests that itself.
bool CheckEmitterShape(const std::uint8_t* record, std::size_t available) {
    if (available < kShapeHeadSize) return false;
    std::uint32_t size = 0, kind = 0;
    std::memcpy(&size, record, 4);
    std::memcpy(&kind, record + 4, 4);
    if (kind >= kShapeKindCount || size > available) return false;
    if (kind == kSourcesShapeKind) {
        // Its sources come from messages at run time, never from the file.
        std::uint64_t sources[2];
        std::memcpy(sources, record + kShapeHeadSize, sizeof sources);
        return size >= kSourcesShapeSize && sources[0] == 0 && sources[1] == 0;
    }
    return size == ShapeRecordSize(kind);
}

}  // namespace vhgl
