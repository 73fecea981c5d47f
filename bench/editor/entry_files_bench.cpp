// The registered-officer files: the count over a folder of 1000 officer files, and the menu's
// button update, which counts both the officer files and the exchange files afresh on every
// call. Each counter is one call as a ratio to 200 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "data/entry_bushou.h"
#include "editor/entry_file.h"
#include "editor/entry_menu.h"
#include "editor/exchange_import.h"
#include "platform/file.h"

namespace {

constexpr double kEntryFilesBenchBudget = 0.2;
constexpr int kEntryFilesBenchCount = 1000;
// The folder's name for the removal at exit, which runs after the strings are gone.
char g_entryFilesBenchRoot[64] = {};

// A folder of 1000 officer files (and the four empty exchange folders below it), made once.
const std::string& EntryFilesBenchFolder() {
    static const std::string folder = [] {
        char pattern[] = "/tmp/entry-files-bench-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        if (made == nullptr) return std::string();
        const std::string root(made);
        (void)std::snprintf(g_entryFilesBenchRoot, sizeof g_entryFilesBenchRoot, "%s", made);
        CEntryBushou e;
        e.id = 700;
        e.SetFamilyName("\xB1\x69");
        e.SetGivenName("\xA4\x54");
        std::uint8_t image[kEntryFileSize] = {};
        BuildEntryBushouImage(e, image);
        for (int n = 0; n < kEntryFilesBenchCount; ++n) {
            const std::string path = root + "/officer" + std::to_string(n) + ".zrl";
            if (!platform::WriteFileAtomically(path, image, sizeof image)) return std::string();
        }
        for (const SExchangeFolder& exchange : kExchangeFolders) (void)platform::CreateFolders(root + exchange.subpath);
        std::atexit([] {
            std::error_code error;
            std::filesystem::remove_all(g_entryFilesBenchRoot, error);
        });
        return root;
    }();
    return folder;
}

void BM_CountEntryBushouFiles(benchmark::State& state) {
    const std::string& folder = EntryFilesBenchFolder();
    if (folder.empty()) {
        state.SkipWithError("the folder could not be made");
        return;
    }
    double spentSum = 0.0;
    int counted = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        counted = CountEntryBushouFilesIn(folder);
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        spentSum += spent.count();
        benchmark::DoNotOptimize(counted);
    }
    state.counters["files"] = counted;
    state.counters["count_per_200ms"] = spentSum / static_cast<double>(state.iterations()) / kEntryFilesBenchBudget;
}
BENCHMARK(BM_CountEntryBushouFiles)->Unit(benchmark::kMillisecond);

void BM_EntryMenuUpdateButtons(benchmark::State& state) {
    const std::string& folder = EntryFilesBenchFolder();
    if (folder.empty()) {
        state.SkipWithError("the folder could not be made");
        return;
    }
    double spentSum = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const auto enabled = EntryMenuButtonsEnabled(10, CountEntryBushouFilesIn(folder), CountExchangeFilesIn(folder));
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        spentSum += spent.count();
        benchmark::DoNotOptimize(enabled);
    }
    state.counters["update_per_200ms"] = spentSum / static_cast<double>(state.iterations()) / kEntryFilesBenchBudget;
}
BENCHMARK(BM_EntryMenuUpdateButtons)->Unit(benchmark::kMillisecond);

}  // namespace
