// The engine's graphics device on the OpenGL device, on SDL's offscreen driver: a 64 x 64 window,
// the engine's system object and device with a plain (not sRGB) back buffer in a scene cleared
// to grey, a resolver that counts what it is told, and read-backs after Present.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/device/graphics_device.h"
#include "engine/device/texture.h"
#include "engine/io/input_stream.h"
#include "engine/shader/shader_file.h"
#include "engine/system/system.h"
#include "platform/backend.h"
#include "platform/gfx/device.h"
#include "platform/sdl/gfx_sdl.h"
#include "platform/window.h"
#include "tests/support/demo_folder.h"

namespace zorel::gltest {

namespace gfx = platform::gfx;

constexpr std::uint32_t kSize = 64;
constexpr std::uint32_t kGrey = 0xFF404040u;

// The engine's colour words hold red in their low byte.
constexpr std::uint32_t Abgr(std::uint32_t argb) {
    return (argb & 0xFF00FF00u) | (argb >> 16 & 0xFFu) | (argb & 0xFFu) << 16;
}

struct CountingResolver final : vhgl::IDX9DeviceLostResolver {
    void OnDeviceLost(vhgl::CDX9GraphicsDevice*) override { ++lost; }
    void OnDeviceReset(vhgl::CDX9GraphicsDevice*) override { ++reset; }
    int lost = 0;
    int reset = 0;
};

class EngineGlTest : public ::testing::Test {
protected:
    static constexpr std::size_t kBlockSize = 4 * 1024 * 1024;

    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ASSERT_TRUE(platform::StartUp());
        platform::WindowDesc desc;
        desc.className = "main";
        desc.title = "engine";
        desc.style = platform::kWindowStylePopup;
        desc.rect = {0, 0, static_cast<std::int32_t>(kSize), static_cast<std::int32_t>(kSize)};
        window_ = platform::Window::Create(desc);
        ASSERT_NE(window_, nullptr);
        block_ = std::aligned_alloc(64, kBlockSize);
        vhgl::S_SYSTEM_PARAMS params;
        params.fileSystem = {{0, 0, 0, 0, 0, 0}};
        system_ = vhgl::CreateSystem(block_, kBlockSize, &params);
        ASSERT_NE(system_, nullptr);
        platformSystem_ = gfx::CreateSystem();
        ASSERT_NE(platformSystem_, nullptr);
        vhgl::S_DX9_GD_CREATE_PARAM create;
        create.nativeGfx = platformSystem_;
        create.focusWindow = window_.get();
        create.present.resolver = &resolver_;
        device_ = vhgl::CreateGraphicsDevice(&create, nullptr);
        ASSERT_NE(device_, nullptr);
        vhgl::S_DX9_GD_DISPLAY_PARAM& display = display_;
        display.width = kSize;
        display.height = kSize;
        display.backBufferCount = 1;
        display.backBufferFormat = vhgl::kFormatCodeA8R8G8B8;
        display.depthFormat = vhgl::kFormatCodeD24S8;
        display.presentInterval = 0;
        display.kind = 9;
        display.depthWidth = kSize;
        display.depthHeight = kSize;
        display.reserved = 1;
        display.srgb = 0;  // plain writes: the probes are the colours drawn
        ASSERT_TRUE(device_->ApplyDisplayParams(display, true));
        // The engine's clear flags are the device's times eight, its colours red first.
        ASSERT_TRUE(device_->BeginScene(gfx::kClearTarget * 8, Abgr(kGrey), 1.0f, 0));
    }

    void TearDown() override {
        texture_.Reset();
        positionBuffer_.Reset();
        positionDeclaration_.Reset();
        if (device_ != nullptr) {
            if (device_->IsInScene()) device_->EndScene();
            device_->Release();
        }
        if (platformSystem_ != nullptr) platformSystem_->Release();
        if (system_ != nullptr) system_->Release();
        std::free(block_);
        window_.reset();
        platform::ShutDown();
    }

    // One of the demo shader library builders (tools/databuild/shader_library_source.h).
    using DemoLibraryBuilder = bool (*)(const std::string& demoFolder, std::string* bytes, std::string* error);

    // Builds a demo shader library and opens it as a shader file: null, with the failure said, when
    // either step fails.
    static vhgl::CShaderFile* OpenDemoLibrary(DemoLibraryBuilder build) {
        std::string bytes;
        std::string error;
        if (!build(zorel::test::DemoFolder(), &bytes, &error)) {
            ADD_FAILURE() << error;
            return nullptr;
        }
        vhgl::CByteArrayInputStream stream;
        if (!stream.Open(bytes.data(), 0, static_cast<std::uint32_t>(bytes.size()))) {
            ADD_FAILURE() << "the library's bytes do not open as a stream";
            return nullptr;
        }
        return vhgl::CreateShaderFile(&stream, nullptr, nullptr);
    }

    // A shader of type T placed in the system's current allocator, as the engine places its shaders,
    // so that its last release frees it there.
    template <class T>
    T* PlaceShader() {
        vhgl::IMemoryAllocator* allocator = system_->GetCurrentAllocator();
        void* memory = allocator->Alloc(static_cast<std::int32_t>(sizeof(T)), vhgl::S_ALLOC_TAG{7, 0});
        T* shader = new (memory) T();
        shader->allocator = allocator;
        return shader;
    }

    void Show() {
        device_->FlushPrimitiveBatch();
        device_->EndScene();
        device_->Present(nullptr);
    }
    std::uint32_t Pixel(std::uint32_t x, std::uint32_t y) {
        std::uint32_t argb = 0;
        EXPECT_TRUE(gfx::sdl::ReadBackBufferPixel(device_->GetPlatformDevice(), x, y, &argb)) << x << ", " << y;
        return argb;
    }
    // A 1 x 1 texture of the colour on stage 0.
    void UseTexture(std::uint32_t argb) {
        gfx::Device* d = device_->GetPlatformDevice();
        texture_ = gfx::Ref<gfx::Texture>::Adopt(d->CreateTexture(1, 1, 1, 0, gfx::Format::A8R8G8B8, gfx::Pool::Managed));
        ASSERT_TRUE(texture_);
        gfx::LockedRect locked;
        ASSERT_EQ(texture_->LockRect(0, &locked, nullptr, 0), gfx::Result::Ok);
        std::memcpy(locked.bits, &argb, 4);
        ASSERT_EQ(texture_->UnlockRect(0), gfx::Result::Ok);
        entry_.platformTexture = texture_.Get();
        entry_.width = 1;
        entry_.height = 1;
        entry_.depth = 1;
        device_->SetTexture(0, &entry_);
    }

    // A triangle list of bare positions, drawn through the programs in force without culling or
    // depth test.
    void DrawPositions(const float (*xyz)[3], std::uint32_t count) {
        gfx::Device* d = device_->GetPlatformDevice();
        const gfx::VertexElement elements[] = {{0, 0, gfx::ElementType::Float3, 0, gfx::ElementUsage::Position, 0}};
        positionDeclaration_ = gfx::Ref<gfx::VertexDeclaration>::Adopt(d->CreateVertexDeclaration(elements, 1));
        ASSERT_TRUE(positionDeclaration_);
        const std::uint32_t bytes = 12 * count;
        positionBuffer_ = gfx::Ref<gfx::VertexBuffer>::Adopt(d->CreateVertexBuffer(bytes, 0, 0, gfx::Pool::Managed));
        ASSERT_TRUE(positionBuffer_);
        void* bits = nullptr;
        ASSERT_EQ(positionBuffer_->Lock(0, 0, &bits, 0), gfx::Result::Ok);
        std::memcpy(bits, xyz, bytes);
        ASSERT_EQ(positionBuffer_->Unlock(), gfx::Result::Ok);
        ASSERT_EQ(d->SetRenderState(gfx::RenderState::CullMode, static_cast<std::uint32_t>(gfx::CullMode::None)),
                  gfx::Result::Ok);
        ASSERT_EQ(d->SetRenderState(gfx::RenderState::DepthEnable, 0), gfx::Result::Ok);
        ASSERT_EQ(d->SetVertexDeclaration(positionDeclaration_.Get()), gfx::Result::Ok);
        ASSERT_EQ(d->SetStreamSource(0, positionBuffer_.Get(), 0, 12), gfx::Result::Ok);
        ASSERT_EQ(d->DrawPrimitive(gfx::PrimitiveType::TriangleList, 0, count / 3), gfx::Result::Ok);
    }

    // Every pixel of the back buffer, rows from the top.
    std::vector<std::uint32_t> Picture() {
        std::vector<std::uint32_t> picture;
        for (std::uint32_t y = 0; y < kSize; ++y) {
            for (std::uint32_t x = 0; x < kSize; ++x) picture.push_back(Pixel(x, y));
        }
        return picture;
    }
    void DrawFrame() {
        ASSERT_TRUE(device_->Begin2D());
        device_->SetTextureStageMode(0, nullptr);
        device_->DrawRect2D({2, 3, 20, 9}, {0, 0, 1, 1}, Abgr(0xFFFF0000u), 0.5f);
        device_->DrawRect2D({30, 30, 60, 40}, {0, 0, 1, 1}, Abgr(0x8000FF00u), 0.5f);
        device_->End2D();
    }

    void* block_ = nullptr;
    CountingResolver resolver_;
    vhgl::S_DX9_GD_DISPLAY_PARAM display_;
    std::unique_ptr<platform::Window> window_;
    vhgl::CDX9System* system_ = nullptr;
    gfx::System* platformSystem_ = nullptr;
    vhgl::CDX9GraphicsDevice* device_ = nullptr;
    gfx::Ref<gfx::Texture> texture_;
    vhgl::S_DX9_GD_TEX_CTX entry_{};
    gfx::Ref<gfx::VertexDeclaration> positionDeclaration_;
    gfx::Ref<gfx::VertexBuffer> positionBuffer_;
};

}  // namespace zorel::gltest
