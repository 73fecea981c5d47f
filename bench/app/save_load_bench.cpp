// A saved game of the demo's full-size scenario 1 loaded as a player loads it, against a read of
// the same slot file from the page cache, in one run: each repetition reads the slot's bytes,
// then reads the slot and resumes the game from it (the slot's body read and restored, the
// scenario's tables, the stream, the lists rebuilt over it). The median ratio is printed and kept
// as the benchmark's counter, with both medians in milliseconds of processor time.
//
//   build/release/bin/app_bench --benchmark_filter=SaveLoad
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/archive_world.h"
#include "bench/support/slot_figures.h"
#include "bench/support/thread_cpu.h"
#include "data/game.h"
#include "data/save_slot.h"
#include "march/march_save.h"
#include "platform/file.h"
#include "platform/folders.h"
#include "rules/game_start.h"
#include "tests/support/demo_folder.h"
#include "text/text_tables.h"
#include "tools/databuild/archive_writer.h"

namespace save_load_bench {

constexpr std::size_t kHeapRegion = 96u << 20;
constexpr int kFullScenario = 1;
constexpr int kSlot = 0;
constexpr int kRepetitions = 31;

// The demo archive with its texts, a user folder of its own and a new game of scenario 1 saved
// in slot 0; everything is given back when the world goes.
class SavedGameWorld {
public:
    SavedGameWorld() = default;
    SavedGameWorld(const SavedGameWorld&) = delete;
    SavedGameWorld& operator=(const SavedGameWorld&) = delete;
    ~SavedGameWorld() {
        ReleasePendingLoad();
        ResetGameData();
        ReleaseTextTables();
        ::unsetenv("XDG_DOCUMENTS_DIR");
    }

    bool Build(std::string* error) {
        if (!world_.Build(kHeapRegion)) return false;
        ::setenv("XDG_DOCUMENTS_DIR", world_.Folder().c_str(), 1);
        return databuild::BuildDemoArchive(zorel::test::DemoFolder(), world_.Folder(), error) &&
               world_.OpenArchive() && LoadTextTables() && platform::CreateUserFolders() &&
               StartNewGame(kFullScenario) && Begin() && WriteSaveSlot(kSlot, "bench") && SaveSlotPath(path_, kSlot);
    }

    [[nodiscard]] const std::string& SlotPath() const { return path_; }

private:
    // The scenario's number, date and special officer, as the set-up gives them at the end.
    static bool Begin() {
        CGame& game = GetGameData();
        game.BeginScenario(kFullScenario, game.scenario.GetStartYear(), game.scenario.GetStartMonth());
        return true;
    }

    bench::ArchiveWorld world_;
    std::string path_;
};

// What the resume flow does with a slot the load window read.
bool LoadSlot() {
    RebuildMarchState();
    const bool resumed = ReadSaveSlot(kSlot) && ResumeGameAfterMarchRebuilt();
    ReleasePendingLoad();
    return resumed;
}

void BM_SaveLoadAgainstPageCacheRead(benchmark::State& state) {
    SavedGameWorld world;
    std::string error;
    if (!world.Build(&error)) {
        state.SkipWithError(("the saved game cannot be made: " + error).c_str());
        return;
    }
    std::vector<char> bytes(kSaveSlotFileSize);
    std::vector<double> ratios;
    std::vector<double> reads;
    std::vector<double> loads;
    for (auto _ : state) {
        // Once each beforehand, so that the file is in the page cache and the first load does
        // not pay for the scenario's first reading.
        if (!bench::PlainRead(world.SlotPath(), bytes) || !LoadSlot()) {
            state.SkipWithError("the slot does not read or load");
            return;
        }
        for (int repetition = 0; repetition < kRepetitions; ++repetition) {
            const double t0 = bench::ThreadCpuSeconds();
            const bool read = bench::PlainRead(world.SlotPath(), bytes);
            const double t1 = bench::ThreadCpuSeconds();
            const bool loaded = LoadSlot();
            const double t2 = bench::ThreadCpuSeconds();
            benchmark::DoNotOptimize(bytes.data());
            if (!read || !loaded) {
                state.SkipWithError("the slot does not read or load");
                return;
            }
            reads.push_back(t1 - t0);
            loads.push_back(t2 - t1);
            ratios.push_back((t2 - t1) / (t1 - t0));
        }
    }
    state.counters["load_vs_page_cache_read"] = bench::Median(ratios);
    state.counters["load_ms"] = 1e3 * bench::Median(loads);
    state.counters["read_ms"] = 1e3 * bench::Median(reads);
    std::printf("median of %zu: the load of slot %d takes %.2f ms, a page-cache read of its %u bytes %.3f ms: %.1fx\n",
                ratios.size(), kSlot + 1, 1e3 * bench::Median(loads), kSaveSlotFileSize, 1e3 * bench::Median(reads),
                bench::Median(ratios));
}
BENCHMARK(BM_SaveLoadAgainstPageCacheRead)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace save_load_bench
