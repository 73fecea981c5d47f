// The scenario list's load of its headers: all 50 headers (47 stored entries of the archive and
// the three loose files of the additional scenarios) read into the list, against the 33 ms of one
// frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/support/archive_world.h"
#include "setup/scenario_headers.h"
#include "tools/databuild/archive_writer.h"
#include "tools/databuild/scenario_headers.h"
#include "tools/databuild/world_rows.h"

namespace scenario_headers_bench {

constexpr std::size_t kHeapRegion = 16u << 20;
constexpr double kFrameSeconds = 0.033;

// Builds one header image whose contents depend on the id alone, so every run writes the same
// bytes for a given scenario.
std::string Header(int id) {
    databuild::ScenarioRow row;
    row.id = static_cast<std::uint8_t>(id);
    row.codeA = 0;
    row.valueA = static_cast<std::uint16_t>(180 + id);
    // The values stay within 0-11 and shift with the id: for id 5, byte 8 is 13 % 12 = 1.
    for (std::size_t i = 0; i < row.bytesA.size(); ++i) row.bytesA[i] = static_cast<std::uint8_t>((i + id) % 12);
    std::string image;
    (void)databuild::ScenarioHeaderImage(databuild::ScenarioRowImage(row), &image);
    return image;
}

void BM_LoadScenarioHeaders(benchmark::State& state) {
    bench::ArchiveWorld world;
    if (!world.Build(kHeapRegion)) {
        state.SkipWithError("cannot build the world");
        return;
    }
    databuild::ArchiveWriter writer;
    // Once an add fails this stays false, and the && below skips the remaining adds.
    bool written = true;
    for (int n = 0; n < kScenarioHeaderCount; ++n) {
        const int entry = ScenarioHeaderEntry(n);
        // The entry number, not the list position n, decides the kind: 1206 is stored in the
        // archive, 1207 becomes a loose file.
        written = written && (entry < 1207 ? writer.AddStored(entry, Header(n)) : writer.AddLoose(entry, Header(n)));
    }
    if (!written || !writer.Write(world.Folder()) || !world.OpenArchive()) {
        state.SkipWithError("cannot build the archive");
        return;
    }
    // The list is static, so it takes no stack space and every iteration loads into the same
    // object.
    static ScenarioHeaderList list;
    using Clock = std::chrono::steady_clock;
    Clock::duration spent{};
    int listed = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        // Each pass replaces the count, so the check after the loop sees the last load's.
        listed = LoadScenarioHeaderList(list);
        spent += Clock::now() - start;
        benchmark::DoNotOptimize(listed);
    }
    // Scenario 6 waits for the extra-scenario flag.
    if (listed != kScenarioHeaderCount - 1) state.SkipWithError("the headers did not all read");
    // The mean time of one load: 0.066 s over 20 iterations is 0.0033 s, which gives a counter of
    // 0.1, a tenth of a frame.
    const double seconds = std::chrono::duration<double>(spent).count() / static_cast<double>(state.iterations());
    state.counters["load_vs_frame"] = seconds / kFrameSeconds;
}

BENCHMARK(BM_LoadScenarioHeaders)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace scenario_headers_bench
