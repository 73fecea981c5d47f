// G2A motions from the writer: header versions and channel words, the key search, clamping at
// the end, single keys, the samplers into transforms and matrices, Slerp, rotation vectors, the
// quantisation round trip, and files that are cut short or name tables past their end.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/io/input_stream.h"
#include "engine/scene/motion_data.h"
#include "engine/system/system.h"
#include "tests/engine/graphics_device_fixture.h"
#include "tools/databuild/g2a_writer.h"

namespace {

using namespace databuild;
using vhgl::CMotionData2;

// Node 1 turns about y from 0 to 1 radian over frames 0-10, then to 3 by frame 20; it moves in x
// from 0 to 4 over the whole motion (a single key); node 0 has a fixed scale.
G2aMotion Walk() {
    G2aMotion m;
    // Thirty frames at 10 per second make a three-second motion, so frame n lies at n / 10 seconds
    // in the tests below.
    m.frameCount = 30;
    m.framesPerSecond = 10.0f;
    G2aChannel turn;
    turn.node = 1;
    turn.curves = {LinearG2aCurve(0, {0, 10, 20}, {{0, 0, 0}, {0, 1, 0}, {0, 3, 0}})};
    G2aCurve move;
    move.kind = 1;
    // The only key is at frame 0, so its segment stretches to the last frame. The second
    // coefficient triple is the linear term: x = 4 * t with t = frame / 30, which gives 4 * 5 / 30
    // = 0.667 at frame 5.
    move.keyFrames = {0};
    move.segments = {G2aSegment{{{0, 0, 0}, {4, 0, 0}, {0, 0, 0}, {0, 0, 0}}}};
    turn.curves.push_back(move);
    G2aChannel grow;
    grow.node = 0;
    // With no key frames and one value the curve is constant. Kind 2 is scale, next to 0 for
    // rotation and 1 for translation.
    grow.curves = {LinearG2aCurve(2, {}, {{2, 2, 2}})};
    G2aChannel elsewhere;
    // The fixture's map has three entries, so id 9 lies beyond it. The reader must still count
    // this channel, while the samplers have to pass over it.
    elsewhere.node = 9;  // not in the skeleton
    elsewhere.curves = {LinearG2aCurve(1, {}, {{1, 1, 1}})};
    m.channels = {turn, grow, elsewhere};
    return m;
}

class MotionDataTest : public zorel::test::GraphicsDeviceTest {
protected:
    // Copies the bytes into the fixture, so they outlive the local stream; the next Read replaces
    // them. Null means that either the stream did not open or the reader refused the file. A
    // motion that does come back belongs to the caller, who must Release it.
    CMotionData2* Read(const std::string& bytes) {
        block_.assign(bytes.begin(), bytes.end());
        vhgl::CByteArrayInputStream stream;
        if (!stream.Open(block_.data(), 0, static_cast<std::uint32_t>(block_.size()))) return nullptr;
        return vhgl::ReadMotionData2(&stream, nullptr);
    }
    void SetUp() override {
        GraphicsDeviceTest::SetUp();
        // The map is the identity, so node ids and local indices agree in these tests. The rest
        // values (scale 1, translation y 5) differ from anything Walk() animates, which shows
        // whether a sampler kept or replaced them.
        for (int i = 0; i < 3; ++i) {
            rest_[i] = vhgl::S_BIND_POSE_RECORD{{1, 1, 1}, -1, {0, 0, 0, 1}, {0, 5, 0}, 1};
            map_[i] = static_cast<std::int16_t>(i);
        }
        // The skeleton only points at the fixture's arrays; a change to rest_ or map_ is seen
        // through it at once.
        skeleton_.mapLength = 3;
        skeleton_.map = map_;
        skeleton_.nodeCount = 3;
        skeleton_.bindPose = rest_;
    }
    std::vector<std::uint8_t> block_;
    vhgl::S_BIND_POSE_RECORD rest_[3];
    std::int16_t map_[3];
    vhgl::S_MODEL_SKELETON_SET skeleton_;
};

// Writes the same motion under each version and reads it back. Channel flag 1 is expected to come
// back as all 32 bits of mappedIds, flag 0 as none, and an unknown version as a null motion.
TEST_F(MotionDataTest, HeaderVersionsAndChannelWords) {
    struct Row {
        const char* version;
        std::uint8_t flags;
        bool reads;
        std::uint32_t mapped;
    } const rows[] = {{"0100", 0, true, 0}, {"0200", 0, true, 0}, {"0300", 1, true, 0xFFFFFFFFu},
                      {"0300", 0, true, 0}, {"0400", 1, true, 0xFFFFFFFFu}, {"0500", 0, false, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.version);
        G2aMotion m = Walk();
        m.version = row.version;
        m.channelFlags = row.flags;
        // Written for every version, but only "0400" is expected to give the 7 back; the others
        // read 0.
        m.headerFlag = 7;
        CMotionData2* motion = Read(WriteG2a(m));
        ASSERT_EQ(motion != nullptr, row.reads);
        // A refused version has passed its check by now, and there is no object to look at or
        // release.
        if (motion == nullptr) continue;
        EXPECT_EQ(motion->channelCount, 3u);
        EXPECT_EQ(motion->mappedIds, row.mapped);
        EXPECT_EQ(motion->headerFlag, std::string(row.version) == "0400" ? 7 : 0);
        EXPECT_EQ(motion->frameCount, 30u);
        EXPECT_EQ(motion->Release(), 0);
    }
    // "0200" with a channel word of 3 and "0300" with 0x31: three channels each.
    std::string early = WriteG2a([] { G2aMotion m = Walk(); m.version = "0200"; return m; }());
    std::uint16_t word = 0;
    // Copied out because the file is a plain byte string. The early word is the bare count 3,
    // while 0x31 is (3 << 4) | 1: the count moved up four bits to make room for the low ones.
    std::memcpy(&word, early.data() + 18, 2);
    EXPECT_EQ(word, 3);
    std::string late = WriteG2a(Walk());
    std::memcpy(&word, late.data() + 18, 2);
    EXPECT_EQ(word, 0x31);
}

// Frame 15 (1.5 s) lies halfway between the keys at 10 and 20, so the turn is 1 + (3 - 1) * 0.5 =
// 2, while the move is 4 * 15 / 30 = 2. Time 2.0 falls exactly on the last key. From there the
// turn holds 3, and the move still grows until frame 30.
TEST_F(MotionDataTest, KeySearchClampAndSingleKey) {
    CMotionData2* m = Read(WriteG2a(Walk()));
    ASSERT_NE(m, nullptr);
    float v[3];
    struct Row {
        float time;
        float turn;
        float move;
    } const rows[] = {{0.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 4.0f / 6.0f}, {1.5f, 2.0f, 2.0f},
                      {2.0f, 3.0f, 4.0f * 20.0f / 30.0f}, {9.0f, 3.0f, 4.0f}, {-1.0f, 0.0f, 0.0f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.time);
        // Frame16 gives the frame in 16.16 fixed point: 0.5 s at 10 frames per second is frame 5,
        // or 5 * 65536. Times outside the motion are clamped to its ends.
        const std::uint32_t f = m->Frame16(row.time);
        // The return value is the curve's kind, not a success flag, so 0 here means rotation. Both
        // calls write to v, so the turn has to be checked before the second one.
        EXPECT_EQ(m->EvaluateCurve(0, 0, f, v), 0);
        EXPECT_NEAR(v[1], row.turn, 1e-4f);
        EXPECT_EQ(m->EvaluateCurve(0, 1, f, v), 1);
        EXPECT_NEAR(v[0], row.move, 1e-4f) << "a single key spans the whole motion";
    }
    EXPECT_EQ(m->Frame16(100.0f), 30u * 65536u);
    // Channel 0 has two curves, so index 2 is one past the end and yields -1, which is no valid
    // kind.
    EXPECT_EQ(m->EvaluateCurve(0, 2, 0, v), -1);
    EXPECT_EQ(m->Release(), 0);
}

// Runs one motion through each sampler. Those that write transforms start from a fresh copy of the
// rest pose, since nodes and parts without a curve must keep what was there.
TEST_F(MotionDataTest, Samplers) {
    CMotionData2* m = Read(WriteG2a(Walk()));
    ASSERT_NE(m, nullptr);
    vhgl::S_BIND_POSE_RECORD t[3] = {rest_[0], rest_[1], rest_[2]};
    // At frame 5 the rotation vector is (0, 0.5, 0). A quaternion holds the half angle, hence sin
    // and cos of 0.25.
    vhgl::SampleToQuaternionTransforms(skeleton_, t, *m, 0.5f);
    EXPECT_NEAR(t[1].rotation[1], std::sin(0.25f), 1e-4f);
    EXPECT_NEAR(t[1].rotation[3], std::cos(0.25f), 1e-4f);
    EXPECT_NEAR(t[1].translation[0], 4.0f / 6.0f, 1e-4f);
    EXPECT_EQ(t[1].scale[0], 1.0f) << "no scale curve: the rest scale";
    EXPECT_EQ(t[0].scale[0], 2.0f);
    EXPECT_EQ(t[0].translation[1], 5.0f) << "no translation curve: the rest translation";
    EXPECT_EQ(t[2].translation[1], 5.0f) << "untouched";

    vhgl::S_BIND_POSE_RECORD r[3] = {rest_[0], rest_[1], rest_[2]};
    vhgl::SampleToTransforms(skeleton_, r, *m, 0.5f);
    // This sampler stores the rotation vector itself and sets w to 0, unlike the quaternion one
    // above.
    EXPECT_NEAR(r[1].rotation[1], 0.5f, 1e-4f);
    EXPECT_EQ(r[1].rotation[3], 0.0f);
    // Blends into the pose the previous call left, so the order matters: the turn goes from 0.5
    // halfway to 1 and gives 0.75, and x goes from 0.667 halfway to 1.333 and gives 1.
    vhgl::BlendIntoTransforms(skeleton_, r, *m, 1.0f, 0.5f);
    EXPECT_NEAR(r[1].rotation[1], 0.75f, 2e-3f);
    EXPECT_NEAR(r[1].translation[0], (4.0f / 6.0f + 4.0f / 3.0f) / 2.0f, 1e-4f);

    vhgl::S_MATRIX nodes[3] = {};
    vhgl::SampleToNodeMatrices(skeleton_, nodes, *m, 0.0f);
    EXPECT_EQ(nodes[0].m[0][0], 2.0f);
    // Translation sits in the fourth row, so the matrices are laid out for row vectors.
    EXPECT_EQ(nodes[0].m[3][1], 5.0f);

    vhgl::S_BIND_POSE_RECORD q[3] = {rest_[0], rest_[1], rest_[2]};
    // Mask 2 takes the sampled value whole in spite of the weight 0.5; a half blend with the rest
    // pose would give about sin(0.125) instead of sin(0.25).
    const std::uint8_t mask[3] = {0, 2, 3};
    vhgl::SampleMaskedQuaternionTransforms(mask, skeleton_, q, *m, 0.5f, 0.5f);
    EXPECT_EQ(q[0].scale[0], 1.0f) << "mask 0 leaves the node";
    EXPECT_NEAR(q[1].rotation[1], std::sin(0.25f), 1e-4f);
    vhgl::BlendTwoToNodeMatrices(skeleton_, nodes, *m, *m, 0.0f, 1.0f, 0.5f);
    EXPECT_NEAR(nodes[1].m[3][0], (0.0f + 4.0f / 3.0f) / 2.0f, 1e-4f);
    vhgl::S_VECTOR4 rotation{};
    vhgl::S_VECTOR4 translation{};
    // Takes a Frame16 position rather than seconds. The rotation is again a plain vector, but here
    // w is 1.
    vhgl::SamplePath(*m, &rotation, &translation, nullptr, nullptr, nullptr, 0, m->Frame16(0.5f));
    EXPECT_NEAR(rotation.y, 0.5f, 1e-4f);
    EXPECT_EQ(rotation.w, 1.0f);
    EXPECT_NEAR(translation.x, 4.0f / 6.0f, 1e-4f);
    EXPECT_EQ(m->Release(), 0);
}

// All blends start from the identity, so the dot product is simply b's w. For 0.95 the weights are
// plain 0.75 and 0.25, giving w = 0.9875 with no renormalising afterwards. For -0.95 b's weight
// changes sign, which takes the shorter way round and makes x negative.
TEST(MotionRotations, SlerpAndRotationVectors) {
    const vhgl::S_QUATERNION a{0, 0, 0, 1};
    const float s = std::sqrt(1.0f - 0.95f * 0.95f);
    vhgl::S_QUATERNION out{};
    vhgl::Slerp(out, a, vhgl::S_QUATERNION{s, 0, 0, 0.95f}, 0.25f);
    EXPECT_FLOAT_EQ(out.w, 0.75f + 0.25f * 0.95f) << "0.95 interpolates linearly";
    vhgl::Slerp(out, a, vhgl::S_QUATERNION{s, 0, 0, -0.95f}, 0.25f);
    EXPECT_FLOAT_EQ(out.w, 0.75f + 0.25f * 0.95f) << "-0.95 subtracts b's share";
    EXPECT_FLOAT_EQ(out.x, -0.25f * s);
    // The dot product is 0 here, far from the linear case, so the true arc is followed: half of
    // the 90 degrees between the quaternions is 45.
    vhgl::Slerp(out, a, vhgl::S_QUATERNION{1, 0, 0, 0}, 0.5f);
    EXPECT_NEAR(out.x, std::sin(0.7853982f), 5e-3f) << "within the series' accuracy";
    EXPECT_NEAR(out.w, std::cos(0.7853982f), 5e-3f);
    // A zero vector has no axis to divide out, so the result must be the exact identity and not a
    // NaN.
    const vhgl::S_QUATERNION zero = vhgl::QuaternionFromRotationVector(vhgl::S_VECTOR3{0, 0, 0});
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(zero.w, 1.0f);
    // The vector is about 0.37 radians long, well below pi, so the quaternion leads back to this
    // same vector and not to an equivalent one.
    const vhgl::S_VECTOR3 back = vhgl::RotationVectorFromQuaternion(vhgl::QuaternionFromRotationVector({0.3f, -0.2f, 0.1f}));
    EXPECT_NEAR(back.x, 0.3f, 1e-5f);
    EXPECT_NEAR(back.y, -0.2f, 1e-5f);
}

TEST_F(MotionDataTest, QuantisationRoundTrip) {
    const float values[] = {0.0f, 1e-4f, -0.33333f, 3.14159f, -123.456f, 4000.5f};
    for (float v : values) {
        G2aMotion m;
        m.frameCount = 10;
        G2aChannel c;
        // One constant translation key holds v with both signs and its half. The error bound comes
        // from v, the largest of the three. Up to a magnitude of 8 the fixed 2^-16 decides; above
        // it the bound grows with the value, to about 0.0077 for 4000.5.
        c.curves = {LinearG2aCurve(1, {}, {{v, -v, v * 0.5f}})};
        m.channels = {c};
        CMotionData2* motion = Read(WriteG2a(m));
        ASSERT_NE(motion, nullptr);
        float out[3];
        ASSERT_EQ(motion->EvaluateCurve(0, 0, 0, out), 1);
        // Half a step: 2^-15 at the smallest exponent, else 19 magnitude bits of the value.
        const float step = std::max(std::ldexp(1.0f, -16), std::fabs(v) / 524288.0f) * 1.01f;
        EXPECT_NEAR(out[0], v, step) << v;
        EXPECT_NEAR(out[1], -v, step) << v;
        EXPECT_NEAR(out[2], v * 0.5f, step) << v;
        EXPECT_EQ(motion->Release(), 0);
    }
}

TEST_F(MotionDataTest, TruncatedAndLyingFilesAreRefused) {
    const std::string bytes = WriteG2a(Walk());
    // Each proper prefix, the empty one included, must give null: the reader may not hand out a
    // partly filled motion.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        CMotionData2* m = Read(bytes.substr(0, n));
        EXPECT_EQ(m, nullptr) << "cut at " << n;
        if (m != nullptr) (void)m->Release();
    }
    // The offsets follow Walk()'s layout: channel records start at 28, the three take 12 bytes,
    // and the first curve's record comes next. Adding a channel to Walk() moves the later fields,
    // and these numbers with them.
    struct Lie {
        const char* name;
        std::size_t at;  // byte offset in the file
        std::uint32_t value;
        std::size_t width;
    } const lies[] = {{"channel's curves past the headers", 28 + 0 + 2, 0x100, 2},
                      {"key block index past the blocks", 28 + 12 + 4, 50, 4},
                      {"key count past the headers", 28 + 12 + 2, 400, 2},
                      {"more key blocks than the file", 24, 1000, 4}};
    for (const Lie& lie : lies) {
        SCOPED_TRACE(lie.name);
        std::string broken = bytes;
        // For width 2 this copies the low half of the value, which holds on a little-endian host;
        // both such values fit 16 bits.
        std::memcpy(broken.data() + lie.at, &lie.value, lie.width);
        CMotionData2* m = Read(broken);
        EXPECT_EQ(m, nullptr);
        if (m != nullptr) (void)m->Release();
    }
}

}  // namespace
