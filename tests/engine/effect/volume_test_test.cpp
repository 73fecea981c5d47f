// Volume tests on the particles of a billboard element: kills, flag bits, restarts, folds and the
// step mask.
#include <cstdint>
#include <cstring>

#include <gtest/gtest.h>

#include "engine/effect/volume_test.h"
#include "engine/system/matrix.h"
#include "tests/engine/effect/element_fixture.h"

namespace {

using vhgl::S_EFFECT_ELEMENT;
using zorel::test::Billboard;
using zorel::test::ElementTest;

constexpr std::array<float, 16> kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Builds one billboard element with one volume test, places particles by hand and runs single
// updates. Results are read straight from the particle's bytes, so the offsets given to the
// element here must match those the tests pass to Get and Set.
class VolumeTest : public ElementTest {
protected:
    // Both attribute values are byte offsets into the particle: tests read x at 0x50, y at 0x54, w
    // at 0x5C and the counter at 0x74.
    S_EFFECT_ELEMENT* WithTest(std::uint32_t kind, std::uint32_t mask, const std::string& shape) {
        databuild::ElementItem item = Billboard();
        item.attributes[6] = 0x50;   // the position the test reads
        item.attributes[57] = 0x74;  // the step counter
        item.volumeTest = databuild::VolumeTestRecord(kind, mask, {}, kIdentity, shape);
        return One(item);
    }
    // The angle ranges -pi to pi and 0 to pi leave no sector out, so distance alone decides: with
    // outer 1, a particle at 0.5 is inside and one at 1.5 outside.
    static std::string Sphere(float outer) {
        return databuild::ShapeRecord(0, kIdentity, {0.0f, outer, -3.1415927f, 3.1415927f, 0.0f, 3.1415927f});
    }
    // Returns a reference, so tests can set and clear bits in place. The pointer must be the start
    // of a particle.
    static std::uint16_t& FlagsOf(std::uint8_t* p) { return reinterpret_cast<vhgl::S_PAGE_RECORD*>(p)->state; }
};

TEST_F(VolumeTest, KindZeroKillsWhatLiesOutside) {
    S_EFFECT_ELEMENT* e = WithTest(0, 0, Sphere(1.0f));
    ASSERT_NE(e, nullptr);
    std::uint8_t* far = Place(e, 1.5f, 0, 0);
    std::uint8_t* near = Place(e, 0.5f, 0, 0);
    vhgl::UpdateElement(e, 0.1f, 1);
    EXPECT_EQ(Live(e), 1);
    EXPECT_NE(FlagsOf(near) & vhgl::kParticleAlive, 0);
    EXPECT_EQ(FlagsOf(far), 0) << "returned to the free list";
}

TEST_F(VolumeTest, TheStepMaskThinsTheTestOut) {
    S_EFFECT_ELEMENT* e = WithTest(1, 3, Sphere(1.0f));
    ASSERT_NE(e, nullptr);
    std::uint8_t* a = Place(e, 1.5f, 0, 0);
    std::uint8_t* b = Place(e, 1.5f, 0, 0);
    // With mask 3 the test runs when the counter's low two bits are 0. From 1 the counter passes
    // 1, 2, 3 and reaches 4 in step 4; from 0 it matches at once.
    Set<std::uint32_t>(a, 0x74, 1);
    Set<std::uint32_t>(b, 0x74, 0);
    int firstA = 0, firstB = 0;
    for (int step = 1; step <= 8; ++step) {
        // Kind 1 clears this bit on a particle outside. Setting it again before each update makes
        // a cleared bit proof that the test ran in that very step.
        FlagsOf(a) |= vhgl::kParticleMarked;
        FlagsOf(b) |= vhgl::kParticleMarked;
        vhgl::UpdateElement(e, 0.01f, 1);
        if ((FlagsOf(a) & vhgl::kParticleMarked) == 0 && firstA == 0) firstA = step;
        if ((FlagsOf(b) & vhgl::kParticleMarked) == 0 && firstB == 0) firstB = step;
    }
    EXPECT_EQ(firstA, 4) << "counter 1: tested in its 4th, 8th ... step";
    EXPECT_EQ(firstB, 1);
    EXPECT_EQ(Get<std::uint32_t>(b, 0x74), 8u);
}

TEST_F(VolumeTest, FlagKindsTouchOneBitAndKindThreeRestartsLeaversOnce) {
    for (const std::uint32_t kind : {1u, 2u}) {
        S_EFFECT_ELEMENT* e = WithTest(kind, 0, Sphere(1.0f));
        std::uint8_t* inside = Place(e, 0.5f, 0, 0);
        std::uint8_t* outside = Place(e, 1.5f, 0, 0);
        // The inside particle starts without the bit and the outside one with it, so both must
        // change. 0x100 stands for the bits the test must leave alone.
        FlagsOf(inside) = vhgl::kParticleAlive | 0x100;
        FlagsOf(outside) = vhgl::kParticleAlive | vhgl::kParticleMarked | vhgl::kParticleDrawable | 0x100;
        vhgl::UpdateElement(e, 0.01f, 1);
        const std::uint16_t bit = kind == 1 ? vhgl::kParticleMarked : vhgl::kParticleDrawable;
        EXPECT_EQ(FlagsOf(inside), vhgl::kParticleAlive | 0x100 | bit) << kind;
        EXPECT_EQ(FlagsOf(outside), (vhgl::kParticleAlive | vhgl::kParticleMarked | vhgl::kParticleDrawable | 0x100) & ~bit)
            << kind;
    }
    S_EFFECT_ELEMENT* e = WithTest(3, 0, Sphere(1.0f));
    std::uint8_t* never = Place(e, 1.5f, 0, 0);
    std::uint8_t* leaver = Place(e, 0.5f, 0, 0);
    // Both start unmarked, so a mark seen after the update can only come from the test finding the
    // particle inside.
    FlagsOf(never) &= ~vhgl::kParticleMarked;
    FlagsOf(leaver) &= ~vhgl::kParticleMarked;
    vhgl::UpdateElement(e, 0.01f, 1);
    EXPECT_EQ(FlagsOf(never) & vhgl::kParticleMarked, 0);
    EXPECT_NE(FlagsOf(leaver) & vhgl::kParticleMarked, 0) << "marked inside";
    // Moving the marked particle out triggers the restart, which takes the mark away. The other
    // particle was never inside, so being outside does nothing to it.
    Set(leaver, 0x50, 1.5f);
    vhgl::UpdateElement(e, 0.01f, 1);
    EXPECT_EQ(FlagsOf(leaver) & vhgl::kParticleMarked, 0) << "restarted as it left";
    EXPECT_EQ(Live(e), 2);
}

TEST_F(VolumeTest, KindFourFoldsTheParticleBackKeepingW) {
    S_EFFECT_ELEMENT* e = WithTest(4, 0, databuild::ShapeRecord(1, kIdentity, {2, 2, 2}));
    ASSERT_NE(e, nullptr);
    // The box is 2 wide around the origin, from -1 to 1. An x of 1.25 leaves by the right side and
    // comes back one width lower: 1.25 - 2 = -0.75.
    std::uint8_t* p = Place(e, 1.25f, 0.5f, 0);
    std::uint8_t* q = Place(e, 0.5f, 0.5f, 0);
    vhgl::UpdateElement(e, 0.01f, 1);
    EXPECT_FLOAT_EQ(Get<float>(p, 0x50), -0.75f);
    EXPECT_FLOAT_EQ(Get<float>(p, 0x54), 0.5f);
    EXPECT_FLOAT_EQ(Get<float>(p, 0x5C), 1.0f);
    EXPECT_FLOAT_EQ(Get<float>(q, 0x50), 0.5f);
}

TEST_F(VolumeTest, TheLoadCheckTakesSoundTestsOnly) {
    const std::string sphere = Sphere(1.0f);
    struct Case {
        const char* what;
        std::string record;
        bool ok;
    };
    std::string hosted = databuild::VolumeTestRecord(0, 0, {}, kIdentity, sphere);
    std::string misfit = sphere;
    misfit[0] = static_cast<char>(80 + 40);
    hosted[16 + 208] = 1;  // a host pointer in the file
    const Case cases[] = {
        {"a sound test", databuild::VolumeTestRecord(0, 0, {}, kIdentity, sphere), true},
        {"kind 5", databuild::VolumeTestRecord(5, 0, {}, kIdentity, sphere), false},
        {"a shape of the wrong size", databuild::VolumeTestRecord(0, 0, {}, kIdentity, misfit), false},
        {"a host in the file", hosted, false},
    };
    for (const Case& c : cases) {
        databuild::ElementItem item = Billboard();
        item.attributes[6] = 0x50;
        item.volumeTest = c.record;
        EXPECT_EQ(Load({item}) != nullptr, c.ok) << c.what;
    }
    databuild::ElementItem blind = Billboard();
    // This record loads in the first case, so the refusal comes from the element, which was given
    // no position offset here.
    blind.volumeTest = cases[0].record;
    EXPECT_EQ(Load({blind}), nullptr) << "a test needs the particles' position";
    vhgl::S_MATRIX scaled = vhgl::MatrixIdentity();
    // The x row has length 2, so a plain transpose would be wrong. The inverse scales by 1/2 and
    // turns the shift of 4 into -4 / 2 = -2.
    scaled.m[0][0] = 2.0f;
    scaled.m[3][0] = 4.0f;
    const vhgl::S_MATRIX inverse = vhgl::InvertOrthogonalRows(scaled);
    EXPECT_FLOAT_EQ(inverse.m[0][0], 0.5f);
    EXPECT_FLOAT_EQ(inverse.m[3][0], -2.0f);
}

}  // namespace
