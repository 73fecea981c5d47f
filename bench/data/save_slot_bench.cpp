// Saving a full game into a slot (the stream, the header, scrambling, the write through a
// temporary file) and reading it back (the read, restoring, the load with its undo copy), each
// against a plain write or read of the same 4 MiB in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game_heap.h"
#include "data/game.h"
#include "data/save_slot.h"
#include "data/save_stream.h"
#include "platform/file.h"
#include "platform/folders.h"

namespace {

constexpr std::size_t kHeapRegion = 64u << 20;

// A user folder of its own and a game heap.
struct World {
    void* region = nullptr;
    std::string folder;

    bool Build() {
        region = std::aligned_alloc(4096, kHeapRegion);
        if (region == nullptr || !GetGameHeap().Init(region, kHeapRegion)) return false;
        std::string pattern = (std::filesystem::temp_directory_path() / "zorel-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) return false;
        folder = pattern;
        ::setenv("XDG_DOCUMENTS_DIR", folder.c_str(), 1);
        if (!platform::CreateUserFolders()) return false;
        CGame& game = GetGameData();
        for (std::size_t i = 0; i < game.chikeis.size(); ++i) game.chikeis[i].id = static_cast<std::uint16_t>(i);
        for (std::size_t i = 0; i < game.algoTypes.size(); ++i) game.algoTypes[i].id = static_cast<std::uint8_t>(i);
        game.state.dayCount = 1234;
        return true;
    }
    ~World() {
        ReleasePendingLoad();
        GetGameHeap().Detach();
        std::free(region);
        ::unsetenv("XDG_DOCUMENTS_DIR");
        std::error_code ignored;
        if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
    }
};

bool PlainWrite(const std::string& path, const std::vector<char>& bytes) {
    platform::File file;
    if (!file.Open(path, platform::OpenMode::Write)) return false;
    const bool ok = file.Write(bytes.data(), static_cast<std::int64_t>(bytes.size())) ==
                        static_cast<std::int64_t>(bytes.size()) &&
                    file.Flush();
    file.Close();
    return ok;
}

bool PlainRead(const std::string& path, std::vector<char>& bytes) {
    platform::File file;
    if (!file.Open(path, platform::OpenMode::Read)) return false;
    const bool ok = file.Read(bytes.data(), static_cast<std::int64_t>(bytes.size())) ==
                    static_cast<std::int64_t>(bytes.size());
    file.Close();
    return ok;
}

void BM_SaveSlotWriteAndRead(benchmark::State& state) {
    World world;
    std::string slotPath;
    if (!world.Build() || !SaveSlotPath(slotPath, 0)) {
        state.SkipWithError("cannot build the world");
        return;
    }
    const std::string plainPath = platform::JoinPath(world.folder, "plain.bin");
    std::vector<char> plain(kSaveSlotFileSize, '\x5A');

    using Clock = std::chrono::steady_clock;
    Clock::duration saveTime{};
    Clock::duration plainWriteTime{};
    Clock::duration loadTime{};
    Clock::duration plainReadTime{};
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        const bool saved = WriteSaveSlot(0, "bench");
        const Clock::time_point t1 = Clock::now();
        const bool written = PlainWrite(plainPath, plain);
        const Clock::time_point t2 = Clock::now();
        const bool loaded = ReadSaveSlot(0) && LoadGameFromBuffer(PendingLoadBuffer, PendingLoadSize);
        ReleasePendingLoad();
        const Clock::time_point t3 = Clock::now();
        const bool read = PlainRead(plainPath, plain);
        const Clock::time_point t4 = Clock::now();
        saveTime += t1 - t0;
        plainWriteTime += t2 - t1;
        loadTime += t3 - t2;
        plainReadTime += t4 - t3;
        benchmark::DoNotOptimize(plain.data());
        if (!saved || !written || !loaded || !read) {
            state.SkipWithError("saving or loading failed");
            return;
        }
    }
    const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    state.counters["save_vs_plain_write"] =
        seconds(plainWriteTime) > 0 ? seconds(saveTime) / seconds(plainWriteTime) : 0.0;
    state.counters["load_vs_plain_read"] = seconds(plainReadTime) > 0 ? seconds(loadTime) / seconds(plainReadTime) : 0.0;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 2 * kSaveSlotFileSize);
}

BENCHMARK(BM_SaveSlotWriteAndRead)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
