/*
 * Simulates a chain as particles at the link ends, in root space. Update chooses between Reset,
 * Step and merely following the root. Step reads the root's motion, integrates the particles in
 * fixed steps, corrects them through the stretch, swing-and-tilt, twist and collision passes, and
 * only then turns the positions back into link frames, which WriteBones sends to the model. The
 * links are set up from the pivot outwards, because a link's rest frame hangs on the frame before
 * it.
 */
#include "engine/cloth/chain_cloth.h"

#include <algorithm>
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

constexpr float kTiny = 0.0011920929f;

S_VECTOR4 Point(const S_VECTOR4& v) { return S_VECTOR4{v.x, v.y, v.z, 1.0f}; }
// A link's far end lies along its frame's x axis: origin (0, 2, 0), x axis (1, 0, 0) and length 3
// give (3, 2, 0).
S_VECTOR4 EndOf(const S_CHAIN_CLOTH_LINK& l, float length) {
    return Point(Add(Row(l.frame, 3), Scale(Row(l.frame, 0), length)));
}

// Moves a towards b to the rest length by the stiffness (only a moves).
void MoveTowards(S_VECTOR4& a, const S_VECTOR4& b, float rest, float k) {
    const S_VECTOR4 e = Sub(b, a);
    const float m = std::sqrt(Length2(e));
    // Coinciding points give no direction to divide by, so a is put the rest length off along x,
    // whatever k is.
    if (std::fabs(m) <= kTiny) {
        a.x += rest;
        return;
    }
    // The factor is positive when the gap is too long and negative when it is too short. With a
    // gap of 10, rest 8 and k 0.5 it is 0.1, so a moves 1 and the gap becomes 9; k 1 would bring
    // it to 8.
    a = Add(a, Scale(e, (m - rest) / m * k));
}

}  // namespace

CChainClothObject::CChainClothObject(const S_CLOTH_BASE_DESC& desc, const S_CHAIN_CLOTH_DATA& chain,
                                     const S_CHAIN_CLOTH_PARAMS& p, S_CHAIN_CLOTH_LINK* storage)
    : CClothBaseObject(desc), params(p), data(chain), links(storage) {
    for (std::uint32_t i = 0; i < data.count; ++i) {
        S_CHAIN_CLOTH_LINK& l = links[i];
        l = S_CHAIN_CLOTH_LINK{};
        const S_CHAIN_CLOTH_LINK_DATA& d = data.links[i];
        l.bone = d.bone;
        l.rest = d.rest;
        l.length = std::max(d.rest, 1e-6f);
        l.dragY = d.dragY;
        l.dragZ = d.dragZ;
        l.dragFactor = d.dragFactor;
        l.parent = i > 0 ? &links[i - 1] : nullptr;
        l.restLocal = LocalBind(d.bone);
        l.frame = i == 0 ? l.restLocal : MatrixMultiply(l.restLocal, links[i - 1].frame);
        l.inverse = RigidInverse(l.frame);
        l.referenceY = Row(l.frame, 1);
        l.referenceZ = Row(l.frame, 2);
        l.position = EndOf(l, l.rest);
        l.previous = l.position;
    }
    // This settles colliderCapacity, from which the scratch size below is computed, so it has to
    // come first.
    SetColliderGroups(p.groupCount, p.groups);
    (void)ReserveClothScratch(*set, colliderCapacity * 496u + data.count * 64u + 64u);
}

S_MATRIX CChainClothObject::LocalBind(std::int32_t bone) const {
    S_MATRIX m = MatrixIdentity();
    const S_MODEL_SKELETON_SET* s = modelData != nullptr ? modelData->SkeletonSet(0) : nullptr;
    // A bone the skeleton lacks keeps the identity.
    if (s == nullptr || s->bindPose == nullptr || bone < 0 || bone >= s->mapLength || s->map[bone] < 0) return m;
    const S_BIND_POSE_RECORD& b = s->bindPose[s->map[bone]];
    MatrixFromScaleRotationTranslation(m, S_VECTOR3{b.scale[0], b.scale[1], b.scale[2]},
                                       S_QUATERNION{b.rotation[0], b.rotation[1], b.rotation[2], b.rotation[3]},
                                       S_VECTOR3{b.translation[0], b.translation[1], b.translation[2]});
    return m;
}

// Where the link would stand if its joint were unbent: its rest pose hung on the present frame of
// the link before. During a Step those frames are the ones it started with plus the turns of
// TwistPass, not ones derived from the moving positions.
S_MATRIX CChainClothObject::ReferenceFrame(std::uint32_t i) const {
    return i == 0 ? links[0].restLocal : MatrixMultiply(links[i].restLocal, links[i - 1].frame);
}

void CChainClothObject::ComputeDisabledMask() {
    CClothBaseObject::ComputeDisabledMask();
    // -1 means no tip bone. It has every bit set, so MarkMissingNode would take it for a node of
    // the second model data.
    if (data.tipBone != -1) MarkMissingNode(data.tipBone);
    for (std::uint32_t i = 0; i < data.count; ++i) MarkMissingNode(links[i].bone);
}

// Swings the frame about its own origin and renews the inverse but leaves position alone, so a
// caller that moves the end must store the position itself.
void CChainClothObject::AimLink(S_CHAIN_CLOTH_LINK& l, const S_VECTOR4& point) {
    const S_VECTOR4 d = Sub(point, Row(l.frame, 3));
    const float length = std::max(std::sqrt(Length2(d)), 1e-6f);
    TurnFrameOnto(l.frame, Scale(d, 1.0f / length));
    l.length = length;
    l.inverse = RigidInverse(l.frame);
}

// Pivot and x axis come from the positions, the pivot being the parent's end or, for the first
// link, its own fixed origin. All positions must be final before this runs.
void CChainClothObject::RebuildLink(S_CHAIN_CLOTH_LINK& l) {
    const S_VECTOR4 pivot = Point(l.parent != nullptr ? l.parent->position : Row(l.frame, 3));
    const S_VECTOR4 d = Sub(l.position, pivot);
    const float distance = std::sqrt(Length2(d));
    SetRow(l.frame, 3, pivot);
    if (distance < 1e-6f) {
        // On its pivot the link has no direction: it keeps its axes.
        l.length = 1e-6f;
        l.inverse = RigidInverse(l.frame);
        return;
    }
    l.length = distance;
    const S_VECTOR4 x = Scale(S_VECTOR4{d.x, d.y, d.z, 0.0f}, 1.0f / distance);
    const S_VECTOR4 z0 = Normalized3(l.referenceZ);
    // The twist about x comes from referenceZ. With x (1, 0, 0) and z0 (0, 0, 1) the products give
    // y (0, 1, 0) and z (0, 0, 1); the second product makes z square to x even when z0 is not.
    const S_VECTOR4 y = Normalized3(Cross3(z0, x));
    const S_VECTOR4 z = Normalized3(Cross3(x, y));
    SetRow(l.frame, 0, x);
    SetRow(l.frame, 1, y);
    SetRow(l.frame, 2, z);
    l.frame.m[3][3] = 1.0f;
    l.inverse = RigidInverse(l.frame);
}

void CChainClothObject::FollowTip(const S_CLOTH_NODE_SNAPSHOT* snapshot) {
    if (!Tracks()) return;
    // Goes from the tip bone's space to the world and then by rootInverse into root space, so the
    // root must be up to date before this call.
    tipTarget = Point(Transform(Row(*params.tipAttachment, 3), MatrixMultiply(NodeWorld(*this, snapshot, data.tipBone), rootInverse)));
    AimLink(links[data.count - 1], tipTarget);
}

// Each link is pulled towards the one before it, which has already been corrected, so a correction
// runs down the chain within one pass.
void CChainClothObject::StretchPass() {
    const float k = Clamp01(params.stretch);
    const std::uint32_t n = data.count;
    MoveTowards(links[0].position, Point(Row(links[0].frame, 3)), links[0].rest, k);
    // Stops short of the last two links, whose treatment depends on the pin: with n 5 it handles
    // links 1 and 2.
    for (std::uint32_t i = 1; i + 2 < n; ++i) MoveTowards(links[i].position, links[i - 1].position, links[i].rest, k);
    if (params.tipAttachment == nullptr) {
        if (n > 2) MoveTowards(links[n - 2].position, links[n - 3].position, links[n - 2].rest, k);
        MoveTowards(links[n - 1].position, links[n - 2].position, links[n - 1].rest, k);
    } else {
        // The last link sits on the target, and the one before it is pulled towards that pin by
        // the last link's rest length.
        links[n - 1].position = tipTarget;
        MoveTowards(links[n - 2].position, links[n - 1].position, links[n - 1].rest, k);
    }
}

void CChainClothObject::SwingTiltPass() {
    if (params.swingCorrection <= 0.0f && params.tiltCorrection <= 0.0f) return;
    for (std::uint32_t i = 0; i < data.count; ++i) {
        const S_VECTOR4 pivot = i == 0 ? Point(Row(links[0].frame, 3)) : links[i - 1].position;
        const S_VECTOR4 e = Sub(links[i].position, pivot);
        const float m = std::sqrt(Length2(e));
        if (m <= 0.0f) continue;
        const S_VECTOR4 c = Scale(e, 1.0f / m);
        const S_VECTOR4 r = Normalized3(Row(ReferenceFrame(i), 0));
        // The limiter's pole is x; this chain's is z, so the axes are handed over turned.
        const S_VECTOR4 d = LimitSwingAndTilt(S_VECTOR4{c.z, c.y, c.x, 0.0f}, S_VECTOR4{r.z, r.y, r.x, 0.0f},
                                              -params.swingLimit, params.swingLimit, -params.tiltLimit, params.tiltLimit,
                                              params.swingCorrection, params.tiltCorrection);
        // Swaps x and z back and applies the old length m again, so that limiting the direction
        // does not undo the stretch correction.
        links[i].position = Point(Add(pivot, Scale(S_VECTOR4{d.z, d.y, d.x, 0.0f}, m)));
    }
}

// Turns y and z of a frame towards the reference frame's z. The frame before has already been
// turned in this pass, so a correction carries on down the chain.
void CChainClothObject::TwistPass() {
    if (params.twist <= 0.0f) return;
    for (std::uint32_t i = 0; i < data.count; ++i) {
        S_CHAIN_CLOTH_LINK& l = links[i];
        const S_VECTOR4 z = Row(l.frame, 2);
        const S_VECTOR4 zr = Row(ReferenceFrame(i), 2);
        const float c = Dot3(z, zr);
        if (c >= 0.9988079f && c <= 1.0011921f) continue;
        const S_VECTOR4 cross = Cross3(Normalized3(z), Normalized3(zr));
        // Opposite axes also have a vanishing cross product, and so no axis to turn about.
        if (std::fabs(std::sqrt(Length2(cross))) <= kTiny) continue;
        const float a = std::acos(std::clamp(c, -1.0f, 1.0f));
        if (a < params.deadAngle) continue;
        const S_VECTOR4 axis = Normalized3(cross);
        float sn = 0.0f, cs = 1.0f;
        // A quaternion takes half the angle. An angle of 0.5 with deadAngle 0.1 and twist 0.5
        // gives a turn of 0.2, so 0.1 goes in here.
        SinCos((a - params.deadAngle) * params.twist * 0.5f, &sn, &cs);
        S_MATRIX turn{};
        MatrixFromQuaternionTranslation(turn, S_QUATERNION{axis.x * sn, axis.y * sn, axis.z * sn, cs}, S_VECTOR3{0, 0, 0});
        S_VECTOR4 y = Normalized3(Rotate(Row(l.frame, 1), turn));
        S_VECTOR4 zz = Normalized3(Rotate(z, turn));
        y.w = l.frame.m[1][3];
        zz.w = l.frame.m[2][3];
        SetRow(l.frame, 1, y);
        SetRow(l.frame, 2, zz);
        // RebuildLink derives y and z from referenceZ; without this the turn would be lost at the
        // end of Step.
        l.referenceY = y;
        l.referenceZ = zz;
    }
}

// Needs dt above zero for its reciprocal; Update and the warm-up loop both see to that.
void CChainClothObject::Step(float dt, const S_CLOTH_NODE_SNAPSHOT* snapshot) {
    S_CLOTH_ROOT_FRAME frame{};
    bool scale = false;
    // False means that the root jumped beyond a teleport limit, so the chain starts afresh at the
    // new place instead of being whipped along.
    if (!ComputeRootFrame(frame, dt, 1.0f / dt, snapshot, &scale)) {
        Reset(snapshot, scale);
        return;
    }
    const std::uint32_t k = ScheduleSteps(remainder, params.rate, dt, 1, true);
    if (k == 0) return;
    const float h = 1.0f / params.rate;
    if (Tracks()) FollowTip(snapshot);
    const bool colliding = HasActiveColliders();
    const std::uint32_t n = data.count;
    S_CLOTH_COLLISION_SHAPE* shapes = nullptr;
    S_CLOTH_CONTACT* contacts = nullptr;
    std::uint32_t pushes = 0;
    void* contactMemory = nullptr;
    // Every constraint iteration runs a collision pass, and each pass steps the shapes: they are
    // prepared for all passes, so that the last lands on the frame's pose instead of running past.
    if (colliding && PushCollisionScratch(*this, n, sizeof(S_CLOTH_CONTACT), static_cast<float>(k) * h,
                                          k * std::max(params.iterations, 1u), snapshot, shapes, contactMemory, pushes)) {
        contacts = static_cast<S_CLOTH_CONTACT*>(contactMemory);
    }
    // Without contact memory the whole step is given up, after handing back the pushes that did
    // succeed.
    if (colliding && contacts == nullptr) {
        for (std::uint32_t i = 0; i < pushes; ++i) PopClothScratch(*set);
        return;
    }
    const float keep = 1.0f - params.damping;
    for (std::uint32_t s = 0; s < k; ++s) {
        simulatedTime += h;
        const S_VECTOR4 offset = Scale(Transform(frame.wind, rootMatrix), -simulatedTime);
        // Starts from the plain wind in each step and is scaled again at each link, so gusts build
        // up along the chain: two factors of 1.2 leave the second link with 1.44 times the wind.
        S_VECTOR4 running = frame.wind;
        const S_VECTOR4& omega = frame.angularVelocity;
        for (std::uint32_t i = 0; i < n; ++i) {
            S_CHAIN_CLOTH_LINK& l = links[i];
            if (Length2(frame.wind) > 1e-6f && params.windStrength > 0.0f) {
                const S_VECTOR4 p = Scale(Add(Transform(Point(Row(l.frame, 3)), rootMatrix), offset), 0.01f * params.noiseScale);
                const float r = ImprovedNoise(p.x, p.y, p.z);
                // Capping the strength at 1 for negative noise keeps the factor from going below
                // zero while r is at least -1.
                running = Scale(running, 1.0f + r * (r >= 0.0f ? params.windStrength : std::min(params.windStrength, 1.0f)));
            }
            const S_VECTOR4& P = l.position;
            S_VECTOR4 d = Sub(P, l.previous);
            d.w = 0.0f;
            // Root space turns, so the Euler and centrifugal terms are taken off, as is one from
            // the particle's own motion d; the root's linear acceleration is already in
            // frame.gravity.
            const S_VECTOR4 a = Sub(Sub(Sub(frame.gravity, Cross3(frame.angularAcceleration, P)), Cross3(omega, Cross3(omega, P))),
                                    Scale(Cross3(omega, d), 2.0f));
            const S_VECTOR4 rm = Sub(Add(Add(frame.linearVelocity, d), Cross3(omega, P)), running);
            const S_VECTOR4 y = Row(l.frame, 1), z = Row(l.frame, 2);
            // Drag acts across the link, along its y and z axes; motion along its x axis meets
            // none.
            const float fy = l.dragY * Dot3(rm, y);
            const float fz = l.dragZ * Dot3(rm, z);
            const float kd = l.dragFactor * params.drag;
            const S_VECTOR4 acc = Sub(a, Scale(Add(Scale(y, fy), Scale(z, fz)), kd));
            // P refers to l.position, so it must be saved here before the lines below move it.
            l.previous = P;
            // Verlet step: with d.x 2, damping 0.1, h 0.1 and acc.x -50 the move is 1.8 - 0.5 =
            // 1.3.
            l.position.x += d.x * keep + h * h * acc.x;
            l.position.y += d.y * keep + h * h * acc.y;
            l.position.z += d.z * keep + h * h * acc.z;
        }
        frame.wind = Sub(frame.wind, Scale(frame.linearAcceleration, h));
        frame.angularVelocity = Add(frame.angularVelocity, Scale(frame.angularAcceleration, h));
        for (std::uint32_t it = 0; it < params.iterations; ++it) {
            StretchPass();
            SwingTiltPass();
            TwistPass();
            if (!colliding) continue;
            const std::uint32_t taking = params.tipAttachment != nullptr ? n - 1 : n;
            // w 0 marks a link without contact; it is tested below once the shapes have had their
            // sweeps.
            for (std::uint32_t i = 0; i < taking; ++i) contacts[i].point = S_VECTOR4{0, 0, 0, 0};
            for (std::uint32_t c = 0; c < colliderCount; ++c) {
                S_CLOTH_COLLISION_SHAPE& shape = shapes[c];
                if (shape.enable < 0.0f) continue;
                StepCollisionShape(shape);
                const SweepRoutine sweep = SweepRoutineOf(shape.kind);
                if (sweep == nullptr) continue;
                for (std::uint32_t i = 0; i < taking; ++i) sweep(contacts[i], links[i].previous, links[i].position, params.slide, shape);
            }
            // As the particle pass does: the link ends on the contact point and its previous
            // position is the point less the response's motion (left where it was, the link would
            // end inside the shape).
            for (std::uint32_t i = 0; i < taking; ++i) {
                if (contacts[i].point.w == 0.0f) continue;
                links[i].previous = Sub(contacts[i].point, contacts[i].displacement);
                links[i].position = Point(contacts[i].point);
            }
        }
        ++stepsRun;
    }
    for (std::uint32_t i = 0; i < n; ++i) RebuildLink(links[i]);
    for (std::uint32_t i = 0; i < pushes; ++i) PopClothScratch(*set);
}

// Rebuilds the rest pose in root space, pushes it out of the collision shapes and then runs the
// warm-up through Step.
void CChainClothObject::Reset(const S_CLOTH_NODE_SNAPSHOT* snapshot, bool scaleWarmUp) {
    // While this flag is up ComputeRootFrame cannot report a teleport, so the Step calls of the
    // warm-up never come back into Reset.
    SetFlags(kClothResetting);
    ResetRootAndColliders(snapshot);
    const std::uint32_t n = data.count;
    for (std::uint32_t i = 0; i < n; ++i) {
        S_CHAIN_CLOTH_LINK& l = links[i];
        l.frame = i == 0 ? l.restLocal : MatrixMultiply(l.restLocal, links[i - 1].frame);
        l.inverse = RigidInverse(l.frame);
        l.length = std::max(l.rest, 1e-6f);
        l.parent = i > 0 ? &links[i - 1] : nullptr;
        l.referenceY = Row(l.frame, 1);
        l.referenceZ = Row(l.frame, 2);
        l.position = EndOf(l, l.rest);
        l.previous = l.position;
    }
    if (collisionsEnabled != 0 && colliderCount > 0) {
        auto* shapes = static_cast<S_CLOTH_COLLISION_SHAPE*>(
            PushClothScratch(*set, colliderCount * static_cast<std::uint32_t>(sizeof(S_CLOTH_COLLISION_SHAPE))));
        if (shapes != nullptr) {
            {
                KindLock guard(lock);
                UpdateColliderStates(colliderCount, shapes, 1.0f, 1, snapshot);
            }
            S_VECTOR4 end = EndOf(links[n - 1], links[n - 1].rest);
            for (std::uint32_t c = 0; c < colliderCount; ++c) {
                S_CLOTH_COLLISION_SHAPE& shape = shapes[c];
                if (shape.enable < 0.0f) continue;
                StepCollisionShape(shape);
                const PushOutRoutine push = PushOutRoutineOf(shape.kind);
                if (push == nullptr) continue;
                // The origin of link i + 1 is pushed out, then link i is aimed at it. Going
                // outwards settles link i's origin before it is aimed; the first link's origin is
                // never pushed.
                for (std::uint32_t i = 0; i + 1 < n; ++i) {
                    S_VECTOR4 pivot = Row(links[i + 1].frame, 3);
                    push(pivot, Row(links[i + 1].frame, 1), shape);
                    SetRow(links[i + 1].frame, 3, Point(pivot));
                    AimLink(links[i], pivot);
                    links[i].position = links[i].previous = Point(pivot);
                }
                if (params.tipAttachment == nullptr) push(end, Row(links[n - 1].frame, 1), shape);
            }
            AimLink(links[n - 1], end);
            links[n - 1].position = links[n - 1].previous = Point(end);
            PopClothScratch(*set);
        }
    }
    float total = params.warmUp;
    if (scaleWarmUp && timeScale >= 0.0f) total *= timeScale;
    if (total > 0.0f && params.warmUpStep > 0.0f) {
        std::uint32_t steps = 0;
        // The last step may run past the total: 0.5 with steps of 0.2 takes three, 0.6 in all.
        for (float sum = 0.0f; sum < total && steps < kMostWarmUpSteps; sum += params.warmUpStep, ++steps) {
            Step(params.warmUpStep, snapshot);
        }
    }
    ClearFlags(kClothResetting);
    // The warm-up steps use up this flag, so it is set again: the next frame must not take the
    // root's movement for a sudden acceleration.
    SetFlags(kClothVelocityReset);
}

// With no time passed, the simulation off or stepMode 0, the links keep their root-space positions
// and move rigidly with the root. A pending reset goes before a step and is then the whole update.
void CChainClothObject::Update(float dt, const S_CLOTH_NODE_SNAPSHOT* snapshot) {
    if (dt > 0.0f && (flags & kClothSimulationOff) == 0) {
        if ((flags & kClothResetPending) != 0) {
            Reset(snapshot, false);
        } else if (stepMode != 0) {
            Step(dt, snapshot);
        } else {
            FollowRoot(dt, snapshot);
            FollowTip(snapshot);
        }
        return;
    }
    FollowRoot(dt, snapshot);
    FollowTip(snapshot);
}

void CChainClothObject::WriteBones(S_CLOTH_SET& owner, const S_CLOTH_NODE_SNAPSHOT* snapshot) const {
    if (owner.attach == nullptr) return;
    for (std::uint32_t i = 0; i < data.count; ++i) {
        WriteClothNodeMatrix(*owner.attach, snapshot, links[i].bone, links[i].frame, rootMatrix);
    }
}

CChainClothObject* CreateChainCloth(S_CLOTH_SET& set, const S_CHAIN_CLOTH_DATA& data, const S_CHAIN_CLOTH_PARAMS& params,
                                    CModelData* modelData, CModelObject* model, CModelData* second,
                                    std::uint32_t extraColliders, bool doubleBuffered) {
    // StretchPass reads link n - 2, hence at least two links; the negated test also turns away a
    // NaN rate.
    if (data.count < 2 || data.count > 4096 || data.links == nullptr || !(params.rate > 0.0f)) return nullptr;
    // The block holds the object, then the links, then the base class's arrays, with the offsets
    // rounded to 16 bytes for alignment.
    const std::uint32_t head = RoundUp16(sizeof(CChainClothObject));
    const std::uint32_t own = head + RoundUp16(data.count * static_cast<std::uint32_t>(sizeof(S_CHAIN_CLOTH_LINK)));
    const std::uint32_t size =
        own + CClothBaseObject::ClothBlockExtraSize(params.groupCount, params.groups, modelData, second, extraColliders,
                                                    doubleBuffered);
    auto* block = static_cast<std::uint8_t*>(AllocClothBlock(set, size));
    if (block == nullptr) return nullptr;
    const S_CLOTH_BASE_DESC desc{size, own, &set, modelData, model, params.rootNode, second, doubleBuffered};
    // The object must stand at the start of the block, since the base class reckons its area from
    // there. The structs are copied, but groups and tipAttachment stay the caller's memory and
    // must outlive the cloth.
    auto* cloth = new (block) CChainClothObject(desc, data, params, reinterpret_cast<S_CHAIN_CLOTH_LINK*>(block + head));
    cloth->ComputeDisabledMask();
    return cloth;
}

// The cast is unchecked: cloth must be a chain cloth.
void UpdateChainCloth(CClothBaseObject& cloth, float dt, S_CLOTH_NODE_SNAPSHOT* snapshot) {
    static_cast<CChainClothObject&>(cloth).Update(dt, snapshot);
}

void WriteChainClothBones(CClothBaseObject& cloth, S_CLOTH_SET& set, const S_CLOTH_NODE_SNAPSHOT* snapshot) {
    static_cast<const CChainClothObject&>(cloth).WriteBones(set, snapshot);
}

}  // namespace vhgl
