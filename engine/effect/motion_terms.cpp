/*
 * Runs particle motion through two tables of bind and apply functions that share one signature.
 * Binding a record prepares the samplers, expressions and nested records it holds and then stores
 * its row, so it has to come before the first apply. On apply, a plain controller updates the
 * particle's local position, while a wrapper runs its nested controller first and derives a world
 * position, a velocity or an inverse rotation from the result. Terms add into a vector owned by
 * their caller, which is how the Newtonian controller and the lever torque collect several of
 * them.
 */
#include "engine/effect/motion_terms.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>

#include "engine/effect/effect_expression.h"
#include "engine/effect/effect_random.h"
#include "engine/effect/field_sampler.h"
#include "engine/effect/motion_operator.h"
#include "engine/effect/particle_values.h"
#include "engine/effect/block_pool.h"
#include "engine/system/matrix.h"

namespace vhgl {

namespace {

using E = S_EFFECT_ELEMENT;
using P = std::uint8_t*;
using R = std::uint8_t*;

// Steps no longer than this count as no time at all. SpinWithMass uses the same number as its
// floor for a squared axis length and for a speed.
constexpr float kTinyStep = kMotionTinyStep;

// One pointer shared by every element. While it is null, AlternativeApply runs just the kind's own
// function.
MotionModeStep g_modeStep = nullptr;

std::uint32_t Kind(const std::uint8_t* r) { return LoadWord(r + 4); }
template <typename T>
void StoreRow(R r, const T* row) {
    // Copies the pointer itself, not the row. On a 64-bit build it fills bytes 8 to 15, which is
    // why record data starts at byte 16.
    std::memcpy(r + 8, &row, sizeof row);
}
template <typename T>
const T* RowOf(const std::uint8_t* r) {
    const T* row = nullptr;
    std::memcpy(&row, r + 8, sizeof row);
    return row;
}
// The stored row when it is one of `table`'s, else null. Records the data lays over one another
// (a term over a motion operator) hold each other's rows, whose functions take other arguments.
template <typename T, std::size_t N>
const T* StoredRow(const std::uint8_t* r, const T (&table)[N]) {
    // std::less orders pointers even when they belong to different arrays, where a bare < gives no
    // dependable answer. A null or foreign pointer yields null, and the Apply functions then look
    // the row up by kind.
    const T* row = RowOf<T>(r);
    const std::less<const T*> before;
    return row != nullptr && !before(row, table) && before(row, table + N) ? row : nullptr;
}

// Attribute gives the slot's byte offset inside the particle. No test for a missing slot is made
// here, so an element whose records use velocity must carry that slot.
S_VECTOR4 Vel(const E* e, P p) { return Load4(p + e->Attribute(kSlotVelocity)); }
float Mass(const E* e, P p) { return ParticleFloat(e, p, kSlotMass); }
float Drag(const E* e, P p) { return ParticleFloat(e, p, kSlotDrag); }
S_MATRIX Matrix(const E* e, P p, int slot) {
    S_MATRIX m{};
    std::memcpy(&m, p + e->Attribute(slot), sizeof m);
    return m;
}
// The result starts as zero, so a sampler that writes nothing contributes nothing.
S_VECTOR4 Sampled(const std::uint8_t* sampler, E* e, P p) {
    S_VECTOR4 s{};
    SampleField(sampler, e, p, s);
    return s;
}
// The table of `count` self-relative offsets at `table`.
R Entry(R table, std::uint32_t i) {
    // An offset counts from its own entry, not from the table start: entry 2 sits at table + 8, so
    // a stored 40 leads to table + 48.
    R at = table + 4 * i;
    return at + LoadOffset(at);
}

// --- controllers ------------------------------------------------------------------------------

void NoBind(R) {}
// The flag test covers the nested controller alone. A particle marked as not moving is still
// placed in its frame by the wrapper, and VelocityFromDisplacement gives it zero velocity because
// its position did not change.
void Nested(R c, E* e, P p, float dt) {
    if ((reinterpret_cast<const std::uint16_t*>(p)[3] & kParticleNoMotion) == 0) ApplyController(c, e, p, dt);
}

void BindTerms(R c) {
    for (std::uint32_t i = 0; i < LoadWord(c + 16); ++i) ResetAccelerationTerm(Entry(c + 20, i));
}
// The terms sum to a force, which is why the total is divided by mass. Velocity is updated first
// and the position then moves with the new velocity: from rest with mass 2, force 4 and dt 0.5,
// velocity becomes 1 and the position moves 0.5. Tiny steps return early because several terms
// divide by dt.
void Newtonian(R c, E* e, P p, S_VECTOR4*, float dt) {
    if (!(dt > kTinyStep)) return;
    S_VECTOR4 acc{};
    for (std::uint32_t i = 0; i < LoadWord(c + 16); ++i) ApplyTerm(Entry(c + 20, i), e, p, acc, dt);
    auto* v = ParticleValue<std::uint8_t>(e, p, kSlotVelocity);
    auto* x = ParticleValue<std::uint8_t>(e, p, kSlotLocalPosition);
    const S_VECTOR4 vel = Add4(Load4(v), Scale4(acc, dt / Mass(e, p)));
    Store4(v, vel);
    Store4(x, Add4(Load4(x), Scale4(vel, dt)));
}

void BindSampler16(R c) { BindSamplerRow(c + 16); }
// Treats the sample as a velocity and moves the position directly; the velocity slot is neither
// read nor written.
void AlongField(R c, E* e, P p, S_VECTOR4*, float dt) {
    auto* x = ParticleValue<std::uint8_t>(e, p, kSlotLocalPosition);
    Store4(x, Add4(Load4(x), Scale4(Sampled(c + 16, e, p), dt)));
}

void BindExpression(R c) { PrepareExpression(c + kRecordExpressionHead); }
S_VECTOR4 VectorExpression(const std::uint8_t* r, P p) {
    S_VECTOR4 v{};
    EvaluateVector(r + kRecordExpressionStart, p, v);
    return v;
}
// Replaces the position outright, so earlier movement and dt have no influence, whereas
// VelocityExpression accumulates its value over dt.
void PositionExpression(R c, E* e, P p, S_VECTOR4*, float) {
    Store4(ParticleValue<std::uint8_t>(e, p, kSlotLocalPosition), VectorExpression(c, p));
}
void StillController(R, E*, P, S_VECTOR4*, float) {}
void VelocityExpression(R c, E* e, P p, S_VECTOR4*, float dt) {
    auto* x = ParticleValue<std::uint8_t>(e, p, kSlotLocalPosition);
    Store4(x, Add4(Load4(x), Scale4(VectorExpression(c, p), dt)));
}

void BindNested16(R c) { ResetFrameOperator(c + 16); }

float RowLength(const S_MATRIX& m, int row) {
    return std::sqrt(m.m[row][0] * m.m[row][0] + m.m[row][1] * m.m[row][1] + m.m[row][2] * m.m[row][2]);
}
// Scales the two sizes by the lengths of matrix rows 0 and 1. A row (0, 3, 4) has length 5, so an
// input size of 2 is written out as 10. An axis without both its input and output slot is skipped.
void WriteSizes(E* e, P p, const S_MATRIX& m) {
    if ((e->elementFlags & kElementWritesSizes) == 0) return;
    const int outs[2] = {kSlotSizeOutA, kSlotSizeOutB};
    const int ins[2] = {kSlotSizeInA, kSlotSizeInB};
    for (int i = 0; i < 2; ++i) {
        if (e->Attribute(ins[i]) < 0 || e->Attribute(outs[i]) < 0) continue;
        const float size = RowLength(m, i) * ParticleFloat(e, p, ins[i]);
        std::memcpy(p + e->Attribute(outs[i]), &size, sizeof size);
    }
}
// The world position goes to a slot of its own and the local position stays as it was, so the next
// step continues in local space instead of applying the frame twice.
void Place(E* e, P p, const S_MATRIX& m) {
    const S_VECTOR4 world = Transform4(Load4(p + e->Attribute(kSlotLocalPosition)), m);
    Store4(p + e->Attribute(kSlotAttachmentPosition), world);
    WriteSizes(e, p, m);
}
void InParticleMatrix(R c, E* e, P p, S_VECTOR4*, float dt) {
    Nested(c + 16, e, p, dt);
    Place(e, p, Matrix(e, p, kSlotParticleMatrix));
}
void InBirthFrame(R c, E* e, P p, S_VECTOR4*, float dt) {
    Nested(c + 16, e, p, dt);
    Place(e, p, BirthWorld(BirthFrame(e, p)));
}
// Multiplies the two frames before the one Place call, so the sizes also take their scale from the
// combined matrix.
void InBoth(R c, E* e, P p, S_VECTOR4*, float dt) {
    Nested(c + 16, e, p, dt);
    Place(e, p, MatrixMultiply(Matrix(e, p, kSlotParticleMatrix), BirthWorld(BirthFrame(e, p))));
}
// Measures what the nested controller did: moving from 1 to 1.5 in a dt of 0.25 stores a velocity
// of 2. On a tiny step the nested controller still runs, but the division by dt is avoided and
// this wrapper leaves the velocity alone.
void VelocityFromDisplacement(R c, E* e, P p, S_VECTOR4*, float dt) {
    if (!(dt > kTinyStep)) {
        Nested(c + 16, e, p, dt);
        return;
    }
    auto* x = ParticleValue<std::uint8_t>(e, p, kSlotLocalPosition);
    const S_VECTOR4 before = Load4(x);
    Nested(c + 16, e, p, dt);
    Store4(ParticleValue<std::uint8_t>(e, p, kSlotVelocity), Scale4(Sub4(Load4(x), before), 1.0f / dt));
}
// The nested controller lies inside the record at byte 32, while the motion operator is reached
// through the link at byte 16. Both need binding here.
void BindWithOperator(R c) {
    ResetFrameOperator(c + 32);
    BindMotionOperator(Linked(c + 16));
}
// Movement comes first so that the operator sees the new position and velocity. The operator runs
// even when the no-motion flag made Nested skip the controller.
void WithOperator(R c, E* e, P p, S_VECTOR4*, float dt) {
    Nested(c + 32, e, p, dt);
    ApplyMotionOperator(Linked(c + 16), e, p, dt);
}
// Refreshes the stored inverse after the nested controller, which may have turned the particle.
// PerAxis, TorqueDrag and TorquePull read that slot and rely on it matching the rotation.
void RigidInverseAfter(R c, E* e, P p, S_VECTOR4*, float dt) {
    Nested(c + 16, e, p, dt);
    const S_MATRIX inverse = RigidInverse(Matrix(e, p, kSlotRotation));
    std::memcpy(p + e->Attribute(kSlotRotationInverse), &inverse, sizeof inverse);
}
// The record keeps its own kind while its stored row is the alternative one, so looking up the
// kind finds the real functions. That kind has to be one of the first eleven, since row 11 is this
// very lookup.
void AlternativeBind(R c) { g_MotionRows[Kind(c)].bind(c); }
void AlternativeApply(R c, E* e, P p, S_VECTOR4* acc, float dt) {
    g_MotionRows[Kind(c)].apply(c, e, p, acc, dt);
    if (g_modeStep != nullptr && e->motionControllerMode != 0) g_modeStep(e, p, dt);
}

// --- acceleration terms -----------------------------------------------------------------------

S_VECTOR4 C16(const std::uint8_t* t) { return Load4(t + 16); }
float F(const std::uint8_t* t, std::uint32_t at) { return LoadFloat(t + at); }

// Multiplying by mass cancels the division in Newtonian: an acceleration of 3 on mass 2 adds 6 and
// still changes velocity by 3 per second. ConstantForce leaves the factor out, so heavier
// particles respond less.
void ConstantAcceleration(R t, E* e, P p, S_VECTOR4* acc, float) { *acc = Add4(*acc, Scale4(C16(t), Mass(e, p))); }
void ConstantForce(R t, E*, P, S_VECTOR4* acc, float) { *acc = Add4(*acc, C16(t)); }
void LinearDrag(R, E* e, P p, S_VECTOR4* acc, float) { *acc = Sub4(*acc, Scale4(Vel(e, p), Drag(e, p))); }
// Drag measured against the sampled velocity: the pull vanishes once the particle moves with the
// field.
void PullToField(R t, E* e, P p, S_VECTOR4* acc, float) {
    *acc = Add4(*acc, Scale4(Sub4(Sampled(t + 16, e, p), Vel(e, p)), Drag(e, p)));
}
void FieldAcceleration(R t, E* e, P p, S_VECTOR4* acc, float) {
    *acc = Add4(*acc, Scale4(Sampled(t + 16, e, p), Mass(e, p)));
}
void FieldSpinRate(R t, E* e, P p, S_VECTOR4* acc, float) {
    *acc = Add4(*acc, Scale4(Sampled(t + 16, e, p), ParticleFloat(e, p, kSlotSpin)));
}
void Spin(R t, E* e, P p, S_VECTOR4* acc, float dt) {
    const S_VECTOR4 a = Sampled(t + 16, e, p);
    const S_VECTOR4 v = Vel(e, p);
    const S_VECTOR4 turn = Scale4(Cross3(v, a), ParticleFloat(e, p, kSlotSpin));
    const float o = Dot3(v, a) / Dot3(a, a);
    const S_VECTOR4 q = Scale4(Sub4(v, Scale4(a, o)), dt);
    const float L = std::sqrt(Dot3(q, q));
    const S_VECTOR4 u = Add4(q, Scale4(turn, dt));
    const float scale = L / std::sqrt(Dot3(u, u));
    *acc = Add4(*acc, {u.x * scale - q.x, u.y * scale - q.y, u.z * scale - q.z, u.w * L - q.w});
}
// Turns the part of the velocity perpendicular to the sampled axis without changing its x, y, z
// speed. With that part (3, 0, 0) and a sideways push of (0, 4, 0), the sum has length 5 and is
// scaled by 3/5 to (1.8, 2.4, 0), again length 3. The factor m / dt turns the change into a force
// that Newtonian's dt / m undoes.
void SpinWithMass(R t, E* e, P p, S_VECTOR4* acc, float dt) {
    const S_VECTOR4 a = Sampled(t + 16, e, p);
    const float aa = Dot3(a, a);
    // Without a usable axis the projection below would divide by almost zero.
    if (aa <= kTinyStep) return;
    const S_VECTOR4 v = Vel(e, p);
    const float m = Mass(e, p);
    const S_VECTOR4 turn = Scale4(Cross3(v, a), ParticleFloat(e, p, kSlotSpin));
    const S_VECTOR4 q = Sub4(v, Scale4(a, Dot3(v, a) / aa));
    const float L = std::sqrt(Dot3(q, q));
    // Motion along the axis has nothing to turn. Past this test u is at least as long as q,
    // because the push is perpendicular to it, so the next division has a nonzero length.
    if (L <= kTinyStep) return;
    const S_VECTOR4 u = Add4(q, Scale4(turn, dt / m));
    const float scale = L / std::sqrt(Dot3(u, u));
    const float k = m / dt;
    *acc = Add4(*acc, {k * (u.x * scale - q.x), k * (u.y * scale - q.y), k * (u.z * scale - q.z), k * (u.w * L - q.w)});
}
void FieldForce(R t, E* e, P p, S_VECTOR4* acc, float) { *acc = Add4(*acc, Sampled(t + 16, e, p)); }
// Drag as if taken at the end of the step, so a long step slows the particle without reversing it.
// With k 10, m 1 and dt 1, a velocity of 11 gets a force of -10 and ends at 1; plain k * v would
// carry it to -99.
float ImplicitK(E* e, P p, float dt) {
    const float k = Drag(e, p), m = Mass(e, p);
    return k * m / (k * dt + m);
}
void ImplicitDrag(R, E* e, P p, S_VECTOR4* acc, float dt) {
    *acc = Sub4(*acc, Scale4(Vel(e, p), ImplicitK(e, p, dt)));
}
void ImplicitPull(R t, E* e, P p, S_VECTOR4* acc, float dt) {
    *acc = Add4(*acc, Scale4(Sub4(Sampled(t + 16, e, p), Vel(e, p)), ImplicitK(e, p, dt)));
}
// The coefficient grows with the length of d, yet for positive c0, drag and mass the share of d
// removed in one step, g * dt / (c0 * m + g * dt), stays below one. Length 3 with the other inputs
// at 1 gives g = 4 and a result of 0.8, so a speed of 3 drops to 0.6.
float QuadraticK(const S_VECTOR4& d, float c0, E* e, P p, float dt) {
    const float m = Mass(e, p);
    const float g = (std::sqrt(Dot3(d, d)) + c0) * Drag(e, p);
    return g * m / (c0 * m + g * dt);
}
void QuadraticDrag(R t, E* e, P p, S_VECTOR4* acc, float dt) {
    const S_VECTOR4 v = Vel(e, p);
    *acc = Sub4(*acc, Scale4(v, QuadraticK(v, F(t, 16), e, p, dt)));
}
void QuadraticPull(R t, E* e, P p, S_VECTOR4* acc, float dt) {
    const S_VECTOR4 d = Sub4(Sampled(t + 32, e, p), Vel(e, p));
    *acc = Add4(*acc, Scale4(d, QuadraticK(d, F(t, 16), e, p, dt)));
}
// The per-axis implicit drag of d in the particle's axes, taken back into world axes.
S_VECTOR4 PerAxis(const std::uint8_t* t, const S_VECTOR4& d, E* e, P p, float dt) {
    const float m = Mass(e, p), k = Drag(e, p);
    const S_VECTOR4 L = Turn3(d, Matrix(e, p, kSlotRotationInverse));
    const float c[3] = {F(t, 16), F(t, 20), F(t, 24)};
    const float l[3] = {L.x, L.y, L.z};
    float s[3];
    // The share of velocity taken on this axis. A coefficient of 1 with m / (k * dt) also 1 takes
    // half; for positive mass and dt, zero drag makes the quotient infinite and takes nothing.
    for (int i = 0; i < 3; ++i) s[i] = l[i] * c[i] / (c[i] + m / (k * dt));
    // Back in world axes, m / dt turns the velocity change into the force that produces it in
    // Newtonian.
    const S_VECTOR4 back = Turn3({s[0], s[1], s[2], 0.0f}, Matrix(e, p, kSlotRotation));
    return {back.x * (m / dt), back.y * (m / dt), back.z * (m / dt), d.w * (m / dt)};
}
void AxisDrag(R t, E* e, P p, S_VECTOR4* acc, float dt) { *acc = Sub4(*acc, PerAxis(t, Vel(e, p), e, p, dt)); }
void AxisPull(R t, E* e, P p, S_VECTOR4* acc, float dt) {
    *acc = Add4(*acc, PerAxis(t, Sub4(Sampled(t + 32, e, p), Vel(e, p)), e, p, dt));
}
void BindSampler32(R t) { BindSamplerRow(t + 32); }

// --- torque terms ---------------------------------------------------------------------------

S_VECTOR4 Lever(const std::uint8_t* t) { return {F(t, 16), F(t, 20), F(t, 24), 0.0f}; }
S_VECTOR4 Omega(const E* e, P p) { return Load4(p + e->Attribute(kSlotAngularVelocity)); }
S_VECTOR4 Scaled3(const S_VECTOR4& a, const S_VECTOR4& b) { return {a.x * b.x, a.y * b.y, a.z * b.z, 0.0f}; }

void TorqueConstant(R t, E*, P, S_VECTOR4* acc, float) { *acc = Add4(*acc, C16(t)); }
void TorqueInParticleAxes(R t, E* e, P p, S_VECTOR4* acc, float) {
    S_VECTOR4 v = Turn3(Lever(t), Matrix(e, p, kSlotRotation));
    v.w = F(t, 28);
    *acc = Add4(*acc, v);
}
// Angular velocity is taken into the particle's axes, scaled there and brought back, so each axis
// of the body can resist differently. The fourth component has its own coefficient at byte 28 and
// is not rotated.
void TorqueDrag(R t, E* e, P p, S_VECTOR4* acc, float) {
    const S_VECTOR4 w = Omega(e, p);
    S_VECTOR4 v = Turn3(Scaled3(Turn3(w, Matrix(e, p, kSlotRotationInverse)), Lever(t)), Matrix(e, p, kSlotRotation));
    v.w = F(t, 28) * w.w;
    *acc = Sub4(*acc, v);
}
void TorqueField(R t, E* e, P p, S_VECTOR4* acc, float) { *acc = Add4(*acc, Sampled(t + 32, e, p)); }
void TorquePull(R t, E* e, P p, S_VECTOR4* acc, float) {
    const S_VECTOR4 d = Sub4(Sampled(t + 32, e, p), Omega(e, p));
    S_VECTOR4 v = Turn3(Scaled3(Turn3(d, Matrix(e, p, kSlotRotationInverse)), Lever(t)), Matrix(e, p, kSlotRotation));
    v.w = F(t, 28) * d.w;
    *acc = Add4(*acc, v);
}
// Uses the arm as stored, in world axes. TorqueWorldLeverTurned first turns it by the particle's
// rotation, so there the arm follows the body.
void TorqueWorldLever(R t, E* e, P p, S_VECTOR4* acc, float) {
    *acc = Add4(*acc, Cross3(Lever(t), Sampled(t + 32, e, p)));
}
void TorqueFieldInParticleAxes(R t, E* e, P p, S_VECTOR4* acc, float) {
    *acc = Add4(*acc, Turn3(Sampled(t + 32, e, p), Matrix(e, p, kSlotRotation)));
}
void BindNoise(R) { SeedGradientTable(0); }
// Position of the particle among the page records: 320 bytes in with 64-byte records is index 5.
// Without pages or a record size it is 0, and such particles then share one noise input.
int ParticleIndex(const E* e, const std::uint8_t* p) {
    if (e->pages == nullptr) return 0;
    const std::int64_t distance = p - e->pages->Records();
    const std::int64_t size = e->RecordSize();
    return size != 0 ? static_cast<int>(distance / size) : 0;
}
// The permuted index separates the noise of neighbouring particles, which would otherwise match
// whenever their noise times do. The function also serves as an acceleration term, so both record
// types need the same layout from byte 16 on.
void TorqueNoise(R t, E* e, P p, S_VECTOR4* acc, float) {
    S_VECTOR4 g{};
    GradientNoise1(g, ParticleFloat(e, p, kSlotNoiseTime) * F(t, 20), static_cast<int>(LoadWord(t + 16)),
                   Permute(ParticleIndex(e, p)));
    *acc = Add4(*acc, Scale4(g, F(t, 24)));
}
void TorqueExpression(R t, E*, P p, S_VECTOR4* acc, float) { *acc = Add4(*acc, VectorExpression(t, p)); }
void BindLeverTerms(R t) {
    for (std::uint32_t i = 0; i < LoadWord(t + 32); ++i) ResetAccelerationTerm(Entry(t + 36, i));
}
// The nested records are acceleration terms, not torques. They sum into a separate force, which
// must be complete before the cross product with the turned arm.
void TorqueLever(R t, E* e, P p, S_VECTOR4* acc, float dt) {
    S_VECTOR4 force{};
    for (std::uint32_t i = 0; i < LoadWord(t + 32); ++i) ApplyTerm(Entry(t + 36, i), e, p, force, dt);
    *acc = Add4(*acc, Cross3(Turn3(Lever(t), Matrix(e, p, kSlotRotation)), force));
}
void BindNestedTorque(R t) { ResetTorqueTerm(t + 32); }
void TorqueScaled(R t, E* e, P p, S_VECTOR4* acc, float dt) {
    S_VECTOR4 v{};
    ApplyTorque(t + 32, e, p, v, dt);
    // The record stores a byte offset straight into the particle, not a slot number, so it has to
    // fit that element's particle layout.
    const std::int32_t at = LoadOffset(t + 16);
    *acc = Add4(*acc, Scale4(v, LoadFloat(p + at)));
}
void TorqueWorldLeverTurned(R t, E* e, P p, S_VECTOR4* acc, float) {
    *acc = Add4(*acc, Cross3(Turn3(Lever(t), Matrix(e, p, kSlotRotation)), Sampled(t + 32, e, p)));
}

}  // namespace

// A row's position is the kind number stored in the records, so reordering rows would change what
// existing data does.
const S_MOTION_ROW g_TorqueRows[kTorqueKindCount] = {
    {NoBind, TorqueConstant},
    {NoBind, TorqueInParticleAxes},
    {NoBind, TorqueDrag},
    {BindSampler32, TorqueField},
    {BindSampler32, TorquePull},
    {BindSampler32, TorqueWorldLever},
    {BindSampler32, TorqueFieldInParticleAxes},
    {BindNoise, TorqueNoise},
    {BindExpression, TorqueExpression},
    {BindLeverTerms, TorqueLever},
    {BindNestedTorque, TorqueScaled},
    {BindSampler32, TorqueWorldLeverTurned},
};

// Controller kinds index this table directly and acceleration kinds start at row 12, so
// acceleration kind 9 is row 21, the noise term. The bind has to match where the record keeps its
// sampler: QuadraticPull and AxisPull hold floats from byte 16 and their sampler at byte 32.
const S_MOTION_ROW g_MotionRows[kControllerKindCount + kAccelerationKindCount] = {
    // Controllers.
    {BindTerms, Newtonian},
    {BindSampler16, AlongField},
    {BindExpression, PositionExpression},
    {NoBind, StillController},
    {BindExpression, VelocityExpression},
    {BindNested16, InParticleMatrix},
    {BindNested16, InBirthFrame},
    {BindNested16, InBoth},
    {BindNested16, VelocityFromDisplacement},
    {BindWithOperator, WithOperator},
    {BindNested16, RigidInverseAfter},
    {AlternativeBind, AlternativeApply},
    // Acceleration terms; the noise and expression terms are the torque terms' own.
    {NoBind, ConstantAcceleration},
    {NoBind, ConstantForce},
    {NoBind, LinearDrag},
    {BindSampler16, PullToField},
    {BindSampler16, FieldAcceleration},
    {BindSampler16, FieldSpinRate},
    {BindSampler16, Spin},
    {BindSampler16, SpinWithMass},
    {BindSampler16, FieldForce},
    {BindNoise, TorqueNoise},
    {NoBind, ImplicitDrag},
    {BindSampler16, ImplicitPull},
    {NoBind, QuadraticDrag},
    {BindSampler32, QuadraticPull},
    {NoBind, AxisDrag},
    {BindExpression, TorqueExpression},
    {BindSampler32, AxisPull},
};

void ResetFrameOperator(std::uint8_t* controller) {
    const S_MOTION_ROW* row = &g_MotionRows[Kind(controller)];
    row->bind(controller);
    StoreRow(controller, row);
}

void ResetAccelerationTerm(std::uint8_t* term) {
    const S_MOTION_ROW* row = &g_MotionRows[kControllerKindCount + Kind(term)];
    row->bind(term);
    StoreRow(term, row);
}

// Swaps the stored row without binding, so the record must already have been through
// ResetFrameOperator. Nested controllers keep the rows they have.
void SelectFrameOperatorRow(std::uint8_t* controller, bool alternative) {
    StoreRow(controller, &g_MotionRows[alternative ? kAlternativeControllerRow : Kind(controller)]);
}

void ResetTorqueTerm(std::uint8_t* term) {
    const S_MOTION_ROW* row = &g_TorqueRows[Kind(term)];
    row->bind(term);
    StoreRow(term, row);
}

// Passes a null accumulator, so the record must be a controller; acceleration terms write through
// that pointer and have to go through ApplyTerm.
void ApplyController(std::uint8_t* controller, S_EFFECT_ELEMENT* element, std::uint8_t* particle, float dt) {
    const S_MOTION_ROW* row = StoredRow(controller, g_MotionRows);
    if (row == nullptr) row = &g_MotionRows[Kind(controller)];
    row->apply(controller, element, particle, nullptr, dt);
}

void ApplyTerm(std::uint8_t* term, S_EFFECT_ELEMENT* element, std::uint8_t* particle, S_VECTOR4& acc, float dt) {
    const S_MOTION_ROW* row = StoredRow(term, g_MotionRows);
    if (row == nullptr) row = &g_MotionRows[kControllerKindCount + Kind(term)];
    row->apply(term, element, particle, &acc, dt);
}

// Checked against the torque table alone, so a row left by a motion record is not used and the
// kind decides.
void ApplyTorque(std::uint8_t* term, S_EFFECT_ELEMENT* element, std::uint8_t* particle, S_VECTOR4& acc, float dt) {
    const S_MOTION_ROW* row = StoredRow(term, g_TorqueRows);
    if (row == nullptr) row = &g_TorqueRows[Kind(term)];
    row->apply(term, element, particle, &acc, dt);
}

// Takes effect for all elements at their next apply; passing null switches the step off.
void SetMotionModeStep(MotionModeStep step) { g_modeStep = step; }

}  // namespace vhgl
