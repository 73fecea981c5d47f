// Acceleration terms, motion controllers, torque terms and motion operators on one particle.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/effect/motion_operator.h"
#include "engine/effect/motion_terms.h"
#include "tests/engine/effect/motion_fixture.h"
#include "tests/engine/math_expect.h"

namespace {

using vhgl::S_MATRIX;
using vhgl::S_VECTOR4;
using zorel::test::ExpectMatrixNear;
using zorel::test::ExpectVec4Near;
using zorel::test::MotionArena;

// The vector fills bytes 16 to 31, behind the record's header, and is in place before the reset
// readies the term for Accelerate or for linking into another record.
std::uint8_t* ConstantTerm(MotionArena& arena, std::uint32_t kind, const S_VECTOR4& c) {
    std::uint8_t* t = arena.Record(32, kind);
    MotionArena::Set(t, 16, c);
    vhgl::ResetAccelerationTerm(t);
    return t;
}
// The accumulator starts at zero, so the result is what this one term gives for the particle's
// current state. The term must already have been reset.
S_VECTOR4 Accelerate(MotionArena& arena, std::uint8_t* term, float dt) {
    S_VECTOR4 acc{};
    vhgl::ApplyTerm(term, &arena.element, arena.particle, acc, dt);
    return acc;
}
// Builds a controller of kind 0: the number of terms at byte 16, then a 4-byte link per term from
// byte 20 on, so two terms take 28 bytes with links at 20 and 24. The caller still has to run
// ResetFrameOperator on it before ApplyController.
std::uint8_t* Newtonian(MotionArena& arena, std::initializer_list<std::uint8_t*> terms) {
    std::uint8_t* c = arena.Record(20 + 4 * static_cast<std::uint32_t>(terms.size()), 0);
    MotionArena::Set(c, 16, static_cast<std::uint32_t>(terms.size()));
    std::uint32_t i = 0;
    for (std::uint8_t* t : terms) MotionArena::Link(c, 20 + 4 * i++, t);
    return c;
}
TEST(MotionTables, RowsInTheirOrder) {
    EXPECT_EQ(std::size(vhgl::g_MotionRows), 29u);
    EXPECT_EQ(std::size(vhgl::g_TorqueRows), 12u);
    EXPECT_EQ(std::size(vhgl::g_MotionOperatorOps), 19u);
    // The noise and expression terms are the torque terms' own code.
    EXPECT_EQ(vhgl::g_MotionRows[12 + 9].apply, vhgl::g_TorqueRows[7].apply);
    EXPECT_EQ(vhgl::g_MotionRows[12 + 15].apply, vhgl::g_TorqueRows[8].apply);
    MotionArena arena;
    for (std::uint32_t kind = 0; kind < 11; ++kind) {
        std::uint8_t* c = arena.Record(64, kind);
        // With true the record gets row 11 whatever its kind; with false it gets the row whose
        // index is its kind. The second call undoes the first, so the kind itself must survive the
        // switch.
        vhgl::SelectFrameOperatorRow(c, true);
        EXPECT_EQ(MotionArena::Get<const void*>(c, 8), &vhgl::g_MotionRows[11]);
        vhgl::SelectFrameOperatorRow(c, false);
        EXPECT_EQ(MotionArena::Get<const void*>(c, 8), &vhgl::g_MotionRows[kind]);
    }
}

// The data can lay a term over a motion operator's bytes; binding the operator then leaves its row
// in the term, whose functions take other arguments. Each record applies only a row of its own table.
TEST(AccelerationTerms, ATermUnderAnOperatorKeepsItsOwnRow) {
    MotionArena arena;
    std::uint8_t* shared = ConstantTerm(arena, 0, {0, -9.8f, 0, 0});
    vhgl::BindMotionOperator(shared);  // kind 0 of the operators: nothing
    ExpectVec4Near(Accelerate(arena, shared, 0.1f), {0, -9.8f, 0, 0}, 1e-5f);

    // The opposite case: a record readied only as a term is applied as an operator. It must not
    // run the term's function, so the velocity has to match its earlier copy exactly.
    std::uint8_t* op = arena.Record(32, 0);
    vhgl::ResetAccelerationTerm(op);
    const S_VECTOR4 before = MotionArena::Get<S_VECTOR4>(arena.particle, MotionArena::kVelocity);
    vhgl::ApplyMotionOperator(op, &arena.element, arena.particle, 0.1f);
    ExpectVec4Near(MotionArena::Get<S_VECTOR4>(arena.particle, MotionArena::kVelocity), before, 0.0f);
}

TEST(AccelerationTerms, MassDragAndSpin) {
    MotionArena arena;
    // Mass 2 separates the two constant kinds: kind 0 multiplies by the mass, 2 * -9.8 = -19.6,
    // while kind 1 gives its vector unchanged.
    arena.SetFloat(MotionArena::kMass, 2.0f);
    ExpectVec4Near(Accelerate(arena, ConstantTerm(arena, 0, {0, -9.8f, 0, 0}), 0.1f), {0, -19.6f, 0, 0}, 1e-5f);
    ExpectVec4Near(Accelerate(arena, ConstantTerm(arena, 1, {0, -9.8f, 0, 0}), 0.1f), {0, -9.8f, 0, 0}, 0.0f);

    // Implicit drag with k = m = 1 over dt = 1 halves the velocity.
    arena.SetFloat(MotionArena::kMass, 1.0f);
    arena.SetFloat(MotionArena::kDrag, 1.0f);
    arena.SetVector(MotionArena::kVelocity, {4, 0, 2, 0});
    // The term returns an acceleration, not the new velocity: -k v / (m + k dt) is -4 / 2 = -2 on
    // x, and 4 - 2 * 1 leaves 2.
    const S_VECTOR4 implicit = Accelerate(arena, ConstantTerm(arena, 10, {}), 1.0f);
    ExpectVec4Near(implicit, {-2, 0, -1, 0}, 1e-6f);

    // Quadratic drag with c0 = 1: g = (|v| + 1) k, -v g m / (m + g dt).
    arena.SetVector(MotionArena::kVelocity, {3, 0, 4, 0});
    std::uint8_t* quadratic = ConstantTerm(arena, 12, {1, 0, 0, 0});
    // |v| is 5 and the drag of 1 is still set from the check before, so g = (5 + 1) * 1. With dt =
    // 0.5 the divisor is 1 + 3 = 4, which gives -4.5 on x and -6 on z.
    const float g = 6.0f;
    ExpectVec4Near(Accelerate(arena, quadratic, 0.5f), {-3 * g / (1 + g * 0.5f), 0, -4 * g / (1 + g * 0.5f), 0},
                   1e-5f);

    // Spin with mass about an axis along v changes nothing.
    std::uint8_t* spin = arena.Record(64, 7);
    // The sampler is a nested record at byte 16 of the term. Its field link sits at its own byte
    // 16, which is byte 32 of the whole, and its kind at 16 + 4 = 20.
    MotionArena::Link(spin + 16, 16, arena.Uniform({3, 0, 4, 0}));
    MotionArena::Set(spin, 20, 0u);
    vhgl::ResetAccelerationTerm(spin);
    arena.SetFloat(MotionArena::kSpin, 2.0f);
    // The velocity is still (3, 0, 4) from the drag check, parallel to the axis, so their cross
    // product is exactly zero.
    ExpectVec4Near(Accelerate(arena, spin, 0.1f), {0, 0, 0, 0}, 0.0f);
}

TEST(MotionControllers, NewtonianFallAndStillSteps) {
    MotionArena arena;
    std::uint8_t* c = Newtonian(arena, {ConstantTerm(arena, 0, {0, -9.8f, 0, 0})});
    vhgl::ResetFrameOperator(c);
    vhgl::ApplyController(c, &arena.element, arena.particle, 0.0f);
    ExpectVec4Near(arena.Vector(MotionArena::kVelocity), {0, 0, 0, 0}, 0.0f);
    vhgl::ApplyController(c, &arena.element, arena.particle, 0.1f);
    ExpectVec4Near(arena.Vector(MotionArena::kVelocity), {0, -0.98f, 0, 0}, 1e-6f);
    // The position moves with the velocity just updated: -0.98 * 0.1 = -0.098. With the velocity
    // from before the step it would stay at 0, so the order of the two updates matters.
    ExpectVec4Near(arena.Vector(MotionArena::kLocal), {0, -0.098f, 0, 0}, 1e-6f);
}

TEST(MotionControllers, WrappersPlaceDeriveAndInvert) {
    MotionArena arena;
    // Kind 8 around kind 1 (along a uniform field of (2, 0, 0)): moved by (1, 0, 0) over 0.5 s.
    // The nested kind 1 at byte 16 holds its sampler at its 16: kind 0 over the field at its 16.
    std::uint8_t* c = arena.Record(64, 8);
    MotionArena::Set(c, 20, 1u);
    MotionArena::Set(c, 36, 0u);
    MotionArena::Link(c, 48, arena.Uniform({2, 0, 0, 0}));
    vhgl::ResetFrameOperator(c);
    vhgl::ApplyController(c, &arena.element, arena.particle, 0.5f);
    // The velocity is recovered from the motion: 2 * 0.5 = 1 unit moved, divided by the step of
    // 0.5 s, is 2 again.
    ExpectVec4Near(arena.Vector(MotionArena::kVelocity), {2, 0, 0, 0}, 1e-6f);

    // Kind 5 places the local position with the particle matrix, also for a particle that keeps it.
    S_MATRIX placing = vhgl::MatrixIdentity();
    placing.m[3][0] = 10;
    arena.SetMatrix(MotionArena::kParticleMatrix, placing);
    arena.SetVector(MotionArena::kLocal, {1, 2, 3, 1});
    std::uint8_t* five = arena.Record(64, 5);
    MotionArena::Set(five, 20, 4u);  // nested kind 4 would move it
    vhgl::ResetFrameOperator(five);
    // The flags are the 16-bit word at byte 6 of the particle. The bit is or-ed in to keep the
    // others, and it stays set for the kind 10 checks below, which expect their inverse all the
    // same.
    reinterpret_cast<std::uint16_t*>(arena.particle)[3] |= vhgl::kParticleNoMotion;
    vhgl::ApplyController(five, &arena.element, arena.particle, 0.5f);
    ExpectVec4Near(arena.Vector(MotionArena::kLocal), {1, 2, 3, 1}, 0.0f);
    ExpectVec4Near(arena.Vector(MotionArena::kWorld), {11, 2, 3, 1}, 0.0f);

    // Kind 10 around kind 3: the rigid inverse of a rotation and of a translation.
    std::uint8_t* ten = arena.Record(48, 10);
    MotionArena::Set(ten, 20, 3u);
    vhgl::ResetFrameOperator(ten);
    const S_MATRIX turn = zorel::test::RotationZ(0.7f);
    arena.SetMatrix(MotionArena::kRotation, turn);
    vhgl::ApplyController(ten, &arena.element, arena.particle, 0.1f);
    ExpectMatrixNear(arena.Matrix(MotionArena::kInverse), vhgl::MatrixTranspose(turn), 1e-6f);
    S_MATRIX moved = vhgl::MatrixIdentity();
    moved.m[3][0] = 1;
    moved.m[3][1] = 2;
    moved.m[3][2] = 3;
    arena.SetMatrix(MotionArena::kRotation, moved);
    vhgl::ApplyController(ten, &arena.element, arena.particle, 0.1f);
    // A translation tells the rigid inverse from a plain transpose, whose row 3 would be (0, 0, 0,
    // 1) here.
    const S_MATRIX inverse = arena.Matrix(MotionArena::kInverse);
    ExpectVec4Near({inverse.m[3][0], inverse.m[3][1], inverse.m[3][2], inverse.m[3][3]}, {-1, -2, -3, 1}, 0.0f);
}

TEST(MotionControllers, ABurstParticleWithoutFrameMovesAsInTheIdentity) {
    MotionArena arena;
    std::uint8_t* seven = arena.Record(48, 7);
    MotionArena::Set(seven, 20, 3u);
    vhgl::ResetFrameOperator(seven);
    // With a null birth frame nothing places the particle, so its world position must equal the
    // local one.
    arena.BornIn(nullptr);
    arena.SetVector(MotionArena::kLocal, {1, 2, 3, 1});
    vhgl::ApplyController(seven, &arena.element, arena.particle, 0.1f);
    ExpectVec4Near(arena.Vector(MotionArena::kWorld), {1, 2, 3, 1}, 0.0f);
    arena.element.elementFlags |= vhgl::kElementWritesSizes;
    vhgl::ApplyController(seven, &arena.element, arena.particle, 0.1f);
}

void RotateOnce(S_MATRIX& r, const S_VECTOR4& w, float dt) { vhgl::RotateByAngularVelocity(r, w, dt); }

TEST(MotionOperators, AngularVelocityAndAlignment) {
    S_MATRIX r = vhgl::MatrixIdentity();
    // One radian per second for one second ends at pi / 4, which is atan(1), and not at 1 radian.
    // That is the direction of (1, 0, 0) plus its tangent step (0, 1, 0), so a single long step
    // falls short of w * dt.
    RotateOnce(r, {0, 0, 1, 0}, 1.0f);
    ExpectMatrixNear(r, zorel::test::RotationZ(0.7853982f), 1e-6f);
    S_MATRIX still = zorel::test::RotationZ(0.3f);
    RotateOnce(still, {0, 0, 0, 5}, 1.0f);
    ExpectMatrixNear(still, zorel::test::RotationZ(0.3f), 0.0f);

    MotionArena arena;
    std::uint8_t* align = arena.Record(32, 6);
    align[16] = 0;  // aim row 0
    align[17] = 2;
    align[18] = 1;
    vhgl::BindMotionOperator(align);
    arena.SetVector(MotionArena::kVelocity, {3, 0, 0, 0});
    vhgl::ApplyMotionOperator(align, &arena.element, arena.particle, 0.1f);
    ExpectMatrixNear(arena.Matrix(MotionArena::kRotation), vhgl::MatrixIdentity(), 0.0f);
    arena.SetVector(MotionArena::kVelocity, {-3, 0, 0, 0});
    vhgl::ApplyMotionOperator(align, &arena.element, arena.particle, 0.1f);
    // Row 0 now points to -x. Row 1 flips with it and row 2 stays, so the result is a half turn
    // about z with determinant 1 and not a mirroring.
    S_MATRIX flipped = vhgl::MatrixIdentity();
    flipped.m[0][0] = -1;
    flipped.m[1][1] = -1;
    ExpectMatrixNear(arena.Matrix(MotionArena::kRotation), flipped, 0.0f);

    // Kind 7 with a vertical velocity aims as kind 6 does: row 0 turns onto y.
    arena.SetMatrix(MotionArena::kRotation, vhgl::MatrixIdentity());
    align[16] = 0;
    align[17] = 1;
    align[18] = 2;
    // The kind at byte 4 is changed in place, so the record has to be bound again before it can
    // act as kind 7.
    MotionArena::Set(align, 4, 7u);
    vhgl::BindMotionOperator(align);
    arena.SetVector(MotionArena::kVelocity, {0, 2, 0, 0});
    // Components 0 and 2 (aimed and second) are zero, component 1 (third) is not.
    vhgl::ApplyMotionOperator(align, &arena.element, arena.particle, 0.1f);
    const S_MATRIX aimed = arena.Matrix(MotionArena::kRotation);
    ExpectVec4Near({aimed.m[0][0], aimed.m[0][1], aimed.m[0][2], aimed.m[0][3]}, {0, 1, 0, 0}, 1e-6f);

    // Kind 3 with its axis along the sampled direction leaves the rotation as it is.
    std::uint8_t* aim = arena.Record(64, 3);
    MotionArena::Set(aim, 16, 1.0f);
    MotionArena::Link(aim, 32 + 16, arena.Uniform({5, 0, 0, 0}));
    vhgl::BindMotionOperator(aim);
    arena.SetMatrix(MotionArena::kRotation, zorel::test::RotationZ(0.4f));
    vhgl::ApplyMotionOperator(aim, &arena.element, arena.particle, 0.1f);
    ExpectMatrixNear(arena.Matrix(MotionArena::kRotation), zorel::test::RotationZ(0.4f), 0.0f);
}

TEST(MotionOperators, RigidBodies) {
    MotionArena arena;
    std::uint8_t* tensor = arena.Record(20, 1);
    vhgl::BindMotionOperator(tensor);
    arena.SetVector(MotionArena::kOmega, {0.5f, 0.25f, 0, 0.8f});
    vhgl::ApplyMotionOperator(tensor, &arena.element, arena.particle, 0.25f);
    ExpectVec4Near(arena.Vector(MotionArena::kOmega), {0.5f, 0.25f, 0, 1.0f}, 1e-6f);

    // Spinning about a principal axis without torque: 300 steps keep w and an orthonormal rotation.
    MotionArena spin;
    spin.SetVector(MotionArena::kInertia, {1, 2, 3, 0});
    spin.SetVector(MotionArena::kOmega, {0, 0, 2, 0});
    std::uint8_t* gyro = spin.Record(20, 13);
    vhgl::BindMotionOperator(gyro);
    for (int i = 0; i < 300; ++i) vhgl::ApplyMotionOperator(gyro, &spin.element, spin.particle, 1.0f / 30.0f);
    ExpectVec4Near(spin.Vector(MotionArena::kOmega), {0, 0, 2, 0}, 1e-5f);
    const S_MATRIX r = spin.Matrix(MotionArena::kRotation);
    // The diagonal of this product holds the squared row lengths and the rest the dot products
    // between rows. The tolerance is wider than elsewhere because rounding gathers over the steps.
    const S_MATRIX rrt = vhgl::MatrixMultiply(r, vhgl::MatrixTranspose(r));
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(rrt.m[i][j], i == j ? 1.0f : 0.0f, 1e-4f);
    }
    ExpectMatrixNear(spin.Matrix(MotionArena::kInverse), vhgl::MatrixTranspose(r), 1e-6f);
}

TEST(MotionOperators, PivotAroundNoOffsetIsTheRotation) {
    MotionArena arena;
    std::uint8_t* pivot = arena.Record(32, 11);
    MotionArena::Set(pivot, 20, 16u);
    vhgl::BindMotionOperator(pivot);
    arena.SetMatrix(MotionArena::kRotation, zorel::test::RotationZ(0.9f));
    vhgl::ApplyMotionOperator(pivot, &arena.element, arena.particle, 0.1f);
    ExpectMatrixNear(arena.Matrix(MotionArena::kAttachment), zorel::test::RotationZ(0.9f), 0.0f);
}

// Resets the term itself, unlike Accelerate, so a test only has to fill in the data first. The
// step is fixed at 0.1.
S_VECTOR4 Torque(MotionArena& arena, std::uint8_t* term) {
    vhgl::ResetTorqueTerm(term);
    S_VECTOR4 acc{};
    vhgl::ApplyTorque(term, &arena.element, arena.particle, acc, 0.1f);
    return acc;
}

TEST(TorqueTerms, ConstantTurnedDragAndLever) {
    MotionArena arena;
    std::uint8_t* constant = arena.Record(32, 0);
    MotionArena::Set(constant, 16, S_VECTOR4{0, 0, 1, 0});
    arena.SetMatrix(MotionArena::kRotation, zorel::test::RotationZ(0.5f));
    ExpectVec4Near(Torque(arena, constant), {0, 0, 1, 0}, 0.0f);

    std::uint8_t* turned = arena.Record(32, 1);
    MotionArena::Set(turned, 16, S_VECTOR4{1, 0, 0, 0});
    arena.SetMatrix(MotionArena::kRotation, zorel::test::RotationZ(1.5707964f));
    ExpectVec4Near(Torque(arena, turned), {0, 1, 0, 0}, 1e-6f);

    arena.SetMatrix(MotionArena::kRotation, vhgl::MatrixIdentity());
    arena.SetVector(MotionArena::kOmega, {1, -2, 3, 4});
    std::uint8_t* drag = arena.Record(32, 2);
    MotionArena::Set(drag, 16, S_VECTOR4{1, 1, 1, 1});
    ExpectVec4Near(Torque(arena, drag), {-1, 2, -3, -4}, 0.0f);

    std::uint8_t* lever = arena.Record(48, 9);
    MotionArena::Set(lever, 16, S_VECTOR4{0, 1, 0, 0});
    MotionArena::Set(lever, 32, 1u);
    // The linked term is an acceleration term of kind 1, whose value does not depend on the mass.
    // Arm x force is (0, 1, 0) x (1, 0, 0) = (0, 0, -1); the other order would give +1.
    MotionArena::Link(lever, 36, ConstantTerm(arena, 1, {1, 0, 0, 0}));
    ExpectVec4Near(Torque(arena, lever), {0, 0, -1, 0}, 0.0f);
}

}  // namespace
