// The chain element (kind 9) with particles placed by hand under a node of the test's own (the
// draw item, colour, width, frame state and spline a path group's particle carries): what the cull
// registers and writes, the bands and grids the callback writes, and the interpolations.
#include <cmath>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "engine/effect/chain_element.h"
#include "engine/effect/effect_draw_context.h"
#include "engine/effect/effect_draw_list.h"
#include "engine/effect/effect_primitive.h"
#include "engine/effect/key_spline.h"
#include "engine/scene/camera.h"
#include "engine/system/matrix.h"
#include "tests/engine/effect/draw_area.h"
#include "tests/engine/effect/element_fixture.h"

namespace {

using vhgl::S_EFFECT_ELEMENT;

// Builds a chain from hand-filled particles and follows it from load to vertices. Chain describes
// the element, Bound loads and binds it, and Link adds particles that point at the shared node_.
// Cull runs the element's cull against this recorder, which keeps the items and depths in the
// order they were registered, and Draw calls an item's own callback, which writes to draw_. The
// cull fills the segment fields the callback reads, so it comes first unless a test writes those
// fields itself. Camera, node and drawing room are set to plain values before every test.
struct Recorder final : vhgl::IEffectEngine {
    void Register(const void* item, float depth, std::uintptr_t) override {
        items.push_back(item);
        depths.push_back(depth);
    }
    std::vector<const void*> items;
    std::vector<float> depths;
};

// A description that passes the load check: a zeroed template of full chain size, with the 5 at
// 0x20 that marks the particle's draw item as a callback. The tests change one thing at a time
// from here.
databuild::ElementItem Chain(std::uint16_t flags = 0) {
    databuild::ElementItem e;
    e.kind = 9;
    e.particleTemplate.assign(vhgl::kChainParticleSize, '\0');
    e.particleTemplate[0x20] = 5;
    e.chain.flags = flags;
    return e;
}

class ChainTest : public zorel::test::ElementTest {
protected:
    void SetUp() override {
        ElementTest::SetUp();
        camera_.projection = vhgl::MatrixIdentity();
        camera_.cull = vhgl::MatrixIdentity();
        vhgl::S_CAMERA view{};
        view.rolledView = vhgl::MatrixIdentity();
        view.farClip = 1.0f;
        // The effect camera carries the scene camera's fields as raw bytes, so a test that turns
        // the camera has to copy its view in again.
        std::memcpy(camera_.cameraFields, &view, sizeof view);
        // All bits set in the node's colour lets a link's own colour through unchanged: 0x804020
        // on a link is 0x804020 in the vertices.
        Set(node_, 0x30, 0xFFFFFFFFu);
        Set(node_, 0x34, 2.0f);  // a half-width of 1
        ResetDraw(256);
    }
    // Starts with empty counters and the given room, so vertex numbers begin at 0 again; a small
    // count makes the callback run out on purpose.
    void ResetDraw(std::uint32_t vertices, std::uint32_t records = 8) { draw_.Reset(vertices, records); }
    S_EFFECT_ELEMENT* Bound(const databuild::ElementItem& item) {
        S_EFFECT_ELEMENT* e = One(item);
        // A failed load stays null for the caller's ASSERT; binding comes before any cull or draw.
        if (e != nullptr) vhgl::ElementFuncs(e).bindElement(e);
        return e;
    }
    // A link at (x, y, z) under the test's node, colour 0xC8804020, width 1, in orientation mode.
    std::uint8_t* Link(S_EFFECT_ELEMENT* e, float x, float y, float z, std::uint32_t mode = 2) {
        std::uint8_t* p = vhgl::TakeParticle(e);
        if (p == nullptr) return nullptr;
        // Copies the template from 0x20 on and leaves the record's first 0x20 bytes as
        // TakeParticle set them.
        std::memcpy(p + 0x20, e->Template() + 0x20, e->RecordSize() - 0x20);
        const float pos[4] = {x, y, z, 1.0f};
        std::memcpy(p + 0x80, pos, sizeof pos);
        Set(p, 0x40, 0xC8804020u);
        Set(p, 0x48, 1.0f);
        Set(p, 0xC0, mode);
        std::uint8_t* node = node_;
        Set(p, vhgl::kChainNode, node);
        return p;
    }
    std::vector<const void*> Cull(S_EFFECT_ELEMENT* e) {
        // A new recorder per call, so items from an earlier cull never mix in.
        Recorder r;
        vhgl::ElementFuncs(e).cullAndSubmit(e, &r, &camera_);
        return r.items;
    }
    bool Draw(const void* item, const vhgl::S_MATRIX* m = nullptr) {
        // The registered item is itself the callback record, lying 0x20 into its particle, and is
        // passed back to its own function. The result is false when there was no room even for the
        // simplest shape.
        auto* callback = static_cast<vhgl::S_PRIM_CALLBACK*>(const_cast<void*>(item));
        return callback->callback(callback, &context_, m);
    }
    [[nodiscard]] vhgl::S_EFFECT_VERTEX Vertex(std::uint32_t i) const { return draw_.Vertex(i); }

    alignas(16) std::uint8_t node_[0x100] = {};
    vhgl::S_EFFECT_CAMERA camera_{};
    // Declared ahead of the three references below, which bind to its parts; members are
    // initialised in declaration order.
    zorel::test::DrawArea draw_;
    vhgl::S_EFFECT_DRAW_CONTEXT& context_ = draw_.context;
    vhgl::S_EFFECT_RECORD_LIST& list_ = draw_.list;
    std::vector<vhgl::S_EFFECT_DRAW_RECORD>& records_ = draw_.records;
};

TEST_F(ChainTest, OneLinkDrawsNothingAndTwoMakeASegment) {
    S_EFFECT_ELEMENT* e = Bound(Chain());
    ASSERT_NE(e, nullptr);
    std::uint8_t* a = Link(e, 0, 0, 0);
    // A segment needs two links, so a single one registers nothing.
    EXPECT_TRUE(Cull(e).empty());
    std::uint8_t* b = Link(e, 0.5f, 0, 0);
    const std::vector<const void*> items = Cull(e);
    ASSERT_EQ(items.size(), 1u);
    // The live list takes new particles at its head: the segment starts at the newer link.
    std::uint8_t* q = items[0] == b + 0x20 ? b : a;
    EXPECT_EQ(Get<std::uint16_t>(q, 0x28), 0u);
    EXPECT_EQ(Get<std::uint16_t>(q, 0x2A), 2u);
    // The only segment spans the whole chain, so its parameter runs from 0 at the start to 1 at
    // the end.
    EXPECT_FLOAT_EQ(Get<float>(q, 0xAC), 0.0f);
    EXPECT_FLOAT_EQ(Get<float>(q, 0xBC), 1.0f);
    EXPECT_TRUE(Draw(items[0]));
    EXPECT_EQ(context_.verticesUsed, 4u) << "one quad";
}

// Three links at one point give a chain of length zero, where dividing by the total would be 0 /
// 0. The exact comparison with 0 would catch a NaN, and both segments are still registered.
TEST_F(ChainTest, ByLengthLinksAtOnePlaceKeepParameterZero) {
    S_EFFECT_ELEMENT* e = Bound(Chain(vhgl::kChainByLength));
    ASSERT_NE(e, nullptr);
    std::vector<std::uint8_t*> links;
    for (int i = 0; i < 3; ++i) links.push_back(Link(e, 0.25f, 0.25f, 0));
    EXPECT_EQ(Cull(e).size(), 2u);
    for (std::uint8_t* p : links) EXPECT_EQ(Get<float>(p, 0xAC), 0.0f);
}

TEST_F(ChainTest, ModeTwoBandsLieAlongTheCameraRightAxis) {
    // The camera turned a quarter about y: its right axis is (0, 0, -1) in the world.
    vhgl::S_CAMERA view{};
    view.rolledView = vhgl::MatrixRotationAxis({0, 1, 0}, 1.5707963f);
    std::memcpy(camera_.cameraFields, &view, sizeof view);
    S_EFFECT_ELEMENT* e = Bound(Chain());
    ASSERT_NE(e, nullptr);
    (void)Link(e, 0, 0, 0);
    (void)Link(e, 0, 0.5f, 0);
    (void)Link(e, 0, 0.9f, 0);
    const std::vector<const void*> items = Cull(e);
    ASSERT_EQ(items.size(), 2u);
    for (const void* item : items) {
        // Fresh room per item puts each segment's first pair at vertices 0 and 1.
        ResetDraw(16);
        ASSERT_TRUE(Draw(item));
        ASSERT_EQ(context_.verticesUsed, 4u);
        // A0 and B0 differ along the right axis only, by twice the half-width.
        const vhgl::S_EFFECT_VERTEX a0 = Vertex(0), b0 = Vertex(1);
        EXPECT_NEAR(a0.x - b0.x, 0.0f, 1e-5f);
        EXPECT_NEAR(a0.y - b0.y, 0.0f, 1e-5f);
        // The node's width 2 times the link's 1 gives a half-width of 1 on either side, so 2
        // across. The absolute value leaves open which side comes first.
        EXPECT_NEAR(std::fabs(a0.z - b0.z), 2.0f, 1e-5f);
    }
}

TEST_F(ChainTest, SlerpOfAVectorWithItselfAndAcrossAQuarterTurn) {
    const float a[4] = {0, 1, 0, 0};
    float out[4];
    // Equal vectors have an angle of zero, whose sine would be a zero divisor in the usual
    // formula; the input has to come back unchanged.
    vhgl::SlerpVectors(out, a, a, 0.3f);
    for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(out[k], a[k]);
    const float b[4] = {1, 0, 0, 0};
    // Halfway both components are about 0.7071. The tolerance of 2e-3 leaves room for an
    // approximated angle or sine.
    for (const float t : {0.25f, 0.5f, 0.75f}) {
        vhgl::SlerpVectors(out, a, b, t);
        EXPECT_NEAR(out[0], std::sin(t * 1.5707963f), 2e-3f) << t;
        EXPECT_NEAR(out[1], std::cos(t * 1.5707963f), 2e-3f) << t;
    }
    // Channels blend separately and drop the fraction: half of 255 is 127.5, stored as 0x7F, and
    // green stays 0.
    EXPECT_EQ(vhgl::LerpColour(0xFF000000u, 0x00FF00FFu, 0.5f), 0x7F7F007Fu);
}

TEST_F(ChainTest, AGridOfThreeAlongAndTwoAcrossIsOneStripInItsOrder) {
    S_EFFECT_ELEMENT* e = Bound(Chain());
    ASSERT_NE(e, nullptr);
    std::uint8_t* q = Link(e, 0, 0, 0);
    (void)Link(e, 1, 0, 0);
    // The segment as the cull leaves it, its ends' sides 150 degrees apart.
    const float s0[4] = {0, 1, 0, 0}, s1[4] = {0, -0.8660254f, 0.5f, 0};
    const float end1[4] = {1, 0, 0, 1};
    // Only 12 bytes: the fourth float of each side, at 0xAC and 0xBC, is the segment's parameter
    // at that end.
    std::memcpy(q + 0xA0, s0, 12);
    std::memcpy(q + 0xB0, s1, 12);
    std::memcpy(q + 0x90, end1, 16);
    // The end's colour and width repeat the start's, leaving position and side as what differs
    // along the segment.
    Set(q, 0x44, Get<std::uint32_t>(q, 0x40));
    Set(q, 0x4C, 1.0f);
    Set(q, 0xAC, 0.0f);
    Set(q, 0xBC, 1.0f);
    q[0x2E] = 2;  // across
    q[0x2F] = 3;  // along
    ASSERT_TRUE(Draw(q + 0x20));
    // With P = 3 along and Q = 2 across, a row takes 2 x 4 = 8 vertices, and the join between the
    // two rows adds 2: 18.
    ASSERT_EQ(context_.verticesUsed, 18u) << "2 Q (P + 2) - 2";
    EXPECT_EQ(records_[0].word0 & 7u, 4u);
    // (u along, v across) of every vertex: two rows across, their joins doubled.
    const float third = 1.0f / 3.0f, two = 2.0f / 3.0f;
    // Entries 8 and 9 are the join: the first repeats the end of row one, the second the start of
    // row two. The triangles between have no area, so one strip covers both rows.
    const float order[18][2] = {{0, 0},      {0, 0.5f},   {third, 0}, {third, 0.5f}, {two, 0}, {two, 0.5f},
                                {1, 0},      {1, 0.5f},   {1, 0.5f},  {0, 0.5f},     {0, 0.5f}, {0, 1},
                                {third, 0.5f}, {third, 1}, {two, 0.5f}, {two, 1},    {1, 0.5f}, {1, 1}};
    for (std::uint32_t i = 0; i < 18; ++i) {
        EXPECT_NEAR(Vertex(i).u, order[i][0], 1e-5f) << i;
        EXPECT_NEAR(Vertex(i).v, order[i][1], 1e-5f) << i;
    }
    // A grid refused for room is drawn as the quad; the refused vertices stay counted.
    ResetDraw(6);
    ASSERT_TRUE(Draw(q + 0x20));
    EXPECT_EQ(context_.verticesUsed, 4u);
    EXPECT_EQ(context_.refusedVertices, 18u);
    ResetDraw(2);
    EXPECT_FALSE(Draw(q + 0x20)) << "not even the quad";
}

TEST_F(ChainTest, SubdividedSegmentsFollowTheNodesSpline) {
    // The flags' second byte is the number of bands per segment, here 4.
    S_EFFECT_ELEMENT* e = Bound(Chain(vhgl::kChainSubdivided | 4 << 8));
    ASSERT_NE(e, nullptr);
    alignas(16) std::uint8_t spline[vhgl::KeySplineSize(3)];
    vhgl::InitKeySpline(spline, 3);
    const float keys[3][4] = {{0, 0, 0, 1}, {0.5f, 0.25f, 0, 1}, {0.9f, 0, 0, 1}};
    for (std::uint32_t i = 0; i < 3; ++i) vhgl::SetKey(spline, i, keys[i]);
    // Solved after all keys are set and before the node points at it. The buffer is local and has
    // to outlive the cull and the draw.
    vhgl::SolveKeySpline(spline);
    void* at = spline;
    Set(node_, 0x38, at);
    (void)Link(e, 0.9f, 0, 0);
    (void)Link(e, 0.5f, 0.25f, 0);
    (void)Link(e, 0, 0, 0);
    const std::vector<const void*> items = Cull(e);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_TRUE(Draw(items[0]));
    EXPECT_EQ(list_.total, 4u) << "four bands";
    EXPECT_EQ(context_.verticesUsed, 16u);
    // The last band ends at the segment's end key.
    const float* key = keys[Get<std::uint16_t>(static_cast<const std::uint8_t*>(items[0]) - 0x20, 0x28) + 1];
    // Vertices 14 and 15 are the closing pair of the last band, one on each side of the curve, so
    // their mean is the point on it.
    EXPECT_NEAR((Vertex(14).x + Vertex(15).x) / 2, key[0], 1e-4f);
    EXPECT_NEAR((Vertex(14).y + Vertex(15).y) / 2, key[1], 1e-4f);
}

TEST_F(ChainTest, EndAlphasAreHeldToAByteUnderAnAlphaScale) {
    S_EFFECT_ELEMENT* e = Bound(Chain());
    ASSERT_NE(e, nullptr);
    (void)Link(e, 0, 0, 0);
    (void)Link(e, 0.5f, 0, 0);
    const std::vector<const void*> items = Cull(e);
    ASSERT_EQ(items.size(), 1u);
    vhgl::S_MATRIX m = vhgl::MatrixIdentity();
    // The matrix carries the alpha scale multiplied by 2 to the power -112, so this stands for a
    // scale of 2. The link's alpha 0xC8 is 200; doubled to 400 it would wrap to 144 in a byte.
    m.m[1][3] = std::ldexp(2.0f, -112);
    ASSERT_TRUE(Draw(items[0], &m));
    EXPECT_EQ(Vertex(0).colour0 >> 24, 255u) << "200 x 2 held to 255, not wrapped";
    EXPECT_EQ(Vertex(0).colour0 & 0xFFFFFFu, 0x804020u);
}

TEST_F(ChainTest, ALinkWithoutANodeDrawsNothingAndTheLoadCheckKeepsTheFieldsApart) {
    S_EFFECT_ELEMENT* e = Bound(Chain());
    ASSERT_NE(e, nullptr);
    std::uint8_t* p = Link(e, 0, 0, 0);
    // The callback treats a missing node as nothing to draw, not as a failure: it returns true and
    // writes no vertex.
    Set(p, vhgl::kChainNode, static_cast<void*>(nullptr));
    EXPECT_TRUE(Draw(p + 0x20));
    EXPECT_EQ(context_.verticesUsed, 0u);
    struct Case {
        const char* what;
        void (*spoil)(databuild::ElementItem&);
    };
    const Case cases[] = {
        {"a record short of the chain's fields", [](databuild::ElementItem& c) { c.particleTemplate.resize(0xD8); }},
        {"the birth frame's reference on the node", [](databuild::ElementItem& c) { c.attributes[27] = 0xC8; }},
        {"a node in the template", [](databuild::ElementItem& c) { c.particleTemplate[0xC8] = 1; }},
        {"an item that is not a callback", [](databuild::ElementItem& c) { c.particleTemplate[0x20] = 2; }},
        {"frames past the block", [](databuild::ElementItem& c) {
             c.chain.frames = databuild::TextureFrames(1, 1.0f, {{0, 0, 1, 1}});
             c.chain.frames[12] = 9;
         }},
    };
    // Each case spoils a fresh copy of a description that otherwise loads, so a null result is
    // down to that one change.
    for (const Case& c : cases) {
        databuild::ElementItem item = Chain();
        c.spoil(item);
        EXPECT_EQ(Load({item}), nullptr) << c.what;
    }
}

}  // namespace
