// Force fields, their weight terms and falloffs, field samplers and the grouped sums.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/effect/effect_random.h"
#include "engine/effect/field_sampler.h"
#include "engine/effect/field_weight.h"
#include "engine/effect/force_field.h"
#include "tests/engine/effect/motion_fixture.h"
#include "tests/engine/math_expect.h"

namespace {

using vhgl::S_FORCE_FIELD;
using vhgl::S_VECTOR4;
using zorel::test::ExpectVec4Near;
using zorel::test::MotionArena;

// Builds raw effect records byte by byte in a MotionArena and checks what the engine computes from
// them: forces at a point, weights, sampled fields and grouped sums. Values go in at fixed byte
// offsets, so the numbers given to Set and Link have to match the engine's record layout. A test
// writes a record, links its children, makes the reset or bind call it needs, then compares the
// result with values worked out by hand. Samplers go through BindSamplerRow before use and read
// the arena's element and particle, whose birth frame BornIn changes for the samples that follow.
S_FORCE_FIELD* AsField(std::uint8_t* f) { return reinterpret_cast<S_FORCE_FIELD*>(f); }
S_VECTOR4 Evaluate(std::uint8_t* f, const S_VECTOR4& p) {
    // Starts from zero, so a zero result alone does not show that the field wrote anything; Sample
    // below starts from nines for that reason.
    S_VECTOR4 out{};
    vhgl::EvaluateField(AsField(f), out, p);
    return out;
}

TEST(ForceFieldTables, KindsAndRowsInOrder) {
    // Kinds are plain indices into these tables, so adding, dropping or moving a row changes what
    // a stored kind number means. The sizes pin the valid ranges, for example 0 to 7 for weight
    // terms.
    EXPECT_EQ(std::size(vhgl::g_ForceFieldOps), 20u);
    EXPECT_EQ(std::size(vhgl::g_WeightTermOps), 8u);
    EXPECT_EQ(std::size(vhgl::g_FalloffOps), 6u);
    EXPECT_EQ(std::size(vhgl::g_FieldSamplerOps), 21u);
    for (const auto& row : vhgl::g_ForceFieldOps) {
        EXPECT_NE(row.evaluate, nullptr);
        EXPECT_NE(row.reset, nullptr);
        EXPECT_NE(row.step, nullptr);
    }
    // The compound kinds share their reset and step; the weighted kinds reset as their plain kind.
    EXPECT_EQ(vhgl::g_ForceFieldOps[0].reset, vhgl::g_ForceFieldOps[10].reset);
    EXPECT_EQ(vhgl::g_ForceFieldOps[2].reset, vhgl::g_ForceFieldOps[12].reset);
    EXPECT_NE(vhgl::g_ForceFieldOps[2].evaluate, vhgl::g_ForceFieldOps[12].evaluate);
}

TEST(ForceFields, PointFieldInAndOutsideItsCore) {
    MotionArena arena;
    std::uint8_t* f = arena.Record(80, 2);
    MotionArena::Set(f, 64, 1.0f);
    MotionArena::Set(f, 68, 2.0f);
    // At distance 2 the expected force is 0.5, which fits 1/d. At distance 0.5 the same law would
    // give 2, but inside the core the result is held to 1.
    ExpectVec4Near(Evaluate(f, {2, 0, 0, 0}), {0.5f, 0, 0, 0}, 1e-6f);
    ExpectVec4Near(Evaluate(f, {0.5f, 0, 0, 0}), {1.0f, 0, 0, 0}, 1e-6f);
}

TEST(ForceFields, VortexIsTangentialAndZeroOnItsAxis) {
    MotionArena arena;
    std::uint8_t* f = arena.Record(112, 6);
    MotionArena::Set(f, 48, S_VECTOR4{0, 1, 0, 0});
    MotionArena::Set(f, 96, 0.25f);
    MotionArena::Set(f, 100, 1.0f);
    const S_VECTOR4 p{2, 5, 1, 0};
    const S_VECTOR4 v = Evaluate(f, p);
    // The dot product with the radius from the axis, 2 * v.x + 1 * v.z, has to vanish: the force
    // neither pulls in nor pushes out. The point's height of 5 plays no part in it, since the axis
    // is y.
    EXPECT_NEAR(v.x * p.x + v.z * p.z, 0.0f, 1e-6f);
    EXPECT_EQ(v.y, 0.0f);
    EXPECT_GT(v.x * v.x + v.z * v.z, 0.0f);
    ExpectVec4Near(Evaluate(f, {0, 3, 0, 0}), {0, 0, 0, 0}, 0.0f);
}

TEST(ForceFields, ZeroWeightAndEmptyCompoundGiveZero) {
    MotionArena arena;
    std::uint8_t* weighted = arena.Record(64, 11);
    MotionArena::Set(weighted, 32, S_VECTOR4{1, 2, 3, 4});
    // A point term whose step falloff ends at 0: weight 0 everywhere.
    std::uint8_t* term = arena.Record(96, 4);
    // Falloff kind 0 gives 1 below its threshold and 0 from it on. With the threshold at 0 and a
    // distance that cannot be negative, the weight is 0 even at the centre.
    MotionArena::Set(term, 64 + 4, 0u);
    MotionArena::Set(term, 64 + 16, 0.0f);
    MotionArena::Link(weighted, 28, term);
    vhgl::ResetFieldInstance(AsField(weighted));
    const S_VECTOR4 v = Evaluate(weighted, {1, 1, 1, 0});
    EXPECT_EQ(v.x, 0.0f);
    EXPECT_EQ(v.w, 0.0f);
    ExpectVec4Near(Evaluate(arena.Compound(0, {}), {1, 2, 3, 1}), {0, 0, 0, 0}, 0.0f);
}

TEST(ForceFields, FramedCompoundTurnsItsSum) {
    MotionArena arena;
    vhgl::S_MATRIX world = vhgl::MatrixIdentity();
    // Rows are the images of the axes: x goes to (0, 0, -1) and z to (1, 0, 0), while y stays. The
    // child's (1, 0, 0, 0) therefore comes out as row 0, which is the expected (0, 0, -1, 0).
    world.m[0][0] = 0;
    world.m[0][2] = -1;
    world.m[2][0] = 1;
    world.m[2][2] = 0;
    vhgl::S_ATTACH_FRAME* frame = arena.Frame(world);
    std::uint8_t* compound = arena.Compound(0, {arena.Uniform({1, 0, 0, 0})});
    MotionArena::Link(compound, 32, frame);
    ExpectVec4Near(Evaluate(compound, {3, 1, 2, 0}), {0, 0, -1, 0}, 1e-6f);
}

TEST(ForceFields, FrameMessagesAndReset) {
    MotionArena arena;
    std::uint8_t* sub = arena.Record(80, 2);
    MotionArena::Set(sub, 64, 9.0f);  // current values an operator left
    MotionArena::Set(sub, 72, 1.0f);  // file values
    MotionArena::Set(sub, 76, 2.0f);
    MotionArena::Set(sub, 48, S_VECTOR4{1, 2, 3, 0});
    std::uint8_t* compound = arena.Compound(0, {sub});
    vhgl::S_ATTACH_FRAME* frame = arena.Frame(vhgl::MatrixIdentity());
    MotionArena::Link(compound, 32, frame);
    auto* instance = AsField(compound);
    // Resetting the compound also resets its child: bytes 72 and 76 are copied over 64 and 68, and
    // the vector at 48 over the one at 32. The 9 placed at byte 64 must be gone afterwards, or a
    // restarted effect would go on with stale values.
    vhgl::ResetFieldInstance(instance);
    EXPECT_EQ(instance->active, 1u);
    EXPECT_EQ(MotionArena::Get<float>(sub, 64), 1.0f);
    EXPECT_EQ(MotionArena::Get<float>(sub, 68), 2.0f);
    EXPECT_EQ(MotionArena::Get<S_VECTOR4>(sub, 32).z, 3.0f);
    EXPECT_EQ(frame->refCount, 1u);

    vhgl::S_EFFECT_VALUE cell{};
    // Operation 6 carries a value tagged with an id. Id 21 must leave the frame's hostSlotA as it
    // was, while id 17 puts the 2 there.
    cell.value.integer = 2;
    cell.id = 21;
    const std::int32_t before = frame->hostSlotA;
    (void)vhgl::HandleFieldMessage(instance, 6, reinterpret_cast<vhgl::EffectArgument>(&cell), 0);
    EXPECT_EQ(frame->hostSlotA, before);
    cell.id = 17;
    (void)vhgl::HandleFieldMessage(instance, 6, reinterpret_cast<vhgl::EffectArgument>(&cell), 0);
    EXPECT_EQ(frame->hostSlotA, 2);
    // With frameLock set the same id 17 message is ignored, so the slot keeps its 2 and never
    // takes the 5.
    instance->frameLock = 1;
    cell.value.integer = 5;
    (void)vhgl::HandleFieldMessage(instance, 6, reinterpret_cast<vhgl::EffectArgument>(&cell), 0);
    EXPECT_EQ(frame->hostSlotA, 2);

    // Time passes down the tree: one step on the compound advances its own clock and the child's
    // by the same 0.5, both counting from the reset above.
    vhgl::StepFieldInstance(instance, 0.5f);
    EXPECT_EQ(instance->time, 0.5f);
    EXPECT_EQ(AsField(sub)->time, 0.5f);
}

// One point on a falloff curve. The fields a and b go to bytes 16 and 20 of the falloff record,
// and x is the input at which the weight is expected.
struct FalloffCase {
    std::uint32_t kind;
    float a, b, x, weight;
};

TEST(FieldWeights, FalloffCurves) {
    // For kind 1, b is a width and not an end point: with a = 1 and b = 2 the weight is 1 up to x
    // = 1, 1 - (2 - 1) / 2 = 0.5 at x = 2, and 0 at x = 3. The kind 0 rows fix the edge of the
    // step: x equal to a already gives 0.
    const FalloffCase cases[] = {
        {1, 1, 2, 0, 1.0f}, {1, 1, 2, 2, 0.5f}, {1, 1, 2, 3, 0.0f}, {4, 0, 1, 1, 0.5f},
        {0, 0, 1, -1, 1.0f}, {0, 0, 1, 0, 0.0f}, {3, 0, 2, 1, 0.5f}, {2, 0, 1, 1, std::exp(-1.0f)},
    };
    for (const FalloffCase& c : cases) {
        std::uint8_t f[32] = {};
        MotionArena::Set(f, 4, c.kind);
        MotionArena::Set(f, 16, c.a);
        MotionArena::Set(f, 20, c.b);
        EXPECT_NEAR(vhgl::EvaluateFalloff(f, c.x), c.weight, 1e-6f) << c.kind << " at " << c.x;
    }
}

TEST(FieldWeights, CombinersAndShapes) {
    MotionArena arena;
    // Source-scalar terms with a step falloff at a and a reference of 0 on a source whose time is 0:
    // weight 1, unless a constant weight is put in place after binding.
    const auto constant = [&](float w) {
        std::uint8_t* t = arena.Record(64, 7);
        MotionArena::Set(t, 16, w);
        return t;
    };
    // Lays out a combiner as a child count at byte 16 followed by 4-byte links from byte 20. The
    // record size grows with the number of children, so the links stay inside it.
    const auto combiner = [&](std::uint32_t kind, std::initializer_list<std::uint8_t*> children) {
        std::uint8_t* t = arena.Record(20 + 4 * static_cast<std::uint32_t>(children.size()) + 12, kind);
        MotionArena::Set(t, 16, static_cast<std::uint32_t>(children.size()));
        std::uint32_t i = 0;
        for (std::uint8_t* c : children) MotionArena::Link(t, 20 + 4 * i++, c);
        return t;
    };
    const S_VECTOR4 p{};
    // Kind 1 takes the smallest child, kind 2 the largest, and kind 3 the mean, (1 + 2) / 2 = 1.5.
    // Weights are not clamped to 0..1 here, as the -3 shows.
    EXPECT_EQ(vhgl::EvaluateWeight(combiner(1, {constant(-3), constant(2)}), p), -3.0f);
    EXPECT_EQ(vhgl::EvaluateWeight(combiner(2, {constant(-3), constant(2)}), p), 2.0f);
    EXPECT_EQ(vhgl::EvaluateWeight(combiner(3, {constant(1), constant(2)}), p), 1.5f);
    // The product stops at the zero: the next child, of a kind past the table, is never read.
    std::uint8_t* bad = arena.Record(64, 99);
    EXPECT_EQ(vhgl::EvaluateWeight(combiner(0, {constant(0), bad, bad}), p), 0.0f);
    EXPECT_EQ(vhgl::EvaluateWeight(combiner(0, {constant(2), constant(3)}), p), 6.0f);

    // A plane through the origin with normal y and a step at 0: 1 below, 0 on and above.
    std::uint8_t* plane = arena.Record(160, 6);
    vhgl::S_MATRIX placing = vhgl::MatrixIdentity();
    MotionArena::Set(plane, 48, placing);
    // The placing matrix has to be written before the bind, which prepares the term for
    // evaluation.
    vhgl::BindWeightTerm(plane, arena.particle);
    EXPECT_EQ(vhgl::EvaluateWeight(plane, {0, -1, 0, 0}), 1.0f);
    EXPECT_EQ(vhgl::EvaluateWeight(plane, {0, 0, 0, 0}), 0.0f);
    EXPECT_EQ(vhgl::EvaluateWeight(plane, {0, 1, 0, 0}), 0.0f);

    // A point term without a source offset keeps its centre at its local offset.
    std::uint8_t* point = arena.Record(96, 4);
    MotionArena::Set(point, 32, S_VECTOR4{1, 2, 3, 0});
    MotionArena::Set(point, 64 + 4, 1u);
    MotionArena::Set(point, 64 + 16, 0.0f);
    MotionArena::Set(point, 64 + 20, 10.0f);
    vhgl::BindWeightTerm(point, arena.particle);
    vhgl::UpdateWeight(point, arena.particle);
    EXPECT_EQ(MotionArena::Get<S_VECTOR4>(point, 16).y, 2.0f);
    // The sample lies 5 away from the centre (1, 2, 3), and the linear falloff runs from 0 over a
    // width of 10, so the weight is 1 - 5 / 10 = 0.5.
    EXPECT_NEAR(vhgl::EvaluateWeight(point, {1, 2, 8, 0}), 0.5f, 1e-6f);
}

// A sampler of `kind` over one field at byte 16.
std::uint8_t* OneFieldSampler(MotionArena& arena, std::uint32_t kind, const std::uint8_t* field) {
    std::uint8_t* s = arena.Record(32, kind);
    MotionArena::Link(s, 16, field);
    // Binding comes last, once the kind and the link are in the record.
    vhgl::BindSamplerRow(s);
    return s;
}
// Splits the fields by two counts: the first k form one group, the next m a second, and whatever
// is left of n a third. For kind 10 the argument m is ignored and the total n is stored in its
// place.
std::uint8_t* GroupSampler(MotionArena& arena, std::uint32_t kind, std::uint32_t k, std::uint32_t m,
                           std::initializer_list<const std::uint8_t*> fields) {
    const auto n = static_cast<std::uint32_t>(fields.size());
    std::uint8_t* s = arena.Record(28 + 4 * n + 4, kind);
    MotionArena::Set(s, 16, k);
    MotionArena::Set(s, 20, kind == 10 ? n : m);
    MotionArena::Set(s, 24, n);
    std::uint32_t i = 0;
    for (const std::uint8_t* f : fields) MotionArena::Link(s, 28 + 4 * i++, f);
    vhgl::BindSamplerRow(s);
    return s;
}
S_VECTOR4 Sample(MotionArena& arena, const std::uint8_t* sampler) {
    // The nines make a component the sampler failed to write show up, even where the expected
    // value is 0.
    S_VECTOR4 out{9, 9, 9, 9};
    vhgl::SampleField(sampler, &arena.element, arena.particle, out);
    return out;
}

TEST(FieldSamplers, GlobalKindsAndNesting) {
    MotionArena arena;
    std::uint8_t* s13 = arena.Record(32, 13);
    vhgl::BindSamplerRow(s13);
    ExpectVec4Near(Sample(arena, s13), {0, 0, 0, 0}, 0.0f);
    std::uint8_t* s17 = arena.Record(80, 17);
    // Byte 32 begins a second sampler inside this one, laid out like OneFieldSampler's: its kind
    // at +4 and its field link at +16. Only the outer record is bound by hand.
    MotionArena::Set(s17, 32 + 4, 0u);
    MotionArena::Link(s17, 32 + 16, arena.Uniform({1, 2, 3, 4}));
    vhgl::BindSamplerRow(s17);
    ExpectVec4Near(Sample(arena, s17), {1, 2, 3, 4}, 0.0f);
}

TEST(FieldSamplers, BirthFrameTurnsAndFramedFieldsForgetIt) {
    MotionArena arena;
    const vhgl::S_MATRIX quarter = zorel::test::RotationZ(1.5707964f);
    arena.BornIn(arena.Frame(quarter));
    std::uint8_t* uniform = arena.Uniform({1, 0, 0, 7});
    // In the frame's axes world x is the frame's -y.
    ExpectVec4Near(Sample(arena, OneFieldSampler(arena, 1, uniform)), {0, -1, 0, 7}, 1e-6f);

    std::uint8_t* compound = arena.Compound(0, {arena.Uniform({1, 0, 0, 0})});
    // Kind 7 lends the birth frame to the compound, so its sum is turned from x to y, the opposite
    // way to kind 1 above. The loan must end with the call: a frameOffset left behind would turn
    // later evaluations of a field that others may share.
    ExpectVec4Near(Sample(arena, OneFieldSampler(arena, 7, compound)), {0, 1, 0, 0}, 1e-6f);
    EXPECT_EQ(AsField(compound)->frameOffset, 0);

    // Born by a message: no frame reads as the identity.
    arena.BornIn(nullptr);
    ExpectVec4Near(Sample(arena, OneFieldSampler(arena, 1, uniform)), {1, 0, 0, 7}, 0.0f);
    ExpectVec4Near(Sample(arena, OneFieldSampler(arena, 7, compound)), {1, 0, 0, 0}, 0.0f);
}

TEST(FieldSamplers, LocalOnlyGroupsNeverTurn) {
    MotionArena arena;
    // A birth-frame pointer and a sampling matrix that would turn anything read through them.
    arena.BornIn(arena.Frame(zorel::test::RotationZ(1.0f)));
    arena.SetMatrix(MotionArena::kSampling, zorel::test::RotationZ(2.0f));
    std::uint8_t* s = GroupSampler(arena, 6, 2, 0, {arena.Uniform({1, 0, 0, 0}), arena.Uniform({0, 1, 0, 0})});
    ExpectVec4Near(Sample(arena, s), {1, 1, 0, 0}, 0.0f);
}

TEST(GroupedSums, TwoAndThreeGroups) {
    MotionArena arena;
    S_VECTOR4 a{5, 5, 5, 5}, b{7, 7, 7, 7};
    std::uint8_t* none = GroupSampler(arena, 4, 0, 0, {arena.Uniform({1, 0, 0, 0})});
    // The return value tells whether the second group had any fields. With k = 0 the first sum is
    // written as zero and the field lands in b. With k = n = 1 the call returns false and leaves b
    // alone, so a caller must not read b then.
    EXPECT_TRUE(vhgl::SumFieldGroups(none, &arena.element, arena.particle, a, b));
    ExpectVec4Near(a, {0, 0, 0, 0}, 0.0f);
    ExpectVec4Near(b, {1, 0, 0, 0}, 0.0f);

    b = {7, 7, 7, 7};
    std::uint8_t* all = GroupSampler(arena, 4, 1, 0, {arena.Uniform({1, 0, 0, 0})});
    EXPECT_FALSE(vhgl::SumFieldGroups(all, &arena.element, arena.particle, a, b));
    ExpectVec4Near(a, {1, 0, 0, 0}, 0.0f);
    ExpectVec4Near(b, {7, 7, 7, 7}, 0.0f);
    EXPECT_FALSE(vhgl::SumFieldGroupsFramed(all, &arena.element, arena.particle, a, b));
    ExpectVec4Near(b, {7, 7, 7, 7}, 0.0f);

    // k = m = 1, n = 3: field 1 sees the birth frame, field 2 does not.
    arena.BornIn(arena.Frame(zorel::test::RotationZ(1.5707964f)));
    std::uint8_t* f1 = arena.Compound(0, {arena.Uniform({1, 0, 0, 0})});
    std::uint8_t* f2 = arena.Compound(0, {arena.Uniform({0, 0, 1, 0})});
    std::uint8_t* three = GroupSampler(arena, 11, 1, 1, {arena.Uniform({0, 0, 0, 1}), f1, f2});
    EXPECT_TRUE(vhgl::SumFieldGroupsFramed(three, &arena.element, arena.particle, a, b));
    ExpectVec4Near(a, {0, 0, 0, 1}, 0.0f);
    // Field 1 is turned by the quarter turn from x to y and field 2 adds its z unchanged, which
    // gives (0, 1, 1, 0) in b.
    ExpectVec4Near(b, {0, 1, 1, 0}, 1e-6f);
    EXPECT_EQ(AsField(f1)->frameOffset, 0);
    EXPECT_EQ(AsField(f2)->frameOffset, 0);
}

TEST(ForceFields, NoiseFieldIsSmoothAndSeedsOnce) {
    vhgl::ResetEffectRandom();
    MotionArena arena;
    std::uint8_t* f = arena.Record(120, 7);
    MotionArena::Set(f, 64, S_VECTOR4{1, 1, 1, 0});
    MotionArena::Set(f, 112, 1.0f);
    MotionArena::Set(f, 104, 2u);
    MotionArena::Set(f, 108, 7u);
    // The reset has to come before the first evaluation, as the noise reads a shared gradient
    // table that must be ready by then.
    vhgl::ResetFieldInstance(AsField(f));
    EXPECT_TRUE(vhgl::IsGradientTableReady());
    const S_VECTOR4 a = Evaluate(f, {0.3f, 0.2f, 0.1f, 0});
    const S_VECTOR4 b = Evaluate(f, {0.3001f, 0.2f, 0.1f, 0});
    // The two points are 0.0001 apart in x, so a jump larger than 0.01 would mean the noise is not
    // continuous there.
    EXPECT_NEAR(a.x, b.x, 1e-2f);
    EXPECT_TRUE(std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(a.z));
}

}  // namespace
