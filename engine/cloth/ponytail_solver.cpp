// The step of a ponytail: forces and joint torques on the segments, exact length constraints by one
// tridiagonal solve, collisions of the tips and the advance of the segment frames.
#include <algorithm>
#include <cmath>

#include "engine/cloth/cloth_helpers.h"
#include "engine/cloth/cloth_kind_common.h"
#include "engine/cloth/cloth_scratch.h"
#include "engine/cloth/cloth_set.h"
#include "engine/cloth/cloth_shapes.h"
#include "engine/cloth/cloth_vector.h"
#include "engine/cloth/ponytail.h"
#include "engine/system/matrix.h"

namespace vhgl {

using namespace cloth;

namespace {

// Torque of one elastic joint, split as a segment takes it: a scalar about its own axis, which
// feeds the twist rate, and a vector across the axis, which the callers turn into forces on tips.
struct JointTorque {
    float twist;
    S_VECTOR4 bend;  // y tau_y + z tau_z of the child
};

// The joint law for a relative rotation and relative rates, with the child's coefficients.
JointTorque JointLaw(const S_MATRIX& relative, float wx, float wy, float wz, const S_PONYTAIL_SEGMENT& child, float h) {
    // The spring part grows with the rotation vector of the relative matrix. The damping part is
    // divided by implicit * h + 1, so a longer step weakens it: with implicit 60 and h 1/60 the
    // divisor is 2 and half the damping is left.
    S_VECTOR4 theta{};
    RotationVector(theta, relative);
    const float tx = child.stiffness.x * theta.x + child.damping.x * wx / (child.implicit[0] * h + 1.0f);
    const float ty = child.stiffness.y * theta.y + child.damping.y * wy / (child.implicit[1] * h + 1.0f);
    const float tz = child.stiffness.z * theta.z + child.damping.z * wz / (child.implicit[2] * h + 1.0f);
    return {tx, Add(Scale(Row(child.frame, 1), ty), Scale(Row(child.frame, 2), tz))};
}

// A chain pinned at both ends has one constraint more than free tips: while its chords lie on one
// line the rows are singular and the solve gives NaN. A ten-thousandth of each diagonal keeps
// them solvable and changes a bent chain's corrections by as little.
void SoftenPinnedRows(S_TRIDIAGONAL_ROW* rows, std::uint32_t n, bool pinned) {
    if (!pinned) return;
    // Two straight segments of equal inverseArea A give rows (A, -A) and (-A, A), whose
    // determinant is 0. Scaling both diagonals by 1.0001 leaves about 0.0002 A squared, enough to
    // divide by.
    for (std::uint32_t i = 0; i < n; ++i) rows[i].b *= 1.0001f;
}

// Uses the current length, not the rest length, so a stretched segment reports where its tip
// really is.
S_VECTOR4 TipOf(const S_PONYTAIL_SEGMENT& s) { return Add(Row(s.frame, 3), Scale(Row(s.frame, 0), s.length)); }

}  // namespace

// Assigns every accumulator instead of adding to it, so it must run before the other force
// methods. The array still holds chord directions or contacts from the previous step.
void CPonytailObject::ExternalForces(S_PONYTAIL_FORCE* f, const S_CLOTH_ROOT_FRAME& frame) const {
    const S_VECTOR4& omega = frame.angularVelocity;
    for (std::uint32_t i = 0; i < segmentCount; ++i) {
        const S_PONYTAIL_SEGMENT& s = segments[i];
        const S_VECTOR4 o = Row(s.frame, 3), x = Row(s.frame, 0), y = Row(s.frame, 1), z = Row(s.frame, 2);
        S_VECTOR4 w = frame.wind;
        float strength = gustStrength;
        // The noise point slides against the wind as gustTime grows, so the gust pattern drifts
        // downwind. Strength is capped at 1 for negative noise so a lull doesn't turn the wind
        // round: noise -0.5 at strength 3 would give a factor of -0.5, but capped it gives 0.5.
        // Noise 0.5 at strength 3 still gives 2.5.
        if (Length2(w) > 1e-6f && strength > 0.0f) {
            const S_VECTOR4 p = Scale(Sub(Transform(o, rootMatrix), Scale(Transform(w, rootMatrix), gustTime)),
                                      0.01f * gustFrequency);
            const float nv = ImprovedNoise(p.x, p.y, p.z);
            if (nv < 0.0f && strength > 1.0f) strength = 1.0f;
            w = Scale(w, nv * strength + 1.0f);
        }
        const S_VECTOR4 r = Add(o, Scale(x, s.length));
        const S_VECTOR4& v = s.tipVelocity;
        // Velocity of the tip relative to the air, with the root's own turning and travel added
        // back because tipVelocity is measured in the moving root frame. Only its y and z parts
        // make drag; flow along the segment makes none.
        const S_VECTOR4 u = Sub(Add(Add(v, Cross3(omega, r)), frame.linearVelocity), w);
        const S_VECTOR4 dragForce = Add(Scale(y, s.b * Dot3(u, y)), Scale(z, s.a * Dot3(u, z)));
        // The root frame accelerates and turns, so gravity is joined by the Euler, centrifugal and
        // Coriolis terms.
        const S_VECTOR4 inertial = Sub(Sub(Sub(frame.gravity, Cross3(frame.angularAcceleration, r)),
                                           Cross3(omega, Cross3(omega, r))),
                                       Scale(Cross3(omega, v), 2.0f));
        // ApplyForces multiplies by inverseArea again, so the inertial part acts as a plain
        // acceleration: 10 at inverseArea 0.5 becomes a force of 20 and then 10 * h. Drag isn't
        // divided here, so it moves segments of small inverseArea less.
        S_VECTOR4 force = Sub(Scale(inertial, 1.0f / s.inverseArea), Scale(dragForce, drag));
        force.w = frame.gravity.w / s.inverseArea - drag * (v.w + frame.linearVelocity.w - w.w);
        f[i] = S_PONYTAIL_FORCE{force, 0.0f, {0, 0, 0}};
    }
}

void CPonytailObject::SphereForces(S_PONYTAIL_FORCE* f) const {
    for (std::uint32_t k = 0; k < sphereCount; ++k) {
        const S_PONYTAIL_SPRING_SPHERE& sp = spheres[k];
        const S_PONYTAIL_SEGMENT& s = segments[sp.segment];
        // Tests the tip at its rest length, so stretch doesn't change which spheres hold it.
        const S_VECTOR4 q = Sub(Add(Row(s.frame, 3), Scale(Row(s.frame, 0), s.rest)), sp.centre);
        const float l2 = Length2(q);
        // A tip on the centre has no push direction: no force then.
        if (!(sp.radius * sp.radius > l2) || l2 <= 0.0f) continue;
        const float l = std::sqrt(l2);
        const S_VECTOR4 n = Scale(q, 1.0f / l);
        // Stiffness pushes outward by the depth and damping opposes radial motion. With radius 2,
        // distance 1.5, stiffness 10, damping 3 and an inward speed of 1, the push is 5 + 3 = 8. A
        // tip leaving fast enough makes it negative, which slows the exit.
        const float e = (sp.radius - l) * sp.stiffness - Dot3(s.tipVelocity, n) * sp.damping;
        f[sp.segment].force = Add(f[sp.segment].force, Scale(n, e));
    }
}

void CPonytailObject::JointTorques(S_PONYTAIL_FORCE* f, float h) const {
    {
        // The root joint compares the first segment with the root's rest frame. Velocities are
        // already relative to the root, so no parent rate is subtracted. Its torques count double,
        // unlike those of the inner joints.
        const S_PONYTAIL_SEGMENT& s = segments[0];
        const S_VECTOR4 x = Row(s.frame, 0);
        // This cross product is perpendicular to x, so its dot with x adds nothing beyond rounding
        // and the twist rate comes from twistRate.
        const S_VECTOR4 b = Cross3(x, s.tipVelocity);
        const JointTorque t = JointLaw(MatrixMultiply(s.frame, rootRestInverse), Dot3(b, x) + s.twistRate,
                                       Dot3(b, Row(s.frame, 1)), Dot3(b, Row(s.frame, 2)), s, h);
        f[0].torque -= 2.0f * t.twist;
        f[0].force = Sub(f[0].force, Scale(Cross3(t.bend, x), 2.0f));
    }
    for (std::uint32_t i = 0; i + 1 < segmentCount; ++i) {
        const S_PONYTAIL_SEGMENT& p = segments[i];
        const S_PONYTAIL_SEGMENT& c = segments[i + 1];
        S_MATRIX relative = c.frame;
        if (jointRest != nullptr) relative = MatrixMultiply(relative, jointRest[i]);
        // Child frame, optional rest correction, then parent inverse: the product order matters,
        // and without jointRest the rest shape of the joint is straight.
        relative = MatrixMultiply(relative, p.inverse);
        const S_VECTOR4 xc = Row(c.frame, 0);
        const S_VECTOR4 b = Cross3(xc, Sub(c.tipVelocity, p.tipVelocity));
        const JointTorque t = JointLaw(relative, Dot3(b, xc) + (c.twistRate - p.twistRate), Dot3(b, Row(c.frame, 1)),
                                       Dot3(b, Row(c.frame, 2)), c, h);
        f[i + 1].torque -= t.twist;
        f[i].torque += t.twist;
        // A bend becomes opposite forces at the two ends of each segment. The child's pair acts on
        // tips i + 1 and i, the parent's on tips i and i - 1, so they cancel in total. For i = 0
        // the last force would fall on the root, which takes no reaction.
        const S_VECTOR4 bc = Cross3(t.bend, xc);
        const S_VECTOR4 bp = Cross3(t.bend, Row(p.frame, 0));
        f[i + 1].force = Sub(f[i + 1].force, bc);
        f[i].force = Add(f[i].force, bc);
        f[i].force = Sub(f[i].force, bp);
        if (i >= 1) f[i - 1].force = Add(f[i - 1].force, bp);
    }
}

void CPonytailObject::TipTorque(S_PONYTAIL_FORCE* f, const S_MATRIX& tipFrame, float h) const {
    const std::uint32_t l = segmentCount - 1;
    const S_PONYTAIL_SEGMENT& s = segments[l];
    const S_VECTOR4 x = Row(s.frame, 0);
    const S_VECTOR4 b = Cross3(s.tipVelocity, x);
    // Here the tip bone stands as the child and the last segment as the parent, so the rates and
    // the sign of the torque are reversed against the root joint.
    const JointTorque t = JointLaw(MatrixMultiply(tipFrame, s.inverse), Dot3(b, x) - s.twistRate,
                                   Dot3(b, Row(s.frame, 1)), Dot3(b, Row(s.frame, 2)), s, h);
    f[l].torque += 2.0f * t.twist;
    f[l].force = Add(f[l].force, Scale(Cross3(t.bend, x), 2.0f));
}

void CPonytailObject::ApplyForces(const S_PONYTAIL_FORCE* f, float h) {
    for (std::uint32_t i = 0; i < segmentCount; ++i) {
        S_PONYTAIL_SEGMENT& s = segments[i];
        // The drag is solved implicitly, so it slows the twist without ever reversing it: a rate
        // of 6 with no torque, twistDrag 30 and h 1/30 becomes 6 / 2 = 3.
        s.twistRate = (f[i].torque * h * s.inversePolar + s.twistRate) / (s.twistDrag * h + 1.0f);
        // A pinned tip follows its bone, so forces don't change its velocity; its twist is still
        // integrated above.
        if (TipPinned() && i + 1 == segmentCount) continue;
        s.tipVelocity = Add(s.tipVelocity, Scale(f[i].force, s.inverseArea * h));
    }
}

// v(i) += A(i) (d(i+1) l(i+1) - d(i) l(i)); the last only when the tip is free.
void CPonytailObject::ApplyChainCorrections(const S_TRIDIAGONAL_ROW* rows, const S_PONYTAIL_FORCE* directions,
                                            bool axes) {
    const std::uint32_t n = segmentCount;
    // After the solve, r holds each segment's multiplier. It acts along the axis or along the
    // direction stored in force; directions may be null only when axes is true.
    const auto dir = [&](std::uint32_t i) { return axes ? Row(segments[i].frame, 0) : directions[i].force; };
    for (std::uint32_t i = 0; i + 1 < n; ++i) {
        S_PONYTAIL_SEGMENT& s = segments[i];
        s.tipVelocity = Add(s.tipVelocity,
                            Scale(Sub(Scale(dir(i + 1), rows[i + 1].r), Scale(dir(i), rows[i].r)), s.inverseArea));
    }
    if (!TipPinned()) {
        S_PONYTAIL_SEGMENT& s = segments[n - 1];
        s.tipVelocity = Sub(s.tipVelocity, Scale(dir(n - 1), s.inverseArea * rows[n - 1].r));
    }
}

// Finds the velocity changes that bring every segment to its rest length at the end of the step.
// It overwrites the force array, using force for the predicted chord direction and torque for its
// length, so ApplyForces must have run first.
void CPonytailObject::CorrectLengths(float h, S_PONYTAIL_FORCE* u, S_TRIDIAGONAL_ROW* rows) {
    const std::uint32_t n = segmentCount;
    const float rh = h > 0.0f ? 1.0f / h : 0.0f;
    const bool pinned = TipPinned();
    if (n == 1) {
        // Both ends of a lone pinned segment are given, so nothing is left to solve.
        if (pinned) return;
        S_PONYTAIL_SEGMENT& s = segments[0];
        const S_VECTOR4 x = Row(s.frame, 0);
        const S_VECTOR4 dv = Add(Scale(s.tipVelocity, h), Scale(x, s.length));
        const float l2 = Length2(dv);
        if (l2 >= 1e-6f) {
            const float l = std::sqrt(l2);
            // With rest 10, predicted length 12 and h 0.5, this adds a velocity of 4 toward the
            // origin, which takes back the extra 2 within the step.
            s.tipVelocity = Add(s.tipVelocity, Scale(dv, (s.rest - l) * rh / l));
        } else {
            s.tipVelocity = Add(s.tipVelocity, Scale(x, s.length * rh));
        }
        return;
    }
    for (std::uint32_t i = 0; i < n; ++i) {
        const S_PONYTAIL_SEGMENT& s = segments[i];
        const S_VECTOR4 x = Row(s.frame, 0);
        S_VECTOR4 e = Scale(x, s.length);
        // The chord at the end of the step: the current one plus the relative motion of its two
        // ends. The first segment's origin is fixed in the root frame, so only its tip moves.
        e = Add(e, Scale(i == 0 ? s.tipVelocity : Sub(s.tipVelocity, segments[i - 1].tipVelocity), h));
        const float l2 = Length2(e);
        if (l2 < 1e-6f) {
            u[i].force = x;
            u[i].torque = s.length;
        } else {
            const float l = std::sqrt(l2);
            u[i].force = Scale(e, 1.0f / l);
            u[i].torque = l;
        }
    }
    for (std::uint32_t i = 0; i < n; ++i) {
        const S_PONYTAIL_SEGMENT& s = segments[i];
        // The matrix is symmetric, so a is the previous row's c. This relies on building the rows
        // in order, before the solve.
        const float a = i == 0 ? 0.0f : rows[i - 1].c;
        float b = i == 0 ? s.inverseArea : segments[i - 1].inverseArea + s.inverseArea;
        // The diagonal sums the inverseArea of the movable ends. The root never moves and a pinned
        // tip doesn't either, so each drops out of its row.
        if (i + 1 == n && i > 0) b = pinned ? segments[i - 1].inverseArea : segments[i - 1].inverseArea + s.inverseArea;
        const float c = i + 1 < n ? -Dot3(u[i].force, u[i + 1].force) * s.inverseArea : 0.0f;
        // The right side is the stretch rate to remove: a predicted length of 12 against a rest of
        // 10 at h 0.5 gives 4.
        rows[i] = S_TRIDIAGONAL_ROW{a, b, c, (u[i].torque - s.rest) * rh};
    }
    SoftenPinnedRows(rows, n, pinned);
    SolveTridiagonal(rows, n);
    ApplyChainCorrections(rows, u, false);
}

// Recovery for an overstretched free chain. It discards the old velocities and walks out from the
// root, giving each tip the velocity that reaches its rest distance from the corrected previous
// tip in one step.
void CPonytailObject::RestoreLengths(float h, const S_VECTOR4& tip) {
    const float rh = h > 0.0f ? 1.0f / h : 0.0f;
    S_PONYTAIL_SEGMENT& s0 = segments[0];
    const S_VECTOR4 x0 = Row(s0.frame, 0);
    s0.tipVelocity = Scale(x0, (s0.rest - s0.length) * rh);
    S_VECTOR4 p = Add(Row(s0.frame, 3), Scale(x0, s0.rest));
    for (std::uint32_t i = 1; i < segmentCount; ++i) {
        S_PONYTAIL_SEGMENT& s = segments[i];
        const S_VECTOR4 q = i + 1 < segmentCount ? Row(segments[i + 1].frame, 3) : tip;
        S_VECTOR4 dq = Sub(q, p);
        const float l2 = Length2(dq);
        // If the old tip lies on the corrected previous one, the chord has no direction, so the
        // segment's axis is used.
        dq = l2 <= 1e-6f ? Scale(Row(s.frame, 0), s.rest) : Scale(dq, s.rest / std::sqrt(l2));
        s.tipVelocity = Scale(Sub(Add(p, dq), q), rh);
        p = Add(p, dq);
    }
}

// Sweeps each tip from its current place to its predicted one. The contacts overwrite the force
// array, so this must come after the length correction. Call it once per step, because it also
// steps every enabled shape.
void CPonytailObject::Collide(float h, std::uint32_t shapeCount, S_CLOTH_COLLISION_SHAPE* shapes,
                              S_CLOTH_CONTACT* contacts, S_VECTOR4& tip) {
    const float rh = h > 0.0f ? 1.0f / h : 0.0f;
    const std::uint32_t taking = TipPinned() ? segmentCount - 1 : segmentCount;
    const auto current = [&](std::uint32_t i) -> S_VECTOR4 {
        return i + 1 < segmentCount ? Row(segments[i + 1].frame, 3) : tip;
    };
    for (std::uint32_t i = 0; i < taking; ++i) {
        // A zero w marks a tip without contact, and the result loop skips it.
        contacts[i].point = S_VECTOR4{0, 0, 0, 0};
        // Until the inverse is rebuilt, its row 3 is a predicted position and only the rotation
        // part is still the inverse.
        SetRow(segments[i].inverse, 3, Add(current(i), Scale(segments[i].tipVelocity, h)));
    }
    for (std::uint32_t k = 0; k < shapeCount; ++k) {
        S_CLOTH_COLLISION_SHAPE& shape = shapes[k];
        if (shape.enable < 0.0f) continue;
        StepCollisionShape(shape);
        const SweepRoutine sweep = SweepRoutineOf(shape.kind);
        if (sweep == nullptr) continue;
        for (std::uint32_t i = 0; i < taking; ++i) {
            sweep(contacts[i], current(i), Row(segments[i].inverse, 3), slide, shape);
        }
    }
    for (std::uint32_t i = 0; i < taking; ++i) {
        const S_CLOTH_CONTACT& c = contacts[i];
        if (c.point.w == 0.0f) continue;
        // The tip is set back by the displacement and given the matching velocity, so the advance
        // ends on the contact point. With point 5, displacement 2 and h 0.5, it starts at 3 with
        // velocity 4.
        const S_VECTOR4 moved = Sub(c.point, c.displacement);
        if (i + 1 < segmentCount) {
            SetRow(segments[i + 1].frame, 3, S_VECTOR4{moved.x, moved.y, moved.z, 1.0f});
        } else {
            tip = moved;
        }
        S_VECTOR4 v = Scale(c.displacement, rh);
        v.w = 0.0f;
        segments[i].tipVelocity = v;
    }
}

void CPonytailObject::Advance(float h, S_VECTOR4& tip) {
    // Goes from root to tip, since each tip is the next segment's origin and must be stored before
    // that segment advances.
    for (std::uint32_t i = 0; i + 1 < segmentCount; ++i) {
        S_VECTOR4 origin = Row(segments[i + 1].frame, 3);
        AdvanceSegment(segments[i], origin, h, stretchLimit);
        SetRow(segments[i + 1].frame, 3, origin);
    }
    S_PONYTAIL_SEGMENT& last = segments[segmentCount - 1];
    if (TipPinned()) {
        AdvanceAttachedSegment(last, tip, h);
    } else {
        AdvanceSegment(last, tip, h, stretchLimit);
    }
}

// Solves the same kind of system as CorrectLengths, but on the advanced axes and for velocities,
// so with several segments the next step doesn't start with motion that stretches the chain.
void CPonytailObject::RemoveAxialVelocities(S_TRIDIAGONAL_ROW* rows) {
    const std::uint32_t n = segmentCount;
    const bool pinned = TipPinned();
    if (n == 1) {
        if (pinned) return;
        S_PONYTAIL_SEGMENT& s = segments[0];
        const S_VECTOR4 x = Row(s.frame, 0);
        const float along = Dot3(s.tipVelocity, x);
        if (along < 0.0f) s.tipVelocity = Sub(s.tipVelocity, Scale(x, along));
        return;
    }
    for (std::uint32_t i = 0; i < n; ++i) {
        const S_PONYTAIL_SEGMENT& s = segments[i];
        const S_VECTOR4 x = Row(s.frame, 0);
        const float a = i == 0 ? 0.0f : rows[i - 1].c;
        float b = i == 0 ? s.inverseArea : segments[i - 1].inverseArea + s.inverseArea;
        const float c = i + 1 < n ? -Dot3(Row(segments[i + 1].frame, 0), x) * s.inverseArea : 0.0f;
        float r = i == 0 ? Dot3(s.tipVelocity, x) : Dot3(x, Sub(s.tipVelocity, segments[i - 1].tipVelocity));
        // A pinned tip counts as standing still here, so only the previous tip's velocity and
        // inverseArea enter the last row.
        if (i + 1 == n && pinned) {
            b = segments[i - 1].inverseArea;
            r = -Dot3(x, segments[i - 1].tipVelocity);
        }
        rows[i] = S_TRIDIAGONAL_ROW{a, b, c, r};
    }
    SoftenPinnedRows(rows, n, pinned);
    SolveTridiagonal(rows, n);
    ApplyChainCorrections(rows, nullptr, true);
}

void CPonytailObject::Orthonormalise() {
    for (std::uint32_t i = 0; i < segmentCount; ++i) {
        S_MATRIX& f = segments[i].frame;
        // The axis keeps its direction; y and z are rebuilt around it from the old z, so rounding
        // errors from the steps don't build up in the frames.
        const S_VECTOR4 x = Normalized3(Row(f, 0));
        const S_VECTOR4 y = Normalized3(Cross3(Row(f, 2), x));
        const S_VECTOR4 z = Normalized3(Cross3(x, y));
        SetRow(f, 0, x);
        SetRow(f, 1, y);
        SetRow(f, 2, z);
        f.m[3][3] = 1.0f;
    }
}

void CPonytailObject::Simulate(float dt, const S_CLOTH_NODE_SNAPSHOT* snapshot) {
    S_CLOTH_ROOT_FRAME frame{};
    bool scale = false;
    if (!ComputeRootFrame(frame, dt, 1.0f / dt, snapshot, &scale)) {
        Reset(snapshot, scale);
        return;
    }
    const std::uint32_t k = ScheduleSteps(remainder, rate, dt, kPonytailMaxSubSteps);
    if (k == 0) return;
    const float h = 1.0f / rate;
    const bool pinned = TipPinned();
    // A tip bone that is the root itself doesn't move in the root frame and needs no tracking.
    // Otherwise it is tracked over the whole time simulated: 2 steps at rate 60 make 1/30.
    if (pinned && tipNode != rootNode) TrackTip(static_cast<float>(k) * h, snapshot);
    const bool colliding = HasActiveColliders();
    const std::uint32_t n = segmentCount;
    S_CLOTH_COLLISION_SHAPE* shapes = nullptr;
    S_CLOTH_CONTACT* contacts = nullptr;
    S_PONYTAIL_FORCE* forces = nullptr;
    std::uint32_t pushes = 0;
    void* contactMemory = nullptr;
    if (colliding) {
        // The force accumulators share the contact records' memory.
        if (PushCollisionScratch(*this, n, static_cast<std::uint32_t>(std::max(sizeof(S_CLOTH_CONTACT), sizeof(S_PONYTAIL_FORCE))),
                                 static_cast<float>(k) * h, k, snapshot, shapes, contactMemory, pushes)) {
            contacts = static_cast<S_CLOTH_CONTACT*>(contactMemory);
            forces = static_cast<S_PONYTAIL_FORCE*>(contactMemory);
        }
    } else {
        forces = static_cast<S_PONYTAIL_FORCE*>(PushClothScratch(*set, n * sizeof(S_PONYTAIL_FORCE)));
        if (forces != nullptr) ++pushes;
    }
    // Pushed last and popped first. It isn't counted in pushes, so the failure path below pops
    // only what was really pushed.
    auto* rows = forces != nullptr ? static_cast<S_TRIDIAGONAL_ROW*>(PushClothScratch(*set, n * 16u)) : nullptr;
    if (rows == nullptr) {
        // The scratch was sized at construction; a step that cannot have it is skipped.
        for (std::uint32_t i = 0; i < pushes; ++i) PopClothScratch(*set);
        return;
    }
    // The last tip has no following segment to hold it as an origin, so it is carried separately
    // through the steps.
    S_VECTOR4 tip = TipOf(segments[n - 1]);
    S_MATRIX tipFrame = MatrixIdentity();
    if (pinned && tipOffset != nullptr) tipFrame = MatrixMultiply(MatrixMultiply(*tipOffset, TipBone(snapshot)), rootInverse);
    for (std::uint32_t step = 0; step < k; ++step) {
        bool overstretched = false;
        // One segment over the limit switches the whole chain to recovery: rest 10 with
        // stretchLimit 1.2 trips at a length above 12.
        for (std::uint32_t i = 0; i < n; ++i) overstretched = overstretched || segments[i].rest * stretchLimit < segments[i].length;
        if (!overstretched) {
            gustTime += h;
            ExternalForces(forces, frame);
            SphereForces(forces);
            JointTorques(forces, h);
            if (pinned) TipTorque(forces, tipFrame, h);
            ApplyForces(forces, h);
            CorrectLengths(h, forces, rows);
        } else if (pinned) {
            for (std::uint32_t i = 0; i < n; ++i) {
                // A pinned chain recovers through the length solve, started from rest so that old
                // speed doesn't add to the correction.
                segments[i].tipVelocity = S_VECTOR4{0, 0, 0, 0};
                segments[i].twistRate = 0.0f;
            }
            CorrectLengths(h, forces, rows);
        } else {
            for (std::uint32_t i = 0; i < n; ++i) segments[i].twistRate = 0.0f;
            RestoreLengths(h, tip);
        }
        if (colliding) Collide(h, colliderCount, shapes, contacts, tip);
        Advance(h, tip);
        RemoveAxialVelocities(rows);
        // Drag uses linearVelocity minus wind, so lowering the wind by the acceleration has the
        // same effect there as raising the root's velocity, which itself stays unchanged.
        frame.wind = Sub(frame.wind, Scale(frame.linearAcceleration, h));
        frame.angularVelocity = Add(frame.angularVelocity, Scale(frame.angularAcceleration, h));
        ++stepsRun;
    }
    PopClothScratch(*set);
    Orthonormalise();
    for (std::uint32_t i = 0; i < pushes; ++i) PopClothScratch(*set);
}

}  // namespace vhgl
