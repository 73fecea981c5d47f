// The frame of the title film that takes in a new batch: the 108 pictures of an inflated batch of
// full-size pictures written into the slot's textures on the main thread, against the 33 ms of
// one frame.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/support/archive_world.h"
#include "engine/device/graphics_device.h"
#include "platform/gfx/device.h"
#include "platform/headless/gfx_headless.h"
#include "setup/title_film.h"
#include "tools/databuild/archive_writer.h"
#include "tools/databuild/setup_entries.h"

namespace title_film_bench {

// Measures the mean time of a film frame that refreshes one slot, as a share of a frame's budget.
// A pack is written to a fresh archive, a headless device is made, and the batch is read once
// before the loop. Each pass then writes those same bytes into one of two slots and steps the
// film, so reading and inflating stay out of the measured time.
constexpr std::size_t kHeapRegion = 96u << 20;
constexpr double kFrameSeconds = 0.033;

void BM_TitleFilmBatchRefreshFrame(benchmark::State& state) {
    bench::ArchiveWorld world;
    if (!world.Build(kHeapRegion)) {
        state.SkipWithError("cannot build the world");
        return;
    }
    databuild::ArchiveWriter writer;
    if (!writer.AddStored(kTitleFilmEntry, databuild::TitleFilmPackImage(1, kTitlePictureWidth, kTitlePictureHeight)) ||
        !writer.Write(world.Folder()) || !world.OpenArchive()) {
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
    {
        // The film lives in its own block, so it is destroyed before the device and the native
        // system are released below.
        STitleFilm film;
        // The pack has to open before a batch can be loaded from it; the short circuit skips the
        // load when opening fails.
        if (!OpenTitleFilmPack() || !LoadTitleBatch()) {
            state.SkipWithError("the batch does not read");
        } else {
            film.MakeTextures();
            using Clock = std::chrono::steady_clock;
            Clock::duration spent{};
            int slot = 0;
            for (auto _ : state) {
                // Slots alternate 1, 0, 1, 0, so both sets of textures are written in turn.
                slot = 1 - slot;
                const Clock::time_point start = Clock::now();
                const bool whole = film.RefreshSlot(slot, TitleFilmPack.workBuffer, GetTitleBatchBytes());
                // The step is inside the timed span, so the counter covers the refresh and the
                // film's own advance together.
                film.Step();
                spent += Clock::now() - start;
                if (!whole) {
                    state.SkipWithError("the batch did not go in");
                    break;
                }
            }
            // Mean seconds per refresh: 0.33 s over 20 passes is 0.0165 s, half of the 0.033 s
            // frame, so the counter reads 0.5.
            const double seconds = std::chrono::duration<double>(spent).count() / static_cast<double>(state.iterations());
            state.counters["refresh_vs_frame"] = seconds / kFrameSeconds;
        }
        // Reached on both branches, also when the batch did not read and no textures were made.
        film.Stop();
    }
    device->Release();
    native->Release();
    platform::gfx::headless::ResetConfig();
}

BENCHMARK(BM_TitleFilmBatchRefreshFrame)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace title_film_bench
