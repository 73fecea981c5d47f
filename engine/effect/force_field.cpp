/*
 * Evaluates, resets and steps force fields, each picked by its kind word through g_ForceFieldOps.
 * Evaluation only reads a field: its parameters sit at fixed byte offsets from 32 on, as current
 * values beside the file values they came from. ResetField puts the file values back and zeroes
 * the clock; StepField then lets the operators act on the field before its weight, its kind's own
 * step and the clock. Compound fields come back into the same functions for their sub-fields, so
 * one call on an instance covers the whole tree. A field has to be reset before its first step or
 * evaluation, because its operators, weight and current values are made ready there.
 */
#include "engine/effect/force_field.h"

#include <cmath>
#include <cstring>

#include "engine/effect/attach_frame.h"
#include "engine/effect/effect_random.h"
#include "engine/effect/field_weight.h"
#include "engine/effect/particle_effect.h"
#include "engine/effect/particle_operator.h"
#include "engine/effect/particle_values.h"
#include "engine/effect/self_offset.h"

namespace vhgl {

namespace {

using F = S_FORCE_FIELD;

S_VECTOR4 Vec(const F* f, std::uint32_t at) { return Load4(f->Bytes() + at); }
float Num(const F* f, std::uint32_t at) { return LoadFloat(f->Bytes() + at); }

// The current values of each plain kind and where their file values lie: runs of bytes.
struct S_PARAM_RUN {
    // Byte offsets from the start of the field; a run of 0 bytes is an empty slot and is skipped.
    std::uint16_t current, file, bytes;
};
struct S_PARAM_RUNS {
    S_PARAM_RUN run[2];
};
// Indexed by plain kind, and a weighted kind uses the row of its base. Row 2, for example,
// restores bytes 32-47 (the centre) from 48-63 and bytes 64-71 (core and strength) from 72-79. Row
// 0 is empty because a compound field keeps its offsets and counts in those bytes. The offsets
// here must agree with the ones the evaluators read.
constexpr S_PARAM_RUNS kParamRuns[10] = {
    {},
    {{{32, 48, 16}, {0, 0, 0}}},
    {{{32, 48, 16}, {64, 72, 8}}},
    {{{32, 64, 32}, {96, 104, 8}}},
    {{{32, 64, 32}, {96, 104, 8}}},
    {{{32, 80, 48}, {128, 136, 8}}},
    {{{32, 64, 32}, {96, 104, 8}}},
    {{{32, 64, 32}, {96, 112, 8}}},
    {{{32, 64, 32}, {96, 112, 8}}},
    {{{32, 64, 32}, {96, 112, 16}}},
};

std::uint8_t* WeightOf(const F* f) { return FollowOffset<std::uint8_t>(f->weight); }

// A field with no weight term weighs 1, so a weighted kind without one gives the same vector as
// its plain kind.
float WeightAt(const F* f, const S_VECTOR4& p) {
    const std::uint8_t* w = WeightOf(f);
    return w != nullptr ? EvaluateWeight(w, p) : 1.0f;
}

// --- evaluation -----------------------------------------------------------------------------

void SumSubFields(const F* f, S_VECTOR4& out, const S_VECTOR4& p) {
    // Cleared before p is read, so out and p must not be the same object. With no sub-fields the
    // sum stays zero.
    out = {};
    for (std::uint32_t i = 0; i < f->subFieldCount; ++i) {
        S_VECTOR4 v{};
        EvaluateField(f->SubField(i), v, p);
        out = Add4(out, v);
    }
}

// Sub-fields live in the frame's own space: the point goes in through the inverse matrix and the
// summed vector is turned back with the world matrix. Without a frame both steps drop out and the
// sub-fields are evaluated at p directly.
void Compound(const F* f, S_VECTOR4& out, const S_VECTOR4& p) {
    const S_ATTACH_FRAME* frame = f->Frame();
    if (frame == nullptr) {
        SumSubFields(f, out, p);
        return;
    }
    S_VECTOR4 s{};
    SumSubFields(f, s, Transform4(p, frame->inverse));
    out = Turn3(s, frame->world);
}

void Uniform(const F* f, S_VECTOR4& out, const S_VECTOR4&) { out = Vec(f, 32); }

// d x factor over x, y, z and (p.w - centre.w) x factor: d's own fourth component.
void Point(const F* f, S_VECTOR4& out, const S_VECTOR4& p) {
    const S_VECTOR4 d = Sub4(p, Vec(f, 32));
    // Here core is a plain radius, so it is squared to compare with n. Outside it the length falls
    // with the square of the distance; inside, the divisor is fixed and the length grows evenly
    // from the centre. With core 2 and strength 8, distance 4 gives 4 * 8 / 64 = 0.5, distance 1
    // gives 1 * 8 / 8 = 1, and at distance 2 both forms give 2.
    const float core = Num(f, 64);
    const float n = Dot3(d, d);
    const float D = n > core * core ? std::sqrt(n) * n : core * core * core;
    out = Scale4(d, Num(f, 68) / D);
}

void Dipole(const F* f, S_VECTOR4& out, const S_VECTOR4& p) {
    const S_VECTOR4 d = Sub4(p, Vec(f, 32));
    const S_VECTOR4 a = Vec(f, 48);
    const float core = Num(f, 96), strength = Num(f, 100);
    const float n = Dot3(d, d), k = Dot3(a, d);
    // Outside the core this is the usual dipole form, 3(a.d)d / r^5 - a / r^3, times the strength.
    // With a = (1,0,0), strength 8 and d = (2,0,0), h is 1 and g is 1.5, so x becomes 2 * 1.5 - 1
    // = 2.
    if (n > core * core) {
        const float h = strength / (std::sqrt(n) * n);
        const float g = 3.0f * h * k / n;
        out = Sub4(Scale4(d, g), Scale4(a, h));
    } else {
        // n is at most c2 in this branch, so the value under the root cannot go below zero. The
        // vector points along a throughout the core.
        const float c2 = core * core;
        out = Scale4(a, 2.0f * strength * std::sqrt(k * k + c2 - n) / (c2 * c2));
    }
}

// Takes away the part of d that runs along the axis, which holds only for an axis of unit length.
// The fourth component passes through unchanged.
S_VECTOR4 AcrossAxis(const S_VECTOR4& d, const S_VECTOR4& axis) {
    const float k = Dot3(axis, d);
    return {d.x - axis.x * k, d.y - axis.y * k, d.z - axis.z * k, d.w};
}

void Line(const F* f, S_VECTOR4& out, const S_VECTOR4& p) {
    const S_VECTOR4 r = AcrossAxis(Sub4(p, Vec(f, 32)), Vec(f, 48));
    const float core = Num(f, 96), strength = Num(f, 100);
    // Unlike in Point and Dipole, core is compared with the squared distance. With core 4 and
    // strength 8 the length is 4 at distance 2, where both forms meet, and 2 both at distance 1
    // and at distance 4.
    const float u = Dot3(r, r);
    out = Scale4(r, core < u ? strength / u : strength / core);
}

void LineDipole(const F* f, S_VECTOR4& out, const S_VECTOR4& p) {
    const S_VECTOR4 r = AcrossAxis(Sub4(p, Vec(f, 32)), Vec(f, 48));
    const S_VECTOR4 dir = Vec(f, 64);
    const float core = Num(f, 128), strength = Num(f, 132);
    const float n = Dot3(r, r), k = Dot3(dir, r);
    // core is a squared distance here too. In the other branch n is at most core, which keeps (k *
    // k - n) / core + 1 from going below zero.
    if (core < n) {
        const float A = strength / n;
        const float g = 2.0f * A * k / n;
        out = Sub4(Scale4(r, g), Scale4(dir, A));
    } else {
        out = Scale4(dir, std::sqrt((k * k - n) / core + 1.0f) * 2.0f * strength / core);
    }
}

void Vortex(const F* f, S_VECTOR4& out, const S_VECTOR4& p) {
    // For a unit axis the cross product is as long as the distance from the axis and points around
    // it, so Line's falloff applies to it as it stands.
    const S_VECTOR4 t = Cross3(Vec(f, 48), Sub4(p, Vec(f, 32)));
    const float core = Num(f, 96), strength = Num(f, 100);
    const float g = Dot3(t, t);
    out = Scale4(t, core < g ? strength / g : strength / core);
}

void Noise(const F* f, S_VECTOR4& out, const S_VECTOR4& p) {
    const S_VECTOR4 scale = Vec(f, 32), offset = Vec(f, 48);
    const std::uint32_t mask = LoadWord(f->Bytes() + 108);
    const float all[4] = {(p.x - offset.x) * scale.x, (p.y - offset.y) * scale.y, (p.z - offset.z) * scale.z,
                          (f->time - offset.w) * Num(f, 100)};
    // The chosen coordinates are packed to the front, and count tells the noise how many there
    // are. Mask 9 (bits 0 and 3) gives {x, time, 0, 0} with count 2, so a bit changes both which
    // inputs are used and where the later ones land.
    float in[4] = {};
    int count = 0;
    for (int i = 0; i < 4; ++i) {
        if ((mask & (1u << i)) != 0) in[count++] = all[i];
    }
    LatticeNoise(out, {in[0], in[1], in[2], in[3]}, Num(f, 96), static_cast<int>(LoadWord(f->Bytes() + 104)), count);
}

void Noise4(const F* f, S_VECTOR4& out, const S_VECTOR4& p) {
    const S_VECTOR4 scale = Vec(f, 32), offset = Vec(f, 48);
    // Takes all four coordinates without a mask; the field's own clock is the fourth, so the noise
    // changes over time even at a resting point.
    const S_VECTOR4 in{(p.x - offset.x) * scale.x, (p.y - offset.y) * scale.y, (p.z - offset.z) * scale.z,
                       (f->time - offset.w) * Num(f, 100)};
    DifferenceNoise4(out, in, Num(f, 96), static_cast<int>(LoadWord(f->Bytes() + 104)));
}

void VortexTube(const F* f, S_VECTOR4& out, const S_VECTOR4& p) {
    const S_VECTOR4 axis = Vec(f, 48);
    const S_VECTOR4 d = Sub4(p, Vec(f, 32));
    const S_VECTOR4 r = AcrossAxis(d, axis);
    const float core = Num(f, 96), swirl = Num(f, 100), radial = Num(f, 104), axial = Num(f, 108);
    const float A = Dot3(r, r);
    // One factor serves the swirl, radial and axial parts. core is a squared distance again: with
    // core 1, two units from the axis, A is 4 and B is 0.25, so a swirl of 4 gives 2 * 4 * 0.25 =
    // 2. The axial part is multiplied by the distance to follow the same curve, and all three
    // parts vanish on the axis.
    const float B = core < A ? 1.0f / A : 1.0f / core;
    S_VECTOR4 v = Add4(Scale4(Cross3(axis, d), swirl * B), Scale4(r, radial * B));
    // Overwrites whatever the sum left in w, so that before the axis term it comes from the radial
    // part alone.
    v.w = d.w * radial * B;
    out = Add4(v, Scale4(axis, std::sqrt(A) * axial * B));
}

using EvaluateFn = void (*)(const F*, S_VECTOR4&, const S_VECTOR4&);
constexpr EvaluateFn kPlain[10] = {Compound, Uniform, Point, Dipole, Line, LineDipole, Vortex, Noise, Noise4, VortexTube};

// Turns a plain kind into its weighted one at compile time, so that each pair gets a function of
// its own for the table.
template <int kBase>
void Weighted(const F* f, S_VECTOR4& out, const S_VECTOR4& p) {
    // The moved point serves the weight only. The base evaluator still gets p, because Compound
    // applies the inverse matrix itself and would otherwise apply it twice.
    S_VECTOR4 at = p;
    if constexpr (kBase == 0) {
        if (const S_ATTACH_FRAME* frame = f->Frame()) at = Transform4(p, frame->inverse);
    }
    const float w = WeightAt(f, at);
    // A weight of exactly 0 skips the base field, which for a compound saves the walk over its
    // sub-fields.
    if (w == 0.0f) {
        out = {};
        return;
    }
    kPlain[kBase](f, out, p);
    out = Scale4(out, w);
}

// --- reset and step -------------------------------------------------------------------------

void CopyFileValues(F* f, int base) {
    // The file run is only read, so a reset can be repeated as often as wanted.
    for (const S_PARAM_RUN& run : kParamRuns[base].run) {
        if (run.bytes != 0) std::memmove(f->Bytes() + run.current, f->Bytes() + run.file, run.bytes);
    }
}

template <int kBase>
void ResetPlain(F* f) {
    // Applies to kinds 17 and 18 as well, since they are reset with base 7 and 8. The seed is the
    // same at each reset.
    if constexpr (kBase == 7 || kBase == 8) SeedGradientTable(0);
    CopyFileValues(f, kBase);
}

S_PARTICLE_OPERATOR* OperatorOf(const F* f, std::uint32_t i) {
    // Both hops are self-relative: an entry counts from its own address in the table, so it has to
    // be followed in place and not from a copy.
    const std::int32_t* table = FollowOffset<const std::int32_t>(f->operators);
    return FollowOffset<S_PARTICLE_OPERATOR>(table[i]);
}

// What every field's reset does around its kind's own.
void ResetField(F* f) {
    // A compound's own reset calls this function for each sub-field, so the whole tree gets its
    // operators prepared, its clock at 0 and its active word set.
    for (std::uint32_t i = 0; i < f->operatorCount; ++i) PrepareOperator(OperatorOf(f, i));
    if (std::uint8_t* w = WeightOf(f)) BindWeightTerm(w, f->Bytes());
    g_ForceFieldOps[f->kind].reset(f);
    f->time = 0.0f;
    f->active = 1;
}

// What every field's step does around its kind's own; `source` is what its operators read.
void StepField(F* f, const F* source, float dt, bool instance) {
    // Operators write into f but read from source: a sub-field reads the compound that holds it,
    // an instance reads itself.
    for (std::uint32_t i = 0; i < f->operatorCount; ++i) {
        S_PARTICLE_OPERATOR* op = OperatorOf(f, i);
        OperatorOps(op).apply(op, f->Bytes(), source->Bytes(), dt);
    }
    // Comes after the operators, so the weight sees the parameters they have just written.
    if (std::uint8_t* w = WeightOf(f)) UpdateWeight(w, f->Bytes());
    // An instance steps its frame and sub-fields itself, a sub-field through its kind.
    if (instance) {
        if (S_ATTACH_FRAME* frame = f->Frame()) StepAttachFrame(frame, f->Container(), dt);
        for (std::uint32_t i = 0; i < f->subFieldCount; ++i) StepField(f->SubField(i), f, dt, false);
    } else {
        g_ForceFieldOps[f->kind].step(f, dt);
    }
    // The clock moves last, so the first step after a reset runs its operators and sub-fields at
    // time 0.
    f->time += dt;
}

void ResetCompound(F* f) {
    S_ATTACH_FRAME* frame = f->Frame();
    if (frame != nullptr) {
        // Drops the hosts of an earlier run and leaves one reference, the field's own.
        frame->hostA = nullptr;
        frame->hostB = nullptr;
        frame->refCount = 1;
        frame->distance = 0.0f;
    }
    for (std::uint32_t i = 0; i < f->subFieldCount; ++i) ResetField(f->SubField(i));
    // The hosts cleared above are looked up again only when an owner block leads to a container.
    if (frame != nullptr && f->ownerBlock != 0) RefreshAttachHosts(frame, f->Container());
}

void StepCompound(F* f, float dt) {
    // The frame moves before the sub-fields, in the same order as StepField uses for an instance.
    if (S_ATTACH_FRAME* frame = f->Frame()) StepAttachFrame(frame, f->Container(), dt);
    for (std::uint32_t i = 0; i < f->subFieldCount; ++i) StepField(f->SubField(i), f, dt, false);
}

void StepNothing(F*, float) {}

}  // namespace

// Meaningful for the compound kinds only: in other kinds byte 32 holds the first parameter, which
// would be followed as if it were an offset.
S_ATTACH_FRAME* S_FORCE_FIELD::Frame() const { return FollowOffset<S_ATTACH_FRAME>(frameOffset); }

S_FORCE_FIELD* S_FORCE_FIELD::SubField(std::uint32_t i) const {
    // The table begins right behind the 48-byte header, so entry 2 lies at byte 56 and counts from
    // there. The index is not checked; callers stay below subFieldCount.
    const auto* table = reinterpret_cast<const std::int32_t*>(Bytes() + sizeof(S_FORCE_FIELD));
    return FollowOffset<S_FORCE_FIELD>(table[i]);
}

// Null when there is no owner block or the block has no effect yet; StepCompound hands that null
// on as it is.
const CEffectContainer* S_FORCE_FIELD::Container() const {
    const S_PARTICLE_BLOCK* block = FollowOffset<const S_PARTICLE_BLOCK>(ownerBlock);
    if (block == nullptr || block->effect == nullptr) return nullptr;
    return static_cast<const CEffect*>(block->effect)->ownerCopy;
}

// The row number is the kind. Rows 10-19 repeat the reset and step of rows 0-9 and differ only in
// evaluation, so a change to a plain row usually belongs in its partner too. Plain kinds have an
// empty step because StepField already runs their operators.
const S_FORCE_FIELD_OPS g_ForceFieldOps[kForceFieldKindCount] = {
    {Compound, ResetCompound, StepCompound},
    {Uniform, ResetPlain<1>, StepNothing},
    {Point, ResetPlain<2>, StepNothing},
    {Dipole, ResetPlain<3>, StepNothing},
    {Line, ResetPlain<4>, StepNothing},
    {LineDipole, ResetPlain<5>, StepNothing},
    {Vortex, ResetPlain<6>, StepNothing},
    {Noise, ResetPlain<7>, StepNothing},
    {Noise4, ResetPlain<8>, StepNothing},
    {VortexTube, ResetPlain<9>, StepNothing},
    {Weighted<0>, ResetCompound, StepCompound},
    {Weighted<1>, ResetPlain<1>, StepNothing},
    {Weighted<2>, ResetPlain<2>, StepNothing},
    {Weighted<3>, ResetPlain<3>, StepNothing},
    {Weighted<4>, ResetPlain<4>, StepNothing},
    {Weighted<5>, ResetPlain<5>, StepNothing},
    {Weighted<6>, ResetPlain<6>, StepNothing},
    {Weighted<7>, ResetPlain<7>, StepNothing},
    {Weighted<8>, ResetPlain<8>, StepNothing},
    {Weighted<9>, ResetPlain<9>, StepNothing},
};

void ResetFieldInstance(S_FORCE_FIELD* instance) { ResetField(instance); }

void StepFieldInstance(S_FORCE_FIELD* instance, float dt) { StepField(instance, instance, dt, true); }

int HandleFieldMessage(S_FORCE_FIELD* instance, std::uint32_t code, EffectArgument cell, int) {
    // The low byte is the operation: 1 resets, 6 writes one value of the attachment frame. The
    // answer is 0 in each case.
    const std::uint32_t operation = code & 0xFF;
    if (operation == 1) {
        ResetFieldInstance(instance);
        return 0;
    }
    S_ATTACH_FRAME* frame = instance->Frame();
    if (operation != 6 || frame == nullptr || instance->frameLock != 0 || cell == 0) return 0;
    auto& value = *reinterpret_cast<S_EFFECT_VALUE*>(cell);
    std::int32_t* slot = nullptr;
    switch (value.id) {
        case 17: slot = &frame->hostSlotA; break;
        case 18: slot = &frame->nodeA; break;
        case 19: slot = &frame->hostSlotB; break;
        case 20: slot = &frame->nodeB; break;
        default: return 0;
    }
    (void)ReadValueAsInt32(value, slot);
    // The changed slot has no effect on the hosts until they are looked up again.
    if (instance->ownerBlock != 0) RefreshAttachHosts(frame, instance->Container());
    return 0;
}

}  // namespace vhgl
