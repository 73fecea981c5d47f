/*
 * Applies motion operators to one particle at a time, turning its rotation matrix or rebuilding
 * its attachment matrix. The kind word picks a row of g_MotionOperatorOps, and BindMotionOperator
 * has to run before ApplyMotionOperator, so that torques, samplers, expressions and nested
 * operators are prepared. Kinds 8 to 12 and 16 to 18 wrap another operator at +16 and work with
 * what it has left in the particle record. Vectors are rows here, hence a product applies its left
 * matrix first.
 */
#include "engine/effect/motion_operator.h"

#include <cmath>
#include <cstring>
#include <functional>

#include "engine/effect/attach_frame.h"
#include "engine/effect/effect_expression.h"
#include "engine/effect/field_sampler.h"
#include "engine/effect/motion_terms.h"
#include "engine/effect/particle_values.h"
#include "engine/system/matrix.h"

namespace vhgl {

namespace {

using E = S_EFFECT_ELEMENT;
using R = std::uint8_t*;
using P = std::uint8_t*;

constexpr float kTinyStep = kMotionTinyStep;
constexpr float kNearZero = 0.0011920929f;
// A bound on the squared cosine: its root is 0.9994, an angle of about 2 degrees. kNearZero is
// held against 1 minus the plain cosine, which gives about 2.8 degrees.
constexpr float kParallel = 0.9988079f;
constexpr std::uint32_t kNestedOperator = 16, kSampler = 32;

std::uint32_t OperatorKind(const std::uint8_t* r) { return LoadWord(r + 4); }

// A matrix value of the particle, read and written whole.
struct S_PARTICLE_MATRIX {
    std::uint8_t* at;
    S_MATRIX m;
    // Works on a copy: changes reach the particle only through Store.
    S_PARTICLE_MATRIX(const E* e, P p, int slot) : at(p + e->Attribute(slot)) { std::memcpy(&m, at, sizeof m); }
    void Store() const { std::memcpy(at, &m, sizeof m); }
};
S_MATRIX Read(const E* e, P p, int slot) { return S_PARTICLE_MATRIX(e, p, slot).m; }
void Write(const E* e, P p, int slot, const S_MATRIX& m) { std::memcpy(p + e->Attribute(slot), &m, sizeof m); }

S_VECTOR4 OperatorRow(const S_MATRIX& m, int i) { return {m.m[i][0], m.m[i][1], m.m[i][2], m.m[i][3]}; }
void SetRow(S_MATRIX& m, int i, const S_VECTOR4& v) {
    m.m[i][0] = v.x;
    m.m[i][1] = v.y;
    m.m[i][2] = v.z;
    m.m[i][3] = v.w;
}
S_VECTOR3 Xyz(const S_VECTOR4& v) { return {v.x, v.y, v.z}; }
// Rows 0-2 of m turned by the 3 x 3 part of rot over their first three components.
void TurnRows(S_MATRIX& m, const S_MATRIX& rot) {
    for (int i = 0; i < 3; ++i) {
        const S_VECTOR4 r = Turn3(OperatorRow(m, i), rot);
        SetRow(m, i, r);
    }
}
S_VECTOR4 Sampled(const std::uint8_t* op, E* e, P p) {
    S_VECTOR4 s{};
    SampleField(op + kSampler, e, p, s);
    return s;
}
S_VECTOR4 Unit(const S_VECTOR4& v) { return Scale4(v, 1.0f / std::sqrt(Dot3(v, v))); }

void NoBind(R) {}
void Nothing(R, E*, P, float) {}

// --- rigid bodies -------------------------------------------------------------------------------

S_MATRIX Cross3x3(const S_VECTOR4& w) {
    // A row vector v times this matrix is w x v: with w = (0, 0, 1) and v = (1, 0, 0) it gives row
    // 0, which is (0, 1, 0).
    S_MATRIX s{};
    s.m[0][1] = w.z;
    s.m[0][2] = -w.y;
    s.m[1][0] = -w.z;
    s.m[1][2] = w.x;
    s.m[2][0] = w.y;
    s.m[2][1] = -w.x;
    return s;
}
S_MATRIX Product3(const S_MATRIX& a, const S_MATRIX& b) {
    S_MATRIX r{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
    }
    return r;
}
// a + s x b over the 3 x 3 parts.
S_MATRIX AddScaled3(const S_MATRIX& a, const S_MATRIX& b, float s) {
    S_MATRIX r{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) r.m[i][j] = a.m[i][j] + s * b.m[i][j];
    }
    return r;
}
// The inverse of the 3 x 3 part by cofactors; m itself when singular.
S_MATRIX Invert3(const S_MATRIX& m) {
    const float(*a)[4] = m.m;
    const float c00 = a[1][1] * a[2][2] - a[1][2] * a[2][1];
    const float c01 = a[1][2] * a[2][0] - a[1][0] * a[2][2];
    const float c02 = a[1][0] * a[2][1] - a[1][1] * a[2][0];
    const float det = a[0][0] * c00 + a[0][1] * c01 + a[0][2] * c02;
    // Only a determinant of exactly zero counts as singular; the caller then multiplies by m
    // itself and no division by zero occurs.
    if (det == 0.0f) return m;
    const float k = 1.0f / det;
    S_MATRIX r{};
    r.m[0][0] = c00 * k;
    r.m[1][0] = c01 * k;
    r.m[2][0] = c02 * k;
    r.m[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) * k;
    r.m[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) * k;
    r.m[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) * k;
    r.m[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) * k;
    r.m[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) * k;
    r.m[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) * k;
    return r;
}

void BindTorques(R op) {
    for (std::uint32_t i = 0; i < LoadWord(op + 16); ++i) {
        R entry = op + 20 + 4 * i;
        ResetTorqueTerm(entry + LoadOffset(entry));
    }
}

// One linearly implicit step: the torques are summed, the inertia is turned into world space, and
// the angular acceleration is solved from a matrix of the inertia plus dt times a correction for
// the turning. At dt = 0 that matrix is the inertia alone.
template <bool kGyroscopic>
void RigidBody(R op, E* e, P p, float dt) {
    S_VECTOR4 tau{};
    for (std::uint32_t i = 0; i < LoadWord(op + 16); ++i) {
        R entry = op + 20 + 4 * i;
        ApplyTorque(entry + LoadOffset(entry), e, p, tau, dt);
    }
    S_PARTICLE_MATRIX rot(e, p, kSlotRotation);
    const S_MATRIX inverse = Read(e, p, kSlotRotationInverse);
    const auto* inertia = ParticleValue<const float>(e, p, kSlotInertia);
    S_MATRIX diag{};
    for (int i = 0; i < 3; ++i) diag.m[i][i] = inertia[i];
    // For a row vector this goes out of world space, through the three body inertias and back. It
    // relies on the stored inverse matching the rotation, which is why the method's last line
    // renews it.
    const S_MATRIX iw = Product3(Product3(inverse, diag), rot.m);
    auto* wAt = ParticleValue<std::uint8_t>(e, p, kSlotAngularVelocity);
    S_VECTOR4 w = Load4(wAt);
    const S_MATRIX s = Cross3x3(w);
    S_MATRIX a{};
    S_VECTOR4 b{};
    if constexpr (kGyroscopic) {
        // l is the angular momentum. The correction in `a` is the derivative of w x l by w: iw * s
        // comes from the change of l, minus the cross matrix of l from the change of w.
        const S_VECTOR4 l = Turn3(w, iw);
        a = AddScaled3(iw, AddScaled3(Product3(iw, s), Cross3x3(l), -1.0f), dt);
        b = Sub4(tau, Cross3(w, l));
    } else {
        a = AddScaled3(iw, AddScaled3(Product3(s, iw), Product3(iw, s), -1.0f), dt);
        b = tau;
    }
    const S_VECTOR4 dw = Turn3(b, Invert3(a));
    w.x += dw.x * dt;
    w.y += dw.y * dt;
    w.z += dw.z * dt;
    w.w += (kGyroscopic ? tau.w : w.w + tau.w) * dt;
    Store4(wAt, w);
    // Turns by the new velocity, not by the one the step began with.
    RotateByAngularVelocity(rot.m, w, dt);
    rot.Store();
    Write(e, p, kSlotRotationInverse, RigidInverse(rot.m));
}

// --- turning ----------------------------------------------------------------------------------

void BindSampler(R op) { BindSamplerRow(op + kSampler); }
float Scale(const std::uint8_t* op, const std::uint8_t* p) {
    const std::int32_t at = LoadOffset(op + 16);
    return at >= 0 ? LoadFloat(p + at) : 1.0f;
}
void SpinBySampled(R op, E* e, P p, float dt) {
    S_PARTICLE_MATRIX rot(e, p, kSlotRotation);
    // dt enters here and again in RotateByAngularVelocity, while SpinBySampledRate has it once. A
    // sample of length 2 with factor 1 and dt = 0.5 gives 2 * 0.5 * 0.5 = 0.5 here and 1 there.
    RotateByAngularVelocity(rot.m, Scale4(Sampled(op, e, p), dt * Scale(op, p)), dt);
    rot.Store();
}
void SpinBySampledRate(R op, E* e, P p, float dt) {
    S_PARTICLE_MATRIX rot(e, p, kSlotRotation);
    RotateByAngularVelocity(rot.m, Scale4(Sampled(op, e, p), Scale(op, p)), dt);
    rot.Store();
}
S_VECTOR4 LocalAxis(const std::uint8_t* op) { return {LoadFloat(op + 16), LoadFloat(op + 20), LoadFloat(op + 24), 0.0f}; }
void AimAxis(R op, E* e, P p, float) {
    S_VECTOR4 n = Sampled(op, e, p);
    if (!(Dot3(n, n) > kTinyStep)) return;
    n = Unit(n);
    const S_VECTOR4 a = LocalAxis(op);
    // The local axis is taken as a unit vector, which makes u the cosine of the turn and sqrt(1 -
    // u * u) its sine. The particle's rotation is not applied to the axis first, so a further call
    // with the same sample turns the particle again.
    const float u = Dot3(a, n);
    const S_VECTOR4 cross = Cross3(a, n);
    // A local axis along the sampled direction has no axis to turn about: the rotation stays.
    if (!(Dot3(cross, cross) > 0.0f)) return;
    S_PARTICLE_MATRIX rot(e, p, kSlotRotation);
    const S_MATRIX turn = MatrixRotationAxisSinCos(Xyz(Unit(cross)), std::sqrt(1.0f - u * u), u);
    rot.m = MatrixMultiply(rot.m, turn);
    rot.Store();
}
void AimTurnedAxis(R op, E* e, P p, float) {
    S_VECTOR4 n = Sampled(op, e, p);
    if (!(Dot3(n, n) > kTinyStep)) return;
    n = Unit(n);
    S_PARTICLE_MATRIX rot(e, p, kSlotRotation);
    const S_VECTOR4 a = Turn3(LocalAxis(op), rot.m);
    const float u = Dot3(a, n);
    // The axis has been carried along by the rotation, so this kind settles: within about 2
    // degrees of the direction nothing changes. The square also stops it at the opposite
    // direction, where the cross product is too short for an axis.
    if (!(u * u < kParallel)) return;
    TurnRows(rot.m, MatrixRotationAxisSinCos(Xyz(Unit(Cross3(a, n))), std::sqrt(1.0f - u * u), u));
    rot.Store();
}
void BindExpression(R op) { PrepareExpression(op + kRecordExpressionHead); }
void SpinByExpression(R op, E* e, P p, float dt) {
    S_VECTOR4 w{};
    EvaluateVector(op + kRecordExpressionStart, p, w);
    S_PARTICLE_MATRIX rot(e, p, kSlotRotation);
    RotateByAngularVelocity(rot.m, w, dt);
    rot.Store();
}
void RotationByExpression(R op, E* e, P p, float) {
    S_PARTICLE_MATRIX rot(e, p, kSlotRotation);
    // The expression starts from the present matrix, and only rows 0 to 2 of its result are taken,
    // so row 3 survives.
    S_MATRIX m = rot.m;
    EvaluateMatrix(op + kRecordExpressionStart, p, m);
    for (int i = 0; i < 3; ++i) SetRow(rot.m, i, OperatorRow(m, i));
    rot.Store();
}

// Turns the whole basis by the shortest arc that brings row `aimed` onto v. With the row (1, 0, 0)
// and v = (0, 2, 0), norm is 2, m is 0 and the axis (0, 0, 1): a quarter turn.
void AlignRows(S_MATRIX& r, int aimed, int second, const S_VECTOR4& v) {
    if (Dot3(v, v) < kTinyStep) return;
    const S_VECTOR4 row = OperatorRow(r, aimed);
    const float norm = std::sqrt(Dot3(row, row) * Dot3(v, v));
    const float m = Dot3(row, v) / norm;
    if (1.0f - m < kNearZero) return;
    // Nearly opposite directions give no usable axis. Negating two rows is a half turn about the
    // third, which keeps the handedness of the basis.
    if (m + 1.0f < kNearZero) {
        SetRow(r, aimed, Scale4(OperatorRow(r, aimed), -1.0f));
        SetRow(r, second, Scale4(OperatorRow(r, second), -1.0f));
        return;
    }
    const S_VECTOR4 axis = Scale4(Cross3(row, v), 1.0f / norm);
    const float s = std::sqrt(Dot3(axis, axis));
    TurnRows(r, MatrixRotationAxisSinCos(Xyz(Unit(axis)), s, m));
}
int AxisByte(const std::uint8_t* op, int i) { return op[16 + i] % 3; }
void AlignToVelocity(R op, E* e, P p, float) {
    S_PARTICLE_MATRIX rot(e, p, kSlotRotation);
    AlignRows(rot.m, AxisByte(op, 0), AxisByte(op, 2), Load4(p + e->Attribute(kSlotVelocity)));
    rot.Store();
}
void FrameFromVelocity(R op, E* e, P p, float) {
    const int a = AxisByte(op, 0), b = AxisByte(op, 2), c = AxisByte(op, 1);
    const S_VECTOR4 v = Load4(p + e->Attribute(kSlotVelocity));
    const float comp[3] = {v.x, v.y, v.z};
    S_PARTICLE_MATRIX rot(e, p, kSlotRotation);
    if (std::fabs(comp[a]) < kTinyStep && std::fabs(comp[b]) < kTinyStep) {
        if (!(std::fabs(comp[c]) < kTinyStep)) AlignRows(rot.m, a, b, v);
    } else {
        S_VECTOR4 ra = Unit(v);
        ra.w = v.w;
        // Perpendicular to ra, with no y part. With axis bytes 2, 1, 0 and v = (0, 0, 2), ra is
        // (0, 0, 1), rb is (1, 0, 0) and their cross product (0, 1, 0), so the rows form the
        // identity.
        const S_VECTOR4 rb = Unit({ra.z, 0.0f, -ra.x, 0.0f});
        SetRow(rot.m, a, ra);
        SetRow(rot.m, b, {rb.x, rb.y, rb.z, 0.0f});
        const S_VECTOR4 rc = Cross3(ra, rb);
        SetRow(rot.m, c, rc);
    }
    rot.Store();
}

// --- attachment matrices -----------------------------------------------------------------------

void BindNested(R op) { BindMotionOperator(op + kNestedOperator); }
void NestedFirst(R op, E* e, P p, float dt) { ApplyMotionOperator(op + kNestedOperator, e, p, dt); }
const S_MATRIX& FrameWorld(const E* e, P p) { return BirthWorld(BirthFrame(e, p)); }

void AttachParticle(R op, E* e, P p, float dt) {
    NestedFirst(op, e, p, dt);
    Write(e, p, kSlotAttachmentMatrix, MatrixMultiply(Read(e, p, kSlotRotation), Read(e, p, kSlotParticleMatrix)));
}
void AttachFrame(R op, E* e, P p, float dt) {
    NestedFirst(op, e, p, dt);
    Write(e, p, kSlotAttachmentMatrix, MatrixMultiply(Read(e, p, kSlotRotation), FrameWorld(e, p)));
}
void AttachBoth(R op, E* e, P p, float dt) {
    NestedFirst(op, e, p, dt);
    const S_MATRIX w = MatrixMultiply(Read(e, p, kSlotRotation), Read(e, p, kSlotParticleMatrix));
    Write(e, p, kSlotAttachmentMatrix, MatrixMultiply(w, FrameWorld(e, p)));
}
S_VECTOR4 OffsetPoint(const E* e, P p) { return Load4(p + e->Attribute(kSlotOffsetPoint)); }
void MoveRow3(S_MATRIX& w, const S_VECTOR4& o, float sign) {
    const S_VECTOR4 turned = Turn3(o, w);
    SetRow(w, 3, Add4(OperatorRow(w, 3), Scale4(turned, sign)));
}
// Keeps a pivot in place: the matrix moves back by o along its old axes, and after the nested
// operator forward along the new ones. From the identity with o = (1, 0, 0), a nested quarter turn
// of x onto y that leaves row 3 alone ends at (-1, 0, 0) + (0, 1, 0) = (-1, 1, 0). A nested
// AttachRotation writes the matrix afresh and so discards the first move.
void AboutPivot(R op, E* e, P p, float dt) {
    const S_VECTOR4 o = OffsetPoint(e, p);
    S_MATRIX w = Read(e, p, kSlotAttachmentMatrix);
    MoveRow3(w, o, -1.0f);
    Write(e, p, kSlotAttachmentMatrix, w);
    NestedFirst(op, e, p, dt);
    w = Read(e, p, kSlotAttachmentMatrix);
    MoveRow3(w, o, 1.0f);
    Write(e, p, kSlotAttachmentMatrix, w);
}
void Offset(R op, E* e, P p, float dt) {
    NestedFirst(op, e, p, dt);
    S_MATRIX w = Read(e, p, kSlotAttachmentMatrix);
    MoveRow3(w, OffsetPoint(e, p), 1.0f);
    Write(e, p, kSlotAttachmentMatrix, w);
}
void AttachRotation(R op, E* e, P p, float dt) {
    NestedFirst(op, e, p, dt);
    Write(e, p, kSlotAttachmentMatrix, Read(e, p, kSlotRotation));
}
void FinishBasis(S_MATRIX& w, const S_MATRIX& basis) {
    // The translation keeps its x, y and z, because only the nine basis elements are taken from
    // the product.
    const S_MATRIX turned = Product3(w, basis);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) w.m[i][j] = turned.m[i][j];
        w.m[i][3] = 0.0f;
    }
    w.m[3][3] = 1.0f;
}
void TurnByFurther(R op, E* e, P p, float dt) {
    NestedFirst(op, e, p, dt);
    S_MATRIX w = Read(e, p, kSlotAttachmentMatrix);
    FinishBasis(w, Read(e, p, kSlotFurtherMatrix));
    Write(e, p, kSlotAttachmentMatrix, w);
}
void TurnOutOfFrame(R op, E* e, P p, float dt) {
    NestedFirst(op, e, p, dt);
    S_MATRIX inverse = BirthInverse(BirthFrame(e, p));
    for (int i = 0; i < 3; ++i) {
        // Unit rows take out the frame's scale: under a uniform scale of 2 the inverse's rows have
        // length 0.5 and return to 1, which leaves only the turn.
        const S_VECTOR4 r = Unit(OperatorRow(inverse, i));
        for (int j = 0; j < 3; ++j) inverse.m[i][j] = (&r.x)[j];
    }
    S_MATRIX w = Read(e, p, kSlotAttachmentMatrix);
    FinishBasis(w, Product3(inverse, Read(e, p, kSlotFurtherMatrix)));
    Write(e, p, kSlotAttachmentMatrix, w);
}

}  // namespace

// Indexed by the kind word, so the order has to agree with the cases of Operator in
// motion_check.cpp.
const S_MOTION_OPERATOR_OPS g_MotionOperatorOps[kMotionOperatorKindCount] = {
    {NoBind, Nothing},
    {BindTorques, RigidBody<false>},
    {BindSampler, SpinBySampled},
    {BindSampler, AimAxis},
    {BindExpression, SpinByExpression},
    {BindExpression, RotationByExpression},
    {NoBind, AlignToVelocity},
    {NoBind, FrameFromVelocity},
    {BindNested, AttachParticle},
    {BindNested, AttachFrame},
    {BindNested, AttachBoth},
    {BindNested, AboutPivot},
    {BindNested, Offset},
    {BindTorques, RigidBody<true>},
    {BindSampler, SpinBySampledRate},
    {BindSampler, AimTurnedAxis},
    {BindNested, AttachRotation},
    {BindNested, TurnByFurther},
    {BindNested, TurnOutOfFrame},
};

void BindMotionOperator(std::uint8_t* op) {
    // The kind is not tested here, so it must already have passed the load check. The address kept
    // at +8 holds for this run of the program only.
    const S_MOTION_OPERATOR_OPS* row = &g_MotionOperatorOps[OperatorKind(op)];
    row->bind(op);
    std::memcpy(op + 8, &row, sizeof row);
}

void ApplyMotionOperator(std::uint8_t* op, S_EFFECT_ELEMENT* element, std::uint8_t* particle, float dt) {
    // A stored row not of this table is another record's lying over this one's bytes.
    const S_MOTION_OPERATOR_OPS* row = nullptr;
    std::memcpy(&row, op + 8, sizeof row);
    // std::less orders unrelated pointers too, where a plain < would give an unspecified result.
    const std::less<const S_MOTION_OPERATOR_OPS*> before;
    if (before(row, g_MotionOperatorOps) || !before(row, g_MotionOperatorOps + kMotionOperatorKindCount)) {
        row = &g_MotionOperatorOps[OperatorKind(op)];
    }
    row->apply(op, element, particle, dt);
}

void RotateByAngularVelocity(S_MATRIX& r, const S_VECTOR4& w, float dt) {
    // The angle is the arctangent of |w| * dt. For a product of 0.75, h is 1.25, the sine 0.6 and
    // the cosine 0.8: about 37 degrees in place of 43. However large the step, the turn stays
    // below 90 degrees; a zero or NaN velocity leaves the matrix as it is.
    const S_VECTOR4 wd = Scale4(w, dt);
    const float q = Dot3(wd, wd);
    if (!(q > 0.0f)) return;
    const float root = std::sqrt(q);
    const float h = std::sqrt(q + 1.0f);
    TurnRows(r, MatrixRotationAxisSinCos({wd.x / root, wd.y / root, wd.z / root}, root / h, 1.0f / h));
}

}  // namespace vhgl
