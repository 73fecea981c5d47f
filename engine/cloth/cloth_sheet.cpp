/*
 * Simulates a cloth sheet of particles linked along two directions, the first of which, up to the
 * pinned count, follow bones. CreateClothSheet checks a record, counts its springs, allocates one
 * block for the object and its arrays and constructs the object in it. Step swaps the position
 * buffers, poses the pins and moves the remaining particles in the way stepMode selects; a pending
 * reset goes to Reset instead. Temporary arrays come from the set's scratch stack, so pushes and
 * pops must pair up in reverse order. The object keeps pointers into the record, which therefore
 * has to outlive it.
 */
#include "engine/cloth/cloth_sheet.h"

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

// Byte offsets of the sheet record's head.
constexpr std::uint32_t kSheetRootNode = 0, kSheetCount = 4, kSheetPinned = 8, kSheetSecondStarts = 12, kSheetFirstStarts = 16,
                        kSheetGroupCount = 20, kSheetBoneList = 32, kSheetGravity = 36, kSheetNormalDrag = 40, kSheetTangentialDrag = 44,
                        kSheetFirstStiffness = 48, kSheetSecondStiffness = 52, kSheetBendStiffness = 56, kSheetStretchRatio = 60,
                        kSheetSlide = 64, kSheetRateFactor = 68, kSheetRateBase = 72, kSheetHinge = 75, kSheetSettlingTime = 76,
                        kSheetSettlingStep = 80, kSheetTurbulenceStrength = 84, kSheetTurbulenceScale = 88, kSheetLoopStiffness = 92;
// Common factor on the first, second and bend stiffness; the hinges reuse the first two and so
// carry it as well.
constexpr float kSpringScale = 4900.0f;

// The record's arrays are untyped, and these accessors fix which slot holds which element type.
// The collider groups in slot 4 are read directly where they are needed.
const S_VECTOR4* RestOf(const S_CLOTH_SHEET_RECORD& r) { return static_cast<const S_VECTOR4*>(r.arrays[0]); }
const S_CLOTH_TOPOLOGY* TopologyOf(const S_CLOTH_SHEET_RECORD& r) {
    return static_cast<const S_CLOTH_TOPOLOGY*>(r.arrays[1]);
}
const S_CLOTH_SKIN_BINDING* PinsOf(const S_CLOTH_SHEET_RECORD& r) {
    return static_cast<const S_CLOTH_SKIN_BINDING*>(r.arrays[2]);
}
// One array holds both sets of chain starts: those of the second direction, then those of the
// first.
const std::int32_t* StartsOf(const S_CLOTH_SHEET_RECORD& r) { return static_cast<const std::int32_t*>(r.arrays[3]); }
std::uint32_t CountOf(const S_CLOTH_SHEET_RECORD& r) { return HeadAt<std::uint32_t>(r.head, kSheetCount); }
std::uint32_t PinnedOf(const S_CLOTH_SHEET_RECORD& r) {
    // Clamped to the particle count, so loops over the pins stay within the particle arrays.
    return std::min(HeadAt<std::uint32_t>(r.head, kSheetPinned), CountOf(r));
}

float Distance(const S_VECTOR4& a, const S_VECTOR4& b) { return std::sqrt(Length2(Sub(a, b))); }

// Builds (or with null arrays only counts) the three spring families of a record.
S_CLOTH_SPRING_COUNTS SheetSprings(const S_CLOTH_SHEET_RECORD& r, S_STRETCH_SPRING* stretch, S_BEND_SPRING* bend,
                                   S_HINGE_SPRING* hinge) {
    // Counting and building must take the same branches, because the counting pass fixes the space
    // that the building pass fills. The array pointers may therefore guard the writes only, never
    // a decision about whether a spring exists.
    S_CLOTH_SPRING_COUNTS counts;
    const std::uint32_t n = CountOf(r);
    const std::uint32_t p = PinnedOf(r);
    const S_VECTOR4* x = RestOf(r);
    const S_CLOTH_TOPOLOGY* t = TopologyOf(r);
    const auto has = [&](std::int32_t k) { return k >= 0 && static_cast<std::uint32_t>(k) < n; };
    const float k1 = HeadAt<float>(r.head, kSheetFirstStiffness) * kSpringScale;
    const float k2 = HeadAt<float>(r.head, kSheetSecondStiffness) * kSpringScale;
    const float kb = HeadAt<float>(r.head, kSheetBendStiffness) * kSpringScale;
    const auto addStretch = [&](std::int32_t a, std::int32_t b, std::uint32_t m, float big) {
        if (stretch != nullptr) {
            // The spring joins the two neighbours of m and weakens with the rest path through m.
            // Two straight links of length 1 give path = 2 and k = big * 2 / 4 = big / 2;
            // neighbours that coincide at rest give 0.
            const float path = Distance(x[m], x[a]) + Distance(x[b], x[m]);
            const float k = path > 0.0f ? big * Distance(x[b], x[a]) / (path * path) : 0.0f;
            stretch[counts.stretch] = S_STRETCH_SPRING{static_cast<std::int16_t>(a), static_cast<std::int16_t>(b),
                                                       static_cast<std::int16_t>(m), 0, k, std::sqrt(2.0f * k)};
        }
        ++counts.stretch;
    };
    // Only free particles serve as the middle, but their neighbours may be pins, which is how the
    // sheet hangs on them.
    for (std::uint32_t m = p; m < n; ++m) {
        if (k1 > 0.0f && has(t[m].firstPrevious) && has(t[m].firstNext)) addStretch(t[m].firstPrevious, t[m].firstNext, m, k1);
        if (k2 > 0.0f && has(t[m].secondPrevious) && has(t[m].secondNext)) {
            addStretch(t[m].secondPrevious, t[m].secondNext, m, k2);
        }
    }
    if (kb > 0.0f) {
        for (std::uint32_t m = p; m < n; ++m) {
            const std::int32_t b = t[m].firstNext;
            const std::int32_t c = t[m].secondNext;
            // b and c are the neighbours of m, and d and e are the far corner reached by way of
            // each. In a regular grid cell both ways meet, so d equals e and the search below is
            // skipped.
            if (!has(b) || !has(c)) continue;
            std::int32_t d = t[b].secondNext;
            const std::int32_t e = t[c].firstNext;
            if (!has(d) || !has(e)) continue;
            if (d != e && !has(t[d].firstPrevious)) {
                // The first particle with a second-direction previous from e along first next links
                // (bounded: the links may close a loop).
                d = e;
                std::uint32_t guard = 0;
                while (has(d) && !has(t[d].secondPrevious) && guard++ < n) d = t[d].firstNext;
                if (!has(d) || !has(t[d].secondPrevious)) continue;
            }
            if (bend != nullptr) {
                const auto a = static_cast<std::int32_t>(m);
                const float ca = Distance(x[c], x[a]), ba = Distance(x[b], x[a]), cb = Distance(x[c], x[b]);
                const float da = Distance(x[d], x[a]), db = Distance(x[d], x[b]), dc = Distance(x[d], x[c]);
                S_BEND_SPRING& s = bend[counts.bend];
                s.corner[0] = static_cast<std::int16_t>(a);
                s.corner[1] = static_cast<std::int16_t>(b);
                s.corner[2] = static_cast<std::int16_t>(c);
                s.corner[3] = static_cast<std::int16_t>(d);
                // Each ratio sets two edges against twice a diagonal. In a unit square the edges
                // are 1 and the diagonals 1.414, so all four are 2 / 2.828 = 0.707 and k is kb /
                // 2.828. With unequal diagonals the longer one decides k.
                s.ratio[0] = (ca + ba) / (2.0f * cb);
                s.ratio[1] = (ba + db) / (2.0f * da);
                s.ratio[2] = (ca + dc) / (2.0f * da);
                s.ratio[3] = (dc + db) / (2.0f * cb);
                s.k = std::min(1.0f / (2.0f * da), 1.0f / (2.0f * cb)) * kb;
                s.c = std::sqrt(2.0f * s.k);
            }
            ++counts.bend;
        }
    }
    if (HeadAt<std::uint8_t>(r.head, kSheetHinge) != 0) {
        const S_CLOTH_SKIN_BINDING* pins = PinsOf(r);
        // Ties the pin nn to one free partner, with l and m as its neighbours to either side; q2
        // is preferred over q1 as the partner. At an edge nn itself stands in for the missing
        // side. Without any side, or with a pinned partner, there is no hinge.
        const auto add = [&](std::uint32_t nn, std::int32_t l, std::int32_t m, std::int32_t q1, std::int32_t q2, float k) {
            const std::int32_t partner = has(q2) ? q2 : q1;
            if (!has(partner)) return;
            if (!has(l) && !has(m)) return;
            if (!has(l)) l = static_cast<std::int32_t>(nn);
            if (!has(m)) m = static_cast<std::int32_t>(nn);
            if (static_cast<std::uint32_t>(partner) < p) return;
            if (hinge != nullptr) {
                const float len = Distance(x[partner], x[nn]);
                const float kk = len > 0.0f ? k / len : 0.0f;
                const S_VECTOR4 normal{pins[nn].normal[0], pins[nn].normal[1], pins[nn].normal[2], 0.0f};
                // Puts l and m in the order that makes this cross product agree with the pin's
                // normal, so the order in the spring does not depend on which way the links run.
                if (Dot3(normal, Cross3(Sub(x[partner], x[nn]), Sub(x[m], x[l]))) < 0.0f) std::swap(l, m);
                hinge[counts.hinge] = S_HINGE_SPRING{static_cast<std::uint16_t>(nn), static_cast<std::uint16_t>(partner),
                                                     static_cast<std::uint16_t>(l), static_cast<std::uint16_t>(m), kk,
                                                     std::sqrt(4.0f * kk)};
            }
            ++counts.hinge;
        };
        // A pin can yield two hinges, one reaching along each direction, and each takes the
        // stiffness of the direction in which its partner lies.
        for (std::uint32_t nn = 0; nn < p; ++nn) {
            if (k2 > 0.0f) add(nn, t[nn].firstPrevious, t[nn].firstNext, t[nn].secondPrevious, t[nn].secondNext, k2);
            if (k1 > 0.0f) add(nn, t[nn].secondPrevious, t[nn].secondNext, t[nn].firstNext, t[nn].firstPrevious, k1);
        }
    }
    return counts;
}

// Whether the record's arrays are whole enough to build from: particles addressable by the
// springs' 16-bit indexes, every neighbour and chain start inside the sheet.
bool SheetRecordUsable(const S_CLOTH_SHEET_RECORD& r) {
    const std::uint32_t n = CountOf(r);
    // The count and the pointers are tested first, since the loops below read through them.
    if (n == 0 || n > 0x7FFFu || RestOf(r) == nullptr || TopologyOf(r) == nullptr) return false;
    if (PinnedOf(r) > 0 && PinsOf(r) == nullptr) return false;
    // -1 passes because it marks a missing neighbour. Chain starts get a stricter test further
    // down, as each must name a real particle.
    const auto ok = [&](std::int32_t k) { return k >= -1 && k < static_cast<std::int32_t>(n); };
    const S_CLOTH_TOPOLOGY* t = TopologyOf(r);
    for (std::uint32_t i = 0; i < n; ++i) {
        if (!ok(t[i].firstPrevious) || !ok(t[i].firstNext) || !ok(t[i].secondPrevious) || !ok(t[i].secondNext)) {
            return false;
        }
    }
    const std::uint32_t starts = HeadAt<std::uint32_t>(r.head, kSheetSecondStarts) + HeadAt<std::uint32_t>(r.head, kSheetFirstStarts);
    if (starts > 0 && StartsOf(r) == nullptr) return false;
    for (std::uint32_t s = 0; s < starts; ++s) {
        if (StartsOf(r)[s] < 0 || StartsOf(r)[s] >= static_cast<std::int32_t>(n)) return false;
    }
    return true;
}

}  // namespace

// The counting pass on its own. CreateClothSheet sizes the block with the result and hands the
// same counts to the constructor for the layout.
S_CLOTH_SPRING_COUNTS CountClothSprings(const S_CLOTH_SHEET_RECORD& record) {
    return SheetSprings(record, nullptr, nullptr, nullptr);
}

// Expects to be constructed at the head of a block that also has room for the arrays behind the
// object. The record is kept by pointer, and rest and topology point into its arrays. normalDrag
// holds only the excess over the tangential drag: record values of 0.5 and 0.2 become 9 and 6.
CClothObject::CClothObject(const S_CLOTH_BASE_DESC& desc, const S_CLOTH_SHEET_RECORD& r, S_CLOTH_SPRING_COUNTS counts,
                           bool doubleBuffered)
    : CClothBaseObject(desc),
      rate(static_cast<float>(HeadAt<std::uint16_t>(r.head, kSheetRateBase)) * HeadAt<float>(r.head, kSheetRateFactor)),
      normalDrag((HeadAt<float>(r.head, kSheetNormalDrag) - HeadAt<float>(r.head, kSheetTangentialDrag)) * 30.0f),
      tangentialDrag(HeadAt<float>(r.head, kSheetTangentialDrag) * 30.0f),
      slide(HeadAt<float>(r.head, kSheetSlide)),
      springCounts(counts),
      record(&r),
      settlingTime(HeadAt<float>(r.head, kSheetSettlingTime)),
      settlingStep(HeadAt<float>(r.head, kSheetSettlingStep)),
      stretchExcess(HeadAt<float>(r.head, kSheetStretchRatio) - 1.0f),
      loopStiffness(HeadAt<float>(r.head, kSheetLoopStiffness)),
      turbulenceStrength(HeadAt<float>(r.head, kSheetTurbulenceStrength)),
      turbulenceScale(HeadAt<float>(r.head, kSheetTurbulenceScale)),
      count(CountOf(r)),
      pinned(PinnedOf(r)),
      rest(RestOf(r)),
      topology(TopologyOf(r)) {
    // The order and sizes from here on must match the sum that CreateClothSheet computes:
    // positions, velocities, the optional second position buffer, then stretch, bend and hinge
    // springs.
    auto* place = reinterpret_cast<std::uint8_t*>(this) + RoundUp16(sizeof(CClothObject));
    const std::size_t vectors = static_cast<std::size_t>(count) * sizeof(S_VECTOR4);
    positions = reinterpret_cast<S_VECTOR4*>(place);
    velocities = reinterpret_cast<S_VECTOR4*>(place + vectors);
    place += 2 * vectors;
    // With a single buffer previous is the same array as positions; Step compares the two pointers
    // to tell the cases apart.
    previous = positions;
    if (doubleBuffered) {
        previous = reinterpret_cast<S_VECTOR4*>(place);
        place += vectors;
    }
    stretchSprings = reinterpret_cast<S_STRETCH_SPRING*>(place);
    place += counts.stretch * sizeof(S_STRETCH_SPRING);
    bendSprings = reinterpret_cast<S_BEND_SPRING*>(place);
    place += counts.bend * sizeof(S_BEND_SPRING);
    hingeSprings = reinterpret_cast<S_HINGE_SPRING*>(place);
    for (std::uint32_t i = 0; i < count; ++i) {
        positions[i] = S_VECTOR4{rest[i].x, rest[i].y, rest[i].z, 1.0f};
        velocities[i] = S_VECTOR4{0, 0, 0, 0};
        previous[i] = positions[i];
    }
    publishedBuffers[0] = positions;
    publishedBuffers[1] = previous;
    SetColliderGroups(HeadAt<std::uint32_t>(r.head, kSheetGroupCount), static_cast<const std::int32_t*>(r.arrays[4]));
    // A record gravity of 1 gives 980 units against the up vector. The w is cleared so that the
    // result is a pure direction.
    gravity = Scale(*GetUpVector(), HeadAt<float>(r.head, kSheetGravity) * -980.0f);
    gravity.w = 0.0f;
    // Has to follow the pointer setup above, since it writes straight into the three spring
    // arrays.
    BuildSprings();
    const std::uint32_t secondStarts = HeadAt<std::uint32_t>(r.head, kSheetSecondStarts);
    const std::uint32_t firstStarts = HeadAt<std::uint32_t>(r.head, kSheetFirstStarts);
    std::uint32_t longestSecond = 0, longestFirst = 0;
    chainScratchSize = ChainScratchSize(secondStarts, StartsOf(r), topology, true, &longestSecond) +
                       ChainScratchSize(firstStarts, StartsOf(r) + secondStarts, topology, false, &longestFirst);
    const std::uint32_t normalsBytes = ScratchPushSize((count + 1) * 16u);
    // The scratch need is the larger of two peaks, not their sum: PosePins pops its bone palette
    // before the collider shapes are pushed. The normals count in both because Step holds them
    // throughout.
    const std::uint32_t collide = normalsBytes + ScratchPushSize(colliderCapacity * sizeof(S_CLOTH_COLLISION_SHAPE)) +
                                  ScratchPushSize(count * sizeof(S_CLOTH_CONTACT)) + ScratchPushSize(chainScratchSize) +
                                  ScratchPushSize(std::max(longestSecond, longestFirst));
    std::uint32_t bones = 0;
    (void)BoneList(modelData, HeadAt<std::int32_t>(r.head, kSheetBoneList), &bones);
    const std::uint32_t palette = normalsBytes + ScratchPushSize(bones * sizeof(S_MATRIX));
    (void)ReserveClothScratch(*set, std::max(collide, palette));
}

void CClothObject::BuildSprings() {
    // Fills the arrays in place, so the record must not yield more springs than the counts the
    // block was sized for.
    const S_CLOTH_SPRING_COUNTS built = SheetSprings(*record, stretchSprings, bendSprings, hingeSprings);
    springCounts = built;
}

// Extends the base mask with the bones that drive the pins: both node fields of every bone list
// entry are checked.
void CClothObject::ComputeDisabledMask() {
    CClothBaseObject::ComputeDisabledMask();
    std::uint32_t n = 0;
    const S_CLOTH_BONE_ENTRY* list = BoneList(modelData, HeadAt<std::int32_t>(record->head, kSheetBoneList), &n);
    for (std::uint32_t e = 0; e < n; ++e) {
        MarkMissingNode(list[e].second);
        MarkMissingNode(list[e].node);
    }
}

void CClothObject::FlipOutputs(bool value) {
    // Swaps only the published pair and leaves positions and previous alone. With a single buffer
    // both entries are equal, so just the flag changes.
    std::swap(publishedBuffers[0], publishedBuffers[1]);
    published = value ? 1u : 0u;
}

// Skins the pinned particles from the bones and writes only the first entries of both outputs, up
// to the pinned count. Step passes velocities as the position output, Reset passes positions.
void CClothObject::PosePins(S_VECTOR4* positionsOut, S_VECTOR4* normalsOut, const S_CLOTH_NODE_SNAPSHOT* snapshot) {
    if (pinned == 0) return;
    std::uint32_t n = 0;
    const S_CLOTH_BONE_ENTRY* list = BoneList(modelData, HeadAt<std::int32_t>(record->head, kSheetBoneList), &n);
    // At least one matrix is requested, so an empty bone list does not ask for a block of size
    // zero.
    auto* palette = static_cast<S_MATRIX*>(PushClothScratch(*set, std::max(n, 1u) * sizeof(S_MATRIX)));
    if (palette == nullptr) return;
    BuildBonePalette(*this, list, n, snapshot, palette);
    SkinBindings(PinsOf(*record), pinned, rest, palette, n, positionsOut, normalsOut, false);
    PopClothScratch(*set);
}

// Puts the sheet back into its rest shape around the posed pins, moves it clear of the colliders
// and lets it settle. The caller provides normals with room for all particles. The resetting flag
// is held across the settling steps and dropped before the root is reset once more.
void CClothObject::Reset(S_VECTOR4* normals, const S_CLOTH_NODE_SNAPSHOT* snapshot, bool adopted) {
    SetFlags(kClothResetting);
    ResetRootAndColliders(snapshot);
    PosePins(positions, normals, snapshot);
    for (std::uint32_t i = 0; i < count; ++i) {
        velocities[i] = S_VECTOR4{0, 0, 0, 0};
        // The pins were posed just above and must keep that position; only free particles go back
        // to rest.
        if (i >= pinned) positions[i] = S_VECTOR4{rest[i].x, rest[i].y, rest[i].z, 1.0f};
    }
    ComputeGridNormals(pinned, count, normals, positions, topology, sizeof(S_CLOTH_TOPOLOGY));
    if (collisionsEnabled != 0 && colliderCount > 0) {
        auto* shapes = static_cast<S_CLOTH_COLLISION_SHAPE*>(
            PushClothScratch(*set, colliderCount * static_cast<std::uint32_t>(sizeof(S_CLOTH_COLLISION_SHAPE))));
        if (shapes != nullptr) {
            {
                // The lock covers the update of the collider states alone and is released before
                // the particles are projected with the local shapes.
                KindLock guard(lock);
                UpdateColliderStates(colliderCount, shapes, 1.0f, 1, snapshot);
            }
            ProjectParticles(pinned, count, positions, normals, colliderCount, shapes);
            PopClothScratch(*set);
        }
    }
    float total = settlingTime;
    // A negative timeScale leaves the settling time as it is.
    if (adopted && timeScale >= 0.0f) total *= timeScale;
    // A settling step of 0 or less would never end the loop: no settling then.
    if (settlingStep > 0.0f) {
        std::uint32_t steps = 0;
        // A settling time of 1 with a step of 0.25 runs four times, at e = 0, 0.25, 0.5 and 0.75.
        // The step cap bounds the work when the time is long against the step.
        for (float e = 0.0f; e < total && steps < kMostWarmUpSteps; e += settlingStep, ++steps) {
            // Steps longer than two periods of rate are taken in one go; at a rate of 60 the limit
            // is 0.033, so 0.05 uses StepOnce and 0.02 uses StepFixed.
            if (settlingStep > 2.0f / rate) {
                StepOnce(normals, snapshot, settlingStep);
            } else {
                StepFixed(normals, snapshot, settlingStep);
            }
        }
    }
    if (rate > 0.0f) StepFixed(normals, snapshot, 1.0f / rate);
    ClearFlags(kClothResetting);
    ResetRoot(snapshot);
    // Drops the speed gathered while settling, so the sheet starts at rest.
    for (std::uint32_t i = 0; i < count; ++i) velocities[i] = S_VECTOR4{0, 0, 0, 0};
}

void CClothObject::Step(float dt, const S_CLOTH_NODE_SNAPSHOT* snapshot) {
    // Written as a negation so that a NaN dt is caught along with zero and negative ones. The
    // buffers are not swapped on this path.
    if (!(dt > 0.0f) || (flags & kClothSimulationOff) != 0) {
        FollowRoot(dt, snapshot);
        return;
    }
    // Both pairs swap together: previous now holds the last result, and with two buffers the new
    // one is written to the other array.
    std::swap(publishedBuffers[0], publishedBuffers[1]);
    std::swap(positions, previous);
    published = 0;
    auto* normals = static_cast<S_VECTOR4*>(PushClothScratch(*set, (count + 1) * 16u));
    if (normals == nullptr) return;
    if ((flags & kClothResetPending) != 0) {
        Reset(normals, snapshot, false);
        PopClothScratch(*set);
        return;
    }
    // The pin poses are parked in velocities, because the positions are still to be filled. The
    // loop reads each pose before it stores the velocity over it.
    PosePins(velocities, normals, snapshot);
    for (std::uint32_t i = 0; i < count; ++i) {
        if (i < pinned) {
            const S_VECTOR4 pose = velocities[i];
            positions[i] = S_VECTOR4{pose.x, pose.y, pose.z, 1.0f};
            // With two buffers, a pin that moved 3 units in a dt of 0.1 gets a velocity of 30.
            velocities[i] = Scale(Sub(positions[i], previous[i]), 1.0f / dt);
        } else if (positions != previous) {
            // Free particles continue from the last result, which after the swap lies in the other
            // buffer; a single buffer already holds it.
            positions[i] = previous[i];
        }
    }
    // Mode 0 only follows the root, mode 1 takes dt as one step, and any other value goes to
    // StepFixed.
    if (stepMode == 0) {
        FollowRoot(dt, snapshot);
    } else if (stepMode == 1) {
        StepOnce(normals, snapshot, dt);
    } else {
        StepFixed(normals, snapshot, dt);
    }
    PopClothScratch(*set);
}

// Returns null for an unusable record or a failed allocation. The record is checked before its
// springs are counted, since counting follows the links without testing the arrays.
CClothBaseObject* CreateClothSheet(S_CLOTH_SET& set, const void* recordBytes, CModelData* data, CModelObject* model,
                                   CModelData* second, std::uint32_t extraColliders, bool doubleBuffered) {
    const auto& r = *static_cast<const S_CLOTH_SHEET_RECORD*>(recordBytes);
    if (!SheetRecordUsable(r)) return nullptr;
    const S_CLOTH_SPRING_COUNTS counts = CountClothSprings(r);
    const std::uint32_t n = CountOf(r);
    // Must agree with the constructor's layout. 100 particles take 3200 bytes for positions and
    // velocities, or 4800 with the second position buffer; a stretch or hinge spring takes 16
    // bytes and a bend spring 32.
    const std::uint32_t own = RoundUp16(sizeof(CClothObject)) + n * 16u * (doubleBuffered ? 3u : 2u) +
                              counts.stretch * 16u + counts.bend * 32u + counts.hinge * 16u;
    // Offset of the base class's extra data, which follows the sheet's own arrays in the same
    // block.
    const std::uint32_t header = RoundUp16(own);
    const std::uint32_t size =
        header + CClothBaseObject::ClothBlockExtraSize(HeadAt<std::uint32_t>(r.head, kSheetGroupCount),
                                                       static_cast<const std::int32_t*>(r.arrays[4]), data, second,
                                                       extraColliders, doubleBuffered);
    void* block = AllocClothBlock(set, size);
    if (block == nullptr) return nullptr;
    const S_CLOTH_BASE_DESC desc{size, header, &set, data, model, HeadAt<std::int32_t>(r.head, kSheetRootNode), second,
                                 doubleBuffered};
    // Constructed in place, so the object and all its arrays share the lifetime of the block.
    auto* sheet = new (block) CClothObject(desc, r, counts, doubleBuffered);
    sheet->ComputeDisabledMask();
    return sheet;
}

void StepClothSheet(CClothBaseObject& cloth, float dt, S_CLOTH_NODE_SNAPSHOT* snapshot) {
    // The cast is unchecked: the object passed in must be one that CreateClothSheet made.
    static_cast<CClothObject&>(cloth).Step(dt, snapshot);
}

void FlipClothSheetOutputs(CClothBaseObject& cloth, bool published) {
    static_cast<CClothObject&>(cloth).FlipOutputs(published);
}

}  // namespace vhgl
