// The cases of each cloth kind: set-up rules, step schedules, resets and the edge cases of their
// constraints.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/cloth/chain_cloth.h"
#include "engine/cloth/cloth_kind_common.h"
#include "engine/cloth/cloth_sheet.h"
#include "engine/cloth/ponytail.h"
#include "engine/cloth/skinned_cloth.h"
#include "engine/cloth/verlet_cloth.h"
#include "tests/engine/cloth/cloth_fixture.h"
#include "tests/engine/cloth/cloth_rigs.h"

namespace {

using vhgl::S_VECTOR4;
using zorel::test::ClothRig;
using zorel::test::Put;

// Leaves w out, so passing a zero vector as b gives the length of a, which is how the tests below
// measure velocities.
float Distance(const S_VECTOR4& a, const S_VECTOR4& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// A model object wearing the rig's cloth, stepped directly on the test thread.
struct Figure {
    // The record is read while attaching, so a test must finish its Put calls on the rig before it
    // builds a Figure. The node matrices are bound afterwards, and a step needs them to find the
    // bones.
    explicit Figure(ClothRig& r) : rig(r) {
        object.AttachWithCloth(nullptr, &rig.data, nullptr, nullptr, nullptr, 0, true, false);
        object.attach.first.nodeMatrices = rig.Nodes();
    }
    // Releases the cloth while the rig's arrays still exist, because each test declares its rig
    // before its Figure and locals are destroyed in reverse order.
    ~Figure() { object.ReleaseResources(); }
    vhgl::S_CLOTH_SET& Set() { return *object.clothSet; }
    void Step(float dt) { vhgl::StepClothSetDirect(Set(), dt); }
    // This and the three accessors below take entry 0 and cast without a check, so call only the
    // one whose kind the rig was built with.
    vhgl::CClothObject& Sheet() { return *static_cast<vhgl::CClothObject*>(Set().sheets[0]); }
    vhgl::CPonytailObject& Ponytail() { return *static_cast<vhgl::CPonytailObject*>(Set().ponytails[0]); }
    vhgl::CVerletClothObject& Verlet() { return *static_cast<vhgl::CVerletClothObject*>(Set().verlets[0]); }
    vhgl::CSkinnedClothObject& Skinned() { return *static_cast<vhgl::CSkinnedClothObject*>(Set().skinned[0]); }

    // Not owned. The cloth keeps pointers into the rig's records, so the rig has to outlive this
    // object.
    ClothRig& rig;
    vhgl::CClothModelObject object;
};

class ClothKindsTest : public zorel::test::ClothArenaTest {
protected:
    // The base set-up runs first, then the kind table is reset, so that each test starts from the
    // same operations.
    void SetUp() override {
        ClothArenaTest::SetUp();
        vhgl::ResetClothKindOps();
    }
};

// --- sheets -------------------------------------------------------------------------------------

TEST_F(ClothKindsTest, SheetSpringsFollowTheStiffnessesPinsAndHingeFlag) {
    struct Case {
        std::string name;
        float first, second, bend;
        bool hinge;
        std::uint32_t stretch, bends, hinges;
    };
    // The 3 x 4 rig: 9 free particles, 3 of them with both row neighbours, 6 with both column
    // neighbours; 4 quads whose first corner is free; 3 hinges down the columns (the partners
    // along the pinned row are pinned).
    const Case cases[] = {
        {"rig", 0.5f, 0.5f, 0.1f, true, 9, 4, 3},
        {"no_stiffness_no_springs", 0, 0, 0, true, 0, 0, 0},
        {"hinge_flag_clear", 0.5f, 0.5f, 0.1f, false, 9, 4, 0},
        {"rows_only", 0.5f, 0, 0, true, 3, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The four flags choose sheet, ponytail, Verlet and skinned, in that order.
        ClothRig rig({true, false, false, false});
        // Offsets 48, 52 and 56 take the row, column and bend stiffnesses, and byte 75 the hinge
        // flag. With all of them on, the 3 row and 6 column springs add up to the 9 expected; with
        // the column stiffness at 0 only the 3 row springs remain.
        Put<float>(rig.sheet.head, 48, c.first);
        Put<float>(rig.sheet.head, 52, c.second);
        Put<float>(rig.sheet.head, 56, c.bend);
        Put<std::uint8_t>(rig.sheet.head, 75, c.hinge ? 1 : 0);
        // Counting works on the record alone, before anything is attached, so a wrong count shows
        // up here apart from the filling of the spring arrays checked below.
        const vhgl::S_CLOTH_SPRING_COUNTS counted = vhgl::CountClothSprings(rig.sheet);
        EXPECT_EQ(counted.stretch, c.stretch);
        EXPECT_EQ(counted.bend, c.bends);
        EXPECT_EQ(counted.hinge, c.hinges);
        Figure f(rig);
        vhgl::CClothObject& s = f.Sheet();
        for (std::uint32_t i = 0; i < s.springCounts.stretch; ++i) EXPECT_GE(s.stretchSprings[i].m, 3);
        // Indices 0 to 2 are the pinned row, so a first corner of 3 or more means that a quad
        // starting on a pinned particle got no bend spring.
        for (std::uint32_t i = 0; i < s.springCounts.bend; ++i) EXPECT_GE(s.bendSprings[i].corner[0], 3);
        for (std::uint32_t i = 0; i < s.springCounts.hinge; ++i) EXPECT_LT(s.hingeSprings[i].n, 3);
    }
}

TEST_F(ClothKindsTest, ASheetNumberedOutOfOrderGetsTheSpringsItWasSizedFor) {
    ClothRig rig({true, false, false, false});
    // Reverse the numbering of the free particles: neighbours now point both up and down in index.
    const std::uint32_t n = 12, p = 3;
    // Pinned indices stay and the others are mirrored: 3 becomes 11, 7 stays 7 and 11 becomes 3.
    // Applying it twice gives the old index back. The pinned ones must keep the lowest numbers,
    // since the sheet treats its first particles as the pinned ones.
    const auto renumber = [&](std::int32_t k) { return k < static_cast<std::int32_t>(p) ? k : static_cast<std::int32_t>(n - 1 + p) - k; };
    std::vector<S_VECTOR4> rest(n);
    std::vector<vhgl::S_CLOTH_TOPOLOGY> topology(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        const auto j = static_cast<std::uint32_t>(renumber(static_cast<std::int32_t>(i)));
        rest[j] = rig.rest[i];
        vhgl::S_CLOTH_TOPOLOGY t = rig.topology[i];
        // A particle moves to its new slot and its four links are renumbered with it, so the shape
        // of the grid is unchanged. A negative link means no neighbour and must stay negative.
        for (std::int32_t* k : {&t.firstPrevious, &t.firstNext, &t.secondPrevious, &t.secondNext}) {
            if (*k >= 0) *k = renumber(*k);
        }
        topology[j] = t;
    }
    // The starts are particle indices too, and would point at the wrong particles if left as they
    // were.
    for (std::int32_t& s : rig.starts) s = renumber(s);
    rig.rest = rest;
    rig.topology = topology;
    // Assigning a vector may move its storage, so the record's pointers are taken again before the
    // count and the attachment read them.
    rig.sheet.arrays[0] = rig.rest.data();
    rig.sheet.arrays[1] = rig.topology.data();
    const vhgl::S_CLOTH_SPRING_COUNTS counted = vhgl::CountClothSprings(rig.sheet);
    Figure f(rig);
    vhgl::CClothObject& s = f.Sheet();
    // The object's counts must equal the earlier count, because the spring arrays are sized by one
    // pass and filled by another. If the two disagreed about links that point down in index, the
    // filling would run past the arrays or leave entries unset.
    EXPECT_EQ(s.springCounts.stretch, counted.stretch);
    EXPECT_EQ(s.springCounts.bend, counted.bend);
    EXPECT_EQ(s.springCounts.hinge, counted.hinge);
    EXPECT_EQ(counted.stretch, 9u);
    // One second of stepping, so that a spring with a bad index or rest length has time to spread
    // a NaN or infinity into the positions.
    for (int k = 0; k < 30; ++k) f.Step(1.0f / 30);
    for (std::uint32_t i = 0; i < n; ++i) EXPECT_TRUE(std::isfinite(s.positions[i].y));
}

TEST_F(ClothKindsTest, SheetSubStepsFollowTheRateAndTheRemainder) {
    struct Case {
        std::string name;
        float dt;
        std::vector<std::uint32_t> steps;  // sub-steps of consecutive frames
    };
    // The rate is 60 steps a second, so a thirtieth owes two. At 1/120 half a step already counts
    // as one, and the next frame then owes none, which keeps the total at one step for every two
    // frames.
    const Case cases[] = {
        {"sixtieth", 1.0f / 60, {1, 1, 1, 1}},
        {"thirtieth", 1.0f / 30, {2, 2, 2}},
        {"hundred_twentieth", 1.0f / 120, {1, 0, 1, 0}},
        {"five_seconds_cut_to_four", 5.0f, {4, 4}},
        {"zero_only_follows", 0.0f, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClothRig rig({true, false, false, false});
        Figure f(rig);
        f.Step(1.0f / 30);  // the reset
        vhgl::CClothObject& s = f.Sheet();
        for (std::uint32_t expected : c.steps) {
            // The reset runs steps of its own, so the count is compared with its value before the
            // frame and not with zero.
            const std::uint32_t before = s.stepsRun;
            f.Step(c.dt);
            EXPECT_EQ(s.stepsRun - before, expected);
            // Pinned particles are placed by their bones, so no sub-step may leave a velocity on
            // them.
            for (std::uint32_t i = 0; i < s.Pinned(); ++i) EXPECT_EQ(Distance(s.velocities[i], {0, 0, 0, 0}), 0.0f);
        }
        // Five seconds owe 300 steps and 4 are run. The rest is dropped; if it were carried over,
        // the following frames would stay at the cap until the debt was paid.
        if (c.dt > 1.0f) {
            EXPECT_EQ(s.remainder, 0.0f);
        }
    }
}

TEST_F(ClothKindsTest, ASheetFrameOfZeroFollowsTheRootAndLeavesTheParticles) {
    ClothRig rig({true, false, false, false});
    Figure f(rig);
    f.Step(1.0f / 30);
    vhgl::CClothObject& s = f.Sheet();
    // A copy, since positions points at the live array that the next step may write.
    const std::vector<S_VECTOR4> before(s.positions, s.positions + s.Count());
    vhgl::S_MATRIX moved = vhgl::MatrixIdentity();
    moved.m[3][1] = 7.0f;
    // Moves the root up by 7 and keeps the sphere far away at z = 100, so that no collision can
    // disturb the particles.
    rig.Pose(moved, {0, 0, 100, 1});
    f.Step(0.0f);
    EXPECT_FLOAT_EQ(s.rootMatrix.m[3][1], 7.0f);
    // Exact equality holds although the root moved, because positions are kept in root space and a
    // frame of zero runs no sub-step.
    for (std::uint32_t i = 0; i < s.Count(); ++i) EXPECT_EQ(Distance(s.positions[i], before[i]), 0.0f);
}

TEST_F(ClothKindsTest, ASettlingStepOfZeroEndsTheResetAndSingleStepModeAppliesNoSprings) {
    ClothRig rig({true, false, false, false});
    Put<float>(rig.sheet.head, 80, 0.0f);  // settling step 0 with a settling time of 0.5 s
    Figure f(rig);
    f.Step(1.0f / 30);
    vhgl::CClothObject& s = f.Sheet();
    EXPECT_EQ(s.stepsRun, 1u);  // only the reset's closing step
    // In single-step mode a sheet with springs moves like one without.
    ClothRig bare({true, false, false, false});
    Put<float>(bare.sheet.head, 80, 0.0f);
    // With the three stiffnesses at 0 this sheet has no springs at all, which makes it the
    // reference for the sheet above.
    for (std::uint32_t off : {48u, 52u, 56u}) Put<float>(bare.sheet.head, off, 0.0f);
    Figure g(bare);
    g.Step(1.0f / 30);
    for (Figure* x : {&f, &g}) {
        // The mode is switched on only after the reset, so both sheets enter it from a finished
        // rest pose.
        x->Sheet().stepMode = 1;
        // Index 10 is row 3, column 1 of the three-wide grid: 3 * 3 + 1. In the sheet with springs
        // this push would pull on its neighbours if springs were still applied.
        x->Sheet().positions[10].z = 3.0f;  // push the bottom middle out of the plane
        // The previous position moves as well, so the push is a pure displacement and leaves no
        // difference between the two that could act as a velocity.
        x->Sheet().previous[10].z = 3.0f;
        for (int k = 0; k < 5; ++k) x->Step(1.0f / 30);
    }
    // Here s is still the sheet with springs. After five frames each of its particles must match
    // its counterpart in the bare sheet.
    for (std::uint32_t i = 0; i < s.Count(); ++i) {
        EXPECT_NEAR(Distance(s.positions[i], g.Sheet().positions[i]), 0.0f, 1e-5f) << i;
    }
}

TEST_F(ClothKindsTest, AHugeSettlingTimeOverATinyStepIsHeldToTheMostSteps) {
    // 1e30 s in steps of a millionth: the sum would never move past 16 s, let alone end.
    ClothRig rig({true, false, false, false});
    // Offset 76 takes the settling time and offset 80 the length of one settling step.
    Put<float>(rig.sheet.head, 76, 1e30f);
    Put<float>(rig.sheet.head, 80, 1e-6f);
    Figure f(rig);
    f.Step(1.0f / 30);
    // It returns (without the bound it never would), with at most the bounded run's sub-steps.
    EXPECT_LE(f.Sheet().stepsRun, vhgl::cloth::kMostWarmUpSteps + 1);
}

TEST_F(ClothKindsTest, TheSpeedLimitAppliesOnlyAboveOne) {
    struct Case {
        std::string name;
        float limit;
        S_VECTOR4 v;
        float expected;
    };
    // The vector {3, 4, 0} has length 5. A limit of 2 scales it by 2 / 5 to {1.2, 1.6, 0}, and a
    // limit of 10 leaves it alone. Limits of 1 and below mean that there is no limit, so 0.5 does
    // not slow it either.
    const Case cases[] = {
        {"faster_than_the_limit", 2.0f, {3, 4, 0, 0}, 2.0f},
        {"slower", 10.0f, {3, 4, 0, 0}, 5.0f},
        {"limit_of_one_never_applies", 1.0f, {3, 4, 0, 0}, 5.0f},
        {"limit_below_one", 0.5f, {3, 4, 0, 0}, 5.0f},
        {"too_slow_to_scale", 2.0f, {1e-6f, 0, 0, 0}, 1e-6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        S_VECTOR4 v = c.v;
        vhgl::cloth::ApplySpeedLimit(v, c.limit);
        EXPECT_NEAR(Distance(v, {0, 0, 0, 0}), c.expected, 1e-6f);
    }
}

// --- ponytails ----------------------------------------------------------------------------------

TEST_F(ClothKindsTest, PonytailWidthsAreRaisedToHalfTheirMeanAndOneSegmentHasNoJoints) {
    ClothRig rig({false, true, false, false});
    const float a[4] = {0.2f, 4.0f, 4.0f, 4.0f};  // mean 3.05: floor 1.525
    const float b[4] = {0.1f, 0.1f, 0.1f, 0.1f};  // mean below 1: floor 0.5
    for (int k = 0; k < 4; ++k) {
        // Offsets 20 and 24 of a segment record take the two widths. All four segments are written
        // first, because the floor depends on the mean over the whole ponytail.
        Put<float>(rig.segments[k].data(), 20, a[k]);
        Put<float>(rig.segments[k].data(), 24, b[k]);
    }
    {
        Figure f(rig);
        const vhgl::S_PONYTAIL_SEGMENT& s0 = f.Ponytail().segments[0];
        // 0.2 lies below the floor of 1.525 and is raised to it, and 0.1 is raised to 0.5. The 4.0
        // of the second segment is above its floor and is kept.
        EXPECT_FLOAT_EQ(s0.a, 1.525f);
        EXPECT_FLOAT_EQ(s0.b, 0.5f);
        // The area is that of an ellipse, pi * 1.525 * 0.5, or about 2.40, and must be taken from
        // the raised widths. The raw 0.2 and 0.1 would give a far larger inverse.
        EXPECT_FLOAT_EQ(s0.inverseArea, 1.0f / (3.1415927f * 1.525f * 0.5f));
        EXPECT_FLOAT_EQ(f.Ponytail().segments[1].a, 4.0f);
        // Every damping takes the first segment's stiffness under the root.
        const vhgl::S_PONYTAIL_SEGMENT& s1 = f.Ponytail().segments[1];
        // This is the harmonic mean of the two areas: about 2.40 and 6.28 give 3.47, so the
        // thinner segment dominates.
        const float ae1 = 2.0f / (s0.inverseArea + s1.inverseArea);
        EXPECT_FLOAT_EQ(s1.damping.y, std::sqrt(4.0f * ae1 * s0.stiffness.y));
    }
    // Offset 8 is the segment count. It is changed only after the first Figure has gone out of
    // scope, so no live ponytail sees its record shrink.
    Put<std::uint32_t>(rig.ponytail.head, 8, 1);
    Put<std::uint8_t>(rig.ponytail.head, 53, 1);  // keep rest bends: still none for one segment
    Figure one(rig);
    // A joint needs two neighbouring segments, so with one there is nothing to allocate and the
    // pointer stays null.
    EXPECT_EQ(one.Ponytail().jointRest, nullptr);
    for (int k = 0; k < 60; ++k) one.Step(1.0f / 30);
    EXPECT_TRUE(std::isfinite(one.Ponytail().segments[0].frame.m[3][1]));
    // The rest length is 10 and may stretch by a tenth, which gives 11 plus a small tolerance.
    EXPECT_LE(one.Ponytail().segments[0].length, 11.0f + 1e-3f);
}

TEST_F(ClothKindsTest, PonytailWarmUpRunsOnlyForAPositiveDurationAndStep) {
    struct Case {
        std::string name;
        float duration, step;
        bool runs;
    };
    // A duration shorter than one step still runs a step, so 0.001 s counts as a warm-up. A step
    // of zero or less has to return at once, since adding it up would never reach the duration.
    const Case cases[] = {
        {"zero", 0.0f, 1.0f / 60, false},
        {"negative", -1.0f, 1.0f / 60, false},
        {"tiny_positive_runs_once", 0.001f, 1.0f / 60, true},
        {"step_of_zero_returns", 1.0f, 0.0f, false},
        {"negative_step_returns", 1.0f, -0.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClothRig rig({false, true, false, false});
        Put<float>(rig.ponytail.head, 56, c.duration);
        Put<float>(rig.ponytail.head, 60, c.step);
        Figure f(rig);
        f.Step(1.0f / 30);
        // Unlike a sheet, a ponytail runs no closing step after a reset, so a count of zero shows
        // that the warm-up was skipped.
        EXPECT_EQ(f.Ponytail().stepsRun > 0, c.runs);
    }
}

TEST_F(ClothKindsTest, PonytailFramesShorterThanHalfAStepAndLongFrames) {
    ClothRig rig({false, true, false, false});
    Figure f(rig);
    f.Step(1.0f / 30);
    vhgl::CPonytailObject& t = f.Ponytail();
    const std::uint32_t before = t.stepsRun;
    f.Step(1.0f / 200);  // 0.3 of a step: none, carried over
    EXPECT_EQ(t.stepsRun, before);
    EXPECT_FLOAT_EQ(t.remainder, 1.0f / 200);
    // The carried 0.3 and the new 0.3 make 0.6 of a step, which is past the half and runs one.
    f.Step(1.0f / 200);
    EXPECT_EQ(t.stepsRun, before + 1);
    // The 300 steps owed are cut to the maximum and the remainder is cleared, so one long frame
    // does not burden the next.
    f.Step(5.0f);
    EXPECT_EQ(t.stepsRun, before + 1 + vhgl::kPonytailMaxSubSteps);
    EXPECT_EQ(t.remainder, 0.0f);
}

TEST_F(ClothKindsTest, AnOverstretchedPonytailComesBackAndLosesItsTwist) {
    for (bool pinned : {false, true}) {
        SCOPED_TRACE(pinned ? "pinned" : "free");
        ClothRig rig({false, true, false, false});
        if (pinned) Put<std::int32_t>(rig.ponytail.head, 4, ClothRig::kRoot);  // tip on the root: offset from the rest frame
        Figure f(rig);
        f.Step(1.0f / 30);
        vhgl::CPonytailObject& t = f.Ponytail();
        if (pinned) {
            ASSERT_NE(t.tipOffset, nullptr);
            // The four segments of length 10 hang straight down from the root, which puts the last
            // tip at y = -40.
            EXPECT_NEAR(t.tipOffset->m[3][1], -40.0f, 1e-4f);  // the last tip, along the last axis
        }
        // Stretch the second segment to twice its rest length and spin every segment.
        for (std::uint32_t i = 0; i < 4; ++i) t.segments[i].twistRate = 3.0f;
        t.segments[1].length = 20.0f;
        // With no remainder, a call to Simulate of 1/60 s is exactly one step, so the checks below
        // see the result of a single correction.
        t.remainder = 0.0f;
        t.Simulate(1.0f / 60, nullptr);
        for (std::uint32_t i = 0; i < 4; ++i) {
            // One overstretched segment is enough to clear the twist of all four, not just its
            // own.
            EXPECT_EQ(t.segments[i].twistRate, 0.0f) << i;
            // Lengths are checked only for the free ponytail. There the 20 must be back at 10
            // within this one step, give or take 0.05.
            if (!pinned) {
                EXPECT_NEAR(t.segments[i].length, 10.0f, 0.05f) << i;
            }
        }
    }
}

TEST_F(ClothKindsTest, APonytailTipBoneMovingTooFastRequestsAReset) {
    ClothRig rig({false, true, false, false});
    // Offset 4 is the bone that holds the tip.
    Put<std::int32_t>(rig.ponytail.head, 4, ClothRig::kAttach);
    Figure f(rig);
    f.Step(1.0f / 30);
    vhgl::CPonytailObject& t = f.Ponytail();
    EXPECT_EQ(t.flags & vhgl::kClothResetPending, 0u);
    // A second frame with the bone at rest must leave the flag clear, otherwise the jump below
    // would prove nothing.
    f.Step(1.0f / 30);
    EXPECT_EQ(t.flags & vhgl::kClothResetPending, 0u);
    rig.Nodes()[ClothRig::kAttach].m[3][0] = 5000.0f;  // the tip bone alone jumps
    // Called on its own, so that the flag is read before a full step can act on it. A jump to 5000
    // in 1/30 s is a speed of about 150,000 units a second.
    t.TrackTip(1.0f / 30, nullptr);
    EXPECT_NE(t.flags & vhgl::kClothResetPending, 0u);
}

// --- Verlet cloths ------------------------------------------------------------------------------

TEST_F(ClothKindsTest, VerletCasesOfTheSchedule) {
    struct Case {
        std::string name;
        std::uint32_t fixed;
        std::uint8_t iterations;
        float warmUp;
    };
    const Case cases[] = {
        {"all_fixed_only_skins", 9, 4, 0.0f},
        {"no_iterations_falls_freely", 3, 0, 0.0f},
        {"rig", 3, 4, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClothRig rig({false, false, true, false});
        // Offset 8 is the number of fixed particles, byte 98 the solver iterations and offset 80
        // the warm-up time.
        Put<std::uint32_t>(rig.verlet.head, 8, c.fixed);
        Put<std::uint8_t>(rig.verlet.head, 98, c.iterations);
        Put<float>(rig.verlet.head, 80, c.warmUp);
        while (rig.pins.size() < c.fixed) rig.pins.push_back(rig.pins[0]);
        // Adding pins may have moved the vector, so the pointer is taken again. The added entries
        // repeat the first pin, which gives each fixed particle a pin to be read.
        rig.verlet.arrays[2] = rig.pins.data();
        Figure f(rig);
        f.Step(1.0f / 30);
        vhgl::CVerletClothObject& v = f.Verlet();
        EXPECT_EQ(v.stepsRun, 1u);  // a reset ends with one step of 1 / rate
        for (int k = 0; k < 30; ++k) f.Step(1.0f / 30);
        // The reset's step and 30 frames of one step each. A frame of 1/30 s owes two steps at 60
        // a second, but this kind runs just one.
        EXPECT_EQ(v.stepsRun, 31u);  // one step per call at most
        if (c.fixed == 9) {
            for (int i = 0; i < 9; ++i) EXPECT_LT(Distance(v.current[i], rig.gridRest[i]), 1e-4f);
        } else if (c.iterations == 0) {
            // Particle 3 hangs 10 below particle 0 at rest. With no iterations nothing holds it,
            // and half a second of falling takes it past 20.
            EXPECT_GT(Distance(v.current[3], v.current[0]), 20.0f);
        } else {
            // Four iterations keep the same link within a tenth of its rest length.
            EXPECT_LT(Distance(v.current[3], v.current[0]), 11.0f);
        }
    }
    ClothRig rig({false, false, true, false});
    Figure f(rig);
    f.Step(1.0f / 30);
    // The remainder is read after the reset, as it need not be zero and the check below is
    // relative to it.
    const float remainder = f.Verlet().remainder;
    const std::uint32_t steps = f.Verlet().stepsRun;
    f.Step(5.0f);
    EXPECT_EQ(f.Verlet().stepsRun, steps + 1);
    EXPECT_NEAR(f.Verlet().remainder, remainder + 5.0f - 1.0f / 60, 1e-4f);  // the lost time stays
}

TEST_F(ClothKindsTest, VerletStiffnessesOfZeroSkipTheirConstraints) {
    ClothRig rig({false, false, true, false});
    // Offsets 36, 40 and 44 are the constraint stiffnesses, with the column one at 40.
    for (std::uint32_t off : {36u, 40u, 44u}) Put<float>(rig.verlet.head, off, 0.0f);
    Figure f(rig);
    f.Step(1.0f / 30);
    vhgl::CVerletClothObject& v = f.Verlet();
    // Particles 4 and 7 rest at {10, -10} and {10, -20}. Both are moved off so that their links
    // have wrong lengths, and a constraint that still ran would shift them.
    v.current[4] = {13, -10, 0, 1};
    v.current[7] = {10, -25, 0, 1};
    const std::vector<S_VECTOR4> before(v.current, v.current + 9);
    v.SolveConstraints();
    for (int i = 0; i < 9; ++i) EXPECT_EQ(Distance(v.current[i], before[i]), 0.0f) << i;
    // The column constraint pulls even a fixed lower neighbour (the next skinning puts it back).
    Put<float>(rig.verlet.head, 40, 1.0f);
    // The stiffness above is written after the figure was attached, so this part relies on the
    // solver reading it from the record on each call. Marking all nine as fixed shows that the
    // flag does not protect the lower end of a column link.
    v.fixed = 9;
    // Particle 4 now hangs 30 below particle 1, which stands at {10, 0}. The solver must bring it
    // up to the rest length of 10.
    v.current[4] = {10, -30, 0, 1};
    v.SolveConstraints();
    EXPECT_NEAR(Distance(v.current[4], v.current[1]), 10.0f, 1e-4f);
}

// --- skinned cloths -----------------------------------------------------------------------------

TEST_F(ClothKindsTest, SkinnedClothBlockWeightsAndMissingBones) {
    ClothRig rig({false, false, false, true});
    rig.AddSetWithout(ClothRig::kDriven + 4);
    Figure f(rig);
    vhgl::CSkinnedClothObject& k = f.Skinned();
    // Each chunk holds nine weights, one per particle, so the second begins at element 9. The
    // pointer goes straight into the rig's data and is not a copy.
    EXPECT_EQ(k.blendWeights, rig.chunkData.data() + 9);  // the last "0WLB" chunk wins
    // Only bit 1 is set: the added set lacks a bone and is switched off, while set 0 stays in use.
    EXPECT_EQ(k.disabledMask, 2u);
    // The bytes from matrices to the end of the block must exceed nine matrices of 64 bytes, which
    // shows that they lie inside the object's own allocation.
    EXPECT_EQ(k.blockSize - static_cast<std::uint32_t>(reinterpret_cast<std::uint8_t*>(k.matrices) - reinterpret_cast<std::uint8_t*>(&k)) > 9u * 64u, true);
    // Blending needs one more vector of 16 bytes for each particle, 144 bytes for nine.
    EXPECT_EQ(vhgl::CSkinnedClothObject::OwnSize(9, true) - vhgl::CSkinnedClothObject::OwnSize(9, false), 9u * 16u);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(Distance(k.current[i], k.previous[i]), 0.0f);
}

TEST_F(ClothKindsTest, SkinnedBlendWeightsOfZeroHoldAndOfOneMove) {
    for (float weight : {0.0f, 1.0f}) {
        SCOPED_TRACE(weight);
        ClothRig rig({false, false, false, true});
        // Offset 20 is the chunk count. As the last weight chunk wins, a second one would hide the
        // weights written below.
        Put<std::uint32_t>(rig.skinned.head, 20, 1);  // only the first chunk
        for (int i = 0; i < 9; ++i) rig.chunkData[i] = weight;
        Put<float>(rig.skinned.head, 48 + 60, 0.0f);  // no warm-up
        Figure f(rig);
        f.Step(1.0f / 30);
        vhgl::CSkinnedClothObject& k = f.Skinned();
        // Kick a free particle: with weight 0 every free particle ends where it started the step.
        k.current[7].z += 3.0f;
        // Taken after the kick, so a weight of 0 has to hold the kicked position and not the one
        // before it.
        const std::vector<S_VECTOR4> before(k.current, k.current + 9);
        f.Step(1.0f / 30);
        float moved = 0.0f;
        for (int i = 3; i < 9; ++i) moved = std::max(moved, Distance(k.current[i], before[i]));
        if (weight == 0.0f) {
            EXPECT_EQ(moved, 0.0f);
        } else {
            EXPECT_GT(moved, 1.0f);
        }
        for (int i = 0; i < 3; ++i) EXPECT_LT(Distance(k.current[i], rig.gridRest[i]), 1e-4f);  // attached never blend
    }
}

TEST_F(ClothKindsTest, ZeroLengthLinksPushAlongXAndTheResettingFlagSkipsTheLimits) {
    S_VECTOR4 x[2] = {{1, 2, 3, 1}, {1, 2, 3, 1}};
    // The two points coincide, so there is no direction to normalise and x is used in its place.
    // Point 0 moves the full 10, from 1 to 11, and point 1 stays.
    vhgl::cloth::SatisfyDistancePair(x, 0, 1, 10.0f, 1.0f);
    EXPECT_FLOAT_EQ(x[0].x, 11.0f);
    EXPECT_FLOAT_EQ(x[1].x, 1.0f);
    S_VECTOR4 y[2] = {{1, 2, 3, 1}, {1, 2, 3, 1}};
    // Point 1 moves from 1 to 5, the whole length of 4, although the last argument is 0.5.
    vhgl::cloth::PullTowards(y, 1, 0, 4.0f, 0.5f);
    EXPECT_FLOAT_EQ(y[1].x, 5.0f);

    ClothRig rig({false, false, false, true});
    Figure f(rig);
    f.Step(1.0f / 30);
    vhgl::CSkinnedClothObject& k = f.Skinned();
    // The flag is set by hand to stand for a reset in progress. During one, a root jump of 100,000
    // must not request another reset, or the reset would never finish.
    k.flags |= vhgl::kClothResetting;
    vhgl::S_MATRIX far = vhgl::MatrixIdentity();
    far.m[3][0] = 1e5f;
    rig.Pose(far, {0, 0, 100, 1});
    const std::uint32_t before = k.stepsRun;
    f.Step(1.0f / 30);
    EXPECT_EQ(k.stepsRun, before + 1);  // stepped, not reset
    EXPECT_EQ(k.flags & vhgl::kClothResetPending, 0u);
}

TEST_F(ClothKindsTest, AFiveSecondFrameAndAWarmUpStepOfZeroReturnForEveryKind) {
    struct Case {
        std::string name;
        zorel::test::RigKinds kinds;
        std::uint32_t most;  // sub-steps of the long frame
    };
    const Case cases[] = {
        {"sheet", {true, false, false, false}, 4},
        {"ponytail", {false, true, false, false}, 4},
        {"verlet", {false, false, true, false}, 1},
        {"skinned", {false, false, false, true}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClothRig rig(c.kinds);
        // The warm-up step of each kind's record is cleared whatever the case, so one loop body
        // serves all four.
        Put<float>(rig.sheet.head, 80, 0.0f);
        Put<float>(rig.ponytail.head, 60, 0.0f);
        Put<float>(rig.verlet.head, 84, 0.0f);
        Put<float>(rig.skinned.head, 48 + 64, 0.0f);
        Figure f(rig);
        // The kinds share no step counter that can be reached in one way, and only the accessor of
        // the rig's own kind may be called.
        const auto steps = [&]() -> std::uint32_t {
            if (c.kinds.sheet) return f.Sheet().stepsRun;
            if (c.kinds.ponytail) return f.Ponytail().stepsRun;
            if (c.kinds.verlet) return f.Verlet().stepsRun;
            return f.Skinned().stepsRun;
        };
        f.Step(1.0f / 30);  // the reset, its warm-up skipped
        const std::uint32_t before = steps();
        // A sheet and a Verlet cloth end their reset with one step and a ponytail with none, so
        // the bound is 1 and not an exact count.
        EXPECT_LE(before, 1u);
        f.Step(5.0f);
        EXPECT_EQ(steps() - before, c.most);
    }
}

// --- chain cloths -------------------------------------------------------------------------------

class ChainClothTest : public ClothKindsTest {
protected:
    // The link count replaces the rig's own. No model is passed, so a test that writes bones must
    // set it, and the caller has to release the chain it gets.
    vhgl::CChainClothObject* Make(ClothRig& rig, vhgl::S_CLOTH_SET& set, std::uint32_t links,
                                  const vhgl::S_CHAIN_CLOTH_PARAMS& params) {
        vhgl::S_CHAIN_CLOTH_DATA data = rig.ChainData();
        data.count = links;
        return vhgl::CreateChainCloth(set, data, params, &rig.data, nullptr, nullptr, 0, false);
    }
};

TEST_F(ChainClothTest, StretchTwistSwingAndALinkOnItsPivot) {
    ClothRig rig({false, true, false, false});
    Figure f(rig);
    vhgl::S_CHAIN_CLOTH_PARAMS params = rig.ChainParams();
    // A chain needs at least two links, and creation answers a single one with null.
    EXPECT_EQ(Make(rig, f.Set(), 1, params), nullptr);
    vhgl::CChainClothObject* c = Make(rig, f.Set(), 2, params);
    ASSERT_NE(c, nullptr);
    // N = 2 with a free end: the first towards the pivot, the second towards the first.
    c->links[0].position = {0, -15, 0, 1};
    c->links[1].position = {0, -40, 0, 1};
    // The links are corrected in order from the pivot. The first goes from -15 to -10, then the
    // second is measured from that new place and goes from -40 to -20.
    c->StretchPass();
    EXPECT_NEAR(Distance(c->links[0].position, {0, 0, 0, 1}), 10.0f, 1e-4f);
    EXPECT_NEAR(Distance(c->links[1].position, c->links[0].position), 10.0f, 1e-4f);

    // With both corrections 0 the swing-and-tilt pass changes nothing.
    c->links[0].position = {6, -8, 0, 1};
    c->SwingTiltPass();
    EXPECT_EQ(Distance(c->links[0].position, {6, -8, 0, 1}), 0.0f);

    // Twists within the dead angle, or whose cosine is within 0.0011921 of 1, change nothing.
    struct Case {
        std::string name;
        float angle;
        bool turns;
    };
    // The dead angle is set to 0.5 below. An angle of 0.04 has a cosine about 0.0008 short of 1,
    // which is inside the cosine bound, and only 0.9 lies beyond both.
    const Case cases[] = {{"inside_the_dead_angle", 0.3f, false}, {"cosine_near_one", 0.04f, false}, {"beyond", 0.9f, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        c->params.twist = 1.0f;
        c->params.deadAngle = 0.5f;
        c->links[0].frame = c->links[0].restLocal;
        // Row 0 is the direction of the link, so turning about it is pure twist and does not move
        // the tip.
        const vhgl::S_MATRIX spin = vhgl::MatrixRotationAxis({c->links[0].frame.m[0][0], c->links[0].frame.m[0][1], c->links[0].frame.m[0][2]}, k.angle);
        vhgl::S_MATRIX turned = vhgl::MatrixMultiply(c->links[0].frame, spin);
        // The multiplication turns the translation row too, so it is copied back to leave the
        // link's origin in place.
        for (int col = 0; col < 3; ++col) turned.m[3][col] = c->links[0].frame.m[3][col];
        c->links[0].frame = turned;
        const vhgl::S_MATRIX before = c->links[0].frame;
        c->TwistPass();
        // Row 0 is the twist axis and would not show a change, so the comparison looks at row 2,
        // which turns with the twist.
        const float change = std::fabs(c->links[0].frame.m[2][0] - before.m[2][0]) + std::fabs(c->links[0].frame.m[2][2] - before.m[2][2]);
        if (k.turns) {
            EXPECT_GT(change, 1e-3f);
        } else {
            EXPECT_EQ(change, 0.0f);
        }
    }

    // A link on its pivot keeps its axes with the length floor.
    c->links[0].frame = c->links[0].restLocal;
    const vhgl::S_MATRIX axes = c->links[0].frame;
    c->links[0].position = {0, 0, 0, 1};
    // Position and pivot are both at the origin, so there is no direction from which to build
    // axes. The old ones stay, and the floor of 1e-6 keeps the length from being zero.
    vhgl::CChainClothObject::RebuildLink(c->links[0]);
    EXPECT_FLOAT_EQ(c->links[0].length, 1e-6f);
    for (int r = 0; r < 3; ++r) {
        for (int col = 0; col < 3; ++col) EXPECT_EQ(c->links[0].frame.m[r][col], axes.m[r][col]);
    }
    c->Release();
}

TEST_F(ChainClothTest, AChainStepsOncePerCallAndWritesItsBones) {
    ClothRig rig({false, true, false, false});
    Figure f(rig);
    vhgl::CChainClothObject* c = Make(rig, f.Set(), 3, rig.ChainParams());
    ASSERT_NE(c, nullptr);
    // Set by hand because Make passes no model, and writing the bones goes through it.
    c->model = &f.object;
    const vhgl::S_CLOTH_KIND_OPS& ops = vhgl::GetClothKindOps(vhgl::EClothKind::Chain);
    ops.step(*c, 1.0f / 30, nullptr);  // the reset
    const std::uint32_t before = c->stepsRun;
    // The 5 s owe 300 steps, but a chain runs one for each call.
    ops.step(*c, 5.0f, nullptr);
    EXPECT_EQ(c->stepsRun, before + 1);
    ops.writeBones(*c, f.Set(), nullptr);
    const vhgl::S_MATRIX& bone = rig.Nodes()[ClothRig::kChain + 2];
    // The root is the identity here, so the bone's height can be compared directly with that of
    // the link's frame.
    EXPECT_NEAR(bone.m[3][1], c->links[2].frame.m[3][1], 1e-5f);
    c->Release();
}

}  // namespace
