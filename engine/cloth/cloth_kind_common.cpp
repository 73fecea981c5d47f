/*
 * Turns frame time into sub-steps, skins bound particles, integrates grid particles and corrects
 * them against distance, direction and angle limits. Node matrices, from a snapshot or else the
 * model, become a palette relative to the root, and the skinning blends that palette into
 * positions and normals. Particle data lives in arrays the caller owns, so the constraint
 * functions change positions in place and the result depends on the order they are called in.
 * Scratch memory is a stack on the cloth set: the caller pops once for each push that succeeded.
 */
#include "engine/cloth/cloth_kind_common.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/cloth/cloth_helpers.h"
#include "engine/cloth/cloth_scratch.h"
#include "engine/cloth/cloth_set.h"
#include "engine/cloth/cloth_shapes.h"
#include "engine/cloth/cloth_vector.h"
#include "engine/scene/model_object.h"
#include "engine/system/allocator.h"
#include "engine/system/matrix.h"
#include "engine/system/rotation.h"
#include "platform/sync.h"

namespace vhgl::cloth {

namespace {
constexpr float kPi = 3.1415927f;
// Segments this short give no usable direction, so the grid constraints take another path instead
// of dividing by the length.
constexpr float kTiny = 1.1920929e-3f;

// Adds or removes a single turn, which is enough for the difference of two atan2 angles: 3.0 -
// (-3.0) = 6.0 becomes about -0.283.
float Wrap(float v) {
    if (v > kPi) return v - 2.0f * kPi;
    if (v < -kPi) return v + 2.0f * kPi;
    return v;
}
}  // namespace

// Only the pointer is kept, so the critical section must outlive the guard.
KindLock::KindLock(platform::CriticalSection* lock) : lock_(lock) {
    if (lock_ != nullptr) lock_->Enter();
}
KindLock::~KindLock() {
    if (lock_ != nullptr) lock_->Leave();
}

void* AllocClothBlock(S_CLOTH_SET& set, std::uint32_t size) {
    // The bound keeps the size positive after the cast to a signed 32-bit integer.
    if (set.allocator == nullptr || size > 0x7FFFFFF0u) return nullptr;
    return set.allocator->AllocAlignedZero(static_cast<std::int32_t>(size), 16, S_ALLOC_TAG{8, 0});
}

void* PushClothScratch(S_CLOTH_SET& set, std::uint32_t size) {
    return set.scratch != nullptr ? PushScratch(*set.scratch, size) : nullptr;
}
// Reads the scratch pointer without a test, so call it only after a push that succeeded.
void PopClothScratch(S_CLOTH_SET& set) { PopScratch(*set.scratch); }

S_MATRIX NodeWorld(CClothBaseObject& cloth, const S_CLOTH_NODE_SNAPSHOT* snapshot, std::int32_t node) {
    if (snapshot != nullptr) {
        const auto raw = static_cast<std::uint32_t>(node);
        const S_CLOTH_SNAPSHOT_NODE_SET& s = snapshot->sets[(raw & kSecondNodeSetBit) != 0 ? 1 : 0];
        const std::uint32_t index = raw & ~kSecondNodeSetBit;
        // A node the snapshot does not cover (no matrices, index past the map, negative entry)
        // falls through to the model, which gets the node number with its high bit intact.
        if (s.nodeMatrices != nullptr && s.map != nullptr && index < s.mapLength && s.map[index] >= 0) {
            return s.nodeMatrices[s.map[index]];
        }
    }
    S_MATRIX m = MatrixIdentity();
    if (cloth.model != nullptr) cloth.model->GetNodeWorldMatrix(node, &m);
    return m;
}

S_MATRIX RootInverseOf(CClothBaseObject& cloth, const S_CLOTH_NODE_SNAPSHOT* snapshot) {
    S_MATRIX inverse = MatrixIdentity();
    // The snapshot holds the root's forward matrix and it is inverted here; the model hands out an
    // inverse directly. With neither, the result is the identity.
    if (snapshot != nullptr && snapshot->root != nullptr) {
        InvertAffine(inverse, *snapshot->root);
    } else if (cloth.model != nullptr) {
        cloth.model->GetNodeInverseMatrix(cloth.rootNode, &inverse);
    }
    return inverse;
}

const S_CLOTH_BONE_ENTRY* BoneList(const CModelData* data, std::int32_t index, std::uint32_t* count) {
    *count = 0;
    if (data == nullptr || data->boneLists == nullptr || index < 0 ||
        static_cast<std::uint32_t>(index) >= data->boneListCount || data->boneLists[index] == nullptr) {
        return nullptr;
    }
    const std::uint8_t* list = data->boneLists[index];
    // The list is a plain byte block, so the count is copied out rather than read through a cast
    // pointer; the entries begin right after its four bytes.
    std::memcpy(count, list, sizeof *count);
    return reinterpret_cast<const S_CLOTH_BONE_ENTRY*>(list + 4);
}

void BuildBonePalette(CClothBaseObject& cloth, const S_CLOTH_BONE_ENTRY* list, std::uint32_t count,
                      const S_CLOTH_NODE_SNAPSHOT* snapshot, S_MATRIX* palette) {
    const S_MATRIX rootInverse = RootInverseOf(cloth, snapshot);
    for (std::uint32_t e = 0; e < count; ++e) {
        const auto raw = static_cast<std::uint32_t>(list[e].matrix);
        const CModelData* data = (raw & kSecondNodeSetBit) != 0 ? cloth.secondModelData : cloth.modelData;
        const std::uint32_t index = raw & ~kSecondNodeSetBit;
        S_MATRIX bind = MatrixIdentity();
        // A matrix index out of range leaves the bind matrix at identity, so the entry still
        // follows its node.
        if (data != nullptr && data->matrices != nullptr && index < data->matrixCount) bind = data->matrices[index];
        // With row vectors the leftmost matrix acts first: bind inverse, then node to world, then
        // world to root space.
        palette[e] = MatrixMultiply(MatrixMultiply(bind, NodeWorld(cloth, snapshot, list[e].node)), rootInverse);
    }
}

void SkinBindings(const S_CLOTH_SKIN_BINDING* bindings, std::uint32_t n, const S_VECTOR4* rest,
                  const S_MATRIX* palette, std::uint32_t paletteCount, S_VECTOR4* positions, S_VECTOR4* normals,
                  bool unitCorner) {
    const S_MATRIX identity = MatrixIdentity();
    // A bone index past the palette reads as identity, which keeps that share of the particle at
    // its rest position.
    const auto entry = [&](std::uint8_t b) -> const S_MATRIX& { return b < paletteCount ? palette[b] : identity; };
    for (std::uint32_t i = 0; i < n; ++i) {
        const S_CLOTH_SKIN_BINDING& b = bindings[i];
        S_MATRIX m{};
        // With a count of 0 or 1 the first bone counts in full and its weight is not read.
        if (b.count < 2) {
            m = entry(b.bones[0]);
        } else {
            const std::uint32_t k = std::min(b.count, 4u);
            for (std::uint32_t j = 0; j < k; ++j) {
                const S_MATRIX& p = entry(b.bones[j]);
                for (int r = 0; r < 4; ++r) {
                    for (int c = 0; c < 4; ++c) m.m[r][c] += p.m[r][c] * b.weights[j];
                }
            }
        }
        // Weights that do not add up to 1 show in the corner: 0.5 and 0.4 over matrices with
        // corner 1 give 0.9.
        if (unitCorner) m.m[3][3] = 1.0f;
        positions[i] = Transform(rest[i], m);
        S_VECTOR4 normal = Normalized3(Rotate(S_VECTOR4{b.normal[0], b.normal[1], b.normal[2], 0.0f}, m));
        // Set after normalising, so the stored fourth component arrives unchanged.
        normal.w = b.normalW;
        normals[i] = normal;
    }
}

float ClothSpeedLimit(const CClothBaseObject& cloth) {
    float limit = std::numeric_limits<float>::max();
    if (g_ClothGlobalSettings.useGlobalSpeedLimit != 0) limit = std::min(limit, g_ClothGlobalSettings.speedLimit);
    if ((cloth.flags & kClothSpeedLimit) != 0) limit = std::min(limit, cloth.speedLimit);
    return limit;
}

void ApplySpeedLimit(S_VECTOR4& v, float limit) {
    const float s = std::sqrt(Length2(v));
    // The direction stays: (30, 40, 0, 0) has length 50, and a limit of 25 halves it to (15, 20,
    // 0, 0).
    if (limit < s && s > 1.1920929e-5f && limit > 1.0f) v = Scale(v, limit / s);
}

std::uint32_t ScheduleSteps(float& remainder, float rate, float dt, std::uint32_t cap, bool keepCut) {
    if (!(rate > 0.0f)) return 0;
    const float t = remainder + dt;
    // Rounds to the nearest step, so the remainder can go negative. At rate 60 from remainder 0,
    // dt 0.03 gives floor(2.3) = 2 steps and leaves about -0.0033, which the next frame pays back.
    const float steps = std::floor(rate * t + 0.5f);
    if (!(steps > 0.0f)) {
        remainder = t;
        return 0;
    }
    // Compared as floats before the conversion, since a float too large for the integer type has
    // no defined result.
    if (steps > static_cast<float>(cap)) {
        // At rate 60 with cap 1 and t = 0.05, three steps were due: keepCut carries about 0.033
        // over, otherwise that time is dropped.
        remainder = keepCut ? t - static_cast<float>(cap) / rate : 0.0f;
        return cap;
    }
    const auto k = static_cast<std::uint32_t>(steps);
    remainder = t - static_cast<float>(k) / rate;
    return k;
}

S_VECTOR4 GustWind(const S_VECTOR4& wind, const S_VECTOR4& normal, float strength, const S_VECTOR4& samplePoint) {
    const float w2 = Length2(wind);
    if (!(w2 > 1e-6f) || !(strength > 0.0f)) return wind;
    const float noise = ImprovedNoise(samplePoint.x, samplePoint.y, samplePoint.z);
    // Negative noise uses a strength of at most 1, so for a unit normal and noise within [-1, 1] a
    // lull cannot reverse the wind. With strength 2, noise 0.5 gives f = 1 but noise -0.5 gives
    // -0.5.
    const float f = noise >= 0.0f ? noise * strength : noise * std::min(strength, 1.0f);
    return Scale(wind, 1.0f + f * Dot3(normal, wind) / std::sqrt(w2));
}

void GridRestFrame(const S_VECTOR4* rest, std::uint32_t n, const void* links, std::uint32_t stride, S_MATRIX& frame,
                   S_MATRIX& inverse) {
    S_VECTOR4 left{0, 0, 0, 0};
    S_VECTOR4 down{0, 0, 0, 0};
    const auto* base = static_cast<const std::uint8_t*>(links);
    for (std::uint32_t i = 0; i < n; ++i) {
        const auto* t = reinterpret_cast<const S_CLOTH_TOPOLOGY*>(base + static_cast<std::size_t>(i) * stride);
        if (t->firstPrevious >= 0 && static_cast<std::uint32_t>(t->firstPrevious) < n) {
            // Each link adds a unit direction, so long segments weigh no more than short ones.
            left = Add(left, Normalized3(Sub(rest[t->firstPrevious], rest[i])));
        }
        if (t->secondNext >= 0 && static_cast<std::uint32_t>(t->secondNext) < n) {
            down = Add(down, Normalized3(Sub(rest[t->secondNext], rest[i])));
        }
    }
    left = Normalized3(left);
    down = Normalized3(down);
    const S_VECTOR4 row2 = Cross3(left, down);
    frame = MatrixIdentity();
    // Row 0 is left without its part along down. Left (0.8, 0.6, 0) and down (0, 1, 0) give row 2
    // = (0, 0, 0.8) and row 0 = (0.8, 0, 0); such rows are not unit length, hence the general
    // inverse below.
    SetRow(frame, 0, Cross3(down, row2));
    SetRow(frame, 1, S_VECTOR4{down.x, down.y, down.z, 0.0f});
    SetRow(frame, 2, row2);
    inverse = MatrixIdentity();
    if (!MatrixInverse(inverse, frame)) inverse = MatrixIdentity();
}

void PullTowards(S_VECTOR4* x, std::int32_t q, std::int32_t p, float length, float weight) {
    const S_VECTOR4 e = Sub(x[p], x[q]);
    const float l = std::sqrt(Length2(e));
    if (std::fabs(l) > kTiny) {
        // Only q moves; p acts as the anchor. At distance 3, length 2 and weight 0.5, q moves 0.5
        // towards p; when too close it is pushed away.
        x[q] = Add(x[q], Scale(e, (l - length) / l * weight));
    } else {
        x[q].x += length;
    }
}

void SatisfyDistancePair(S_VECTOR4* x, std::int32_t a, std::int32_t b, float length, float stiffness) {
    const S_VECTOR4 e = Sub(x[b], x[a]);
    const float l = std::sqrt(Length2(e));
    if (std::fabs(l) <= kTiny) {
        // Coincident particles have no direction between them, so one is shifted along x by the
        // full length, whatever the stiffness.
        x[a].x += length;
        return;
    }
    // Each end takes half the error: at distance 3, length 2 and stiffness 1, f is 1/6 and both
    // move 0.5 towards each other.
    const float f = (l - length) / l * stiffness * 0.5f;
    x[a] = Add(x[a], Scale(e, f));
    x[b] = Sub(x[b], Scale(e, f));
}

void BlendTowardRestDirection(S_VECTOR4* x, std::int32_t q, std::int32_t p, const S_VECTOR4& rest, float weight) {
    const S_VECTOR4 e = Sub(x[q], x[p]);
    const float l = std::sqrt(Length2(e));
    if (std::fabs(l) <= kTiny) return;
    // The current segment is reduced to unit length first, so the weight blends two directions
    // when rest is a unit vector; the segment keeps its length l.
    const S_VECTOR4 dir = Normalized3(Add(Scale(rest, weight), Scale(e, (1.0f - weight) / l)));
    x[q] = S_VECTOR4{x[p].x + dir.x * l, x[p].y + dir.y * l, x[p].z + dir.z * l, x[p].w};
}

S_VECTOR4 LimitSwingAndTilt(const S_VECTOR4& c, const S_VECTOR4& r, float swingMin, float swingMax, float tiltMin,
                            float tiltMax, float swingCorrection, float tiltCorrection) {
    // Swing is the angle around the x axis, from z towards y; tilt is the angle away from +x, from
    // 0 to pi.
    const auto swingOf = [](const S_VECTOR4& v) { return std::atan2(v.y, v.z); };
    const auto tiltOf = [](const S_VECTOR4& v) { return std::atan2(std::sqrt(v.z * v.z + v.y * v.y), v.x); };
    const float sc = swingOf(c), sr = swingOf(r);
    const float ds = Wrap(sc - sr);
    // The inner min keeps the lower bound from exceeding the upper, as std::clamp requires. With
    // rest swing 0, limits of -0.5 and 0.5 and a current 0.8, the excess is 0.3, and a correction
    // of 0.5 leaves 0.65.
    const float swingExcess = Wrap(sc - (std::clamp(ds, std::min(swingMin, swingMax), swingMax) + sr));
    const float swing = sc - swingExcess * swingCorrection;
    const float tc = tiltOf(c), tr = tiltOf(r);
    const float dv = Wrap(tc - tr);
    const float tiltExcess = Wrap(tc - (std::clamp(dv, std::min(tiltMin, tiltMax), tiltMax) + tr));
    const float tilt = tc - tiltExcess * tiltCorrection;
    float ss = 0, cs = 1, st = 0, ct = 1;
    SinCos(swing, &ss, &cs);
    SinCos(tilt, &st, &ct);
    // A unit direction; the length of c is lost and the caller has to restore it.
    return S_VECTOR4{ct, st * ss, st * cs, 1.0f};
}

void IntegrateGridParticle(const S_GRID_STEP& s, S_VECTOR4& x, S_VECTOR4& xp, const S_VECTOR4& n, float falloff) {
    const S_CLOTH_ROOT_FRAME& f = *s.frame;
    S_VECTOR4 wind = f.wind;
    if (Length2(wind) > 1e-6f && s.windStrength > 0.0f) {
        // The noise point goes through the root's world matrix, so the gust pattern does not
        // travel along with the root.
        wind = GustWind(wind, n, s.windStrength, Scale(Add(Transform(x, s.root), s.noiseOffset), s.noiseScale));
    }
    S_VECTOR4 d = Sub(x, xp);
    d.w = 0.0f;
    const float speed = std::sqrt(Length2(d));
    if (speed > s.speedLimit && speed > 1.1920929e-5f && s.speedLimit > 1.0f) d = Scale(d, s.speedLimit / speed);
    const S_VECTOR4& omega = f.angularVelocity;
    // Positions are relative to a turning root, so gravity is joined by the Euler, centrifugal and
    // Coriolis terms.
    S_VECTOR4 a = Sub(Sub(Sub(f.gravity, Cross3(f.angularAcceleration, x)), Cross3(omega, Cross3(omega, x))),
                      Scale(Cross3(omega, d), 2.0f));
    const S_VECTOR4 u = Sub(Add(Add(f.linearVelocity, d), Cross3(omega, x)), wind);
    // Splits the relative motion into parts along and across the normal, each with its own drag;
    // this needs a unit normal.
    const S_VECTOR4 un = Scale(n, Dot3(u, n));
    a = Sub(a, Add(Scale(un, s.normalDrag), Scale(Sub(u, un), s.tangentialDrag)));
    // Falloff scales the acceleration only; at 0 the particle still carries on with its damped
    // motion.
    a = Scale(a, falloff);
    // Must come before x changes, because the next step derives its motion from x - xp.
    xp = x;
    x.x += d.x * s.keep + a.x * s.h2;
    x.y += d.y * s.keep + a.y * s.h2;
    x.z += d.z * s.keep + a.z * s.h2;
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

bool PushCollisionScratch(CClothBaseObject& cloth, std::uint32_t count, std::uint32_t size, float totalTime,
                          std::uint32_t subSteps, const S_CLOTH_NODE_SNAPSHOT* snapshot, S_CLOTH_COLLISION_SHAPE*& shapes,
                          void*& contacts, std::uint32_t& pushes) {
    // Held across both pushes and the collider update, so the collider count that sizes the shape
    // array is the one used to fill it.
    KindLock guard(cloth.lock);
    shapes = static_cast<S_CLOTH_COLLISION_SHAPE*>(
        PushClothScratch(*cloth.set, cloth.colliderCount * static_cast<std::uint32_t>(sizeof(S_CLOTH_COLLISION_SHAPE))));
    if (shapes == nullptr) return false;
    ++pushes;
    contacts = PushClothScratch(*cloth.set, count * size);
    // Here pushes already includes the shape block, so the caller must pop it even though the
    // result is false.
    if (contacts == nullptr) return false;
    ++pushes;
    cloth.UpdateColliderStates(cloth.colliderCount, shapes, totalTime, subSteps, snapshot);
    return true;
}

S_MATRIX RigidInverse(const S_MATRIX& f) {
    S_MATRIX out = MatrixIdentity();
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) out.m[r][c] = f.m[c][r];
    }
    const S_VECTOR4 t = Row(f, 3);
    // Holds only for unit rows at right angles. With t = (5, 0, 0), row 0 = (0, 1, 0) and row 1 =
    // (-1, 0, 0), the translation is (0, 5, 0).
    out.m[3][0] = -Dot3(t, Row(f, 0));
    out.m[3][1] = -Dot3(t, Row(f, 1));
    out.m[3][2] = -Dot3(t, Row(f, 2));
    return out;
}

void TurnFrameOnto(S_MATRIX& frame, const S_VECTOR4& u) {
    const S_VECTOR4 x = Row(frame, 0);
    S_QUATERNION q{};
    RotationBetweenVectors(q, S_VECTOR3{x.x, x.y, x.z}, S_VECTOR3{u.x, u.y, u.z});
    S_MATRIX turn{};
    MatrixFromQuaternionTranslation(turn, q, S_VECTOR3{0, 0, 0});
    S_VECTOR4 y = Rotate(Row(frame, 1), turn);
    S_VECTOR4 z = Rotate(Row(frame, 2), turn);
    y.w = 0.0f;
    z.w = 0.0f;
    // Takes u itself rather than the turned row, so row 0 matches it exactly; u must be a unit
    // vector. The translation's x, y and z stay as they were.
    SetRow(frame, 0, S_VECTOR4{u.x, u.y, u.z, 0.0f});
    SetRow(frame, 1, y);
    SetRow(frame, 2, z);
    frame.m[3][3] = 1.0f;
}

}  // namespace vhgl::cloth
