// Motion packs from the writer: curve segments by end time, the track kinds' curve layouts, the
// samplers into transforms and node matrices, masks and blends, and packs whose offsets, counts
// or segments reach past the size the caller gives.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/scene/motion_data.h"
#include "engine/scene/motion_pack.h"
#include "engine/system/matrix.h"
#include "tools/databuild/motion_pack_writer.h"

namespace {

using namespace databuild;

// A two-node skeleton with a sparse map: id 0 is local node 0, id 2 is local node 1, and -1 marks
// ids 1 and 3 as absent. The skeleton points into the Rig itself, so a copied Rig would still
// refer to the first one's arrays; the tests keep it as a local.
struct Rig {
    vhgl::S_BIND_POSE_RECORD rest[2] = {{{1, 1, 1}, -1, {0, 0, 0, 1}, {0, 5, 0}, 1}, {{1, 1, 1}, 0, {0, 0, 0, 1}, {0, 1, 0}, 1}};
    std::int16_t map[4] = {0, -1, 1, -1};
    vhgl::S_MODEL_SKELETON_SET skeleton;
    Rig() {
        skeleton.mapLength = 4;
        skeleton.map = map;
        skeleton.nodeCount = 2;
        skeleton.bindPose = rest;
    }
};

// Node id 2 (local 1): Euler x rising 0 -> 1 over [0, 1) then 1 -> 3 over [1, 2), translation
// x 4 (kind 3); node id 0: a quaternion about y (kind 2).
MotionPack Pack() {
    MotionPack p;
    p.duration = 2.0f;
    PackTrack euler;
    euler.node = 2;
    euler.kind = 3;
    // Coefficients run from the highest power down, and time restarts in each segment: the first
    // is t, the second 2t + 1, so 1.5 s gives 2 * 0.5 + 1 = 2. The second list holds the segments'
    // end times. Kind 3 has six curves, Euler x, y, z and then translation x, y, z.
    euler.curves = {PackCurve{{{0, 0, 1, 0}, {0, 0, 2, 1}}, {1.0f, 2.0f}}, ConstantPackCurve(0, 2), ConstantPackCurve(0, 2),
                    ConstantPackCurve(4, 2), ConstantPackCurve(0, 2), ConstantPackCurve(0, 2)};
    PackTrack turn;
    turn.node = 0;
    turn.kind = 2;
    // Kind 2 has four curves, the quaternion's x, y, z and w. Equal y and w of 0.7071 are a
    // quarter turn about y.
    turn.curves = {ConstantPackCurve(0, 2), ConstantPackCurve(0.70710678f, 2), ConstantPackCurve(0, 2),
                   ConstantPackCurve(0.70710678f, 2)};
    PackTrack stranger;
    stranger.node = 3;  // not in the skeleton
    stranger.kind = 0;
    // Motion 0 has all three tracks, motion 1 only the turn, so a motion index other than 0 can be
    // tried as well.
    p.motions = {{euler, turn, stranger}, {turn}};
    return p;
}

TEST(MotionPack, SamplesTransformsAndMatrices) {
    Rig rig;
    const std::string bytes = WriteMotionPack(Pack());
    // The pack is a view of the bytes and their size and owns nothing, so the string has to stay
    // alive and unchanged while the pack is in use.
    const vhgl::S_MOTION_PACK pack{reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
    EXPECT_EQ(vhgl::PackDuration(pack), 2.0f);
    // Time 1.0 is the seam: the first segment ends at 1 and the second starts at 2 * 0 + 1, so
    // both agree. Times before 0 and after 2 hold the values at the ends.
    struct Row {
        float time;
        float angle;
    } const rows[] = {{0.0f, 0.0f}, {0.5f, 0.5f}, {1.0f, 1.0f}, {1.5f, 2.0f}, {2.0f, 3.0f}, {9.0f, 3.0f}, {-1.0f, 0.0f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.time);
        // Starts from the rest pose for each time, so a value left by an earlier row cannot make a
        // later one pass.
        vhgl::S_BIND_POSE_RECORD t[2] = {rig.rest[0], rig.rest[1]};
        vhgl::SamplePackToTransforms(rig.skeleton, t, pack, 0, row.time);
        EXPECT_NEAR(t[1].rotation[0], row.angle, 1e-5f);
        EXPECT_EQ(t[1].rotation[3], 0.0f) << "Euler angles";
        EXPECT_EQ(t[1].translation[0], 4.0f);
        EXPECT_EQ(t[1].scale[0], 1.0f) << "kind 3 keeps the rest scale";
        EXPECT_NEAR(t[0].rotation[1], 0.70710678f, 1e-6f);
        EXPECT_EQ(t[0].translation[1], 5.0f) << "kind 2 keeps the rest translation";
    }
    vhgl::S_MATRIX nodes[2] = {};
    // At 1.0 s the Euler x is 1 and the translation x is 4. The expected matrix is built from
    // these alone, so the node matrix is local: the turn of node 0 is not multiplied in.
    vhgl::SamplePackToNodeMatrices(rig.skeleton, nodes, pack, 0, 1.0f);
    const float scale[3] = {1, 1, 1};
    const float euler[3] = {1, 0, 0};
    const float move[3] = {4, 0, 0};
    const vhgl::S_MATRIX expected = vhgl::MatrixFromScaleEulerTranslation(scale, euler, move);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(nodes[1].m[r][c], expected.m[r][c], 1e-5f);
    }
    EXPECT_NEAR(nodes[0].m[0][2], -1.0f, 1e-5f) << "a quarter turn about y";
}

TEST(MotionPack, MasksAndBlends) {
    Rig rig;
    const std::string bytes = WriteMotionPack(Pack());
    const vhgl::S_MOTION_PACK pack{reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
    vhgl::S_BIND_POSE_RECORD t[2] = {rig.rest[0], rig.rest[1]};
    // Indexed by node id, not by local node: entry 0 (3, blend) is for local node 0 and entry 2
    // (1, leave) for local node 1.
    const std::uint8_t mask[4] = {3, 0, 1, 0};
    vhgl::SamplePackMasked(rig.skeleton, t, pack, 0, 1.0f, mask, 4, 0.5f);
    EXPECT_EQ(t[1].translation[0], 0.0f) << "mask 1 leaves the node";
    // Halfway from the identity to a quarter turn is an eighth turn, 0.785 radians, whose
    // quaternion holds the sine of half of that, 0.3927.
    EXPECT_NEAR(t[0].rotation[1], std::sin(0.3926991f), 3e-3f) << "half of a quarter turn, renormalised";
    // Works on the pose left by the masked call. Node 1 still has translation x 0 there, so half
    // of the way to 4 is 2.
    vhgl::BlendPackIntoTransforms(rig.skeleton, t, pack, 0, 1.0f, 0.5f);
    EXPECT_EQ(t[1].translation[0], 2.0f);
}

// A pack of constant tracks: Euler angles and translation x for node id 2, then node id 0.
MotionPack Constant(std::array<float, 3> euler, float move, std::uint32_t secondNode = 0) {
    // Constant values make the result independent of the sample time, so a test that uses this
    // pack sees the blending alone. The second track has no rotation, and its node id can be
    // changed to leave it without a partner in the other pack.
    MotionPack p;
    p.duration = 2.0f;
    PackTrack t;
    t.node = 2;
    t.kind = 3;
    for (float v : {euler[0], euler[1], euler[2], move, 0.0f, 0.0f}) t.curves.push_back(ConstantPackCurve(v, 2));
    PackTrack second;
    second.node = secondNode;
    second.kind = 3;
    // Curve 3 is translation x, after the three Euler curves.
    for (int k = 0; k < 6; ++k) second.curves.push_back(ConstantPackCurve(k == 3 ? move : 0.0f, 2));
    p.motions = {{t, second}};
    return p;
}

// Compares all sixteen elements with a matrix built from unit scale, the given Euler angles and a
// move along x, so stray values in other cells are caught too.
void ExpectMatrix(const vhgl::S_MATRIX& got, std::array<float, 3> euler, float move, const char* what) {
    const float scale[3] = {1, 1, 1};
    const float t[3] = {move, 0, 0};
    const vhgl::S_MATRIX expected = vhgl::MatrixFromScaleEulerTranslation(scale, euler.data(), t);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(got.m[r][c], expected.m[r][c], 1e-4f) << what << " [" << r << "][" << c << "]";
    }
}

// Mask 1 takes A, 2 takes B, 3 blends both and 0 writes nothing. Halfway between Euler x 1 and 2
// and moves 4 and 8 lie 1.5 and 6.
TEST(MotionPack, BlendsTwoPacksIntoNodeMatrices) {
    Rig rig;
    const std::string a = WriteMotionPack(Constant({1.0f, 0.0f, 0.0f}, 4.0f));
    const std::string b = WriteMotionPack(Constant({2.0f, 0.0f, 0.0f}, 8.0f));
    const std::string other = WriteMotionPack(Constant({2.0f, 0.0f, 0.0f}, 8.0f, 3));
    const vhgl::S_MOTION_PACK packA{reinterpret_cast<const std::uint8_t*>(a.data()), a.size()};
    const vhgl::S_MOTION_PACK packB{reinterpret_cast<const std::uint8_t*>(b.data()), b.size()};
    const vhgl::S_MOTION_PACK packOther{reinterpret_cast<const std::uint8_t*>(other.data()), other.size()};
    vhgl::S_MATRIX untouched{};
    // A marker no expected matrix has in this cell; finding it afterwards shows that the node was
    // not written.
    untouched.m[0][0] = 42.0f;
    struct Row {
        const char* name;
        std::uint8_t mask;  // for node id 2; node id 0 blends
        std::array<float, 3> euler;
        float move;
        bool touched;
    } const rows[] = {{"A alone", 1, {1, 0, 0}, 4, true},
                      {"B alone", 2, {2, 0, 0}, 8, true},
                      {"both halfway", 3, {1.5f, 0, 0}, 6, true},
                      {"neither", 0, {}, 0, false}};
    for (const Row& row : rows) {
        vhgl::S_MATRIX nodes[2] = {untouched, untouched};
        const std::uint8_t mask[3] = {3, 0, row.mask};
        vhgl::BlendPacksToNodeMatrices(rig.skeleton, nodes, packA, 0, packB, 0, mask, 3, 1.0f, 1.0f, 0.5f, false);
        if (row.touched) ExpectMatrix(nodes[1], row.euler, row.move, row.name);
        else EXPECT_EQ(nodes[1].m[0][0], 42.0f) << row.name;
        ExpectMatrix(nodes[0], {0, 0, 0}, 6.0f, "node id 0 blends");
    }
    vhgl::S_MATRIX nodes[2] = {untouched, untouched};
    // The weight is B's share: 1 + 0.25 * (2 - 1) = 1.25 for the angle and 4 + 0.25 * (8 - 4) = 5
    // for the move.
    vhgl::BlendPacksAll(rig.skeleton, nodes, packA, 0, packB, 0, 1.0f, 1.0f, 0.25f, false);
    ExpectMatrix(nodes[1], {1.25f, 0, 0}, 5.0f, "all tracks");
    // B's second track names another node: A's values stand for it.
    vhgl::BlendPacksAll(rig.skeleton, nodes, packA, 0, packOther, 0, 1.0f, 1.0f, 0.5f, false);
    // A blend with B would have given 6, so the 4 shows that A's track is used undiluted when B
    // has none for the node.
    ExpectMatrix(nodes[0], {0, 0, 0}, 4.0f, "unpaired");
}

// Euler angles (x, y, z) and (x + pi, pi - y, z + pi) describe one rotation. B's (-2.5, 0.3, -2.5)
// can thus be written (0.642, 2.842, 0.642), which lies much closer to A's (2.5, 2.8, 2.5). The
// last argument of BlendPacksAll selects whether that form may be used.
TEST(MotionPack, EulerWrapBlendsTheNearerFormOfTheSameRotation) {
    Rig rig;
    const std::array<float, 3> fromA{2.5f, 2.8f, 2.5f};
    const std::array<float, 3> fromB{-2.5f, 0.3f, -2.5f};
    const float pi = 3.1415927f;
    const std::array<float, 3> wrapped{-2.5f + pi, pi - 0.3f, -2.5f + pi};
    // The other form turns the same way.
    vhgl::S_MATRIX same[2] = {};
    // Checks the identity on its own first, so that a failure further down points at the blend and
    // not at the expected angles.
    ExpectMatrix(vhgl::MatrixFromScaleEulerTranslation(std::array<float, 3>{1, 1, 1}.data(), wrapped.data(),
                                                       std::array<float, 3>{0, 0, 0}.data()),
                 fromB, 0.0f, "the same rotation");
    const std::string a = WriteMotionPack(Constant(fromA, 0.0f));
    const std::string b = WriteMotionPack(Constant(fromB, 0.0f));
    const vhgl::S_MOTION_PACK packA{reinterpret_cast<const std::uint8_t*>(a.data()), a.size()};
    const vhgl::S_MOTION_PACK packB{reinterpret_cast<const std::uint8_t*>(b.data()), b.size()};
    vhgl::BlendPacksAll(rig.skeleton, same, packA, 0, packB, 0, 0.0f, 0.0f, 0.5f, true);
    // The midpoint with the nearer form is about (1.571, 2.821, 1.571). Without wrapping, the x
    // and z angles cancel to 0, which is a very different pose.
    ExpectMatrix(same[1], {(fromA[0] + wrapped[0]) / 2, (fromA[1] + wrapped[1]) / 2, (fromA[2] + wrapped[2]) / 2}, 0.0f,
                 "wrapped");
    vhgl::BlendPacksAll(rig.skeleton, same, packA, 0, packB, 0, 0.0f, 0.0f, 0.5f, false);
    ExpectMatrix(same[1], {0.0f, 1.55f, 0.0f}, 0.0f, "not wrapped");
}

TEST(MotionPack, SlerpRotationVectors) {
    // Takes and returns rotation vectors, so half of a quarter turn reads directly as 0.785. The
    // tolerance is wider than at weight 1, where the second vector must come back almost exactly.
    const vhgl::S_VECTOR3 half = vhgl::SlerpRotationVectors({0, 0, 0}, {0, 1.5707964f, 0}, 0.5f);
    EXPECT_NEAR(half.y, 0.7853982f, 3e-3f);
    EXPECT_NEAR(half.x, 0.0f, 1e-6f);
    const vhgl::S_VECTOR3 end = vhgl::SlerpRotationVectors({0.2f, 0, 0}, {0, 0, 0.4f}, 1.0f);
    EXPECT_NEAR(end.z, 0.4f, 1e-5f);
    EXPECT_NEAR(end.x, 0.0f, 1e-5f);
}

TEST(MotionPack, LyingPacksReadNothingPastTheirSize) {
    Rig rig;
    const std::string bytes = WriteMotionPack(Pack());
    // Most calls in this loop have no expectation on their result; the test is that they return
    // for every cut length, an empty pack included.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        const std::string cut = bytes.substr(0, n);
        // Copied into a vector of exactly the cut length, so a read past the given size also
        // leaves the filled storage, where a memory checker can report it.
        std::vector<std::uint8_t> exact(cut.begin(), cut.end());
        const vhgl::S_MOTION_PACK pack{exact.empty() ? nullptr : exact.data(), exact.size()};
        vhgl::S_BIND_POSE_RECORD t[2] = {rig.rest[0], rig.rest[1]};
        vhgl::S_MATRIX nodes[2] = {};
        vhgl::SamplePackToTransforms(rig.skeleton, t, pack, 0, 0.5f);
        vhgl::SamplePackToNodeMatrices(rig.skeleton, nodes, pack, 1, 0.5f);
        // The pack has only motions 0 and 1, so index 7 must be turned down by the count, whatever
        // the bytes after the table hold.
        vhgl::SamplePackToTransforms(rig.skeleton, t, pack, 7, 0.5f);
        vhgl::BlendPacksAll(rig.skeleton, nodes, pack, 0, pack, 1, 0.5f, 0.5f, 0.5f, true);
    }
    std::string lying = bytes;
    const std::uint32_t huge = 0x10000000u;
    std::memcpy(lying.data() + 32, &huge, 4);  // motion 0's list far past the end
    const vhgl::S_MOTION_PACK pack{reinterpret_cast<const std::uint8_t*>(lying.data()), lying.size()};
    vhgl::S_BIND_POSE_RECORD t[2] = {rig.rest[0], rig.rest[1]};
    vhgl::SamplePackToTransforms(rig.skeleton, t, pack, 0, 0.5f);
    // Translation x is still the rest value and not the track's 4, so a motion whose list lies
    // outside the pack leaves the pose alone.
    EXPECT_EQ(t[1].translation[0], 0.0f);
}

}  // namespace
