/*
 * Turns rates, requests and messages into bursts of the child emitters. On a step RunEmissionStep
 * lets the operators change the record, works out a count and hands it to EmitCount, which samples
 * the shape and goes through EmitChild and OrientTowards to EmitBurst; EmitOnRequest can take a
 * place given from outside instead. All of them share the one record: live variables and rate, the
 * carry, the shape, and the attach frame whose velocity and inverse the events use. Sampling calls
 * through the shape's operations, which ResetContinuousEmitter binds, so a reset comes before the
 * first step.
 */
#include "engine/effect/continuous_emitter.h"

#include <cmath>
#include <cstring>

#include "engine/effect/effect_element.h"
#include "engine/effect/emitter_shape.h"
#include "engine/effect/particle_effect.h"
#include "engine/effect/particle_emitter.h"
#include "engine/effect/particle_operator.h"
#include "engine/system/matrix.h"

namespace vhgl {

namespace {

using C = S_CONTINUOUS_EMITTER;

// Compared with squared lengths in OrientTowards and with the rate itself in IsEmitterBusy, so a
// change here moves both.
constexpr float kEmitterNearZero = 1.1920929e-5f;
// As a rate per second this is one event in about 839 seconds; a mode 1 emitter at or below it
// counts as idle.
constexpr float kBusyPerSecond = 0.0011920929f;
// A cosine: a direction within about 2.8 degrees of the axis, either way along it, counts as
// parallel.
constexpr float kNearlyAlong = 0.9988079f;
constexpr float kMostEventsAtOnce = 65536.0f;

// Through the address as a number, so that the compiler does not take the shape for part of the
// word that leads to it.
S_EMITTER_SHAPE* Shape(const std::int32_t& word) {
    // The offset counts from the word's own address, which is why the word comes by reference: a
    // copied word would lead somewhere else. 0 stands for no shape.
    if (word == 0) return nullptr;
    return reinterpret_cast<S_EMITTER_SHAPE*>(reinterpret_cast<std::uintptr_t>(&word) + static_cast<std::intptr_t>(word));
}

template <typename T>
T* TableEntry(const std::int32_t& tableWord, std::uint32_t i) {
    // Two hops: the word leads to a table of words, and each entry is resolved from its own slot.
    // The index is not tested, so callers stay below childCount or operatorCount.
    auto* table = reinterpret_cast<const std::int32_t*>(RecordAt(tableWord));
    return reinterpret_cast<T*>(RecordAt(table[i]));
}

S_PARTICLE_EMITTER* Child(const C* c, std::uint32_t i) { return TableEntry<S_PARTICLE_EMITTER>(c->childTable, i); }
S_PARTICLE_OPERATOR* Operator(const C* c, std::uint32_t i) {
    return TableEntry<S_PARTICLE_OPERATOR>(c->operatorTable, i);
}

S_PARTICLE_BLOCK* Block(const C* c) { return reinterpret_cast<S_PARTICLE_BLOCK*>(RecordAt(c->block)); }

const CEffectContainer* Container(const C* c) {
    const S_PARTICLE_BLOCK* block = Block(c);
    return block != nullptr && block->effect != nullptr ? block->effect->owner : nullptr;
}

S_VECTOR4& EmitterRow(S_MATRIX& m, int i) { return reinterpret_cast<S_VECTOR4&>(m.m[i][0]); }
const S_VECTOR4& EmitterRow(const S_MATRIX& m, int i) { return reinterpret_cast<const S_VECTOR4&>(m.m[i][0]); }

float Dot3(const S_VECTOR4& a, const S_VECTOR4& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
S_VECTOR4 Cross(const S_VECTOR4& a, const S_VECTOR4& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}
S_VECTOR4 EmitterUnit(const S_VECTOR4& v) {
    S_VECTOR4 out;
    Vec3Normalize(out, v);
    return out;
}

bool TargetKeepsStill(const S_PARTICLE_EMITTER* child) {
    const auto* target = reinterpret_cast<const S_EFFECT_ELEMENT*>(RecordAt(child->target));
    return target != nullptr && (target->elementFlags & 2) != 0;
}

S_VECTOR4 Inherited(const S_VECTOR4& point, const C* c, const S_PARTICLE_EMITTER* child) {
    S_VECTOR4 v = Vec4Transform(point, c->frame.velocity);
    const float k = child->velocityInheritance;
    // The inheritance factor scales x, y and z; w passes through unscaled.
    return {v.x * k, v.y * k, v.z * k, v.w};
}

// The placement of the events: the shape's axes made unit length when asked for, else none, at
// the shape's position.
S_MATRIX Placement(const C* c, const S_EMITTER_SHAPE* shape) {
    S_MATRIX p = MatrixIdentity();
    if ((c->flags & kEmitterOrientByShape) != 0) {
        for (int i = 0; i < 3; ++i) EmitterRow(p, i) = EmitterUnit(EmitterRow(shape->matrix, i));
    }
    EmitterRow(p, 3) = EmitterRow(shape->matrix, 3);
    return p;
}

}  // namespace

S_MATRIX OrientTowards(const S_PARTICLE_EMITTER* child, const S_VECTOR4& q, const S_MATRIX& p,
                       const S_EMITTER_SHAPE* shape) {
    const S_VECTOR4& at = EmitterRow(shape->matrix, 3);
    const S_VECTOR4 d{q.x - at.x, q.y - at.y, q.z - at.z, q.w - at.w};
    const std::uint32_t mode = child->flags & kEmitterModeMask;
    // Tested before d is normalised, since a point on the shape's position gives no direction to
    // turn to.
    if (mode == 0 || Dot3(d, d) < kEmitterNearZero) return p;
    S_MATRIX l = p;
    const S_VECTOR4 u = EmitterUnit(d);
    if (mode == 1) {
        S_VECTOR4 z = u;
        z.w = d.w;
        S_VECTOR4 x, y;
        // Away from p's second axis that axis serves as the up direction. With p the identity and
        // u = (1, 0, 0), x becomes (0, 0, -1) and y stays (0, 1, 0).
        if (std::fabs(Dot3(EmitterRow(p, 1), u)) <= kNearlyAlong) {
            x = EmitterUnit(Cross(EmitterRow(p, 1), u));
            y = Cross(z, x);
        } else {
            // Here the cross product with the second axis would nearly vanish, so p's first axis
            // takes its place, and the side of the third axis that u lies on picks the order. With
            // p the identity and u = (0, 1, 0), y becomes (0, 0, -1) and x stays (1, 0, 0).
            y = Dot3(EmitterRow(p, 2), u) >= 0.0f ? EmitterUnit(Cross(u, EmitterRow(p, 0))) : EmitterUnit(Cross(EmitterRow(p, 0), u));
            x = Cross(y, z);
        }
        x.w = 0.0f;
        y.w = 0.0f;
        EmitterRow(l, 0) = x;
        EmitterRow(l, 1) = y;
        EmitterRow(l, 2) = z;
    } else {
        const S_VECTOR4 y = EmitterRow(p, 1);
        const float k = Dot3(d, y);
        // Takes out of d its part along y, which is exact when y has unit length. With y = (0, 1,
        // 0) and d = (3, 5, 4), k is 5 and z is (3, 0, 4), then (0.6, 0, 0.8) once normalised.
        S_VECTOR4 z{d.x - y.x * k, d.y - y.y * k, d.z - y.z * k, d.w};
        if (Dot3(z, z) < kEmitterNearZero) {
            // The point lies straight along y, so no turn about it is better than another and p's
            // third axis is kept.
            z = EmitterRow(p, 2);
        } else {
            z = EmitterUnit(z);
        }
        EmitterRow(l, 0) = Cross(y, z);
        EmitterRow(l, 1) = y;
        EmitterRow(l, 2) = z;
    }
    // The turn changes the axes alone; the sampled start point reaches EmitBurst as an argument of
    // its own.
    EmitterRow(l, 3) = EmitterRow(p, 3);
    return l;
}

namespace {

bool EmitChild(C* c, S_PARTICLE_EMITTER* child, const S_VECTOR4& start, const S_VECTOR4& q, const S_MATRIX& p,
               float time) {
    // The direction comes from q, the point as sampled, even when start has been moved back along
    // the frame's path.
    const S_MATRIX l = OrientTowards(child, q, p, Shape(c->shape));
    S_VECTOR4 base{};
    if (!TargetKeepsStill(child) && (child->flags & kEmitterInheritVelocity) != 0) base = Inherited(q, c, child);
    // Written before the burst and on every call, because operators or bound values may have
    // changed the variable since the last one.
    child->directionScale = c->variables[5];
    return EmitBurst(child, l, start, base, c, reinterpret_cast<std::uintptr_t>(&c->frame), time);
}

S_VECTOR4 Sample(const C* c) {
    const S_EMITTER_SHAPE* shape = Shape(c->shape);
    S_VECTOR4 q{};
    shape->ops->samplePoint(shape, &q);
    return q;
}

S_VECTOR4 PointAt(const void* at) {
    S_VECTOR4 v{};
    // Copied bytewise, so the address a request gives needs no particular alignment.
    std::memcpy(&v, at, sizeof v);
    return v;
}

S_MATRIX MatrixAt(const void* at) {
    S_MATRIX m;
    std::memcpy(&m, at, sizeof m);
    return m;
}

void ReadFloat(S_EFFECT_VALUE& cell, float* field) { (void)ReadValueAsFloat(cell, field); }

}  // namespace

void InitEmitterContext(S_CONTINUOUS_EMITTER* c) {
    c->size = sizeof(S_CONTINUOUS_EMITTER);
    // 25 is 1 + 8 + 16: mode 1, kEmitterResetDone and kEmitterEnabled.
    c->flags = 25;
    c->time = 0.0f;
    for (float& v : c->variables) v = 1.0f;
    for (int i = 0; i < 8; ++i) c->resetVariables[i] = 1.0f;
    c->resetVariables[11] = 1.0f;
    c->rate = 0.0f;
    c->resetRate = 0.0f;
    c->carry = 0.0f;
    // Clears 32 bytes, from childCount at 120 up to 152: both counts and all the record words.
    // With these at 0 the loops over children and operators do not run, and Shape and Block give
    // null.
    std::memset(&c->childCount, 0, offsetof(S_CONTINUOUS_EMITTER, reserved152) - offsetof(S_CONTINUOUS_EMITTER, childCount));
    c->tail[3] = 0;
}

void ResetContinuousEmitter(S_CONTINUOUS_EMITTER* c) {
    c->frame.distance = 0.0f;
    c->frame.refCount = 1;
    c->frame.hostA = nullptr;
    c->frame.hostB = nullptr;
    c->flags |= kEmitterResetDone;
    S_EMITTER_SHAPE* shape = Shape(c->shape);
    S_EMITTER_SHAPE* shapeTemplate = Shape(c->shapeTemplate);
    if (shapeTemplate != nullptr && shapeTemplate != shape) {
        // The sources are released before the copy writes over them; a shape without operations
        // has nothing to release them through.
        if (shape->ops != nullptr) shape->ops->releaseSources(shape);
        // Copies as many bytes as the template states, so the shape's record must be at least as
        // large.
        std::memcpy(static_cast<void*>(shape), shapeTemplate, shapeTemplate->size);
        // The copy also brought the template's operations pointer, which may not be bound yet, so
        // the shape is bound again before its new sources gain their references.
        BindShapeOps(shape);
        shape->ops->addRefSources(shape);
        BindShapeOps(shapeTemplate);
    }
    // Covers the emitter with no separate template, whose shape was not bound above.
    BindShapeOps(shape);
    for (std::uint32_t i = 0; i < c->operatorCount; ++i) PrepareOperator(Operator(c, i));
    std::memcpy(c->variables, c->resetVariables, sizeof c->variables);
    c->rate = c->resetRate;
    c->time = 0.0f;
    c->carry = 0.0f;
    // Comes last, with both hosts already cleared, so they are looked up afresh. An emitter
    // without an owning container keeps them null.
    if (const CEffectContainer* container = Container(c)) (void)RefreshAttachHosts(&c->frame, container);
}

void UpdateEmitterFrame(S_CONTINUOUS_EMITTER* c, float dt) { StepAttachFrame(&c->frame, Container(c), dt); }

void RunEmissionStep(S_CONTINUOUS_EMITTER* c, float dt) {
    // A disabled emitter returns before its time moves, so one that has never run stays at time 0
    // and IsEmitterBusy still reports it busy.
    if ((c->flags & kEmitterEnabled) == 0) return;
    auto* self = reinterpret_cast<std::uint8_t*>(c);
    for (std::uint32_t i = 0; i < c->operatorCount; ++i) {
        S_PARTICLE_OPERATOR* op = Operator(c, i);
        // The record is passed as both records the operator works with, and the loop runs before
        // rate is read below, so an operator that writes the rate acts in this same step.
        OperatorOps(op).apply(op, self, self, dt);
    }
    const std::uint32_t mode = c->flags & kEmissionModeMask;
    // Modes other than 1 and 2 use the rate as the count of each step, whatever dt is. In mode 1 a
    // rate of 30 with dt 1/60 gives 0.5, an event every second step; in mode 2 a rate of 10, dt
    // 0.05 and a measure of 4 give 2.
    float count = c->rate;
    if (mode == 1) {
        count = c->rate * dt;
    } else if (mode == 2) {
        const S_EMITTER_SHAPE* shape = Shape(c->shape);
        count = c->rate * dt * shape->ops->getMeasure(shape);
    }
    if ((c->flags & kEmitterByFade) != 0) {
        if (const S_PARTICLE_BLOCK* block = Block(c)) count *= block->fadeLevel;
    }
    EmitCount(c, count, dt);
    // Moved on after the events, so whatever reads the record during them sees the time at the
    // step's start.
    c->time += dt;
}

void EmitCount(S_CONTINUOUS_EMITTER* c, float count, float dt) {
    // A count from the data that is not a number, or below 0, makes nothing (and a carry that is
    // not a number would stop the emitter for good); one that would stall the step is cut.
    const float whole = count + c->carry;
    // Written as a negated comparison so that a count that is not a number fails it too. A finite
    // carry is kept for the next call.
    if (!std::isfinite(whole) || !(count >= 0.0f)) {
        if (!std::isfinite(c->carry)) c->carry = 0.0f;
        return;
    }
    const float held = whole < kMostEventsAtOnce ? whole : kMostEventsAtOnce;
    const int n = static_cast<int>(held);
    // A count of 2.75 on a carry of 0.5 makes 3 events and carries 0.25. At the limit the excess
    // is dropped, not carried, or it would fill the following steps as well.
    c->carry = whole < kMostEventsAtOnce ? whole - static_cast<float>(n) : 0.0f;
    if (n <= 0) return;
    const S_EMITTER_SHAPE* shape = Shape(c->shape);
    const S_MATRIX p = Placement(c, shape);
    const float base = (c->flags & kEmitterStepTime) != 0 ? dt : 0.0f;
    // The events end once every child's pool refused a particle: the ones after would be refused
    // as well, each after a walk over the full pages.
    if ((c->flags & kEmitterSpread) != 0 && dt > 0.0f) {
        // The carry left by the last call is below 1, so reaching an event here means count is
        // above 0 and the division holds.
        const float e = dt / count;
        // The newest event lies f before the end of the step. With dt 0.1, count 2.5 and no carry
        // before, e is 0.04 and f 0.02, so two events fall 0.06 and 0.02 back; the next step's
        // first comes 0.04 after the last, keeping the spacing even across steps.
        const float f = e * c->carry;
        // The oldest event first, each placed back along the way the frame went in the step.
        for (int k = n - 1; k >= 0; --k) {
            const float back = static_cast<float>(k) * e + f;
            const S_VECTOR4 q = Sample(c);
            const S_VECTOR4 moved = Vec4Transform(q, c->frame.velocity);
            const S_VECTOR4 behind{q.x - moved.x * back, q.y - moved.y * back, q.z - moved.z * back,
                                   q.w - moved.w * back};
            // Starts true without children, so that an emitter with none is not mistaken for one
            // whose children all refused.
            bool taken = c->childCount == 0;
            for (std::uint32_t i = 0; i < c->childCount; ++i) {
                S_PARTICLE_EMITTER* child = Child(c, i);
                // The call stands left of the ||, since the other order would skip the remaining
                // children once one had taken a particle. The time handed on is how far back the
                // event lies, plus dt when kEmitterStepTime is set.
                taken = EmitChild(c, child, TargetKeepsStill(child) ? q : behind, q, p, back + base) || taken;
            }
            if (!taken) return;
        }
        return;
    }
    for (int k = 0; k < n; ++k) {
        const S_VECTOR4 q = Sample(c);
        bool taken = c->childCount == 0;
        for (std::uint32_t i = 0; i < c->childCount; ++i) taken = EmitChild(c, Child(c, i), q, q, p, base) || taken;
        if (!taken) return;
    }
}

bool IsEmitterBusy(const S_CONTINUOUS_EMITTER* c) {
    const float floor = (c->flags & kEmissionModeMask) == 1 ? kBusyPerSecond : kEmitterNearZero;
    if (c->rate > floor) return true;
    // Time 0 means no step has run since the reset, so the emitter counts as busy even with no
    // rate.
    if (c->time == 0.0f) return true;
    const auto* self = reinterpret_cast<const std::uint8_t*>(c);
    for (std::uint32_t i = 0; i < c->operatorCount; ++i) {
        const S_PARTICLE_OPERATOR* op = Operator(c, i);
        // An idle rate can still rise while a live operator writes to it; operators on other
        // fields do not keep the emitter busy.
        if (op->dest == static_cast<std::int32_t>(offsetof(C, rate)) && OperatorOps(op).isLive(op, self, self)) {
            return true;
        }
    }
    return false;
}

void EmitOnRequest(S_CONTINUOUS_EMITTER* c, const S_EMIT_REQUEST& r) {
    if ((r.flags & 15) == 0) {
        // A dt of 0 turns the spreading off and leaves every event with time 0, but the carry
        // still takes part.
        EmitCount(c, static_cast<float>(r.count), 0.0f);
        return;
    }
    // What the request names must be there.
    if (((r.flags & 3) != 0 && r.a == nullptr) || ((r.flags & 12) != 0 && r.b == nullptr)) return;
    S_MATRIX p = MatrixIdentity();
    S_VECTOR4 x{0.0f, 0.0f, 0.0f, 1.0f};
    // The matrix wins when bits 1 and 2 are both set. The frame's inverse takes the given place
    // into the frame's own space, where sampled points also lie.
    if ((r.flags & 2) != 0) {
        p = MatrixMultiply(MatrixAt(r.a), c->frame.inverse);
        x = EmitterRow(p, 3);
    } else if ((r.flags & 1) != 0) {
        x = Vec4Transform(PointAt(r.a), c->frame.inverse);
    }
    S_MATRIX inverse = MatrixIdentity();
    // Needed only for the data at b, which is taken into p's space below.
    if ((r.flags & 12) != 0) InvertAffine(inverse, p);
    const std::uint32_t count = r.count < 0x10000u ? r.count : 0x10000u;
    for (std::uint32_t n = 0; n < count; ++n) {
        bool taken = c->childCount == 0;
        for (std::uint32_t i = 0; i < c->childCount; ++i) {
            S_PARTICLE_EMITTER* child = Child(c, i);
            if ((r.flags & 4) != 0) {
                const S_VECTOR4 b = PointAt(r.b);
                // Uses the three axis rows of the inverse and not its position row, so moving p
                // does not change the result; w is kept as given.
                S_VECTOR4 q{b.x * inverse.m[0][0] + b.y * inverse.m[1][0] + b.z * inverse.m[2][0],
                            b.x * inverse.m[0][1] + b.y * inverse.m[1][1] + b.z * inverse.m[2][1],
                            b.x * inverse.m[0][2] + b.y * inverse.m[1][2] + b.z * inverse.m[2][2], b.w};
                taken = EmitAtFrame(child, p, q, c) || taken;
            } else if ((r.flags & 8) != 0) {
                const S_MATRIX f = MatrixMultiply(MatrixAt(r.b), inverse);
                taken = EmitAtRecordFrame(child, p, reinterpret_cast<const std::uint8_t*>(&f), c) || taken;
            } else if ((r.flags & 2) != 0) {
                S_VECTOR4 v = Inherited(x, c, child);
                if (TargetKeepsStill(child) && (child->flags & kEmitterInheritVelocity) == 0) v = {};
                // The matrix already carries an orientation, so it goes to the burst as it is,
                // without OrientTowards.
                taken = EmitBurst(child, p, x, v, c, reinterpret_cast<std::uintptr_t>(&c->frame), 0.0f) || taken;
            } else {
                taken = EmitChild(c, child, x, x, p, 0.0f) || taken;
            }
        }
        // As in EmitCount: every child refused, the rest of the request would be.
        if (!taken) return;
    }
}

void BindEmitterValue(S_CONTINUOUS_EMITTER* c, S_EFFECT_VALUE& cell) {
    // Byte offsets into the record, by id from 3 and from 22. Id 3 gives 24, which is
    // variables[3], and id 22 gives 72, the same entry 48 bytes on in resetVariables. Both tables
    // depend on the struct's layout and must change with it.
    static constexpr std::uint8_t kVariables[12] = {24, 16, 12, 20, 28, 32, 36, 40, 44, 48, 52, 56};
    static constexpr std::uint8_t kResets[12] = {72, 64, 60, 68, 76, 80, 84, 88, 92, 96, 100, 104};
    auto* self = reinterpret_cast<std::uint8_t*>(c);
    const std::uint32_t index = cell.id;
    S_EMITTER_SHAPE* shape = Shape(c->shape);
    if (index == 0) {
        (void)ReadValueAsVector(cell, &EmitterRow(shape->matrix, 3));
    } else if (index == 1) {
        (void)ReadValueAsMatrix(cell, &shape->matrix);
    } else if (index == 2) {
        // Changes the live rate alone, which the next reset replaces with resetRate; id 21 is the
        // one that lasts.
        ReadFloat(cell, &c->rate);
    } else if (index >= 3 && index <= 14) {
        ReadFloat(cell, reinterpret_cast<float*>(self + kVariables[index - 3]));
    } else if (index >= 17 && index <= 20) {
        std::int32_t* slots[4] = {&c->frame.hostSlotA, &c->frame.nodeA, &c->frame.hostSlotB, &c->frame.nodeB};
        (void)ReadValueAsInt32(cell, slots[index - 17]);
        // The slots and nodes name the hosts, so the hosts are looked up again at once.
        if (const CEffectContainer* container = Container(c)) (void)RefreshAttachHosts(&c->frame, container);
    } else if (index == 21) {
        ReadFloat(cell, &c->resetRate);
    } else if (index >= 22 && index <= 33) {
        ReadFloat(cell, reinterpret_cast<float*>(self + kResets[index - 22]));
    }
}

int HandleContinuousEmitterMessage(S_CONTINUOUS_EMITTER* c, std::uint32_t code, EffectArgument argument) {
    const std::uint32_t selector = code & 0xFF;
    if (selector == 0) {
        c->flags = argument != 0 ? c->flags | kEmitterEnabled : c->flags & ~kEmitterEnabled;
        return 0;
    }
    if (selector == 1) {
        ResetContinuousEmitter(c);
        return 0;
    }
    if (selector == 4) {
        // The argument holds the float's bits, not its address, so this case must come before the
        // cast to a pointer below.
        const auto bits = static_cast<std::uint32_t>(argument);
        float count = 0.0f;
        std::memcpy(&count, &bits, sizeof count);
        EmitCount(c, count, 0.0f);
        return 0;
    }
    auto* at = reinterpret_cast<std::uint8_t*>(argument);
    S_EMITTER_SHAPE* shape = Shape(c->shape);
    // The remaining selectors all take an address, and all are ignored without a shape, even those
    // that do not touch it.
    if (at == nullptr || shape == nullptr) return 0;
    switch (selector) {
        case 2:
            std::memcpy(shape->matrix.m[3], at, sizeof shape->matrix.m[3]);
            break;
        case 3:
            std::memcpy(&shape->matrix, at, sizeof(S_MATRIX));
            break;
        case 5:
            EmitOnRequest(c, *reinterpret_cast<const S_EMIT_REQUEST*>(at));
            break;
        case 6:
            BindEmitterValue(c, *reinterpret_cast<S_EFFECT_VALUE*>(at));
            break;
        case 11: {
            if (shape->kind != kSourcesShapeKind) break;
            const auto& m = *reinterpret_cast<const S_SHAPE_SOURCE_MESSAGE*>(at);
            SetShapeSources(shape, m.sourceA, m.sourceB, m.valueA, m.valueB, m.rect, m.viewport, m.flag0 != 0,
                            m.flag1 != 0);
            // A reset copies the template over the shape, so sources set on the shape alone would
            // be lost then.
            if (S_EMITTER_SHAPE* t = Shape(c->shapeTemplate)) {
                SetShapeSources(t, m.sourceA, m.sourceB, m.valueA, m.valueB, m.rect, m.viewport, m.flag0 != 0,
                                m.flag1 != 0);
            }
            break;
        }
        case 12:
        case 13: {
            std::uint32_t* words = nullptr;
            // The message's second pointer leads to two words, the mode and then the rate as a
            // float.
            std::memcpy(&words, at + sizeof(void*), sizeof words);
            if (words == nullptr) break;
            if (selector == 12) {
                std::uint32_t mode = 0;
                float rate = 0.0f;
                std::memcpy(&mode, words, sizeof mode);
                std::memcpy(&rate, words + 1, sizeof rate);
                // Masked on both sides, so a mode from outside cannot disturb the enabled bit or
                // the other flags.
                c->flags = (c->flags & ~kEmissionModeMask) | (mode & kEmissionModeMask);
                c->resetRate = rate;
                c->rate = rate;
            } else {
                const std::uint32_t mode = c->flags & kEmissionModeMask;
                std::memcpy(words, &mode, sizeof mode);
                // Reads back the rate a reset returns to, not the live one, which operators may
                // have moved.
                std::memcpy(words + 1, &c->resetRate, sizeof c->resetRate);
            }
            break;
        }
        default:
            break;
    }
    return 0;
}

}  // namespace vhgl
