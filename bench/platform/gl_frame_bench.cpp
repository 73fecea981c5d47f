// The 1000-rectangle 2-D frame in a 64 x 64 window on SDL's offscreen video driver: through the
// windowed graphics device (a dynamic buffer locked with discard, one draw of screen vertices, a
// present) against the reference of the same OpenGL calls made directly. The ratio of the two
// times is what the device costs around OpenGL.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/backend.h"
#include "platform/gfx/device.h"
#include "platform/sdl/gl_reference.h"
#include "platform/window.h"

namespace {

namespace gfx = platform::gfx;

constexpr std::uint32_t kSize = 64;
constexpr std::uint32_t kRectangles = 1000;

struct ScreenVertex {
    float x, y, z, rhw;
    std::uint32_t color;
    float u, v;
};

std::vector<ScreenVertex> Rectangles() {
    std::vector<ScreenVertex> v;
    v.reserve(kRectangles * 6);
    for (std::uint32_t i = 0; i < kRectangles; ++i) {
        const float x = static_cast<float>(i * 7 % 60) - 0.5f;
        const float y = static_cast<float>(i * 13 % 60) - 0.5f;
        const std::uint32_t c = 0xFF000000u | (i * 0x010305u & 0x00FFFFFFu);
        const ScreenVertex tl{x, y, 0.5f, 1, c, 0, 0};
        const ScreenVertex tr{x + 4, y, 0.5f, 1, c, 1, 0};
        const ScreenVertex bl{x, y + 4, 0.5f, 1, c, 0, 1};
        const ScreenVertex br{x + 4, y + 4, 0.5f, 1, c, 1, 1};
        v.insert(v.end(), {tl, tr, bl, bl, tr, br});
    }
    return v;
}

// The platform and a window of the frame's size for the benchmark's time.
class Screen {
public:
    Screen() {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (!platform::StartUp()) return;
        platform::WindowDesc desc;
        desc.className = "bench";
        desc.title = "bench";
        desc.style = platform::kWindowStylePopup;
        desc.rect = {0, 0, static_cast<std::int32_t>(kSize), static_cast<std::int32_t>(kSize)};
        window_ = platform::Window::Create(desc);
    }
    ~Screen() {
        window_.reset();
        platform::ShutDown();
    }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;
    [[nodiscard]] platform::Window* Get() const { return window_.get(); }

private:
    std::unique_ptr<platform::Window> window_;
};

void BM_RectangleFrameDirect(benchmark::State& state) {
    Screen screen;
    std::unique_ptr<gfx::sdl::ReferenceFrame> frame =
        screen.Get() != nullptr ? gfx::sdl::ReferenceFrame::Create(screen.Get(), kSize, kSize) : nullptr;
    if (frame == nullptr) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    const std::vector<ScreenVertex> vertices = Rectangles();
    for (auto _ : state) frame->DrawRectangles(vertices.data(), kRectangles);
    frame.reset();
}
BENCHMARK(BM_RectangleFrameDirect)->Unit(benchmark::kMicrosecond);

void BM_RectangleFrameThroughTheDevice(benchmark::State& state) {
    Screen screen;
    gfx::Ref<gfx::System> system = gfx::Ref<gfx::System>::Adopt(gfx::CreateSystem());
    gfx::PresentParameters params;
    params.windowed = true;
    params.deviceWindow = screen.Get();
    params.backBufferWidth = kSize;
    params.backBufferHeight = kSize;
    params.backBufferFormat = gfx::Format::X8R8G8B8;
    params.presentInterval = gfx::kPresentIntervalImmediate;
    gfx::Ref<gfx::Device> device;
    if (system && screen.Get() != nullptr) {
        device = gfx::Ref<gfx::Device>::Adopt(system->CreateDevice(0, gfx::DeviceType::Hardware, screen.Get(),
                                                                   gfx::kCreateHardwareVertexProcessing, &params));
    }
    if (!device) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    const gfx::VertexElement elements[] = {
        {0, 0, gfx::ElementType::Float4, 0, gfx::ElementUsage::PositionTransformed, 0},
        {0, 16, gfx::ElementType::ColorArgb, 0, gfx::ElementUsage::Color, 0},
        {0, 20, gfx::ElementType::Float2, 0, gfx::ElementUsage::TexCoord, 0}};
    gfx::Ref<gfx::VertexDeclaration> declaration =
        gfx::Ref<gfx::VertexDeclaration>::Adopt(device->CreateVertexDeclaration(elements, 3));
    const std::vector<ScreenVertex> vertices = Rectangles();
    const auto bytes = static_cast<std::uint32_t>(vertices.size() * sizeof(ScreenVertex));
    gfx::Ref<gfx::VertexBuffer> buffer = gfx::Ref<gfx::VertexBuffer>::Adopt(device->CreateVertexBuffer(
        bytes, gfx::kUsageDynamic | gfx::kUsageWriteOnly, 0, gfx::Pool::Default));
    if (!declaration || !buffer) {
        state.SkipWithError("no buffer");
        return;
    }
    (void)device->SetVertexDeclaration(declaration.Get());
    (void)device->SetStreamSource(0, buffer.Get(), 0, sizeof(ScreenVertex));
    (void)device->SetTextureStageState(0, gfx::StageState::ColorOp, gfx::StateValue(gfx::TextureOp::Disable));
    (void)device->SetRenderState(gfx::RenderState::CullMode, gfx::StateValue(gfx::CullMode::None));
    for (auto _ : state) {
        void* data = nullptr;
        bool ok = buffer->Lock(0, 0, &data, gfx::kLockDiscard) == gfx::Result::Ok;
        if (ok) std::memcpy(data, vertices.data(), bytes);
        ok = ok && buffer->Unlock() == gfx::Result::Ok && device->BeginScene() == gfx::Result::Ok &&
             device->Clear(0, nullptr, gfx::kClearTarget, 0xFF404040u, 1.0f, 0) == gfx::Result::Ok &&
             device->DrawPrimitive(gfx::PrimitiveType::TriangleList, 0, kRectangles * 2) == gfx::Result::Ok &&
             device->EndScene() == gfx::Result::Ok && device->Present(nullptr, nullptr, nullptr) == gfx::Result::Ok;
        if (!ok) state.SkipWithError("the frame failed");
    }
    buffer.Reset();
    declaration.Reset();
    device.Reset();
}
BENCHMARK(BM_RectangleFrameThroughTheDevice)->Unit(benchmark::kMicrosecond);

}  // namespace
