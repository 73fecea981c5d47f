/*
 * Reads force fields, or a global vector, for one particle and hands back a single vector.
 * SampleField picks the row of the sampler's kind; the row's function finds the particle's
 * positions and matrices through the element's attribute offsets, evaluates the fields and may
 * turn what it sampled at the world position. Some kinds lend a field the particle's birth frame
 * by writing it into the field record for one evaluation, so that record is state shared by
 * whoever samples the field. BindSamplerRow stores the row in the sampler ahead of time, but
 * sampling also works from the kind alone.
 */
#include "engine/effect/field_sampler.h"

#include <cstring>

#include "engine/effect/attach_frame.h"
#include "engine/effect/force_field.h"
#include "engine/effect/particle_values.h"
#include "engine/effect/self_offset.h"
#include "engine/system/matrix.h"

namespace vhgl {

namespace {

using E = S_EFFECT_ELEMENT;
using P = std::uint8_t*;
using CBytes = const std::uint8_t*;

// Returned by reference when a particle has no birth frame, so it needs static storage; a local
// matrix would dangle.
const S_MATRIX kIdentity = MatrixIdentity();

// The four global vector sources: each copies its context, a vector that stays zero.
using GlobalFn = void (*)(S_VECTOR4& out, const S_VECTOR4& position, const void* context);
void CopyContext(S_VECTOR4& out, const S_VECTOR4&, const void* context) { std::memcpy(&out, context, sizeof out); }
const S_VECTOR4 kGlobalVectors[4] = {};
struct S_GLOBAL_SOURCE {
    GlobalFn function;
    const void* context;
};
const S_GLOBAL_SOURCE kGlobalSources[4] = {
    {CopyContext, &kGlobalVectors[0]},
    {CopyContext, &kGlobalVectors[1]},
    {CopyContext, &kGlobalVectors[2]},
    {CopyContext, &kGlobalVectors[3]},
};

// The entry holds a byte offset counted from its own address, so moving an entry without its field
// breaks the link. The const is cast away because WithFrame writes to the field.
S_FORCE_FIELD* FieldAt(CBytes entry) {
    return reinterpret_cast<S_FORCE_FIELD*>(const_cast<std::uint8_t*>(entry) + LoadOffset(entry));
}
S_FORCE_FIELD* OneField(CBytes s) { return FieldAt(s + kSamplerField); }
S_FORCE_FIELD* TableField(CBytes s, std::uint32_t i) { return FieldAt(s + kSamplerTable + 4 * i); }

S_VECTOR4 Local(const E* e, P p) { return Load4(p + e->Attribute(kSlotLocalPosition)); }
S_VECTOR4 World(const E* e, P p) { return Load4(p + e->Attribute(kSlotAttachmentPosition)); }
S_MATRIX Sampling(const E* e, P p) {
    S_MATRIX m{};
    std::memcpy(&m, p + e->Attribute(kSlotSamplingMatrix), sizeof m);
    return m;
}
const S_MATRIX& FrameInverse(const E* e, P p) { return BirthInverse(BirthFrame(e, p)); }

S_VECTOR4 At(const S_FORCE_FIELD* f, const S_VECTOR4& x) {
    S_VECTOR4 v{};
    EvaluateField(f, v, x);
    return v;
}

// The field evaluated with its frame reference aimed at the particle's birth frame.
S_VECTOR4 WithFrame(S_FORCE_FIELD* f, const E* e, P p, const S_VECTOR4& x) {
    StoreOffset(f->frameOffset, BirthFrame(e, p));
    const S_VECTOR4 v = At(f, x);
    // Cleared at once, because the reference sits in the field itself: a later plain evaluation of
    // the same field would otherwise still see this particle's frame.
    f->frameOffset = 0;
    return v;
}

// How a kind turns what it sampled at the world position.
enum Turn { kNone = 0, kByFrame = 1, kBySampling = 2, kByBoth = 3 };
// The order matters, as rotations do not commute: the frame's inverse comes first, the sampling
// matrix second. kByBoth is 1 | 2, so it passes both tests.
S_VECTOR4 Turned(S_VECTOR4 v, int turn, const E* e, P p) {
    if ((turn & kByFrame) != 0) v = Turn3(v, FrameInverse(e, p));
    if ((turn & kBySampling) != 0) v = Turn3(v, Sampling(e, p));
    return v;
}

void NoBind(P) {}

// Only the unturned kind reads the local position; the three turned ones sample at the world
// position and then bring the result over.
template <int kTurn>
void SampleOne(CBytes s, E* e, P p, S_VECTOR4& out) {
    const S_FORCE_FIELD* f = OneField(s);
    out = kTurn == kNone ? At(f, Local(e, p)) : Turned(At(f, World(e, p)), kTurn, e, p);
}
void SampleFramedLocal(CBytes s, E* e, P p, S_VECTOR4& out) { out = WithFrame(OneField(s), e, p, Local(e, p)); }
void SampleFramedWorld(CBytes s, E* e, P p, S_VECTOR4& out) {
    out = Turn3(WithFrame(OneField(s), e, p, World(e, p)), Sampling(e, p));
}
// Here the position, not the field, is taken into the birth frame. The sampled vector is therefore
// already in that frame and needs the sampling matrix alone.
void SampleInFrame(CBytes s, E* e, P p, S_VECTOR4& out) {
    out = Turn3(At(OneField(s), Transform4(World(e, p), FrameInverse(e, p))), Sampling(e, p));
}

// The world group, first three components turned, added unchanged in the fourth.
void AddTurned(S_VECTOR4& out, const S_VECTOR4& world, int turn, const E* e, P p) {
    out = Add4(out, Turned(world, turn, e, p));
}

// The local group is never turned. When the sum reports no world group, out already holds the
// whole answer and b is ignored.
template <int kTurn>
void SampleTwoGroups(CBytes s, E* e, P p, S_VECTOR4& out) {
    S_VECTOR4 b{};
    if (SumFieldGroups(s, e, p, out, b)) AddTurned(out, b, kTurn, e, p);
}
template <int kTurn>
void SampleThreeGroups(CBytes s, E* e, P p, S_VECTOR4& out) {
    S_VECTOR4 b{};
    if (SumFieldGroupsFramed(s, e, p, out, b)) AddTurned(out, b, kTurn, e, p);
}
// With no world group, the total count sits where other grouped kinds keep m. For k = 2 and n = 5,
// fields 0 and 1 are evaluated plainly and 2 to 4 with the birth frame, all at the local position.
void SampleLocalGroups(CBytes s, E* e, P p, S_VECTOR4& out) {
    const std::uint32_t k = LoadWord(s + kSamplerK), n = LoadWord(s + kSamplerM);
    const S_VECTOR4 pL = Local(e, p);
    out = {};
    for (std::uint32_t i = 0; i < n; ++i) {
        out = Add4(out, i < k ? At(TableField(s, i), pL) : WithFrame(TableField(s, i), e, p, pL));
    }
}

template <int kTurn>
void SampleGlobal(CBytes s, E* e, P p, S_VECTOR4& out) {
    // The mask keeps the index inside the four sources: a stored 5 selects source 1.
    const S_GLOBAL_SOURCE& g = kGlobalSources[LoadWord(s + kSamplerField) & 3];
    g.function(out, World(e, p), g.context);
    out = Turned(out, kTurn, e, p);
}
// The nested sampler is added after the turn, since its own kind has already decided how its
// result is turned.
template <int kTurn>
void SampleGlobalPlus(CBytes s, E* e, P p, S_VECTOR4& out) {
    SampleGlobal<kTurn>(s, e, p, out);
    S_VECTOR4 nested{};
    SampleField(s + kSamplerNested, e, p, nested);
    out = Add4(out, nested);
}
void BindNested(P s) { BindSamplerRow(s + kSamplerNested); }

}  // namespace

// A negative attribute offset means the element's particles carry no frame reference. Otherwise
// the particle stores a plain pointer, which may itself be null; BirthWorld and BirthInverse
// accept that.
S_ATTACH_FRAME* BirthFrame(const S_EFFECT_ELEMENT* e, const std::uint8_t* particle) {
    const std::int32_t at = e->Attribute(kSlotFrameRef);
    if (at < 0) return nullptr;
    S_ATTACH_FRAME* frame = nullptr;
    std::memcpy(&frame, particle + at, sizeof frame);
    return frame;
}

const S_MATRIX& BirthWorld(const S_ATTACH_FRAME* frame) { return frame != nullptr ? frame->world : kIdentity; }
const S_MATRIX& BirthInverse(const S_ATTACH_FRAME* frame) { return frame != nullptr ? frame->inverse : kIdentity; }

// Holds only for a rotation plus translation, where the transpose is the inverse; scale or shear
// would give a wrong result.
S_MATRIX RigidInverse(const S_MATRIX& m) {
    S_MATRIX r{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) r.m[i][j] = m.m[j][i];
    }
    r.m[3][3] = 1.0f;
    // Uses the transposed rows, so it must follow the loop above. With no rotation, a translation
    // of (1, 2, 3) becomes (-1, -2, -3).
    for (int j = 0; j < 3; ++j) {
        r.m[3][j] = -(m.m[3][0] * r.m[0][j] + m.m[3][1] * r.m[1][j] + m.m[3][2] * r.m[2][j]);
    }
    return r;
}

// Indexed by the kind stored in the sampler, so the order of rows is part of the data format.
const S_SAMPLER_OPS g_FieldSamplerOps[kSamplerKindCount] = {
    {NoBind, SampleOne<kNone>},
    {NoBind, SampleOne<kByFrame>},
    {NoBind, SampleOne<kBySampling>},
    {NoBind, SampleOne<kByBoth>},
    {NoBind, SampleTwoGroups<kByFrame>},
    {NoBind, SampleTwoGroups<kBySampling>},
    {NoBind, SampleTwoGroups<kByBoth>},
    {NoBind, SampleFramedLocal},
    {NoBind, SampleFramedWorld},
    {NoBind, SampleInFrame},
    {NoBind, SampleLocalGroups},
    {NoBind, SampleThreeGroups<kBySampling>},
    {NoBind, SampleThreeGroups<kByBoth>},
    {NoBind, SampleGlobal<kNone>},
    {NoBind, SampleGlobal<kByFrame>},
    {NoBind, SampleGlobal<kBySampling>},
    {NoBind, SampleGlobal<kByBoth>},
    {BindNested, SampleGlobalPlus<kNone>},
    {BindNested, SampleGlobalPlus<kByFrame>},
    {BindNested, SampleGlobalPlus<kBySampling>},
    {BindNested, SampleGlobalPlus<kByBoth>},
};

// The kind is used as an index without a test, so it must be below kSamplerKindCount. For kinds 17
// to 20 the bind call comes back here for the nested sampler.
void BindSamplerRow(std::uint8_t* sampler) {
    const S_SAMPLER_OPS* row = &g_FieldSamplerOps[LoadWord(sampler + 4)];
    row->bind(sampler);
    std::memcpy(sampler + 8, &row, sizeof row);
}

void SampleField(const std::uint8_t* sampler, S_EFFECT_ELEMENT* element, std::uint8_t* particle, S_VECTOR4& out) {
    const S_SAMPLER_OPS* row = nullptr;
    std::memcpy(&row, sampler + 8, sizeof row);
    // An empty row slot is looked up by kind and left empty, as the sampler is const here.
    if (row == nullptr) row = &g_FieldSamplerOps[LoadWord(sampler + 4)];
    row->sample(sampler, element, particle, out);
}

bool SumFieldGroups(const std::uint8_t* s, S_EFFECT_ELEMENT* e, std::uint8_t* p, S_VECTOR4& a, S_VECTOR4& b) {
    const std::uint32_t k = LoadWord(s + kSamplerK), n = LoadWord(s + kSamplerN);
    const S_VECTOR4 pL = Local(e, p);
    a = {};
    for (std::uint32_t i = 0; i < k; ++i) a = Add4(a, At(TableField(s, i), pL));
    if (k >= n) return false;
    const S_VECTOR4 pW = World(e, p);
    b = {};
    for (std::uint32_t i = k; i < n; ++i) b = Add4(b, At(TableField(s, i), pW));
    return true;
}

// For k = 1, m = 3, n = 5: field 0 is local, 1 and 2 are world with the frame, 3 and 4 world
// without it. The middle loop is bounded by m alone, so m must not exceed n.
bool SumFieldGroupsFramed(const std::uint8_t* s, S_EFFECT_ELEMENT* e, std::uint8_t* p, S_VECTOR4& a, S_VECTOR4& b) {
    const std::uint32_t k = LoadWord(s + kSamplerK), m = LoadWord(s + kSamplerM), n = LoadWord(s + kSamplerN);
    const S_VECTOR4 pL = Local(e, p);
    a = {};
    for (std::uint32_t i = 0; i < k; ++i) a = Add4(a, At(TableField(s, i), pL));
    if (k >= n) return false;
    const S_VECTOR4 pW = World(e, p);
    b = WithFrame(TableField(s, k), e, p, pW);
    for (std::uint32_t i = k + 1; i < m; ++i) b = Add4(b, WithFrame(TableField(s, i), e, p, pW));
    // Field k has been added already, even when m <= k, so the rest starts no earlier than k + 1.
    // With k = 2, m = 2, n = 4 it starts at 3, and field 2 is not counted twice.
    for (std::uint32_t i = (m > k + 1 ? m : k + 1); i < n; ++i) b = Add4(b, At(TableField(s, i), pW));
    return true;
}

}  // namespace vhgl
