// The effect lock, the effects' shared generator, its two tables and the noise over them.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/effect/effect_random.h"
#include "engine/system/system.h"
#include "tests/engine/effect/effect_fixture.h"
#include "tests/engine/math_expect.h"

namespace {

using vhgl::S_VECTOR4;

// The generator test expects state 1 although the lock test draws once, so these tests rely on the
// shared state being fresh for each of them.
class EffectRandomTest : public zorel::test::EffectArenaTest {};

TEST_F(EffectRandomTest, TheLockIsCountedAndGoesWithTheLastRelease) {
    EXPECT_EQ(vhgl::GetEffectLock(), nullptr);
    ASSERT_TRUE(vhgl::AcquireEffectLock());
    vhgl::CDX9CriticalSection* lock = vhgl::GetEffectLock();
    ASSERT_NE(lock, nullptr);
    ASSERT_TRUE(vhgl::AcquireEffectLock());
    EXPECT_EQ(vhgl::GetEffectLock(), lock);
    // The second acquire adds a reference to the same lock instead of making another, so acquires
    // and releases have to be paired.
    EXPECT_EQ(lock->GetRefCount(), 2);
    vhgl::ReleaseEffectLock();
    EXPECT_EQ(vhgl::GetEffectLock(), lock);
    // Draws take the lock while it exists.
    (void)vhgl::EffectRandom();
    vhgl::ReleaseEffectLock();
    EXPECT_EQ(vhgl::GetEffectLock(), nullptr);
    vhgl::ReleaseEffectLock();  // nothing left: nothing happens
}

TEST_F(EffectRandomTest, TheGeneratorStepsItsStateAndScalesTheHighHalf) {
    EXPECT_EQ(vhgl::GetEffectRandomState(), 1u);
    // The state is stepped before it is read: 1 * 69069 + 1 = 69070, whose high 16 bits are 1,
    // hence 1/65535.
    EXPECT_EQ(vhgl::EffectRandom(), 1.0f / 65535.0f);
    EXPECT_EQ(vhgl::GetEffectRandomState(), 69070u);
    std::uint32_t state = 69070u;
    for (int i = 0; i < 1000; ++i) {
        // Unsigned arithmetic wraps modulo 2^32, which is part of the sequence; a wider or signed
        // type would break it.
        state = state * 69069u + 1u;
        const float r = vhgl::EffectRandom();
        // The high half runs from 0 to 65535, so dividing by 65535 reaches both 0 and 1. Code that
        // scales a draw to an array index has to allow for exactly 1.
        ASSERT_EQ(r, static_cast<float>(state >> 16) / 65535.0f);
        ASSERT_GE(r, 0.0f);
        ASSERT_LE(r, 1.0f);
    }
}

TEST_F(EffectRandomTest, TablesFillOnceAndASecondSeedChangesNothing) {
    EXPECT_FALSE(vhgl::IsValueTableReady());
    // Reading before the fill is allowed and gives 0.
    EXPECT_EQ(vhgl::ValueTableEntry(225), 0.0f);
    vhgl::SeedValueTable(1);
    ASSERT_TRUE(vhgl::IsValueTableReady());
    // Seeded with 1, entry 0 is the first draw from state 1.
    EXPECT_EQ(vhgl::ValueTableEntry(0), 1.0f / 65535.0f);
    const float v225 = vhgl::ValueTableEntry(225);
    // The state is kept to show that a second seeding neither reseeds the generator nor draws from
    // it, which would shift every later random number.
    const std::uint32_t state = vhgl::GetEffectRandomState();
    vhgl::SeedValueTable(12345);
    EXPECT_EQ(vhgl::ValueTableEntry(225), v225);
    EXPECT_EQ(vhgl::GetEffectRandomState(), state);

    vhgl::SeedGradientTable(777);
    ASSERT_TRUE(vhgl::IsGradientTableReady());
    // The vectors are shifted by their mean, so the 256 of them should cancel out. The sum is
    // checked with a tolerance because float rounding leaves a small remainder.
    S_VECTOR4 sum{};
    for (int i = 0; i < 256; ++i) {
        const S_VECTOR4 g = vhgl::GradientTableEntry(i);
        sum.x += g.x;
        sum.y += g.y;
        sum.z += g.z;
        EXPECT_EQ(g.w, 0.0f);
        // Inside the unit ball before the shift, so not far outside it after.
        EXPECT_LT(g.x * g.x + g.y * g.y + g.z * g.z, 1.5f);
    }
    EXPECT_NEAR(sum.x, 0.0f, 1e-4f);
    EXPECT_NEAR(sum.y, 0.0f, 1e-4f);
    EXPECT_NEAR(sum.z, 0.0f, 1e-4f);
    const S_VECTOR4 first = vhgl::GradientTableEntry(0);
    // A different seed is used, so a refill would show as a changed first entry.
    vhgl::SeedGradientTable(1);
    EXPECT_EQ(vhgl::GradientTableEntry(0).x, first.x);
}

TEST_F(EffectRandomTest, CubeRootCases) {
    const struct {
        float x;
        float expected;
    } cases[] = {{8.0f, 2.0f}, {-8.0f, -2.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {27.0f, 3.0f}, {0.001f, 0.1f}, {1e-6f, 0.01f}};
    // The tolerance has an absolute part, which is loose for tiny inputs: at 1e-6 it is about
    // 0.002 against a root of 0.01.
    for (const auto& c : cases) EXPECT_NEAR(vhgl::CubeRoot(c.x), c.expected, 2e-3f * (1.0f + std::fabs(c.expected))) << c.x;
    EXPECT_EQ(vhgl::CubeRoot(0.0f), 0.0f);
    // This sweep is held to a relative error of 0.001, so small roots are checked as strictly as
    // large ones. Growing x by a factor spreads the samples evenly over the five decades.
    for (float x = 0.01f; x < 1000.0f; x *= 1.37f) EXPECT_NEAR(vhgl::CubeRoot(x), std::cbrt(x), 1e-3f * std::cbrt(x)) << x;
}

TEST_F(EffectRandomTest, PermutationIsTheFixedTableTakenModulo256) {
    EXPECT_EQ(vhgl::Permute(0), 225);
    EXPECT_EQ(vhgl::Permute(1), 155);
    EXPECT_EQ(vhgl::Permute(255), 52);
    EXPECT_EQ(vhgl::Permute(256), 225);
    // -1 wraps to 255, so lattice coordinates below zero index the table without a branch.
    EXPECT_EQ(vhgl::Permute(-1), 52);
    bool seen[256] = {};
    // 256 inputs that reach all 256 values must reach each exactly once, so the table is a true
    // permutation.
    for (int i = 0; i < 256; ++i) seen[vhgl::Permute(i)] = true;
    for (bool s : seen) EXPECT_TRUE(s);
}

TEST_F(EffectRandomTest, ValueNoise) {
    vhgl::SeedValueTable(4711);
    // At x = 0 the fraction is 0 and a single entry counts, the one at Permute(0) = 225.
    EXPECT_EQ(vhgl::ValueNoise1(0.0f, 1), vhgl::ValueTableEntry(225));
    // Without octaves the sum is empty and gives 0, unlike GradientNoise1, which still evaluates
    // its first octave.
    EXPECT_EQ(vhgl::ValueNoise1(0.3f, 0), 0.0f);
    EXPECT_EQ(vhgl::SignedValueNoise1(0.0f, 1), 2.0f * vhgl::ValueTableEntry(225) - 1.0f);
    // The range crosses zero to cover negative coordinates, and the odd step lands at many
    // different fractions between lattice points.
    for (float x = -3.0f; x < 3.0f; x += 0.0173f) {
        const float v = vhgl::ValueNoise1(x, 4);
        ASSERT_GE(v, 0.0f) << x;
        ASSERT_LT(v, 2.0f) << x;
        const float s = vhgl::SignedValueNoise1(x, 3);
        ASSERT_GE(s, -2.0f) << x;
        ASSERT_LE(s, 2.0f) << x;
    }
}

TEST_F(EffectRandomTest, GradientAndLatticeNoiseBlendTheirEntries) {
    vhgl::SeedGradientTable(99);
    // The 9s make a component that the call fails to write stand out, w included.
    S_VECTOR4 out{9, 9, 9, 9};
    // At a lattice point one entry alone; the first octave also for a count of 0.
    vhgl::GradientNoise1(out, 0.0f, 0, 0);
    zorel::test::ExpectVec4Near(out, vhgl::GradientTableEntry(vhgl::Permute(0)), 0.0f);
    // The last argument offsets the lattice index, so at x = 0 the entry is that of Permute(3).
    vhgl::GradientNoise1(out, 0.0f, 1, 3);
    zorel::test::ExpectVec4Near(out, vhgl::GradientTableEntry(vhgl::Permute(3)), 0.0f);

    // d = 1 blends the two neighbours linearly.
    const float x = 0.25f / 16.0f;
    vhgl::LatticeNoise(out, S_VECTOR4{x, 0, 0, 0}, 2.0f, 1, 1);
    const S_VECTOR4 a = vhgl::GradientTableEntry(vhgl::Permute(0));
    const S_VECTOR4 b = vhgl::GradientTableEntry(vhgl::Permute(1));
    // The weights are 0.75 and 0.25, scaled by the amplitude 2. A smoothstep fade would give
    // 0.15625 in place of 0.25 and fail here.
    zorel::test::ExpectVec4Near(out, {2.0f * (0.75f * a.x + 0.25f * b.x), 2.0f * (0.75f * a.y + 0.25f * b.y),
                                      2.0f * (0.75f * a.z + 0.25f * b.z), 0.0f},
                                1e-6f);
    // d = 4 at a lattice point: the all-lower corner alone, h = P[P[P[i0] + i1] + i2] + i3.
    vhgl::LatticeNoise(out, S_VECTOR4{1.0f / 16, 2.0f / 16, 3.0f / 16, 4.0f / 16}, 1.0f, 1, 4);
    // The coordinates are lattice points 1 to 4. The fourth is added without a permutation of its
    // own; the lookup below applies the last one.
    const int h = vhgl::Permute(vhgl::Permute(vhgl::Permute(1) + 2) + 3) + 4;
    zorel::test::ExpectVec4Near(out, vhgl::GradientTableEntry(vhgl::Permute(h)), 1e-7f);
}

TEST_F(EffectRandomTest, DifferenceNoiseTakesDifferencesAlongXyz) {
    vhgl::SeedValueTable(5);
    S_VECTOR4 out{};
    vhgl::DifferenceNoise4(out, S_VECTOR4{0, 0, 0, 0}, 1.0f, 0);
    // The hash takes z first, then y, x and w. The order matters, since permuting in another order
    // picks other entries.
    auto v = [](int x, int y, int z, int w) {
        return vhgl::ValueTableEntry(vhgl::Permute(vhgl::Permute(vhgl::Permute(vhgl::Permute(z) + y) + x) + w));
    };
    // f = 0: only the layer w = 0 counts.
    EXPECT_FLOAT_EQ(out.x, v(1, 0, 0, 0) - v(0, 0, 0, 0));
    // Each component is the neighbour one step along its axis minus the entry at the origin.
    EXPECT_FLOAT_EQ(out.y, v(0, 1, 0, 0) - v(0, 0, 0, 0));
    EXPECT_FLOAT_EQ(out.z, v(0, 0, 1, 0) - v(0, 0, 0, 0));
    EXPECT_EQ(out.w, 0.0f);
}

}  // namespace
