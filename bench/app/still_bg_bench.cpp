// The frame that switches a still background: the picture's compressed archive entry loaded and
// inflated on the main thread and its texture pack made, against the 33 ms of one frame.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/support/archive_world.h"
#include "engine/device/graphics_device.h"
#include "platform/gfx/device.h"
#include "platform/headless/gfx_headless.h"
#include "tools/databuild/archive_writer.h"
#include "tools/databuild/picture_entries.h"
#include "ui/system/still_bg_win_mgr.h"

namespace {

// Measures the mean time of one background switch as a share of a frame. A small archive is built
// with two compressed still pictures under consecutive entries and opened, then a headless
// graphics device is made and the window manager is reset. The loop switches between the two
// pictures and times just the switch call, and the total becomes the counter after teardown.
constexpr std::size_t kHeapRegion = 32u << 20;
constexpr double kFrameSeconds = 0.033;

void BM_StillBackgroundSwitchFrame(benchmark::State& state) {
    bench::ArchiveWorld world;
    if (!world.Build(kHeapRegion)) {
        state.SkipWithError("cannot build the world");
        return;
    }
    databuild::ArchiveWriter writer;
    if (!writer.AddCompressed(kStillBgFirstEntry, databuild::StillPicture(0)) ||
        !writer.AddCompressed(kStillBgFirstEntry + 1, databuild::StillPicture(1)) || !writer.Write(world.Folder()) ||
        !world.OpenArchive()) {
        state.SkipWithError("cannot build the archive");
        return;
    }
    platform::gfx::headless::ResetConfig();
    platform::gfx::System* native = platform::gfx::CreateHeadlessSystem();
    vhgl::S_DX9_GD_CREATE_PARAM create;
    create.nativeGfx = native;
    vhgl::CDX9GraphicsDevice* device = native != nullptr ? vhgl::CreateGraphicsDevice(&create, nullptr) : nullptr;
    if (device == nullptr || !device->ApplyDisplayParams(vhgl::S_DX9_GD_DISPLAY_PARAM{}, true)) {
        state.SkipWithError("cannot make the device");
        return;
    }
    ResetStillBgWinMgr();
    CStillBgWinMgr& manager = *GetStillBgWinMgr();
    using Clock = std::chrono::steady_clock;
    Clock::duration spent{};
    int id = 0;
    for (auto _ : state) {
        // The id runs 1, 0, 1, 0, so no switch asks for the picture that the one before it asked
        // for.
        id = 1 - id;
        const Clock::time_point start = Clock::now();
        manager.SwitchTo(id, true);  // hidden: each switch loads its picture again
        spent += Clock::now() - start;
        // Checked after the time is added, so the test itself is not measured.
        if (manager.slotPictures[manager.currentSlot] == nullptr) {
            state.SkipWithError("the picture did not load");
            break;
        }
    }
    // Teardown runs in reverse of the set-up: the manager first, then the device, then the native
    // system it was created on.
    ReleaseStillBgWinMgr();
    device->Release();
    native->Release();
    platform::gfx::headless::ResetConfig();
    // Mean seconds per switch: 0.066 s over 20 switches is 0.0033 s, which gives a counter of 0.1.
    const double seconds = std::chrono::duration<double>(spent).count() / static_cast<double>(state.iterations());
    state.counters["switch_vs_frame"] = seconds / kFrameSeconds;
}

BENCHMARK(BM_StillBackgroundSwitchFrame)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
