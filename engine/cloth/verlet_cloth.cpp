/*
 * Simulates cloths whose result is a set of particle positions in a pair of published buffers.
 * Particles with an index below fixed follow the bones through skin bindings, and the rest are
 * moved by Verlet integration. Update swaps the buffers, skins the fixed particles, carries the
 * free ones over and calls Simulate, which integrates and then alternates SolveConstraints with
 * collision. Reset rebuilds the rest shape and calls Simulate itself to let it settle. Scratch
 * memory is taken and returned as a stack, with the normals at the bottom while the palette or
 * collision data lie above them.
 */
#include "engine/cloth/verlet_cloth.h"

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

namespace vhgl {

using namespace cloth;

namespace {

// Byte offsets counted from the start of the head, parameters included. Most parameters are
// floats, while the rest-direction switch and the iteration count are single bytes at 96 and 98.
constexpr std::uint32_t kVerletRootNode = 0, kVerletCount = 4, kVerletFixed = 8, kVerletGroupCount = 12, kVerletBoneMap = 16, kVerletGravity = 20,
                        kVerletTotalDrag = 24, kVerletTangentialDrag = 28, kVerletDamping = 32, kVerletRowStiffness = 36,
                        kVerletColumnStiffness = 40, kVerletShearStiffness = 44, kVerletSwingMin = 48, kVerletSwingMax = 52,
                        kVerletSwingCorrection = 56, kVerletTiltMin = 60, kVerletTiltMax = 64, kVerletTiltCorrection = 68, kVerletSlide = 72,
                        kVerletRate = 76, kVerletWarmUp = 80, kVerletWarmUpStep = 84, kVerletGustStrength = 88, kVerletGustFrequency = 92,
                        kVerletRestDirection = 96, kVerletIterations = 98;

const S_VECTOR4* RestOf(const S_VERLET_CLOTH_RECORD& r) { return static_cast<const S_VECTOR4*>(r.arrays[0]); }
const S_CLOTH_TOPOLOGY* LinksOf(const S_VERLET_CLOTH_RECORD& r) {
    return static_cast<const S_CLOTH_TOPOLOGY*>(r.arrays[1]);
}
const S_CLOTH_SKIN_BINDING* SkinsOf(const S_VERLET_CLOTH_RECORD& r) {
    return static_cast<const S_CLOTH_SKIN_BINDING*>(r.arrays[2]);
}

// Guards the indexing done later without checks: links must be -1 for none or name an existing
// particle, and the fixed particles cannot outnumber all particles. Skin bindings are required
// only if there are fixed particles to skin.
bool VerletRecordUsable(const S_VERLET_CLOTH_RECORD& r) {
    const auto n = HeadAt<std::uint32_t>(r.head, kVerletCount);
    const auto nf = HeadAt<std::uint32_t>(r.head, kVerletFixed);
    if (n == 0 || n > 0x100000u || nf > n || RestOf(r) == nullptr || LinksOf(r) == nullptr) return false;
    if (nf > 0 && SkinsOf(r) == nullptr) return false;
    const auto ok = [&](std::int32_t k) { return k >= -1 && k < static_cast<std::int32_t>(n); };
    for (std::uint32_t i = 0; i < n; ++i) {
        const S_CLOTH_TOPOLOGY& t = LinksOf(r)[i];
        if (!ok(t.firstPrevious) || !ok(t.firstNext) || !ok(t.secondPrevious) || !ok(t.secondNext)) return false;
    }
    return true;
}

}  // namespace

// Keeps pointers into the record, which must therefore outlive the cloth. The first two arrays are
// current and previous; a lockable cloth gets a third for output, otherwise output is current
// itself.
CVerletClothObject::CVerletClothObject(const S_CLOTH_BASE_DESC& desc, const S_VERLET_CLOTH_RECORD& r,
                                       std::uint8_t* arrays, bool lockable)
    : CClothBaseObject(desc),
      rate(HeadAt<float>(r.head, kVerletRate)),
      normalDrag((HeadAt<float>(r.head, kVerletTotalDrag) - HeadAt<float>(r.head, kVerletTangentialDrag)) * 30.0f),
      tangentialDrag(HeadAt<float>(r.head, kVerletTangentialDrag) * 30.0f),
      slide(HeadAt<float>(r.head, kVerletSlide)),
      record(&r),
      warmUp(HeadAt<float>(r.head, kVerletWarmUp)),
      warmUpStep(HeadAt<float>(r.head, kVerletWarmUpStep)),
      gustStrength(Clamp01(HeadAt<float>(r.head, kVerletGustStrength))),
      gustFrequency(HeadAt<float>(r.head, kVerletGustFrequency)),
      count(HeadAt<std::uint32_t>(r.head, kVerletCount)),
      fixed(HeadAt<std::uint32_t>(r.head, kVerletFixed)),
      rest(RestOf(r)),
      links(LinksOf(r)) {
    std::memcpy(parameters, reinterpret_cast<const std::uint8_t*>(r.head) + 20, sizeof parameters);
    gravity = Scale(*GetUpVector(), HeadAt<float>(r.head, kVerletGravity) * -980.0f);
    gravity.w = 0.0f;
    const std::size_t vectors = static_cast<std::size_t>(count) * sizeof(S_VECTOR4);
    current = reinterpret_cast<S_VECTOR4*>(arrays);
    previous = reinterpret_cast<S_VECTOR4*>(arrays + vectors);
    output = lockable ? reinterpret_cast<S_VECTOR4*>(arrays + 2 * vectors) : current;
    // The published pair names the same arrays as current and output, but is swapped separately by
    // FlipOutputs.
    publishedBuffers[0] = current;
    publishedBuffers[1] = output;
    for (std::uint32_t i = 0; i < count; ++i) {
        current[i] = S_VECTOR4{rest[i].x, rest[i].y, rest[i].z, 1.0f};
        output[i] = current[i];
        previous[i] = current[i];
    }
    SetColliderGroups(HeadAt<std::uint32_t>(r.head, kVerletGroupCount), static_cast<const std::int32_t*>(r.arrays[3]));
    std::uint32_t bones = 0;
    const bool hasMap = BoneList(modelData, HeadAt<std::int32_t>(r.head, kVerletBoneMap), &bones) != nullptr;
    const std::uint32_t collide = colliderCapacity * 496u + 64u * count + 32u;
    // Skinning needs a vector per particle for the normals and, with a bone list, a matrix per
    // bone for the palette. For 100 particles and 10 bones that is 1616 + 656 = 2272 bytes. The
    // larger of this and the collision need is reserved.
    const std::uint32_t skin = 16u * count + 16u + (hasMap ? 64u * bones + 16u : 0u);
    (void)ReserveClothScratch(*set, std::max(collide, skin) + 64u);
    GridRestFrame(rest, count, links, sizeof(S_CLOTH_TOPOLOGY), restFrame, restInverse);
}

float CVerletClothObject::Param(std::uint32_t offset) const { return HeadAt<float>(record->head, offset); }

// Both nodes of each bone entry are marked on top of the base's own mask. Without a bone list n
// stays 0 and the base's result stands.
void CVerletClothObject::ComputeDisabledMask() {
    CClothBaseObject::ComputeDisabledMask();
    std::uint32_t n = 0;
    const S_CLOTH_BONE_ENTRY* list = BoneList(modelData, HeadAt<std::int32_t>(record->head, kVerletBoneMap), &n);
    for (std::uint32_t e = 0; e < n; ++e) {
        MarkMissingNode(list[e].second);
        MarkMissingNode(list[e].node);
    }
}

// Exchanges what is published without touching current and output, so the simulation's own idea of
// the newest buffer is unaffected.
void CVerletClothObject::FlipOutputs(bool value) {
    std::swap(publishedBuffers[0], publishedBuffers[1]);
    published = value ? 1u : 0u;
}

// Writes positions and normals of the fixed particles from the bones' poses. Without a bone list,
// fixed particles or palette memory it returns early, and the fixed particles keep whatever the
// buffer held.
void CVerletClothObject::SkinFixedParticles(S_VECTOR4* out, S_VECTOR4* normals, const S_CLOTH_NODE_SNAPSHOT* snapshot) {
    std::uint32_t n = 0;
    const S_CLOTH_BONE_ENTRY* list = BoneList(modelData, HeadAt<std::int32_t>(record->head, kVerletBoneMap), &n);
    if (list == nullptr || fixed == 0) return;
    auto* palette = static_cast<S_MATRIX*>(PushClothScratch(*set, std::max(n, 1u) * sizeof(S_MATRIX)));
    if (palette == nullptr) return;
    BuildBonePalette(*this, list, n, snapshot, palette);
    SkinBindings(SkinsOf(*record), fixed, rest, palette, n, out, normals, true);
    // The palette lies above the normals that Update pushed, so it must be popped before
    // returning.
    PopClothScratch(*set);
}

// Scales the effect of the root's motion by how far down its column a particle lies. The depth is
// spread over the curve's points and interpolated: with a reference depth of 5, 3 points and a
// particle at depth 1, the position on the curve is 1 * 2 / 4 = 0.5, halfway between the first two
// values.
float CVerletClothObject::FalloffFactor(std::uint32_t i) const {
    const float f = rootFalloff;
    const std::uint32_t k = falloffCount;
    if (k < 2 || falloffCurve == nullptr) return 1.0f;  // an empty curve turns the falloff off
    const auto depth = [&](std::int32_t p) {
        std::uint32_t steps = 0;
        // Counts the steps up to the top of the column. The limit on steps ends the walk if the
        // links form a loop.
        for (std::int32_t q = links[p].secondPrevious; q >= 0 && steps <= count; q = links[q].secondPrevious) ++steps;
        return steps;
    };
    const std::uint32_t h = depth(0);
    // A reference depth of 1 or less would make the divisor h - 1 zero or wrap it around, so the
    // plain factor is returned.
    if (links[0].secondPrevious < 0 || h <= 1) return f;
    const std::uint32_t c = depth(static_cast<std::int32_t>(i));
    const float e = static_cast<float>(c) * static_cast<float>(k - 1) / static_cast<float>(h - 1);
    if (c < h - 1) {
        const auto fl = static_cast<std::uint32_t>(std::floor(e));
        // Makes sure that the upper curve point exists even if rounding lifts e to the last one.
        if (fl + 1 < k) {
            const float t = e - static_cast<float>(fl);
            return f * ((1.0f - t) * falloffCurve[fl] + t * falloffCurve[fl + 1]);
        }
    }
    // Particles at the reference depth less one, or deeper, take the curve's last value.
    return f * falloffCurve[k - 1];
}

// One relaxation pass in index order that works directly on current, so each correction is felt by
// the links after it. Repeating the pass, as Simulate does, brings the links closer to their rest
// lengths together.
void CVerletClothObject::SolveConstraints() {
    const float s1 = Clamp01(Param(kVerletRowStiffness));
    const float s2 = Clamp01(Param(kVerletColumnStiffness));
    const float s3 = Clamp01(Param(kVerletShearStiffness));
    const float swingCorrection = Param(kVerletSwingCorrection);
    const float tiltCorrection = Param(kVerletTiltCorrection);
    const bool restDirection = HeadAt<std::uint8_t>(record->head, kVerletRestDirection) != 0;
    S_VECTOR4* x = current;
    // Fixed particles come first in the arrays, so comparing the index is enough: with fixed at 5,
    // particle 4 is fixed and 5 is free. A link of -1 would turn into a huge unsigned value, so
    // callers test for it beforehand.
    const auto isFixed = [&](std::int32_t p) { return static_cast<std::uint32_t>(p) < fixed; };
    for (std::uint32_t u = 0; u < count; ++u) {
        const auto i = static_cast<std::int32_t>(u);
        const S_CLOTH_TOPOLOGY& r = links[u];
        const std::int32_t j = r.firstNext;
        if (s1 > 0.0f && j >= 0) {
            // The fixed end of a row link never gives way; the free end takes the whole
            // correction. A link between two fixed particles matches none of the cases.
            if (isFixed(i) && !isFixed(j)) {
                PullTowards(x, j, i, r.firstRest, s1);
            } else if (!isFixed(i) && !isFixed(j)) {
                SatisfyDistancePair(x, j, i, r.firstRest, s1);
            } else if (!isFixed(i) && isFixed(j)) {
                PullTowards(x, i, j, r.firstRest, s1);
            }
        }
        const std::int32_t k = r.secondNext;
        if (k < 0) continue;
        if (s3 > 0.0f) {
            const std::int32_t right = links[k].firstNext;
            const std::int32_t left = links[k].firstPrevious;
            // Diagonal rest lengths are derived from the sides, 6 and 8 giving 10. The row length
            // is stored at the first particle of a link, hence links[k] for the right diagonal and
            // links[left] for the left one.
            if (right >= 0) PullTowards(x, right, i, std::sqrt(r.secondRest * r.secondRest + links[k].firstRest * links[k].firstRest), s3);
            if (left >= 0) PullTowards(x, left, i, std::sqrt(r.secondRest * r.secondRest + links[left].firstRest * links[left].firstRest), s3);
        }
        // Directly below a fixed particle the link is also drawn toward its rest direction, with
        // the column stiffness, which makes the cloth leave its attachment at the modelled angle.
        if (isFixed(i) && restDirection && !isFixed(k)) {
            BlendTowardRestDirection(x, k, i, Normalized3(Sub(rest[k], rest[i])), s2);
        }
        if (swingCorrection > 0.0f || tiltCorrection > 0.0f) {
            const S_VECTOR4 e = Sub(x[k], x[i]);
            const float l = std::sqrt(Length2(e));
            // A lower neighbour on the particle has no direction to limit.
            if (l > 0.0f) {
                // Limits are measured against the rest link in the rest frame's axes. The limited
                // direction is rotated back and given the old length l, so this step bends the
                // link but does not stretch it.
                const S_VECTOR4 c = Rotate(Scale(e, 1.0f / l), restInverse);
                const S_VECTOR4 rn = Rotate(Normalized3(Sub(rest[k], rest[i])), restInverse);
                const S_VECTOR4 d = Rotate(LimitSwingAndTilt(c, rn, Param(kVerletSwingMin), Param(kVerletSwingMax), Param(kVerletTiltMin),
                                                             Param(kVerletTiltMax), swingCorrection, tiltCorrection),
                                           restFrame);
                x[k] = S_VECTOR4{x[i].x + d.x * l, x[i].y + d.y * l, x[i].z + d.z * l, x[i].w};
            }
        }
        // The length correction follows the bending steps because it has to act on their result.
        PullTowards(x, k, i, r.secondRest, s2);
    }
}

// Expects dt above 0 and, in normals, the fixed particles' skinned normals. If the root frame
// cannot be computed it resets instead, and Reset calls back into this method for the warm-up.
void CVerletClothObject::Simulate(S_VECTOR4* normals, const S_CLOTH_NODE_SNAPSHOT* snapshot, float dt) {
    S_CLOTH_ROOT_FRAME frame{};
    bool scale = false;
    if (!ComputeRootFrame(frame, dt, 1.0f / dt, snapshot, &scale)) {
        Reset(normals, snapshot, scale);
        return;
    }
    const std::uint32_t k = ScheduleSteps(remainder, rate, dt, 1, true);
    // Nothing is due yet: positions stay as they are, and 1 / rate below is not reached.
    if (k == 0) return;
    const float h = 1.0f / rate;
    const bool colliding = HasActiveColliders();
    S_CLOTH_COLLISION_SHAPE* shapes = nullptr;
    S_CLOTH_CONTACT* contacts = nullptr;
    std::uint32_t pushes = 0;
    void* contactMemory = nullptr;
    // Every constraint iteration runs a collision pass, and each pass steps the shapes: they are
    // prepared for all passes, so that the last lands on the frame's pose instead of running past.
    const std::uint32_t passes = std::max<std::uint32_t>(HeadAt<std::uint8_t>(record->head, kVerletIterations), 1u);
    // The number of scratch blocks taken comes back in pushes and must be popped on failure as
    // well as at the end.
    if (colliding && PushCollisionScratch(*this, count, sizeof(S_CLOTH_CONTACT), static_cast<float>(k) * h, k * passes,
                                          snapshot, shapes, contactMemory, pushes)) {
        contacts = static_cast<S_CLOTH_CONTACT*>(contactMemory);
    }
    // Skips the step when there is no room for contacts, since running it would ignore the active
    // colliders.
    if (colliding && contacts == nullptr) {
        for (std::uint32_t i = 0; i < pushes; ++i) PopClothScratch(*set);
        return;
    }
    // Starts at fixed, because the normals before it came from the skinning and must not be
    // overwritten.
    ComputeGridNormals(fixed, count, normals, current, links, sizeof(S_CLOTH_TOPOLOGY));
    gustTime += h;
    // The wind is brought into the root's space and scaled by the negative gust time, so the
    // offset drifts further each step. Damping is passed as the remaining share: 0.2 leaves 0.8.
    S_GRID_STEP step{&frame, rootMatrix, Scale(Transform(frame.wind, rootMatrix), -gustTime), 0.01f * gustFrequency,
                     gustStrength, ClothSpeedLimit(*this), 1.0f - Clamp01(Param(kVerletDamping)), h * h, normalDrag,
                     tangentialDrag};
    for (std::uint32_t i = fixed; i < count; ++i) {
        // A falloff of 0 or less means full effect and saves walking the links for every particle.
        const float falloff = rootFalloff > 0.0f ? FalloffFactor(i) : 1.0f;
        IntegrateGridParticle(step, current[i], previous[i], normals[i], falloff);
    }
    frame.wind = Sub(frame.wind, Scale(frame.linearAcceleration, h));
    frame.angularVelocity = Add(frame.angularVelocity, Scale(frame.angularAcceleration, h));
    const std::uint32_t iterations = HeadAt<std::uint8_t>(record->head, kVerletIterations);
    for (std::uint32_t it = 0; it < iterations; ++it) {
        SolveConstraints();
        // The constraints know nothing of colliders and can pull particles back inside, so each
        // pass is followed by a collision pass. With an iteration count of 0 neither runs.
        if (colliding) CollideParticles(fixed, count, previous, current, colliderCount, shapes, slide, contacts);
    }
    ++stepsRun;
    for (std::uint32_t i = 0; i < pushes; ++i) PopClothScratch(*set);
}

// Starts again from the rest shape: collider penetration is removed first, then the cloth settles
// through Simulate while the resetting flag is set.
void CVerletClothObject::Reset(S_VECTOR4* normals, const S_CLOTH_NODE_SNAPSHOT* snapshot, bool scaleWarmUp) {
    SetFlags(kClothResetting);
    ResetRootAndColliders(snapshot);
    // Must precede the loop, which copies the fixed particles' new positions into previous.
    // Otherwise they would start with a false velocity.
    SkinFixedParticles(current, normals, snapshot);
    for (std::uint32_t i = 0; i < count; ++i) {
        if (i >= fixed) current[i] = S_VECTOR4{rest[i].x, rest[i].y, rest[i].z, 1.0f};
        previous[i] = current[i];
    }
    ComputeGridNormals(fixed, count, normals, current, links, sizeof(S_CLOTH_TOPOLOGY));
    if (collisionsEnabled != 0 && colliderCount > 0) {
        auto* shapes = static_cast<S_CLOTH_COLLISION_SHAPE*>(
            PushClothScratch(*set, colliderCount * static_cast<std::uint32_t>(sizeof(S_CLOTH_COLLISION_SHAPE))));
        // Without scratch memory the projection is left out and the reset goes on.
        if (shapes != nullptr) {
            {
                KindLock guard(lock);
                UpdateColliderStates(colliderCount, shapes, 1.0f, 1, snapshot);
            }
            ProjectParticles(fixed, count, current, normals, colliderCount, shapes);
            PopClothScratch(*set);
        }
    }
    float duration = warmUp;
    if (scaleWarmUp && timeScale >= 0.0f) duration *= timeScale;
    // A warm-up step of 0 or less would never reach the duration: no warm-up then.
    if (duration > 0.0f && warmUpStep > 0.0f) {
        float total = 0.0f;
        std::uint32_t steps = 0;
        // With a duration of 1 and a step of 0.4 the totals are 0.4, 0.8 and 1.2, so three steps
        // run. The count stops a very small step from holding up the frame.
        do {
            Simulate(normals, snapshot, warmUpStep);
            total += warmUpStep;
        } while (total < duration && ++steps < kMostWarmUpSteps);
    }
    // One regular period is simulated even if there is no warm-up, provided the rate allows the
    // division.
    if (rate > 0.0f) Simulate(normals, snapshot, 1.0f / rate);
    ClearFlags(kClothResetting);
    ResetRoot(snapshot);
    // Clears the velocity left over from settling, so that the cloth does not leap in the next
    // frame.
    for (std::uint32_t i = 0; i < count; ++i) previous[i] = current[i];
}

// Per-frame entry. A dt that is zero, negative or NaN, or a simulation that is switched off, only
// lets the cloth follow its root.
void CVerletClothObject::Update(float dt, const S_CLOTH_NODE_SNAPSHOT* snapshot) {
    if (!(dt > 0.0f) || (flags & kClothSimulationOff) != 0) {
        FollowRoot(dt, snapshot);
        return;
    }
    // Both pairs are swapped together, and published returns to 0, so that the last frame's
    // positions stay intact in output while current is rewritten. With a single buffer the swaps
    // have no effect.
    std::swap(publishedBuffers[0], publishedBuffers[1]);
    std::swap(current, output);
    published = 0;
    auto* normals = static_cast<S_VECTOR4*>(PushClothScratch(*set, count * 16u));
    if (normals == nullptr) return;
    if ((flags & kClothResetPending) != 0) {
        Reset(normals, snapshot, false);
        PopClothScratch(*set);
        return;
    }
    SkinFixedParticles(current, normals, snapshot);
    // Free particles take up the positions of the last frame, now in output. The fixed ones were
    // skinned just above, so copying starts after them.
    if (current != output) {
        for (std::uint32_t i = fixed; i < count; ++i) current[i] = output[i];
    }
    if (stepMode != 0) {
        Simulate(normals, snapshot, dt);
    } else {
        FollowRoot(dt, snapshot);
    }
    PopClothScratch(*set);
}

// Gives null if the record fails its checks or the block cannot be allocated. Otherwise the
// object, its arrays and the base's extra data share one block, with the extra data starting at
// own.
CClothBaseObject* CreateVerletClothObject(S_CLOTH_SET& set, const void* recordBytes, CModelData* data,
                                          CModelObject* model, CModelData* second, std::uint32_t extraColliders,
                                          bool doubleBuffered) {
    const auto& r = *static_cast<const S_VERLET_CLOTH_RECORD*>(recordBytes);
    if (!VerletRecordUsable(r)) return nullptr;
    const std::uint32_t n = HeadAt<std::uint32_t>(r.head, kVerletCount);
    const std::uint32_t head = RoundUp16(sizeof(CVerletClothObject));
    const std::uint32_t own = head + n * 16u * (doubleBuffered ? 4u : 3u);
    const std::uint32_t size = own + CClothBaseObject::ClothBlockExtraSize(HeadAt<std::uint32_t>(r.head, kVerletGroupCount),
                                                                           static_cast<const std::int32_t*>(r.arrays[3]),
                                                                           data, second, extraColliders, doubleBuffered);
    auto* block = static_cast<std::uint8_t*>(AllocClothBlock(set, size));
    if (block == nullptr) return nullptr;
    const S_CLOTH_BASE_DESC desc{size, own, &set, data, model, HeadAt<std::int32_t>(r.head, kVerletRootNode), second,
                                 doubleBuffered};
    // Constructed in place, with the arrays after the object at its size rounded up to 16 bytes.
    auto* cloth = new (block) CVerletClothObject(desc, r, block + head, doubleBuffered);
    // Runs after construction, when the virtual call reaches this class's version with its bone
    // entries.
    cloth->ComputeDisabledMask();
    return cloth;
}

// Performs no type check: the cloth must be one from CreateVerletClothObject, here and in the
// function below.
void UpdateVerletCloth(CClothBaseObject& cloth, float dt, S_CLOTH_NODE_SNAPSHOT* snapshot) {
    static_cast<CVerletClothObject&>(cloth).Update(dt, snapshot);
}

void FlipVerletClothOutputs(CClothBaseObject& cloth, bool published) {
    static_cast<CVerletClothObject&>(cloth).FlipOutputs(published);
}

}  // namespace vhgl
