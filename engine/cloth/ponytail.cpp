/*
 * Builds a tail of jointed segments from a record, keeps it attached to a model's bones and writes
 * the result back to them. CreatePonytailObject sizes one memory block and constructs the object
 * at its start, with the segment, joint, tip and sphere arrays behind it. On each update the tail
 * either simulates, resets, or merely follows its root and tip bones, and the writing call then
 * passes on the segment frames together with rootMatrix. Those frames are relative to the root,
 * and each is stored with its inverse, so code that turns or moves a frame has to renew the
 * inverse before others read it.
 */
#include "engine/cloth/ponytail.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <new>

#include "engine/cloth/cloth_helpers.h"
#include "engine/cloth/cloth_kind_common.h"
#include "engine/cloth/cloth_scratch.h"
#include "engine/cloth/cloth_set.h"
#include "engine/cloth/cloth_shapes.h"
#include "engine/cloth/cloth_vector.h"
#include "engine/scene/model_object.h"
#include "engine/system/matrix.h"
#include "engine/system/rotation.h"

namespace vhgl {

using namespace cloth;

namespace {

// Byte offsets into the record's head. The fields at 52, 53 and 55 are single bytes, so they must
// be read as std::uint8_t.
constexpr std::uint32_t kTailRootNode = 0, kTailTipNode = 4, kTailCount = 8, kTailGroupCount = 12, kTailGravity = 16, kTailDrag = 20,
                        kTailSphereStiffness = 24, kTailTwist = 28, kTailBendY = 32, kTailBendZ = 36, kTailStretchLimit = 40, kTailSlide = 44,
                        kTailBaseRate = 48, kTailMultiplier = 52, kTailKeepBends = 53, kTailSphereMask = 55, kTailWarmUp = 56,
                        kTailWarmUpStep = 60, kTailGustStrength = 64, kTailGustFrequency = 68;
constexpr float kTailPi = 3.1415927f;

// Laid directly over the bytes of the record's first array, so its size and field order must not
// change.
struct SegmentData {
    std::int32_t node;
    std::uint32_t unused[3];
    float rest, a, b, unused2;
};
static_assert(sizeof(SegmentData) == 32);

const SegmentData* SegmentsOf(const S_PONYTAIL_RECORD& r) { return static_cast<const SegmentData*>(r.arrays[0]); }
// Counts the low four mask bits, so a mask of 5 gives 2; a stiffness that is not above zero gives
// none. Block sizing and the constructor both ask here, which keeps the reserved room and the
// filled spheres in step.
std::uint32_t SphereCountOf(const S_PONYTAIL_RECORD& r) {
    if (!(HeadAt<float>(r.head, kTailSphereStiffness) > 0.0f)) return 0;
    return static_cast<std::uint32_t>(std::popcount(static_cast<unsigned>(HeadAt<std::uint8_t>(r.head, kTailSphereMask) & 0xFu)));
}
// A joint needs two segments, and n segments have n - 1 joints.
bool KeepsBends(const S_PONYTAIL_RECORD& r) {
    return HeadAt<std::uint8_t>(r.head, kTailKeepBends) != 0 && HeadAt<std::uint32_t>(r.head, kTailCount) >= 2;
}

}  // namespace

// Carves its arrays from the memory behind the object in the order segments, joint rests, tip
// offset, spheres. Sizes and conditions must match the sum in CreatePonytailObject, or the last
// array runs past its share. The record is kept by pointer and must outlive the object.
CPonytailObject::CPonytailObject(const S_CLOTH_BASE_DESC& desc, const S_PONYTAIL_RECORD& r, std::uint8_t* arrays)
    : CClothBaseObject(desc),
      rate(static_cast<float>(HeadAt<std::uint8_t>(r.head, kTailMultiplier)) * HeadAt<float>(r.head, kTailBaseRate)),
      warmUp(HeadAt<float>(r.head, kTailWarmUp)),
      warmUpStep(HeadAt<float>(r.head, kTailWarmUpStep)),
      drag(HeadAt<float>(r.head, kTailDrag) * 30.0f),
      slide(HeadAt<float>(r.head, kTailSlide)),
      record(&r),
      segmentCount(HeadAt<std::uint32_t>(r.head, kTailCount)),
      stretchLimit(HeadAt<float>(r.head, kTailStretchLimit)),
      gustStrength(HeadAt<float>(r.head, kTailGustStrength)),
      gustFrequency(HeadAt<float>(r.head, kTailGustFrequency)),
      tipNode(HeadAt<std::int32_t>(r.head, kTailTipNode)) {
    const S_MODEL_SKELETON_SET* skeleton = modelData != nullptr ? modelData->SkeletonSet(0) : nullptr;
    if (skeleton != nullptr) {
        bindPose = skeleton->bindPose;
        nodeMap = skeleton->map;
        mapCount = skeleton->mapLength;
    }
    segments = reinterpret_cast<S_PONYTAIL_SEGMENT*>(arrays);
    arrays += RoundUp16(segmentCount * static_cast<std::uint32_t>(sizeof(S_PONYTAIL_SEGMENT)));
    if (KeepsBends(r)) {
        jointRest = reinterpret_cast<S_MATRIX*>(arrays);
        arrays += (segmentCount - 1) * sizeof(S_MATRIX);
    }
    if (tipNode != -1) {
        tipOffset = reinterpret_cast<S_MATRIX*>(arrays);
        arrays += sizeof(S_MATRIX);
    }
    spheres = reinterpret_cast<S_PONYTAIL_SPRING_SPHERE*>(arrays);
    SetColliderGroups(HeadAt<std::uint32_t>(r.head, kTailGroupCount), static_cast<const std::int32_t*>(r.arrays[1]));
    // Needs bindPose and nodeMap from above, and must come before the joint rests, spheres and tip
    // offset, which are derived from the frames it builds.
    SetUpSegments();
    if (jointRest != nullptr) {
        for (std::uint32_t k = 0; k + 1 < segmentCount; ++k) {
            // The bind-pose turn between neighbours: the frame of segment k + 1 times this matrix
            // gives the frame of segment k.
            jointRest[k] = MatrixMultiply(segments[k + 1].inverse, segments[k].frame);
        }
    }
    gravity = Scale(*GetUpVector(), HeadAt<float>(r.head, kTailGravity) * -980.0f);
    gravity.w = 0.0f;
    const std::uint8_t mask = HeadAt<std::uint8_t>(r.head, kTailSphereMask);
    if (SphereCountOf(r) > 0) {
        const S_PONYTAIL_SEGMENT& s0 = segments[0];
        const float l0 = s0.rest;
        const float k = HeadAt<float>(r.head, kTailSphereStiffness) * 4900.0f / (s0.inverseArea * l0);
        const float c = std::sqrt(k / (s0.inverseArea * 4.0f));
        const S_VECTOR4 o = Row(s0.frame, 3), y = Row(s0.frame, 1), z = Row(s0.frame, 2);
        // The centres lie one rest length to the side of the first segment's origin. Bits 0 and 1
        // stand for plus and minus y, but bits 2 and 3 for minus and plus z.
        const S_VECTOR4 centres[4] = {Add(o, Scale(y, l0)), Sub(o, Scale(y, l0)), Sub(o, Scale(z, l0)), Add(o, Scale(z, l0))};
        for (int bit = 0; bit < 4; ++bit) {
            if ((mask & (1u << bit)) == 0) continue;
            S_VECTOR4 centre = centres[bit];
            centre.w = 1.0f;
            // The last value is the distance from such a centre to the first segment's tip at
            // rest: the two legs l0 meet at a right angle, so a rest length of 10 gives 14.14.
            spheres[sphereCount++] = S_PONYTAIL_SPRING_SPHERE{centre, 0, k, c, l0 * 1.4142135f};
        }
    }
    rootRestInverse = segments[0].inverse;
    if (tipOffset != nullptr) {
        const S_PONYTAIL_SEGMENT& last = segments[segmentCount - 1];
        S_MATRIX offset = last.frame;
        // Carries the last segment's frame from root space into the tip node's space. When the tip
        // node is the root itself, the frame is already in the right space.
        if (tipNode != rootNode && this->model != nullptr) {
            S_MATRIX rootRest = MatrixIdentity(), tipRest = MatrixIdentity(), tipInverse = MatrixIdentity();
            this->model->GetNodeMatrix(rootNode, &rootRest);
            this->model->GetNodeMatrix(tipNode, &tipRest);
            InvertAffine(tipInverse, tipRest);
            offset = MatrixMultiply(MatrixMultiply(last.frame, rootRest), tipInverse);
        }
        // Shifts the origin by the rest length along x, so row 3 becomes the tail's end point as
        // seen from the tip node; TrackTip and Reset use that row as their target.
        const S_VECTOR4 moved = Add(Row(offset, 3), Scale(Row(offset, 0), last.rest));
        offset.m[3][0] = moved.x;
        offset.m[3][1] = moved.y;
        offset.m[3][2] = moved.z;
        *tipOffset = offset;
    }
    const std::uint32_t n = segmentCount;
    const std::uint32_t need = ScratchPushSize(colliderCapacity * static_cast<std::uint32_t>(sizeof(S_CLOTH_COLLISION_SHAPE))) +
                               ScratchPushSize(n * static_cast<std::uint32_t>(std::max(sizeof(S_CLOTH_CONTACT), sizeof(S_PONYTAIL_FORCE)))) +
                               ScratchPushSize(n * 16u) + 64u;
    (void)ReserveClothScratch(*set, need);
}

// Returns a node's bind transform relative to its parent. A node without a pose, without a map
// entry or outside the map gives the identity, so the segment coincides with the one before it.
S_MATRIX CPonytailObject::LocalBind(std::int32_t node) const {
    S_MATRIX m = MatrixIdentity();
    if (bindPose == nullptr || nodeMap == nullptr || node < 0 || node >= mapCount || nodeMap[node] < 0) return m;
    const S_BIND_POSE_RECORD& b = bindPose[nodeMap[node]];
    MatrixFromScaleRotationTranslation(m, S_VECTOR3{b.scale[0], b.scale[1], b.scale[2]},
                                       S_QUATERNION{b.rotation[0], b.rotation[1], b.rotation[2], b.rotation[3]},
                                       S_VECTOR3{b.translation[0], b.translation[1], b.translation[2]});
    return m;
}

// Walks from the root outwards, because each frame, stiffness and implicit term builds on the
// segment before. The segment count must be at least 1, which CreatePonytailObject checks.
void CPonytailObject::SetUpSegments() {
    const SegmentData* data = SegmentsOf(*record);
    const std::uint32_t n = segmentCount;
    float ma = 0.0f, mb = 0.0f;
    for (std::uint32_t i = 0; i < n; ++i) {
        ma += data[i].a;
        mb += data[i].b;
    }
    // Half the average, with the average taken as at least 1, becomes the lower bound for a and b.
    // Values 4, 4 and 0.4 average 2.8, so the third is raised to 1.4. The bound is never below
    // 0.5, which keeps the divisions by a * b valid.
    ma = std::max(ma / static_cast<float>(n), 1.0f) * 0.5f;
    mb = std::max(mb / static_cast<float>(n), 1.0f) * 0.5f;
    const float twist = HeadAt<float>(record->head, kTailTwist);
    const float bendY = HeadAt<float>(record->head, kTailBendY);
    const float bendZ = HeadAt<float>(record->head, kTailBendZ);
    for (std::uint32_t i = 0; i < n; ++i) {
        S_PONYTAIL_SEGMENT& s = segments[i];
        s = S_PONYTAIL_SEGMENT{};
        s.node = data[i].node;
        const S_MATRIX local = LocalBind(s.node);
        s.frame = i == 0 ? local : MatrixMultiply(local, segments[i - 1].frame);
        s.inverse = RigidInverse(s.frame);
        s.rest = data[i].rest;
        s.a = std::max(data[i].a, ma);
        s.b = std::max(data[i].b, mb);
        s.length = s.rest;
        // Reciprocals of the area and the polar moment of an ellipse with half-axes a and b.
        s.inverseArea = 1.0f / (kTailPi * s.a * s.b);
        s.inversePolar = 4.0f / (kTailPi * s.a * s.b * (s.a * s.a + s.b * s.b));
        // A joint takes the harmonic mean of its two neighbours, so the thinner one dominates:
        // areas 2 and 6 give 3, not 4. The first segment has no neighbour before it and uses its
        // own values.
        const float ae = i == 0 ? 1.0f / s.inverseArea : 2.0f / (segments[i - 1].inverseArea + s.inverseArea);
        const float je = i == 0 ? 1.0f / s.inversePolar : 2.0f / (segments[i - 1].inversePolar + s.inversePolar);
        s.stiffness = S_VECTOR4{twist * je * 98.0f, bendY * ae * 98.0f, bendZ * ae * 98.0f, 1.0f};
        // Every segment's damping takes the first segment's stiffness under the root.
        const S_VECTOR4& k0 = segments[0].stiffness;
        s.damping = S_VECTOR4{std::sqrt(4.0f * je * k0.x), std::sqrt(4.0f * ae * k0.y), std::sqrt(4.0f * ae * k0.z), 1.0f};
        s.implicit[0] = s.damping.x * s.inversePolar;
        s.implicit[1] = s.damping.y * s.inverseArea;
        s.implicit[2] = s.damping.z * s.inverseArea;
        for (int c = 0; c < 3; ++c) {
            // The stored predecessor is already doubled, so half of it is its value before
            // doubling. With 6 stored there and 2 here, the larger of 2 and 3 is doubled to 6; the
            // terms therefore never fall towards the tip.
            if (i > 0) s.implicit[c] = std::max(s.implicit[c], segments[i - 1].implicit[c] * 0.5f);
            s.implicit[c] *= 2.0f;
        }
        s.twistDrag = (s.a * s.a + s.b * s.b) * drag * s.inversePolar;
    }
}

void CPonytailObject::ComputeDisabledMask() {
    CClothBaseObject::ComputeDisabledMask();
    if (tipNode != -1) MarkMissingNode(tipNode);
    for (std::uint32_t i = 0; i < segmentCount; ++i) MarkMissingNode(segments[i].node);
}

// Turns the frame so that its x axis runs from its origin to the point, and records the distance
// as the length. The inverse is left stale for the caller to renew. The floor of 1e-6 avoids
// dividing by zero when the point lies on the origin.
void CPonytailObject::AimSegment(S_PONYTAIL_SEGMENT& s, const S_VECTOR4& point) {
    const S_VECTOR4 d = Sub(point, Row(s.frame, 3));
    const float length = std::max(std::sqrt(Length2(d)), 1e-6f);
    TurnFrameOnto(s.frame, Scale(d, 1.0f / length));
    s.length = length;
}

void CPonytailObject::RotateFrameAboutX(S_MATRIX& frame, float angle) {
    float sn = 0.0f, cs = 1.0f;
    SinCos(angle, &sn, &cs);
    // Both rows are copied first because each new row mixes the two old ones. At 90 degrees y
    // becomes the old z, and z becomes the old y negated.
    const S_VECTOR4 y = Row(frame, 1), z = Row(frame, 2);
    SetRow(frame, 1, Add(Scale(y, cs), Scale(z, sn)));
    SetRow(frame, 2, Sub(Scale(z, cs), Scale(y, sn)));
}

// Moves the tip by its velocity, aims the segment at it and applies the twist. The new tip is
// handed back through the parameter, so the caller can make it the next segment's origin.
void CPonytailObject::AdvanceSegment(S_PONYTAIL_SEGMENT& s, S_VECTOR4& tip, float t, float limit) {
    S_VECTOR4 n = Add(tip, Scale(s.tipVelocity, t));
    const S_VECTOR4 o = Row(s.frame, 3);
    const float reach = std::sqrt(Length2(Sub(n, o)));
    // Caps stretching but not shortening: with rest 10 and limit 1.2, a reach of 15 is drawn back
    // to 12 along the same line. tipVelocity itself is not changed.
    if (reach > s.rest * limit && reach > 0.0f) {
        const S_VECTOR4 d = Scale(Sub(n, o), s.rest * limit / reach);
        n = S_VECTOR4{o.x + d.x, o.y + d.y, o.z + d.z, n.w};
    }
    AimSegment(s, n);
    RotateFrameAboutX(s.frame, s.twistRate * t);
    s.inverse = RigidInverse(s.frame);
    tip = n;
}

// For a segment whose end is prescribed: it goes straight to the target, without velocity or
// stretch limit, and still takes its twist.
void CPonytailObject::AdvanceAttachedSegment(S_PONYTAIL_SEGMENT& s, const S_VECTOR4& target, float t) {
    AimSegment(s, target);
    RotateFrameAboutX(s.frame, s.twistRate * t);
    s.inverse = RigidInverse(s.frame);
}

// Also clears the motion and restores the rest length, so the segment starts from standstill.
void CPonytailObject::SetSegmentFromMatrix(S_PONYTAIL_SEGMENT& s, const S_MATRIX& m) {
    s.frame = m;
    s.inverse = RigidInverse(m);
    s.tipVelocity = S_VECTOR4{0, 0, 0, 0};
    s.twistRate = 0.0f;
    s.length = s.rest;
}

S_MATRIX CPonytailObject::TipBone(const S_CLOTH_NODE_SNAPSHOT* snapshot) {
    S_MATRIX m = NodeWorld(*this, snapshot, tipNode);
    // Forces the last column to 0, 0, 0, 1, so the product with rootInverse treats rows as
    // directions and a point whatever the node matrix held there.
    m.m[0][3] = m.m[1][3] = m.m[2][3] = 0.0f;
    m.m[3][3] = 1.0f;
    return m;
}

// Pins the last segment's end to the tip bone and asks for a reset when the bone's motion jumps.
void CPonytailObject::TrackTip(float t, const S_CLOTH_NODE_SNAPSHOT* snapshot) {
    if (tipOffset == nullptr) return;
    const S_VECTOR4 target = Transform(Row(*tipOffset, 3), MatrixMultiply(TipBone(snapshot), rootInverse));
    S_PONYTAIL_SEGMENT& last = segments[segmentCount - 1];
    // Without elapsed time there is no velocity to derive, and 1 / t below would divide by zero.
    if (t == 0.0f) {
        AimSegment(last, target);
        last.inverse = RigidInverse(last.frame);
        return;
    }
    // Both old values must be taken before AimSegment and the new velocity overwrite them.
    const S_VECTOR4 oldVelocity = last.tipVelocity;
    const S_VECTOR4 oldTip = Add(Row(last.frame, 3), Scale(Row(last.frame, 0), last.length));
    AimSegment(last, target);
    last.inverse = RigidInverse(last.frame);
    last.tipVelocity = Scale(Sub(target, oldTip), 1.0f / t);
    const S_VECTOR4 a = Scale(Sub(oldVelocity, last.tipVelocity), 1.0f / t);
    const S_CLOTH_GLOBAL_SETTINGS& global = g_ClothGlobalSettings;
    const bool own = (flags & kClothTeleportTest) != 0;
    bool test = false;
    float limit = 0.0f;
    if (global.useGlobalTeleportLimits != 0) {
        test = true;
        // When both limits apply, the stricter one counts.
        limit = own ? std::min(global.teleportLimit, teleportLimit) : global.teleportLimit;
    } else if (own) {
        test = true;
        limit = teleportLimit;
    }
    // The flags are changed under the lock like every other flag change.
    if (test && Length2(a) > limit) SetFlags(kClothResetPending);
}

void CPonytailObject::RestPose() {
    for (std::uint32_t i = 0; i < segmentCount; ++i) {
        const S_MATRIX local = LocalBind(segments[i].node);
        SetSegmentFromMatrix(segments[i], i == 0 ? local : MatrixMultiply(local, segments[i - 1].frame));
    }
}

// Takes the shapes one after another, so a later shape works on what earlier ones left. The origin
// of segment 0 stays where the root holds it.
void CPonytailObject::ProjectOutOfShapes(std::uint32_t shapeCount, S_CLOTH_COLLISION_SHAPE* shapes) {
    S_PONYTAIL_SEGMENT& last = segments[segmentCount - 1];
    S_VECTOR4 tip = Add(Row(last.frame, 3), Scale(Row(last.frame, 0), last.rest));
    for (std::uint32_t s = 0; s < shapeCount; ++s) {
        S_CLOTH_COLLISION_SHAPE& shape = shapes[s];
        if (shape.enable < 0.0f) continue;
        StepCollisionShape(shape);
        const PushOutRoutine push = PushOutRoutineOf(shape.kind);
        if (push == nullptr) continue;
        for (std::uint32_t i = 1; i < segmentCount; ++i) {
            S_VECTOR4 origin = Row(segments[i].frame, 3);
            push(origin, Row(segments[i].frame, 1), shape);
            SetRow(segments[i].frame, 3, origin);
            // The previous segment ends where this one begins, so it must be aimed again at the
            // moved origin.
            AimSegment(segments[i - 1], origin);
            segments[i - 1].inverse = RigidInverse(segments[i - 1].frame);
        }
        // A pinned tip belongs to its bone and is not pushed.
        if (!TipPinned()) push(tip, Row(last.frame, 1), shape);
    }
    AimSegment(last, tip);
    last.inverse = RigidInverse(last.frame);
}

// Puts the tail back into its bind pose, clears it of the shapes, draws it to the tip bone and
// then lets it settle. The order matters: the root must be current before targets are brought into
// its space, and the warm-up must start from the corrected pose.
void CPonytailObject::Reset(const S_CLOTH_NODE_SNAPSHOT* snapshot, bool scaleWarmUp) {
    SetFlags(kClothResetting);
    ResetRootAndColliders(snapshot);
    RestPose();
    // Runs f on freshly updated shapes, or not at all when collisions are off, there are no
    // colliders or the scratch is refused. The lock covers the collider update alone and is
    // released before f runs.
    const auto withShapes = [&](auto&& f) {
        if (collisionsEnabled == 0 || colliderCount == 0) return;
        auto* shapes = static_cast<S_CLOTH_COLLISION_SHAPE*>(
            PushClothScratch(*set, colliderCount * static_cast<std::uint32_t>(sizeof(S_CLOTH_COLLISION_SHAPE))));
        if (shapes == nullptr) return;
        {
            KindLock guard(lock);
            UpdateColliderStates(colliderCount, shapes, 1.0f, 1, snapshot);
        }
        f(shapes);
        PopClothScratch(*set);
    };
    withShapes([&](S_CLOTH_COLLISION_SHAPE* shapes) { ProjectOutOfShapes(colliderCount, shapes); });
    if (tipOffset != nullptr) {
        const S_VECTOR4 target = Transform(Row(*tipOffset, 3), MatrixMultiply(TipBone(snapshot), rootInverse));
        S_PONYTAIL_SEGMENT& last = segments[segmentCount - 1];
        AimSegment(last, target);
        last.inverse = RigidInverse(last.frame);
        auto* directions = static_cast<S_PONYTAIL_FORCE*>(PushClothScratch(*set, segmentCount * sizeof(S_PONYTAIL_FORCE)));
        auto* rows = static_cast<S_TRIDIAGONAL_ROW*>(PushClothScratch(*set, segmentCount * 16u));
        if (directions != nullptr && rows != nullptr) {
            S_VECTOR4 tip = target;
            // This pass uses a time of 1, so a velocity equals the displacement it causes in the
            // loop below.
            CorrectLengths(1.0f, directions, rows);
            withShapes([&](S_CLOTH_COLLISION_SHAPE* shapes) {
                auto* contacts = static_cast<S_CLOTH_CONTACT*>(PushClothScratch(*set, segmentCount * sizeof(S_CLOTH_CONTACT)));
                if (contacts == nullptr) return;
                Collide(1.0f, colliderCount, shapes, contacts, tip);
                PopClothScratch(*set);
            });
            for (std::uint32_t i = 0; i + 1 < segmentCount; ++i) {
                // AdvanceSegment returns the tip it really reached, after the stretch cap, and
                // that becomes the next origin, which keeps the segments joined.
                S_VECTOR4 origin = Row(segments[i + 1].frame, 3);
                AdvanceSegment(segments[i], origin, 1.0f, stretchLimit);
                SetRow(segments[i + 1].frame, 3, origin);
            }
            AdvanceAttachedSegment(last, target, 1.0f);
            // These velocities described a correction rather than motion; left in place, they
            // would fling the tail in the first simulated step.
            for (std::uint32_t i = 0; i + 1 < segmentCount; ++i) segments[i].tipVelocity = S_VECTOR4{0, 0, 0, 0};
        }
        // Each push may have failed by itself, so each is popped on its own condition.
        if (rows != nullptr) PopClothScratch(*set);
        if (directions != nullptr) PopClothScratch(*set);
    }
    float duration = warmUp;
    // Stretches or shortens the settling time with timeScale: a warm-up of 1 at scale 0.5 settles
    // for 0.5. A negative scale leaves it alone.
    if (scaleWarmUp && timeScale >= 0.0f) duration *= timeScale;
    // A warm-up step of 0 or less would never reach the duration: no warm-up then.
    if (duration > 0.0f && warmUpStep > 0.0f) {
        float total = 0.0f;
        std::uint32_t steps = 0;
        // Takes at least one step, and a last step may overshoot: duration 1 with step 0.4 runs
        // three. kMostWarmUpSteps bounds the loop when the step is tiny against the duration.
        do {
            Simulate(warmUpStep, snapshot);
            total += warmUpStep;
        } while (total < duration && ++steps < kMostWarmUpSteps);
    }
    ClearFlags(kClothResetting);
    SetFlags(kClothVelocityReset);
}

// Chooses what one frame does. Without positive time, or with simulation off, the tail just
// follows its bones, and that test comes first, so a pending reset waits until simulation can run
// again. A frame that resets takes no further step of its own.
void CPonytailObject::Update(float dt, const S_CLOTH_NODE_SNAPSHOT* snapshot) {
    // A tip node equal to the root is not tracked here, since it moves with the root space
    // already.
    const bool tracks = tipNode != -1 && tipNode != rootNode;
    // Written as a negation so that a NaN dt also takes this branch.
    if (!(dt > 0.0f) || (flags & kClothSimulationOff) != 0) {
        FollowRoot(dt, snapshot);
        if (tracks) TrackTip(dt, snapshot);
        return;
    }
    if ((flags & kClothResetPending) != 0) {
        Reset(snapshot, false);
        return;
    }
    if (stepMode != 0) {
        Simulate(dt, snapshot);
        return;
    }
    FollowRoot(dt, snapshot);
    if (tracks) TrackTip(dt, snapshot);
}

// The frames are relative to the root, so rootMatrix goes along with each. Without an attachment
// nothing is written.
void CPonytailObject::WriteBones(S_CLOTH_SET& owner, const S_CLOTH_NODE_SNAPSHOT* snapshot) const {
    if (owner.attach == nullptr) return;
    for (std::uint32_t i = 0; i < segmentCount; ++i) {
        WriteClothNodeMatrix(*owner.attach, snapshot, segments[i].node, segments[i].frame, rootMatrix);
    }
}

CClothBaseObject* CreatePonytailObject(S_CLOTH_SET& set, const void* recordBytes, CModelData* data, CModelObject* model,
                                       CModelData* second, std::uint32_t extraColliders, bool doubleBuffered) {
    const auto& r = *static_cast<const S_PONYTAIL_RECORD*>(recordBytes);
    const std::uint32_t n = HeadAt<std::uint32_t>(r.head, kTailCount);
    // Refuses a record without segments, with more than 4096 of them or with no segment data. The
    // upper bound also keeps the size sums below from overflowing.
    if (n == 0 || n > 4096 || SegmentsOf(r) == nullptr) return nullptr;
    const std::uint32_t head = RoundUp16(sizeof(CPonytailObject));
    std::uint32_t own = head + RoundUp16(n * static_cast<std::uint32_t>(sizeof(S_PONYTAIL_SEGMENT)));
    if (KeepsBends(r)) own += (n - 1) * static_cast<std::uint32_t>(sizeof(S_MATRIX));
    if (HeadAt<std::int32_t>(r.head, kTailTipNode) != -1) own += sizeof(S_MATRIX);
    own += SphereCountOf(r) * static_cast<std::uint32_t>(sizeof(S_PONYTAIL_SPRING_SPHERE));
    // The base class's share starts at this offset, so the object's own part is rounded up to 16
    // bytes.
    own = RoundUp16(own);
    const std::uint32_t size = own + CClothBaseObject::ClothBlockExtraSize(HeadAt<std::uint32_t>(r.head, kTailGroupCount),
                                                                           static_cast<const std::int32_t*>(r.arrays[1]),
                                                                           data, second, extraColliders, doubleBuffered);
    auto* block = static_cast<std::uint8_t*>(AllocClothBlock(set, size));
    if (block == nullptr) return nullptr;
    const S_CLOTH_BASE_DESC desc{size, own, &set, data, model, HeadAt<std::int32_t>(r.head, kTailRootNode), second,
                                 doubleBuffered};
    // The arrays start at the rounded end of the object, the same head that was counted into the
    // size.
    auto* ponytail = new (block) CPonytailObject(desc, r, block + head);
    // Has to follow construction, because it reads the node of each segment.
    ponytail->ComputeDisabledMask();
    return ponytail;
}

void UpdatePonytail(CClothBaseObject& cloth, float dt, S_CLOTH_NODE_SNAPSHOT* snapshot) {
    static_cast<CPonytailObject&>(cloth).Update(dt, snapshot);
}

void WritePonytailBones(CClothBaseObject& cloth, S_CLOTH_SET& set, const S_CLOTH_NODE_SNAPSHOT* snapshot) {
    static_cast<const CPonytailObject&>(cloth).WriteBones(set, snapshot);
}

}  // namespace vhgl
