/*
 * Plays motions stored as raw bytes in a caller's pack, turning each track's curves into a
 * skeleton's local transforms or node matrices. A sampler clamps its time to the pack's duration,
 * finds the motion's track list, maps each track's global node id to a local index and evaluates
 * the track over that node's rest pose. The result is stored, mixed into what the caller already
 * holds, or built into a matrix, and two packs can be blended track by track. Nothing is cached
 * between calls: offsets are read from the bytes and checked each time, and nodes without a usable
 * track keep their previous output.
 */
#include "engine/scene/motion_pack.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/scene/motion_data.h"
#include "engine/system/matrix.h"
#include "engine/system/rotation.h"

namespace vhgl {

namespace {

// Curves per track kind, indexed by kinds 0 to 8. The counts must agree with what Evaluate reads:
// kind 5, for example, reads 3 scale, 3 Euler and 3 translation curves, which gives 9.
constexpr std::uint32_t kCurveCount[9] = {0, 3, 4, 6, 7, 9, 10, 6, 7};

// Reads through memcpy, so the offset needs no alignment. A read past the end gives 0, which
// callers then see as an empty count or a zero offset.
std::uint32_t U32(const S_MOTION_PACK& p, std::size_t at) {
    std::uint32_t v = 0;
    if (at + 4 <= p.size) std::memcpy(&v, p.bytes + at, 4);
    return v;
}
float F32(const S_MOTION_PACK& p, std::size_t at) {
    float v = 0.0f;
    if (at + 4 <= p.size) std::memcpy(&v, p.bytes + at, 4);
    return v;
}

// A track inside the pack: its start, kind and curve count, checked whole.
struct S_TRACK {
    // Byte offset from the start of the pack; the track's curve offsets are relative to it.
    std::size_t at = 0;
    // At most 8 once TrackAt has returned true.
    std::uint32_t kind = 0;
    std::uint32_t node = 0;
};

// The value of curve k of a track at time x; false when the curve reaches past the pack.
bool Curve(const S_MOTION_PACK& p, const S_TRACK& track, std::uint32_t k, float x, float* out) {
    // After the 4-byte kind, each curve has an 8-byte entry: its segment count, then its data
    // offset in 16-byte units from the track's start. Curve 2 therefore has its count at byte 20
    // and its offset at byte 24.
    const std::uint32_t segments = U32(p, track.at + 4 + 8 * std::size_t{k});
    const std::uint64_t data = track.at + 16ull * U32(p, track.at + 8 + 8 * std::size_t{k});
    // Each segment takes 20 bytes, 16 of coefficients and 4 of end time. Testing data against the
    // size first keeps the unsigned subtraction from wrapping, and refusing zero segments keeps
    // segments - 1 below valid.
    if (segments == 0 || data > p.size || std::uint64_t{segments} * 20 > p.size - data) return false;
    // The end times follow the coefficients of all segments, so they start 16 bytes per segment
    // into the data.
    const std::size_t ends = static_cast<std::size_t>(data) + 16 * std::size_t{segments};
    // The first segment whose end time is beyond x; the last one at or past the end.
    std::uint32_t lo = 0;
    std::uint32_t hi = segments - 1;
    // The search needs ascending end times. With ends 0.5 and 1.0 and x = 0.75, mid = 0 fails the
    // test and lo becomes 1; x = 0.5 also picks segment 1, because the comparison is strict.
    while (lo < hi) {
        const std::uint32_t mid = (lo + hi) / 2;
        if (F32(p, ends + 4 * std::size_t{mid}) > x) hi = mid;
        else lo = mid + 1;
    }
    const float end = F32(p, ends + 4 * std::size_t{lo});
    const float start = lo == 0 ? 0.0f : F32(p, ends + 4 * std::size_t{lo - 1});
    // Time runs from 0 to 1 within each segment: between 0.5 and 1.0, x = 0.75 gives t = 0.5. A
    // segment of no length uses t = 0, which avoids a division by zero, and the clamp holds the
    // last value past the end.
    const float t = end > start ? std::clamp((x - start) / (end - start), 0.0f, 1.0f) : 0.0f;
    // Four floats per segment, highest power first, so at t = 0 the value is the fourth one.
    const std::size_t c = static_cast<std::size_t>(data) + 16 * std::size_t{lo};
    *out = ((F32(p, c) * t + F32(p, c + 4)) * t + F32(p, c + 8)) * t + F32(p, c + 12);
    return true;
}

// The track list of one motion: its start and its track count (0 when it does not fit).
std::uint32_t TrackList(const S_MOTION_PACK& p, std::uint32_t motion, std::uint64_t* list) {
    // The table of motion offsets starts at byte 32 and this motion's entry takes 4 bytes, hence
    // 36. Its value counts 16-byte units from byte 32: a stored 1 puts the list at (1 + 2) * 16 =
    // 48.
    if (p.bytes == nullptr || std::uint64_t{motion} * 4 + 36 > p.size) return 0;
    *list = (std::uint64_t{U32(p, 32 + 4 * std::size_t{motion})} + 2) * 16;
    if (*list + 4 > p.size) return 0;
    std::uint16_t count = 0;
    std::memcpy(&count, p.bytes + *list, 2);
    // A list whose entries do not all fit counts as empty instead of being cut short. The check
    // above ensures that size - list cannot wrap.
    return std::uint64_t{count} * 8 + 4 > p.size - *list ? 0 : count;
}

// Track i of a list, false when it reaches past the pack.
bool TrackAt(const S_MOTION_PACK& p, std::uint64_t list, std::uint32_t i, S_TRACK* track) {
    // List entries are 8 bytes after a 4-byte head: the node id, then the track's offset in
    // 16-byte units from the list's start, not from the pack's.
    track->node = U32(p, static_cast<std::size_t>(list) + 4 + 8 * std::size_t{i});
    const std::uint64_t at = list + 16ull * U32(p, static_cast<std::size_t>(list) + 8 + 8 * std::size_t{i});
    if (at + 4 > p.size) return false;
    track->at = static_cast<std::size_t>(at);
    track->kind = U32(p, track->at);
    // The kind is tested before it indexes kCurveCount. Only the track's table of curve entries is
    // covered here; Curve checks the data they point to.
    return track->kind <= 8 && 4 + 8ull * kCurveCount[track->kind] <= p.size - at;
}

// Walks the tracks of one motion that lie inside the pack.
template <typename Fn>
void ForEachTrack(const S_MOTION_PACK& p, std::uint32_t motion, Fn&& fn) {
    std::uint64_t list = 0;
    const std::uint32_t count = TrackList(p, motion, &list);
    for (std::uint32_t i = 0; i < count; ++i) {
        S_TRACK track;
        // A track that fails its check is passed over and the walk goes on. If two tracks name one
        // node, the later one is applied after the earlier.
        if (TrackAt(p, list, i, &track)) fn(track);
    }
}

// Maps a global node id to a local index, or -1 when the skeleton does not have it. A missing bind
// pose also gives -1, because callers index bindPose with the result.
int LocalNode(const S_MODEL_SKELETON_SET& s, std::uint32_t id) {
    if (s.bindPose == nullptr || id >= s.mapLength) return -1;
    const int node = s.map[id];
    return node >= 0 && static_cast<std::uint32_t>(node) < s.nodeCount ? node : -1;
}

// A track's values: what it does not animate comes from the rest transform.
struct S_TRACK_VALUE {
    float scale[3];
    float rotation[4];  // a quaternion, or Euler angles with w 0
    float translation[3];
    // Says how to read rotation, and selects the path in MixToward and NodeMatrixOf, so it must
    // change together with rotation.
    bool euler;
};

// Starts from the rest pose and overwrites the components whose curves can be read, so a failed
// curve leaves its own component at rest. Kind 0 has no curves and returns the rest pose as a
// quaternion value.
S_TRACK_VALUE Evaluate(const S_MOTION_PACK& p, const S_TRACK& track, const S_BIND_POSE_RECORD& rest, float x) {
    S_TRACK_VALUE v{};
    std::memcpy(v.scale, rest.scale, 12);
    std::memcpy(v.rotation, rest.rotation, 16);
    std::memcpy(v.translation, rest.translation, 12);
    const std::uint32_t kind = track.kind;
    v.euler = kind == 1 || kind == 3 || kind == 5 || kind == 7;
    // The curve index runs on across the read calls, so their order is the storage order: scale,
    // rotation, translation. In kind 6 these are curves 0-2, 3-6 and 7-9.
    std::uint32_t k = 0;
    auto read = [&](float* out, std::uint32_t n) {
        for (std::uint32_t i = 0; i < n; ++i, ++k) {
            float value = 0.0f;
            if (Curve(p, track, k, x, &value)) out[i] = value;
        }
    };
    if (kind >= 5) read(v.scale, 3);
    if (kind != 0) {
        if (v.euler) {
            v.rotation[3] = 0.0f;
            read(v.rotation, 3);
        } else {
            read(v.rotation, 4);
            // The four components come from separate cubics, so together they need not have unit
            // length.
            const S_QUATERNION q = QuaternionNormalize(S_QUATERNION{v.rotation[0], v.rotation[1], v.rotation[2], v.rotation[3]});
            v.rotation[0] = q.x;
            v.rotation[1] = q.y;
            v.rotation[2] = q.z;
            v.rotation[3] = q.w;
        }
    }
    if (kind >= 3 && kind <= 6) read(v.translation, 3);
    return v;
}

// The inner max keeps the upper bound from falling below 0, as std::clamp requires for a negative
// duration.
float Clamp(const S_MOTION_PACK& p, float time) { return std::clamp(time, 0.0f, std::max(0.0f, PackDuration(p))); }

void Store(S_BIND_POSE_RECORD& t, const S_TRACK_VALUE& v) {
    std::memcpy(t.scale, v.scale, 12);
    std::memcpy(t.rotation, v.rotation, 16);
    std::memcpy(t.translation, v.translation, 12);
}

// Moves a scale, rotation and translation toward the track's values by w: linearly, the rotation
// by Slerp (renormalised) unless it is Euler angles.
void MixToward(float* scale, float* rotation, float* translation, const S_TRACK_VALUE& v, float w) {
    // Weight 0 keeps the destination and weight 1 gives the track's values. The destination's
    // rotation must already have the form v.euler states, since nothing is converted here;
    // BlendValues converts before it calls.
    for (int c = 0; c < 3; ++c) {
        scale[c] = scale[c] * (1.0f - w) + v.scale[c] * w;
        translation[c] = translation[c] * (1.0f - w) + v.translation[c] * w;
    }
    if (v.euler) {
        for (int c = 0; c < 3; ++c) rotation[c] = rotation[c] * (1.0f - w) + v.rotation[c] * w;
        return;
    }
    S_QUATERNION q{};
    Slerp(q, S_QUATERNION{rotation[0], rotation[1], rotation[2], rotation[3]},
          S_QUATERNION{v.rotation[0], v.rotation[1], v.rotation[2], v.rotation[3]}, w);
    // Slerp does not return a normalised result.
    q = QuaternionNormalize(q);
    rotation[0] = q.x;
    rotation[1] = q.y;
    rotation[2] = q.z;
    rotation[3] = q.w;
}

void BlendInto(S_BIND_POSE_RECORD& t, const S_TRACK_VALUE& v, float w) { MixToward(t.scale, t.rotation, t.translation, v, w); }

}  // namespace

float PackDuration(const S_MOTION_PACK& pack) { return pack.bytes != nullptr ? F32(pack, 16) : 0.0f; }

// Angles are in radians. Multiplying row r by scale[r] puts the scale before the rotation for row
// vectors. With z a quarter turn and the other angles 0, row 0 is (0, 1, 0) times scale[0].
S_MATRIX MatrixFromScaleEulerTranslation(const float scale[3], const float euler[3], const float translation[3]) {
    const float cx = std::cos(euler[0]), sx = std::sin(euler[0]);
    const float cy = std::cos(euler[1]), sy = std::sin(euler[1]);
    const float cz = std::cos(euler[2]), sz = std::sin(euler[2]);
    S_MATRIX rx = MatrixIdentity();
    rx.m[1][1] = cx;
    rx.m[1][2] = sx;
    rx.m[2][1] = -sx;
    rx.m[2][2] = cx;
    S_MATRIX ry = MatrixIdentity();
    ry.m[0][0] = cy;
    ry.m[0][2] = -sy;
    ry.m[2][0] = sy;
    ry.m[2][2] = cy;
    S_MATRIX rz = MatrixIdentity();
    rz.m[0][0] = cz;
    rz.m[0][1] = sz;
    rz.m[1][0] = -sz;
    rz.m[1][1] = cz;
    S_MATRIX m = MatrixMultiply(MatrixMultiply(rx, ry), rz);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) m.m[r][c] *= scale[r];
    }
    m.m[3][0] = translation[0];
    m.m[3][1] = translation[1];
    m.m[3][2] = translation[2];
    return m;
}

namespace {

// Scale is used when the skeleton has no head, when bit 0 of its flags is set, or when the pack
// forces it. Otherwise NodeMatrixOf drops even a scale that the track animates.
bool Scaled(const S_MODEL_SKELETON_SET& skeleton, const S_MOTION_PACK& pack) {
    return (skeleton.head == nullptr || (skeleton.head->skeletonFlags & 1) != 0) ||
           (pack.size > 13 && (pack.bytes[13] & kPackForceScale) != 0);
}

// The node matrix of a track's values: scale (or none), Euler angles or a quaternion, translation.
S_MATRIX NodeMatrixOf(const S_TRACK_VALUE& v, bool scaled) {
    const float one[3] = {1.0f, 1.0f, 1.0f};
    const float* scale = scaled ? v.scale : one;
    if (v.euler) return MatrixFromScaleEulerTranslation(scale, v.rotation, v.translation);
    S_MATRIX m{};
    MatrixFromQuaternionTranslation(m, S_QUATERNION{v.rotation[0], v.rotation[1], v.rotation[2], v.rotation[3]},
                                    S_VECTOR3{v.translation[0], v.translation[1], v.translation[2]});
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) m.m[r][c] *= scale[r];
    }
    return m;
}

// A track's rotation as a quaternion (Euler angles turned through their matrix).
void AsQuaternion(S_TRACK_VALUE& v) {
    if (!v.euler) return;
    const float one[3] = {1.0f, 1.0f, 1.0f};
    const float zero[3] = {0.0f, 0.0f, 0.0f};
    // Unit scale and zero translation leave a pure rotation in the matrix for the conversion.
    const S_QUATERNION q = QuaternionFromMatrix(MatrixFromScaleEulerTranslation(one, v.rotation, zero));
    v.rotation[0] = q.x;
    v.rotation[1] = q.y;
    v.rotation[2] = q.z;
    v.rotation[3] = q.w;
    v.euler = false;
}

// B's Euler angles turned to the other triple of the same rotation when that lies nearer A's.
void WrapEuler(const S_TRACK_VALUE& a, S_TRACK_VALUE& b) {
    constexpr float kPi = 3.1415927f;
    float other[3];
    // Turning x and z by half a turn and mirroring y about a quarter turn gives the same rotation.
    // The signs are chosen so that angles within one half turn of 0 stay in that range.
    other[0] = b.rotation[0] >= 0.0f ? b.rotation[0] - kPi : b.rotation[0] + kPi;
    other[1] = b.rotation[1] >= 0.0f ? kPi - b.rotation[1] : -kPi - b.rotation[1];
    other[2] = b.rotation[2] >= 0.0f ? b.rotation[2] - kPi : b.rotation[2] + kPi;
    float gain = 0.0f;
    // Sums how much nearer the other triple lies over the three angles. For A = (3, 3, 3) and B =
    // (-0.1, 0.1, -0.1), B is 9.1 away and the other triple, about 3.04 in each angle, only 0.12,
    // so B is replaced. A tie keeps B.
    for (int c = 0; c < 3; ++c) gain += std::fabs(b.rotation[c] - a.rotation[c]) - std::fabs(other[c] - a.rotation[c]);
    if (gain > 0.0f) std::memcpy(b.rotation, other, sizeof other);
}

// A blended with B by the weight: every quantity linearly for two Euler tracks, the rotation by
// Slerp (renormalised) otherwise.
S_TRACK_VALUE BlendValues(S_TRACK_VALUE a, S_TRACK_VALUE b, float w, bool wrapEuler) {
    if (a.euler && b.euler && wrapEuler) WrapEuler(a, b);
    // Mixed forms cannot be mixed component by component, so both become quaternions. The
    // arguments are copies, which leaves the caller's values as they were.
    if (a.euler != b.euler) {
        AsQuaternion(a);
        AsQuaternion(b);
    }
    S_TRACK_VALUE out = a;
    MixToward(out.scale, out.rotation, out.translation, b, w);
    return out;
}

// Walks A's track list, pairing track i with B's track i; mask by global node id (null: both).
void BlendPacks(const S_MODEL_SKELETON_SET& skeleton, S_MATRIX* nodeMatrices, const S_MOTION_PACK& packA,
                std::uint32_t motionA, const S_MOTION_PACK& packB, std::uint32_t motionB, const std::uint8_t* mask,
                std::uint32_t maskLength, float timeA, float timeB, float weight, bool wrapEuler) {
    const float xa = Clamp(packA, timeA);
    const float xb = Clamp(packB, timeB);
    // Pack A alone, with the skeleton, decides about scale, even for nodes that take B's values.
    const bool scaled = Scaled(skeleton, packA);
    std::uint64_t listA = 0;
    std::uint64_t listB = 0;
    const std::uint32_t countA = TrackList(packA, motionA, &listA);
    const std::uint32_t countB = TrackList(packB, motionB, &listB);
    for (std::uint32_t i = 0; i < countA; ++i) {
        S_TRACK a;
        if (!TrackAt(packA, listA, i, &a)) continue;
        const int node = LocalNode(skeleton, a.node);
        if (node < 0) continue;
        // Ids beyond the mask count as 0, and values outside 1 to 3 leave the node matrix
        // untouched.
        const std::uint8_t m = mask == nullptr ? 3 : (a.node < maskLength ? mask[a.node] : 0);
        if (m < 1 || m > 3) continue;
        const S_BIND_POSE_RECORD& rest = skeleton.bindPose[node];
        S_TRACK b;
        // A B track that names another node (or none) leaves A's values.
        const bool paired = i < countB && TrackAt(packB, listB, i, &b) && b.node == a.node;
        const S_TRACK_VALUE va = Evaluate(packA, a, rest, xa);
        // Without a paired B track, mask 3 falls back to A alone, while mask 2 writes nothing and
        // the matrix keeps what it held.
        if (m == 1 || (!paired && m == 3)) {
            nodeMatrices[node] = NodeMatrixOf(va, scaled);
        } else if (paired) {
            const S_TRACK_VALUE vb = Evaluate(packB, b, rest, xb);
            nodeMatrices[node] = NodeMatrixOf(m == 2 ? vb : BlendValues(va, vb, weight, wrapEuler), scaled);
        }
    }
}

}  // namespace

void SamplePackToNodeMatrices(const S_MODEL_SKELETON_SET& skeleton, S_MATRIX* nodeMatrices, const S_MOTION_PACK& pack,
                              std::uint32_t motion, float time) {
    const float x = Clamp(pack, time);
    const bool scaled = Scaled(skeleton, pack);
    ForEachTrack(pack, motion, [&](const S_TRACK& track) {
        const int node = LocalNode(skeleton, track.node);
        if (node >= 0) nodeMatrices[node] = NodeMatrixOf(Evaluate(pack, track, skeleton.bindPose[node], x), scaled);
    });
}

void BlendPacksToNodeMatrices(const S_MODEL_SKELETON_SET& skeleton, S_MATRIX* nodeMatrices, const S_MOTION_PACK& packA,
                              std::uint32_t motionA, const S_MOTION_PACK& packB, std::uint32_t motionB,
                              const std::uint8_t* mask, std::uint32_t maskLength, float timeA, float timeB, float weight,
                              bool wrapEuler) {
    // BlendPacks takes a null mask as "blend every node", so this entry must stop here;
    // BlendPacksAll is the one that passes null on purpose.
    if (mask == nullptr) return;
    BlendPacks(skeleton, nodeMatrices, packA, motionA, packB, motionB, mask, maskLength, timeA, timeB, weight, wrapEuler);
}

void BlendPacksAll(const S_MODEL_SKELETON_SET& skeleton, S_MATRIX* nodeMatrices, const S_MOTION_PACK& packA,
                   std::uint32_t motionA, const S_MOTION_PACK& packB, std::uint32_t motionB, float timeA, float timeB,
                   float weight, bool wrapEuler) {
    BlendPacks(skeleton, nodeMatrices, packA, motionA, packB, motionB, nullptr, 0, timeA, timeB, weight, wrapEuler);
}

// Writes by local node index, so transforms needs room for the skeleton's nodeCount records.
void SamplePackToTransforms(const S_MODEL_SKELETON_SET& skeleton, S_BIND_POSE_RECORD* transforms,
                            const S_MOTION_PACK& pack, std::uint32_t motion, float time) {
    const float x = Clamp(pack, time);
    ForEachTrack(pack, motion, [&](const S_TRACK& track) {
        const int node = LocalNode(skeleton, track.node);
        if (node >= 0) Store(transforms[node], Evaluate(pack, track, skeleton.bindPose[node], x));
    });
}

void SamplePackMasked(const S_MODEL_SKELETON_SET& skeleton, S_BIND_POSE_RECORD* transforms, const S_MOTION_PACK& pack,
                      std::uint32_t motion, float time, const std::uint8_t* mask, std::uint32_t maskLength, float weight) {
    const float x = Clamp(pack, time);
    ForEachTrack(pack, motion, [&](const S_TRACK& track) {
        const int node = LocalNode(skeleton, track.node);
        if (node < 0) return;
        const std::uint8_t m = mask == nullptr ? 3 : (track.node < maskLength ? mask[track.node] : 0);
        // Here 0, 1 and ids past the mask leave the transform as it is. Mask 3 mixes into its
        // present contents, so the caller must have filled it beforehand.
        if (m != 2 && m != 3) return;
        const S_TRACK_VALUE v = Evaluate(pack, track, skeleton.bindPose[node], x);
        if (m == 2) Store(transforms[node], v);
        else BlendInto(transforms[node], v, weight);
    });
}

void BlendPackIntoTransforms(const S_MODEL_SKELETON_SET& skeleton, S_BIND_POSE_RECORD* transforms,
                             const S_MOTION_PACK& pack, std::uint32_t motion, float time, float weight) {
    SamplePackMasked(skeleton, transforms, pack, motion, time, nullptr, 0, weight);
}

}  // namespace vhgl
