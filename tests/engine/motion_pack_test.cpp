// Motion packs from the writer: curve segments by end time, the track kinds' curve layouts, the
// samplers into transforms and node matrices, masks and blends, and packs whose offsets, counts
// or segments reach past the size the caller gives.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "engine/scene/motion_pack.h"
#include "engine/system/matrix.h"
#include "tools/databuild/motion_pack_writer.h"

namespace {

using namespace databuild;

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
    euler.curves = {PackCurve{{{0, 0, 1, 0}, {0, 0, 2, 1}}, {1.0f, 2.0f}}, ConstantPackCurve(0, 2), ConstantPackCurve(0, 2),
                    ConstantPackCurve(4, 2), ConstantPackCurve(0, 2), ConstantPackCurve(0, 2)};
    PackTrack turn;
    turn.node = 0;
    turn.kind = 2;
    turn.curves = {ConstantPackCurve(0, 2), ConstantPackCurve(0.70710678f, 2), ConstantPackCurve(0, 2),
                   ConstantPackCurve(0.70710678f, 2)};
    PackTrack stranger;
    stranger.node = 3;  // not in the skeleton
    stranger.kind = 0;
    p.motions = {{euler, turn, stranger}, {turn}};
    return p;
}

TEST(MotionPack, SamplesTransformsAndMatrices) {
    Rig rig;
    const std::string bytes = WriteMotionPack(Pack());
    const vhgl::S_MOTION_PACK pack{reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
    EXPECT_EQ(vhgl::PackDuration(pack), 2.0f);
    struct Row {
        float time;
        float angle;
    } const rows[] = {{0.0f, 0.0f}, {0.5f, 0.5f}, {1.0f, 1.0f}, {1.5f, 2.0f}, {2.0f, 3.0f}, {9.0f, 3.0f}, {-1.0f, 0.0f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.time);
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
    const std::uint8_t mask[4] = {3, 0, 1, 0};
    vhgl::SamplePackMasked(rig.skeleton, t, pack, 0, 1.0f, mask, 4, 0.5f);
    EXPECT_EQ(t[1].translation[0], 0.0f) << "mask 1 leaves the node";
    EXPECT_NEAR(t[0].rotation[1], std::sin(0.3926991f), 3e-3f) << "half of a quarter turn, renormalised";
    vhgl::BlendPackIntoTransforms(rig.skeleton, t, pack, 0, 1.0f, 0.5f);
    EXPECT_EQ(t[1].translation[0], 2.0f);
}

TEST(MotionPack, LyingPacksReadNothingPastTheirSize) {
    Rig rig;
    const std::string bytes = WriteMotionPack(Pack());
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        const std::string cut = bytes.substr(0, n);
        std::vector<std::uint8_t> exact(cut.begin(), cut.end());
        const vhgl::S_MOTION_PACK pack{exact.empty() ? nullptr : exact.data(), exact.size()};
        vhgl::S_BIND_POSE_RECORD t[2] = {rig.rest[0], rig.rest[1]};
        vhgl::S_MATRIX nodes[2] = {};
        vhgl::SamplePackToTransforms(rig.skeleton, t, pack, 0, 0.5f);
        vhgl::SamplePackToNodeMatrices(rig.skeleton, nodes, pack, 1, 0.5f);
        vhgl::SamplePackToTransforms(rig.skeleton, t, pack, 7, 0.5f);
    }
    std::string lying = bytes;
    const std::uint32_t huge = 0x10000000u;
    std::memcpy(lying.data() + 32, &huge, 4);  // motion 0's list far past the end
    const vhgl::S_MOTION_PACK pack{reinterpret_cast<const std::uint8_t*>(lying.data()), lying.size()};
    vhgl::S_BIND_POSE_RECORD t[2] = {rig.rest[0], rig.rest[1]};
    vhgl::SamplePackToTransforms(rig.skeleton, t, pack, 0, 0.5f);
    EXPECT_EQ(t[1].translation[0], 0.0f);
}

}  // namespace
