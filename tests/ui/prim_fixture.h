// What the 2-D drawing tests share: a headless graphics device in a scene with the game's display
// settings, its call log on, a draw context with the game's shaders, and the quads and lines the
// device was given, read back from its 2-D vertex buffer.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/device/draw2d.h"
#include "tests/engine/graphics_device_fixture.h"
#include "tools/databuild/shader_pack_writer.h"
#include "ui/prims/draw_context.h"
#include "ui/prims/prim.h"

namespace zorel::test {

// One quad as drawn: its corners moved back by the half pixel the device takes off, colours in
// the prims' order (red low).
struct DrawnQuad {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    float u0 = 0.0f;
    float v0 = 0.0f;
    float u1 = 0.0f;
    float v1 = 0.0f;
    std::uint32_t colour = 0;
    float z = 0.0f;
};

class PrimTest : public GraphicsDeviceTest {
protected:
    void SetUp() override {
        GraphicsDeviceTest::SetUp();
        MakeDevice();
        context_ = std::make_unique<Prim2DContext>();
        context_->Init();
        std::string pack;
        ASSERT_TRUE(databuild::WriteShaderPack(databuild::DemoShaderPrograms(), &pack));
        context_->MakeShaders(pack.data(), pack.size());
        ASSERT_TRUE(device_->BeginScene(vhgl::kClearColor | vhgl::kClearDepth, 0, 1.0f, 0));
        hl::ClearCalls(PlatformDevice());
    }

    void TearDown() override {
        context_.reset();
        textures_.clear();
        if (device_ != nullptr && device_->IsInScene()) device_->EndScene();
        GraphicsDeviceTest::TearDown();
    }

    // Queues the prims, flushes key -1 and gives the quads drawn.
    template <class... P>
    std::vector<DrawnQuad> DrawRange(P&... prims) {
        hl::ClearCalls(PlatformDevice());
        (context_->QueuePrims(&prims, sizeof(P), kDrawKeyDefault), ...);
        context_->FlushDrawList(kDrawKeyDefault, 0);
        return Quads();
    }

    // Every quad of the triangle-list draws since the log was last cleared.
    [[nodiscard]] std::vector<DrawnQuad> Quads() const {
        std::vector<DrawnQuad> quads;
        for (const hl::CallRecord& call : Calls()) {
            if (call.kind != hl::CallKind::DrawIndexedPrimitive || call.args[0] != 4) continue;
            const std::vector<vhgl::S_DX9_2D_VERTEX> v = Vertices(call.args[2], call.args[3]);
            for (std::size_t i = 0; i + 3 < v.size(); i += 4) {
                DrawnQuad q;
                q.left = v[i].x + 0.5f;
                q.top = v[i].y + 0.5f;
                q.right = v[i + 3].x + 0.5f;
                q.bottom = v[i + 3].y + 0.5f;
                q.u0 = v[i].u;
                q.v0 = v[i].v;
                q.u1 = v[i + 3].u;
                q.v1 = v[i + 3].v;
                q.colour = vhgl::ColorToArgb(v[i].color);  // the swap is its own inverse
                q.z = v[i].z;
                quads.push_back(q);
            }
        }
        return quads;
    }

    [[nodiscard]] std::vector<vhgl::S_DX9_2D_VERTEX> Vertices(std::uint32_t first, std::uint32_t count) const {
        std::uint32_t offset = 0;
        std::uint32_t stride = 0;
        gfx::VertexBuffer* buffer = PlatformDevice()->GetStreamSource(0, &offset, &stride);
        std::vector<vhgl::S_DX9_2D_VERTEX> vertices(count);
        if (buffer == nullptr) return {};
        void* data = nullptr;
        if (gfx::Succeeded(buffer->Lock(first * 28, count * 28, &data, gfx::kLockReadOnly))) {
            std::memcpy(static_cast<void*>(vertices.data()), data, count * 28);
            (void)buffer->Unlock();
        }
        buffer->Release();
        return vertices;
    }

    // Quads drawn, counted from the draws (for runs too long to read back).
    [[nodiscard]] std::uint64_t QuadCount() const {
        std::uint64_t triangles = 0;
        for (const hl::CallRecord& call : Calls()) {
            if (call.kind == hl::CallKind::DrawIndexedPrimitive && call.args[0] == 4) triangles += call.args[5];
        }
        return triangles / 2;
    }

    [[nodiscard]] std::size_t Draws() const { return CallCount(hl::CallKind::DrawIndexedPrimitive); }

    // A texture of the device's own, as a pack's texture record.
    [[nodiscard]] PrimTexture Texture(int i) {
        if (textures_.empty()) {
            for (int k = 0; k < 4; ++k) {
                vhgl::CDX9Texture* t = device_->CreateTexture(16, 16, 1, vhgl::kFormatCodeA8R8G8B8, 0);
                EXPECT_NE(t, nullptr);
                textures_.emplace_back(t);
            }
        }
        return &textures_[static_cast<std::size_t>(i)]->entry;
    }

    struct TextureRelease {
        void operator()(vhgl::CDX9Texture* t) const {
            if (t != nullptr) t->Release();
        }
    };

    std::unique_ptr<Prim2DContext> context_;
    std::vector<std::unique_ptr<vhgl::CDX9Texture, TextureRelease>> textures_;
};

}  // namespace zorel::test
