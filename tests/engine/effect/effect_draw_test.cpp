// The draw context, draw records, the primitive emitters and dispatch, and the draw types.
#include <cmath>

#include "engine/effect/effect_draw_types.h"
#include "tests/engine/effect/effect_draw_fixture.h"

namespace zorel::test {
namespace {

using vhgl::S_EFFECT_VERTEX;

// Drives the draw code through DrawPrimitive or through its reserve, write and commit steps, then
// reads back vertices, record words and counters. A primitive takes its vertices from the budget,
// writes them and commits a record, so a refusal shows in the counters. Where a case has to start
// from vertex 0 again, Reset runs in between, because vertices and records pile up in the fixture.
// The helpers here split a packed colour or normal, with alpha in the top byte and red, green and
// blue below it.
std::uint32_t Red(std::uint32_t c) { return c >> 16 & 0xFF; }
std::uint32_t Green(std::uint32_t c) { return c >> 8 & 0xFF; }
std::uint32_t Blue(std::uint32_t c) { return c & 0xFF; }
std::uint32_t Alpha(std::uint32_t c) { return c >> 24; }

// The camera axes are unit vectors, so the expected channels are the ends and the middle of the
// scale: 1 packs to 255, 0 to 127 and -1 to 0. Down is up negated, hence green 0. A blue of 204
// stands for 0.6, as 127.5 + 0.6 x 127.5 = 204.
TEST_F(EffectDrawTest, CameraVectorsPackForwardDownAndTheCornerNormals) {
    const vhgl::S_EFFECT_DRAW_HEADER& h = context_.header;
    EXPECT_EQ(Blue(h.packedForward), 255u);
    EXPECT_EQ(Green(h.packedForward), 127u);
    EXPECT_EQ(Red(h.packedForward), 127u);
    EXPECT_EQ(Green(h.packedDown), 0u);
    EXPECT_EQ(Red(h.packedDown), 127u);
    EXPECT_EQ(Blue(h.packedDown), 127u);
    EXPECT_EQ(Red(h.cornerNormals[0]), 37u);
    EXPECT_EQ(Green(h.cornerNormals[0]), 217u);
    EXPECT_EQ(Blue(h.cornerNormals[0]), 204u);
    EXPECT_EQ(Alpha(h.cornerNormals[0]), 0u);
    // Reflected in the plane normal to the forward axis: z turns round.
    EXPECT_EQ(Blue(h.reflectedNormals[0]), vhgl::PackChannel(-0.6f));
}

TEST_F(EffectDrawTest, ReservationsRefuseWhatDoesNotFit) {
    Reset(6, 4);
    ASSERT_TRUE(vhgl::ReserveQuad(&context_));
    // 4 of the 6 vertices are gone, and the 2 left do not hold a quad.
    EXPECT_FALSE(vhgl::ReserveQuad(&context_));
    EXPECT_EQ(context_.verticesUsed, 4u);
    EXPECT_EQ(context_.refusedVertices, 4u);
    // A record keeps 12 bits of vertex count: a longer strip is refused and counted.
    Reset(8192, 4);
    EXPECT_FALSE(vhgl::ReserveStrip(&context_, 4096));
    EXPECT_EQ(context_.refusedVertices, 4096u);
    EXPECT_TRUE(vhgl::ReserveStrip(&context_, 4095));
    // Without vertex memory the reservation is counted and nothing is to be written.
    Reset(0, 4);
    // The capacity is raised by hand over a null area, so the size test passes and the missing
    // memory alone makes the call return false.
    context_.vertexCapacity = 8;
    EXPECT_FALSE(vhgl::ReserveQuad(&context_));
    EXPECT_EQ(context_.verticesUsed, 4u);
}

TEST_F(EffectDrawTest, RecordsOfBlendIndexSixFillFromTheBack) {
    struct Case {
        std::uint16_t commandType;
        bool special;
    };
    for (const Case c : {Case{0x36, true}, Case{0x40, false}, Case{0x54, true}}) {
        Reset(16, 4);
        ASSERT_TRUE(vhgl::ReserveQuad(&context_));
        context_.pending.blendIndex = 6;
        context_.pending.commandType = c.commandType;
        context_.pending.textureIndex = 5000;  // above 12 bits: the default texture
        vhgl::CommitPrimitive(&context_);
        EXPECT_EQ(list_.back, 1u);
        EXPECT_EQ(list_.front, 0u);
        EXPECT_EQ(list_.special, c.special ? 1u : 0u) << c.commandType;
        const vhgl::S_EFFECT_DRAW_RECORD& r = records_[3];
        // Word 0 is cut into fields: bits 3 to 5 hold the blend index, bits 8 to 19 the texture
        // index and bits 20 up the vertex count, 4 for a quad.
        EXPECT_EQ(r.word0 & 7u, 4u);
        EXPECT_EQ(r.word0 >> 3 & 7u, 6u);
        EXPECT_EQ(r.word0 >> 8 & 0xFFFu, 4095u);
        EXPECT_EQ(r.word0 >> 20, 4u);
        EXPECT_EQ(r.commandType, c.commandType);
    }
}

TEST_F(EffectDrawTest, WriteVertexTransformsThePositionOnly) {
    for (int i = 0; i < 4; ++i) context_.transform.m[i][i] = 2.0f;
    // Row 3 is the translation: x becomes 1 x 2 + 1 = 3, while y and z are just doubled to 4 and
    // 6. The input w of 7 passes through instead of being computed.
    context_.transform.m[3][0] = 1.0f;
    context_.transform.m[3][3] = 1.0f;
    // Two vertices are reserved and one is written. The commit still leaves the write pointer at
    // the end of the reservation, 2 vertices on.
    ASSERT_TRUE(vhgl::ReserveStrip(&context_, 2));
    const S_EFFECT_VERTEX in{1, 2, 3, 7, 0x11, 0x22, 0.5f, 0.25f};
    vhgl::WriteVertex(&context_, &in);
    vhgl::CommitPrimitive(&context_);
    const S_EFFECT_VERTEX out = Vertex(0);
    EXPECT_FLOAT_EQ(out.x, 3.0f);
    EXPECT_FLOAT_EQ(out.y, 4.0f);
    EXPECT_FLOAT_EQ(out.z, 6.0f);
    EXPECT_FLOAT_EQ(out.w, 7.0f);
    EXPECT_EQ(out.colour1, 0x22u);
    EXPECT_EQ(context_.writePointer, vertexArea_.data() + 2 * sizeof(S_EFFECT_VERTEX));
}

TEST_F(EffectDrawTest, BillboardCornersAndTheDiagonalAcrossTheLight) {
    vhgl::S_PRIM_BILLBOARD b = Billboard();
    ASSERT_TRUE(vhgl::DrawPrimitive(&context_, &b.head));
    // Half of width 2 and height 4 puts the corners 1 and 2 from the centre, in the order left
    // top, left bottom, right top, right bottom. As a strip, the two triangles share the edge
    // between the second and third vertex, here (-1, -2) to (1, 2).
    const float expected[4][2] = {{-1, 2}, {-1, -2}, {1, 2}, {1, -2}};
    for (std::uint32_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(Vertex(i).x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(Vertex(i).y, expected[i][1]) << i;
    }
    // A lit draw type with the light along x or y: the diagonals weigh the same, so the quad is
    // split along the other one.
    for (const vhgl::S_VECTOR4 light : {vhgl::S_VECTOR4{1, 0, 0, 0}, vhgl::S_VECTOR4{0, 1, 0, 0}}) {
        Reset(64, 16);
        context_.header.light = light;
        b = Billboard(17);
        ASSERT_TRUE(vhgl::DrawPrimitive(&context_, &b.head));
        // Exchanging the vertices within both pairs moves the shared edge to (-1, 2) and (1, -2)
        // without changing the area covered.
        const int order[4] = {1, 0, 3, 2};
        for (std::uint32_t i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(Vertex(i).x, expected[order[i]][0]);
            EXPECT_FLOAT_EQ(Vertex(i).y, expected[order[i]][1]);
        }
    }
    // A light along the first diagonal keeps the written order.
    Reset(64, 16);
    // Against (1, -2) the shared edge (2, 4) gives 2 - 8 = -6 and the other diagonal (2, -4) gives
    // 2 + 8 = 10, so the quad stays split along the edge that lies more across the light.
    context_.header.light = {1, -2, 0, 0};
    b = Billboard(17);
    ASSERT_TRUE(vhgl::DrawPrimitive(&context_, &b.head));
    EXPECT_FLOAT_EQ(Vertex(0).y, 2.0f);
}

TEST_F(EffectDrawTest, AFullBudgetRefusesAQuadAndStillTakesAMeshInstance) {
    Reset(6, 4);
    vhgl::S_PRIM_BILLBOARD b = Billboard();
    ASSERT_TRUE(vhgl::DrawPrimitive(&context_, &b.head));
    EXPECT_FALSE(vhgl::DrawPrimitive(&context_, &b.head));
    EXPECT_EQ(context_.refusedVertices, 4u);
    alignas(16) static const std::uint8_t mesh[16] = {};
    vhgl::S_PRIM_MESH m{};
    m.head.kind = 6;
    m.head.drawType = 84 + 70;
    m.head.blendIndex = 6;
    m.width = m.height = m.depth = 1.0f;
    m.uv[0] = 0.5f;
    m.uv[1] = 0.25f;
    m.uv[2] = 0.75f;
    m.uv[3] = 0.5f;
    for (int i = 0; i < 4; ++i) m.placement.m[i][i] = 1.0f;
    m.meshRecord = mesh;
    // A mesh instance needs 2 vertices' worth of memory, which is just what the quad left: 4 + 2 =
    // 6.
    EXPECT_TRUE(vhgl::DrawPrimitive(&context_, &m.head));
    EXPECT_EQ(context_.verticesUsed, 6u);
    // Taken from the back and counted apart; command type 84.
    EXPECT_EQ(list_.front, 1u);
    EXPECT_EQ(list_.back, 1u);
    EXPECT_EQ(list_.special, 1u);
    EXPECT_EQ(records_[3].commandType, 84u);
    EXPECT_EQ(vhgl::RecordMesh(&list_, &records_[3]), mesh);
    EXPECT_EQ(records_[3].word2, 4u);
    std::uint16_t words[4];
    // The last 8 bytes of the 64-byte instance hold the texture rectangle as origin and size in
    // steps of 1/4096: 0.5 gives 2048, 0.25 gives 1024, and the sizes 0.75 - 0.5 and 0.5 - 0.25
    // both give 1024.
    std::memcpy(words, vertexArea_.data() + 4 * sizeof(S_EFFECT_VERTEX) + 56, sizeof words);
    EXPECT_EQ(words[0], 2048u);
    EXPECT_EQ(words[1], 1024u);
    EXPECT_EQ(words[2], 1024u);
    EXPECT_EQ(words[3], 1024u);
}

TEST_F(EffectDrawTest, OrientedQuadFacingModes) {
    // Both mode bits: nothing drawn, the budget still taken.
    vhgl::S_PRIM_QUAD q = Quad();
    q.head.mode = vhgl::kPrimAxisLocked | vhgl::kPrimViewSpace;
    EXPECT_FALSE(vhgl::DrawPrimitive(&context_, &q.head));
    EXPECT_EQ(context_.verticesUsed, 4u);
    EXPECT_EQ(list_.total, 0u);
    // Facing about the axis: the y axis stays, x turns square to the eye at (0, 0, -10).
    vhgl::S_MATRIX m{};
    for (int i = 0; i < 4; ++i) m.m[i][i] = 1.0f;
    // A length of 3 shows that facing turns the row but keeps its scale: the new direction is -x,
    // so the entry is -3.
    m.m[0][0] = 3.0f;
    vhgl::S_MATRIX faced;
    vhgl::FaceCameraAboutAxis(&context_, &faced, &m);
    EXPECT_FLOAT_EQ(faced.m[0][0], -3.0f);
    EXPECT_FLOAT_EQ(faced.m[1][1], 1.0f);
    EXPECT_FLOAT_EQ(faced.m[2][2], -1.0f);
    // An eye on the axis leaves row 0 as it was.
    context_.header.eye = {0, 5, 0, 1};
    vhgl::FaceCameraAboutAxis(&context_, &faced, &m);
    EXPECT_FLOAT_EQ(faced.m[0][0], 3.0f);
    // Aligned to the view: rows re-expressed in the camera axes.
    SetCamera({0, 0, 1, 0}, {0, 1, 0, 0}, {-1, 0, 0, 0});
    // Row 0 is (3, 0, 0), so it becomes 3 times the camera's right axis, (0, 0, 3); row 2 becomes
    // forward, (-1, 0, 0). The translation in row 3 is kept as it is.
    m.m[3][0] = 5.0f;
    vhgl::S_MATRIX aligned;
    vhgl::AlignToView(&context_, &aligned, &m);
    EXPECT_FLOAT_EQ(aligned.m[0][2], 3.0f);
    EXPECT_FLOAT_EQ(aligned.m[2][0], -1.0f);
    EXPECT_FLOAT_EQ(aligned.m[3][0], 5.0f);
    EXPECT_FLOAT_EQ(aligned.m[3][3], 1.0f);
}

struct FrameBlendCase {
    float u0, v0, u1, v1;
    float nu0, nv0, nu1, nv1;
};

TEST_F(EffectDrawTest, FrameBlendCrossFadesTwoAtlasFrames) {
    // The first rectangle ends at u = 1, so the next frame starts the row below. The second is the
    // last of the atlas and wraps to the first frame. The third moves one frame width to the
    // right.
    for (const FrameBlendCase c : {FrameBlendCase{0.75f, 0, 1.0f, 0.25f, 0, 0.25f, 0.25f, 0.5f},
                                   FrameBlendCase{0.75f, 0.75f, 1.0f, 1.0f, 0, 0, 0.25f, 0.25f},
                                   FrameBlendCase{0.25f, 0, 0.5f, 0.25f, 0.5f, 0, 0.75f, 0.25f}}) {
        Reset(64, 16);
        vhgl::S_PRIM_BILLBOARD b = Billboard();
        b.head.mode = vhgl::kPrimFrameBlend;
        b.colour = 0x80FFFFFFu;
        b.uv[0] = c.u0;
        b.uv[1] = c.v0;
        b.uv[2] = c.u1;
        b.uv[3] = c.v1;
        // The fraction 0.25 x 255 = 63.75 is cut to the weight 63. The whole part 3 does not pick
        // the frame: the same position serves three different rectangles.
        b.framePosition = 3.25f;
        ASSERT_TRUE(vhgl::DrawPrimitive(&context_, &b.head));
        ASSERT_EQ(list_.total, 2u);
        // w = 63: the passes draw alpha x 192 >> 8 and alpha x 63 >> 8.
        EXPECT_EQ(Alpha(Vertex(0).colour0), 128u * 192u >> 8);
        EXPECT_EQ(Alpha(Vertex(4).colour0), 128u * 63u >> 8);
        EXPECT_FLOAT_EQ(Vertex(4).u, c.nu0);
        EXPECT_FLOAT_EQ(Vertex(4).v, c.nv0);
        EXPECT_FLOAT_EQ(Vertex(7).u, c.nu1);
        EXPECT_FLOAT_EQ(Vertex(7).v, c.nv1);
        // The record itself is not changed.
        EXPECT_EQ(b.head.mode, vhgl::kPrimFrameBlend);
        EXPECT_FLOAT_EQ(b.uv[0], c.u0);
    }
    // Blend index 0 adds a black base pass; a colour blend scales red, green and blue.
    Reset(64, 16);
    vhgl::S_PRIM_BILLBOARD b = Billboard();
    b.head.blendIndex = 0;
    b.head.mode = vhgl::kPrimFrameBlend | vhgl::kPrimBlendByColour;
    b.colour = 0x80FF0000u;
    b.framePosition = 0.25f;
    ASSERT_TRUE(vhgl::DrawPrimitive(&context_, &b.head));
    ASSERT_EQ(list_.total, 3u);
    // The base pass keeps the alpha of 0x80 and has no colour. The first frame follows with blend
    // index 0 and red 255 x 192 >> 8 = 191, the second with blend index 1.
    EXPECT_EQ(Vertex(0).colour0, 0x80000000u);
    EXPECT_EQ(Red(Vertex(4).colour0), 255u * 192u >> 8);
    EXPECT_EQ(records_[1].word0 >> 3 & 7u, 0u);
    EXPECT_EQ(records_[2].word0 >> 3 & 7u, 1u);
    // With the context's frame-blend byte 0 the record is drawn once.
    Reset(64, 16);
    context_.frameBlend = 0;
    b.colour = 0x80FF0000u;
    ASSERT_TRUE(vhgl::DrawPrimitive(&context_, &b.head));
    EXPECT_EQ(list_.total, 1u);
}

TEST_F(EffectDrawTest, InstancesCarryTheirAlphaScale) {
    vhgl::S_MATRIX m{};
    for (int i = 0; i < 4; ++i) m.m[i][i] = 1.0f;
    m.m[3][0] = 10.0f;
    // The alpha scale sits in the fourth column as a tiny number: 2^-113 reads as 0.5, a factor of
    // 2^112.
    m.m[1][3] = std::ldexp(1.0f, -113);
    EXPECT_FLOAT_EQ(vhgl::InstanceAlphaScale(m), 0.5f);
    vhgl::S_PRIM_BILLBOARD b = Billboard();
    vhgl::S_PRIM_INSTANCE instance{8, 0, &b.head, &m};
    // The cast works because the instance starts with its kind, 8, like a primitive head. The
    // translation of 10 moves the left corner from x = -1 to 9, and the alpha 0x80 is halved to
    // 0x40.
    ASSERT_TRUE(vhgl::DrawPrimitive(&context_, reinterpret_cast<vhgl::S_PRIMITIVE_HEAD*>(&instance)));
    EXPECT_FLOAT_EQ(Vertex(0).x, 9.0f);
    EXPECT_EQ(Alpha(Vertex(0).colour0), 0x40u);
    // Restored afterwards.
    EXPECT_FLOAT_EQ(b.centre.x, 0.0f);
    EXPECT_EQ(b.colour, 0x80402010u);
}

TEST_F(EffectDrawTest, KindsThatDrawNothing) {
    for (std::uint16_t kind : {7, 16, 17}) {
        vhgl::S_PRIMITIVE_HEAD head{};
        head.kind = kind;
        // True here means that the kind was accepted, not that something was drawn.
        EXPECT_TRUE(vhgl::DrawPrimitive(&context_, &head)) << kind;
    }
    EXPECT_EQ(context_.verticesUsed, 0u);
    EXPECT_EQ(list_.total, 0u);
    const vhgl::PrimitiveDispatch* table = vhgl::PrimitiveDispatchTable();
    for (int k = 0; k < vhgl::kPrimitiveKindCount; ++k) EXPECT_NE(table[k], nullptr) << k;
}

TEST_F(EffectDrawTest, VertexStripThroughItsMatrix) {
    alignas(16) std::uint8_t bytes[sizeof(vhgl::S_PRIM_VERTEX_LIST) + 2 * sizeof(vhgl::S_PRIM_SOURCE_VERTEX)] = {};
    auto* strip = reinterpret_cast<vhgl::S_PRIM_VERTEX_LIST*>(bytes);
    strip->head.kind = 3;
    strip->head.drawType = 0;
    strip->head.mode = vhgl::kPrimAlphaTest;
    for (int i = 0; i < 4; ++i) strip->matrix.m[i][i] = 1.0f;
    strip->matrix.m[3][1] = 2.0f;
    strip->count = 3;
    for (std::uint32_t i = 0; i < 3; ++i) strip->vertices[i] = {static_cast<float>(i), 0, 0, 0x40000000u + i, 0, 0, {}};
    ASSERT_TRUE(vhgl::DrawPrimitive(&context_, &strip->head));
    EXPECT_EQ(records_[0].word0 & 7u, 4u);
    EXPECT_EQ(records_[0].word0 >> 20, 3u);
    // With the alpha test on, the reference is the complement of the vertices' alpha 0x40: 255 -
    // 64 = 191.
    EXPECT_EQ(records_[0].alphaRef, 255u - 0x40u);
    EXPECT_FLOAT_EQ(Vertex(2).x, 2.0f);
    EXPECT_FLOAT_EQ(Vertex(2).y, 2.0f);
    EXPECT_FLOAT_EQ(Vertex(2).w, 1.0f);
    EXPECT_EQ(Vertex(2).colour0, 0x40000002u);
}

// ---- draw types

TEST(EffectDrawTypes, TheTablesArePinned) {
    const vhgl::S_DRAW_TYPE_ROW* rows = vhgl::DrawTypeTable();
    const std::uint32_t* map = vhgl::CommandTypeMap();
    for (std::uint32_t t = 0; t < vhgl::kDrawTypeCount; ++t) {
        EXPECT_NE(rows[t].billboard, nullptr);
        EXPECT_NE(rows[t].rotated, nullptr);
        EXPECT_NE(rows[t].quad, nullptr);
        EXPECT_NE(rows[t].unused, nullptr);
        EXPECT_NE(rows[t].list, nullptr);
    }
    // Several draw types share a command type, as 0 and 3 share 0, and 2 and 17 share 4. The map
    // therefore cannot be read backwards, and class or lighting has to be asked by draw type.
    const std::uint32_t expected[vhgl::kDrawTypeCount] = {
        0,  2,  4,  0,  3,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 4,  5,  17, 19,
        20, 21, 29, 30, 33, 22, 24, 25, 26, 27, 28, 24, 25, 18, 23, 46, 47, 48, 49, 50, 51,
        52, 53, 54, 55, 56, 57, 31, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45};
    for (std::uint32_t t = 0; t < vhgl::kDrawTypeCount; ++t) EXPECT_EQ(map[t], expected[t]) << t;
    using enum vhgl::DrawClass;
    EXPECT_EQ(vhgl::DrawTypeClass(3), A3);
    EXPECT_EQ(vhgl::DrawTypeClass(25), GP);
    EXPECT_EQ(vhgl::DrawTypeClass(53), M);
    EXPECT_EQ(vhgl::DrawTypeClass(60), M);
    EXPECT_TRUE(vhgl::IsLitDrawType(41));
    EXPECT_FALSE(vhgl::IsLitDrawType(42));
}

TEST_F(EffectDrawTest, IntensityWithTheSignFlag) {
    struct Case {
        std::uint16_t drawType;
        std::uint32_t c1Alpha;
    };
    // I' = 72, H = 228; J is I' for type 49 and H for type 48.
    for (const Case c : {Case{0, 72}, Case{23, 228}, Case{48, 228}, Case{49, 72}}) {
        Reset(64, 16);
        vhgl::S_PRIM_BILLBOARD b = Billboard(c.drawType);
        b.head.mode = vhgl::kPrimIntensitySign;
        ASSERT_TRUE(vhgl::DrawPrimitive(&context_, &b.head));
        EXPECT_EQ(Alpha(Vertex(0).colour1), c.c1Alpha) << c.drawType;
    }
}

TEST_F(EffectDrawTest, NumbersFoldedIntoTheVertex) {
    vhgl::S_PRIM_BILLBOARD b = Billboard(24);
    // The low 24 bits, 0x030201, are 3 x 65536 + 2 x 256 + 1 = 197121. A float holds whole numbers
    // up to 2^24 exactly, so no colour bit is lost.
    b.colour = 0xFF030201u;
    ASSERT_TRUE(vhgl::DrawPrimitive(&context_, &b.head));
    EXPECT_FLOAT_EQ(Vertex(0).w, 197121.0f);
    // Class GU with a width of 3: u = 0.25 becomes 0.125 + 2.
    Reset(64, 16);
    b = Billboard(51, 3.0f, 1.0f);
    // Halving leaves at most 0.5 for a u up to 1, so the whole part 2 can be told from the
    // coordinate.
    b.uv[0] = 0.25f;
    ASSERT_TRUE(vhgl::DrawPrimitive(&context_, &b.head));
    EXPECT_FLOAT_EQ(Vertex(0).u, 2.125f);
    // A rotated billboard of angle 0 writes the billboard's corner normals.
    Reset(64, 16);
    b = Billboard(17);
    b.head.kind = 1;
    ASSERT_TRUE(vhgl::DrawPrimitive(&context_, &b.head));
    EXPECT_EQ(Vertex(0).colour1 & 0xFFFFFFu, context_.header.cornerNormals[1] & 0xFFFFFFu);  // diagonal swapped
}

TEST_F(EffectDrawTest, A3OpensTheAlphaOfAQuadSeenEdgeOn) {
    vhgl::S_PRIM_QUAD q = Quad(3);
    // Alpha starts at 0, so the 255 has to come from the draw type.
    q.colour = 0x00808080u;
    q.placement = {};
    q.placement.m[0][2] = 1.0f;  // x axis along the view
    q.placement.m[1][1] = 1.0f;
    q.placement.m[2][0] = 1.0f;  // normal across it
    q.placement.m[3][3] = 1.0f;
    ASSERT_TRUE(vhgl::DrawPrimitive(&context_, &q.head));
    EXPECT_EQ(Alpha(Vertex(0).colour0), 255u);
}

}  // namespace
}  // namespace zorel::test
