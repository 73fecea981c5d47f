/*
 * Loads key-framed motions from a stream and samples them at a time into local node transforms or
 * matrices. ReadMotionData2 puts the object, its channel and curve tables and its key blocks into
 * one allocation and checks the offsets they contain, which is why EvaluateCurve can read them
 * without bounds checks. A sampler turns seconds into a 16.16 frame with Frame16, finds the
 * skeleton node of each channel, and evaluates up to three curves over that node's rest transform.
 * Rotations travel either as quaternions or as rotation vectors, and both sides of a blend must
 * use the same form. Nodes that no channel drives are left as the caller had them.
 */
#include "engine/scene/motion_data.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "engine/io/input_stream.h"
#include "engine/system/allocator.h"
#include "engine/system/matrix.h"
#include "engine/system/rotation.h"
#include "engine/system/system.h"

namespace vhgl {

namespace {

constexpr S_ALLOC_TAG kMotionTag{kAllocCategoryScene, 0};
constexpr std::uint32_t kMagic = 0x4732415Fu;  // "_A2G"

// A version that is not listed gives 0, which makes ReadMotionData2 refuse the stream.
std::uint32_t VersionOf(std::uint32_t v) {
    if (v == 0x30303130u) return 100;  // "0100"
    if (v == 0x30303230u) return 200;
    if (v == 0x30303330u) return 300;
    if (v == 0x30303430u) return 400;
    return 0;
}

// Copied bytewise because the tables give no promise that p is aligned for the type.
std::uint16_t U16(const std::uint8_t* p) {
    std::uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
std::uint32_t U32(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// A curve header's bytes: kind, key count, first key block, then the padded key frames.
std::uint32_t CurveHeaderBytes(std::uint32_t keyCount) { return 8 + ((2 * keyCount + 3) & ~3u); }

// Reads a signed 20-bit field and scales it by 2^(exponent - 15). With exponent 0, raw 0x08000 is
// 1.0, and raw 0xFFFFF becomes -1 after the sign step, so -1/32768.
float Component(std::uint64_t c, int shift, int exponent) {
    auto raw = static_cast<std::int32_t>((c >> shift) & 0xFFFFF);
    if ((raw & 0x80000) != 0) raw -= 0x100000;
    return std::ldexp(static_cast<float>(raw), exponent - 15);
}

}  // namespace

CMotionData2::~CMotionData2() = default;

void CMotionData2::OnLastRelease() {
    // Kept in a local because the destructor ends the object's life before Free is called. The
    // tables share the object's allocation, so this one Free returns them too.
    IMemoryAllocator* a = allocator;
    this->~CMotionData2();
    a->Free(this);
}

std::uint32_t CMotionData2::Frame16(float time) const {
    // The argument order matters: std::max returns its first argument when the comparison fails,
    // so a NaN time becomes 0, as a negative time does.
    const double t = std::max(0.0f, time);
    const double f = static_cast<double>(framesPerSecond) * t * 65536.0;
    const double end = static_cast<double>(frameCount) * 65536.0;
    // The result is a frame number in 16.16 fixed point, held between 0 and the end: 30 frames per
    // second at 0.5 s gives frame 15, or 983040. A product that is not finite gives the end. The
    // end fits in 32 bits because frameCount is read from 16 bits, so it is at most 65535 x 65536.
    return static_cast<std::uint32_t>(std::min(end, std::isfinite(f) ? std::max(0.0, f) : end));
}

// Returns the curve's kind, or -1 with out untouched when the channel has no such curve. The
// channel index is not checked here, so callers must keep it below channelCount.
int CMotionData2::EvaluateCurve(std::uint32_t channel, std::uint32_t curveIndex, std::uint32_t frame16, float* out) const {
    // The low 4 bits are the number of curves, the next 12 the node id, and the high 16 the offset
    // into curves in units of 4 bytes. 0x00030052 means 2 curves, id 5, offset 12.
    const std::uint32_t entry = channels[channel];
    if (curveIndex >= (entry & 0xF)) return -1;
    std::uint32_t at = (entry >> 16) * 4;
    // Headers vary in length with their key count, so the earlier ones must be walked to reach
    // this one. A curve with 3 keys takes 8 + 8 = 16 bytes.
    for (std::uint32_t k = 0; k < curveIndex; ++k) at += CurveHeaderBytes(U16(curves + at + 2));
    const std::uint8_t* h = curves + at;
    const std::uint32_t n = U16(h + 2);
    const std::uint32_t first = U32(h + 4);
    const std::uint8_t* frames = h + 8;
    std::uint32_t segment = 0;
    std::uint32_t start = 0;
    std::uint32_t end = frameCount;
    if (n == 1) {
        start = U16(frames);
        if (start > frame16 / 65536) start = 0;
    } else if (n >= 2) {
        // The last key frame at or before the frame.
        const std::uint32_t whole = frame16 / 65536;
        std::uint32_t lo = 0;
        std::uint32_t hi = n;
        // Key frame hi, when hi is below n, is always later than the wanted frame; key frame lo is
        // at or before it, unless lo is still 0. Keys 0, 10, 25 at frame 12 end with lo 1, so the
        // segment runs from 10 to 25. The key frames must be ascending for this to work.
        while (hi - lo > 1) {
            const std::uint32_t mid = (lo + hi) / 2;
            if (U16(frames + 2 * mid) <= whole) lo = mid;
            else hi = mid;
        }
        segment = lo;
        start = U16(frames + 2 * lo);
        // The last key has no successor, so its segment runs to the end of the motion.
        end = lo + 1 < n ? U16(frames + 2 * (lo + 1)) : frameCount;
    }
    float t = 0.0f;
    // Before the first key, or in a segment of no length, t stays 0 and the segment's starting
    // value is used. The test also keeps the unsigned subtraction from wrapping and the divisor
    // from being 0. At frame 12.5 between keys 10 and 25, t is 2.5 / 15, about 0.167.
    if (n >= 2 && end > start && frame16 >= start * 65536u) {
        t = static_cast<float>(static_cast<double>(frame16 - start * 65536u) / (static_cast<double>(end - start) * 65536.0));
    } else if (n < 2 && frameCount > 0) {
        // With fewer than two keys one block covers the whole motion: frame 25 of 100 gives t =
        // 0.25.
        t = static_cast<float>(static_cast<double>(frame16) / (static_cast<double>(frameCount) * 65536.0));
    }
    t = std::clamp(t, 0.0f, 1.0f);
    // One 32-byte block per segment: four 64-bit words with the constant, linear, quadratic and
    // cubic coefficients of x, y and z.
    const std::uint8_t* block = keys + 32 * std::size_t{first + segment};
    float value[3] = {0.0f, 0.0f, 0.0f};
    float power = 1.0f;
    for (int c = 0; c < 4; ++c) {
        std::uint64_t word;
        std::memcpy(&word, block + 8 * c, 8);
        // The top 4 bits are an exponent shared by the word's three components; x, y and z follow
        // in 20 bits each from the high end down.
        const int e = static_cast<int>(word >> 60);
        value[0] += Component(word, 40, e) * power;
        value[1] += Component(word, 20, e) * power;
        value[2] += Component(word, 0, e) * power;
        // Runs through 1, t, t squared and t cubed, one power for each word.
        power *= t;
    }
    std::memcpy(out, value, sizeof(value));
    return U16(h);
}

CMotionData2* ReadMotionData2(IInputStream* stream, IMemoryAllocator* allocator) {
    if (stream == nullptr) return nullptr;
    if (allocator == nullptr) allocator = GetDefaultAllocator();
    if (allocator == nullptr) return nullptr;
    std::uint8_t head[32] = {};
    if (stream->Read(head, 0, 8) != 8 || U32(head) != kMagic) return nullptr;
    const std::uint32_t version = VersionOf(U32(head + 4));
    if (version == 0) return nullptr;
    // The head is 32 bytes in version 400 and 28 in the others, so its length is known only after
    // the first 8 bytes are read.
    const std::uint32_t rest = version == 400 ? 24 : 20;
    if (stream->Read(head, 8, rest) != rest) return nullptr;
    const std::uint16_t word = U16(head + 18);
    // Up to version 200 the whole word is the channel count. Later versions keep flags in its low
    // 4 bits: 0x0321 is 50 channels with flags 1.
    const std::uint32_t channelCount = version <= 200 ? word : word >> 4;
    const std::uint32_t flags = version <= 200 ? 0 : word & 0xF;
    const std::uint32_t curveBytes = U32(head + 20);
    const std::uint32_t keyBlocks = U32(head + 24);
    const std::uint64_t body = 4 * std::uint64_t{channelCount} + curveBytes + 32 * std::uint64_t{keyBlocks};
    const std::uint64_t remaining = stream->Remaining();
    // Tested before anything is allocated, so a bad count cannot ask for more than the stream can
    // deliver. The 64 MiB cap also keeps the 32-bit casts and products below from overflowing.
    if (body > remaining || body > (64u << 20)) return nullptr;
    const std::size_t objectBytes = (sizeof(CMotionData2) + 31) & ~std::size_t{31};
    const std::size_t tables = 4 * std::size_t{channelCount} + curveBytes;
    // The tables are padded to 32 bytes so that the key blocks start aligned: 5 channels and 30
    // curve bytes make 50 bytes, padded to 64.
    const std::size_t size = objectBytes + ((tables + 31) & ~std::size_t{31}) + 32 * std::size_t{keyBlocks};
    auto* memory = static_cast<std::uint8_t*>(allocator->AllocAlignedZero(static_cast<std::int32_t>(size), 32, kMotionTag));
    if (memory == nullptr) return nullptr;
    auto* m = new (memory) CMotionData2();
    // Must be set before the object can be released, since OnLastRelease frees the block through
    // it.
    m->allocator = allocator;
    std::memcpy(&m->framesPerSecond, head + 12, 4);
    m->frameCount = U16(head + 16);
    m->channelFlags = static_cast<std::uint8_t>(flags);
    m->channelCount = static_cast<std::uint16_t>(channelCount);
    // Any flag bit makes NodeOf take channel ids through the skeleton's node map; with 0 they are
    // local node indexes.
    m->mappedIds = flags != 0 ? 0xFFFFFFFFu : 0;
    m->headerFlag = version == 400 ? head[28] : 0;
    auto* channels = reinterpret_cast<std::uint32_t*>(memory + objectBytes);
    std::uint8_t* curves = memory + objectBytes + 4 * std::size_t{channelCount};
    std::uint8_t* keys = memory + objectBytes + ((tables + 31) & ~std::size_t{31});
    m->channels = channels;
    m->curves = curves;
    m->keys = keys;
    m->curveBytes = curveBytes;
    m->keyBlockCount = keyBlocks;
    bool ok = stream->Read(memory, static_cast<std::uint32_t>(objectBytes), static_cast<std::uint32_t>(tables)) == tables &&
              stream->Read(keys, 0, 32 * keyBlocks) == 32 * keyBlocks;
    // Every channel's curves and the key blocks they name lie inside the tables.
    for (std::uint32_t c = 0; ok && c < channelCount; ++c) {
        std::uint64_t at = std::uint64_t{channels[c] >> 16} * 4;
        for (std::uint32_t k = 0; ok && k < (channels[c] & 0xF); ++k) {
            // The fixed 8 bytes of a header must lie inside the table before its key count and
            // first block can be read.
            if (at + 8 > curveBytes) {
                ok = false;
                break;
            }
            const std::uint32_t n = U16(curves + at + 2);
            const std::uint64_t first = U32(curves + at + 4);
            // A curve with no keys still counts as one block, because EvaluateCurve reads its
            // first block in any case. With first = 4 and 3 keys, at least 7 key blocks are
            // needed. The sum is done in 64 bits so a huge first cannot wrap.
            ok = at + CurveHeaderBytes(n) <= curveBytes && first + std::max<std::uint32_t>(n, 1) <= keyBlocks;
            at += CurveHeaderBytes(n);
        }
    }
    if (!ok) {
        (void)m->Release();
        return nullptr;
    }
    return m;
}

// ---- rotations

S_QUATERNION QuaternionFromRotationVector(const S_VECTOR3& v) {
    // The vector's direction is the axis and its length the angle in radians: (0, 0, 1.5708)
    // becomes about (0, 0, 0.7071, 0.7071).
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // sin(length / 2) / length tends to 0.5 as the length goes to 0, so this branch avoids
    // dividing by zero; a zero vector gives the identity.
    if (length <= kRotationEpsilon) return S_QUATERNION{v.x * 0.5f, v.y * 0.5f, v.z * 0.5f, std::cos(length * 0.5f)};
    const float s = std::sin(length * 0.5f) / length;
    return S_QUATERNION{v.x * s, v.y * s, v.z * s, std::cos(length * 0.5f)};
}

S_VECTOR3 RotationVectorFromQuaternion(const S_QUATERNION& q) {
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    if (length <= kRotationEpsilon) return S_VECTOR3{2.0f * q.x, 2.0f * q.y, 2.0f * q.z};
    // atan2 gives the half angle from the vector part's length and w, and the division turns the
    // vector part into a unit axis. For (0, 0, 0.7071, 0.7071) the half angle is 0.7854, so z
    // comes back as about 1.5708.
    const float s = 2.0f * std::atan2(length, q.w) / length;
    return S_VECTOR3{q.x * s, q.y * s, q.z * s};
}

void Slerp(S_QUATERNION& out, const S_QUATERNION& a, const S_QUATERNION& b, float w) {
    const float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    float wa = 1.0f - w;
    float wb = w;
    // Quaternions closer than this keep the linear weights, which also keeps the division by a
    // vanishing sine out of the way. The result is not normalised in either case.
    if (d > -0.9f && d < 0.9f) {
        const float d2 = d * d;
        // Arc cosine of d as a quarter turn minus a power series for the arc sine, which is
        // accurate enough only away from d = 1 and -1.
        float h = 1.5707964f - d * (1.0f + d2 * (0.16666667f + d2 * (0.075f + d2 * (0.04464286f + 0.041791946f * d2))));
        // Folds the angle to that of the absolute value of d, matching the sign flip of wb below:
        // d = -0.5 gives about 2.094, folded to 1.047. It also keeps h in the range where the sine
        // polynomial holds.
        if (h >= 1.5707964f) h = 3.1415927f - h;
        const float h2 = h * h;
        // sin(x) is taken as x (120 - 20 x^2 + x^4) / 120, so sin(v h) / sin(h) needs no
        // trigonometric call and the factors h and 120 cancel. At w = 0 the weights come out as 1
        // and 0.
        const float s = 1.0f / (h2 * h2 - 20.0f * h2 + 120.0f);
        const float v = 1.0f - w;
        wa = v * (v * v * v * v * h2 * h2 - 20.0f * v * v * h2 + 120.0f) * s;
        wb = w * (w * w * w * w * h2 * h2 - 20.0f * w * w * h2 + 120.0f) * s;
    }
    // q and -q are the same rotation, so turning b round takes the shorter way between the two.
    if (d < 0.0f) wb = -wb;
    out = S_QUATERNION{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

S_VECTOR3 SlerpRotationVectors(const S_VECTOR3& a, const S_VECTOR3& b, float weight) {
    S_QUATERNION q{};
    Slerp(q, QuaternionFromRotationVector(a), QuaternionFromRotationVector(b), weight);
    return RotationVectorFromQuaternion(q);
}

// ---- samplers

namespace {

// Says what the rotation array of a transform holds: three floats of a rotation vector with 0 in
// the fourth, or a quaternion.
enum class ESampleForm { RotationVector, Quaternion };

// The local node a channel drives, or -1.
int NodeOf(const S_MODEL_SKELETON_SET& skeleton, const CMotionData2& motion, std::uint32_t channel) {
    const std::uint32_t id = (motion.channels[channel] >> 4) & 0xFFF;
    std::int32_t node = static_cast<std::int32_t>(id);
    // An id beyond the map, or a node outside the skeleton, ends as -1, and ForEachChannel skips
    // the channel. A motion may thus name nodes this skeleton lacks.
    if (motion.mappedIds != 0) node = id < skeleton.mapLength ? skeleton.map[id] : -1;
    return node >= 0 && static_cast<std::uint32_t>(node) < skeleton.nodeCount ? node : -1;
}

// One channel sampled into a transform: the rest transform where it has no curve.
S_BIND_POSE_RECORD SampleChannel(const S_MODEL_SKELETON_SET& skeleton, const CMotionData2& motion, std::uint32_t channel,
                                 int node, std::uint32_t frame16, ESampleForm form) {
    // Starting from the rest transform means that a translation, rotation or scale without a curve
    // keeps its rest value. The rest rotation is a quaternion, hence the conversion for the other
    // form.
    S_BIND_POSE_RECORD t = skeleton.bindPose[node];
    if (form == ESampleForm::RotationVector) {
        const S_VECTOR3 v = RotationVectorFromQuaternion(S_QUATERNION{t.rotation[0], t.rotation[1], t.rotation[2], t.rotation[3]});
        t.rotation[0] = v.x;
        t.rotation[1] = v.y;
        t.rotation[2] = v.z;
        t.rotation[3] = 0.0f;
    }
    for (std::uint32_t k = 0; k < 3; ++k) {
        float v[3];
        const int kind = motion.EvaluateCurve(channel, k, frame16, v);
        // Curves are numbered without gaps, so the first missing one ends the search.
        if (kind < 0) break;
        if (kind == kCurveRotation) {
            if (form == ESampleForm::Quaternion) {
                const S_QUATERNION q = QuaternionFromRotationVector(S_VECTOR3{v[0], v[1], v[2]});
                t.rotation[0] = q.x;
                t.rotation[1] = q.y;
                t.rotation[2] = q.z;
                t.rotation[3] = q.w;
            } else {
                // Rotation curves already hold rotation vectors, so this form needs no conversion.
                std::memcpy(t.rotation, v, 12);
                t.rotation[3] = 0.0f;
            }
        } else if (kind == kCurveTranslation) {
            std::memcpy(t.translation, v, 12);
            t.unused = 1.0f;
        } else if (kind == kCurveScale) {
            std::memcpy(t.scale, v, 12);
        }
    }
    return t;
}

void Blend(S_BIND_POSE_RECORD& old, const S_BIND_POSE_RECORD& now, float w, ESampleForm form) {
    for (int c = 0; c < 3; ++c) {
        old.translation[c] = old.translation[c] * (1.0f - w) + now.translation[c] * w;
        old.scale[c] = old.scale[c] * (1.0f - w) + now.scale[c] * w;
    }
    old.unused = old.unused * (1.0f - w) + 1.0f * w;
    if (form == ESampleForm::RotationVector) {
        const S_VECTOR3 v = SlerpRotationVectors(S_VECTOR3{old.rotation[0], old.rotation[1], old.rotation[2]},
                                                 S_VECTOR3{now.rotation[0], now.rotation[1], now.rotation[2]}, w);
        old.rotation[0] = v.x;
        old.rotation[1] = v.y;
        old.rotation[2] = v.z;
        old.rotation[3] = 0.0f;
    } else {
        S_QUATERNION q{};
        Slerp(q, S_QUATERNION{old.rotation[0], old.rotation[1], old.rotation[2], old.rotation[3]},
              S_QUATERNION{now.rotation[0], now.rotation[1], now.rotation[2], now.rotation[3]}, w);
        old.rotation[0] = q.x;
        old.rotation[1] = q.y;
        old.rotation[2] = q.z;
        old.rotation[3] = q.w;
    }
}

template <typename Fn>
void ForEachChannel(const S_MODEL_SKELETON_SET& skeleton, const CMotionData2& motion, Fn&& fn) {
    // SampleChannel reads the rest pose, so without one no channel is visited. The nodes passed to
    // fn are below nodeCount, which lets callbacks index per-node arrays unchecked. If two
    // channels drive the same node, the later one is applied on top of the earlier.
    if (skeleton.bindPose == nullptr) return;
    for (std::uint32_t c = 0; c < motion.channelCount; ++c) {
        const int node = NodeOf(skeleton, motion, c);
        if (node >= 0) fn(c, node);
    }
}

}  // namespace

void SampleToTransforms(const S_MODEL_SKELETON_SET& s, S_BIND_POSE_RECORD* transforms, const CMotionData2& m, float time) {
    // Nodes without a channel are not written, so the caller must fill transforms beforehand, with
    // room for nodeCount entries.
    const std::uint32_t f = m.Frame16(time);
    ForEachChannel(s, m, [&](std::uint32_t c, int node) { transforms[node] = SampleChannel(s, m, c, node, f, ESampleForm::RotationVector); });
}

void SampleToQuaternionTransforms(const S_MODEL_SKELETON_SET& s, S_BIND_POSE_RECORD* transforms, const CMotionData2& m,
                                  float time) {
    const std::uint32_t f = m.Frame16(time);
    ForEachChannel(s, m, [&](std::uint32_t c, int node) { transforms[node] = SampleChannel(s, m, c, node, f, ESampleForm::Quaternion); });
}

void BlendIntoTransforms(const S_MODEL_SKELETON_SET& s, S_BIND_POSE_RECORD* transforms, const CMotionData2& m, float time,
                         float weight) {
    const std::uint32_t f = m.Frame16(time);
    // The rotations already in transforms must be rotation vectors, as SampleToTransforms leaves
    // them.
    ForEachChannel(s, m, [&](std::uint32_t c, int node) {
        Blend(transforms[node], SampleChannel(s, m, c, node, f, ESampleForm::RotationVector), weight, ESampleForm::RotationVector);
    });
}

void BlendIntoQuaternionTransforms(const S_MODEL_SKELETON_SET& s, S_BIND_POSE_RECORD* transforms, const CMotionData2& m,
                                   float time, float weight) {
    const std::uint32_t f = m.Frame16(time);
    // Here the transforms must hold quaternions; pair this with SampleToQuaternionTransforms.
    ForEachChannel(s, m, [&](std::uint32_t c, int node) {
        Blend(transforms[node], SampleChannel(s, m, c, node, f, ESampleForm::Quaternion), weight, ESampleForm::Quaternion);
    });
}

// Writes matrices local to the parent; nothing here composes them along the hierarchy.
void SampleToNodeMatrices(const S_MODEL_SKELETON_SET& s, S_MATRIX* nodeMatrices, const CMotionData2& m, float time) {
    const std::uint32_t f = m.Frame16(time);
    ForEachChannel(s, m, [&](std::uint32_t c, int node) {
        const S_BIND_POSE_RECORD t = SampleChannel(s, m, c, node, f, ESampleForm::Quaternion);
        S_MATRIX out{};
        MatrixFromQuaternionTranslation(out, S_QUATERNION{t.rotation[0], t.rotation[1], t.rotation[2], t.rotation[3]},
                                        S_VECTOR3{t.translation[0], t.translation[1], t.translation[2]});
        for (int r = 0; r < 3; ++r) {
            // Just the 3x3 part is scaled, row r by scale[r], so the translation in row 3 stays as
            // sampled.
            for (int k = 0; k < 3; ++k) out.m[r][k] *= t.scale[r];
        }
        nodeMatrices[node] = out;
    });
}

void SampleMaskedQuaternionTransforms(const std::uint8_t* mask, const S_MODEL_SKELETON_SET& s,
                                      S_BIND_POSE_RECORD* transforms, const CMotionData2& m, float time, float weight) {
    const std::uint32_t f = m.Frame16(time);
    ForEachChannel(s, m, [&](std::uint32_t c, int node) {
        // The mask has one byte per node: 2 replaces the transform and ignores weight, 3 blends by
        // weight, and other values leave the node alone without sampling it.
        if (mask[node] == 2) transforms[node] = SampleChannel(s, m, c, node, f, ESampleForm::Quaternion);
        else if (mask[node] == 3) Blend(transforms[node], SampleChannel(s, m, c, node, f, ESampleForm::Quaternion), weight, ESampleForm::Quaternion);
    });
}

void BlendTwoToNodeMatrices(const S_MODEL_SKELETON_SET& s, S_MATRIX* nodeMatrices, const CMotionData2& a,
                            const CMotionData2& b, float timeA, float timeB, float weight) {
    if (s.bindPose == nullptr) return;
    std::vector<S_BIND_POSE_RECORD> pose(s.bindPose, s.bindPose + s.nodeCount);
    // Marks the nodes whose scratch pose has been turned into rotation-vector form; the rest still
    // hold the quaternions copied from the rest pose.
    std::vector<std::uint8_t> touched(s.nodeCount, 0);
    const std::uint32_t fa = a.Frame16(timeA);
    const std::uint32_t fb = b.Frame16(timeB);
    ForEachChannel(s, a, [&](std::uint32_t c, int node) {
        pose[node] = SampleChannel(s, a, c, node, fa, ESampleForm::RotationVector);
        touched[node] = 1;
    });
    ForEachChannel(s, b, [&](std::uint32_t c, int node) {
        // A node driven by b alone is blended from the rest pose, whose quaternion must first
        // become a rotation vector to match b's sample. A node driven by a alone keeps a's sample
        // in full, whatever the weight.
        if (touched[node] == 0) {
            pose[node] = s.bindPose[node];
            const S_VECTOR3 v = RotationVectorFromQuaternion(S_QUATERNION{pose[node].rotation[0], pose[node].rotation[1], pose[node].rotation[2], pose[node].rotation[3]});
            pose[node].rotation[0] = v.x;
            pose[node].rotation[1] = v.y;
            pose[node].rotation[2] = v.z;
            pose[node].rotation[3] = 0.0f;
        }
        Blend(pose[node], SampleChannel(s, b, c, node, fb, ESampleForm::RotationVector), weight, ESampleForm::RotationVector);
        touched[node] = 1;
    });
    for (std::uint32_t n = 0; n < s.nodeCount; ++n) {
        // Nodes that neither motion drives keep the matrix the caller had there.
        if (touched[n] == 0) continue;
        const S_BIND_POSE_RECORD& t = pose[n];
        const S_VECTOR3 axis{t.rotation[0], t.rotation[1], t.rotation[2]};
        const float angle = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
        // The axis is passed with unit length; an angle near 0 has no usable axis, so the identity
        // stands in and the division is avoided.
        S_MATRIX m = angle > kRotationEpsilon ? MatrixRotationAxis(Vec3Scale(axis, 1.0f / angle), angle) : MatrixIdentity();
        // R x S: each column scaled.
        for (int r = 0; r < 3; ++r) {
            // SampleToNodeMatrices scales rows instead; with a uniform scale both orders give the
            // same matrix.
            for (int c = 0; c < 3; ++c) m.m[r][c] *= t.scale[c];
        }
        m.m[3][0] = t.translation[0];
        m.m[3][1] = t.translation[1];
        m.m[3][2] = t.translation[2];
        nodeMatrices[n] = m;
    }
}

// Reads one channel by its index, with no skeleton and no rest pose. Outputs whose curve is absent
// are left untouched, so callers set their defaults first, and any output pointer may be null.
void SamplePath(const CMotionData2& m, S_VECTOR4* rotationOut, S_VECTOR4* translationOut, float* x, float* y, float* z,
                std::uint32_t channel, std::uint32_t frame16) {
    if (channel >= m.channelCount) return;
    for (std::uint32_t k = 0; k < 3; ++k) {
        float v[3];
        const int kind = m.EvaluateCurve(channel, k, frame16, v);
        if (kind < 0) break;
        // The rotation is handed out as the raw rotation vector, not as a quaternion, although it
        // has a fourth component of 1.
        if (kind == kCurveRotation && rotationOut != nullptr) *rotationOut = S_VECTOR4{v[0], v[1], v[2], 1.0f};
        if (kind == kCurveTranslation && translationOut != nullptr) *translationOut = S_VECTOR4{v[0], v[1], v[2], 1.0f};
        if (kind == kCurveScale) {
            if (x != nullptr) *x = v[0];
            if (y != nullptr) *y = v[1];
            if (z != nullptr) *z = v[2];
        }
    }
}

}  // namespace vhgl
