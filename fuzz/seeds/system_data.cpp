// The system data file as the game writes it: with the defaults and with options and a play
// record set all through the layout, scrambled as it is stored and plain (the reader takes
// both), a little longer than the image, and cut short at a few sections; and as the demo data
// builder writes it.
#include <cstdint>
#include <string>
#include <vector>

#include "data/environment.h"
#include "data/play_record.h"
#include "data/system_data.h"
#include "fuzz/seed_writer.h"
#include "fuzz/support/fuzz_env.h"
#include "platform/folders.h"
#include "tools/databuild/system_data_writer.h"

namespace {

void FillSystemData() {
    CEnvironment& environment = GetEnvironment();
    environment.playConfig[0] = 1;
    environment.playConfig[CEnvironment::kVolumeLevels] = 7;
    environment.playConfig[CEnvironment::kFilmVolume] = 2;
    environment.playConfig[CEnvironment::kOpeningSeen] = 1;
    environment.playConfig[CEnvironment::kHelpShownBits] = 0x5A;
    environment.playConfig[CEnvironment::kRelationSwitches] = 3;
    for (std::uint32_t i = 0; i < 20; ++i) environment.playConfig[CEnvironment::kTrackList + i] = static_cast<std::uint8_t>(i);
    environment.playConfig[CEnvironment::kFilmVoice] = 0;
    environment.playConfig[511] = 0xC3;
    CPlayRecord& record = GetPlayRecord();
    for (unsigned n = 0; n < CPlayRecord::kScenarioCount; n += 7) record.SetFinished(n);
    for (unsigned n = 0; n < CPlayRecord::kBushouCount; n += 13) record.bushouFlag[n] = static_cast<std::uint8_t>(1 + n % 3);
    record.scenarioBytes[99] = 4;
    record.recordBytesA[0] = 9;
    record.recordCode = 0x21;
    for (unsigned n = 1; n < CPlayRecord::kUnlockCount; n += 2) (void)record.SetUnlocked(n);
    record.secondFlags[42] = 1;
    record.extraBushouFlag[48] = 1;
    record.recordBytesB[29] = 0x11;
    record.recordBytesC[0] = 0x22;
    record.recordBytesD[50] = 0x33;
    record.recordWordA = 0xBEEF;
    record.recordWordB = 0x0102;
    record.recordBytesE[34] = 0x44;
    record.recordBytesF[1082] = 0x55;
}

bool Saved(std::vector<std::uint8_t>& bytes) {
    std::string path;
    if (!SaveSystemData(false) || !SystemDataPath(path)) return false;
    bytes = zorel::fuzz::ReadWholeFile(path);
    return bytes.size() == kSystemDataSize;
}

bool Write(zorel::fuzz::SeedSink& sink) {
    zorel::fuzz::InitFuzzProcess();
    if (!platform::CreateUserFolders()) return false;
    std::vector<std::uint8_t> defaults;
    std::vector<std::uint8_t> filled;
    ResetSystemData();
    if (!Saved(defaults)) return false;
    FillSystemData();
    const bool filledSaved = Saved(filled);
    ResetSystemData();
    if (!filledSaved) return false;

    for (const auto& [label, scrambled] : {std::pair{"defaults", &defaults}, std::pair{"filled", &filled}}) {
        sink.Add(std::string(label) + "-scrambled", *scrambled);
        std::vector<std::uint8_t> plain = *scrambled;
        if (!UnscrambleSystemData(plain.data())) return false;
        sink.Add(std::string(label) + "-plain", plain);
    }
    // As the demo data builder writes it: plain, with officers, events, films and achievements.
    std::string demo;
    std::string error;
    if (!databuild::SystemDataImage("officers 0 1 2 4 1299\nevents 0 8 11 99\nfilms 2 3 34\nachievements 1 5 42\n",
                                    "play_record.txt", &demo, &error))
        return false;
    sink.Add("demo-plain", std::vector<std::uint8_t>(demo.begin(), demo.end()));
    std::vector<std::uint8_t> longer = filled;
    longer.insert(longer.end(), 16, 0x7F);
    sink.Add("filled-longer", longer);
    // Cut inside the play record, before its tag, inside the options, and one byte short.
    for (const std::size_t length : {std::size_t{kSystemDataSize - 1}, std::size_t{2000}, std::size_t{608}, std::size_t{100}}) {
        sink.Add("filled-cut-" + std::to_string(length),
                 std::vector<std::uint8_t>(filled.begin(), filled.begin() + static_cast<std::ptrdiff_t>(length)));
    }
    return true;
}

}  // namespace

ZOREL_FUZZ_SEEDS(system_data, Write)
