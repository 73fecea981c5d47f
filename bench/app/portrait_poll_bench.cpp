// One poll of the portrait cache as the main thread runs it when a speaking portrait has been
// read: the ".zp" image (three 1024 x 1024 DXT5 textures, 3 MiB) inflated within the request's
// buffer and its three textures uploaded into their slots of the headless device. Reported as
// the median poll against the 10 ms such a poll may take, in the thread's processor time (the
// shared machine's load stretches the wall time) and in wall time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "app/game_heap.h"
#include "engine/device/graphics_device.h"
#include "engine/device/texture.h"
#include "engine/system/system.h"
#include "platform/gfx/device.h"
#include "platform/headless/gfx_headless.h"
#include "tools/databuild/picture_entries.h"
#include "tools/databuild/zp_writer.h"
#include "ui/pictures/picture_request.h"
#include "ui/pictures/portrait_cache.h"

namespace portrait_poll_bench {

constexpr double kBudgetMs = 10.0;
constexpr std::size_t kSystemBlock = 16 << 20;
constexpr std::size_t kHeapRegion = 16 << 20;

double ThreadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

void BM_PortraitPollInflateAndThreeUploads(benchmark::State& state) {
    platform::gfx::headless::ResetConfig();
    void* block = std::aligned_alloc(64, kSystemBlock);
    vhgl::S_SYSTEM_PARAMS params;
    vhgl::CDX9System* system = vhgl::CreateSystem(block, kSystemBlock, &params);
    platform::gfx::System* native = platform::gfx::CreateHeadlessSystem();
    vhgl::S_DX9_GD_CREATE_PARAM create;
    create.nativeGfx = native;
    vhgl::CDX9GraphicsDevice* device = vhgl::CreateGraphicsDevice(&create, nullptr);
    void* region = std::aligned_alloc(4096, kHeapRegion);
    if (system == nullptr || device == nullptr || region == nullptr || !GetGameHeap().Init(region, kHeapRegion)) {
        state.SkipWithError("no device");
        return;
    }
    (void)device->ApplyDisplayParams(vhgl::S_DX9_GD_DISPLAY_PARAM{}, true);

    std::string image;
    if (!databuild::WriteZpImage(databuild::PortraitG1t(0, 7), {}, &image)) state.SkipWithError("no image");
    vhgl::CDX9Texture* textures[3] = {};
    for (vhgl::CDX9Texture*& t : textures) t = device->CreateTexture(1024, 1024, 1, vhgl::kFormatCodeDxt5, 0);
    SPictureRequest request;
    if (!request.Allocate(kPortraitBuffer) || image.size() > request.capacity) state.SkipWithError("no buffer");

    std::vector<double> polls;
    std::vector<double> cpu;
    std::uint32_t total = 0;
    for (auto _ : state) {
        std::memcpy(request.source, image.data(), image.size());
        request.read.store(static_cast<std::uint32_t>(image.size()));
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ThreadMs();
        bool ok = InflateRequest(request, &total);
        for (std::uint32_t n = 0; n < 3 && ok; ++n) ok = UploadPicture(request.decode, total, textures[n], n);
        cpu.push_back(ThreadMs() - cpuStart);
        polls.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (!ok) state.SkipWithError("the poll failed");
        benchmark::DoNotOptimize(ok);
    }
    const double medianCpu = Median(cpu);
    state.counters["inflated_MiB"] = static_cast<double>(total) / (1 << 20);
    state.counters["median_cpu_ms"] = medianCpu;
    state.counters["median_wall_ms"] = Median(polls);
    state.counters["median_cpu_per_budget"] = medianCpu / kBudgetMs;

    request.Clear(0);
    for (vhgl::CDX9Texture* t : textures)
        if (t != nullptr) t->Release();
    device->Release();
    native->Release();
    system->Release();
    GetGameHeap().Detach();
    std::free(region);
    std::free(block);
}
BENCHMARK(BM_PortraitPollInflateAndThreeUploads)->Iterations(40)->Unit(benchmark::kMillisecond);

}  // namespace portrait_poll_bench
