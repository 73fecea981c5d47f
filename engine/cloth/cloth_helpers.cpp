/*
 * Numeric routines for a cloth step, working on arrays the caller passes in. ChainScratchSize
 * measures the memory for the particle chains, the two Build functions fill it, and PrepareChain
 * derives directions, stretch and angles from the positions; the two chain solvers read those
 * values, so PrepareChain must run before them. PrepareColliderState splits a collider's motion
 * into sub-steps, and CollideParticles and ProjectParticles advance the shapes and correct the
 * particles. The rest supplies rotations, normals and noise.
 */
#include "engine/cloth/cloth_helpers.h"

#include <cmath>

#include "engine/cloth/cloth_base.h"
#include "engine/cloth/cloth_shapes.h"
#include "engine/cloth/cloth_vector.h"
#include "engine/effect/effect_random.h"
#include "engine/system/matrix.h"
#include "engine/system/rotation.h"

namespace vhgl {

using namespace cloth;

namespace {

constexpr float kPi = 3.1415927f;
// The longest chain a walk follows (a damaged topology cannot make it endless).
constexpr std::uint32_t kMaxChainLength = 65536;

float Fade(float t) { return ((6.0f * t - 15.0f) * t + 10.0f) * t * t * t; }
float Lerp(float t, float a, float b) { return a + t * (b - a); }
float Gradient(int hash, float x, float y, float z) {
    // The twelve values of h choose the twelve edge directions of a cube: 0 to 3 combine x and y,
    // 4 to 7 x and z, 8 to 11 y and z. The two low bits set the signs, so h = 6 gives x - z.
    const int h = Permute(hash) % 12;
    const float p = h < 8 ? x : y;
    const float q = h < 4 ? y : z;
    return ((h & 1) != 0 ? -p : p) + ((h & 2) != 0 ? -q : q);
}

std::int32_t NextLink(const S_CLOTH_TOPOLOGY& t, bool second) { return second ? t.secondNext : t.firstNext; }

// The particles of the chain from start, and whether it came back to its start.
std::uint32_t WalkChain(const S_CLOTH_TOPOLOGY* topology, std::int32_t start, bool second, bool* closed) {
    *closed = false;
    // The start counts too and must be a valid index. Links 4, 5, 6, -1 give 3 and an open chain;
    // 4, 5, 6 and back to 4 also give 3, but closed.
    std::uint32_t n = 1;
    for (std::int32_t p = NextLink(topology[start], second); p >= 0 && n < kMaxChainLength;
         p = NextLink(topology[p], second)) {
        if (p == start) {
            *closed = true;
            break;
        }
        ++n;
    }
    return n;
}

std::uint8_t* BuildChains(std::uint8_t* scratch, std::uint32_t startCount, std::uint32_t pinnedCount,
                          const S_CLOTH_TOPOLOGY* topology, const std::int32_t* starts, bool second) {
    // Each start yields a header and its elements, packed one chain after another. scratch must
    // hold the bytes ChainScratchSize reports for the same starts and direction. The returned
    // pointer lies behind the last chain, where further chains can follow.
    for (std::uint32_t s = 0; s < startCount; ++s) {
        bool closed = false;
        const std::int32_t start = starts[s];
        const std::uint32_t n = WalkChain(topology, start, second, &closed);
        auto* chain = reinterpret_cast<S_CLOTH_CHAIN*>(scratch);
        chain->count = n;
        chain->unused = 0;
        S_CLOTH_CHAIN_ELEMENT* e = chain->Elements();
        std::int32_t p = start;
        for (std::uint32_t i = 0; i < n; ++i) {
            e[i] = S_CLOTH_CHAIN_ELEMENT{};
            e[i].particle = p;
            // The rest length belongs to the segment that leaves this particle; the last element
            // of an open chain has none, and its rest goes unused.
            e[i].rest = second ? topology[p].secondRest : topology[p].firstRest;
            p = NextLink(topology[p], second);
        }
        std::uint32_t flags = closed ? kChainClosed : 0u;
        // Pinned particles have the lowest indices: a pinnedCount of 4 means particles 0 to 3.
        if (static_cast<std::uint32_t>(e[0].particle) < pinnedCount) flags |= kChainFirstPinned;
        if (static_cast<std::uint32_t>(e[n - 1].particle) < pinnedCount) flags |= kChainLastPinned;
        chain->flags = flags;
        scratch = reinterpret_cast<std::uint8_t*>(chain->Next());
    }
    return scratch;
}

// The tridiagonal rows of an open chain of n > 2 particles, whose right sides are already set,
// solved.
void OpenChainRows(const S_CLOTH_CHAIN& chain, S_TRIDIAGONAL_ROW* rows) {
    const S_CLOTH_CHAIN_ELEMENT* e = chain.Elements();
    const std::uint32_t m = chain.count - 1;
    // One row per segment. The diagonal is 2 because both ends of a segment move by its
    // correction; the entries beside it are the negated cosine between neighbouring segments,
    // which share a particle. A pinned end does not move, so its diagonal drops to 1 below.
    for (std::uint32_t k = 0; k < m; ++k) {
        rows[k].b = 2.0f;
        rows[k].c = k + 1 < m ? e[k + 1].angle : 0.0f;
        rows[k].a = k == 0 ? 0.0f : rows[k - 1].c;
    }
    if ((chain.flags & kChainFirstPinned) != 0) rows[0].b = 1.0f;
    if ((chain.flags & kChainLastPinned) != 0) rows[m - 1].b = 1.0f;
    SolveTridiagonal(rows, m);
}

// Applies the corrections of an open chain's rows to the particles' vectors.
void ApplyOpenCorrections(const S_CLOTH_CHAIN& chain, const S_TRIDIAGONAL_ROW* rows, S_VECTOR4* v) {
    const S_CLOTH_CHAIN_ELEMENT* e = chain.Elements();
    const std::uint32_t n = chain.count;
    // Each correction pulls the ends of its segment together, so an inner particle gets two of
    // them. Particles at 0, 2 and 4 with rest length 1 have stretches (1, 1) and corrections (1,
    // 1), and land on 1, 2 and 3. With the first one pinned the corrections are (3, 2), and they
    // land on 0, 1 and 2.
    if ((chain.flags & kChainFirstPinned) == 0) {
        S_VECTOR4& first = v[e[0].particle];
        first = Add(first, Scale(e[0].direction, rows[0].r));
    }
    for (std::uint32_t k = 1; k + 1 < n; ++k) {
        S_VECTOR4& p = v[e[k].particle];
        p = Sub(Add(p, Scale(e[k].direction, rows[k].r)), Scale(e[k - 1].direction, rows[k - 1].r));
    }
    if ((chain.flags & kChainLastPinned) == 0) {
        S_VECTOR4& last = v[e[n - 1].particle];
        last = Sub(last, Scale(e[n - 2].direction, rows[n - 2].r));
    }
}

// Two particles joined by one segment, corrected by value along its direction.
void SolvePair(const S_CLOTH_CHAIN& chain, S_VECTOR4* v, float value) {
    const S_CLOTH_CHAIN_ELEMENT* e = chain.Elements();
    S_VECTOR4& first = v[e[0].particle];
    S_VECTOR4& last = v[e[1].particle];
    const S_VECTOR4& d = e[0].direction;
    // The direction points from first to last, so a positive value draws the two together.
    if ((chain.flags & kChainFirstPinned) != 0) {
        last = Sub(last, Scale(d, value));
    } else if ((chain.flags & kChainLastPinned) != 0) {
        first = Add(first, Scale(d, value));
    } else {
        first = Add(first, Scale(d, value * 0.5f));
        last = Sub(last, Scale(d, value * 0.5f));
    }
}

}  // namespace

void OrthonormalFrame(S_MATRIX& out, const S_VECTOR4& axis, const S_VECTOR4& up, const S_VECTOR4& translation) {
    // z follows axis, and up only decides the turn about it, so up must not be parallel to axis.
    const S_VECTOR4 z = Normalized3(axis);
    const S_VECTOR4 x = Normalized3(Cross3(up, z));
    const S_VECTOR4 y = Cross3(z, x);
    SetRow(out, 0, x);
    SetRow(out, 1, y);
    SetRow(out, 2, z);
    SetRow(out, 3, S_VECTOR4{translation.x, translation.y, translation.z, 1.0f});
}

void RotationVector(S_VECTOR4& out, const S_MATRIX& m) {
    const float a = m.m[0][0] + m.m[1][1] + m.m[2][2] + 1.0f;
    const S_VECTOR4 d{m.m[1][2] - m.m[2][1], m.m[2][0] - m.m[0][2], m.m[0][1] - m.m[1][0], 0.0f};
    // Near a half turn d, the axis times twice the sine, gets too short to scale. The length is
    // then set to pi, and if d gives no usable direction the vector lies along y.
    if (a < 1e-6f) {
        out = Length2(d) > 1e-6f ? Scale(Normalized3(d), kPi) : S_VECTOR4{d.x, kPi, d.z, 0.0f};
        out.w = 0.0f;
        return;
    }
    // For an angle t, a is 2 + 2 cos t. The length of the result approximates t, by pi - 2
    // cos(t/2) for large angles and 2 tan(t/2) for small ones. Both give about 1.567 at a = 2.478,
    // so there is no jump at the switch.
    const float b = a < 2.478f ? (kPi - std::sqrt(a)) / std::sqrt((4.0f - a) * a) : 2.0f / a;
    out = S_VECTOR4{d.x * b, d.y * b, d.z * b, 0.0f};
}

void DeltaRotation(S_MATRIX& out, const S_MATRIX& end, const S_MATRIX& startInverse) {
    S_MATRIX r = MatrixIdentity();
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r.m[i][j] = startInverse.m[i][0] * end.m[0][j] + startInverse.m[i][1] * end.m[1][j] +
                        startInverse.m[i][2] * end.m[2][j];
        }
    }
    out = r;
}

void QuaternionPower(S_QUATERNION& out, const S_QUATERNION& in, float t) {
    const float s = std::sqrt(in.x * in.x + in.y * in.y + in.z * in.z);
    if (s < 1.1920929e-5f) {
        out = in;
        return;
    }
    // atan2 yields half the rotation angle. With t = 1/3, a turn of 90 degrees goes from 45 to 15
    // here, which is a turn of 30 degrees.
    const float a = std::atan2(s, in.w) * t;
    float sine = 0.0f;
    float cosine = 0.0f;
    SinCos(a, &sine, &cosine);
    const float k = sine / s;
    out = S_QUATERNION{in.x * k, in.y * k, in.z * k, cosine};
}

void SubStepRotation(S_MATRIX& out, const S_MATRIX& delta, std::uint32_t mode, float t) {
    S_MATRIX frame{};
    MatrixFromDirection(frame, Row(delta, 2), Row(delta, 1));
    S_QUATERNION q = QuaternionFromMatrix(frame);
    const float s = q.x * q.x + q.y * q.y + q.z * q.z;
    if (s > 1e-6f) {
        // Recomputing w gives the quaternion unit length. Rounding can bring s to 1 or above,
        // where the root would fail or vanish; that case becomes an exact half turn.
        if (1.0f - s > 0.0f) {
            q.w = std::sqrt(1.0f - s);
        } else {
            const float l = std::sqrt(s);
            q = S_QUATERNION{q.x / l, q.y / l, q.z / l, 0.0f};
        }
        // PrepareColliderState passes the sub-step count as mode. For 2, half-angle formulas
        // replace the trigonometry and t is not read: a 90 degree turn has w = 0.7071, which
        // becomes 0.9239, the cosine of 22.5 degrees.
        if (mode == 2) {
            const float w = std::sqrt((q.w + 1.0f) * 0.5f);
            const float k = w > 1e-6f ? 0.5f / w : 0.70710677f;
            q = S_QUATERNION{q.x * k, q.y * k, q.z * k, w > 1e-6f ? w : 0.70710677f};
        } else {
            QuaternionPower(q, q, t);
        }
    } else {
        q = S_QUATERNION{0.0f, 0.0f, 0.0f, 1.0f};
    }
    S_ROTATION_ROWS rows{};
    RotationRowsFromQuaternion(rows, q);
    out = MatrixIdentity();
    for (int r = 0; r < 3; ++r) SetRow(out, r, rows.row[r]);
}

void PrepareColliderState(S_CLOTH_COLLIDER& entry, std::uint32_t subSteps, float inverseSubSteps, float rate,
                          const S_MATRIX& rootInverse, const S_MATRIX& world, S_CLOTH_COLLISION_SHAPE& shape,
                          std::uint32_t kind) {
    shape.countdown = static_cast<std::int32_t>(subSteps);
    shape.currentSlot = 0;
    shape.kind = kind;
    S_MATRIX r = MatrixMultiply(world, rootInverse);
    if (kind == kShapeHalfSpace) OrthonormalFrame(r, Row(r, 2), Row(r, 1), Row(r, 3));
    if (entry.enabled != 0) {
        shape.enable = rate;
        const S_MATRIX& s = entry.rootSpace;
        shape.pose[0].world = s;
        shape.pose[0].inverse = MatrixIdentity();
        InvertAffine(shape.pose[0].inverse, s);
        shape.target = r;
        S_MATRIX d{};
        DeltaRotation(d, r, shape.pose[0].inverse);
        const S_VECTOR4 t = Sub(Row(r, 3), Row(s, 3));
        if (subSteps < 2) {
            shape.stepRotation = d;
            shape.stepTranslation = t;
        } else {
            SubStepRotation(shape.stepRotation, d, subSteps, inverseSubSteps);
            // inverseSubSteps must be 1 / subSteps: 8 units over 4 sub-steps make 2 units in each.
            shape.stepTranslation = Scale(t, inverseSubSteps);
        }
    } else {
        // CollideParticles and ProjectParticles skip a shape with a negative enable, so rate must
        // not be negative.
        shape.enable = -1.0f;
    }
    // This must stay last: s above refers to the same matrix, and storing the new pose earlier
    // would make start and target equal and lose the motion. Disabled colliders are updated too,
    // so one that is enabled later does not sweep in from an old pose.
    entry.rootSpace = r;
}

float ImprovedNoise(float fx, float fy, float fz) {
    const float flx = std::floor(fx);
    const float fly = std::floor(fy);
    const float flz = std::floor(fz);
    // The mask repeats the lattice every 256 cells, also below zero: fx = -0.25 has floor -1,
    // which gives cell 255 and fraction 0.75.
    const int X = static_cast<int>(static_cast<long long>(flx) & 255);
    const int Y = static_cast<int>(static_cast<long long>(fly) & 255);
    const int Z = static_cast<int>(static_cast<long long>(flz) & 255);
    const float x = fx - flx;
    const float y = fy - fly;
    const float z = fz - flz;
    const float u = Fade(x);
    const float v = Fade(y);
    const float w = Fade(z);
    const int A = Permute(X) + Y;
    const int AA = Permute(A) + Z;
    const int AB = Permute(A + 1) + Z;
    const int B = Permute(X + 1) + Y;
    const int BA = Permute(B) + Z;
    const int BB = Permute(B + 1) + Z;
    return Lerp(w,
                Lerp(v, Lerp(u, Gradient(AA, x, y, z), Gradient(BA, x - 1, y, z)),
                     Lerp(u, Gradient(AB, x, y - 1, z), Gradient(BB, x - 1, y - 1, z))),
                Lerp(v, Lerp(u, Gradient(AA + 1, x, y, z - 1), Gradient(BA + 1, x - 1, y, z - 1)),
                     Lerp(u, Gradient(AB + 1, x, y - 1, z - 1), Gradient(BB + 1, x - 1, y - 1, z - 1))));
}

void ComputeGridNormals(std::uint32_t first, std::uint32_t end, S_VECTOR4* normals, const S_VECTOR4* positions,
                        const void* topology, std::uint32_t stride) {
    const auto* base = static_cast<const std::uint8_t*>(topology);
    for (std::uint32_t i = first; i < end; ++i) {
        const auto* r = reinterpret_cast<const S_CLOTH_TOPOLOGY*>(base + static_cast<std::size_t>(i) * stride);
        // A missing neighbour is replaced by the particle itself, which makes the difference
        // one-sided at a border. Without any neighbour in one direction the normal becomes zero.
        const auto at = [&](std::int32_t k) { return positions[k < 0 ? static_cast<std::int32_t>(i) : k]; };
        const S_VECTOR4 u = Sub(at(r->firstNext), at(r->firstPrevious));
        const S_VECTOR4 v = Sub(at(r->secondNext), at(r->secondPrevious));
        const S_VECTOR4 n = Cross3(v, u);
        normals[i] = Length2(n) > 1e-6f ? Normalized3(n) : S_VECTOR4{0.0f, 0.0f, 0.0f, 0.0f};
    }
}

void CollideParticles(std::uint32_t first, std::uint32_t end, S_VECTOR4* oldPositions, S_VECTOR4* newPositions,
                      std::uint32_t shapeCount, S_CLOTH_COLLISION_SHAPE* shapes, float slide, S_CLOTH_CONTACT* contacts) {
    for (std::uint32_t i = first; i < end; ++i) contacts[i].point = S_VECTOR4{0.0f, 0.0f, 0.0f, 0.0f};
    for (std::uint32_t s = 0; s < shapeCount; ++s) {
        S_CLOTH_COLLISION_SHAPE& shape = shapes[s];
        if (shape.enable < 0.0f) continue;
        // An enabled shape advances once per call, whatever the particle range. Splitting the
        // particles of one sub-step over several calls would therefore advance it more than once.
        StepCollisionShape(shape);
        const SweepRoutine sweep = SweepRoutineOf(shape.kind);
        if (sweep == nullptr) continue;
        for (std::uint32_t i = first; i < end; ++i) sweep(contacts[i], oldPositions[i], newPositions[i], slide, shape);
    }
    for (std::uint32_t i = first; i < end; ++i) {
        const S_CLOTH_CONTACT& c = contacts[i];
        if (c.point.w == 0.0f) continue;
        // New minus old now equals the displacement, so a velocity taken from the pair follows the
        // contact. A point at x = 5 with displacement 0.5 gives old 4.5 and new 5.
        oldPositions[i] = Sub(c.point, c.displacement);
        newPositions[i] = S_VECTOR4{c.point.x, c.point.y, c.point.z, 1.0f};
    }
}

void ProjectParticles(std::uint32_t first, std::uint32_t end, S_VECTOR4* positions, const S_VECTOR4* normals,
                      std::uint32_t shapeCount, S_CLOTH_COLLISION_SHAPE* shapes) {
    for (std::uint32_t s = 0; s < shapeCount; ++s) {
        S_CLOTH_COLLISION_SHAPE& shape = shapes[s];
        if (shape.enable < 0.0f) continue;
        StepCollisionShape(shape);
        const PushOutRoutine push = PushOutRoutineOf(shape.kind);
        if (push == nullptr) continue;
        // Shapes act in turn on the same positions, so a later one starts from what the earlier
        // ones left.
        for (std::uint32_t i = first; i < end; ++i) push(positions[i], normals[i], shape);
    }
}

std::uint32_t ChainScratchSize(std::uint32_t startCount, const std::int32_t* starts, const S_CLOTH_TOPOLOGY* topology,
                               bool secondDirection, std::uint32_t* longest) {
    std::uint32_t bytes = 0;
    std::uint32_t most = 0;
    for (std::uint32_t s = 0; s < startCount; ++s) {
        bool closed = false;
        const std::uint32_t n = WalkChain(topology, starts[s], secondDirection, &closed);
        // This sum must match the layout that BuildChains writes.
        bytes += n * static_cast<std::uint32_t>(sizeof(S_CLOTH_CHAIN_ELEMENT)) + static_cast<std::uint32_t>(sizeof(S_CLOTH_CHAIN));
        if (n > most) most = n;
    }
    // longest receives bytes, not a count: 10 particles give 160.
    if (longest != nullptr) *longest = most * 16u;
    return bytes;
}

std::uint8_t* BuildSecondDirectionChains(std::uint8_t* scratch, std::uint32_t startCount, std::uint32_t pinnedCount,
                                         const S_CLOTH_TOPOLOGY* topology, const std::int32_t* starts) {
    return BuildChains(scratch, startCount, pinnedCount, topology, starts, true);
}

std::uint8_t* BuildFirstDirectionChains(std::uint8_t* scratch, std::uint32_t startCount, std::uint32_t pinnedCount,
                                        const S_CLOTH_TOPOLOGY* topology, const std::int32_t* starts) {
    return BuildChains(scratch, startCount, pinnedCount, topology, starts, false);
}

void PrepareChain(S_CLOTH_CHAIN& chain, const S_VECTOR4* positions) {
    S_CLOTH_CHAIN_ELEMENT* e = chain.Elements();
    const std::uint32_t n = chain.count;
    const bool closed = (chain.flags & kChainClosed) != 0;
    // A closed chain has one more segment, from the last particle back to the first. count must be
    // at least 1, or n - 1 would wrap around.
    const std::uint32_t segments = closed ? n : n - 1;
    for (std::uint32_t i = 0; i < segments; ++i) {
        const std::uint32_t j = i + 1 < n ? i + 1 : 0;
        const S_VECTOR4 d = Sub(positions[e[j].particle], positions[e[i].particle]);
        const float l2 = Length2(d);
        float length = l2;
        // Nearly coincident particles keep the raw difference as direction, which avoids dividing
        // by a length near zero.
        if (l2 > 1e-6f) {
            length = std::sqrt(l2);
            e[i].direction = Scale(d, 1.0f / length);
        } else {
            e[i].direction = d;
        }
        e[i].stretch = length - e[i].rest;
        e[i].angle = -Dot3(e[i].direction, e[i == 0 ? 0 : i - 1].direction);
    }
    // The last direction is known only after the loop, so the angle across the closing point is
    // set here.
    if (closed && segments > 0) e[0].angle = -Dot3(e[0].direction, e[segments - 1].direction);
}

void SolveChainPositions(S_CLOTH_CHAIN& chain, S_VECTOR4* positions, S_TRIDIAGONAL_ROW* rows, float stiffness) {
    S_CLOTH_CHAIN_ELEMENT* e = chain.Elements();
    const std::uint32_t n = chain.count;
    if (n < 2) return;
    if ((chain.flags & kChainClosed) != 0) {
        // The closing segment does not fit a tridiagonal system, so a loop is corrected segment by
        // segment, half at each end. stiffness acts only in this branch.
        for (std::uint32_t i = 0; i < n; ++i) {
            const float w = e[i].stretch * stiffness * 0.5f;
            S_VECTOR4& p = positions[e[i].particle];
            S_VECTOR4& q = positions[e[i + 1 < n ? i + 1 : 0].particle];
            p = Add(p, Scale(e[i].direction, w));
            q = Sub(q, Scale(e[i].direction, w));
        }
        return;
    }
    if (n == 2) {
        SolvePair(chain, positions, e[0].stretch);
        return;
    }
    // rows needs n - 1 entries. Directions are those from before the move, so a bent chain meets
    // its rest lengths only approximately.
    for (std::uint32_t k = 0; k + 1 < n; ++k) rows[k].r = e[k].stretch;
    OpenChainRows(chain, rows);
    ApplyOpenCorrections(chain, rows, positions);
}

void SolveChainVelocities(S_CLOTH_CHAIN& chain, S_VECTOR4* velocities, S_TRIDIAGONAL_ROW* rows, float stiffness) {
    (void)stiffness;
    const S_CLOTH_CHAIN_ELEMENT* e = chain.Elements();
    const std::uint32_t n = chain.count;
    if (n < 2 || (chain.flags & kChainClosed) != 0) return;
    // The speed at which segment k grows, which the solve then removes. For a free pair moving at
    // 1 and 3 along the segment it is 2, and both end up at 2.
    const auto relative = [&](std::uint32_t k) {
        return Dot3(Sub(velocities[e[k + 1].particle], velocities[e[k].particle]), e[k].direction);
    };
    if (n == 2) {
        SolvePair(chain, velocities, relative(0));
        return;
    }
    for (std::uint32_t k = 0; k + 1 < n; ++k) rows[k].r = relative(k);
    OpenChainRows(chain, rows);
    ApplyOpenCorrections(chain, rows, velocities);
}

// Thomas algorithm, in place: the solution ends up in r, and c is overwritten, so the rows must be
// filled again before another solve. There is no pivoting, so the first b and each reduced
// diagonal must not be zero.
void SolveTridiagonal(S_TRIDIAGONAL_ROW* rows, std::uint32_t n) {
    if (n == 0) return;
    rows[0].c = rows[0].c / rows[0].b;
    rows[0].r = rows[0].r / rows[0].b;
    for (std::uint32_t k = 1; k < n; ++k) {
        const float m = 1.0f / (rows[k].b - rows[k].a * rows[k - 1].c);
        rows[k].c = rows[k].c * m;
        rows[k].r = (rows[k].r - rows[k].a * rows[k - 1].r) * m;
    }
    // The index is lowered inside the test, so the unsigned k runs from n - 2 to 0 and stops; n =
    // 1 makes no pass.
    for (std::uint32_t k = n - 1; k-- > 0;) rows[k].r = rows[k].r - rows[k].c * rows[k + 1].r;
}

}  // namespace vhgl
