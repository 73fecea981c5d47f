// The fixture of the draw scenes: the OpenGL device and its twin with the 2-D vertex declarations,
// a scene open on a grey back buffer, and helpers that draw screen rectangles.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "gl_scene.h"
#include "platform/sdl/gfx_sdl.h"

namespace platform::gltest {

using gfx::RenderState;
using gfx::Result;

inline constexpr std::uint32_t kGrey = 0xFF404040u;

// The batch vertex of the 2-D drawing: a screen position with its reciprocal depth, a colour and a
// texture coordinate, 28 bytes.
struct ScreenVertex {
    float x, y, z, rhw;
    std::uint32_t color;
    float u, v;
};
static_assert(sizeof(ScreenVertex) == 28);

// A managed buffer holding the vertices; null when it cannot be made or filled.
inline Ref<gfx::VertexBuffer> FilledBuffer(gfx::Device* device, const std::vector<ScreenVertex>& vertices) {
    const auto size = static_cast<std::uint32_t>(vertices.size() * sizeof(ScreenVertex));
    Ref<gfx::VertexBuffer> buffer =
        Ref<gfx::VertexBuffer>::Adopt(device->CreateVertexBuffer(size, 0, 0, gfx::Pool::Managed));
    void* data = nullptr;
    if (!buffer || buffer->Lock(0, 0, &data, 0) != Result::Ok) return nullptr;
    std::memcpy(data, vertices.data(), size);
    if (buffer->Unlock() != Result::Ok) return nullptr;
    return buffer;
}

class GlDrawTest : public GlSceneTest {
protected:
    void SetUp() override {
        GlSceneTest::SetUp();
        if (HasFatalFailure()) return;
        MakeDevices();
        if (HasFatalFailure()) return;
        const gfx::VertexElement screen[] = {
            {0, 0, gfx::ElementType::Float4, 0, gfx::ElementUsage::PositionTransformed, 0},
            {0, 16, gfx::ElementType::ColorArgb, 0, gfx::ElementUsage::Color, 0},
            {0, 20, gfx::ElementType::Float2, 0, gfx::ElementUsage::TexCoord, 0}};
        screenDecl_ = Ref<gfx::VertexDeclaration>::Adopt(device_->CreateVertexDeclaration(screen, 3));
        const gfx::VertexElement plain[] = {
            {0, 0, gfx::ElementType::Float3, 0, gfx::ElementUsage::Position, 0},
            {0, 12, gfx::ElementType::Float1, 0, gfx::ElementUsage::BlendWeight, 0},
            {0, 16, gfx::ElementType::ColorArgb, 0, gfx::ElementUsage::Color, 0},
            {0, 20, gfx::ElementType::Float2, 0, gfx::ElementUsage::TexCoord, 0}};
        plainDecl_ = Ref<gfx::VertexDeclaration>::Adopt(device_->CreateVertexDeclaration(plain, 4));
        ASSERT_TRUE(screenDecl_ && plainDecl_);
        ASSERT_EQ(device_->SetVertexDeclaration(screenDecl_.Get()), Result::Ok);
        Begin();
    }

    void Begin() {
        ASSERT_EQ(device_->BeginScene(), Result::Ok);
        ASSERT_EQ(device_->Clear(0, nullptr, gfx::kClearTarget, kGrey, 1.0f, 0), Result::Ok);
    }
    void Show() {
        ASSERT_EQ(device_->EndScene(), Result::Ok);
        ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr), Result::Ok);
    }

    void Set(RenderState state, std::uint32_t value) { ASSERT_EQ(device_->SetRenderState(state, value), Result::Ok); }
    // Stage 0 passes the vertex colour and alpha on untouched.
    void DiffuseOnly() {
        ASSERT_EQ(device_->SetTextureStageState(0, gfx::StageState::ColorOp, gfx::StateValue(gfx::TextureOp::Disable)),
                  Result::Ok);
    }

    // Draws the vertices as the given primitives from a buffer of their own.
    void Draw(gfx::PrimitiveType type, const std::vector<ScreenVertex>& vertices, std::uint32_t primitives) {
        Ref<gfx::VertexBuffer> buffer = FilledBuffer(device_.Get(), vertices);
        ASSERT_TRUE(buffer);
        ASSERT_EQ(device_->SetStreamSource(0, buffer.Get(), 0, sizeof(ScreenVertex)), Result::Ok);
        ASSERT_EQ(device_->DrawPrimitive(type, 0, primitives), Result::Ok);
    }

    // A rectangle over the pixels [left, right) x [top, bottom): corners half a pixel up and left.
    static std::vector<ScreenVertex> Rect(float left, float top, float right, float bottom, std::uint32_t color,
                                          float z = 0.5f) {
        const auto v = [&](float x, float y, float u, float w) {
            return ScreenVertex{x - 0.5f, y - 0.5f, z, 1.0f, color, u, w};
        };
        // Clockwise on the screen, as two triangles.
        return {v(left, top, 0, 0), v(right, top, 1, 0), v(left, bottom, 0, 1),
                v(left, bottom, 0, 1), v(right, top, 1, 0), v(right, bottom, 1, 1)};
    }
    void DrawRect(float left, float top, float right, float bottom, std::uint32_t color, float z = 0.5f) {
        Draw(gfx::PrimitiveType::TriangleList, Rect(left, top, right, bottom, color, z), 2);
    }

    // Draws into a target of its own that keeps the alpha, cleared to 0, instead of the back buffer.
    void UseAlphaTarget() {
        target_ = Ref<gfx::Surface>::Adopt(
            device_->CreateRenderTarget(kSize, kSize, gfx::Format::A8R8G8B8, gfx::MultisampleType::None, 0, false));
        ASSERT_TRUE(target_);
        ASSERT_EQ(device_->SetRenderTarget(0, target_.Get()), Result::Ok);
        ASSERT_EQ(device_->Clear(0, nullptr, gfx::kClearTarget, 0, 1.0f, 0), Result::Ok);
    }
    std::uint32_t TargetPixel(std::uint32_t x, std::uint32_t y);

    Ref<gfx::VertexDeclaration> screenDecl_;
    Ref<gfx::VertexDeclaration> plainDecl_;
    Ref<gfx::Surface> target_;
};

inline std::uint32_t GlDrawTest::TargetPixel(std::uint32_t x, std::uint32_t y) {
    std::uint32_t argb = 0;
    EXPECT_TRUE(gfx::sdl::ReadSurfaceColor(target_.Get(), x, y, &argb));
    return argb;
}

// Channel by channel within one step, for blends that round.
inline bool Near(std::uint32_t a, std::uint32_t b) {
    for (int shift = 0; shift < 32; shift += 8) {
        const int ca = static_cast<int>((a >> shift) & 0xFF);
        const int cb = static_cast<int>((b >> shift) & 0xFF);
        if (std::abs(ca - cb) > 1) return false;
    }
    return true;
}

}  // namespace platform::gltest
