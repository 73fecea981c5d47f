/*
 * Moves collision shapes through the sub-steps of a frame and resolves particles against them,
 * either by sweeping a particle's motion or by pushing one point out along a given direction. Each
 * routine takes world points through a pose's inverse into the space where the shape has unit
 * size, solves a line equation there and maps the result back. Sweeps read the start in the
 * previous pose and the end in the current one, so StepCollisionShape has to run before the sweeps
 * of a sub-step. A sweep weighs its result against the contact record through EndOrStoredPoint and
 * rewrites that record in FinishContact. Push-outs keep no record and use the current pose alone.
 */
#include "engine/cloth/cloth_shapes.h"

#include <algorithm>
#include <cmath>

#include "engine/cloth/cloth_vector.h"
#include "engine/system/matrix.h"

namespace vhgl {

using namespace cloth;

namespace {

// The lowest bit of currentSlot picks the pose, so the index stays 0 or 1 whatever integer is
// stored. The other slot holds the pose of the sub-step before.
const S_CLOTH_SHAPE_POSE& Current(const S_CLOTH_COLLISION_SHAPE& shape) { return shape.pose[shape.currentSlot & 1]; }
const S_CLOTH_SHAPE_POSE& Previous(const S_CLOTH_COLLISION_SHAPE& shape) {
    return shape.pose[(shape.currentSlot & 1) ^ 1];
}

float SphereMeasure(const S_VECTOR4& l) { return Length2(l); }
// Below 1 just when the point is within both the caps and the mantle: (0.5, 0.6, 0) gives
// max(0.25, 0.36) = 0.36, while (2, 0, 0) gives 4.
float CylinderMeasure(const S_VECTOR4& l) { return std::max(l.x * l.x, l.y * l.y + l.z * l.z); }
float Sign(float v) { return v < 0.0f ? -1.0f : 1.0f; }
S_VECTOR4 Lerp4(const S_VECTOR4& a, const S_VECTOR4& b, float t) { return Add(a, Scale(Sub(b, a), t)); }

// The unit direction of a local point's x, y, z; a point at the centre takes local +y.
S_VECTOR4 RadialDirection(const S_VECTOR4& p) {
    const float l = std::sqrt(Length2(p));
    return l > 0.0f ? S_VECTOR4{p.x / l, p.y / l, p.z / l, p.w} : S_VECTOR4{0.0f, 1.0f, 0.0f, p.w};
}

// What the swept routines share once the local contact is known: the surface point (local, with
// its w), the world normal (its w is the half-space's), the entry fraction; the response and the
// record.
void FinishContact(S_CLOTH_CONTACT& c, const S_VECTOR4& start, const S_VECTOR4& end, float slide,
                   const S_CLOTH_COLLISION_SHAPE& shape, const S_VECTOR4& surface, const S_VECTOR4& normal, float f,
                   bool hadContact) {
    // The same local point placed by both poses gives v, how far the shape itself carried the
    // contact. Taking v off the particle's motion leaves r, the motion relative to the surface.
    const S_VECTOR4 s1 = Transform(surface, Current(shape).world);
    const S_VECTOR4 s0 = Transform(surface, Previous(shape).world);
    const S_VECTOR4 v = Sub(s1, s0);
    const S_VECTOR4 r = Sub(Sub(end, start), v);
    const float x = -Dot3(r, normal);
    float kept = slide;
    // q is the cosine between the relative motion and the inward normal, so 1 - q * q is the
    // squared sine: a head-on hit keeps no sliding, one at 45 degrees keeps half of slide. The
    // threshold also keeps a zero-length r out of the division.
    if (x > 0.001f) {
        const float q = x / std::sqrt(Length2(r));
        kept = slide * std::max(0.0f, 1.0f - q * q);
    }
    S_VECTOR4 d{v.x + (r.x + normal.x * x) * kept, v.y + (r.y + normal.y * x) * kept, v.z + (r.z + normal.z * x) * kept,
                v.w + (r.w + normal.w * x) * kept};
    float remaining = 1.0f - f;
    if (hadContact) {
        // The displacement may run into the plane of the contact already on record. a is the
        // approach to that plane over a full sub-step and b the height of s1 above it: a = 2, b =
        // 0.5 and remaining = 1 cut the fraction to 0.25, which ends on the plane. This must come
        // before c.point and c.normal are overwritten.
        const S_VECTOR4 stored{c.normal.x, c.normal.y, c.normal.z, 0.0f};
        const float a = -Dot3(stored, d);
        if (a > 1e-6f) {
            const float b = Dot3(Sub(s1, c.point), stored);
            if (a * remaining > b) remaining = std::max(b, 0.0f) / a;
        }
    }
    c.point = Add(s1, Scale(d, remaining));
    c.normal = S_VECTOR3{normal.x, normal.y, normal.z};
    c.entryFraction = f;
    c.displacement = d;
}

S_VECTOR4 WorldNormal(const S_VECTOR4& local, const S_CLOTH_COLLISION_SHAPE& shape) {
    return Normalized3(Rotate(S_VECTOR4{local.x, local.y, local.z, 0.0f}, shape.normalMatrix));
}

// The end point in the current local space, replaced by the record's point when that lies deeper
// (deeper: the measure compares true). The limit on the entry fraction comes back in r.
template <typename Deeper>
S_VECTOR4 EndOrStoredPoint(const S_CLOTH_CONTACT& c, const S_VECTOR4& end, const S_CLOTH_COLLISION_SHAPE& shape,
                           float (*measure)(const S_VECTOR4&), Deeper storedIsDeeper, float* d1, float* r) {
    S_VECTOR4 l1 = Transform(end, Current(shape).inverse);
    *d1 = measure(l1);
    *r = 1.0f;
    if (c.point.w != 0.0f) {
        const S_VECTOR4 lk = Transform(S_VECTOR4{c.point.x, c.point.y, c.point.z, 1.0f}, Current(shape).inverse);
        const float dk = measure(lk);
        // A stored point that wins leaves r at 1, so an entry found by the sweep is not held back
        // by the record. Otherwise r is the stored entry fraction, and the sweeps drop an entry
        // that comes later.
        if (storedIsDeeper(*d1, dk)) {
            l1 = lk;
            *d1 = dk;
        } else {
            *r = c.entryFraction;
        }
    }
    return l1;
}

}  // namespace

void MultiplyRotationPart(S_MATRIX& out, const S_MATRIX& first, const S_MATRIX& second) {
    // Built in a local so that out may be the same object as first or second.
    S_MATRIX o{};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 3; ++j) {
            o.m[i][j] = first.m[i][0] * second.m[0][j] + first.m[i][1] * second.m[1][j] + first.m[i][2] * second.m[2][j];
        }
        o.m[i][3] = 0.0f;
    }
    o.m[3][3] = first.m[3][3];
    out = o;
}

void MakeNormalMatrix(S_MATRIX& out, const S_MATRIX& inverse) {
    // Normals need the inverse transposed to stay perpendicular under uneven scale: where points
    // stretch by 2 along x, normals shrink by 0.5, and WorldNormal then restores unit length. The
    // translation is cleared because it must not shift a direction.
    S_MATRIX o = inverse;
    o.m[3][0] = 0.0f;
    o.m[3][1] = 0.0f;
    o.m[3][2] = 0.0f;
    o.m[3][3] = 1.0f;
    for (int i = 0; i < 3; ++i) {
        for (int j = i + 1; j < 3; ++j) std::swap(o.m[i][j], o.m[j][i]);
    }
    out = o;
}

void StepCollisionShape(S_CLOTH_COLLISION_SHAPE& shape) {
    const int s = shape.currentSlot & 1;
    const int next = s ^ 1;
    // The slot written two sub-steps ago is reused, and the pose that was current becomes the
    // previous one without a copy.
    shape.currentSlot = next;
    S_MATRIX candidate{};
    MultiplyRotationPart(candidate, shape.pose[s].world, shape.stepRotation);
    // The product has turned the translation row as well, so it is replaced by the old position
    // plus the step: the shape turns about its own origin and travels in a straight line.
    SetRow(candidate, 3, Add(Row(shape.pose[s].world, 3), shape.stepTranslation));
    --shape.countdown;
    S_CLOTH_SHAPE_POSE& pose = shape.pose[next];
    // With a countdown of 3, two sub-steps take the accumulated candidate and the third takes
    // target itself, dropping the rounding gathered on the way.
    pose.world = shape.countdown == 0 ? shape.target : candidate;
    InvertAffine(pose.inverse, pose.world);
    MakeNormalMatrix(shape.normalMatrix, pose.inverse);
}

void SweepSphere(S_CLOTH_CONTACT& c, const S_VECTOR4& start, const S_VECTOR4& end, float slide,
                 const S_CLOTH_COLLISION_SHAPE& shape) {
    float d1 = 0.0f;
    float r = 1.0f;
    const bool had = c.point.w != 0.0f;
    const S_VECTOR4 l1 = EndOrStoredPoint(c, end, shape, &SphereMeasure, [](float a, float b) { return a > b; }, &d1, &r);
    if (d1 > 1.0f) return;
    const S_VECTOR4 l0 = Transform(start, Previous(shape).inverse);
    const float d0 = SphereMeasure(l0);
    S_VECTOR4 p{};
    float f = 0.0f;
    // The particle is on its way out and an earlier entry is on record: the end point is projected
    // onto the surface, and a fraction of 1 leaves no remaining displacement to add.
    if (d1 > d0 && r < 1.0f) {
        p = l1;
        f = 1.0f;
    } else {
        bool inside = d0 <= 1.0f;
        const S_VECTOR4 delta = Sub(l1, l0);
        const float dd = Length2(delta);
        const float b = Dot3(delta, l0);
        // Solves |l0 + t * delta| = 1 for t. From l0 = (2, 0, 0) to the centre, dd = 4, b = -4 and
        // j = -12 + 16 = 4, so the entry is f = (4 - 2) / 4 = 0.5 at (1, 0, 0).
        const float j = (1.0f - d0) * dd + b * b;
        // A segment too short to divide by, or one without a real root, is handled like a start
        // inside: the start is projected and f stays 0.
        if (!inside && (dd < 1e-6f || j < 0.0f)) inside = true;
        if (inside) {
            p = l0;
        } else {
            f = (-b - std::sqrt(j)) / dd;
            if (r < f) return;
            p = Lerp4(l0, l1, f);
        }
    }
    const S_VECTOR4 n = RadialDirection(p);
    FinishContact(c, start, end, slide, shape, n, WorldNormal(n, shape), f, had);
}

void SweepCylinder(S_CLOTH_CONTACT& c, const S_VECTOR4& start, const S_VECTOR4& end, float slide,
                   const S_CLOTH_COLLISION_SHAPE& shape) {
    float d1 = 0.0f;
    float r = 1.0f;
    const bool had = c.point.w != 0.0f;
    const S_VECTOR4 l1 =
        EndOrStoredPoint(c, end, shape, &CylinderMeasure, [](float a, float b) { return a > b; }, &d1, &r);
    if (d1 >= 1.0f) return;
    const S_VECTOR4 l0 = Transform(start, Previous(shape).inverse);
    const float d0 = CylinderMeasure(l0);
    // A point onto the mantle (radial part normalised) or onto a cap, with its local normal.
    const auto onSurface = [](const S_VECTOR4& q, S_VECTOR4* normal) {
        const float radial = q.y * q.y + q.z * q.z;
        // The larger of |x| and the radius names the nearer surface for a point inside. On the
        // axis the radius is 0 and the test fails, so the division never meets a zero length.
        if (q.x * q.x < radial) {
            const float l = std::sqrt(radial);
            *normal = S_VECTOR4{0.0f, q.y / l, q.z / l, 0.0f};
            return S_VECTOR4{q.x, q.y / l, q.z / l, q.w};
        }
        *normal = S_VECTOR4{Sign(q.x), 0.0f, 0.0f, 0.0f};
        return S_VECTOR4{Sign(q.x), q.y, q.z, q.w};
    };
    S_VECTOR4 p{};
    S_VECTOR4 n{};
    float f = 0.0f;
    if (d1 > d0 && r < 1.0f) {
        f = 1.0f;
        p = onSurface(l1, &n);
    } else {
        const float dy = l1.y - l0.y;
        const float dz = l1.z - l0.z;
        const float dd = dy * dy + dz * dz;
        const float b = dy * l0.y + dz * l0.z;
        const float j = (1.0f - (l0.y * l0.y + l0.z * l0.z)) * dd + b * b;
        if (d0 <= 1.0f || dd < 1e-6f || j < 0.0f) {
            p = onSurface(l0, &n);
        } else {
            f = (-b - std::sqrt(j)) / dd;
            p = Lerp4(l0, l1, f);
            n = S_VECTOR4{0.0f, p.y, p.z, 0.0f};
            // A start within the radius but past a cap gives a negative f, which puts p.x farther
            // out still, so it is corrected here too. For l0 = (3, 2, 0) and l1 = (0, 0, 0) the
            // mantle gives f = 0.5 at x = 1.5; the cap gives f = -2 / -3 = 0.667 and p = (1,
            // 0.667, 0).
            if (std::fabs(l1.x - l0.x) > 1e-6f && std::fabs(p.x) > 1.0f) {
                // The radial entry lies beyond a cap: the segment meets the cap's plane first
                // inside the mantle, at the fraction where x reaches the cap.
                const float cap = Sign(p.x);
                f = (cap - l0.x) / (l1.x - l0.x);
                p = Lerp4(l0, l1, f);
                p.x = cap;
                n = S_VECTOR4{cap, 0.0f, 0.0f, 0.0f};
            }
            // Tested after the cap correction, which can change f.
            if (r < f) return;
        }
    }
    FinishContact(c, start, end, slide, shape, p, WorldNormal(n, shape), f, had);
}

void SweepHalfSpace(S_CLOTH_CONTACT& c, const S_VECTOR4& start, const S_VECTOR4& end, float slide,
                    const S_CLOTH_COLLISION_SHAPE& shape) {
    float z1 = 0.0f;
    float r = 1.0f;
    const bool had = c.point.w != 0.0f;
    const S_VECTOR4 l1 = EndOrStoredPoint(
        c, end, shape, [](const S_VECTOR4& l) { return l.z; }, [](float a, float b) { return a > b; }, &z1, &r);
    if (z1 >= 0.0f) return;
    const S_VECTOR4 l0 = Transform(start, Previous(shape).inverse);
    const float z0 = l0.z;
    S_VECTOR4 p{};
    float f = 0.0f;
    if (z1 > z0 && r < 1.0f) {
        f = 1.0f;
        p = l1;
    } else if (z0 <= 0.0f || z1 - z0 > -1e-6f) {
        p = l0;
    } else {
        // The height changes linearly: z0 = 2 and z1 = -1 give f = -2 / -3 = 0.667. Starts at or
        // below the plane and motions too flat to divide by were taken by the branch above.
        f = -z0 / (z1 - z0);
        if (r < f) return;
        p = Lerp4(l0, l1, f);
    }
    const S_VECTOR4 axis = Row(Current(shape).world, 2);
    S_VECTOR4 normal = Normalized3(axis);
    normal.w = axis.w;
    FinishContact(c, start, end, slide, shape, S_VECTOR4{p.x, p.y, 0.0f, p.w}, normal, f, had);
}

void SweepInnerSphere(S_CLOTH_CONTACT& c, const S_VECTOR4& start, const S_VECTOR4& end, float slide,
                      const S_CLOTH_COLLISION_SHAPE& shape) {
    float d1 = 0.0f;
    float r = 1.0f;
    const bool had = c.point.w != 0.0f;
    // The comparison is reversed: this shape is violated from outside the ball, so the larger
    // distance is the deeper one.
    const S_VECTOR4 l1 = EndOrStoredPoint(c, end, shape, &SphereMeasure, [](float a, float b) { return a < b; }, &d1, &r);
    if (d1 < 1.0f) return;
    const S_VECTOR4 l0 = Transform(start, Previous(shape).inverse);
    const float d0 = SphereMeasure(l0);
    S_VECTOR4 p{};
    float f = 0.0f;
    if (d1 < d0 && r < 1.0f) {
        f = 1.0f;
        p = l1;
    } else {
        const S_VECTOR4 delta = Sub(l1, l0);
        const float dd = Length2(delta);
        const float b = Dot3(delta, l0);
        // From a start inside the ball the segment leaves it where |l0 + t delta| = 1, at the
        // larger root (the smaller one lies behind the start).
        const float j = (1.0f - d0) * dd + b * b;
        if (d0 >= 1.0f || dd < 1e-6f || j < 0.0f) {
            p = l0;
        } else {
            f = (-b + std::sqrt(j)) / dd;
            if (r < f) return;
            p = Lerp4(l0, l1, f);
        }
    }
    const S_VECTOR4 n = RadialDirection(p);
    FinishContact(c, start, end, slide, shape, n, WorldNormal(n, shape), f, had);
}

void PushOutSphere(S_VECTOR4& point, const S_VECTOR4& direction, const S_CLOTH_COLLISION_SHAPE& shape) {
    const S_CLOTH_SHAPE_POSE& pose = Current(shape);
    S_VECTOR4 l = Transform(point, pose.inverse);
    const float l2 = Length2(l);
    if (l2 >= 1.0f) return;
    const S_VECTOR4 d = Rotate(direction, pose.inverse);
    const float dd = Length2(d);
    if (dd <= 1e-6f) return;
    const float b = Dot3(d, l);
    // l2 below 1 makes the root exceed |b|, so s is the exit ahead: from (0.5, 0, 0) along +x it
    // is 1 - 0.5 = 0.5. Dividing by dd allows for a direction that is not of unit length in local
    // space.
    const float s = (std::sqrt((1.0f - l2) * dd + b * b) - b) / dd;
    if (s <= 0.0f) return;
    l = Add(l, Scale(d, s));
    point = Transform(l, pose.world);
}

void PushOutCylinder(S_VECTOR4& point, const S_VECTOR4& direction, const S_CLOTH_COLLISION_SHAPE& shape) {
    const S_CLOTH_SHAPE_POSE& pose = Current(shape);
    S_VECTOR4 l = Transform(point, pose.inverse);
    if (!(l.x > -1.0f && l.x < 1.0f)) return;
    const S_VECTOR4 d = Rotate(direction, pose.inverse);
    const float dr = d.y * d.y + d.z * d.z;
    if (dr <= 1e-6f) return;
    const float e = l.y * l.y + l.z * l.z;
    const float b = d.y * l.y + d.z * l.z;
    const float g = (1.0f - e) * dr + b * b;
    // g / dr is 1 minus the squared distance of the line from the axis. A point outside the mantle
    // is still taken when its line passes within about 0.866 of the axis, and goes to the far side
    // if that lies ahead: from y = -2 along +y, s = 1 + 2 = 3 and y becomes 1.
    if (!(g > 0.25f * dr || e < 1.0f)) return;
    float s = (std::sqrt(std::max(g, 0.0f)) - b) / dr;
    if (s <= 0.0f) return;
    const float x = l.x + d.x * s;
    if (x < -1.0f || x > 1.0f) {
        const float cap = x < -1.0f ? -1.0f : 1.0f;
        // l.x is strictly between the caps and x is not, so d.x cannot be 0 here.
        s = (cap - l.x) / d.x;
        l = Add(l, Scale(d, s));
        l.x = cap;
    } else {
        l = Add(l, Scale(d, s));
    }
    point = Transform(l, pose.world);
}

void PushOutHalfSpace(S_VECTOR4& point, const S_VECTOR4& direction, const S_CLOTH_COLLISION_SHAPE& shape) {
    const S_CLOTH_SHAPE_POSE& pose = Current(shape);
    S_VECTOR4 l = Transform(point, pose.inverse);
    if (l.z >= 0.0f) return;
    S_VECTOR4 d = Rotate(direction, pose.inverse);
    // Makes the direction climb at a z of 0.7071 or more: one pointing steeply inwards is
    // reversed, a flatter one has x and y rescaled to a squared length of about 0.5 and its z
    // raised.
    if (d.z < -0.7071f) {
        d = S_VECTOR4{-d.x, -d.y, -d.z, d.w};
    } else if (d.z < 0.7071f) {
        const float h = d.x * d.x + d.y * d.y;
        if (h > 0.0f) {
            const float q = 1.0f / h;
            // d.z and l.z are both negative, so the factor is positive and the point first goes
            // forward along d before it is raised.
            if (d.z < 0.0f) l = Add(l, Scale(d, d.z * q * l.z));
            const float k = std::sqrt(q * 0.50000966f);
            d.x *= k;
            d.y *= k;
        }
        d.z = 0.7071f;
    }
    // d.z is at least 0.7071 by now, which bounds the quotient: a point at depth 1 moves by at
    // most about 1.414 times d.
    l = Sub(l, Scale(d, l.z / d.z));
    l.z = 0.0f;
    point = Transform(l, pose.world);
}

void PushOutInnerSphere(S_VECTOR4& point, const S_VECTOR4& direction, const S_CLOTH_COLLISION_SHAPE& shape) {
    const S_CLOTH_SHAPE_POSE& pose = Current(shape);
    S_VECTOR4 l = Transform(point, pose.inverse);
    const float l2 = Length2(l);
    if (l2 <= 1.0f) return;
    const S_VECTOR4 d = Rotate(direction, pose.inverse);
    const float dd = Length2(d);
    if (dd <= 1e-6f) return;
    // The nearer crossing of the ball along the direction (both lie on one side of an outside
    // point); a direction that misses the ball or points away from it moves nothing.
    const float b = Dot3(d, l);
    const float disc = b * b - dd * (l2 - 1.0f);
    if (disc < 0.0f) return;
    // From (2, 0, 0) along -x, b = -2 and disc = 4 - 3 = 1, so s = 2 - 1 = 1 and the point lands
    // on (1, 0, 0).
    const float s = (-b - std::sqrt(disc)) / dd;
    if (s <= 0.0f) return;
    l = Add(l, Scale(d, s));
    point = Transform(l, pose.world);
}

SweepRoutine SweepRoutineOf(std::uint32_t kind) {
    switch (kind) {
        case kShapeSphere: return &SweepSphere;
        case kShapeCylinder: return &SweepCylinder;
        case kShapeHalfSpace: return &SweepHalfSpace;
        case kShapeInnerSphere: return &SweepInnerSphere;
        // The value 2 names no kind and lands here like any unknown number, so the result needs a
        // null test before it is called.
        default: return nullptr;
    }
}

PushOutRoutine PushOutRoutineOf(std::uint32_t kind) {
    switch (kind) {
        case kShapeSphere: return &PushOutSphere;
        case kShapeCylinder: return &PushOutCylinder;
        case kShapeHalfSpace: return &PushOutHalfSpace;
        case kShapeInnerSphere: return &PushOutInnerSphere;
        default: return nullptr;
    }
}

}  // namespace vhgl
