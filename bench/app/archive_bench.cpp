// Loading a large compressed archive entry through the double-buffered reader (reads on the
// "FileReader" worker while the caller inflates), against zlib's own one-call uncompress of the
// same chunks held in memory.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "app/data_archive.h"
#include "app/game_heap.h"
#include "bench/support/zp_reference.h"
#include "engine/io/zp_image.h"
#include "engine/system/system.h"
#include "tools/databuild/archive_writer.h"

namespace {

constexpr std::size_t kEntryData = 32u << 20;
constexpr std::size_t kSystemBlock = 16u << 20;
constexpr std::size_t kHeapRegion = 48u << 20;
constexpr int kEntry = 5;

// A system object with its file system, the game heap and an archive in a folder of its own.
struct World {
    void* block = nullptr;
    vhgl::CDX9System* system = nullptr;
    void* region = nullptr;
    std::string folder;

    bool Build(const std::string& data, std::string* image) {
        block = std::aligned_alloc(64, kSystemBlock);
        region = std::aligned_alloc(4096, kHeapRegion);
        if (block == nullptr || region == nullptr) return false;
        vhgl::S_SYSTEM_PARAMS params;
        params.fileSystem = {{0x20007, 10, 0, 1, 0, 0}};
        system = vhgl::CreateSystem(block, kSystemBlock, &params);
        if (system == nullptr || !GetGameHeap().Init(region, kHeapRegion)) return false;
        std::string pattern = (std::filesystem::temp_directory_path() / "zorel-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) return false;
        folder = pattern;
        databuild::ArchiveWriter writer;
        if (!writer.AddCompressed(kEntry, data) || !writer.Write(folder)) return false;
        if (!databuild::WriteZpImage(data, {}, image)) return false;
        SetDataArchiveFolder(folder);
        return InitDataArchive();
    }
    ~World() {
        ShutdownDataArchive();
        SetDataArchiveFolder(".");
        GetGameHeap().Detach();
        if (system != nullptr) system->Release();
        std::free(region);
        std::free(block);
        std::error_code ignored;
        if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
    }
};

void BM_ArchiveCompressedEntry32MiB(benchmark::State& state) {
    const std::string data = bench::MakeCompressibleData(kEntryData, 20240612u);
    std::string imageBytes;
    World world;
    if (!world.Build(data, &imageBytes)) {
        state.SkipWithError("cannot build the archive");
        return;
    }
    const auto* image = reinterpret_cast<const std::uint8_t*>(imageBytes.data());
    auto info = std::make_unique<vhgl::SZpImageInfo>();
    if (!vhgl::ReadZpHeader(image, imageBytes.size(), imageBytes.size(), info.get())) {
        state.SkipWithError("cannot read the header");
        return;
    }
    auto ours = std::make_unique<std::uint8_t[]>(data.size());
    auto theirs = std::make_unique<std::uint8_t[]>(data.size());

    using Clock = std::chrono::steady_clock;
    Clock::duration oursTime{};
    Clock::duration theirsTime{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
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
    if (std::memcmp(ours.get(), data.data(), data.size()) != 0 ||
        std::memcmp(theirs.get(), data.data(), data.size()) != 0) {
        state.SkipWithError("loaded data differs");
        return;
    }
    const double oursSeconds = std::chrono::duration<double>(oursTime).count();
    const double theirsSeconds = std::chrono::duration<double>(theirsTime).count();
    state.counters["archive_vs_uncompress"] = theirsSeconds > 0 ? oursSeconds / theirsSeconds : 0.0;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(data.size()));
}

BENCHMARK(BM_ArchiveCompressedEntry32MiB)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
