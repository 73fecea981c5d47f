// One frame of the headless device as the strategy loop makes it (a clear of the 1280 x 720 back
// buffer, a scene, a present) against the reference of writing the back buffer's bytes once, what
// a clear in memory costs. A frame whose target is read back afterwards pays for the bytes then.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "platform/gfx/device.h"
#include "platform/headless/gfx_headless.h"

namespace {

namespace gfx = platform::gfx;
namespace hl = platform::gfx::headless;

constexpr std::uint32_t kWidth = 1280;
constexpr std::uint32_t kHeight = 720;

struct Device {
    Device() {
        hl::ResetConfig();
        system = gfx::Ref<gfx::System>::Adopt(gfx::CreateHeadlessSystem());
        gfx::PresentParameters p;
        p.backBufferWidth = kWidth;
        p.backBufferHeight = kHeight;
        p.backBufferFormat = gfx::Format::X8R8G8B8;
        p.backBufferCount = 1;
        p.windowed = true;
        p.presentInterval = gfx::kPresentIntervalImmediate;
        device = gfx::Ref<gfx::Device>::Adopt(system->CreateDevice(0, gfx::DeviceType::Hardware, nullptr,
                                                                   gfx::kCreateHardwareVertexProcessing, &p));
        back = gfx::Ref<gfx::Surface>::Adopt(device->GetBackBuffer(0));
    }
    bool Frame(std::uint32_t color) {
        return gfx::Succeeded(device->Clear(0, nullptr, gfx::kClearTarget, color, 1.0f, 0)) &&
               gfx::Succeeded(device->BeginScene()) && gfx::Succeeded(device->EndScene()) &&
               gfx::Succeeded(device->Present(nullptr, nullptr, nullptr));
    }
    gfx::Ref<gfx::System> system;
    gfx::Ref<gfx::Device> device;
    gfx::Ref<gfx::Surface> back;
};

void BM_WriteBackBufferBytes(benchmark::State& state) {
    std::vector<std::uint32_t> pixels(std::size_t{kWidth} * kHeight);
    std::uint32_t color = 0;
    for (auto _ : state) {
        ++color;
        std::fill(pixels.begin(), pixels.end(), color);
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WriteBackBufferBytes);

void BM_HeadlessFrame(benchmark::State& state) {
    Device d;
    std::uint32_t color = 0;
    for (auto _ : state) {
        if (!d.Frame(++color)) state.SkipWithError("the frame failed");
    }
}
BENCHMARK(BM_HeadlessFrame);

void BM_HeadlessFrameReadBack(benchmark::State& state) {
    Device d;
    std::uint32_t color = 0;
    for (auto _ : state) {
        std::uint32_t argb = 0;
        if (!d.Frame(++color) || !hl::ReadColor(d.back.Get(), kWidth - 1, kHeight - 1, &argb)) {
            state.SkipWithError("the frame failed");
        }
        benchmark::DoNotOptimize(argb);
    }
}
BENCHMARK(BM_HeadlessFrameReadBack);

}  // namespace
