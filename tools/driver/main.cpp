// zorel_driver: runs the game without a screen or a player. It starts the program as the game
// does (the same start-up through the headless back end, on the demo data), starts scenario 0,
// lets the clock run a number of game days, saves to a slot, reloads that slot, saves the
// reloaded game again, and prints a short summary of the game and a digest of each saved body.
//
//   zorel_driver [--days N] [--speed 0..2] [--slot 1..50] [--home DIR] [--data DIR]
//
// --days      game days to run (default 60): the clock stops once hour 0 of day N has run
// --speed     the clock speed (default 2, the top speed)
// --slot      the save slot, as numbered in its file name "savedataNN.zrl" (default 1)
// --home      a folder that stands for the user's home: the per-user folders (documents,
//             settings, the single-instance lock) are made under it, never in the real ones
// --data      the folder with "DATA0.ZRL" and "DATA1.ZRL" (default: the folder of this program)
//
// The frames are not paced: waits on the main thread end at once, so a day takes no time.
// Exit status 0 when everything ran and both digests are the same, 1 otherwise, 2 for bad usage.

#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "app/app_main.h"
#include "app/call_log.h"
#include "app/data_archive.h"
#include "app/frame.h"
#include "app/frame_stack.h"
#include "app/game_steps.h"
#include "app/hour_handlers.h"
#include "app/run_frame.h"
#include "app/static_init.h"
#include "data/game.h"
#include "data/game_clock.h"
#include "data/save_slot.h"
#include "data/save_stream.h"
#include "data/save_version.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "rules/game_start.h"

namespace {

struct Options {
    int days = 60;
    int speed = 2;
    int slot = 1;
    std::string home;
    std::string data;
};

Options g_options;
// Whether the main flow did everything it was asked to, and the round trip gave the same bytes.
bool g_succeeded = false;

int Usage() {
    std::fprintf(stderr,
                 "usage: zorel_driver [--days N] [--speed 0..2] [--slot 1..50] [--home DIR] [--data DIR]\n");
    return 2;
}

bool ParseNumber(const char* text, int low, int high, int* out) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < low || value > high) return false;
    *out = static_cast<int>(value);
    return true;
}

bool ParseOptions(int argc, char** argv, Options* options) {
    for (int i = 1; i < argc; i += 2) {
        if (i + 1 >= argc) return false;
        const char* name = argv[i];
        const char* value = argv[i + 1];
        if (std::strcmp(name, "--days") == 0) {
            if (!ParseNumber(value, 0, 65534, &options->days)) return false;
        } else if (std::strcmp(name, "--speed") == 0) {
            if (!ParseNumber(value, 0, 2, &options->speed)) return false;
        } else if (std::strcmp(name, "--slot") == 0) {
            if (!ParseNumber(value, 1, kSaveSlotCount, &options->slot)) return false;
        } else if (std::strcmp(name, "--home") == 0) {
            options->home = value;
        } else if (std::strcmp(name, "--data") == 0) {
            options->data = value;
        } else {
            return false;
        }
    }
    return true;
}

std::string FolderOf(const char* path) {
    const std::string p(path);
    const std::size_t slash = p.rfind('/');
    return slash == std::string::npos ? std::string(".") : p.substr(0, slash);
}

std::string Absolute(const std::string& path) {
    if (!path.empty() && path.front() == '/') return path;
    std::string cwd(4096, '\0');
    if (::getcwd(cwd.data(), cwd.size()) == nullptr) return path;
    cwd.resize(std::strlen(cwd.c_str()));
    return cwd + "/" + path;
}

// Points every per-user folder of the platform layer into the given folder.
bool UseHome(const std::string& folder) {
    const std::string root = Absolute(folder);
    const std::string home = root + "/home";
    const std::string config = root + "/config";
    const std::string runtime = root + "/runtime";
    if (!platform::CreateFolders(home) || !platform::CreateFolders(config) || !platform::CreateFolders(runtime)) {
        return false;
    }
    // The single-instance lock only lives in a folder that no one else may write to.
    if (::chmod(runtime.c_str(), 0700) != 0) return false;
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    ::unsetenv("XDG_DOCUMENTS_DIR");
    return true;
}

// The monotonic clock, except that a wait on the main thread returns at once and counts as the
// time it would have taken: frames keep their length in the clock without taking it in fact.
class UnpacedClock final : public platform::ClockSource {
public:
    UnpacedClock() : main_(std::this_thread::get_id()) {}

    [[nodiscard]] std::int64_t Counter() const override {
        const std::int64_t skipped = skippedMs_.load() * (platform::kMonotonicFrequency / 1000);
        return Monotonic() + skipped;
    }
    [[nodiscard]] std::int64_t Frequency() const override { return platform::kMonotonicFrequency; }
    void Sleep(std::uint32_t milliseconds) override {
        if (std::this_thread::get_id() == main_) {
            skippedMs_.fetch_add(milliseconds);
            return;
        }
        // The workers keep their real waits.
        timespec ts{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
        while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
        }
    }

private:
    static std::int64_t Monotonic() {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        return static_cast<std::int64_t>(ts.tv_sec) * platform::kMonotonicFrequency + ts.tv_nsec;
    }

    std::thread::id main_;
    std::atomic<std::int64_t> skippedMs_{0};
};

// FNV-1a over the bytes, 64 bits.
std::uint64_t Digest(const void* bytes, std::uint32_t size) {
    std::uint64_t hash = 14695981039346656037ull;
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    for (std::uint32_t i = 0; i < size; ++i) {
        hash ^= p[i];
        hash *= 1099511628211ull;
    }
    return hash;
}

void PrintSummary(const char* what) {
    const CGame& game = GetGameData();
    std::printf("%s: scenario %d, day %u, hour %u: year %d, month %d, day %d\n", what, game.state.scenarioNo,
                game.GetDayCount(), game.state.hour, game.GetYear(), game.GetMonth() + 1, game.GetDayOfMonth() + 1);
    // The records exist for every id; a force is in the game with a ruler, a city with a corps.
    int forces = 0;
    for (const CForce& force : game.forces) {
        if (force.IsValid() && force.rulerId < CBushou::kCount) ++forces;
    }
    int cities = 0;
    for (const CCity& city : game.cities) {
        if (city.IsValid() && city.gundanId < CGundan::kCount) ++cities;
    }
    std::printf("%s: forces %d, cities held %d, towns %zu\n", what, forces, cities, game.townList.Size());
    int byState[9] = {};
    for (const CBushou& officer : game.bushous) {
        if (!officer.IsValid()) continue;
        ++byState[officer.state <= 7 ? officer.state : 8];
    }
    std::printf("%s: officers by state:", what);
    for (int s = 0; s <= 7; ++s) std::printf(" %d:%d", s, byState[s]);
    std::printf(" none:%d\n", byState[8]);
    std::printf("%s: play time %" PRIu32 " (1/60 s)\n", what, game.state.playTime);
}

// A new game of scenario 0, begun with its own number and date, as the set-up starts one.
bool StartScenario() {
    if (!StartNewGame(0)) return false;
    CGame& game = GetGameData();
    game.BeginScenario(game.scenario.GetId(), game.scenario.GetStartYear(), game.scenario.GetStartMonth());
    return true;
}

// The clock as the strategy loop runs it while the clock runs: one AdvanceClock a pass, the
// work of each new hour, then the frame. Stops once hour 0 of the last day has run. Returns the
// days on which a month driver ran, or false when a frame ended.
bool RunDays(int days, int speed, std::vector<int>* monthDays) {
    CGame& game = GetGameData();
    game.state.speed = static_cast<std::uint8_t>(speed);
    CPlainFrame frame;
    if (PushFrame(&frame) != kFrameRunning) return false;
    game.state.isPlaying = 1;
    StartCallLog();
    bool running = true;
    for (;;) {
        const int hour = game.AdvanceClock();
        if (hour < kNoNewHour) {
            RunClockHour(hour);
            const std::vector<std::string> calls = TakeCallLog();
            if (!calls.empty() && calls.front().rfind("Process", 0) == 0) monthDays->push_back(game.GetDayCount());
        }
        if (RunFrame() != kFrameRunning) {
            running = false;
            break;
        }
        if (hour == 0 && game.GetDayCount() >= days) break;
    }
    StopCallLog();
    game.state.isPlaying = 0;
    PopFrame(&frame);
    return running;
}

// Saves to the slot and reads the slot back: the body is left pending for a load. The digest is
// of the body as it came back from the file.
bool SaveAndRead(int slot, std::uint64_t* digest) {
    if (!WriteSaveSlot(slot, nullptr)) {
        std::fprintf(stderr, "zorel_driver: cannot save to slot %d\n", slot + 1);
        return false;
    }
    if (!ReadSaveSlot(slot) || PendingLoadBuffer == nullptr) {
        std::fprintf(stderr, "zorel_driver: cannot read slot %d back\n", slot + 1);
        return false;
    }
    *digest = Digest(PendingLoadBuffer, PendingLoadSize);
    return true;
}

// The pending body as the running game, on a game data that holds nothing of the game before,
// as the resume flow does it.
bool ResumePending() {
    ResetGameData();
    const bool loaded = ResumeGame();
    ReleasePendingLoad();
    LoadedSaveVersion = 14;
    return loaded;
}

bool RunMainFlow() {
    const Options& o = g_options;
    std::vector<int> monthDays;
    if (!RunDays(o.days, o.speed, &monthDays)) {
        std::fprintf(stderr, "zorel_driver: the frame ended before day %d\n", o.days);
        return false;
    }
    std::printf("ran %d days at speed %d\n", o.days, o.speed);
    std::printf("month driver ran on days:");
    for (int day : monthDays) std::printf(" %d", day);
    std::printf("\n");
    PrintSummary("saved");

    const int slot = o.slot - 1;
    std::string path;
    (void)SaveSlotPath(path, slot);
    std::uint64_t saved = 0;
    if (!SaveAndRead(slot, &saved)) return false;
    if (!ResumePending()) {
        std::fprintf(stderr, "zorel_driver: slot %d does not load\n", o.slot);
        return false;
    }
    PrintSummary("reloaded");
    std::uint64_t resaved = 0;
    if (!SaveAndRead(slot, &resaved)) return false;
    ReleasePendingLoad();

    std::printf("slot %d: %s\n", o.slot, path.c_str());
    std::printf("digest of the saved body:    %016" PRIx64 "\n", saved);
    std::printf("digest of the reloaded save: %016" PRIx64 " (%s)\n", resaved, saved == resaved ? "same" : "differs");
    return saved == resaved;
}

// The flows, answered for the player: the opening goes on to the setup, the setup starts
// scenario 0, and the main flow runs the days, saves and reloads, then quits.
int DriverFlows(int flowIndex) {
    switch (flowIndex) {
        case kFlowOpening:
            return kFlowSetup;
        case kFlowSetup:
            if (!StartScenario()) {
                std::fprintf(stderr, "zorel_driver: scenario 0 does not start\n");
                return kFlowQuit;
            }
            return kFlowMain;
        case kFlowMain:
            g_succeeded = RunMainFlow();
            return kFlowQuit;
        default:
            return kFlowQuit;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (!ParseOptions(argc, argv, &g_options)) return Usage();
    if (!g_options.home.empty() && !UseHome(g_options.home)) {
        std::fprintf(stderr, "zorel_driver: cannot use %s as the home folder\n", g_options.home.c_str());
        return 1;
    }
    SetDataArchiveFolder(g_options.data.empty() ? FolderOf(argv[0]) : g_options.data);

    UnpacedClock clock;
    platform::SetClockSource(&clock);
    if (!platform::StartUp()) {
        std::fprintf(stderr, "zorel_driver: the platform layer cannot start\n");
        return 1;
    }
    int result = 0;
    {
        CStaticObjectsScope staticObjects;
        SetFlowScript(&DriverFlows);
        result = AppMain();
        ResetFlowScript();
    }
    platform::ShutDown();
    platform::SetClockSource(nullptr);
    return result == 0 && g_succeeded ? 0 : 1;
}
