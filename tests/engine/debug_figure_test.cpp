/*
 * Checks the debug plane and sphere figures from creation to release on a headless device. The
 * tests build figures, lock their streams to read vertices and indices back, and compare them with
 * values worked out by hand. Drawing is judged by the calls the headless device recorded, so that
 * record is cleared just before the first draw. The failure cases provoke a refused lock, a
 * refused index buffer and oversized counts, then compare memory and reference counts with those
 * taken beforehand. The fixture's tear-down expects no figure memory, so a test must release what
 * it creates.
 */
#include "engine/device/debug_figure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/device/graphics_device.h"
#include "engine/device/stream.h"
#include "engine/device/vertex_decl.h"
#include "engine/system/system.h"
#include "platform/gfx/device.h"
#include "platform/headless/gfx_headless.h"
#include "tests/engine/graphics_device_fixture.h"

namespace {

namespace gfx = platform::gfx;
namespace hl = platform::gfx::headless;
using vhgl::CDX9GraphicsDevice;
using vhgl::CFigurePlane;
using vhgl::CFigureSphere;
using vhgl::S_FIGURE_PLANE_VERTEX;
using vhgl::S_FIGURE_SPHERE_VERTEX;

// Red is in the lowest byte, so on a little-endian machine the colour lies in memory as 40 80 C0
// 80, the order in which the plane test compares its bytes.
constexpr std::uint32_t kTeal = 0x80C08040u;  // red 0x40, green 0x80, blue 0xC0, alpha 0x80

class DebugFigureTest : public zorel::test::GraphicsDeviceTest {
protected:
    void SetUp() override {
        GraphicsDeviceTest::SetUp();
        MakeDevice();
    }

    // The memory is checked before the base class takes its own set-up down, while the system's
    // allocator can still be asked.
    void TearDown() override {
        EXPECT_EQ(FigureMemory(), 0) << "a figure was not given back";
        GraphicsDeviceTest::TearDown();
    }

    // Bytes the current allocator holds under the debug category. The figure objects are counted
    // here, which lets the tests compare this value with the block sizes of the figures alone.
    [[nodiscard]] std::int32_t FigureMemory() const {
        return system_->GetCurrentAllocator()->GetTaggedSize(vhgl::kAllocCategoryDebug);
    }
    [[nodiscard]] vhgl::IMemoryAllocator* Scratch() const { return system_->GetCurrentAllocator(); }
};

// Copies the first size bytes of a vertex or index stream through a read-only lock. The size is a
// parameter because a vertex stream knows its bytes while an index stream knows its number of
// indices. A refused lock gives an empty vector, which the callers notice by the element count.
template <class Stream>
std::vector<std::uint8_t> Contents(Stream* stream, std::uint32_t size) {
    std::vector<std::uint8_t> bytes;
    const void* data = stream->Lock(0, 0, gfx::kLockReadOnly);
    if (data == nullptr) return bytes;
    bytes.assign(static_cast<const std::uint8_t*>(data), static_cast<const std::uint8_t*>(data) + size);
    EXPECT_TRUE(stream->Unlock());
    return bytes;
}

// Reads a figure's vertices as the given type. The bytes are copied into a vector of that type, so
// alignment does not matter, and a remainder smaller than one vertex would be cut off by the
// division. With a byte as the type it gives the raw contents, which suits comparing two figures.
template <class Vertex>
std::vector<Vertex> Vertices(vhgl::CFigureBase* figure) {
    vhgl::CDX9VertexStream* stream = figure->GetVertexStream();
    const std::vector<std::uint8_t> bytes = Contents(stream, stream->size);
    std::vector<Vertex> vertices(bytes.size() / sizeof(Vertex));
    std::memcpy(vertices.data(), bytes.data(), vertices.size() * sizeof(Vertex));
    return vertices;
}

// Reads the sphere's indices as 32-bit values. The factor 4 holds because the sphere's index size
// is 4, which the count test checks.
std::vector<std::uint32_t> Indices(CFigureSphere* sphere) {
    vhgl::CDX9IndexStream* stream = sphere->GetIndexStream();
    const std::vector<std::uint8_t> bytes = Contents(stream, stream->indexCount * 4);
    std::vector<std::uint32_t> indices(bytes.size() / 4);
    std::memcpy(indices.data(), bytes.data(), bytes.size());
    return indices;
}

// The array has room for the largest declaration, and only the elements the call reports as
// written are returned.
std::vector<vhgl::S_DX9_VERTEX_ELEMENT> ElementsOf(vhgl::CFigureBase* figure) {
    vhgl::S_DX9_VERTEX_ELEMENT read[vhgl::kMaxDeclarationElements];
    const std::uint32_t count = figure->GetVertexDeclaration()->GetElements(read);
    return {read, read + count};
}

TEST_F(DebugFigureTest, PlaneIsTwoTrianglesFacingForward) {
    const std::uint32_t deviceRefs = static_cast<std::uint32_t>(device_->GetRefCount());
    CFigurePlane* plane = vhgl::CreateFigurePlane(device_, nullptr, kTeal, 2.0f, 4.0f, nullptr);
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->GetRefCount(), 1);
    EXPECT_EQ(plane->GetKind(), 3u);
    EXPECT_EQ(plane->GetColor(), kTeal);
    EXPECT_EQ(plane->GetDevice(), device_);
    EXPECT_EQ(plane->GetAllocator(), system_->GetCurrentAllocator());
    // A living figure holds exactly one reference to the device, and the last line of the test
    // sees it given back.
    EXPECT_EQ(static_cast<std::uint32_t>(device_->GetRefCount()), deviceRefs + 1);
    EXPECT_EQ(plane->GetIndexStream(), nullptr);
    EXPECT_FALSE(plane->GetVertexStream()->IsDynamic());

    // Each offset is the sum of the sizes before it: 12 bytes of position, 12 of normal, 4 of
    // colour and 8 of texture coordinates, 36 in all, which is the stride the draw test expects.
    const std::vector<vhgl::S_DX9_VERTEX_ELEMENT> elements = {
        {0, 0, vhgl::kElementFloat3, 0, vhgl::kUsagePosition, 0},
        {0, 12, vhgl::kElementFloat3, 0, vhgl::kUsageNormal, 0},
        {0, 24, vhgl::kElementUByte4Norm, 0, vhgl::kUsageColor, 0},
        {0, 28, vhgl::kElementFloat2, 0, vhgl::kUsageTexCoord, 0},
    };
    EXPECT_EQ(ElementsOf(plane), elements);

    const std::vector<S_FIGURE_PLANE_VERTEX> v = Vertices<S_FIGURE_PLANE_VERTEX>(plane);
    ASSERT_EQ(v.size(), 6u);
    // Each row is x, y, u, v. Width 2 and height 4 are centred on the origin, giving x of -1 or 1
    // and y of -2 or 2, and v grows downwards from the top edge. Both triangles run
    // counterclockwise seen from +z, which agrees with the normal of (0, 0, 1).
    const float expected[6][4] = {
        {-1, 2, 0, 0}, {-1, -2, 0, 1}, {1, -2, 1, 1}, {1, 2, 1, 0}, {-1, 2, 0, 0}, {1, -2, 1, 1},
    };
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(v[i].position[0], expected[i][0]);
        EXPECT_EQ(v[i].position[1], expected[i][1]);
        EXPECT_EQ(v[i].position[2], 0.0f);
        EXPECT_EQ(v[i].normal[2], 1.0f);
        EXPECT_EQ(v[i].texCoord[0], expected[i][2]);
        EXPECT_EQ(v[i].texCoord[1], expected[i][3]);
        const std::uint8_t rgba[4] = {0x40, 0x80, 0xC0, 0x80};
        EXPECT_EQ(std::memcmp(v[i].color, rgba, 4), 0);
    }

    plane->Release();
    EXPECT_EQ(static_cast<std::uint32_t>(device_->GetRefCount()), deviceRefs);
}

// Fewer than 3 slices or 2 stacks are raised to those minimums. With the raised numbers there are
// slices * (stacks - 1) + 2 vertices, one ring per inner stack boundary and two poles, and 6 *
// slices * (stacks - 1) indices. For 36 x 18 that is 36 * 17 + 2 = 614 and 6 * 36 * 17 = 3672.
TEST_F(DebugFigureTest, SphereCountsWithRaisedSlicesAndStacks) {
    struct Case {
        std::int32_t slices, stacks;
        std::int32_t builtSlices, builtStacks;
        std::uint32_t vertices, indices;
    };
    const Case cases[] = {
        {2, 1, 3, 2, 5, 18},  // two caps of three triangles
        {-5, -5, 3, 2, 5, 18},
        {4, 3, 4, 3, 10, 48},
        {36, 18, 36, 18, 614, 3672},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.slices << " x " << c.stacks);
        // The count functions get the numbers as asked for, not as raised, so they must apply the
        // same minimums as the builder. Otherwise the buffers and their contents would disagree
        // for 2 x 1.
        EXPECT_EQ(vhgl::FigureSphereVertexCount(c.slices, c.stacks), c.vertices);
        EXPECT_EQ(vhgl::FigureSphereIndexCount(c.slices, c.stacks), c.indices);
        CFigureSphere* sphere = vhgl::CreateFigureSphere(device_, nullptr, 0xFFFFFFFFu, 1.0f, c.slices, c.stacks, Scratch());
        ASSERT_NE(sphere, nullptr);
        EXPECT_EQ(sphere->GetSlices(), c.builtSlices);
        EXPECT_EQ(sphere->GetStacks(), c.builtStacks);
        EXPECT_EQ(sphere->GetVertexStream()->size, c.vertices * sizeof(S_FIGURE_SPHERE_VERTEX));
        EXPECT_EQ(sphere->GetIndexStream()->indexCount, c.indices);
        EXPECT_EQ(sphere->GetIndexStream()->indexSize, 4);
        EXPECT_EQ(ElementsOf(sphere).size(), 3u);
        // Every index names a vertex, and every triangle three different ones.
        const std::vector<std::uint32_t> indices = Indices(sphere);
        ASSERT_EQ(indices.size(), c.indices);
        for (std::size_t i = 0; i < indices.size(); i += 3) {
            // An index equal to the vertex count would already read past the buffer, hence the
            // strict comparison.
            EXPECT_LT(std::max({indices[i], indices[i + 1], indices[i + 2]}), c.vertices);
            EXPECT_NE(indices[i], indices[i + 1]);
            EXPECT_NE(indices[i + 1], indices[i + 2]);
            EXPECT_NE(indices[i], indices[i + 2]);
        }
        sphere->Release();
    }
}

// Four slices and three stacks are small enough to write out: vertex 0 is the top pole, 1-4 the
// upper ring, 5-8 the lower ring and 9 the bottom pole.
TEST_F(DebugFigureTest, SphereVerticesAndTriangles) {
    const float r = 2.5f;
    CFigureSphere* sphere = vhgl::CreateFigureSphere(device_, nullptr, kTeal, r, 4, 3, nullptr);
    ASSERT_NE(sphere, nullptr);
    const std::vector<S_FIGURE_SPHERE_VERTEX> v = Vertices<S_FIGURE_SPHERE_VERTEX>(sphere);
    ASSERT_EQ(v.size(), 10u);
    // The poles are compared exactly. They must be the radius itself and not the result of a sine
    // or cosine that is nearly right.
    EXPECT_EQ(v[0].position[1], r);
    EXPECT_EQ(v[0].normal[1], 1.0f);
    EXPECT_EQ(v[9].position[1], -r);
    EXPECT_EQ(v[9].normal[1], -1.0f);
    // Ring 1 (polar angle 60 degrees), vertex 1 of it: azimuth 90 degrees.
    const float ringRadius = std::sin(3.14159265f / 3.0f);
    // The y axis points to the poles, so a normal is (sin p * cos a, cos p, sin p * sin a) for
    // polar angle p and azimuth a. With p = 60 and a = 90 degrees that gives 0, 0.5 and about
    // 0.866.
    EXPECT_NEAR(v[2].normal[0], 0.0f, 1e-6f);
    EXPECT_NEAR(v[2].normal[1], 0.5f, 1e-6f);
    EXPECT_NEAR(v[2].normal[2], ringRadius, 1e-6f);
    for (const S_FIGURE_SPHERE_VERTEX& vertex : v) {
        const float length = std::sqrt(vertex.normal[0] * vertex.normal[0] + vertex.normal[1] * vertex.normal[1] +
                                       vertex.normal[2] * vertex.normal[2]);
        EXPECT_NEAR(length, 1.0f, 1e-6f);
        // A position is the unit normal scaled by the radius, so the sphere is centred on the
        // origin.
        for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(vertex.position[k], vertex.normal[k] * r);
        std::uint32_t color;
        std::memcpy(&color, vertex.color, 4);
        EXPECT_EQ(color, kTeal);
    }
    const std::vector<std::uint32_t> i = Indices(sphere);
    ASSERT_EQ(i.size(), 48u);
    const std::vector<std::uint32_t> topCap(i.begin(), i.begin() + 12);
    // A top triangle is the pole, the next ring vertex, then the current one. For the last slice
    // the next vertex wraps from 5 back to 1, giving 0, 1, 4.
    EXPECT_EQ(topCap, (std::vector<std::uint32_t>{0, 2, 1, 0, 3, 2, 0, 4, 3, 0, 1, 4}));
    // The band between the rings: the last slice wraps to the ring's first vertex.
    const std::vector<std::uint32_t> band(i.begin() + 12, i.begin() + 36);
    // Each slice is a quad of two triangles. For the first slice, upper 1 and 2 and lower 5 and 6,
    // they are 1, 2, 5 and 2, 6, 5.
    EXPECT_EQ(band, (std::vector<std::uint32_t>{1, 2, 5, 2, 6, 5, 2, 3, 6, 3, 7, 6,
                                                3, 4, 7, 4, 8, 7, 4, 1, 8, 1, 5, 8}));
    const std::vector<std::uint32_t> bottomCap(i.begin() + 36, i.end());
    // The bottom cap names the current ring vertex before the next one, the reverse of the top
    // cap. Seen from below the ring runs the other way round, so this order keeps the triangles
    // facing outwards.
    EXPECT_EQ(bottomCap, (std::vector<std::uint32_t>{9, 5, 6, 9, 6, 7, 9, 7, 8, 9, 8, 5}));
    sphere->Release();
}

// With an allocator the contents are built in a scratch block, without one they are written
// through a lock on the buffer. The two ways must not differ in a single byte. The sphere of 9 x 5
// has 38 vertices and 216 indices.
TEST_F(DebugFigureTest, ScratchBlockAndLockFillTheSameBytes) {
    CFigurePlane* planes[2] = {
        vhgl::CreateFigurePlane(device_, nullptr, kTeal, 3.0f, 1.5f, Scratch()),
        vhgl::CreateFigurePlane(device_, nullptr, kTeal, 3.0f, 1.5f, nullptr),
    };
    CFigureSphere* spheres[2] = {
        vhgl::CreateFigureSphere(device_, nullptr, kTeal, 0.75f, 9, 5, Scratch()),
        vhgl::CreateFigureSphere(device_, nullptr, kTeal, 0.75f, 9, 5, nullptr),
    };
    for (auto* f : planes) ASSERT_NE(f, nullptr);
    for (auto* f : spheres) ASSERT_NE(f, nullptr);
    EXPECT_EQ(Vertices<std::uint8_t>(planes[0]), Vertices<std::uint8_t>(planes[1]));
    EXPECT_EQ(Vertices<std::uint8_t>(spheres[0]), Vertices<std::uint8_t>(spheres[1]));
    EXPECT_EQ(Indices(spheres[0]), Indices(spheres[1]));
    // The figures share one declaration of each kind.
    EXPECT_EQ(planes[0]->GetVertexDeclaration(), planes[1]->GetVertexDeclaration());
    EXPECT_EQ(spheres[0]->GetVertexDeclaration(), spheres[1]->GetVertexDeclaration());
    // Nothing of the scratch blocks stays: only the four objects are in the figure category.
    EXPECT_EQ(FigureMemory(), static_cast<std::int32_t>(2 * Scratch()->GetBlockSize(planes[0]) +
                                                        2 * Scratch()->GetBlockSize(spheres[0])));
    for (auto* f : planes) f->Release();
    for (auto* f : spheres) f->Release();
}

TEST_F(DebugFigureTest, DrawsBindOnceAndDrawEveryTriangle) {
    CFigurePlane* plane = vhgl::CreateFigurePlane(device_, nullptr, kTeal, 1.0f, 1.0f, nullptr);
    CFigureSphere* sphere = vhgl::CreateFigureSphere(device_, nullptr, kTeal, 1.0f, 36, 18, nullptr);
    ASSERT_NE(plane, nullptr);
    ASSERT_NE(sphere, nullptr);
    gfx::Device* nativeGfx = device_->GetPlatformDevice();
    ASSERT_TRUE(device_->BeginScene(0, 0, 1.0f, 0));
    // Cleared after the scene has begun, so the counts below contain only what the figures caused.
    hl::ClearCalls(nativeGfx);

    EXPECT_TRUE(plane->Draw());
    EXPECT_TRUE(plane->Draw());
    // The second draw finds the declaration and stream already bound and sets neither again, so
    // two draws still show one call of each.
    EXPECT_EQ(hl::CallCount(nativeGfx, hl::CallKind::SetVertexDeclaration), 1u);
    EXPECT_EQ(hl::CallCount(nativeGfx, hl::CallKind::SetStreamSource), 1u);
    EXPECT_EQ(device_->GetBoundVertexDeclaration(), plane->GetVertexDeclaration());
    EXPECT_EQ(device_->GetVertexStream(0).stream, plane->GetVertexStream());
    EXPECT_EQ(plane->GetVertexStream()->stride, 36);

    EXPECT_TRUE(sphere->Draw());
    EXPECT_EQ(device_->GetIndexStream(), sphere->GetIndexStream());
    // The sphere's vertices have no texture coordinates: 12 bytes of position, 12 of normal and 4
    // of colour make 28.
    EXPECT_EQ(sphere->GetVertexStream()->stride, 28);

    std::vector<hl::CallRecord> draws;
    for (const hl::CallRecord& call : hl::Calls(nativeGfx)) {
        if (call.kind == hl::CallKind::DrawPrimitive || call.kind == hl::CallKind::DrawIndexedPrimitive) {
            EXPECT_EQ(call.result, gfx::Result::Ok);
            draws.push_back(call);
        }
    }
    ASSERT_EQ(draws.size(), 3u);
    const auto triangles = static_cast<std::uint32_t>(gfx::PrimitiveType::TriangleList);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(draws[i].kind, hl::CallKind::DrawPrimitive);
        EXPECT_EQ(draws[i].args[0], triangles);
        EXPECT_EQ(draws[i].args[1], 0u);  // start vertex
        EXPECT_EQ(draws[i].args[2], 2u);  // primitives
    }
    EXPECT_EQ(draws[2].kind, hl::CallKind::DrawIndexedPrimitive);
    // The indexed draw covers all 614 vertices and 3672 / 3 = 1224 triangles.
    const std::uint32_t indexed[6] = {triangles, 0, 0, 614, 0, 1224};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(draws[2].args[k], indexed[k]) << "argument " << k;
    device_->EndScene();

    // The device's bindings keep the figures' parts until they are dropped.
    EXPECT_TRUE(device_->ResetBindings());
    plane->Release();
    sphere->Release();
}

TEST_F(DebugFigureTest, FailedBuildsLeaveNothingBehind) {
    const std::int32_t deviceMemory = DeviceMemory();
    const std::int32_t deviceRefs = device_->GetRefCount();
    // A failed build must return its memory and its device reference. No other figure is alive in
    // this test, so the declaration cache must be gone too, not just smaller.
    auto expectClean = [&] {
        EXPECT_EQ(FigureMemory(), 0);
        EXPECT_EQ(DeviceMemory(), deviceMemory);
        EXPECT_EQ(device_->GetRefCount(), deviceRefs);
        EXPECT_EQ(device_->DeclarationCache(), nullptr);
    };

    // The buffers cannot be filled through a lock.
    hl::SetFailure(hl::Failure::Lock, true);
    // Without a scratch allocator the builders fill the buffers through a lock, so the refused
    // lock reaches them.
    EXPECT_EQ(vhgl::CreateFigurePlane(device_, nullptr, kTeal, 1.0f, 1.0f, nullptr), nullptr);
    EXPECT_EQ(vhgl::CreateFigureSphere(device_, nullptr, kTeal, 1.0f, 8, 4, nullptr), nullptr);
    // The failure is switched off at once, because the switch takes no device and would stay on
    // for the code that follows.
    hl::SetFailure(hl::Failure::Lock, false);
    expectClean();

    // The index stream cannot be made after the vertex stream and the declaration were.
    device_->CreationHooks().hook[vhgl::kCreateIndexBufferHook] = [](void** out, const void*, std::uintptr_t) {
        *out = nullptr;
        return std::int32_t{-1};
    };
    EXPECT_EQ(vhgl::CreateFigureSphere(device_, nullptr, kTeal, 1.0f, 8, 4, Scratch()), nullptr);
    expectClean();

    // Counts whose buffers no allocator can describe.
    const std::int32_t huge = std::numeric_limits<std::int32_t>::max();
    EXPECT_EQ(vhgl::CreateFigureSphere(device_, nullptr, kTeal, 1.0f, huge, huge, Scratch()), nullptr);
    // Here the vertex count, 20000 * 19999 + 2 = 399980002, still fits in 32 bits, but at 28 bytes
    // each the buffer would need about 11.2 billion bytes, which does not. A check of the counts
    // alone would not catch it.
    EXPECT_EQ(vhgl::CreateFigureSphere(device_, nullptr, kTeal, 1.0f, 20000, 20000, nullptr), nullptr);
    expectClean();

    EXPECT_EQ(vhgl::CreateFigurePlane(nullptr, nullptr, kTeal, 1.0f, 1.0f, nullptr), nullptr);
}

}  // namespace
