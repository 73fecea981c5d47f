// 2-D drawing: the batch's flush rules, vertex positions and colours, lines between rectangles,
// 2-D mode's state changes and the 2-D stream sets.
#include "engine/device/draw2d.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/device/graphics_device.h"
#include "graphics_device_fixture.h"

namespace {

using namespace zorel::test;
using gfx::RenderState;
using vhgl::S_DX9_2D_VERTEX;

// One indexed draw, cut down to the five arguments compared here. The defaulted equality lets
// whole lists of draws go into one EXPECT_EQ, and the stream operator below makes a mismatch print
// its numbers.
struct Draw {
    std::uint32_t type, minIndex, vertexCount, startIndex, primitives;
    friend bool operator==(const Draw&, const Draw&) = default;
};

std::ostream& operator<<(std::ostream& out, const Draw& d) {
    return out << "{" << d.type << ", " << d.minIndex << ", " << d.vertexCount << ", " << d.startIndex << ", "
               << d.primitives << "}";
}

class Draw2DTest : public InSceneDeviceTest {
protected:
    // The indexed draws so far (each must have succeeded).
    [[nodiscard]] std::vector<Draw> IndexedDraws() const {
        // The call log is filtered, so state changes and plain DrawPrimitive calls between the
        // draws do not disturb the comparison, while the order of the draws is kept.
        std::vector<Draw> draws;
        for (const hl::CallRecord& call : Calls()) {
            if (call.kind != hl::CallKind::DrawIndexedPrimitive) continue;
            // This has to be EXPECT: an ASSERT returns without a value and does not compile in a
            // function that returns a vector.
            EXPECT_EQ(call.result, gfx::Result::Ok);
            // args[1], the base vertex, is left out, so the lists built here say nothing about it;
            // the quad-list test at the end reads it directly.
            draws.push_back({call.args[0], call.args[2], call.args[3], call.args[4], call.args[5]});
        }
        return draws;
    }

    // Adds a 4 by 4 white rectangle at depth 0. It only joins the batch: no draw shows up in the
    // log until something flushes.
    void Rect(float x, float y) { device_->DrawRect2D({x, y, x + 4, y + 4}, {0, 0, 1, 1}, 0xFFFFFFFFu, 0.0f); }

    // Vertices of the vertex buffer bound at stream 0.
    [[nodiscard]] std::vector<S_DX9_2D_VERTEX> BoundVertices(std::uint32_t first, std::uint32_t count) const {
        std::uint32_t offset = 0;
        std::uint32_t stride = 0;
        // As in Direct3D, GetStreamSource adds a reference to the buffer it returns, so
        // ReadVertices is told to release it. `first` counts from the start of the buffer, not
        // from the stream offset.
        gfx::VertexBuffer* buffer = PlatformDevice()->GetStreamSource(0, &offset, &stride);
        return ReadVertices(buffer, first, count, true);
    }

    // Copies vertices out through a read-only lock. A null buffer gives an empty list, which the
    // callers' size assertions catch; a failed lock leaves `count` value-initialised vertices.
    static std::vector<S_DX9_2D_VERTEX> ReadVertices(gfx::VertexBuffer* buffer, std::uint32_t first,
                                                     std::uint32_t count, bool release) {
        std::vector<S_DX9_2D_VERTEX> vertices(count);
        if (buffer == nullptr) return {};
        void* data = nullptr;
        // 28 is the vertex size in bytes: position x, y, z, w (16), colour (4) and u, v (8).
        // Reading two vertices from vertex 2 locks 56 bytes at byte 56.
        if (gfx::Succeeded(buffer->Lock(first * 28, count * 28, &data, gfx::kLockReadOnly))) {
            std::memcpy(vertices.data(), data, count * 28);
            (void)buffer->Unlock();
        }
        // A stream set's buffer is read with `release` false, because the set goes on using it and
        // is released by the test itself.
        if (release) buffer->Release();
        return vertices;
    }
};

// Primitive types as the platform numbers them. Stream sets take numbers of their own, see
// StreamsetCase.
constexpr std::uint32_t kTriangleList = 4;
constexpr std::uint32_t kLineList = 2;

TEST_F(Draw2DTest, AThousandRectanglesFlushEvery255) {
    ASSERT_TRUE(device_->Begin2D());
    for (int i = 0; i < 1000; ++i) Rect(static_cast<float>(i % 100), static_cast<float>(i / 100));
    // Leaving 2-D mode has to flush the remainder. Three full batches hold 3 x 255 = 765
    // rectangles, which leaves 235, or 940 vertices and 470 triangles, for the fourth draw.
    device_->End2D();
    // Each batch stops before 1020 + 4 would pass 1018; the next starts again at 0.
    const std::vector<Draw> want = {
        {kTriangleList, 0, 1020, 0, 510},
        {kTriangleList, 0, 1020, 0, 510},
        {kTriangleList, 0, 1020, 0, 510},
        {kTriangleList, 0, 940, 0, 470},
    };
    EXPECT_EQ(IndexedDraws(), want);
    EXPECT_EQ(device_->Get2DDraws(), 4u);
}

TEST_F(Draw2DTest, The256thRectangleFlushesFirst) {
    // No Begin2D here: the batch takes rectangles outside 2-D mode too. 255 of them make 255 x 4 =
    // 1020 vertices, and all are still pending.
    for (int i = 0; i < 255; ++i) Rect(0, 0);
    EXPECT_TRUE(IndexedDraws().empty());
    EXPECT_EQ(device_->Batch().vertexCount, 1020u);
    // The full batch is drawn before this rectangle is stored, so the draw holds 255 rectangles
    // and the new batch only this one's four vertices.
    Rect(0, 0);
    EXPECT_EQ(IndexedDraws(), (std::vector<Draw>{{kTriangleList, 0, 1020, 0, 510}}));
    EXPECT_EQ(device_->Batch().vertexCount, 4u);
    EXPECT_EQ(device_->Batch().firstVertex, 0u) << "restarted with a discarding lock";
}

TEST_F(Draw2DTest, BatchesBelow960AppendBehindTheLastOne) {
    Rect(0, 0);
    device_->FlushPrimitiveBatch();
    Rect(0, 0);
    Rect(0, 0);
    device_->FlushPrimitiveBatch();
    // The first rectangle used 4 vertices and 6 indices, so the second draw begins at vertex 4 and
    // index 6. Its two rectangles bring 8 vertices and 4 triangles.
    EXPECT_EQ(IndexedDraws(), (std::vector<Draw>{{kTriangleList, 0, 4, 0, 2}, {kTriangleList, 4, 8, 6, 4}}));
}

TEST_F(Draw2DTest, RectanglesSitHalfAPixelUpAndLeftWithTheirColourReordered) {
    // Colour bytes red 0x11, green 0x22, blue 0x33, alpha 0x44.
    device_->DrawRect2D({0, 0, 8, 4}, {0.0f, 0.25f, 1.0f, 0.75f}, 0x44332211u, 0.5f);
    device_->DrawLine2D(1, 2, 3, 4, 0x44332211u, 0.0f);  // flushes the rectangle
    device_->FlushPrimitiveBatch();
    // The line went into the same buffer behind the rectangle, so a single read covers both:
    // vertices 0 to 3 are the rectangle's corners, 4 and 5 the line's ends.
    const std::vector<S_DX9_2D_VERTEX> v = BoundVertices(0, 6);
    ASSERT_EQ(v.size(), 6u);
    // Corners in the order top left, top right, bottom left, bottom right, as x, y, u, v. The
    // right edge is 8 - 0.5 = 7.5 and the bottom edge 4 - 0.5 = 3.5; the texture coordinates are
    // not shifted.
    const float want[4][4] = {{-0.5f, -0.5f, 0.0f, 0.25f},
                              {7.5f, -0.5f, 1.0f, 0.25f},
                              {-0.5f, 3.5f, 0.0f, 0.75f},
                              {7.5f, 3.5f, 1.0f, 0.75f}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(v[i].x, want[i][0]);
        EXPECT_FLOAT_EQ(v[i].y, want[i][1]);
        EXPECT_FLOAT_EQ(v[i].u, want[i][2]);
        EXPECT_FLOAT_EQ(v[i].v, want[i][3]);
        EXPECT_FLOAT_EQ(v[i].z, 0.5f);
        EXPECT_FLOAT_EQ(v[i].w, 1.0f);
        // Red and blue change places while alpha and green stay: callers pass red in the lowest
        // byte, the vertex format wants blue there.
        EXPECT_EQ(v[i].color, 0x44112233u);
    }
    EXPECT_FLOAT_EQ(v[4].x, 1.0f) << "lines get no offset";
    EXPECT_FLOAT_EQ(v[5].y, 4.0f);
    EXPECT_EQ(v[5].color, 0x44112233u);
}

TEST_F(Draw2DTest, ALineBetweenRectanglesIsDrawnUntextured) {
    // Gives the rectangles a texture operation that the line must switch off for itself and that
    // must be back for the second rectangle.
    device_->SetTextureStageMode(4, nullptr);
    Rect(0, 0);
    device_->DrawLine2D(0, 0, 10, 10, 0xFFFFFFFFu, 0.0f);
    Rect(10, 10);
    device_->FlushPrimitiveBatch();
    EXPECT_EQ(IndexedDraws(), (std::vector<Draw>{{kTriangleList, 0, 4, 0, 2},
                                                 {kLineList, 4, 2, 6, 1},
                                                 {kTriangleList, 6, 4, 8, 2}}));
    // The colour operation set before each draw.
    std::vector<std::uint32_t> colorOps;
    // The operation stays in force until it is set again, so the last value seen is carried along
    // the log and noted at each draw. A 0 in the list would mean that none was set before that
    // draw.
    std::uint32_t last = 0;
    for (const hl::CallRecord& call : Calls()) {
        if (call.kind == hl::CallKind::SetTextureStageState && call.args[0] == 0 &&
            call.args[1] == static_cast<std::uint32_t>(gfx::StageState::ColorOp)) {
            last = call.args[2];
        }
        if (call.kind == hl::CallKind::DrawIndexedPrimitive) colorOps.push_back(last);
    }
    const auto modulate2x = gfx::StateValue(gfx::TextureOp::Modulate2x);
    const auto disable = gfx::StateValue(gfx::TextureOp::Disable);
    EXPECT_EQ(colorOps, (std::vector<std::uint32_t>{modulate2x, disable, modulate2x}));
}

TEST_F(Draw2DTest, TrianglesAndQuadsShareTheTriangleBatch) {
    const float positions[8] = {0, 0, 4, 0, 0, 4, 4, 4};
    const float coords[8] = {};
    const std::uint32_t colors[4] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFFFFFFFFu};
    device_->DrawQuad2D(positions, coords, colors, 0.0f);
    device_->DrawTriangle2D(positions, coords, colors, 0.0f);
    device_->FlushPrimitiveBatch();
    // The quad brings 4 vertices and 2 triangles, the triangle 3 vertices and 1 more. Both are
    // triangle lists, so nothing flushes between them.
    EXPECT_EQ(IndexedDraws(), (std::vector<Draw>{{kTriangleList, 0, 7, 0, 3}}));
    const std::vector<S_DX9_2D_VERTEX> v = BoundVertices(0, 7);
    ASSERT_EQ(v.size(), 7u);
    EXPECT_EQ(v[0].color, 0xFFFF0000u) << "red";
    EXPECT_EQ(v[2].color, 0xFF0000FFu) << "blue";
    // Vertex 6 is the triangle's third corner, passed as (0, 4): triangles get the same half-pixel
    // shift as rectangles.
    EXPECT_FLOAT_EQ(v[6].x, -0.5f);
    EXPECT_FLOAT_EQ(v[6].y, 3.5f);
}

TEST_F(Draw2DTest, AFailedLockDropsThePrimitive) {
    hl::SetFailure(hl::Failure::Lock, true);
    Rect(0, 0);
    EXPECT_EQ(device_->Batch().vertexWrite, nullptr);
    EXPECT_EQ(device_->Batch().vertexCount, 0u);
    // The next rectangle must lock again by itself. The one draw at the end holds a single
    // rectangle, so the dropped one is not made up for later.
    hl::SetFailure(hl::Failure::Lock, false);
    Rect(0, 0);
    device_->FlushPrimitiveBatch();
    EXPECT_EQ(IndexedDraws(), (std::vector<Draw>{{kTriangleList, 0, 4, 0, 2}}));
}

// ---------------------------------------------------------------------------------------------
// 2-D mode

TEST_F(Draw2DTest, TwoDModeSwitchesDepthAndCullingOffAndBack) {
    device_->SetDepthTest(1);
    device_->SetDepthWrite(1);
    device_->SetCullMode(3);
    device_->ApplyRenderTargets();
    ASSERT_TRUE(device_->Begin2D());
    EXPECT_FALSE(device_->Begin2D()) << "already on";
    EXPECT_EQ(DeviceState(RenderState::DepthEnable), 0u);
    EXPECT_EQ(DeviceState(RenderState::DepthWriteEnable), 0u);
    EXPECT_EQ(DeviceState(RenderState::CullMode), 1u);
    // Only the platform sees the mode's culling value 1. The engine's own record keeps 3, the
    // value that must be back on the platform after End2D.
    EXPECT_EQ(device_->States().cullMode, 3u);
    // Still pending when the mode ends, so the single draw counted below shows that End2D flushes.
    Rect(0, 0);
    device_->End2D();
    EXPECT_EQ(DeviceState(RenderState::DepthEnable), 1u);
    EXPECT_EQ(DeviceState(RenderState::DepthWriteEnable), 1u);
    EXPECT_EQ(DeviceState(RenderState::CullMode), 3u);
    EXPECT_EQ(IndexedDraws().size(), 1u);
}

TEST_F(GraphicsDeviceTest, Begin2DNeedsATargetSet) {
    MakeDevice();
    EXPECT_FALSE(device_->Begin2D());
}

// ---------------------------------------------------------------------------------------------
// Stream sets

struct StreamsetCase {
    // `type` is the number given to Create2DStreamset and `platformType` the one expected in the
    // draw call: a line strip is 2 here and 3 there. `offset` is what the stored position loses.
    const char* name;
    std::uint32_t type;
    std::uint32_t count;
    hl::CallKind kind;
    std::uint32_t platformType;
    std::uint32_t primitives;
    float offset;
};

TEST_F(Draw2DTest, StreamSetsDrawByTheirPrimitiveType) {
    // Incomplete primitives are dropped: 10 vertices make two whole quads, so 4 triangles, and a
    // quad strip of 7 uses 6 vertices, so 6 - 2 = 4. The triangle list gives 9 / 3 = 3 and the
    // line strip 5 - 1 = 4.
    const StreamsetCase cases[] = {
        {"quad list of 10", vhgl::k2DQuadList, 10, hl::CallKind::DrawIndexedPrimitive, kTriangleList, 4, 0.5f},
        {"quad strip of 7", vhgl::k2DQuadStrip, 7, hl::CallKind::DrawPrimitive, 5, 4, 0.5f},
        {"triangle list of 9", 3, 9, hl::CallKind::DrawPrimitive, kTriangleList, 3, 0.5f},
        {"line strip of 5", 2, 5, hl::CallKind::DrawPrimitive, 3, 4, 0.0f},
    };
    for (const StreamsetCase& c : cases) {
        SCOPED_TRACE(c.name);
        vhgl::CDX92DStreamset* set = device_->Create2DStreamset(c.type, 16, 0);
        ASSERT_NE(set, nullptr);
        ASSERT_TRUE(set->Lock(0));
        EXPECT_FALSE(set->Lock(0)) << "already locked";
        for (std::uint32_t i = 0; i < c.count; ++i) set->PushVertex(static_cast<float>(i), 2.0f, 0, 0, 0xFF0000FFu, 0);
        set->Unlock();
        const std::vector<S_DX9_2D_VERTEX> v = ReadVertices(set->GetBuffer(), 0, 1, false);
        ASSERT_EQ(v.size(), 1u);
        EXPECT_FLOAT_EQ(v[0].y, 2.0f - c.offset);
        EXPECT_EQ(v[0].color, 0xFFFF0000u);

        // Forgets the calls made while filling the set, so that the last call in the log can be
        // taken as this set's draw.
        hl::ClearCalls(PlatformDevice());
        device_->Draw2DStreamset(set, 0, c.count);
        const std::vector<hl::CallRecord> calls = Calls();
        ASSERT_FALSE(calls.empty());
        const hl::CallRecord& draw = calls.back();
        EXPECT_EQ(draw.kind, c.kind);
        EXPECT_EQ(draw.result, gfx::Result::Ok);
        EXPECT_EQ(draw.args[0], c.platformType);
        // The primitive count sits in a different place: third argument of DrawPrimitive, sixth of
        // DrawIndexedPrimitive.
        EXPECT_EQ(c.kind == hl::CallKind::DrawPrimitive ? draw.args[2] : draw.args[5], c.primitives);
        EXPECT_EQ(device_->Batch().rebind, 1u) << "the batch binds its buffers again";
        set->Release();
    }
    EXPECT_EQ(device_->Create2DStreamset(3, 16, 2), nullptr) << "kind 2 is refused";
}

TEST_F(Draw2DTest, AStreamSetIsNeverWrittenPastItsEnd) {
    vhgl::CDX92DStreamset* set = device_->Create2DStreamset(3, 4, 1);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(device_->Dynamic2DStreamsets(), set) << "dynamic sets are listed";
    // Vertex 4 is one past the end of a set of four, so there is nothing to lock.
    EXPECT_FALSE(set->Lock(4));
    ASSERT_TRUE(set->Lock(2));
    // Locked from vertex 2, the set has room for two more; the other three pushes must be ignored.
    // Vertex 3 then holds 9.5 - 0.5 = 9.
    for (int i = 0; i < 5; ++i) set->PushVertex(9.5f, 9.5f, 0, 0, 0, 0);
    set->Unlock();
    const std::vector<S_DX9_2D_VERTEX> v = ReadVertices(set->GetBuffer(), 2, 2, false);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_FLOAT_EQ(v[1].x, 9.0f);
    set->Release();
    EXPECT_EQ(device_->Dynamic2DStreamsets(), nullptr);
}

TEST_F(Draw2DTest, AQuadListFromALaterVertexDrawsItsOwnVertices) {
    vhgl::CDX92DStreamset* set = device_->Create2DStreamset(vhgl::k2DQuadList, 12, 0);
    ASSERT_NE(set, nullptr);
    ASSERT_TRUE(set->Lock(0));
    for (int i = 0; i < 12; ++i) set->PushVertex(0, 0, 0, 0, 0, 0);
    set->Unlock();
    hl::ClearCalls(PlatformDevice());
    // Eight vertices from vertex 4 are two quads, hence 4 triangles. The quad indices count from
    // 0, so without the base vertex the draw would show the first two quads.
    device_->Draw2DStreamset(set, 4, 8);
    const hl::CallRecord draw = Calls().back();
    EXPECT_EQ(draw.kind, hl::CallKind::DrawIndexedPrimitive);
    EXPECT_EQ(draw.result, gfx::Result::Ok);
    EXPECT_EQ(draw.args[1], 4u) << "the first vertex is the base of the quad indices";
    EXPECT_EQ(draw.args[5], 4u);
    set->Release();
}

}  // namespace
