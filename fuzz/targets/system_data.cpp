// The system data file as the game reads it at start-up: the input is the file's image, put at
// its path in the user folder and read by the game, plain or scrambled as it comes.
//
// Every input starts from the defaults with a few options and play-record bytes changed. A file
// cut short (or one that does not unscramble) must change nothing; one whose sections do not
// match puts the options and the play record back to their defaults; the screen values, which
// are not in the file, never change. A file that was read holds a system data that writes and
// reads back unchanged. Start-up keeps a refused file beside under its backup name, byte for
// byte. Nothing is left on the game heap.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/archive.h"
#include "data/environment.h"
#include "data/play_record.h"
#include "data/system_data.h"
#include "data/user_data_file.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/support/fuzz_env.h"
#include "platform/file.h"
#include "platform/folders.h"

namespace {

struct SystemState {
    std::array<std::uint8_t, CEnvironment::kPlayConfigSize> playConfig{};
    std::array<std::uint8_t, CEnvironment::kSystemReservedSize> systemReserved{};
    ScreenSettings screen;
    std::array<std::uint8_t, CPlayRecord::kSize> record{};
};

auto ScreenFields(const ScreenSettings& s) {
    return std::tie(s.configuredWidth, s.configuredHeight, s.width, s.height, s.screenMode, s.cgQuality,
                    s.cursorMode, s.filmMode);
}

bool SameScreen(const SystemState& a, const SystemState& b) { return ScreenFields(a.screen) == ScreenFields(b.screen); }

bool SameFileData(const SystemState& a, const SystemState& b) {
    return a.playConfig == b.playConfig && a.record == b.record;
}

SystemState Capture() {
    SystemState state;
    CEnvironment& environment = GetEnvironment();
    state.playConfig = environment.playConfig;
    state.systemReserved = environment.systemReserved;
    state.screen = environment.Screen();
    CArchive archive;
    ZOREL_FUZZ_CHECK(archive.Open(ArchiveMode::Write, CPlayRecord::kSize, state.record.data()));
    ZOREL_FUZZ_CHECK(GetPlayRecord().Serialize(archive));
    return state;
}

// The state every input meets.
void StartState() {
    ResetSystemData();
    CEnvironment& environment = GetEnvironment();
    environment.playConfig[CEnvironment::kFilmVolume] = 3;
    environment.playConfig[CEnvironment::kTrackList + 10] = 4;
    environment.playConfig[511] = 0xA5;
    CPlayRecord& record = GetPlayRecord();
    record.SetFinished(3);
    record.bushouFlag[1200] = 2;
    record.recordWordA = 0x1234;
    record.recordBytesF[1082] = 0x5C;
}

std::string g_path;
SystemState g_start;
SystemState g_defaults;

void SetUp() {
    zorel::fuzz::InitFuzzProcess();
    ZOREL_FUZZ_CHECK(platform::CreateUserFolders());
    ZOREL_FUZZ_CHECK(SystemDataPath(g_path));
    ResetSystemData();
    g_defaults = Capture();
    StartState();
    g_start = Capture();
}

void PutFile(const std::uint8_t* data, std::size_t size) {
    std::ofstream out(g_path, std::ios::binary | std::ios::trunc);
    if (size != 0) out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    ZOREL_FUZZ_CHECK(static_cast<bool>(out));
}

// What was read writes out and reads back as the same system data.
void CheckRoundTrip(const SystemState& loaded) {
    std::vector<std::uint8_t> image(kSystemDataSize);
    CArchive out;
    ZOREL_FUZZ_CHECK(out.Open(ArchiveMode::Write, kSystemDataSize, image.data()));
    ZOREL_FUZZ_CHECK(SerializeSystemData(GetEnvironment(), out));
    StartState();
    CArchive in;
    ZOREL_FUZZ_CHECK(in.OpenReadOnly(ArchiveMode::Read, kSystemDataSize, image.data()));
    ZOREL_FUZZ_CHECK(SerializeSystemData(GetEnvironment(), in));
    ZOREL_FUZZ_CHECK(SameFileData(Capture(), loaded));
}

int Run(const std::uint8_t* data, std::size_t size) {
    StartState();
    PutFile(data, size);
    const zorel::fuzz::GameHeapMark mark;
    const UserFileRead read = ReadSystemDataFile();
    mark.Check();
    const SystemState after = Capture();
    ZOREL_FUZZ_CHECK(SameScreen(after, g_start) && after.systemReserved == g_start.systemReserved);
    if (read == UserFileRead::Loaded) {
        ZOREL_FUZZ_CHECK(size >= kSystemDataSize);
        CheckRoundTrip(after);
        mark.Check();
        ZOREL_FUZZ_CHECK(!MayWriteDefaults(read, g_path) && platform::FileExists(g_path));
    } else {
        ZOREL_FUZZ_CHECK(read == UserFileRead::Damaged);
        if (size < kSystemDataSize) {
            ZOREL_FUZZ_CHECK(SameFileData(after, g_start));
        } else {
            ZOREL_FUZZ_CHECK(SameFileData(after, g_start) || SameFileData(after, g_defaults));
        }
        ZOREL_FUZZ_CHECK(MayWriteDefaults(read, g_path) && !platform::FileExists(g_path));
        const std::string backup = DamagedFileBackupPath(g_path);
        const std::vector<std::uint8_t> kept = zorel::fuzz::ReadWholeFile(backup);
        ZOREL_FUZZ_CHECK(kept.size() == size && (size == 0 || std::equal(kept.begin(), kept.end(), data)));
        std::remove(backup.c_str());
    }
    StartState();
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(system_data, SetUp, Run)
