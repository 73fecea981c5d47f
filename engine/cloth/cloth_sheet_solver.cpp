// The step of a cloth sheet: air forces, the three spring families, integration, chains and
// collisions at a fixed rate of sub-steps.
#include <algorithm>
#include <cmath>

#include "engine/cloth/cloth_helpers.h"
#include "engine/cloth/cloth_kind_common.h"
#include "engine/cloth/cloth_scratch.h"
#include "engine/cloth/cloth_set.h"
#include "engine/cloth/cloth_shapes.h"
#include "engine/cloth/cloth_sheet.h"
#include "engine/cloth/cloth_vector.h"

namespace vhgl {

using namespace cloth;

namespace {

// Byte offsets into the record's head of the two chain-start counts; Falloff also reads the second
// one as its number of rows.
constexpr std::uint32_t kSecondStarts = 12, kFirstStarts = 16;

// d / sqrt(|d|^2 + 1e-6) and the guarded length.
S_VECTOR4 Unit(const S_VECTOR4& d, float* length) {
    *length = std::sqrt(Length2(d) + 1e-6f);
    // The 1e-6 under the root keeps the length at 0.001 or more, so two coincident points give a
    // zero direction instead of a division by zero.
    return Scale(d, 1.0f / *length);
}
float Len(const S_VECTOR4& d) { return std::sqrt(Length2(d)); }

// Walks a chain and, from the first segment stretched beyond rest x excess on, puts every
// following particle at its predecessor plus the direction times the rest length.
bool LimitChainLength(S_CLOTH_CHAIN& chain, S_VECTOR4* positions, float excess) {
    // Works on the stretch and direction that PrepareChain left in the elements, so the chain must
    // be prepared for these same positions first.
    S_CLOTH_CHAIN_ELEMENT* e = chain.Elements();
    const std::uint32_t n = chain.count;
    bool moved = false;
    bool limiting = false;
    for (std::uint32_t i = 0; i < n; ++i) positions[e[i].particle].w = 1.0f;
    for (std::uint32_t i = 0; i + 1 < n; ++i) {
        // With rest 10 and excess 1.1 a stretch of 10.5 passes and 11.5 trips the limit. From
        // there on the flag stays set, so later segments are laid at exactly their rest length
        // even when they were not overstretched.
        if (!limiting && e[i].stretch > e[i].rest * excess) limiting = true;
        if (!limiting) continue;
        positions[e[i + 1].particle] = Add(positions[e[i].particle], Scale(e[i].direction, e[i].rest));
        e[i].stretch = 0.0f;
        moved = true;
    }
    return moved;
}

// Chain records vary in size and lie end to end, so Next() is the step from one to the following;
// end is the pointer the chain builders return.
template <typename F>
void ForEachChain(std::uint8_t* records, std::uint8_t* end, F&& f) {
    for (std::uint8_t* p = records; p < end;) {
        auto* chain = reinterpret_cast<S_CLOTH_CHAIN*>(p);
        f(*chain);
        p = reinterpret_cast<std::uint8_t*>(chain->Next());
    }
}

}  // namespace

// Weights a particle by its depth, counted along secondPrevious, through a linear lookup in
// falloffTable. With 5 rows, the table {0, 1} and depth 2, c is 2 * 1 / 4 = 0.5 and the result is
// half of rootFalloff. From depth rows - 1 on, the last entry applies.
float CClothObject::Falloff(std::uint32_t particle) const {
    const std::uint32_t rows = HeadAt<std::uint32_t>(record->head, kFirstStarts);
    // One row would make the divisor rows - 1 zero, and no rows would wrap it.
    if (rows < 2) return rootFalloff;
    std::uint32_t depth = 1;
    // The test against count ends the walk even if the links form a loop.
    for (std::int32_t k = topology[particle].secondPrevious; k >= 0 && depth <= count; k = topology[k].secondPrevious) {
        ++depth;
    }
    const float c = static_cast<float>(depth) * static_cast<float>(falloffCount - 1) / static_cast<float>(rows - 1);
    float e = falloffTable[falloffCount - 1];
    if (depth < rows - 1) {
        const auto f = static_cast<std::uint32_t>(std::floor(c));
        if (f + 1 < falloffCount) {
            const float t = c - static_cast<float>(f);
            e = (1.0f - t) * falloffTable[f] + t * falloffTable[f + 1];
        }
    }
    return rootFalloff * e;
}

// Works in the moving space of the root, so the root's rotation appears as extra terms: angular
// acceleration, centrifugal and Coriolis. It overwrites the entries from pinned on and leaves the
// pins' entries alone, so it has to run before SpringForces, which adds.
void CClothObject::AirForces(S_VECTOR4* forces, const S_VECTOR4* normals, const S_CLOTH_ROOT_FRAME& frame,
                             bool weighted) const {
    const S_VECTOR4& omega = frame.angularVelocity;
    const float noiseScale = turbulenceScale * 0.01f;
    for (std::uint32_t i = pinned; i < count; ++i) {
        const S_VECTOR4& r = positions[i];
        const S_VECTOR4& v = velocities[i];
        const S_VECTOR4& n = normals[i];
        S_VECTOR4 w = frame.wind;
        if (Length2(w) > 1e-6f && turbulenceStrength > 0.0f) {
            // Subtracting wind times elapsed makes the noise pattern travel with the wind, and
            // rootMatrix takes the sample point out of root space, so the pattern does not turn
            // with the root.
            const S_VECTOR4 sample = Scale(Transform(Sub(r, Scale(w, elapsed)), rootMatrix), noiseScale);
            w = GustWind(w, n, turbulenceStrength, sample);
        }
        S_VECTOR4 u = Sub(Add(Add(frame.linearVelocity, Cross3(omega, r)), v), w);
        u.w = frame.linearVelocity.w + v.w - w.w;
        const float un = Dot3(n, u);
        const float scale = weighted ? Falloff(i) : 1.0f;
        S_VECTOR4 inertial = Sub(Sub(Sub(frame.gravity, Cross3(frame.angularAcceleration, r)),
                                     Cross3(omega, Cross3(omega, r))),
                                 Scale(Cross3(omega, v), 2.0f));
        inertial.w = frame.gravity.w;
        // Splits the velocity relative to the air along the normal and across it. With n = (0, 0,
        // 1) and u = (3, 0, 2), un is 2: normalDrag acts on (0, 0, 2) and tangentialDrag on (3, 0,
        // 0).
        const S_VECTOR4 normalDragTerm = Scale(n, normalDrag * un);
        const S_VECTOR4 tangentialTerm = Scale(Sub(u, Scale(n, un)), tangentialDrag);
        forces[i] = Scale(Sub(Sub(inertial, normalDragTerm), tangentialTerm), scale);
    }
}

// Adds each spring's force to one end and subtracts it from the other, pins included; SubSteps
// ignores what gathers at the pins because it does not integrate them.
void CClothObject::SpringForces(S_VECTOR4* f, const S_VECTOR4* normals) const {
    const S_VECTOR4* p = positions;
    const S_VECTOR4* v = velocities;
    const bool weighted = rootFalloff > 0.0f;
    // Damping takes the square root of the stiffness weight, which keeps the damping ratio
    // unchanged: a weight of 0.25 quarters k and halves c.
    const auto weights = [&](std::int32_t particle, float* ks, float* cs) {
        const float w = weighted ? Falloff(static_cast<std::uint32_t>(particle)) : 1.0f;
        *ks = w;
        *cs = weighted ? std::sqrt(std::max(w, 0.0f)) : 1.0f;
    };
    for (std::uint32_t i = 0; i < springCounts.stretch; ++i) {
        const S_STRETCH_SPRING& s = stretchSprings[i];
        float ks = 1, cs = 1;
        weights(s.m, &ks, &cs);
        float l = 0;
        const S_VECTOR4 u = Unit(Sub(p[s.a], p[s.b]), &l);
        // The target length is the present path from a over m to b, not a stored one, so the
        // spring pushes a and b apart until the three are in line. Two arms of 1 at a right angle
        // give 2 - 1.414 = 0.586 times k.
        const float path = Len(Sub(p[s.m], p[s.a])) + Len(Sub(p[s.m], p[s.b]));
        const float force = (path - l) * s.k * ks - Dot3(Sub(v[s.a], v[s.b]), u) * s.c * cs;
        S_VECTOR4 push = Scale(u, force);
        push.w = (p[s.a].w - p[s.b].w) / l * force;
        f[s.a] = Add(f[s.a], push);
        f[s.b] = Sub(f[s.b], push);
    }
    for (std::uint32_t i = 0; i < springCounts.bend; ++i) {
        const S_BEND_SPRING& s = bendSprings[i];
        const std::int32_t a = s.corner[0], b = s.corner[1], c = s.corner[2], d = s.corner[3];
        float ks = 1, cs = 1;
        weights(a, &ks, &cs);
        float l1 = 0, l2 = 0;
        const S_VECTOR4 u1 = Unit(Sub(p[a], p[d]), &l1);
        // Compares the diagonal a-d with a weighted sum of the four sides, then does the same for
        // b-c. In a flat unit square with both ratios 0.35355 the sum is 1.41421, the diagonal
        // itself, so there is no force; folding shortens the diagonal and the spring pushes it
        // open.
        const float s1 = ((Len(Sub(p[d], p[c])) + Len(Sub(p[d], p[b]))) * s.ratio[3] +
                          (Len(Sub(p[c], p[a])) + Len(Sub(p[b], p[a]))) * s.ratio[0] - Len(Sub(p[a], p[d]))) *
                             s.k * ks -
                         Dot3(Sub(v[a], v[d]), u1) * s.c * cs;
        f[a] = Add(f[a], Scale(u1, s1));
        f[d] = Sub(f[d], Scale(u1, s1));
        const S_VECTOR4 u2 = Unit(Sub(p[b], p[c]), &l2);
        const float s2 = ((Len(Sub(p[d], p[c])) + Len(Sub(p[c], p[a]))) * s.ratio[2] +
                          (Len(Sub(p[d], p[b])) + Len(Sub(p[b], p[a]))) * s.ratio[1] - Len(Sub(p[b], p[c]))) *
                             s.k * ks -
                         Dot3(Sub(v[b], v[c]), u2) * s.c * cs;
        f[b] = Add(f[b], Scale(u2, s2));
        f[c] = Sub(f[c], Scale(u2, s2));
    }
    for (std::uint32_t i = 0; i < springCounts.hinge; ++i) {
        const S_HINGE_SPRING& s = hingeSprings[i];
        float ks = 1, cs = 1;
        weights(s.n, &ks, &cs);
        float hl = 0;
        const S_VECTOR4 arm = Sub(p[s.p], p[s.n]);
        const S_VECTOR4 h = Unit(Cross3(arm, Sub(p[s.m], p[s.l])), &hl);
        const S_VECTOR4& nn = normals[s.n];
        // q below has length sin t for an angle t between unit vectors h and nn. Dividing by
        // sqrt(1 + cos t) turns that into sqrt(1 - cos t), which keeps growing past a right angle:
        // 1.22 at 120 degrees, where the sine has dropped to 0.87. The 1e-6 bounds the quotient
        // when the two vectors are opposite.
        const float g = s.k * ks / std::sqrt(std::fabs(Dot3(nn, h) + 1.0f) + 1e-6f);
        const S_VECTOR4 q = Cross3(h, nn);
        S_VECTOR4 t = Sub(Scale(Cross3(q, arm), g), Scale(Sub(v[s.p], v[s.n]), s.c * cs));
        t.w = -s.c * cs * (v[s.p].w - v[s.n].w);
        f[s.n] = Sub(f[s.n], t);
        f[s.p] = Add(f[s.p], t);
    }
}

// Runs as many sub-steps of 1 / rate as the gathered time allows. dt must not be zero, since its
// inverse goes to ComputeRootFrame; when that call fails, the sheet is reset instead of stepped.
void CClothObject::StepFixed(S_VECTOR4* normals, const S_CLOTH_NODE_SNAPSHOT* snapshot, float dt) {
    S_CLOTH_ROOT_FRAME frame{};
    bool adopted = false;
    if (!ComputeRootFrame(frame, dt, 1.0f / dt, snapshot, &adopted)) {
        Reset(normals, snapshot, adopted);
        return;
    }
    const std::uint32_t k = ScheduleSteps(remainder, rate, dt, kClothSheetMaxSubSteps);
    if (k == 0) return;
    SubSteps(normals, snapshot, frame, k, 1.0f / rate, false);
}

// Covers the whole dt in a single sub-step without springs, falloff or speed limit.
void CClothObject::StepOnce(S_VECTOR4* normals, const S_CLOTH_NODE_SNAPSHOT* snapshot, float dt) {
    S_CLOTH_ROOT_FRAME frame{};
    bool adopted = false;
    if (!ComputeRootFrame(frame, dt, 1.0f / dt, snapshot, &adopted)) {
        Reset(normals, snapshot, adopted);
        return;
    }
    // Drops the carried time, so a later StepFixed does not add it on top of this step.
    remainder = 0.0f;
    SubSteps(normals, snapshot, frame, 1, dt, true);
}

void CClothObject::SubSteps(S_VECTOR4* normals, const S_CLOTH_NODE_SNAPSHOT* snapshot, S_CLOTH_ROOT_FRAME& frame,
                            std::uint32_t k, float h, bool once) {
    const bool colliding = HasActiveColliders();
    const std::uint32_t shapeCount = colliding ? colliderCount : 0u;
    S_CLOTH_COLLISION_SHAPE* shapes = nullptr;
    S_CLOTH_CONTACT* contacts = nullptr;
    S_VECTOR4* forces = nullptr;
    std::uint32_t pushes = 0;
    void* contactMemory = nullptr;
    if (colliding) {
        // The force buffer shares the contact records' memory.
        if (PushCollisionScratch(*this, count, sizeof(S_CLOTH_CONTACT), static_cast<float>(k) * h, k, snapshot, shapes,
                                 contactMemory, pushes)) {
            contacts = static_cast<S_CLOTH_CONTACT*>(contactMemory);
            // Both uses start at the same address, so a contact record must be at least as large
            // as an S_VECTOR4.
            forces = static_cast<S_VECTOR4*>(contactMemory);
        }
    } else {
        forces = static_cast<S_VECTOR4*>(PushClothScratch(*set, count * 16u));
        if (forces != nullptr) ++pushes;
    }
    auto* chains = static_cast<std::uint8_t*>(PushClothScratch(*set, std::max(chainScratchSize, 16u)));
    if (chains != nullptr) ++pushes;
    if (forces == nullptr || chains == nullptr) {
        // The scratch was sized at construction; a step that cannot have it is skipped.
        for (std::uint32_t i = 0; i < pushes; ++i) PopClothScratch(*set);
        return;
    }
    // One array holds both sets of starts, the second direction's first.
    const auto* starts = static_cast<const std::int32_t*>(record->arrays[3]);
    const std::uint32_t secondStarts = HeadAt<std::uint32_t>(record->head, kSecondStarts);
    std::uint8_t* chainsEnd = BuildSecondDirectionChains(chains, secondStarts, pinned, topology, starts);
    chainsEnd = BuildFirstDirectionChains(chainsEnd, HeadAt<std::uint32_t>(record->head, kFirstStarts), pinned, topology,
                                          starts + secondStarts);
    const float limit = once ? 0.0f : ClothSpeedLimit(*this);
    for (std::uint32_t step = 0; step < k; ++step) {
        ComputeGridNormals(pinned, count, normals, positions, topology, sizeof(S_CLOTH_TOPOLOGY));
        elapsed += h;
        // AirForces skips the pins while SpringForces adds to them, so their entries must be
        // zeroed in each sub-step.
        for (std::uint32_t i = 0; i < pinned; ++i) forces[i] = S_VECTOR4{0, 0, 0, 0};
        AirForces(forces, normals, frame, !once && rootFalloff > 0.0f);
        if (!once) SpringForces(forces, normals);
        // The prediction overwrites the velocities in place, so from here until they are rebuilt
        // below, this array holds positions. Each velocity is read before its slot is written.
        // With h 0.1, velocity 2 and force -10, the new velocity is 1 and the particle moves 0.1.
        S_VECTOR4* predicted = velocities;
        for (std::uint32_t i = 0; i < count; ++i) {
            predicted[i] = i < pinned ? positions[i]
                                      : Add(positions[i], Scale(Add(velocities[i], Scale(forces[i], h)), h));
        }
        ForEachChain(chains, chainsEnd, [&](S_CLOTH_CHAIN& chain) {
            PrepareChain(chain, predicted);
            // Popped before the next chain pushes, so one chain's rows at a time occupy the
            // scratch. A chain that gets no rows stays unsolved.
            auto* rows = static_cast<S_TRIDIAGONAL_ROW*>(PushClothScratch(*set, chain.count * 16u));
            if (rows == nullptr) return;
            SolveChainPositions(chain, predicted, rows, loopStiffness);
            PopClothScratch(*set);
        });
        // The forces are spent by now, so the contacts may overwrite their memory; the prediction
        // must stay ahead of this call.
        if (colliding) CollideParticles(pinned, count, positions, predicted, shapeCount, shapes, slide, contacts);
        for (std::uint32_t i = 0; i < count; ++i) {
            // Taking velocity from the actual displacement feeds chain and collision corrections
            // back into the motion: a move of 0.1 cut to 0.04 with h 0.1 leaves 0.4, not 1.
            S_VECTOR4 v = Scale(Sub(predicted[i], positions[i]), 1.0f / h);
            v.w = 0.0f;
            positions[i] = S_VECTOR4{predicted[i].x, predicted[i].y, predicted[i].z, 1.0f};
            velocities[i] = v;
            if (!once) ApplySpeedLimit(velocities[i], limit);
        }
        ForEachChain(chains, chainsEnd, [&](S_CLOTH_CHAIN& chain) {
            // The positions have changed since the first pass, so the chain must be prepared
            // again. The length limit comes last and moves positions alone, which keeps its
            // correction out of the velocities.
            PrepareChain(chain, positions);
            auto* rows = static_cast<S_TRIDIAGONAL_ROW*>(PushClothScratch(*set, chain.count * 16u));
            if (rows == nullptr) return;
            SolveChainVelocities(chain, velocities, rows, loopStiffness);
            PopClothScratch(*set);
            (void)LimitChainLength(chain, positions, stretchExcess);
        });
        if (!once) {
            // AirForces uses linear velocity minus wind, so lowering the wind here has the same
            // effect on the drag as speeding up the root through the sub-steps.
            frame.wind = Sub(frame.wind, Scale(frame.linearAcceleration, h));
            frame.angularVelocity = Add(frame.angularVelocity, Scale(frame.angularAcceleration, h));
        }
        ++stepsRun;
    }
    for (std::uint32_t i = 0; i < pushes; ++i) PopClothScratch(*set);
    // SpringForces reads the pins' velocities for its damping, so nothing may remain in them for
    // the next call.
    for (std::uint32_t i = 0; i < pinned; ++i) velocities[i] = S_VECTOR4{0, 0, 0, 0};
}

}  // namespace vhgl
