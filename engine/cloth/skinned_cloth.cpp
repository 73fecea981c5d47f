/*
 * Builds skinned cloths from model records and advances them through Update. Creation checks the
 * record, takes one block for the object, its arrays and the base's extra data, and constructs in
 * place. Update skins the attached particles, then Step integrates the particles of the record's
 * ranges, alternates constraints with collision passes and turns the positions into matrices,
 * which WriteBones later hands to the nodes. Positions are kept in the root's space: current is
 * the newest state, previous the Verlet history, and partner the last frame's result when double
 * buffered. Scratch pushes and pops work as a stack, so they must balance on each way out.
 */
#include "engine/cloth/skinned_cloth.h"

#include <algorithm>
#include <cmath>
#include <cstring>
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

// Byte offsets into the record's head. Those of the parameter block count from kSkinnedParams, so
// the rate at 56 is read at byte 104 of the head. kAxis and kIterations are single bytes and must
// not be read through P, which reads a float.
constexpr std::uint32_t kSkinnedRootNode = 0, kSkinnedCount = 4, kSkinnedGroupCount = 12, kSkinnedAttachmentCount = 16, kSkinnedChunkCount = 20,
                        kSkinnedChunkBytes = 24, kSkinnedRangeCount = 28, kSkinnedParams = 48;
// Offsets inside the parameter block.
constexpr std::uint32_t kGravity = 0, kDragA = 4, kDragB = 8, kDamping = 12, kHorizontal = 16, kVertical = 20,
                        kDiagonal = 24, kSwingMin = 28, kSwingMax = 32, kSwingCorrection = 36, kTiltMin = 40,
                        kTiltMax = 44, kTiltCorrection = 48, kSlide = 52, kRate = 56, kWarmUp = 60, kWarmUpStep = 64,
                        kWindStrength = 68, kNoiseScale = 72, kAxis = 76, kIterations = 78;

float P(const S_SKINNED_CLOTH_RECORD& r, std::uint32_t offset) { return HeadAt<float>(r.head, kSkinnedParams + offset); }
const S_VECTOR4* RestOf(const S_SKINNED_CLOTH_RECORD& r) { return static_cast<const S_VECTOR4*>(r.arrays[0]); }
const S_SKINNED_CLOTH_PARTICLE* ParticlesOf(const S_SKINNED_CLOTH_RECORD& r) {
    return static_cast<const S_SKINNED_CLOTH_PARTICLE*>(r.arrays[1]);
}
const S_SKINNED_CLOTH_ATTACHMENT* AttachmentsOf(const S_SKINNED_CLOTH_RECORD& r) {
    return static_cast<const S_SKINNED_CLOTH_ATTACHMENT*>(r.arrays[4]);
}
const S_SKINNED_CLOTH_RANGE* RangesOf(const S_SKINNED_CLOTH_RECORD& r) {
    return static_cast<const S_SKINNED_CLOTH_RANGE*>(r.arrays[7]);
}

// Checks the indices that the solver later uses without testing them again, so it has to run
// before the object is built. A neighbour of -1 means none. The upper limit on the count also
// keeps the sizes within 32 bits: 0x100000 particles at 112 bytes take about 117 million.
bool SkinnedRecordUsable(const S_SKINNED_CLOTH_RECORD& r) {
    const auto n = HeadAt<std::uint32_t>(r.head, kSkinnedCount);
    if (n == 0 || n > 0x100000u || RestOf(r) == nullptr || ParticlesOf(r) == nullptr || r.arrays[2] == nullptr) {
        return false;
    }
    const auto ok = [&](std::int32_t k) { return k >= -1 && k < static_cast<std::int32_t>(n); };
    for (std::uint32_t i = 0; i < n; ++i) {
        const S_SKINNED_CLOTH_PARTICLE& p = ParticlesOf(r)[i];
        if (!ok(p.left) || !ok(p.right) || !ok(p.upper) || !ok(p.lower)) return false;
    }
    const auto attachments = HeadAt<std::uint32_t>(r.head, kSkinnedAttachmentCount);
    if (attachments > 0 && AttachmentsOf(r) == nullptr) return false;
    for (std::uint32_t a = 0; a < attachments; ++a) {
        const S_SKINNED_CLOTH_ATTACHMENT& at = AttachmentsOf(r)[a];
        // The limit of 4 is the length of the influences and weights arrays that SkinAttached
        // walks with this count.
        if (at.particle < 0 || at.particle >= static_cast<std::int32_t>(n) || at.count < 0 || at.count > 4) return false;
        for (std::int32_t j = 0; j < at.count; ++j) {
            // The negated test takes the same branch as SkinAttached, so a NaN weight also counts
            // as a particle influence and gets its index checked. Indices of bones, with weights
            // above 0, are not compared with the particle count.
            if (!(at.weights[j] > 0.0f) && (at.influences[j] < 0 || at.influences[j] >= static_cast<std::int32_t>(n))) {
                return false;
            }
        }
    }
    if (HeadAt<std::uint32_t>(r.head, kSkinnedRangeCount) > 0 && RangesOf(r) == nullptr) return false;
    return true;
}

}  // namespace

// Per particle, 96 bytes are two 16-byte vectors and a 64-byte matrix; double buffering adds a
// third vector. 100 particles thus take 9600 or 11200 bytes after the rounded object. The
// constructor carves up the same layout, so both must change together.
std::uint32_t CSkinnedClothObject::OwnSize(std::uint32_t n, bool doubleBuffered) {
    return RoundUp16(sizeof(CSkinnedClothObject)) + n * (doubleBuffered ? 112u : 96u);
}

// Keeps pointers into the record (rest positions, particles, bones, blend weights), so the record
// must outlive the cloth. The arrays follow each other in the order current, previous, partner if
// double buffered, and matrices.
CSkinnedClothObject::CSkinnedClothObject(const S_CLOTH_BASE_DESC& desc, const S_SKINNED_CLOTH_RECORD& r,
                                         std::uint8_t* arrays, bool doubleBuffered)
    : CClothBaseObject(desc),
      rate(P(r, kRate)),
      normalDrag((P(r, kDragA) - P(r, kDragB)) * 30.0f),
      tangentialDrag(P(r, kDragB) * 30.0f),
      slide(P(r, kSlide)),
      record(&r),
      warmUp(P(r, kWarmUp)),
      warmUpStep(P(r, kWarmUpStep)),
      windStrength(Clamp01(P(r, kWindStrength))),
      noiseScale(P(r, kNoiseScale)),
      count(HeadAt<std::uint32_t>(r.head, kSkinnedCount)),
      rest(RestOf(r)),
      particles(ParticlesOf(r)),
      bones(static_cast<const std::int32_t*>(r.arrays[2])) {
    std::memcpy(parameters, reinterpret_cast<const std::uint8_t*>(r.head) + kSkinnedParams, sizeof parameters);
    // The up vector is scaled by a negative factor, so a gravity parameter of 1 gives 980 units
    // downward and a negative one lifts the cloth.
    gravity = Scale(*GetUpVector(), -980.0f * P(r, kGravity));
    gravity.w = 0.0f;
    const std::size_t vectors = static_cast<std::size_t>(count) * sizeof(S_VECTOR4);
    current = reinterpret_cast<S_VECTOR4*>(arrays);
    previous = reinterpret_cast<S_VECTOR4*>(arrays + vectors);
    arrays += 2 * vectors;
    // Without double buffering partner is the same array as current. Update relies on this: its
    // swap then changes nothing and its copy is skipped.
    partner = current;
    if (doubleBuffered) {
        partner = reinterpret_cast<S_VECTOR4*>(arrays);
        arrays += vectors;
    }
    matrices = reinterpret_cast<S_MATRIX*>(arrays);
    for (std::uint32_t i = 0; i < count; ++i) {
        // All position buffers start equal, so the first Verlet step sees no velocity, and the
        // identity matrices give WriteBones something valid before any step has run.
        current[i] = S_VECTOR4{rest[i].x, rest[i].y, rest[i].z, 1.0f};
        partner[i] = current[i];
        previous[i] = current[i];
        matrices[i] = MatrixIdentity();
    }
    SetColliderGroups(HeadAt<std::uint32_t>(r.head, kSkinnedGroupCount), static_cast<const std::int32_t*>(r.arrays[3]));
    (void)ReserveClothScratch(*set, std::max(colliderCapacity * 496u + 64u * count + 32u, 16u * count + 16u) + 64u);
    // SolveConstraints uses this pair to carry link directions into the frame of the rest grid,
    // where the angle limits apply, and back.
    GridRestFrame(rest, count, particles, sizeof(S_SKINNED_CLOTH_PARTICLE), restFrame, restInverse);
    // The last blend-weight chunk wins; one that does not fit in the chunk data is not used.
    const auto* table = static_cast<const std::uint8_t*>(r.arrays[5]);
    const auto* data = static_cast<const std::uint8_t*>(r.arrays[6]);
    const auto chunks = HeadAt<std::uint32_t>(r.head, kSkinnedChunkCount);
    const auto bytes = HeadAt<std::uint32_t>(r.head, kSkinnedChunkBytes);
    for (std::uint32_t c = 0; table != nullptr && data != nullptr && c < chunks; ++c) {
        const std::uint8_t* entry = table + static_cast<std::size_t>(c) * 16u;
        if (std::memcmp(entry, "0WLB", 4) != 0) continue;
        const auto offset = HeadAt<std::uint32_t>(entry, 4);
        // The offset is tested first so that the unsigned subtraction cannot wrap. With 100 bytes
        // of data and an offset of 20, 80 bytes remain, enough for 20 floats, so a cloth of 21
        // particles passes over this chunk.
        if (offset > bytes || (bytes - offset) / 4u < count) continue;
        blendWeights = reinterpret_cast<const float*>(data + offset);
    }
}

float CSkinnedClothObject::Param(std::uint32_t offset) const { return P(*record, offset); }

// Calls f for the particles of the record's ranges, the ones that are simulated. Ranges are taken
// in order and not merged, so a particle in two ranges is visited twice.
template <typename F>
void CSkinnedClothObject::ForEachRangeParticle(F&& f) const {
    const auto n = HeadAt<std::uint32_t>(record->head, kSkinnedRangeCount);
    const S_SKINNED_CLOTH_RANGE* ranges = RangesOf(*record);
    for (std::uint32_t k = 0; k < n; ++k) {
        // The last index is inclusive and is cut to the final particle: with 10 particles, a range
        // from 8 to 20 visits 8 and 9. A range that starts past its end visits none, and count is
        // at least 1, so count - 1 cannot wrap.
        const std::uint32_t last = std::min(ranges[k].last, count - 1);
        for (std::uint32_t i = ranges[k].first; i <= last; ++i) f(i);
    }
}

// Extends the base's mask with the bones that WriteBones writes, one for each particle.
void CSkinnedClothObject::ComputeDisabledMask() {
    CClothBaseObject::ComputeDisabledMask();
    for (std::uint32_t i = 0; i < count; ++i) MarkMissingNode(bones[i]);
}

// Places the attached particles in the root's space and leaves their blended bone axes in the
// array that Step later uses for normals. Attachments are processed in list order and in place, so
// one that blends other particles sees this pass's values only for those listed before it.
void CSkinnedClothObject::SkinAttached(S_VECTOR4* positions, S_VECTOR4* axes, const S_CLOTH_NODE_SNAPSHOT* snapshot) {
    const S_MATRIX rootInverse = RootInverseOf(*this, snapshot);
    const auto n = HeadAt<std::uint32_t>(record->head, kSkinnedAttachmentCount);
    const S_SKINNED_CLOTH_ATTACHMENT* list = AttachmentsOf(*record);
    for (std::uint32_t a = 0; a < n; ++a) {
        const S_SKINNED_CLOTH_ATTACHMENT& at = list[a];
        S_VECTOR4 position{0, 0, 0, 1};
        S_VECTOR4 axis{0, 0, 0, 1};
        for (std::int32_t j = 0; j < at.count; ++j) {
            const float w = at.weights[j];
            const std::int32_t b = at.influences[j];
            S_VECTOR4 p{}, x{};
            // A bone contributes its world translation and its third axis, both brought into root
            // space. Weights of 0.75 and -0.25 mix three quarters of a bone with a quarter of a
            // particle. Nothing divides by the sum, so magnitudes that add up to less than 1 draw
            // the position toward the root's origin.
            if (w > 0.0f) {
                const S_MATRIX m = NodeWorld(*this, snapshot, b);
                const S_VECTOR4 t = Row(m, 3);
                p = Scale(Transform(S_VECTOR4{t.x, t.y, t.z, 1.0f}, rootInverse), w);
                x = Scale(Rotate(Row(m, 2), rootInverse), w);
            } else {
                p = Scale(positions[b], -w);
                x = Scale(axes[b], -w);
            }
            position = S_VECTOR4{position.x + p.x, position.y + p.y, position.z + p.z, 1.0f};
            axis = S_VECTOR4{axis.x + x.x, axis.y + x.y, axis.z + x.z, 1.0f};
        }
        S_VECTOR4 unit = Normalized3(axis);
        unit.w = 1.0f;
        positions[at.particle] = position;
        axes[at.particle] = unit;
    }
}

// Makes one relaxation pass over the links in index order. Corrections are written straight into
// current, so later particles react to earlier ones and the order affects the result. A particle
// handles its right and lower links; the left and upper ones belong to the neighbours' turns.
void CSkinnedClothObject::SolveConstraints() {
    const float hk = Clamp01(Param(kHorizontal));
    const float vk = Clamp01(Param(kVertical));
    const float gk = Clamp01(Param(kDiagonal));
    const float swingCorrection = Param(kSwingCorrection);
    const float tiltCorrection = Param(kTiltCorrection);
    const bool axisOn = HeadAt<std::uint8_t>(record->head, kSkinnedParams + kAxis) != 0;
    S_VECTOR4* x = current;
    for (std::uint32_t u = 0; u < count; ++u) {
        const auto i = static_cast<std::int32_t>(u);
        const S_SKINNED_CLOTH_PARTICLE& r = particles[u];
        const std::int32_t j = r.right;
        if (hk > 0.0f && j >= 0) {
            // Two free ends share the correction. With one end attached only the free one is
            // moved, and with both attached the link is left alone, since those positions come
            // from the skinning.
            if (!Attached(i) && !Attached(j)) {
                SatisfyDistancePair(x, j, i, r.rightRest, hk);
            } else if (!Attached(i)) {
                PullTowards(x, i, j, r.rightRest, hk);
            } else if (!Attached(j)) {
                PullTowards(x, j, i, r.rightRest, hk);
            }
        }
        const std::int32_t c = r.lower;
        if (c < 0) continue;
        if (gk > 0.0f) {
            const std::int32_t cr = particles[c].right;
            const std::int32_t cl = particles[c].left;
            if (cr >= 0 && !Attached(cr)) {
                // The record stores no diagonal lengths; they follow from the two sides, so sides
                // of 3 and 4 give 5. On the left the width is read from cl, because a horizontal
                // length is stored with the left end of its link.
                PullTowards(x, cr, i, std::sqrt(particles[c].rightRest * particles[c].rightRest + r.lowerRest * r.lowerRest), gk);
            }
            if (cl >= 0 && !Attached(cl)) {
                PullTowards(x, cl, i, std::sqrt(particles[cl].rightRest * particles[cl].rightRest + r.lowerRest * r.lowerRest), gk);
            }
        }
        // From here on only the lower particle is moved, so an attached one ends the turn.
        if (Attached(c)) continue;
        if (Attached(i) && axisOn) BlendTowardRestDirection(x, c, i, Normalized3(Sub(rest[c], rest[i])), vk);
        // The angle limits turn the link without changing its length: the direction is limited in
        // the rest frame, rotated back and multiplied by the measured length m. A zero length has
        // no direction and would divide by zero, so it is skipped.
        if (tiltCorrection > 0.0f || swingCorrection > 0.0f) {
            const S_VECTOR4 e = Sub(x[c], x[i]);
            const float m = std::sqrt(Length2(e));
            if (m > 0.0f) {
                const S_VECTOR4 dir = Rotate(Scale(e, 1.0f / m), restInverse);
                const S_VECTOR4 rn = Rotate(Normalized3(Sub(rest[c], rest[i])), restInverse);
                const S_VECTOR4 d = Rotate(LimitSwingAndTilt(dir, rn, Param(kSwingMin), Param(kSwingMax), Param(kTiltMin),
                                                             Param(kTiltMax), swingCorrection, tiltCorrection),
                                           restFrame);
                x[c] = S_VECTOR4{x[i].x + d.x * m, x[i].y + d.y * m, x[i].z + d.z * m, x[i].w};
            }
        }
        // Comes after the direction changes so that the link's length is corrected on the position
        // they produced.
        PullTowards(x, c, i, r.lowerRest, vk);
    }
}

// Builds an orthonormal frame at each particle from its neighbours. Row 0 runs down the vertical
// link, row 1 is the surface normal, and row 2 is the part of the horizontal direction at right
// angles to row 0. With the fallback directions (1, 0, 0) and (0, -1, 0) the rows are (0, -1, 0),
// (0, 0, -1) and (1, 0, 0).
void CSkinnedClothObject::ComputeParticleMatrices() {
    const S_VECTOR4* p = current;
    for (std::uint32_t i = 0; i < count; ++i) {
        const S_SKINNED_CLOTH_PARTICLE& r = particles[i];
        // Where the left neighbour is missing, the direction from the right neighbour to the
        // particle is used, which points the same way along the row. The borders therefore keep
        // the orientation of the inner particles. The vertical direction below does likewise.
        const S_VECTOR4 d1 = r.left >= 0 ? Sub(p[r.left], p[i]) : (r.right >= 0 ? Sub(p[i], p[r.right]) : S_VECTOR4{1, 0, 0, 0});
        const S_VECTOR4 d2 = r.lower >= 0 ? Sub(p[r.lower], p[i]) : (r.upper >= 0 ? Sub(p[i], p[r.upper]) : S_VECTOR4{0, -1, 0, 0});
        const S_VECTOR4 row1 = Normalized3(Cross3(Normalized3(d1), Normalized3(d2)));
        const S_VECTOR4 row2 = Normalized3(Cross3(Normalized3(d2), row1));
        const S_VECTOR4 row0 = Normalized3(Cross3(row1, row2));
        S_MATRIX& m = matrices[i];
        SetRow(m, 0, row0);
        SetRow(m, 1, row1);
        SetRow(m, 2, row2);
        SetRow(m, 3, S_VECTOR4{p[i].x, p[i].y, p[i].z, 1.0f});
    }
}

// Advances the cloth by the steps due in dt, which must be above 0 because it is divided by. When
// no root frame can be computed, control passes to Reset, which calls Step again for its warm-up.
// The normals array must already hold the attached particles' axes.
void CSkinnedClothObject::Step(S_VECTOR4* normals, const S_CLOTH_NODE_SNAPSHOT* snapshot, float dt) {
    S_CLOTH_ROOT_FRAME frame{};
    bool scale = false;
    if (!ComputeRootFrame(frame, dt, 1.0f / dt, snapshot, &scale)) {
        Reset(normals, snapshot, scale);
        return;
    }
    const std::uint32_t k = ScheduleSteps(remainder, rate, dt, 1, true);
    // With no step due the matrices stay as they were. The return also comes before the division
    // by rate.
    if (k == 0) return;
    const float h = 1.0f / rate;
    const bool colliding = HasActiveColliders();
    S_CLOTH_COLLISION_SHAPE* shapes = nullptr;
    S_CLOTH_CONTACT* contacts = nullptr;
    std::uint32_t pushes = 0;
    void* contactMemory = nullptr;
    // Every constraint iteration runs a collision pass, and each pass steps the shapes: they are
    // prepared for all passes, so that the last lands on the frame's pose instead of running past.
    const std::uint32_t passes = std::max<std::uint32_t>(
        HeadAt<std::uint8_t>(record->head, kSkinnedParams + kIterations) * HeadAt<std::uint32_t>(record->head, kSkinnedRangeCount), 1u);
    // With 2 steps due, 3 iterations and 2 ranges, passes is 6 and the shapes are prepared for 12
    // passes. The call reports in pushes how many scratch blocks it took, and that many must be
    // popped even if it fails.
    if (colliding && PushCollisionScratch(*this, count, sizeof(S_CLOTH_CONTACT), static_cast<float>(k) * h, k * passes,
                                          snapshot, shapes, contactMemory, pushes)) {
        contacts = static_cast<S_CLOTH_CONTACT*>(contactMemory);
    }
    // Without contact memory the whole step is dropped instead of letting the cloth pass through
    // its colliders.
    if (colliding && contacts == nullptr) {
        for (std::uint32_t i = 0; i < pushes; ++i) PopClothScratch(*set);
        return;
    }
    // The normals are computed once, from the positions before the first step, and serve all k
    // steps.
    ForEachRangeParticle([&](std::uint32_t i) {
        ComputeGridNormals(i, i + 1, normals, current, particles, sizeof(S_SKINNED_CLOTH_PARTICLE));
    });
    const float keep = 1.0f - Clamp01(Param(kDamping));
    const std::uint32_t iterations = HeadAt<std::uint8_t>(record->head, kSkinnedParams + kIterations);
    for (std::uint32_t s = 0; s < k; ++s) {
        simulatedTime += h;
        // Rebuilt for each step because the simulated time, and with it the wind offset, has moved
        // on. The damping parameter arrives as the share that is kept, so 0.1 becomes 0.9.
        const S_GRID_STEP step{&frame, rootMatrix, Scale(Transform(frame.wind, rootMatrix), -simulatedTime),
                               0.01f * noiseScale, windStrength, ClothSpeedLimit(*this), keep, h * h, normalDrag,
                               tangentialDrag};
        ForEachRangeParticle([&](std::uint32_t i) { IntegrateGridParticle(step, current[i], previous[i], normals[i], 1.0f); });
        // Moves the root's motion on by one step, so that the next integration sees the wind and
        // the rotation of its own moment, not those of the frame's start.
        frame.wind = Sub(frame.wind, Scale(frame.linearAcceleration, h));
        frame.angularVelocity = Add(frame.angularVelocity, Scale(frame.angularAcceleration, h));
        for (std::uint32_t it = 0; it < iterations; ++it) {
            SolveConstraints();
            if (!colliding) continue;
            const auto ranges = HeadAt<std::uint32_t>(record->head, kSkinnedRangeCount);
            for (std::uint32_t r = 0; r < ranges; ++r) {
                const S_SKINNED_CLOTH_RANGE& range = RangesOf(*record)[r];
                if (range.first >= count) continue;
                // Turns the inclusive last index into the exclusive end that CollideParticles is
                // given, after cutting it to the particle count.
                const std::uint32_t end = std::min(range.last, count - 1) + 1;
                CollideParticles(range.first, end, previous, current, colliderCount, shapes, slide, contacts);
            }
        }
        ++stepsRun;
    }
    // Pulls free particles back toward their previous position, once after all steps. A weight of
    // 1 keeps the solved position and 0 discards the move; from 2 to 6 with a weight of 0.25 the
    // result is 3. It has to come before the matrices, which are built from these positions.
    if (blendWeights != nullptr) {
        for (std::uint32_t i = 0; i < count; ++i) {
            if (Attached(static_cast<std::int32_t>(i))) continue;
            const float b = blendWeights[i];
            const S_VECTOR4& q = previous[i];
            S_VECTOR4& p = current[i];
            p = S_VECTOR4{(1.0f - b) * q.x + b * p.x, (1.0f - b) * q.y + b * p.y, (1.0f - b) * q.z + b * p.z, q.w};
        }
    }
    ComputeParticleMatrices();
    for (std::uint32_t i = 0; i < pushes; ++i) PopClothScratch(*set);
}

// Puts the cloth back into its rest shape around the skinned attachments, pushes it out of the
// colliders and lets it settle. The resetting flag stays set while the warm-up steps run.
void CSkinnedClothObject::Reset(S_VECTOR4* normals, const S_CLOTH_NODE_SNAPSHOT* snapshot, bool scaleWarmUp) {
    SetFlags(kClothResetting);
    ResetRootAndColliders(snapshot);
    SkinAttached(current, normals, snapshot);
    ForEachRangeParticle([&](std::uint32_t i) { current[i] = rest[i]; });
    // Verlet velocity is the difference between the two buffers, so equal buffers start the
    // warm-up at rest.
    for (std::uint32_t i = 0; i < count; ++i) previous[i] = current[i];
    ForEachRangeParticle([&](std::uint32_t i) {
        ComputeGridNormals(i, i + 1, normals, current, particles, sizeof(S_SKINNED_CLOTH_PARTICLE));
    });
    if (collisionsEnabled != 0 && colliderCount > 0) {
        auto* shapes = static_cast<S_CLOTH_COLLISION_SHAPE*>(
            PushClothScratch(*set, colliderCount * static_cast<std::uint32_t>(sizeof(S_CLOTH_COLLISION_SHAPE))));
        if (shapes != nullptr) {
            {
                // The lock covers just the reading of the collider states; the projection below
                // works on the scratch copy.
                KindLock guard(lock);
                UpdateColliderStates(colliderCount, shapes, 1.0f, 1, snapshot);
            }
            ForEachRangeParticle([&](std::uint32_t i) { ProjectParticles(i, i + 1, current, normals, colliderCount, shapes); });
            PopClothScratch(*set);
        }
    }
    float total = warmUp;
    if (scaleWarmUp && timeScale >= 0.0f) total *= timeScale;
    if (total > 0.0f && warmUpStep > 0.0f) {
        std::uint32_t steps = 0;
        // A duration of 1 with a step of 0.25 runs four steps, at sums of 0, 0.25, 0.5 and 0.75.
        // The cap bounds the loop when the step is tiny compared with the duration.
        for (float sum = 0.0f; sum < total && steps < kMostWarmUpSteps; sum += warmUpStep, ++steps) {
            Step(normals, snapshot, warmUpStep);
        }
    }
    // One more step of exactly one period runs even without a warm-up. The test protects the
    // division.
    if (rate > 0.0f) Step(normals, snapshot, 1.0f / rate);
    ClearFlags(kClothResetting);
    ResetRoot(snapshot);
    // Drops the speed gained while settling, so the next frame starts from the settled shape
    // without a jolt.
    for (std::uint32_t i = 0; i < count; ++i) previous[i] = current[i];
}

// Entry point for each frame. The negated test also catches a NaN dt. A paused or switched-off
// cloth just follows its root and keeps its buffers unswapped.
void CSkinnedClothObject::Update(float dt, const S_CLOTH_NODE_SNAPSHOT* snapshot) {
    if (!(dt > 0.0f) || (flags & kClothSimulationOff) != 0) {
        FollowRoot(dt, snapshot);
        return;
    }
    // After the swap partner holds the last frame's result and current is the buffer to fill.
    std::swap(current, partner);
    auto* normals = static_cast<S_VECTOR4*>(PushClothScratch(*set, count * 16u));
    if (normals == nullptr) return;
    if ((flags & kClothResetPending) != 0) {
        Reset(normals, snapshot, false);
        PopClothScratch(*set);
        return;
    }
    SkinAttached(current, normals, snapshot);
    // The simulated particles continue from the last frame, which the swap has moved to partner.
    // Attached ones are not in need of it, as they were just skinned into current.
    if (partner != current) ForEachRangeParticle([&](std::uint32_t i) { current[i] = partner[i]; });
    if (stepMode != 0) {
        Step(normals, snapshot, dt);
    } else {
        FollowRoot(dt, snapshot);
    }
    PopClothScratch(*set);
}

// Writes the matrices of the latest step, which are relative to the root; rootMatrix goes along
// for the way to world space. A set without an attached model is left untouched.
void CSkinnedClothObject::WriteBones(S_CLOTH_SET& owner, const S_CLOTH_NODE_SNAPSHOT* snapshot) const {
    if (owner.attach == nullptr) return;
    for (std::uint32_t i = 0; i < count; ++i) WriteClothNodeMatrix(*owner.attach, snapshot, bones[i], matrices[i], rootMatrix);
}

// Returns null for an unusable record or when no block can be had; nothing has been allocated in
// the first case.
CClothBaseObject* CreateSkinnedClothObject(S_CLOTH_SET& set, const void* recordBytes, CModelData* data,
                                           CModelObject* model, CModelData* second, std::uint32_t extraColliders,
                                           bool doubleBuffered) {
    const auto& r = *static_cast<const S_SKINNED_CLOTH_RECORD*>(recordBytes);
    if (!SkinnedRecordUsable(r)) return nullptr;
    const std::uint32_t n = HeadAt<std::uint32_t>(r.head, kSkinnedCount);
    const std::uint32_t own = CSkinnedClothObject::OwnSize(n, doubleBuffered);
    const std::uint32_t size = own + CClothBaseObject::ClothBlockExtraSize(HeadAt<std::uint32_t>(r.head, kSkinnedGroupCount),
                                                                           static_cast<const std::int32_t*>(r.arrays[3]),
                                                                           data, second, extraColliders, doubleBuffered);
    auto* block = static_cast<std::uint8_t*>(AllocClothBlock(set, size));
    if (block == nullptr) return nullptr;
    const S_CLOTH_BASE_DESC desc{size, own, &set, data, model, HeadAt<std::int32_t>(r.head, kSkinnedRootNode), second,
                                 doubleBuffered};
    // The arrays begin at the object's size rounded up to 16 bytes, the same rounding that OwnSize
    // counts.
    auto* cloth = new (block) CSkinnedClothObject(desc, r, block + RoundUp16(sizeof(CSkinnedClothObject)), doubleBuffered);
    // Called on the finished object, because a virtual call made from the base constructor would
    // not reach this class's override.
    cloth->ComputeDisabledMask();
    return cloth;
}

// The cast is unchecked, so the caller must pass a cloth made by CreateSkinnedClothObject. The
// same holds for the function below.
void UpdateSkinnedCloth(CClothBaseObject& cloth, float dt, S_CLOTH_NODE_SNAPSHOT* snapshot) {
    static_cast<CSkinnedClothObject&>(cloth).Update(dt, snapshot);
}

void WriteSkinnedClothBones(CClothBaseObject& cloth, S_CLOTH_SET& set, const S_CLOTH_NODE_SNAPSHOT* snapshot) {
    static_cast<const CSkinnedClothObject&>(cloth).WriteBones(set, snapshot);
}

}  // namespace vhgl
