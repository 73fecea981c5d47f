// Emitter shapes: their table, measures, strict containment, folds, and a chi-squared test of
// every kind's samples against the uniform distribution over its region.
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/effect/effect_random.h"
#include "engine/effect/emitter_shape.h"
#include "engine/system/matrix.h"

namespace {

using vhgl::S_EMITTER_SHAPE;
using vhgl::S_VECTOR4;

constexpr float kPi = 3.14159265f;

// The kind must be set before the operations are bound, and the parameters before precompute,
// which works from them. Parameters not given stay zero, so an empty list is enough for questions
// about the kind alone.
S_EMITTER_SHAPE Shape(std::uint32_t kind, std::vector<float> params) {
    S_EMITTER_SHAPE s{};
    s.kind = kind;
    s.size = vhgl::ShapeRecordSize(kind);
    s.matrix = vhgl::MatrixIdentity();
    for (std::size_t i = 0; i < params.size(); ++i) s.params[i] = params[i];
    vhgl::BindShapeOps(&s);
    s.ops->precompute(&s);
    return s;
}

bool Contains(const S_EMITTER_SHAPE& s, float x, float y, float z) {
    const S_VECTOR4 p{x, y, z, 1.0f};
    return s.ops->contains(&s, &p);
}

S_VECTOR4 Wrap(const S_EMITTER_SHAPE& s, float x, float y, float z, float w = 1.0f) {
    const S_VECTOR4 p{x, y, z, w};
    S_VECTOR4 out{};
    s.ops->wrap(&s, &out, &p);
    return out;
}

TEST(EmitterShape, TheTableHoldsTheKindsConstants) {
    // The index is the kind. The parameter count covers the inputs and what precompute adds to
    // them, so it is never below the input count: kind 0 takes 6 inputs and stores 11 values.
    const int dims[12] = {3, 3, 3, 2, 2, 2, 2, 2, 1, 1, 0, 0};
    const int params[12] = {11, 3, 8, 7, 7, 2, 4, 7, 3, 1, 0, 0};
    const int inputs[12] = {6, 3, 5, 5, 4, 2, 4, 5, 3, 1, 0, 0};
    for (std::uint32_t k = 0; k < 12; ++k) {
        // The operations structure is read as a plain array of pointers so that each slot can be
        // tested for null without naming it; this relies on it holding nothing but kShapeSlotCount
        // pointers.
        const auto* slots = reinterpret_cast<void* const*>(&vhgl::g_EmitterShapeOps[k]);
        for (int slot = 0; slot < vhgl::kShapeSlotCount; ++slot) EXPECT_NE(slots[slot], nullptr) << k << " " << slot;
        S_EMITTER_SHAPE s = Shape(k, {});
        EXPECT_EQ(s.ops->getDimension(&s), dims[k]) << k;
        EXPECT_EQ(s.ops->getParamCount(&s), params[k]) << k;
        EXPECT_EQ(s.ops->getInputParamCount(&s), inputs[k]) << k;
        // A record is 80 bytes and then 4 for each parameter, so the box of kind 1 takes 80 + 12 =
        // 92. Kind 11 reports no parameters and yet has a fixed size of 152.
        EXPECT_EQ(vhgl::ShapeRecordSize(k), k == 11 ? 152u : 80u + 4u * static_cast<std::uint32_t>(params[k]));
    }
    S_EMITTER_SHAPE point{};
    vhgl::InitPointShape(&point);
    EXPECT_EQ(point.kind, 10u);
    EXPECT_EQ(point.size, 80u);
    EXPECT_EQ(point.ops, &vhgl::g_EmitterShapeOps[10]);
}

TEST(EmitterShape, MeasuresContainmentAndFolds) {
    S_EMITTER_SHAPE box = Shape(1, {2, 2, 2});
    EXPECT_TRUE(Contains(box, 0.99f, 0, 0));
    // The box has edges of 2 around the origin, so its faces are at 1 and a point exactly on a
    // face counts as outside.
    EXPECT_FALSE(Contains(box, 1.0f, 0, 0));
    // A point that left through one face comes back in through the opposite one by a whole edge:
    // 1.25 - 2 = -0.75, and in the next line -1.5 + 2 = 0.5.
    EXPECT_FLOAT_EQ(Wrap(box, 1.25f, 0, 0).x, -0.75f);
    EXPECT_FLOAT_EQ(Wrap(box, -1.5f, 0, 0).x, 0.5f);
    // A point already inside comes back unchanged, and w is carried through untouched, whatever it
    // holds.
    const S_VECTOR4 inside = Wrap(box, 0.5f, -0.5f, 0.25f, 7.0f);
    EXPECT_EQ(inside.x, 0.5f);
    EXPECT_EQ(inside.y, -0.5f);
    EXPECT_EQ(inside.w, 7.0f);
    box.matrix.m[0][0] = -2.0f;  // mirrored
    // The volume 2 x 2 x 2 = 8 is scaled by the size of the matrix's determinant without its sign,
    // so mirroring gives 16 and not -16.
    EXPECT_FLOAT_EQ(box.ops->getMeasure(&box), 16.0f);

    S_EMITTER_SHAPE shell = Shape(0, {1, 2, 0, 2 * kPi, 0, kPi});
    // The fold moves a point through the centre by twice the radius it crossed: 3 - 4 = -1 past
    // the outer radius of 2, and below it 0.5 - 2 = -1.5 inside the inner radius of 1.
    EXPECT_FLOAT_EQ(Wrap(shell, 3, 0, 0).x, -1.0f);
    EXPECT_FLOAT_EQ(Wrap(shell, 0.5f, 0, 0).x, -1.5f);
    EXPECT_TRUE(Contains(shell, 0, 1.5f, 0)) << "the whole polar range skips the polar test";
    EXPECT_FALSE(Contains(shell, 0, 2.5f, 0));
    EXPECT_FALSE(Contains(shell, 0.5f, 0, 0));
    // The volume between the radii 1 and 2 is 4/3 pi times 8 - 1 = 7.
    EXPECT_NEAR(shell.ops->getMeasure(&shell), 4.0f / 3.0f * kPi * 7.0f, 1e-3f);
    // A sector of a quarter turn around +z: the point on +x is outside it and is reflected.
    S_EMITTER_SHAPE sector = Shape(0, {1, 2, -kPi / 4, kPi / 4, 0, kPi});
    // Azimuth is measured from +z towards +x, so the point on +z has azimuth 0, in the middle of
    // the sector, and the one on +x has a quarter turn, beyond its limit of an eighth.
    EXPECT_TRUE(Contains(sector, 0, 0, 1.5f));
    EXPECT_FALSE(Contains(sector, 1.5f, 0, 0));
    EXPECT_FLOAT_EQ(Wrap(sector, 1.5f, 0, 0).x, -1.5f);
    // More than a half turn: inside on either condition.
    S_EMITTER_SHAPE wide = Shape(4, {0, 2, -kPi / 2, kPi});
    // The range runs from -90 to 180 degrees. The three points lie at about 84, -63 and -117
    // degrees, so the first two are inside and the third falls into the open quarter.
    EXPECT_TRUE(Contains(wide, 1, 0, 0.1f));
    EXPECT_TRUE(Contains(wide, -1, 0, 0.5f));
    EXPECT_FALSE(Contains(wide, -1, 0, -0.5f));

    S_EMITTER_SHAPE segment = Shape(9, {4});
    // The segment of length 4 runs along y from -2 to 2, and x and z are ignored, as the two nines
    // show.
    EXPECT_TRUE(Contains(segment, 9, 1.9f, 9));
    EXPECT_FALSE(Contains(segment, 0, 2.0f, 0));
    segment.matrix.m[1][1] = 3.0f;
    // The length grows with the matrix's scale along the segment's own axis: 4 x 3 = 12.
    EXPECT_FLOAT_EQ(segment.ops->getMeasure(&segment), 12.0f);
    EXPECT_FALSE(Contains(Shape(3, {1, 0, 2 * kPi, 0, kPi}), 0, 1, 0)) << "surfaces contain nothing";

    // A point shape draws nothing and gives the matrix's fourth row.
    vhgl::test_hooks::SetEffectRandomState(99);
    S_EMITTER_SHAPE point = Shape(10, {});
    point.matrix.m[3][0] = 4.0f;
    S_VECTOR4 at{};
    point.ops->samplePoint(&point, &at);
    EXPECT_EQ(at.x, 4.0f);
    EXPECT_EQ(at.w, 1.0f);
    // The state is set before the shape is built, so this also shows that preparing a point shape
    // uses no random number.
    EXPECT_EQ(vhgl::GetEffectRandomState(), 99u);
    vhgl::ResetEffectRandom();
}

// Uniform variates of a sample (identity matrix), each of which is uniform on [0, 1) when the
// shape samples its region uniformly.
struct Case {
    std::uint32_t kind;
    std::vector<float> params;
    // Turns one sample into one value per free direction of the shape. A wrong mapping here would
    // look like uneven sampling, so it has to match the parameters of the same case.
    std::function<std::vector<float>(const S_VECTOR4&)> variates;
};

float Azimuth01(const S_VECTOR4& p, float from, float to) {
    float phi = std::atan2(p.x, p.z);
    // atan2 gives angles from -pi to pi, so one below the start of the range is moved on by a full
    // turn. The small margin keeps a sample on the lower edge, rounded slightly under it, from
    // jumping to the far end.
    if (phi < from - 1e-4f) phi += 2 * kPi;
    return (phi - from) / (to - from);
}

TEST(EmitterShape, EveryKindSamplesItsRegionUniformly) {
    const std::vector<Case> cases = {
        {0, {1, 2, 0, kPi, 0.5f, 2.0f}, [](const S_VECTOR4& p) {
             const float d = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
             // Volume grows with the cube of the radius, so (d³ - 1) / (8 - 1) is even where d
             // itself would not be. In the polar direction it is the cosine that is spread evenly,
             // not the angle.
             return std::vector<float>{(d * d * d - 1) / 7, (p.y / d - std::cos(2.0f)) / (std::cos(0.5f) - std::cos(2.0f)),
                                       Azimuth01(p, 0, kPi)};
         }},
        {1, {2, 4, 6}, [](const S_VECTOR4& p) { return std::vector<float>{p.x / 2 + 0.5f, p.y / 4 + 0.5f, p.z / 6 + 0.5f}; }},
        {2, {1, 3, 0, kPi / 2, 2}, [](const S_VECTOR4& p) {
             const float r2 = p.x * p.x + p.z * p.z;
             // In a cylinder the volume grows with the square of the radius; for radii 1 and 3
             // that gives (r² - 1) / (9 - 1).
             return std::vector<float>{(r2 - 1) / 8, p.y / 2 + 0.5f, Azimuth01(p, 0, kPi / 2)};
         }},
        {3, {2, 0, 2 * kPi, 0, kPi}, [](const S_VECTOR4& p) {
             // On a sphere equal steps in height cover equal areas, so y over the radius 2, moved
             // from -1..1 to 0..1, is the value to test.
             return std::vector<float>{(p.y / 2 + 1) / 2, Azimuth01(p, 0, 2 * kPi)};
         }},
        {4, {0.5f, 1, -kPi, kPi}, [](const S_VECTOR4& p) {
             return std::vector<float>{(p.x * p.x + p.z * p.z - 0.25f) / 0.75f, Azimuth01(p, -kPi, kPi)};
         }},
        {5, {3, 5}, [](const S_VECTOR4& p) { return std::vector<float>{p.x / 3 + 0.5f, p.z / 5 + 0.5f}; }},
        {6, {2, 0, kPi, 3}, [](const S_VECTOR4& p) { return std::vector<float>{Azimuth01(p, 0, kPi), p.y / 3 + 0.5f}; }},
        {7, {0, 2, 0, 2 * kPi, 0.5f}, [](const S_VECTOR4& p) {
             const float l2 = p.x * p.x + p.y * p.y + p.z * p.z;
             // The area of a cone measured from its tip grows with the square of the distance
             // along its side, so the squared distance over 2² is even.
             return std::vector<float>{l2 / 4, Azimuth01(p, 0, 2 * kPi)};
         }},
        {8, {3, kPi / 2, kPi}, [](const S_VECTOR4& p) { return std::vector<float>{Azimuth01(p, kPi / 2, kPi)}; }},
        {9, {8}, [](const S_VECTOR4& p) { return std::vector<float>{p.y / 8 + 0.5f}; }},
    };
    constexpr int kSamples = 5000;
    constexpr int kBins = 10;
    for (const Case& c : cases) {
        S_EMITTER_SHAPE s = Shape(c.kind, c.params);
        std::vector<std::vector<int>> bins;
        for (int i = 0; i < kSamples; ++i) {
            S_VECTOR4 p{};
            s.ops->samplePoint(&s, &p);
            EXPECT_FLOAT_EQ(p.w, 1.0f);
            const std::vector<float> u = c.variates(p);
            // The number of values differs between kinds and is known only from the first sample,
            // so the counters are made then.
            if (bins.empty()) bins.assign(u.size(), std::vector<int>(kBins, 0));
            for (std::size_t k = 0; k < u.size(); ++k) {
                // Float rounding can push a value slightly past either end, so a thousandth is
                // tolerated; more than that means a sample outside the region.
                ASSERT_TRUE(u[k] > -1e-3f && u[k] < 1.001f) << "kind " << c.kind << " variate " << k << " " << u[k];
                // Values within the tolerance are put into the end bins: 1.0005 would give index
                // 10 and is counted in bin 9.
                ++bins[k][std::min(kBins - 1, std::max(0, static_cast<int>(u[k] * kBins)))];
            }
            // A box's samples lie inside it.
            if (c.kind == 1) {
                // Containment is strict, so a sample on a face, or rounded onto it, would count as
                // outside; drawing it in by a thousandth avoids that.
                const S_VECTOR4 shrunk{p.x * 0.999f, p.y * 0.999f, p.z * 0.999f, 1};
                EXPECT_TRUE(s.ops->contains(&s, &shrunk));
            }
        }
        for (std::size_t k = 0; k < bins.size(); ++k) {
            double chi = 0;
            const double expected = static_cast<double>(kSamples) / kBins;
            // Each bin expects 5000 / 10 = 500 samples, and a bin with 550 adds 50² / 500 = 5 to
            // the sum.
            for (int b : bins[k]) chi += (b - expected) * (b - expected) / expected;
            EXPECT_LT(chi, 27.88) << "kind " << c.kind << " variate " << k << " (9 degrees of freedom, p 0.001)";
        }
        // SamplePoints draws exactly as many single samples do.
        const std::uint32_t state = vhgl::GetEffectRandomState();
        S_VECTOR4 many[3];
        s.ops->samplePoints(&s, 3, many);
        // The generator is put back to where it stood before the group of three, so the single
        // samples below see the same numbers and must give the same points.
        vhgl::test_hooks::SetEffectRandomState(state);
        for (const S_VECTOR4& m : many) {
            S_VECTOR4 one{};
            s.ops->samplePoint(&s, &one);
            EXPECT_EQ(one.x, m.x) << c.kind;
            EXPECT_EQ(one.z, m.z) << c.kind;
        }
    }
    // The samples have moved the shared random state, so it is reset for the tests that run after
    // this one.
    vhgl::ResetEffectRandom();
}

TEST(EmitterShape, TheLoadCheckTakesTheKindsSizes) {
    struct Record {
        std::uint32_t size, kind;
    };
    // A record passes when its size is exactly that of its kind and fits into the bytes available.
    // Kind 1 needs 92, so 96 is refused, and so is 92 with 90 bytes left; kind 12 lies past the
    // end of the table, and kind 11 takes 152 but not 148.
    const struct {
        Record record;
        std::size_t available;
        bool ok;
    } cases[] = {
        {{80 + 12, 1}, 200, true}, {{80 + 16, 1}, 200, false}, {{80 + 44, 0}, 200, true},
        {{80, 10}, 80, true},      {{80, 12}, 200, false},     {{80 + 12, 1}, 90, false},
        {{152, 11}, 200, true},    {{148, 11}, 200, false},
    };
    for (const auto& c : cases) {
        // The buffer is as large as the largest available count in the table, so the check may
        // read as far as it was told to.
        std::uint8_t bytes[200] = {};
        std::memcpy(bytes, &c.record, sizeof c.record);
        EXPECT_EQ(vhgl::CheckEmitterShape(bytes, c.available), c.ok) << c.record.kind << " " << c.record.size;
    }
}

}  // namespace
