// Saving a full game into a slot (the stream, the header, scrambling, the write through a
// temporary file) and reading it back (the read of the file, restoring, the load with its undo
// copy), each against its reference measured in the same repetition: the same temporary-file,
// flush and rename steps on plain bytes of the slot's size, and a read of the slot file itself,
// which the save has just put in the page cache. Every repetition gives both ratios; the medians
// are printed and kept as the benchmark's counters.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game_heap.h"
#include "bench/support/slot_figures.h"
#include "data/game.h"
#include "data/save_slot.h"
#include "data/save_stream.h"
#include "march/march_save.h"
#include "march/state_stack.h"
#include "march/target_func.h"
#include "platform/file.h"
#include "platform/folders.h"

namespace {

constexpr std::size_t kHeapRegion = 64u << 20;
constexpr int kRepetitions = 15;

// A repeatable spread of values.
class Spread {
public:
    std::uint32_t Next() {
        state_ = state_ * 747796405u + 2891336453u;
        return state_ >> 8;
    }
    std::uint8_t Byte() { return static_cast<std::uint8_t>(Next()); }

private:
    std::uint32_t state_ = 12345;
};

// Every officer registered, so with the longest layout, and the records, places and armies
// holding values, as a game late in a full scenario would.
void FillFullGame(CGame& game) {
    Spread spread;
    for (std::size_t i = 0; i < game.chikeis.size(); ++i) game.chikeis[i].id = static_cast<std::uint16_t>(i);
    for (std::size_t i = 0; i < game.algoTypes.size(); ++i) game.algoTypes[i].id = static_cast<std::uint8_t>(i);
    game.state.dayCount = 1234;
    for (std::uint16_t& id : game.state.actionOrder) id = static_cast<std::uint16_t>(spread.Next() % CBushou::kCount);
    for (std::size_t i = 0; i < game.bushous.size(); ++i) {
        CBushou& officer = game.bushous[i];
        officer.kind = CBushou::kRegisteredKind;
        officer.sex = static_cast<std::uint8_t>(i % 2);
        officer.faceSetId = static_cast<std::int16_t>(i % CKaoSet::kCount);
        for (std::uint8_t& value : officer.ability) value = static_cast<std::uint8_t>(1 + spread.Next() % 100);
        for (std::uint8_t& value : officer.acquaintance) value = spread.Byte();
        for (std::int8_t& value : officer.intimacy) value = static_cast<std::int8_t>(spread.Byte());
        for (std::int16_t& value : officer.repute) value = static_cast<std::int16_t>(spread.Next() % 5000);
        officer.merit = static_cast<std::uint16_t>(spread.Next() % 60000);
        officer.state = static_cast<std::uint8_t>(spread.Next() % 8);
    }
    for (std::uint32_t i = 0; i < CGunzeiFunc::kCount; ++i) {
        GetPlaceFunc(i % CPlaceFunc::kCount)->hostileContacts.push_back(GetGunzeiFunc(i));
        CGunzeiFunc* army = GetGunzeiFunc(i);
        army->flags = spread.Next();
        CGunzeiState state;
        state.target = STargetRef::Place(GetPlaceFunc(spread.Next() % CPlaceFunc::kCount));
        state.param = static_cast<std::uint16_t>(spread.Next());
        state.stateIndex = CGunzeiState::kAtTown;
        (void)army->StateStack().Push(state);
    }
    for (std::uint32_t i = 0; i < CPlaceFunc::kCount; ++i) GetPlaceFunc(i)->flags = spread.Next();
}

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
        FillFullGame(GetGameData());
        return true;
    }
    ~World() {
        ReleasePendingLoad();
        RebuildMarchState();
        ResetGameData();
        GetGameHeap().Detach();
        std::free(region);
        ::unsetenv("XDG_DOCUMENTS_DIR");
        std::error_code ignored;
        if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
    }
};

void BM_SaveSlotWriteAndRead(benchmark::State& state) {
    World world;
    std::string slotPath;
    if (!world.Build() || !SaveSlotPath(slotPath, 0)) {
        state.SkipWithError("cannot build the world");
        return;
    }
    const std::string plainPath = platform::JoinPath(world.folder, "plain.bin");
    const std::vector<char> plain(kSaveSlotFileSize, '\x5A');
    std::vector<char> readBack(kSaveSlotFileSize);

    using Clock = std::chrono::steady_clock;
    const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    std::vector<double> saveRatios;
    std::vector<double> loadRatios;
    std::vector<double> saveTimes;
    std::vector<double> loadTimes;
    for (auto _ : state) {
        for (int repetition = 0; repetition < kRepetitions; ++repetition) {
            const Clock::time_point t0 = Clock::now();
            const bool saved = WriteSaveSlot(0, "bench");
            const Clock::time_point t1 = Clock::now();
            const bool written = platform::WriteFileAtomically(plainPath, plain.data(), plain.size());
            const Clock::time_point t2 = Clock::now();
            const bool loaded = ReadSaveSlot(0) && LoadGameFromBuffer(PendingLoadBuffer, PendingLoadSize);
            ReleasePendingLoad();
            const Clock::time_point t3 = Clock::now();
            const bool read = bench::PlainRead(slotPath, readBack);
            const Clock::time_point t4 = Clock::now();
            benchmark::DoNotOptimize(readBack.data());
            if (!saved || !written || !loaded || !read) {
                state.SkipWithError("saving or loading failed");
                return;
            }
            saveRatios.push_back(seconds(t1 - t0) / seconds(t2 - t1));
            loadRatios.push_back(seconds(t3 - t2) / seconds(t4 - t3));
            saveTimes.push_back(seconds(t1 - t0));
            loadTimes.push_back(seconds(t3 - t2));
        }
    }
    state.counters["save_vs_atomic_plain_write"] = bench::Median(saveRatios);
    state.counters["load_vs_page_cache_read"] = bench::Median(loadRatios);
    std::printf("median of %zu: save %.2fx the atomic write of plain bytes (%.2f ms), "
                "load %.2fx a page-cache read of the slot (%.2f ms)\n",
                saveRatios.size(), bench::Median(saveRatios), 1e3 * bench::Median(saveTimes), bench::Median(loadRatios),
                1e3 * bench::Median(loadTimes));
    state.SetBytesProcessed(static_cast<std::int64_t>(saveRatios.size()) * 2 * kSaveSlotFileSize);
}

BENCHMARK(BM_SaveSlotWriteAndRead)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
