/*
 * Gives each operator kind its behaviour as a row of g_ParticleOperatorOps, which OperatorOps
 * indexes by the kind stored in the record. Preparation comes first: PrepareOperator readies the
 * animator or expression that the apply function later evaluates. An apply typically takes its
 * time or inputs from the source record and stores its result in the destination record, whose old
 * value several kinds also read. Wrapper kinds carry a whole operator from byte 16 on and pass
 * apply, liveness and preparation to it through the same table. All changing state lives in the
 * records themselves.
 */
#include "engine/effect/particle_operator.h"

#include <cmath>
#include <cstring>

#include "engine/effect/effect_element.h"
#include "engine/effect/effect_expression.h"
#include "engine/effect/emitter_shape.h"
#include "engine/effect/particle_effect.h"
#include "engine/effect/value_animator.h"
#include "engine/system/matrix.h"

namespace vhgl {

namespace {

using Op = S_PARTICLE_OPERATOR;
using Bytes = std::uint8_t*;
using CBytes = const std::uint8_t*;

constexpr float kTwoPi = 6.2831855f;
constexpr float kPi = 3.1415927f;
// The evaluated stream begins inside the 32-byte record, over loopPeriod/pulseCount, so expression
// kinds must not use the later named fields as offsets or periods.
constexpr std::size_t kOperatorExpressionStart = 28;

// Offsets are byte offsets into raw records, so floats are copied rather than read through a cast
// pointer, which would need alignment and a matching type.
float Load(CBytes record, std::int32_t offset) {
    float v = 0.0f;
    std::memcpy(&v, record + offset, sizeof v);
    return v;
}
void Store(Bytes record, std::int32_t offset, float v) { std::memcpy(record + offset, &v, sizeof v); }

S_VALUE_ANIMATOR* Animator(Op* op) { return reinterpret_cast<S_VALUE_ANIMATOR*>(op->Payload()); }
const S_VALUE_ANIMATOR* Animator(const Op* op) { return reinterpret_cast<const S_VALUE_ANIMATOR*>(op->Payload()); }
const S_VALUE_ANIMATOR_OPS& AnimatorOps(const Op* op) { return ValueAnimatorOps(Animator(op)->kind); }
const void* Expression(const Op* op) { return reinterpret_cast<const std::uint8_t*>(op) + kOperatorExpressionStart; }

// Time comes from the source record, while the lifetimes and scale factors used below come from
// the destination record.
float Time(const Op* op, CBytes s) { return Load(s, op->source); }
// Rounding down keeps negative input in range too: with period 2, 5 gives 1 and -0.5 gives 1.5.
// The period must not be zero.
float Wrap(float v, float period) { return v - std::floor(v / period) * period; }

// --- animators ----------------------------------------------------------------------------

void ApplyAnimator(Op* op, Bytes d, CBytes s, float dt) {
    // The animator also receives the value now stored in the destination, so that field must hold
    // something meaningful before the first step.
    Store(d, op->dest, AnimatorOps(op).value(Animator(op), Load(d, op->dest), Time(op, s), dt));
}
void ApplyAnimatorOverLife(Op* op, Bytes d, CBytes s, float dt) {
    const float life = Load(d, op->life);
    // Time and step are both divided by the lifetime, so the animator runs on the fraction of
    // life: at time 1 of a life of 4 with dt 0.1 it sees 0.25 and 0.025.
    Store(d, op->dest, AnimatorOps(op).value(Animator(op), Load(d, op->dest), Time(op, s) / life, dt / life));
}
void ApplyScaledAnimator(Op* op, Bytes d, CBytes s, float dt) {
    Store(d, op->dest,
          AnimatorOps(op).scaledValue(Animator(op), Load(d, op->dest), Time(op, s), Load(d, op->extra), dt));
}
void ApplyScaledAnimatorOverLife(Op* op, Bytes d, CBytes s, float dt) {
    const float life = Load(d, op->life);
    // Two destination fields take part here: `life` locates the lifetime and `extra` the scale
    // factor. The scale is handed to the animator, not multiplied in afterwards.
    Store(d, op->dest,
          AnimatorOps(op).scaledValue(Animator(op), Load(d, op->dest), Time(op, s) / life, Load(d, op->extra),
                                      dt / life));
}
void ApplyLoopingAnimator(Op* op, Bytes d, CBytes s, float dt) {
    // Only the time is wrapped; dt goes in whole, even when the step crosses the end of a loop.
    Store(d, op->dest,
          AnimatorOps(op).value(Animator(op), Load(d, op->dest), Wrap(Time(op, s), op->loopPeriod), dt));
}
void ApplyLoopingAnimatorOverLife(Op* op, Bytes d, CBytes s, float dt) {
    const float life = Load(d, op->life);
    // The division comes before the wrap, so loopPeriod is a fraction of life here, not a time.
    // Time 3 of a life of 4 is 0.75, which a period of 0.5 wraps to 0.25.
    Store(d, op->dest,
          AnimatorOps(op).value(Animator(op), Load(d, op->dest), Wrap(Time(op, s) / life, op->loopPeriod), dt / life));
}
void ApplyRelativeLoopingAnimator(Op* op, Bytes d, CBytes s, float dt) {
    const float base = Load(d, op->extra);
    // The animator works on the ratio of the value to its base, and the result is multiplied back
    // by the same base. The base therefore has to be non-zero.
    const float v = AnimatorOps(op).value(Animator(op), Load(d, op->dest) / base, Wrap(Time(op, s), op->loopPeriod), dt);
    Store(d, op->dest, v * base);
}
void ApplyRelativeLoopingAnimatorOverLife(Op* op, Bytes d, CBytes s, float dt) {
    const float base = Load(d, op->extra);
    const float life = Load(d, op->life);
    const float v = AnimatorOps(op).value(Animator(op), Load(d, op->dest) / base,
                                          Wrap(Time(op, s) / life, op->loopPeriod), dt / life);
    Store(d, op->dest, v * base);
}

bool AnimatorActive(const Op* op, CBytes, CBytes s) { return AnimatorOps(op).isActive(Animator(op), Time(op, s)); }
bool AnimatorActiveOverLife(const Op* op, CBytes d, CBytes s) {
    return AnimatorOps(op).isActive(Animator(op), Time(op, s) / Load(d, op->life));
}

void PrepareAnimator(Op* op) {
    S_VALUE_ANIMATOR* a = Animator(op);
    // This flag belongs to the animator and is separate from the operator's own `prepared`, so
    // preparing twice has no effect at either level.
    if (a->prepared != 0) return;
    a->prepared = 1;
    AnimatorOps(op).prepare(a);
}
void UnprepareAnimator(Op* op) {
    S_VALUE_ANIMATOR* a = Animator(op);
    if (a->prepared != 1) return;
    // The flag drops only after the animator's unprepare has run, and an animator that was not
    // prepared is left alone.
    AnimatorOps(op).unprepare(a);
    a->prepared = 0;
}

// --- pulses -------------------------------------------------------------------------------

// The values of the pulses whose time lies in [from, to), the walk stopping at the first at or
// after `to`.
float SumPulses(const Op* op, float from, float to) {
    const std::uint8_t* pairs = op->Payload();
    float sum = 0.0f;
    for (std::uint32_t i = 0; i < op->pulseCount; ++i) {
        float pulse[2];
        std::memcpy(pulse, pairs + 8 * std::size_t{i}, sizeof pulse);
        // The pairs are time then value, 8 bytes each, and must be sorted by time: this break
        // would skip an earlier pulse stored after a later one.
        if (pulse[0] >= to) break;
        // The lower end counts and the upper does not, so adjoining steps take a pulse once. A
        // pulse at 1.0 is missed by the step 0.5 to 1.0 and taken by 1.0 to 1.5.
        if (pulse[0] >= from) sum += pulse[1];
    }
    return sum;
}
float LoopingPulses(const Op* op, float t, float dt) {
    const float period = op->pulsePeriod;
    const float c = Wrap(t, period);
    float sum = SumPulses(op, c, c + dt);
    // A step over the end of the loop also takes the pulses at its start. With period 2, time 3.75
    // and dt 0.5, c is 1.75 and the windows are [1.75, 2.25) and [0, 0.25). One wrap is added,
    // which covers a dt of up to one period.
    if (c + dt > period) sum += SumPulses(op, 0.0f, c + dt - period);
    return sum;
}

void ApplyPulses(Op* op, Bytes d, CBytes s, float dt) {
    const float t = Time(op, s);
    Store(d, op->dest, SumPulses(op, t, t + dt));
}
void ApplyScaledPulses(Op* op, Bytes d, CBytes s, float dt) {
    const float t = Time(op, s);
    // For the scaled pulse kinds the `life` offset locates a multiplier, not a lifetime.
    Store(d, op->dest, SumPulses(op, t, t + dt) * Load(d, op->life));
}
void ApplyLoopingPulses(Op* op, Bytes d, CBytes s, float dt) { Store(d, op->dest, LoopingPulses(op, Time(op, s), dt)); }
void ApplyScaledLoopingPulses(Op* op, Bytes d, CBytes s, float dt) {
    Store(d, op->dest, LoopingPulses(op, Time(op, s), dt) * Load(d, op->life));
}
bool PulsesLeft(const Op* op, CBytes, CBytes s) {
    if (op->pulseCount == 0) return false;
    float last = 0.0f;
    std::memcpy(&last, op->Payload() + 8 * std::size_t{op->pulseCount - 1}, sizeof last);
    // The list is sorted, so the last pulse's time decides. Equality counts as left because
    // SumPulses still takes a pulse lying exactly at the current time.
    return last >= Time(op, s);
}

// --- expressions --------------------------------------------------------------------------

void ApplyScalarExpression(Op* op, Bytes d, CBytes s, float) { Store(d, op->dest, EvaluateScalar(Expression(op), s)); }
void ApplyScalarRate(Op* op, Bytes d, CBytes s, float dt) {
    // Here the expression is a rate and the result accumulates: a stored 10 with rate 2 and dt 0.5
    // becomes 11.
    Store(d, op->dest, Load(d, op->dest) + EvaluateScalar(Expression(op), s) * dt);
}
void ApplyVectorExpression(Op* op, Bytes d, CBytes s, float) {
    S_VECTOR4 v{};
    EvaluateVector(Expression(op), s, v);
    // Writes all four floats, so 16 bytes must be available at the destination offset.
    std::memcpy(d + op->dest, &v, sizeof v);
}
void ApplyVectorRate(Op* op, Bytes d, CBytes s, float dt) {
    S_VECTOR4 v{};
    EvaluateVector(Expression(op), s, v);
    float current[4];
    std::memcpy(current, d + op->dest, sizeof current);
    current[0] += v.x * dt;
    current[1] += v.y * dt;
    current[2] += v.z * dt;
    current[3] += v.w * dt;
    std::memcpy(d + op->dest, current, sizeof current);
}
void ApplyMatrixExpression(Op* op, Bytes d, CBytes s, float) {
    S_MATRIX m{};
    EvaluateMatrix(Expression(op), s, m);
    std::memcpy(d + op->dest, &m, sizeof m);
}
void ApplyMatrixRate(Op* op, Bytes d, CBytes s, float dt) {
    S_MATRIX m{};
    EvaluateMatrix(Expression(op), s, m);
    // Turns the rate matrix into the transform of one step: the identity plus rate times dt, with
    // the corner element fixed at 1. A dt of 0 gives the identity and leaves the stored matrix as
    // it was.
    for (auto& row : m.m) {
        for (float& e : row) e *= dt;
    }
    for (int i = 0; i < 3; ++i) m.m[i][i] += 1.0f;
    m.m[3][3] = 1.0f;
    S_MATRIX current;
    std::memcpy(&current, d + op->dest, sizeof current);
    // Matrix products do not commute, so the stored matrix has to stay the first factor and the
    // step the second.
    current = MatrixMultiply(current, m);
    std::memcpy(d + op->dest, &current, sizeof current);
}
void ApplyVectorFlow(Op* op, Bytes d, CBytes s, float dt) {
    S_MATRIX m{};
    EvaluateMatrix(Expression(op), s, m);
    // The product is a rate of change, not a new position. Clearing the corner keeps w from
    // feeding its own rate; the other elements still act.
    m.m[3][3] = 0.0f;
    S_VECTOR4 v;
    std::memcpy(&v, d + op->dest, sizeof v);
    const S_VECTOR4 moved = Vec4Transform(v, m);
    // All four rates were taken from the old vector, so no component sees another's update from
    // this step.
    v = {v.x + dt * moved.x, v.y + dt * moved.y, v.z + dt * moved.z, v.w + dt * moved.w};
    std::memcpy(d + op->dest, &v, sizeof v);
}
// Preparation takes the expression header at byte 16, whereas evaluation starts at byte 28. Both
// addresses must keep matching the record's layout.
void PrepareOwnExpression(Op* op) { PrepareExpression(&op->source); }

// --- wrappers -----------------------------------------------------------------------------

void ApplyNested(Op* op, Bytes d, CBytes s, float dt) {
    // The nested record has its own kind, offsets and payload, and its row is looked up afresh, so
    // one wrapper may hold another.
    Op* nested = op->Nested();
    OperatorOps(nested).apply(nested, d, s, dt);
}
float NestedValue(const Op* op, CBytes d) { return Load(d, op->Nested()->dest); }

std::uint8_t ByteOf(float v) {
    const float scaled = v * 255.0f;
    // The negated test also sends NaN to 0. Both range checks must precede the cast, since
    // converting an out-of-range float to int is undefined.
    if (!(scaled > -1.0f)) return 0;
    if (scaled >= 256.0f) return 0xFF;
    return static_cast<std::uint8_t>(static_cast<int>(scaled));
}

void ApplyByteOfNested(Op* op, Bytes d, CBytes s, float dt) {
    ApplyNested(op, d, s, dt);
    // The nested operator keeps its float at its own offset; the byte is an extra copy at the
    // wrapper's offset, so the float stays usable at full precision next step.
    d[op->dest] = ByteOf(NestedValue(op, d));
}
void ApplyAngleWrap(Op* op, Bytes d, CBytes s, float dt) {
    ApplyNested(op, d, s, dt);
    // Shifting by half a turn before taking the fraction brings the angle into -pi up to pi: 4.0
    // becomes about 1.137, whose fraction 0.137 maps back to about -2.283. The result replaces the
    // nested value, and the wrapper's own offset is not used.
    const float w = NestedValue(op, d) / kTwoPi + 0.5f;
    Store(d, op->Nested()->dest, (w - std::floor(w)) * kTwoPi - kPi);
}
template <int kRow>
void ApplyMoveAlongRow(Op* op, Bytes d, CBytes s, float dt) {
    // The old value has to be read before the nested apply overwrites it, because only the change
    // moves the matrix. If the value goes from 3 to 3.5, half of row kRow is added to the last
    // row.
    const float before = NestedValue(op, d);
    ApplyNested(op, d, s, dt);
    const float delta = NestedValue(op, d) - before;
    float m[16];
    std::memcpy(m, d + op->dest, sizeof m);
    for (int j = 0; j < 4; ++j) m[12 + j] += delta * m[4 * kRow + j];
    std::memcpy(d + op->dest, m, sizeof m);
}
std::uint8_t* SubRecord(const Op* op, Bytes d) {
    std::int32_t offset = 0;
    std::memcpy(&offset, d + op->dest, sizeof offset);
    // The stored offset counts from its own slot, not from the start of the record: a slot at byte
    // 40 holding 24 leads to byte 64.
    return d + op->dest + offset;
}
void ApplyOnSubRecord(Op* op, Bytes d, CBytes s, float dt) { ApplyNested(op, SubRecord(op, d), s, dt); }
// The sub-record is an emitter shape whose derived parameters follow the one just changed.
void ApplyOnShape(Op* op, Bytes d, CBytes s, float dt) {
    auto* shape = reinterpret_cast<S_EMITTER_SHAPE*>(SubRecord(op, d));
    ApplyNested(op, reinterpret_cast<Bytes>(shape), s, dt);
    // The kind indexes a table, so a shape of unknown kind keeps its changed parameter but gets no
    // derived ones.
    if (shape->kind < kShapeKindCount) g_EmitterShapeOps[shape->kind].precompute(shape);
}
std::uint8_t* LinkedRecord(const Op* op, CBytes d) {
    std::uint8_t* linked = nullptr;
    std::memcpy(&linked, d + op->dest, sizeof linked);
    return linked;
}
void ApplyOnLinkedRecord(Op* op, Bytes d, CBytes s, float dt) {
    std::uint8_t* linked = LinkedRecord(op, d);
    // Unlike a sub-record, a link is a full pointer and may be null; the step is then skipped and
    // nothing is written.
    if (linked != nullptr) ApplyNested(op, linked, s, dt);
}

bool NestedLive(const Op* op, CBytes d, CBytes s) {
    const Op* nested = op->Nested();
    return OperatorOps(nested).isLive(nested, d, s);
}
bool NestedLiveOnSubRecord(const Op* op, CBytes d, CBytes s) {
    // The cast only satisfies SubRecord's signature; the record is just read on this path.
    return NestedLive(op, SubRecord(op, const_cast<Bytes>(d)), s);
}
bool NestedLiveOnLinkedRecord(const Op* op, CBytes d, CBytes s) {
    const std::uint8_t* linked = LinkedRecord(op, d);
    return linked != nullptr && NestedLive(op, linked, s);
}
void PrepareNested(Op* op) {
    Op* nested = op->Nested();
    // The nested operator has its own flag, apart from the wrapper's. Its prepare may be this
    // function again, so preparation runs down a chain of wrappers.
    if (nested->prepared != 0) return;
    nested->prepared = 1;
    OperatorOps(nested).prepare(nested);
}
void UnprepareNested(Op* op) {
    Op* nested = op->Nested();
    if (nested->prepared != 1) return;
    OperatorOps(nested).unprepare(nested);
    nested->prepared = 0;
}

// --- kind 27 ------------------------------------------------------------------------------

S_EFFECT_ELEMENT* ElementOf(const Op* op) {
    S_EFFECT_ELEMENT* element = nullptr;
    // The pointer lies over `source` and, where pointers take 8 bytes, `life` as well, so neither
    // may be read as an offset for this kind.
    std::memcpy(&element, reinterpret_cast<const std::uint8_t*>(op) + kOperatorElementSlot, sizeof element);
    return element;
}
void ApplyFadedAlpha(Op* op, Bytes d, CBytes, float) {
    const S_EFFECT_ELEMENT* element = ElementOf(op);
    // Without an element or an alpha attribute the destination byte keeps its old value.
    if (element == nullptr || element->Attribute(kSlotAlpha) < 0) return;
    const float alpha = Load(d, element->Attribute(kSlotAlpha));
    // The alpha float itself is not changed, so the fade does not build up from step to step.
    // Alpha 0.5 at fade level 0.5 gives 63.75, stored as 63.
    d[op->dest] = ByteOf(alpha * element->Owner()->fadeLevel);
}
void KeepElement(Op* op, S_EFFECT_ELEMENT* element) {
    std::memcpy(reinterpret_cast<std::uint8_t*>(op) + kOperatorElementSlot, &element, sizeof element);
}

// --- the rest -----------------------------------------------------------------------------

bool Live(const Op*, CBytes, CBytes) { return true; }
// Used by kind 27, which only converts a value. Looping and expression kinds have no end of their
// own and answer true instead.
bool NotLive(const Op*, CBytes, CBytes) { return false; }
void Nothing(Op*) {}
void NoElement(Op*, S_EFFECT_ELEMENT*) {}

}  // namespace

// ByteOf truncates toward zero as the kinds ask (1.0 gives 255, 0.5 gives 127); values outside a
// byte are held at its ends.
constexpr S_OPERATOR_OPS g_ParticleOperatorOps[kOperatorKindCount] = {
    {ApplyAnimator, AnimatorActive, PrepareAnimator, UnprepareAnimator, NoElement},                       // 0
    {ApplyAnimatorOverLife, AnimatorActiveOverLife, PrepareAnimator, UnprepareAnimator, NoElement},       // 1
    {ApplyScaledAnimator, AnimatorActive, PrepareAnimator, UnprepareAnimator, NoElement},                 // 2
    {ApplyScaledAnimatorOverLife, AnimatorActiveOverLife, PrepareAnimator, UnprepareAnimator, NoElement}, // 3
    {ApplyScalarExpression, Live, PrepareOwnExpression, Nothing, NoElement},                              // 4
    {ApplyPulses, PulsesLeft, Nothing, Nothing, NoElement},                                               // 5
    {ApplyScalarRate, Live, PrepareOwnExpression, Nothing, NoElement},                                    // 6
    {ApplyByteOfNested, NestedLive, PrepareNested, UnprepareNested, NoElement},                           // 7
    {ApplyByteOfNested, NestedLive, PrepareNested, UnprepareNested, NoElement},                           // 8
    {ApplyLoopingAnimator, Live, PrepareAnimator, UnprepareAnimator, NoElement},                          // 9
    {ApplyLoopingAnimatorOverLife, Live, PrepareAnimator, UnprepareAnimator, NoElement},                  // 10
    {ApplyRelativeLoopingAnimator, Live, PrepareAnimator, UnprepareAnimator, NoElement},                  // 11
    {ApplyRelativeLoopingAnimatorOverLife, Live, PrepareAnimator, UnprepareAnimator, NoElement},          // 12
    {ApplyAngleWrap, NestedLive, PrepareNested, UnprepareNested, NoElement},                              // 13
    {ApplyScaledPulses, PulsesLeft, Nothing, Nothing, NoElement},                                         // 14
    {ApplyLoopingPulses, Live, Nothing, Nothing, NoElement},                                              // 15
    {ApplyScaledLoopingPulses, Live, Nothing, Nothing, NoElement},                                        // 16
    {ApplyVectorExpression, Live, PrepareOwnExpression, Nothing, NoElement},                              // 17
    {ApplyVectorRate, Live, PrepareOwnExpression, Nothing, NoElement},                                    // 18
    {ApplyMatrixExpression, Live, PrepareOwnExpression, Nothing, NoElement},                              // 19
    {ApplyMatrixRate, Live, PrepareOwnExpression, Nothing, NoElement},                                    // 20
    {ApplyMoveAlongRow<0>, NestedLive, PrepareNested, UnprepareNested, NoElement},                        // 21
    {ApplyMoveAlongRow<1>, NestedLive, PrepareNested, UnprepareNested, NoElement},                        // 22
    {ApplyMoveAlongRow<2>, NestedLive, PrepareNested, UnprepareNested, NoElement},                        // 23
    {ApplyOnSubRecord, NestedLiveOnSubRecord, PrepareNested, UnprepareNested, NoElement},                 // 24
    {ApplyOnShape, NestedLiveOnSubRecord, PrepareNested, UnprepareNested, NoElement},                     // 25
    {ApplyVectorFlow, Live, PrepareOwnExpression, Nothing, NoElement},                                    // 26
    {ApplyFadedAlpha, NotLive, Nothing, Nothing, KeepElement},                                            // 27
    {ApplyOnLinkedRecord, NestedLiveOnLinkedRecord, PrepareNested, UnprepareNested, NoElement},           // 28
};

void PrepareOperator(S_PARTICLE_OPERATOR* op) {
    if (op->prepared != 0) return;
    op->prepared = 1;
    // For a wrapper this goes on to its nested operator, so one call on the outermost record
    // prepares the whole chain.
    OperatorOps(op).prepare(op);
}

}  // namespace vhgl
