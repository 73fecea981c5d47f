// The scenario headers of the new-game list as the list reads them: the input is both header 0 (a
// stored entry of the archive, a typed table) and header 30 (the loose file of the additional
// content, a ".zp" image inflated on loading).
//
// Checks, beyond the sanitizers: the list holds at most the two headers, each one of the new-game
// list, the records after them are clear, and the game heap ends as it began.
#include <cstdint>
#include <filesystem>
#include <string>

#include "app/data_archive.h"
#include "fuzz/fuzz_target.h"
#include "fuzz/support/fuzz_archive.h"
#include "fuzz/support/fuzz_env.h"
#include "platform/clock.h"
#include "setup/scenario_headers.h"

namespace {

constexpr int kLooseHeader = 30;

void SetUp() {
    zorel::fuzz::InitFuzzProcess();
    const std::string folder = zorel::fuzz::FuzzRoot() + "/scenario_header";
    std::filesystem::create_directories(folder + "/res");
    SetDataArchiveFolder(folder);
    platform::SetClockSource(&zorel::fuzz::NoRetryClock());
}

int Run(const std::uint8_t* data, std::size_t size) {
    const zorel::fuzz::GameHeapMark mark;
    const std::string loose = LooseEntryPath(ScenarioHeaderEntry(kLooseHeader));
    std::error_code ignored;
    std::filesystem::remove(loose, ignored);
    if (size != 0) ZOREL_FUZZ_CHECK(zorel::fuzz::WriteWholeFile(loose, data, size));
    zorel::fuzz::OpenOneEntryArchive(ScenarioHeaderEntry(0), data, size);
    static ScenarioHeaderList list;
    const int count = LoadScenarioHeaderList(list);
    ZOREL_FUZZ_CHECK(count >= 0 && count <= 2);
    for (int i = 0; i < kScenarioHeaderSlots; ++i) {
        const CScenario& record = list[static_cast<std::size_t>(i)];
        ZOREL_FUZZ_CHECK(i < count ? IsListedScenarioHeader(record) : !record.IsValid());
    }
    zorel::fuzz::CloseFuzzArchive();
    mark.Check();
    return 0;
}

}  // namespace

ZOREL_FUZZ_TARGET(scenario_header, SetUp, Run)
