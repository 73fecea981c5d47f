// The shared cloth helpers and the collision shapes.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "engine/cloth/cloth_base.h"
#include "engine/cloth/cloth_helpers.h"
#include "engine/cloth/cloth_shapes.h"
#include "engine/system/matrix.h"

namespace {

using vhgl::S_CLOTH_COLLISION_SHAPE;
using vhgl::S_CLOTH_CONTACT;
using vhgl::S_MATRIX;
using vhgl::S_VECTOR4;

// Uniform scale with a translation in row 3. Applied to a unit sphere, size is its radius and x,
// y, z its centre.
S_MATRIX Scaled(float size, float x, float y, float z) {
    S_MATRIX m = vhgl::MatrixIdentity();
    m.m[0][0] = m.m[1][1] = m.m[2][2] = size;
    m.m[3][0] = x;
    m.m[3][1] = y;
    m.m[3][2] = z;
    return m;
}

// A shape resting at the pose (both slots).
S_CLOTH_COLLISION_SHAPE Resting(std::uint32_t kind, const S_MATRIX& pose) {
    // With the target equal to the start pose, no rotation per step and a countdown of 1, the
    // single step ends on the same pose. Copying slot 1 over slot 0 then makes both ends of the
    // sweep identical, so contacts depend on the particle's motion alone.
    S_CLOTH_COLLISION_SHAPE s{};
    s.kind = kind;
    s.enable = 30.0f;
    s.countdown = 1;
    s.pose[0].world = pose;
    vhgl::InvertAffine(s.pose[0].inverse, pose);
    s.target = pose;
    s.stepRotation = vhgl::MatrixIdentity();
    vhgl::StepCollisionShape(s);
    s.pose[0] = s.pose[1];
    return s;
}

TEST(ClothHelpers, RotationVectorsNoiseAndChains) {
    S_VECTOR4 r{};
    vhgl::RotationVector(r, vhgl::MatrixIdentity());
    EXPECT_EQ(r.x, 0.0f);
    EXPECT_EQ(r.y, 0.0f);
    EXPECT_EQ(r.z, 0.0f);
    vhgl::RotationVector(r, vhgl::MatrixRotationAxis({0, 1, 0}, 1.5707963f));
    EXPECT_NEAR(r.x, 0.0f, 1e-6f);
    EXPECT_NEAR(r.y, 1.5707963f, 0.16f);  // the formula's own accuracy at a quarter turn
    EXPECT_GT(r.y, 0.0f);
    EXPECT_NEAR(r.z, 0.0f, 1e-6f);
    // Gradient noise is zero at whole-number points whatever the gradients are, because the offset
    // to the nearest corner is zero. The values include negatives and reach 255 and 300 to cover
    // the wrap of the lattice.
    for (float x : {0.0f, 1.0f, -3.0f, 255.0f, 300.0f})
        for (float y : {0.0f, 7.0f, -1.0f})
            for (float z : {0.0f, 2.0f, 100.0f}) EXPECT_EQ(vhgl::ImprovedNoise(x, y, z), 0.0f) << x << y << z;
    EXPECT_NE(vhgl::ImprovedNoise(0.5f, 0.25f, 0.75f), 0.0f);

    // Two particles pinned at both ends: the first-pinned rule moves the last by the whole error.
    std::vector<std::uint8_t> scratch(256);
    // The chain is read straight from the start of the scratch memory, so the second build below
    // replaces what this pointer sees.
    auto* chain = reinterpret_cast<vhgl::S_CLOTH_CHAIN*>(scratch.data());
    // Particle 0 links to particle 1 at a rest length of 10, and -1 stands for no neighbour.
    vhgl::S_CLOTH_TOPOLOGY topology[3] = {{-1, 1, -1, -1, 10.0f, 0}, {0, -1, -1, -1, 0, 0}, {}};
    const std::int32_t starts[] = {0};
    std::uint8_t* end = vhgl::BuildFirstDirectionChains(scratch.data(), 1, 2, topology, starts);
    // A header of 12 bytes is followed by 32 bytes for each of the two elements, and the returned
    // pointer is the first free byte after them.
    EXPECT_EQ(end - scratch.data(), 12 + 2 * 32);
    EXPECT_EQ(chain->flags, vhgl::kChainFirstPinned | vhgl::kChainLastPinned);
    S_VECTOR4 positions[2] = {{0, 0, 0, 1}, {0, 12, 0, 1}};
    vhgl::PrepareChain(*chain, positions);
    // The particles are 12 apart with a rest length of 10, which leaves a stretch of 2.
    EXPECT_EQ(chain->Elements()[0].stretch, 2.0f);
    vhgl::S_TRIDIAGONAL_ROW rows[4];
    // At full strength the first particle stays at 0 and the last moves from 12 to 10, taking the
    // entire correction although it is flagged as pinned too.
    vhgl::SolveChainPositions(*chain, positions, rows, 1.0f);
    EXPECT_EQ(positions[0].y, 0.0f);
    EXPECT_EQ(positions[1].y, 10.0f);

    // A closed loop of three: the velocity pass leaves it alone.
    vhgl::S_CLOTH_TOPOLOGY loop[3] = {{2, 1, -1, -1, 1, 0}, {0, 2, -1, -1, 1, 0}, {1, 0, -1, -1, 1, 0}};
    (void)vhgl::BuildFirstDirectionChains(scratch.data(), 1, 0, loop, starts);
    EXPECT_EQ(chain->count, 3u);
    EXPECT_EQ(chain->flags, vhgl::kChainClosed);
    S_VECTOR4 ring[3] = {{0, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}};
    vhgl::PrepareChain(*chain, ring);
    // Neighbours move at different speeds along their links, so a pass that did not skip closed
    // chains would change these values.
    S_VECTOR4 velocities[3] = {{1, 2, 3, 0}, {-4, 5, 6, 0}, {7, -8, 9, 0}};
    vhgl::SolveChainVelocities(*chain, velocities, rows, 1.0f);
    EXPECT_EQ(velocities[1].x, -4.0f);
    EXPECT_EQ(velocities[2].y, -8.0f);

    // A tridiagonal system: 2x + y = 3, x + 2y + z = 4, y + 2z = 3 has x = y = z = 1.
    vhgl::S_TRIDIAGONAL_ROW system[3] = {{0, 2, 1, 3}, {1, 2, 1, 4}, {1, 2, 0, 3}};
    vhgl::SolveTridiagonal(system, 3);
    for (auto& row : system) EXPECT_NEAR(row.r, 1.0f, 1e-6f);
}

TEST(ClothShapes, TheNthSubStepLandsOnTheTarget) {
    vhgl::S_CLOTH_COLLIDER entry{};
    entry.enabled = 1;
    entry.rootSpace = vhgl::MatrixIdentity();
    S_MATRIX world = vhgl::MatrixRotationAxis({0, 0, 1}, 0.6f);
    world.m[3][0] = 3.0f;
    world.m[3][1] = -1.0f;
    for (std::uint32_t n : {1u, 2u, 5u}) {
        // Preparing the state changes the entry, so each sub-step count starts from a fresh copy
        // at the identity.
        vhgl::S_CLOTH_COLLIDER e = entry;
        S_CLOTH_COLLISION_SHAPE shape{};
        vhgl::PrepareColliderState(e, n, 1.0f / static_cast<float>(n), 30.0f * n, vhgl::MatrixIdentity(), world, shape,
                                   vhgl::kShapeSphere);
        EXPECT_EQ(shape.enable, 30.0f * n);
        for (std::uint32_t k = 1; k <= n; ++k) {
            vhgl::StepCollisionShape(shape);
            const S_MATRIX& pose = shape.pose[shape.currentSlot].world;
            if (k < n) {
                // Sub-steps before the last divide the path evenly: with n = 5 and k = 2 the x
                // position is 1.2.
                EXPECT_NEAR(pose.m[3][0], 3.0f * k / n, 1e-5f) << n << " " << k;
            } else {
                // The last sub-step must match the target bit for bit, so rounding from the
                // incremental steps cannot build up from one frame to the next.
                EXPECT_EQ(std::memcmp(&pose, &world, sizeof pose), 0) << n;
            }
        }
        // The entry now holds the pose just reached, which is where the next frame's motion
        // starts.
        EXPECT_EQ(std::memcmp(&e.rootSpace, &world, sizeof world), 0);
    }
    // A disabled collider takes no part.
    entry.enabled = 0;
    S_CLOTH_COLLISION_SHAPE shape{};
    vhgl::PrepareColliderState(entry, 2, 0.5f, 60.0f, vhgl::MatrixIdentity(), world, shape, vhgl::kShapeSphere);
    // A negative enable value marks the shape as taking no part, in contrast to the 60 passed in.
    EXPECT_EQ(shape.enable, -1.0f);
}

// Each shape, unit sized at the origin, with a particle passing through it from outside along
// -z (x, y chosen inside the shape's outline).
TEST(ClothShapes, SweptContactsAcrossTheShapes) {
    // The fractions follow from the path. From z = 2 to 0.5 the unit sphere is met after 1 of 1.5
    // units, or 2/3. In the cap case x falls from 3 to 0.5 and reaches the cap at x = 1 after 0.8
    // of the way, where z is 2 - 0.8 * 1.5 = 0.8. It had crossed z = 1 at x = 1.33, beyond the
    // cylinder's end.
    struct Case {
        std::uint32_t kind;
        S_VECTOR4 start, end;
        bool contact;
        float fraction;
        S_VECTOR4 point;  // where the particle ends (slide 0)
    } cases[] = {
        {vhgl::kShapeSphere, {0, 0, 3, 1}, {0, 0, 2, 1}, false, 0, {}},
        {vhgl::kShapeSphere, {0, 0, 2, 1}, {0, 0, 0.5f, 1}, true, 2.0f / 3.0f, {0, 0, 1, 1}},
        {vhgl::kShapeSphere, {0, 0.5f, 0, 1}, {0, 0.4f, 0, 1}, true, 0.0f, {0, 1, 0, 1}},  // starts inside
        {vhgl::kShapeCylinder, {0, 0, 2, 1}, {0, 0, 0.5f, 1}, true, 2.0f / 3.0f, {0, 0, 1, 1}},
        {vhgl::kShapeCylinder, {3, 0, 2, 1}, {0.5f, 0, 0.5f, 1}, true, 0.8f, {1, 0, 0.8f, 1}},  // through the cap
        {vhgl::kShapeHalfSpace, {0, 0, 1, 1}, {0, 0, -1, 1}, true, 0.5f, {0, 0, 0, 1}},
        {vhgl::kShapeInnerSphere, {0, 0, 0, 1}, {0, 0, 2, 1}, true, 0.5f, {0, 0, 1, 1}},
        {vhgl::kShapeInnerSphere, {0, 0, 0, 1}, {0, 0, 0.5f, 1}, false, 0, {}},
    };
    for (const Case& c : cases) {
        const S_CLOTH_COLLISION_SHAPE shape = Resting(c.kind, vhgl::MatrixIdentity());
        S_CLOTH_CONTACT contact{};
        switch (c.kind) {
            case vhgl::kShapeSphere: vhgl::SweepSphere(contact, c.start, c.end, 0.0f, shape); break;
            case vhgl::kShapeCylinder: vhgl::SweepCylinder(contact, c.start, c.end, 0.0f, shape); break;
            case vhgl::kShapeHalfSpace: vhgl::SweepHalfSpace(contact, c.start, c.end, 0.0f, shape); break;
            default: vhgl::SweepInnerSphere(contact, c.start, c.end, 0.0f, shape); break;
        }
        // A nonzero w in the contact point is the sign of a hit. After a miss the other fields are
        // not compared.
        EXPECT_EQ(contact.point.w != 0.0f, c.contact) << c.kind << " " << c.end.z;
        if (!c.contact) continue;
        EXPECT_NEAR(contact.entryFraction, c.fraction, 1e-5f) << c.kind;
        EXPECT_NEAR(contact.point.x, c.point.x, 1e-5f) << c.kind;
        EXPECT_NEAR(contact.point.y, c.point.y, 1e-5f) << c.kind;
        EXPECT_NEAR(contact.point.z, c.point.z, 1e-5f) << c.kind;
    }
}

TEST(ClothShapes, HeadOnKeepsNoSlideAndGrazingKeepsItsShare) {
    const S_CLOTH_COLLISION_SHAPE shape = Resting(vhgl::kShapeHalfSpace, vhgl::MatrixIdentity());
    S_CLOTH_CONTACT headOn{};
    // All of this motion runs along the normal, so there is no sideways part for the slide factor
    // of 0.5 to keep.
    vhgl::SweepHalfSpace(headOn, {0, 0, 1, 1}, {0, 0, -1, 1}, 0.5f, shape);
    EXPECT_EQ(headOn.displacement.x, 0.0f);
    EXPECT_EQ(headOn.displacement.z, 0.0f);
    S_CLOTH_CONTACT grazing{};
    // This path is almost parallel to the plane and dips only 0.002 through it, so half of its 10
    // units in x remain and nothing along the normal.
    vhgl::SweepHalfSpace(grazing, {0, 0, 0.001f, 1}, {10, 0, -0.001f, 1}, 0.5f, shape);
    EXPECT_NEAR(grazing.displacement.x, 5.0f, 1e-3f);
    EXPECT_EQ(grazing.displacement.z, 0.0f);
}

TEST(ClothShapes, ALaterShapeNeverUndoesAnEarlierContactPlane) {
    // A floor at z = 0, then a sphere centred below it that would push the particle down.
    const S_CLOTH_COLLISION_SHAPE floor = Resting(vhgl::kShapeHalfSpace, vhgl::MatrixIdentity());
    // Radius 2 around z = 1.5 spans -0.5 to 3.5, so the floor's contact at z = 0 lies inside the
    // ball and the two shapes compete for the particle.
    const S_CLOTH_COLLISION_SHAPE ball = Resting(vhgl::kShapeSphere, Scaled(2.0f, 0, 0, 1.5f));
    S_CLOTH_CONTACT contact{};
    const S_VECTOR4 start{0, 0, 5, 1};
    const S_VECTOR4 end{0, 0, -0.5f, 1};
    vhgl::SweepHalfSpace(contact, start, end, 1.0f, floor);
    ASSERT_NE(contact.point.w, 0.0f);
    // The same contact goes through both sweeps, which is how the second one learns of the floor's
    // plane. The result may lie anywhere on or above the floor.
    vhgl::SweepSphere(contact, start, end, 1.0f, ball);
    EXPECT_GE(contact.point.z, -1e-5f);
}

TEST(ClothShapes, KindsWithoutRoutinesAreSteppedButNeverTouch) {
    for (std::uint32_t kind : {2u, 5u}) {
        S_CLOTH_COLLISION_SHAPE shape = Resting(kind, vhgl::MatrixIdentity());
        // Resting has already used up its own countdown, so a new one is set here. Its drop from 3
        // to 2 shows that the shape was stepped.
        shape.countdown = 3;
        S_VECTOR4 before{0, 0, 2, 1};
        S_VECTOR4 after{0, 0, 0, 1};
        S_CLOTH_CONTACT contact{};
        // The particle moves from z = 2 to the origin, a path that meets the unit sphere in the
        // sweeps above. Here its end position must stay untouched.
        vhgl::CollideParticles(0, 1, &before, &after, 1, &shape, 0.5f, &contact);
        EXPECT_EQ(contact.point.w, 0.0f);
        EXPECT_EQ(after.z, 0.0f);
        EXPECT_EQ(shape.countdown, 2);
    }
}

TEST(ClothShapes, HalfSpacePushOutStaysWithinFortyFiveDegreesOfTheNormal) {
    const S_CLOTH_COLLISION_SHAPE shape = Resting(vhgl::kShapeHalfSpace, vhgl::MatrixIdentity());
    // The point starts 1 below the plane, so x shows the direction taken. At 45 degrees it shifts
    // by 1. The last direction reverses to (-0.6, 0, 0.8), needs 1 / 0.8 = 1.25 of travel to
    // surface and so shifts by -0.75.
    struct Case {
        S_VECTOR4 direction;
        S_VECTOR4 expected;
    } cases[] = {
        {{0, 0, 1, 0}, {0, 0, 0, 1}},                          // along the normal
        {{0, 0, -1, 0}, {0, 0, 0, 1}},                         // reversed
        {{1, 0, 0, 0}, {1, 0, 0, 1}},                          // along the plane: turned to 45 degrees
        {{0.6f, 0, -0.8f, 0}, {-0.75f, 0, 0, 1}},              // into the plane by more than 45: reversed
    };
    for (const Case& c : cases) {
        S_VECTOR4 point{0, 0, -1, 1};
        vhgl::PushOutHalfSpace(point, c.direction, shape);
        EXPECT_NEAR(point.z, 0.0f, 1e-5f);
        EXPECT_NEAR(point.x, c.expected.x, 1e-3f) << c.direction.x << " " << c.direction.z;
    }
    // A sphere pushes a point inside out along the direction.
    const S_CLOTH_COLLISION_SHAPE ball = Resting(vhgl::kShapeSphere, vhgl::MatrixIdentity());
    S_VECTOR4 inside{0, 0.5f, 0, 1};
    vhgl::PushOutSphere(inside, {0, 1, 0, 0}, ball);
    EXPECT_NEAR(inside.y, 1.0f, 1e-6f);
}

}  // namespace
