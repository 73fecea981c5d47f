// The 1000-rectangle 2-D frame in a 64 x 64 window on SDL's offscreen video driver: through the
// windowed graphics device (a dynamic buffer locked with discard, one draw of screen vertices, a
// present) against the reference of the same OpenGL calls made directly. The ratio of the two
// times is what the device costs around OpenGL. Beside it the 500-draw program frame: the 2-D
// transform program and a tinting pixel program, one draw per rectangle with its tint in a pixel
// register, through the device and as the same OpenGL calls.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/backend.h"
#include "platform/gfx/device.h"
#include "platform/sdl/gl_reference.h"
#include "platform/window.h"
#include "tools/databuild/shader_pack_writer.h"
#include "tools/databuild/shader_program_writer.h"

namespace {

namespace gfx = platform::gfx;

// The window, the back buffer and the scale in the vertex registers all take this size, so they
// change together.
constexpr std::uint32_t kSize = 64;
constexpr std::uint32_t kRectangles = 1000;
constexpr std::uint32_t kProgramDraws = 500;

// The layout is 28 bytes: four floats, the colour at offset 16 and the texture coordinates at 20.
// MakeDevice's vertex elements spell out these offsets and the stream stride is the struct's size,
// so a changed field must be carried over there.
struct ScreenVertex {
    float x, y, z, rhw;
    std::uint32_t color;
    float u, v;
};

// Builds a triangle list with six vertices to a rectangle, so rectangle i begins at vertex i * 6;
// the program frame's draws rely on this.
std::vector<ScreenVertex> Rectangles(std::uint32_t count = kRectangles) {
    std::vector<ScreenVertex> v;
    v.reserve(count * 6);
    for (std::uint32_t i = 0; i < count; ++i) {
        // Positions repeat every 60 rectangles, and each one stays inside the window: the largest
        // start is 59 - 0.5 = 58.5, which ends at 62.5 of 64. Rectangle 10 starts at 9.5 on both
        // axes, as 70 % 60 and 130 % 60 are both 10.
        const float x = static_cast<float>(i * 7 % 60) - 0.5f;
        const float y = static_cast<float>(i * 13 % 60) - 0.5f;
        // Alpha is full and the index is spread over the other three bytes: rectangle 2 gets
        // 0xFF02060A. From rectangle 254 on the product passes 24 bits and the mask wraps it.
        const std::uint32_t c = 0xFF000000u | (i * 0x010305u & 0x00FFFFFFu);
        const ScreenVertex tl{x, y, 0.5f, 1, c, 0, 0};
        const ScreenVertex tr{x + 4, y, 0.5f, 1, c, 1, 0};
        const ScreenVertex bl{x, y + 4, 0.5f, 1, c, 0, 1};
        const ScreenVertex br{x + 4, y + 4, 0.5f, 1, c, 1, 1};
        // Both triangles share the diagonal from bl to tr and run in the same winding.
        v.insert(v.end(), {tl, tr, bl, bl, tr, br});
    }
    return v;
}

// The platform and a window of the frame's size for the benchmark's time.
class Screen {
public:
    // The driver is set before the platform starts, and the 0 keeps a value the environment
    // already has. When the start or the window fails, window_ stays null and the benchmarks find
    // that through Get().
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
        // The window is reset by hand because members are destroyed only after the destructor's
        // body, which would be after the platform's shutdown.
        window_.reset();
        platform::ShutDown();
    }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;
    // The window stays owned by the Screen, so whatever uses the pointer must go before it does.
    [[nodiscard]] platform::Window* Get() const { return window_.get(); }

private:
    std::unique_ptr<platform::Window> window_;
};

void BM_RectangleFrameDirect(benchmark::State& state) {
    Screen screen;
    // A missing window leaves the frame null as well, so the one test below covers both failures.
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

// The windowed device on the screen's window, with the screen vertex declaration set; null
// without one.
gfx::Ref<gfx::Device> MakeDevice(const Screen& screen, gfx::Ref<gfx::System>* system,
                                 gfx::Ref<gfx::VertexDeclaration>* declaration) {
    *system = gfx::Ref<gfx::System>::Adopt(gfx::CreateSystem());
    gfx::PresentParameters params;
    params.windowed = true;
    params.deviceWindow = screen.Get();
    params.backBufferWidth = kSize;
    params.backBufferHeight = kSize;
    params.backBufferFormat = gfx::Format::X8R8G8B8;
    // Presenting immediately keeps the wait for a display refresh out of the measured frame time.
    params.presentInterval = gfx::kPresentIntervalImmediate;
    gfx::Ref<gfx::Device> device;
    if (*system && screen.Get() != nullptr) {
        device = gfx::Ref<gfx::Device>::Adopt((*system)->CreateDevice(0, gfx::DeviceType::Hardware, screen.Get(),
                                                                      gfx::kCreateHardwareVertexProcessing, &params));
    }
    if (!device) return device;
    // The second number of each element is its byte offset in ScreenVertex: 0, then 16 after four
    // floats, then 20 after the four-byte colour.
    const gfx::VertexElement elements[] = {
        {0, 0, gfx::ElementType::Float4, 0, gfx::ElementUsage::PositionTransformed, 0},
        {0, 16, gfx::ElementType::ColorArgb, 0, gfx::ElementUsage::Color, 0},
        {0, 20, gfx::ElementType::Float2, 0, gfx::ElementUsage::TexCoord, 0}};
    *declaration = gfx::Ref<gfx::VertexDeclaration>::Adopt(device->CreateVertexDeclaration(elements, 3));
    // The device is given up here too, so a caller that tests only the returned device also learns
    // of a missing declaration.
    if (!*declaration) return nullptr;
    (void)device->SetVertexDeclaration(declaration->Get());
    (void)device->SetTextureStageState(0, gfx::StageState::ColorOp, gfx::StateValue(gfx::TextureOp::Disable));
    (void)device->SetRenderState(gfx::RenderState::CullMode, gfx::StateValue(gfx::CullMode::None));
    return device;
}

// The device, the buffer and the stream binding are set up once, outside the timing. Each timed
// pass refills the buffer, clears, draws all rectangles in one call and presents.
void BM_RectangleFrameThroughTheDevice(benchmark::State& state) {
    Screen screen;
    gfx::Ref<gfx::System> system;
    gfx::Ref<gfx::Device> device;
    gfx::Ref<gfx::VertexDeclaration> declaration;  // released before the device
    device = MakeDevice(screen, &system, &declaration);
    if (!device) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    const std::vector<ScreenVertex> vertices = Rectangles();
    // This is 6000 vertices of 28 bytes, 168,000 bytes copied in every frame.
    const auto bytes = static_cast<std::uint32_t>(vertices.size() * sizeof(ScreenVertex));
    gfx::Ref<gfx::VertexBuffer> buffer = gfx::Ref<gfx::VertexBuffer>::Adopt(device->CreateVertexBuffer(
        bytes, gfx::kUsageDynamic | gfx::kUsageWriteOnly, 0, gfx::Pool::Default));
    if (!buffer) {
        state.SkipWithError("no buffer");
        return;
    }
    (void)device->SetStreamSource(0, buffer.Get(), 0, sizeof(ScreenVertex));
    for (auto _ : state) {
        void* data = nullptr;
        // The old contents can be discarded because the copy below rewrites the buffer from its
        // first byte to its last.
        bool ok = buffer->Lock(0, 0, &data, gfx::kLockDiscard) == gfx::Result::Ok;
        if (ok) std::memcpy(data, vertices.data(), bytes);
        // The chain stops at the first step that fails, so a failed lock is followed by neither an
        // unlock nor a draw. The draw counts triangles, not vertices: 2000 for the 1000
        // rectangles.
        ok = ok && buffer->Unlock() == gfx::Result::Ok && device->BeginScene() == gfx::Result::Ok &&
             device->Clear(0, nullptr, gfx::kClearTarget, 0xFF404040u, 1.0f, 0) == gfx::Result::Ok &&
             device->DrawPrimitive(gfx::PrimitiveType::TriangleList, 0, kRectangles * 2) == gfx::Result::Ok &&
             device->EndScene() == gfx::Result::Ok && device->Present(nullptr, nullptr, nullptr) == gfx::Result::Ok;
        if (!ok) state.SkipWithError("the frame failed");
    }
    // What the device created is released before the device, and all of it before the Screen
    // closes the window.
    buffer.Reset();
    declaration.Reset();
    device.Reset();
}
BENCHMARK(BM_RectangleFrameThroughTheDevice)->Unit(benchmark::kMicrosecond);

// The program frame's programs and its registers: the 2-D transform (no move, full alpha, the
// window's size) and a pixel program tinting the vertex colour by pixel register 0.
struct ProgramFrame {
    // The program is taken by its place in the list, so the 2-D transform has to remain entry 0.
    gfx::ShaderProgram vertex = *databuild::DemoShaderPrograms()[0];
    gfx::ShaderProgram pixel = [] {
        gfx::ShaderProgram p;
        p.stage = gfx::ShaderStage::Pixel;
        p.text = "void main() { o_color0 = v_color0 * tint; }\n";
        // The 0 is the register the tint is read from; the device's frame writes each draw's tint
        // to that same register.
        p.constants.push_back(databuild::FloatVectorConstant("tint", 0));
        return p;
    }();
    // These are five registers of four floats, which is the 5 passed along with them. The last one
    // is a scale and an offset from window pixels to clip space: x = 48 gives 48 * 0.03125 - 1 =
    // 0.5, and y = 48 gives -48 * 0.03125 + 1 = -0.5.
    float vertexRegisters[20] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 2.0f / kSize, -2.0f / kSize, -1, 1};
    std::vector<float> tints;
    std::vector<ScreenVertex> vertices = Rectangles(kProgramDraws);

    ProgramFrame() {
        // Each draw has four floats of its own. Draw 8 gets 1/7 and 3/5 in the middle two, and the
        // pattern repeats after 35 draws. Neighbouring draws never share a tint, so the register
        // really changes from one draw to the next.
        for (std::uint32_t i = 0; i < kProgramDraws; ++i) {
            tints.insert(tints.end(), {1.0f, static_cast<float>(i % 7) / 7.0f, static_cast<float>(i % 5) / 5.0f, 1.0f});
        }
    }
};

void BM_ProgramFrameDirect(benchmark::State& state) {
    Screen screen;
    std::unique_ptr<gfx::sdl::ReferenceFrame> frame =
        screen.Get() != nullptr ? gfx::sdl::ReferenceFrame::Create(screen.Get(), kSize, kSize) : nullptr;
    const ProgramFrame programs;
    // The frame is tested first, so UsePrograms is not called on a null one.
    if (frame == nullptr || !frame->UsePrograms(programs.vertex, programs.pixel, programs.vertexRegisters, 5)) {
        state.SkipWithError("no OpenGL context or programs");
        return;
    }
    for (auto _ : state) frame->DrawProgramRectangles(programs.vertices.data(), programs.tints.data(), kProgramDraws);
    frame.reset();
}
BENCHMARK(BM_ProgramFrameDirect)->Unit(benchmark::kMicrosecond);

void BM_ProgramFrameThroughTheDevice(benchmark::State& state) {
    Screen screen;
    gfx::Ref<gfx::System> system;
    gfx::Ref<gfx::Device> device;
    gfx::Ref<gfx::VertexDeclaration> declaration;  // released before the device
    device = MakeDevice(screen, &system, &declaration);
    const ProgramFrame programs;
    std::string vertexBytes;
    std::string pixelBytes;
    gfx::Ref<gfx::VertexShader> vertex;
    gfx::Ref<gfx::PixelShader> pixel;
    // The device takes its programs as written bytes, whereas the direct frame is handed the
    // ShaderProgram objects themselves. Without a device nothing is written and both shaders stay
    // empty.
    if (device && databuild::WriteShaderProgram(programs.vertex, &vertexBytes) &&
        databuild::WriteShaderProgram(programs.pixel, &pixelBytes)) {
        vertex = gfx::Ref<gfx::VertexShader>::Adopt(device->CreateVertexShader(vertexBytes.data(), vertexBytes.size()));
        pixel = gfx::Ref<gfx::PixelShader>::Adopt(device->CreatePixelShader(pixelBytes.data(), pixelBytes.size()));
    }
    const auto bytes = static_cast<std::uint32_t>(programs.vertices.size() * sizeof(ScreenVertex));
    gfx::Ref<gfx::VertexBuffer> buffer;
    if (device) {
        buffer = gfx::Ref<gfx::VertexBuffer>::Adopt(device->CreateVertexBuffer(
            bytes, gfx::kUsageDynamic | gfx::kUsageWriteOnly, 0, gfx::Pool::Default));
    }
    // The earlier failures all end here: a missing device, a program that could not be written or
    // a refused buffer leaves at least one of the three empty.
    if (!vertex || !pixel || !buffer) {
        state.SkipWithError("no OpenGL device or programs");
        return;
    }
    (void)device->SetStreamSource(0, buffer.Get(), 0, sizeof(ScreenVertex));
    (void)device->SetVertexShader(vertex.Get());
    (void)device->SetPixelShader(pixel.Get());
    (void)device->SetVertexShaderConstantF(0, programs.vertexRegisters, 5);
    // The vertices are uploaded once a frame, and then each rectangle costs two device calls, one
    // for its tint and one for its draw: 1000 calls in a pass.
    for (auto _ : state) {
        void* data = nullptr;
        bool ok = buffer->Lock(0, 0, &data, gfx::kLockDiscard) == gfx::Result::Ok;
        if (ok) std::memcpy(data, programs.vertices.data(), bytes);
        ok = ok && buffer->Unlock() == gfx::Result::Ok && device->BeginScene() == gfx::Result::Ok &&
             device->Clear(0, nullptr, gfx::kClearTarget, 0xFF404040u, 1.0f, 0) == gfx::Result::Ok;
        // Testing ok in the condition ends the loop at the first failed call, and the frame is
        // then not presented.
        for (std::uint32_t i = 0; ok && i < kProgramDraws; ++i) {
            // Draw i reads one register from float i * 4 and two triangles from vertex i * 6: draw
            // 3 takes floats 12 to 15 and vertices 18 to 23.
            ok = device->SetPixelShaderConstantF(0, programs.tints.data() + static_cast<std::size_t>(i) * 4, 1) ==
                     gfx::Result::Ok &&
                 device->DrawPrimitive(gfx::PrimitiveType::TriangleList, i * 6, 2) == gfx::Result::Ok;
        }
        ok = ok && device->EndScene() == gfx::Result::Ok && device->Present(nullptr, nullptr, nullptr) == gfx::Result::Ok;
        if (!ok) state.SkipWithError("the frame failed");
    }
    // As in the rectangle frame, the buffer, the shaders and the declaration go before the device
    // that made them.
    buffer.Reset();
    vertex.Reset();
    pixel.Reset();
    declaration.Reset();
    device.Reset();
}
BENCHMARK(BM_ProgramFrameThroughTheDevice)->Unit(benchmark::kMicrosecond);

}  // namespace
