// Loading a large compressed archive entry through the double-buffered reader (reads on the
// "FileReader" worker while the caller inflates), against zlib's own one-call uncompress of the
// same chunks held in memory.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>

#include "app/data_archive.h"
#include "bench/support/archive_world.h"
#include "bench/support/zp_reference.h"
#include "engine/io/zp_image.h"
#include "tools/databuild/archive_writer.h"

namespace {

// 32 x 1,048,576 = 33,554,432 bytes of uncompressed data. Both output buffers and the final
// comparison take their size from it.
constexpr std::size_t kEntryData = 32u << 20;
constexpr std::size_t kHeapRegion = 48u << 20;
constexpr int kEntry = 5;

// The archive of one compressed entry, and the image of the same data in memory.
bool BuildArchive(bench::ArchiveWorld& world, const std::string& data, std::string* image) {
    // The world comes first because the writer needs its folder, and the archive is opened last,
    // once its files are written there.
    if (!world.Build(kHeapRegion)) return false;
    databuild::ArchiveWriter writer;
    if (!writer.AddCompressed(kEntry, data) || !writer.Write(world.Folder())) return false;
    if (!databuild::WriteZpImage(data, {}, image)) return false;
    return world.OpenArchive();
}

// Each iteration times one load of either kind back to back on the same data, and the two totals
// are kept apart so that their ratio can be reported.
void BM_ArchiveCompressedEntry32MiB(benchmark::State& state) {
    const std::string data = bench::MakeCompressibleData(kEntryData, 20240612u);
    std::string imageBytes;
    bench::ArchiveWorld world;
    if (!BuildArchive(world, data, &imageBytes)) {
        state.SkipWithError("cannot build the archive");
        return;
    }
    // This points into imageBytes, so that string must stay alive and unchanged until the loop
    // ends.
    const auto* image = reinterpret_cast<const std::uint8_t*>(imageBytes.data());
    auto info = std::make_unique<vhgl::SZpImageInfo>();
    // The header is parsed once here, so the timed uncompress side does not include it.
    if (!vhgl::ReadZpHeader(image, imageBytes.size(), imageBytes.size(), info.get())) {
        state.SkipWithError("cannot read the header");
        return;
    }
    // make_unique zero-fills both arrays, so their pages have been written to before the first
    // timed load.
    auto ours = std::make_unique<std::uint8_t[]>(data.size());
    auto theirs = std::make_unique<std::uint8_t[]>(data.size());

    using Clock = std::chrono::steady_clock;
    Clock::duration oursTime{};
    Clock::duration theirsTime{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        // Success is the return of the very buffer passed in; any other pointer, null included,
        // counts as a failure.
        const bool ok = LoadArchiveEntry(kEntry, ours.get(), 0, 0) == ours.get();
        const Clock::time_point middle = Clock::now();
        const bool theirsOk = bench::UncompressZpPieces(*info, image, theirs.get());
        const Clock::time_point end = Clock::now();
        oursTime += middle - start;
        theirsTime += end - middle;
        benchmark::DoNotOptimize(ours.get());
        benchmark::DoNotOptimize(theirs.get());
        if (!ok || !theirsOk) {
            state.SkipWithError("loading failed");
            return;
        }
    }
    // Every iteration overwrites the same two buffers, so this checks the result of the last one,
    // outside the timed spans.
    if (std::memcmp(ours.get(), data.data(), data.size()) != 0 ||
        std::memcmp(theirs.get(), data.data(), data.size()) != 0) {
        state.SkipWithError("loaded data differs");
        return;
    }
    const double oursSeconds = std::chrono::duration<double>(oursTime).count();
    const double theirsSeconds = std::chrono::duration<double>(theirsTime).count();
    // Totals of 0.18 s and 0.15 s give 1.2; below 1 the archive load was the faster. A zero total
    // reports 0 instead of dividing by it.
    state.counters["archive_vs_uncompress"] = theirsSeconds > 0 ? oursSeconds / theirsSeconds : 0.0;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(data.size()));
}

BENCHMARK(BM_ArchiveCompressedEntry32MiB)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
